// Finishing documents in the program: the documents folder and the desktop's handler, the
// built-in preview, the printer choice reaching the printer, the gauge in the status bar.

#include "app/outputport.h"
#include "app/previewwindow.h"
#include "output/office/office.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

using namespace pavrel;

namespace {

// The window's own port with the printer replaced: tests never reach a real one.
class PrinterStub : public QtOutputPort
{
public:
    using QtOutputPort::QtOutputPort;
    // Every job handed to print is appended here, and answer is returned for each. A test can thus
    // inspect the chosen printer and copies, or simulate a missing printer.
    QList<PrintJob> jobs;
    PrintResult answer = PrintResult::Printed;

    PrintResult print(const OfficeDocument&, const PrintJob& job, QString*) override
    {
        jobs.append(job);
        return answer;
    }
};

// Returns the first n bytes, or an empty array when the file cannot be opened, so a missing file
// fails any signature comparison.
QByteArray head(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

// Each test starts a window through the fixture, drives Office directly to build a workbook and
// checks where the finished document goes. cleanup deletes every preview left open, so the next
// test starts with none.
class TestOutput : public QObject, protected WindowFixture
{
    Q_OBJECT

    // A workbook of `rows` lines through the primitives, finished with the given title.
    static void makeWorkbook(TAForm1& w, int rows, const QString& title)
    {
        // The title goes to row 1, column 2, at size 14. Dish rows start at row 3, so three rows
        // cover rows 3 to 5, and the hairline borders span those rows over columns 2 and 3.
        Office& office = w.office();
        QVERIFY(office.StartExcel());
        office.NewWorkbook();
        office.ExcelCellWrite(1, 2, title, 14, xl::Center, true, false);
        for (int r = 3; r < 3 + rows; ++r)
            office.ExcelCellWrite(r, 2, QStringLiteral("Блюдо %1").arg(r), 10, xl::Left, false, true);
        office.activeSheet().range(3, 2, 2 + rows, 3).setBordersWeight(xl::Hairline);
        office.FinishWorkbook(false, title);
    }

    void pressOutputButton(TAForm1& w, const char* name)
    {
        // The output buttons live on the print page, so that page is made active before the click.
        w.setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(w, name), Qt::LeftButton);
    }

private slots:
    void init() { resetFixture(); }
    void cleanup()
    {
        while (PreviewWindow* p = openPreview())
            delete p;
    }

    void onScreenSavesIntoDocumentsAndOpens()
    {
        auto w = start();
        m_ui.clear(); // the first start's notice about the missing data file
        // Print_N sets ShowOnScreen, so finishing saves into the documents folder and hands the
        // file to the desktop.
        pressOutputButton(*w, "Print_N");
        QVERIFY(w->data().cfg.ShowOnScreen);
        makeWorkbook(*w, 3, QStringLiteral("Меню"));
        // The name joins the title with the fixed clock's time. "PK" at the start of the saved
        // file is the zip signature of xlsx.
        const QString expected =
            QDir(programFile(QStringLiteral("Документы"))).filePath(QStringLiteral("Меню 2026-12-14 10.30.xlsx"));
        QCOMPARE(m_ui.opened, QStringList{expected});
        QCOMPARE(head(expected, 2), QByteArray("PK"));
        QVERIFY(!openPreview());
        QCOMPARE(ctl<QLabel>(*w, "StatusPanel1")->text(), w->language().UiText(officetext::Ready));
    }

    void withoutHandlerThePreviewShowsThePages()
    {
        auto w = start();
        m_ui.clear(); // the first start's notice about the missing data file
        // Without a desktop handler, the finished workbook opens in the built-in preview.
        m_ui.desktopHandler = false;
        makeWorkbook(*w, 120, QStringLiteral("Меню"));
        PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        auto* label = ctl<QLabel>(*preview, "Preview_PageLabel");
        // 120 rows are enough for at least three pages.
        const int pages = preview->pageCount();
        QVERIFY(pages >= 3);
        QCOMPARE(label->text(), QStringLiteral("Страница 1 из %1").arg(pages));
        auto* prev = ctl<QToolButton>(*preview, "Preview_Prev");
        QVERIFY(!prev->isEnabled());
        for (int i = 1; i < pages; ++i)
            QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Next"), Qt::LeftButton);
        // After pages - 1 clicks the last page is shown and Next is disabled. PageUp goes back one
        // page, and currentPage counts from zero, so it reads pages - 2.
        QCOMPARE(label->text(), QStringLiteral("Страница %1 из %1").arg(pages));
        QVERIFY(!ctl<QToolButton>(*preview, "Preview_Next")->isEnabled());
        QTest::keyClick(preview, Qt::Key_PageUp);
        QCOMPARE(preview->currentPage(), pages - 2);

        auto* page = ctl<QWidget>(*preview, "Preview_Page");
        const int width = page->width();
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_ZoomIn"), Qt::LeftButton);
        // One zoom step gives 1.25, and zooming out returns the page to its former width.
        QCOMPARE(preview->zoom(), 1.25);
        QVERIFY(page->width() > width);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_ZoomOut"), Qt::LeftButton);
        QCOMPARE(page->width(), width);

        const QString pdf = programFile(QStringLiteral("copy.pdf"));
        // The file dialog's answer is queued before each click. A name without a suffix gets
        // ".xlsx", and nullopt cancels with no message.
        m_ui.files.enqueue(pdf);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_SavePdf"), Qt::LeftButton);
        QCOMPARE(head(pdf, 5), QByteArray("%PDF-"));
        const QString xlsx = programFile(QStringLiteral("copy"));
        m_ui.files.enqueue(xlsx);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Save"), Qt::LeftButton);
        QCOMPARE(head(xlsx + QStringLiteral(".xlsx"), 2), QByteArray("PK")); // the suffix is added
        m_ui.files.enqueue(std::nullopt);                                    // cancelled: nothing happens
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Save"), Qt::LeftButton);
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));

        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Close"), Qt::LeftButton);
        QVERIFY(!openPreview());
    }

    void printerChoiceReachesThePrinter()
    {
        auto w = start();
        m_ui.clear(); // the first start's notice about the missing data file
        // The stub is built on the window's own status widgets and installed as the office's
        // output port, so print jobs reach it instead of a printer.
        PrinterStub stub(w->shell(),
                         StatusWidgets{w->statusBar(),
                                       ctl<QLabel>(*w, "StatusPanel1"),
                                       ctl<QProgressBar>(*w, "Gauge"),
                                       ctl<QLabel>(*w, "StatusPanel3"),
                                       {}},
                         w.get());
        stub.setOffice(&w->office());
        w->office().setOutputPort(stub);

        w->data().cfg.PrinterName = QStringLiteral("Kitchen");
        w->data().cfg.PrintCopies = 2;
        w->openAppMenu(MenuSettingsPage);
        // The printer dialog is rejected, so the printer name and copies set above stay as they
        // are.
        w->setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        QTest::mouseClick(ctl<QWidget>(*w, "Button_Printer"), Qt::LeftButton);
        w->closeAppMenu();
        // Print_Y clears ShowOnScreen, so finishing prints instead of opening.
        pressOutputButton(*w, "Print_Y");
        QVERIFY(!w->data().cfg.ShowOnScreen);
        makeWorkbook(*w, 3, QStringLiteral("Меню"));
        QCOMPARE(stub.jobs.size(), 1);
        QCOMPARE(stub.jobs.first().printer, QStringLiteral("Kitchen"));
        QCOMPARE(stub.jobs.first().copies, 2);
        QVERIFY2(m_ui.opened.isEmpty(), qPrintable(m_ui.opened.join(u',')));

        // No printer at all: explained once, and the document comes to the screen instead.
        stub.answer = PrintResult::NoPrinter;
        // With no printer, two workbooks show the notice only once, yet both are opened on screen.
        makeWorkbook(*w, 3, QStringLiteral("Меню"));
        makeWorkbook(*w, 3, QStringLiteral("Меню"));
        QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(officetext::NoPrinter)});
        QCOMPARE(m_ui.opened.size(), 2);
    }

    void gaugeTakesThePlaceOfTheAddress()
    {
        auto w = start();
        m_ui.clear(); // the first start's notice about the missing data file
        w->setActivePage(PagePrint);
        auto* gauge = ctl<QProgressBar>(*w, "Gauge");
        auto* panel3 = ctl<QLabel>(*w, "StatusPanel3");
        const int width = panel3->width();
        Office& office = w->office();
        // Each ProgressStep adds 25, so two steps bring the gauge to 50.
        office.ProgressStepSize = 100.0 / 4;
        office.setStatusText(w->language().UiText(officetext::MakingMenu));
        // While progress runs, the gauge takes the third panel's place and width. Finishing the
        // workbook hides the gauge again and sets the first panel to "Готово".
        office.ProgressStart();
        QVERIFY(!gauge->isHidden());
        QVERIFY(panel3->isHidden());
        QCOMPARE(gauge->width(), width);
        office.ProgressStep();
        office.ProgressStep();
        QCOMPARE(gauge->value(), 50);
        QCOMPARE(ctl<QLabel>(*w, "StatusPanel1")->text(), w->language().UiText(officetext::MakingMenu));
        makeWorkbook(*w, 1, QStringLiteral("Меню"));
        QVERIFY(gauge->isHidden());
        QVERIFY(!panel3->isHidden());
        QCOMPARE(ctl<QLabel>(*w, "StatusPanel1")->text(), QStringLiteral("Готово"));
    }
};

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
