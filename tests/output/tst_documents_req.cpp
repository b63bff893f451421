// The requisition and the simple menu as word-processor documents, read back from the DOCX.

#include "common/environment.h"
#include "output/documents/officesession.h"
#include "output/documents/requisitiondoc.h"
#include "output/documents/simplemenu.h"
#include "output/docxtext.h"
#include "output/office/office.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QFont>
#include <QFontMetricsF>
#include <QtTest>

using namespace pavrel;

namespace {

// Runs a document as the window would, keeping what it was given instead of showing it.
class RecordingSession : public WordSession
{
public:
    // Value startWord hands back. Setting it false makes the next run behave as if the word
    // processor refused to start, which is how NotStarted is reached.
    bool startAnswer = true;
    // Counts startWord calls. Tests read it to prove a run that produced nothing never tried to
    // start the word processor.
    int started = 0;
    // -1 means progressStart was never called. A run that stops before planning leaves it at -1,
    // which emptyRequisitionMakesNothing relies on.
    int plannedSteps = -1;
    // Steps taken since the last progressStart. Tests compare it with plannedSteps, or with a
    // smaller count when the document skips rows it had planned for.
    int steps = 0;
    int finished = 0;
    QString title;
    std::shared_ptr<WordDocument> document;

    void progressStart(int n) override
    {
        // Resetting steps here makes each run count from zero, even when one session is reused for
        // several documents in a test.
        plannedSteps = n;
        steps = 0;
    }
    void progressStep() override { ++steps; }
    bool startWord() override
    {
        // Counted before answering, so a refused start still shows up as an attempt.
        ++started;
        return startAnswer;
    }
    void finishWordDocument(std::shared_ptr<WordDocument> doc, const QString& t) override
    {
        // Only a finished document is stored. After a refusal, finished stays 0 and document keeps
        // whatever an earlier run left there.
        ++finished;
        // The document is kept rather than shown, so body() can read it back after the run.
        document = std::move(doc);
        title = t;
    }
    // Reads the stored document back into a structure tests can query: paragraphs, tables, margins
    // and runs. With no document, an empty byte array is read, and callers check body.ok before
    // going on.
    docx::Body body() const
    {
        QString error;
        // The error text from docxBytes is collected but not inspected; a failure shows up through
        // body.ok instead.
        return docx::read(document ? document->docxBytes(&error) : QByteArray());
    }
};

// The office layer's sheet primitives with the workbook left active for the test to read.
class KeepingSheetSession : public SheetSession
{
public:
    // Holds a reference, so the Office must outlive this session; every test here declares the
    // Office first.
    explicit KeepingSheetSession(Office& office) : m_office(office) {}
    int steps = 0;
    int planned = -1;
    // Last percentage passed to progressSet; -1 until it is called. The spreadsheet test expects
    // 100 once the gauge is filled at the end.
    int lastSet = -1;
    // Row handed to finishWorkbook, which the spreadsheet test expects to be the row of the last
    // signature line.
    int lastRow = 0;
    int finished = 0;
    void progressStart(int n) override { planned = n; }
    void progressStep() override { ++steps; }
    void progressSet(int percent) override { lastSet = percent; }
    // Always agrees to start. A spreadsheet that is not made therefore comes from the menu's own
    // checks, never from a refusal.
    bool startExcel() override { return true; }
    Office& office() override { return m_office; }
    void finishWorkbook(const QString&, int row) override
    {
        ++finished;
        lastRow = row;
    }

private:
    Office& m_office;
};

// Four columns of a sheet row, "B|C|D" (column A stays empty in the menus).
QString sheetRow(const Worksheet& sheet, int row)
{
    // Columns 2 to 4 are B to D. A missing cell adds an empty string, so a row with no cells reads
    // "||".
    QStringList t;
    for (int c = 2; c <= 4; ++c) {
        const Cell* cell = sheet.cell(row, c);
        t << (cell ? cell->shownText() : QString());
    }
    return t.join(QLatin1Char('|'));
}

// Only these caption keys are filled. The documents under test are expected to look up no others,
// and compiledByLineFits overrides two of them to try longer captions.
FixedTexts russianTexts()
{
    FixedTexts t;
    t.lines = {{16, QStringLiteral("Количество")},
               {18, QStringLiteral("№ п/п")},
               {61, QStringLiteral("Скидка")},
               {62, QStringLiteral("Итого")},
               {229, QStringLiteral("Простое меню")},
               {276, QStringLiteral("года")},
               {597, QStringLiteral("Меню-Требование")},
               {654, QStringLiteral("Кол. человек")},
               {666, QStringLiteral("Наименование единицы")},
               {667, QStringLiteral("Цена за единицу")},
               {668, QStringLiteral("Общая цена")},
               {669, QStringLiteral("Предоплата")},
               {670, QStringLiteral("Остаток")},
               {671, QStringLiteral("Составил")},
               {672, QStringLiteral("Заказчик")}};
    return t;
}

using sample::line;

// Two lines worth 2000,00 together; prepayment and signatures off unless a test wants them.
void setUpRequisition(AppData& data)
{
    // Each line is name, price, quantity: 250 × 4 = 1000 and 100 × 10 = 1000. That gives the
    // 2000,00 total and the quantity 14 the totals rows show.
    data.current.editCurMty().Bluda = {line(QStringLiteral("Салат «Оливье»"), 250, 4),
                                       line(QStringLiteral("Морс"), 100, 10)};
    data.current.setCurSkidka(0);
    // The requisition number; it appears as "№ 17" in both the session title and the first
    // paragraph.
    data.cfg.NextMtyId = 17;
    // Money to the cent here. requisitionTotals switches to 3 for whole roubles.
    data.cfg.RoundMode = 1;
    data.cfg.UseExtraPrintData = false;
    data.cfg.PrepayOn = false;
    data.cfg.ComposedByOn = false;
    data.cfg.MtEndTextOn = false;
    data.cfg.EstName = QStringLiteral("Бар «Небо»");
}

// Fixed order date 20.12.2026. Tests change only time, guests, place and note through the
// parameters.
OrderDetails order(const QString& time = QStringLiteral("18:30"), int guests = 25, const QString& place = {},
                   const QString& note = {})
{
    return OrderDetails{
        .date = QStringLiteral("20.12.2026"), .time = time, .guests = guests, .place = place, .note = note};
}

// The document's title and the menu header show this day, "14 декабря 2026 года", not the order
// date.
const QDate kToday(2026, 12, 14);

// Rows of the lines table from the blank separator on, as "col3|col4|col5".
QStringList totalsRows(const docx::Table& t, int lines)
{
    // Row 0 is the header and rows 1..lines hold the lines, so starting at 1 + lines begins with
    // the blank separator. Columns 2 to 4 are caption, quantity or percent, and amount.
    QStringList rows;
    for (int r = 1 + lines; r < t.rows.size(); ++r)
        rows << QStringLiteral("%1|%2|%3").arg(t.text(r, 2), t.text(r, 3), t.text(r, 4));
    return rows;
}

} // namespace

