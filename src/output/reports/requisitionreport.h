#pragma once
// The menu-requisition as a band report (frxReport_MT).

#include "data/appdata.h"
#include "output/reports/reportrun.h"

#include <QString>

namespace pavrel {

class TextSource;
struct UserLocale;

// The order fields of the print page as their widgets hold them.
struct PrintFields
{
    QString customer;
    QString date; // "dd.mm.yyyy"
    QString time; // "hh:mm", blanks where nothing was typed ("  :  " when empty)
    int guests = 1;
    QString place;
    QString note;
};

// The fields as the print page shows a stored requisition: its customer, its event date and
// time when it has one (else today and no time), guests, place and note.
PrintFields printFieldsOf(const AListMTy& mty, const QDate& today);

struct RequisitionReportInput
{
    const AppData& data; // CurMty with its lines, CurSkidka, the settings
    PrintFields fields;
    const report::ReportTemplate& reportTemplate;
    const TextSource& texts;
    const UserLocale& locale;
    QString reportFont; // "srrrr"
};

// Nothing for an empty requisition.
ReportOutcome makeRequisitionReport(const RequisitionReportInput& in);

} // namespace pavrel
