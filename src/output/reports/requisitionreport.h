#pragma once
// The menu-requisition as a band report (frxReport_MT).

#include "data/appdata.h"
#include "output/reports/reportrun.h"
#include "requisitions/orderdetails.h"

#include <QString>

namespace pavrel {

class TextSource;
struct UserLocale;

struct RequisitionReportInput
{
    const AppData& data; // CurMty with its lines, CurSkidka, the settings
    OrderDetails fields; // as the print page shows them
    const report::ReportTemplate& reportTemplate;
    const TextSource& texts;
    const UserLocale& locale;
    QString reportFont; // "srrrr"
};

// Nothing for an empty requisition.
ReportOutcome makeRequisitionReport(const RequisitionReportInput& in);

} // namespace pavrel
