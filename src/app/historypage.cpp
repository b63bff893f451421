/*
 * Shows the stored requisitions as a sortable table with a find box and a context menu. Commands
 * on the selected row go through the requisition functions, with a ReqContext built from the shell
 * and the shared RequisitionState. m_state.MtyRowIndex remembers the selected row, so refresh,
 * delete and the click handlers all reselect through it. reloadRows renews the model, the sort
 * arrow and the column widths; refresh also renews the find box titles and reruns an active
 * search. A change in the history refreshes the page only while it is visible.
 */
#include "app/historypage.h"

#include "app/findbox.h"
#include "app/listhelpers.h"
#include "app/pagehelpers.h"
#include "app/reportcommands.h"
#include "app/requisitionmodels.h"
#include "lang/uilines.h"
#include "requisitions/history.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

namespace pavrel {

namespace {

// The customer takes the free width; the other columns fit their titles and texts. A long note
// or place gives way (cut short; the user may widen it) before the customer gets too narrow.
constexpr int kCustomerColumn = 3;
// The least width the customer column keeps before the give-way columns 9 and then 4 are narrowed.
constexpr int kCustomerRoom = 150;
// Min and max per column for the fitter; the empty entry for the customer column gives max 0, so
// the fitter leaves it to stretch.
const QList<ColumnLimit> kFit = {{20, 50},  {50, 250}, {50, 250}, {},        {60, 250},
                                 {30, 200}, {50, 250}, {50, 250}, {50, 250}, {60, 250}};

} // namespace

HistoryPage::HistoryPage(Shell& shell, RequisitionState& state, QWidget* parent)
    : QWidget(parent), m_shell(shell), m_state(state)
{
    setObjectName(QStringLiteral("RibbonPage_MenTr2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ListView_MT3"));
    installReportHeader(m_list, true);
    setUpReportTable(m_list);
    m_model = new HistoryListModel(shell.data, shell.locale, shell.clock, m_list);
    m_list->setModel(m_model);
    // The rows shown follow the history: a late load, a requisition stored or deleted elsewhere.
    connect(shell.data.history.notifier(), &OwnerSignal::changed, this, [this] {
        if (isVisible())
            refresh(false);
    });
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    // Per column: the starting width, then the least and the most width a resize may leave. A
    // starting width of 0 (column 5) keeps the header's default.
    static const std::array<std::array<int, 3>, 10> widths = {{{25, 20, 50},
                                                               {110, 50, 250},
                                                               {120, 50, 250},
                                                               {180, 100, 600},
                                                               {120, 50, 400},
                                                               {0, 30, 200},
                                                               {70, 50, 250},
                                                               {70, 50, 250},
                                                               {70, 50, 250},
                                                               {150, 50, 700}}};
    for (int i = 0; i < 10; ++i)
        if (widths[i][0] > 0)
            header->resizeSection(i, widths[i][0]);
    m_fit = new ColumnFitter(m_list, kCustomerColumn, kFit, kCustomerRoom, {9, 4});
    // The resize made here fires sectionResized again with the bounded size, which then passes
    // unchanged, so there is no loop. Dragging column 0 to 80, for example, snaps it back to 50.
    // Resizes made by the fitter go through the same bounds. The customer column is left free
    // because it stretches.
    connect(header, &QHeaderView::sectionResized, header, [header](int i, int, int size) {
        if (i < 0 || i >= 10 || i == kCustomerColumn)
            return;
        const int bounded = qBound(widths[i][1], size, widths[i][2]);
        if (bounded != size)
            header->resizeSection(i, bounded);
    });
    m_find = new FindBox(QStringLiteral("Find_MT3"), m_list, 4, this);
    m_find->search = [this](const QString& text) { findRequisitions(text); };
    connect(m_find, &FindBox::chosen, this, &HistoryPage::goToHit);
    layout->addWidget(m_find);

    m_menu = new QMenu(m_list);
    m_menu->setObjectName(QStringLiteral("PopupMenuMT3"));
    // Each action is added to the list, so its shortcut works while the list has focus
    // (WidgetShortcut), and to the popup menu.
    const auto action = [this](const char* name, const QList<QKeySequence>& keys, void (HistoryPage::*slot)()) {
        auto* a = new QAction(m_list);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        m_list->addAction(a);
        m_menu->addAction(a);
        connect(a, &QAction::triggered, this, slot);
    };
    action("Otkr_MTy", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, &HistoryPage::openSelected);
    action("Otkr_New_MTy", {QKeySequence(Qt::CTRL | Qt::Key_O)}, &HistoryPage::openSelectedAsNew);
    action("Udal_MTy", {QKeySequence(Qt::Key_Delete)}, &HistoryPage::deleteSelected);
    action("Prod_MTy", {QKeySequence(Qt::CTRL | Qt::Key_P)}, &HistoryPage::productionOfSelected);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menu->popup(m_list->viewport()->mapToGlobal(p)); });

    // The row goes into the shared state first, so a later refresh reselects it.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& i) {
        m_state.MtyRowIndex = i.row();
        selectRow(i.row());
    });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        m_state.MtyRowIndex = i.row();
        selectRow(i.row());
        openSelected();
    });
    connect(header, &QHeaderView::sectionClicked, this, &HistoryPage::sortBy);
}

