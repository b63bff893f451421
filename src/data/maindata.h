#pragma once
// The main data file: settings, window layout, remembered places and notes, units and the
// whole dish catalogue.

#include "data/appdata.h"
#include "data/datafile.h"

#include <QByteArray>
#include <future>
#include <optional>

namespace pavrel {

class DataStore;
class LzssProgress;

class UiPort;
class TextSource;

// What a main data block holds.
struct MainContent
{
    Settings cfg;
    QList<AListss> MestoList;
    QList<AListss> PrimList;
    QList<AListEdIzm> EdIzmList;
    QList<AListTip> TipList;
    bool catalogueRead = false; // false in server mode: the catalogue is not taken from the file
};

enum class BlockStatus { Ok, ForeignVersion, Damaged };

// Reads a block with the file-level rules: empty place and note entries dropped, the
// catalogue not read in server mode. Nothing is read past the end; a block that ends
// early is Damaged and `out` must then be discarded.
BlockStatus parseMainBlock(const QByteArray& block, MainContent& out);
// The same while the block is still being decoded: each read waits for its bytes.
BlockStatus parseMainBlock(const QByteArray& block, const LzssProgress& progress, MainContent& out);

// Builds the block from the data, cutting texts in memory as they are stored.
QByteArray buildMainBlock(AppData& data);

// Empties a report template setting whose file cannot be opened. A name without a folder
// part is looked for in programDir; the setting keeps the short form.
void checkTemplateSettings(Settings& cfg, const QString& programDir);
// The file a template setting names, or an empty text for an empty setting.
QString resolveTemplatePath(const QString& setting, const QString& programDir);

enum class LoadOutcome {
    Loaded,
    Missing,       // no file or a file under 100 bytes: first-start catalogue made (notice for the short file)
    Unreadable,    // the file could not be opened
    Damaged,       // the stream or the block is damaged
    ForeignVersion // another version: nothing applied, no message
};

struct MainLoadResult
{
    LoadOutcome outcome = LoadOutcome::Missing;
    std::optional<int> ribbonPage; // the page to activate, when the stored index is 0 to 3
    bool noFile = false;           // no main data file at all: a first start, and no notice shown

    bool ok() const { return outcome == LoadOutcome::Loaded; }
    // Whether the first-start save may write the data files. A damaged, unreadable or foreign
    // file is kept until the user saves.
    bool mayWriteOnFirstStart() const { return outcome == LoadOutcome::Missing; }
};

// Fills settings, layout, lists and catalogue from ProgramDir's main data file.
// What reading Posl.kdt found, before anything of it is applied. `base` is what the settings the
// file does not hold start from; programDir is where bare template names are looked for.
struct MainFileRead
{
    ReadStatus fileStatus = ReadStatus::Damaged;
    qint64 fileSize = 0;
    BlockStatus blockStatus = BlockStatus::Damaged;
    MainContent content;
    bool threw = false; // the reader failed on the way: counts as damaged
};
MainFileRead readMainFile(const QString& path, const Settings& base, const QString& programDir,
                          const DataFileReadProbe& probe = {});

// The store's catalogue read on a thread of its own, started before the window is built so that
// the reading overlaps the building. The load takes the result when it loads from the same store
// from the default settings (as at start), otherwise reads again. The store outlives the preload.
class MainDataPreload
{
public:
    explicit MainDataPreload(const DataStore& store);
    ~MainDataPreload();
    MainDataPreload(const MainDataPreload&) = delete;
    MainDataPreload& operator=(const MainDataPreload&) = delete;

    // Once: the read, or nothing when it does not fit the load (or no thread could be had).
    std::optional<MainFileRead> take(const DataStore& store, const Settings& base);

private:
    const DataStore& m_store;
    std::future<MainFileRead> m_read;
};

// Takes the store's catalogue with the settings into data, with the notices of a damaged or
// short store; see LoadOutcome.
MainLoadResult LoadMainData(AppData& data, const DataStore& store, UiPort& ui, const TextSource& texts,
                            MainDataPreload* preload = nullptr);
// The same from the data files of data.ProgramDir (LocalFileStore).
MainLoadResult LoadMainData(AppData& data, UiPort& ui, const TextSource& texts);

// The dish type made for a first start.
AListTip firstStartType(const TextSource& texts);

} // namespace pavrel