// QtTest runs the private slots in the order they are declared. Each slot ending in _data supplies
// the rows for the slot of the same name without it.
class TestDocumentsReq : public QObject
{
    Q_OBJECT

private slots:
    void requisitionLayout();
    void requisitionTotals_data();
    void requisitionTotals();
    void orderDetails_data();
    void orderDetails();
    void signaturesAndClosing();
    void compiledByLineFits();
    void emptyRequisitionMakesNothing();
    void placeAndNoteRemembered();

    void simpleMenuRules();
    void simpleMenuNothingMarked();
    void simpleMenuSpreadsheet();
    void throughTheOfficeLayer();
    void openInLibreOffice();
};

void TestDocumentsReq::requisitionLayout()
{
    // Prepayment on as 10 percent, plus a 5 percent discount, so every optional totals row appears
    // at once.
    AppData data;
    setUpRequisition(data);
    data.cfg.PrepayOn = true;
    data.cfg.PrepayPercent = true;
    data.cfg.PrepayValue = 10;
    data.current.setCurSkidka(5);
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    const DocumentOutcome out = makeRequisitionWord(session, data, order(), texts, UserLocale::comma(), kToday);
    // produced() must hold before the session fields mean anything. A run that stops early leaves
    // them at their starting values.
    QVERIFY(out.produced());
    QCOMPARE(session.started, 1);
    QCOMPARE(session.finished, 1);
    // Lines + 5, + 2 for the prepayment, + 1 for the discount; every planned step is taken.
    QCOMPARE(session.plannedSteps, 2 + 5 + 2 + 1);
    // Equality proves every planned step was taken when no totals row is skipped.
    QCOMPARE(session.steps, session.plannedSteps);
    QCOMPARE(session.title, QStringLiteral("Меню-Требование № 17"));

    const docx::Body body = session.body();
    QVERIFY(body.ok);
    // Margins are in points: with 60 on the left and 24 on the right, an A4 width of 595.28 leaves
    // 511.28 for text. The grid of 30 + 235 + 85 + 80 + 80 = 510 fits inside it.
    QCOMPARE(body.marginLeft, 60.0);
    QCOMPARE(body.marginRight, 24.0);
    QCOMPARE(body.marginTop, 36.0);
    QCOMPARE(body.marginBottom, 36.0);
    const docx::Paragraph title = body.paras.first();
    QCOMPARE(title.text(), QStringLiteral("Меню-Требование № 17 - 14 декабря 2026 года"));
    QCOMPARE(title.firstRun().font, QStringLiteral("Times New Roman"));
    QCOMPARE(title.firstRun().size, 14.0);
    QVERIFY(title.firstRun().bold);
    QCOMPARE(title.align, QStringLiteral("center"));

    // Without the extra print data: the lines table is the only one.
    QCOMPARE(body.tables.size(), 1);
    // A reference into body, which stays alive for the rest of the test.
    const docx::Table& t = body.tables.first();
    QCOMPARE(t.grid, (QList<double>{30, 235, 85, 80, 80}));
    QVERIFY(t.borders);
    const QStringList header = {QStringLiteral("№ п/п"), QStringLiteral("Наименование единицы"),
                                QStringLiteral("Цена за единицу"), QStringLiteral("Количество"),
                                QStringLiteral("Общая цена")};
    // The header cells are centred vertically and bold in every column, not just the first.
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(t.text(0, c), header.at(c));
        QCOMPARE(t.rows.at(0).cells.at(c).vAlign, QStringLiteral("center"));
        QVERIFY(t.rows.at(0).cells.at(c).paras.first().firstRun().bold);
    }
    // Price before quantity; money with a point.
    QCOMPARE(t.text(1, 0), QStringLiteral("1"));
    QCOMPARE(t.text(1, 1), QStringLiteral("Салат «Оливье»"));
    QCOMPARE(t.text(1, 2), QStringLiteral("250.00"));
    QCOMPARE(t.text(1, 3), QStringLiteral("4"));
    QCOMPARE(t.text(1, 4), QStringLiteral("1000.00"));
    QCOMPARE(t.rows.at(1).cells.at(1).paras.first().align, QStringLiteral("left"));
    // Line cells use 12 pt regular text, while the totals checked below are larger and bold.
    const docx::Run cellRun = t.rows.at(1).cells.at(4).paras.first().firstRun();
    QCOMPARE(cellRun.size, 12.0);
    QVERIFY(!cellRun.bold);
    QCOMPARE(t.text(2, 0), QStringLiteral("2"));
    // 2000 - 5 % = 1900; 10 % of that prepaid.
    QCOMPARE(totalsRows(t, 2),
             (QStringList{QStringLiteral("||"), QStringLiteral("Скидка|5%|100.00"), QStringLiteral("Итого|14|1900.00"),
                          QStringLiteral("Предоплата|10 %|190.00"), QStringLiteral("Остаток||1710.00")}));
    // Row 4 is the discount row (header, two lines, blank, discount). Its amount cell is 13 pt
    // bold, unlike the 12 pt line cells.
    const docx::Run totalRun = t.rows.at(4).cells.at(4).paras.first().firstRun();
    QCOMPARE(totalRun.size, 13.0);
    QVERIFY(totalRun.bold);

    // After the table: the establishment line closes the document.
    QCOMPARE(body.paragraphTexts().last(), QStringLiteral("Бар «Небо»"));
    QVERIFY(!body.paragraphTexts().contains(data.cfg.MtEndText));
}

