// The program's band reports through the engine's layout: the menu-requisition, the
// self-designed menu, the history reports, and the template files in force.

#include "common/environment.h"
#include "data/appdata.h"
#include "lang/languages.h"
#include "lang/uilines.h"
#include "output/outputtexts.h"
#include "output/reports/historyreports.h"
#include "output/reports/menureport.h"
#include "output/reports/productionreport.h"
#include "output/reports/reporttemplates.h"
#include "output/reports/requisitionreport.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/testlines.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;
using report::PreparedItem;
using report::PreparedReport;

namespace {

// Builds each built-in band report through the report engine and checks the texts it places, in
// their order and positions, along with the fonts, page counts and paper sizes. The reports
// covered are the requisition, the production sheet, the self-designed menu, the events history
// and the dishes history, plus the loading of their template files. Each test fills an AppData, or
// a list of stored orders, with sample lines and calls a make…Report function with a built-in
// template. It then reads the PreparedReport back through texts, find and itemsNamed. Local
// helpers build stored orders, menu types, dishes and section lines, and dates relative to a fixed
// day. The last group of tests measures every laid-out text with QFontMetricsF to prove it fits
// its box in every built-in language.
const QString kFont = QStringLiteral("DejaVu Sans");

// Turns UTF-8 literals into a QStringList so that data rows can spell expected Cyrillic cells
// briefly.
QStringList strings(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

using sample::line;

// Builds a stored history order from the fields that the history reports read: event time,
// customer, cost, amount paid, guest count and dish lines. An order whose paid amount is below its
// cost counts as unpaid in onlyUnpaidInPeriodGivesNoReport.
AListMTy stored(double eventAt, const QString& customer, double stoim, double paid, int guests,
                QList<AListBlz> lines = {})
{
    AListMTy m;
    m.DAT_MRP = eventAt;
    m.ZAKAZCIK = customer;
    m.STOIM = stoim;
    m.OPLATA = paid;
    m.KOL = guests;
    m.Bluda = std::move(lines);
    return m;
}

// Texts of all pages, in placing order.
QStringList allTexts(const PreparedReport& r)
{
    QStringList out;
    for (int p = 0; p < int(r.pages.size()); ++p)
        out += r.texts(p);
    return out;
}

// Returns the single item on the page with exactly this text. It returns nullptr when there are
// none or several, so a duplicated footer also fails the QVERIFY that follows.
const PreparedItem* only(const PreparedReport& r, int page, const QString& text)
{
    const auto items = r.find(page, text);
    return items.size() == 1 ? items.front() : nullptr;
}

// 2027-03-10 12:00 as a date-time real, and days around it.
double day(int offset, double hours = 12)
{
    // The hours are added as a fraction of a day, so day(0, 18.5) lies 18.5 / 24 of a day past
    // midnight of the base day and is printed as 18:30 by eventsReport.
    return toDateTimeReal(QDateTime(QDate(2027, 3, 10).addDays(offset), QTime(0, 0))) + hours / 24.0;
}

} // namespace

// Qt Test fixture. Each private slot is one test, and a slot ending in _data supplies the rows for
// the slot of the same name.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    // Template file loading and the rule for template settings at start-up.
    void builtinTemplatesLoadWhole_data();
    void builtinTemplatesLoadWhole();
    void templateSettingText();
    void startUpRule_data();
    void startUpRule();

    // Requisition report: the empty case, the layout, the prepayment footer, the order details
    // block and a cleared date field.
    void emptyRequisitionDoesNothing();
    void requisitionLayout();
    void prepayment_data();
    void prepayment();
    void orderDetails();
    void clearedDateField_data();
    void clearedDateField();

    void productionReport();

    // Menu report: the selection of marked types and dishes, the two-type minimum, prices and
    // composition, and photos.
    void menuStartsWithFirstMarkedType();
    void menuNeedsTwoTypes();
    void menuPricesAndComposition();
    void menuPhotos();

    // History reports: period and payment selection, merging of dishes, event totals and events
    // without guests.
    void onlyUnpaidInPeriodGivesNoReport();
    void dishesMerge_data();
    void dishesMerge();
    void eventsReport();
    void eventsWithoutGuests();

    // Layout checks against real fonts and language tables, long lists, page breaks before
    // signatures, and menu overflow.
    void builtinTextsFitInEveryLanguage_data();
    void builtinTextsFitInEveryLanguage();
    void numberColumnHoldsItsNumbers_data();
    void numberColumnHoldsItsNumbers();
    void signaturesKeepWithTheLastRows();
    void menuFitsItsDishesAndRepeatsTheType();

private:
    // Default-constructed language texts, used by every test that does not need specific lines.
    // Tests that do need them build their own FixedTexts.
    FixedTexts m_texts;
    // Number format passed to every report built here.
    UserLocale m_locale = UserLocale::comma();
};

void TestReports::builtinTemplatesLoadWhole_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("dataSet");
    QTest::newRow("MT") << int(BuiltinReport::MT) << 1 << false << QStringLiteral("frxUserDataSet_MT");
    QTest::newRow("MenuF") << int(BuiltinReport::MenuF) << 2 << false << QStringLiteral("frxUserDataSet_Bl");
    QTest::newRow("SpisProd") << int(BuiltinReport::SpisProd) << 1 << false << QStringLiteral("frxUserDataSet_Prod");
    QTest::newRow("MT3") << int(BuiltinReport::MT3) << 1 << true << QStringLiteral("frxUserDataSet_MT3");
    QTest::newRow("MTBl3") << int(BuiltinReport::MTBl3) << 1 << false << QStringLiteral("frxUserDataSet_MTBl3");
}

void TestReports::builtinTemplatesLoadWhole()
{
    QFETCH(int, which);
    QFETCH(int, pages);
    QFETCH(bool, landscape);
    QFETCH(QString, dataSet);
    // Reads the template from disk rather than from builtinTemplate, so the file's XML is parsed
    // in full. Any object kind the reader cannot handle shows up in unsupported.
    const auto read = report::readTemplateFile(builtinTemplatePath(BuiltinReport(which)));
    QVERIFY(read.ok());
    QCOMPARE(read.unsupported, QStringList());
    QCOMPARE(int(read.report.pages.size()), pages);
    // Only the last page is checked for orientation and width. For MenuF that is the second of its
    // two pages.
    const report::ReportPage& page = read.report.pages.back();
    QCOMPARE(page.landscape, landscape);
    QCOMPARE(page.paperWidthMm, landscape ? 297.0 : 210.0);
    QVERIFY(std::find(read.report.dataSets.begin(), read.report.dataSets.end(), dataSet) != read.report.dataSets.end());
    // Every text names its font "MS Sans Serif"; the report font replaces it at run time.
    for (const report::ReportPage& p : read.report.pages)
        for (const report::ReportBand& b : p.bands)
            for (const report::ReportObject& o : b.objects)
                if (o.kind == report::ObjectKind::Text)
                    QCOMPARE(o.font.name, QStringLiteral("MS Sans Serif"));
    // Everything lies inside the printable width.
    const double width = report::mmToPx(page.paperWidthMm - page.leftMarginMm - page.rightMarginMm);
    // The 0.5 px tolerance absorbs rounding in the millimetre-to-pixel conversion of both the page
    // width and the object rectangles.
    for (const report::ReportBand& b : page.bands)
        for (const report::ReportObject& o : b.objects)
            QVERIFY2(o.rect.right() <= width + 0.5, qPrintable(o.name));
}

void TestReports::templateSettingText()
{
    QTemporaryDir dir;
    const QString inside = dir.filePath(QStringLiteral("my.fr3"));
    // A file directly inside the program folder is stored as its bare name.
    QCOMPARE(pavrel::templateSettingText(inside, dir.path()), QStringLiteral("my.fr3"));
    // A file in a subfolder is not shortened to a relative path: the full path is kept, in native
    // separators.
    QCOMPARE(pavrel::templateSettingText(dir.filePath(QStringLiteral("sub/my.fr3")), dir.path()),
             QDir::toNativeSeparators(dir.filePath(QStringLiteral("sub/my.fr3"))));
}

