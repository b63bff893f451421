// Start and finish of the office documents: the documents folder, the desktop's handler, the
// preview, printing, the missing-printer explanation, the gauge and the spreadsheet primitive.

#include "data/appdata.h"
#include "output/office/office.h"
#include "output/office/render.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;
using pavrel::test::readXlsx;

namespace {

// Tests Office, which starts the spreadsheet and word engines and finishes documents by saving,
// opening, previewing or printing them through an OutputPort and scripted UI, texts and clock.
// RecordingPort keeps every status text, gauge value, print job and preview so a test can compare
// them afterwards, and its answer field decides how printing turns out. TinyDocument supplies a
// fixed two-page document with its own save format. init rebuilds the temporary program folder,
// configuration, texts, port and Office before every test, so no test sees another's files, boxes
// or warning state. pdfPages counts page objects in a written PDF so rendering can be checked
// without a viewer.
class RecordingPort : public OutputPort
{
public:
    // One entry per setStatusText call, in call order; tests read last(), so the finish must have
    // set at least one text.
    QStringList status;
    QList<int> gauge;
    int starts = 0, ends = 0, refreshes = 0;
    QList<PrintJob> jobs;
    // Returned by every print call; tests set NoPrinter or Failed to drive Office into its
    // fallback paths.
    PrintResult answer = PrintResult::Printed;
    QList<std::shared_ptr<const OfficeDocument>> previews;
    QStringList previewTitles;

    void setStatusText(const QString& text) override { status.append(text); }
    void progressStart() override { ++starts; }
    void progressValue(int percent) override { gauge.append(percent); }
    void progressEnd() override { ++ends; }
    void refreshStatusLine() override { ++refreshes; }
    // The job is recorded before answering, so printer name, copies and page range can be checked
    // even when printing fails. Only a Failed answer fills the error, and its fixed text reappears
    // after the colon in the notice that failedPrintShowsTheDocument expects.
    PrintResult print(const OfficeDocument&, const PrintJob& job, QString* error) override
    {
        jobs.append(job);
        if (answer == PrintResult::Failed && error)
            *error = QStringLiteral("jammed");
        return answer;
    }
    // The shared pointer is kept as passed, so reportGoesToPreviewOrPrinter can check that the
    // preview shows the very report object it handed in.
    void showPreview(std::shared_ptr<const OfficeDocument> document, const QString& title) override
    {
        previews.append(document);
        previewTitles.append(title);
    }
};

// A word-processor document stand-in: two pages and a few bytes of its own format.
class TinyDocument : public OfficeDocument
{
public:
    // The suffix becomes the saved file's extension, as the .docx name in onScreenSavesAndOpens
    // shows.
    QString nativeSuffix() const override { return QStringLiteral("docx"); }
    bool saveNative(const QString& path, QString* error) const override
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        // Success needs all seven bytes written; a short write returns false without setting an
        // error text.
        return f.write("PK docx") == 7;
    }
    int pageCount() const override { return 2; }
    QSizeF pageSizePoints(int) const override { return {595, 842}; }
    // Pages are blank, so only page count and size matter to Office.
    void paintPage(QPainter&, int) const override {}
};

int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The character after "Page" must not be 's', so page-tree nodes typed "/Pages" are not
    // counted. Reading as Latin-1 keeps binary streams from breaking the search, and an unopenable
    // file gives -1, which never matches a real page count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

class TestOffice : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests change its cfg after Office is built and expect the change to count at the next Office
    // call.
    AppData m_data;
    ScriptedUi m_ui;
    FixedTexts m_texts;
    FixedClock m_clock;
    // Replaced by a fresh recorder in init before Office is built on it.
    RecordingPort m_port;
    std::unique_ptr<Office> m_office;

    Office& office() { return *m_office; }
    // Several tests replace this folder with a plain file of the same name so that it can no
    // longer be created or written.
    QString documents() const { return QDir(m_dir->path()).filePath(QStringLiteral("Документы")); }
    // Writes B1 (row 1, column 2), bold and centred at size 14, and B3, wrapped and left at size
    // 12. A failing QVERIFY here returns only from this helper, not from the calling test.
    void smallWorkbook()
    {
        QVERIFY(office().StartExcel());
        QVERIFY(office().NewWorkbook());
        office().ExcelCellWrite(1, 2, QStringLiteral("Меню"), 14, xl::Center, true, false);
        office().ExcelCellWrite(3, 2, QStringLiteral("Салат"), 12, xl::Left, false, true);
    }