void TestDocumentsReq::requisitionTotals_data()
{
    // AListBlz must be a registered metatype for QList<AListBlz> to be used as a data column.
    QTest::addColumn<QList<AListBlz>>("lines");
    QTest::addColumn<int>("discount");
    QTest::addColumn<int>("roundMode");
    QTest::addColumn<bool>("prepayOn");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("steps"); // taken; fewer than planned when the prepayment rows are left out

    const QList<AListBlz> two = {line(QStringLiteral("Салат"), 250, 4), line(QStringLiteral("Морс"), 100, 10)};
    const QString blank = QStringLiteral("||");
    // Prepayment is off, so percent and value are ignored: only the blank row and the total follow
    // the lines, and 2 lines + 5 = 7 steps.
    QTest::newRow("no discount: total follows the blank row")
        << two << 0 << 1 << false << true << 10 << QStringList{blank, QStringLiteral("Итого|14|2000.00")} << 7;
    // A fixed prepayment of 2000 leaves nothing remaining, so both prepayment rows are dropped.
    // Steps stay at 7, although 9 were planned.
    QTest::newRow("fixed prepayment equal to the total")
        << two << 0 << 1 << true << false << 2000 << QStringList{blank, QStringLiteral("Итого|14|2000.00")} << 7;
    // Prepaying more than the total is treated like the equal case: no prepayment or remainder
    // rows.
    QTest::newRow("fixed prepayment above the total")
        << two << 0 << 1 << true << false << 5000 << QStringList{blank, QStringLiteral("Итого|14|2000.00")} << 7;
    // 2000 − 500 = 1500 remaining. A fixed sum shows no percent in the middle column, and with
    // both rows written the steps reach 9.
    QTest::newRow("fixed prepayment below the total")
        << two << 0 << 1 << true << false << 500
        << QStringList{blank, QStringLiteral("Итого|14|2000.00"), QStringLiteral("Предоплата||500.00"),
                       QStringLiteral("Остаток||1500.00")}
        << 9;
    // 30 percent of 2000 is 600, leaving 1400. The percent is printed with a space, "30 %", unlike
    // the discount's "5%".
    QTest::newRow("percent 30 on 2000") << two << 0 << 1 << true << true << 30
                                        << QStringList{blank, QStringLiteral("Итого|14|2000.00"),
                                                       QStringLiteral("Предоплата|30 %|600.00"),
                                                       QStringLiteral("Остаток||1400.00")}
                                        << 9;
    // 3 × 33,33 = 99,99; 5 % of it is 4,9995, money-rounded to 5,00; 94,99 remains.
    QTest::newRow("discount rounded to the cent")
        << QList<AListBlz>{line(QStringLiteral("Канапе"), 33.33, 3)} << 5 << 1 << false << true << 10
        << QStringList{blank, QStringLiteral("Скидка|5%|5.00"), QStringLiteral("Итого|3|94.99")} << 7;
    // Whole roubles: the line amounts are rounded before they are summed.
    QTest::newRow("whole roubles") << QList<AListBlz>{line(QStringLiteral("Канапе"), 33.4, 1),
                                                      line(QStringLiteral("Тарталетка"), 33.4, 1)}
                                   << 0 << 3 << true << true << 50
                                   << QStringList{blank, QStringLiteral("Итого|2|66"),
                                                  QStringLiteral("Предоплата|50 %|33"), QStringLiteral("Остаток||33")}
                                   << 9;
}

