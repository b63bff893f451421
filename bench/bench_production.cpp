// The production sheet of a long period: 5000 stored requisitions of 8 lines each over a
// catalogue of 10 000 dishes with 6 composition lines each, looked up by name and summed.

#include "requisitions/production.h"
#include "support/sampledata.h"

#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

struct Fixture
{
    QList<AListTip> tips = sample::catalogue(20, 500, 6, 11);
    QList<AListBlz> lines;

    // Makes requisitions × 8 lines, each for a random dish from a random type with a count from 1
    // to 40, so 5 000 requisitions give 40 000 lines.
    explicit Fixture(int requisitions)
    {
        quint32 next = 7;
        for (int r = 0; r < requisitions; ++r)
            for (int l = 0; l < 8; ++l) {
                // One generator step per line. Bits from 8 up pick the type, bits from 16 up pick
                // the dish and the low bits give the count (next % 40 + 1).
                next = next * 1103515245u + 12345u;
                const AListTip& tip = tips.at(int((next >> 8) % quint32(tips.size())));
                const AListBl& dish = tip.Bludi.at(int((next >> 16) % quint32(tip.Bludi.size())));
                AListBlz line = copyLineForTransfer(lineFromDish(dish, 1 + int(next % 40)));
                line.Kart.reset(); // as the history file gives it
                lines.append(line);
            }
    }
};

void BM_ProductionPlan(benchmark::State& st)
{
    // The fixture is built before the timed loop, so only buildProductionPlan is measured.
    Fixture f(int(st.range(0)));
    for (auto _ : st) {
        const ProductionPlan plan = buildProductionPlan(f.lines, f.tips);
        benchmark::DoNotOptimize(plan.purchases.size());
    }
    // Items are lines, not requisitions.
    st.SetItemsProcessed(st.iterations() * f.lines.size());
}
BENCHMARK(BM_ProductionPlan)->Arg(1)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ParseCompositionLine(benchmark::State& st)
{
    const QStringList texts = {QStringLiteral("Картофель 150 г"), QStringLiteral("сливки 0,2 л"),
                               QStringLiteral("Соль по вкусу"), QStringLiteral("200 мл сливок"),
                               QStringLiteral("Яйцо 2-3 шт")};
    qsizetype i = 0;
    // Cycles through the five texts in turn: pass i parses texts[i % 5].
    for (auto _ : st)
        benchmark::DoNotOptimize(parseCompositionLine(texts.at(i++ % texts.size())).recognised);
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_ParseCompositionLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
