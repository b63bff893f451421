/*
 * Makes, lists, trims and restores the backup folders of the data files. A save's SaveBackup calls
 * makeBackup once, when the first file really changes, and then trims. makeBackup copies into a
 * hidden temporary folder and renames it only when every copy is whole. readBackup checks each
 * file with the program's own readers. restoreBackup keeps the current files first, writes every
 * replacement beside its target, commits them in backupFileNames() order, and rolls the touched
 * files back if a commit or removal fails.
 */
#include "data/backups.h"

#include "common/regularfile.h"
#include "data/appdata.h"
#include "data/datafile.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <utility>

namespace pavrel {

namespace {

const QString kNameFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString kPartialPrefix = QStringLiteral(".partial-");

// No data file the program writes is longer than this.
qint64 maxDataFileSize()
{
    // The largest stored size a block of kMaxUnpackedSize can take; reads refuse files beyond it.
    return qint64(HS_LZSS_Compress::storedSizeBound(kMaxUnpackedSize));
}

std::optional<QByteArray> readWhole(const QString& path)
{
    return readRegularFile(path, maxDataFileSize());
}

struct FolderName
{
    QDateTime when;
    int number = 1; // the n-th folder of the same second
};

std::optional<FolderName> parseFolderName(const QString& name)
{
    // The name is the time in kNameFormat, optionally followed by "_" and up to six digits;
    // without a suffix the number stays 1.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:_(\\d{1,6}))?$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    FolderName out;
    // A name that fits the pattern but holds no real time, such as month 13, is not a backup
    // folder.
    out.when = QDateTime::fromString(m.captured(1), kNameFormat);
    if (!out.when.isValid())
        return std::nullopt;
    if (m.hasCaptured(2))
        out.number = m.captured(2).toInt();
    return out;
}

// The backup folders of dataDir with their names' times, oldest first.
QList<std::pair<FolderName, QString>> backupFolders(const QString& dataDir)
{
    QList<std::pair<FolderName, QString>> out;
    const QDir dir(QDir(dataDir).filePath(kBackupsFolder));
    // A link is no backup of ours: trimming must never delete what it points at.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (const std::optional<FolderName> parsed = parseFolderName(name))
            out.append({*parsed, name});
    }
    // Sorts by time, then by number, so the unsuffixed folder of a second (number 1) comes before
    // its "_2" and "_3".
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first.when != b.first.when ? a.first.when < b.first.when : a.first.number < b.first.number;
    });
    return out;
}

QString freeFolderName(const QDir& backups, const QDateTime& now)
{
    const QString base = now.toString(kNameFormat);
    QString name = base;
    // Starts at 2 because the bare name counts as number 1, matching parseFolderName's default.
    for (int n = 2; QFileInfo::exists(backups.filePath(name)); ++n)
        name = base + QStringLiteral("_%1").arg(n);
    return name;
}

// The bytes of the data files present in dataDir, by name.
QMap<QString, QByteArray> currentFiles(const QString& dataDir, bool* unreadable = nullptr)
{
    QMap<QString, QByteArray> out;
    const QDir dir(dataDir);
    for (const QString& name : backupFileNames()) {
        const QString path = dir.filePath(name);
        // A missing file is simply not part of the backup; only a regular file that cannot be read
        // sets unreadable.
        if (!isRegularFile(path))
            continue;
        if (std::optional<QByteArray> bytes = readWhole(path))
            out.insert(name, *bytes); // shared, not copied
        else if (unreadable)
            *unreadable = true;
    }
    return out;
}

// Puts back the bytes the data files had (a file that was not there is removed).
void rollBack(const QString& dataDir, const QMap<QString, QByteArray>& before, const QStringList& touched,
              const SaveDeviceWrapper& wrapper)
{
    const QDir dir(dataDir);
    for (const QString& name : touched) {
        const QString path = dir.filePath(name);
        const auto it = before.constFind(name);
        // The file did not exist before, so it is removed.
        if (it == before.constEnd()) {
            if (isRegularFile(path))
                QFile::remove(path);
        } else if (readWhole(path) != *it) {
            replaceFile(path, *it, {}, wrapper);
        }
    }
}

} // namespace

const QStringList& backupFileNames()
{
    // The order is current requisition, history, then main data; restoreBackup commits in this
    // order.
    static const QStringList names{kCurrentFile, kHistoryFile, kMainDataFile};
    return names;
}

SaveBackup::SaveBackup(QString dataDir, int keep, QDateTime now)
    : m_dataDir(std::move(dataDir)), m_keep(std::max(1, keep)), m_now(std::move(now))
{
}

