// The requisition as a spreadsheet: the rows it writes under each condition, read back from the
// saved XLSX, and the command around it (progress, finish, remembered place and note).

#include "data/appdata.h"
#include "lang/languages.h"
#include "output/documents/requisitionxls.h"
#include "output/office/office.h"
#include "output/sheet/workbook.h"
#include "output/sheet/worksheet.h"
#include "requisitions/requisitiontexts.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"
#include "support/testlines.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;
using namespace Qt::StringLiterals;
using pavrel::test::XlsxCell;
using pavrel::test::XlsxSheet;

namespace {

// An OutputPort that records every status text, every progress value and the number of progress
// starts, so the command tests can check what the user would see.
class RecordingPort : public OutputPort
{
public:
    QStringList status;
    QList<int> gauge;
    int starts = 0;
    void setStatusText(const QString& text) override { status.append(text); }
    void progressStart() override { ++starts; }
    void progressValue(int percent) override { gauge.append(percent); }
};

using sample::line;

// A cell as the spreadsheet shows it in a comma locale: numbers with their format's decimals.
QString cellText(const XlsxSheet& s, const QString& ref)
{
    // Like the point version, but number cells in "General" format are returned raw, and the point
    // becomes a comma for the comma locale: "250.5" with format "0.00" reads "250,50".
    const XlsxCell c = s.cells.value(ref);
    if (!c.isNumber || c.style.numberFormat == QLatin1String("General"))
        return c.text;
    const qsizetype point = c.style.numberFormat.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(c.style.numberFormat.size() - point - 1);
    return QString::number(c.text.toDouble(), 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Writes the requisition spreadsheet under different settings, saves it as XLSX and checks the
// read-back cells, styles, merges and print setup, plus the command that wraps the writing.
class TestRequisitionXls : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    AppData m_data;
    FixedTexts m_texts;
    FixedClock m_clock;
    UserLocale m_locale = UserLocale::comma();
    // The date, time, guests, place and note the sheet prints when the extra print data are on;
    // init resets it.
    OrderDetails m_order;
    // Only build() sets it, and only when a workbook is made; otherwise it keeps the previous
    // value.
    int m_pages = 0; // of the last workbook built, in our own layout

    // The requisition written, saved as XLSX and read back.
    XlsxSheet build(RequisitionSheetResult* result = nullptr)
    {
        RequisitionSheetResult made;
        const std::shared_ptr<Workbook> book =
            requisitionWorkbook(RequisitionSheetInput{m_data, m_texts, m_locale, m_clock, m_order}, &made);
        if (result)
            *result = made;
        if (!book)
            return {};
        m_pages = book->pageCount();
        const QString path = QDir(m_dir->path()).filePath(QStringLiteral("mt.xlsx"));
        QFile::remove(path);
        QString error;
        if (!book->saveNative(path, &error))
            qWarning("not saved: %s", qPrintable(error));
        return pavrel::test::readXlsx(path, &error).value_or(XlsxSheet{});
    }

    // The row whose column D reads `label`, or 0.
    static int rowOf(const XlsxSheet& s, const QString& label, const QString& column = QStringLiteral("D"))
    {
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it)
            if (it.key().startsWith(column) && it->text == label)
                return it.key().mid(column.size()).toInt();
        return 0;
    }

private slots:
    // The two lines give amounts of 120 x 3 = 360 and 250.5 x 2 = 501. Discount and prepayment
    // start off, so each test switches on only what it checks.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_data = AppData();
        m_data.setProgramDir(m_dir->path());
        m_data.cfg.ReportFontName = QStringLiteral("Liberation Sans");
        m_data.cfg.NextMtyId = 17;
        m_data.cfg.ComposedByName = QStringLiteral("Смирнова О.Н.");
        m_data.cfg.EstName = QStringLiteral("Бар \"Небо\"");
        m_data.cfg.MtEndText = QStringLiteral("Спасибо!");
        m_data.cfg.PrepayOn = false;
        m_data.current.setCurSkidka(0);
        m_data.current.editCurLines() = {line(QStringLiteral("Салат"), 120, 3), line(QStringLiteral("Уха"), 250.5, 2)};
        // The documents look up their labels by these line numbers.
        m_texts.lines = {{16, QStringLiteral("Количество")},
                         {18, QStringLiteral("№ п/п")},
                         {61, QStringLiteral("Скидка")},
                         {62, QStringLiteral("Итого")},
                         {276, QStringLiteral("года")},
                         {597, QStringLiteral("Меню-Требование")},
                         {653, QStringLiteral("Дата и время")},
                         {654, QStringLiteral("Кол. человек")},
                         {663, QStringLiteral("Подпись / расшифровка подписи")},
                         {666, QStringLiteral("Наименование единицы")},
                         {667, QStringLiteral("Цена за единицу")},
                         {668, QStringLiteral("Общая цена")},
                         {669, QStringLiteral("Предоплата")},
                         {670, QStringLiteral("Остаток")},
                         {671, QStringLiteral("Составил")},
                         {672, QStringLiteral("Заказчик")}};
        m_order = OrderDetails{.date = QStringLiteral("20.12.2026"), .time = QStringLiteral("18:30"), .guests = 25};
    }

