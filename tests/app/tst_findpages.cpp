// Find as you type on the catalogue, builder and history pages, typed and clicked as a user does.

#include "app/cataloguepage.h"
#include "app/dishlistmodel.h"
#include "app/findbox.h"
#include "app/historypage.h"
#include "app/mainwindow.h"
#include "app/requisitionpage.h"
#include "app/widgets.h"
#include "common/format.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace pavrel;

namespace {

// Builds one dish whose composition has a single line holding `kart`. `ticked` goes to Blud_Isp,
// and the builder test below expects dishes with it false to be left out of the hits.
AListBl dish(const QString& name, double price, const QString& kart, bool ticked = true)
{
    AListBl b;
    b.Naim_Bl = name;
    b.Cena = price;
    b.Blud_Isp = ticked;
    b.Kart = newKart({AListKart{1, kart, true, false}});
    return b;
}

// Soups and salads; "свёкла" is in a soup's composition and a salad's name, a hidden soup holds it too.
QList<AListTip> catalogue()
{
    AListTip soups;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.Tip_Isp = true;
    soups.Bludi = {dish(QStringLiteral("Борщ"), 150, QStringLiteral("Свёкла 50 г")),
                   dish(QStringLiteral("Уха"), 200, QStringLiteral("Рыба 100 г")),
                   dish(QStringLiteral("Свекольник"), 120, QStringLiteral("Кефир"), false),
                   dish(QStringLiteral("Щи"), 120, QStringLiteral("Капуста"))};
    AListTip salads;
    salads.Naim_Tip = QStringLiteral("Салаты");
    salads.Tip_Isp = true;
    salads.Bludi = {dish(QStringLiteral("Оливье"), 90, QStringLiteral("Картофель")),
                    dish(QStringLiteral("Салат из СВЕКЛЫ"), 80, QStringLiteral("Чеснок"))};
    return {soups, salads};
}

// Types any text key by key (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* w, const QString& text)
{
    // Sends each QChar as its own key click with Qt::Key_unknown and the character as the event
    // text, so Cyrillic letters reach the field as typed text, one keystroke per character.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads a hit cell through the box's model. In these tests column 0 holds the hit itself and
// column 1 holds its type or, on the history page, its date.
QString hitText(FindBox* box, int row, int column)
{
    return box->hitModel()->index(row, column).data().toString();
}

} // namespace

class TestFindPages : public QObject, protected WindowFixture
{
    Q_OBJECT

    std::unique_ptr<TAForm1> startWith(RibbonPage page)
    {
        auto w = newWindow();
        // Any dialog the window opens is answered at once with the result it already holds, so no
        // test blocks on a modal dialog.
        w->setDialogRunner([](QDialog& d) { return int(d.result()); });
        w->FormCreate();
        w->closeAppMenu();
        // The test catalogue replaces whatever the window loaded in FormCreate. This comes before
        // any page is activated.
        w->data().catalogue.editTipList() = catalogue();
        w->setActivePage(PageCatalogue);
        w->setActivePage(page);
        return w;
    }
    // The first status panel, where the pages report the hit count, e.g. "Найдено: 3".
    static QString status(TAForm1& w) { return w.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(); }

private slots:
    // Runs before each test function, so every test starts from a freshly reset fixture.
    void init() { resetFixture(); }

    void hitModelPassesTheTester()
    {
        FindHitModel model({QStringLiteral("a"), QStringLiteral("b")});
        // The tester is attached before show() is called, so each reset and row change show()
        // makes is checked and reported as a QtTest failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // show() takes a row count and a function from (row, column) to text. For example, row 2
        // and column 1 give 2 * 10 + 1 = "21".
        model.show(3, [](int row, int column) { return QString::number(row * 10 + column); });
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("21"));
        // An empty cell function with zero rows leaves the model empty.
        model.show(0, {});
        QCOMPARE(model.rowCount(), 0);
    }

