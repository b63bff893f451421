#pragma once
// The requisition builder: lines of the current requisition, totals, discount, sorting.

#include "requisitions/reqcontext.h"

#include <QStringList>

namespace pavrel {

// What the builder page has selected in its type list and dish list (-1: no row).
struct MtSelection
{
    int typeRow = -1;
    QString typeText;
    int dishRow = -1;
    QString dishText;
};

// The builder lists the ticked types and dishes only, or all of them with ShowWholeMenu.
bool builderShowsType(const Settings& cfg, const AListTip& tip);
bool builderShowsDish(const Settings& cfg, const AListBl& dish);
// The list index behind a row of the builder's type list or dish list (-1: no such row).
int builderTypeIndex(const AppData& data, int row);
int builderDishIndex(const Settings& cfg, const QList<AListBl>& dishes, int row);

// Finds the records behind the selected rows by the rule above; a row whose text is not the name
// of its record (a list not refreshed since a change) names nothing. Sets CurTipIndex, CurBlIndex
// and CurKart.
SelectionFound FindMtSelection(AppData& data, const MtSelection& sel);

// The integer part of the amount typed, or -1 for text that is no number or a value beyond
// the 32-bit range.
qint32 parseCount(const QString& text, const UserLocale& locale);

// Adds the selected dish, merging with a line of the same name and price. With askQuantity
// the quantity is asked first (Cancel adds nothing). True when a line was added or grew.
bool AddSelectedDish(ReqContext& ctx, const MtSelection& sel, bool askQuantity);

// Appends a line that is not from the catalogue (entered is null when the dialog was
// cancelled); rebuilds in either case.
void addSeparately(ReqContext& ctx, const AListBl* entered);

// Enter on a view row: corrects the quantity of a dish row, or asks the discount on a row
// after the dish rows. Returns false when the input was cancelled.
bool correctQuantity(ReqContext& ctx, int viewRow);

// Removes the line of a dish row, asking first when warnings are on. Does not rebuild.
bool DeleteSelectedLine(ReqContext& ctx, int viewRow);

// Asks the discount percent. Returns false when cancelled.
bool enterDiscount(ReqContext& ctx);

// Removes every line, clears the discount and starts a new requisition.
void clearRequisition(ReqContext& ctx);

// Makes CurMty an empty new requisition; leaves the lines and CurSkidka alone.
void ResetCurMty(ReqContext& ctx);

// Recomputes the total and the display rows; marks the data modified when asked and
// requisitions are saved.
void RebuildLineRows(ReqContext& ctx, bool markModified);
// The same rows and total after the settings were applied: the discount is money-rounded, so
// a new rounding mode changes the total. Marks nothing and does not beep.
void recomputeTotals(ReqContext& ctx);

enum class LineRowKind { Dish, Empty, Discount, Total };
LineRowKind lineRowKind(const AListBlz& row);
// The five cells of a display row: "№", name, quantity, price, sum.
QStringList lineRowCells(const AListBlz& row, int index, const TextSource& texts, const UserLocale& locale,
                         int roundMode);
// "12.34": the money text of the lists.
QString moneyText(double amount, int roundMode, const UserLocale& locale);

// Sorts the lines by a column of the line list. Returns the line to select afterwards
// (the first one with the name of the line that was selected), or -1.
int sortLines(ReqContext& ctx, int column, int selectedLine);

// Sorts the dishes of CurBludi by a column of the dish list; returns the name of the dish to
// select afterwards (empty when nothing was sorted).
QString sortMtDishes(ReqContext& ctx, int column, const QString& selectedName);

// The composition lines a line or dish shows: ticked ones, or all with ShowWholeMenu.
QStringList compositionTexts(const AppData& data, const SharedKart& kart);

} // namespace pavrel
