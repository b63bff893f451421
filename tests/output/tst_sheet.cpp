// The spreadsheet engine: references, the XLSX it writes (read back from the file), and its pages.

#include "output/sheet/workbook.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <quazip.h>
#include <quazipfile.h>

using namespace pavrel;
using pavrel::test::readXlsx;

namespace {

// Darkest grey level inside a rectangle of the rendered page (points at `scale` pixels each).
int darkest(const QImage& image, QRectF points, double scale)
{
    // The rectangle comes in points; it is scaled to pixels, widened outward to whole pixels, then
    // clipped to the image so a probe reaching past the page edge reads only real pixels. For
    // example, points (10, 10, 2×2) at scale 4 become pixels 40..47 on both axes.
    const QRect r = QRectF(points.topLeft() * scale, points.bottomRight() * scale).toAlignedRect() & image.rect();
    // Starts at white. If the clipped rectangle is empty the loop never runs and 255 comes back,
    // which the tests read as blank.
    int best = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::min(best, qGray(image.pixel(x, y)));
    return best;
}

// Paints one page onto an image of `scale` pixels per point, so the `darkest` probes can check
// where ink landed.
QImage render(const Workbook& book, int page, double scale)
{
    const QSizeF size = book.pageSizePoints(page) * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    // Format_RGB32 images start uninitialised, so the white fill gives the probes a known
    // background that untouched areas read as 255.
    image.fill(Qt::white);
    QPainter p(&image);
    // Scaling the painter first lets paintPage draw in points while the image holds `scale` pixels
    // for each one.
    p.scale(scale, scale);
    book.paintPage(p, page);
    return image;
}

} // namespace

// Each private slot is one QtTest case. The `_data` slots feed rows to the slot of the same name
// without the suffix.
class TestSheet : public QObject
{
    Q_OBJECT

private slots:
    void references_data();
    void references();
    void writesWhatWasAsked();
    void keepsNumbersAndTextsApart();
    void textsOutOfTheOrdinary();
    void failedSaveLeavesTargetAlone();
    void pagesFollowRowsMarginsAndPrintArea();
    void wideSheetsSplitAcross();
    void wrappedTextGrowsItsRow();
    void paintsBordersAndOverflowingText();
    void decimalsAreNumbersShowingTheirDigits_data();
    void decimalsAreNumbersShowingTheirDigits();
    void wrapsAtBlanksOnly();
    void fitsThePageWidthAndRepeatsTitleRows();
    void keepsBlocksWhole();
};

// The rect column lists row1, col1, row2, col2. The rows check that a reversed range is put in
// order, dollar signs are ignored, lower case is accepted, "AA" is column 27, and XFD1048576 is
// the last cell that still parses.
void TestSheet::references_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("rect");
    QTest::newRow("cell") << "A1" << true << QList<int>{1, 1, 1, 1};
    QTest::newRow("lower case") << "b12" << true << QList<int>{12, 2, 12, 2};
    QTest::newRow("range") << "B1:F1" << true << QList<int>{1, 2, 1, 6};
    QTest::newRow("reversed") << "F3:B1" << true << QList<int>{1, 2, 3, 6};
    QTest::newRow("absolute") << "$A$1:$I$40" << true << QList<int>{1, 1, 40, 9};
    QTest::newRow("two letters") << "AA3" << true << QList<int>{3, 27, 3, 27};
    QTest::newRow("last cell") << "XFD1048576" << true << QList<int>{1048576, 16384, 1048576, 16384};
    // One column or one row past XFD1048576 must be refused, as must row 0.
    QTest::newRow("column past the sheet") << "XFE1" << false << QList<int>{};
    QTest::newRow("row past the sheet") << "A1048577" << false << QList<int>{};
    QTest::newRow("row 0") << "A0" << false << QList<int>{};
    QTest::newRow("digits first") << "1A" << false << QList<int>{};
    QTest::newRow("empty") << "" << false << QList<int>{};
    QTest::newRow("open range") << "A1:" << false << QList<int>{};
    QTest::newRow("three parts") << "A1:B2:C3" << false << QList<int>{};
    // A row far beyond any int-sized sheet row must be refused.
    QTest::newRow("huge row") << "A99999999999" << false << QList<int>{};
}

