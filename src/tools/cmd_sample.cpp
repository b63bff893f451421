// sample: a program folder with a realistic catalogue, an open requisition and a history,
// written by the program's own writers. For screenshots, benchmarks and support.

#include "commands.h"

#include "common/environment.h"
#include "common/format.h"
#include "data/appdata.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "requisitions/samplefolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pavrel::tools {

// Takes one DIR and an optional --date, refuses a folder that already holds any of the three data
// files, then fills sample data anchored on that day and writes each file packed; returns
// ExitUsage, ExitCantCreate or ExitOk.
int runSample(const QStringList& args, Context& ctx)
{
    QString folder;
    QDate today = QDate::currentDate();
    // Options and the folder may come in any order; a lone "-" is taken as the folder name,
    // because the option test needs more than one character.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--date")) {
            if (i + 1 == args.size())
                return usageError(ctx, QStringLiteral("--date needs YYYY-MM-DD"));
            // The pre-increment consumes the date word so the loop never reads it as the folder;
            // text not in YYYY-MM-DD form gives an invalid date.
            today = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!today.isValid())
                return usageError(ctx, QStringLiteral("--date needs YYYY-MM-DD, not \"%1\"").arg(args.at(i)));
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(ctx, QStringLiteral("unknown option %1").arg(arg));
        } else if (folder.isEmpty()) {
            folder = arg;
        } else {
            return usageError(ctx, QStringLiteral("expected one DIR"));
        }
    }
    if (folder.isEmpty())
        return usageError(ctx, QStringLiteral("expected DIR"));

    // All three names are checked before mkpath, so a refused run leaves the disk untouched.
    QDir dir(folder);
    // A sample never replaces somebody's data.
    for (const QString& name : {kMainDataFile, kCurrentFile, kHistoryFile}) {
        if (QFileInfo::exists(dir.filePath(name))) {
            ctx.err << ctx.commandName << ": " << dir.filePath(name) << " exists; give an empty or new folder"
                    << Qt::endl;
            return ExitCantCreate;
        }
    }
    // mkpath(".") creates the folder with any missing parents and also succeeds when it already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        ctx.err << ctx.commandName << ": cannot create the folder " << folder << Qt::endl;
        return ExitCantCreate;
    }

    AppData data;
    fillSampleData(data, today);
    const Settings& cfg = data.cfg;

    // Each block is built unpacked and then packed; the || chain stops at the first failed write,
    // so files already written stay while later ones are not attempted.
    const QByteArray main = buildMainBlock(data);
    const QByteArray current = buildCurrentBlock(data.current.editCurMty());
    const QByteArray history = buildHistoryBlock(data.history.editMtyList(), cfg.NextMtyId);
    if (!writeOutputFile(ctx, dir.filePath(kMainDataFile), lzssPack(main, LzssDefaultLevel)) ||
        !writeOutputFile(ctx, dir.filePath(kCurrentFile), lzssPack(current, LzssDefaultLevel)) ||
        !writeOutputFile(ctx, dir.filePath(kHistoryFile), lzssPack(history, LzssDefaultLevel)))
        return ExitCantCreate;
    // The summary counts come from the filled data, not from rereading the written files.
    ctx.out << "wrote " << QDir::toNativeSeparators(dir.absolutePath()) << ": " << data.catalogue.tipList().size()
            << " dish types, " << data.current.curMty().Bluda.size() << " lines in the open requisition, "
            << data.history.mtyList().size() << " stored requisitions" << Qt::endl;
    return ExitOk;
}

} // namespace pavrel::tools
