#pragma once
// Where the program's data are loaded from and saved to: the catalogue with the settings, the
// current requisition and the history. The program talks to one DataStore; LocalFileStore is the
// data files next to the program.

#include "data/datafile.h"
#include "data/maindata.h"
#include "data/reqfiles.h"

#include <QDateTime>

#include <memory>

namespace pavrel {

class AppData;
class SaveBackup;
struct Settings;
class TextSource;
class UiPort;

class DataStore
{
public:
    virtual ~DataStore() = default;

    // The catalogue with the settings, the remembered places and notes and the units, read on top
    // of base (the settings the store does not hold). Touches nothing but the store, so it may run
    // on another thread; what failed is in the result, nothing is applied here.
    virtual MainFileRead readMain(const Settings& base) const = 0;
    // Saves the settings, lists and catalogue of data; a failure is told through ui and returned.
    // backup: the backup of the save under way (from beginSave), or nullptr.
    virtual WriteResult saveMain(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) = 0;

    // Takes the stored current requisition into data, silently: what cannot be read stays
    // stored as it is (marked damaged in data) and data keeps an empty requisition.
    virtual void loadCurrent(AppData& data) const = 0;
    // Saves the current requisition silently; false when nothing was saved (a line without its
    // composition list is never saved).
    virtual bool saveCurrent(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) = 0;

    // Whether a history is stored at all (reading it then may take a while).
    virtual bool hasHistory() const = 0;
    // The stored history; like readMain it touches nothing but the store and may run on another
    // thread. applyHistory takes the result into the data.
    virtual HistoryRead readHistory() const = 0;
    // Saves the history of data; a failure is told through ui and returned.
    virtual WriteResult saveHistory(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) = 0;

    // The backup that the save calls of one save, begun at now, share; nullptr when no backup is
    // kept.
    virtual std::unique_ptr<SaveBackup> beginSave(const QDateTime& now) const = 0;
};

} // namespace pavrel
