#pragma once
// The sample program folder: a realistic catalogue, a history of orders and an open requisition.
// The program offers the catalogue at a first start; pavrel-data sample writes all of it.

#include "data/appdata.h"

#include <QDate>

namespace pavrel {

// The dish types of the sample, with dishes and compositions.
QList<AListTip> sampleCatalogue();
// The units the sample's dishes use.
QList<AListEdIzm> sampleUnits();
// The payment of an order paid `percent` per cent of its cost: the whole cost when paid in full,
// otherwise the share in whole roubles, never above the cost.
double paymentOf(double cost, int percent);
// Catalogue, units, remembered places and notes, the history dated back from `today`, the open
// requisition (stored, heading the history) and the establishment with its signatories.
void fillSampleData(AppData& data, const QDate& today);

} // namespace pavrel
