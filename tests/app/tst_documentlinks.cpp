// The document links of the print page and the requisition menu make their documents: typed
// order fields reach the requisition, and the finished file is handed to the desktop.

#include "app/previewwindow.h"
#include "app/printpage.h"
#include "app/widgets.h"
#include "output/docxtext.h"
#include "support/files.h"
#include "support/sampledata.h"
#include "support/testlines.h"
#include "windowfixture.h"
#include "xlsxreadback.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

using sample::line;

} // namespace

// Each test starts a window and clicks document links on the print page. The files those links
// produce are recorded in m_ui.opened and read back to check their contents.
class TestDocumentLinks : public QObject, protected WindowFixture
{
    Q_OBJECT

    static QToolButton* link(TAForm1& w, const char* bar, int index)
    {
        // The link bar is found by its object name, and item(index) is the tool button of that
        // link.
        return w.findChild<LinkBar*>(QLatin1String(bar))->item(index);
    }
    static void typeInto(QWidget* field, const QString& text)
    {
        // Clicking focuses the field, and Ctrl+A selects the old text so the typing replaces it.
        // The texts typed here are plain ASCII, which keyClicks handles.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

private slots:
    void init() { resetFixture(); }
    void cleanup()
    {
        // Preview windows are top-level, so they are deleted after each test; a later search over
        // top-level widgets then finds only its own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PreviewWindow*>(w))
                delete w;
    }

    void requisitionLinkUsesTheTypedDetails()
    {
        auto w = start();
        m_ui.clear();
        w->data().cfg.ShowOnScreen = true;
        // The next requisition id of 8 is what makes the heading read "№ 8".
        w->data().cfg.NextMtyId = 8;
        w->setActivePage(PagePrint);

        // An empty requisition: the link does nothing and says nothing.
        QTest::mouseClick(link(*w, "LinkBar_MT", 2), Qt::LeftButton);
        QVERIFY(m_ui.opened.isEmpty());
        QVERIFY(m_ui.boxes.isEmpty());

        w->data().current.editCurMty().Bluda = {line(QStringLiteral("Салат"), 250, 4)};
        // The click turns the extra print data on; the time and place typed below are then
        // expected in the document's first table.
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("Check_IspDopD")), Qt::LeftButton);
        QVERIFY(w->data().cfg.UseExtraPrintData);
        auto* time = w->findChild<QLineEdit*>(QStringLiteral("TimeEditTM"));
        QTest::mouseClick(time, Qt::LeftButton);
        // Typing starts from the first position of the time field, and the keys " 930" come out as
        // 09:30 in the table.
        time->home(false);
        QTest::keyClicks(time, QStringLiteral(" 930"));
        auto* place = w->findChild<QComboBox*>(QStringLiteral("ComboBox_MestProv"));
        // The trailing blank is kept in the document, but the place is stored trimmed in the list
        // of places.
        typeInto(place->lineEdit(), QStringLiteral("Veranda "));

        QTest::mouseClick(link(*w, "LinkBar_MT", 2), Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 1);
        QVERIFY(m_ui.opened.first().endsWith(QStringLiteral(".docx")));
        const docx::Body body = docx::read(readAll(m_ui.opened.first()));
        QVERIFY(body.ok);
        QVERIFY(body.paras.first().text().startsWith(w->language().UiText(testline::kRequisition) +
                                                     QStringLiteral(" № 8 - 14 ")));
        QCOMPARE(body.tables.first().text(0, 0), QStringLiteral("14.12.2026  09:30"));
        QCOMPARE(body.tables.first().text(1, 0), QStringLiteral("Veranda "));
        // The place is remembered trimmed, and that is a change to save.
        QCOMPARE(w->data().texts.mestoList().size(), 1);
        QCOMPARE(w->data().texts.mestoList().first().s, QStringLiteral("Veranda"));
        QVERIFY(w->data().saveState.isModified());

