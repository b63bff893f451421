// The requisition pages headless: composing, the details dialog, the history, the print page.

#include "app/historypage.h"
#include "app/listhelpers.h"
#include "app/mainwindow.h"
#include "app/orderdialog.h"
#include "app/printpage.h"
#include "app/requisitionmodels.h"
#include "app/requisitionpage.h"
#include "app/widgets.h"
#include "data/datafile.h"
#include "data/localfilestore.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "lang/uilines.h"
#include "requisitions/requisitiontexts.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"
#include "support/testlines.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <thread>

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

// Holds the reading of the history file until released, standing for a large file on a slow disk.
QSemaphore g_historyGate;
void holdHistoryRead(const QString& path)
{
    if (path.endsWith(kHistoryFile))
        g_historyGate.tryAcquire(1, 10000);
}

} // namespace

class TestRequisitionPages : public QObject, protected WindowFixture
{
    Q_OBJECT

    // What the details dialog gets filled with, and whether it is accepted.
    std::function<void(QDialog&)> m_fill;
    int m_dialogs = 0;

    std::unique_ptr<TAForm1> start(DataStore* store = nullptr)
    {
        auto w = newWindow(store);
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
        w->data().catalogue.editTipList() = {soups()};
        w->setActivePage(PageCatalogue);
        w->setActivePage(PageRequisition);
        return w;
    }
    // A program folder as a user leaves it: the soups in Posl.kdt and stored requisitions 1..count
    // (the next number count + 1) in mtistr.kdt.
    void writeDataFiles(int count)
    {
        AppData d;
        d.setProgramDir(m_program->path());
        d.catalogue.editTipList() = {soups()};
        for (int i = 1; i <= count; ++i) {
            AListMTy m;
            m.ID = i;
            m.ZAKAZCIK = QStringLiteral("Заказчик %1").arg(i);
            m.DAT_SOZ = 46000 + i;
            m.DAT_MRP = toDateTimeReal(m_clock.at.addDays(i));
            AListBlz line;
            line.Naim_Bl = QStringLiteral("Борщ");
            line.Kol = i;
            m.Bluda = {line};
            d.history.editMtyList().append(m);
        }
        FixedTexts texts;
        QCOMPARE(WriteDataFile(d.dataPath(kMainDataFile), buildMainBlock(d), false, m_ui, texts), WriteResult::Written);
        QCOMPARE(WriteDataFile(d.dataPath(kHistoryFile), buildHistoryBlock(d.history.editMtyList(), count + 1), false,
                               m_ui, texts),
                 WriteResult::Written);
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
        data.current.editCurLinesView() = {AListBlz{1, QStringLiteral("Борщ"), {}, 1, 10, 2, 0, {}}, AListBlz{},
                                           AListBlz{}};
        data.history.editMtyList() = {AListMTy{}, AListMTy{}};
        LineListModel lines(data, texts, locale);
        HistoryListModel history(data, locale, m_clock);
        QAbstractItemModelTester t1(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&history, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(lines.columnCount(), 5);
        QCOMPARE(history.columnCount(), 10);
        QVERIFY(lines.setHeaderData(2, Qt::Horizontal, QStringLiteral("Qty")));
        QCOMPARE(lines.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Qty"));
        QVERIFY(!history.setHeaderData(10, Qt::Horizontal, QStringLiteral("x")));
        data.current.editCurLinesView().append(AListBlz{});
        lines.reload();
        QCOMPARE(lines.rowCount(), 4);
    }

    // Ctrl with a double click asks the quantity, also on the dish already selected: the
    // first press must not deselect it and leave the double click nothing to add.
    void ctrlDoubleClickAsksTheQuantity_data()
    {
        QTest::addColumn<bool>("selectedFirst");
        QTest::newRow("dish already selected") << true;
        QTest::newRow("another dish selected") << false;
    }
    void ctrlDoubleClickAsksTheQuantity()
    {
        QFETCH(bool, selectedFirst);
        auto w = startWithSoups();
        RequisitionPage* page = reqPage(*w);
        QTreeWidget* dishes = page->dishList();
        QVERIFY(showActive(*w));
        clickRow(page->typeList()->list(), 0);
        clickCell(dishes, selectedFirst ? 1 : 0);
        m_ui.inputs.enqueue(QStringLiteral("5"));
        const QPoint at = cellCentre(dishes, 1, 1);
        QTest::mouseClick(dishes->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTest::mouseDClick(dishes->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTest::mouseRelease(dishes->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(w->data().current.curLines().size(), 1);
        QCOMPARE(w->data().current.editCurLines()[0].Naim_Bl, dishes->topLevelItem(1)->text(1));
        QCOMPARE(w->data().current.editCurLines()[0].Kol, 5);
        QVERIFY(dishes->topLevelItem(1)->isSelected());
    }

    void composeSaveAndFindInHistory()
    {
        auto w = startWithSoups();
        RequisitionPage* page = reqPage(*w);
        QTreeWidget* dishes = page->dishList();
        QCOMPARE(dishes->topLevelItemCount(), 2);
        QTableView* lines = page->lineList();

        // A double click adds the first dish; a drop of the second one adds it too.
        QVERIFY(showActive(*w));
        clickRow(page->typeList()->list(), 0);
        doubleClickCell(dishes, 0);
        QCOMPARE(w->data().current.curLines().size(), 1);
        clickCell(dishes, 1);
        QMimeData mime;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lines->viewport(), &enter);
        QVERIFY(enter.isAccepted()); // a dish is selected
        QApplication::sendEvent(lines->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(w->data().current.curLines().size(), 2);
        QCOMPARE(page->lineModel()->rowCount(), 4);
        // Ctrl held while dropping asks the quantity.
        m_ui.inputs.enqueue(QStringLiteral("3"));
        QDropEvent ctrlDrop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(lines->viewport(), &enter);
        QApplication::sendEvent(lines->viewport(), &ctrlDrop);
        QCOMPARE(w->data().current.editCurLines()[1].Kol, 4);
        QCOMPARE(cell(page->lineModel(), 1, 2), QStringLiteral("4"));

        // Discount from the line list's menu.
        m_ui.inputs.enqueue(QStringLiteral("10"));
        w->findChild<QAction*>(QStringLiteral("Skidk_MT2"))->trigger();
        QCOMPARE(page->lineModel()->rowCount(), 6);
        QCOMPARE(cell(page->lineModel(), 5, 4), QStringLiteral("855.00"));
        QCOMPARE(
            cell(page->lineModel(), 3, 3),
            QStringLiteral("L61 10%").replace(QStringLiteral("L61"), w->language().UiText(requisitiontext::Discount)));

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
        QCOMPARE(w->data().history.editMtyList()[0].ID, 1);
        QCOMPARE(w->data().current.curMty().ID, 1);
        QVERIFY(QFile::exists(QDir(m_program->path()).filePath(kHistoryFile)));
        // Unpaid: the row has its colour.
        QCOMPARE(history->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(203, 247, 203));
        // The print page shows the numbered requisition, its customer locked.
        auto* customer = printPage(*w)->findChild<QLineEdit*>(QStringLiteral("Edit_ZAKAZCIK"));
        QCOMPARE(customer->text(), QStringLiteral("ООО Ромашка"));
        QVERIFY(!customer->isEnabled());
        QCOMPARE(customer->cursorPosition(), 0); // shown from its start

        // A restart shows the history (read once the window is up) and the current lines again.
        w.reset();
        auto again = start();
        QVERIFY(showActive(*again));
        QTRY_VERIFY(!again->historyPending());
        QCOMPARE(histPage(*again)->list()->model()->rowCount(), 1);
        QCOMPARE(again->data().current.curMty().ID, 1);
        QCOMPARE(reqPage(*again)->lineModel()->rowCount(), 6);
        QVERIFY(!again->data().saveState.isModified());
    }

    // The stored requisitions are read after the first frame; until then their page says so and
    // takes no clicks.
    void historyIsReadAfterTheFirstFrame()
    {
        writeDataFiles(3);
        auto w = start();
        HistoryPage* page = histPage(*w);
        QVERIFY(w->historyPending());
        QVERIFY(w->data().history.mtyList().isEmpty());
        QVERIFY(page->isLoading());
        auto* notice = page->findChild<QLabel*>(QStringLiteral("HistoryLoading"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), w->language().UiText(lines::HistoryLoading));
        QVERIFY(!page->list()->isEnabled());

        QVERIFY(showActive(*w));
        QTRY_VERIFY(!w->historyPending());
        QVERIFY(!page->isLoading());
        QVERIFY(page->list()->isEnabled());
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("Ribbon1"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(PageHistory).center());
        QCOMPARE(w->activePage(), int(PageHistory));
        QCOMPARE(page->list()->model()->rowCount(), 3);
        QCOMPARE(cell(page->list()->model(), 0, 3), QStringLiteral("Заказчик 3")); // newest first
        clickCell(page->list(), 2, 3);
        QCOMPARE(page->list()->currentIndex().row(), 2);
        QCOMPARE(w->data().cfg.NextMtyId, 4);
    }

    // The history page on the screen follows its data: rows that change elsewhere (as a store
    // reading news would) show without choosing the page again, and showing them changes nothing.
    void historyPageFollowsTheHistory()
    {
        writeDataFiles(3);
        auto w = start();
        QVERIFY(showActive(*w));
        QTRY_VERIFY(!w->historyPending());
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("Ribbon1"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(PageHistory).center());
        HistoryPage* page = histPage(*w);
        QCOMPARE(page->list()->model()->rowCount(), 3);

        // The read that just finished announces itself from the event loop; let it pass first.
        QSignalSpy announced(w->data().history.notifier(), &OwnerSignal::changed);
        do {
            announced.clear();
            QCoreApplication::processEvents();
        } while (!announced.isEmpty());
        w->data().history.editMtyList().removeLast();
        QHeaderView* rows = page->list()->verticalHeader(); // the rows the view knows of
        QCOMPARE(rows->count(), 3);
        QTRY_COMPARE(rows->count(), 2);
        QCOMPARE(cell(page->list()->model(), 1, 3), QStringLiteral("Заказчик 2"));
        QCoreApplication::processEvents();
        QCOMPARE(announced.count(), 1); // the refresh only reads
    }

    // The history read after start-up leaves the status line to the page on the screen.
    void historyReadLaterKeepsTheStatusLine()
    {
        writeDataFiles(13);
        auto w = start();
        QVERIFY(showActive(*w));
        QCOMPARE(w->activePage(), int(PageCatalogue));
        QTRY_VERIFY(!w->historyPending());
        QTRY_VERIFY(!histPage(*w)->isLoading());
        QCOMPARE(histPage(*w)->list()->model()->rowCount(), 13);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(),
                 w->language().derived().counter(3, 1, 1)); // "Тип блюда 1 из 1"
    }

    // A requisition saved while the history is still being read joins the stored ones: none is
    // lost, the numbering goes on, and the late read adds nothing twice.
    void saveWhileTheHistoryIsRead()
    {
        writeDataFiles(3);
        std::atomic<bool> holding{true};
        LocalFileStore store(m_program->path(), FileSeams{[&holding](const QString& file) {
                                                              if (holding)
                                                                  holdHistoryRead(file);
                                                          },
                                                          {}});
        auto w = start(&store);
        QVERIFY(showActive(*w));
        QTest::qWait(50); // the reading has begun and is held
        QVERIFY(w->historyPending());
        QVERIFY(histPage(*w)->isLoading());

        w->setActivePage(PageRequisition);
        RequisitionPage* page = reqPage(*w);
        clickRow(page->typeList()->list(), 0);
        doubleClickCell(page->dishList(), 0);
        QCOMPARE(w->data().current.curLines().size(), 1);
        m_fill = [](QDialog& d) { fillOrder(d, QStringLiteral("Новый заказчик"), QStringLiteral("12:00"), 0); };
        // The read goes on a moment after the save has begun; the save waits for it.
        std::thread release([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            g_historyGate.release();
        });
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("QuickButton0")), Qt::LeftButton);
        release.join();
        holding = false;

        QCOMPARE(m_dialogs, 1);
        QVERIFY(!w->historyPending());
        QCOMPARE(w->data().history.mtyList().size(), 4);
        QCOMPARE(w->data().history.editMtyList()[0].ZAKAZCIK, QStringLiteral("Новый заказчик"));
        QCOMPARE(w->data().history.editMtyList()[0].ID, 4);
        QTest::qWait(50); // whatever the reading thread still posts
        QCOMPARE(w->data().history.mtyList().size(), 4);
        QCOMPARE(histPage(*w)->list()->model()->rowCount(), 4);
        QVERIFY(!histPage(*w)->isLoading());

        AppData stored;
        stored.setProgramDir(m_program->path());
        LoadHistory(stored);
        QCOMPARE(stored.history.mtyList().size(), 4);
        QStringList customers;
        for (const AListMTy& m : stored.history.mtyList())
            customers << m.ZAKAZCIK;
        QCOMPARE(customers, (QStringList{QStringLiteral("Новый заказчик"), QStringLiteral("Заказчик 3"),
                                         QStringLiteral("Заказчик 2"), QStringLiteral("Заказчик 1")}));
        QCOMPARE(stored.cfg.NextMtyId, 5);
    }

    void refusedDetailsKeepTheDialogOpen()
    {
        auto w = startWithSoups();
        RequisitionPage* page = reqPage(*w);
        QVERIFY(showActive(*w));
        doubleClickCell(page->dishList(), 0);
        bool stayedOpen = false;
        m_fill = [&](QDialog& d) {
            fillOrder(d, QStringLiteral("Петров"), QStringLiteral("12:00"), 150.01); // more than the cost
            stayedOpen = d.result() != QDialog::Accepted;
            d.reject();
        };
        m_ui.clear();
        w->saveAll();
        QVERIFY(stayedOpen);
        QVERIFY(m_ui.shownTexts().contains(w->language().UiText(requisitiontext::PaymentAboveCost)));
        QVERIFY(w->data().history.mtyList().isEmpty());
        // The customer and date of the refused attempt stay.
        QCOMPARE(w->data().current.curMty().ZAKAZCIK, QStringLiteral("Петров"));
        QVERIFY(w->data().current.curMty().DAT_MRP > 40000);

        // After a further change, saving asks whether to fill in the details; the customer is locked.
        w->setActivePage(PageRequisition);
        doubleClickCell(page->dishList(), 0);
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
        QCOMPARE(m_ui.shownTexts().value(0),
                 w->language().UiText(requisitiontext::FillOrderQuestion) + QStringLiteral(" ?"));
        QCOMPARE(w->data().history.mtyList().size(), 1);
        QCOMPARE(w->data().history.editMtyList()[0].OPLATA, 300.0);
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
        w->data().catalogue.editTipList() = {soups(), hidden, second};
        w->setActivePage(PageRequisition);
        RequisitionPage* page = reqPage(*w);
        QListWidget* types = page->typeList()->list();
        QCOMPARE(types->count(), 2); // a switched-off type is not listed
        auto* up = w->findChild<QToolButton*>(QStringLiteral("CheckListBox_MT_Up"));
        auto* down = w->findChild<QToolButton*>(QStringLiteral("CheckListBox_MT_Down"));
        QVERIFY(showActive(*w));
        clickRow(types, 0);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(types->currentRow(), 1);
        QCOMPARE(page->dishList()->topLevelItemCount(), 2);
        QVERIFY(page->dishList()->currentItem()); // the first dish is selected
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(types->currentRow(), 0);
        // Sorting the dishes by price, descending on a second click, changes the catalogue order.
        clickCell(page->dishList(), 0);
        clickHeader(page->dishList()->header(), 3);
        clickHeader(page->dishList()->header(), 3);
        QCOMPARE(w->data().catalogue.editTipList()[0].Bludi[0].Naim_Bl, QStringLiteral("Уха"));
        QCOMPARE(page->dishList()->topLevelItem(0)->text(1), QStringLiteral("Уха"));
        QCOMPARE(page->dishList()->currentItem()->text(1), QStringLiteral("Борщ")); // still selected
    }

    // The builder's dishes and counter follow the type chosen with the mouse or the keys; the
    // counter counts the dishes shown.
    void builderTypesFollowTheMouseAndKeys()
    {
        auto w = start();
        AListTip salads = soups();
        salads.Naim_Tip = QStringLiteral("Салаты");
        salads.Bludi[0].Naim_Bl = QStringLiteral("Оливье");
        salads.Bludi[1].Naim_Bl = QStringLiteral("Цезарь");
        AListTip soupsWithHidden = soups();
        AListBl hidden = soupsWithHidden.Bludi[0];
        hidden.Naim_Bl = QStringLiteral("Солянка");
        hidden.Blud_Isp = false;
        soupsWithHidden.Bludi.insert(1, hidden);
        w->data().catalogue.editTipList() = {soupsWithHidden, salads};
        w->setActivePage(PageRequisition);
        QVERIFY(showActive(*w));
        RequisitionPage* page = reqPage(*w);
        QListWidget* types = page->typeList()->list();
        QTreeWidget* dishes = page->dishList();
        auto* status = w->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        const DerivedTexts& texts = w->language().derived();

        clickRow(types, 1);
        QCOMPARE(w->requisitionState().MtTipIndex, 1);
        QCOMPARE(dishes->topLevelItem(0)->text(1), QStringLiteral("Оливье"));
        QCOMPARE(QApplication::focusWidget(), dishes);
        doubleClickCell(dishes, 1);
        QCOMPARE(w->data().current.curLines().value(0).Naim_Bl, QStringLiteral("Цезарь"));

        // Keys: up to the soups, whose unticked dish is not shown nor counted.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Up);
        QCOMPARE(dishes->topLevelItemCount(), 2);
        QCOMPARE(dishes->topLevelItem(1)->text(1), QStringLiteral("Уха"));
        QCOMPARE(w->requisitionState().MtTipIndex, 1); // only the mouse chooses the page's type
        clickCell(dishes, 1);
        QCOMPARE(status->text(), counterText(texts, CounterDish, 2, 2));
        doubleClickCell(dishes, 1);
        QCOMPARE(w->data().current.curLines().value(1).Naim_Bl, QStringLiteral("Уха"));

        // Coming back to the page shows the type last chosen with the mouse.
        w->setActivePage(PageHistory);
        w->setActivePage(PageRequisition);
        QCOMPARE(types->currentRow(), 1);
        QCOMPARE(dishes->topLevelItem(0)->text(1), QStringLiteral("Оливье"));
    }

    // A dish the builder hides is never the one added, also under the name of a shown one.
    void hiddenTwinIsNotAdded()
    {
        auto w = start();
        AListTip tip = soups();
        AListBl twin = tip.Bludi[1];
        twin.Cena = 99;
        twin.Blud_Isp = false;
        tip.Bludi.insert(1, twin); // Борщ, Уха (hidden, 99), Уха (200)
        w->data().catalogue.editTipList() = {tip};
        w->setActivePage(PageRequisition);
        QVERIFY(showActive(*w));
        RequisitionPage* page = reqPage(*w);
        clickRow(page->typeList()->list(), 0);
        QTreeWidget* dishes = page->dishList();
        QCOMPARE(dishes->topLevelItemCount(), 2);
        QCOMPARE(dishes->topLevelItem(1)->text(3), QStringLiteral("200.00"));
        doubleClickCell(dishes, 1);
        QCOMPARE(w->data().current.curLines().size(), 1);
        QCOMPARE(w->data().current.editCurLines()[0].Cena, 200.0);
    }

    // At the default window the amounts of the lines and every column of the history can be
    // read; the names and the customer take the free width; an edit keeps the sideways scroll.
    void columnsAtTheDefaultWindow()
    {
        auto w = start();
        AListTip tip = soups();
        tip.Bludi[0].Naim_Bl = QStringLiteral("Солянка сборная мясная с маслинами, лимоном и сметаной по-царски");
        tip.Bludi[0].Cena = 123456.78;
        w->data().catalogue.editTipList() = {tip};
        AListMTy stored;
        stored.ID = 1;
        stored.ZAKAZCIK = QStringLiteral("Общество с ограниченной ответственностью «Ромашка»");
        stored.MESTO = QStringLiteral("Банкетный зал");
        stored.PRIM = QStringLiteral("Без лука");
        stored.DAT_SOZ = toDateTimeReal(m_clock.at.addDays(-3));
        stored.DAT_MRP = toDateTimeReal(m_clock.at.addDays(3));
        stored.KOL = 120;
        stored.STOIM = 2469135.56;
        stored.OPLATA = 1000000;
        AListMTy older = stored;
        older.ID = 2;
        older.ZAKAZCIK = QStringLiteral("Иванов");
        older.DAT_SOZ = toDateTimeReal(m_clock.at.addDays(-5));
        older.STOIM = 500;
        w->data().history.editMtyList() = {stored, older};
        w->setActivePage(PageRequisition);
        QVERIFY(showActive(*w));
        QCOMPARE(w->size(), QSize(1000, 740));
        RequisitionPage* page = reqPage(*w);
        QTableView* lines = page->lineList();
        QHeaderView* header = lines->horizontalHeader();
        clickRow(page->typeList()->list(), 0);
        doubleClickCell(page->dishList(), 0);
        doubleClickCell(page->dishList(), 0);
        doubleClickCell(page->dishList(), 1);
        clickCell(lines, 0);
        m_ui.inputs.enqueue(QStringLiteral("15"));
        QTest::keyClick(lines, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->data().current.curSkidka(), quint8(15));
        verifyColumnsReadable(lines, header, 1);

        // The ribbon's double click makes the window narrower; the amounts stay readable.
        QTabBar* ribbon = w->findChild<QTabWidget*>(QStringLiteral("Ribbon1"))->tabBar();
        doubleClickAt(ribbon, ribbon->tabRect(1).center());
        QTRY_COMPARE(w->width(), 980);
        QTRY_COMPARE(header->length(), lines->viewport()->width());
        verifyColumnsReadable(lines, header, 1);

        // A narrow line list scrolls sideways, and adding a dish leaves the scroll where it was.
        LimitedSplitter* split = page->panelSplitter();
        const int total = split->sizes().value(0) + split->sizes().value(1);
        split->setSizes({total - 150, 150});
        QTRY_VERIFY(lines->horizontalScrollBar()->maximum() > 0);
        QScrollBar* sideways = lines->horizontalScrollBar();
        clickCell(lines, 0, 2);
        sideways->setValue(sideways->maximum());
        const int scrolled = sideways->value();
        doubleClickCell(page->dishList(), 1);
        QCOMPARE(w->data().current.curLines().value(1).Kol, 2);
        QCOMPARE(sideways->value(), scrolled);
        clickCell(lines, 0, 4);
        QCOMPARE(sideways->value(), scrolled);
        m_ui.inputs.enqueue(QStringLiteral("3"));
        QTest::keyClick(lines, Qt::Key_Return);
        QCOMPARE(w->data().current.curLines().value(0).Kol, 3);
        QCOMPARE(sideways->value(), scrolled);

        // The history: every column readable, the customer stretching, the sort arrow shown.
        w->setActivePage(PageHistory);
        QTableView* history = histPage(*w)->list();
        QHeaderView* historyHeader = history->horizontalHeader();
        QTRY_COMPARE(historyHeader->length(), history->viewport()->width());
        verifyColumnsReadable(history, historyHeader, 3);
        clickHeader(historyHeader, 6);
        QVERIFY(historyHeader->isSortIndicatorShown());
        QCOMPARE(historyHeader->sortIndicatorSection(), 6);
        QCOMPARE(historyHeader->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(cell(history->model(), 0, 3), QStringLiteral("Иванов"));
        clickHeader(historyHeader, 6);
        QCOMPARE(historyHeader->sortIndicatorOrder(), Qt::DescendingOrder);
        verifyColumnsReadable(history, historyHeader, 3);
    }

    void lineListClicksAndKeys()
    {
        auto w = startWithSoups();
        RequisitionPage* page = reqPage(*w);
        QTableView* lines = page->lineList();
        QVERIFY(showActive(*w));
        doubleClickCell(page->dishList(), 0);
        doubleClickCell(page->dishList(), 1);
        // The line with a readable photo shows it; one whose file is missing forgets it.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(w->data().FotoDir).filePath(QStringLiteral("200.png"))));
        auto* image = page->findChild<QLabel*>(QStringLiteral("Image_MT"));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualRect(page->lineModel()->index(1, 1)).center());
        QVERIFY(image->isVisible());
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualRect(page->lineModel()->index(0, 1)).center());
        QVERIFY(!image->isVisible());
        QVERIFY(w->data().current.editCurLines()[0].Foto.isEmpty());
        QCOMPARE(w->data().current.editCurLines()[1].Foto, QStringLiteral("200.png"));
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
        QCOMPARE(w->data().current.curSkidka(), quint8(5));
        // Delete on a dish row, asked because warnings are on.
        clickCell(lines, 0);
        m_ui.answers.enqueue(Answer::Yes);
        QTest::keyClick(lines, Qt::Key_Delete);
        QCOMPARE(w->data().current.curLines().size(), 1);
        QCOMPARE(w->data().current.editCurLines()[0].Naim_Bl, QStringLiteral("Уха"));
        // Sorting by the sum column twice reverses the lines.
        doubleClickCell(page->dishList(), 0);
        clickHeader(lines->horizontalHeader(), 4);
        QCOMPARE(w->data().current.editCurLines()[0].Naim_Bl, QStringLiteral("Борщ"));
        clickHeader(lines->horizontalHeader(), 4);
        QCOMPARE(w->data().current.editCurLines()[0].Naim_Bl, QStringLiteral("Уха"));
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
        w->data().history.editMtyList() = {future, past};
        w->setActivePage(PageHistory);
        HistoryPage* page = histPage(*w);
        QTableView* list = page->list();
        QCOMPARE(list->model()->rowCount(), 2);
        // The language sets the column titles through the models.
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), w->language().UiText(testline::kCreatedAt));
        QCOMPARE(reqPage(*w)->lineModel()->headerData(2, Qt::Horizontal).toString(),
                 w->language().UiText(testline::kQuantityShort));
        for (const char* name : {"Dobav_Otdel",
                                 "Udal_MT2",
                                 "Vvod_Kol_MT2",
                                 "Skidk_MT2",
                                 "MT_excel",
                                 "MT_word",
                                 "MT_FastReport",
                                 "Udal_vse_MT2",
                                 "ListView_MT2",
                                 "ListBox_MTSost",
                                 "Otkr_MTy",
                                 "Otkr_New_MTy",
                                 "Udal_MTy",
                                 "ListView_MT3",
                                 "LabelS",
                                 "LabelPO",
                                 "CheckBox_PokVseComp",
                                 "Check_IspDopD",
                                 "LabelDT",
                                 "LabelKG",
                                 "Label311",
                                 "Label312"})
            QVERIFY2(!w->unboundControls().contains(QLatin1String(name)), name);
        QCOMPARE(list->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(203, 203, 247));

