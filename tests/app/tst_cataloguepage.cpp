// The catalogue page headless: types, dishes through the editor, composition, sorting, photos,
// saving and reading back; the dish list model checked by the model tester.

#include "app/apptexts.h"
#include "app/cataloguepage.h"
#include "app/dishdialog.h"
#include "app/dishlistmodel.h"
#include "app/listhelpers.h"
#include "app/mainwindow.h"
#include "app/photoviewer.h"
#include "app/widgets.h"
#include "catalogue/catalogueexchange.h"
#include "catalogue/cataloguetexts.h"
#include "catalogue/photos.h"
#include "dialogsteps.h"
#include "support/files.h"
#include "support/fixedclock.h"
#include "support/scriptedui.h"
#include "support/testlines.h"
#include "testpaths.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QQueue>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace pavrel;

namespace {

using pavrel::testsupport::child;
using pavrel::testsupport::DialogStep;
using pavrel::testsupport::readAll;

// Fills a dialog's line edits by name, then presses OK; the result is what the dialog decided.
DialogStep fillAndOk(QList<std::pair<const char*, QString>> fields)
{
    // Fields are filled in list order and the result is read after the click, so the step returns
    // whatever the dialog decided on OK, whether it accepted or refused the input.
    return [fields = std::move(fields)](QDialog& d) {
        for (const auto& [name, text] : fields)
            child<QLineEdit>(d, name)->setText(text);
        child<QPushButton>(d, "Button_OK")->click();
        return d.result();
    };
}

// The visible row texts in order, for comparing a list with expected names.
QStringList rowTexts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Reads the display role through the model, so a check sees the formatted text, such as "320.50",
// whatever the column width.
QString cellText(QAbstractItemView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// Names come from the stored catalogue, not the view, so the sorting tests can show that a header
// click reorders the stored dishes themselves.
QStringList dishNames(const AppData& d, int type)
{
    QStringList out;
    for (const AListBl& b : d.catalogue.tipList().at(type).Bludi)
        out.append(b.Naim_Bl);
    return out;
}

// A ticked type with dishes: name and price, each with one composition line of its own.
AListTip typeOf(const QString& name, const QList<std::pair<QString, double>>& dishes)
{
    // Each dish gets one ticked composition line named after it, such as "Борщ: состав", which the
    // tests use to see whose composition is shown.
    AListTip tip;
    tip.Naim_Tip = name;
    tip.Tip_Isp = true;
    for (const auto& [dishName, price] : dishes) {
        AListBl b;
        b.Naim_Bl = dishName;
        b.Cena = price;
        b.Kart = newKart({AListKart{1, dishName + QStringLiteral(": состав"), true, false}});
        tip.Bludi.append(b);
    }
    return tip;
}

} // namespace

// Each test builds a window with start(). Dialogs go through the runner, which records each
// dialog's object name and answers it with the next queued DialogStep. Questions, text inputs and
// file choices come from the fixture's m_ui queues, so each test scripts its answers before the
// command that needs them.
class TestCataloguePage : public QObject, protected WindowFixture
{
    Q_OBJECT

    QQueue<DialogStep> m_dialogs;
    QStringList m_dialogNames;

    std::unique_ptr<TAForm1> start()
    {
        auto w = newWindow();
        w->setDialogRunner([this](QDialog& d) {
            m_dialogNames.append(d.objectName());
            // With nothing queued a dialog is rejected, so an unexpected dialog changes nothing
            // but still shows up in m_dialogNames.
            return m_dialogs.isEmpty() ? int(QDialog::Rejected) : m_dialogs.dequeue()(d);
        });
        // The runner is set before FormCreate, so dialogs raised while the window is being created
        // go through it too.
        w->FormCreate();
        w->afterCreate();
        // Closing the application menu and choosing the catalogue leaves the page as a user would
        // see it.
        w->closeAppMenu();
        w->setActivePage(PageCatalogue);
        return w;
    }
    // The page is found by object name; under any other name the lookup returns null and every
    // test fails here.
    static CataloguePage& page(TAForm1& w) { return *w.findChild<CataloguePage*>(QStringLiteral("RibbonPage_Bl")); }
    static QLabel* status(TAForm1& w) { return w.findChild<QLabel*>(QStringLiteral("StatusPanel1")); }
    // Soups (Борщ 150, Уха 200, Щи 120) and salads (Оливье 90) after the first-start type.
    std::unique_ptr<TAForm1> startWithTypes()
    {
        auto w = start();
        // Appended after the first-start type, so the rows are 0 Заготовки, 1 Супы and 2 Салаты.
        // refresh is needed because the data was changed behind the page.
        w->data().catalogue.editTipList().append(
            typeOf(QStringLiteral("Супы"),
                   {{QStringLiteral("Борщ"), 150}, {QStringLiteral("Уха"), 200}, {QStringLiteral("Щи"), 120}}));
        w->data().catalogue.editTipList().append(typeOf(QStringLiteral("Салаты"), {{QStringLiteral("Оливье"), 90}}));
        page(*w).refresh();
        return w;
    }

    // The type Салаты after the first-start type, with these dishes, on the screen and clicked;
    // warnings on; the last dish clicked when there is one.
    std::unique_ptr<TAForm1> startWithSalads(const QList<AListBl>& dishes)
    {
        auto w = start();
        AListTip salads;
        salads.Naim_Tip = QStringLiteral("Салаты");
        salads.Tip_Isp = true;
        salads.N_Yarl = 5;
        salads.Bludi = dishes;
        w->data().catalogue.editTipList().append(salads);
        // Warnings are on, so deleting a dish and saving a zero price ask first, and the texts
        // they ask can be checked.
        w->data().cfg.ShowWarnings = true;
        CataloguePage& p = page(*w);
        p.refresh();
        // Clicks need an active window; a failure only produces a warning, and the clicks follow
        // anyway.
        if (!showActive(*w))
            qWarning("the window did not become active");
        // Row 1 is Салаты, the row after the first-start type.
        clickRow(p.typeList()->list(), 1);
        if (!dishes.isEmpty())
            clickCell(p.dishView(), int(dishes.size()) - 1);
        // Clearing drops whatever the start showed, so each test sees only its own messages and
        // answers.
        m_ui.clear();
        return w;
    }
    // Цезарь at 320.50 without composition; Оливье in grams for the bar at no price, with two
    // composition lines, the second left out of the menu.
    static QList<AListBl> salads()
    {
        AListBl caesar;
        caesar.Naim_Bl = QStringLiteral("Цезарь");
        caesar.Cena = 320.5;
        AListBl olivier;
        olivier.Naim_Bl = QStringLiteral("Оливье");
        olivier.Naim_ED = QStringLiteral("г");
        olivier.Otvets = 1;
        olivier.Kart = newKart({AListKart{0, QStringLiteral("картофель 100 г"), true, false},
                                AListKart{0, QStringLiteral("майонез"), false, false}});
        return {caesar, olivier};
    }