void TestSheet::references()
{
    QFETCH(QString, reference);
    QFETCH(bool, valid);
    QFETCH(QList<int>, rect);
    const auto parsed = parseCellReference(reference);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE((QList<int>{parsed->row1, parsed->col1, parsed->row2, parsed->col2}), rect);
    // Worksheet::range must agree with parseCellReference on which references are valid.
    Worksheet sheet;
    QCOMPARE(sheet.range(reference).isValid(), valid);
}

// A requisition-like sheet: title merge, widths, bordered header, text-formatted cells, margins.
void TestSheet::writesWhatWasAsked()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    s.range(QStringLiteral("B1:F1")).merge();
    s.cells(1, 2)
        .setValue(QStringLiteral("Меню-Требование № 7"))
        .setFontName(QStringLiteral("Arial"))
        .setFontSize(14)
        .setFontBold(true)
        .setHorizontalAlignment(xl::Center)
        .setVerticalAlignment(xl::Center);
    // Indexed by column minus one: A gets 5, B gets 4, and so on up to F.
    const double widths[] = {5, 4, 37, 13, 13, 13};
    for (int c = 1; c <= 6; ++c)
        s.cells(1, c).setColumnWidth(widths[c - 1]);
    for (int c = 2; c <= 6; ++c)
        s.cells(3, c).setValue(QStringLiteral("H%1").arg(c)).setWrapText(true).setHorizontalAlignment(xl::Center);
    s.range(QStringLiteral("B3:F3")).setBordersWeight(xl::Hairline);
    s.cells(4, 3)
        .setValue(QStringLiteral("Салат из свежих овощей с зеленью и оливковым маслом холодного отжима, "
                                 "поданный на листьях салата"))
        .setHorizontalAlignment(xl::Left)
        .setWrapText(true);
    s.cells(4, 4).setNumberFormat(QStringLiteral("@"));
    s.cells(4, 4).setValue(QStringLiteral("5")).setHorizontalAlignment(xl::Right);
    // The range spans columns A..I but covers only row 7. The readback expects exactly that row's
    // height.
    s.range(QStringLiteral("A7:I7")).setRowHeight(12.75);
    s.range(QStringLiteral("D9:F9")).merge();
    s.range(QStringLiteral("D9:F9")).setBordersWeight(xl::Hairline);
    s.cells(9, 4).setValue(QStringLiteral("Подпись"));
    PageSetup& setup = s.pageSetup();
    setup.TopMargin = 71;
    setup.BottomMargin = 71;
    setup.RightMargin = 12;
    // PrintArea takes the optional result of the parser directly.
    setup.PrintArea = parseCellReference(QStringLiteral("A1:F20"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QString error;
    // On failure saveNative fills `error`, which becomes the failure message here.
    QVERIFY2(book.saveNative(path, &error), qPrintable(error));
    const auto x = readXlsx(path, &error);
    QVERIFY2(x, qPrintable(error));

    const auto title = x->cells.value(QStringLiteral("B1"));
    QCOMPARE(title.text, QStringLiteral("Меню-Требование № 7"));
    QCOMPARE(title.style.fontName, QStringLiteral("Arial"));
    QCOMPARE(title.style.fontSize, 14.0);
    QVERIFY(title.style.bold);
    QCOMPARE(title.style.horizontal, QStringLiteral("center"));
    QCOMPARE(title.style.vertical, QStringLiteral("center"));
    QCOMPARE(x->merges, (QStringList{QStringLiteral("B1:F1"), QStringLiteral("D9:F9")}));
    for (int c = 1; c <= 6; ++c)
        QVERIFY2(qAbs(x->columnWidths.value(c) - widths[c - 1]) < 0.1, qPrintable(QString::number(c)));
    QCOMPARE(x->rowHeights.value(7), 12.75);
    QVERIFY(!x->rowHeights.contains(3)); // rows without a height of their own stay automatic
    for (const char* ref : {"B3", "D3", "F3"}) {
        const auto st = x->cells.value(QLatin1String(ref)).style;
        QCOMPARE(st.left, QStringLiteral("hair"));
        QCOMPARE(st.top, QStringLiteral("hair"));
        QCOMPARE(st.right, QStringLiteral("hair"));
        QCOMPARE(st.bottom, QStringLiteral("hair"));
        QVERIFY(st.wrap);
    }
    QCOMPARE(x->cells.value(QStringLiteral("C4")).style.horizontal, QStringLiteral("left"));
    // A row grown by wrapped text opens as tall as it prints.
    QVERIFY2(x->grownRowHeights.value(4) >= 2 * 12, qPrintable(QString::number(x->grownRowHeights.value(4))));
    // Row 3 holds only the short wrapped headers H2..H6, so it gets no grown height.
    QVERIFY(!x->grownRowHeights.contains(3));
    const auto qty = x->cells.value(QStringLiteral("D4"));
    QCOMPARE(qty.text, QStringLiteral("5"));
    QVERIFY(!qty.isNumber);
    QCOMPARE(qty.style.numberFormat, QStringLiteral("@"));
    QCOMPARE(qty.style.horizontal, QStringLiteral("right"));
    // The cells inside a bordered merge keep their borders.
    QCOMPARE(x->cells.value(QStringLiteral("E9")).style.top, QStringLiteral("hair"));
    QCOMPARE(x->cells.value(QStringLiteral("D9")).text, QStringLiteral("Подпись"));
    QCOMPARE(x->marginTop, 71.0);
    QCOMPARE(x->marginBottom, 71.0);
    QCOMPARE(x->marginRight, 12.0);
    // The left margin was never set; the readback expects the default of 50.4 points, which is 0.7
    // inch.
    QVERIFY(qAbs(x->marginLeft - 50.4) < 0.01);
    QCOMPARE(x->printArea, QStringLiteral("A1:F20"));
    QCOMPARE(x->paperSize, 9); // A4
}

// Whole numbers in General cells become numbers (as the spreadsheet program takes them); texts
// that merely look like numbers stay exactly as written.
void TestSheet::keepsNumbersAndTextsApart()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    // Only the first two strings are whole numbers. The comma, the decimal point, the leading
    // zero, the percent sign, the 16-digit string and the empty string must all come back as text.
    const QStringList texts = {QStringLiteral("1"),
                               QStringLiteral("-42"),
                               QStringLiteral("12,50"),
                               QStringLiteral("12.50"),
                               QStringLiteral("007"),
                               QStringLiteral("5 %"),
                               QStringLiteral("1234567890123456"),
                               QStringLiteral("")};
    for (int i = 0; i < texts.size(); ++i)
        s.cells(i + 1, 1).setValue(texts.at(i));
    s.cells(1, 2).setNumberFormat(QStringLiteral("@"));
    s.cells(1, 2).setValue(QStringLiteral("1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.xlsx"));
    QVERIFY(book.saveNative(path, nullptr));
    const auto x = readXlsx(path);
    QVERIFY(x);
    // Parallel to `texts`: whether each row A1..A8 is expected to be stored as a number.
    const QList<bool> numbers = {true, true, false, false, false, false, false, false};
    for (int i = 0; i < texts.size(); ++i) {
        const auto c = x->cells.value(QStringLiteral("A%1").arg(i + 1));
        QCOMPARE(c.text, texts.at(i));
        QCOMPARE(c.isNumber, numbers.at(i));
    }
    QVERIFY(!x->cells.value(QStringLiteral("B1")).isNumber);
}