void TestDocumentsReq::requisitionTotals()
{
    QFETCH(QList<AListBlz>, lines);
    QFETCH(int, discount);
    QFETCH(int, roundMode);
    QFETCH(bool, prepayOn);
    QFETCH(bool, percent);
    QFETCH(int, value);
    QFETCH(QStringList, rows);
    QFETCH(int, steps);

    AppData data;
    setUpRequisition(data);
    data.current.editCurMty().Bluda = lines;
    // The casts match the narrow config fields. The discounts used here, 0 to 5, fit in a byte
    // unchanged.
    data.current.setCurSkidka(quint8(discount));
    data.cfg.RoundMode = quint8(roundMode);
    data.cfg.PrepayOn = prepayOn;
    data.cfg.PrepayPercent = percent;
    data.cfg.PrepayValue = value;
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    QVERIFY(makeRequisitionWord(session, data, order(), texts, UserLocale::comma(), kToday).produced());
    const docx::Body body = session.body();
    QVERIFY(body.ok);
    // The line count tells totalsRows where the lines end; the casts keep the sizes as plain ints.
    QCOMPARE(totalsRows(body.tables.first(), int(lines.size())), rows);
    // Compared with the taken count from the data row, which drops by 2 when the prepayment rows
    // are left out.
    QCOMPARE(session.steps, steps);
}

void TestDocumentsReq::orderDetails_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("cells"); // row by row, "col1|col2"

    // Date and time are joined by two spaces. The guest count gets its caption, and place and note
    // fill the second row.
    QTest::newRow("all details") << QStringLiteral("18:30") << 25 << QStringLiteral("Зал") << QStringLiteral("Юбилей")
                                 << QStringList{QStringLiteral("20.12.2026  18:30|Кол. человек: 25"),
                                                QStringLiteral("Зал|Юбилей")};
    // A time of only blanks and a colon counts as empty, so the date stands alone. With no place
    // or note there is no second row.
    QTest::newRow("empty time prints the date alone") << QStringLiteral("  :  ") << 25 << QString() << QString()
                                                      << QStringList{QStringLiteral("20.12.2026|Кол. человек: 25")};
    // An hour written with a leading blank is printed with a leading zero, " 9:30" becoming
    // "09:30".
    QTest::newRow("one-digit hour with a leading blank")
        << QStringLiteral(" 9:30") << 25 << QString() << QString()
        << QStringList{QStringLiteral("20.12.2026  09:30|Кол. человек: 25")};
    // Zero guests leaves the guest cell empty, caption included. A note alone still brings the
    // second row, with an empty place cell.
    QTest::newRow("guests 0") << QStringLiteral("18:30") << 0 << QString() << QStringLiteral("Без музыки")
                              << QStringList{QStringLiteral("20.12.2026  18:30|"), QStringLiteral("|Без музыки")};
}

void TestDocumentsReq::orderDetails()
{
    QFETCH(QString, time);
    QFETCH(int, guests);
    QFETCH(QString, place);
    QFETCH(QString, note);
    QFETCH(QStringList, cells);

    AppData data;
    setUpRequisition(data);
    // The extra print data is what adds the borderless details table ahead of the lines table.
    data.cfg.UseExtraPrintData = true;
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    QVERIFY(makeRequisitionWord(session, data, order(time, guests, place, note), texts, UserLocale::comma(), kToday)
                .produced());
    const docx::Body body = session.body();
    QVERIFY(body.ok);
    // Details first, lines table second; no signatures table, since setUpRequisition turns
    // signatures off.
    QCOMPARE(body.tables.size(), 2);
    const docx::Table& details = body.tables.first();
    QVERIFY(!details.borders);
    QCOMPARE(details.grid.first(), 260.0);
    QStringList got;
    // Each row becomes "col1|col2", the same form as the expected data column.
    for (int r = 0; r < details.rows.size(); ++r)
        got << details.text(r, 0) + QLatin1Char('|') + details.text(r, 1);
    QCOMPARE(got, cells);
    const docx::Run run = details.rows.at(0).cells.at(0).paras.first().firstRun();
    // Details are 13 pt regular, larger than the 12 pt line cells.
    QCOMPARE(run.size, 13.0);
    QVERIFY(!run.bold);
    // Title, the details table, the blank line, the lines table.
    QCOMPARE(body.order.mid(0, 4),
             (QStringList{QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("p")}));
}

void TestDocumentsReq::signaturesAndClosing()
{
    AppData data;
    setUpRequisition(data);
    // Signatures on without the extra print data, so the document has the lines table and the
    // signatures table.
    data.cfg.ComposedByOn = true;
    data.cfg.ComposedByName = QStringLiteral("Иванова А.");
    data.cfg.MtEndTextOn = true;
    data.cfg.MtEndText = QStringLiteral("Спасибо!");
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    QVERIFY(makeRequisitionWord(session, data, order(), texts, UserLocale::comma(), kToday).produced());
    const docx::Body body = session.body();
    QCOMPARE(body.tables.size(), 2);
    // The signatures table comes last and has no borders; its first column is 260 wide, like the
    // details table.
    const docx::Table& signs = body.tables.last();
    QVERIFY(!signs.borders);
    QCOMPARE(signs.grid.first(), 260.0);
    // The compiler's caption gets a space after its colon and the name before the underline; the
    // customer's caption runs straight into the underline.
    QCOMPARE(signs.text(0, 0), QStringLiteral("Составил: Иванова А. ______________"));
    QCOMPARE(signs.text(0, 1), QStringLiteral("Заказчик:______________"));
    QCOMPARE(signs.rows.at(0).cells.at(1).paras.first().align, QStringLiteral("center"));
    const QStringList paras = body.paragraphTexts();
    // The closing text is found by value. Index 0 is the title, so a positive index shows it came
    // after it.
    const qsizetype closing = paras.indexOf(QStringLiteral("Спасибо!"));
    QVERIFY(closing > 0);
    // The establishment line comes right after the closing text and stays last in the document.
    QCOMPARE(paras.at(closing + 1), QStringLiteral("Бар «Небо»"));
    QVERIFY(body.paras.at(closing).firstRun().bold);
    QCOMPARE(body.paras.at(closing).firstRun().size, 13.0);
    QCOMPARE(body.paras.at(closing + 1).align, QStringLiteral("center"));
}

