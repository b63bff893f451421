#pragma once
// The production sheet and purchase list of an event (the built-in frxReport_SpisProd): for the
// current requisition or for the stored requisitions of a period. The spreadsheet of the same
// content is in output/documents/productionxls.h.

#include "data/appdata.h"
#include "output/reports/historyreports.h"
#include "output/reports/reportrun.h"
#include "requisitions/orderdetails.h"
#include "requisitions/production.h"

#include <QString>

namespace pavrel {

class TextSource;
struct UserLocale;

// What both outputs print: the plan with its title and the line under it.
struct ProductionDocument
{
    ProductionPlan plan;
    QString title; // "Продукты для Меню-Требования № 12" or "Отчёт по продуктам"
    QString subtitle; // the customer and event time, or the period
    NoReport skipped = NoReport::None;

    bool produced() const { return skipped == NoReport::None; }
};

// The unit abbreviations of the active language.
UnitNames unitNamesOf(const TextSource& texts);

// The current requisition; nothing when it has no lines. `fields` give the customer and the
// event's date and time as the print page shows them.
ProductionDocument currentProduction(const AppData& data, const OrderDetails& fields, const TextSource& texts);
// One stored requisition of the history, with its number, customer and event time; composition
// and section come from the catalogue.
ProductionDocument storedProduction(const AListMTy& mty, const QList<AListTip>& catalogue, const TextSource& texts);
// The requisitions of the history that the history reports select for the period; composition
// and section come from the catalogue. Nothing when none is selected.
ProductionDocument periodProduction(const HistoryReportInput& in, const QList<AListTip>& catalogue);

// Texts of the rows, shared by the report and the spreadsheet.
QString sectionText(int section, const TextSource& texts); // "Кухня", "Бармен", "Официант"
QString dishPortionText(const ProductionDish& dish, const UserLocale& locale);  // "250 г"
QString purchaseAmountText(const PurchaseLine& line, const UserLocale& locale); // "1,25"
QString unmeasuredText(const UnmeasuredLine& line, const TextSource& texts);

struct ProductionReportInput
{
    const ProductionDocument& doc;
    const Settings& cfg;
    const TextSource& texts;
    const UserLocale& locale;
    QString reportFont; // "srrrr"
};

// The report; nothing when the document was not produced.
ReportOutcome makeProductionReport(const ProductionReportInput& in, const report::ReportTemplate& tmpl);

} // namespace pavrel
