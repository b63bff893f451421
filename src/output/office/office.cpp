/*
 * Sits between the document writers and the output side: it checks the documents folder, keeps the
 * active workbook, writes styled cells and finishes documents by saving and opening them, printing
 * them, or showing them in the program's own preview. Starting Word or Excel here launches
 * nothing; it only proves the documents folder can be written. Each finish first resets m_last,
 * the record of what happened, and FinishWordDocument and FinishWorkbook end with endOutput.
 * FinishWorkbook moves the workbook out, so the next activeWorkbook call starts an empty one.
 * Progress accumulates in m_progress and is shown truncated and clamped to 0–100.
 */
#include "output/office/office.h"

#include "common/environment.h"
#include "common/messages.h"
#include "common/textsource.h"
#include "common/uiport.h"
#include "data/appdata.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

// The height FinishWorkbook gives to rows 1 through the last written row when asked.
constexpr double kSetRowHeight = 12.75;
constexpr int kLastRowHeightColumn = 9; // "I"
// Longest title part of a file name, in characters.
constexpr int kTitleLength = 80;

QString padded(const QString& text)
{
    // Fifteen blanks on each side of the text.
    const QString blanks(15, QLatin1Char(' '));
    return blanks + text + blanks;
}

// A title as part of a file name: no folder separators or characters file systems refuse.
QString fileNamePart(const QString& title)
{
    // Control characters and refused characters become blanks, runs of blanks collapse, and the
    // result is cut to kTitleLength. Example: "..Menu: a/b." becomes "Menu a b". The result can be
    // empty.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    for (const QChar ch : title)
        out += (ch.unicode() < 0x20 || refused.contains(ch)) ? QChar(u' ') : ch;
    out = out.simplified().left(kTitleLength).trimmed();
    // No hidden files and no names that end in a dot.
    while (!out.isEmpty() && (out.front() == u'.' || out.front() == u' '))
        out.remove(0, 1);
    while (!out.isEmpty() && (out.back() == u'.' || out.back() == u' '))
        out.chop(1);
    return out;
}

} // namespace

Office::Office(OfficeEnv env) : m_env(env), m_output(&env.output)
{
}

Office::~Office() = default;

QString Office::documentsDir() const
{
    return QDir(m_env.data.ProgramDir).filePath(kDocumentsFolder);
}

bool Office::canWriteDocuments() const
{
    const QString dir = documentsDir();
    // Creates the folder when missing; a failure means nothing can be saved.
    if (!QDir().mkpath(dir))
        return false;
    // The probe file is removed when it goes out of scope.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".probe-XXXXXX")));
    return probe.open();
}

bool Office::StartWord()
{
    if (canWriteDocuments())
        return true;
    ShowNotice(m_env.ui, m_env.texts, m_env.texts.UiText(officetext::NeedWord), true);
    return false;
}

bool Office::StartExcel()
{
    if (canWriteDocuments())
        return true;
    ShowNotice(m_env.ui, m_env.texts, m_env.texts.UiText(officetext::NeedExcel), true);
    return false;
}

bool Office::NewWorkbook()
{
    // Replaces any workbook still held.
    m_workbook = std::make_shared<Workbook>();
    return true;
}

Workbook& Office::activeWorkbook()
{
    // Creates a workbook on first use, so cells can be written without NewWorkbook and after
    // FinishWorkbook has taken the old one.
    if (!m_workbook)
        NewWorkbook();
    return *m_workbook;
}

void Office::ExcelCellWrite(int row, int column, const QString& text, int size, int alignment, bool bold, bool wrap)
{
    Range cell = activeSheet().cells(row, column);
    cell.setValue(text);
    cell.setFontBold(bold);
    // A size of 0 is written as 1; every cell gets the report font and vertical centring.
    cell.setFontSize(size == 0 ? 1 : size);
    cell.setFontName(m_env.data.cfg.ReportFontName);
    cell.setHorizontalAlignment(alignment);
    cell.setWrapText(wrap);
    cell.setVerticalAlignment(xl::Center);
}

