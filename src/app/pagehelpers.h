#pragma once
// Helpers the ribbon pages share.

#include "data/records.h"

#include <QListWidget>
#include <QStringList>
#include <QTreeWidget>

namespace pavrel {

QTreeWidget* makeListView(const QString& name, const QStringList& columns, QWidget* parent);
// Fills a type list with check boxes, keeping the selected row when it still exists.
void fillTypeList(QListWidget* list, const QList<AListTip>& tips);

} // namespace pavrel
