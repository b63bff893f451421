// The history page with 5000 stored requisitions: showing it (model reset and a paint of the
// visible rows) and sorting it by a number and by a text column, side by side with filling and
// sorting the same texts in a bare QStandardItemModel. Every view is exposed and has the size
// of the page's list in the default window; paints_per_iter shows that each iteration painted.

#include "benchpaint.h"

#include "app/historypage.h"
#include "lang/language.h"
#include "requisitions/history.h"
#include "support/fixedclock.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

constexpr int kColumns = 10;

struct Fixture
{
    AppData data;
    Language lang;
    ScriptedUi ui;
    FixedClock clock;
    UserLocale locale = UserLocale::comma();
    RequisitionState state;
    Shell shell{data, lang, ui, clock, locale, [](const QString&) {}, [] {}, [](QDialog&) { return 0; }};
    HistoryPage page{shell, state};

    explicit Fixture(int count)
    {
        data.history.editMtyList() = sample::history(count, 8, 7);
        data.history.setHistoryLoaded(true);
        page.resize(1000, 500);
        page.refresh();
        if (!bench::showAtViewSize(&page, page.list()))
            qFatal("the history list could not be shown at the page's size");
    }
    void paint() { bench::paintNow(page.list()); }
};

void reportPaints(benchmark::State& st, const bench::PaintCounter& paints)
{
    st.counters["paints_per_iter"] =
        double(paints.count) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
}

void BM_HistoryOpen(benchmark::State& st)
{
    Fixture f(int(st.range(0)));
    const bench::PaintCounter paints(f.page.list()->viewport());
    for (auto _ : st) {
        f.page.refresh();
        f.paint();
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
    reportPaints(st, paints);
}
BENCHMARK(BM_HistoryOpen)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_HistorySort(benchmark::State& st)
{
    Fixture f(5000);
    const int column = int(st.range(0));
    const bench::PaintCounter paints(f.page.list()->viewport());
    for (auto _ : st) {
        f.page.sortBy(column); // alternates ascending and descending
        f.paint();
    }
    reportPaints(st, paints);
}
BENCHMARK(BM_HistorySort)->Arg(6)->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

// The baselines: the texts the page shows, in a QStandardItemModel in a view of the same size.
struct Baseline
{
    Fixture f{5000};
    QStandardItemModel model;
    QTableView view;

    Baseline()
    {
        view.setModel(&model);
        view.resize(bench::kPageViewSize);
        fill();
        if (!bench::showAtViewSize(&view, &view))
            qFatal("the baseline view could not be shown");
    }
    void fill()
    {
        model.clear();
        model.setColumnCount(kColumns);
        const QList<AListMTy>& list = f.data.history.mtyList();
        for (int row = 0; row < list.size(); ++row) {
            QList<QStandardItem*> items;
            for (int c = 0; c < kColumns; ++c)
                items.append(new QStandardItem(historyCell(list.at(row), row, c, f.data, f.locale)));
            model.appendRow(items);
        }
    }
};

void BM_StandardModelFill(benchmark::State& st)
{
    Baseline b;
    const bench::PaintCounter paints(b.view.viewport());
    for (auto _ : st) {
        b.fill();
        bench::paintNow(&b.view);
    }
    st.SetItemsProcessed(st.iterations() * 5000);
    reportPaints(st, paints);
}
BENCHMARK(BM_StandardModelFill)->Unit(benchmark::kMicrosecond);

// Sorting by the texts the view shows, alternating the order as a header click does.
void BM_StandardModelSort(benchmark::State& st)
{
    Baseline b;
    const int column = int(st.range(0));
    const bench::PaintCounter paints(b.view.viewport());
    bool descending = false;
    for (auto _ : st) {
        b.model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        bench::paintNow(&b.view);
    }
    reportPaints(st, paints);
}
BENCHMARK(BM_StandardModelSort)->Arg(6)->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
