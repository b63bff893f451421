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

#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

using namespace pavrel;

// Counts live heap bytes (glibc): every malloc family call of the process passes here, Qt's included.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's own allocator under the counting wrappers
extern "C" {
// glibc's own allocator entry points; the wrappers below replace malloc and its relatives by name
// and call through to these, so every block still comes from glibc while passing the counter.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

// Live heap bytes and the highest level they reached while counting is on; only differences are
// read, since blocks made before counting began subtract when they are freed.
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
// Counting costs two atomic updates per call: only BM_LoadCatalogue, which reports memory, pays.
std::atomic<bool> g_counting{false};

// Adds or subtracts the block's usable size, read from the block itself so that free, which gets
// no size, takes off exactly what malloc added; then raises g_peak by compare-exchange, which
// reloads peak on failure and stops once now is not above it.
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
    // The old block is taken off before the call, because afterwards it may already be gone.
    counted(old, -1);
    void* p = __libc_realloc(old, n);
    // If realloc fails with n above zero, the old block still lives and is added back; if n is
    // zero and nothing comes back, nothing is added.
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
    // Goes through the memalign wrapper, so the block is counted once.
    return memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n)
{
    *out = memalign(a, n);
    return *out ? 0 : 12;
}
}

namespace {

// Holds the sample catalogue and history, their unpacked and packed blocks for the size counters,
// and both data files written under a temporary directory for the load benchmarks to read back.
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
        // Set first, because the two writes at the end of the constructor take their paths from
        // it.
        data.setProgramDir(dir.path());
        data.catalogue.editTipList() = sample::catalogue(100, 100, 5, 2024);
        data.history.editMtyList() = sample::history(5000, 10, 2025);
        mainBlock = buildMainBlock(data);
        // Packed with the same argument the codec benchmarks use, so file_bytes matches the size
        // those calls produce.
        mainPacked = *lzssCompress(mainBlock, 4);
        historyBlock = buildHistoryBlock(data.history.editMtyList(), 5001);
        historyPacked = *lzssCompress(historyBlock, 4);
        WriteDataFile(data.dataPath(kMainDataFile), mainBlock, false, ui, texts);
        WriteDataFile(data.dataPath(kHistoryFile), historyBlock, false, ui, texts);
    }
};

Fixture& fixture()
{
    // A function-local static, built by the first benchmark before its timing loop starts and
    // shared for the rest of the run.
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
        // Writes to the same path that the load benchmarks read, from the same data in each
        // iteration.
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
        // The peak is reset to the current level in each iteration, so it is this load's alone;
        // e.g. before 1 000 000, peak 5 000 000 and after 3 000 000 give 3906 kB growth (4 000 000
        // / 1024, truncated) and 2 000 000 bytes kept.
        g_peak.store(before);
        state.ResumeTiming();
        auto loaded = std::make_unique<AppData>();
        loaded->setProgramDir(f.dir.path());
        const MainLoadResult r = LoadMainData(*loaded, f.ui, f.texts);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        // Growth is the largest seen over all iterations, while keptBytes is the last iteration's.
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
    // Peak over kept: with the numbers above, 3906 × 1024 / 2 000 000 gives about 2.0.
    state.counters["peak_ratio"] = double(peakGrowthKb) * 1024.0 / inMemory;
}

// Loading Posl.kdt (10 000 dishes) against decompressing its stream alone, alternately in the
// same run. The load decodes on a second thread while it parses, so it is timed on the wall
// clock, as its caller waits for it; load_vs_codec compares the medians, which a busy machine
// disturbs less than the totals. load_cpu_ms is the CPU both threads of the load spend together.
qint64 clockNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // Seconds and nanoseconds joined into one count; e.g. 2 s and 5 ns give 2 000 000 005.
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double medianMs(std::vector<qint64> v)
{
    if (v.empty())
        return 0.0;
    // The vector comes by value, so sorting leaves the caller's list alone; for an even count the
    // upper middle is taken, e.g. index 2 of four values.
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]) / 1e6;
}

void BM_LoadCatalogueAgainstCodec(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<qint64> codec;
    std::vector<qint64> load;
    qint64 loadCpu = 0;
    for (auto _ : state) {
        const qint64 t0 = clockNs(CLOCK_MONOTONIC);
        benchmark::DoNotOptimize(lzssUncompress(f.mainPacked));
        const qint64 t1 = clockNs(CLOCK_MONOTONIC);
        // Made after t1, so its construction falls within the load's wall time but before c1,
        // outside its CPU time.
        auto loaded = std::make_unique<AppData>();
        loaded->setProgramDir(f.dir.path());
        const qint64 c1 = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        benchmark::DoNotOptimize(LoadMainData(*loaded, f.ui, f.texts));
        const qint64 c2 = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        const qint64 t2 = clockNs(CLOCK_MONOTONIC);
        // Freeing comes after t2, so it lies outside both medians as well as the library's own
        // time.
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
        codec.push_back(t1 - t0);
        load.push_back(t2 - t1);
        loadCpu += c2 - c1;
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double codecMs = medianMs(codec);
    const double loadMs = medianMs(load);
    state.counters["codec_ms"] = codecMs;
    state.counters["load_ms"] = loadMs;
    // The ratio is 0 when the codec median is 0, so no division by zero occurs.
    state.counters["load_vs_codec"] = codecMs > 0 ? loadMs / codecMs : 0.0;
    // A mean over the iterations, unlike the two medians.
    state.counters["load_cpu_ms"] = double(loadCpu) / 1e6 / n;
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
        benchmark::DoNotOptimize(loaded->history.mtyList().size());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}

void BM_CodecHistory(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Each iteration both packs and unpacks, so its time is the sum of the two directions.
        benchmark::DoNotOptimize(lzssCompress(f.historyBlock, 4));
        benchmark::DoNotOptimize(lzssUncompress(f.historyPacked));
    }
}

} // namespace

BENCHMARK(BM_CodecCompressCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecUncompressCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);
// A two-second minimum gives more samples for the medians.
BENCHMARK(BM_LoadCatalogueAgainstCodec)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CodecHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);
// The library's own main runs everything here; no Qt application object is created.
BENCHMARK_MAIN();