// The label is made on the first call that asks for loading; a first call with false does nothing.
// It is inserted at index 0, above the list.
void HistoryPage::setLoading(bool loading)
{
    if (!m_loading) {
        if (!loading)
            return;
        m_loading = new QLabel(this);
        m_loading->setObjectName(QStringLiteral("HistoryLoading"));
        m_loading->setAlignment(Qt::AlignCenter);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_loading);
    }
    // The text is set on every call, so it follows a change of language.
    m_loading->setText(m_shell.lang.UiText(lines::HistoryLoading));
    m_loading->setVisible(loading);
    m_list->setEnabled(!loading);
    m_find->setEnabled(!loading);
    if (loading)
        m_list->setCursor(Qt::BusyCursor);
    else
        m_list->unsetCursor();
}

bool HistoryPage::isLoading() const
{
    // isHidden rather than isVisible, so the answer stays true while the page itself is not shown.
    return m_loading && !m_loading->isHidden();
}

ReqContext HistoryPage::ctx()
{
    return ReqContext{m_shell.data, m_shell.ui, m_shell.lang, m_shell.locale, m_shell.clock, m_state};
}

int HistoryPage::selectedRow() const
{
    const QModelIndex i = m_list->currentIndex();
    // The current index counts only when its row is also selected; otherwise -1 is handed to the
    // commands.
    return i.isValid() && m_list->selectionModel()->isRowSelected(i.row(), {}) ? i.row() : -1;
}

void HistoryPage::selectRow(int row, bool announce)
{
    // The counter is 1-based: selecting row 2 of 12 shows 3 of 12.
    const int at = SelectListRow(m_list, row);
    if (at >= 0 && announce)
        m_shell.setStatusText(counterText(m_shell.lang.derived(), CounterCustomer, at + 1, m_model->rowCount()));
}

void HistoryPage::reloadRows()
{
    m_model->reload();
    const AppData& d = m_shell.data;
    showSortArrow(m_list->horizontalHeader(), d.history.mtySortColumn(), historyOrder(d, d.history.mtySortColumn()),
                  d.SortDescending);
    m_fit->fit();
}

void HistoryPage::refresh(bool announce)
{
    m_find->setPlaceholder(m_shell.lang.UiText(lines::FindRequisition));
    QStringList titles;
    // These columns are taken in the same order as kCells below, so the find box's column k maps
    // to the same cell.
    for (int column : {3, 2, 4, 9})
        titles.append(m_model->headerData(column, Qt::Horizontal).toString());
    m_find->setHeaders(titles);
    // The search runs again before the rows are reloaded, so its hits follow the current list.
    if (m_find->active())
        findRequisitions(m_find->field()->text());
    reloadRows();
    selectRow(m_state.MtyRowIndex, announce);
}

void HistoryPage::findRequisitions(const QString& text)
{
    m_hits = pavrel::findRequisitions(m_shell.data.history.mtyList(), text);
    m_find->showHits(int(m_hits.size()), [this](int hit, int column) {
        const AppData& d = m_shell.data;
        const int row = m_hits.at(hit);
        // The history may have shrunk since the search ran; a row past its end gives an empty
        // cell.
        if (row >= d.history.mtyList().size())
            return QString();
        static constexpr int kCells[] = {3, 2, 4, 9}; // customer, event, place, note
        return historyCell(d.history.mtyList().at(row), row, kCells[column], d, m_shell.locale);
    });
    showHitCount(m_shell, m_hits.size());
}

void HistoryPage::goToHit(int hit)
{
    // Stale hits, and rows no longer in the model, are ignored.
    if (hit < 0 || hit >= m_hits.size() || m_hits.at(hit) >= m_model->rowCount())
        return;
    const int row = m_hits.at(hit);
    m_find->clear();
    m_state.MtyRowIndex = row;
    selectRow(row);
    m_list->setFocus();
}

void HistoryPage::openSelected()
{
    auto c = ctx();
    if (openMty(c, selectedRow()))
        emit requisitionOpened();
}

void HistoryPage::openSelectedAsNew()
{
    auto c = ctx();
    if (openMtyAsNew(c, selectedRow()))
        emit requisitionOpened();
}

void HistoryPage::deleteSelected()
{
    auto c = ctx();
    if (!deleteMty(c, selectedRow()))
        return;
    reloadRows();
    // After a delete the remembered row may be past the end; the minimum selects the new last row.
    // When the list is now empty the minimum is -1, and nothing is selected.
    selectRow(std::min(m_state.MtyRowIndex, m_model->rowCount() - 1));
}

void HistoryPage::productionOfSelected()
{
    const int row = selectedRow();
    const QList<AListMTy>& history = m_shell.data.history.mtyList();
    if (row < 0 || row >= history.size())
        return;
    productionReportCommand(m_shell, storedProduction(history.at(row), m_shell.data.catalogue.tipList(), m_shell.lang));
}

void HistoryPage::sortBy(int column)
{
    // An empty history is not sorted and keeps its arrow.
    if (m_shell.data.history.mtyList().isEmpty())
        return;
    int keep = -1;
    {
        // The list stays disabled only for the scope of the sort; the rows are reloaded after it
        // ends.
        const ListDisabled busy(m_list);
        auto c = ctx();
        // sortHistory returns the row to select after sorting.
        keep = sortHistory(c, column, selectedRow());
    }
    reloadRows();
    selectRow(keep);
}

} // namespace pavrel
