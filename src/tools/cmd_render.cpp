// render: a document of the program made from the data files of a program folder, with the
// same code as the window.
// Adding a document: write a function that makes it through a WordSession and add one line to
// the table below.

#include "commands.h"
#include "toolports.h"

#include "common/environment.h"
#include "common/uiport.h"
#include "data/appdata.h"
#include "data/block.h"
#include "data/datafile.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "lang/controltexts.h"
#include "lang/language.h"
#include "lang/languages.h"
#include "output/documents/decoratedmenu.h"
#include "output/documents/requisitiondoc.h"
#include "output/documents/requisitionxls.h"
#include "output/documents/simplemenu.h"
#include "output/office/office.h"
#include "output/office/render.h"
#include "output/outputtexts.h"
#include "settings/menustyles.h"
#include "settings/settingsform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <memory>

namespace pavrel::tools {

namespace {

// Bundles what every document maker reads: the loaded folder data (held by reference and
// changeable), the texts and locale chosen for the run, and the date the documents treat as today.
struct RenderInput
{
    AppData& data;
    const TextSource& texts;
    const UserLocale& locale;
    QDate today;
};

using WordDocumentMaker = DocumentOutcome (*)(WordSession& session, RenderInput& in);
using SheetDocumentMaker = DocumentOutcome (*)(SheetSession& session, RenderInput& in);

// A document in the word processor (.docx, .pdf), in the spreadsheet (.xlsx, .pdf), or both;
// with both, .pdf is made from the word-processor document.
struct RenderDocument
{
    const char* name;
    bool needsRequisition; // reads mt.kdt
    // Null when the document has no word-processor form; runRender then drops .docx from the
    // suffixes it accepts.
    WordDocumentMaker word;
    // Null when the document has no spreadsheet form, as for the two decorated menus; .xlsx is
    // then refused.
    SheetDocumentMaker sheet;
};

DocumentOutcome makeRequisition(WordSession& session, RenderInput& in)
{
    // The order details are derived from the current requisition entry and today's date, so they
    // follow --today as well.
    return makeRequisitionWord(session, in.data, orderDetailsOf(in.data.current.curMty(), in.today), in.texts,
                               in.locale, in.today);
}

// The day the title prints: the --today date at the present time of day.
class TodayClock final : public Clock
{
public:
    explicit TodayClock(QDate today) : m_today(today) {}
    // Only the date is fixed; the time comes from the running clock, so two runs with the same
    // --today can print different times.
    QDateTime now() const override { return QDateTime(m_today, QTime::currentTime()); }

private:
    QDate m_today;
};

DocumentOutcome makeRequisitionSheet(SheetSession& session, RenderInput& in)
{
    DocumentOutcome outcome;
    // An empty requisition is refused before progress starts or a workbook is opened, so no
    // half-made workbook is left behind.
    if (in.data.current.curLines().isEmpty()) {
        outcome.notProduced = NotProduced::EmptyRequisition;
        return outcome;
    }
    const TodayClock clock(in.today);
    const RequisitionSheetInput input{in.data, in.texts, in.locale, clock,
                                      orderDetailsOf(in.data.current.curMty(), in.today)};
    // The step count is derived from the data and handed to progressStart before the spreadsheet
    // is started.
    outcome.steps = requisitionSheetSteps(in.data);
    session.progressStart(outcome.steps);
    if (!session.startExcel()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    // writeRequisitionSheet writes into the active sheet, so the new workbook must exist first.
    session.office().NewWorkbook();
    const RequisitionSheetResult written = writeRequisitionSheet(session.office().activeSheet(), input);
    outcome.title = written.title;
    // The title and last row go to finishWorkbook. KeepingSheetSession ignores both and only sets
    // the page margins.
    session.finishWorkbook(outcome.title, written.lastRow);
    return outcome;
}

DocumentOutcome makeDecorated(WordSession& session, RenderInput& in, DecoratedMenuKind kind)
{
    // Held by shared_ptr because finishWordDocument takes one; KeepingSession keeps that pointer
    // after this function returns.
    auto doc = std::make_shared<WordDocument>();
    doc->setTextSource(&in.texts);
    // The date format is the system's short format. The two lambdas capture the session by
    // reference and are used while buildDecoratedMenu runs inside this call.
    MenuEnv env{in.data,
                in.texts,
                in.locale,
                in.today,
                QLocale::system().dateFormat(QLocale::ShortFormat),
                [&session](int percent) { session.progressSet(percent); },
                [&session] { return session.startWord(); }};
    const MenuBuildResult result = buildDecoratedMenu(*doc, kind, env);
    DocumentOutcome outcome;
    // Each refusal maps to a NotProduced value and returns an outcome with no title. Only None
    // goes on to name the document and hand it over.
    switch (result.refusal) {
    case MenuRefusal::None:
        break;
    case MenuRefusal::TooFewTypes:
        outcome.notProduced = NotProduced::TooFewTypes;
        return outcome;
    case MenuRefusal::NoMarkedDishes:
        outcome.notProduced = NotProduced::NothingMarked;
        return outcome;
    case MenuRefusal::TooFewColumns:
        outcome.notProduced = NotProduced::TooFewColumns;
        return outcome;
    case MenuRefusal::NotStarted:
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    // Both decorated kinds get the same title: the translated Menu text.
    outcome.title = in.texts.UiText(outputtext::Menu);
    session.finishWordDocument(doc, outcome.title);
    return outcome;
}

DocumentOutcome makeColourfulMenu(WordSession& session, RenderInput& in)
{
    return makeDecorated(session, in, DecoratedMenuKind::Colourful);
}

DocumentOutcome makeIllustratedMenu(WordSession& session, RenderInput& in)
{
    return makeDecorated(session, in, DecoratedMenuKind::Illustrated);
}

DocumentOutcome makeSimpleMenu(WordSession& session, RenderInput& in)
{
    return makeSimpleMenuWord(session, in.data, in.texts, in.locale, in.today);
}

DocumentOutcome makeSimpleMenuSheet(SheetSession& session, RenderInput& in)
{
    return makeSimpleMenuExcel(session, in.data, in.texts, in.locale, in.today);
}

// The word maker is the default. The sheet maker is used for .xlsx, and for .pdf only when word is
// null. Names must stay unique because findDocument returns the first match.
constexpr std::array Documents = {
    RenderDocument{"requisition", true, makeRequisition, makeRequisitionSheet},
    RenderDocument{"menu-simple", false, makeSimpleMenu, makeSimpleMenuSheet},
    RenderDocument{"menu-colourful", false, makeColourfulMenu, nullptr},
    RenderDocument{"menu-illustrated", false, makeIllustratedMenu, nullptr},
};

QString documentNames()
{
    QStringList names;
    for (const RenderDocument& d : Documents)
        names << QString::fromLatin1(d.name);
    // The band-report names are appended so the usage message lists every name render accepts,
    // including those handed to runRenderReport.
    names << QStringLiteral("requisition-report") << QStringLiteral("menu-report") << QStringLiteral("events-report")
          << QStringLiteral("dishes-report") << QStringLiteral("production-report")
          << QStringLiteral("products-report");
    return names.join(QStringLiteral(", "));
}

QString notProducedReason(NotProduced why)
{
    switch (why) {
    case NotProduced::EmptyRequisition:
        return QStringLiteral("the current requisition has no dish lines");
    case NotProduced::NothingMarked:
        return QStringLiteral("no dish type or dish is marked for the menu");
    case NotProduced::NotStarted:
        return QStringLiteral("the document could not be started");
    case NotProduced::TooFewTypes:
        return QStringLiteral("the menu with pictures needs at least two dish types");
    case NotProduced::TooFewColumns:
        return QStringLiteral("the menu settings leave fewer than two columns");
    case NotProduced::None:
        break;
    }
    // Reached for NotProduced::None, which renderSheet passes on when a maker reports success but
    // the session was never finished.
    return QStringLiteral("the settings make no document");
}

// Keeps the finished document for the caller to write.
class KeepingSession final : public WordSession
{
public:
    // Always succeeds, so here a decorated menu is never refused as NotStarted.
    bool startWord() override { return true; }
    void finishWordDocument(std::shared_ptr<WordDocument> finished, const QString&) override
    {
        document = std::move(finished);
    }
    // Stays null until finishWordDocument runs; renderWord treats null as no document made.
    std::shared_ptr<WordDocument> document;
};

// The spreadsheet primitives of the office layer; the finished workbook gets the page set-up the
// finish gives it and stays with the session.
class KeepingSheetSession final : public SheetSession
{
public:
    explicit KeepingSheetSession(Office& office) : m_office(office) {}
    bool startExcel() override { return true; }
    Office& office() override { return m_office; }
    void finishWorkbook(const QString&, int) override
    {
        // Top and bottom share the margin computed from the base. The right margin is a fixed
        // constant, and the left margin is not touched.
        const int margin = Office::excelPageMargin(excelMarginBase);
        PageSetup& setup = m_office.activeSheet().pageSetup();
        setup.TopMargin = margin;
        setup.BottomMargin = margin;
        setup.RightMargin = Office::kExcelRightMargin;
        finished = true;
    }
    // Overwritten by renderSheet with the folder's ExcelMarginBase before any maker runs, so 56
    // applies only to sessions built elsewhere.
    int excelMarginBase = 56;
    // renderSheet saves only when this is set, so a maker that returns without finishing writes no
    // file.
    bool finished = false;

private:
    Office& m_office;
};

// What the command line of render asks for.
struct RenderOptions
{
    QStringList words; // DOC DATADIR OUT
    std::optional<QDate> today;
    std::optional<int> langIndex;
    std::optional<QString> style; // --style: a preset, a style saved in DATADIR or a style file
};

// Reads the options and the three words; on a usage fault prints why and returns nullopt.
std::optional<RenderOptions> parseRenderOptions(const QStringList& args, Context& ctx)
{
    RenderOptions opts;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString name = arg, value;
        // Only arguments starting with two dashes are options; "-x" counts as one of the three
        // words.
        const bool option = arg.startsWith(QLatin1String("--"));
        // The name ends at the first '=' and the value is all that follows, so "--style=a=b" has
        // the value "a=b".
        if (option && arg.contains(QLatin1Char('='))) {
            name = arg.section(QLatin1Char('='), 0, 0);
            value = arg.section(QLatin1Char('='), 1);
        } else if (option && (arg == QLatin1String("--today") || arg == QLatin1String("--lang") ||
                              arg == QLatin1String("--style"))) {
            // A valued option given as the last argument has nothing to take.
            if (i + 1 == args.size()) {
                usageError(ctx, QStringLiteral("%1 needs a value").arg(arg));
                return std::nullopt;
            }
            value = args.at(++i);
        }
        // A later occurrence of the same option replaces the earlier one.
        if (name == QLatin1String("--today")) {
            const QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) {
                usageError(ctx, QStringLiteral("--today wants a date YYYY-MM-DD, not \"%1\"").arg(value));
                return std::nullopt;
            }
            opts.today = d;
        } else if (name == QLatin1String("--lang")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            // The index must be known to languageInfo. The message lists the indexes of the
            // built-in languages.
            if (!ok || !languageInfo(n)) {
                QStringList known;
                for (const LanguageInfo& l : builtInLanguages())
                    known << QString::number(l.index);
                usageError(ctx, QStringLiteral("--lang wants a language index (%1), not \"%2\"")
                                    .arg(known.join(QStringLiteral(", ")), value));
                return std::nullopt;
            }
            opts.langIndex = n;
        } else if (name == QLatin1String("--style")) {
            // A blank value is refused; a non-blank value is kept untrimmed.
            if (value.trimmed().isEmpty()) {
                usageError(ctx, QStringLiteral("--style wants a style name (see pavrel-data styles) or a style file"));
                return std::nullopt;
            }
            opts.style = value;
        } else if (option) {
            usageError(ctx, QStringLiteral("unknown option %1").arg(arg));
            return std::nullopt;
        } else {
            opts.words << arg;
        }
    }
    // The word count is checked only after all options are read, so options may come before,
    // between or after the words.
    if (opts.words.size() != 3) {
        usageError(ctx, QStringLiteral("expected DOC DATADIR OUT"));
        return std::nullopt;
    }
    return opts;
}

const RenderDocument* findDocument(const QString& name)
{
    // Exact, case-sensitive match. The pointer returned points into the static table, so it stays
    // valid.
    for (const RenderDocument& d : Documents)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

// The language of the texts and the report font, as the window takes them at start.
void applyRenderLanguage(AppData& data, const RenderOptions& opts, Language& language, UiPort& port)
{
    NoControls controls;
    // A --lang index drops the language file named in the settings, so that file is used only
    // together with the settings' own index.
    QString langFile = opts.langIndex ? QString() : data.cfg.LangFile;
    language.ApplyLanguage(opts.langIndex.value_or(data.cfg.LangIndex), langFile, data.ProgramDir, port, controls);
    // The report font as the window takes it: the family at ReportFontIndex of this system's list.
    const QStringList families = QFontDatabase::families();
    // For example, an index of 3 on a system listing two families falls back to the fixed name,
    // and so does a negative index.
    if (data.cfg.ReportFontIndex >= 0 && data.cfg.ReportFontIndex < families.size())
        data.cfg.ReportFontName = families.at(data.cfg.ReportFontIndex);
    else
        data.cfg.ReportFontName = QStringLiteral("MS Sans Serif");
}

// A made document as written to its file, or why none was made.
struct RenderedFile
{
    std::optional<NotProduced> refused; // set when no document was made
    // False when a document was made but saving failed; error then holds the reason.
    bool written = false;
    // The page count of the saved document, printed on success.
    int pages = 0;
    QString error;
};

RenderedFile renderSheet(const RenderDocument& doc, RenderInput& input, UiPort& port, const QString& out, bool pdf)
{
    // The Office gets the system clock and a windowless output port, while the requisition sheet
    // builds its own TodayClock for its title.
    SystemClock clock;
    OutputPort noWindow;
    Office office(OfficeEnv{input.data, port, input.texts, clock, noWindow});
    KeepingSheetSession session(office);
    // Set before the maker runs because finishWorkbook, called inside the maker, reads it.
    session.excelMarginBase = input.data.cfg.ExcelMarginBase;
    const DocumentOutcome outcome = doc.sheet(session, input);
    RenderedFile file;
    if (!outcome.produced() || !session.finished) {
        // If the maker reported success but never finished the workbook, refused holds
        // NotProduced::None and the generic reason is printed.
        file.refused = outcome.notProduced;
        return file;
    }
    const Workbook& book = office.activeWorkbook();
    // PDF goes through saveAsPdf with the title; any other suffix uses the workbook's own format.
    // Pages are counted after either save.
    file.written = pdf ? saveAsPdf(book, out, outcome.title, &file.error) : book.saveNative(out, &file.error);
    file.pages = book.pageCount();
    return file;
}

RenderedFile renderWord(const RenderDocument& doc, RenderInput& input, const QString& out, bool pdf)
{
    KeepingSession session;
    const DocumentOutcome outcome = doc.word(session, input);
    RenderedFile file;
    // A produced outcome without a kept document is still reported as a refusal.
    if (!outcome.produced() || !session.document) {
        file.refused = outcome.notProduced;
        return file;
    }
    file.written = pdf ? session.document->savePdf(out, &file.error) : session.document->saveNative(out, &file.error);
    file.pages = session.document->pageCount();
    return file;
}

// --style NAME: a preset by its name, then a style the user saved in the program folder, then a
// style file. On failure prints why, sets `code` and returns nullopt.
std::optional<MenuStyle> resolveStyle(const QString& name, const QString& dataDir, Context& ctx, int* code)
{
    // The search order means a preset wins over a saved style of the same name, and a saved style
    // wins over a file path.
    if (const MenuStyle* preset = findMenuStylePreset(name))
        return *preset;
    QString error;
    // A read error here does not stop the search. It is printed only if no style matches at all.
    for (const MenuStyle& saved : readSavedMenuStyles(dataDir, &error))
        if (saved.name.compare(name, Qt::CaseInsensitive) == 0)
            return saved;
    if (QFileInfo(name).isFile()) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            ctx.err << ctx.commandName << ": cannot read " << name << ": " << file.errorString() << Qt::endl;
            *code = ExitNoInput;
            return std::nullopt;
        }
        // At most 1,048,576 bytes are read, so a longer file is parsed from its first mebibyte
        // only.
        std::optional<MenuStyle> style = menuStyleFromBytes(file.read(1024 * 1024), &error);
        // On a parse failure the empty optional is still returned, now with the code set to
        // ExitDamaged.
        if (!style) {
            ctx.err << ctx.commandName << ": " << name << ": " << error << Qt::endl;
            *code = ExitDamaged;
        }
        return style;
    }
    QStringList ids;
    // The message lists the preset ids, then points to the saved-style folder and the style-file
    // option.
    for (const MenuStyle& p : menuStylePresets())
        ids << p.id;
    ctx.err << ctx.commandName << ": no menu style \"" << name << "\" (" << ids.join(QStringLiteral(", "))
            << ", a style saved in " << dataDir << " or a style file)" << Qt::endl;
    if (!error.isEmpty())
        ctx.err << ctx.commandName << ": " << error << Qt::endl;
    *code = ExitUsage;
    return std::nullopt;
}

bool isMenuDocument(const RenderDocument& doc)
{
    // Matches the three menu entries of the table by their "menu-" prefix; --style is accepted
    // only for these.
    return QLatin1String(doc.name).startsWith(QLatin1String("menu-"));
}

} // namespace