void TestSheet::textsOutOfTheOrdinary()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    // Mixes XML-special characters, both quote kinds, Cyrillic and a check mark. The readback must
    // equal it character for character, so escaping has to round-trip.
    const QString markup = QStringLiteral("<b>&amp; \"Кафе\" 'Ёлка' & ✓</b>");
    s.cells(1, 1).setValue(markup);
    s.cells(2, 1).setValue(QString(40000, QLatin1Char('x')));
    s.cells(0, 1).setValue(QStringLiteral("nowhere")); // outside the sheet: ignored
    s.cells(1, kMaxSheetColumns + 1).setValue(QStringLiteral("nowhere"));
    s.range(1, 1, kMaxSheetRows, kMaxSheetColumns).setBordersWeight(xl::Hairline); // refused, not billions of cells
    // Only A1 and A2 are stored. The row-0 write, the write past the last column and the oversized
    // border range add no cells.
    QCOMPARE(s.cells().size(), size_t(2));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    QString error;
    QVERIFY2(book.saveNative(path, &error), qPrintable(error));
    const auto x = readXlsx(path);
    QVERIFY(x);
    QCOMPARE(x->cells.value(QStringLiteral("A1")).text, markup);
    QCOMPARE(x->cells.value(QStringLiteral("A2")).text.size(), kMaxCellText);
}

