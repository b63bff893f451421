#pragma once
// The history reports: events (frxReport_MT3) and dishes (frxReport_MTBl3) over the stored
// requisitions of a period.

#include "data/records.h"
#include "output/reports/reportrun.h"

#include <QList>

namespace pavrel {

struct Settings;
class TextSource;
struct UserLocale;

struct HistoryReportInput
{
    const QList<AListMTy>& history; // MtyList
    double from = 0;                // HistoryFrom, a date-time real
    double to = 0;                  // HistoryTo
    bool showAll = false;           // "Показать все": the unpaid ones too
    const Settings& cfg;
    const TextSource& texts;
    const UserLocale& locale;
    QString reportFont; // "srrrr"
};

// Whether a stored requisition is taken: its event in the period and, unless all are shown,
// fully paid.
bool selectedForReport(const HistoryReportInput& in, const AListMTy& mty);

struct EventRows
{
    QList<AListMTy> rows; // DAT_MRP, ZAKAZCIK, MESTO, KOL and the rounded STOIM of each event
    double total = 0;     // rounded after every addition
    qint64 guests = 0;
};
EventRows collectEvents(const HistoryReportInput& in);

struct DishRows
{
    QList<AListMTy> rows; // one per dish and price: ZAKAZCIK the name, KOL the quantity, STOIM the price
    double total = 0;     // rounded after every addition
    qint64 quantity = 0;
};
// Lines of the selected requisitions; the same name (letter case counts) at the same price are
// one row; sorted by name without regard to letter case. Nothing in the server database mode.
DishRows collectDishes(const HistoryReportInput& in, bool serverMode);

// The reports; `reportList` (MtyReportList) is emptied first and receives the rows.
ReportOutcome makeEventsReport(const HistoryReportInput& in, const report::ReportTemplate& tmpl,
                               QList<AListMTy>& reportList);
ReportOutcome makeDishesReport(const HistoryReportInput& in, bool serverMode, const report::ReportTemplate& tmpl,
                               QList<AListMTy>& reportList);

} // namespace pavrel
