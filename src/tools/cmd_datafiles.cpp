// dump / rewrite: the data files read and written with the program's own rules.

#include "commands.h"

#include "data/block.h"
#include "data/jsondump.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace pavrel::tools {

namespace {

// The three data-file layouts this command handles. Each one selects one parser in load and one
// builder in runRewrite.
enum class Kind { Main, Current, History };

// Holds whichever parser ran. Only the member that matches kind is filled; the others stay
// default-constructed.
struct Parsed
{
    Kind kind = Kind::Main;
    MainContent main;
    AListMTy current;
    HistoryContent history;
};

// Maps the --kind value to a Kind. The match is case-sensitive, so "Main" is refused.
std::optional<Kind> kindFromName(const QString& text)
{
    if (text == QLatin1String("main"))
        return Kind::Main;
    if (text == QLatin1String("current"))
        return Kind::Current;
    if (text == QLatin1String("history"))
        return Kind::History;
    return std::nullopt;
}

// Guesses the kind from the bare file name, compared without regard to case against the program's
// own data-file names. The folder part of the path plays no role.
std::optional<Kind> kindFromFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.compare(kMainDataFile, Qt::CaseInsensitive) == 0)
        return Kind::Main;
    if (name.compare(kCurrentFile, Qt::CaseInsensitive) == 0)
        return Kind::Current;
    if (name.compare(kHistoryFile, Qt::CaseInsensitive) == 0)
        return Kind::History;
    return std::nullopt;
}

// Splits "--kind K" off the arguments; the rest are the files.
int parseArgs(const QStringList& args, Context& ctx, int fileCount, QStringList& files, std::optional<Kind>& kind)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString value;
        // Both "--kind K" and "--kind=K" are accepted. A later --kind replaces an earlier one, and
        // a bad value stops parsing at once.
        if (arg == QLatin1String("--kind")) {
            if (i + 1 == args.size())
                return usageError(ctx, QStringLiteral("--kind needs main, current or history"));
            value = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--kind="))) {
            // Seven is the length of "--kind=", so "--kind=history" leaves "history".
            value = arg.mid(7);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(ctx, QStringLiteral("unknown option %1").arg(arg));
        } else {
            files << arg;
            continue;
        }
        kind = kindFromName(value);
        if (!kind)
            return usageError(ctx, QStringLiteral("unknown kind \"%1\" (main, current or history)").arg(value));
    }
    // fileCount is 1 for dump and 2 for rewrite. Extra or missing names are a usage error before
    // any kind is guessed.
    if (files.size() != fileCount)
        return usageError(ctx,
                          fileCount == 1 ? QStringLiteral("expected FILE") : QStringLiteral("expected IN and OUT"));
    // Without --kind the first file decides. For rewrite that is the input, so the output may have
    // any name.
    if (!kind)
        kind = kindFromFile(files.first());
    if (!kind)
        return usageError(ctx,
                          QStringLiteral("cannot tell the kind of %1 from its name; give --kind").arg(files.first()));
    return ExitOk;
}

// Reads and parses a data file; prints why and returns ExitDamaged when it cannot.
int load(Context& ctx, const QString& path, Kind kind, Parsed& out)
{
    const std::optional<QByteArray> bytes = readInputFile(ctx, path);
    // When readInputFile gives nothing, the result is ExitNoInput rather than ExitDamaged.
    if (!bytes)
        return ExitNoInput;
    LzssStatus codec = LzssStatus::Ok;
    const std::optional<QByteArray> block = lzssUncompress(*bytes, &codec);
    if (!block) {
        // Shifting by 20 divides the byte count by 1,048,576 and drops the remainder, so the
        // printed limit is whole megabytes rounded down.
        if (codec == LzssStatus::TooLarge)
            ctx.err << ctx.commandName << ": " << path << " declares more than the " << (kMaxUnpackedSize >> 20)
                    << " MB a data file may hold; refused" << Qt::endl;
        else
            ctx.err << ctx.commandName << ": " << path << " is damaged: its stream cannot be unpacked" << Qt::endl;
        return ExitDamaged;
    }
    out.kind = kind;
    // Starting from Damaged means a kind the switch does not handle is reported as damaged.
    BlockStatus status = BlockStatus::Damaged;
    switch (kind) {
    case Kind::Main:
        status = parseMainBlock(*block, out.main);
        break;
    case Kind::Current:
        status = parseCurrentBlock(*block, out.current);
        break;
    case Kind::History:
        status = parseHistoryBlock(*block, out.history);
        break;
    }
    // ForeignVersion is tested first, so a file of another version gets its own message instead of
    // being called damaged.
    if (status == BlockStatus::ForeignVersion) {
        ctx.err << ctx.commandName << ": " << path << " is not a data file of version " << kDataVersion << Qt::endl;
        return ExitDamaged;
    }
    if (status == BlockStatus::Damaged) {
        ctx.err << ctx.commandName << ": " << path << " is damaged: its data end early or do not fit" << Qt::endl;
        return ExitDamaged;
    }
    return ExitOk;
}

} // namespace

int runDump(const QStringList& args, Context& ctx)
{
    QStringList files;
    std::optional<Kind> kind;
    if (const int code = parseArgs(args, ctx, 1, files, kind); code != ExitOk)
        return code;
    Parsed parsed;
    if (const int code = load(ctx, files.first(), *kind, parsed); code != ExitOk)
        return code;
    QJsonObject json;
    switch (parsed.kind) {
    case Kind::Main:
        json = mainContentToJson(parsed.main);
        break;
    case Kind::Current:
        json = requisitionToJson(parsed.current, true);
        break;
    case Kind::History:
        json = historyToJson(parsed.history);
        break;
    }
    // The indented JSON is turned into text as UTF-8. It is flushed so the whole dump is out
    // before the exit code returns.
    ctx.out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    ctx.out.flush();
    return ExitOk;
}

int runRewrite(const QStringList& args, Context& ctx)
{
    QStringList files;
    std::optional<Kind> kind;
    if (const int code = parseArgs(args, ctx, 2, files, kind); code != ExitOk)
        return code;
    Parsed parsed;
    if (const int code = load(ctx, files.at(0), *kind, parsed); code != ExitOk)
        return code;
    QByteArray block;
    switch (parsed.kind) {
    case Kind::Main: {
        // Template settings are checked against the folder the file lies in, as the program does.
        checkTemplateSettings(parsed.main.cfg, QFileInfo(files.at(0)).absolutePath());
        // Moved, not copied: cutting texts while writing would otherwise copy the whole catalogue.
        AppData data;
        // Only cfg and the four lists are carried over. Every other part of data stays as AppData
        // constructs it.
        data.cfg = std::move(parsed.main.cfg);
        data.texts.editMestoList() = std::move(parsed.main.MestoList);
        data.texts.editPrimList() = std::move(parsed.main.PrimList);
        data.catalogue.editEdIzmList() = std::move(parsed.main.EdIzmList);
        data.catalogue.editTipList() = std::move(parsed.main.TipList);
        block = buildMainBlock(data);
        break;
    }
    case Kind::Current:
        block = buildCurrentBlock(parsed.current);
        break;
    case Kind::History:
        // The history file is rebuilt from its list and its next id alone.
        block = buildHistoryBlock(parsed.history.MtyList, parsed.history.NextMtyId);
        break;
    }
    // Written as the program writes it: a block that does not compress is stored as literals.
    return writeOutputFile(ctx, files.at(1), lzssPack(block, LzssDefaultLevel)) ? ExitOk : ExitCantCreate;
}

} // namespace pavrel::tools