private slots:
    void init();
    void startNeedsAWritableDocumentsFolder();
    void pageMargin_data();
    void pageMargin();
    void cellWriteUsesTheReportFont();
    void onScreenSavesAndOpens();
    void onScreenWithoutHandlerShowsPreview();
    void unsavableDocumentIsStillShown();
    void printingFollowsThePrinterChoice_data();
    void printingFollowsThePrinterChoice();
    void missingPrinterIsExplainedOnceAndNothingIsLost();
    void failedPrintShowsTheDocument();
    void reportGoesToPreviewOrPrinter_data();
    void reportGoesToPreviewOrPrinter();
    void progressAndTheEnd();
    void pdfHasThePagesAsked();
};

void TestOffice::init()
{
    // Replacing the old QTemporaryDir deletes it, and with it every document earlier tests saved.
    m_dir = std::make_unique<QTemporaryDir>();
    m_data = AppData();
    m_data.setProgramDir(m_dir->path());
    m_data.cfg.ReportFontName = QStringLiteral("Liberation Sans");
    m_data.cfg.SoundsOn = true;
    m_ui.clear();
    // Only these three texts exist at first; tests that check other notice wording insert their
    // own entries.
    m_texts.lines = {{15, QStringLiteral("Внимание")},
                     {49, QStringLiteral("Данная ошибка вызвана тем, что у вас не установлен принтер.")},
                     {656, QStringLiteral("Готово")}};
    m_port = RecordingPort();
    // Built last, after the port and data are reset, so it starts with no remembered finish and
    // its printer warning still due.
    m_office = std::make_unique<Office>(OfficeEnv{m_data, m_ui, m_texts, m_clock, m_port});
}

void TestOffice::startNeedsAWritableDocumentsFolder()
{
    // Starting either engine creates the documents folder without showing any box.
    QVERIFY(office().StartExcel());
    QVERIFY(office().StartWord());
    QVERIFY(QFileInfo(documents()).isDir());
    QVERIFY(m_ui.boxes.isEmpty());
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 0); // the probe is gone

    // A file where the folder should be: neither engine can write, each says which program.
    QDir(documents()).removeRecursively();
    // A plain file under the folder's name makes the folder impossible to create or write into.
    QFile block(documents());
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    QVERIFY(!office().StartExcel());
    QVERIFY(!office().StartWord());
    // Each failed start shows its own notice, in call order, each with a Warning cue.
    QCOMPARE(m_ui.shownTexts(), (QStringList{QStringLiteral("L1066"), QStringLiteral("L1070")}));
    QCOMPARE(m_ui.beeps, (QList<Cue>{Cue::Warning, Cue::Warning}));
}

void TestOffice::pageMargin_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("margin");
    // The rows fit (67 − base) × 6.5, truncated and never below zero: base 60 gives 7 × 6.5 =
    // 45.5, so 45; base 80 would give −84.5, so 0.
    QTest::newRow("default") << 56 << 71; // 71.5 cut to 71
    QTest::newRow("none") << 67 << 0;
    QTest::newRow("between") << 60 << 45;
    QTest::newRow("past the base") << 80 << 0; // a negative margin would be refused
}

void TestOffice::pageMargin()
{
    QFETCH(int, base);
    QFETCH(int, margin);
    // Checked twice: the pure calculation, then the margins actually written into the saved
    // workbook.
    QCOMPARE(Office::excelPageMargin(base), margin);

    m_data.cfg.ExcelMarginBase = base;
    smallWorkbook();
    office().FinishWorkbook(false, QStringLiteral("Меню"));
    const auto x = readXlsx(office().lastFinish().savedPath);
    QVERIFY(x);
    QCOMPARE(x->marginTop, double(margin));
    QCOMPARE(x->marginBottom, double(margin));
    // The right margin stays 12 whatever the base.
    QCOMPARE(x->marginRight, 12.0);
}