void TestReports::startUpRule_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("content"); // written as "mine.fr3" in the program folder; empty: no file
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("kept"); // the setting
    // The last two columns say whether the custom MT template replaces the built-in one, and
    // whether the setting survives loadAtStart. A missing file clears the setting; a file that
    // exists but cannot be read keeps it while the built-in template is used.
    QTest::newRow("bare name in the program folder")
        << QStringLiteral("mine.fr3") << QByteArray("good") << true << true;
    // "FULL" is replaced in startUpRule by the absolute path of the written file.
    QTest::newRow("full path") << QStringLiteral("FULL") << QByteArray("good") << true << true;
    QTest::newRow("missing file") << QStringLiteral("mine.fr3") << QByteArray() << false << false;
    QTest::newRow("not a template") << QStringLiteral("mine.fr3") << QByteArray("<html/>") << false << true;
    QTest::newRow("broken xml") << QStringLiteral("mine.fr3") << QByteArray("<TfrxReport><TfrxReportPage") << false
                                << true;
}

void TestReports::startUpRule()
{
    QFETCH(QString, setting);
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mine.fr3"));
    if (!content.isEmpty()) {
        // A valid file is produced by writing the built-in MT template under a new name. The name
        // read back then tells whether loadAtStart took the file or fell back.
        report::ReportTemplate mine = builtinTemplate(BuiltinReport::MT);
        mine.name = QStringLiteral("Mine");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the literal "good" is turned into a real template; any other content is written
        // raw, to test how unreadable files are handled.
        f.write(content == "good" ? report::writeTemplateData(mine) : content);
    }
    Settings cfg;
    cfg.MtTemplate = setting == QLatin1String("FULL") ? file : setting;
    // A menu setting that names no existing file is always cleared, and the built-in MenuF stays
    // in force. The final two checks confirm that one bad setting does not affect the other
    // report.
    cfg.MenuTemplate = QStringLiteral("nothing-here.fr3");
    const QString before = cfg.MtTemplate;
    ReportTemplates templates;
    templates.loadAtStart(cfg, dir.path());
    QCOMPARE(templates.of(BuiltinReport::MT).name, loads ? QStringLiteral("Mine") : QStringLiteral("frxReport_MT"));
    QCOMPARE(cfg.MtTemplate, kept ? before : QString());
    QCOMPARE(cfg.MenuTemplate, QString());
    QCOMPARE(templates.of(BuiltinReport::MenuF).name, QStringLiteral("frxReport_MenuF"));
}

void TestReports::emptyRequisitionDoesNothing()
{
    AppData data;
    const auto tmpl = builtinTemplate(BuiltinReport::MT);
    // No lines in the current requisition: the outcome carries EmptyRequisition as its skip reason
    // and has no report.
    const ReportOutcome out = makeRequisitionReport({data, {}, tmpl, m_texts, m_locale, kFont});
    QVERIFY(!out.produced());
    QCOMPARE(out.skipped, NoReport::EmptyRequisition);
}

void TestReports::requisitionLayout()
{
    AppData data;
    data.cfg.RoundMode = 1;
    data.cfg.PrepayOn = false;
    data.cfg.ComposedByOn = true;
    data.cfg.ComposedByName = QStringLiteral("Петров П.П.");
    data.cfg.MtEndText = QStringLiteral("Спасибо");
    data.cfg.EstName = QStringLiteral("Бар \"Небо\"");
    data.cfg.NextMtyId = 7;
    // Totals traced: 2 × 12.50 = 25.00 and 4 × 3.25 = 13.00, so the sum is 38.00. A 10% discount
    // is 3.80, which leaves 34.20, and the quantity total is 2 + 4 = 6.
    data.current.editCurLines() = {line(QStringLiteral("Борщ"), 12.5, 2),
                                   line(QStringLiteral("Чай 'с лимоном'"), 3.25, 4)};
    // With RoundMode 1 the amounts appear with two decimals, as in 12.50 and 3.80 below.
    data.current.setCurSkidka(10);
    const auto tmpl = builtinTemplate(BuiltinReport::MT);
    const ReportOutcome out = makeRequisitionReport({data, {}, tmpl, m_texts, m_locale, kFont});
    QVERIFY(out.produced());
    QCOMPARE(out.title, QStringLiteral("L597 № 7"));
    const PreparedReport& r = *out.report;
    QCOMPARE(r.pages.size(), std::size_t(1));
    QCOMPARE(r.pages[0].paperMm, QSizeF(210, 297));
    QVERIFY(r.warnings.isEmpty());
    // Lines, then the footers in their order: discount, total, signatures, closing words.
    const QStringList expected = {QStringLiteral("L597 № 7"),
                                  QStringLiteral("L18"),
                                  QStringLiteral("L108"),
                                  QStringLiteral("L45"),
                                  QStringLiteral("L667"),
                                  QStringLiteral("L668"),
                                  QStringLiteral("1"),
                                  QStringLiteral("Борщ"),
                                  QStringLiteral("2"),
                                  QStringLiteral("12.50"),
                                  QStringLiteral("25.00"),
                                  QStringLiteral("2"),
                                  QStringLiteral("Чай 'с лимоном'"),
                                  QStringLiteral("4"),
                                  QStringLiteral("3.25"),
                                  QStringLiteral("13.00"),
                                  QStringLiteral("L61"),
                                  QStringLiteral("10%"),
                                  QStringLiteral("3.80"),
                                  QStringLiteral("L62"),
                                  QStringLiteral("6"),
                                  QStringLiteral("34.20"),
                                  QStringLiteral("L671: ____________________ Петров П.П."),
                                  QStringLiteral("L663"),
                                  QStringLiteral("L672: __________________________________"),
                                  QStringLiteral("L663"),
                                  QStringLiteral("Спасибо"),
                                  QStringLiteral("Бар \"Небо\"")};
    // An exact list comparison also fixes the order in which the engine places the texts: headers,
    // then each row left to right, then the footers.
    QCOMPARE(r.texts(0), expected);
    // Each footer stands below the one before it; money sits in the total column.
    const PreparedItem* discount = only(r, 0, QStringLiteral("3.80"));
    const PreparedItem* total = only(r, 0, QStringLiteral("34.20"));
    const PreparedItem* lineTotal = only(r, 0, QStringLiteral("13.00"));
    QVERIFY(discount && total && lineTotal);
    // The 0.5 px slack allows touching bands whose edges differ only by rounding.
    QVERIFY(lineTotal->rect.bottom() <= discount->rect.top() + 0.5);
    QVERIFY(discount->rect.bottom() <= total->rect.top() + 0.5);
    QCOMPARE(total->rect.right(), lineTotal->rect.right());
    QCOMPARE(total->hAlign, report::HAlign::Right);
    // The report font is every text's font.
    for (const PreparedItem& item : r.pages[0].items)
        if (item.kind == report::ObjectKind::Text)
            QCOMPARE(item.font.family(), kFont);

    // No discount, no signatures: those footers disappear, nothing is left empty in their place.
    data.current.setCurSkidka(0);
    data.cfg.ComposedByOn = false;
    // The same data with the discount at 0 and ComposedByOn false. The total falls back to the
    // undiscounted 38.00, and the discount and signature footers leave no empty texts behind.
    const ReportOutcome plain = makeRequisitionReport({data, {}, tmpl, m_texts, m_locale, kFont});
    const QStringList t = plain.report->texts(0);
    QVERIFY(!t.contains(QStringLiteral("L61")));
    QVERIFY(!t.contains(QStringLiteral("L663")));
    QCOMPARE(t.mid(t.indexOf(QStringLiteral("L62"))),
             (QStringList{QStringLiteral("L62"), QStringLiteral("6"), QStringLiteral("38.00"),
                          QStringLiteral("Спасибо"), QStringLiteral("Бар \"Небо\"")}));
}

