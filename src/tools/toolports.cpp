#include "toolports.h"

#include "data/appdata.h"
#include "data/block.h"
#include "data/datafile.h"
#include "data/localfilestore.h"
#include "data/maindata.h"
#include "data/reqfiles.h"

#include <QDir>
#include <QGuiApplication>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace pavrel::tools {

namespace {

#ifdef Q_OS_UNIX
// The login name, as Qt names its fallback runtime folder.
QString userName()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}
#endif

// A data file's block; a missing file is an empty block when `optional`. Prints why and returns
// the exit code when it cannot be read.
int readBlock(Context& ctx, const QString& path, bool optional, QByteArray& block)
{
    const ReadResult file = readDataFile(path);
    switch (file.status) {
    case ReadStatus::Ok:
        block = file.block;
        return ExitOk;
    case ReadStatus::Missing:
        if (optional)
            return ExitOk;
        ctx.err << ctx.commandName << ": " << path << " does not exist" << Qt::endl;
        return ExitNoInput;
    case ReadStatus::Unreadable:
        ctx.err << ctx.commandName << ": cannot read " << path << Qt::endl;
        return ExitNoInput;
    case ReadStatus::Damaged:
        break;
    }
    ctx.err << ctx.commandName << ": " << path << " is damaged: its stream cannot be unpacked" << Qt::endl;
    return ExitDamaged;
}

int blockError(Context& ctx, const QString& path, BlockStatus status)
{
    if (status == BlockStatus::ForeignVersion)
        ctx.err << ctx.commandName << ": " << path << " is not a data file of version " << kDataVersion << Qt::endl;
    else
        ctx.err << ctx.commandName << ": " << path << " is damaged: its data end early or do not fit" << Qt::endl;
    return ExitDamaged;
}

} // namespace

int loadFolder(Context& ctx, AppData& data, FolderReads reads, WhenMissing missing)
{
    const QString mainPath = data.dataPath(kMainDataFile);
    QByteArray block;
    if (const int code = readBlock(ctx, mainPath, false, block); code != ExitOk)
        return code;
    MainContent content;
    if (const BlockStatus status = parseMainBlock(block, content); status != BlockStatus::Ok)
        return blockError(ctx, mainPath, status);
    data.cfg = content.cfg;
    data.texts.editMestoList() = content.MestoList;
    data.texts.editPrimList() = content.PrimList;
    data.catalogue.editEdIzmList() = content.EdIzmList;
    data.catalogue.editTipList() = content.TipList;
    if (reads == FolderReads::Catalogue)
        return ExitOk;

    const QString path = data.dataPath(reads == FolderReads::Requisition ? kCurrentFile : kHistoryFile);
    block.clear();
    if (const int code = readBlock(ctx, path, missing == WhenMissing::ReadEmpty, block); code != ExitOk)
        return code;
    if (block.isEmpty())
        return ExitOk;
    if (reads == FolderReads::Requisition) {
        AListMTy mty;
        if (const BlockStatus status = parseCurrentBlock(block, mty); status != BlockStatus::Ok)
            return blockError(ctx, path, status);
        // The program's own reading: the discount in use, and in server mode the lines matched
        // to the catalogue.
        LocalFileStore(data.ProgramDir).loadCurrent(data);
    } else {
        HistoryContent history;
        if (const BlockStatus status = parseHistoryBlock(block, history); status != BlockStatus::Ok)
            return blockError(ctx, path, status);
        data.history.editMtyList() = history.MtyList;
    }
    return ExitOk;
}

std::unique_ptr<QGuiApplication> guiForDocuments()
{
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session (cron, ssh, containers) Qt falls back to this folder anyway, but warns on
        // every run; the folder is named here so the fallback is silent.
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::temp().filePath(QStringLiteral("runtime-%1").arg(userName())).toLocal8Bit());
#endif
    static int argc = 1;
    static char appName[] = "pavrel-data";
    static char* argv[] = {appName, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace pavrel::tools
