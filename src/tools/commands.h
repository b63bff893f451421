#pragma once
// The sub-commands of pavrel-data. A command is a function over its own arguments (the words
// after its name); the table in pavrel_data_main.cpp maps names to them.

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace pavrel::tools {

// Exit codes shared by every command; sysexits values where one fits.
enum ExitCode : int {
    ExitOk = 0,
    ExitNotCompressible = 1, // pack: the codec refused the input; nothing written
    ExitNotProduced = 1,     // render: the rules make no document from these data; nothing written
    ExitDamaged = 2,         // the stream or the data file is damaged or foreign; nothing written
    ExitUsage = 64,
    ExitNoInput = 66,
    ExitCantCreate = 73,
};

struct Context
{
    QTextStream& out;
    QTextStream& err;
    QString commandName; // for messages: "pavrel-data pack"
};

using CommandFunction = int (*)(const QStringList& args, Context& ctx);

struct Command
{
    const char* name;
    const char* arguments; // usage text after the name
    const char* summary;
    CommandFunction run;
};

// Prints "<command>: <message>" on stderr and returns ExitUsage.
int usageError(Context& ctx, const QString& message);

// Reads a whole file; on failure prints why and returns nullopt (exit with ExitNoInput).
std::optional<QByteArray> readInputFile(Context& ctx, const QString& path);

// Writes a whole file through QSaveFile, so a failure leaves any earlier file as it was.
// On failure prints why and returns false (exit with ExitCantCreate).
bool writeOutputFile(Context& ctx, const QString& path, const QByteArray& data);

// cmd_codec.cpp
int runPack(const QStringList& args, Context& ctx);
int runUnpack(const QStringList& args, Context& ctx);

// cmd_datafiles.cpp
int runDump(const QStringList& args, Context& ctx);
int runRewrite(const QStringList& args, Context& ctx);

// cmd_render.cpp
int runRender(const QStringList& args, Context& ctx);
// The menu styles: the presets, and the styles saved in a program folder.
int runStyles(const QStringList& args, Context& ctx);
// cmd_sample.cpp
int runSample(const QStringList& args, Context& ctx);
// cmd_report.cpp: the band reports of render
bool isReportDocument(const QString& name);
int runRenderReport(const QStringList& args, Context& ctx);

} // namespace pavrel::tools