    // The soups and salads on the screen, the soups clicked, nothing modified.
    std::unique_ptr<TAForm1> startExchange()
    {
        auto w = startWithTypes();
        w->resize(1000, 740);
        if (!showActive(*w))
            qWarning("the window did not become active");
        // Unmodified at the start, so the export and preview tests can tell whether they changed
        // anything.
        w->data().saveState.setModified(false);
        // Row 1 is Супы, the row the pop-up menu opens on.
        clickRow(page(*w).typeList()->list(), 1);
        m_ui.clear();
        return w;
    }
    QString exchangeCsv() const { return QDir(m_work->path()).filePath(QStringLiteral("каталог.csv")); }
    // A command of the soups' pop-up menu, clicked.
    void fromTypeMenu(TAForm1& w, const char* name)
    {
        CataloguePage& p = page(w);
        QListWidget* types = p.typeList()->list();
        // The menu is opened by a context-menu event at the centre of row 1, and the command is
        // clicked inside the menu. The test therefore goes through the menu a user sees instead of
        // triggering the action directly.
        const QPoint at = types->visualItemRect(types->item(1)).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, types->viewport()->mapToGlobal(at));
        QApplication::sendEvent(types->viewport(), &menuEvent);
        auto* menu = w.findChild<QMenu*>(QStringLiteral("PopupMenuCLB1"));
        // QTRY_VERIFY polls until the menu is visible before the click.
        QTRY_VERIFY(menu->isVisible());
        QAction* command = p.action(QLatin1String(name));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
    }
    // The catalogue exported to каталог.csv from the menu; what the file holds.
    QByteArray exportCsv(TAForm1& w)
    {
        // The file name is queued before the command, because the file choice the command makes
        // takes it from m_ui.files.
        m_ui.files.enqueue(exchangeCsv());
        fromTypeMenu(w, "Eksport_Katalog");
        return readAll(exchangeCsv());
    }

private slots:
    void init()
    {
        // Each test starts from a fresh fixture with no queued dialogs and no recorded names.
        resetFixture();
        m_dialogs.clear();
        m_dialogNames.clear();
    }

    void modelTester()
    {
        auto w = start();
        AppData& d = w->data();
        d.catalogue.editTipList()[0].Bludi = {AListBl{}, AListBl{}};
        // Section 7 is out of range; the assertion below shows that refresh sets it to 0.
        d.catalogue.editTipList()[0].Bludi[1].Otvets = 7;
        CataloguePage& p = page(*w);
        // The tester is attached before refresh, so it checks the model's signals and data during
        // the reset. The QtTest mode turns any breach into a test failure.
        QAbstractItemModelTester tester(p.dishModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.refresh();
        QCOMPARE(p.dishModel()->rowCount(), 2);
        // An out-of-range section shows the kitchen and is set to it.
        QCOMPARE(d.catalogue.editTipList()[0].Bludi[1].Otvets, quint8(0));
        // setHeaderData must succeed, and the view's header must show the new title for column 1.
        QVERIFY(p.dishModel()->setHeaderData(1, Qt::Horizontal, QStringLiteral("Имя")));
        QCOMPARE(p.dishView()->horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Имя"));
        // The further refreshes also run under the tester, which checks them too.
        p.RefreshTypeList(0);
        p.RefreshDishList(true);
    }

    // A type is added through its dialog: the default name is refused first, then accepted.
    void addTypeRefusesTheDefaultName()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        // A new catalogue holds only the first-start type, Заготовки.
        QCOMPARE(rowTexts(p.typeList()->list()), QStringList{QStringLiteral("Заготовки")});
        d.cfg.ShowWarnings = true;
        m_ui.clear(); // the first start's notice

        // The step first presses OK with the default name. The page refuses it and the dialog
        // stays open, so the second half types Салаты, picks index 5 and presses OK again. If the
        // first OK were accepted, the step would return at once and the asserts below would fail.
        m_dialogs.enqueue([](QDialog& dlg) {
            child<QPushButton>(dlg, "Button_OK")->click();
            if (dlg.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            child<QLineEdit>(dlg, "Edit1")->setText(QStringLiteral("Салаты"));
            child<QComboBox>(dlg, "ComboBoxEx1")->setCurrentIndex(5);
            child<QPushButton>(dlg, "Button_OK")->click();
            return dlg.result();
        });
        p.action(QStringLiteral("Dobv_Tip"))->trigger();
        QCOMPARE(m_dialogNames, QStringList{QStringLiteral("TAForm5")});
        // The refusal of the default name is the only message shown.
        QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(cataloguetext::ChangeTypeName)});
        QCOMPARE(rowTexts(p.typeList()->list()), (QStringList{QStringLiteral("Заготовки"), QStringLiteral("Салаты")}));
        QCOMPARE(p.typeRow(), 1);
        // Combo index 5 lands as N_Yarl 5 in the new type.
        QCOMPARE(d.catalogue.editTipList()[1].N_Yarl, quint8(5));
    }

