/*
 * Qt table models for the requisition page's lists, plus the common setup of their views.
 * TitledTableModel holds column titles and per-column alignments and answers header queries.
 * LineListModel and HistoryListModel take their rows straight from AppData (the current
 * requisition's line view and the history list) and format the cells with helper functions on
 * every data() call. No rows are cached, so after the data changes the owner calls reload(), which
 * resets the model so views query counts and cells again.
 */
#include "app/requisitionmodels.h"

#include "app/listhelpers.h"
#include "app/pagehelpers.h"
#include "requisitions/builder.h"
#include "requisitions/history.h"

#include <QColor>
#include <QHeaderView>
#include <QTableView>

namespace pavrel {

void setUpReportTable(QTableView* view)
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 px and do not resize to their contents.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
}

TitledTableModel::TitledTableModel(QStringList titles, QList<Qt::Alignment> alignments, QObject* parent)
    : QAbstractTableModel(parent), m_titles(std::move(titles)), m_align(std::move(alignments))
{
}

int TitledTableModel::columnCount(const QModelIndex& parent) const
{
    // Table models have no children, so any valid parent gets zero columns.
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant TitledTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}

// Only horizontal sections in range accept a new title, through the edit or display role.
// headerDataChanged lets views repaint just that section.
bool TitledTableModel::setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role)
{
    if (o != Qt::Horizontal || section < 0 || section >= m_titles.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

// begin/endResetModel with nothing in between makes attached views drop cached rows and selection
// and query the model again.
void TitledTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

LineListModel::LineListModel(AppData& data, const TextSource& texts, const UserLocale& locale, QObject* parent)
    : TitledTableModel({QStringLiteral("№"), {}, {}, {}, {}},
                       {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight}, parent),
      m_data(data), m_texts(texts), m_locale(locale)
{
}

int LineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_data.current.curLinesView().size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(index.column()));
    if (role != Qt::DisplayRole)
        return {};
    // The whole row's cells are built for each cell request. A column past the built list yields
    // an empty string through value().
    const QStringList cells = lineRowCells(m_data.current.curLinesView().at(index.row()), index.row(), m_texts,
                                           m_locale, m_data.cfg.RoundMode);
    return cells.value(index.column());
}

Qt::ItemFlags LineListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags f = TitledTableModel::flags(index);
    // Every valid row can be dragged. Drops are handled by the page's event filter, not by the
    // model.
    return index.isValid() ? f | Qt::ItemIsDragEnabled : f;
}

HistoryListModel::HistoryListModel(AppData& data, const UserLocale& locale, const Clock& clock, QObject* parent)
    : TitledTableModel({QStringLiteral("№"), {}, {}, {}, {}, {}, {}, {}, {}, {}},
                       {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter,
                        Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft},
                       parent),
      m_data(data), m_locale(locale), m_clock(clock)
{
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_data.history.mtyList().size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AListMTy& m = m_data.history.mtyList().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return historyCell(m, index.row(), index.column(), m_data, m_locale);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    // The background comes from historyRowColor with the current time from m_clock, converted
    // through colorFromBgr. When no colour is returned, the view's default is used.
    case Qt::BackgroundRole:
        if (const auto colour = historyRowColor(m_data, m, toDateTimeReal(m_clock.now())))
            return colorFromBgr(*colour);
        return {};
    default:
        return {};
    }
}

} // namespace pavrel
