#pragma once
// Reading a file whole in a test: an empty array when it cannot be opened, so the comparison
// that follows fails and names the file's content.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pavrel::testsupport {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace pavrel::testsupport
