#include "data/savealldata.h"

#include "common/messages.h"
#include "data/datafile.h"
#include "data/maindata.h"
#include "data/reqfiles.h"

namespace pavrel {

SaveOutcome SaveAllData(AppData& data, UiPort& ui, const TextSource& texts, const SaveContext& ctx)
{
    SaveOutcome out;
    if (data.cfg.SaveMty)
        SaveCurrentRequisition(data, ui, texts);

    const bool historyDue = data.cfg.SaveMty && ctx.requisitionPageActive && !ctx.appMenuShown &&
                            !data.CurLines().isEmpty() && data.CurMty.Izm && ctx.StoreInHistory;
    if (historyDue) {
        // A history not read at start (saving was off, or the program started in server mode)
        // is read now, so writing it keeps the requisitions already stored.
        const bool writeHistory = data.cfg.NetworkMode != 2;
        if (writeHistory && !data.HistoryLoaded)
            LoadHistory(data);
        ctx.StoreInHistory(data);
        if (writeHistory)
            SaveHistory(data, ui, texts);
        out.historyStepRan = true;
    }

    const QByteArray block = buildMainBlock(data);
    out.mainWritten = WriteDataFile(data.dataPath(kMainDataFile), block, true, ui, texts) == WriteResult::Written;

    data.IsModified = false;
    if (out.historyStepRan)
        data.CurMty.Izm = false;
    PlayBeep(ui, data.cfg.SoundsOn);
    return out;
}

} // namespace pavrel
