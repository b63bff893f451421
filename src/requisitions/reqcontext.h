#pragma once
// What every requisition operation works with: the data, the port, the texts, the locale, the
// clock, and the small state of the requisition pages that is not stored.

#include "common/environment.h"
#include "data/appdata.h"

#include <QString>

namespace pavrel {

class UiPort;
class TextSource;

struct RequisitionState
{
    bool MtyIsNew = true;     // from ResetCurMty until stored in or opened from the history
    int LineSortColumn = -1;  // last sorted column of the line list
    int MtTipIndex = 0;       // type row last chosen with the mouse
    int MtyRowIndex = -1;     // history row last clicked
    double HistoryFrom = 0.0; // report range
    double HistoryTo = 0.0;
};

struct ReqContext
{
    AppData& data;
    UiPort& ui;
    const TextSource& texts;
    const UserLocale& locale;
    const Clock& clock;
    RequisitionState& state;

    double now() const { return toDateTimeReal(clock.now()); }
};

// Marks the discount row among the display rows; never stored, never shown.
inline const QString DiscountRowName = QStringLiteral("qz7dsk0r4x");

} // namespace pavrel
