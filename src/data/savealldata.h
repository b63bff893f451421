#pragma once
// Writing everything to disk: the current requisition, the history when due, the main data.

#include "common/environment.h"
#include "data/appdata.h"

#include <functional>

namespace pavrel {

class DataStore;
class UiPort;
class TextSource;

// Saves the current requisition within the save under way (its store, its backup).
using SaveCurrentStep = std::function<void()>;

struct SaveContext
{
    // The caller copies the window layout and the active ribbon page into the settings first.
    bool requisitionPageActive = false; // the ribbon page of the requisition builder is active
    bool appMenuShown = false;          // the application menu of the ribbon is open
    // Puts the current requisition into the history (asks for the order details); a requisition
    // numbered on the way is saved again with the step given.
    std::function<void(AppData&, const SaveCurrentStep&)> StoreInHistory;
    // The save at the end of a first start: it writes no file found damaged at start.
    bool firstStart = false;
    // Names the backup folder of this save; the system time when not given.
    const Clock* clock = nullptr;
    // Where the data are saved; the data files of data.ProgramDir when not given.
    DataStore* store = nullptr;
};

struct SaveOutcome
{
    bool historyStepRan = false; // the caller then activates the history page and refreshes it
    bool mainWritten = false;
};

SaveOutcome SaveAllData(AppData& data, UiPort& ui, const TextSource& texts, const SaveContext& ctx);

} // namespace pavrel