    void wholeDocument()
    {
        m_data.current.setCurSkidka(10);
        m_data.cfg.PrepayOn = true;
        m_data.cfg.PrepayPercent = false;
        m_data.cfg.PrepayValue = 100;
        RequisitionSheetResult made;
        const XlsxSheet s = build(&made);
        QCOMPARE(made.outcome, RequisitionSheetOutcome::Made);

        const QString title = QStringLiteral("Меню-Требование № 17 - 14 декабря 2026 года");
        QCOMPARE(made.title, title);
        QCOMPARE(cellText(s, u"B1"_s), title);
        QVERIFY(s.merges.contains(QStringLiteral("B1:F1")));
        QCOMPARE(s.cells.value(u"B1"_s).style.fontSize, 14.0);
        QVERIFY(s.cells.value(u"B1"_s).style.bold);
        // "Предоплата" in bold needs 17 characters: D takes four from the names.
        const QList<double> widths{5, 4, 33, 17, 13, 13};
        QCOMPARE(s.columnWidths.keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
        for (int c = 1; c <= 6; ++c)
            QVERIFY2(qAbs(s.columnWidths.value(c) - widths.at(c - 1)) < 0.01, qPrintable(QString::number(c)));

        // Header: quantity before price, bordered, bold.
        QCOMPARE((QStringList{cellText(s, u"B3"_s), cellText(s, u"C3"_s), cellText(s, u"D3"_s), cellText(s, u"E3"_s),
                              cellText(s, u"F3"_s)}),
                 (QStringList{u"№ п/п"_s, u"Наименование единицы"_s, u"Количество"_s, u"Цена за единицу"_s,
                              u"Общая цена"_s}));
        // Checks only the first and last header cells.
        for (const QString& ref : {u"B3"_s, u"F3"_s}) {
            const XlsxCell c = s.cells.value(ref);
            QVERIFY(c.style.bold);
            QCOMPARE(c.style.horizontal, QStringLiteral("center"));
            QCOMPARE(c.style.top, QStringLiteral("hair"));
            QCOMPARE(c.style.fontName, QStringLiteral("Liberation Sans"));
        }

        // Lines: number, name, quantity, price and amount, the last three numbers a sum counts.
        QCOMPARE((QStringList{cellText(s, u"B5"_s), cellText(s, u"C5"_s), cellText(s, u"D5"_s), cellText(s, u"E5"_s),
                              cellText(s, u"F5"_s)}),
                 (QStringList{u"2"_s, u"Уха"_s, u"2"_s, u"250,50"_s, u"501,00"_s}));
        for (const QString& ref : {u"D5"_s, u"E5"_s, u"F5"_s})
            QVERIFY2(s.cells.value(ref).isNumber, qPrintable(ref));
        // The cell stores the bare number "250.5"; the trailing zero comes from the "0.00" format
        // and the comma from cellText.
        QCOMPARE(s.cells.value(u"E5"_s).text, u"250.5"_s);
        QCOMPARE(s.cells.value(u"D5"_s).style.numberFormat, QStringLiteral("0"));
        QCOMPARE(s.cells.value(u"E5"_s).style.numberFormat, QStringLiteral("0.00"));
        QCOMPARE(s.cells.value(u"C4"_s).style.horizontal, QStringLiteral("left"));
        QCOMPARE(s.cells.value(u"C4"_s).style.left, QStringLiteral("hair"));
        QVERIFY(!s.cells.value(u"C4"_s).style.bold);

        // The blank row is bordered from D to F only.
        QCOMPARE(cellText(s, u"D6"_s), QString());
        QCOMPARE(s.cells.value(u"F6"_s).style.bottom, QStringLiteral("hair"));
        QVERIFY(!s.cells.contains(u"C6"_s));

        // 360 + 501 = 861; 10 % is 86,10; 774,90 left; 100 paid ahead.
        QCOMPARE((QStringList{cellText(s, u"D7"_s), cellText(s, u"E7"_s), cellText(s, u"F7"_s)}),
                 (QStringList{u"Скидка "_s, u"10%"_s, u"86,10"_s}));
        QVERIFY(s.cells.value(u"F7"_s).isNumber);
        // E8 holds the count of all quantities: 3 + 2 = 5.
        QCOMPARE((QStringList{cellText(s, u"D8"_s), cellText(s, u"E8"_s), cellText(s, u"F8"_s)}),
                 (QStringList{u"Итого"_s, u"5"_s, u"774,90"_s}));
        QCOMPARE(s.cells.value(u"D8"_s).style.fontSize, 11.0);
        // A fixed prepayment leaves E9 empty; only a percent prepayment prints its rate there.
        QCOMPARE((QStringList{cellText(s, u"D9"_s), cellText(s, u"E9"_s), cellText(s, u"F9"_s)}),
                 (QStringList{u"Предоплата"_s, u""_s, u"100,00"_s}));
        QCOMPARE((QStringList{cellText(s, u"D10"_s), cellText(s, u"F10"_s)}), (QStringList{u"Остаток"_s, u"674,90"_s}));
        QCOMPARE(s.cells.value(u"E10"_s).style.right, QStringLiteral("hair"));

        // Two free rows, then the signatures from row 13, the closing lines after them.
        QCOMPARE(cellText(s, u"C13"_s), QStringLiteral("Составил:"));
        QCOMPARE(s.cells.value(u"C13"_s).style.horizontal, QStringLiteral("right"));
        // 14 underscores for the signature come before the name.
        QCOMPARE(cellText(s, u"D13"_s), QString(14, u'_') + QStringLiteral("Смирнова О.Н."));
        QCOMPARE(cellText(s, u"D14"_s), QStringLiteral("Подпись / расшифровка подписи"));
        QCOMPARE(s.cells.value(u"D14"_s).style.fontSize, 8.0);
        QCOMPARE(cellText(s, u"C17"_s), QStringLiteral("Заказчик:"));
        QCOMPARE(cellText(s, u"D17"_s), QString(42, u'_'));
        QCOMPARE(cellText(s, u"D18"_s), QStringLiteral("Подпись / расшифровка подписи"));
        for (const char* merge : {"D13:F13", "D14:F14", "D17:F17", "D18:F18"})
            QVERIFY2(s.merges.contains(QLatin1String(merge)), merge);
        QCOMPARE(cellText(s, u"A20"_s), QStringLiteral("Спасибо!"));
        QVERIFY(!s.cells.value(u"A20"_s).style.wrap);
        QCOMPARE(cellText(s, u"E21"_s), QStringLiteral("Бар \"Небо\""));
        QCOMPARE(s.cells.value(u"E21"_s).style.horizontal, QStringLiteral("center"));
        QCOMPARE(made.lastRow, 21);
        // With every optional row written, the steps taken equal the steps planned beforehand.
        QCOMPARE(made.steps, requisitionSheetSteps(m_data));

        // One page wide: the long signature line does not add a page of its own.
        QCOMPARE(s.printArea, u"A1:F21"_s);
        QCOMPARE(m_pages, 1);

        // The margins that finishing gives a workbook.
        QCOMPARE(s.marginTop, 71.0);
        QCOMPARE(s.marginBottom, 71.0);
        QCOMPARE(s.marginRight, 12.0);
    }

    // The office suite opens the workbook as it is (no repair) and prints it on one page.
    void opensInLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        m_data.cfg.UseExtraPrintData = true;
        m_data.current.setCurSkidka(5);
        m_data.cfg.PrepayOn = true;
        m_order.place = u"Зал"_s;
        const std::shared_ptr<Workbook> book =
            requisitionWorkbook(RequisitionSheetInput{m_data, m_texts, m_locale, m_clock, m_order});
        QVERIFY(book);
        const QDir dir(m_dir->path());
        QVERIFY(book->saveNative(dir.filePath(u"mt.xlsx"_s), nullptr));
        QProcess office;
        office.setWorkingDirectory(dir.path());
        office.start(soffice, {u"-env:UserInstallation=file://"_s + dir.filePath(u"profile"_s), u"--headless"_s,
                               u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, dir.path(), dir.filePath(u"mt.xlsx"_s)});
        // Allows up to 180000 ms (three minutes) for the conversion.
        QVERIFY(office.waitForFinished(180000));
        QFile pdf(dir.filePath(u"mt.pdf"_s));
        // When the conversion fails there is no PDF, and the message shows the office's error
        // output.
        QVERIFY2(pdf.open(QIODevice::ReadOnly), office.readAllStandardError().constData());
        // "[^s]" keeps the "/Pages" tree node out of the count, so only page objects are counted.
        static const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
        QCOMPARE(QString::fromLatin1(pdf.readAll()).count(page), 1);
    }