void TestReports::prepayment_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("paid");
    // The footer list holds the texts placed between the last "200.00" and the closing text "END".
    // An empty list means the prepayment footer is not shown at all.
    QTest::addColumn<QStringList>("footer"); // SPredopl PPredopl KPredopl SOstat KOstat; empty: hidden
    // total 200.00
    QTest::newRow("off, nothing paid") << false << true << 10 << 0.0 << QStringList();
    // With prepayment off, an amount already paid still brings in the footer, but with no percent
    // text.
    QTest::newRow("off, paid shows it") << false << true << 10 << 30.0
                                        << strings({"L669", "", "30.00", "L670", "170.00"});
    QTest::newRow("percent") << true << true << 15 << 0.0 << strings({"L669", "15 %", "30.00", "L670", "170.00"});
    // A paid amount above zero replaces the computed 15%: 50.00 is shown and 150.00 remains.
    QTest::newRow("percent, paid wins") << true << true << 15 << 50.0
                                        << strings({"L669", "", "50.00", "L670", "150.00"});
    QTest::newRow("fixed below total") << true << false << 120 << 0.0
                                       << strings({"L669", "", "120.00", "L670", "80.00"});
    // A fixed prepayment equal to the total (200 of 200) hides the footer, as the cost is then
    // covered in full.
    QTest::newRow("fixed not below total") << true << false << 200 << 0.0 << QStringList();
}

void TestReports::prepayment()
{
    QFETCH(bool, on);
    QFETCH(bool, percent);
    QFETCH(int, value);
    QFETCH(double, paid);
    QFETCH(QStringList, footer);
    AppData data;
    data.cfg.RoundMode = 1;
    data.cfg.PrepayOn = on;
    data.cfg.PrepayPercent = percent;
    data.cfg.PrepayValue = value;
    data.cfg.ComposedByOn = false;
    data.cfg.MtEndText = QStringLiteral("END");
    data.current.editCurMty().OPLATA = paid;
    data.current.editCurLines() = {line(QStringLiteral("Стейк"), 100, 2)};
    const auto tmpl = builtinTemplate(BuiltinReport::MT);
    const ReportOutcome out = makeRequisitionReport({data, {}, tmpl, m_texts, m_locale, kFont});
    const QStringList t = out.report->texts(0);
    // lastIndexOf is used because 200.00 appears both as the line cost and as the total; the
    // footer starts after the last of them.
    const qsizetype from = t.lastIndexOf(QStringLiteral("200.00")) + 1;
    QCOMPARE(t.mid(from, t.indexOf(QStringLiteral("END")) - from), footer);
}

void TestReports::orderDetails()
{
    AppData data;
    data.cfg.UseExtraPrintData = true;
    data.current.editCurLines() = {line(QStringLiteral("Морс"), 5, 1)};
    OrderDetails f;
    f.customer = QStringLiteral("O'Brien");
    f.date = QStringLiteral("01.02.2027");
    // A time with a leading blank is printed zero-padded as 09:05, and the date and time are
    // separated by two spaces.
    f.time = QStringLiteral(" 9:05");
    f.guests = 25;
    f.place = QStringLiteral("Зал");
    f.note = QStringLiteral("Юбилей");
    const auto tmpl = builtinTemplate(BuiltinReport::MT);
    auto out = makeRequisitionReport({data, f, tmpl, m_texts, m_locale, kFont});
    QStringList t = out.report->texts(0);
    // With UseExtraPrintData on, the five detail texts follow the title in order: customer, date
    // and time, guests, place, note.
    QCOMPARE(t.mid(1, 5), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("L653: 01.02.2027  09:05"),
                                       QStringLiteral("L654: 25"), QStringLiteral("Зал"), QStringLiteral("Юбилей")}));
    // The guests' text stands to the right of the date, on the same row.
    const PreparedItem* when = only(*out.report, 0, QStringLiteral("L653: 01.02.2027  09:05"));
    const PreparedItem* guests = only(*out.report, 0, QStringLiteral("L654: 25"));
    QVERIFY(when && guests);
    QCOMPARE(when->rect.top(), guests->rect.top());
    QVERIFY(when->rect.right() <= guests->rect.left() + 0.5);

    // An empty time mask drops the time, leaving only the date after the label.
    f.time = QStringLiteral("  :  ");
    out = makeRequisitionReport({data, f, tmpl, m_texts, m_locale, kFont});
    QVERIFY(out.report->texts(0).contains(QStringLiteral("L653: 01.02.2027")));

    // With UseExtraPrintData off, the details block disappears even though the fields are filled,
    // and the first column header follows the title.
    data.cfg.UseExtraPrintData = false;
    out = makeRequisitionReport({data, f, tmpl, m_texts, m_locale, kFont});
    t = out.report->texts(0);
    QVERIFY(!t.contains(QStringLiteral("O'Brien")));
    QCOMPARE(t.at(1), QStringLiteral("L18"));
}

// A date field emptied on the print page shows only its blanks and dots: none of them is printed.
void TestReports::clearedDateField_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("when");         // the requisition report's date line
    QTest::addColumn<QString>("productionBy"); // the production sheet's line under its title
    QTest::newRow("no date, no time") << QStringLiteral("  :  ") << QStringLiteral("L653: ")
                                      << QStringLiteral("Петров");
    QTest::newRow("a time alone") << QStringLiteral("18:30") << QStringLiteral("L653: 18:30")
                                  << QStringLiteral("Петров, L653: 18:30");
}

void TestReports::clearedDateField()
{
    QFETCH(QString, time);
    AppData data;
    data.cfg.UseExtraPrintData = true;
    data.current.editCurLines() = {line(QStringLiteral("Морс"), 5, 1)};
    // The date is only its mask of blanks and dots, so it counts as empty. Only the time, if
    // filled, reaches the date line and the production sheet's subtitle.
    const OrderDetails f{.customer = QStringLiteral("Петров"), .date = QStringLiteral("  .  .    "), .time = time};
    const auto out = makeRequisitionReport({data, f, builtinTemplate(BuiltinReport::MT), m_texts, m_locale, kFont});
    // Index 2 is the date line: index 0 is the title and index 1 the customer.
    QTEST(out.report->texts(0).value(2), "when");
    QTEST(currentProduction(data, f, m_texts).subtitle, "productionBy");
}

namespace {

// Builds a menu type. The marked flag decides whether the menu report gives the type a page.
AListTip tip(const QString& name, bool marked, QList<AListBl> dishes)
{
    AListTip t;
    t.Naim_Tip = name;
    t.Tip_Isp = marked;
    t.Bludi = std::move(dishes);
    return t;
}

// Builds a dish with a fixed portion of 250 in the unit "г". The menu prints these two together,
// as "250 г".
AListBl dish(const QString& name, bool marked, double price = 10, const QString& foto = {})
{
    AListBl b;
    b.Naim_Bl = name;
    b.Blud_Isp = marked;
    b.Cena = price;
    b.Foto = foto;
    b.Porciy = 250;
    b.Naim_ED = QStringLiteral("г");
    return b;
}

} // namespace

