#pragma once
// Deterministic sample catalogues and requisitions for tests and benchmarks.

#include "data/appdata.h"

namespace pavrel::sample {

QList<AListTip> catalogue(int types, int dishesPerType, int linesPerDish, quint32 seed);
// A requisition whose lines are made from catalogue dishes and share their compositions.
AListMTy requisition(const QList<AListTip>& tips, int lines, quint32 seed);
// Stored requisitions, newest first, with bare lines as the history keeps them.
QList<AListMTy> history(int count, int linesEach, quint32 seed);
// Fills every list and many settings with varied values.
void randomize(AppData& data, quint32 seed);
// A text listing every stored field of a catalogue, for comparisons.
QString describe(const QList<AListTip>& tips);
// A requisition line with a name, price and quantity and an empty composition of its own.
AListBlz line(const QString& name, double price, qint32 kol);

} // namespace pavrel::sample
