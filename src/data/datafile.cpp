/*
 * Turns a data block into a file and back. WriteDataFile packs the block with LZSS and hands it to
 * replaceFile, which writes a temporary file beside the target through writeBeside and renames it
 * over the target in commitPending, so the target holds either the old bytes or the new ones.
 * Reading goes the other way: readPackedDataFile bounds and reads the packed bytes, and
 * readDataFile unpacks them, reporting the outcome as a ReadStatus. removeSaveLeftovers deletes
 * the temporary files a killed save left behind, and keepDamagedCopy sets a damaged file aside
 * before it is written again.
 */
#include "data/datafile.h"

#include "common/messages.h"
#include "common/regularfile.h"
#include "common/textsource.h"
#include "data/appdata.h"
#include "data/datatexts.h"
#include "data/lzss.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace pavrel {

namespace {

// The temporary name is the file name, this infix and kSavingRandomChars characters;
// removeSaveLeftovers matches exactly this shape, so the two must change together.
const QString kSavingInfix = QStringLiteral(".saving-");
constexpr int kSavingRandomChars = 6;

// std::filesystem takes the native encoding (wide text on Windows, Qt's file-name encoding
// elsewhere), so a name outside ASCII reaches rename unchanged.
std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString randomChars(int n)
{
    // sizeof counts the terminating null, hence the minus one: each character is drawn from the 62
    // letters and digits only.
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < n; ++i)
        out.append(QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof(chars) - 1))]));
    return out;
}

} // namespace

bool writeFully(QIODevice& device, const QByteArray& bytes)
{
    qsizetype done = 0;
    // A device may take fewer bytes than offered, so the loop resumes at done; a write of 0 or -1
    // ends it with false, so a stalled device cannot keep it spinning.
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += qsizetype(n);
    }
    return true;
}

std::optional<PendingFile> writeBeside(const QString& path, const QByteArray& bytes, const SaveDeviceWrapper& wrapper)
{
    // A link is followed, so a data file kept elsewhere through a link stays there.
    const QFileInfo given(path);
    const QString target = given.isSymLink() && !given.canonicalFilePath().isEmpty() ? given.canonicalFilePath()
                                                                                     : given.absoluteFilePath();
    const QFileInfo info(target);
    const QDir dir = info.dir();
    // The permissions of an existing file are read before anything is written so the replacement
    // can take them over; a new file keeps the fresh ones below.
    const bool existed = info.exists();
    const QFileDevice::Permissions keep = existed ? info.permissions() : QFileDevice::Permissions();
    // NewOnly refuses a name that already exists, so a clash with another temporary file is
    // retried with new characters, up to 16 times; any other open failure ends at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString tempPath = dir.filePath(info.fileName() + kSavingInfix + randomChars(kSavingRandomChars));
        QFile temp(tempPath);
        // 0666 less the umask for a new file, as any other file the user creates.
        const QFileDevice::Permissions fresh = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;
        if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly, fresh)) {
            if (QFileInfo::exists(tempPath))
                continue;
            return std::nullopt;
        }
        // The wrapper's device is released before temp is flushed, synced and closed, so it no
        // longer stands between the bytes and temp from here on.
        std::unique_ptr<QIODevice> wrapped = wrapper ? wrapper(temp) : nullptr;
        bool ok = writeFully(wrapped ? *wrapped : static_cast<QIODevice&>(temp), bytes);
        wrapped.reset();
        ok = ok && temp.flush();
#ifdef Q_OS_UNIX
        // fsync puts the bytes on disk before the rename, so a crash after the commit cannot leave
        // the target's name on an empty or partial file.
        ok = ok && ::fsync(temp.handle()) == 0;
#endif
        if (ok && existed)
            ok = temp.setPermissions(keep);
        temp.close();
        // close can itself fail to write what was still buffered, so the error is checked only
        // after it.
        ok = ok && temp.error() == QFileDevice::NoError;
        if (!ok) {
            QFile::remove(tempPath);
            return std::nullopt;
        }
        // The temporary file stays on disk until commitPending or discardPending is called with
        // this result.
        return PendingFile{tempPath, target};
    }
    return std::nullopt;
}

bool commitPending(const PendingFile& pending)
{
    std::error_code ec;
    // Because the temporary file lies in the target's own folder, the rename replaces the target
    // in one step on the same file system.
    std::filesystem::rename(fsPath(pending.temp), fsPath(pending.target), ec);
    if (ec)
        QFile::remove(pending.temp);
    return !ec;
}

void discardPending(const PendingFile& pending)
{
    QFile::remove(pending.temp);
}

