#include "data/savealldata.h"

#include "common/messages.h"
#include "common/textsource.h"
#include "data/backups.h"
#include "data/datafile.h"
#include "data/datatexts.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "lang/uilines.h"
#include "settings/localsettings.h"

#include <optional>

namespace pavrel {

SaveOutcome SaveAllData(AppData& data, UiPort& ui, const TextSource& texts, const SaveContext& ctx)
{
    SaveOutcome out;
    // The files this save replaces are kept first, in one folder for the whole save.
    std::optional<SaveBackup> backup;
    if (const int keep = readLocalSettings(data.ProgramDir).BackupsKept; keep > 0 && !ctx.firstStart) {
        backup.emplace(data.ProgramDir, keep, ctx.clock ? ctx.clock->now() : QDateTime::currentDateTime());
        data.CurBackup = &*backup;
    }
    struct Detach
    {
        AppData& data;
        ~Detach() { data.CurBackup = nullptr; }
    } detach{data};
    // A file that could not be read at start stays as it is until the user saves.
    const auto mayWrite = [&](const QString& name) {
        return !ctx.firstStart || !data.saveState.damagedAtStart().contains(name);
    };

    if (data.cfg.SaveMty && mayWrite(kCurrentFile))
        SaveCurrentRequisition(data, ui, texts);

    const bool writeHistory = !data.cfg.isServerMode();
    const bool historyDue = data.cfg.SaveMty && ctx.requisitionPageActive && !ctx.appMenuShown &&
                            !data.current.curLines().isEmpty() && data.current.curMty().Izm && ctx.StoreInHistory;
    // A deletion on the history page reaches the file with the next save, whatever page is open.
    const bool deletionPending = data.cfg.SaveMty && writeHistory && data.history.historyModified();
    if (historyDue || deletionPending) {
        // A history not read at start (saving was off, or the program started in server mode)
        // is read now, so writing it keeps the requisitions already stored.
        if (writeHistory && !data.history.historyLoaded())
            LoadHistory(data);
        if (historyDue)
            ctx.StoreInHistory(data);
        if (writeHistory && mayWrite(kHistoryFile))
            SaveHistory(data, ui, texts);
        out.historyStepRan = historyDue;
    }

    if (mayWrite(kMainDataFile)) {
        const QByteArray block = buildMainBlock(data);
        out.mainWritten = writeProgramFile(data, kMainDataFile, block, true, ui, texts) == WriteResult::Written;
    }

    data.CurBackup = nullptr;
    if (backup && backup->failed())
        ShowNotice(ui, texts, texts.UiText(lines::BackupNotKept), true);
    data.saveState.setModified(false);
    if (out.historyStepRan)
        data.current.editCurMty().Izm = false;
    for (const QString& kept : std::as_const(data.saveState.keptDamagedCopies()))
        ShowNotice(ui, texts, texts.UiText(datatext::DamagedFileKept) + QStringLiteral(": ") + kept, true);
    data.saveState.editKeptDamagedCopies().clear();
    PlayBeep(ui, data.cfg.SoundsOn);
    return out;
}

} // namespace pavrel
