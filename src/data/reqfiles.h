#pragma once
// The current-requisition file and the history file.

#include "data/appdata.h"
#include "data/datafile.h"
#include "data/maindata.h"

namespace pavrel {

class DataStore;
class UiPort;
class TextSource;

// The current requisition and its lines, each with a composition list of its own.
BlockStatus parseCurrentBlock(const QByteArray& block, AListMTy& out);
// Cuts the texts of CurMty and its lines in memory as they are stored.
QByteArray buildCurrentBlock(AListMTy& mty);

struct HistoryContent
{
    QList<AListMTy> MtyList; // in file order
    qint32 NextMtyId = 1;
};

BlockStatus parseHistoryBlock(const QByteArray& block, HistoryContent& out);
// Clears the Izm flag of every requisition written and cuts texts in memory.
QByteArray buildHistoryBlock(QList<AListMTy>& list, qint32 nextMtyId);

// The four calls below work on the data files of data.ProgramDir (LocalFileStore), with no
// backup; the program goes through its DataStore.

// Writes the current-requisition file without messages. Nothing is written while a line has
// no composition list. Returns true when the file was written.
bool SaveCurrentRequisition(AppData& data, UiPort& ui, const TextSource& texts);
// Writes the history file, with the messages of a failed write.
WriteResult SaveHistory(AppData& data, UiPort& ui, const TextSource& texts);

// Reads the current-requisition file silently (see takeCurrentRequisition).
void LoadCurrentRequisition(AppData& data);

// Reads the history silently into MtyList (newest first) and NextMtyId. Requisitions already in
// MtyList stay; when some do (the file is read late), NextMtyId keeps the larger number.
void LoadHistory(AppData& data);
// The same from a store: applyHistory(data, store.readHistory()).
void LoadHistory(AppData& data, const DataStore& store);

// Takes a stored current requisition into data. file: what reading it gave; when it cannot be
// used, it is marked damaged at start and kept. In server mode every line is matched to a
// catalogue dish by ID, lines without one are dropped. Clears IsModified; the caller then
// rebuilds the display rows without marking a change.
void takeCurrentRequisition(AppData& data, const ReadResult& file);

// What reading the history file gave. readHistoryFile touches nothing but the file, so it may
// run on another thread; applyHistory then takes the result into the data on the data's thread.
struct HistoryRead
{
    bool ok = false;      // content holds the file's requisitions
    bool missing = false; // there is no history file (nothing to keep)
    HistoryContent content;
};
HistoryRead readHistoryFile(const QString& path, const DataFileReadProbe& probe = {});
void applyHistory(AppData& data, HistoryRead read);

// Sorts by DAT_SOZ, newest first, and records that sort state.
void sortHistoryNewestFirst(AppData& data);

inline constexpr int kHistoryColumnCreated = 1;

} // namespace pavrel
