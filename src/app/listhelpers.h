#pragma once
// Helpers every list of the main window shares: selecting a row, the counter texts, list fonts.

#include "common/textsource.h"
#include "settings/settings.h"

#include <QAbstractItemView>
#include <QFont>
#include <climits>

namespace pavrel {

// Selects row `index` of the view: clamped to the last row (and to rowLimit - 1 when given),
// scrolled into view, focused and made current. Returns the row selected, or -1 when the view
// has no row to select. Showing the row's details is the caller's part.
int SelectListRow(QAbstractItemView* view, int index, int rowLimit = INT_MAX);

// Counter kinds of the status bar, in the order of the derived texts.
enum CounterKind { CounterDish = 0, CounterOrderItem = 1, CounterEmployee = 2, CounterType = 3, CounterCustomer = 4 };
// "Блюдо 3 из 12": the 1-based row and the count in the words and order of the language.
QString CounterText(const DerivedTexts& texts, CounterKind kind, int row, int count);

// A saved font as a QFont.
QFont FontFromTFon(const TFon& fon);
QColor ColorFromBgr(qint32 bgr);

// Applies the list font settings to the lists under `root` (found by their names): the skin's
// font while UseDefaultListFont is on, else TypeListFont for the type lists (rows 2 x its size
// high) and DishListFont for the dish lists. Sizes below 8 are raised to 8 in the settings.
void ApplyListFonts(QWidget* root, Settings& cfg);

} // namespace pavrel
