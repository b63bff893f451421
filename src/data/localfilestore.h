#pragma once
// The data store of the data files next to the program: Posl.kdt, mt.kdt and mtistr.kdt in one
// folder, each replaced whole by a save, with the save's backup and the keeping of files found
// damaged at start.

#include "data/datastore.h"

namespace pavrel {

class LocalFileStore final : public DataStore
{
public:
    // folder: where the data files are (the program folder). seams: for tests only.
    explicit LocalFileStore(QString folder, FileSeams seams = {});

    MainFileRead readMain(const Settings& base) const override;
    WriteResult saveMain(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) override;
    void loadCurrent(AppData& data) const override;
    bool saveCurrent(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) override;
    bool hasHistory() const override;
    HistoryRead readHistory() const override;
    WriteResult saveHistory(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) override;
    // A backup when the local settings of the folder keep any (BackupsKept above 0).
    std::unique_ptr<SaveBackup> beginSave(const QDateTime& now) const override;

    const QString& folder() const { return m_folder; }

private:
    QString path(const QString& fileName) const;
    // WriteDataFile for one of the data files. When that file was found damaged or unreadable at
    // start, the old file is first kept beside it (see keepDamagedCopy); if it cannot be kept,
    // nothing is written and the write counts as failed. With a backup, the file it replaces is
    // kept first.
    WriteResult writeFile(AppData& data, const QString& fileName, const QByteArray& block, bool messages,
                          SaveBackup* backup, UiPort& ui, const TextSource& texts) const;

    QString m_folder;
    FileSeams m_seams;
};

} // namespace pavrel
