// LZSS level 4 against zlib level 6 on a catalogue-like block.

#include "data/lzss.h"

#include <QStringList>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>

using namespace pavrel;

namespace {

// Records as the data files hold them: UTF-16 LE names, doubles for prices and portions,
// small integers for ids and flags.
QByteArray catalogueBlock(qsizetype size)
{
    // Cyrillic names, so the UTF-16 bytes in the block have the mix of high and low bytes that
    // such text gives.
    const QStringList names = {
        QStringLiteral("Салат Цезарь с курицей"), QStringLiteral("Борщ украинский со сметаной"),
        QStringLiteral("Котлета по-киевски"),     QStringLiteral("Пюре картофельное"),
        QStringLiteral("Компот из сухофруктов"),  QStringLiteral("Блины с творогом"),
        QStringLiteral("Солянка мясная сборная"), QStringLiteral("Рыба запечённая под сыром"),
        QStringLiteral("Чай чёрный с лимоном"),   QStringLiteral("Оладьи с яблоками"),
    };
    // A linear congruential generator with a fixed seed makes the block identical on every run. It
    // returns bits 16 and up, because the low bits of such a generator modulo 2^32 repeat with
    // short periods.
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // Both helpers append the value's raw bytes in host byte order.
    auto putInt = [](QByteArray& b, qint32 v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto putDouble = [](QByteArray& b, double v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); };

    QByteArray block;
    block.reserve(size + 256);
    qint32 id = 1;
    // Each record is an id, an integer 0..11, the name length in UTF-16 units, the name, a price
    // from 0.00 to 499.99, a portion and a 0/1 flag. That is 32 + 2 × length bytes. The portion is
    // (next() % 20) × 25 + 50, that is 50 to 525 in steps of 25.
    while (block.size() < size) {
        QString name = names.at(int(next() % names.size()));
        // About a third of the names get a " №k" suffix with k from 0 to 39, so repeats are
        // frequent but not always exact.
        if (next() % 3 == 0)
            name += QStringLiteral(" №%1").arg(next() % 40);
        putInt(block, id++);
        putInt(block, qint32(next() % 12));
        putInt(block, qint32(name.size()));
        // utf16() gives 16-bit units, so the byte count is twice the length.
        block.append(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        putDouble(block, double(next() % 50000) / 100.0);
        putDouble(block, double(50 + next() % 20 * 25));
        putInt(block, qint32(next() % 2));
    }
    // The last record can run past size. Truncating cuts the block to exactly size bytes, so the
    // final record may be partial; the extra 256 reserved bytes cover that overshoot for records
    // shorter than 256 bytes.
    block.truncate(size);
    return block;
}

const QByteArray& input()
{
    // 1 << 20 is 1 048 576 bytes. The block is built on the first call and shared by all four
    // benchmarks, so every one of them works on the same input.
    static const QByteArray block = catalogueBlock(1 << 20);
    return block;
}

void BM_LzssCompressLevel4(benchmark::State& state)
{
    const QByteArray& in = input();
    qsizetype size = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> out = lzssCompress(in, 4);
        // An empty result ends the run as errored and stops its loop.
        if (!out) {
            state.SkipWithError("not compressible");
            return;
        }
        // Kept from the last pass for the compressed_bytes counter.
        size = out->size();
        benchmark::DoNotOptimize(out->constData());
    }
    // Throughput is counted in input bytes for every benchmark, so LZSS and zlib compare on the
    // same uncompressed size.
    state.SetBytesProcessed(state.iterations() * in.size());
    state.counters["compressed_bytes"] = double(size);
}

void BM_LzssUncompress(benchmark::State& state)
{
    // Compressed once, outside the loop, so only the decompression is timed.
    const QByteArray packed = *lzssCompress(input(), 4);
    for (auto _ : state) {
        const std::optional<QByteArray> out = lzssUncompress(packed);
        // Only the length is checked, not the bytes.
        if (!out || out->size() != input().size()) {
            state.SkipWithError("round trip failed");
            return;
        }
        benchmark::DoNotOptimize(out->constData());
    }
    state.SetBytesProcessed(state.iterations() * input().size());
    state.counters["compressed_bytes"] = double(packed.size());
}

void BM_ZlibCompressLevel6(benchmark::State& state)
{
    const QByteArray& in = input();
    // compressBound is the largest output compress2 can produce for this input, so one buffer
    // allocated before the loop is always big enough.
    QByteArray out(qsizetype(compressBound(uLong(in.size()))), Qt::Uninitialized);
    uLongf size = 0;
    for (auto _ : state) {
        // compress2 replaces size with the length it produced, so the capacity is set again before
        // each call.
        size = uLongf(out.size());
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
                      uLong(in.size()), 6) != Z_OK) {
            state.SkipWithError("compress2 failed");
            return;
        }
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
    state.counters["compressed_bytes"] = double(size);
}

void BM_ZlibUncompress(benchmark::State& state)
{
    const QByteArray& in = input();
    QByteArray packed(qsizetype(compressBound(uLong(in.size()))), Qt::Uninitialized);
    uLongf packedSize = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(in.constData()),
              uLong(in.size()), 6);
    for (auto _ : state) {
        // A fresh buffer each time, as lzssUncompress allocates its result.
        QByteArray out(in.size(), Qt::Uninitialized);
        uLongf size = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                       packedSize) != Z_OK ||
            size != uLongf(in.size())) {
            state.SkipWithError("uncompress failed");
            return;
        }
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
    state.counters["compressed_bytes"] = double(packedSize);
}

} // namespace

// Registration order is run order: both compressors first, then both decompressors.
BENCHMARK(BM_LzssCompressLevel4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompressLevel6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