void TestOffice::cellWriteUsesTheReportFont()
{
    smallWorkbook();
    office().ExcelCellWrite(4, 4, QStringLiteral("tiny"), 0, xl::Right, false, false);
    // Row 0 is outside the sheet, so nothing is written and no error is raised.
    office().ExcelCellWrite(0, 4, QStringLiteral("nowhere"), 10, xl::Right, false, false); // skipped silently
    const Worksheet& s = office().activeSheet();
    const Cell* title = s.cell(1, 2);
    QVERIFY(title);
    QCOMPARE(title->format.fontName, QStringLiteral("Liberation Sans"));
    QCOMPARE(title->format.fontSize, 14.0);
    QVERIFY(title->format.bold);
    QCOMPARE(title->format.horizontal, xl::Center);
    // The vertical alignment is centred although only a horizontal one was passed.
    QCOMPARE(title->format.vertical, xl::Center);
    QVERIFY(!title->format.wrap);
    // The last flag sets wrapping and the one before it bold.
    QVERIFY(s.cell(3, 2)->format.wrap);
    QCOMPARE(s.cell(3, 2)->format.horizontal, xl::Left);
    QCOMPARE(s.cell(4, 4)->format.fontSize, 1.0); // size 0 becomes 1
    // B1, B3 and D4 only; the row-0 write added nothing.
    QCOMPARE(s.cells().size(), size_t(3));
}

void TestOffice::onScreenSavesAndOpens()
{
    m_data.cfg.ShowOnScreen = true;
    smallWorkbook();
    office().FinishWorkbook(false, QStringLiteral("Меню-Требование № 7"));
    const QString first = office().lastFinish().savedPath;
    // The name joins the title, the fixed clock's timestamp and the suffix, keeping the "№" sign
    // and spaces.
    QCOMPARE(first, QDir(documents()).filePath(QStringLiteral("Меню-Требование № 7 2026-12-14 10.30.xlsx")));
    // On screen means opened through the desktop handler, with neither a print job nor a preview.
    QCOMPARE(m_ui.opened, QStringList{first});
    QCOMPARE(readXlsx(first)->cells.value(QStringLiteral("B1")).text, QStringLiteral("Меню"));
    QVERIFY(m_port.jobs.isEmpty());
    QVERIFY(m_port.previews.isEmpty());

    // The same title in the same minute: a new file, the older one untouched.
    const QByteArray before = [&] {
        QFile f(first);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    smallWorkbook();
    // Overwriting B1 makes the second workbook differ, so an overwrite of the first file would be
    // detected.
    office().ExcelCellWrite(1, 2, QStringLiteral("Другое"), 14, xl::Center, true, false);
    office().FinishWorkbook(false, QStringLiteral("Меню-Требование № 7"));
    const QString second = office().lastFinish().savedPath;
    // A name clash adds " (2)" before the extension instead of replacing the file.
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Меню-Требование № 7 2026-12-14 10.30 (2).xlsx"));
    QFile f(first);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);

    // A title cannot lead the file out of the folder.
    office().FinishWordDocument(std::make_shared<TinyDocument>(), QStringLiteral("../../etc/x: y*?"));
    const QFileInfo third(office().lastFinish().savedPath);
    QCOMPARE(third.absolutePath(), QFileInfo(documents()).absoluteFilePath());
    // The expected name shows dots and separators dropped, ":", "*" and "?" turned into spaces,
    // and space runs collapsed, leaving the file inside the documents folder.
    QCOMPARE(third.fileName(), QStringLiteral("etc x y 2026-12-14 10.30.docx"));
    // Both workbooks and the word document were each opened once.
    QCOMPARE(m_ui.opened.size(), 3);
}

