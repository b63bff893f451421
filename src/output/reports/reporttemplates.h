#pragma once
// The program's report templates: the five built into the program, and the three the user may
// replace by a file of his own (settings MtTemplate, ProdListTemplate, MenuTemplate).

#include "output/report/reporttemplate.h"
#include "output/report/templatefile.h"

#include <QString>
#include <optional>

namespace pavrel {

struct Settings;

enum class BuiltinReport {
    MT,       // frxReport_MT: the menu-requisition
    MenuF,    // frxReport_MenuF: the self-designed menu
    SpisProd, // frxReport_SpisProd: the product list
    MT3,      // frxReport_MT3: the events report
    MTBl3,    // frxReport_MTBl3: the dishes report
};

// "frxReport_MT" and so on.
QString builtinReportName(BuiltinReport which);
// The resource path of the built-in template file.
QString builtinTemplatePath(BuiltinReport which);
// The built-in template; the resources are part of the program, so this never fails.
report::ReportTemplate builtinTemplate(BuiltinReport which);

// What a template setting stores for a chosen file: the bare name when the file lies in the
// program folder, else the full path (native separators).
QString templateSettingText(const QString& path, const QString& programDir);

// The templates in force for the three user-replaceable reports. Each is the built-in one until
// a file is loaded; a designer edits them here.
class ReportTemplates
{
public:
    ReportTemplates();

    report::ReportTemplate& of(BuiltinReport which);
    const report::ReportTemplate& of(BuiltinReport which) const;
    // The template for any report: the three kept here, the history reports built in.
    report::ReportTemplate templateFor(BuiltinReport which) const;

    void resetToBuiltin(BuiltinReport which);

    // At start-up, after the settings are read: every non-empty template setting names a file
    // (a bare name in the program folder). A file that cannot be opened clears the setting; one
    // that is no template keeps it. Either way the built-in template stays; nothing is shown.
    void loadAtStart(Settings& cfg, const QString& programDir);

    // Loads a chosen file for a report; on success the template is replaced. The result says what
    // failed or what the file holds that is not carried out (templateReadMessage).
    report::TemplateReadResult loadFile(BuiltinReport which, const QString& path);

    // After the settings are applied, `before` being the setting's value until then: an empty
    // setting puts the built-in template back; a name that changed is loaded, and a file that
    // cannot be read leaves the template as it was. The read, when there was one.
    std::optional<report::TemplateReadResult> followSetting(BuiltinReport which, const QString& before,
                                                            const QString& now, const QString& programDir);

private:
    report::ReportTemplate m_mt, m_menu, m_prodList;
};

// The setting that names a report's template file; nullptr for the built-in-only reports.
QString* templateSetting(Settings& cfg, BuiltinReport which);

} // namespace pavrel
