/*
 * Holds the templates for the three user-replaceable reports and reads the built-in ones from the
 * program's resources. A ReportTemplates starts with the built-in MT, MenuF and SpisProd
 * templates, and replaces one only when a file reads without error. loadAtStart and followSetting
 * drive that replacement from the settings. templateSetting ties each of the three reports to the
 * setting string that names its file.
 */
#include "output/reports/reporttemplates.h"

#include "data/maindata.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>

// Q_INIT_RESOURCE must be used outside any namespace, so the resources named reports are
// registered from this free function.
static void initReportResources()
{
    Q_INIT_RESOURCE(reports);
}

namespace pavrel {

using report::ReportTemplate;
using report::TemplateReadResult;

QString builtinReportName(BuiltinReport which)
{
    switch (which) {
    case BuiltinReport::MT:
        return QStringLiteral("frxReport_MT");
    case BuiltinReport::MenuF:
        return QStringLiteral("frxReport_MenuF");
    case BuiltinReport::SpisProd:
        return QStringLiteral("frxReport_SpisProd");
    case BuiltinReport::MT3:
        return QStringLiteral("frxReport_MT3");
    case BuiltinReport::MTBl3:
        return QStringLiteral("frxReport_MTBl3");
    }
    return {};
}

QString builtinTemplatePath(BuiltinReport which)
{
    return QStringLiteral(":/reports/%1.fr3").arg(builtinReportName(which));
}

ReportTemplate builtinTemplate(BuiltinReport which)
{
    // The static is initialised on the first call only, so the resources are registered once,
    // before the first read.
    static const bool resources = (initReportResources(), true);
    Q_UNUSED(resources);
    TemplateReadResult read = report::readTemplateFile(builtinTemplatePath(which));
    // Q_ASSERT checks only in debug builds; in other builds the report that was read is returned
    // as it is.
    Q_ASSERT(read.ok() && read.unsupported.isEmpty());
    return std::move(read.report);
}

QString templateSettingText(const QString& path, const QString& programDir)
{
    const QFileInfo file(path);
    // Only the program folder itself counts: with programDir C:/App, C:/App/a.fr3 gives a.fr3,
    // while C:/App/t/a.fr3 keeps its full path.
    if (QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(QDir(programDir).absolutePath()))
        return file.fileName();
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

QString* templateSetting(Settings& cfg, BuiltinReport which)
{
    switch (which) {
    case BuiltinReport::MT:
        return &cfg.MtTemplate;
    case BuiltinReport::MenuF:
        return &cfg.MenuTemplate;
    case BuiltinReport::SpisProd:
        return &cfg.ProdListTemplate;
    case BuiltinReport::MT3:
    case BuiltinReport::MTBl3:
        break;
    }
    return nullptr;
}

ReportTemplates::ReportTemplates()
    : m_mt(builtinTemplate(BuiltinReport::MT)), m_menu(builtinTemplate(BuiltinReport::MenuF)),
      m_prodList(builtinTemplate(BuiltinReport::SpisProd))
{
}

ReportTemplate& ReportTemplates::of(BuiltinReport which)
{
    switch (which) {
    case BuiltinReport::MenuF:
        return m_menu;
    case BuiltinReport::SpisProd:
        return m_prodList;
    default:
        // Any other value, MT3 and MTBl3 included, gives the MT template.
        return m_mt;
    }
}

const ReportTemplate& ReportTemplates::of(BuiltinReport which) const
{
    return const_cast<ReportTemplates*>(this)->of(which);
}

ReportTemplate ReportTemplates::templateFor(BuiltinReport which) const
{
    // The history reports are read afresh from the resources on each call; the others are returned
    // as copies of the templates held here.
    if (which == BuiltinReport::MT3 || which == BuiltinReport::MTBl3)
        return builtinTemplate(which);
    return of(which);
}

void ReportTemplates::resetToBuiltin(BuiltinReport which)
{
    if (which == BuiltinReport::MT3 || which == BuiltinReport::MTBl3)
        return;
    of(which) = builtinTemplate(which);
}

void ReportTemplates::loadAtStart(Settings& cfg, const QString& programDir)
{
    for (BuiltinReport which : {BuiltinReport::MT, BuiltinReport::SpisProd, BuiltinReport::MenuF}) {
        // All three reports in the loop have a setting, so the pointer is not null; clearing the
        // reference writes straight into cfg.
        QString& setting = *templateSetting(cfg, which);
        if (setting.isEmpty())
            continue;
        const report::TemplateReadResult read = loadFile(which, resolveTemplatePath(setting, programDir));
        // A file that is there but no template keeps its name: the user may mend it.
        if (read.error == report::TemplateError::CannotOpen || read.error == report::TemplateError::NotAFile)
            setting.clear();
    }
}

TemplateReadResult ReportTemplates::loadFile(BuiltinReport which, const QString& path)
{
    TemplateReadResult read = report::readTemplateFile(path);
    // On a failed read the template in force stays; the result is returned either way, so the
    // caller can say why.
    if (read.ok() && (which == BuiltinReport::MT || which == BuiltinReport::MenuF || which == BuiltinReport::SpisProd))
        of(which) = read.report;
    return read;
}

std::optional<TemplateReadResult> ReportTemplates::followSetting(BuiltinReport which, const QString& before,
                                                                 const QString& now, const QString& programDir)
{
    // Blank is tested first, so an empty setting restores the built-in template even when it was
    // already empty before.
    if (now.trimmed().isEmpty()) {
        resetToBuiltin(which);
        return std::nullopt;
    }
    if (now == before)
        return std::nullopt;
    return loadFile(which, resolveTemplatePath(now, programDir));
}

} // namespace pavrel