    // Two dishes through the editor; the zero price is questioned and kept; the new dish is selected.
    void addDishQuestionsAZeroPrice()
    {
        auto w = startWithSalads({});
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        // The price is typed as "-320,5". The asserts below show it stored as 320.5 and shown as
        // "320.50", so the comma is read as a decimal point and the sign is dropped.
        m_dialogs.enqueue(fillAndOk({{"Edit1", QStringLiteral("Цезарь")},
                                     {"Edit2", QStringLiteral("250")},
                                     {"Edit3", QStringLiteral("-320,5")}}));
        p.action(QStringLiteral("Dobv_Blud"))->trigger();
        // No is queued for the zero-price question about the second dish; the dish is still added,
        // as the two names below show.
        m_ui.answers.enqueue(Answer::No);
        m_dialogs.enqueue([](QDialog& dlg) {
            // The spaces around the name are trimmed away, ComboBox12 index 1 gives Otvets 1, and
            // clearing Edit3 leaves a zero price.
            child<QLineEdit>(dlg, "Edit1")->setText(QStringLiteral(" Оливье "));
            child<QComboBox>(dlg, "ComboBox5")->setEditText(QStringLiteral("г"));
            child<QComboBox>(dlg, "ComboBox12")->setCurrentIndex(1);
            child<QLineEdit>(dlg, "Edit3")->clear();
            child<QPushButton>(dlg, "Button_OK")->click();
            return dlg.result();
        });
        p.action(QStringLiteral("Dobv_Blud"))->trigger();
        QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(cataloguetext::PriceZeroQuestion)});
        QCOMPARE(dishNames(d, 1), (QStringList{QStringLiteral("Цезарь"), QStringLiteral("Оливье")}));
        QCOMPARE(d.catalogue.editTipList()[1].Bludi[0].Cena, 320.5);
        QCOMPARE(d.catalogue.editTipList()[1].Bludi[1].Otvets, quint8(1));
        // The new dish, Оливье at row 1, becomes the selection.
        QCOMPARE(p.dishRow(), 1);
        QTableView* view = p.dishView();
        QCOMPARE(view->model()->index(0, 3).data().toString(), QStringLiteral("320.50"));
        // Column 4 shows the section's name, taken from the language's SectionNames by index.
        QCOMPARE(view->model()->index(1, 4).data().toString(), w->language().derived().SectionNames.at(1));
    }

    // Composition lines go to the selected dish; unticking one leaves it out of the menu.
    void compositionOfTheSelectedDish()
    {
        auto w = startWithSalads(salads());
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        // Moves the selection off Оливье, which startWithSalads chose.
        clickCell(p.dishView(), 0); // Цезарь, without composition
        // Both inputs are queued before the two commands and are taken in order, one per
        // Dobv_Sost.
        m_ui.inputs.enqueue(QStringLiteral("картофель 100 г"));
        m_ui.inputs.enqueue(QStringLiteral("майонез"));
        p.action(QStringLiteral("Dobv_Sost"))->trigger();
        p.action(QStringLiteral("Dobv_Sost"))->trigger();
        QCOMPARE(rowTexts(p.kartListWidget()),
                 (QStringList{QStringLiteral("картофель 100 г"), QStringLiteral("майонез")}));
        // Unticking the row writes straight to the dish's composition line, with no save step in
        // between.
        p.kartListWidget()->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(!d.catalogue.editTipList()[1].Bludi[0].Kart->at(1).V_Menu);
    }

    void editingThePriceUpdatesTheRow()
    {
        auto w = startWithSalads(salads());
        CataloguePage& p = page(*w);
        // Only the price changes; Оливье at row 1 stays selected.
        m_dialogs.enqueue(fillAndOk({{"Edit3", QStringLiteral("99")}}));
        p.action(QStringLiteral("Izmen_Blud"))->trigger();
        QCOMPARE(p.dishRow(), 1);
        // 99 is shown with two decimals, as "99.00".
        QCOMPARE(p.dishView()->model()->index(1, 3).data().toString(), QStringLiteral("99.00"));
    }

    // Sorting by name: Оливье first and still selected; the composition follows the dish.
    void sortingByNameKeepsTheSelection()
    {
        auto w = startWithSalads(salads());
        CataloguePage& p = page(*w);
        // The header signal is emitted directly. Оливье sorts before Цезарь, and the stored list
        // is reordered as well.
        p.dishView()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(dishNames(w->data(), 1), (QStringList{QStringLiteral("Оливье"), QStringLiteral("Цезарь")}));
        QCOMPARE(p.dishRow(), 0);
        // The two lines are Оливье's composition; Цезарь has none.
        QCOMPARE(p.kartListWidget()->count(), 2);
    }

    void deletingADishAsksFirst()
    {
        auto w = startWithSalads(salads());
        CataloguePage& p = page(*w);
        clickCell(p.dishView(), 0);
        // Yes is queued before the command that asks.
        m_ui.answers.enqueue(Answer::Yes);
        p.action(QStringLiteral("Udal_Blud"))->trigger();
        QCOMPARE(m_ui.shownTexts(),
                 QStringList{w->language().UiText(cataloguetext::DeleteDishQuestion) + QStringLiteral(" Цезарь ?")});
        QCOMPARE(dishNames(w->data(), 1), QStringList{QStringLiteral("Оливье")});
        // After the delete, Оливье is the only dish and row 0 is selected.
        QCOMPARE(p.dishRow(), 0);
    }

    // An edit made on the page is saved and read back by the next start.
    void savedCatalogueReadsBack()
    {
        auto w = startWithSalads(salads());
        AppData& d = w->data();
        m_dialogs.enqueue(fillAndOk({{"Edit3", QStringLiteral("99")}}));
        page(*w).action(QStringLiteral("Izmen_Blud"))->trigger();
        // saveAll writes the catalogue and clears the modified flag, which the next line checks.
        w->saveAll();
        QVERIFY(!d.saveState.isModified());
        // The first window is destroyed before the second one starts, and no init runs in between,
        // so the second start reads what the first one saved.
        w.reset();

        auto again = start();
        AppData& r = again->data();
        QCOMPARE(r.catalogue.tipList().size(), 2);
        QCOMPARE(r.catalogue.editTipList()[1].Naim_Tip, QStringLiteral("Салаты"));
        // The edited dish keeps its place at index 1.
        QCOMPARE(dishNames(r, 1), (QStringList{QStringLiteral("Цезарь"), QStringLiteral("Оливье")}));
        QCOMPARE(r.catalogue.editTipList()[1].Bludi[1].Cena, 99.0);
        QCOMPARE(r.catalogue.editTipList()[1].Bludi[1].Naim_ED, QStringLiteral("г"));
        QCOMPARE(r.catalogue.editTipList()[1].Bludi[1].Kart->size(), 2);
        // The unticked composition line of Оливье survives the save.
        QVERIFY(!r.catalogue.editTipList()[1].Bludi[1].Kart->at(1).V_Menu);
    }

    void typeListCommands()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        // Warnings are off, so deleting types asks nothing and no answers are needed.
        d.cfg.ShowWarnings = false;
        for (const char* name : {"Супы", "Салаты", "Десерты"}) {
            AListTip t;
            t.Naim_Tip = QString::fromUtf8(name);
            t.Tip_Isp = true;
            d.catalogue.editTipList().append(t);
        }
        // The rows are now 0 Заготовки, 1 Супы, 2 Салаты and 3 Десерты, with row 0 selected.
        p.RefreshTypeList(0);
        QListWidget* list = p.typeList()->list();
        QVERIFY(showActive(*w));

        // Arrows wrap around.
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("CheckListBox_B_Up")), Qt::LeftButton);
        // Up from row 0 wraps to row 3, and the dish model follows to type 3.
        QCOMPARE(p.typeRow(), 3);
        QCOMPARE(p.dishModel()->typeIndex(), 3);
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("CheckListBox_B_Down")), Qt::LeftButton);
        // Down from the last row wraps back to row 0.
        QCOMPARE(p.typeRow(), 0);

        // Ticks of rows 0 and 1 are not stored; the row shows the stored state.
        list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(d.catalogue.editTipList()[1].Tip_Isp);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        // Row 2's untick is stored, unlike row 1's.
        list->item(2)->setCheckState(Qt::Unchecked);
        QVERIFY(!d.catalogue.editTipList()[2].Tip_Isp);

        // Moving the first type below the last; the first row can then be deleted no more.
        clickRow(list, 0);
        // Dropping at index count, one past the last row, moves the selected Заготовки to the end.
        p.dropOnTypeList(list->count());
        QCOMPARE(rowTexts(list).last(), QStringLiteral("Заготовки"));
        QCOMPARE(p.typeRow(), 3);
        clickRow(list, 0);
        // Row 0 is now Супы; the delete is refused and four types remain.
        p.action(QStringLiteral("Udal_Tip"))->trigger();
        QCOMPARE(d.catalogue.tipList().size(), 4);
        // Deleting the last type selects the new last one.
        clickRow(list, 3);
        // Deleting Заготовки at row 3 leaves three types and selects row 2.
        p.action(QStringLiteral("Udal_Tip"))->trigger();
        QCOMPARE(d.catalogue.tipList().size(), 3);
        QCOMPARE(p.typeRow(), 2);

        // Server mode: the commands are off and the dialog fields disabled.
        d.cfg.NetworkMode = 2;
        // refresh applies the network mode to the commands.
        p.refresh();
        QVERIFY(!p.action(QStringLiteral("Dobv_Blud"))->isEnabled());
        QVERIFY(!p.action(QStringLiteral("Korr_Tip"))->isEnabled());
        QVERIFY(p.action(QStringLiteral("Izmen_Sost"))->isEnabled());
        // No dialog appears, and none was raised earlier in this test, so m_dialogNames stays
        // empty.
        p.editType(); // disabled: no dialog
        QVERIFY(m_dialogNames.isEmpty());
    }

    void photoPanelAndViewer()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        w->resize(1000, 740);
        AListBl dish;
        dish.Naim_Bl = QStringLiteral("Торт");
        d.catalogue.editTipList()[0].Bludi = {dish};
        p.refresh();
        // A dish without a photo shows the placeholder instead of the image.
        QVERIFY(p.noPhoto()->isVisibleTo(&p));
        QVERIFY(!p.image()->isVisibleTo(&p));

        // A 400 by 300 yellow JPEG in the work folder, queued as the file choice for Dob_B_Foto.
        const QString picture = QDir(m_work->path()).filePath(QStringLiteral("cake.JPG"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QVERIFY(image.save(picture, "JPEG"));
        m_ui.files.enqueue(picture);
        p.action(QStringLiteral("Dob_B_Foto"))->trigger();
        // The stored path is a copy ending in "_B.JPG", not the picked file, and the copy exists
        // on disk.
        const QString stored = d.catalogue.editTipList()[0].Bludi[0].Foto;
        QVERIFY(stored.endsWith(QStringLiteral("_B.JPG")));
        QVERIFY(QFile::exists(stored));
        QVERIFY(p.image()->isVisibleTo(&p));
        QVERIFY(!p.noPhoto()->isVisibleTo(&p));

        QSize viewerSize;
        m_dialogs.enqueue([&](QDialog& dlg) {
            viewerSize = dlg.size();
            return int(QDialog::Accepted);
        });
        p.showViewer();
        QCOMPARE(m_dialogNames, QStringList{QStringLiteral("TAForm6")});
        // For the 400 by 300 picture the viewer is 400 by 350, 50 pixels taller than the image.
        QCOMPARE(viewerSize, QSize(400, 350));

        // Removing the photo deletes the copy and clears the field.
        p.action(QStringLiteral("Udal_B_Foto"))->trigger();
        QVERIFY(!QFile::exists(stored));
        QVERIFY(d.catalogue.editTipList()[0].Bludi[0].Foto.isEmpty());
        QVERIFY(p.noPhoto()->isVisibleTo(&p));
        // Without a photo the viewer does not open.
        p.showViewer();
        // Still only one name is recorded, so the viewer did not open again.
        QCOMPARE(m_dialogNames.size(), 1);
    }

    // The editor's photo copy exists once picked, even when the editor is cancelled; an unreadable
    // picture is refused with a message and leaves the editor's photo as it was.
    void editorPhoto()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        AListBl dish;
        dish.Naim_Bl = QStringLiteral("Торт");
        d.catalogue.editTipList()[0].Bludi = {dish};
        p.refresh();
        // A valid 60 by 40 JPEG and a file that starts like a bitmap but holds no image; both are
        // queued, one for each Button_Foto click.
        const QString picture = QDir(m_work->path()).filePath(QStringLiteral("cake.jpg"));
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "JPEG"));
        const QString broken = QDir(m_work->path()).filePath(QStringLiteral("broken.bmp"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BM nothing");
        f.close();

        m_ui.clear();
        m_ui.files.enqueue(picture);
        m_ui.files.enqueue(broken);
        QString copy, afterBroken;
        bool noPhotoAtFirst = false, shownAtEnd = false;
        m_dialogs.enqueue([&](QDialog& dlg) {
            // The static cast relies on Izmen_Blud opening the dish editor, TAForm4.
            auto& editor = static_cast<TAForm4&>(dlg);
            noPhotoAtFirst = editor.noPhoto()->isVisibleTo(&dlg);
            child<QPushButton>(dlg, "Button_Foto")->click();
            copy = editor.editorPhoto();
            child<QPushButton>(dlg, "Button_Foto")->click(); // the broken one
            afterBroken = editor.editorPhoto();
            shownAtEnd = editor.image()->isVisibleTo(&dlg);
            // Rejected: the editor is cancelled after both picks.
            return int(QDialog::Rejected);
        });
        p.action(QStringLiteral("Izmen_Blud"))->trigger();
        QVERIFY(noPhotoAtFirst);
        QVERIFY(shownAtEnd);
        // The broken pick leaves the editor's photo at the first copy, and that copy stays on disk
        // despite the cancel.
        QCOMPARE(afterBroken, copy);
        QVERIFY(QFile::exists(copy));
        // Cancelling leaves the dish without a photo.
        QVERIFY(d.catalogue.editTipList()[0].Bludi[0].Foto.isEmpty());
        // Exactly one message box is shown, and it names the broken file.
        QCOMPARE(m_ui.boxes.size(), 1);
        QVERIFY(m_ui.boxes[0].text.contains(QStringLiteral("broken.bmp")));

        // Removing the editor's photo deletes the copy at once.
        d.catalogue.editTipList()[0].Bludi[0].Foto = copy;
        // The dish is given the copy, so the editor opens with it; Udal_Foto deletes the file even
        // though the editor is then cancelled.
        m_dialogs.enqueue([&](QDialog& dlg) {
            dlg.findChild<QAction*>(QStringLiteral("Udal_Foto"))->trigger();
            return int(QDialog::Rejected);
        });
        p.action(QStringLiteral("Izmen_Blud"))->trigger();
        QVERIFY(!QFile::exists(copy));
    }

    void keysOfTheLists()
    {
        auto w = start();
        CataloguePage& p = page(*w);
        w->show();
        w->activateWindow();
        // Key clicks need an active window to reach the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        m_dialogs.enqueue(fillAndOk({{"Edit1", QStringLiteral("Супы")}}));
        QListWidget* types = p.typeList()->list();
        types->setFocus();
        // Insert on the type list opens the type dialog, TAForm5, which adds Супы as a second
        // type.
        QTest::keyClick(types, Qt::Key_Insert);
        QCOMPARE(m_dialogNames, QStringList{QStringLiteral("TAForm5")});
        QCOMPARE(w->data().catalogue.tipList().size(), 2);
        m_dialogs.enqueue(fillAndOk({{"Edit1", QStringLiteral("Щи")}, {"Edit3", QStringLiteral("50")}}));
        p.dishView()->setFocus();
        // Insert on the dish view adds Щи at 50 to type 1, the type just added.
        QTest::keyClick(p.dishView(), Qt::Key_Insert);
        QCOMPARE(w->data().catalogue.editTipList()[1].Bludi.size(), 1);
        m_dialogs.enqueue(fillAndOk({{"Edit3", QStringLiteral("60")}}));
        // Return opens the editor for the selected dish, and the editor sets the price to 60.
        QTest::keyClick(p.dishView(), Qt::Key_Return);
        QCOMPARE(w->data().catalogue.editTipList()[1].Bludi[0].Cena, 60.0);
        w->data().cfg.ShowWarnings = false;
        // With warnings off, Delete removes the dish without asking.
        QTest::keyClick(p.dishView(), Qt::Key_Delete);
        QVERIFY(w->data().catalogue.editTipList()[1].Bludi.isEmpty());
    }

    // The dishes, the counter and the commands follow the type chosen with the mouse or the keys.
    void typesFollowTheMouseAndKeys()
    {
        auto w = startWithTypes();
        QVERIFY(showActive(*w));
        CataloguePage& p = page(*w);
        const DerivedTexts& texts = w->language().derived();
        QListWidget* types = p.typeList()->list();
        QTableView* dishes = p.dishView();

        // Row 2 is Салаты, with one dish. The counter reads type 3 of 3, so its numbers count from
        // 1.
        clickRow(types, 2);
        QCOMPARE(p.typeRow(), 2);
        QCOMPARE(p.dishModel()->rowCount(), 1);
        QCOMPARE(cellText(dishes, 0, 1), QStringLiteral("Оливье"));
        QCOMPARE(status(*w)->text(), counterText(texts, CounterType, 3, 3));
        QCOMPARE(rowTexts(p.kartListWidget()), QStringList{QStringLiteral("Оливье: состав")});
        // The click hands the keys to the dish list: Delete asks about the dish shown.
        QCOMPARE(QApplication::focusWidget(), dishes);
        w->data().cfg.ShowWarnings = true;
        m_ui.clear();
        // No keeps the dish; only the question text is checked.
        m_ui.answers.enqueue(Answer::No);
        QTest::keyClick(dishes, Qt::Key_Delete);
        QCOMPARE(m_ui.shownTexts(),
                 QStringList{w->language().UiText(cataloguetext::DeleteDishQuestion) + QStringLiteral(" Оливье ?")});

        // The arrow keys move through the types as well.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Up);
        // Up from Салаты reaches Супы: three dishes, with the first one selected.
        QCOMPARE(p.typeRow(), 1);
        QCOMPARE(p.dishModel()->rowCount(), 3);
        QCOMPARE(p.dishRow(), 0);

        // A dish by the mouse: its composition and counter; a double click opens the editor.
        clickCell(dishes, 1);
        QCOMPARE(p.dishRow(), 1);
        QCOMPARE(rowTexts(p.kartListWidget()), QStringList{QStringLiteral("Уха: состав")});
        // Уха at row 1 is dish 2 of 3 in the counter.
        QCOMPARE(status(*w)->text(), counterText(texts, CounterDish, 2, 3));
        // Nothing is queued, so the editor opened by the double click is rejected but still
        // recorded.
        doubleClickCell(dishes, 2);
        QCOMPARE(m_dialogNames, QStringList{QStringLiteral("TAForm4")});
        QCOMPARE(p.dishRow(), 2);

        // Back to the salads with the mouse, then a click on the same row again.
        clickRow(types, 2);
        QCOMPARE(cellText(dishes, 0, 1), QStringLiteral("Оливье"));
        clickRow(types, 2);
        // A click on the type already chosen leaves its first dish selected.
        QCOMPARE(p.dishRow(), 0);
    }

    // The builder sorts the same dishes: the catalogue keeps its dish, the sort column is one for
    // both lists, and the arrow shows how the list shown is ordered.
    void sortAndSelectionSharedWithTheBuilder()
    {
        auto w = startWithTypes();
        QVERIFY(showActive(*w));
        CataloguePage& p = page(*w);
        // The builder's dish tree and type list, found by name.
        auto* builder = w->findChild<QTreeWidget*>(QStringLiteral("ListView_MT"));
        auto* builderTypes = w->findChild<QListWidget*>(QStringLiteral("CheckListBox_MT"));
        QHeaderView* header = p.dishView()->horizontalHeader();

        // Уха chosen in the catalogue; the price sorted ascending there.
        clickRow(p.typeList()->list(), 1);
        clickCell(p.dishView(), 1);
        // Ascending price gives Щи 120, Борщ 150, Уха 200. The stored order changes, and the
        // selection follows Уха to its new row.
        clickHeader(header, 3);
        QCOMPARE(dishNames(w->data(), 1),
                 (QStringList{QStringLiteral("Щи"), QStringLiteral("Борщ"), QStringLiteral("Уха")}));
        QCOMPARE(cellText(p.dishView(), p.dishRow(), 1), QStringLiteral("Уха"));
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), 3);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

        // The builder shows the soups ascending by price: a click on its price title turns them round.
        w->setActivePage(PageRequisition);
        // The builder's row 0 is Супы, as the next line checks.
        clickRow(builderTypes, 0);
        QCOMPARE(builderTypes->item(0)->text(), QStringLiteral("Супы"));
        QHeaderView* builderHeader = builder->header();
        QVERIFY(builderHeader->isSortIndicatorShown());
        QCOMPARE(builderHeader->sortIndicatorOrder(), Qt::AscendingOrder);
        // One click turns the shared order to descending, Уха 200, Борщ 150, Щи 120, and the new
        // order is stored in the catalogue itself.
        clickHeader(builderHeader, 3);
        QCOMPARE(dishNames(w->data(), 1),
                 (QStringList{QStringLiteral("Уха"), QStringLiteral("Борщ"), QStringLiteral("Щи")}));
        QCOMPARE(builderHeader->sortIndicatorSection(), 3);
        QCOMPARE(builderHeader->sortIndicatorOrder(), Qt::DescendingOrder);

        // Back in the catalogue Уха is still the dish chosen, with its composition, and a new
        // composition line goes into it.
        w->setActivePage(PageCatalogue);
        QCOMPARE(cellText(p.dishView(), p.dishRow(), 1), QStringLiteral("Уха"));
        QCOMPARE(rowTexts(p.kartListWidget()), QStringList{QStringLiteral("Уха: состав")});
        // The catalogue's arrow now points down too, because both lists share one sort.
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        m_ui.inputs.enqueue(QStringLiteral("лук"));
        p.action(QStringLiteral("Dobv_Sost"))->trigger();
        // Уха is now at index 0, so the new line лук gives it two lines, while Борщ at index 1
        // keeps one.
        QCOMPARE(w->data().catalogue.editTipList()[1].Bludi[0].Naim_Bl, QStringLiteral("Уха"));
        QCOMPARE(w->data().catalogue.editTipList()[1].Bludi[0].Kart->size(), 2);
        QCOMPARE(w->data().catalogue.editTipList()[1].Bludi[1].Kart->size(), 1);

        // Another type, not sorted by price: no arrow; one dish is in any order.
        w->data().catalogue.editTipList()[2].Bludi.append(typeOf(QString(), {{QStringLiteral("Винегрет"), 100}}).Bludi);
        w->data().catalogue.editTipList()[2].Bludi.append(typeOf(QString(), {{QStringLiteral("Сельдь"), 95}}).Bludi);
        clickRow(p.typeList()->list(), 2);
        // Салаты has no price sort, so its header shows no arrow.
        QVERIFY(!header->isSortIndicatorShown());
        clickRow(p.typeList()->list(), 1);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // At the default window the names take the free width and the other columns show their
    // texts whole, also after the ribbon's double click.
    void dishColumnsAtTheDefaultWindow()
    {
        auto w = startWithTypes();
        AListBl& longest = w->data().catalogue.editTipList()[1].Bludi[0];
        longest.Naim_Bl = QStringLiteral("Борщ украинский с пампушками, сметаной и зеленью по-домашнему");
        // The long name, seven-digit price and fractional portion give the widest texts, which the
        // columns must still show whole.
        longest.Cena = 1234567.5;
        longest.Porciy = 350.25;
        longest.Otvets = 1;
        QVERIFY(showActive(*w));
        // The test relies on the window starting at 1000 by 740.
        QCOMPARE(w->size(), QSize(1000, 740));
        CataloguePage& p = page(*w);
        clickRow(p.typeList()->list(), 1);
        verifyColumnsReadable(p.dishView(), p.dishView()->horizontalHeader(), 1);
        w->setActivePage(PageRequisition);
        auto* builder = w->findChild<QTreeWidget*>(QStringLiteral("ListView_MT"));
        clickRow(w->findChild<QListWidget*>(QStringLiteral("CheckListBox_MT")), 0);
        verifyColumnsReadable(builder, builder->header(), 1);

        const QSize before = w->size();
        QTabBar* ribbon = w->findChild<QTabWidget*>(QStringLiteral("Ribbon1"))->tabBar();
        // Double-clicking ribbon tab 1 narrows the window by 20 pixels, which the next line waits
        // for.
        doubleClickAt(ribbon, ribbon->tabRect(1).center());
        QTRY_COMPARE(w->width(), before.width() - 20);
        // QTRY waits for the layout to settle, until the columns fill the viewport exactly.
        QTRY_COMPARE(builder->header()->length(), builder->viewport()->width());
        verifyColumnsReadable(builder, builder->header(), 1);
        w->setActivePage(PageCatalogue);
        QTRY_COMPARE(p.dishView()->horizontalHeader()->length(), p.dishView()->viewport()->width());
        verifyColumnsReadable(p.dishView(), p.dishView()->horizontalHeader(), 1);
    }

    void dishTicks()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        d.catalogue.editTipList()[0].Bludi = {AListBl{}, AListBl{}};
        p.refresh();
        // Cleared so that the tick below is the only change.
        d.saveState.setModified(false);
        // Unticking column 0 of row 1 clears Blud_Isp, marks the data modified and moves the
        // selection to that row.
        QVERIFY(p.dishModel()->setData(p.dishModel()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!d.catalogue.editTipList()[0].Bludi[1].Blud_Isp);
        QVERIFY(d.saveState.isModified());
        QCOMPARE(p.dishRow(), 1);
        // Server mode keeps the tick as it was.
        d.cfg.NetworkMode = 2;
        // Server mode refuses the untick: both the stored and the shown state stay ticked.
        p.dishModel()->setData(p.dishModel()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        QVERIFY(d.catalogue.editTipList()[0].Bludi[0].Blud_Isp);
        QCOMPARE(p.dishModel()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void listFonts()
    {
        auto w = start();
        Settings& cfg = w->data().cfg;
        cfg.UseDefaultListFont = false;
        // A size of 6 is raised to 8, written back into cfg, and gives a row height of 16; the
        // dish list keeps its size of 11.
        cfg.TypeListFont.Si = 6;
        cfg.TypeListFont.Na = QStringLiteral("DejaVu Sans");
        cfg.DishListFont.Si = 11;
        ApplyListFonts(w.get(), cfg);
        QListWidget* types = page(*w).typeList()->list();
        QCOMPARE(cfg.TypeListFont.Si, 8);
        QCOMPARE(types->font().pointSize(), 8);
        QCOMPARE(types->sizeHintForRow(0), 16);
        QCOMPARE(page(*w).dishView()->font().pointSize(), 11);
        cfg.UseDefaultListFont = true;
        ApplyListFonts(w.get(), cfg);
        // The default flag brings back the application font for the list.
        QCOMPARE(types->font(), QApplication::font(types));
    }

    // The type list's pop-up item replaces the clicked type's dishes with a workbook's rows.
    void importFromWorkbook()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        w->resize(1000, 740);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        AListTip drinks;
        drinks.Naim_Tip = QStringLiteral("Напитки");
        // Напитки lands at row 1, with the single dish Морс.
        drinks.Bludi = {AListBl{}};
        drinks.Bludi[0].Naim_Bl = QStringLiteral("Морс");
        d.catalogue.editTipList().append(drinks);
        p.refresh();
        d.saveState.setModified(false);

        QListWidget* types = p.typeList()->list();
        const QRect row = types->visualItemRect(types->item(1));
        // A real mouse click on row 1 chooses the type the menu will act on.
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(p.typeRow(), 1);
        // The workbook path is queued for the file choice the import command makes.
        m_ui.files.enqueue(QDir(QStringLiteral(PAVREL_WORKBOOKS_DIR)).filePath(QStringLiteral("dishes.xlsx")));
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, row.center(),
                                    types->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(types->viewport(), &menuEvent);
        auto* menu = w->findChild<QMenu*>(QStringLiteral("PopupMenuCLB1"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QAction* import = p.action(QStringLiteral("Import_E"));
        QCOMPARE(import->text(), w->language().UiText(apptext::ImportFromExcel));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(import).center());

        QCOMPARE(m_ui.fileTitles, QStringList{w->language().UiText(cataloguetext::OpenWorkbook)});
        // The workbook's three rows replace Морс, the first one is selected and the data is marked
        // modified.
        QCOMPARE(dishNames(d, 1),
                 (QStringList{QStringLiteral("Борщ"), QStringLiteral("Плов"), QStringLiteral("Чай 'с лимоном'")}));
        QCOMPARE(p.dishModel()->rowCount(), 3);
        QCOMPARE(p.dishModel()->index(1, 1).data().toString(), QStringLiteral("Плов"));
        QCOMPARE(p.dishRow(), 0);
        QVERIFY(d.saveState.isModified());

        // A damaged workbook is reported and the type keeps what it has.
        const QString broken = QDir(m_work->path()).filePath(QStringLiteral("broken.xlsx"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts like a zip archive but is not one, so reading it fails.
        file.write("PK\x03\x04 not really a zip");
        file.close();
        m_ui.clear();
        m_ui.files.enqueue(broken);
        import->trigger();
        QCOMPARE(m_ui.shownTexts().size(), 1);
        QVERIFY(m_ui.shownTexts().at(0).startsWith(w->language().UiText(testline::kCannotReadWorkbook)));
        // The failed import leaves the three dishes in place.
        QCOMPARE(p.dishModel()->rowCount(), 3);
    }

    // The type list's menu writes the whole catalogue to CSV and leaves it unmodified.
    void exportWritesTheCatalogue()
    {
        auto w = startExchange();
        QCOMPARE(page(*w).typeRow(), 1);
        const QByteArray exported = exportCsv(*w);
        QCOMPARE(m_ui.fileTitles, QStringList{w->language().UiText(apptext::ExportCatalogue)});
        // The status bar names the saved file.
        QCOMPARE(status(*w)->text(), QStringLiteral("Сохранено: каталог.csv"));
        // Parsed with the exchange column count: five rows, the second one holding Супы, Борщ and
        // Борщ's composition line in columns 1, 2 and 7.
        const WorkbookSheet sheet = parseCsv(exported, ExchangeColumnCount).sheet;
        QCOMPARE(sheet.rowCount(), 5);
        QCOMPARE(sheet.cell(2, 1).text, QStringLiteral("Супы"));
        QCOMPARE(sheet.cell(2, 2).text, QStringLiteral("Борщ"));
        QCOMPARE(sheet.cell(2, 7).text, QStringLiteral("Борщ: состав"));
        // Exporting does not mark the catalogue modified.
        QVERIFY(!w->data().saveState.isModified());
    }

    // A folder that is not there: said so, nothing written.
    void exportToAMissingFolderIsRefused()
    {
        auto w = startExchange();
        // The folder нет does not exist inside the work folder.
        const QString nowhere = QDir(m_work->path()).filePath(QStringLiteral("нет/каталог.xlsx"));
        m_ui.files.enqueue(nowhere);
        fromTypeMenu(*w, "Eksport_Katalog");
        // The message joins CannotWriteFile, a space and the path in native separators.
        QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(apptext::CannotWriteFile) + QStringLiteral(" ") +
                                                QDir::toNativeSeparators(nowhere)});
        QVERIFY(!QFileInfo::exists(nowhere));
    }

    // An edited copy of the export read back through the preview, which shows the same changes
    // whether the user then cancels or applies them; only applying changes the catalogue.
    void importThroughThePreview_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("typeCount");
        QTest::addColumn<QString>("lastType");
        QTest::addColumn<QStringList>("lastTypeDishes");
        QTest::addColumn<double>("borschtPrice");
        QTest::addColumn<QString>("borschtCell");
        // Cancel keeps three types and Борщ at 150; OK adds Напитки and sets Борщ to 175.
        QTest::newRow("cancelled") << QStringLiteral("Button_Cansel") << false << 3 << QStringLiteral("Салаты")
                                   << QStringList{QStringLiteral("Оливье")} << 150.0 << QStringLiteral("150.00");
        QTest::newRow("applied") << QStringLiteral("Button_OK") << true << 4 << QStringLiteral("Напитки")
                                 << QStringList{QStringLiteral("Морс")} << 175.0 << QStringLiteral("175.00");
    }
    void importThroughThePreview()
    {
        QFETCH(QString, button);
        QFETCH(int, typeCount);
        QFETCH(QStringList, lastTypeDishes);
        auto w = startExchange();
        AppData& d = w->data();
        CataloguePage& p = page(*w);

        // The copy: a dearer borscht, a new type with a dish in a new unit, a row without a name.
        QString text = QString::fromUtf8(exportCsv(*w));
        // The replace relies on the export writing Борщ's row exactly as "Супы;Борщ;100;;150;";
        // without a match the price stays and the expected tree no longer matches.
        text.replace(QStringLiteral("Супы;Борщ;100;;150;"), QStringLiteral("Супы;Борщ;100;;175;"));
        // Two rows are added: Морс in the new unit л, and a row with no name. With the header and
        // four dishes in rows 1 to 5, Морс is row 6 and the nameless row is row 7, the row the
        // preview reports as skipped.
        text += QStringLiteral("Напитки;Морс;0,5;л;90;Бармен;;\r\nНапитки;;1;;1;;;\r\n");
        QFile file(exchangeCsv());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();

        QStringList shown;
        m_dialogs.enqueue([&shown, button](QDialog& dlg) {
            // The dialog is shown and exposed first, because the step clicks in the tree and on
            // the buttons.
            dlg.show();
            if (!QTest::qWaitForWindowExposed(&dlg))
                return int(QDialog::Rejected);
            auto* tree = child<QTreeWidget>(dlg, "TreeView_Import");
            for (int t = 0; t < tree->topLevelItemCount(); ++t) {
                QTreeWidgetItem* top = tree->topLevelItem(t);
                // Each type row notes when it is not expanded; only Салаты, which has no change,
                // is folded.
                shown << top->text(0) + QStringLiteral(" | ") + top->text(1) +
                             (top->isExpanded() ? QString() : QStringLiteral(" [folded]"));
                for (int i = 0; i < top->childCount(); ++i) {
                    QTreeWidgetItem* item = top->child(i);
                    shown << QStringLiteral("  ") + item->text(0) + QStringLiteral(" | ") + item->text(1);
                    for (int k = 0; k < item->childCount(); ++k)
                        shown << QStringLiteral("    ") + item->child(k)->text(0) + QStringLiteral(" | ") +
                                     item->child(k)->text(1);
                }
            }
            // The user looks at the changed dish, then decides.
            QTreeWidgetItem* borscht = tree->topLevelItem(0)->child(0);
            // Clicking Борщ makes it the tree's current item.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(borscht).center());
            shown << QStringLiteral("current: ") + (tree->currentItem() ? tree->currentItem()->text(0) : QString());
            shown << child<QListWidget>(dlg, "ListBox_BadRows")->item(0)->text();
            shown << child<QLabel>(dlg, "Label_NewUnits")->text();
            // The button comes from the data row: Button_Cansel or Button_OK.
            auto* press = child<QPushButton>(dlg, qPrintable(button));
            QTest::mouseClick(press, Qt::LeftButton, {}, press->rect().center());
            return dlg.result();
        });
        m_ui.files.enqueue(exchangeCsv());
        fromTypeMenu(*w, "Import_Katalog");
        // The preview's object name, as the runner recorded it.
        QCOMPARE(m_dialogNames, QStringList{QStringLiteral("CatalogueImport")});
        const QStringList expected{
            QStringLiteral("Супы | "),
            QStringLiteral("  Борщ | Изменится"),
            QStringLiteral("    Цена | 150 \u2192 175"),
            QStringLiteral("  Уха | Без изменений"),
            QStringLiteral("  Щи | Без изменений"),
            QStringLiteral("Салаты | Без изменений [folded]"),
            QStringLiteral("  Оливье | Без изменений"),
            QStringLiteral("Напитки | Новый тип блюд"),
            QStringLiteral("  Морс | Добавится"),
            QStringLiteral("current: Борщ"),
            QStringLiteral("Строка 7 пропущена: Наименование: нет значения"),
            QStringLiteral("Новые единицы измерения: л"),
        };
        QCOMPARE(shown, expected);
        // QTEST compares against the data row's columns by name, so each row states the catalogue
        // it expects.
        QTEST(d.saveState.isModified(), "modified");
        QCOMPARE(d.catalogue.tipList().size(), typeCount);
        QCOMPARE(dishNames(d, typeCount - 1), lastTypeDishes);
        QTEST(rowTexts(p.typeList()->list()).last(), "lastType");
        QTEST(d.catalogue.editTipList()[1].Bludi[0].Cena, "borschtPrice");
        // Either way, the chosen type stays Супы at row 1.
        QCOMPARE(p.typeRow(), 1);
        QTEST(cellText(p.dishView(), 0, 3), "borschtCell");
    }

    // The read-only database mode leaves the import out and keeps the export.
    void readOnlyModeLeavesTheImportOut()
    {
        auto w = startExchange();
        CataloguePage& p = page(*w);
        w->data().cfg.NetworkMode = 2;
        // applyNetworkMode updates the commands after the mode changes, without a full refresh.
        p.applyNetworkMode();
        QVERIFY(!p.action(QStringLiteral("Import_Katalog"))->isEnabled());
        QVERIFY(p.action(QStringLiteral("Eksport_Katalog"))->isEnabled());
    }

    void sectionColours()
    {
        auto w = start();
        AppData& d = w->data();
        CataloguePage& p = page(*w);
        AListBl bar;
        bar.Otvets = 1;
        d.catalogue.editTipList()[0].Bludi = {bar};
        d.cfg.BarColor = 0xFFCC99;
        d.cfg.UseSectionColors = true;
        p.refresh();
        // BarColor 0xFFCC99 is shown as red 153, green 204, blue 255: the lowest byte is red and
        // the highest is blue.
        QCOMPARE(p.dishModel()->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(153, 204, 255));
        d.cfg.UseSectionColors = false;
        // With section colours off, the model gives no background at all.
        QVERIFY(!p.dishModel()->index(0, 1).data(Qt::BackgroundRole).isValid());
    }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(TestCataloguePage)
#include "tst_cataloguepage.moc"