        // The requisition page's menu makes the same document.
        w->setActivePage(PageRequisition);
        // The menu action makes a second file with its own path.
        w->findChild<QAction*>(QStringLiteral("MT_excel"))->trigger();
        QCOMPARE(m_ui.opened.size(), 2);
        QVERIFY(m_ui.opened.at(1) != m_ui.opened.at(0));
        QVERIFY(w->findChild<QAction*>(QStringLiteral("MT_word"))->isEnabled()); // the spreadsheet one
    }

    void requisitionInThePreview()
    {
        // No program for .docx on this desktop: the preview shows the requisition's pages.
        auto w = start();
        m_ui.clear();
        // With no desktop handler for the file, the requisition opens in the preview window
        // instead.
        m_ui.desktopHandler = false;
        w->data().cfg.ShowOnScreen = true;
        w->data().cfg.NextMtyId = 12;
        w->data().cfg.UseExtraPrintData = true;
        w->data().current.setCurSkidka(5);
        // There are twelve lines with quantities cycling from 2 to 5, and all of them fit on one
        // preview page.
        for (int i = 0; i < 12; ++i)
            w->data().current.editCurMty().Bluda
                << line(QStringLiteral("Блюдо %1").arg(i + 1), 120 + 15 * i, 2 + i % 4);
        w->setActivePage(PagePrint);
        QTest::mouseClick(link(*w, "LinkBar_MT", 2), Qt::LeftButton);
        PreviewWindow* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible())
                preview = p;
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), 1);
        QCOMPARE(m_ui.opened.size(), 1); // saved into the documents folder first
        // For the README's picture: PAVREL_SCREENSHOT_DIR=docs.
        if (const QString dir = qEnvironmentVariable("PAVREL_SCREENSHOT_DIR"); !dir.isEmpty()) {
            preview->resize(900, 1000);
            preview->fitWidth();
            QVERIFY(preview->grab().save(QDir(dir).filePath(QStringLiteral("preview-requisition.png"))));
        }
    }

    void simpleMenuLinks()
    {
        auto w = start();
        m_ui.clear();
        w->data().cfg.ShowOnScreen = true;
        AListTip tip;
        tip.Tip_Isp = true;
        tip.Naim_Tip = QStringLiteral("Супы");
        AListBl dish;
        dish.Naim_Bl = QStringLiteral("Борщ");
        dish.Naim_ED = QStringLiteral("г");
        dish.Porciy = 250;
        dish.Cena = 180;
        tip.Bludi = {dish};
        w->data().catalogue.editTipList() = {tip};
        w->setActivePage(PagePrint);

        // Link 2 of this bar makes a .docx file whose second table holds the dish name in row 2,
        // column 1.
        QTest::mouseClick(link(*w, "LinkBar_Pechat", 2), Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 1);
        const docx::Body body = docx::read(readAll(m_ui.opened.first()));
        QCOMPARE(body.tables.at(1).text(2, 1), QStringLiteral("Борщ"));

        // Link 1 makes an .xlsx file, where C7 holds the dish name and D7 holds a number in the
        // "0.00" format.
        QTest::mouseClick(link(*w, "LinkBar_Pechat", 1), Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 2);
        QVERIFY(m_ui.opened.at(1).endsWith(QStringLiteral(".xlsx")));
        const std::optional<test::XlsxSheet> sheet = test::readXlsx(m_ui.opened.at(1));
        QVERIFY(sheet);
        QCOMPARE(sheet->cells.value(QStringLiteral("C7")).text, QStringLiteral("Борщ"));
        QVERIFY(sheet->cells.value(QStringLiteral("D7")).isNumber);
        QCOMPARE(sheet->cells.value(QStringLiteral("D7")).style.numberFormat, QStringLiteral("0.00"));
    }
};

QTEST_MAIN(TestDocumentLinks)
#include "tst_documentlinks.moc"
