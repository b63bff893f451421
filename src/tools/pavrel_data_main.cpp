// pavrel-data: maintenance commands for the data files.
// Adding a command: write its function in a cmd_*.cpp file, declare it in commands.h and add
// one line to the table below.

#include "commands.h"

#include <QString>

#include <array>
#include <cstdio>

using namespace pavrel::tools;

namespace {

// The table order is the order of the usage listing; main compares names exactly and
// case-sensitively, and the first match wins.
constexpr std::array Commands = {
    Command{"pack", "[--level N] IN OUT", "compress IN into OUT (level 4 unless given)", runPack},
    Command{"unpack", "IN OUT", "restore the bytes of the packed file IN into OUT", runUnpack},
    Command{"dump", "FILE [--kind main|current|history]", "print a data file as JSON (kind from the file name)",
            runDump},
    Command{"rewrite", "IN OUT [--kind main|current|history]",
            "read IN as the program does and write it again into OUT", runRewrite},
    Command{"render",
            "DOC DATADIR OUT [--today YYYY-MM-DD] [--lang N] [--from YYYY-MM-DD --to YYYY-MM-DD] [--all]"
            " [--template FILE] [--style NAME]",
            "make a document (requisition, menu-simple, menu-colourful, menu-illustrated) from the data files of"
            " DATADIR; OUT's extension (.docx, .xlsx, .pdf) chooses the format. The band reports"
            " (requisition-report, menu-report, events-report, dishes-report) are made as .pdf, the production"
            " sheet with its purchase list (production-report of the open requisition, products-report of a"
            " period) as .pdf or .xlsx; the history reports take the events from --from 00:00 to --to 23:59,"
            " with --all the unpaid ones too;"
            " --template uses a template file in place of the built-in one;"
            " --style NAME renders a menu with a menu style (a preset, a style saved in DATADIR or a style file)",
            runRender},
    Command{"styles", "[DATADIR] [--lang N]",
            "list the menu styles: the presets (name, tab, caption) and, with DATADIR, the styles saved there",
            runStyles},
    Command{"sample", "DIR [--date YYYY-MM-DD]",
            "write a program folder with a sample catalogue, open requisition and history (dated from today)",
            runSample},
};

// Lists every command with its arguments and summary, then the exit code legend; the flush pushes
// the buffered text out before main returns.
void printUsage(QTextStream& s)
{
    s << "usage: pavrel-data COMMAND ARGS...\n";
    for (const Command& c : Commands)
        s << "  pavrel-data " << c.name << ' ' << c.arguments << "\n      " << c.summary << '\n';
    s << "exit codes: 0 done, 1 input does not compress or no document to make, 2 damaged or foreign data, 64 usage, "
         "66 unreadable input,"
         " 73 output not written\n";
    s.flush();
}

} // namespace

// argv[1] picks the command and the remaining words become its arguments, decoded from the local
// 8-bit encoding.
int main(int argc, char* argv[])
{
    QTextStream out(stdout);
    QTextStream err(stderr);

    // With no command at all the usage goes to stderr and the exit code is 64.
    if (argc < 2) {
        printUsage(err);
        return ExitUsage;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    // An explicit help request prints usage to stdout and exits 0, unlike the error paths.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printUsage(out);
        return ExitOk;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    for (const Command& c : Commands) {
        if (name == QLatin1String(c.name)) {
            // commandName such as "pavrel-data pack" prefixes every message the command prints.
            Context ctx{out, err, QStringLiteral("pavrel-data %1").arg(name)};
            const int code = c.run(args, ctx);
            // usageError has already printed the reason; the command's own usage line follows it,
            // so the user sees both.
            if (code == ExitUsage)
                err << "usage: pavrel-data " << c.name << ' ' << c.arguments << Qt::endl;
            return code;
        }
    }
    // An unknown name prints the message and the full usage on stderr and exits 64.
    err << "pavrel-data: unknown command \"" << name << "\"\n";
    printUsage(err);
    return ExitUsage;
}
