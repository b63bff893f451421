#pragma once
// Reading and writing one data file: a single compressed stream holding a data block.

#include <QByteArray>
#include <QString>

namespace pavrel {

class UiPort;
class TextSource;

enum class WriteResult { Written, TooLittleData, WriteFailed };

// Compresses the block (level 4) and replaces the file through a temporary file and a rename,
// so a failed write leaves the previous file whole. With messages on, a block that does not
// compress shows language line 67 and a failed write line 66.
WriteResult WriteDataFile(const QString& path, const QByteArray& block, bool messages, UiPort& ui,
                          const TextSource& texts);

enum class ReadStatus { Ok, Missing, Unreadable, Damaged };

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray block; // the decompressed data block when status is Ok
    qint64 fileSize = 0;
};

// Reads and decompresses a data file.
ReadResult readDataFile(const QString& path);

} // namespace pavrel
