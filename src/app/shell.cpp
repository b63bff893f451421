/*
 * Returns the column header of a list view: a tree view's header or a table view's horizontal
 * header, and null for any other view.
 */
#include "app/shell.h"

#include <QTableView>
#include <QTreeView>

namespace pavrel {

QHeaderView* columnHeader(QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

} // namespace pavrel
