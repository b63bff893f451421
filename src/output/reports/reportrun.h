#pragma once
// What every report producer gives back, and the helpers they share: money texts with a point
// and the report font.

#include "output/report/report.h"
#include "output/report/reportdataset.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pavrel {

struct Settings;
struct UserLocale;

enum class NoReport {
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

// Widens each line-number column ([Line], [Line#]) of a report whose datasets are set to hold
// its largest number on one line; the width comes from the column to its right, in the data
// band and in the headers and footers over the same columns.
void fitNumberColumns(report::Report& report);

// Prepares a report whose variables and datasets are set, with its name as the title; the
// number columns are fitted first.
ReportOutcome prepareReport(report::Report& report, const QString& title);

// Language lines of the column captions that several reports print.
enum ReportLine : int {
    LineNpp = 18,     // "№ п/п"
    LineKol = 45,     // "Кол."
    LineNaimBl = 108, // "Наименование блюда или изделия"
    LineGuests = 654, // "Кол. человек"
    LineCena = 667,   // "Цена за единицу"
    LineObCena = 668, // "Общая цена"
};

// Sets a report's text variables by their names in the template: texts("Npp", caption).
class ReportTexts
{
public:
    explicit ReportTexts(report::Report& report) : m_report(report) {}
    void operator()(const char* name, const QString& value) const
    {
        m_report.setTextVariable(QLatin1String(name), value);
    }

private:
    report::Report& m_report;
};

// A field of a row data set: its name in the template and its text for one row.
template <class Row>
struct RowField
{
    const char* name;
    std::function<QString(const Row&)> text;
};

// Serves `rows` through `set`: one record a row, each field through its function; records out
// of range and unknown fields are empty. `rows` must outlive the report's preparation.
template <class Row>
void serveRows(report::UserDataSet& set, const QList<Row>& rows, QList<RowField<Row>> fields)
{
    set.setRecordCount(int(rows.size()));
    set.onGetValue = [&rows, fields = std::move(fields)](int n, const QString& field) -> QString {
        if (n < 0 || n >= rows.size())
            return {};
        for (const RowField<Row>& f : fields)
            if (field == QLatin1String(f.name))
                return f.text(rows.at(n));
        return {};
    };
}

} // namespace pavrel
