// The dish list with 10 000 dishes in one type: showing it (RefreshDishList and a paint) and
// sorting it, side by side with filling and sorting the same rows in a bare QStandardItemModel
// shown in the same kind of view, the baselines the list is measured against. Every view is
// exposed and has the size of the page's list in the default window; paints_per_iter shows
// that each iteration really painted.

#include "benchpaint.h"

#include "app/cataloguepage.h"
#include "app/dishlistmodel.h"
#include "app/widgets.h"
#include "common/format.h"
#include "lang/language.h"
#include "support/fixedclock.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

constexpr int kDishes = 10000;

struct Fixture
{
    AppData data;
    Language lang;
    ScriptedUi ui;
    FixedClock clock;
    UserLocale locale = UserLocale::comma();
    Shell shell{data, lang, ui, clock, locale, [](const QString&) {}, [] {}, [](QDialog&) { return 0; }};
    CataloguePage page{shell};

    Fixture()
    {
        data.catalogue.editTipList() = sample::catalogue(1, kDishes, 2, 11);
        data.cfg.ShowWarnings = false;
        data.cfg.SoundsOn = false;
        page.resize(1200, 700);
        page.RefreshTypeList(0);
        bench::showAtViewSize(&page, page.dishView());
        // The width comes from the splitter between the type list and the dishes.
        QSplitter* split = page.splitter();
        QTableView* view = page.dishView();
        const int extra = split->widget(1)->width() - view->width();
        const int total = split->sizes().value(0) + split->sizes().value(1);
        split->setSizes({total - bench::kPageViewSize.width() - extra, bench::kPageViewSize.width() + extra});
        if (!bench::showAtViewSize(&page, view))
            qFatal("the dish list could not be shown at the page's size");
    }
    void paint() { bench::paintNow(page.dishView()); }
};

void reportPaints(benchmark::State& st, const bench::PaintCounter& paints)
{
    st.counters["paints_per_iter"] =
        double(paints.count) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
}

void BM_RefreshDishList(benchmark::State& st)
{
    Fixture f;
    const bench::PaintCounter paints(f.page.dishView()->viewport());
    for (auto _ : st) {
        f.page.RefreshDishList(true);
        f.paint();
    }
    st.SetItemsProcessed(st.iterations() * kDishes);
    reportPaints(st, paints);
}
BENCHMARK(BM_RefreshDishList)->Unit(benchmark::kMicrosecond);

void BM_SortDishList(benchmark::State& st)
{
    Fixture f;
    const int column = int(st.range(0));
    const bench::PaintCounter paints(f.page.dishView()->viewport());
    for (auto _ : st) {
        f.page.sortByColumn(column); // alternates ascending and descending
        f.paint();
    }
    st.SetItemsProcessed(st.iterations() * kDishes);
    reportPaints(st, paints);
}
BENCHMARK(BM_SortDishList)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The baselines: the same five texts per row in a QStandardItemModel, in a view of the same size.
struct Baseline
{
    Fixture f;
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
        const QList<AListBl>& bludi = f.data.catalogue.tipList().at(0).Bludi;
        const QStringList& sections = f.lang.derived().SectionNames;
        model.clear();
        model.setColumnCount(5);
        for (const AListBl& d : bludi) {
            auto* check = new QStandardItem;
            check->setCheckable(true);
            check->setCheckState(d.Blud_Isp ? Qt::Checked : Qt::Unchecked);
            model.appendRow({check, new QStandardItem(d.Naim_Bl),
                             new QStandardItem(CommaToDot(floatToLocaleText(d.Porciy, f.locale))),
                             new QStandardItem(CommaToDot(FormatMoney(d.Cena, 1, f.locale))),
                             new QStandardItem(sections.value(d.Otvets))});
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
    st.SetItemsProcessed(st.iterations() * kDishes);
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
    st.SetItemsProcessed(st.iterations() * kDishes);
    reportPaints(st, paints);
}
BENCHMARK(BM_StandardModelSort)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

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