bool replaceFile(const QString& path, const QByteArray& bytes, const BeforeReplace& beforeReplace,
                 const SaveDeviceWrapper& wrapper)
{
    const std::optional<PendingFile> pending = writeBeside(path, bytes, wrapper);
    if (!pending)
        return false;
    // The hook sees the resolved target while it still holds the old bytes.
    if (beforeReplace)
        beforeReplace(pending->target, bytes);
    return commitPending(*pending);
}

void removeSaveLeftovers(const QString& folder)
{
    QDir dir(folder);
    // Only the three data files are searched. The glob narrows the listing, and the pattern then
    // demands exactly six letters or digits, so a file such as "<name>.saving-old" is left alone.
    for (const QString& name : {kMainDataFile, kCurrentFile, kHistoryFile}) {
        const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(name + kSavingInfix) +
                                         QStringLiteral("[A-Za-z0-9]{%1}$").arg(kSavingRandomChars));
        const QStringList found =
            dir.entryList({name + kSavingInfix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& leftover : found)
            if (pattern.match(leftover).hasMatch())
                QFile::remove(dir.filePath(leftover));
    }
}

QString keepDamagedCopy(const QString& path)
{
    const QFileInfo info(path);
    // The copy is named by the damaged file's own modification time; the current time serves only
    // when that time cannot be had.
    QDateTime when = info.lastModified();
    if (!when.isValid())
        when = QDateTime::currentDateTime();
    const QString base =
        info.fileName() + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir dir = info.dir();
    QString name = base;
    // A name already taken by a file or by a dangling link, which exists() does not see, gets -1,
    // -2 and so on appended: two damaged copies from the same second become base and base-1.
    for (int n = 1; QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink(); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    const QString copy = dir.filePath(name);
    // A copy leaves the file in place should the new one fail to be written; a file that cannot
    // be read (or is no regular file) is moved aside instead.
    if (isRegularFile(path) && QFile::copy(path, copy))
        return name;
    // A failed copy can leave a partial file under the chosen name; it is removed first, because
    // QFile::rename does not overwrite an existing file.
    QFile::remove(copy);
    return QFile::rename(path, copy) ? name : QString();
}

WriteResult WriteDataFile(const QString& path, const QByteArray& block, bool messages, UiPort& ui,
                          const TextSource& texts, const BeforeReplace& beforeReplace, const SaveDeviceWrapper& wrapper)
{
    // A block no reader would accept is not written: the previous file stays readable.
    const bool ok =
        block.size() <= qsizetype(kMaxUnpackedSize) && replaceFile(path, lzssPack(block, 4), beforeReplace, wrapper);
    // The notice appears only with messages on; WriteFailed is returned either way.
    if (!ok) {
        if (messages)
            ShowNotice(ui, texts, texts.UiText(datatext::SaveFailed), true);
        return WriteResult::WriteFailed;
    }
    return WriteResult::Written;
}

void markDamagedAtStart(AppData& data, const QString& fileName)
{
    // A file name already listed is not added a second time.
    if (!data.saveState.damagedAtStart().contains(fileName))
        data.saveState.editDamagedAtStart().append(fileName);
}

PackedRead readPackedDataFile(const QString& path, const DataFileReadProbe& probe)
{
    PackedRead r;
    const QFileInfo info(path);
    if (!info.exists())
        return r;
    r.fileSize = info.size();
    // No stream the writer makes of an accepted block is longer than this.
    const qint64 maxPacked = qint64(HS_LZSS_Compress::storedSizeBound(kMaxUnpackedSize));
    // Only a regular file is judged by its size; anything else is left to openRegularFile.
    if (info.isFile() && r.fileSize > maxPacked) {
        r.status = ReadStatus::Damaged;
        return r;
    }
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        r.status = ReadStatus::Unreadable;
        return r;
    }
    // One byte past the bound is asked for. A file that grew after the size check then reads
    // longer than maxPacked and is found Damaged below, without being read whole.
    r.packed = file->read(std::min(file->size(), maxPacked) + 1);
    if (file->error() != QFileDevice::NoError) {
        r.status = ReadStatus::Unreadable;
        r.packed.clear();
        return r;
    }
    if (probe)
        probe(path);
    if (r.packed.size() > maxPacked) {
        r.status = ReadStatus::Damaged;
        r.packed.clear();
        return r;
    }
    r.status = ReadStatus::Ok;
    return r;
}

ReadResult readDataFile(const QString& path, const DataFileReadProbe& probe)
{
    PackedRead file = readPackedDataFile(path, probe);
    ReadResult r;
    r.status = file.status;
    r.fileSize = file.fileSize;
    if (file.status != ReadStatus::Ok)
        return r;
    // A readable file whose stream does not decode is Damaged, not Unreadable.
    std::optional<QByteArray> block = lzssUncompress(file.packed);
    if (!block) {
        r.status = ReadStatus::Damaged;
        return r;
    }
    r.block = std::move(*block);
    return r;
}

} // namespace pavrel