    // The header sits at row 3 without the extra data, at 4 with the date line only, and at 5 when
    // a place or note adds a row; a place of blanks only counts as none.
    void headerRow_data()
    {
        QTest::addColumn<bool>("extra");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("header");
        QTest::newRow("no details") << false << u"Зал"_s << u""_s << 3;
        QTest::newRow("details without place and note") << true << u""_s << u""_s << 4;
        QTest::newRow("blanks only are no place") << true << u"   "_s << u""_s << 4;
        QTest::newRow("a place") << true << u"Зал"_s << u""_s << 5;
        QTest::newRow("a note") << true << u""_s << u"VIP"_s << 5;
    }
    void headerRow()
    {
        QFETCH(bool, extra);
        QFETCH(QString, place);
        QFETCH(QString, note);
        QFETCH(int, header);
        m_data.cfg.UseExtraPrintData = extra;
        m_order.place = place;
        m_order.note = note;
        const XlsxSheet s = build();
        // The header is found by its "№ п/п" cell in column B.
        QCOMPARE(rowOf(s, QStringLiteral("№ п/п"), QStringLiteral("B")), header);
        // The first line comes right under the header in every case.
        QCOMPARE(cellText(s, QStringLiteral("C%1").arg(header + 1)), QStringLiteral("Салат"));
        QCOMPARE(cellText(s, u"C3"_s).startsWith(u"Дата и время: "_s), extra);
        if (header == 5) {
            QCOMPARE(cellText(s, u"C4"_s), place);
            QCOMPARE(cellText(s, u"D4"_s), note);
            QVERIFY(s.merges.contains(QStringLiteral("D4:F4")));
        }
    }

