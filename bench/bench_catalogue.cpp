// The dish list with 10 000 dishes in one type: showing it (RefreshDishList and a paint) and
// sorting it, side by side with filling the same rows into a bare QStandardItemModel shown in
// the same kind of view, the baseline the list is measured against.

#include "app/cataloguepage.h"
#include "app/dishlistmodel.h"
#include "common/format.h"
#include "lang/language.h"
#include "support/fixedclock.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QApplication>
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
        data.TipList = sample::catalogue(1, kDishes, 2, 11);
        data.cfg.ShowWarnings = false;
        data.cfg.SoundsOn = false;
        page.resize(1200, 700);
        page.show();
        page.RefreshTypeList(0);
    }
    void paint() { page.dishView()->viewport()->repaint(); }
};

void BM_RefreshDishList(benchmark::State& st)
{
    Fixture f;
    for (auto _ : st) {
        f.page.RefreshDishList(true);
        f.paint();
    }
    st.SetItemsProcessed(st.iterations() * kDishes);
}
BENCHMARK(BM_RefreshDishList)->Unit(benchmark::kMicrosecond);

void BM_SortDishList(benchmark::State& st)
{
    Fixture f;
    const int column = int(st.range(0));
    for (auto _ : st) {
        f.page.sortByColumn(column); // alternates ascending and descending
        f.paint();
    }
    st.SetItemsProcessed(st.iterations() * kDishes);
}
BENCHMARK(BM_SortDishList)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The baseline: the same five texts per row put into a QStandardItemModel.
void BM_StandardModelFill(benchmark::State& st)
{
    Fixture f;
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 500);
    view.show();
    const QList<AListBl>& bludi = f.data.TipList.at(0).Bludi;
    const QStringList& sections = f.lang.derived().SectionNames;
    for (auto _ : st) {
        model.clear();
        model.setColumnCount(5);
        for (const AListBl& d : bludi) {
            auto* check = new QStandardItem;
            check->setCheckable(true);
            check->setCheckState(d.Blud_Isp ? Qt::Checked : Qt::Unchecked);
            model.appendRow({check, new QStandardItem(d.Naim_Bl),
                             new QStandardItem(CommaToDot(FloatToLocaleText(d.Porciy, f.locale))),
                             new QStandardItem(CommaToDot(FormatMoney(d.Cena, 1, f.locale))),
                             new QStandardItem(sections.value(d.Otvets))});
        }
        view.viewport()->repaint();
    }
    st.SetItemsProcessed(st.iterations() * kDishes);
}
BENCHMARK(BM_StandardModelFill)->Unit(benchmark::kMicrosecond);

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