void TestSheet::failedSaveLeavesTargetAlone()
{
    QTemporaryDir dir;
    Workbook book;
    book.activeSheet().cells(1, 1).setValue(QStringLiteral("new"));
    QString error;
    // The target folder does not exist, so the save must fail and explain why.
    QVERIFY(!book.saveNative(dir.filePath(QStringLiteral("missing/book.xlsx")), &error));
    QVERIFY(!error.isEmpty());

    // Saving over an older file replaces it whole, and leaves no temporary file behind.
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    // Puts a non-zip file at the target so the next save has to replace an existing file.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(book.saveNative(path, &error));
    QCOMPARE(readXlsx(path)->cells.value(QStringLiteral("A1")).text, QStringLiteral("new"));
    // Hidden files are listed too, so any hidden temporary file left beside the book would fail
    // the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")});
}

void TestSheet::pagesFollowRowsMarginsAndPrintArea()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    QCOMPARE(book.pageCount(), 1); // an empty sheet still has its page
    for (int r = 1; r <= 100; ++r)
        s.cells(r, 1)
            .setValue(QStringLiteral("row %1").arg(r))
            .setFontName(QStringLiteral("Liberation Sans"))
            .setFontSize(10);
    // A fixed 15-point height makes the page arithmetic below exact.
    s.range(QStringLiteral("A1:A100")).setRowHeight(15);
    const QSizeF a4 = book.pageSizePoints(0);
    // A4 in points, 595.28 × 841.89, within 0.1.
    QVERIFY(qAbs(a4.width() - 595.28) < 0.1 && qAbs(a4.height() - 841.89) < 0.1);
    // 841.89 - 2 * 54 points of paper hold 48 rows of 15 points.
    QCOMPARE(book.pageCount(), 3);
    QCOMPARE(book.pageCells(0), (CellRect{1, 1, 48, 1}));
    QCOMPARE(book.pageCells(1), (CellRect{49, 1, 96, 1}));
    QCOMPARE(book.pageCells(2), (CellRect{97, 1, 100, 1}));
    s.pageSetup().TopMargin = 71;
    s.pageSetup().BottomMargin = 71;
    // With 71-point margins, 841.89 − 142 = 699.89 points, and 699.89 / 15 = 46.7, so 46 rows fit
    // on page one.
    QCOMPARE(book.pageCells(0), (CellRect{1, 1, 46, 1}));
    s.pageSetup().PrintArea = parseCellReference(QStringLiteral("A10:A20"));
    // A print area of A10:A20 needs only 11 × 15 = 165 points, so one page holds it all.
    QCOMPARE(book.pageCount(), 1);
    QCOMPARE(book.pageCells(0), (CellRect{10, 1, 20, 1}));
    // Asking for a page past the last one gives an empty CellRect.
    QCOMPARE(book.pageCells(1), CellRect{});
}

void TestSheet::wideSheetsSplitAcross()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    s.range(QStringLiteral("A1:J1")).setColumnWidth(20); // 145 pixels = 108.75 points each
    // 8.43 characters is 64 pixels, and 64 × 0.75 = 48 points.
    QCOMPARE(columnWidthPoints(20), 108.75);
    QCOMPARE(columnWidthPoints(8.43), 48.0);
    s.cells(60, 10).setValue(QStringLiteral("corner"));
    // 494.48 points across hold four columns; 60 rows of 12.75 points need two pages down.
    QCOMPARE(book.pageCount(), 6);
    QCOMPARE(book.pageCells(0), (CellRect{1, 1, 57, 4}));
    QCOMPARE(book.pageCells(1), (CellRect{58, 1, 60, 4})); // down first, then over
    // The third page starts the second band of columns, 5..8, back at the top.
    QCOMPARE(book.pageCells(2), (CellRect{1, 5, 57, 8}));
    // The last page is the bottom of the narrow third band, columns 9..10.
    QCOMPARE(book.pageCells(5), (CellRect{58, 9, 60, 10}));
}