// The English caption is longer: the compiler's name and its underline still share one line,
// and the customer's line keeps its room on the page.
void TestDocumentsReq::compiledByLineFits()
{
    // Only the compiler's name is set; the customer's caption is checked below just for width.
    AppData data;
    setUpRequisition(data);
    data.cfg.ComposedByOn = true;
    data.cfg.ComposedByName = QStringLiteral("Smirnova O.N.");
    FixedTexts texts = russianTexts();
    // insert replaces the Russian captions under the same keys.
    texts.lines.insert(671, QStringLiteral("Compiled by"));
    texts.lines.insert(672, QStringLiteral("Customer"));
    RecordingSession session;
    QVERIFY(makeRequisitionWord(session, data, order(), texts, UserLocale::comma(), kToday).produced());
    const docx::Body body = session.body();
    const docx::Table& signs = body.tables.last();
    const QString composed = signs.text(0, 0);
    QCOMPARE(composed, QStringLiteral("Compiled by: Smirnova O.N. ______________"));
    // The pixel size of 1300 is 100 times the 13 pt text. Measuring at that scale and dividing by
    // 100 gives the width in points with little rounding.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(1300);
    const QFontMetricsF metrics(font);
    // Left and right cell padding, 5.4 each, add to what the text itself needs.
    const double cellMargins = 2 * 5.4;
    // The compiler's text plus padding must fit the first column, or its underline would wrap to a
    // second line. The message shows the column width on failure.
    QVERIFY2(metrics.horizontalAdvance(composed) / 100 + cellMargins <= signs.grid.first(),
             qPrintable(QString::number(signs.grid.first())));
    // A4 width in points, less the 60 left and 24 right margins: 511.28.
    const double textWidth = 595.28 - 60 - 24;
    // The first column plus the customer's caption and padding must fit the text width, so the
    // customer's cell is not squeezed off its line.
    QVERIFY(signs.grid.first() + metrics.horizontalAdvance(signs.text(0, 1)) / 100 + cellMargins <= textWidth);
}

void TestDocumentsReq::emptyRequisitionMakesNothing()
{
    AppData data;
    setUpRequisition(data);
    // No lines at all, while a place is given, to show that an empty requisition remembers no
    // place either.
    data.current.editCurMty().Bluda.clear();
    data.cfg.UseExtraPrintData = true;
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    const DocumentOutcome out =
        makeRequisitionWord(session, data, order({}, 1, QStringLiteral("Зал")), texts, UserLocale::comma(), kToday);
    QCOMPARE(out.notProduced, NotProduced::EmptyRequisition);
    // An empty requisition stops before starting the word processor and before planning any
    // progress.
    QCOMPARE(session.started, 0);
    QCOMPARE(session.plannedSteps, -1);
    QVERIFY(data.texts.mestoList().isEmpty());

    // The word processor refused: nothing is remembered either.
    setUpRequisition(data);
    data.cfg.UseExtraPrintData = true;
    session.startAnswer = false;
    // This call now reaches startWord and fails there, giving NotStarted rather than
    // EmptyRequisition.
    QCOMPARE(makeRequisitionWord(session, data, order({}, 1, QStringLiteral("Зал")), texts, UserLocale::comma(), kToday)
                 .notProduced,
             NotProduced::NotStarted);
    QCOMPARE(session.finished, 0);
    // The place is remembered only for a document that is actually made, not when the start is
    // refused.
    QVERIFY(data.texts.mestoList().isEmpty());
}

void TestDocumentsReq::placeAndNoteRemembered()
{
    AppData data;
    setUpRequisition(data);
    data.cfg.UseExtraPrintData = true;
    // One place already stored, so the upper-case entry below must be found as a duplicate.
    data.texts.editMestoList() = {AListss{QStringLiteral("Hall")}};
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    // Latin letters compare without case: "HALL" is there already.
    makeRequisitionWord(session, data, order({}, 1, QStringLiteral(" HALL "), QStringLiteral("  Юбилей ")), texts,
                        UserLocale::comma(), kToday);
    QCOMPARE(data.texts.mestoList().size(), 1);
    QCOMPARE(data.texts.primList().size(), 1);
    QCOMPARE(data.texts.primList().first().s, QStringLiteral("Юбилей"));
    // Remembering a new note marks the data as changed, so it gets saved.
    QVERIFY(data.saveState.isModified());

    // Without the extra print data nothing is remembered and nothing changes.
    AppData off;
    setUpRequisition(off);
    makeRequisitionWord(session, off, order({}, 1, QStringLiteral("Веранда")), texts, UserLocale::comma(), kToday);
    QVERIFY(off.texts.mestoList().isEmpty());
    QVERIFY(!off.saveState.isModified());
}

