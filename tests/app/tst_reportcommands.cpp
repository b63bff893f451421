// The band-report links of the print page as a user clicks them: the requisition report printed
// on the chosen printer or shown in the preview, the history reports over the range fields.

#include "app/outputport.h"
#include "app/previewwindow.h"
#include "app/widgets.h"
#include "output/office/office.h"
#include "output/report/report.h"
#include "windowfixture.h"
#include "support/sampledata.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
        auto stub = std::make_unique<PrinterStub>(
            w.shell(),
            StatusWidgets{w.statusBar(), ctl<QLabel>(w, "StatusPanel1"), ctl<QProgressBar>(w, "Gauge"),
                          ctl<QLabel>(w, "StatusPanel3"), {}},
            &w);
        stub->setOffice(&w.office());
        w.office().setOutputPort(*stub);
        return stub;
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

        w->data().CurLines() = {line(QStringLiteral("Борщ"), 12.5, 2)};
        w->data().cfg.UseExtraPrintData = false;
        clickLink(*w, "LinkBar_MT", 3);
        QCOMPARE(stub->jobs.size(), 1);
        QCOMPARE(stub->jobs.first().printer, QStringLiteral("Kitchen"));
        const QStringList t = stub->printedTexts.first();
        QCOMPARE(t.first(), w->language().UiText(597) + QStringLiteral(" № 1"));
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
        w->data().CurLines() = {line(QStringLiteral("Чай"), 3, 4)};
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
        w->data().MtyList = {paid};
        clickLink(*w, "LinkBar_MT3", 1);
        QVERIFY(openPreview());
        delete openPreview();
        clickLink(*w, "LinkBar_MT3", 2);
        QVERIFY(openPreview());
        QCOMPARE(w->data().MtyReportList.size(), 1);
        delete openPreview();

        // Outside the range: no report, no message.
        w->data().MtyList.first().DAT_MRP = toDateTimeReal(m_clock.at.addDays(-10));
        clickLink(*w, "LinkBar_MT3", 1);
        QVERIFY(!openPreview());
        QVERIFY(m_ui.boxes.isEmpty());
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