int runStyles(const QStringList& args, Context& ctx)
{
    std::optional<int> langIndex;
    QString dataDir;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Accepts "--lang N" and "--lang=N". "--lang" as the last argument yields an empty value,
        // which toInt refuses.
        if (arg == QLatin1String("--lang") || arg.startsWith(QLatin1String("--lang="))) {
            const QString value = arg.contains(QLatin1Char('=')) ? arg.section(QLatin1Char('='), 1)
                                  : i + 1 < args.size()          ? args.at(++i)
                                                                 : QString();
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || !languageInfo(n))
                return usageError(ctx, QStringLiteral("--lang wants a language index, not \"%1\"").arg(value));
            langIndex = n;
        } else if (arg.startsWith(QLatin1String("--")) || !dataDir.isEmpty()) {
            return usageError(ctx, QStringLiteral("expected [DATADIR] [--lang N]"));
        } else {
            dataDir = arg;
        }
    }
    ConsolePort port(ctx);
    NoControls controls;
    Language language;
    QString noFile;
    // The language is applied with no language file and no folder, and with index 0 when --lang is
    // absent; here it only translates the preset display names.
    language.ApplyLanguage(langIndex.value_or(0), noFile, QString(), port, controls);
    for (const MenuStyle& p : menuStylePresets())
        ctx.out << p.id << '\t' << p.displayName(language) << Qt::endl;
    if (dataDir.isEmpty())
        return ExitOk;
    QString error;
    const QList<MenuStyle> saved = readSavedMenuStyles(dataDir, &error);
    // When reading saved styles fails, the presets have already been printed and the command still
    // ends with ExitDamaged.
    if (!error.isEmpty()) {
        ctx.err << ctx.commandName << ": " << error << Qt::endl;
        return ExitDamaged;
    }
    // Saved styles are listed by name under the fixed tag "saved" instead of an id.
    for (const MenuStyle& s : saved)
        ctx.out << "saved\t" << s.name << Qt::endl;
    return ExitOk;
}

