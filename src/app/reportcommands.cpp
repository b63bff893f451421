/*
 * Connects the window's report commands to the report producers. Each command gathers the shell's
 * data, configuration, language, locale and report font into the producer's input. It then passes
 * the outcome to outputReport, which hands it to the office for showing or printing. History-based
 * commands first let the shell load the history, and a history report over an empty period gives a
 * notice. Commands that need the report set or the office do nothing when the shell has none.
 */
#include "app/reportcommands.h"

#include "app/apptexts.h"

#include "common/messages.h"
#include "output/documents/officesession.h"
#include "output/documents/productionxls.h"
#include "output/office/office.h"
#include "output/reports/historyreports.h"
#include "output/reports/menureport.h"
#include "output/reports/reporttemplates.h"
#include "requisitions/orderdetails.h"

namespace pavrel {

void outputReport(Shell& shell, ReportOutcome outcome)
{
    // Returns quietly when nothing was produced or when the shell has no office to show the
    // report.
    if (!outcome.produced() || !shell.office)
        return;
    // The report moves into a shared pointer to const, so the office may keep the document after
    // this call returns.
    std::shared_ptr<const OfficeDocument> document(std::move(outcome.report));
    shell.office->showOrPrintReport(std::move(document), outcome.title);
}

void requisitionReportCommand(Shell& shell, const OrderDetails& fields)
{
    AppData& d = shell.data;
    // An empty current requisition gives no report, and the place and note are not remembered.
    if (d.current.curLines().isEmpty() || !shell.reports)
        return;
    outputReport(shell, makeRequisitionReport({d, fields, shell.reports->of(BuiltinReport::MT), shell.lang,
                                               shell.locale, reportFontName(d.cfg)}));
    // Runs after output whenever a report was attempted, even if the producer skipped it.
    rememberPrintedPlaceAndNote(d, fields);
}

void menuReportCommand(Shell& shell)
{
    if (!shell.reports)
        return;
    outputReport(shell, makeMenuReport({shell.data, shell.reports->of(BuiltinReport::MenuF), shell.lang, shell.locale,
                                        reportFontName(shell.data.cfg)}));
}

namespace {

HistoryReportInput historyInput(Shell& shell, double from, double to, bool showAll)
{
    // Loads the history on demand before its list is read; without the hook, the list is used as
    // it stands.
    if (shell.ensureHistory)
        shell.ensureHistory();
    return {shell.data.history.mtyList(),  from, to, showAll, shell.data.cfg, shell.lang, shell.locale,
            reportFontName(shell.data.cfg)};
}

// A history report with nothing in its period says so rather than doing nothing.
void outputHistoryReport(Shell& shell, ReportOutcome outcome, bool showAll)
{
    // Only the nothing-selected skip gives a notice. Its wording depends on whether all
    // requisitions or only paid ones were asked for, and the outcome is still passed on
    // afterwards.
    if (outcome.skipped == NoReport::NothingSelected)
        ShowNotice(shell.ui, shell.lang,
                   shell.lang.UiText(showAll ? apptext::NoRequisitionsInPeriod : apptext::NoPaidRequisitionsInPeriod),
                   false);
    outputReport(shell, std::move(outcome));
}

} // namespace

void eventsReportCommand(Shell& shell, double from, double to, bool showAll)
{
    // Uses the built-in template directly, so this command does not need the shell's report set.
    outputHistoryReport(shell,
                        makeEventsReport(historyInput(shell, from, to, showAll), builtinTemplate(BuiltinReport::MT3),
                                         shell.data.history.editMtyReportList()),
                        showAll);
}

void dishesReportCommand(Shell& shell, double from, double to, bool showAll)
{
    outputHistoryReport(shell,
                        makeDishesReport(historyInput(shell, from, to, showAll), shell.data.cfg.isServerMode(),
                                         builtinTemplate(BuiltinReport::MTBl3), shell.data.history.editMtyReportList()),
                        showAll);
}

ProductionDocument currentProduction(Shell& shell, const OrderDetails& fields)
{
    return currentProduction(shell.data, fields, shell.lang);
}

ProductionDocument periodProduction(Shell& shell, double from, double to, bool showAll)
{
    return periodProduction(historyInput(shell, from, to, showAll), shell.data.catalogue.tipList());
}

void productionReportCommand(Shell& shell, const ProductionDocument& doc)
{
    if (!doc.produced() || !shell.reports)
        return;
    outputReport(shell,
                 makeProductionReport({doc, shell.data.cfg, shell.lang, shell.locale, reportFontName(shell.data.cfg)},
                                      shell.reports->of(BuiltinReport::SpisProd)));
}

void productionSheetCommand(Shell& shell, const ProductionDocument& doc)
{
    if (!doc.produced() || !shell.office)
        return;
    // The sheet session lives only for the length of this call.
    OfficeSheetSession session(*shell.office, shell.lang);
    makeProductionSheet(session, doc, shell.lang, shell.locale, shell.data.cfg.ReportFontName);
}

} // namespace pavrel