void TestOffice::onScreenWithoutHandlerShowsPreview()
{
    // With no desktop handler, Office falls back to its own preview window titled with the
    // document title.
    m_ui.desktopHandler = false;
    smallWorkbook();
    office().FinishWorkbook(false, QStringLiteral("Меню"));
    QCOMPARE(m_port.previews.size(), 1);
    QCOMPARE(m_port.previewTitles, QStringList{QStringLiteral("Меню")});
    QVERIFY(office().lastFinish().preview);
    // The fallback does not skip saving.
    QVERIFY(QFileInfo::exists(office().lastFinish().savedPath)); // saved all the same
    QVERIFY(m_port.previews.first()->pageCount() >= 1);
}

// The folder vanished (a file took its name) after the start: the user is told, and the
// preview still shows the document, from where it can be saved elsewhere.
void TestOffice::unsavableDocumentIsStillShown()
{
    // The save-failure text is added so the notice can be checked as that text, a colon and the
    // reason.
    m_texts.lines.insert(1452, QStringLiteral("Не сохранено"));
    smallWorkbook();
    // Removed after the start, so StartExcel succeeded but the save at finish cannot.
    QDir(documents()).removeRecursively();
    QFile block(documents());
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    office().FinishWorkbook(false, QStringLiteral("Меню"));
    QCOMPARE(m_ui.boxes.size(), 1);
    QVERIFY(m_ui.shownTexts().first().startsWith(QStringLiteral("Не сохранено: ")));
    QVERIFY(m_ui.opened.isEmpty());
    QCOMPARE(m_port.previews.size(), 1);
    // An empty saved path records that no file exists.
    QVERIFY(office().lastFinish().savedPath.isEmpty());
}

void TestOffice::printingFollowsThePrinterChoice_data()
{
    QTest::addColumn<bool>("word");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // From 1 to 0 is what each of these rows expects as the every-page range.
    QTest::newRow("sheet, chosen printer: every page") << false << "Kitchen" << 3 << 1 << 0;
    // A name of only spaces trims to empty.
    QTest::newRow("sheet, current printer: every page") << false << "  " << 3 << 1 << 0;
    QTest::newRow("document, chosen printer") << true << "Kitchen" << 2 << 1 << 0;
    // Zero stored copies is raised to one, as qMax below expects.
    QTest::newRow("no copies stored still prints once") << true << "" << 0 << 1 << 0;
}

void TestOffice::printingFollowsThePrinterChoice()
{
    QFETCH(bool, word);
    QFETCH(QString, printer);
    QFETCH(int, copies);
    QFETCH(int, from);
    QFETCH(int, to);
    // Off screen means printing instead of saving and opening.
    m_data.cfg.ShowOnScreen = false;
    m_data.cfg.PrinterName = printer;
    m_data.cfg.PrintCopies = copies;
    if (word) {
        QVERIFY(office().StartWord());
        office().FinishWordDocument(std::make_shared<TinyDocument>(), QStringLiteral("Меню"));
    } else {
        smallWorkbook();
        office().FinishWorkbook(false, QStringLiteral("Меню"));
    }
    QCOMPARE(m_port.jobs.size(), 1);
    const PrintJob job = m_port.jobs.first();
    QCOMPARE(job.printer, printer.trimmed());
    QCOMPARE(job.copies, qMax(1, copies));
    QCOMPARE(job.fromPage, from);
    QCOMPARE(job.toPage, to);
    // Printed and gone: nothing saved, nothing opened, no box.
    QVERIFY(m_ui.opened.isEmpty());
    QVERIFY(m_ui.boxes.isEmpty());
    // A printed document leaves no file behind in the documents folder.
    QCOMPARE(QDir(documents()).entryList(QDir::Files).size(), 0);
    // The status line ends on the completion text once printing succeeds.
    QCOMPARE(m_port.status.last(), QStringLiteral("Готово"));
}