int Office::excelPageMargin(int excelMarginBase)
{
    // Example: base 60 gives trunc(7 × 6.5) = 45; a base of 67 or more gives 0; a base of −87 or
    // less hits the cap of 1000.
    const double margin = std::trunc((67.0 - double(excelMarginBase)) * 6.5);
    return margin < 0 ? 0 : int(std::min(margin, 1000.0));
}

QString Office::newDocumentPath(const QString& title, const QString& suffix) const
{
    // Falls back to the translated document name, then to a fixed name, when a title leaves
    // nothing usable.
    QString base = fileNamePart(title);
    if (base.isEmpty())
        base = fileNamePart(m_env.texts.UiText(officetext::Document));
    if (base.isEmpty())
        base = QStringLiteral("Pavrel");
    // The time is written to the minute with a dot, since a colon is refused in file names.
    base += QLatin1Char(' ') + m_env.clock.now().toString(QStringLiteral("yyyy-MM-dd HH.mm"));
    const QDir dir(documentsDir());
    QString path = dir.filePath(base + QLatin1Char('.') + suffix);
    // On a clash, " (2)", " (3)" and so on go before the suffix until the name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    return path;
}

void Office::showOnScreen(const std::shared_ptr<OfficeDocument>& document, const QString& title)
{
    m_last.shownOnScreen = true;
    QString error;
    const QString path = newDocumentPath(title, document->nativeSuffix());
    // A failed mkpath reports the folder as the error.
    if (!QDir().mkpath(documentsDir()))
        error = QDir::toNativeSeparators(documentsDir());
    // Returns only when the file is saved and an external program opened it; a failed save also
    // shows a notice, and both cases fall through to the preview.
    if (error.isEmpty() && document->saveNative(path, &error)) {
        m_last.savedPath = path;
        if (m_env.ui.openExternal(path))
            return;
    } else {
        ShowNotice(m_env.ui, m_env.texts, m_env.texts.UiText(officetext::NotSaved) + QStringLiteral(": ") + error,
                   true);
    }
    // No program for the file (or no file): our own window shows it, and can save it elsewhere.
    m_last.preview = true;
    m_output->showPreview(document, title);
}

void Office::explainMissingPrinter()
{
    // Warns only while the flag is set and clears it, so later missing printers pass silently.
    if (!PrinterWarningDue)
        return;
    PrinterWarningDue = false;
    m_env.ui.beep(Cue::Information); // whatever the sound setting says
    m_env.ui.messageBox(m_env.texts.UiText(officetext::Attention), padded(m_env.texts.UiText(officetext::NoPrinter)),
                        MsgButtons::Ok, 2);
}

void Office::printOrShow(const std::shared_ptr<OfficeDocument>& document, const PrintJob& job, const QString& title)
{
    m_last.printJob = job;
    QString error;
    m_last.printResult = m_output->print(*document, job, &error);
    // Only Printed returns here; NoPrinter and Failed both end in showOnScreen, which keeps
    // printJob and printResult in m_last.
    switch (m_last.printResult) {
    case PrintResult::Printed:
        return;
    case PrintResult::NoPrinter:
        explainMissingPrinter();
        break;
    case PrintResult::Failed:
        ShowNotice(m_env.ui, m_env.texts,
                   m_env.texts.UiText(officetext::NotPrinted) +
                       (error.isEmpty() ? QString() : QStringLiteral(": ") + error),
                   true);
        break;
    }
    // The document is not lost: it stays with the user as when showing it was asked for.
    showOnScreen(document, title);
}

void Office::endOutput()
{
    PlayBeep();
    m_output->progressEnd();
    m_output->setStatusText(m_env.texts.UiText(officetext::Ready));
}

