#pragma once
// The current menu-requisition as a spreadsheet: a merged title row, the order details, the
// bordered table of lines (quantity before price), discount, total, prepayment and remainder,
// the signature blocks and the two closing lines.

#include "common/environment.h"
#include "requisitions/orderdetails.h"

#include <QString>
#include <functional>
#include <memory>

namespace pavrel {

class Office;
class TextSource;
class Workbook;
class Worksheet;

struct RequisitionSheetInput
{
    const AppData& data; // CurLines, CurSkidka and the requisition settings
    const TextSource& texts;
    const UserLocale& locale;
    const Clock& clock; // today's date of the title
    OrderDetails order; // as the print page shows it
};

enum class RequisitionSheetOutcome {
    Made,
    EmptyRequisition, // no lines: nothing is done, nothing is said
    NoSpreadsheet,    // the spreadsheet could not be started (its notice was shown)
};

struct RequisitionSheetResult
{
    RequisitionSheetOutcome outcome = RequisitionSheetOutcome::EmptyRequisition;
    QString title;   // the text of the title row, also the document's name
    int lastRow = 0; // the output row counter at the end (the establishment line)
    int steps = 0;   // progress steps taken
};

// The progress steps planned for the current requisition (the gauge moves 100 / N per step).
int requisitionSheetSteps(const AppData& data);

// Writes the requisition into an empty sheet, calling `step` at every progress step. Nothing is
// written for a requisition without lines.
RequisitionSheetResult writeRequisitionSheet(Worksheet& sheet, const RequisitionSheetInput& in,
                                             const std::function<void()>& step = {});

// The workbook alone, with the page set-up that finishing gives it (for output to a file).
// Null for a requisition without lines.
std::shared_ptr<Workbook> requisitionWorkbook(const RequisitionSheetInput& in,
                                              RequisitionSheetResult* result = nullptr);

// The whole command: progress, start, the sheet, finish (shown or printed) and, with the extra
// print data on, the place and note remembered.
RequisitionSheetResult makeRequisitionSheet(Office& office, AppData& data, const TextSource& texts,
                                            const UserLocale& locale, const Clock& clock, const OrderDetails& order);

} // namespace pavrel
