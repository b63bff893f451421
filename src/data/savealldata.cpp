#include "data/savealldata.h"

#include "common/messages.h"
#include "common/textsource.h"
#include "data/backups.h"
#include "data/datatexts.h"
#include "data/localfilestore.h"
#include "lang/uilines.h"

#include <optional>

namespace pavrel {

SaveOutcome SaveAllData(AppData& data, UiPort& ui, const TextSource& texts, const SaveContext& ctx)
{
    SaveOutcome out;
    std::optional<LocalFileStore> local;
    DataStore& store = ctx.store ? *ctx.store : local.emplace(data.ProgramDir);
    // What this save replaces is kept first, once for the whole save.
    std::unique_ptr<SaveBackup> backup;
    if (!ctx.firstStart)
        backup = store.beginSave(ctx.clock ? ctx.clock->now() : QDateTime::currentDateTime());
    // A file that could not be read at start stays as it is until the user saves.
    const auto mayWrite = [&](const QString& name) {
        return !ctx.firstStart || !data.saveState.damagedAtStart().contains(name);
    };

    if (data.cfg.SaveMty && mayWrite(kCurrentFile))
        store.saveCurrent(data, backup.get(), ui, texts);

    const bool writeHistory = !data.cfg.isServerMode();
    const bool historyDue = data.cfg.SaveMty && ctx.requisitionPageActive && !ctx.appMenuShown &&
                            !data.current.curLines().isEmpty() && data.current.curMty().Izm && ctx.StoreInHistory;
    // A deletion on the history page reaches the file with the next save, whatever page is open.
    const bool deletionPending = data.cfg.SaveMty && writeHistory && data.history.historyModified();
    if (historyDue || deletionPending) {
        // A history not read at start (saving was off, or the program started in server mode)
        // is read now, so writing it keeps the requisitions already stored.
        if (writeHistory && !data.history.historyLoaded())
            LoadHistory(data, store);
        if (historyDue)
            ctx.StoreInHistory(data, [&] { store.saveCurrent(data, backup.get(), ui, texts); });
        if (writeHistory && mayWrite(kHistoryFile))
            store.saveHistory(data, backup.get(), ui, texts);
        out.historyStepRan = historyDue;
    }

    if (mayWrite(kMainDataFile))
        out.mainWritten = store.saveMain(data, backup.get(), ui, texts) == WriteResult::Written;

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
