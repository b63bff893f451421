#pragma once
// pavrel-data run as a user runs it: a child process, its exit code and both outputs.

#include "testpaths.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace pavrel {

struct ToolRun
{
    int code = -1; // -1: it crashed or did not end in time
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(QStringLiteral(PAVREL_TOOLS_DIR "/pavrel-data"), args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace pavrel
