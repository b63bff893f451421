// The requisition as a spreadsheet from the window: the print page's link and the requisition
// page's pop-up item, clicked as a user does.

#include "app/printpage.h"
#include "app/requisitionpage.h"
#include "app/widgets.h"
#include "output/office/office.h"
#include "support/testlines.h"
#include "windowfixture.h"
#include "xlsxreadback.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace pavrel;
using namespace Qt::StringLiterals;

class TestRequisitionSheet : public QObject, protected WindowFixture
{
    Q_OBJECT

    std::unique_ptr<TAForm1> startWithLines()
    {
        auto w = start();
        // Clearing the recorded UI here keeps the later check that exactly one file was opened
        // free of start-up effects.
        m_ui.clear(); // the first start's notice about the missing data file
        AListBlz soup;
        soup.Naim_Bl = u"Уха"_s;
        soup.Cena = 250.5;
        soup.Kol = 4;
        w->data().current.editCurLines() = {soup};
        return w;
    }

    // Typing any text, letters beyond Latin-1 included, one key at a time.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar ch : text) {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Builds a path inside the program's Документы folder, where the first test expects the saved
    // workbook.
    QString documentsFile(const QString& name) const { return QDir(programFile(u"Документы"_s)).filePath(name); }

private slots:
    // Qt Test runs init before each test function, so every test starts from a reset fixture.
    void init() { resetFixture(); }

    void printPageLinkSavesAndOpensTheWorkbook()
    {
        auto w = startWithLines();
        w->setActivePage(PagePrint);
        auto* page = ctl<PrintPage>(*w, u"RibbonPage_Pechat"_s);
        // Ticking extra print data adds the time and place rows, which pushes the column header
        // down to row 5.
        QTest::mouseClick(ctl<QCheckBox>(*page, u"Check_IspDopD"_s), Qt::LeftButton);
        QVERIFY(w->data().cfg.UseExtraPrintData);
        auto* time = ctl<QLineEdit>(*page, u"TimeEditTM"_s);
        time->setFocus();
        // The digits start at the front of the field so that 1830 becomes the 18:30 that C3
        // expects.
        time->setCursorPosition(0);
        QTest::keyClicks(time, u"1830"_s);
        typeText(ctl<QComboBox>(*page, u"ComboBox_MestProv"_s)->lineEdit(), u"Терраса"_s);

        // The second link in the bar saves the requisition as a spreadsheet.
        QToolButton* link = ctl<LinkBar>(*page, u"LinkBar_MT"_s)->item(1);
        QVERIFY(link->isEnabled());
        QTest::mouseClick(link, Qt::LeftButton);

        // The file name is the B1 title followed by a date and time stamp, and opening it must be
        // the only open request.
        const QString saved = documentsFile(u"Меню-Требование № 1 - 14 декабря 2026 года 2026-12-14 10.30.xlsx"_s);
        QCOMPARE(m_ui.opened, QStringList{saved});
        const auto sheet = test::readXlsx(saved);
        QVERIFY(sheet);
        QCOMPARE(sheet->cells.value(u"B1"_s).text, u"Меню-Требование № 1 - 14 декабря 2026 года"_s);
        QCOMPARE(sheet->cells.value(u"C3"_s).text, u"Дата и время: 14.12.2026  18:30"_s);
        QCOMPARE(sheet->cells.value(u"C4"_s).text, u"Терраса"_s);
        QCOMPARE(sheet->cells.value(u"D5"_s).text, u"Количество"_s);
        QCOMPARE(sheet->cells.value(u"C6"_s).text, u"Уха"_s);
        // The amount is a number shown with two decimals.
        QVERIFY(sheet->cells.value(u"F6"_s).isNumber);
        // The stored value is 1002; only the cell's number format shows it as 1002.00.
        QCOMPARE(sheet->cells.value(u"F6"_s).text, u"1002"_s);
        QCOMPARE(sheet->cells.value(u"F6"_s).style.numberFormat, u"0.00"_s);
        QCOMPARE(ctl<QLabel>(*w, u"StatusPanel1"_s)->text(), w->language().UiText(officetext::Ready));
        // The place typed is remembered for the next time.
        QCOMPARE(w->data().texts.mestoList().size(), 1);
        QCOMPARE(w->data().texts.mestoList().value(0).s, u"Терраса"_s);
        // Adding a new place to the list marks the saved state as changed.
        QVERIFY(w->data().saveState.isModified());
    }

    void requisitionPopUpItemMakesTheSameWorkbook()
    {
        auto w = startWithLines();
        w->resize(1000, 740);
        // The window is shown and exposed so the row rectangles and menu geometry used for the
        // clicks are real.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->setActivePage(PageRequisition);
        auto* page = ctl<RequisitionPage>(*w, u"RibbonPage_MenTr"_s);
        // This fills the table from the lines set in startWithLines before a row is looked up.
        page->linesChanged();
        QTableView* lines = page->lineList();
        const QRect row = lines->visualRect(lines->model()->index(0, 1));
        // The first click selects the row so that the pop-up menu acts on it.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, row.center());
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, row.center(),
                                    lines->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(lines->viewport(), &menuEvent);
        auto* menu = w->findChild<QMenu*>(u"PopupMenuMT2"_s);
        QVERIFY(menu);
        // The menu may appear after the event returns, so this waits for it.
        QTRY_VERIFY(menu->isVisible());
        auto* item = w->findChild<QAction*>(u"MT_word"_s);
        QVERIFY(item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());

        QCOMPARE(m_ui.opened.size(), 1);
        const auto sheet = test::readXlsx(m_ui.opened.value(0));
        QVERIFY(sheet);
        // Without the extra print data, the header row moves up from 5 to 3, so the dish sits in
        // C4.
        QCOMPARE(sheet->cells.value(u"B3"_s).text,
                 w->language().UiText(testline::kRowNumber)); // no order details: header at 3
        QCOMPARE(sheet->cells.value(u"C4"_s).text, u"Уха"_s);
    }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(TestRequisitionSheet)
#include "tst_requisitionsheet.moc"