void TestOffice::missingPrinterIsExplainedOnceAndNothingIsLost()
{
    m_data.cfg.ShowOnScreen = false;
    // Sounds are off, yet the notice below still plays its cue.
    m_data.cfg.SoundsOn = false;
    m_port.answer = PrintResult::NoPrinter;
    smallWorkbook();
    office().FinishWorkbook(false, QStringLiteral("Меню"));
    QCOMPARE(m_ui.boxes.size(), 1);
    QCOMPARE(m_ui.boxes.first().caption, QStringLiteral("Внимание"));
    // The explanation is padded with 15 spaces on each side.
    QCOMPARE(m_ui.boxes.first().text,
             QString(15, QLatin1Char(' ')) + m_texts.lines.value(49) + QString(15, QLatin1Char(' ')));
    QCOMPARE(m_ui.boxes.first().picture, 2);
    QCOMPARE(m_ui.beeps, QList<Cue>{Cue::Information}); // even with sounds off
    // The flag is cleared after the first explanation, so later no-printer results stay silent.
    QVERIFY(!office().PrinterWarningDue);
    // When printing is impossible, the document is saved and opened on screen so nothing is lost.
    QCOMPARE(m_ui.opened.size(), 1); // shown on screen instead
    QVERIFY(QFileInfo::exists(m_ui.opened.first()));

    // Later documents of this run: no explanation, still not lost.
    office().FinishWordDocument(std::make_shared<TinyDocument>(), QStringLiteral("Меню"));
    smallWorkbook();
    office().FinishWorkbook(false, QStringLiteral("Меню"));
    // Still one box, while each of the three documents has now been opened.
    QCOMPARE(m_ui.boxes.size(), 1);
    QCOMPARE(m_ui.opened.size(), 3);
}

void TestOffice::failedPrintShowsTheDocument()
{
    m_data.cfg.ShowOnScreen = false;
    m_port.answer = PrintResult::Failed;
    m_texts.lines.insert(1453, QStringLiteral("Не напечатано"));
    office().FinishWordDocument(std::make_shared<TinyDocument>(), QStringLiteral("Меню"));
    // The notice joins the print-failure text, a colon and the port's error.
    QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("Не напечатано: jammed")});
    QCOMPARE(m_ui.opened.size(), 1);
    // A plain print failure leaves the flag set, so a later no-printer result still gets its
    // explanation.
    QVERIFY(office().PrinterWarningDue); // a printer exists; the explanation stays for its case
}

void TestOffice::reportGoesToPreviewOrPrinter_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<PrintResult>("answer");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QStringList>("notices");
    // Reports never touch the documents folder: the screen case previews, and every print failure
    // also falls back to the preview.
    QTest::newRow("screen") << true << PrintResult::Printed << 0 << true << QStringList();
    QTest::newRow("printed") << false << PrintResult::Printed << 1 << false << QStringList();
    QTest::newRow("failed") << false << PrintResult::Failed << 1 << true
                            << QStringList{QStringLiteral("Не напечатано: jammed")};
    QTest::newRow("no printer") << false << PrintResult::NoPrinter << 1 << true
                                << QStringList{
                                       QStringLiteral("Данная ошибка вызвана тем, что у вас не установлен принтер.")};
}

void TestOffice::reportGoesToPreviewOrPrinter()
{
    QFETCH(bool, onScreen);
    QFETCH(PrintResult, answer);
    m_data.cfg.ShowOnScreen = onScreen;
    // Surrounding spaces are trimmed from the name, and three stored copies are ignored for
    // reports.
    m_data.cfg.PrinterName = QStringLiteral(" Kitchen ");
    m_data.cfg.PrintCopies = 3;
    m_port.answer = answer;
    m_texts.lines.insert(1453, QStringLiteral("Не напечатано"));
    auto report = std::make_shared<TinyDocument>();
    office().showOrPrintReport(report, QStringLiteral("Меню-Требование № 7"));

    QTEST(int(m_port.jobs.size()), "jobs");
    if (!m_port.jobs.isEmpty()) {
        QCOMPARE(m_port.jobs.first().printer, QStringLiteral("Kitchen"));
        QCOMPARE(m_port.jobs.first().copies, 1); // one copy, whatever the setting says
        QCOMPARE(m_port.jobs.first().fromPage, 1);
        QCOMPARE(m_port.jobs.first().toPage, 0);
    }
    QFETCH(bool, preview);
    QCOMPARE(m_port.previews.size(), preview ? 1 : 0);
    if (preview) {
        // The preview receives the same report object, not a copy.
        QCOMPARE(m_port.previews.first().get(), report.get());
        QCOMPARE(m_port.previewTitles.first(), QStringLiteral("Меню-Требование № 7"));
    }
    QTEST(m_ui.shownTexts(), "notices");
    // Nothing goes through the documents folder or the desktop's handler.
    QVERIFY(m_ui.opened.isEmpty());
    // No engine was started, so the documents folder is never created.
    QVERIFY(!QFileInfo::exists(documents()));
    // A beep before and after, around the notice's own.
    QCOMPARE(m_ui.beeps.size(), 2 + int(m_ui.boxes.size()));
    QCOMPARE(m_ui.beeps.first(), Cue::Information);
    QCOMPARE(m_ui.beeps.last(), Cue::Information);
}

