// Saving and loading a large catalogue and history, next to the codec alone on the same blocks.
// Memory: the peak heap growth during one load against the heap the loaded catalogue keeps.

#include "data/datafile.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <memory>

using namespace pavrel;

// Counts live heap bytes (glibc): every malloc family call of the process passes here, Qt's included.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's own allocator under the counting wrappers
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
// Counting costs two atomic updates per call: only BM_LoadCatalogue, which reports memory, pays.
std::atomic<bool> g_counting{false};

void counted(void* p, long long sign)
{
    if (!p || !g_counting.load(std::memory_order_relaxed))
        return;
    const long long size = sign * static_cast<long long>(malloc_usable_size(p));
    const long long now = g_live.fetch_add(size) + size;
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    counted(p, 1);
    return p;
}
void* calloc(size_t n, size_t m)
{
    void* p = __libc_calloc(n, m);
    counted(p, 1);
    return p;
}
void* realloc(void* old, size_t n)
{
    counted(old, -1);
    void* p = __libc_realloc(old, n);
    counted(p ? p : (n ? old : nullptr), 1);
    return p;
}
void free(void* p)
{
    counted(p, -1);
    __libc_free(p);
}
void* memalign(size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    counted(p, 1);
    return p;
}
void* aligned_alloc(size_t a, size_t n)
{
    return memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n)
{
    *out = memalign(a, n);
    return *out ? 0 : 12;
}
}

namespace {

struct Fixture
{
    QTemporaryDir dir;
    AppData data;
    QByteArray mainBlock;
    QByteArray mainPacked;
    QByteArray historyBlock;
    QByteArray historyPacked;
    ScriptedUi ui;
    FixedTexts texts;

    Fixture()
    {
        data.setProgramDir(dir.path());
        data.TipList = sample::catalogue(100, 100, 5, 2024);
        data.MtyList = sample::history(5000, 10, 2025);
        mainBlock = buildMainBlock(data);
        mainPacked = *lzssCompress(mainBlock, 4);
        historyBlock = buildHistoryBlock(data.MtyList, 5001);
        historyPacked = *lzssCompress(historyBlock, 4);
        WriteDataFile(data.dataPath(kMainDataFile), mainBlock, false, ui, texts);
        WriteDataFile(data.dataPath(kHistoryFile), historyBlock, false, ui, texts);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_CodecCompressCatalogue(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(lzssCompress(f.mainBlock, 4));
    state.counters["block_bytes"] = double(f.mainBlock.size());
    state.counters["file_bytes"] = double(f.mainPacked.size());
}

void BM_SaveCatalogue(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const QByteArray block = buildMainBlock(f.data);
        WriteDataFile(f.data.dataPath(kMainDataFile), block, false, f.ui, f.texts);
    }
}

void BM_CodecUncompressCatalogue(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(lzssUncompress(f.mainPacked));
}

void BM_LoadCatalogue(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 peakGrowthKb = 0;
    long long keptBytes = 0;
    g_live.store(0);
    g_counting.store(true);
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = g_live.load();
        g_peak.store(before);
        state.ResumeTiming();
        auto loaded = std::make_unique<AppData>();
        loaded->setProgramDir(f.dir.path());
        const MainLoadResult r = LoadMainData(*loaded, f.ui, f.texts);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        peakGrowthKb = std::max<qint64>(peakGrowthKb, (g_peak.load() - before) / 1024);
        const long long kept = g_live.load() - before;
        keptBytes = kept;
        loaded.reset(); // freeing is not part of loading
        state.ResumeTiming();
    }
    g_counting.store(false);
    // What a loaded catalogue keeps, measured the same way as the peak.
    const double inMemory = double(keptBytes);
    state.counters["catalogue_in_memory_kb"] = inMemory / 1024.0;
    state.counters["peak_growth_kb"] = double(peakGrowthKb);
    state.counters["peak_ratio"] = double(peakGrowthKb) * 1024.0 / inMemory;
}

// Loading Posl.kdt (10 000 dishes) against decompressing its stream alone, alternately in the
// same run; load_vs_codec is the ratio of the two totals. Timed in the thread's CPU time, which a
// busy machine disturbs far less than the wall clock.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void BM_LoadCatalogueAgainstCodec(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 codec = 0;
    qint64 load = 0;
    for (auto _ : state) {
        const qint64 t0 = threadCpuNs();
        benchmark::DoNotOptimize(lzssUncompress(f.mainPacked));
        const qint64 t1 = threadCpuNs();
        auto loaded = std::make_unique<AppData>();
        loaded->setProgramDir(f.dir.path());
        benchmark::DoNotOptimize(LoadMainData(*loaded, f.ui, f.texts));
        const qint64 t2 = threadCpuNs();
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
        codec += t1 - t0;
        load += t2 - t1;
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["codec_cpu_ms"] = double(codec) / 1e6 / n;
    state.counters["load_cpu_ms"] = double(load) / 1e6 / n;
    state.counters["load_vs_codec"] = codec > 0 ? double(load) / double(codec) : 0.0;
}

void BM_SaveHistory(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        SaveHistory(f.data, f.ui, f.texts);
    state.counters["block_bytes"] = double(f.historyBlock.size());
    state.counters["file_bytes"] = double(f.historyPacked.size());
}

void BM_LoadHistory(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        auto loaded = std::make_unique<AppData>();
        loaded->setProgramDir(f.dir.path());
        LoadHistory(*loaded);
        benchmark::DoNotOptimize(loaded->MtyList.size());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}

void BM_CodecHistory(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzssCompress(f.historyBlock, 4));
        benchmark::DoNotOptimize(lzssUncompress(f.historyPacked));
    }
}

} // namespace

BENCHMARK(BM_CodecCompressCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecUncompressCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogueAgainstCodec)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CodecHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
