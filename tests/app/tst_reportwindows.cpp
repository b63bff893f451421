// Band reports in the program: the preview (pages, zoom, PDF), direct printing without a
// dialog and its fallback to the preview, and the designer opened from the settings pages:
// mouse and keys, the property panel, undo, saving, and the report made from the saved file.

#include "app/outputport.h"
#include "app/previewwindow.h"
#include "app/reportdesigner.h"
#include "app/settingspages.h"
#include "output/office/office.h"
#include "output/report/report.h"
#include "support/reportbands.h"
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

class PrinterStub : public QtOutputPort
{
public:
    using QtOutputPort::QtOutputPort;
    QList<PrintJob> jobs;
    PrintResult answer = PrintResult::Printed;

    PrintResult print(const OfficeDocument&, const PrintJob& job, QString* error) override
    {
        jobs.append(job);
        if (answer == PrintResult::Failed && error)
            *error = QStringLiteral("jammed");
        return answer;
    }
};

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
    t.dataSets = {QStringLiteral("Lines")};
    ReportPage page;
    page.name = QStringLiteral("Page1");
    ReportObject title = text(QStringLiteral("Memo1"), QStringLiteral("[Title]"), QRectF(20, 8, 300, 24));
    title.font.style = report::StyleBold;
    ReportBand data = band(BandKind::MasterData, QStringLiteral("MasterData1"), 80, 20,
                           {text(QStringLiteral("Memo2"), QStringLiteral("[Lines.\"Name\"]"), QRectF(0, 0, 400, 20))});
    data.dataSet = QStringLiteral("Lines");
    page.bands = {band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 20, 60, {title}), data,
                  band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 140, 30,
                       {text(QStringLiteral("Memo3"), QStringLiteral("[Page#]"), QRectF(0, 4, 100, 20))})};
    t.pages.push_back(page);
    return t;
}

