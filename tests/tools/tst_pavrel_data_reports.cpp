// pavrel-data render for the band reports, against a program folder written by the program's
// own writers.

#include "common/environment.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "output/report/templatefile.h"
#include "output/reports/reporttemplates.h"
#include "support/sampledata.h"
#include "testpaths.h"
#include "toolrun.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

// Writes one program folder with catalogue, current requisition and dated history, plus two
// partial folders. It then renders the band reports from them and checks either the output's kind
// or, for each refusal, the exit code, the message and that no output exists.
class TestPavrelDataReports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    using Run = ToolRun;

    // Allows each render 60 seconds.
    static Run run(const QStringList& args) { return runTool(QStringList{QStringLiteral("render")} + args, 60000); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static void write(const QString& file, const QByteArray& block)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(*lzssCompress(block, 4));
    }
    // The first five bytes are enough for either signature checked later; a file that cannot be
    // opened gives empty bytes, which fail both checks.
    static QByteArray head(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }

private slots:
    void initTestCase()
    {
        AppData d;
        d.catalogue.editTipList() = sample::catalogue(3, 4, 2, 5);
        // Only the first type is marked, so the menu report has something to list.
        d.catalogue.editTipList()[0].Tip_Isp = true;
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 3, 6);
        // Stored requisitions from 2027-03-01 on, one a day, the odd ones unpaid.
        d.history.editMtyList() = sample::history(6, 3, 7);
        for (int i = 0; i < d.history.mtyList().size(); ++i) {
            AListMTy& m = d.history.editMtyList()[i];
            // Day 1+i at 18:00: i = 0 is 2027-03-01, and i = 1 is 2027-03-02, the unpaid day the
            // "only unpaid" rows rely on.
            m.DAT_MRP = toDateTimeReal(QDateTime(QDate(2027, 3, 1 + i), QTime(18, 0)));
            // Even i is paid in full, OPLATA equal to STOIM; odd i has OPLATA 0.
            m.OPLATA = i % 2 ? 0 : m.STOIM;
        }
        write(path(kMainDataFile), buildMainBlock(d));
        write(path(kCurrentFile), buildCurrentBlock(d.current.editCurMty()));
        write(path(kHistoryFile), buildHistoryBlock(d.history.editMtyList(), 7));
        // The catalogue alone, and with a damaged history beside it.
        for (const QString& dir : {QStringLiteral("catalogue-only"), QStringLiteral("bad-history")}) {
            QVERIFY(QDir().mkpath(path(dir)));
            write(QDir(path(dir)).filePath(kMainDataFile), buildMainBlock(d));
        }
        QFile bad(QDir(path(QStringLiteral("bad-history"))).filePath(kHistoryFile));
        // The file did not exist before, so WriteOnly without Truncate leaves only these bytes.
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(300, 'x'));
    }

    void reportsArePdf_data()
    {
        QTest::addColumn<QStringList>("args");
        // The temporary root is the folder with all three files.
        const QString dir = m_dir.path();
        QTest::newRow("requisition") << QStringList{QStringLiteral("requisition-report"), dir, QStringLiteral("r.pdf")};
        QTest::newRow("menu") << QStringList{QStringLiteral("menu-report"), dir, QStringLiteral("m.pdf")};
        QTest::newRow("events") << QStringList{QStringLiteral("events-report"), dir,
                                               QStringLiteral("e.pdf"),         QStringLiteral("--from"),
                                               QStringLiteral("2027-03-01"),    QStringLiteral("--to=2027-03-06")};
        // 2027-03-02 holds only the unpaid requisition; with --all this succeeds, while the same
        // day without it is refused in nothingToReport.
        QTest::newRow("dishes, all") << QStringList{
            QStringLiteral("dishes-report"),   dir,
            QStringLiteral("d.pdf"),           QStringLiteral("--from=2027-03-02"),
            QStringLiteral("--to=2027-03-02"), QStringLiteral("--all")};
        // mine.fr3 is a copy of a built-in template, written by the test body before each run.
        QTest::newRow("own template") << QStringList{QStringLiteral("requisition-report"), dir, QStringLiteral("t.pdf"),
                                                     QStringLiteral("--template"), QStringLiteral("mine.fr3")};
        QTest::newRow("production") << QStringList{QStringLiteral("production-report"), dir, QStringLiteral("p.pdf")};
        QTest::newRow("production, spreadsheet")
            << QStringList{QStringLiteral("production-report"), dir, QStringLiteral("p.xlsx")};
        QTest::newRow("products of a period, spreadsheet")
            << QStringList{QStringLiteral("products-report"), dir, QStringLiteral("q.xlsx"),
                           QStringLiteral("--from=2027-03-01"), QStringLiteral("--to=2027-03-06")};
    }

    void reportsArePdf()
    {
        QFETCH(QStringList, args);
        report::ReportTemplate mine = builtinTemplate(BuiltinReport::MT);
        QString error;
        // Rewritten on every row so the own-template row finds it.
        QVERIFY(report::writeTemplateFile(path(QStringLiteral("mine.fr3")), mine, &error));
        // Bare output and template names become paths in the temporary root; the folder argument
        // is already absolute and matches none of the suffixes, and args[2] is the output
        // afterwards.
        for (QString& a : args)
            if (a.endsWith(QLatin1String(".pdf")) || a.endsWith(QLatin1String(".xlsx")) ||
                a.endsWith(QLatin1String(".fr3")))
                a = path(a);
        const Run r = run(args);
        QVERIFY2(r.code == 0, r.err.constData());
        const bool sheet = args.at(2).endsWith(QLatin1String(".xlsx"));
        // PK\x03\x04 opens a ZIP archive, which an xlsx file is; PDF files open with %PDF-.
        QVERIFY(head(args.at(2)).startsWith(sheet ? QByteArray("PK\x03\x04") : QByteArray("%PDF-")));
        // A successful render reports its page count on stdout.
        QVERIFY(r.out.contains("page(s)"));
    }

    // The production sheet prints one page wide, and its quantities are numbers a sum counts.
    void productionSheetPrintsWholeAndCounts()
    {
        const QString out = path(QStringLiteral("production.xlsx"));
        const Run r = run({QStringLiteral("production-report"), m_dir.path(), out});
        QVERIFY2(r.code == 0, r.err.constData());
        QString error;
        const auto sheet = test::readXlsx(out, &error);
        QVERIFY2(sheet, qPrintable(error));
        QVERIFY(sheet->fitToPage);
        // fitToWidth 1 with fitToHeight 0 means one page across and as many pages down as needed.
        QCOMPARE(sheet->fitToWidth, 1);
        QCOMPARE(sheet->fitToHeight, 0);
        // The print area runs from A1 to a cell in column D.
        QCOMPARE(sheet->printArea.section(QLatin1Char(':'), 0, 0), QStringLiteral("A1"));
        QVERIFY(sheet->printArea.section(QLatin1Char(':'), 1).startsWith(QLatin1Char('D')));
        // Under the first column titles ("Количество" in D), the dishes' quantities.
        int titles = 0;
        // Takes the smallest row number in column D whose cell is bold with a thin top border, the
        // first title row; 0 means none seen yet. If D9 and D20 both match, titles is 9 and D10 is
        // checked.
        for (auto it = sheet->cells.cbegin(); it != sheet->cells.cend(); ++it)
            if (it.key().startsWith(QLatin1Char('D')) && it->style.bold && it->style.top == QLatin1String("thin")) {
                const int row = it.key().mid(1).toInt();
                titles = titles ? std::min(titles, row) : row;
            }
        QVERIFY(titles > 0);
        const test::XlsxCell quantity = sheet->cells.value(QStringLiteral("D%1").arg(titles + 1));
        // The quantity must be stored as a number, and be positive.
        QVERIFY2(quantity.isNumber, qPrintable(quantity.text));
        QVERIFY(quantity.text.toDouble() > 0);
    }

    void nothingToReport_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("message");
        const QString dir = m_dir.path();
        // 2027-03-02 holds only an unpaid requisition.
        QTest::newRow("only unpaid") << QStringList{QStringLiteral("dishes-report"), dir, QStringLiteral("x.pdf"),
                                                    QStringLiteral("--from=2027-03-02"),
                                                    QStringLiteral("--to=2027-03-02")}
                                     << 1 << QByteArray("no report");
        // Events need a range; without it the run is refused with 64 and the message names both
        // options.
        QTest::newRow("no range") << QStringList{QStringLiteral("events-report"), dir, QStringLiteral("x.pdf")} << 64
                                  << QByteArray("--from and --to");
        // The menu report only writes PDF.
        QTest::newRow("not pdf") << QStringList{QStringLiteral("menu-report"), dir, QStringLiteral("x.docx")} << 64
                                 << QByteArray(".pdf");
        // broken.fr3 is the cut-off XML that nothingToReport writes; the parse failure gives 2.
        QTest::newRow("broken template") << QStringList{QStringLiteral("menu-report"), dir, QStringLiteral("x.pdf"),
                                                        QStringLiteral("--template"), QStringLiteral("broken.fr3")}
                                         << 2 << QByteArray("damaged at line");
        // A template path that does not exist gives 66.
        QTest::newRow("missing template") << QStringList{QStringLiteral("menu-report"), dir, QStringLiteral("x.pdf"),
                                                         QStringLiteral("--template"), QStringLiteral("none.fr3")}
                                          << 66 << QByteArray("cannot be opened");
        QTest::newRow("products, only unpaid")
            << QStringList{QStringLiteral("products-report"), dir, QStringLiteral("x.xlsx"),
                           QStringLiteral("--from=2027-03-02"), QStringLiteral("--to=2027-03-02")}
            << 1 << QByteArray("no report");
        // The production report accepts .pdf or .xlsx only.
        QTest::newRow("production not docx")
            << QStringList{QStringLiteral("production-report"), dir, QStringLiteral("x.docx")} << 64
            << QByteArray(".pdf or .xlsx");
        // The message lists the known report names.
        QTest::newRow("unknown") << QStringList{QStringLiteral("sales-report"), dir, QStringLiteral("x.pdf")} << 64
                                 << QByteArray("requisition-report, menu-report");
        // A missing requisition or history file reads as an empty one; a damaged one stops.
        const QString bare = path(QStringLiteral("catalogue-only"));
        const QStringList range{QStringLiteral("--from=2027-03-01"), QStringLiteral("--to=2027-03-31")};
        QTest::newRow("no requisition file")
            << QStringList{QStringLiteral("requisition-report"), bare, QStringLiteral("x.pdf")} << 1
            << QByteArray("no dish lines");
        // With no history file the March range holds nothing, so the result is 1 as for an empty
        // period.
        QTest::newRow("no history file") << QStringList{QStringLiteral("events-report"), bare,
                                                        QStringLiteral("x.pdf")} +
                                                range
                                         << 1 << QByteArray("no report");
        // A history file of 300 bytes of one letter stops the run with 2.
        QTest::newRow("damaged history") << QStringList{QStringLiteral("events-report"),
                                                        path(QStringLiteral("bad-history")), QStringLiteral("x.pdf")} +
                                                range
                                         << 2 << QByteArray("is damaged");
    }

    void nothingToReport()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, message);
        // The template breaks off inside an element; it is written on every row, though only the
        // broken-template row reads it.
        QFile broken(path(QStringLiteral("broken.fr3")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<TfrxReport><TfrxReportPage Name=\"P\"><Tfrx");
        broken.close();
        // Output names starting with "x." and template names become paths in the temporary root,
        // so args[2] is the full output path checked below.
        for (QString& a : args)
            if (a.startsWith(QLatin1String("x.")) || a.endsWith(QLatin1String(".fr3")))
                a = path(a);
        const Run r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // No refusal may leave an output file.
        QVERIFY(!QFile::exists(args.at(2)));
    }
};

// QTEST_GUILESS_MAIN uses a QCoreApplication; the rendering happens in the spawned tool.
QTEST_GUILESS_MAIN(TestPavrelDataReports)
#include "tst_pavrel_data_reports.moc"