void TestSheet::wrappedTextGrowsItsRow()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    const QString longName = QStringLiteral("Салат из свежих овощей с зеленью и оливковым маслом холодного отжима");
    // Only column A is narrowed. Rows 1 to 3 share it.
    s.cells(1, 1).setColumnWidth(12);
    s.cells(1, 1).setValue(longName).setFontSize(10).setWrapText(true);
    s.cells(2, 1).setValue(longName).setFontSize(10);
    s.cells(3, 1).setValue(longName).setFontSize(10).setWrapText(true);
    s.range(QStringLiteral("A3")).setRowHeight(20);
    // More than three 12-point lines, so the wrapped text must take at least four lines in the
    // 12-character column.
    QVERIFY2(book.layoutRowHeight(1) > 3 * 12, qPrintable(QString::number(book.layoutRowHeight(1))));
    // Row 2 does not wrap, so it stays one line high even though its text is long.
    QVERIFY(book.layoutRowHeight(2) > 11 && book.layoutRowHeight(2) < 16); // one line
    QCOMPARE(book.layoutRowHeight(3), 20.0);                               // a height of its own stays
    // A wider merge needs fewer lines than the single column.
    s.range(QStringLiteral("A4:C4")).merge();
    s.cells(4, 1).setValue(longName).setFontSize(10).setWrapText(true);
    QVERIFY(book.layoutRowHeight(4) < book.layoutRowHeight(1));
}

void TestSheet::paintsBordersAndOverflowingText()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    // 10 characters is 75 pixels, and 75 × 0.75 = 56.25 points, the `w` used below.
    s.range(QStringLiteral("A1:C1")).setColumnWidth(10); // 75 pixels = 56.25 points
    const double w = columnWidthPoints(10);
    const QString longText = QStringLiteral("Очень длинный текст без переноса");
    s.cells(1, 1).setValue(longText).setFontSize(11);
    s.cells(2, 1).setValue(longText).setFontSize(11);
    s.cells(2, 2).setValue(QStringLiteral(".")).setHorizontalAlignment(xl::Right);
    s.range(QStringLiteral("B4:C5")).setBordersWeight(xl::Hairline);
    s.range(QStringLiteral("A1:C5")).setRowHeight(15);
    const double scale = 4;
    const QImage page = render(book, 0, scale);
    // These are the default left and top margins the earlier tests rely on, so they mark where
    // cell A1 begins on the page.
    const double left = 50.4, top = 54;
    // Row 1 runs on into the empty B1; row 2 stops at B2, which has its own text.
    QVERIFY(darkest(page, QRectF(left + w + 5, top + 2, w / 2, 11), scale) < 128);
    QVERIFY(darkest(page, QRectF(left + w + 5, top + 15 + 2, w / 2, 11), scale) > 200);
    // The hairline grid of B4:C5: the vertical line between B and C, and the bottom line.
    QVERIFY(darkest(page, QRectF(left + 2 * w - 0.3, top + 45 + 5, 0.6, 5), scale) < 128);
    // `top + 75` is the foot of row 5, the bottom edge of B4:C5.
    QVERIFY(darkest(page, QRectF(left + w + 10, top + 75 - 0.3, 10, 0.6), scale) < 128);
    // No gridlines where no borders were asked for.
    QVERIFY(darkest(page, QRectF(left + 2 * w - 0.3, top + 15 * 2 + 3, 0.6, 8), scale) > 200);
}

void TestSheet::decimalsAreNumbersShowingTheirDigits_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // Each decimal is expected to get a format with as many decimal places as it was written with.
    // Strings that are not plain decimals stay General text.
    QTest::newRow("cents") << "350.50" << true << "0.00"
                           << "350.50";
    QTest::newRow("whole") << "2" << true << "0"
                           << "2";
    QTest::newRow("thousandths, negative") << "-0.125" << true << "0.000"
                                           << "-0.125";
    QTest::newRow("grams of a kilogram") << "1.250000" << true << "0.000000"
                                         << "1.250000";
    QTest::newRow("a comma is no number") << "1,5" << false << "General"
                                          << "1,5";
    QTest::newRow("a range stays text") << "2-3" << false << "General"
                                        << "2-3";
}