    void catalogueFindsAcrossTypes()
    {
        auto w = startWith(PageCatalogue);
        auto* page = w->findChild<CataloguePage*>(QStringLiteral("RibbonPage_Bl"));
        // The page is refreshed so it lists the catalogue that startWith installed.
        page->refresh();
        FindBox* box = page->dishFind();
        QLineEdit* field = box->field();
        QTableView* hits = box->hitView();
        // The window has to be shown and active: isVisible() is false on widgets of an unshown
        // window, and the clicks need the focus.
        QVERIFY(showActive(*w));
        QCOMPARE(field->placeholderText(), QStringLiteral("Поиск блюда"));
        // The header of the hit list's type column must equal the type list's caption.
        QCOMPARE(box->hitModel()->headerData(1, Qt::Horizontal).toString(), page->typeList()->caption()->text());

        // Typing filters the dishes of every type, the hidden soup too; each hit names its type.
        QTest::mouseClick(field, Qt::LeftButton);
        // "свек" gives 3 hits. Борщ matches through its composition "Свёкла", so ё and е count as
        // the same letter. Свекольник matches by name although it is unticked, and "СВЕКЛЫ"
        // matches regardless of case. Уха, Щи and Оливье do not match, and soups come before
        // salads.
        typeText(field, QStringLiteral("свек"));
        QVERIFY(hits->isVisible());
        QVERIFY(!page->dishView()->isVisible());
        QCOMPARE(box->hitModel()->rowCount(), 3);
        // A composition hit shows the dish name, two spaces, and the matching composition line in
        // parentheses.
        QCOMPARE(hitText(box, 0, 0), QStringLiteral("Борщ  (в составе: Свёкла 50 г)"));
        QCOMPARE(hitText(box, 0, 1), QStringLiteral("Супы"));
        QCOMPARE(hitText(box, 1, 0), QStringLiteral("Свекольник"));
        QCOMPARE(hitText(box, 2, 0), QStringLiteral("Салат из СВЕКЛЫ"));
        QCOMPARE(hitText(box, 2, 1), QStringLiteral("Салаты"));
        QCOMPARE(status(*w), QStringLiteral("Найдено: 3"));

        // Down twice and Enter from the field: the salad selected in its type, the list back.
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->text().isEmpty());
        QVERIFY(page->dishView()->isVisible());
        QCOMPARE(page->typeRow(), 1);
        QCOMPARE(page->dishRow(), 1);
        QCOMPARE(w->data().CurBl()->Naim_Bl, QStringLiteral("Салат из СВЕКЛЫ"));

        // A click on a hit and Enter on the hit list; a composition hit marks its line.
        QTest::mouseClick(field, Qt::LeftButton);
        // The uppercase "РЫБ" matches only Уха, through its composition line "Рыба 100 г".
        typeText(field, QStringLiteral("РЫБ"));
        QCOMPARE(box->hitModel()->rowCount(), 1);
        clickCell(hits, 0, 0);
        // Key_Enter on the hit view chooses the hit just as Return does in the field.
        QTest::keyClick(hits, Qt::Key_Enter);
        QCOMPARE(page->typeRow(), 0);
        QCOMPARE(page->dishRow(), 1);
        QCOMPARE(page->kartListWidget()->currentRow(), 0);

        // A double click chooses as well.
        QTest::mouseClick(field, Qt::LeftButton);
        typeText(field, QStringLiteral("щи"));
        // Double-clicking the type cell chooses the hit too. Щи is dish row 3 because the hidden
        // Свекольник still occupies row 2.
        doubleClickCell(hits, 0, 1);
        QCOMPARE(page->dishRow(), 3);
        QVERIFY(field->text().isEmpty());

        // Nothing found: said so, and Enter selects nothing.
        QTest::mouseClick(field, Qt::LeftButton);
        typeText(field, QStringLiteral("пицца"));
        QCOMPARE(box->hitModel()->rowCount(), 0);
        QCOMPARE(status(*w), QStringLiteral("Ничего не найдено"));
        // With no hits, Return chooses nothing and leaves the text in the field.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("пицца"));