std::shared_ptr<PreparedReport> prepareSmall(const ReportTemplate& tmpl, int lines)
{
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
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A check box clicked where its box is drawn.
void clickCheck(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

class TestReportWindows : public QObject, protected WindowFixture
{
    Q_OBJECT

    std::unique_ptr<TAForm1> startQuiet()
    {
        auto w = start();
        m_ui.clear(); // the first start's notice about the missing data file
        w->data().cfg.SoundsOn = true;
        return w;
    }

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
        bool ran = false;
        w.setDialogRunner([&](QDialog& d) {
            auto* designer = qobject_cast<ReportDesigner*>(&d);
            if (!designer)
                return other ? other(d) : int(QDialog::Rejected);
            ran = true;
            if (!showActive(*designer))
                qFatal("designer not shown");
            act(*designer);
            if (designer->isVisible())
                QTest::mouseClick(ctl<QToolButton>(*designer, "Designer_Close"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(ctl<QPushButton>(w, button), Qt::LeftButton);
        QVERIFY(ran);
    }

    static QPointF topLeftOf(ReportDesigner& d, const QString& name)
    {
        const ReportObject* o = d.reportTemplate().findObject(name);
        return o ? o->rect.topLeft() : QPointF(-1e9, -1e9);
    }

private slots:
    void init() { resetFixture(); }
    void cleanup()
    {
        while (PreviewWindow* p = openPreview())
            delete p;
    }

    void previewPagesZoomsAndExportsPdf()
    {
        auto w = startQuiet();
        pressOutputButton(*w, "Print_N");
        const auto report = prepareSmall(smallTemplate(), 120);
        QVERIFY(report->pages.size() >= 3);
        w->office().ShowOrPrintReport(report, QStringLiteral("Small"));
        QCOMPARE(m_ui.beeps.size(), 2); // before and after
        PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        QVERIFY(preview->windowTitle().endsWith(QStringLiteral(" - Small")));
        const int pages = int(report->pages.size());
        auto* label = ctl<QLabel>(*preview, "Preview_PageLabel");
        QCOMPARE(label->text(), QStringLiteral("Страница 1 из %1").arg(pages));
        for (int i = 1; i < pages; ++i)
            QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Next"), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Страница %1 из %1").arg(pages));
        QVERIFY(!ctl<QToolButton>(*preview, "Preview_Next")->isEnabled());
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_Prev"), Qt::LeftButton);
        QCOMPARE(preview->currentPage(), pages - 2);

        auto* page = ctl<QWidget>(*preview, "Preview_Page");
        const int width = page->width();
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_ZoomIn"), Qt::LeftButton);
        QVERIFY(page->width() > width);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_ZoomOut"), Qt::LeftButton);
        QCOMPARE(page->width(), width);

        // A report's own format is PDF: only one button saves it.
        QVERIFY(ctl<QToolButton>(*preview, "Preview_Save")->isHidden());
        const QString pdf = programFile(QStringLiteral("small"));
        m_ui.files.enqueue(pdf);
        QTest::mouseClick(ctl<QToolButton>(*preview, "Preview_SavePdf"), Qt::LeftButton);
        QCOMPARE(pdfPages(pdf + QStringLiteral(".pdf")), pages);
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));
    }

    void directPrintNeedsNoDialogAndFallsBackToThePreview()
    {
        auto w = startQuiet();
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
        w->setDialogRunner([&](QDialog& d) {
            dialogs << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        pressOutputButton(*w, "Print_Y");
        w->data().cfg.PrinterName = QStringLiteral("Kitchen");
        w->data().cfg.PrintCopies = 3;
        const auto report = prepareSmall(smallTemplate(), 5);
        w->office().ShowOrPrintReport(report, QStringLiteral("Small"));
        QCOMPARE(stub.jobs.size(), 1);
        QCOMPARE(stub.jobs.first().printer, QStringLiteral("Kitchen"));
        QCOMPARE(stub.jobs.first().copies, 1);
        QVERIFY(!openPreview());
        QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(u',')));
        QCOMPARE(m_ui.beeps.size(), 2);

        stub.answer = PrintResult::Failed;
        w->office().ShowOrPrintReport(report, QStringLiteral("Small"));
        QCOMPARE(stub.jobs.size(), 2);
        QCOMPARE(m_ui.shownTexts(),
                 QStringList{w->language().UiText(officetext::NotPrinted) + QStringLiteral(": jammed")});
        PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), report->pageCount());
        QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(u',')));
    }

    void designerMovesEditsAndSavesWhatThenPrints()
    {
        const QString file = programFile(QStringLiteral("mine.fr3"));
        const ReportTemplate original = smallTemplate();
        QString error;
        QVERIFY2(writeTemplateFile(file, original, &error), qPrintable(error));
        auto w = startQuiet();
        w->data().cfg.MtTemplate = QStringLiteral("mine.fr3");
        w->closeAppMenu(); // opened again, the pages show the settings
        w->openAppMenu(MenuRequisitionPage);

        const QPointF start = original.findObject(QStringLiteral("Memo1"))->rect.topLeft();
        runDesigner(*w, "Button_Disin_MT", [&](ReportDesigner& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Дизайнер Меню-Требования[*]"));
            QWidget* canvas = d.canvas();
            // The mouse drags the title text 30 px right and 12 down.
            const QPoint at = d.objectRect(QStringLiteral("Memo1")).center();
            QTest::mousePress(canvas, Qt::LeftButton, {}, at);
            QVERIFY2(d.selectedObjectModel(), qPrintable(QStringLiteral("nothing at %1,%2").arg(at.x()).arg(at.y())));
            QCOMPARE(d.selectedObjectModel()->name, QStringLiteral("Memo1"));
            QTest::mouseMove(canvas, at + QPoint(15, 6));
            QTest::mouseMove(canvas, at + QPoint(30, 12));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(30, 12));
            const QPointF dragged = start + QPointF(30, 12);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), dragged);
            QCOMPARE(ctl<QDoubleSpinBox>(d, "Designer_Left")->value(), std::round(pxToMm(dragged.x()) * 10) / 10);

            // Arrow keys move by a pixel, with Shift they resize.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(canvas, Qt::Key_Right);
            QTest::keyClick(canvas, Qt::Key_Up);
            const QPointF keyed = dragged + QPointF(3, -1);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), keyed);
            QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
            QCOMPARE(d.selectedObjectModel()->rect.size(), QSizeF(301, 25));

            // Undo steps back through the resize, the key moves and the drag; redo returns.
            auto* undo = ctl<QToolButton>(d, "Designer_Undo");
            auto* redo = ctl<QToolButton>(d, "Designer_Redo");
            QTest::mouseClick(undo, Qt::LeftButton);
            QCOMPARE(d.selectedObjectModel()->rect.size(), QSizeF(300, 24));
            QTest::mouseClick(undo, Qt::LeftButton);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), dragged);
            QTest::mouseClick(undo, Qt::LeftButton);
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), start);
            QVERIFY(!undo->isEnabled());
            QVERIFY(d.reportTemplate() == original);
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(redo, Qt::LeftButton);
            QVERIFY(!redo->isEnabled());
            QCOMPARE(topLeftOf(d, QStringLiteral("Memo1")), keyed);

            // The text typed in the property panel, then the alignment and the frame.
            auto* edit = ctl<QPlainTextEdit>(d, "Designer_Text");
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->viewport()->rect().center());
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            typeText(edit, QStringLiteral("Для [Title]"));
            QCOMPARE(d.selectedObjectModel()->text, QStringLiteral("Для [Title]"));
            auto* align = ctl<QComboBox>(d, "Designer_HAlign");
            align->setFocus();
            QTest::keyClick(align, Qt::Key_Down);
            QCOMPARE(d.selectedObjectModel()->hAlign, HAlign::Center);
            clickCheck(ctl<QCheckBox>(d, "Designer_Frame"));
            QCOMPARE(d.selectedObjectModel()->frameSides, int(FrameAll));
            // One undo takes back the whole typed text, also with the keys in the text field.
            QTest::mouseClick(undo, Qt::LeftButton);
            QTest::mouseClick(undo, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(d.selectedObjectModel()->text, QStringLiteral("[Title]"));
            QCOMPARE(edit->toPlainText(), QStringLiteral("[Title]"));
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(redo, Qt::LeftButton);
            QCOMPARE(edit->toPlainText(), QStringLiteral("Для [Title]"));

            QVERIFY(d.isModified());
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_Save"), Qt::LeftButton);
            QVERIFY(!d.isModified());
            QCOMPARE(ctl<QLabel>(d, "Designer_Status")->text(), QStringLiteral("Сохранено"));
            QCOMPARE(d.savedPath(), file);
        });
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(u',')));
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
        const QPointF expected = QPointF(mmToPx(page.leftMarginMm), mmToPx(page.topMarginMm)) + start + QPointF(33, 11);
        QVERIFY2(std::abs(items.front()->rect.left() - expected.x()) < 0.01 &&
                     std::abs(items.front()->rect.top() - expected.y()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2").arg(items.front()->rect.left()).arg(items.front()->rect.top())));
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

        runDesigner(
            *w, "Button_Disin_MenuF",
            [&](ReportDesigner& d) {
                QWidget* canvas = d.canvas();
                // A click on the data band's body selects the band; Shift+Down makes it taller.
                const QRect data = d.bandRect(QStringLiteral("MasterData1"));
                QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(data.right() - 5, data.center().y()));
                QCOMPARE(d.selectedObject(), -1);
                QCOMPARE(d.reportTemplate().pages[0].bands[d.selectedBand()].name, QStringLiteral("MasterData1"));
                QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
                QCOMPARE(d.reportTemplate().findBand(QStringLiteral("MasterData1"))->height, 22.0);
                auto* printed = ctl<QCheckBox>(d, "Designer_BandPrinted");
                QVERIFY(printed->isVisible() && printed->isChecked());
                clickCheck(printed);
                QVERIFY(!d.reportTemplate().findBand(QStringLiteral("MasterData1"))->visible);
                QCOMPARE(ctl<QLabel>(d, "Designer_DataSet")->text(), QStringLiteral("Lines"));

                // New objects go on the selected band, with names of their own.
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->name, QStringLiteral("Memo4"));
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddPicture"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->name, QStringLiteral("Picture1"));
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddLine"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->kind, ObjectKind::Line);
                QCOMPARE(d.reportTemplate().findBand(QStringLiteral("MasterData1"))->objects.size(), size_t(4));

                // The size typed in millimetres.
                auto* width = ctl<QDoubleSpinBox>(d, "Designer_Width");
                width->setFocus();
                width->selectAll();
                QTest::keyClicks(width, QStringLiteral("50"));
                QTest::keyClick(width, Qt::Key_Return);
                QCOMPARE(d.selectedObjectModel()->rect.width(), mmToPx(50));

                // The font from the font dialog.
                QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
                QTest::mouseClick(ctl<QPushButton>(d, "Designer_Font"), Qt::LeftButton);
                QCOMPARE(d.selectedObjectModel()->font.name, QStringLiteral("DejaVu Sans"));
                QCOMPARE(d.selectedObjectModel()->font.sizePt, 15.0);
                QCOMPARE(d.selectedObjectModel()->font.style, int(report::StyleItalic));

                // Delete removes the selected one; the picture is dragged onto the title band.
                canvas->setFocus();
                QTest::keyClick(canvas, Qt::Key_Delete);
                QVERIFY(!d.reportTemplate().findObject(QStringLiteral("Memo5")));
                const QRect picture = d.objectRect(QStringLiteral("Picture1"));
                const QRect title = d.bandRect(QStringLiteral("ReportTitle1"));
                const QPoint from = picture.center() + QPoint(5, 5);
                QTest::mousePress(canvas, Qt::LeftButton, {}, from);
                const QPoint to(from.x() + 200, title.top() + 40);
                QTest::mouseMove(canvas, to);
                QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
                const auto& titleObjects = d.reportTemplate().findBand(QStringLiteral("ReportTitle1"))->objects;
                QCOMPARE(titleObjects.back().name, QStringLiteral("Picture1"));
                QVERIFY(d.objectRect(QStringLiteral("Picture1")).intersects(title));

                // Everything undone gives the template as loaded; the datasets never changed.
                while (ctl<QToolButton>(d, "Designer_Undo")->isEnabled())
                    QTest::mouseClick(ctl<QToolButton>(d, "Designer_Undo"), Qt::LeftButton);
                QVERIFY(d.reportTemplate() == original);
                QVERIFY(!d.isModified());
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
        QVERIFY(read.report == original);
        QCOMPARE(ctl<QLineEdit>(*w, "EditF_MenuF")->text(), QStringLiteral("mine.fr3"));
    }

    void designerWithoutFileAsksWhereToSave()
    {
        auto w = startQuiet();
        w->closeAppMenu(); // opened again, the pages show the settings
        w->openAppMenu(MenuRequisitionPage);
        runDesigner(*w, "Button_Disin_SpisProd", [&](ReportDesigner& d) {
            QVERIFY(d.savePath().isEmpty());
            QCOMPARE(d.reportTemplate().pages.size(), size_t(1));
            QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, d.bandRect(QStringLiteral("ReportTitle1")).center());
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_AddText"), Qt::LeftButton);
            m_ui.files.enqueue(programFile(QStringLiteral("list")));
            QTest::mouseClick(ctl<QToolButton>(d, "Designer_Save"), Qt::LeftButton);
            QCOMPARE(d.savedPath(), programFile(QStringLiteral("list.fr3")));
        });
        QCOMPARE(ctl<QLineEdit>(*w, "EditF_SpisProd")->text(), QStringLiteral("list.fr3"));
        const TemplateReadResult read = readTemplateFile(programFile(QStringLiteral("list.fr3")));
        QVERIFY(read.ok());
        QVERIFY(read.report.findObject(QStringLiteral("Memo1")));
        // Nothing is kept until the settings are applied.
        QVERIFY(w->data().cfg.ProdListTemplate.isEmpty());
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
