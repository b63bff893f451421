// The application menu's restore from a backup, and reading everything again afterwards.

#include "app/backupdialog.h"
#include "app/cataloguepage.h"
#include "app/historypage.h"
#include "app/listhelpers.h"
#include "app/mainwindow.h"
#include "app/printpage.h"
#include "app/requisitionpage.h"
#include "app/skins.h"
#include "common/messages.h"
#include "data/backups.h"
#include "data/datafile.h"
#include "data/datastore.h"
#include "data/historyloader.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "lang/uilines.h"
#include "output/reports/reporttemplates.h"
#include "requisitions/builder.h"

#include <QListWidget>

#include <cmath>
#include <exception>

namespace pavrel {

namespace {

// A step that fails is skipped, as at start: the window always stays usable.
template <class F>
void guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        qWarning("reload step skipped: %s", e.what());
    } catch (...) {
        qWarning("reload step skipped");
    }
}

} // namespace

int TAForm1::appMenuRow(int item) const
{
    for (int row = 0; m_appMenuItems && row < m_appMenuItems->count(); ++row)
        if (m_appMenuItems->item(row)->data(Qt::UserRole).toInt() == item)
            return row;
    return item;
}

int TAForm1::appMenuItemAt(int row) const
{
    const QListWidgetItem* entry = m_appMenuItems ? m_appMenuItems->item(row) : nullptr;
    return entry ? entry->data(Qt::UserRole).toInt() : -1;
}

void TAForm1::openBackups()
{
    bool restored = false;
    BackupDialog dialog(
        m_shell,
        [this, &restored](const BackupInfo& chosen) {
            // A history still being read would land in the restored data afterwards.
            m_historyLoader->ensureLoaded();
            const RestoreResult result = restoreBackup(m_data.ProgramDir, chosen.path, m_env.clock.now());
            if (result.status != RestoreStatus::Restored) {
                ShowNotice(m_env.ui, m_lang, m_lang.UiText(lines::RestoreFailed), true);
                return false;
            }
            reloadData();
            restored = true;
            return true;
        },
        this);
    m_shell.execDialog(dialog);
    if (!restored)
        return;
    closeAppMenu();
    ShowNotice(m_env.ui, m_lang, m_lang.UiText(lines::RestoreDone), false);
}

void TAForm1::reloadData()
{
    AppData& d = m_data;
    const QString programDir = d.ProgramDir;
    // Everything held in memory goes; what the files hold comes back as at start.
    d = AppData{};
    d.setProgramDir(programDir);
    d.current.startNew(toDateTimeReal(m_env.clock.now()));
    m_reqState = RequisitionState{};

    bool mainLoadReturned = false;
    guarded([&] {
        LoadMainData(d, *m_store, m_env.ui, m_lang);
        mainLoadReturned = true;
    });
    if (!mainLoadReturned)
        markDamagedAtStart(d, kMainDataFile);
    takeLoadedData(false);
    applyTitle();
    RefreshStatusLine();
    onPageChanged(activePage());
    d.saveState.setModified(false);
}

} // namespace pavrel