namespace {

// Soups (marked): Borscht 250,5 g at 180,456, Solyanka unmarked, Bread with portion and price
// 0; Drinks (marked) with its one dish unmarked; Desserts unmarked.
void setUpMenu(AppData& data)
{
    data.cfg.RoundMode = 1;
    data.cfg.EstCompany = QStringLiteral("ООО «Небо»");
    data.cfg.SignPost1 = QStringLiteral("Директор");
    data.cfg.SignName1 = QStringLiteral("Петров П.");
    data.cfg.SignPost2.clear();
    data.cfg.SignPost3 = QStringLiteral("Шеф-повар");
    data.cfg.SignName3 = QStringLiteral("Сидоров С.");
    AListTip soups;
    soups.Tip_Isp = true;
    soups.Naim_Tip = QStringLiteral("Супы");
    AListBl borsch;
    borsch.Naim_Bl = QStringLiteral("Борщ");
    // Portion 250,5 and price 180,456 show that the portion keeps one decimal with the locale's
    // comma, while the price is rounded to 180.46.
    borsch.Porciy = 250.5;
    borsch.Naim_ED = QStringLiteral("г");
    borsch.Cena = 180.456;
    // Bread and Solyanka start as copies of Borscht, so they share its unit "г" and its other
    // fields unless changed here.
    AListBl bread = borsch;
    bread.Naim_Bl = QStringLiteral("Хлеб");
    bread.Porciy = 0;
    bread.Cena = 0;
    AListBl hidden = borsch;
    hidden.Naim_Bl = QStringLiteral("Солянка");
    // Solyanka is the only dish unmarked here. Drinks holds just a copy of it, so that marked type
    // has no marked dish.
    hidden.Blud_Isp = false;
    soups.Bludi = {borsch, hidden, bread};
    AListTip drinks;
    drinks.Tip_Isp = true;
    drinks.Naim_Tip = QStringLiteral("Напитки");
    drinks.Bludi = {hidden};
    AListTip desserts;
    desserts.Tip_Isp = false;
    desserts.Naim_Tip = QStringLiteral("Десерты");
    // Desserts holds a marked dish under an unmarked type, so the dish must still be left out.
    desserts.Bludi = {borsch};
    data.catalogue.editTipList() = {soups, drinks, desserts};
}

} // namespace

void TestDocumentsReq::simpleMenuRules()
{
    AppData data;
    setUpMenu(data);
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    const DocumentOutcome out = makeSimpleMenuWord(session, data, texts, UserLocale::comma(), kToday);
    QVERIFY(out.produced());
    QCOMPARE(session.title, QStringLiteral("Простое меню"));
    // Two marked types and two marked dishes, + 2.
    QCOMPARE(session.plannedSteps, 6);
    QCOMPARE(session.steps, 6);

    const docx::Body body = session.body();
    QVERIFY(body.ok);
    QCOMPARE(body.marginLeft, 60.0);
    // A borderless heading table with company and date, then the menu table; the menu heading text
    // sits in a paragraph between them.
    QCOMPARE(body.tables.size(), 2);
    const docx::Table& head = body.tables.at(0);
    QCOMPARE(head.text(0, 0), QStringLiteral("ООО «Небо»"));
    QCOMPARE(head.text(0, 1), QStringLiteral("14 декабря 2026 года"));
    QCOMPARE(head.rows.at(0).cells.at(1).paras.first().align, QStringLiteral("right"));
    QVERIFY(body.paragraphTexts().contains(data.cfg.HeadMenu));

    const docx::Table& menu = body.tables.at(1);
    QVERIFY(menu.borders);
    // Portion, name and price columns. The name column takes most of the width.
    QCOMPARE(menu.grid, (QList<double>{90, 335, 90}));
    QStringList rows;
    // Each row becomes "col1|col2|col3" for one comparison in order.
    for (int r = 0; r < menu.rows.size(); ++r)
        rows << QStringLiteral("%1|%2|%3").arg(menu.text(r, 0), menu.text(r, 1), menu.text(r, 2));
    // The type without marked dishes keeps its row; portion 0 leaves its cell empty; price 0 is
    // written.
    QCOMPARE(rows, (QStringList{QStringLiteral("ВЫХОД|НАИМЕНОВАНИЕ|ЦЕНА"), QStringLiteral("|Супы|"),
                                QStringLiteral("250,5 г|Борщ|180.46"), QStringLiteral("|Хлеб|0.00"),
                                QStringLiteral("|Напитки|")}));
    // Type rows are bold and dish rows regular; dish names are left-aligned.
    QVERIFY(menu.rows.at(1).cells.at(1).paras.first().firstRun().bold);
    QVERIFY(!menu.rows.at(2).cells.at(1).paras.first().firstRun().bold);
    QCOMPARE(menu.rows.at(2).cells.at(1).paras.first().align, QStringLiteral("left"));

    // The first and third signature lines; the empty second post writes nothing.
    const QStringList paras = body.paragraphTexts();
    QVERIFY(paras.contains(QStringLiteral("Директор  Петров П.______________")));
    QVERIFY(paras.contains(QStringLiteral("Шеф-повар  Сидоров С.______________")));
    // Exactly two underline paragraphs, so the cleared second post adds no line, not even an empty
    // one.
    QCOMPARE(paras.filter(QStringLiteral("______________")).size(), 2);
}