void TestSheet::decimalsAreNumbersShowingTheirDigits()
{
    QFETCH(QString, written);
    QFETCH(bool, number);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    Workbook book;
    // setDecimal is used instead of setValue. shownText must show the digits exactly as written
    // even before saving.
    book.activeSheet().cells(1, 1).setDecimal(written);
    QCOMPARE(book.activeSheet().cell(1, 1)->shownText(), shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.xlsx"));
    QVERIFY(book.saveNative(path, nullptr));
    const auto x = readXlsx(path);
    QVERIFY(x);
    const auto c = x->cells.value(QStringLiteral("A1"));
    QCOMPARE(c.isNumber, number);
    QCOMPARE(c.style.numberFormat, format);
    // Stored numbers are compared as doubles rather than as text.
    if (number)
        QCOMPARE(c.text.toDouble(), written.toDouble());
}

void TestSheet::wrapsAtBlanksOnly()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    // Width 7 is narrow enough that "Количество" in bold 10 points overflows it a little.
    s.cells(1, 1).setColumnWidth(7);
    // A word a little wider than its cell stays one line; two words take two.
    s.cells(1, 1).setValue(QStringLiteral("Количество")).setFontSize(10).setFontBold(true).setWrapText(true);
    s.cells(2, 1).setValue(QStringLiteral("Кол. порций")).setFontSize(10).setFontBold(true).setWrapText(true);
    // Under 16 points means one line: the single long word is not broken inside.
    QVERIFY2(book.layoutRowHeight(1) < 16, qPrintable(QString::number(book.layoutRowHeight(1))));
    // Over 24 points means two lines, a break at the blank between the two words.
    QVERIFY2(book.layoutRowHeight(2) > 24, qPrintable(QString::number(book.layoutRowHeight(2))));
}

void TestSheet::fitsThePageWidthAndRepeatsTitleRows()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    s.range(QStringLiteral("A1:J1")).setColumnWidth(20); // twice as wide as the paper
    // The title rows have text at the left; the others only at the right.
    for (int r = 1; r <= 200; ++r)
        s.cells(r, r <= 2 ? 1 : 10).setValue(QStringLiteral("row %1").arg(r));
    s.pageSetup().FitToPageWidth = true;
    // Rows 1 and 2 are to be printed above every page.
    s.pageSetup().PrintTitleRows = std::pair{1, 2};
    // Shrunk to about half: one page across, more rows on each page.
    QCOMPARE(book.pageCells(0).col2, 10);
    QVERIFY2(book.pageCells(0).row2 > 100, qPrintable(QString::number(book.pageCells(0).row2)));
    QCOMPARE(book.pageCount(), 2);
    // The second page starts where the first ended and has the two title rows above it.
    QCOMPARE(book.pageCells(1).row1, book.pageCells(0).row2 + 1);
    const QImage second = render(book, 1, 2);
    // At scale 2, the top-left of page two must show ink again, which comes from the repeated
    // title row 1.
    QVERIFY(darkest(second, QRectF(50, 54, 40, 12), 2) < 128); // "row 1" at the top again
    // Below the titles, rows 3 and on have text only in column J, so the left side stays white.
    QVERIFY(darkest(second, QRectF(50, 80, 40, 60), 2) > 200); // nothing at the left below

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xlsx"));
    QVERIFY(book.saveNative(path, nullptr));
    const auto x = readXlsx(path);
    QVERIFY(x);
    QVERIFY(x->fitToPage);
    QCOMPARE(x->fitToWidth, 1);
    // A fitToHeight of 0 leaves the page count down open; only the width is fitted to one page.
    QCOMPARE(x->fitToHeight, 0);
    // The title rows are saved as the row span "1:2".
    QCOMPARE(x->printTitles, QStringLiteral("1:2"));
}

// A table with its heading moves whole to the next page rather than leave rows behind, and
// the saved workbook carries that break.
void TestSheet::keepsBlocksWhole()
{
    Workbook book;
    Worksheet& s = book.activeSheet();
    for (int r = 1; r <= 70; ++r)
        s.cells(r, 1).setValue(QStringLiteral("row %1").arg(r));
    // 57 rows a page: the block 50..60 would be split at 57.
    QCOMPARE(book.pageCells(0).row2, 57);
    // Rows 50..60 must land on a single page, so page one ends at 49 and page two takes 50..70.
    s.pageSetup().KeepTogether = {{50, 60}};
    QCOMPARE(book.pageCells(0), (CellRect{1, 1, 49, 1}));
    QCOMPARE(book.pageCells(1), (CellRect{50, 1, 70, 1}));
    // A block taller than a page is split as usual.
    s.pageSetup().KeepTogether = {{2, 69}};
    QCOMPARE(book.pageCells(0).row2, 57);

    // The 50..60 block is set again so that the saved file carries the break after row 49.
    s.pageSetup().KeepTogether = {{50, 60}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.xlsx"));
    QVERIFY(book.saveNative(path, nullptr));
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    // The sheet's XML part is opened directly to look for the row break entry.
    QVERIFY(zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")));
    QuaZipFile file(&zip);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // The break entry must carry id 49, the last row of page one. On failure, the tail of the XML
    // is printed.
    QVERIFY2(xml.contains(R"(<brk id="49")"), xml.right(400).constData());
}

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
