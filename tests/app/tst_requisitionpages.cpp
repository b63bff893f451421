// The requisition pages headless: composing, the details dialog, the history, the print page.

#include "app/historypage.h"
#include "app/listhelpers.h"
#include "app/mainwindow.h"
#include "windowfixture.h"
#include "app/orderdialog.h"
#include "app/printpage.h"
#include "app/requisitionmodels.h"
#include "app/requisitionpage.h"
#include "app/widgets.h"
#include "data/reqfiles.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidget>

using namespace pavrel;

namespace {

AListTip soups()
{
    AListTip tip;
    tip.Tip_Isp = true;
    tip.Naim_Tip = QStringLiteral("Супы");
    for (auto [name, price] : {std::pair{u"Борщ", 150.0}, std::pair{u"Уха", 200.0}}) {
        AListBl b;
        b.ID = int(price);
        b.Naim_Bl = QString::fromUtf16(name);
        b.Cena = price;
        b.Foto = QStringLiteral("%1.png").arg(int(price));
        b.Kart = newKart({AListKart{1, QStringLiteral("свёкла"), true, false}});
        tip.Bludi.append(b);
    }
    return tip;
}

QString cell(QAbstractItemModel* m, int row, int col)
{
    return m->index(row, col).data().toString();
}

} // namespace

class TestRequisitionPages : public QObject, protected WindowFixture
{
    Q_OBJECT

    // What the details dialog gets filled with, and whether it is accepted.
    std::function<void(QDialog&)> m_fill;
    int m_dialogs = 0;

    std::unique_ptr<TAForm1> start()
    {
        auto w = newWindow();
        w->setDialogRunner([this](QDialog& d) {
            ++m_dialogs;
            if (m_fill)
                m_fill(d);
            return d.result();
        });
        w->FormCreate();
        w->closeAppMenu();
        return w;
    }
    RequisitionPage* reqPage(TAForm1& w) { return w.findChild<RequisitionPage*>(QStringLiteral("RibbonPage_MenTr")); }
    HistoryPage* histPage(TAForm1& w) { return w.findChild<HistoryPage*>(QStringLiteral("RibbonPage_MenTr2")); }
    PrintPage* printPage(TAForm1& w) { return w.findChild<PrintPage*>(QStringLiteral("RibbonPage_Pechat")); }
    std::unique_ptr<TAForm1> startWithSoups()
    {
        auto w = start();
        w->data().TipList = {soups()};
        w->setActivePage(PageCatalogue);
        w->setActivePage(PageRequisition);
        return w;
    }
    static void fillOrder(QDialog& d, const QString& customer, const QString& time, double payment)
    {
        d.findChild<QLineEdit*>(QStringLiteral("Edit_ZAKAZCIK"))->setText(customer);
        d.findChild<QLineEdit*>(QStringLiteral("TimeEditTM"))->setText(time);
        d.findChild<QDoubleSpinBox*>(QStringLiteral("SpinEdit_OPLATA"))->setValue(payment);
        d.findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    }

private slots:
    void init()
    {
        resetFixture();
        m_fill = nullptr;
        m_dialogs = 0;
    }

