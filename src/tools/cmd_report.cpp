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

struct ReportKind
{
    const char* name;
    FolderReads reads;
    BuiltinReport tmpl;
};

constexpr std::array ReportKinds = {
    ReportKind{"requisition-report", FolderReads::Requisition, BuiltinReport::MT},
    ReportKind{"menu-report", FolderReads::Catalogue, BuiltinReport::MenuF},
    ReportKind{"events-report", FolderReads::History, BuiltinReport::MT3},
    ReportKind{"dishes-report", FolderReads::History, BuiltinReport::MTBl3},
    ReportKind{"production-report", FolderReads::Requisition, BuiltinReport::SpisProd},
    ReportKind{"products-report", FolderReads::History, BuiltinReport::SpisProd},
};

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
    return {};
}

std::optional<QDate> dateOption(const QString& value)
{
    const QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

bool isReportDocument(const QString& name)
{
    return findKind(name) != nullptr;
}

int runRenderReport(const QStringList& args, Context& ctx)
{
    QStringList words;
    std::optional<QDate> today, from, to;
    std::optional<int> langIndex;
    QString templateFile;
    bool all = false;
    static const QStringList valued = {QStringLiteral("--today"), QStringLiteral("--lang"), QStringLiteral("--from"),
                                       QStringLiteral("--to"), QStringLiteral("--template")};
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString name = arg, value;
        const bool option = arg.startsWith(QLatin1String("--"));
        if (option && arg.contains(QLatin1Char('='))) {
            name = arg.section(QLatin1Char('='), 0, 0);
            value = arg.section(QLatin1Char('='), 1);
        } else if (option && valued.contains(arg)) {
            if (i + 1 == args.size())
                return usageError(ctx, QStringLiteral("%1 needs a value").arg(arg));
            value = args.at(++i);
        }
        if (name == QLatin1String("--today") || name == QLatin1String("--from") || name == QLatin1String("--to")) {
            const std::optional<QDate> d = dateOption(value);
            if (!d)
                return usageError(ctx, QStringLiteral("%1 wants a date YYYY-MM-DD, not \"%2\"").arg(name, value));
            (name == QLatin1String("--today") ? today : name == QLatin1String("--from") ? from : to) = d;
        } else if (name == QLatin1String("--lang")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || !languageInfo(n))
                return usageError(ctx, QStringLiteral("--lang wants a language index, not \"%1\"").arg(value));
            langIndex = n;
        } else if (name == QLatin1String("--template")) {
            templateFile = value;
        } else if (name == QLatin1String("--all") && value.isEmpty()) {
            all = true;
        } else if (option) {
            return usageError(ctx, QStringLiteral("unknown option %1").arg(arg));
        } else {
            words << arg;
        }
    }
    if (words.size() != 3)
        return usageError(ctx, QStringLiteral("expected DOC DATADIR OUT"));
    const ReportKind* kind = findKind(words.at(0));
    if (!kind)
        return usageError(ctx, QStringLiteral("unknown report \"%1\" (%2)").arg(words.at(0), kindNames()));
    const QString dataDir = words.at(1);
    const QString out = words.at(2);
    const bool production = kind->tmpl == BuiltinReport::SpisProd;
    const QString suffix = QFileInfo(out).suffix().toLower();
    const bool asSheet = production && suffix == QLatin1String("xlsx");
    if (suffix != QLatin1String("pdf") && !asSheet)
        return usageError(
            ctx, QStringLiteral("%1 is made as %2, not \"%3\"")
                     .arg(words.at(0), production ? QStringLiteral(".pdf or .xlsx") : QStringLiteral(".pdf"), out));
    const bool history = kind->reads == FolderReads::History;
    if (history && (!from || !to))
        return usageError(ctx, QStringLiteral("%1 needs --from and --to").arg(words.at(0)));
    if (!history && (from || to || all))
        return usageError(ctx, QStringLiteral("--from, --to and --all belong to the history reports"));
    if (history && *to < *from)
        return usageError(ctx, QStringLiteral("--to is before --from"));
    if (!QFileInfo(dataDir).isDir()) {
        ctx.err << ctx.commandName << ": " << dataDir << " is not a folder" << Qt::endl;
        return ExitNoInput;
    }

    const std::unique_ptr<QGuiApplication> app = guiForDocuments();

    AppData data;
    data.setProgramDir(QDir(dataDir).absolutePath());
    if (const int code = loadFolder(ctx, data, kind->reads, WhenMissing::ReadEmpty); code != ExitOk)
        return code;

    report::ReportTemplate tmpl = builtinTemplate(kind->tmpl);
    if (!templateFile.isEmpty()) {
        const report::TemplateReadResult read = report::readTemplateFile(templateFile);
        if (!read.ok()) {
            ctx.err << ctx.commandName << ": " << templateFile << ": " << templateError(read) << Qt::endl;
            return read.error == report::TemplateError::CannotOpen || read.error == report::TemplateError::NotAFile
                       ? ExitNoInput
                       : ExitDamaged;
        }
        for (const QString& item : read.unsupported)
            ctx.err << ctx.commandName << ": " << templateFile << ": not carried out: " << item << Qt::endl;
        tmpl = read.report;
    } else if (QString* setting = templateSetting(data.cfg, kind->tmpl); setting && !setting->isEmpty()) {
        // The template file the settings name, as the program takes it at start-up.
        const report::TemplateReadResult read =
            report::readTemplateFile(resolveTemplatePath(*setting, data.ProgramDir));
        if (read.ok())
            tmpl = read.report;
    }

    ConsolePort port(ctx);
    NoControls controls;
    Language language;
    QString langFile = langIndex ? QString() : data.cfg.LangFile;
    language.ApplyLanguage(langIndex.value_or(data.cfg.LangIndex), langFile, data.ProgramDir, port, controls);
    const UserLocale locale = UserLocale::fromSystem();
    if (data.cfg.ReportFontName.isEmpty())
        data.cfg.ReportFontName = QStringLiteral("MS Sans Serif");
    const QString font = reportFontName(data.cfg);

    ReportOutcome outcome;
    QList<AListMTy> reportList;
    const auto historyInput = [&] {
        return HistoryReportInput{data.MtyList,
                                  toDateTimeReal(QDateTime(*from, QTime(0, 0))),
                                  toDateTimeReal(QDateTime(*to, QTime(23, 59, 59, 999))),
                                  all,
                                  data.cfg,
                                  language,
                                  locale,
                                  font};
    };
    if (production) {
        const ProductionDocument doc =
            history
                ? periodProduction(historyInput(), data.TipList)
                : currentProduction(data, printFieldsOf(data.CurMty, today.value_or(QDate::currentDate())), language);
        if (asSheet) {
            if (!doc.produced()) {
                ctx.err << ctx.commandName << ": no report: " << noReportReason(doc.skipped) << "; " << out
                        << " not written" << Qt::endl;
                return ExitNotProduced;
            }
            auto book = std::make_shared<Workbook>();
            writeProductionSheet(book->ActiveSheet(), doc, language, locale, font);
            PageSetup& setup = book->ActiveSheet().pageSetup();
            setup.TopMargin = setup.BottomMargin = Office::ExcelPageMargin(data.cfg.ExcelMarginBase);
            setup.RightMargin = Office::kExcelRightMargin;
            QString error;
            if (!book->saveNative(out, &error)) {
                ctx.err << ctx.commandName << ": cannot write " << out << ": " << error << Qt::endl;
                return ExitCantCreate;
            }
            ctx.out << out << ": " << book->pageCount() << " page(s)" << Qt::endl;
            return ExitOk;
        }
        outcome = makeProductionReport({doc, data.cfg, language, locale, font}, tmpl);
    } else if (kind->tmpl == BuiltinReport::MT) {
        outcome = makeRequisitionReport(
            {data, printFieldsOf(data.CurMty, today.value_or(QDate::currentDate())), tmpl, language, locale, font});
    } else if (kind->tmpl == BuiltinReport::MenuF) {
        outcome = makeMenuReport({data, tmpl, language, locale, font});
    } else {
        const HistoryReportInput in = historyInput();
        outcome = kind->tmpl == BuiltinReport::MT3 ? makeEventsReport(in, tmpl, reportList)
                                                   : makeDishesReport(in, data.cfg.isServerMode(), tmpl, reportList);
    }
    if (!outcome.produced()) {
        ctx.err << ctx.commandName << ": no report: " << noReportReason(outcome.skipped) << "; " << out
                << " not written" << Qt::endl;
        return ExitNotProduced;
    }
    for (const QString& warning : outcome.report->warnings)
        ctx.err << ctx.commandName << ": " << warning << Qt::endl;
    QString error;
    if (!outcome.report->writePdf(out, &error)) {
        ctx.err << ctx.commandName << ": cannot write " << out << ": " << error << Qt::endl;
        return ExitCantCreate;
    }
    ctx.out << out << ": " << outcome.report->pageCount() << " page(s)" << Qt::endl;
    return ExitOk;
}

} // namespace pavrel::tools