        // Esc clears and brings back the list as it was.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->text().isEmpty());
        QVERIFY(page->dishView()->isVisible());
        // Esc brings back the dish row that was selected before the search, here 3.
        QCOMPARE(page->dishRow(), 3);
    }

    void builderAddsTheHit()
    {
        auto w = startWith(PageRequisition);
        auto* page = w->findChild<RequisitionPage*>(QStringLiteral("RibbonPage_MenTr"));
        FindBox* box = page->dishFind();
        QLineEdit* field = box->field();
        QVERIFY(showActive(*w));
        QCOMPARE(field->placeholderText(), QStringLiteral("Поиск блюда"));

        // The builder offers ticked dishes only: the hidden soup is no hit.
        QTest::mouseClick(field, Qt::LeftButton);
        // "свёкл" written with ё still matches "СВЕКЛЫ" written with е. The unticked Свекольник is
        // left out, which leaves Борщ at row 0 and the salad at row 1.
        typeText(field, QStringLiteral("свёкл"));
        QCOMPARE(box->hitModel()->rowCount(), 2);
        QCOMPARE(hitText(box, 1, 0), QStringLiteral("Салат из СВЕКЛЫ"));

        // Enter adds the hit as a double click does; the hits stay for the next one.
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(w->data().current.curLines().size(), 1);
        QCOMPARE(w->data().current.curLines().at(0).Naim_Bl, QStringLiteral("Салат из СВЕКЛЫ"));
        QCOMPARE(page->typeList()->list()->currentRow(), 1);
        QCOMPARE(page->dishList()->currentItem()->text(1), QStringLiteral("Салат из СВЕКЛЫ"));
        // After adding a dish the search text stays in the field, so more hits can be added.
        QCOMPARE(field->text(), QStringLiteral("свёкл"));
        doubleClickCell(box->hitView(), 0, 0);
        QCOMPARE(w->data().current.curLines().size(), 2);
        // The double-clicked Борщ becomes the second line, and the type list moves back to its
        // type, row 0.
        QCOMPARE(w->data().current.curLines().at(1).Naim_Bl, QStringLiteral("Борщ"));
        QCOMPARE(page->typeList()->list()->currentRow(), 0);

        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->text().isEmpty());
        QVERIFY(page->dishList()->isVisible());
    }

    void historyFindsCustomerPlaceNoteDate()
    {
        auto w = startWith(PageCatalogue);
        QList<AListMTy> stored;
        const QStringList customers = {QStringLiteral("Петров"), QStringLiteral("ООО Ромашка"),
                                       QStringLiteral("Сидорова")};
        const QStringList places = {QStringLiteral("Кафе"), QStringLiteral("Ресторан «Берёза»"), QString()};
        const QStringList notes = {QString(), QString(), QStringLiteral("Свадебный торт")};
        for (int i = 0; i < 3; ++i) {
            AListMTy m;
            m.ID = i + 1;
            m.ZAKAZCIK = customers.at(i);
            m.MESTO = places.at(i);
            m.PRIM = notes.at(i);
            m.DAT_SOZ = toDateTimeReal(m_clock.at);
            // Each order's event date is 10 * (i + 1) days after the fixture clock, that is 10, 20
            // and 30 days, so every order has its own date to search for.
            m.DAT_MRP = toDateTimeReal(m_clock.at.addDays(10 * qint64(i + 1)));
            stored.append(m);
        }
        // The history list is replaced before the history page is shown and refreshed.
        w->data().history.editMtyList() = stored;
        w->setActivePage(PageHistory);
        auto* page = w->findChild<HistoryPage*>(QStringLiteral("RibbonPage_MenTr2"));
        page->refresh();
        FindBox* box = page->find();
        QLineEdit* field = box->field();
        QVERIFY(showActive(*w));
        QCOMPARE(field->placeholderText(), QStringLiteral("Поиск по заказчику, месту, примечанию, дате"));

        const auto rowsFor = [&](const QString& text) {
            // The field is cleared before each search, so searches do not add to the previous
            // text.
            field->clear();
            typeText(field, text);
            QStringList found;
            for (int r = 0; r < box->hitModel()->rowCount(); ++r)
                found.append(hitText(box, r, 0));
            return found;
        };
        QTest::mouseClick(field, Qt::LeftButton);
        // "БЕРЕЗ" matches the place "Ресторан «Берёза»" regardless of case and of ё versus е.
        QCOMPARE(rowsFor(QStringLiteral("БЕРЕЗ")), QStringList{QStringLiteral("ООО Ромашка")});
        QCOMPARE(rowsFor(QStringLiteral("торт")), QStringList{QStringLiteral("Сидорова")});
        QCOMPARE(rowsFor(QStringLiteral("петр")), QStringList{QStringLiteral("Петров")});
        // The event of the third is on 13.01.2027; the date column shows it.
        QCOMPARE(rowsFor(QStringLiteral("13.01.2027")), QStringList{QStringLiteral("Сидорова")});
        // Column 1 of a history hit shows the event date together with its time.
        QCOMPARE(hitText(box, 0, 1), QStringLiteral("13.01.2027 - 10:30"));

        // Enter selects the hit in the whole list.
        rowsFor(QStringLiteral("ромашк"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->text().isEmpty());
        QVERIFY(page->list()->isVisible());
        // ООО Ромашка is stored at index 1, so Enter makes row 1 of the full list current and
        // selects the whole row.
        QCOMPARE(page->list()->currentIndex().row(), 1);
        QVERIFY(page->list()->selectionModel()->isRowSelected(1, {}));
    }
};

// Builds the test application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFindPages)
#include "tst_findpages.moc"
