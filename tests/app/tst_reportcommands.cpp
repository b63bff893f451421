// The band-report links of the print page as a user clicks them: the requisition report printed
// on the chosen printer or shown in the preview, the history reports over the range fields, the
// production sheet with its purchase list as a report and as a spreadsheet.

#include "app/apptexts.h"
#include "app/outputport.h"
#include "app/previewwindow.h"
#include "app/requisitionpage.h"
#include "app/widgets.h"
#include "lang/uilines.h"
#include "output/office/office.h"
#include "output/report/report.h"
#include "support/sampledata.h"
#include "support/testlines.h"
#include "windowfixture.h"
#include "xlsxreadback.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace pavrel;

namespace {

// The window's own port with the printer replaced: tests never reach a real one.
class PrinterStub : public QtOutputPort
{
public:
    using QtOutputPort::QtOutputPort;
    QList<PrintJob> jobs;
    QList<QStringList> printedTexts; // page 1 of each printed report

    PrintResult print(const OfficeDocument& document, const PrintJob& job, QString*) override
    {
        jobs.append(job);
        const auto* r = dynamic_cast<const report::PreparedReport*>(&document);
        printedTexts.append(r ? r->texts(0) : QStringList());
        return PrintResult::Printed;
    }
};

using sample::line;

AListBl dish(const QString& name, quint8 section, const QStringList& composition)
{
    AListBl b;
    b.Naim_Bl = name;
    b.Otvets = section;
    b.Porciy = 200;
    b.Naim_ED = QStringLiteral("г");
    b.Cena = 300;
    KartList kart;
    for (const QString& text : composition)
        kart.append(AListKart{0, text, true, false});
    b.Kart = newKart(std::move(kart));
    return b;
}

// The cells of a sheet's column B with the two to their right, row by row.
QStringList sheetRows(const test::XlsxSheet& sheet)
{
    QStringList rows;
    for (int r = 1; r < 60; ++r) {
        const QString b = sheet.cells.value(QStringLiteral("B%1").arg(r)).text;
        if (!b.isEmpty())
            rows << QStringList{b, sheet.cells.value(QStringLiteral("C%1").arg(r)).text,
                                sheet.cells.value(QStringLiteral("D%1").arg(r)).text}
                        .join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestReportCommands : public QObject, protected WindowFixture
{
    Q_OBJECT

    static void clickLink(TAForm1& w, const char* bar, int item)
    {
        QToolButton* link = ctl<LinkBar>(w, bar)->item(item);
        QVERIFY(link->isEnabled());
        QTest::mouseClick(link, Qt::LeftButton);
    }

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

    // A banquet type of potatoes (kitchen) and mojito (bar) with composition lines; on the
    // requisition page the potatoes double-clicked seven times, the mojito three times.
    std::unique_ptr<TAForm1> startProduction()
    {
        auto w = start();
        m_ui.clear();
        AListTip tip;
        tip.Tip_Isp = true;
        tip.Naim_Tip = QStringLiteral("Банкет");
        tip.Bludi = {
            dish(QStringLiteral("Картофель по-деревенски"), 0,
                 {QStringLiteral("Картофель 150 г"), QStringLiteral("Масло 0,02 л"), QStringLiteral("Соль по вкусу")}),
            dish(QStringLiteral("Мохито"), 1,
                 {QStringLiteral("Лайм 1/2 шт"), QStringLiteral("Содовая 0,15 л"), QStringLiteral("Мята по вкусу")})};
        w->data().catalogue.editTipList() = {tip};
        if (!showActive(*w))
            qWarning("the window did not become active");
        w->closeAppMenu(); // the welcome page of a first start
        w->setActivePage(PageCatalogue);
        w->setActivePage(PageRequisition);
        auto* page = w->findChild<RequisitionPage*>(QStringLiteral("RibbonPage_MenTr"));
        clickRow(page->typeList()->list(), 0);
        for (int i = 0; i < 7; ++i)
            doubleClickCell(page->dishList(), 0);
        for (int i = 0; i < 3; ++i)
            doubleClickCell(page->dishList(), 1);
        return w;
    }
    // The history holds one paid event that many days from today: four of the requisition's
    // mojitos, without composition of their own.
    void storePaidMojitos(TAForm1& w, int days)
    {
        AListMTy paid;
        paid.DAT_MRP = toDateTimeReal(m_clock.at.addDays(days));
        paid.STOIM = paid.OPLATA = 900;
        paid.Bluda = {copyLineForTransfer(w.data().current.curLines().at(1))};
        paid.Bluda.first().Kol = 4;
        w.data().history.editMtyList() = {paid};
    }

private slots:
    void init() { resetFixture(); }
    void cleanup()
    {
        while (PreviewWindow* p = openPreview())
            delete p;
    }

    void requisitionReportLink()
    {
        auto w = start();
        m_ui.clear(); // the first start's notice about the missing data file
        auto stub = stubPrinter(*w);
        QVERIFY(showActive(*w));
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_Y"), Qt::LeftButton);
        w->data().cfg.PrinterName = QStringLiteral("Kitchen");

        // An empty requisition: nothing happens.
        clickLink(*w, "LinkBar_MT", 3);
        QVERIFY(stub->jobs.isEmpty());
        QVERIFY(!openPreview());

        w->data().current.editCurLines() = {line(QStringLiteral("Борщ"), 12.5, 2)};
        w->data().cfg.UseExtraPrintData = false;
        clickLink(*w, "LinkBar_MT", 3);
        QCOMPARE(stub->jobs.size(), 1);
        QCOMPARE(stub->jobs.first().printer, QStringLiteral("Kitchen"));
        const QStringList t = stub->printedTexts.first();
        QCOMPARE(t.first(), w->language().UiText(testline::kRequisition) + QStringLiteral(" № 1"));
        QVERIFY(t.contains(QStringLiteral("Борщ")));
        QVERIFY(t.contains(QStringLiteral("25,00").replace(QLatin1Char(','), QLatin1Char('.'))));

        // The order details typed on the print page, when they are in use.
        QTest::mouseClick(ctl<QCheckBox>(*w, "Check_IspDopD"), Qt::LeftButton, {},
                          QPoint(8, ctl<QCheckBox>(*w, "Check_IspDopD")->height() / 2));
        QVERIFY(w->data().cfg.UseExtraPrintData);
        auto* customer = ctl<QLineEdit>(*w, "Edit_ZAKAZCIK");
        customer->setFocus();
        QTest::keyClicks(customer, QStringLiteral("Sidorov"));
        clickLink(*w, "LinkBar_MT", 3);
        QCOMPARE(stub->jobs.size(), 2);
        QCOMPARE(stub->printedTexts.last().at(1), QStringLiteral("Sidorov"));
    }

    void reportsOnScreenOpenThePreview()
    {
        auto w = start();
        m_ui.clear();
        m_ui.desktopHandler = false;
        QVERIFY(showActive(*w));
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_N"), Qt::LeftButton);
        w->data().current.editCurLines() = {line(QStringLiteral("Чай"), 3, 4)};
        clickLink(*w, "LinkBar_MT", 3);
        PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), 1);
        delete preview;

        // A history report over the range fields: an event two days ago, fully paid.
        AListMTy paid;
        paid.ZAKAZCIK = QStringLiteral("Иванов");
        paid.DAT_MRP = toDateTimeReal(m_clock.at.addDays(-2));
        paid.STOIM = 100;
        paid.OPLATA = 100;
        paid.KOL = 4;
        paid.Bluda = {line(QStringLiteral("Чай"), 25, 4)};
        w->data().history.editMtyList() = {paid};
        clickLink(*w, "LinkBar_MT3", 1);
        QVERIFY(openPreview());
        delete openPreview();
        clickLink(*w, "LinkBar_MT3", 2);
        QVERIFY(openPreview());
        QCOMPARE(w->data().history.mtyReportList().size(), 1);
        delete openPreview();

        // Outside the range: no report, and a word why, naming the switch for the unpaid ones
        // while it is off.
        w->data().history.editMtyList().first().DAT_MRP = toDateTimeReal(m_clock.at.addDays(-10));
        const Language& t = w->language();
        clickLink(*w, "LinkBar_MT3", 1);
        clickLink(*w, "LinkBar_MT3", 2);
        QVERIFY(!openPreview());
        QCOMPARE(m_ui.shownTexts(), QStringList(2, t.UiText(apptext::NoPaidRequisitionsInPeriod)));
        auto* all = ctl<QCheckBox>(*w, "CheckBox_PokVseComp");
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
        QVERIFY(all->isChecked());
        m_ui.clear();
        clickLink(*w, "LinkBar_MT3", 1);
        QVERIFY(!openPreview());
        QCOMPARE(m_ui.shownTexts(), QStringList{t.UiText(apptext::NoRequisitionsInPeriod)});
    }

    // Dishes double-clicked on the requisition page go into the requisition, once per click.
    void doubleClickedDishesFillTheRequisition()
    {
        auto w = startProduction();
        QCOMPARE(w->data().current.curLines().size(), 2);
        QCOMPARE(w->data().current.curLines().at(0).Kol, 7);
        QCOMPARE(w->data().current.curLines().at(1).Kol, 3);
    }

    // The print page's production link prints the dishes per section and the summed products.
    void productionSheetPrinted()
    {
        auto w = startProduction();
        auto stub = stubPrinter(*w);
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_Y"), Qt::LeftButton);
        QCOMPARE(ctl<LinkBar>(*w, "LinkBar_MT")->item(4)->toolTip().trimmed(),
                 w->language().UiText(lines::ProductionHint));
        clickLink(*w, "LinkBar_MT", 4);
        QCOMPARE(stub->jobs.size(), 1);
        const QStringList t = stub->printedTexts.first();
        QCOMPARE(t.first(), w->language().UiText(testline::kProductsForRequisition) + QStringLiteral(" № 1"));
        // Kitchen before bar, each with its dishes; 7 × 150 g = 1,05 kg, 7 × 0,02 l = 140 ml,
        // 3 × 1/2 = 1,5 pieces, 3 × 0,15 l = 450 ml; "to taste" lines with their dishes.
        const auto after = [&t](const QString& text) {
            const qsizetype i = t.indexOf(text);
            return i >= 0 && i + 1 < t.size() ? t.at(i + 1) : QString();
        };
        QVERIFY(t.indexOf(QStringLiteral("Кухня")) < t.indexOf(QStringLiteral("Бармен")));
        QCOMPARE(after(QStringLiteral("Картофель по-деревенски")), QStringLiteral("200 г"));
        QCOMPARE(after(QStringLiteral("Картофель")), QStringLiteral("1.05"));
        QCOMPARE(after(QStringLiteral("1.05")), QStringLiteral("кг"));
        QCOMPARE(after(QStringLiteral("Масло")), QStringLiteral("140"));
        QCOMPARE(after(QStringLiteral("Лайм")), QStringLiteral("1.5"));
        QCOMPARE(after(QStringLiteral("Содовая")), QStringLiteral("450"));
        QCOMPARE(after(QStringLiteral("Соль по вкусу")), QStringLiteral("Картофель по-деревенски"));
        QCOMPARE(after(QStringLiteral("Мята по вкусу")), QStringLiteral("Мохито"));
    }

    // The spreadsheet of the same, handed to the desktop.
    void productionSpreadsheetOpened()
    {
        auto w = startProduction();
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_N"), Qt::LeftButton);
        clickLink(*w, "LinkBar_MT", 5);
        QCOMPARE(m_ui.opened.size(), 1);
        QVERIFY(m_ui.opened.first().endsWith(QStringLiteral(".xlsx")));
        const std::optional<test::XlsxSheet> sheet = test::readXlsx(m_ui.opened.first());
        QVERIFY(sheet);
        const QStringList rows = sheetRows(*sheet);
        QVERIFY(rows.contains(QStringLiteral("Картофель по-деревенски|200 г|7")));
        QVERIFY(rows.contains(QStringLiteral("Мохито|200 г|3")));
        // Amounts are numbers a sum counts (the value as stored, with a point).
        QVERIFY(rows.contains(QStringLiteral("Картофель|1.05|кг")));
        QVERIFY(rows.contains(QStringLiteral("Лайм|1.5|шт")));
        QVERIFY(rows.contains(QStringLiteral("Соль по вкусу|Картофель по-деревенски|")));
    }

    // The history's production report over the range: the paid event's lines, without composition
    // of their own, summed from the catalogue; printed, then as a spreadsheet.
    void historyProductionOverTheRange()
    {
        auto w = startProduction();
        auto stub = stubPrinter(*w);
        storePaidMojitos(*w, -2);
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_Y"), Qt::LeftButton);
        clickLink(*w, "LinkBar_MT3", 3);
        QCOMPARE(stub->jobs.size(), 1);
        const QStringList h = stub->printedTexts.last();
        QCOMPARE(h.first(), w->language().UiText(testline::kProductsReport));
        QVERIFY(h.contains(QStringLiteral("Бармен")));
        QVERIFY(!h.contains(QStringLiteral("Кухня")));
        QCOMPARE(h.at(h.indexOf(QStringLiteral("Лайм")) + 1), QStringLiteral("2"));

        QTest::mouseClick(ctl<QToolButton>(*w, "Print_N"), Qt::LeftButton);
        clickLink(*w, "LinkBar_MT3", 4);
        QCOMPARE(m_ui.opened.size(), 1);
        const std::optional<test::XlsxSheet> sheet = test::readXlsx(m_ui.opened.last());
        QVERIFY(sheet);
        QVERIFY(sheetRows(*sheet).contains(QStringLiteral("Содовая|600|мл")));
    }

    // A range without events: nothing is made, nothing is said.
    void historyProductionOfAnEmptyRangeMakesNothing()
    {
        auto w = startProduction();
        auto stub = stubPrinter(*w);
        storePaidMojitos(*w, -10);
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_N"), Qt::LeftButton);
        clickLink(*w, "LinkBar_MT3", 4);
        clickLink(*w, "LinkBar_MT3", 3);
        QVERIFY(m_ui.opened.isEmpty());
        QVERIFY(stub->jobs.isEmpty());
        QVERIFY(!openPreview());
        QVERIFY(m_ui.boxes.isEmpty());
    }

    // The history page: Ctrl+P prints the production sheet of the requisition clicked in the list.
    void historyPagePrintsTheClickedRequisitionsProduction()
    {
        auto w = startProduction();
        auto stub = stubPrinter(*w);
        storePaidMojitos(*w, -10);
        w->data().history.editMtyList().first().ID = 5;
        w->data().history.editMtyList().first().ZAKAZCIK = QStringLiteral("Иванов");
        w->setActivePage(PagePrint);
        QTest::mouseClick(ctl<QToolButton>(*w, "Print_Y"), Qt::LeftButton);
        w->setActivePage(PageHistory);
        auto* history = ctl<QTableView>(*w, "ListView_MT3");
        clickCell(history, 0);
        QTest::keyClick(history, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(stub->jobs.size(), 1);
        const QStringList one = stub->printedTexts.last();
        QCOMPARE(one.first(), w->language().UiText(testline::kProductsForRequisition) + QStringLiteral(" № 5"));
        QVERIFY(one.at(1).startsWith(QStringLiteral("Иванов, ")));
        QCOMPARE(one.at(one.indexOf(QStringLiteral("Лайм")) + 1), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