int runRender(const QStringList& args, Context& ctx)
{
    // The band reports have their own options and producers.
    for (const QString& arg : args)
        if (!arg.startsWith(QLatin1String("--")) && isReportDocument(arg))
            return runRenderReport(args, ctx);
    // Past the hand-over loop, the first word is either a document of the table or an unknown
    // name.
    const std::optional<RenderOptions> opts = parseRenderOptions(args, ctx);
    if (!opts)
        return ExitUsage;
    const QStringList& words = opts->words;
    const RenderDocument* doc = findDocument(words.at(0));
    if (!doc)
        return usageError(ctx, QStringLiteral("unknown document \"%1\" (%2)").arg(words.at(0), documentNames()));
    const QString dataDir = words.at(1);
    const QString out = words.at(2);
    // The suffix is lowercased, so "OUT.PDF" counts as PDF.
    const QString suffix = QFileInfo(out).suffix().toLower();
    QStringList formats;
    if (doc->word)
        formats << QStringLiteral("docx");
    if (doc->sheet)
        formats << QStringLiteral("xlsx");
    // PDF is always offered. When the document has a word maker, the PDF comes from the word
    // processor.
    formats << QStringLiteral("pdf");
    if (!formats.contains(suffix))
        return usageError(
            ctx,
            QStringLiteral("%1 is made as .%2, not \"%3\"").arg(words.at(0), formats.join(QStringLiteral(", .")), out));
    const bool pdf = suffix == QLatin1String("pdf");
    // Example: requisition with out.pdf has a word maker, so asSheet is false; with out.xlsx it is
    // true.
    const bool asSheet = suffix == QLatin1String("xlsx") || (pdf && !doc->word);
    // The folder is checked before the style is looked up, since resolveStyle reads saved styles
    // from it.
    if (!QFileInfo(dataDir).isDir()) {
        ctx.err << ctx.commandName << ": " << dataDir << " is not a folder" << Qt::endl;
        return ExitNoInput;
    }
    if (opts->style && !isMenuDocument(*doc))
        return usageError(ctx, QStringLiteral("--style is for the menus, not %1").arg(words.at(0)));
    std::optional<MenuStyle> style;
    int styleCode = ExitOk;
    // The assignment inside the condition keeps the resolved style. On failure resolveStyle has
    // already set styleCode, which is returned.
    if (opts->style && !(style = resolveStyle(*opts->style, dataDir, ctx, &styleCode)))
        return styleCode;

    // The application object stays alive until this function returns, across loading, rendering
    // and saving.
    const std::unique_ptr<QGuiApplication> app = guiForDocuments();

    AppData data;
    data.setProgramDir(QDir(dataDir).absolutePath());
    // Only the requisition reads the current requisition; the menus read the catalogue. A missing
    // file fails the run.
    const FolderReads reads = doc->needsRequisition ? FolderReads::Requisition : FolderReads::Catalogue;
    if (const int code = loadFolder(ctx, data, reads, WhenMissing::Fail); code != ExitOk)
        return code;

    // Applied after loading so the style overrides the folder's menu settings, in memory only.
    if (style)
        applyMenuStyle(*style, data.cfg);
    ConsolePort port(ctx);
    Language language;
    applyRenderLanguage(data, *opts, language, port);
    const UserLocale locale = UserLocale::fromSystem();
    // Without --today the date is read once here and used for every date in the run.
    RenderInput input{data, language, locale, opts->today.value_or(QDate::currentDate())};
    // The menu dates are settled after today is fixed and before any maker runs.
    startUpMenuDates(data.cfg, input.today); // as the window settles them at start
    const RenderedFile file = asSheet ? renderSheet(*doc, input, port, out, pdf) : renderWord(*doc, input, out, pdf);
    // A refusal is checked before a write failure, since a refused document has no file to report.
    if (file.refused) {
        ctx.err << ctx.commandName << ": no document: " << notProducedReason(*file.refused) << "; " << out
                << " not written" << Qt::endl;
        return ExitNotProduced;
    }
    if (!file.written) {
        ctx.err << ctx.commandName << ": cannot write " << out << ": " << file.error << Qt::endl;
        return ExitCantCreate;
    }
    ctx.out << out << ": " << file.pages << " page(s)" << Qt::endl;
    return ExitOk;
}

} // namespace pavrel::tools
