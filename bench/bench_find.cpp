// Find as you type at 10 000 dishes and 5000 stored requisitions: one keystroke, from the field's
// new text to the painted hit list, side by side with a QSortFilterProxyModel over the same rows
// (the searched texts in a QStandardItemModel, case-insensitive fixed-string filter on every
// column; it does not take ё for е). Each iteration types the other of two texts, so every one
// filters anew. Every view is exposed at about the size of the page's list in the default window
// (view_width and view_height show what the page's hit list got); paints_per_iter shows that each
// iteration painted.

#include "benchpaint.h"

#include "app/cataloguepage.h"
#include "app/findbox.h"
#include "app/historypage.h"
#include "app/widgets.h"
#include "lang/language.h"
#include "requisitions/history.h"
#include "support/fixedclock.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

constexpr int kDishes = 10000;
constexpr int kRequisitions = 5000;

// The two texts typed in turn: a first letter that most rows hold and the next keystroke; a word;
// digits, which search the dates as well.
const QList<std::pair<QString, QString>> kTyped = {
    {QStringLiteral("с"), QStringLiteral("са")},
    {QStringLiteral("борщ"), QStringLiteral("борщи")},
    {QStringLiteral("12.20"), QStringLiteral("12.202")},
};

struct Pages
{
    AppData data;
    Language lang;
    ScriptedUi ui;
    FixedClock clock;
    UserLocale locale = UserLocale::comma();
    RequisitionState state;
    Shell shell{data, lang, ui, clock, locale, [](const QString&) {}, [] {}, [](QDialog&) { return 0; }};
    std::unique_ptr<CataloguePage> catalogue;
    std::unique_ptr<HistoryPage> history;

    Pages()
    {
        data.catalogue.editTipList() = sample::catalogue(20, kDishes / 20, 3, 11);
        data.history.editMtyList() = sample::history(kRequisitions, 4, 7);
        data.history.setHistoryLoaded(true);
        data.cfg.ShowWarnings = false;
        data.cfg.SoundsOn = false;
    }
};

void reportPaints(benchmark::State& st, const bench::PaintCounter& paints)
{
    st.counters["paints_per_iter"] =
        double(paints.count) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
}

// Types into the field of `box` in turn and paints its hits.
void typeInTurn(benchmark::State& st, FindBox* box)
{
    const auto& [first, second] = kTyped.at(st.range(0));
    QLineEdit* field = box->field();
    field->setText(second);
    bench::paintNow(box->hitView());
    const bench::PaintCounter paints(box->hitView()->viewport());
    bool flip = false;
    long long hits = 0;
    for (auto _ : st) {
        field->setText(flip ? second : first);
        flip = !flip;
        bench::paintNow(box->hitView());
        hits += box->hitModel()->rowCount();
    }
    st.counters["hits"] = double(hits) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
    reportPaints(st, paints);
}

void BM_FindDishes(benchmark::State& st)
{
    Pages p;
    p.catalogue = std::make_unique<CataloguePage>(p.shell);
    p.catalogue->resize(1000, 700);
    p.catalogue->refresh();
    FindBox* box = p.catalogue->dishFind();
    box->field()->setText(kTyped.at(0).first);
    // The type list keeps its least width beside the hits: the list may come out a little
    // narrower than the dish list's; its size is reported.
    bench::showAtViewSize(p.catalogue.get(), box->hitView());
    QSplitter* split = p.catalogue->splitter();
    const int extra = split->widget(1)->width() - box->hitView()->width();
    const int total = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({total - bench::kPageViewSize.width() - extra, bench::kPageViewSize.width() + extra});
    bench::showAtViewSize(p.catalogue.get(), box->hitView());
    st.counters["view_width"] = box->hitView()->width();
    st.counters["view_height"] = box->hitView()->height();
    typeInTurn(st, box);
}
BENCHMARK(BM_FindDishes)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_FindRequisitions(benchmark::State& st)
{
    Pages p;
    p.history = std::make_unique<HistoryPage>(p.shell, p.state);
    p.history->resize(1000, 500);
    p.history->refresh();
    FindBox* box = p.history->find();
    box->field()->setText(kTyped.at(0).first);
    bench::showAtViewSize(p.history.get(), box->hitView());
    st.counters["view_width"] = box->hitView()->width();
    st.counters["view_height"] = box->hitView()->height();
    typeInTurn(st, box);
}
BENCHMARK(BM_FindRequisitions)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The baseline: the same rows' searched texts behind a QSortFilterProxyModel in a view of the
// same size.
void proxyInTurn(benchmark::State& st, QStandardItemModel& source)
{
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterKeyColumn(-1);
    QTableView view;
    view.setModel(&proxy);
    view.resize(bench::kPageViewSize);
    proxy.setFilterFixedString(kTyped.at(0).first);
    if (!bench::showAtViewSize(&view, &view))
        qFatal("the baseline view could not be shown");
    const auto& [first, second] = kTyped.at(st.range(0));
    const bench::PaintCounter paints(view.viewport());
    bool flip = false;
    long long hits = 0;
    for (auto _ : st) {
        proxy.setFilterFixedString(flip ? second : first);
        flip = !flip;
        bench::paintNow(&view);
        hits += proxy.rowCount();
    }
    st.counters["hits"] = double(hits) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
    reportPaints(st, paints);
}

void BM_ProxyDishes(benchmark::State& st)
{
    Pages p;
    QStandardItemModel source;
    source.setColumnCount(3);
    for (const AListTip& tip : std::as_const(p.data.catalogue.tipList()))
        for (const AListBl& dish : tip.Bludi) {
            QStringList kart;
            for (const AListKart& line : std::as_const(*dish.Kart))
                kart.append(line.Prod);
            source.appendRow({new QStandardItem(dish.Naim_Bl), new QStandardItem(kart.join(QStringLiteral("; "))),
                              new QStandardItem(tip.Naim_Tip)});
        }
    proxyInTurn(st, source);
}
BENCHMARK(BM_ProxyDishes)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ProxyRequisitions(benchmark::State& st)
{
    Pages p;
    QStandardItemModel source;
    source.setColumnCount(5);
    const QList<AListMTy>& list = p.data.history.mtyList();
    for (int row = 0; row < list.size(); ++row) {
        QList<QStandardItem*> items;
        for (int c : {1, 2, 3, 4, 9})
            items.append(new QStandardItem(historyCell(list.at(row), row, c, p.data, p.locale)));
        source.appendRow(items);
    }
    proxyInTurn(st, source);
}
BENCHMARK(BM_ProxyRequisitions)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
