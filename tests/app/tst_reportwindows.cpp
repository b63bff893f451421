// Band reports in the program: the preview (pages, zoom, PDF), direct printing without a
// dialog and its fallback to the preview, and the designer opened from the settings pages:
// mouse and keys, the property panel, undo, saving, and the report made from the saved file.

#include "app/outputport.h"
#include "app/previewwindow.h"
#include "app/reportdesigner.h"
#include "app/settingspages.h"
#include "app/widgets.h"
#include "output/office/office.h"
#include "output/report/report.h"
#include "output/reports/reporttemplates.h"
#include "support/reportbands.h"
#include "support/sampledata.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

using namespace pavrel;
using namespace pavrel::report;

namespace {

// Stands in for the window's output port so no real printer is reached. Each call is logged in
// jobs and the page texts are collected. The call then returns answer, so a test can choose
// whether printing succeeds or fails.
class PrinterStub : public QtOutputPort
{
public:
    using QtOutputPort::QtOutputPort;
    // One entry per print call, in call order. Tests compare its size before and after a click to
    // tell whether exactly one job was added.
    QList<PrintJob> jobs;
    // Cleared on every call, so a document that is not a PreparedReport leaves it empty rather
    // than holding the previous report's texts.
    QStringList lastTexts; // every page of the last printed report
    // The result every print call returns. Setting it to Failed drives the office's fallback to
    // the preview.
    PrintResult answer = PrintResult::Printed;

    // The job is recorded first, whatever the document is. The texts of all pages are then
    // appended page after page, so for a three-page report lastTexts holds page 0's texts, then
    // page 1's, then page 2's.
    PrintResult print(const OfficeDocument& document, const PrintJob& job, QString* error) override
    {
        jobs.append(job);
        lastTexts.clear();
        if (const auto* r = dynamic_cast<const PreparedReport*>(&document))
            for (int page = 0; page < r->pageCount(); ++page)
                lastTexts += r->texts(page);
        // The error text is written only for a failure and only when a destination was passed; a
        // null pointer is skipped. The direct-print test expects this text after the not-printed
        // message and a colon.
        if (answer == PrintResult::Failed && error)
            *error = QStringLiteral("jammed");
        return answer;
    }
};

// Builds a text object from a name, its content and its rectangle. Every other field keeps the
// ReportObject defaults.
ReportObject text(const QString& name, const QString& content, QRectF rect)
{
    ReportObject o;
    o.name = name;
    o.text = content;
    o.rect = rect;
    return o;
}

// A title, one line per record of "Lines" and a page footer with the page number.
ReportTemplate smallTemplate()
{
    ReportTemplate t;
    t.name = QStringLiteral("Small");
    // The same dataset name is given to the data band below and to the UserDataSet in
    // prepareSmall. After a save and reload, the designer test checks that this list is unchanged.
    t.dataSets = {QStringLiteral("Lines")};
    ReportPage page;
    page.name = QStringLiteral("Page1");
    // "[Title]" is filled from the text variable that prepareSmall sets, so it prints "O'Brien".
    // Its top-left (20, 8) is the start point the drag test offsets.
    ReportObject title = text(QStringLiteral("Memo1"), QStringLiteral("[Title]"), QRectF(20, 8, 300, 24));
    title.font.style = StyleBold;
    // The data band's single text asks for the "Name" field of the current Lines record, so it
    // prints once per record.
    ReportBand data = band(BandKind::MasterData, QStringLiteral("MasterData1"), 80, 20,
                           {text(QStringLiteral("Memo2"), QStringLiteral("[Lines.\"Name\"]"), QRectF(0, 0, 400, 20))});
    data.dataSet = QStringLiteral("Lines");
    // The bands go in this order: title, data rows, then the page footer. The footer prints
    // "[Page#]" on each page.
    page.bands = {band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 20, 60, {title}), data,
                  band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 140, 30,
                       {text(QStringLiteral("Memo3"), QStringLiteral("[Page#]"), QRectF(0, 4, 100, 20))})};
    // The template has a single page, which is why the designer test reads its margins from
    // pages.front().
    t.pages.push_back(page);
    return t;
}

// Prepares the template with `lines` records in "Lines" and "O'Brien" as the title. The unique_ptr
// from prepare() is turned into the shared_ptr that showOrPrintReport and the tests hold.
std::shared_ptr<PreparedReport> prepareSmall(const ReportTemplate& tmpl, int lines)
{
    // The report and the data set it is given are both locals. prepare() runs before the function
    // returns, while both still exist.
    Report report(tmpl);
    report.setName(QStringLiteral("Small"));
    report.setTextVariable(QStringLiteral("Title"), QStringLiteral("O'Brien"));
    UserDataSet data(QStringLiteral("Lines"));
    data.setRecordCount(lines);
    data.onGetValue = [](int n, const QString&) { return QStringLiteral("Line %1").arg(n + 1); };
    report.addDataSet(&data);
    return std::shared_ptr<PreparedReport>(report.prepare().release());
}

