/*
 * Shows a list of ZavedEntry as a flat two-column table whose header texts start empty and are set
 * through setHeaderData. The model holds a reference, not a copy, so the list must outlive it, and
 * views see changes to the list after reload.
 */
#include "app/zavedlistmodel.h"

namespace pavrel {

ZavedListModel::ZavedListModel(const QList<ZavedEntry>& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

int ZavedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_list.size());
}

int ZavedListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ZavedListModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid or out-of-range indexes, and every role but display gives an
    // empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    // The entries carry one name; it is the establishment's.
    return index.column() == 1 ? QVariant(m_list.at(index.row()).Name) : QVariant(QString());
}

QVariant ZavedListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, o, role);
}

bool ZavedListModel::setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role)
{
    if (o != Qt::Horizontal || section < 0 || section >= 2 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

void ZavedListModel::reload()
{
    // An empty reset is enough: views drop what they cached and read rows and cells again from the
    // referenced list.
    beginResetModel();
    endResetModel();
}

} // namespace pavrel
