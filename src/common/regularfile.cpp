/*
 * Opens and reads files only when they are regular files. On Unix, openRegularFile opens the path
 * non-blocking, checks the open descriptor with fstat, turns blocking reads back on and hands the
 * descriptor to a QFile that then closes it. On other systems it checks the path first and then
 * opens the file by name. readRegularFile opens through openRegularFile and applies an optional
 * size cap.
 */
#include "common/regularfile.h"

#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pavrel {

bool isRegularFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::unique_ptr<QFile> openRegularFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
    // Non-blocking, so that opening a FIFO returns at once; the handle is then checked.
    const QByteArray name = QFile::encodeName(path);
    int fd;
    // The open is retried when a signal interrupts it.
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Blocking mode is turned back on so that later reads wait for data. If the flags cannot be
    // read, the handle stays non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile closes the descriptor itself; when the open fails, the
    // descriptor is closed here instead.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
#else
    if (!isRegularFile(path))
        return nullptr;
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
#endif
    return file;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return std::nullopt;
    if (maxBytes >= 0 && file->size() > maxBytes)
        return std::nullopt;
    // One byte past the limit, so a file growing behind our back is still caught.
    QByteArray bytes = maxBytes >= 0 ? file->read(std::min(maxBytes, file->size()) + 1) : file->readAll();
    // With maxBytes 100 and a file that grew to 150 bytes after the size check, 101 bytes are read
    // and the result is refused.
    if (file->error() != QFileDevice::NoError || (maxBytes >= 0 && bytes.size() > maxBytes))
        return std::nullopt;
    return bytes;
}

} // namespace pavrel
