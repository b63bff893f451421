// The main window's side of the settings pages: showing, applying, hints.

#include "app/apptexts.h"
#include "app/cataloguepage.h"
#include "app/hintswitch.h"
#include "app/historypage.h"
#include "app/listhelpers.h"
#include "app/mainwindow.h"
#include "app/requisitionpage.h"
#include "app/settingspages.h"
#include "common/messages.h"
#include "output/report/templatefile.h"
#include "output/reports/reporttemplates.h"
#include "requisitions/builder.h"
#include "settings/settingsform.h"

#include <QAction>
#include <QFontDatabase>
#include <QTabWidget>

namespace pavrel {

void TAForm1::ShowSettings()
{
    if (m_settingsPages)
        m_settingsPages->ShowSettings();
    else
        dropUnsetMenuDates(m_data.cfg); // what showing them would have settled
    // The catalogue is read-only in the server mode.
    const bool local = !m_data.cfg.isServerMode();
    for (const QString& name : catalogueCommands())
        for (QObject* o : findChildren<QObject*>(name)) {
            if (auto* a = qobject_cast<QAction*>(o))
                a->setEnabled(local);
            else if (auto* w = qobject_cast<QWidget*>(o))
                w->setEnabled(local);
        }
}

void TAForm1::ApplySettings()
{
    Settings before = m_data.cfg;
    const ApplyOutcome out = settingsPages()->ApplySettings();
    followTemplateSettings(before);
    if (out.languageChanged)
        runApplyLanguage();
    ApplyListFonts(this, m_data.cfg);
    ApplyHints();
    ReqContext rc{m_data, m_env.ui, m_lang, m_env.locale, m_env.clock, m_reqState};
    recomputeTotals(rc);
    // Lists show money, colours and fonts from the settings.
    m_catalogue->refresh();
    m_requisition->refresh();
    m_history->refresh();
    // Each refresh wrote its own counter; the first panel shows the active page's again.
    onPageChanged(activePage());
    if (out.serverAccepted)
        applyTitle();
    else
        ShowNotice(m_env.ui, m_lang, m_lang.UiText(apptext::BadServerAddress), true);
}

// A template setting acts at once, as a file chosen with its button does.
void TAForm1::followTemplateSettings(Settings& before)
{
    if (!m_reports)
        return;
    for (BuiltinReport which : {BuiltinReport::MT, BuiltinReport::SpisProd, BuiltinReport::MenuF}) {
        const QString& now = *templateSetting(m_data.cfg, which);
        const std::optional<report::TemplateReadResult> read =
            m_reports->followSetting(which, *templateSetting(before, which), now, m_data.ProgramDir);
        if (!read)
            continue;
        const QString message = report::templateReadMessage(*read, now, m_lang);
        if (!message.isEmpty())
            ShowNotice(m_env.ui, m_lang, message, true);
    }
}

void TAForm1::ApplyHints()
{
    m_hintSwitch->setHintsOn(m_data.cfg.ShowHints);
}

void TAForm1::deriveReportFont()
{
    const QStringList families = QFontDatabase::families();
    const int index = m_data.cfg.ReportFontIndex;
    if (index >= 0 && index < families.size())
        m_data.cfg.ReportFontName = families.at(index);
    else if (m_data.cfg.ReportFontName.isEmpty())
        m_data.cfg.ReportFontName = QStringLiteral("MS Sans Serif");
}

void TAForm1::runAppMenuCommand(int item)
{
    switch (item) {
    case MenuApply:
        ApplySettings();
        m_data.SetModified();
        PlayBeep(m_env.ui, m_data.cfg.SoundsOn);
        break;
    case MenuSave:
        ApplySettings();
        saveAll(SaveKind::Announced);
        break;
    default:
        break;
    }
}

} // namespace pavrel
