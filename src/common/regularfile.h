#pragma once
// Opening files whose path comes from outside (a data file, a setting, the user): only regular
// files are opened. A FIFO, a device, a socket or a folder counts as a file that cannot be
// opened, so reading never blocks on a pipe that nobody writes or a terminal.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace pavrel {

// Whether path names a regular file (a link is followed).
bool isRegularFile(const QString& path);

// The file opened for reading, or nullptr when it is not a regular file or cannot be opened.
// The check is made on the opened handle, so a file swapped for a pipe meanwhile is refused too.
std::unique_ptr<QFile> openRegularFile(const QString& path);

// The whole content of a regular file; nullopt when it cannot be opened or read, or when it is
// longer than maxBytes (when given).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes = -1);

} // namespace pavrel