    void modelsPassTheTester()
    {
        AppData data;
        FixedTexts texts;
        const UserLocale locale = UserLocale::comma();
        data.CurLinesView = {AListBlz{1, QStringLiteral("Борщ"), {}, 1, 10, 2, 0, {}}, AListBlz{}, AListBlz{}};
        data.MtyList = {AListMTy{}, AListMTy{}};
        LineListModel lines(data, texts, locale);
        HistoryListModel history(data, locale, m_clock);
        QAbstractItemModelTester t1(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&history, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(lines.columnCount(), 5);
        QCOMPARE(history.columnCount(), 10);
        QVERIFY(lines.setHeaderData(2, Qt::Horizontal, QStringLiteral("Qty")));
        QCOMPARE(lines.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Qty"));
        QVERIFY(!history.setHeaderData(10, Qt::Horizontal, QStringLiteral("x")));
        data.CurLinesView.append(AListBlz{});
        lines.reload();
        QCOMPARE(lines.rowCount(), 4);
    }

    void composeSaveAndFindInHistory()
    {
        auto w = startWithSoups();
        RequisitionPage* page = reqPage(*w);
        QTreeWidget* dishes = page->dishList();
        QCOMPARE(dishes->topLevelItemCount(), 2);
        QTableView* lines = page->lineList();

        // A double click adds the first dish; a drop of the second one adds it too.
        dishes->setCurrentItem(dishes->topLevelItem(0));
        emit dishes->itemDoubleClicked(dishes->topLevelItem(0), 1);
        dishes->setCurrentItem(dishes->topLevelItem(1));
        QMimeData mime;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lines->viewport(), &enter);
        QVERIFY(enter.isAccepted()); // a dish is selected
        QApplication::sendEvent(lines->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(w->data().CurLines().size(), 2);
        QCOMPARE(page->lineModel()->rowCount(), 4);
        // Ctrl held while dropping asks the quantity.
        m_ui.inputs.enqueue(QStringLiteral("3"));
        QDropEvent ctrlDrop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(lines->viewport(), &enter);
        QApplication::sendEvent(lines->viewport(), &ctrlDrop);
        QCOMPARE(w->data().CurLines()[1].Kol, 4);
        QCOMPARE(cell(page->lineModel(), 1, 2), QStringLiteral("4"));

        // Discount from the line list's menu.
        m_ui.inputs.enqueue(QStringLiteral("10"));
        w->findChild<QAction*>(QStringLiteral("Skidk_MT2"))->trigger();
        QCOMPARE(page->lineModel()->rowCount(), 6);
        QCOMPARE(cell(page->lineModel(), 5, 4), QStringLiteral("855.00"));
        QCOMPARE(cell(page->lineModel(), 3, 3), QStringLiteral("L61 10%").replace(QStringLiteral("L61"), w->language().UiText(61)));

        // Saving on this page asks for the order details and stores the requisition.
        m_fill = [](QDialog& d) { fillOrder(d, QStringLiteral("ООО Ромашка"), QStringLiteral("18:30"), 100); };
        w->saveAll();
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(w->activePage(), int(PageHistory));
        QAbstractItemModel* history = histPage(*w)->list()->model();
        QCOMPARE(history->rowCount(), 1);
        QCOMPARE(cell(history, 0, 3), QStringLiteral("ООО Ромашка"));
        QCOMPARE(cell(history, 0, 2), QStringLiteral("17.12.2026 - 18:30")); // three days ahead proposed
        QCOMPARE(cell(history, 0, 6), QStringLiteral("855.00"));
        QCOMPARE(w->data().MtyList[0].ID, 1);
        QCOMPARE(w->data().CurMty.ID, 1);
        QVERIFY(QFile::exists(QDir(m_program->path()).filePath(kHistoryFile)));
        // Unpaid: the row has its colour.
        QCOMPARE(history->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(203, 247, 203));
        // The print page shows the numbered requisition, its customer locked.
        auto* customer = printPage(*w)->findChild<QLineEdit*>(QStringLiteral("Edit_ZAKAZCIK"));
        QCOMPARE(customer->text(), QStringLiteral("ООО Ромашка"));
        QVERIFY(!customer->isEnabled());

        // A restart shows the history and the current lines again.
        w.reset();
        auto again = start();
        QCOMPARE(histPage(*again)->list()->model()->rowCount(), 1);
        QCOMPARE(again->data().CurMty.ID, 1);
        QCOMPARE(reqPage(*again)->lineModel()->rowCount(), 6);
        QVERIFY(!again->data().IsModified);
    }

    void refusedDetailsKeepTheDialogOpen()
    {
        auto w = startWithSoups();
        RequisitionPage* page = reqPage(*w);
        page->dishList()->setCurrentItem(page->dishList()->topLevelItem(0));
        page->addSelectedDish(false);
        bool stayedOpen = false;
        m_fill = [&](QDialog& d) {
            fillOrder(d, QStringLiteral("Петров"), QStringLiteral("12:00"), 150.01); // more than the cost
            stayedOpen = d.result() != QDialog::Accepted;
            d.reject();
        };
        m_ui.clear();
        w->saveAll();
        QVERIFY(stayedOpen);
        QVERIFY(m_ui.shownTexts().contains(w->language().UiText(1031)));
        QVERIFY(w->data().MtyList.isEmpty());
        // The customer and date of the refused attempt stay.
        QCOMPARE(w->data().CurMty.ZAKAZCIK, QStringLiteral("Петров"));
        QVERIFY(w->data().CurMty.DAT_MRP > 40000);

        // After a further change, saving asks whether to fill in the details; the customer is locked.
        w->setActivePage(PageRequisition);
        page->dishList()->setCurrentItem(page->dishList()->topLevelItem(0));
        page->addSelectedDish(false);
        m_ui.clear();
        m_ui.answers.enqueue(Answer::Yes);
        bool customerLocked = false;
        m_fill = [&](QDialog& d) {
            customerLocked = !d.findChild<QLineEdit*>(QStringLiteral("Edit_ZAKAZCIK"))->isEnabled();
            QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("TimeEditTM"))->text(), QStringLiteral("12:00"));
            fillOrder(d, QStringLiteral("Петров"), QStringLiteral("12:00"), 300);
        };
        w->saveAll();
        QVERIFY(customerLocked);
        QCOMPARE(m_ui.shownTexts().value(0), w->language().UiText(1030) + QStringLiteral(" ?"));
        QCOMPARE(w->data().MtyList.size(), 1);
        QCOMPARE(w->data().MtyList[0].OPLATA, 300.0);
        // Paid in full: the row keeps the normal background.
        QVERIFY(!histPage(*w)->list()->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    void typeButtonsWrapAndDishSort()
    {
        auto w = start();
        AListTip second = soups();
        second.Naim_Tip = QStringLiteral("Салаты");
        AListTip hidden = soups();
        hidden.Naim_Tip = QStringLiteral("Скрытый");
        hidden.Tip_Isp = false;
        w->data().TipList = {soups(), hidden, second};
        w->setActivePage(PageRequisition);
        RequisitionPage* page = reqPage(*w);
        QListWidget* types = page->typeList()->list();
        QCOMPARE(types->count(), 2); // a switched-off type is not listed
        auto* up = w->findChild<QToolButton*>(QStringLiteral("CheckListBox_MT_Up"));
        auto* down = w->findChild<QToolButton*>(QStringLiteral("CheckListBox_MT_Down"));
        types->setCurrentRow(0);
        up->click();
        QCOMPARE(types->currentRow(), 1);
        QCOMPARE(page->dishList()->topLevelItemCount(), 2);
        QVERIFY(page->dishList()->currentItem()); // the first dish is selected
        down->click();
        QCOMPARE(types->currentRow(), 0);
        // Sorting the dishes by price, descending on a second click, changes the catalogue order.
        emit page->dishList()->header()->sectionClicked(3);
        emit page->dishList()->header()->sectionClicked(3);
        QCOMPARE(w->data().TipList[0].Bludi[0].Naim_Bl, QStringLiteral("Уха"));
        QCOMPARE(page->dishList()->topLevelItem(0)->text(1), QStringLiteral("Уха"));
        QCOMPARE(page->dishList()->currentItem()->text(1), QStringLiteral("Борщ")); // still selected
    }

    void lineListClicksAndKeys()
    {
        auto w = startWithSoups();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        RequisitionPage* page = reqPage(*w);
        QTableView* lines = page->lineList();
        page->dishList()->setCurrentItem(page->dishList()->topLevelItem(0));
        page->addSelectedDish(false);
        page->dishList()->setCurrentItem(page->dishList()->topLevelItem(1));
        page->addSelectedDish(false);
        // The line with a readable photo shows it; one whose file is missing forgets it.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(w->data().FotoDir).filePath(QStringLiteral("200.png"))));
        auto* image = page->findChild<QLabel*>(QStringLiteral("Image_MT"));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(page->lineModel()->index(1, 1)).center());
        QVERIFY(image->isVisible());
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(page->lineModel()->index(0, 1)).center());
        QVERIFY(!image->isVisible());
        QVERIFY(w->data().CurLines()[0].Foto.isEmpty());
        QCOMPARE(w->data().CurLines()[1].Foto, QStringLiteral("200.png"));
        // A click on the total row selects the last dish row.
        const QRect total = lines->visualRect(page->lineModel()->index(3, 1));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, total.center());
        QCOMPARE(lines->currentIndex().row(), 1);
        // Arrow keys reach the total row; Enter there asks for the discount.
        lines->setFocus();
        QTest::keyClick(lines, Qt::Key_Down);
        QTest::keyClick(lines, Qt::Key_Down);
        QCOMPARE(lines->currentIndex().row(), 3);
        m_ui.inputs.enqueue(QStringLiteral("5"));
        QTest::keyClick(lines, Qt::Key_Return);
        QCOMPARE(w->data().CurSkidka, quint8(5));
        // Delete on a dish row, asked because warnings are on.
        SelectListRow(lines, 0);
        m_ui.answers.enqueue(Answer::Yes);
        QTest::keyClick(lines, Qt::Key_Delete);
        QCOMPARE(w->data().CurLines().size(), 1);
        QCOMPARE(w->data().CurLines()[0].Naim_Bl, QStringLiteral("Уха"));
        // Sorting by the sum column twice reverses the lines.
        page->dishList()->setCurrentItem(page->dishList()->topLevelItem(0));
        page->addSelectedDish(false);
        emit lines->horizontalHeader()->sectionClicked(4);
        QCOMPARE(w->data().CurLines()[0].Naim_Bl, QStringLiteral("Борщ"));
        emit lines->horizontalHeader()->sectionClicked(4);
        QCOMPARE(w->data().CurLines()[0].Naim_Bl, QStringLiteral("Уха"));
        QCOMPARE(cell(page->lineModel(), 0, 1), QStringLiteral("Уха"));
    }

    void historyOpenAndDelete()
    {
        auto w = startWithSoups();
        AListMTy past, future;
        past.ID = 1;
        past.ZAKAZCIK = QStringLiteral("Прошлый");
        past.DAT_SOZ = 46000;
        past.DAT_MRP = toDateTimeReal(m_clock.at.addDays(-1));
        past.STOIM = 100;
        past.OPLATA = 100;
        future = past;
        future.ID = 2;
        future.ZAKAZCIK = QStringLiteral("Будущий");
        future.DAT_SOZ = 46001;
        future.DAT_MRP = toDateTimeReal(m_clock.at.addDays(2));
        AListBlz line;
        line.Naim_Bl = QStringLiteral("Уха");
        line.Kol = 4;
        future.Bluda = {line};
        w->data().MtyList = {future, past};
        w->setActivePage(PageHistory);
        HistoryPage* page = histPage(*w);
        QTableView* list = page->list();
        QCOMPARE(list->model()->rowCount(), 2);
        // The language sets the column titles through the models.
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), w->language().UiText(1042));
        QCOMPARE(reqPage(*w)->lineModel()->headerData(2, Qt::Horizontal).toString(), w->language().UiText(45));
        for (const char* name : {"Dobav_Otdel", "Udal_MT2", "Vvod_Kol_MT2", "Skidk_MT2", "MT_excel", "MT_word",
                                 "MT_FastReport", "Udal_vse_MT2", "ListView_MT2", "ListBox_MTSost", "Otkr_MTy",
                                 "Otkr_New_MTy", "Udal_MTy", "ListView_MT3", "LabelS", "LabelPO",
                                 "CheckBox_PokVseComp", "Check_IspDopD", "LabelDT", "LabelKG", "Label311", "Label312"})
            QVERIFY2(!w->unboundControls().contains(QLatin1String(name)), name);
        QCOMPARE(list->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(203, 203, 247));

        // The past, paid event can neither be opened nor deleted.
        SelectListRow(list, 1);
        w->findChild<QAction*>(QStringLiteral("Otkr_MTy"))->trigger();
        QCOMPARE(w->activePage(), int(PageHistory));
        w->findChild<QAction*>(QStringLiteral("Udal_MTy"))->trigger();
        QCOMPARE(w->data().MtyList.size(), 2);

        // Double click on the future one opens it in the builder.
        emit list->doubleClicked(list->model()->index(0, 3));
        QCOMPARE(w->activePage(), int(PageRequisition));
        QCOMPARE(w->data().CurMty.ID, 2);
        QCOMPARE(reqPage(*w)->lineModel()->rowCount(), 3);
        QCOMPARE(cell(reqPage(*w)->lineModel(), 0, 2), QStringLiteral("4"));

        // Open as new (Ctrl+O) from the past one.
        w->setActivePage(PageHistory);
        SelectListRow(list, 1);
        w->findChild<QAction*>(QStringLiteral("Otkr_New_MTy"))->trigger();
        QCOMPARE(w->activePage(), int(PageRequisition));
        QCOMPARE(w->data().CurMty.ID, 0);

        // Deleting the future one after the question.
        w->setActivePage(PageHistory);
        SelectListRow(list, 0);
        m_ui.clear();
        m_ui.answers.enqueue(Answer::Yes);
        w->findChild<QAction*>(QStringLiteral("Udal_MTy"))->trigger();
        QCOMPARE(w->data().MtyList.size(), 1);
        QVERIFY(m_ui.shownTexts().value(0).contains(QStringLiteral("Будущий")));
        QCOMPARE(list->model()->rowCount(), 1);
    }

    void printPageState()
    {
        auto w = start();
        PrintPage* page = printPage(*w);
        auto* customer = page->findChild<QLineEdit*>(QStringLiteral("Edit_ZAKAZCIK"));
        auto* label = page->findChild<QLabel*>(QStringLiteral("LabelKG"));
        auto* extra = page->findChild<QCheckBox*>(QStringLiteral("Check_IspDopD"));
        QVERIFY(!customer->isEnabled());
        QVERIFY(!label->isEnabled());
        extra->click();
        QVERIFY(w->data().cfg.UseExtraPrintData);
        QVERIFY(customer->isEnabled());
        QVERIFY(label->isEnabled());
        // A numbered requisition fills and locks the fields.
        w->data().CurMty.ID = 3;
        w->data().CurMty.ZAKAZCIK = QStringLiteral("Клиент");
        w->data().CurMty.KOL = 12;
        w->requisitionState().MtyIsNew = false;
        w->setActivePage(PagePrint);
        QCOMPARE(customer->text(), QStringLiteral("Клиент"));
        QVERIFY(!customer->isEnabled());
        QVERIFY(label->isEnabled());
        // Report range with an unreadable end: tomorrow 00:00.
        page->findChild<QLineEdit*>(QStringLiteral("DateEdit_PO"))->setText(QStringLiteral("99.99.2026"));
        page->ReadHistoryRange();
        QCOMPARE(w->requisitionState().HistoryTo, toDateTimeReal(QDateTime(QDate(2026, 12, 15), QTime(0, 0))));
        QCOMPARE(w->requisitionState().HistoryFrom, toDateTimeReal(QDateTime(QDate(2026, 12, 11), QTime(10, 30))));
        // The product report link works only in the server mode, and makes no report.
        auto* productLink = page->findChild<LinkBar*>(QStringLiteral("LinkBar_MT3"))->item(3);
        QVERIFY(!productLink->isEnabled());
        w->data().cfg.NetworkMode = 2;
        w->data().MtyReportList = {AListMTy{}};
        page->refresh();
        QVERIFY(productLink->isEnabled());
        productLink->click();
        QVERIFY(w->data().MtyReportList.isEmpty());
    }

    void decoratedMenuLinks()
    {
        auto w = start();
        w->data().TipList = {soups()};
        w->setActivePage(PagePrint);
        auto* bar = w->findChild<LinkBar*>(QStringLiteral("LinkBar_Pechat"));
        QToolButton* colourful = bar->item(3);
        QToolButton* illustrated = bar->item(4);
        QVERIFY(colourful->isEnabled() && illustrated->isEnabled());

        // Saved into the documents folder and handed to the desktop; a second one never
        // replaces the first.
        QTest::mouseClick(colourful, Qt::LeftButton);
        QTest::mouseClick(colourful, Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 2);
        QVERIFY(m_ui.opened[0] != m_ui.opened[1]);
        for (const QString& path : m_ui.opened) {
            QCOMPARE(QFileInfo(path).absolutePath(), programFile(QStringLiteral("Документы")));
            QVERIFY(path.endsWith(QLatin1String(".docx")));
            QVERIFY(QFileInfo(path).size() > 1000);
        }

        // The illustrated menu wants two types; with them, photos that are gone are forgotten.
        QTest::mouseClick(illustrated, Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 2);
        AListTip second = soups();
        second.Naim_Tip = QStringLiteral("Вторые блюда");
        w->data().TipList.append(second);
        QTest::mouseClick(illustrated, Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 3);
        QVERIFY(w->data().TipList[0].Bludi[0].Foto.isEmpty());

        // Fewer than two columns: the warning and no document.
        Settings& c = w->data().cfg;
        c.MenuShowComposition = c.MenuShowPortion = c.MenuShowPrice = false;
        m_ui.clear();
        QTest::mouseClick(colourful, Qt::LeftButton);
        QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("Количество колонок в меню меньше двух")});
        QVERIFY(m_ui.opened.isEmpty());
    }
};

QTEST_MAIN(TestRequisitionPages)
#include "tst_requisitionpages.moc"
