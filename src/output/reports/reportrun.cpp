/*
 * Holds shared report helpers: English reasons for a missing report, money text with a dot as
 * separator, and choosing the report font. prepareReport runs last for each report. It widens the
 * template's line-number columns to fit the largest line number a data band will print. It then
 * names the report and prepares it.
 */
#include "output/reports/reportrun.h"

#include "common/format.h"
#include "settings/settings.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace pavrel {

QString noReportReason(NoReport why)
{
    // NoReport::None gives an empty string.
    switch (why) {
    case NoReport::None:
        break;
    case NoReport::EmptyRequisition:
        return QStringLiteral("the current requisition has no dish lines");
    case NoReport::TooFewTypes:
        return QStringLiteral("the catalogue holds fewer than two dish types");
    case NoReport::NothingSelected:
        return QStringLiteral("no requisition of the history falls into the period (without --all: none fully paid)");
    case NoReport::ServerMode:
        return QStringLiteral("the server database mode selects no requisition");
    }
    return {};
}

QString reportMoney(double amount, const Settings& cfg, const UserLocale& locale)
{
    return CommaToDot(FormatMoney(amount, cfg.RoundMode, locale));
}

QString reportFontName(const Settings& cfg)
{
    // A non-negative index picks that entry of the installed font families. A negative or too
    // large index falls back to the stored font name.
    if (cfg.ReportFontIndex >= 0) {
        const QStringList families = QFontDatabase::families();
        if (cfg.ReportFontIndex < families.size())
            return families.at(cfg.ReportFontIndex);
    }
    return cfg.ReportFontName;
}

namespace {

using report::ReportBand;
using report::ReportObject;
using report::ReportPage;

bool isDataBand(const ReportBand& band)
{
    return band.kind == report::BandKind::MasterData || band.kind == report::BandKind::DetailData ||
           band.kind == report::BandKind::SubdetailData;
}

// The largest line number a data band prints; -1 when its dataset does not say how many
// records it has.
int largestLine(const report::Report& report, const ReportBand& band)
{
    // A band bound to no dataset prints its fixed rowCount lines.
    if (band.dataSet.isEmpty())
        return band.rowCount;
    // Other dataset kinds give -1, which stays below 10, so their bands are not widened.
    const auto* set = dynamic_cast<const report::UserDataSet*>(report.dataSet(band.dataSet));
    return set ? set->recordCount() : -1;
}

bool isLineNumber(const ReportObject& o)
{
    const QString t = o.text.trimmed();
    return o.kind == report::ObjectKind::Text && (t.compare(QLatin1String("[Line]"), Qt::CaseInsensitive) == 0 ||
                                                  t.compare(QLatin1String("[Line#]"), Qt::CaseInsensitive) == 0);
}

bool near(double a, double b)
{
    // Edges within half a unit of each other count as the same.
    return std::abs(a - b) < 0.5;
}

// Moves the edge between the column [left, edge] and the one right of it by `more`, in every
// band of the page; nothing when a column right of the edge would lose half its width or more.
void moveColumnEdge(ReportPage& page, double left, double edge, double more)
{
    // The check runs over the whole page before anything moves, so the columns are either all
    // shifted or left untouched. With width 30 and more 20, 10 < 15 stops the move.
    for (const ReportBand& band : page.bands)
        for (const ReportObject& o : band.objects)
            if (near(o.rect.left(), edge) && o.rect.width() - more < o.rect.width() / 2)
                return;
    for (ReportBand& band : page.bands)
        for (ReportObject& o : band.objects) {
            // The left column grows to the right. Objects starting at the edge keep their right
            // side, so they shrink by the same amount.
            if (near(o.rect.left(), left) && near(o.rect.right(), edge))
                o.rect.setRight(o.rect.right() + more);
            else if (near(o.rect.left(), edge))
                o.rect.setLeft(o.rect.left() + more);
        }
}

} // namespace

void fitNumberColumns(report::Report& report)
{
    const QString reportFont = report.variableValue(QString::fromUtf16(report::ReportFontVariable));
    for (ReportPage& page : report.reportTemplate().pages)
        for (ReportBand& band : page.bands) {
            if (!isDataBand(band))
                continue;
            const int largest = largestLine(report, band);
            // Bands printing fewer than ten lines keep the template's column width.
            if (largest < 10)
                continue;
            for (std::size_t i = 0; i < band.objects.size(); ++i) {
                const ReportObject& o = band.objects[i];
                if (!isLineNumber(o))
                    continue;
                const QFontMetricsF fm(report::printedFont(o.font, reportFont));
                // The width needed is the text width of the largest number, plus the gap on both
                // sides and one unit, rounded up. For example, 18.3 + 2·2 + 1 = 23.3 gives 24.
                const double needed = std::ceil(fm.horizontalAdvance(QString::number(largest)) + 2 * o.gapX + 1);
                if (needed > o.rect.width())
                    moveColumnEdge(page, o.rect.left(), o.rect.right(), needed - o.rect.width());
            }
        }
}

ReportOutcome prepareReport(report::Report& report, const QString& title)
{
    // Column fitting must happen before prepare(), since the prepared report is laid out from the
    // template.
    fitNumberColumns(report);
    ReportOutcome out;
    out.title = title;
    report.setName(title);
    out.report = report.prepare();
    out.report->name = title;
    return out;
}

} // namespace pavrel