    // Date and time are separated by two blanks. A one-digit hour gets a leading zero. A time of
    // blanks only is dropped. No guests leaves D3 empty and unmerged.
    void orderDetails_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("people");
        const QString date = u"20.12.2026"_s;
        QTest::newRow("date and time") << date << u"18:30"_s << 25 << u"Дата и время: 20.12.2026  18:30"_s
                                       << u"Кол. человек: 25"_s;
        QTest::newRow("empty time") << date << u"  :  "_s << 1 << u"Дата и время: 20.12.2026"_s << u"Кол. человек: 1"_s;
        QTest::newRow("one-digit hour") << date << u" 9:05"_s << 3 << u"Дата и время: 20.12.2026  09:05"_s
                                        << u"Кол. человек: 3"_s;
        QTest::newRow("no guests") << date << u"12:00"_s << 0 << u"Дата и время: 20.12.2026  12:00"_s << u""_s;
        // An emptied date field shows only its blanks and dots; none of them is printed.
        QTest::newRow("date field cleared")
            << u"  .  .    "_s << u"  :  "_s << 1 << u"Дата и время: "_s << u"Кол. человек: 1"_s;
    }
    void orderDetails()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, guests);
        QFETCH(QString, when);
        QFETCH(QString, people);
        m_data.cfg.UseExtraPrintData = true;
        m_order.date = date;
        m_order.time = time;
        m_order.guests = guests;
        const XlsxSheet s = build();
        QCOMPARE(cellText(s, u"C3"_s), when);
        QVERIFY(s.cells.value(u"C3"_s).style.bold);
        QCOMPARE(s.cells.value(u"C3"_s).style.fontSize, 12.0);
        QCOMPARE(cellText(s, u"D3"_s), people);
        QCOMPARE(s.merges.contains(QStringLiteral("D3:F3")), guests > 0);
    }

    // With no discount there is no discount row, so the total comes right after the blank row: 360
    // + 501 = 861.
    void totalFollowsTheBlankRowWithoutDiscount()
    {
        const XlsxSheet s = build();
        QCOMPARE(rowOf(s, QStringLiteral("Скидка ")), 0);
        QCOMPARE(rowOf(s, QStringLiteral("Итого")), 7); // lines 4 and 5, blank row 6
        QCOMPARE(cellText(s, u"F7"_s), QStringLiteral("861,00"));
    }

    // One line of 1000 x 2 makes a total of 2000. 30 % gives 600 and leaves 1400; a fixed 500
    // leaves 1500. A fixed amount equal to or above the total writes neither row.
    void prepayment_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("prepay"); // E and F of the prepayment row; empty: no rows
        QTest::addColumn<QString>("remainder");
        QTest::newRow("off") << false << true << 30 << QStringList() << u""_s;
        QTest::newRow("percent 30 on 2000")
            << true << true << 30 << QStringList{u"30 %"_s, u"600,00"_s} << u"1400,00"_s;
        QTest::newRow("fixed below the total")
            << true << false << 500 << QStringList{u""_s, u"500,00"_s} << u"1500,00"_s;
        QTest::newRow("fixed equal to the total") << true << false << 2000 << QStringList() << u""_s;
        QTest::newRow("fixed above the total") << true << false << 5000 << QStringList() << u""_s;
    }
    void prepayment()
    {
        QFETCH(bool, on);
        QFETCH(bool, percent);
        QFETCH(int, value);
        QFETCH(QStringList, prepay);
        QFETCH(QString, remainder);
        m_data.current.editCurLines() = {line(QStringLiteral("Банкет"), 1000, 2)};
        m_data.cfg.PrepayOn = on;
        m_data.cfg.PrepayPercent = percent;
        m_data.cfg.PrepayValue = value;
        RequisitionSheetResult made;
        const XlsxSheet s = build(&made);
        const int total = rowOf(s, QStringLiteral("Итого"));
        // With one line, the line is at 4, the blank row at 5 and the total at 6.
        QCOMPARE(total, 6);
        QCOMPARE(cellText(s, u"F6"_s), QStringLiteral("2000,00"));
        const int row = rowOf(s, QStringLiteral("Предоплата"));
        if (prepay.isEmpty()) {
            QCOMPARE(row, 0);
            QCOMPARE(rowOf(s, QStringLiteral("Остаток")), 0);
            // With no prepayment rows the signatures start three rows after the total (6 + 3 = 9);
            // the two extra rows push them to 11.
            QCOMPARE(rowOf(s, QStringLiteral("Составил:"), QStringLiteral("C")), 9);
        } else {
            QCOMPARE(row, 7);
            QCOMPARE((QStringList{cellText(s, u"E7"_s), cellText(s, u"F7"_s)}), prepay);
            QCOMPARE(rowOf(s, QStringLiteral("Остаток")), 8);
            QCOMPARE(cellText(s, u"F8"_s), remainder);
            QVERIFY(s.cells.value(u"F7"_s).isNumber);
            QVERIFY(s.cells.value(u"F8"_s).isNumber);
            QCOMPARE(s.cells.value(u"E8"_s).style.bottom, QStringLiteral("hair"));
            QCOMPARE(rowOf(s, QStringLiteral("Составил:"), QStringLiteral("C")), 11);
        }
        // The steps planned count the prepayment rows whenever it is on; those taken, when written.
        QCOMPARE(requisitionSheetSteps(m_data), 1 + 4 + (on ? 2 : 0));
        // For a fixed amount of 2000 or more, 7 steps are planned but only 5 taken, because the
        // rows are never written.
        QCOMPARE(made.steps, 1 + 4 + (prepay.isEmpty() ? 0 : 2));
    }

    // 19.99 x 7 = 139.93. 15 % of that is 20.9895, rounded to 20.99, so 139.93 - 20.99 = 118.94.
    void moneyIsExactToTheCent_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("discountText");
        QTest::addColumn<QString>("total");
        QTest::newRow("tenths that do not add up in binary") << QList<double>{0.1, 0.2} << QList<int>{1, 1} << 0
                                                             << QStringList{u"0,10"_s, u"0,20"_s} << u""_s << u"0,30"_s;
        QTest::newRow("thirds of a price")
            << QList<double>{33.33} << QList<int>{3} << 0 << QStringList{u"99,99"_s} << u""_s << u"99,99"_s;
        // 1,005 shows as 1,01 and the total adds what is shown: 3 x 1,01.
        QTest::newRow("half a cent rounds up") << QList<double>{1.005, 1.005, 1.005} << QList<int>{1, 1, 1} << 0
                                               << QStringList{u"1,01"_s, u"1,01"_s, u"1,01"_s} << u""_s << u"3,03"_s;
        QTest::newRow("discount rounded to the cent")
            << QList<double>{19.99} << QList<int>{7} << 15 << QStringList{u"139,93"_s} << u"20,99"_s << u"118,94"_s;
    }
    // Reads one amount per line from F4 down. With no discount rowOf gives 0, and F0 reads empty,
    // as the expected value asks.
    void moneyIsExactToTheCent()
    {
        QFETCH(QList<double>, prices);
        QFETCH(QList<int>, quantities);
        QFETCH(int, discount);
        QFETCH(QStringList, amounts);
        QFETCH(QString, discountText);
        QFETCH(QString, total);
        m_data.current.editCurLines().clear();
        for (qsizetype i = 0; i < prices.size(); ++i)
            m_data.current.editCurLines().append(
                line(QStringLiteral("Блюдо %1").arg(i + 1), prices.at(i), quantities.at(i)));
        m_data.current.setCurSkidka(quint8(discount));
        const XlsxSheet s = build();
        QStringList written;
        for (int i = 0; i < amounts.size(); ++i)
            written << cellText(s, QStringLiteral("F%1").arg(4 + i));
        QCOMPARE(written, amounts);
        const int discountRow = rowOf(s, QStringLiteral("Скидка "));
        QCOMPARE(cellText(s, QStringLiteral("F%1").arg(discountRow)), discount ? discountText : QString());
        QCOMPARE(cellText(s, QStringLiteral("F%1").arg(rowOf(s, QStringLiteral("Итого")))), total);
    }

    // Amounts are number cells whose format shows the digits the rounding mode shows, so a sum
    // over the column counts every one of them.
    void amountsAreNumbersShowingTheirDigits_data()
    {
        QTest::addColumn<int>("roundMode");
        QTest::addColumn<QStringList>("prices"); // E4, E5 as shown
        QTest::addColumn<QStringList>("formats");
        QTest::newRow("to the cent") << 1 << QStringList{u"120,00"_s, u"250,50"_s} << QStringList{u"0.00"_s, u"0.00"_s};
        QTest::newRow("to ten cents: whole amounts without decimals")
            << 2 << QStringList{u"120"_s, u"250,50"_s} << QStringList{u"0"_s, u"0.00"_s};
        QTest::newRow("to ten") << 4 << QStringList{u"120"_s, u"250"_s} << QStringList{u"0"_s, u"0"_s};
    }
    void amountsAreNumbersShowingTheirDigits()
    {
        QFETCH(int, roundMode);
        QFETCH(QStringList, prices);
        QFETCH(QStringList, formats);
        m_data.cfg.RoundMode = roundMode;
        m_data.current.setCurSkidka(10);
        m_data.cfg.PrepayOn = true;
        m_data.cfg.PrepayPercent = true;
        m_data.cfg.PrepayValue = 15;
        const XlsxSheet s = build();
        QCOMPARE((QStringList{cellText(s, u"E4"_s), cellText(s, u"E5"_s)}), prices);
        QCOMPARE((QStringList{s.cells.value(u"E4"_s).style.numberFormat, s.cells.value(u"E5"_s).style.numberFormat}),
                 formats);
        // Discount, total, prepayment and remainder fill rows 7 to 10 here, and all of them, like
        // the line amounts, must be number cells.
        for (int row = 4; row <= 10; ++row) {
            if (row == 6)
                continue; // the blank row
            const QString ref = QStringLiteral("F%1").arg(row);
            QVERIFY2(s.cells.value(ref).isNumber, qPrintable(ref + QStringLiteral(": ") + cellText(s, ref)));
        }
    }

    // Adds one row per built-in language for which languageInfo finds an entry.
    void totalLabelsBreakOnlyAtBlanks_data()
    {
        QTest::addColumn<int>("langIndex");
        for (const LanguageInfo& l : builtInLanguages())
            if (languageInfo(l.index))
                QTest::newRow(l.table) << l.index;
    }

    // The labels of the totals (bold 11 pt in column D) must not break inside a word in any
    // language, and the table keeps its width: what D gains, the names give.
    void totalLabelsBreakOnlyAtBlanks()
    {
        // Replaces the fixed texts with the whole table of the language, so each line number looks
        // up that language's label.
        QFETCH(int, langIndex);
        const QStringList table = builtInTable(langIndex);
        m_texts.lines.clear();
        for (int i = 0; i < table.size(); ++i)
            m_texts.lines.insert(i, table.at(i));
        m_data.current.setCurSkidka(5);
        m_data.cfg.PrepayOn = true;
        m_data.cfg.PrepayPercent = true;
        m_data.cfg.PrepayValue = 10;
        const XlsxSheet s = build();
        const double d = s.columnWidths.value(4);
        // However wide D grows, C + D stays at 50 characters.
        QVERIFY(qAbs(s.columnWidths.value(3) + d - 50.0) < 0.1);

        // Measured as LibreOffice shows the program's report font "MS Sans Serif" on Linux: in the
        // wider DejaVu Sans, counted in digits of the sheet's default font (Arial 10).
        QFont bold(QStringLiteral("DejaVu Sans"));
        bold.setPointSizeF(11);
        bold.setBold(true);
        QFont plain(kDefaultFontName);
        plain.setPointSizeF(10);
        // A word fits when its bold width in digits plus one is no more than D: a label 15.5
        // digits wide needs D of at least 16.5.
        const double digit = QFontMetricsF(plain).horizontalAdvance(QLatin1Char('0'));
        for (const int line :
             {requisitiontext::Discount, requisitiontext::Total, testline::kPrepayment, testline::kRemainder})
            for (const QString& word : table.at(line).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(QFontMetricsF(bold).horizontalAdvance(word) / digit + 1 <= d,
                         qPrintable(QStringLiteral("%1 in %2 characters").arg(word).arg(d)));
    }

    // Both switches off drop the signatures, yet the closing text is still written. With no
    // signature rows, the total at 7 is followed by free rows 8 and 9, the text at A10 and the
    // establishment at E11.
    void closingTextWrittenEvenWhenSwitchedOff()
    {
        m_data.cfg.MtEndTextOn = false;
        m_data.cfg.ComposedByOn = false;
        RequisitionSheetResult made;
        const XlsxSheet s = build(&made);
        // Total at 7, two rows left free, then the closing text and the establishment.
        QCOMPARE(rowOf(s, QStringLiteral("Составил:"), QStringLiteral("C")), 0);
        QCOMPARE(cellText(s, u"A10"_s), QStringLiteral("Спасибо!"));
        QCOMPARE(cellText(s, u"E11"_s), QStringLiteral("Бар \"Небо\""));
        QCOMPARE(made.lastRow, 11);
    }

    // Lines fill rows 4 to 37, the blank row is 38 and the total 39. The signatures take rows 42
    // to 47, the closing text row 49 and the establishment row 50.
    void lastRowFollowsTheLines()
    {
        // 34 lines end at row 50.
        m_data.current.editCurLines().clear();
        for (int i = 0; i < 34; ++i)
            m_data.current.editCurLines().append(line(QStringLiteral("Блюдо"), 10, 1));
        RequisitionSheetResult made;
        build(&made);
        QCOMPARE(made.lastRow, 50);
    }

    // Without lines, writing leaves the sheet without a used row, and requisitionWorkbook returns
    // no workbook.
    void emptyRequisitionWritesNothing()
    {
        m_data.current.editCurLines().clear();
        RequisitionSheetResult made;
        Workbook book;
        made = writeRequisitionSheet(book.activeSheet(),
                                     RequisitionSheetInput{m_data, m_texts, m_locale, m_clock, m_order});
        QCOMPARE(made.outcome, RequisitionSheetOutcome::EmptyRequisition);
        QCOMPARE(book.activeSheet().usedRows(), 0);
        QVERIFY(!requisitionWorkbook(RequisitionSheetInput{m_data, m_texts, m_locale, m_clock, m_order}));
    }

    void commandShowsProgressFinishesAndRemembers_data()
    {
        QTest::addColumn<bool>("extra");
        QTest::newRow("with the extra print data") << true;
        QTest::newRow("without") << false;
    }
    // Runs the whole command through an Office with a scripted UI and the recording port, then
    // checks progress, the saved and opened file, and what is remembered.
    void commandShowsProgressFinishesAndRemembers()
    {
        QFETCH(bool, extra);
        ScriptedUi ui;
        RecordingPort port;
        Office office(OfficeEnv{m_data, ui, m_texts, m_clock, port});
        m_data.cfg.UseExtraPrintData = extra;
        m_data.cfg.PrepayOn = true;
        m_data.texts.editMestoList() = {AListss{QStringLiteral("Hall")}};
        // The padded, upper-case place should match the remembered "Hall", so no second place is
        // added.
        m_order.place = QStringLiteral("  HALL ");
        m_order.note = QStringLiteral(" Без лука ");
        m_data.saveState.setModified(false);

        const RequisitionSheetResult made = makeRequisitionSheet(office, m_data, m_texts, m_locale, m_clock, m_order);
        QCOMPARE(made.outcome, RequisitionSheetOutcome::Made);
        QCOMPARE(port.starts, 1);
        QCOMPARE(port.status.value(0), QStringLiteral("L20"));
        QCOMPARE(port.status.value(1), QStringLiteral("L656"));
        // 2 lines + 4 + 2 for the prepayment: every step an eighth of the gauge.
        QCOMPARE(port.gauge, (QList<int>{12, 25, 37, 50, 62, 75, 87, 100}));

        const QString saved = office.lastFinish().savedPath;
        // The file is saved in a folder named "Документы", its name starts with the title, and the
        // UI opens exactly that file.
        QCOMPARE(QFileInfo(saved).dir().dirName(), QStringLiteral("Документы"));
        QVERIFY(QFileInfo(saved).fileName().startsWith(made.title));
        QCOMPARE(ui.opened, QStringList{saved});
        const auto s = pavrel::test::readXlsx(saved);
        QVERIFY(s);
        QCOMPARE(cellText(*s, u"B1"_s), made.title);

        // u"HALL"_s is the remembered u"Hall"_s; the note is new.
        QCOMPARE(m_data.texts.mestoList().size(), 1);
        QCOMPARE(m_data.texts.primList().size(), extra ? 1 : 0);
        if (extra)
            QCOMPARE(m_data.texts.primList().value(0).s, QStringLiteral("Без лука"));
        // Only the new note marks the data modified, and only the extra print data record it.
        QCOMPARE(m_data.saveState.isModified(), extra);
    }

    // An empty requisition stops before any progress, status or message box. A file in the way of
    // the documents folder gives NoSpreadsheet with one notice, opens nothing and remembers no
    // place.
    void commandWithoutLinesOrSpreadsheetDoesNothing()
    {
        ScriptedUi ui;
        RecordingPort port;
        Office office(OfficeEnv{m_data, ui, m_texts, m_clock, port});
        m_data.cfg.UseExtraPrintData = true;
        m_order.place = QStringLiteral("Терраса");

        const auto lines = m_data.current.curLines();
        m_data.current.editCurLines().clear();
        RequisitionSheetResult made = makeRequisitionSheet(office, m_data, m_texts, m_locale, m_clock, m_order);
        QCOMPARE(made.outcome, RequisitionSheetOutcome::EmptyRequisition);
        QVERIFY(port.status.isEmpty());
        QCOMPARE(port.starts, 0);
        QVERIFY(ui.boxes.isEmpty());

        // The documents folder cannot be made: the notice, and nothing written or remembered.
        m_data.current.editCurLines() = lines;
        // A plain file with the folder's name means the folder cannot be made.
        QFile blocker(QDir(m_dir->path()).filePath(QStringLiteral("Документы")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        made = makeRequisitionSheet(office, m_data, m_texts, m_locale, m_clock, m_order);
        QCOMPARE(made.outcome, RequisitionSheetOutcome::NoSpreadsheet);
        QCOMPARE(ui.shownTexts(), QStringList{QStringLiteral("L1066")});
        QVERIFY(ui.opened.isEmpty());
        QVERIFY(m_data.texts.mestoList().isEmpty());
    }
};

QTEST_MAIN(TestRequisitionXls)
#include "tst_requisitionxls.moc"
