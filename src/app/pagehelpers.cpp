/*
 * Builds the ribbon pages' flat, single-selection list views and fills check-box type lists from
 * tip records.
 */
#include "app/pagehelpers.h"

namespace pavrel {

QTreeWidget* makeListView(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setHeaderLabels(columns);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

void fillTypeList(QListWidget* list, const QList<AListTip>& tips)
{
    // The row is read before clear(); if the list is now too short for it, row 0 is chosen
    // instead, e.g. kept row 5 with 3 tips gives row 0.
    const int keep = list->currentRow();
    list->clear();
    for (const AListTip& tip : tips) {
        auto* item = new QListWidgetItem(tip.Naim_Tip, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(tip.Tip_Isp ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0)
        list->setCurrentRow(keep >= 0 && keep < list->count() ? keep : 0);
}

} // namespace pavrel
