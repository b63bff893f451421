// render (band reports): the requisition report, the self-designed menu, the two history
// reports and the production sheet with its purchase list (of the current requisition or of a
// period) as PDF, the last also as XLSX, made from the data files of a program folder with the
// same producers as the window.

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
#include "output/documents/productionxls.h"
#include "output/office/office.h"
#include "output/reports/historyreports.h"
#include "output/reports/menureport.h"
#include "output/reports/productionreport.h"
#include "output/reports/reporttemplates.h"
#include "output/reports/requisitionreport.h"
#include "output/sheet/workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <array>
#include <memory>

namespace pavrel::tools {

namespace {

// One band report: its command name, which data files loadFolder reads, and its built-in template.
struct ReportKind
{
    const char* name;
    FolderReads reads;
    BuiltinReport tmpl;
};

// production-report and products-report share the SpisProd template. They differ only in reading
// the current requisition or the history, so only the latter needs --from and --to.
constexpr std::array ReportKinds = {
    ReportKind{"requisition-report", FolderReads::Requisition, BuiltinReport::MT},
    ReportKind{"menu-report", FolderReads::Catalogue, BuiltinReport::MenuF},
    ReportKind{"events-report", FolderReads::History, BuiltinReport::MT3},
    ReportKind{"dishes-report", FolderReads::History, BuiltinReport::MTBl3},
    ReportKind{"production-report", FolderReads::Requisition, BuiltinReport::SpisProd},
    ReportKind{"products-report", FolderReads::History, BuiltinReport::SpisProd},
};

// Exact, case-sensitive match. isReportDocument relies on it so runRender can hand these names
// over.
const ReportKind* findKind(const QString& name)
{
    for (const ReportKind& k : ReportKinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

QString kindNames()
{
    QStringList names;
    for (const ReportKind& k : ReportKinds)
        names << QString::fromLatin1(k.name);
    return names.join(QStringLiteral(", "));
}

QString templateError(const report::TemplateReadResult& read)
{
    switch (read.error) {
    case report::TemplateError::None:
        break;
    case report::TemplateError::CannotOpen:
        return QStringLiteral("cannot be opened");
    case report::TemplateError::NotAFile:
        return QStringLiteral("is not a plain file");
    case report::TemplateError::TooLarge:
        return QStringLiteral("is too large, or one of its values is");
    case report::TemplateError::BadXml:
        return QStringLiteral("is damaged at line %1, column %2: %3").arg(read.line).arg(read.column).arg(read.detail);
    case report::TemplateError::NotATemplate:
        return QStringLiteral("is not a report template");
    case report::TemplateError::TooManyObjects:
        return QStringLiteral("holds too many objects");
    case report::TemplateError::TooDeep:
        return QStringLiteral("nests its elements too deeply");
    }
    // Empty text for None; chooseTemplate asks for a message only after a failed read.
    return {};
}

std::optional<QDate> dateOption(const QString& value)
{
    const QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    // Impossible days, and any layout other than YYYY-MM-DD, give nullopt.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// What the command line of a band report asks for.
struct ReportOptions
{
    QStringList words; // DOC DATADIR OUT
    std::optional<QDate> today, from, to;
    std::optional<int> langIndex;
    QString templateFile;
    bool all = false;
};

// Reads the options and the three words; on a usage fault prints why and returns nullopt.
std::optional<ReportOptions> parseReportOptions(const QStringList& args, Context& ctx)
{
    // These options take the next argument when given without '='. --all takes none.
    static const QStringList valued = {QStringLiteral("--today"), QStringLiteral("--lang"), QStringLiteral("--from"),
                                       QStringLiteral("--to"), QStringLiteral("--template")};
    ReportOptions opts;
    // Returns std::nullopt so each caller can return it straight as an empty ReportOptions.
    const auto fault = [&ctx](const QString& message) {
        usageError(ctx, message);
        return std::nullopt;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString name = arg, value;
        const bool option = arg.startsWith(QLatin1String("--"));
        // As in render, the name ends at the first '=' and the rest is the value.
        if (option && arg.contains(QLatin1Char('='))) {
            name = arg.section(QLatin1Char('='), 0, 0);
            value = arg.section(QLatin1Char('='), 1);
        } else if (option && valued.contains(arg)) {
            if (i + 1 == args.size())
                return fault(QStringLiteral("%1 needs a value").arg(arg));
            value = args.at(++i);
        }
        if (name == QLatin1String("--today") || name == QLatin1String("--from") || name == QLatin1String("--to")) {
            const std::optional<QDate> d = dateOption(value);
            if (!d)
                return fault(QStringLiteral("%1 wants a date YYYY-MM-DD, not \"%2\"").arg(name, value));
            (name == QLatin1String("--today") ? opts.today : name == QLatin1String("--from") ? opts.from : opts.to) = d;
        } else if (name == QLatin1String("--lang")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || !languageInfo(n))
                return fault(QStringLiteral("--lang wants a language index, not \"%1\"").arg(value));
            opts.langIndex = n;
        } else if (name == QLatin1String("--template")) {
            // An empty "--template=" leaves the file unset, so the settings' template or the
            // built-in one is used.
            opts.templateFile = value;
        } else if (name == QLatin1String("--all") && value.isEmpty()) {
            opts.all = true;
        } else if (option) {
            return fault(QStringLiteral("unknown option %1").arg(arg));
        } else {
            opts.words << arg;
        }
    }
    // The word count is checked after every option is read, so options may sit anywhere among the
    // words.
    if (opts.words.size() != 3)
        return fault(QStringLiteral("expected DOC DATADIR OUT"));
    return opts;
}

// The options a report of this kind may not take or must have; an empty text when they fit.
QString misfitOptions(const ReportOptions& opts, const ReportKind& kind, bool asSheet)
{
    const QString& doc = opts.words.at(0);
    const QString& out = opts.words.at(2);
    const bool production = kind.tmpl == BuiltinReport::SpisProd;
    // asSheet is true only for a production report written as .xlsx, so any other non-PDF suffix
    // is refused here. For example, menu-report with out.xlsx fails with ".pdf".
    if (QFileInfo(out).suffix().toLower() != QLatin1String("pdf") && !asSheet)
        return QStringLiteral("%1 is made as %2, not \"%3\"")
            .arg(doc, production ? QStringLiteral(".pdf or .xlsx") : QStringLiteral(".pdf"), out);
    const bool history = kind.reads == FolderReads::History;
    // A history report needs both ends of the period, and other reports may not take either end or
    // --all.
    if (history && (!opts.from || !opts.to))
        return QStringLiteral("%1 needs --from and --to").arg(doc);
    if (!history && (opts.from || opts.to || opts.all))
        return QStringLiteral("--from, --to and --all belong to the history reports");
    // Both dates are known to be set at this point. Equal dates are accepted and give a one-day
    // period.
    if (history && *opts.to < *opts.from)
        return QStringLiteral("--to is before --from");
    return {};
}

// The template the report is laid out by: the --template file, else the file the settings name
// (as the program takes it at start-up), else the built-in one. A --template file that cannot
// be used prints why and gives its exit code; ExitOk otherwise.
int chooseTemplate(Context& ctx, const ReportOptions& opts, AppData& data, const ReportKind& kind,
                   report::ReportTemplate& tmpl)
{
    // Starts from the built-in template, so every path below that does not replace it leaves a
    // usable one.
    tmpl = builtinTemplate(kind.tmpl);
    if (!opts.templateFile.isEmpty()) {
        const report::TemplateReadResult read = report::readTemplateFile(opts.templateFile);
        if (!read.ok()) {
            ctx.err << ctx.commandName << ": " << opts.templateFile << ": " << templateError(read) << Qt::endl;
            // Open and file-type errors count as missing input; every other template error counts
            // as damaged data.
            return read.error == report::TemplateError::CannotOpen || read.error == report::TemplateError::NotAFile
                       ? ExitNoInput
                       : ExitDamaged;
        }
        // Parts of the template that are not carried out only produce warnings, and the template
        // is still used.
        for (const QString& item : read.unsupported)
            ctx.err << ctx.commandName << ": " << opts.templateFile << ": not carried out: " << item << Qt::endl;
        tmpl = read.report;
    } else if (QString* setting = templateSetting(data.cfg, kind.tmpl); setting && !setting->isEmpty()) {
        const report::TemplateReadResult read =
            report::readTemplateFile(resolveTemplatePath(*setting, data.ProgramDir));
        if (read.ok())
            tmpl = read.report;
    }
    return ExitOk;
}

int notWritten(Context& ctx, const QString& out, NoReport skipped)
{
    // Used by both the workbook path and the PDF path, so a skipped report reads the same either
    // way.
    ctx.err << ctx.commandName << ": no report: " << noReportReason(skipped) << "; " << out << " not written"
            << Qt::endl;
    return ExitNotProduced;
}

// The production sheet as a workbook, with the page set-up the window's finish gives it.
int writeProductionWorkbook(Context& ctx, const ProductionDocument& doc, const AppData& data, const TextSource& texts,
                            const UserLocale& locale, const QString& font, const QString& out)
{
    // A skipped production document ends with ExitNotProduced before any workbook is made.
    if (!doc.produced())
        return notWritten(ctx, out, doc.skipped);
    auto book = std::make_shared<Workbook>();
    writeProductionSheet(book->activeSheet(), doc, texts, locale, font);
    PageSetup& setup = book->activeSheet().pageSetup();
    // The margins match KeepingSheetSession in render: top and bottom come from ExcelMarginBase,
    // and the right margin is the fixed constant.
    setup.TopMargin = setup.BottomMargin = Office::excelPageMargin(data.cfg.ExcelMarginBase);
    setup.RightMargin = Office::kExcelRightMargin;
    QString error;
    if (!book->saveNative(out, &error)) {
        ctx.err << ctx.commandName << ": cannot write " << out << ": " << error << Qt::endl;
        return ExitCantCreate;
    }
    ctx.out << out << ": " << book->pageCount() << " page(s)" << Qt::endl;
    return ExitOk;
}

} // namespace

bool isReportDocument(const QString& name)
{
    return findKind(name) != nullptr;
}

int runRenderReport(const QStringList& args, Context& ctx)
{
    const std::optional<ReportOptions> opts = parseReportOptions(args, ctx);
    if (!opts)
        return ExitUsage;
    const QStringList& words = opts->words;
    const ReportKind* kind = findKind(words.at(0));
    if (!kind)
        return usageError(ctx, QStringLiteral("unknown report \"%1\" (%2)").arg(words.at(0), kindNames()));
    const QString dataDir = words.at(1);
    const QString out = words.at(2);
    const bool production = kind->tmpl == BuiltinReport::SpisProd;
    // Only the production reports can be workbooks, and only when the output ends in .xlsx.
    const bool asSheet = production && QFileInfo(out).suffix().toLower() == QLatin1String("xlsx");
    if (const QString misfit = misfitOptions(*opts, *kind, asSheet); !misfit.isEmpty())
        return usageError(ctx, misfit);
    const bool history = kind->reads == FolderReads::History;
    if (!QFileInfo(dataDir).isDir()) {
        ctx.err << ctx.commandName << ": " << dataDir << " is not a folder" << Qt::endl;
        return ExitNoInput;
    }

    const std::unique_ptr<QGuiApplication> app = guiForDocuments();

    AppData data;
    data.setProgramDir(QDir(dataDir).absolutePath());
    // Unlike render, missing data files are read as empty, so an empty folder still reaches the
    // producer, which may refuse it.
    if (const int code = loadFolder(ctx, data, kind->reads, WhenMissing::ReadEmpty); code != ExitOk)
        return code;
    report::ReportTemplate tmpl;
    // A template error stops the run after loading and before the language and font are set.
    if (const int code = chooseTemplate(ctx, *opts, data, *kind, tmpl); code != ExitOk)
        return code;

    ConsolePort port(ctx);
    NoControls controls;
    Language language;
    // As in render, a --lang index drops the language file named in the settings.
    QString langFile = opts->langIndex ? QString() : data.cfg.LangFile;
    language.ApplyLanguage(opts->langIndex.value_or(data.cfg.LangIndex), langFile, data.ProgramDir, port, controls);
    // The chosen language is the active one: names sort by its rules.
    data.cfg.LangIndex = opts->langIndex.value_or(data.cfg.LangIndex);
    const UserLocale locale = UserLocale::fromSystem();
    // Here the font comes from the stored name, with the fixed name filling in only when it is
    // blank, rather than from the font index.
    if (data.cfg.ReportFontName.isEmpty())
        data.cfg.ReportFontName = QStringLiteral("MS Sans Serif");
    const QString font = reportFontName(data.cfg);
    const QDate today = opts->today.value_or(QDate::currentDate());

    ReportOutcome outcome;
    QList<AListMTy> reportList;
    // Called only for history reports, where misfitOptions has made sure --from and --to exist.
    // The period runs from midnight on --from to the last millisecond of --to.
    const auto historyInput = [&] {
        return HistoryReportInput{data.history.mtyList(),
                                  toDateTimeReal(QDateTime(*opts->from, QTime(0, 0))),
                                  toDateTimeReal(QDateTime(*opts->to, QTime(23, 59, 59, 999))),
                                  opts->all,
                                  data.cfg,
                                  language,
                                  locale,
                                  font};
    };
    if (production) {
        const ProductionDocument doc =
            history ? periodProduction(historyInput(), data.catalogue.tipList())
                    : currentProduction(data, orderDetailsOf(data.current.curMty(), today), language);
        // The workbook path returns here, so the PDF steps below serve every other case.
        if (asSheet)
            return writeProductionWorkbook(ctx, doc, data, language, locale, font, out);
        outcome = makeProductionReport({doc, data.cfg, language, locale, font}, tmpl);
    } else if (kind->tmpl == BuiltinReport::MT) {
        outcome =
            makeRequisitionReport({data, orderDetailsOf(data.current.curMty(), today), tmpl, language, locale, font});
    } else if (kind->tmpl == BuiltinReport::MenuF) {
        outcome = makeMenuReport({data, tmpl, language, locale, font});
    } else {
        const HistoryReportInput in = historyInput();
        // Both history reports fill reportList; the dishes report is also told whether the
        // settings are in server mode.
        outcome = kind->tmpl == BuiltinReport::MT3 ? makeEventsReport(in, tmpl, reportList)
                                                   : makeDishesReport(in, data.cfg.isServerMode(), tmpl, reportList);
    }
    if (!outcome.produced())
        return notWritten(ctx, out, outcome.skipped);
    // Producer warnings are printed before writing, even when the PDF is then written.
    for (const QString& warning : outcome.report->warnings)
        ctx.err << ctx.commandName << ": " << warning << Qt::endl;
    QString error;
    if (!outcome.report->writePdf(out, &error)) {
        ctx.err << ctx.commandName << ": cannot write " << out << ": " << error << Qt::endl;
        return ExitCantCreate;
    }
    // The page count is printed only after the PDF has been written successfully.
    ctx.out << out << ": " << outcome.report->pageCount() << " page(s)" << Qt::endl;
    return ExitOk;
}

} // namespace pavrel::tools
