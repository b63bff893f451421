/*
 * Gives the commands their shared message and file helpers: each failure prints a line prefixed
 * with the command name on the error stream and is reported by return value, so the caller picks
 * the exit code.
 */
#include "commands.h"

#include <QFile>
#include <QSaveFile>

namespace pavrel::tools {

int usageError(Context& ctx, const QString& message)
{
    ctx.err << ctx.commandName << ": " << message << Qt::endl;
    return ExitUsage;
}

std::optional<QByteArray> readInputFile(Context& ctx, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << ctx.commandName << ": cannot read " << path << ": " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    // Opening can succeed while reading fails partway, so the device error is checked again after
    // readAll.
    if (file.error() != QFileDevice::NoError) {
        ctx.err << ctx.commandName << ": cannot read " << path << ": " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    return data;
}

bool writeOutputFile(Context& ctx, const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Short-circuit: a short write skips commit, and QSaveFile then discards its temporary file so
    // the target keeps its earlier content.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    ctx.err << ctx.commandName << ": cannot write " << path << ": " << file.errorString() << Qt::endl;
    return false;
}

} // namespace pavrel::tools