void TestDocumentsReq::simpleMenuNothingMarked()
{
    // A fresh AppData with no types in the catalogue gives NothingMarked.
    AppData data;
    const FixedTexts texts = russianTexts();
    RecordingSession session;
    QCOMPARE(makeSimpleMenuWord(session, data, texts, UserLocale::comma(), kToday).notProduced,
             NotProduced::NothingMarked);
    // An unmarked type is not enough either, even with a dish in it.
    AListTip tip;
    tip.Naim_Tip = QStringLiteral("Супы");
    tip.Tip_Isp = false;
    AListBl dish;
    dish.Naim_Bl = QStringLiteral("Борщ");
    tip.Bludi = {dish};
    data.catalogue.editTipList() = {tip};
    QCOMPARE(makeSimpleMenuWord(session, data, texts, UserLocale::comma(), kToday).notProduced,
             NotProduced::NothingMarked);
    // Neither refusal started the word processor.
    QCOMPARE(session.started, 0);

    // A marked type without marked dishes still makes a menu with its type row.
    data.catalogue.editTipList()[0].Tip_Isp = true;
    data.catalogue.editTipList()[0].Bludi[0].Blud_Isp = false;
    QVERIFY(makeSimpleMenuWord(session, data, texts, UserLocale::comma(), kToday).produced());
    // Two rows: the header and the type row, with no dish rows.
    QCOMPARE(session.body().tables.at(1).rows.size(), 2);
}

void TestDocumentsReq::simpleMenuSpreadsheet()
{
    AppData data;
    setUpMenu(data);
    // The font name shows up in the dish cells checked below.
    data.cfg.ReportFontName = QStringLiteral("Arial");
    const FixedTexts texts = russianTexts();
    ScriptedUi ui;
    FixedClock clock;
    OutputPort port;
    // The office layer gets the same data, texts and scripted UI, so the workbook it builds can be
    // read through activeSheet afterwards.
    Office office(OfficeEnv{data, ui, texts, clock, port});
    KeepingSheetSession session(office);
    const DocumentOutcome out = makeSimpleMenuExcel(session, data, texts, UserLocale::comma(), kToday);
    QVERIFY(out.produced());
    // Two marked dishes, + 2; the steps go by every dish of the written type, then the gauge is full.
    QCOMPARE(session.planned, 4);
    QCOMPARE(session.steps, 1 + 3);
    QCOMPARE(session.lastSet, 100);
    QCOMPARE(session.finished, 1);

    // The sheet stays readable after the run because KeepingSheetSession leaves the workbook
    // active.
    const Worksheet& sheet = office.activeSheet();
    QCOMPARE(sheet.cell(1, 2)->text, QStringLiteral("ООО «Небо»"));
    QCOMPARE(sheet.cell(1, 4)->text, QStringLiteral("14 декабря 2026 года"));
    QCOMPARE(sheet.cell(1, 4)->format.horizontal, xl::Right);
    QCOMPARE(sheet.cell(3, 3)->text, data.cfg.HeadMenu);
    QCOMPARE(sheet.cell(3, 3)->format.fontSize, 20.0);
    // Column A is narrow and left empty. B holds the portion, C the name and D the price.
    QCOMPARE(sheet.columnWidth(1), 1.0);
    QCOMPARE(sheet.columnWidth(2), 12.0);
    QCOMPARE(sheet.columnWidth(3), 60.0);
    QCOMPARE(sheet.columnWidth(4), 12.0);
    // The type without marked dishes is left out; portion 0 is written, price 0 is not.
    QCOMPARE(sheetRow(sheet, 5), QStringLiteral("ВЫХОД|НАИМЕНОВАНИЕ|ЦЕНА"));
    QCOMPARE(sheetRow(sheet, 6), QStringLiteral("|Супы|"));
    QCOMPARE(sheetRow(sheet, 7), QStringLiteral("250,5 г|Борщ|180.46"));
    QCOMPARE(sheetRow(sheet, 8), QStringLiteral("0 г|Хлеб|"));
    QCOMPARE(sheetRow(sheet, 9), QStringLiteral("||"));
    // A price is a number showing its two decimals; borders are hairlines.
    QVERIFY(sheet.cell(7, 4)->isNumber);
    QCOMPARE(sheet.cell(7, 4)->format.numberFormat, QStringLiteral("0.00"));
    QCOMPARE(sheet.cell(6, 2)->format.left, xl::Hairline);
    QCOMPARE(sheet.cell(7, 3)->format.fontName, QStringLiteral("Arial"));
    QVERIFY(sheet.cell(7, 3)->format.wrap);
    QVERIFY(sheet.cell(6, 3)->format.bold);
    // Posts 1 and 3, each two rows further down.
    QCOMPARE(sheet.cell(10, 2)->text, QStringLiteral("Директор  Петров П.______________"));
    // Row 11 stays empty. The cleared second post takes no rows, so the third post lands at 12
    // rather than further down.
    QVERIFY(!sheet.cell(11, 2) || sheet.cell(11, 2)->text.isEmpty());
    QCOMPARE(sheet.cell(12, 2)->text, QStringLiteral("Шеф-повар  Сидоров С.______________"));
    // finishWorkbook gets the last written row, that of the third signature.
    QCOMPARE(session.lastRow, 12);

    // Marked types without a marked dish: no spreadsheet, not even started.
    for (AListTip& tip : data.catalogue.editTipList())
        for (AListBl& bl : tip.Bludi)
            bl.Blud_Isp = false;
    // A fresh session on the same office. Its planned count stays -1 because the run stops before
    // planning.
    KeepingSheetSession none(office);
    QCOMPARE(makeSimpleMenuExcel(none, data, texts, UserLocale::comma(), kToday).notProduced,
             NotProduced::NothingMarked);
    QCOMPARE(none.planned, -1);
}