void SaveBackup::beforeReplace(const QString& fileName, const QByteArray& newBytes)
{
    // Only the first changing file of a save makes a backup; the folder already holds every file
    // as it was before the save.
    if (m_done)
        return;
    const QString path = QDir(m_dataDir).filePath(fileName);
    // Comparing sizes first avoids reading the whole file when the sizes already differ.
    if (isRegularFile(path) && QFileInfo(path).size() == newBytes.size() && readWhole(path) == newBytes)
        return; // nothing changes in this file
    // m_done is set before the copy, so a failed backup is not retried by later files of the same
    // save; the failure is kept in m_failed.
    m_done = true;
    const BackupMade made = makeBackup(m_dataDir, m_now);
    m_failed = !made.ok;
    m_folder = made.folder;
    // Trims only after a folder was really made; with no data files present, ok is true and the
    // folder is empty.
    if (made.ok && !made.folder.isEmpty())
        trimBackups(m_dataDir, m_keep);
}

BackupMade makeBackup(const QString& dataDir, const QDateTime& now)
{
    BackupMade out;
    bool unreadable = false;
    const QMap<QString, QByteArray> files = currentFiles(dataDir, &unreadable);
    // One unreadable file fails the whole backup, so a backup never silently lacks a file that
    // exists.
    if (unreadable) {
        out.ok = false;
        return out;
    }
    // Nothing to copy counts as success with an empty folder.
    if (files.isEmpty())
        return out;
    const QDir data(dataDir);
    if (!data.mkpath(kBackupsFolder)) {
        out.ok = false;
        return out;
    }
    const QDir backups(data.filePath(kBackupsFolder));
    // The temporary folder sits inside the backups folder, so the rename below stays in one
    // directory. Its leading dot keeps it out of backupFolders, and QTemporaryDir removes it on
    // every early return.
    QTemporaryDir partial(backups.filePath(kPartialPrefix + QStringLiteral("XXXXXX")));
    if (!partial.isValid()) {
        out.ok = false;
        return out;
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile copy(QDir(partial.path()).filePath(it.key()));
        // Any open, write or flush failure aborts; the partial folder is then removed when it goes
        // out of scope.
        if (!copy.open(QIODevice::WriteOnly) || !writeFully(copy, it.value()) || !copy.flush()) {
            out.ok = false;
            return out;
        }
        copy.close();
        // close() can report a late write error.
        if (copy.error() != QFileDevice::NoError) {
            out.ok = false;
            return out;
        }
    }
    // The name is chosen just before the rename, so a folder made in the same second gets the next
    // suffix.
    const QString name = freeFolderName(backups, now);
    if (!QDir().rename(partial.path(), backups.filePath(name))) {
        out.ok = false;
        return out;
    }
    // The folder now lives under its final name; the destructor must not try to remove it.
    partial.setAutoRemove(false);
    out.folder = backups.filePath(name);
    return out;
}