void TestReports::menuStartsWithFirstMarkedType()
{
    AppData data;
    data.cfg.SignName1 = QStringLiteral("Иванов И.И.");
    // The first type is unmarked, so its dish is left out even though that dish is marked.
    // Unmarked dishes inside marked types are left out as well.
    data.catalogue.editTipList() = {
        tip(QStringLiteral("Салаты"), false, {dish(QStringLiteral("Оливье"), true)}),
        tip(QStringLiteral("Супы"), true,
            {dish(QStringLiteral("Борщ"), true), dish(QStringLiteral("Уха"), false), dish(QStringLiteral("Щи"), true)}),
        tip(QStringLiteral("Напитки"), true, {dish(QStringLiteral("Чай"), false), dish(QStringLiteral("Морс"), true)})};
    const auto tmpl = builtinTemplate(BuiltinReport::MenuF);
    FixedTexts lang;
    // The report title comes from the language table's menu line, so it is set here and then
    // compared with out.title.
    lang.lines[outputtext::Menu] = QStringLiteral("Меню");
    const ReportOutcome out = makeMenuReport({data, tmpl, lang, m_locale, kFont});
    QVERIFY(out.produced());
    QCOMPARE(out.title, QStringLiteral("Меню"));
    const PreparedReport& r = *out.report;
    // The cover, then one page per marked type.
    QCOMPARE(r.pages.size(), std::size_t(3));
    const QStringList all = allTexts(r);
    QVERIFY(!all.contains(QStringLiteral("Салаты")));
    QVERIFY(!all.contains(QStringLiteral("Оливье")));
    QVERIFY(!all.contains(QStringLiteral("Уха")));
    QVERIFY(!all.contains(QStringLiteral("Чай")));
    const QStringList p1 = r.texts(1);
    // Each type page begins with the spaced-out menu heading, followed by the type name and then
    // its marked dishes in catalogue order.
    QCOMPARE(p1.first(), QStringLiteral("М Е Н Ю"));
    QVERIFY(p1.indexOf(QStringLiteral("Супы")) < p1.indexOf(QStringLiteral("Борщ")));
    QVERIFY(p1.indexOf(QStringLiteral("Борщ")) < p1.indexOf(QStringLiteral("Щи")));
    // The director's signature combines a fixed underline with SignName1 from the settings.
    QVERIFY(p1.contains(QStringLiteral("Директор_____________________Иванов И.И.")));
    QVERIFY(r.texts(2).contains(QStringLiteral("Напитки")));
    QVERIFY(r.texts(2).contains(QStringLiteral("Морс")));
    QVERIFY(r.texts(2).contains(QStringLiteral("250 г")));

    // No marked type: the cover and an empty menu page, never a crash.
    for (AListTip& t : data.catalogue.editTipList())
        t.Tip_Isp = false;
    const ReportOutcome none = makeMenuReport({data, tmpl, m_texts, m_locale, kFont});
    QVERIFY(none.produced());
    QVERIFY(!allTexts(*none.report).contains(QStringLiteral("Борщ")));
}

void TestReports::menuNeedsTwoTypes()
{
    AppData data;
    // A catalogue with one type is refused with TooFewTypes, even when that type and its dish are
    // marked.
    data.catalogue.editTipList() = {tip(QStringLiteral("Супы"), true, {dish(QStringLiteral("Борщ"), true)})};
    const auto tmpl = builtinTemplate(BuiltinReport::MenuF);
    const ReportOutcome out = makeMenuReport({data, tmpl, m_texts, m_locale, kFont});
    QVERIFY(!out.produced());
    QCOMPARE(out.skipped, NoReport::TooFewTypes);
}

void TestReports::menuPricesAndComposition()
{
    AppData data;
    data.cfg.RoundMode = 1;
    data.cfg.MenuCurrencyOn = true;
    data.cfg.MenuCurrency = QStringLiteral("руб.");
    data.cfg.MenuCurrency2On = true;
    // The second currency is the price times the rate: 12.50 × 0.5 = 6.25.
    data.cfg.MenuCurrency2Rate = 0.5;
    data.cfg.MenuCurrency2 = QStringLiteral("у.е.");
    AListBl borsch = dish(QStringLiteral("Борщ"), true, 12.5);
    // The third field of each composition entry decides inclusion: salt is false and is left out,
    // which gives "свёкла, сметана".
    borsch.Kart = newKart({AListKart{1, QStringLiteral("свёкла"), true, false},
                           AListKart{2, QStringLiteral("соль"), false, false},
                           AListKart{3, QStringLiteral("сметана"), true, false}});
    // The unmarked, empty second type exists only to meet the rule of at least two types.
    data.catalogue.editTipList() = {tip(QStringLiteral("Супы"), true, {borsch}),
                                    tip(QStringLiteral("Пусто"), false, {})};
    const auto tmpl = builtinTemplate(BuiltinReport::MenuF);
    const ReportOutcome out = makeMenuReport({data, tmpl, m_texts, m_locale, kFont});
    const QStringList t = out.report->texts(1);
    QVERIFY(t.contains(QStringLiteral("свёкла, сметана")));
    const auto price = out.report->itemsNamed(1, QStringLiteral("Memo_Cena"));
    QCOMPARE(price.size(), std::size_t(1));
    // The two currency lines are joined by a bare carriage return, and the laid-out lines split
    // there, so the second currency ends up as the last line.
    QCOMPARE(price.front()->text, QStringLiteral("12.50 руб.\r6.25 у.е."));
    QCOMPARE(price.front()->lines.last(), QStringLiteral("6.25 у.е."));
}