// Types any text key by key (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* w, const QString& text)
{
    // Each character goes out as its own click with Key_unknown and the character as the event
    // text. This lets Cyrillic such as "Для" or "Новое" be inserted.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A check box clicked where its box is drawn.
void clickCheck(QCheckBox* box)
{
    // The indicator's place comes from the widget's current style rather than a fixed offset, so
    // the click hits the box under any style.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// A dish that is marked in use: 200 г at 150, with one composition line naming `product`.
AListBl dish(const QString& name, const QString& product)
{
    AListBl b;
    b.Naim_Bl = name;
    b.Blud_Isp = true;
    b.Porciy = 200;
    b.Naim_ED = QStringLiteral("г");
    b.Cena = 150;
    b.Kart = newKart({AListKart{0, product, true, false}});
    return b;
}

// Two marked types with a dish each, and a requisition of both dishes: enough for every report
// that has a designer.
void fillData(AppData& d)
{
    // Builds the two dish types. The requisition is then built from them.
    AListTip soups;
    soups.Tip_Isp = true;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.Bludi = {dish(QStringLiteral("Борщ"), QStringLiteral("Свёкла 100 г"))};
    // The drinks type starts as a copy of soups, so it keeps Tip_Isp set. Only its name and dish
    // are then replaced.
    AListTip drinks = soups;
    drinks.Naim_Tip = QStringLiteral("Напитки");
    drinks.Bludi = {dish(QStringLiteral("Морс"), QStringLiteral("Клюква 50 г"))};
    d.catalogue.editTipList() = {soups, drinks};
    QList<AListBlz> lines;
    // One requisition line per type, taken from that type's first dish, with the values 150 and 3
    // passed to sample::line.
    for (const AListTip& tip : d.catalogue.tipList()) {
        AListBlz l = sample::line(tip.Bludi.first().Naim_Bl, 150, 3);
        l.Porciy = 200;
        // The line takes the catalogue dish's composition, so reports that list products have
        // something to sum.
        l.Kart = tip.Bludi.first().Kart;
        lines.append(l);
    }
    d.current.editCurLines() = lines;
}

// The texts of `after` that `before` does not hold, each repetition counted, sorted; a text of
// `before` missing from `after` is listed with a "-" in front.
QStringList added(QStringList before, const QStringList& after)
{
    // `before` is taken by value, and each text of `after` removes one matching copy from it.
    // Worked example: before {a, a, b} and after {a, c} leave extra {c} and before {a, b}. These
    // become {c, -a, -b}, sorted to {-a, -b, c}.
    QStringList extra;
    for (const QString& t : after)
        if (!before.removeOne(t))
            extra << t;
    for (const QString& t : before)
        extra << QStringLiteral("-") + t;
    extra.sort();
    return extra;
}

// Counts page objects in a PDF file, or returns -1 when the file cannot be opened.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The character after "Page" must not be 's', so the "/Type /Pages" tree node is not counted
    // as a page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    // Latin-1 turns every byte into one character, so binary streams in the file cannot break the
    // conversion before matching.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

// init gives every slot a fresh fixture, and cleanup deletes any preview left open. Most slots
// install their own dialog runner or printer stub on a new window.
class TestReportWindows : public QObject, protected WindowFixture
{
    Q_OBJECT

    std::unique_ptr<TAForm1> startQuiet()
    {
        auto w = start();
        // Clears the record of shown messages, so a later check of m_ui.boxes sees only what the
        // test itself caused.
        m_ui.clear(); // the first start's notice about the missing data file
        // Sounds are switched on so the beeps around a report land in m_ui.beeps, where the
        // preview and print tests count two.
        w->data().cfg.SoundsOn = true;
        return w;
    }

    // Print_N sends reports to the preview and Print_Y sends them to the printer, as the tests
    // that follow expect.
    static void pressOutputButton(TAForm1& w, const char* name)
    {
        w.setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(w, name), Qt::LeftButton);
    }

    // Runs the designer from its button on the requisition settings page with `act` in place
    // of the user; dialogs the designer opens itself (the font) go to `other`.
    void runDesigner(TAForm1& w, const char* button, const std::function<void(ReportDesigner&)>& act,
                     const std::function<int(QDialog&)>& other = {})
    {
        // The runner captures `ran` and `act` by reference. Both are in use only during the
        // synchronous click below.
        bool ran = false;
        // Every dialog the window runs comes here. The designer goes to `act`, and anything else
        // goes to `other`, or is rejected when no `other` was given.
        w.setDialogRunner([&](QDialog& d) {
            auto* designer = qobject_cast<ReportDesigner*>(&d);
            if (!designer)
                return other ? other(d) : int(QDialog::Rejected);
            ran = true;
            // QVERIFY cannot be used here because it expands to a plain return in a lambda that
            // must return int, so a designer that fails to show aborts the run instead.
            if (!showActive(*designer))
                qFatal("designer not shown");
            act(*designer);
            // Tests that close the designer themselves leave it hidden. Otherwise it is closed
            // with its own button, so the modal run ends and its result is returned.
            if (designer->isVisible())
                QTest::mouseClick(ctl<QToolButton>(*designer, "Designer_Close"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(ctl<QPushButton>(w, button), Qt::LeftButton);
        // Fails the test when the button never opened a ReportDesigner.
        QVERIFY(ran);
    }

    // The report of a designer printed from its link on the print page; the texts of its pages.
    static QStringList printed(TAForm1& w, PrinterStub& stub, const QString& bar, int item)
    {
        // Closes the app menu and switches to the print page before clicking, since the designer
        // tests leave the settings menu open.
        w.closeAppMenu();
        w.setActivePage(PagePrint);
        // The job count taken before the click shows whether exactly one job was added.
        const qsizetype jobs = stub.jobs.size();
        QTest::mouseClick(ctl<LinkBar>(w, bar)->item(item), Qt::LeftButton);
        // When nothing printed, a one-text marker list is returned instead, so the comparisons
        // that use it fail with a readable value.
        return stub.jobs.size() == jobs + 1 ? stub.lastTexts : QStringList{QStringLiteral("(nothing printed)")};
    }

    // Builds the stub on the window's shell and status widgets, gives it the window's office, then
    // points the office at the stub. The returned pointer must stay alive while the window prints.
    std::unique_ptr<PrinterStub> stubPrinter(TAForm1& w)
    {
        auto stub = std::make_unique<PrinterStub>(w.shell(),
                                                  StatusWidgets{w.statusBar(),
                                                                ctl<QLabel>(w, "StatusPanel1"),
                                                                ctl<QProgressBar>(w, "Gauge"),
                                                                ctl<QLabel>(w, "StatusPanel3"),
                                                                {}},
                                                  &w);
        stub->setOffice(&w.office());
        w.office().setOutputPort(*stub);
        return stub;
    }

    static void clickMenuItem(TAForm1& w, int item)
    {
        // Clicks the centre of the item's rectangle inside the viewport, so the list's own mouse
        // handling picks the entry.
        auto* menu = ctl<QListWidget>(w, "AppMenu1");
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(item)).center());
    }

    // A line edit emptied and typed over with the keys.
    static void retype(QLineEdit* field, const QString& text)
    {
        // Ctrl+A followed by Delete empties the field whatever it held. An empty `text` therefore
        // leaves it blank.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    static void reportRows()
    {
        // Each data row names one report with a designer, in this order: its built-in id, its
        // settings menu page, the designer button, the template file field, and the print-page
        // link bar and link index. Then come the title object to click and the button that picks a
        // file.
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("menuPage");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("titleObject");
        QTest::addColumn<QString>("fileButton");
        QTest::newRow("requisition") << int(BuiltinReport::MT) << int(MenuRequisitionPage)
                                     << QStringLiteral("Button_Disin_MT") << QStringLiteral("EditF_MT")
                                     << QStringLiteral("LinkBar_MT") << 3 << QStringLiteral("Memo_MenTrDat")
                                     << QStringLiteral("Button_Fail_SpisProd");
        QTest::newRow("production") << int(BuiltinReport::SpisProd) << int(MenuRequisitionPage)
                                    << QStringLiteral("Button_Disin_SpisProd") << QStringLiteral("EditF_SpisProd")
                                    << QStringLiteral("LinkBar_MT") << 4 << QStringLiteral("Memo_NameList")
                                    << QStringLiteral("Button_Fail_Kart_OP1");
        QTest::newRow("menu") << int(BuiltinReport::MenuF) << int(MenuPage) << QStringLiteral("Button_Disin_MenuF")
                              << QStringLiteral("EditF_MenuF") << QStringLiteral("LinkBar_Pechat") << 5
                              << QStringLiteral("Memo_Zaved") << QStringLiteral("Button_Fail_MenuF");
    }

    static QPointF topLeftOf(ReportDesigner& d, const QString& name)
    {
        // A missing object gives a far-off sentinel point rather than a null dereference, so the
        // QCOMPARE that uses it fails with a visible value.
        const ReportObject* o = d.reportTemplate().findObject(name);
        return o ? o->rect.topLeft() : QPointF(-1e9, -1e9);
    }

private slots:
    void init() { resetFixture(); }
    void cleanup()
    {
        // Deletes preview windows one at a time until none is open, so no preview carries into the
        // next slot.
        while (PreviewWindow* p = openPreview())
            delete p;
    }

    // Uses 120 records, enough for at least three pages. Stepping Next pages-1 times from page 1
    // reaches the last page.
    void previewPagesZoomsAndExportsPdf()
    {
        auto w = startQuiet();
        pressOutputButton(*w, "Print_N");
        const auto report = prepareSmall(smallTemplate(), 120);
        QVERIFY(report->pages.size() >= 3);
        w->office().showOrPrintReport(report, QStringLiteral("Small"));
        // One beep before showing the report and one after.
        QCOMPARE(m_ui.beeps.size(), 2); // before and after
        PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        QVERIFY(preview->windowTitle().endsWith(QStringLiteral(" - Small")));
        const int pages = int(report->pages.size());
        auto* label = ctl<QLabel>(*preview, "Preview_PageLabel");
        // The label counts from 1. With three pages it reads "Страница 1 из 3".
        QCOMPARE(label->text(), QStringLiteral("Страница 1 из %1").arg(pages));
        for (int i = 1; i < pages; ++i)
            QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Next"), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Страница %1 из %1").arg(pages));
        QVERIFY(!ctl<QToolButton>(*preview, "Preview_Next")->isEnabled());
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Prev"), Qt::LeftButton);
        // currentPage is zero-based: the last page is pages-1, so one Prev gives pages-2.
        QCOMPARE(preview->currentPage(), pages - 2);

        auto* page = ctl<QWidget>(*preview, "Preview_Page");
        const int width = page->width();
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_ZoomIn"), Qt::LeftButton);
        // Zoom in must widen the page widget, and one zoom out must bring back exactly the old
        // width.
        QVERIFY(page->width() > width);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_ZoomOut"), Qt::LeftButton);
        QCOMPARE(page->width(), width);

        // A report's own format is PDF: only one button saves it.
        QVERIFY(ctl<QToolButton>(*preview, "Preview_Save")->isHidden());
        // The path is queued for the save dialog without an extension, and the count below reads
        // it with ".pdf" added.
        const QString pdf = programFile(QStringLiteral("small"));
        m_ui.files.enqueue(pdf);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_SavePdf"), Qt::LeftButton);
        QCOMPARE(pdfPages(pdf + QStringLiteral(".pdf")), pages);
        // On failure, the texts of any message boxes are printed.
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));
    }

    void directPrintNeedsNoDialogAndFallsBackToThePreview()
    {
        auto w = startQuiet();
        // A stub on the stack, parented to the window, replaces the port for this slot only.
        PrinterStub stub(w->shell(),
                         StatusWidgets{w->statusBar(),
                                       ctl<QLabel>(*w, "StatusPanel1"),
                                       ctl<QProgressBar>(*w, "Gauge"),
                                       ctl<QLabel>(*w, "StatusPanel3"),
                                       {}},
                         w.get());
        stub.setOffice(&w->office());
        w->office().setOutputPort(stub);
        QStringList dialogs;
        // Records the class name of every dialog and rejects it, so any print or preview dialog
        // would show up in the list.
        w->setDialogRunner([&](QDialog& d) {
            dialogs << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        pressOutputButton(*w, "Print_Y");
        w->data().cfg.PrinterName = QStringLiteral("Kitchen");
        w->data().cfg.PrintCopies = 3;
        const auto report = prepareSmall(smallTemplate(), 5);
        w->office().showOrPrintReport(report, QStringLiteral("Small"));
        QCOMPARE(stub.jobs.size(), 1);
        QCOMPARE(stub.jobs.first().printer, QStringLiteral("Kitchen"));
        // The stub sees a single copy in the job even though the setting says three.
        QCOMPARE(stub.jobs.first().copies, 1);
        QVERIFY(!openPreview());
        QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(u',')));
        QCOMPARE(m_ui.beeps.size(), 2);

        // Makes the next print fail with "jammed". The office must then report the failure and
        // open the preview of the same report.
        stub.answer = PrintResult::Failed;
        w->office().showOrPrintReport(report, QStringLiteral("Small"));
        QCOMPARE(stub.jobs.size(), 2);
        // The message is the not-printed text, then ": ", then the error the port wrote.
        QCOMPARE(m_ui.shownTexts(),
                 QStringList{w->language().UiText(officetext::NotPrinted) + QStringLiteral(": jammed")});
        PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        // The fallback preview holds every page of the report, and still no dialog was run.
        QCOMPARE(preview->pageCount(), report->pageCount());
        QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(u',')));
    }

    void designerMovesEditsAndSavesWhatThenPrints()
    {
        // Writes smallTemplate to a file first, so the designer opens an existing file that it
        // saves back to.
        const QString file = programFile(QStringLiteral("mine.fr3"));
        const ReportTemplate original = smallTemplate();
        QString error;
        QVERIFY2(writeTemplateFile(file, original, &error), qPrintable(error));
        auto w = startQuiet();
        // The setting holds only the file name. The designer test later expects savedPath() to
        // equal the full path that programFile gives.
        w->data().cfg.MtTemplate = QStringLiteral("mine.fr3");
        w->closeAppMenu(); // opened again, the pages show the settings
        w->openAppMenu(MenuRequisitionPage);

        // Taken from the template before any edit, this is (20, 8) in smallTemplate.
        const QPointF start = original.findObject(QStringLiteral("Memo1"))->rect.topLeft();
        runDesigner(*w, "Button_Disin_MT", [&](ReportDesigner& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Дизайнер Меню-Требования[*]"));
            QWidget* canvas = d.canvas();
            // The mouse drags the title text 30 px right and 12 down.
            const QPoint at = d.objectRect(QStringLiteral("Memo1")).center();
            // Pressing on the object's centre selects it before any move.
            QTest::mousePress(canvas, Qt::LeftButton, {}, at);
            QVERIFY2(d.selectedObjectModel(), qPrintable(QStringLiteral("nothing at %1,%2").arg(at.x()).arg(at.y())));
            QCOMPARE(d.selectedObjectModel()->name, QStringLiteral("Memo1"));
            // Two moves, then a release at the same final point, give a drag of 30 px right and 12
            // down.
            QTest::mouseMove(canvas, at + QPoint(15, 6));
            QTest::mouseMove(canvas, at + QPoint(30, 12));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(30, 12));
            // With start (20, 8), this gives (50, 20).
            const QPointF dragged = start + QPointF(30, 12);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), dragged);
            // The Left spin box shows millimetres rounded to one decimal, which is what
            // round(x*10)/10 reproduces.
            QCOMPARE(ctl<QDoubleSpinBox>(d, "Designer_Left")->value(), std::round(pxToMm(dragged.x()) * 10) / 10);

            // Arrow keys move by a pixel, with Shift they resize.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(canvas, Qt::Key_Right);
            QTest::keyClick(canvas, Qt::Key_Up);
            // Three Right presses and one Up move (50, 20) to (53, 19).
            const QPointF keyed = dragged + QPointF(3, -1);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), keyed);
            QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
            // Shift+Right and Shift+Down each add one pixel: 300×24 becomes 301×25.
            QCOMPARE(d.selectedObjectModel()->rect.size(), QSizeF(301, 25));

            // Undo steps back through the resize, the key moves and the drag; redo returns.
            auto* undo = ctl<QToolButton>(d, "Designer_Undo");
            auto* redo = ctl<QToolButton>(d, "Designer_Redo");
            // The two Shift resizes are taken back together by this one undo.
            QTest::mouseClick(undo, Qt::LeftButton);
            QCOMPARE(d.selectedObjectModel()->rect.size(), QSizeF(300, 24));
            // The three Right presses and the Up are undone as one step, back to the dragged
            // point.
            QTest::mouseClick(undo, Qt::LeftButton);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), dragged);
            QTest::mouseClick(undo, Qt::LeftButton);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), start);
            // After three undos nothing is left to undo, and the template compares equal to the
            // file as loaded.
            QVERIFY(!undo->isEnabled());
            QVERIFY(d.reportTemplate() == original);
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(redo, Qt::LeftButton);
            // Three redos replay the drag, the key moves and the resize, and leave nothing to
            // redo.
            QVERIFY(!redo->isEnabled());
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), keyed);

            // The text typed in the property panel, then the alignment and the frame.
            auto* edit = ctl<QPlainTextEdit>(d, "Designer_Text");
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->viewport()->rect().center());
            // Ctrl+A selects the whole text, so typing replaces "[Title]" rather than adding to
            // it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            typeText(edit, QStringLiteral("Для [Title]"));
            QCOMPARE(d.selectedObjectModel()->text, QStringLiteral("Для [Title]"));
            auto* align = ctl<QComboBox>(d, "Designer_HAlign");
            align->setFocus();
            // One Down in the combo picks the alignment after the current one, which the test
            // expects to be Center.
            QTest::keyClick(align, Qt::Key_Down);
            QCOMPARE(d.selectedObjectModel()->hAlign, HAlign::Center);
            clickCheck(ctl<QCheckBox>(d, "Designer_Frame"));
            QCOMPARE(d.selectedObjectModel()->frameSides, int(FrameAll));
            // One undo takes back the whole typed text, also with the keys in the text field.
            QTest::mouseClick(undo, Qt::LeftButton);
            QTest::mouseClick(undo, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(d.selectedObjectModel()->text, QStringLiteral("[Title]"));
            // The field shows the model's text again, not a text of its own.
            QCOMPARE(edit->toPlainText(), QStringLiteral("[Title]"));
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(redo, Qt::LeftButton);
            // Three redos bring back the text, the alignment and the frame.
            QCOMPARE(edit->toPlainText(), QStringLiteral("Для [Title]"));

            QVERIFY(d.isModified());
            // Saves to the file the designer opened, with no file dialog, and clears the modified
            // flag.
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_Save"), Qt::LeftButton);
            QVERIFY(!d.isModified());
            QCOMPARE(ctl<QLabel>(d, "Designer_Status")->text(), QStringLiteral("Сохранено"));
            QCOMPARE(d.savedPath(), file);
        });
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));
        // The settings field still names the file after the designer closes.
        QCOMPARE(ctl<QLineEdit>(*w, "EditF_MT")->text(), QStringLiteral("mine.fr3"));

        // The report made from the saved file has the title where it was put, as edited.
        const TemplateReadResult read = readTemplateFile(file);
        QVERIFY(read.ok());
        QVERIFY(read.unsupported.isEmpty());
        QCOMPARE(read.report.dataSets, original.dataSets);
        const auto report = prepareSmall(read.report, 3);
        const auto items = report->itemsNamed(0, QStringLiteral("Memo1"));
        QCOMPARE(int(items.size()), 1);
        const ReportPage& page = original.pages.front();
        // Prepared items are placed in page coordinates. The expected point is the page margins in
        // pixels plus the start plus (33, 11), which is the 30, 12 drag plus the 3, -1 key moves.
        const QPointF expected = QPointF(mmToPx(page.leftMarginMm), mmToPx(page.topMarginMm)) + start + QPointF(33, 11);
        // A tolerance of 0.01 px allows for the millimetre and pixel round trip through the file.
        QVERIFY2(std::abs(items.front()->rect.left() - expected.x()) < 0.01 &&
                     std::abs(items.front()->rect.top() - expected.y()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2").arg(items.front()->rect.left()).arg(items.front()->rect.top())));
        // The edited text "Для [Title]" is filled with the title variable.
        QCOMPARE(items.front()->text, QStringLiteral("Для O'Brien"));
        QCOMPARE(items.front()->hAlign, HAlign::Center);
        QCOMPARE(items.front()->frameSides, int(FrameAll));
    }

    void designerAddsDeletesAndChangesBands()
    {
        const QString file = programFile(QStringLiteral("mine.fr3"));
        const ReportTemplate original = smallTemplate();
        QString error;
        QVERIFY2(writeTemplateFile(file, original, &error), qPrintable(error));
        auto w = startQuiet();
        w->data().cfg.MenuTemplate = QStringLiteral("mine.fr3");
        w->closeAppMenu(); // opened again, the pages show the settings
        w->openAppMenu(MenuPage);

        // The second lambda answers the font dialog that the designer opens itself.
        runDesigner(
            *w, "Button_Disin_MenuF",
            [&](ReportDesigner& d) {
                QWidget* canvas = d.canvas();
                // A click on the data band's body selects the band; Shift+Down makes it taller.
                const QRect data = d.bandRect(QStringLiteral("MasterData1"));
                // The point lies 5 px inside the band's right edge, clear of its text object, so
                // the band is selected and no object is.
                QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(data.right() - 5, data.center().y()));
                QCOMPARE(d.selectedObject(), -1);
                QCOMPARE(d.reportTemplate().pages[0].bands[d.selectedBand()].name, QStringLiteral("MasterData1"));
                QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
                // Two Shift+Down presses make the band 2 px taller, 20 becoming 22.
                QCOMPARE(d.reportTemplate().findBand(QStringLiteral("MasterData1"))->height, 22.0);
                auto* printed = ctl<QCheckBox>(d, "Designer_BandPrinted");
                QVERIFY(printed->isVisible() && printed->isChecked());
                clickCheck(printed);
                // Unchecking "printed" hides the band in the template, not only on screen.
                QVERIFY(!d.reportTemplate().findBand(QStringLiteral("MasterData1"))->visible);
                QCOMPARE(ctl<QLabel>(d, "Designer_DataSet")->text(), QStringLiteral("Lines"));

                // New objects go on the selected band, with names of their own.
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
                // Memo1 to Memo3 already exist, so the new text takes the next free number.
                QCOMPARE(d.selectedObjectModel()->name, QStringLiteral("Memo4"));
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddPicture"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->name, QStringLiteral("Picture1"));
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddLine"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->kind, ObjectKind::Line);
                // The band's own Memo2 plus the three new objects.
                QCOMPARE(d.reportTemplate().findBand(QStringLiteral("MasterData1"))->objects.size(), size_t(4));

                // The size typed in millimetres.
                auto* width = ctl<QDoubleSpinBox>(d, "Designer_Width");
                width->setFocus();
                width->selectAll();
                QTest::keyClicks(width, QStringLiteral("50"));
                // Return commits the typed value. The width is set in pixels equal to 50 mm.
                QTest::keyClick(width, Qt::Key_Return);
                QCOMPARE(d.selectedObjectModel()->rect.width(), mmToPx(50));

                // The font from the font dialog.
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
                QTest::mouseClick(ctl<QPushButton>(d, "Designer_Font"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->font.name, QStringLiteral("DejaVu Sans"));
                QCOMPARE(d.selectedObjectModel()->font.sizePt, 15.0);
                QCOMPARE(d.selectedObjectModel()->font.style, int(StyleItalic));

                // Delete removes the selected one; the picture is dragged onto the title band.
                canvas->setFocus();
                QTest::keyClick(canvas, Qt::Key_Delete);
                QVERIFY(!d.reportTemplate().findObject(QStringLiteral("Memo5")));
                const QRect picture = d.objectRect(QStringLiteral("Picture1"));
                const QRect title = d.bandRect(QStringLiteral("ReportTitle1"));
                // The press is 5 px off the picture's centre but still on it. The release is 40 px
                // below the title band's top.
                const QPoint from = picture.center() + QPoint(5, 5);
                QTest::mousePress(canvas, Qt::LeftButton, {}, from);
                const QPoint to(from.x() + 200, title.top() + 40);
                QTest::mouseMove(canvas, to);
                QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
                const auto& titleObjects = d.reportTemplate().findBand(QStringLiteral("ReportTitle1"))->objects;
                // The dropped picture moves into the title band's objects, at their end.
                QCOMPARE(titleObjects.back().name, QStringLiteral("Picture1"));
                QVERIFY(d.objectRect(QStringLiteral("Picture1")).intersects(title));

                // Everything undone gives the template as loaded; the datasets never changed.
                while (ctl<QToolButton>(d, "Designer_Undo")->isEnabled())
                    QTest::mouseClick(ctl<QToolButton>(d, "Designer_Undo"), Qt::LeftButton);
                QVERIFY(d.reportTemplate() == original);
                QVERIFY(!d.isModified());
                // Ctrl+Shift+Z redoes one step, so the designer is modified again for the close
                // question.
                QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                QVERIFY(d.isModified());

                // Closing asks about the changes: Cancel stays, No leaves the file as it was.
                m_ui.answers.enqueue(Answer::Cancel);
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_Close"), Qt::LeftButton);
                QVERIFY(d.isVisible());
                QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("Сохранить изменения шаблона?")});
                m_ui.answers.enqueue(Answer::No);
                QTest::keyClick(&d, Qt::Key_Escape);
                QVERIFY(!d.isVisible());
            },
            [](QDialog& d) {
                // The designer's font dialog is a QFontDialog. The handler sets DejaVu Sans 15 pt
                // italic and accepts it.
                auto& fonts = dynamic_cast<QFontDialog&>(d);
                QFont f(QStringLiteral("DejaVu Sans"));
                f.setPointSizeF(15);
                f.setItalic(true);
                fonts.setCurrentFont(f);
                static_cast<QDialog&>(fonts).done(QDialog::Accepted);
                return int(QDialog::Accepted);
            });
        const TemplateReadResult read = readTemplateFile(file);
        QVERIFY(read.ok());
        // Since the designer closed without saving, the file still reads back as the original
        // template.
        QVERIFY(read.report == original);
        QCOMPARE(ctl<QLineEdit>(*w, "EditF_MenuF")->text(), QStringLiteral("mine.fr3"));
    }

    // With no file chosen the designer starts from the template the report prints; a text added
    // and saved to a new file is printed at once, with everything printed before.
    void designerWithoutFileKeepsWhatTheReportPrinted_data() { reportRows(); }
    void designerWithoutFileKeepsWhatTheReportPrinted()
    {
        QFETCH(int, report);
        QFETCH(int, menuPage);
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, bar);
        QFETCH(int, link);
        QFETCH(QString, titleObject);
        const auto which = BuiltinReport(report);
        auto w = startQuiet();
        fillData(w->data());
        auto stub = stubPrinter(*w);
        QVERIFY(showActive(*w));
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_Y"), Qt::LeftButton);
        // The built-in template's print is taken before any designer run and used as the baseline
        // for added().
        const QStringList before = printed(*w, *stub, bar, link);
        QVERIFY(before.size() > 3);

        w->openAppMenu(menuPage);
        const QString file = programFile(QStringLiteral("mine.fr3"));
        runDesigner(*w, qPrintable(button), [&](ReportDesigner& d) {
            // No file is set yet, so the designer must open the built-in template of this report.
            QVERIFY(d.savePath().isEmpty());
            QVERIFY(d.reportTemplate() == builtinTemplate(which));
            // The title's text is drawn where the user clicks it; the new text goes on its band.
            const QRect title = d.objectRect(titleObject);
            // An empty rectangle would mean the title object is not drawn on the canvas.
            QVERIFY(!title.isEmpty());
            QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, title.center());
            QCOMPARE(d.selectedObjectModel()->name, titleObject);
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
            auto* edit = ctl<QPlainTextEdit>(d, "Designer_Text");
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->viewport()->rect().center());
            typeText(edit, QStringLiteral("Новое"));
            // With no file yet, Save asks for a path, and the queued one answers it.
            m_ui.files.enqueue(file);
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_Save"), Qt::LeftButton);
            QCOMPARE(d.savedPath(), file);
        });
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));
        QCOMPARE(ctl<QLineEdit>(*w, field)->text(), QStringLiteral("mine.fr3"));
        // The field already shows the name, but the setting stays empty until Apply is clicked.
        QVERIFY(templateSetting(w->data().cfg, which)->isEmpty());
        clickMenuItem(*w, MenuApply);
        QCOMPARE(*templateSetting(w->data().cfg, which), QStringLiteral("mine.fr3"));
        // Printed after Apply, the report differs from the built-in one only by the new text.
        QCOMPARE(added(before, printed(*w, *stub, bar, link)), QStringList{QStringLiteral("Новое")});

        // Saved again over the same file, the next print has the change, with nothing applied.
        w->openAppMenu(menuPage);
        runDesigner(*w, qPrintable(button), [&](ReportDesigner& d) {
            // The second run opens the saved file.
            QCOMPARE(d.savePath(), file);
            QVERIFY(d.reportTemplate().findObject(titleObject));
            QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, d.objectRect(titleObject).center());
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
            auto* edit = ctl<QPlainTextEdit>(d, "Designer_Text");
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->viewport()->rect().center());
            typeText(edit, QStringLiteral("Ещё"));
            // This save goes straight to that file, with no dialog and no Apply.
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_Save"), Qt::LeftButton);
            QVERIFY(!d.isModified());
        });
        // The next print has both added texts and nothing else changed.
        QCOMPARE(added(before, printed(*w, *stub, bar, link)),
                 (QStringList{QStringLiteral("Ещё"), QStringLiteral("Новое")}));
    }

    // A template setting cleared, or a name typed, acts on the next print once the settings are
    // applied; a name that cannot be read is said and leaves the report as it was.
    void templateSettingActsWhenApplied_data() { reportRows(); }
    void templateSettingActsWhenApplied()
    {
        QFETCH(int, report);
        QFETCH(int, menuPage);
        QFETCH(QString, field);
        QFETCH(QString, bar);
        QFETCH(int, link);
        QFETCH(QString, fileButton);
        const auto which = BuiltinReport(report);
        // The file holds the built-in template plus one text, "Своё", on its title band.
        ReportTemplate own = builtinTemplate(which);
        ReportObject mark;
        mark.name = QStringLiteral("Memo_Own");
        mark.text = QStringLiteral("Своё");
        mark.rect = QRectF(0, 0, 200, 20);
        own.findBand(QStringLiteral("ReportTitle1"))->objects.push_back(mark);
        QString error;
        QVERIFY2(writeTemplateFile(programFile(QStringLiteral("own.fr3")), own, &error), qPrintable(error));

        auto w = startQuiet();
        fillData(w->data());
        auto stub = stubPrinter(*w);
        QVERIFY(showActive(*w));
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_Y"), Qt::LeftButton);
        // The built-in print is the baseline for every comparison below.
        const QStringList builtin = printed(*w, *stub, bar, link);
        const QStringList withOwn{QStringLiteral("Своё")};

        // The file chosen with its button and applied.
        w->openAppMenu(menuPage);
        // The path is queued for the file dialog that the file button opens.
        m_ui.files.enqueue(programFile(QStringLiteral("own.fr3")));
        QTest::mouseClick(ctl<QPushButton>(*w, fileButton), Qt::LeftButton);
        clickMenuItem(*w, MenuApply);
        QCOMPARE(*templateSetting(w->data().cfg, which), QStringLiteral("own.fr3"));
        QCOMPARE(added(builtin, printed(*w, *stub, bar, link)), withOwn);

        // Types `text` into the report's file field, applies the settings, and checks that the
        // setting took exactly that text.
        const auto applyTyped = [&](const QString& text) {
            w->openAppMenu(menuPage);
            retype(ctl<QLineEdit>(*w, field), text);
            clickMenuItem(*w, MenuApply);
            QCOMPARE(*templateSetting(w->data().cfg, which), text);
        };
        // An empty setting brings back the built-in template, printed text for text.
        applyTyped(QString());
        QCOMPARE(printed(*w, *stub, bar, link), builtin);
        applyTyped(QStringLiteral("own.fr3"));
        QCOMPARE(added(builtin, printed(*w, *stub, bar, link)), withOwn);
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));

        // A name that cannot be read shows one message naming it. The report keeps printing with
        // own.fr3.
        applyTyped(QStringLiteral("gone.fr3"));
        QCOMPARE(m_ui.boxes.size(), 1);
        QVERIFY(m_ui.shownTexts().first().contains(QStringLiteral("gone.fr3")));
        QCOMPARE(added(builtin, printed(*w, *stub, bar, link)), withOwn);
    }
};

// QTEST_MAIN builds the application object and runs every private slot, once for each row of a
// slot that has a `_data` function.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
