// The history page with 5000 stored requisitions: showing it (model reset and a paint of the
// visible rows) and sorting it by a number and by a text column.

#include "app/historypage.h"
#include "lang/language.h"
#include "support/fixedclock.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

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
        data.MtyList = sample::history(count, 8, 7);
        page.resize(1200, 700);
        page.show();
    }
    void paint() { page.list()->viewport()->repaint(); }
};

void BM_HistoryOpen(benchmark::State& st)
{
    Fixture f(int(st.range(0)));
    for (auto _ : st) {
        f.page.refresh();
        f.paint();
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_HistoryOpen)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_HistorySort(benchmark::State& st)
{
    Fixture f(5000);
    const int column = int(st.range(0));
    for (auto _ : st) {
        f.page.sortBy(column); // alternates ascending and descending
        f.paint();
    }
}
BENCHMARK(BM_HistorySort)->Arg(6)->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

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
