#pragma once
// Reading and writing one data file: a single compressed stream holding a data block.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace pavrel {

class AppData;
class UiPort;
class TextSource;

// Called once the new bytes of a file lie whole beside it, just before they replace it (the
// save's backup hooks in here): the target's path and the new bytes.
using BeforeReplace = std::function<void(const QString& target, const QByteArray& bytes)>;

// The device a save writes through, made around its open temporary file; nullptr: the file
// itself. A test gives one that fails after some bytes, standing for a full disk.
using SaveDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QFile& temp)>;
// Called with each data file's path once its bytes are read. A test gives one that throws,
// standing for a failure inside a loader (memory running out, a failing reader).
using DataFileReadProbe = std::function<void(const QString& path)>;

// The seams a test gives the local data files: empty in the program.
struct FileSeams
{
    DataFileReadProbe readProbe;
    SaveDeviceWrapper saveWrapper;
};

// WriteDataFile never answers TooLittleData: a block that does not compress is stored as literals.
enum class WriteResult { Written, TooLittleData, WriteFailed };

// Packs the block (level 4; a block that does not compress is stored as literals, so every
// block can be written) and replaces the file through a temporary file and a rename, so a
// failed write leaves the previous file whole. A block larger than a reader accepts is not
// written. With messages on, a failed write shows language line 66.
WriteResult WriteDataFile(const QString& path, const QByteArray& block, bool messages, UiPort& ui,
                          const TextSource& texts, const BeforeReplace& beforeReplace = {},
                          const SaveDeviceWrapper& wrapper = {});

// Keeps a data file found damaged at start as "<name>.damaged-<yyyyMMdd>-<HHmmss>" (its last
// change) beside it: a copy, or the file itself moved when it cannot be copied. Returns the
// copy's file name, or an empty text when nothing could be kept.
QString keepDamagedCopy(const QString& path);

// Replaces the file with bytes through "<name>.saving-XXXXXX" in the same folder and a rename.
// A link is followed; the file keeps its permissions. When any byte cannot be written, the
// temporary file is removed and the previous file stays as it was.
bool replaceFile(const QString& path, const QByteArray& bytes, const BeforeReplace& beforeReplace = {},
                 const SaveDeviceWrapper& wrapper = {});

// The two halves of replaceFile, for replacing several files together: writeBeside leaves the
// bytes whole in "<name>.saving-XXXXXX" beside the file (nothing on failure); commitPending
// renames that over the file (the temporary file is removed when it cannot); discardPending
// drops it.
struct PendingFile
{
    QString temp;
    QString target; // the file replaced, links followed
};
std::optional<PendingFile> writeBeside(const QString& path, const QByteArray& bytes,
                                       const SaveDeviceWrapper& wrapper = {});
bool commitPending(const PendingFile& pending);
void discardPending(const PendingFile& pending);

// Writes all the bytes, however the device splits the writes; false as soon as it refuses one.
bool writeFully(QIODevice& device, const QByteArray& bytes);

// Removes what a save killed before its rename leaves behind: the temporary files of
// replaceFile for the three data files in folder, and nothing else.
void removeSaveLeftovers(const QString& folder);

enum class ReadStatus { Ok, Missing, Unreadable, Damaged };

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray block; // the decompressed data block when status is Ok
    qint64 fileSize = 0;
};

// Reads and decompresses a data file. Only a regular file is read; anything else under the
// name is Unreadable. A stream declaring a block above kMaxUnpackedSize is Damaged.
ReadResult readDataFile(const QString& path, const DataFileReadProbe& probe = {});

// The first half of readDataFile: the file's bytes, still packed (status Ok), or why they could
// not be had. A file longer than any stream the writer makes is Damaged without being read.
struct PackedRead
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray packed;
    qint64 fileSize = 0;
};
PackedRead readPackedDataFile(const QString& path, const DataFileReadProbe& probe = {});

// Marks a data file as found damaged or unreadable at start (see LocalFileStore).
void markDamagedAtStart(AppData& data, const QString& fileName);

} // namespace pavrel