void trimBackups(const QString& dataDir, int keep)
{
    const QDir backups(QDir(dataDir).filePath(kBackupsFolder));
    // What a copy killed half-way left behind.
    for (const QString& name : backups.entryList({kPartialPrefix + QLatin1Char('*')},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QDir(backups.filePath(name)).removeRecursively();
    if (keep <= 0)
        return;
    const auto folders = backupFolders(dataDir);
    // Removes the oldest folders until keep remain: with 5 folders and keep 3, i runs over 0 and
    // 1, since 2 + 3 < 5 fails.
    for (qsizetype i = 0; i + keep < folders.size(); ++i)
        QDir(backups.filePath(folders.at(i).second)).removeRecursively();
}

BackupInfo readBackup(const QString& folderPath)
{
    BackupInfo info;
    const QFileInfo folder(folderPath);
    info.path = folder.absoluteFilePath();
    info.name = folder.fileName();
    if (const std::optional<FolderName> parsed = parseFolderName(info.name))
        info.when = parsed->when;
    const QDir dir(folderPath);
    bool hasMain = false;
    for (const QString& name : backupFileNames()) {
        const QString path = dir.filePath(name);
        const QFileInfo file(path);
        // A dangling link still appears in the list, so that reading it decides whether the backup
        // is damaged.
        if (!file.exists() && !file.isSymLink())
            continue;
        info.files.append({name, file.size()});
        // Read as the program reads its own files at start; anything it would refuse is damaged.
        try {
            const ReadResult read = readDataFile(path);
            // A file that does not read cleanly marks the backup damaged, and the next file is
            // still checked.
            if (read.status != ReadStatus::Ok) {
                info.damaged = true;
                continue;
            }
            if (name == kMainDataFile) {
                hasMain = true;
                MainContent content;
                if (read.fileSize < 100 || parseMainBlock(read.block, content) != BlockStatus::Ok) {
                    info.damaged = true;
                    continue;
                }
                info.types = int(content.TipList.size());
                for (const AListTip& tip : std::as_const(content.TipList))
                    info.dishes += int(tip.Bludi.size());
            } else if (name == kCurrentFile) {
                AListMTy mty;
                if (parseCurrentBlock(read.block, mty) != BlockStatus::Ok)
                    info.damaged = true;
            } else {
                HistoryContent history;
                if (parseHistoryBlock(read.block, history) != BlockStatus::Ok)
                    info.damaged = true;
                else
                    info.requisitions = int(history.MtyList.size());
            }
        } catch (...) {
            info.damaged = true;
        }
    }
    // Without a main data file a backup cannot be restored, however sound its other files are.
    if (!hasMain)
        info.damaged = true;
    return info;
}

QList<BackupInfo> listBackups(const QString& dataDir)
{
    QList<BackupInfo> out;
    const QDir backups(QDir(dataDir).filePath(kBackupsFolder));
    const auto folders = backupFolders(dataDir);
    // backupFolders gives oldest first; walking it backwards lists newest first.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        out.append(readBackup(backups.filePath(it->second)));
    return out;
}

RestoreResult restoreBackup(const QString& dataDir, const QString& backupPath, const QDateTime& now,
                            const SaveDeviceWrapper& wrapper)
{
    RestoreResult result;
    // Checked before anything is written, so a damaged backup changes nothing.
    if (readBackup(backupPath).damaged) {
        result.status = RestoreStatus::Damaged;
        return result;
    }
    // The backup's bytes, read once: what was checked is what is put in place.
    const QMap<QString, QByteArray> chosen = currentFiles(backupPath);
    // The bytes are read again after the check, and the main file must still be among them.
    if (!chosen.contains(kMainDataFile)) {
        result.status = RestoreStatus::Damaged;
        return result;
    }

    bool unreadable = false;
    // The current bytes are read before anything changes; rollBack restores them if a commit
    // fails.
    const QMap<QString, QByteArray> before = currentFiles(dataDir, &unreadable);
    if (unreadable) {
        result.status = RestoreStatus::NotBackedUp;
        return result;
    }
    // With no current data files, kept.ok is true and backupOfCurrent stays empty.
    const BackupMade kept = makeBackup(dataDir, now);
    if (!kept.ok) {
        result.status = RestoreStatus::NotBackedUp;
        return result;
    }
    result.backupOfCurrent = kept.folder;

    // Every new file whole beside its target first; nothing is replaced before all are there.
    const QDir dir(dataDir);
    QList<PendingFile> pending;
    for (const QString& name : backupFileNames()) {
        const auto it = chosen.constFind(name);
        if (it == chosen.constEnd())
            continue;
        // If any file cannot be written beside its target, the ones already written are discarded
        // and nothing has been replaced.
        std::optional<PendingFile> p = writeBeside(dir.filePath(name), *it, wrapper);
        if (!p) {
            for (const PendingFile& written : std::as_const(pending))
                discardPending(written);
            result.status = RestoreStatus::Failed;
            return result;
        }
        pending.append(std::move(*p));
    }

    QStringList touched;
    bool ok = true;
    qsizetype next = 0;
    for (; next < pending.size(); ++next) {
        const QString name = QFileInfo(pending.at(next).target).fileName();
        // The name is recorded before the commit, so a commit that fails halfway is also rolled
        // back.
        touched.append(name);
        if (!commitPending(pending.at(next))) {
            ok = false;
            break;
        }
    }
    // Pending files after a failed commit are discarded; when every commit succeeds, next equals
    // the size and nothing runs.
    for (qsizetype i = next + 1; i < pending.size(); ++i)
        discardPending(pending.at(i));
    // A file the backup does not hold did not exist when it was made.
    for (const QString& name : backupFileNames()) {
        if (!ok)
            break;
        // Only a file present before and absent from the backup is removed.
        if (chosen.contains(name) || !before.contains(name))
            continue;
        touched.append(name);
        ok = QFile::remove(dir.filePath(name));
    }
    if (!ok) {
        // Every touched name gets its earlier bytes back, or is removed if it did not exist
        // before.
        rollBack(dataDir, before, touched, wrapper);
        result.status = RestoreStatus::Failed;
        return result;
    }
    result.status = RestoreStatus::Restored;
    return result;
}

QString backupFilesText(const BackupInfo& info, QChar decimalSeparator, const QString& kilobytes)
{
    QStringList parts;
    for (const BackupFile& file : info.files) {
        // Tenths of a kilobyte, never 0,0 for a file that holds something.
        const qint64 tenths = std::max<qint64>(file.size > 0 ? 1 : 0, (file.size * 10 + 512) / 1024);
        const QString size = QString::number(tenths / 10) + decimalSeparator + QString::number(tenths % 10);
        parts.append(file.name + QLatin1Char(' ') + size + QLatin1Char(' ') + kilobytes);
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace pavrel