        // The past, paid event can neither be opened nor deleted.
        QVERIFY(showActive(*w));
        clickCell(list, 1, 3);
        w->findChild<QAction*>(QStringLiteral("Otkr_MTy"))->trigger();
        QCOMPARE(w->activePage(), int(PageHistory));
        w->findChild<QAction*>(QStringLiteral("Udal_MTy"))->trigger();
        QCOMPARE(w->data().history.mtyList().size(), 2);

        // Double click on the future one opens it in the builder.
        doubleClickCell(list, 0, 3);
        QCOMPARE(w->activePage(), int(PageRequisition));
        QCOMPARE(w->data().current.curMty().ID, 2);
        QCOMPARE(reqPage(*w)->lineModel()->rowCount(), 3);
        QCOMPARE(cell(reqPage(*w)->lineModel(), 0, 2), QStringLiteral("4"));

        // Open as new (Ctrl+O) from the past one.
        w->setActivePage(PageHistory);
        clickCell(list, 1, 3);
        QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w->activePage(), int(PageRequisition));
        QCOMPARE(w->data().current.curMty().ID, 0);

        // Deleting the future one after the question.
        w->setActivePage(PageHistory);
        clickCell(list, 0, 3);
        m_ui.clear();
        m_ui.answers.enqueue(Answer::Yes);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(w->data().history.mtyList().size(), 1);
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
        w->data().current.editCurMty().ID = 3;
        w->data().current.editCurMty().ZAKAZCIK = QStringLiteral("Клиент");
        w->data().current.editCurMty().KOL = 12;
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
        // The product report link starts over with empty report data, in every database mode.
        auto* productLink = page->findChild<LinkBar*>(QStringLiteral("LinkBar_MT3"))->item(3);
        QVERIFY(productLink->isEnabled());
        w->data().cfg.NetworkMode = 2;
        w->data().history.editMtyReportList() = {AListMTy{}};
        page->refresh();
        QVERIFY(productLink->isEnabled());
        productLink->click();
        QVERIFY(w->data().history.mtyReportList().isEmpty());
    }

    void decoratedMenuLinks()
    {
        auto w = start();
        w->data().catalogue.editTipList() = {soups()};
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
        w->data().catalogue.editTipList().append(second);
        QTest::mouseClick(illustrated, Qt::LeftButton);
        QCOMPARE(m_ui.opened.size(), 3);
        QVERIFY(w->data().catalogue.editTipList()[0].Bludi[0].Foto.isEmpty());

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
