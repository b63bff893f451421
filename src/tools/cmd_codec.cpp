// pack / unpack: a whole file through the LZSS codec of the data files.

#include "commands.h"

#include "data/lzss.h"

namespace pavrel::tools {

namespace {

// Ok, and any value not listed, fall through to the generic "damaged" text.
QString damageText(LzssStatus status)
{
    switch (status) {
    case LzssStatus::Ok:
        break;
    case LzssStatus::ShortHeader:
        return QStringLiteral("shorter than its header");
    case LzssStatus::BadParameters:
        return QStringLiteral("window or length bits out of range");
    case LzssStatus::ImplausibleSize:
        return QStringLiteral("declared size larger than the data can hold");
    case LzssStatus::Truncated:
        return QStringLiteral("ends before the declared size is reached");
    case LzssStatus::BadDistance:
        return QStringLiteral("refers to bytes before its start");
    case LzssStatus::Overrun:
        return QStringLiteral("a match runs past the declared size");
    case LzssStatus::TooLarge:
        // Shifting by 20 turns bytes into whole megabytes, rounded down.
        return QStringLiteral("declares more than the %1 MB a data file may hold").arg(kMaxUnpackedSize >> 20);
    }
    return QStringLiteral("damaged");
}

} // namespace

// Options must come before a "--". After it, every argument is a file, even one starting with '-'.
// A lone "-" is always a file. If --level appears more than once, the last one wins.
int runPack(const QStringList& args, Context& ctx)
{
    int level = LzssDefaultLevel;
    QStringList files;
    bool optionsDone = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString levelText;
        if (!optionsDone && arg == QLatin1String("--level")) {
            if (i + 1 == args.size())
                return usageError(ctx, QStringLiteral("--level needs a number"));
            levelText = args.at(++i);
        } else if (!optionsDone && arg.startsWith(QLatin1String("--level="))) {
            // Drops the 8 characters of "--level=". An empty value then fails toInt and gives a
            // usage error.
            levelText = arg.mid(8);
        } else if (!optionsDone && arg == QLatin1String("--")) {
            optionsDone = true;
            continue;
        } else if (!optionsDone && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(ctx, QStringLiteral("unknown option %1").arg(arg));
        } else {
            files << arg;
            continue;
        }
        bool ok = false;
        // Only checks that the value is a whole number; its range is left to lzssCompress.
        level = levelText.toInt(&ok);
        if (!ok)
            return usageError(ctx, QStringLiteral("--level needs a whole number, not \"%1\"").arg(levelText));
    }
    if (files.size() != 2)
        return usageError(ctx, QStringLiteral("expected IN and OUT"));

    const std::optional<QByteArray> input = readInputFile(ctx, files.at(0));
    if (!input)
        return ExitNoInput;
    // Gives no result for inputs under 32 bytes or that do not get smaller, and then no output
    // file is written.
    const std::optional<QByteArray> packed = lzssCompress(*input, level);
    if (!packed) {
        ctx.err << ctx.commandName << ": " << files.at(0) << " (" << input->size()
                << " bytes) is shorter than 32 bytes or does not compress; nothing written" << Qt::endl;
        return ExitNotCompressible;
    }
    if (!writeOutputFile(ctx, files.at(1), *packed))
        return ExitCantCreate;
    return ExitOk;
}

int runUnpack(const QStringList& args, Context& ctx)
{
    // Only the first argument is checked as an option. A leading "--" is removed, so a file named
    // "-x" can follow it.
    QStringList files = args;
    if (!files.isEmpty() && files.first() == QLatin1String("--"))
        files.removeFirst();
    else if (!files.isEmpty() && files.first().startsWith(QLatin1Char('-')) && files.first().size() > 1)
        return usageError(ctx, QStringLiteral("unknown option %1").arg(files.first()));
    if (files.size() != 2)
        return usageError(ctx, QStringLiteral("expected IN and OUT"));

    const std::optional<QByteArray> input = readInputFile(ctx, files.at(0));
    if (!input)
        return ExitNoInput;
    LzssStatus status = LzssStatus::Ok;
    // On failure, status tells which check failed; damageText turns it into the message.
    const std::optional<QByteArray> data = lzssUncompress(*input, &status);
    if (!data) {
        ctx.err << ctx.commandName << ": " << files.at(0) << " is a damaged stream (" << damageText(status)
                << "); nothing written" << Qt::endl;
        return ExitDamaged;
    }
    if (!writeOutputFile(ctx, files.at(1), *data))
        return ExitCantCreate;
    return ExitOk;
}

} // namespace pavrel::tools
