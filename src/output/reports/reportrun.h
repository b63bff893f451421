#pragma once
// What every report producer gives back, and the helpers they share: money texts with a point
// and the report font.

#include "output/report/report.h"

#include <QString>
#include <memory>

namespace pavrel {

struct Settings;
struct UserLocale;

enum class NoReport
{
    None,
    EmptyRequisition, // no dish lines
    TooFewTypes,      // the catalogue holds fewer than two dish types
    NothingSelected,  // no requisition of the history in the period (or none fully paid)
    ServerMode,       // the database mode selects nothing
};

struct ReportOutcome
{
    std::unique_ptr<report::PreparedReport> report; // null when nothing was produced
    NoReport skipped = NoReport::None;
    QString title; // the report's name

    bool produced() const { return report != nullptr; }
};

// Why nothing was produced, in plain English (command-line tool, logs).
QString noReportReason(NoReport why);

// A money text as reports carry it: FormatMoney with the rounding mode, first comma a point.
QString reportMoney(double amount, const Settings& cfg, const UserLocale& locale);

// The report font ("srrrr"): the installed font at ReportFontIndex when that is a valid
// position of this system's font list, else ReportFontName.
QString reportFontName(const Settings& cfg);

// Prepares a report whose variables and datasets are set, with its name as the title.
ReportOutcome prepareReport(report::Report& report, const QString& title);

} // namespace pavrel
