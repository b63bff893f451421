#include "output/reports/reportrun.h"

#include "common/format.h"
#include "settings/settings.h"

#include <QFontDatabase>

namespace pavrel {

QString noReportReason(NoReport why)
{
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
    if (cfg.ReportFontIndex >= 0) {
        const QStringList families = QFontDatabase::families();
        if (cfg.ReportFontIndex < families.size())
            return families.at(cfg.ReportFontIndex);
    }
    return cfg.ReportFontName;
}

ReportOutcome prepareReport(report::Report& report, const QString& title)
{
    ReportOutcome out;
    out.title = title;
    report.setName(title);
    out.report = report.prepare();
    out.report->name = title;
    return out;
}

} // namespace pavrel