void TestOffice::progressAndTheEnd()
{
    // Each step adds about 33.333 percent to the gauge.
    office().ProgressStepSize = 100.0 / 3;
    office().setStatusText(QStringLiteral("Формирование меню"));
    office().ProgressStart();
    QCOMPARE(m_port.starts, 1);
    for (int i = 0; i < 3; ++i)
        office().ProgressStep();
    // Values are truncated: 33.33 gives 33 and 66.67 gives 66, while three added thirds may come
    // to just under 100.
    QCOMPARE(m_port.gauge.mid(0, 2), (QList<int>{33, 66}));
    QVERIFY(m_port.gauge.at(2) >= 99); // truncation may leave the last step at 99
    // Every step also refreshes the status line.
    QCOMPARE(m_port.refreshes, 3);
    office().setProgress(100);
    QCOMPARE(m_port.gauge.last(), 100);
    smallWorkbook();
    m_data.cfg.SoundsOn = true;
    // The trailing 3 is the output row; rows 1 to 3 get a height, as the read-back below checks.
    office().FinishWorkbook(true, QStringLiteral("Меню"), 3);
    QCOMPARE(m_port.ends, 1);
    // The finish ends the gauge and replaces the status with the completion text after the earlier
    // one.
    QCOMPARE(m_port.status, (QStringList{QStringLiteral("Формирование меню"), QStringLiteral("Готово")}));
    QCOMPARE(m_ui.beeps, QList<Cue>{Cue::Information});
    // Rows 1 to the output row got 12.75 points.
    const auto x = readXlsx(office().lastFinish().savedPath);
    QVERIFY(x);
    QCOMPARE(x->rowHeights.keys(), (QList<int>{1, 2, 3}));
    QCOMPARE(x->rowHeights.value(2), 12.75);
}

void TestOffice::pdfHasThePagesAsked()
{
    Workbook book;
    // 120 filled rows are enough to need at least three pages.
    for (int r = 1; r <= 120; ++r)
        book.activeSheet().cells(r, 1).setValue(QStringLiteral("Блюдо %1").arg(r));
    const int pages = book.pageCount();
    QVERIFY(pages >= 3);
    const QString whole = QDir(m_dir->path()).filePath(QStringLiteral("whole.pdf"));
    QString error;
    // QVERIFY2 shows the reported error when saving fails.
    QVERIFY2(saveAsPdf(book, whole, QStringLiteral("Меню"), &error), qPrintable(error));
    QCOMPARE(pdfPages(whole), pages);

    // A page range, as a chosen printer gets it; a range past the end is cut to the document.
    const QString part = QDir(m_dir->path()).filePath(QStringLiteral("part.pdf"));
    {
        QPdfWriter writer(part);
        // Pages 2 to 99 are cut to the last page, so one page fewer than the whole book.
        QVERIFY(renderDocument(book, writer, 2, 99));
    }
    QCOMPARE(pdfPages(part), pages - 1);
    // A missing directory makes the save fail with a non-empty error.
    QVERIFY(!saveAsPdf(book, QDir(m_dir->path()).filePath(QStringLiteral("no/such.pdf")), QString(), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestOffice)
#include "tst_office.moc"