void TestDocumentsReq::throughTheOfficeLayer()
{
    // The window's way: the office layer keeps the document in the documents folder and hands it
    // to the desktop; the gauge ends full.
    QTemporaryDir dir;
    AppData data;
    setUpRequisition(data);
    data.setProgramDir(dir.path());
    // With ShowOnScreen on, the office layer passes the finished file to the UI. ScriptedUi
    // records the path in opened instead of showing it.
    data.cfg.ShowOnScreen = true;
    const FixedTexts texts = russianTexts();
    ScriptedUi ui;
    FixedClock clock;
    OutputPort port;
    Office office(OfficeEnv{data, ui, texts, clock, port});
    // Unlike RecordingSession, this session hands the document to the office layer, which writes
    // it to disk.
    OfficeWordSession session(office, texts);
    QVERIFY(makeRequisitionWord(session, data, order(), texts, UserLocale::comma(), kToday).produced());
    QCOMPARE(ui.opened.size(), 1);
    QVERIFY(ui.opened.first().startsWith(office.documentsDir()));
    QVERIFY(ui.opened.first().endsWith(QStringLiteral(".docx")));
    // The gauge reaches 100 once the office layer has finished; qRound allows for floating-point
    // progress.
    QCOMPARE(qRound(office.progress()), 100);
    QFile file(ui.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads the file actually written to disk, rather than the in-memory document, to confirm it
    // holds the requisition.
    const docx::Body body = docx::read(file.readAll());
    QCOMPARE(body.paras.first().text(), QStringLiteral("Меню-Требование № 17 - 14 декабря 2026 года"));
}

void TestDocumentsReq::openInLibreOffice()
{
    // What an office suite makes of our files: it converts them without a repair, and lays the
    // requisition out on as many pages as our layout does.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test is skipped, not failed, on machines without the office suite on the PATH.
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir;
    const FixedTexts texts = russianTexts();

    AppData req;
    setUpRequisition(req);
    // Every optional part is turned on so that all the tables and paragraphs are converted.
    req.cfg.UseExtraPrintData = true;
    req.cfg.PrepayOn = true;
    req.cfg.ComposedByOn = true;
    req.cfg.MtEndTextOn = true;
    req.current.setCurSkidka(5);
    // Adds 40 long-named lines to the two from setUpRequisition so the requisition runs over
    // several pages. Prices run from 10,5 to 49,5 and quantities cycle 1 to 5.
    for (int i = 0; i < 40; ++i)
        req.current.editCurMty().Bluda << line(QStringLiteral("Блюдо номер %1 с длинным названием").arg(i + 1),
                                               10.5 + i, i % 5 + 1);
    RecordingSession reqSession;
    QVERIFY(makeRequisitionWord(reqSession, req,
                                order(QStringLiteral(" 9:30"), 3, QStringLiteral("Зал"), QStringLiteral("Юбилей")),
                                texts, UserLocale::comma(), kToday)
                .produced());
    QString error;
    const QString reqPath = dir.filePath(QStringLiteral("requisition.docx"));
    // saveNative writes the document as a file the suite can open; the error text becomes the
    // failure message.
    QVERIFY2(reqSession.document->saveNative(reqPath, &error), qPrintable(error));

    AppData menu;
    setUpMenu(menu);
    RecordingSession menuSession;
    QVERIFY(makeSimpleMenuWord(menuSession, menu, texts, UserLocale::comma(), kToday).produced());
    const QString menuPath = dir.filePath(QStringLiteral("menu.docx"));
    QVERIFY2(menuSession.document->saveNative(menuPath, &error), qPrintable(error));

    ScriptedUi ui;
    FixedClock clock;
    OutputPort port;
    // The office layer is built on the menu data, so makeSimpleMenuExcel fills the workbook that
    // is saved below.
    Office office(OfficeEnv{menu, ui, texts, clock, port});
    KeepingSheetSession sheetSession(office);
    QVERIFY(makeSimpleMenuExcel(sheetSession, menu, texts, UserLocale::comma(), kToday).produced());
    const QString sheetPath = dir.filePath(QStringLiteral("menu-sheet.xlsx"));
    QVERIFY2(office.activeWorkbook().saveNative(sheetPath, &error), qPrintable(error));

    QProcess lo;
    lo.setWorkingDirectory(dir.path());
    // A separate user profile inside the temporary directory keeps the headless conversion apart
    // from any profile already on the machine. All three files are converted in one run.
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), dir.path(), reqPath, menuPath, sheetPath});
    // Up to four minutes for the suite to start and convert all three files.
    QVERIFY(lo.waitForFinished(240000));
    QCOMPARE(lo.exitCode(), 0);
    // Counts page objects in a PDF read as Latin-1 bytes. The [^s] keeps "/Pages" tree nodes out
    // of the count. A missing PDF gives -1, which fails every comparison below.
    const auto pages = [&](const QString& name) {
        QFile pdf(dir.filePath(name));
        if (!pdf.open(QIODevice::ReadOnly))
            return -1;
        return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };
    // The suite's page count must match what our own layout computed for the long requisition.
    QCOMPARE(pages(QStringLiteral("requisition.pdf")), reqSession.document->pageCount());
    QCOMPARE(pages(QStringLiteral("menu.pdf")), 1);
    // The sheet's page count is not fixed: at least one page shows the conversion produced output.
    QVERIFY(pages(QStringLiteral("menu-sheet.pdf")) >= 1);
}

// Generates main, which runs every private slot of TestDocumentsReq in turn.
QTEST_MAIN(TestDocumentsReq)
#include "tst_documents_req.moc"
