#pragma once
// Versioned backups of the data files. Before a save replaces a data file, every data file as
// it stands is copied into "backups/<yyyy-MM-dd_HH-mm-ss>" beside them (one folder per save, a
// "_2", "_3" … added within the same second), and the newest folders are kept. A backup folder
// can be put back in place of the current files.

#include "data/datafile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pavrel {

inline const QString kBackupsFolder = QStringLiteral("backups");

// The data files a backup holds, in the order a restore puts them in place.
const QStringList& backupFileNames();

// The backup of one save. The local data store makes one for a save when backups are on (see
// DataStore::beginSave); every data file that save writes calls beforeReplace just before the
// new bytes replace the file.
class SaveBackup
{
public:
    // keep: how many backup folders stay after this one is made (at least 1).
    SaveBackup(QString dataDir, int keep, QDateTime now);

    // The first call whose bytes differ from the file on disk (or that creates the file) copies
    // every data file into a new folder and removes the oldest folders beyond keep; later calls
    // of the same save do nothing. Bytes equal to the file keep no copy.
    void beforeReplace(const QString& fileName, const QByteArray& newBytes);

    bool failed() const { return m_failed; }           // a copy was due but could not be made
    const QString& folder() const { return m_folder; } // the folder made (its path), or empty

private:
    QString m_dataDir;
    int m_keep;
    QDateTime m_now;
    bool m_done = false;
    bool m_failed = false;
    QString m_folder;
};

struct BackupFile
{
    QString name;
    qint64 size = 0;
};

// What a backup folder holds, read with the readers of the data files.
struct BackupInfo
{
    QString path; // the folder
    QString name; // its name, which gives its date and time
    QDateTime when;
    QList<BackupFile> files; // in the order of backupFileNames()
    // No main data file, or a file that does not read as the program's own: it cannot be put back.
    bool damaged = false;
    int types = 0;
    int dishes = 0;
    int requisitions = 0; // stored in the history
};

// The backup folders of dataDir, newest first; other folders and files are not looked at.
QList<BackupInfo> listBackups(const QString& dataDir);
BackupInfo readBackup(const QString& folderPath);

// Copies every data file of dataDir into a new backup folder named by now. The copy is made in a
// hidden folder and renamed when whole, so a half-made backup is never listed.
struct BackupMade
{
    bool ok = true;
    QString folder; // empty when nothing was there to copy
};
BackupMade makeBackup(const QString& dataDir, const QDateTime& now);

// Removes the oldest backup folders beyond keep (nothing when keep is 0 or less) and what an
// interrupted copy left behind.
void trimBackups(const QString& dataDir, int keep);

enum class RestoreStatus {
    Restored,
    Damaged,     // the backup cannot be put back; nothing changed
    NotBackedUp, // the current files could not be kept first; nothing changed
    Failed,      // a file could not be written; the current files are as they were
};
struct RestoreResult
{
    RestoreStatus status = RestoreStatus::Failed;
    QString backupOfCurrent; // the folder that keeps the files the restore replaced
};

// Keeps the current files in a new backup folder, then puts the backup's files in their place
// and removes a data file the backup does not hold (it did not exist then). All new files are
// written beside the old ones before any replaces one; when a replacement fails, those already
// replaced get their old bytes back. wrapper: the device the files are written through (tests).
RestoreResult restoreBackup(const QString& dataDir, const QString& backupPath, const QDateTime& now,
                            const SaveDeviceWrapper& wrapper = {});

// "Posl.kdt 12,3 KB; mt.kdt 0,8 KB": the files of a backup with their sizes in kilobytes.
QString backupFilesText(const BackupInfo& info, QChar decimalSeparator, const QString& kilobytes);

} // namespace pavrel