void Office::FinishWordDocument(const std::shared_ptr<OfficeDocument>& document, const QString& title)
{
    m_last = FinishRecord{};
    const Settings& cfg = m_env.data.cfg;
    // A null document only ends the output.
    if (document) {
        if (cfg.ShowOnScreen) {
            showOnScreen(document, title);
        } else {
            PrintJob job;
            job.printer = cfg.PrinterName.trimmed();
            // A PrintCopies of 0 or less prints one copy.
            job.copies = std::max(1, int(cfg.PrintCopies));
            printOrShow(document, job, title);
        }
    }
    endOutput();
}

void Office::FinishWorkbook(bool setRowHeights, const QString& title, int currentRow)
{
    m_last = FinishRecord{};
    const Settings& cfg = m_env.data.cfg;
    Workbook& book = activeWorkbook();
    PageSetup& setup = book.activeSheet().pageSetup();
    // Top and bottom margins follow the configured base; the right margin is fixed.
    const int margin = excelPageMargin(cfg.ExcelMarginBase);
    setup.TopMargin = margin;
    setup.BottomMargin = margin;
    setup.RightMargin = kExcelRightMargin;
    // Rows 1 to currentRow across columns 1–9 get the fixed height; a currentRow below 1 leaves
    // heights alone.
    if (setRowHeights && currentRow >= 1)
        book.activeSheet().range(1, 1, currentRow, kLastRowHeightColumn).setRowHeight(kSetRowHeight);

    const std::shared_ptr<Workbook> document = std::move(m_workbook); // the application is released
    if (cfg.ShowOnScreen) {
        showOnScreen(document, title);
    } else {
        PrintJob job;
        job.printer = cfg.PrinterName.trimmed();
        job.copies = std::max(1, int(cfg.PrintCopies));
        printOrShow(document, job, title);
    }
    endOutput();
}

void Office::showOrPrintReport(std::shared_ptr<const OfficeDocument> report, const QString& title)
{
    m_last = FinishRecord{};
    PlayBeep();
    // A failed print goes straight to the preview without saving a file, and this path has no
    // endOutput, so progress and status text are left as they were.
    if (report) {
        bool preview = m_env.data.cfg.ShowOnScreen;
        if (!preview) {
            PrintJob job;
            job.printer = m_env.data.cfg.PrinterName.trimmed();
            job.copies = 1; // reports print one copy whatever PrintCopies says
            m_last.printJob = job;
            QString error;
            m_last.printResult = m_output->print(*report, job, &error);
            switch (m_last.printResult) {
            case PrintResult::Printed:
                break;
            case PrintResult::NoPrinter:
                explainMissingPrinter();
                preview = true;
                break;
            case PrintResult::Failed:
                ShowNotice(m_env.ui, m_env.texts,
                           m_env.texts.UiText(officetext::NotPrinted) +
                               (error.isEmpty() ? QString() : QStringLiteral(": ") + error),
                           true);
                preview = true;
                break;
            }
        }
        if (preview) {
            m_last.shownOnScreen = true;
            m_last.preview = true;
            m_output->showPreview(std::move(report), title);
        }
    }
    PlayBeep();
}

void Office::ProgressStart()
{
    m_progress = 0;
    m_output->progressStart();
}

void Office::ProgressStep()
{
    // Kept fractional and truncated only when shown. Example: a step size of 12.5 shows 12, 25,
    // 37, 50 and so on, with anything above 100 clamped.
    m_progress += ProgressStepSize;
    m_output->progressValue(int(std::clamp(std::trunc(m_progress), 0.0, 100.0)));
    m_output->refreshStatusLine();
}

void Office::setProgress(int percent)
{
    // Out-of-range values are clamped, so 150 shows as 100.
    m_output->progressValue(std::clamp(percent, 0, 100));
}

void Office::setStatusText(const QString& text)
{
    m_output->setStatusText(text);
}

void Office::PlayBeep()
{
    // Qualified so it calls the free function rather than this member.
    pavrel::PlayBeep(m_env.ui, m_env.data.cfg.SoundsOn);
}

} // namespace pavrel
