#pragma once
// The report commands of the window: each gathers what its report reads, lets the producer
// make it and hands the result to the output.

#include "app/shell.h"
#include "output/reports/productionreport.h"
#include "output/reports/reportrun.h"
#include "output/reports/requisitionreport.h"

namespace pavrel {

// Shows or prints a produced report (PlayBeep before and after); nothing when none was produced.
void outputReport(Shell& shell, ReportOutcome outcome);

// The menu-requisition; the place and note typed on the print page are remembered when the
// extra print data are in use.
void requisitionReportCommand(Shell& shell, const OrderDetails& fields);
// The self-designed menu.
void menuReportCommand(Shell& shell);
// The history reports over HistoryFrom..HistoryTo.
void eventsReportCommand(Shell& shell, double from, double to, bool showAll);
void dishesReportCommand(Shell& shell, double from, double to, bool showAll);

// The production sheet and purchase list: of the current requisition with the order fields of
// the print page, or of the history over HistoryFrom..HistoryTo.
ProductionDocument currentProduction(Shell& shell, const OrderDetails& fields);
ProductionDocument periodProduction(Shell& shell, double from, double to, bool showAll);
// As a band report (the product-list template in force) or as a spreadsheet; nothing for a
// document that was not produced.
void productionReportCommand(Shell& shell, const ProductionDocument& doc);
void productionSheetCommand(Shell& shell, const ProductionDocument& doc);

} // namespace pavrel
