// The dishes report over a large history: 500 and 5 000 stored requisitions of 10 lines each,
// drawn from a catalogue of 300 dishes whose prices changed a few times. Measured apart: the
// selection with merge and sort, the layout, and the PDF; and the whole command.

#include "common/environment.h"
#include "output/reports/historyreports.h"
#include "output/reports/reporttemplates.h"
#include "settings/settings.h"
#include "support/fixedtexts.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

// Returns count requisitions of 10 lines each. With seed 11 the same history comes back on every
// run.
QList<AListMTy> history(int count)
{
    QRandomGenerator rng(11);
    const QStringList words = {QStringLiteral("Салат"),     QStringLiteral("Борщ"),         QStringLiteral("Стейк"),
                               QStringLiteral("Морс"),      QStringLiteral("Пельмени"),     QStringLiteral("Чай"),
                               QStringLiteral("соус"),      QStringLiteral("по-домашнему"), QStringLiteral("с лимоном"),
                               QStringLiteral("клюквенный")};
    QList<AListMTy> list;
    for (int i = 0; i < count; ++i) {
        AListMTy m;
        // Rises by 0.1 per requisition, so the list is in ascending DAT_MRP order.
        m.DAT_MRP = 46000.0 + double(i) / 10.0;
        m.ZAKAZCIK = QStringLiteral("Заказчик %1").arg(i);
        m.KOL = 1 + int(rng.bounded(80));
        for (int k = 0; k < 10; ++k) {
            const int dish = int(rng.bounded(300));
            AListBlz line;
            // The name comes from the dish's two digits plus its number. Dish 123 gives words[3]
            // and words[2], "Морс Стейк №123", so each of the 300 dishes has a name of its own.
            line.Naim_Bl =
                words.at(dish % 10) + QLatin1Char(' ') + words.at(dish / 10 % 10) + QStringLiteral(" №%1").arg(dish);
            // Every dish had three prices over the years: the third of the history sets it.
            const int era = i * 3 / count;
            // era is i × 3 / count. With count 500, requisitions 0–166 give era 0, 167–333 era 1
            // and 334–499 era 2, so dish 123 costs 173, then 183, then 193.
            line.Cena = 50.0 + dish + 10.0 * era;
            line.Kol = 1 + int(rng.bounded(20));
            // The total is the sum of price × quantity over the lines, and the payment below
            // equals it.
            m.STOIM += line.Cena * line.Kol;
            m.Bluda.append(line);
        }
        m.OPLATA = m.STOIM;
        list.append(m);
    }
    return list;
}

struct Fixture
{
    QList<AListMTy> list;
    Settings cfg;
    FixedTexts texts;
    UserLocale locale = UserLocale::comma();
    report::ReportTemplate tmpl = builtinTemplate(BuiltinReport::MTBl3);

    // The history is generated once per fixture, outside any timed loop.
    explicit Fixture(int count) : list(history(count)) { cfg.RoundMode = 1; }
    HistoryReportInput input() const
    {
        return {list, 0, 1e6, false, cfg, texts, locale, QStringLiteral("DejaVu Sans")};
    }
};

void BM_DishesCollect(benchmark::State& st)
{
    Fixture f(int(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(collectDishes(f.input(), false));
    // Items are requisitions × 10 lines.
    st.SetItemsProcessed(st.iterations() * st.range(0) * 10);
}
BENCHMARK(BM_DishesCollect)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DishesReport(benchmark::State& st)
{
    Fixture f(int(st.range(0)));
    // rows is handed to every call, and its size after the last pass is reported as the rows
    // counter.
    QList<AListMTy> rows;
    int pages = 0;
    for (auto _ : st) {
        const ReportOutcome out = makeDishesReport(f.input(), false, f.tmpl, rows);
        pages = out.report->pageCount();
    }
    st.counters["rows"] = double(rows.size());
    st.counters["pages"] = pages;
}
BENCHMARK(BM_DishesReport)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DishesReportPdf(benchmark::State& st)
{
    Fixture f(int(st.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dishes.pdf"));
    QList<AListMTy> rows;
    for (auto _ : st) {
        const ReportOutcome out = makeDishesReport(f.input(), false, f.tmpl, rows);
        QString error;
        // Every pass writes the same file again. A failed write marks the run as errored.
        if (!out.report->writePdf(path, &error))
            st.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_DishesReportPdf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is constructed, which is when Qt reads it, so the reports render
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