void TestReports::menuPhotos()
{
    QTemporaryDir dir;
    AppData data;
    // setProgramDir also sets FotoDir, which is where relative photo names are looked up.
    data.setProgramDir(dir.path());
    QDir().mkpath(data.FotoDir);
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(QDir(data.FotoDir).filePath(QStringLiteral("red.png"))));
    QImage blue(30, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString elsewhere = dir.filePath(QStringLiteral("blue.png"));
    QVERIFY(blue.save(elsewhere));
    QFile junk(QDir(data.FotoDir).filePath(QStringLiteral("junk.jpg")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // The five dishes cover each photo case: a name in FotoDir, a missing name, an absolute path
    // outside FotoDir, no photo, and a file that cannot be decoded.
    data.catalogue.editTipList() = {
        tip(QStringLiteral("Блюда"), true,
            {dish(QStringLiteral("A"), true, 1, QStringLiteral("red.png")),
             dish(QStringLiteral("B"), true, 1, QStringLiteral("missing.jpg")),
             dish(QStringLiteral("C"), true, 1, elsewhere), dish(QStringLiteral("D"), true, 1),
             dish(QStringLiteral("E"), true, 1, QStringLiteral("junk.jpg"))}),
        tip(QStringLiteral("Другое"), false, {})};
    const auto tmpl = builtinTemplate(BuiltinReport::MenuF);
    const ReportOutcome out = makeMenuReport({data, tmpl, m_texts, m_locale, kFont});
    std::vector<const PreparedItem*> pictures;
    for (int p = 0; p < int(out.report->pages.size()); ++p)
        for (const PreparedItem* item : out.report->itemsNamed(p, QStringLiteral("Picture1")))
            pictures.push_back(item);
    // Pictures are gathered across all pages in placing order, so index i is dish A + i.
    QCOMPARE(pictures.size(), std::size_t(5));
    QCOMPARE(pictures[0]->picture.pixelColor(0, 0), QColor(Qt::red));
    // An empty picture here shows that the previous dish's image does not carry over into the
    // reused Picture1 object.
    QVERIFY(pictures[1]->picture.isNull()); // missing file: empty, not the dish before
    QCOMPARE(pictures[2]->picture.pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(pictures[3]->picture.isNull()); // no photo
    QVERIFY(pictures[4]->picture.isNull()); // unreadable file

    // Photos from the database in the server mode: the picture is left as it was.
    data.cfg.PhotosInDb = true;
    // With photos in the database and network mode 2, no picture is loaded from files, even for
    // dishes whose files exist.
    data.cfg.NetworkMode = 2;
    const ReportOutcome server = makeMenuReport({data, tmpl, m_texts, m_locale, kFont});
    for (int p = 0; p < int(server.report->pages.size()); ++p)
        for (const PreparedItem* item : server.report->itemsNamed(p, QStringLiteral("Picture1")))
            QVERIFY(item->picture.isNull());
}

void TestReports::onlyUnpaidInPeriodGivesNoReport()
{
    // The period runs from day −3 to day +1. The unpaid order (50 of 100 paid) lies inside it, and
    // the fully paid one lies 30 days earlier, outside it.
    const QList<AListMTy> history = {
        stored(day(0), QStringLiteral("Unpaid"), 100, 50, 10, {line(QStringLiteral("Борщ"), 10, 10)}),
        stored(day(-30), QStringLiteral("Paid, too early"), 100, 100, 10, {line(QStringLiteral("Борщ"), 10, 10)})};
    Settings cfg;
    HistoryReportInput in{history, day(-3), day(1), false, cfg, m_texts, m_locale, kFont};
    // Starts with one stale entry to show that makeEventsReport empties the list when it selects
    // nothing.
    QList<AListMTy> reportList = {AListMTy{}};
    const auto events = builtinTemplate(BuiltinReport::MT3);
    const auto dishes = builtinTemplate(BuiltinReport::MTBl3);
    ReportOutcome out = makeEventsReport(in, events, reportList);
    QVERIFY(!out.produced());
    QCOMPARE(out.skipped, NoReport::NothingSelected);
    QVERIFY(reportList.isEmpty());
    // The dishes report applies the same selection, so it also produces nothing.
    QVERIFY(!makeDishesReport(in, false, dishes, reportList).produced());

    // "Показать все" takes the unpaid one.
    in.showAll = true;
    // With showAll on, an order inside the period is taken even if unpaid, and it is the only
    // entry in reportList.
    out = makeEventsReport(in, events, reportList);
    QVERIFY(out.produced());
    QCOMPARE(reportList.size(), 1);
    QVERIFY(out.report->texts(0).contains(QStringLiteral("Unpaid")));
    // The dishes report selects nothing in the server database mode.
    QCOMPARE(makeDishesReport(in, true, dishes, reportList).skipped, NoReport::ServerMode);
}

void TestReports::dishesMerge_data()
{
    // Each row gives the dish lines of two stored orders, both inside the period. rows lists the
    // expected merged table in the order it is laid out.
    QTest::addColumn<QList<AListBlz>>("first");
    QTest::addColumn<QList<AListBlz>>("second");
    QTest::addColumn<QStringList>("rows"); // name|quantity|price|cost
    // Same name and same price merge: 2 + 3 = 5 portions at 10.00, which costs 50.00.
    QTest::newRow("same dish, same price")
        << QList<AListBlz>{line(QStringLiteral("Борщ"), 10, 2)} << QList<AListBlz>{line(QStringLiteral("Борщ"), 10, 3)}
        << strings({"Борщ|5|10.00|50.00"});
    QTest::newRow("same dish, other price")
        << QList<AListBlz>{line(QStringLiteral("Борщ"), 10, 2)} << QList<AListBlz>{line(QStringLiteral("Борщ"), 12, 3)}
        << strings({"Борщ|2|10.00|20.00", "Борщ|3|12.00|36.00"});
    // Names that differ only in letter case are not merged. Lowercase борщ is placed before Борщ.
    QTest::newRow("letter case differs")
        << QList<AListBlz>{line(QStringLiteral("борщ"), 10, 1), line(QStringLiteral("Щи"), 5, 1)}
        << QList<AListBlz>{line(QStringLiteral("Арбуз"), 7, 1), line(QStringLiteral("Борщ"), 10, 2)}
        << strings({"Арбуз|1|7.00|7.00", "борщ|1|10.00|10.00", "Борщ|2|10.00|20.00", "Щи|1|5.00|5.00"});
    // Ё sorts with Е, not after Я as its code would put it.
    QTest::newRow("Russian order")
        << QList<AListBlz>{line(QStringLiteral("Яблоко"), 3, 1), line(QStringLiteral("Ёжики"), 4, 1)}
        << QList<AListBlz>{line(QStringLiteral("Ежевика"), 5, 1), line(QStringLiteral("Жаркое"), 6, 1)}
        << strings({"Ежевика|1|5.00|5.00", "Ёжики|1|4.00|4.00", "Жаркое|1|6.00|6.00", "Яблоко|1|3.00|3.00"});
    // Prices are compared after rounding: with RoundMode 1, 2.001 and 1.999 both become 2.00, so
    // the two lines merge into 2 portions costing 4.00.
    QTest::newRow("same price after rounding")
        << QList<AListBlz>{line(QStringLiteral("Чай"), 2.001, 1)}
        << QList<AListBlz>{line(QStringLiteral("Чай"), 1.999, 1)} << strings({"Чай|2|2.00|4.00"});
}

void TestReports::dishesMerge()
{
    QFETCH(QList<AListBlz>, first);
    QFETCH(QList<AListBlz>, second);
    QFETCH(QStringList, rows);
    const QList<AListMTy> history = {stored(day(0), QStringLiteral("A"), 1, 1, 1, first),
                                     stored(day(-1), QStringLiteral("B"), 1, 1, 1, second)};
    Settings cfg;
    cfg.RoundMode = 1;
    const HistoryReportInput in{history, day(-3), day(1), false, cfg, m_texts, m_locale, kFont};
    QList<AListMTy> reportList;
    const ReportOutcome out = makeDishesReport(in, false, builtinTemplate(BuiltinReport::MTBl3), reportList);
    QVERIFY(out.produced());
    QCOMPARE(out.title, QStringLiteral("L1047"));
    // Rows as laid out: the cells of each data row, left to right.
    QStringList laid;
    const auto names = out.report->itemsNamed(0, QStringLiteral("Memo_D1"));
    const auto kols = out.report->itemsNamed(0, QStringLiteral("Memo_D2"));
    const auto prices = out.report->itemsNamed(0, QStringLiteral("Memo_D3"));
    const auto costs = out.report->itemsNamed(0, QStringLiteral("Memo_D4"));
    QCOMPARE(names.size(), std::size_t(rows.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Matching tops show that the four cells of row i belong to one band row, so zipping the
        // four item lists by index is sound.
        QCOMPARE(kols[i]->rect.top(), names[i]->rect.top());
        laid << QStringList{names[i]->text, kols[i]->text, prices[i]->text, costs[i]->text}.join(QLatin1Char('|'));
    }
    QCOMPARE(laid, rows);
    // The list filled through reportList is expected to hold as many entries as the table has
    // rows.
    QCOMPARE(reportList.size(), rows.size());
}

void TestReports::eventsReport()
{
    // Whole roubles: every addition is rounded, so 10.4 + 10.4 gives 20, not 21.
    const QList<AListMTy> history = {stored(day(0, 18.5), QStringLiteral("Иванов"), 10.4, 10.4, 3),
                                     stored(day(-1, 9), QStringLiteral("Петров"), 10.4, 20, 1),
                                     stored(day(-10), QStringLiteral("Too early"), 1000, 1000, 1)};
    Settings cfg;
    // RoundMode 3 gives whole amounts. Each cost of 10.4 prints as 10, and the totals are built
    // from these rounded values.
    cfg.RoundMode = 3;
    // The period starts at midnight of day −3 and ends at midnight of day +1, so the events at day
    // 0 18:30 and day −1 09:00 are in and day −10 is out.
    const HistoryReportInput in{history, day(-3, 0), day(1, 0), false, cfg, m_texts, m_locale, kFont};
    QList<AListMTy> reportList;
    const ReportOutcome out = makeEventsReport(in, builtinTemplate(BuiltinReport::MT3), reportList);
    QVERIFY(out.produced());
    const PreparedReport& r = *out.report;
    // MT3 is a landscape template, so the page is 297 mm wide and 210 mm high.
    QCOMPARE(r.pages[0].paperMm, QSizeF(297, 210));
    QCOMPARE(r.texts(0).mid(0, 2),
             (QStringList{QStringLiteral("L1046"), QStringLiteral("7 марта 2027 L276 - 11 марта 2027 L276")}));
    const QStringList t = r.texts(0);
    QVERIFY(t.contains(QStringLiteral("10.03.2027 - 18:30")));
    QVERIFY(t.contains(QStringLiteral("09.03.2027 - 09:00")));
    QVERIFY(!t.contains(QStringLiteral("Too early")));
    // Averages and sums: guests 4 over 2 events, cost 20 over 2 events and 4 guests.
    QCOMPARE(t.mid(t.indexOf(QStringLiteral("L1049"))),
             (QStringList{QStringLiteral("L1049"), QStringLiteral("2.00"), QStringLiteral("10"), QStringLiteral("5"),
                          QStringLiteral("L47"), QStringLiteral("4"), QStringLiteral("20")}));
    // Per-guest cost: 10 / 3 and 10 / 1 (each row's cost rounded first).
    const auto perGuest = r.itemsNamed(0, QStringLiteral("Memo_D6"));
    QCOMPARE(perGuest.size(), std::size_t(2));
    QCOMPARE(perGuest[0]->text, QStringLiteral("3"));
    QCOMPARE(perGuest[1]->text, QStringLiteral("10"));
}

void TestReports::eventsWithoutGuests()
{
    // Zero guests: the per-guest cost and both per-guest averages come out as zero, so the
    // division by the guest count is guarded.
    const QList<AListMTy> history = {stored(day(0), QStringLiteral("Nobody"), 300, 300, 0)};
    Settings cfg;
    cfg.RoundMode = 1;
    const HistoryReportInput in{history, day(-3), day(1), false, cfg, m_texts, m_locale, kFont};
    QList<AListMTy> reportList;
    const ReportOutcome out = makeEventsReport(in, builtinTemplate(BuiltinReport::MT3), reportList);
    QVERIFY(out.produced());
    QCOMPARE(out.report->itemsNamed(0, QStringLiteral("Memo_D6")).at(0)->text, QStringLiteral("0"));
    QCOMPARE(out.report->itemsNamed(0, QStringLiteral("Memo_SredStoimChel")).at(0)->text, QStringLiteral("0"));
    QCOMPARE(out.report->itemsNamed(0, QStringLiteral("Memo_SredKolChel")).at(0)->text, QStringLiteral("0.00"));
}

// The product list's template with the production sheet: only the sections that have dishes,
// the purchase list with amounts in points, the lines without amount with their dishes, and the
// signature only when "composed by" is on.
void TestReports::productionReport()
{
    AppData data;
    data.cfg.NextMtyId = 7;
    AListBlz tea = line(QStringLiteral("Чай"), 50, 3);
    // Otvets 2 puts the tea in the section that the language table calls Официант. The kitchen
    // section then has no dishes and no title.
    tea.Otvets = 2;
    // The first entry carries an amount per portion: 2.5 г × 3 portions gives 7.5 г in the
    // purchase list. The second entry has no amount and goes to the list of lines without amount,
    // next to its dish.
    tea.Kart = newKart({AListKart{0, QStringLiteral("Чай 2,5 г"), true, false},
                        AListKart{0, QStringLiteral("Сахар по вкусу"), false, false}});
    data.current.editCurLines() = {tea};
    FixedTexts lang;
    lang.lines[testline::kSectionKitchen] = QStringLiteral("Кухня");
    lang.lines[testline::kSectionWaiter] = QStringLiteral("Официант");
    lang.lines[testline::kProductsForRequisition] = QStringLiteral("Продукты для Меню-Требования");
    lang.lines[lines::UnitGram] = QStringLiteral("г");
    OrderDetails fields;
    fields.customer = QStringLiteral("Петров");
    fields.date = QStringLiteral("10.03.2027");
    fields.time = QStringLiteral("  :  ");
    const ProductionDocument doc = currentProduction(data, fields, lang);
    QVERIFY(doc.produced());
    // Each run rebuilds the report from the same document with the current settings, so a settings
    // change made between runs shows up in the output.
    const auto run = [&] {
        return makeProductionReport({doc, data.cfg, lang, m_locale, kFont}, builtinTemplate(BuiltinReport::SpisProd));
    };
    ReportOutcome out = run();
    QVERIFY(out.produced());
    QCOMPARE(out.title, QStringLiteral("Продукты для Меню-Требования № 7"));
    QCOMPARE(out.report->warnings, QStringList());
    const QStringList t = allTexts(*out.report);
    // The subtitle combines the customer with the date. The time is left out because its field is
    // only the blank mask.
    QCOMPARE(t.mid(0, 2), (QStringList{out.title, QStringLiteral("Петров, L653: 10.03.2027")}));
    QVERIFY(!t.contains(QStringLiteral("Кухня")));
    const qsizetype waiter = t.indexOf(QStringLiteral("Официант"));
    QVERIFY(waiter > 0);
    // The offsets skip the fixed number of texts placed between each section title and its first
    // data row.
    QCOMPARE(t.mid(waiter + 5, 4),
             (QStringList{QStringLiteral("1"), QStringLiteral("Чай"), QStringLiteral("0"), QStringLiteral("3")}));
    const qsizetype bought = t.indexOf(QStringLiteral("L1416"));
    QVERIFY(bought > waiter);
    QCOMPARE(t.mid(bought + 5, 4),
             (QStringList{QStringLiteral("1"), QStringLiteral("Чай"), QStringLiteral("7.5"), QStringLiteral("г")}));
    const qsizetype without = t.indexOf(QStringLiteral("L1417"));
    QVERIFY(without > bought);
    QCOMPARE(t.mid(without + 4, 3),
             (QStringList{QStringLiteral("1"), QStringLiteral("Сахар по вкусу"), QStringLiteral("Чай")}));
    QVERIFY(!t.contains(QStringLiteral("L671:")));

    data.cfg.ComposedByOn = true;
    data.cfg.ComposedByName = QStringLiteral("Иванова");
    out = run();
    QVERIFY(allTexts(*out.report).contains(QStringLiteral("L671: ____________________ Иванова")));

    // Nothing for an empty requisition or a period without events.
    data.current.editCurLines().clear();
    // A ProductionDocument carries the same skip reasons as ReportOutcome: EmptyRequisition when
    // there are no lines.
    QCOMPARE(currentProduction(data, fields, lang).skipped, NoReport::EmptyRequisition);
    const QList<AListMTy> history = {stored(day(-30), QStringLiteral("A"), 10, 10, 1, {tea})};
    const HistoryReportInput in{history, day(-1), day(1), true, data.cfg, lang, m_locale, kFont};
    // The only stored order is 30 days before a period of day −1 to day +1. periodProduction
    // therefore selects nothing, and makeProductionReport passes that on as no report.
    QCOMPARE(periodProduction(in, {}).skipped, NoReport::NothingSelected);
    QVERIFY(!makeProductionReport({periodProduction(in, {}), data.cfg, lang, m_locale, kFont},
                                  builtinTemplate(BuiltinReport::SpisProd))
                 .produced());
}

namespace {

// A built-in language table as the program reads it.
FixedTexts tableOf(int langIndex)
{
    FixedTexts t;
    // Line i of the built-in table is stored under key i, so UiText of any key reads the text that
    // this language actually uses.
    const QStringList lines = builtInTable(langIndex);
    for (int i = 0; i < lines.size(); ++i)
        t.lines.insert(i, lines.at(i));
    return t;
}

// Why a laid-out text does not stand whole in its box; empty when it does.
QString notWhole(const PreparedItem& item)
{
    // Checks three things in turn: no word is split across lines, no line is wider than the box
    // minus its horizontal gaps, and the block of lines fits the box height minus its vertical
    // gaps.
    const QFontMetricsF fm(item.font);
    QString flat = item.text;
    // CR LF and lone CR are both treated as line breaks. Joining with spaces then compares only
    // the words, so an item passes when its breaks come only from wrapping at spaces or from
    // explicit breaks.
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (item.lines.join(u' ') != flat.split(QLatin1Char('\n')).join(u' '))
        return QStringLiteral("a word is broken: ") + item.lines.join(u'|');
    for (const QString& line : item.lines)
        if (fm.horizontalAdvance(line) > item.rect.width() - 2 * item.gapX + 0.01)
            return QStringLiteral("wider than its box: ") + line;
    // The last line counts only its font height, not the full line pitch. For example, 3 lines
    // with lineHeight 20 and fontHeight 16 take 3 × 20 − 4 = 56.
    const double block = item.lines.size() * item.lineHeight - (item.lineHeight - item.fontHeight);
    if (block > item.rect.height() - 2 * item.gapY + 0.5)
        return QStringLiteral("%1 lines below its box").arg(item.lines.size());
    return {};
}

// Collects the names of every text object across all pages and bands of a template. The fit test
// compares this set with the names it sees in the output.
QSet<QString> textObjects(const report::ReportTemplate& t)
{
    QSet<QString> names;
    for (const report::ReportPage& p : t.pages)
        for (const report::ReportBand& b : p.bands)
            for (const report::ReportObject& o : b.objects)
                if (o.kind == report::ObjectKind::Text)
                    names.insert(o.name);
    return names;
}

// A requisition line with a section and a composition, used wherever the production sheet needs to
// sort lines into sections.
AListBlz sectionLine(const QString& name, double price, int kol, int section, QList<AListKart> kart)
{
    AListBlz l = line(name, price, kol);
    l.Otvets = section;
    l.Kart = newKart(std::move(kart));
    return l;
}

} // namespace

void TestReports::builtinTextsFitInEveryLanguage_data()
{
    QTest::addColumn<int>("langIndex");
    // Adds a row only for languages that languageInfo accepts, and names each row after its table.
    for (const LanguageInfo& l : builtInLanguages())
        if (languageInfo(l.index))
            QTest::newRow(l.table) << l.index;
}

// Every text object of every built-in template, with the language's texts and every band shown,
// stands whole in its box in the report font the program starts with.
void TestReports::builtinTextsFitInEveryLanguage()
{
    QFETCH(int, langIndex);
    const FixedTexts lang = tableOf(langIndex);
    // Fails if the table does not supply the row-number header, which would mean the language
    // lines were not loaded.
    QVERIFY(lang.UiText(testline::kRowNumber) != QLatin1String("L18"));
    // The starting report font is requested by this name. The check below expects the prepared
    // items to come out in the Liberation Sans family.
    const QString font = QStringLiteral("MS Sans Serif");

    AppData data;
    Settings& cfg = data.cfg;
    cfg.RoundMode = 1;
    cfg.UseExtraPrintData = true;
    cfg.PrepayOn = true;
    cfg.PrepayPercent = true;
    cfg.PrepayValue = 30;
    // Every option that adds a band is turned on, with long names and amounts, so that each text
    // object of every template is placed at least once under the worst widths.
    cfg.ComposedByOn = true;
    cfg.ComposedByName = QStringLiteral("Константинопольская А.В.");
    cfg.MtEndText = QStringLiteral("Благодарим за заказ!");
    cfg.EstName = QStringLiteral("Ресторан «Северное сияние»");
    cfg.SignName1 = QStringLiteral("Иванов И.И.");
    cfg.MenuCurrencyOn = true;
    cfg.MenuCurrency2On = true;
    cfg.NextMtyId = 1287;
    data.current.setCurSkidka(15);
    // Sections 0, 1 and 2 give the production sheet three non-empty sections. The third line has
    // no composition.
    data.current.editCurLines() = {sectionLine(QStringLiteral("Стейк из говядины с овощами гриль"), 1250.5, 120, 0,
                                               {AListKart{0, QStringLiteral("Говядина 200 г"), true, false},
                                                AListKart{0, QStringLiteral("Соль по вкусу"), true, false}}),
                                   sectionLine(QStringLiteral("Морс клюквенный"), 89.9, 240, 1,
                                               {AListKart{0, QStringLiteral("Клюква 50 г"), true, false}}),
                                   sectionLine(QStringLiteral("Подача блюд"), 350, 1, 2, {})};
    OrderDetails f;
    f.customer = QStringLiteral("ООО «Северное сияние», Иванов Иван Иванович");
    f.date = QStringLiteral("01.02.2027");
    f.time = QStringLiteral("19:30");
    f.guests = 120;
    f.place = QStringLiteral("Банкетный зал «Панорама»");
    f.note = QStringLiteral("Юбилей компании");
    AListBl steak = dish(QStringLiteral("Стейк из говядины с овощами гриль"), true, 1250.5);
    steak.Kart = newKart({AListKart{0, QStringLiteral("говядина"), true, false},
                          AListKart{0, QStringLiteral("перец болгарский"), true, false}});
    data.catalogue.editTipList() = {
        tip(QStringLiteral("Горячие блюда"), true, {steak, dish(QStringLiteral("Жаркое"), true, 450)}),
        tip(QStringLiteral("Напитки"), true, {dish(QStringLiteral("Морс"), true, 89.9)})};
    // Both history orders are fully paid and lie inside the period, and they reuse the current
    // lines so that the dishes report has rows to merge.
    const QList<AListMTy> history = {
        stored(day(0, 19.5), f.customer, 150060, 150060, 120, data.current.curLines()),
        stored(day(-1), QStringLiteral("Петров"), 21576, 21576, 240, data.current.curLines())};
    const HistoryReportInput period{history, day(-3), day(1), true, cfg, lang, m_locale, font};
    QList<AListMTy> reportList;

    struct Made
    {
        BuiltinReport which;
        ReportOutcome out;
    };
    std::vector<Made> made;
    made.push_back({BuiltinReport::MT,
                    makeRequisitionReport({data, f, builtinTemplate(BuiltinReport::MT), lang, m_locale, font})});
    made.push_back(
        {BuiltinReport::MenuF, makeMenuReport({data, builtinTemplate(BuiltinReport::MenuF), lang, m_locale, font})});
    made.push_back(
        {BuiltinReport::SpisProd, makeProductionReport({currentProduction(data, f, lang), cfg, lang, m_locale, font},
                                                       builtinTemplate(BuiltinReport::SpisProd))});
    made.push_back({BuiltinReport::MT3, makeEventsReport(period, builtinTemplate(BuiltinReport::MT3), reportList)});
    made.push_back(
        {BuiltinReport::MTBl3, makeDishesReport(period, false, builtinTemplate(BuiltinReport::MTBl3), reportList)});
    for (const Made& m : made) {
        QVERIFY(m.out.produced());
        QSet<QString> seen;
        for (const report::PreparedPage& page : m.out.report->pages)
            for (const PreparedItem& item : page.items) {
                if (item.kind != report::ObjectKind::Text)
                    continue;
                seen.insert(item.name);
                QCOMPARE(item.font.family(), QStringLiteral("Liberation Sans"));
                const QString why = notWhole(item);
                QVERIFY2(
                    why.isEmpty(),
                    qPrintable(
                        QStringLiteral("%1 %2 \"%3\": %4").arg(builtinReportName(m.which), item.name, item.text, why)));
            }
        // Every text object of the template must appear in the output at least once. Otherwise
        // some band was never shown and its texts went unchecked.
        QCOMPARE(seen, textObjects(builtinTemplate(m.which)));
    }
}

void TestReports::numberColumnHoldsItsNumbers_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("300 lines") << 300;
    // Both 300 and 1200 lines take the number column past a hundred, and 1200 past a thousand,
    // where the numbers get wider.
    QTest::newRow("1200 lines") << 1200;
}

// Line numbers stand on one line at their own size: every row keeps its height and a page
// holds as many rows as before the hundredth.
void TestReports::numberColumnHoldsItsNumbers()
{
    QFETCH(int, lines);
    AppData data;
    data.cfg.ComposedByOn = false;
    for (int i = 1; i <= lines; ++i)
        data.current.editCurLines() << line(QStringLiteral("Блюдо %1").arg(i), 10, 1);
    const auto tmpl = builtinTemplate(BuiltinReport::MT);
    const ReportOutcome out =
        makeRequisitionReport({data, {}, tmpl, m_texts, m_locale, QStringLiteral("MS Sans Serif")});
    const PreparedReport& r = *out.report;
    int numbers = 0;
    double rowsHeight = 0;
    for (int p = 0; p < int(r.pages.size()); ++p)
        for (const PreparedItem* cell : r.itemsNamed(p, QStringLiteral("Memo_D0"))) {
            ++numbers;
            // Each number stays on a single line. A wrap would make the lines list longer than one
            // entry and the row taller.
            QCOMPARE(cell->lines, QStringList{cell->text});
            QCOMPARE(cell->font.pixelSize(), 15);
            QCOMPARE(cell->rect.height(), 22.0);
            rowsHeight += cell->rect.height();
        }
    QCOMPARE(numbers, lines);
    // The name column gives the width; the table keeps its right edge.
    const PreparedItem* number = r.itemsNamed(0, QStringLiteral("Memo_D0")).at(0);
    const PreparedItem* name = r.itemsNamed(0, QStringLiteral("Memo_D1")).at(0);
    const PreparedItem* head = r.itemsNamed(0, QStringLiteral("Memo_H0")).at(0);
    // The number cell, its header and the name cell share edges, so widening the number column
    // takes width from the name column and the table's right edge stays fixed.
    QCOMPARE(name->rect.left(), number->rect.right());
    QCOMPARE(head->rect.right(), number->rect.right());
    QCOMPARE(name->rect.right(), report::mmToPx(10) + 415.75);
    const double body = report::mmToPx(297 - 10) - 42 - 32;
    // The page count may exceed the summed row height divided by one page's body height by at most
    // one page, so rows do not lose space per page.
    QVERIFY2(int(r.pages.size()) <= int(std::ceil(rowsHeight / body)) + 1, qPrintable(QString::number(r.pages.size())));
}

// The signatures of the production sheet and of the requisition share their page with the last
// rows, wherever the rows end.
void TestReports::signaturesKeepWithTheLastRows()
{
    AppData data;
    data.cfg.ComposedByOn = true;
    data.cfg.ComposedByName = QStringLiteral("Иванова");
    data.cfg.PrepayOn = false;
    int carried = 0;
    // Line counts from 30 to 60 move the last row across at least one page boundary in each
    // report, so some counts put the signature right at a page end.
    for (int n = 30; n <= 60; ++n) {
        QList<AListBlz> lines;
        for (int i = 1; i <= n; ++i)
            lines << sectionLine(QStringLiteral("Блюдо %1").arg(i), 10, 1, 0,
                                 {AListKart{0, QStringLiteral("Продукт %1 по вкусу").arg(i), true, false}});
        data.current.editCurLines() = lines;
        const ProductionDocument doc = currentProduction(data, {}, m_texts);
        const ReportOutcome sheet =
            makeProductionReport({doc, data.cfg, m_texts, m_locale, kFont}, builtinTemplate(BuiltinReport::SpisProd));
        const ReportOutcome order =
            makeRequisitionReport({data, {}, builtinTemplate(BuiltinReport::MT), m_texts, m_locale, kFont});
        for (const ReportOutcome* out : {&sheet, &order}) {
            const PreparedReport& r = *out->report;
            const int last = int(r.pages.size()) - 1;
            // Memo_Sostav on the last page shows that the signature was placed there rather than
            // cut off.
            const bool sign = !r.itemsNamed(last, QStringLiteral("Memo_Sostav")).empty();
            QVERIFY2(sign, qPrintable(QStringLiteral("%1 lines: signature not on the last page").arg(n)));
            const auto rows =
                r.itemsNamed(last, out == &sheet ? QStringLiteral("Memo_DB1") : QStringLiteral("Memo_D1"));
            // The last page must also hold at least one data row, since the signature may never
            // stand alone on a page.
            QVERIFY2(!rows.empty(),
                     qPrintable(QStringLiteral("%1 lines: signature alone on page %2").arg(n).arg(last + 1)));
            // A single row on a page after the first shows that a row was carried over to keep the
            // signature company. At least one of the counts tried must do this.
            if (last > 0 && rows.size() == 1)
                ++carried;
        }
    }
    QVERIFY(carried > 0);
}

// Without photos a dish takes the room of its texts; a type that runs over a page repeats its
// title and column titles there. The cover names the establishment in the document's language.
void TestReports::menuFitsItsDishesAndRepeatsTheType()
{
    AppData data;
    data.cfg.EstName = QStringLiteral("Кафе «Уют»");
    QList<AListBl> dishes;
    for (int i = 1; i <= 30; ++i)
        dishes << dish(QStringLiteral("Блюдо %1").arg(i), true, 100 + i);
    // Thirty dishes overflow one page. The marked but empty type must produce no page, and the
    // soups start a page of their own.
    data.catalogue.editTipList() = {tip(QStringLiteral("Салаты"), true, dishes), tip(QStringLiteral("Пусто"), true, {}),
                                    tip(QStringLiteral("Супы"), true, {dish(QStringLiteral("Борщ"), true)})};
    FixedTexts lang;
    lang.lines[outputtext::Menu] = QStringLiteral("Меню");
    lang.lines[outputtext::MenuPicture] = QStringLiteral("Изображение");
    const ReportOutcome out = makeMenuReport({data, builtinTemplate(BuiltinReport::MenuF), lang, m_locale, kFont});
    const PreparedReport& r = *out.report;
    // The cover holds the establishment name followed by two texts from the language table.
    QCOMPARE(r.texts(0), (QStringList{QStringLiteral("Кафе «Уют»"), QStringLiteral("L1456"), QStringLiteral("L1457")}));
    // 30 dishes on two pages, the soups on their own page; the empty type leaves no page.
    QCOMPARE(r.pages.size(), std::size_t(4));
    for (int p = 1; p <= 2; ++p) {
        const QStringList t = r.texts(p);
        // Both Салаты pages repeat the same six headings: the menu heading, the type name, the
        // picture title in capitals, and three column titles.
        QCOMPARE(t.mid(0, 6),
                 (QStringList{QStringLiteral("М Е Н Ю"), QStringLiteral("Салаты"), QStringLiteral("ИЗОБРАЖЕНИЕ"),
                              QStringLiteral("L44"), QStringLiteral("L1459"), QStringLiteral("L46")}));
        QVERIFY(t.last().startsWith(QStringLiteral("Директор_____________________")));
        QVERIFY(t.contains(QStringLiteral("L1458")));
    }
    QVERIFY(r.itemsNamed(1, QStringLiteral("Memo_Naim_Bl")).size() >= 15);
    // The two pages together hold exactly the 30 dishes, so none is lost or repeated at the break.
    QCOMPARE(r.itemsNamed(1, QStringLiteral("Memo_Naim_Bl")).size() +
                 r.itemsNamed(2, QStringLiteral("Memo_Naim_Bl")).size(),
             std::size_t(30));
    QCOMPARE(r.texts(3).at(1), QStringLiteral("Супы"));
    QVERIFY(!allTexts(r).contains(QStringLiteral("Пусто")));
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
