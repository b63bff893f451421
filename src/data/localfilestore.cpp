/*
 * Reads and writes the three data files in one folder, each at a path joined from that folder and
 * a fixed file name. Every save goes through writeFile. When a file was marked damaged at start,
 * writeFile first keeps a copy of the old file and takes its name off that list. It then passes
 * the block to WriteDataFile, with a backup hook when a SaveBackup is given. A read of the current
 * file that throws is treated as damaged before the requisition is taken from it.
 */
#include "data/localfilestore.h"

#include "common/messages.h"
#include "common/textsource.h"
#include "data/appdata.h"
#include "data/backups.h"
#include "data/datatexts.h"
#include "settings/localsettings.h"

#include <QDir>
#include <QFileInfo>

namespace pavrel {

LocalFileStore::LocalFileStore(QString folder, FileSeams seams) : m_folder(std::move(folder)), m_seams(std::move(seams))
{
}

QString LocalFileStore::path(const QString& fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

MainFileRead LocalFileStore::readMain(const Settings& base) const
{
    return readMainFile(path(kMainDataFile), base, m_folder, m_seams.readProbe);
}

WriteResult LocalFileStore::saveMain(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts)
{
    return writeFile(data, kMainDataFile, buildMainBlock(data), true, backup, ui, texts);
}

void LocalFileStore::loadCurrent(AppData& data) const
{
    ReadResult file;
    // An exception while reading counts as a damaged file.
    try {
        file = readDataFile(path(kCurrentFile), m_seams.readProbe);
    } catch (...) {
        file = ReadResult{};
        file.status = ReadStatus::Damaged;
    }
    takeCurrentRequisition(data, file);
}

bool LocalFileStore::saveCurrent(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts)
{
    // Any current line whose Kart is false, zero or null stops the save before anything is built
    // or written.
    for (const AListBlz& line : data.current.curLines())
        if (!line.Kart)
            return false;
    const QByteArray block = buildCurrentBlock(data.current.editCurMty());
    // This save runs without messages, and only Written counts as success.
    return writeFile(data, kCurrentFile, block, false, backup, ui, texts) == WriteResult::Written;
}

bool LocalFileStore::hasHistory() const
{
    const QFileInfo file(path(kHistoryFile));
    // exists() follows links, so a dangling symlink is still reported here through isSymLink().
    return file.exists() || file.isSymLink();
}

HistoryRead LocalFileStore::readHistory() const
{
    return readHistoryFile(path(kHistoryFile), m_seams.readProbe);
}

WriteResult LocalFileStore::saveHistory(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts)
{
    const QByteArray block = buildHistoryBlock(data.history.editMtyList(), data.cfg.NextMtyId);
    const WriteResult result = writeFile(data, kHistoryFile, block, true, backup, ui, texts);
    // A failed or refused write leaves history marked as modified, so it is saved again later.
    if (result == WriteResult::Written)
        data.history.setHistoryModified(false);
    return result;
}

std::unique_ptr<SaveBackup> LocalFileStore::beginSave(const QDateTime& now) const
{
    const int keep = readLocalSettings(m_folder).BackupsKept;
    // A BackupsKept of zero or less gives no backup, and writeFile then adds no hook.
    return keep > 0 ? std::make_unique<SaveBackup>(m_folder, keep, now) : nullptr;
}

WriteResult LocalFileStore::writeFile(AppData& data, const QString& fileName, const QByteArray& block, bool messages,
                                      SaveBackup* backup, UiPort& ui, const TextSource& texts) const
{
    const QString target = path(fileName);
    if (data.saveState.damagedAtStart().contains(fileName)) {
        const QFileInfo old(target);
        if (old.exists() || old.isSymLink()) {
            const QString kept = keepDamagedCopy(target);
            if (kept.isEmpty()) {
                if (messages)
                    ShowNotice(ui, texts, texts.UiText(datatext::SaveFailed), true);
                return WriteResult::WriteFailed;
            }
            data.saveState.editKeptDamagedCopies().append(kept);
        }
        // The name is dropped whether or not a copy was needed, so only the first save after start
        // keeps one.
        data.saveState.editDamagedAtStart().removeAll(fileName);
    }
    BeforeReplace keepBackup;
    if (backup)
        keepBackup = [backup, &fileName](const QString&, const QByteArray& bytes) {
            backup->beforeReplace(fileName, bytes);
        };
    return WriteDataFile(target, block, messages, ui, texts, keepBackup, m_seams.saveWrapper);
}

} // namespace pavrel
