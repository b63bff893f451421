#pragma once
// The history of requisitions: copying, opening, deleting, sorting, colours, storing the
// current requisition, and the date range of the history reports.

#include "catalogue/catalogue.h"
#include "requisitions/reqcontext.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace pavrel {

// Copies the header fields and makes the destination's lines fresh transfer copies of the
// source's lines (composition shared, photo empty, section 0).
void CopyMty(const AListMTy& source, AListMTy& dest);

// Replaces the current lines by the stored lines whose dishes the catalogue still has, with
// the catalogue's current values and the stored quantities.
void LoadMtyLines(ReqContext& ctx, const AListMTy& stored);

// The row the history commands act on: the given one, or the first when none is selected.
// -1 when the history is empty.
int historyTarget(const AppData& data, int selectedRow);

// Opens a stored requisition for further work; nothing happens for an event that is over.
// True when it was opened (the caller shows the builder page).
bool openMty(ReqContext& ctx, int selectedRow);
// Starts a new requisition from a stored one's lines and discount. True when done.
bool openMtyAsNew(ReqContext& ctx, int selectedRow);
// Deletes a stored requisition (asks when warnings are on). A past, fully paid one is kept.
bool deleteMty(ReqContext& ctx, int row);

// Sorts MtyList by a column of the history list; returns the row to select afterwards.
int sortHistory(ReqContext& ctx, int column, int selectedRow);
// How MtyList stands by a column's sort keys (for the header's arrow).
SortedAs historyOrder(const AppData& data, int column);

// Background of a history row as 0x00BBGGRR, or nullopt for the list's normal one.
std::optional<qint32> historyRowColor(const AppData& data, const AListMTy& mty, double now);
// The ten cells of a history row.
QString historyCell(const AListMTy& mty, int row, int column, const AppData& data, const UserLocale& locale);
inline constexpr int kHistoryColumns = 10;
// The rows of MtyList whose customer, place, note or date cells (as the list shows them) hold
// `text`, letter case and ё/е ignored. An empty or blank text finds nothing.
QList<int> findRequisitions(const QList<AListMTy>& history, QStringView text);

// The history step of saving. showOrderDetails runs the details dialog and returns whether
// it was accepted; saveCurrent saves the current requisition again once it is numbered (the
// save's own step; may be empty).
void StoreInHistory(ReqContext& ctx, const std::function<bool()>& showOrderDetails,
                    const std::function<void()>& saveCurrent);

struct HistoryRangeFields
{
    QString dateFrom, timeFrom, dateTo, timeTo; // the time texts come back with zeros for blanks
};
// Sets HistoryFrom and HistoryTo from the range fields.
void ReadHistoryRange(ReqContext& ctx, HistoryRangeFields& fields);
// Whether a requisition belongs in a history report of the range.
bool inHistoryRange(const RequisitionState& state, const AListMTy& mty, bool showAll);

} // namespace pavrel
