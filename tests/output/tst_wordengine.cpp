// The word-processor engine: documents built through the primitives, read back from the DOCX.

#include "common/textsource.h"
#include "output/docxtext.h"
#include "output/word/worddocument.h"
#include "output/word/wordprimitives.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavrel;

namespace {

// Every write in these tests uses this face. The line counts in linesPerSheetMatchTheOfficeSuite
// depend on it.
const QString kTimes = QStringLiteral("Times New Roman");

using docx::Body;
using docx::Paragraph;
using docx::Run;

// Serialises the document to DOCX bytes and parses them. On failure the error is only logged and
// the empty bytes still go to docx::read, so the test's later comparisons are what report the
// failure.
Body readBack(const WordDocument& doc)
{
    QString error;
    const QByteArray bytes = doc.docxBytes(&error);
    if (bytes.isEmpty())
        qWarning() << error;
    return docx::read(bytes);
}

// A full line of words in the body font, so that text runs over pages predictably.
void writeLines(WordDocument& doc, int lines)
{
    // WordMoveToEnd after each write makes the next write append a new paragraph instead of going
    // against the selection the write left. n lines leave n paragraphs before the final mark.
    for (int i = 0; i < lines; ++i) {
        WordWrite(doc, QStringLiteral("Line %1\r").arg(i + 1),
                  {.face = kTimes, .size = 12, .italic = false, .alignment = WordAlignLeft});
        WordMoveToEnd(doc);
    }
}

// The active language table, as far as the engine's messages go.
class EnglishTexts : public TextSource
{
public:
    QString UiText(int index) const override
    {
        // unreadablePictureIsRefused expects its English message to come from index 1401. Every
        // other index returns "-".
        return index == 1401 ? QStringLiteral("Could not read the picture") : QStringLiteral("-");
    }
    const DerivedTexts& derived() const override { return m_texts; }

private:
    // Only UiText is replaced; the derived texts stay the Russian set.
    DerivedTexts m_texts = DerivedTexts::russian();
};

} // namespace

// Each slot builds a WordDocument through the primitives. It then checks either the engine's live
// queries (selection, text, sheets) or the DOCX read back through docx::read.
class TestWordEngine : public QObject
{
    Q_OBJECT

private slots:
    void selectionFollowsTheWordProcessor();
    void writtenTextKeepsItsFontsAndAlignment();
    void styleBitsSwitchTheirAttributes_data();
    void styleBitsSwitchTheirAttributes();
    void tablesCarryWidthsHeightsBordersAndMerges();
    void appendedTextKeepsEarlierTextFormatting();
    void rowsAddedAtTheSelectionCopyTheLastRow();
    void wrongTableNumbersAreRecordedNotFatal();
    void linesPerSheetMatchTheOfficeSuite_data();
    void linesPerSheetMatchTheOfficeSuite();
    void pageQueriesFollowTheLayout_data();
    void pageQueriesFollowTheLayout();
    void blockThatOverflowsCanBeTakenBack();
    void pageFillerStopsWithinSixtyFourReturns();
    void pageFillerOnAnEmptySheetAddsNothing();
    void tallRowsMoveToTheNextSheet();
    void randomEditsKeepTheDocumentWhole();
    void picturesAreEmbedded();
    void unreadablePictureIsRefused();
    void savingWritesWholeFilesOnly();
    void pdfHasEveryPage();
};

void TestWordEngine::selectionFollowsTheWordProcessor()
{
    WordDocument doc;
    QCOMPARE(doc.endPosition(), 1); // the final paragraph mark
    // Inserting into the empty document selects the inserted text, 0..5. insertBefore at 95 then
    // extends the selection backwards to cover both pieces, 0..11.
    doc.insertAfter(QStringLiteral("world"));
    QCOMPARE(doc.selectionStart(), 0);
    QCOMPARE(doc.selectionEnd(), 5);
    doc.insertBefore(QStringLiteral("hello "));
    QCOMPARE(doc.selectionStart(), 0);
    QCOMPARE(doc.selectionEnd(), 11);
    // collapse(0) moves to the selection end, here 11. collapse(1) at 103 moves to the start.
    doc.collapse(0);
    QCOMPARE(doc.selectionStart(), 11);
    // "\r\n" and a lone "\n" each become a single "\r". That makes 13 characters inserted, so the
    // selection ends at 11 + 13 = 24.
    doc.insertAfter(QStringLiteral("\r\nsecond\nthird"));
    QCOMPARE(doc.text(), QStringLiteral("hello world\rsecond\rthird\r"));
    QCOMPARE(doc.selectionEnd(), 24);
    doc.collapse(1);
    QCOMPARE(doc.selectionEnd(), 11);

    doc.setSelection(0, doc.endPosition());
    // The uppercase "SECOND" matches "second", so the search ignores case. The match becomes the
    // selection, 12..18. The next search for "hello" fails because that text lies before this
    // selection.
    QVERIFY(doc.find(QStringLiteral("SECOND")));
    QCOMPARE(doc.selectionStart(), 12);
    QCOMPARE(doc.selectionEnd(), 18);
    QVERIFY(!doc.find(QStringLiteral("hello")));

    WordMoveToEnd(doc);
    // The insertion point lands just before the final paragraph mark, not after it.
    QCOMPARE(doc.selectionStart(), doc.endPosition() - 1);

    // A table: cells end with "\r\a", rows with "\a"; a paragraph follows it.
    WordAddTable(doc, 1, 2);
    // The arguments are table, column, row. Writing into column 2 of a 1-by-2 table leaves cell 1
    // empty ("\r\a") before "B\r\a".
    WordCellWrite(doc, 1, 2, 1, QStringLiteral("B"), {.face = kTimes, .size = 10, .alignment = WordAlignLeft});
    QCOMPARE(doc.text(), QStringLiteral("hello world\rsecond\rthird\r\r\aB\r\a\a\r"));
    int start = 0, end = 0;
    QVERIFY(doc.cellRange(1, 2, 1, &start, &end));
    // The range covers the cell's text and its end marker. The "\r\a" pair counts as one position,
    // so end - 1 falls right after "B".
    QCOMPARE(doc.text(start, end), QStringLiteral("B\r\a"));
    QCOMPARE(doc.selectionEnd(), end - 1); // collapsed to the end of the cell's text

    // Deleting a range that reaches into the table removes the table whole.
    doc.deleteRange(12, doc.endPosition());
    // The deleted range starts at "second" and reaches into the table, so the whole table goes.
    // What remains is "hello world\r" and the final mark.
    QCOMPARE(doc.text(), QStringLiteral("hello world\r\r"));
    QCOMPARE(doc.tableCount(), 0);
}

void TestWordEngine::writtenTextKeepsItsFontsAndAlignment()
{
    WordDocument doc;
    // The margins this sets are read back at 145: 60, 24, 36, 36.
    NewRequisitionDocument(doc);
    WordWrite(doc, QStringLiteral("Title\r\r"),
              {.face = kTimes, .size = 14, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
    WordWrite(doc, QStringLiteral("Body"),
              {.face = QStringLiteral("Arial"), .size = 13, .italic = true, .alignment = WordAlignRight});
    WordWrite(doc, QStringLiteral(" red"),
              withStyleBits({.face = kTimes, .size = 11, .colour = 0x0000FF, .alignment = WordAlignRight}, 0));
    WordMoveToEnd(doc);
    QVERIFY(doc.error().isEmpty());

    const Body b = readBack(doc);
    QCOMPARE(b.marginLeft, 60.0);
    QCOMPARE(b.marginRight, 24.0);
    QCOMPARE(b.marginTop, 36.0);
    QCOMPARE(b.marginBottom, 36.0);
    // The three paragraphs are "Title", an empty one from the second "\r", and "Body red". "Body
    // red" sits in the final paragraph because neither of its writes ends in "\r".
    QCOMPARE(b.paras.size(), 3);
    QCOMPARE(b.paras[0].text(), QStringLiteral("Title"));
    QCOMPARE(b.paras[0].align, QStringLiteral("center"));
    QCOMPARE(b.paras[0].runs[0].font, kTimes);
    QCOMPARE(b.paras[0].runs[0].size, 14.0);
    QVERIFY(b.paras[0].runs[0].bold);
    QCOMPARE(b.paras[1].text(), QString());
    QCOMPARE(b.paras[2].text(), QStringLiteral("Body red"));
    QCOMPARE(b.paras[2].align, QStringLiteral("right"));
    // The second write changes face, size and colour, so it forms its own run.
    QCOMPARE(b.paras[2].runs.size(), 2);
    QCOMPARE(b.paras[2].runs[0].font, QStringLiteral("Arial"));
    QCOMPARE(b.paras[2].runs[0].size, 13.0);
    QVERIFY(b.paras[2].runs[0].italic);
    QVERIFY(!b.paras[2].runs[0].bold);                             // bold of the title did not leak
    QCOMPARE(b.paras[2].runs[1].colour, QStringLiteral("FF0000")); // 0x00BBGGRR red
    QCOMPARE(b.paras[2].runs[1].size, 11.0);
    // The empty document's mark took size 10: an empty paragraph typed later starts in it.
    WordDocument fresh;
    NewRequisitionDocument(fresh);
    QCOMPARE(fresh.formatAt(0).size, 10.0);
}

void TestWordEngine::styleBitsSwitchTheirAttributes_data()
{
    // The bit values cover each single attribute, two pairs (5 and 10) and all four together.
    QTest::addColumn<int>("bits");
    for (int bits : {0, 1, 2, 4, 8, 5, 10, 15})
        QTest::addRow("%d", bits) << bits;
}

void TestWordEngine::styleBitsSwitchTheirAttributes()
{
    QFETCH(int, bits);
    WordDocument doc;
    // The second argument becomes the left margin, checked at 190.
    NewMenuDocument(doc, 40);
    WordWrite(doc, QStringLiteral("Styled"),
              withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = WordAlignLeft}, quint8(bits)));
    WordAddTable(doc, 1, 1);
    // The same style bits go through the cell path, so body text and cell text must agree
    // attribute for attribute.
    WordCellWriteStyled(
        doc, 1, 1, 1, QStringLiteral("Cell"),
        withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = WordAlignCenter}, quint8(bits)));
    const Body b = readBack(doc);
    QCOMPARE(b.marginLeft, 40.0);
    const Run body = b.paras[0].runs.value(0);
    const Run cell = b.tables.value(0).rows.value(0).cells.value(0).paras.value(0).runs.value(0);
    for (const Run& r : {body, cell}) {
        // Bit 1 switches bold, bit 2 italic, bit 4 underline and bit 8 strike. Colour 0 reads back
        // as "000000".
        QCOMPARE(r.bold, (bits & 1) != 0);
        QCOMPARE(r.italic, (bits & 2) != 0);
        QCOMPARE(r.underline, (bits & 4) != 0);
        QCOMPARE(r.strike, (bits & 8) != 0);
        QCOMPARE(r.colour, QStringLiteral("000000"));
    }
}

void TestWordEngine::tablesCarryWidthsHeightsBordersAndMerges()
{
    WordDocument doc;
    NewRequisitionDocument(doc);
    const int t1 = WordAddTable(doc, 2, 5);
    QCOMPARE(t1, 1);
    const double widths[] = {30, 235, 85, 80, 80};
    for (int c = 1; c <= 5; ++c)
        WordSetColumnWidth(doc, t1, c, widths[c - 1]);
    // A vertical-alignment value of 1 reads back at 239 as "center" on the row's cells.
    doc.setRowVerticalAlignment(t1, 1, 1);
    WordSetRowHeight(doc, t1, 2, 40);
    WordCellWrite(doc, t1, 1, 1, QStringLiteral("№"),
                  {.face = kTimes, .size = 12, .bold = true, .alignment = WordAlignCenter});
    WordCellWrite(doc, t1, 2, 2, QStringLiteral("Soup"), {.face = kTimes, .size = 12, .alignment = WordAlignLeft});
    // Together with the comment at 225, this shows the argument order: table, first row, first
    // column, last row, last column.
    doc.mergeCells(t1, 2, 3, 2, 5); // row 2, columns 3 to 5
    // Column 4 lies inside the merged range of row 2, so the write lands in the merged cell.
    WordCellWrite(doc, t1, 4, 2, QStringLiteral("merged"), {.face = kTimes, .size = 12, .alignment = WordAlignRight});
    WordMoveToEnd(doc);
    // This paragraph separates the two tables, which gives the body order table, paragraph, table,
    // final paragraph.
    WordWrite(doc, QStringLiteral(" \r"),
              {.face = kTimes, .size = 13, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
    const int t2 = WordAddTable(doc, 3, 2);
    QCOMPARE(t2, 2);
    doc.setTableBorders(t2, false);
    doc.mergeCells(t2, 1, 1, 3, 1); // column 1, rows 1 to 3
    // Column 1, row 2 is swallowed by the vertical merge, so the text goes to the restart cell in
    // row 1.
    WordCellWrite(doc, t2, 1, 2, QStringLiteral("tall"), {.face = kTimes, .size = 10, .alignment = WordAlignLeft});
    QVERIFY2(doc.error().isEmpty(), qPrintable(doc.error()));
    QCOMPARE(doc.tableCount(), 2);

    const Body b = readBack(doc);
    QCOMPARE(b.order,
             (QStringList{QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("p")}));
    QCOMPARE(b.tables.size(), 2);
    const docx::Table& a = b.tables[0];
    QCOMPARE(a.grid, (QList<double>{30, 235, 85, 80, 80}));
    QVERIFY(a.borders);
    QCOMPARE(a.rows.size(), 2);
    QCOMPARE(a.rows[0].cells.size(), 5);
    QCOMPARE(a.rows[0].cells[0].vAlign, QStringLiteral("center"));
    QCOMPARE(a.rows[0].cells[0].text(), QStringLiteral("№"));
    QCOMPARE(a.rows[0].cells[0].paras[0].align, QStringLiteral("center"));
    QVERIFY(a.rows[0].cells[0].paras[0].runs[0].bold);
    QCOMPARE(a.rows[1].height, 40.0);
    // Row 2 keeps two plain cells plus the merged one. The merged cell spans 3 grid columns and
    // its width is 85 + 80 + 80 = 245.
    QCOMPARE(a.rows[1].cells.size(), 3);
    QCOMPARE(a.rows[1].cells[2].span, 3);
    QCOMPARE(a.rows[1].cells[2].width, 245.0);
    QCOMPARE(a.rows[1].cells[2].text(), QStringLiteral("merged"));
    QCOMPARE(a.rows[1].cells[2].paras[0].align, QStringLiteral("right"));
    const docx::Table& c = b.tables[1];
    QVERIFY(!c.borders);
    QCOMPARE(c.rows[0].cells[0].vMerge, QStringLiteral("restart"));
    QCOMPARE(c.rows[1].cells[0].vMerge, QStringLiteral("continue"));
    QCOMPARE(c.rows[2].cells[0].vMerge, QStringLiteral("continue"));
    QCOMPARE(c.rows[0].cells[0].text(), QStringLiteral("tall")); // written through a merged cell
    // cellSpan gives the span of the surviving cell and 0 for any cell merged into it.
    QCOMPARE(doc.cellSpan(t1, 3, 2), 3);
    QCOMPARE(doc.cellSpan(t1, 4, 2), 0);

    // Typing where a merged-away cell was lands in the merged cell.
    int start = 0, end = 0;
    QVERIFY(doc.cellRange(t1, 3, 2, &start, &end));
    // The end of the merged cell's range is where the first swallowed cell began. Inserting there
    // must still land inside the merged cell.
    doc.setSelection(end, end); // the first swallowed cell
    doc.insertAfter(QStringLiteral("!"));
    QCOMPARE(doc.cellText(t1, 3, 2), QStringLiteral("merged!"));
}

void TestWordEngine::appendedTextKeepsEarlierTextFormatting()
{
    WordDocument doc;
    NewMenuDocument(doc, 18);
    WordAddTable(doc, 1, 1);
    // Style bit 1 makes "Salad" bold. The append at 274 uses bit 2, italic, in a different face
    // and size.
    WordCellWriteStyled(doc, 1, 1, 1, QStringLiteral("Salad"),
                        withStyleBits({.face = kTimes, .size = 14, .colour = 0, .alignment = WordAlignCenter}, 1));
    // The appended words repeat the name: the name must keep its own font.
    WordCellAppendStyled(
        doc, 1, 1, 1, QStringLiteral("\r(Salad leaves)"),
        withStyleBits({.face = QStringLiteral("Arial"), .size = 9, .colour = 0x00FF00, .alignment = WordAlignCenter},
                      2));
    const Body b = readBack(doc);
    const docx::Cell cell = b.tables.value(0).rows.value(0).cells.value(0);
    // The "\r" in the appended text starts a second paragraph inside the cell, and it takes only
    // the appended format.
    QCOMPARE(cell.paras.size(), 2);
    QCOMPARE(cell.paras[0].text(), QStringLiteral("Salad"));
    QCOMPARE(cell.paras[0].runs[0].size, 14.0);
    QVERIFY(cell.paras[0].runs[0].bold);
    QVERIFY(!cell.paras[0].runs[0].italic);
    QCOMPARE(cell.paras[1].text(), QStringLiteral("(Salad leaves)"));
    QCOMPARE(cell.paras[1].runs[0].font, QStringLiteral("Arial"));
    QCOMPARE(cell.paras[1].runs[0].size, 9.0);
    QVERIFY(cell.paras[1].runs[0].italic);
    QVERIFY(!cell.paras[1].runs[0].bold);
    QCOMPARE(cell.paras[1].runs[0].colour, QStringLiteral("00FF00"));
    QCOMPARE(cell.paras[1].align, QStringLiteral("center"));
}

void TestWordEngine::rowsAddedAtTheSelectionCopyTheLastRow()
{
    WordDocument doc;
    NewRequisitionDocument(doc);
    WordAddTable(doc, 1, 3);
    WordSetColumnWidth(doc, 1, 2, 200);
    doc.setRowVerticalAlignment(1, 1, 1);
    WordCellWrite(doc, 1, 2, 1, QStringLiteral("Head"),
                  {.face = kTimes, .size = 12, .bold = true, .alignment = WordAlignCenter});
    for (int i = 0; i < 3; ++i) {
        // After each cell write the selection sits in the table's last row. The new row copies
        // that row's vertical alignment but none of its text, as 309 and 311 check.
        QVERIFY(doc.addRowAtSelection());
        WordCellWrite(doc, 1, 2, i + 2, QStringLiteral("Line %1").arg(i + 1),
                      {.face = kTimes, .size = 12, .alignment = WordAlignLeft});
    }
    QCOMPARE(doc.rowCount(1), 4);
    QCOMPARE(doc.cellVerticalAlignment(1, 2, 4), 1);
    QCOMPARE(doc.cellText(1, 2, 4), QStringLiteral("Line 3"));
    QCOMPARE(doc.cellText(1, 1, 4), QString());
    doc.deleteRow(1, 2);
    QCOMPARE(doc.rowCount(1), 3);
    QCOMPARE(doc.cellText(1, 2, 2), QStringLiteral("Line 2"));
    WordMoveToEnd(doc);
    // WordMoveToEnd leaves the insertion point after the table, so no row is added and the call
    // returns false.
    QVERIFY(!doc.addRowAtSelection()); // the insertion point is after the table
}

void TestWordEngine::wrongTableNumbersAreRecordedNotFatal()
{
    WordDocument doc;
    WordAddTable(doc, 1, 2);
    // Table 2 does not exist. Column 3 of a two-column table and row 0 are also out of range,
    // since numbering starts at 1.
    WordCellWrite(doc, 2, 1, 1, QStringLiteral("x"), {.face = kTimes, .size = 12, .alignment = 0});
    QVERIFY(!doc.error().isEmpty());
    const QString first = doc.error();
    WordSetColumnWidth(doc, 1, 3, 50);
    WordSetRowHeight(doc, 1, 0, 50);
    QCOMPARE(doc.error(), first); // the first fault is kept
    QCOMPARE(doc.cellText(1, 1, 1), QString());
    // None of the failed calls changed the table, and the document still serialises with its one
    // table.
    QCOMPARE(readBack(doc).tables.size(), 1);
}

void TestWordEngine::linesPerSheetMatchTheOfficeSuite_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lines");
    // What LibreOffice puts on a sheet with the menu margins; a font other than the metric twin
    // of Times New Roman would change these counts.
    QTest::newRow("10 pt") << 10 << 68;
    QTest::newRow("12 pt") << 12 << 57;
}

void TestWordEngine::linesPerSheetMatchTheOfficeSuite()
{
    QFETCH(int, size);
    QFETCH(int, lines);
    WordDocument doc;
    NewMenuDocument(doc, 18);
    int written = 0;
    // information(3) reports the sheet that holds the insertion point. Lines are written until a
    // write pushes it onto sheet 2, and the 200 cap stops the loop if that never happens.
    while (doc.information(3) == 1 && written < 200) {
        WordWrite(doc, QStringLiteral("Съешь же ещё этих мягких булок\r"),
                  {.face = kTimes, .size = double(size), .italic = false, .alignment = WordAlignLeft});
        WordMoveToEnd(doc);
        ++written;
    }
    QCOMPARE(written, lines); // the empty paragraph after them went to the second sheet
}

void TestWordEngine::pageQueriesFollowTheLayout_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
}

void TestWordEngine::pageQueriesFollowTheLayout()
{
    QFETCH(int, pages);
    WordDocument doc;
    NewMenuDocument(doc, 18);
    // In a new document, information(4) and information(3) are both 1. information(4) is later
    // checked against pageCount at 385.
    QCOMPARE(doc.information(4), 1);
    QCOMPARE(doc.information(3), 1);
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            QVERIFY(wordFillPage(doc) > 0);
        QCOMPARE(doc.information(3), p);
        // Most of a sheet, so that the filler needs few returns.
        writeLines(doc, 40);
        WordWrite(doc, QStringLiteral("Sheet %1").arg(p),
                  {.face = kTimes, .size = 16, .bold = true, .italic = false, .alignment = WordAlignCenter});
        WordMoveToEnd(doc);
        QCOMPARE(doc.information(3), p);
    }
    QCOMPARE(doc.information(4), pages);
    QCOMPARE(doc.pageCount(), pages);
    const Body b = readBack(doc);
    QCOMPARE(b.pageBreaks(), pages - 1);
    // The page breaks sit on the paragraphs that begin the sheets, and the returns that only
    // filled the foot of a sheet are not written.
    for (const Paragraph& p : b.paras) {
        if (p.pageBreak)
            QCOMPARE(p.text(), QStringLiteral("Line 1"));
    }
    QCOMPARE(b.paras.size(), pages * 41 + 0);
}

// A type block is written, found not to fit, and deleted from its remembered start to the end.
void TestWordEngine::blockThatOverflowsCanBeTakenBack()
{
    WordDocument doc;
    NewMenuDocument(doc, 18);
    writeLines(doc, 45);
    WordWrite(doc, QStringLiteral("Footer"), {.face = kTimes, .size = 12, .italic = false, .alignment = WordAlignLeft});
    WordMoveToEnd(doc);
    const QString before = doc.text();
    const int pages = doc.information(4);
    QCOMPARE(pages, 1);

    // This is the position of the final mark, right after "Footer". Deleting from here to the end
    // removes everything written afterwards, including the table.
    const int start = doc.endPosition() - 1;
    WordWrite(doc, QStringLiteral("\rSoups\r"),
              withStyleBits({.face = kTimes, .size = 16, .colour = 0, .alignment = WordAlignCenter}, 1));
    WordMoveToEnd(doc);
    const int table = WordAddTable(doc, 1, 2);
    // The first row comes with the table. Each later row is added at the selection, which the
    // previous cell write left in the last row.
    for (int i = 0; i < 20; ++i) {
        if (i > 0)
            doc.addRowAtSelection();
        WordCellWriteStyled(doc, table, 1, i + 1, QStringLiteral("Dish %1").arg(i + 1),
                            withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = 0}, 0));
    }
    WordMoveToEnd(doc);
    WordWrite(doc, QStringLiteral("\r"),
              withStyleBits({.face = kTimes, .size = 10, .colour = 0, .alignment = WordAlignLeft}, 0));
    WordMoveToEnd(doc);
    QVERIFY(doc.information(4) > pages);

    doc.deleteRange(start, doc.endPosition());
    QCOMPARE(doc.text(), before);
    QCOMPARE(doc.tableCount(), 0);
    QCOMPARE(doc.information(4), pages);
    QCOMPARE(doc.selectionEnd(), doc.endPosition() - 1);
    // The character before the deletion point, the last letter of "Footer", keeps its 12-point
    // format after the 16-point block is taken back.
    QCOMPARE(doc.formatAt(start - 1).size, 12.0);
}

void TestWordEngine::pageFillerStopsWithinSixtyFourReturns()
{
    WordDocument doc;
    NewMenuDocument(doc, 18);
    // Thirty lines leave room on sheet 1, so the filler needs only a few returns to reach sheet 2.
    writeLines(doc, 30);
    const int before = doc.endPosition();
    const int returns = wordFillPage(doc);
    QVERIFY2(returns > 0 && returns <= 64, qPrintable(QString::number(returns)));
    QCOMPARE(doc.information(4), 2);
    QCOMPARE(doc.information(3), 2);
    // The document grows by exactly the number of returns reported.
    QCOMPARE(doc.endPosition(), before + returns);
}

void TestWordEngine::pageFillerOnAnEmptySheetAddsNothing()
{
    WordDocument doc;
    NewMenuDocument(doc, 18);
    WordWrite(doc, QStringLiteral("Heading\r"),
              {.face = kTimes, .size = 12, .italic = false, .alignment = WordAlignLeft});
    WordMoveToEnd(doc);
    const QString before = doc.text();
    // The filler reports 0, and the text, sheet count and insertion point are the same as before
    // the call.
    QCOMPARE(wordFillPage(doc), 0); // a 10-point sheet takes more than 64 returns
    QCOMPARE(doc.text(), before);
    QCOMPARE(doc.information(4), 1);
    QCOMPARE(doc.selectionEnd(), doc.endPosition() - 1);
}

void TestWordEngine::tallRowsMoveToTheNextSheet()
{
    WordDocument doc;
    NewRequisitionDocument(doc); // 36-point top and bottom margins: 769.89 points of text
    WordAddTable(doc, 3, 2);
    WordSetRowHeight(doc, 1, 1, 500);
    // 500 + 300 = 800 exceeds 769.89, so row 2 starts sheet 2. Row 3 at 400 fits under it (300 +
    // 400 = 700), which gives two sheets.
    WordSetRowHeight(doc, 1, 2, 300); // does not fit under the first: a new sheet
    WordSetRowHeight(doc, 1, 3, 400);
    QCOMPARE(doc.pageCount(), 2);
    // A cell write moves the insertion point into that cell, so information(3) reports the cell's
    // sheet.
    WordCellWrite(doc, 1, 1, 2, QStringLiteral("second"), {.face = kTimes, .size = 12, .alignment = 0});
    QCOMPARE(doc.information(3), 2);
    WordCellWrite(doc, 1, 1, 1, QStringLiteral("first"), {.face = kTimes, .size = 12, .alignment = 0});
    QCOMPARE(doc.information(3), 1);
    // A row taller than a sheet runs on over the next one.
    WordSetRowHeight(doc, 1, 3, 1000);
    QCOMPARE(doc.pageCount(), 4);
    WordMoveToEnd(doc);
    QCOMPARE(doc.information(3), 4);
}

// Any sequence of calls, however odd, leaves a document that lays out and saves as valid XML.
void TestWordEngine::randomEditsKeepTheDocumentWhole()
{
    WordDocument doc;
    NewRequisitionDocument(doc);
    quint32 seed = 20261214;
    // A linear congruential generator with a fixed seed, so every run repeats the same edits.
    // next(n) takes the higher bits modulo n and returns a value from 0 to n - 1.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    // The strings include an empty one and control characters, among them "\a", which the engine's
    // own text uses for cell and row ends.
    const QStringList texts = {
        QStringLiteral("a"), QStringLiteral("\r"),       QStringLiteral("word \r\rmore"), QStringLiteral("x\vy"),
        QString(),           QStringLiteral("\t\a\x01z")};
    for (int step = 0; step < 1500; ++step) {
        const int end = doc.endPosition();
        const int tables = doc.tableCount();
        // With no tables, t stays 1 and the table calls name a missing table. Such calls are
        // recorded as errors, as wrongTableNumbersAreRecordedNotFatal shows.
        const int t = tables ? 1 + next(tables) : 1;
        const int rows = tables ? doc.rowCount(t) : 1;
        const int cols = tables ? doc.columnCount(t) : 1;
        switch (next(14)) {
        case 0:
            // Positions range up to end + 1, so selections may start or end past the document.
            doc.setSelection(next(end + 2), next(end + 2));
            break;
        case 1:
            WordWrite(doc, texts.at(next(texts.size())),
                      {.face = kTimes,
                       .size = double(6 + next(20)),
                       .bold = bool(next(2)),
                       .italic = bool(next(2)),
                       .alignment = next(3)},
                      next(2) ? WordInsert::After : WordInsert::Before);
            break;
        case 2:
            WordWrite(doc, texts.at(next(texts.size())),
                      withStyleBits({.face = kTimes, .size = 12, .colour = next(0x1000000), .alignment = next(3)},
                                    quint8(next(16))));
            break;
        case 3:
            doc.deleteRange(next(end + 1), next(end + 1));
            break;
        case 4:
            if (tables < 6)
                WordAddTable(doc, 1 + next(3), 1 + next(4));
            break;
        case 5:
            doc.addRowAtSelection();
            break;
        case 6:
            // Column and row can each exceed the table by one, which exercises the out-of-range
            // path.
            WordCellWrite(doc, t, 1 + next(cols + 1), 1 + next(rows + 1), texts.at(next(texts.size())),
                          {.face = kTimes, .size = 10, .bold = true, .alignment = 0});
            break;
        case 7:
            WordCellAppendStyled(doc, t, 1 + next(cols), 1 + next(rows), texts.at(next(texts.size())),
                                 withStyleBits({.face = kTimes, .size = 9, .colour = 0, .alignment = 1}, 15));
            break;
        case 8:
            doc.mergeCells(t, 1 + next(rows), 1 + next(cols), 1 + next(rows), 1 + next(cols));
            break;
        case 9:
            doc.deleteRow(t, 1 + next(rows));
            break;
        case 10:
            WordSetRowHeight(doc, t, 1 + next(rows), next(900));
            break;
        case 11:
            WordSetColumnWidth(doc, t, 1 + next(cols), next(400));
            break;
        case 12:
            WordMoveToEnd(doc);
            break;
        case 13:
            doc.find(QStringLiteral("word"));
            break;
        }
        // After every step, the selection must be ordered and inside the document.
        QVERIFY(doc.selectionStart() >= 0 && doc.selectionStart() <= doc.selectionEnd());
        QVERIFY(doc.selectionEnd() <= doc.endPosition());
        if (step % 100 == 0) {
            // Every hundredth step, the layout checks run: the insertion point's sheet must lie
            // between 1 and the sheet count. A cell-end "\r\a" counts as one position, so the text
            // length minus those pairs must equal endPosition.
            QVERIFY(doc.information(3) >= 1 && doc.information(3) <= doc.information(4));
            QCOMPARE(doc.text().size() - doc.text().count(QStringLiteral("\r\a")), doc.endPosition());
        }
    }
    const Body b = readBack(doc);
    QCOMPARE(b.tables.size(), doc.tableCount());
    // In the saved file, each row's spans must add up to the grid's column count, and every cell
    // must keep at least one paragraph.
    for (const docx::Table& t : b.tables) {
        for (const docx::Row& r : t.rows) {
            int span = 0;
            for (const docx::Cell& c : r.cells) {
                span += c.span;
                QVERIFY(!c.paras.isEmpty());
            }
            QCOMPARE(span, t.grid.size());
        }
    }
    QTemporaryDir dir;
    QString error;
    // PDF export needs a full layout of whatever the edits produced.
    QVERIFY2(doc.savePdf(dir.filePath(QStringLiteral("random.pdf")), &error), qPrintable(error));
}

void TestWordEngine::picturesAreEmbedded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.setDotsPerMeterX(3780); // 96 dpi: 90 x 45 points
    img.setDotsPerMeterY(3780);
    QVERIFY(img.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    WordDocument doc;
    NewMenuDocument(doc, 18);
    WordAddTable(doc, 1, 2);
    // The picture is 90 points wide, so a 60-point column forces it to be scaled down.
    WordSetColumnWidth(doc, 1, 1, 60); // narrower than the picture: it is scaled to the cell
    QString error;
    QVERIFY2(wordCellPicture(doc, 1, 1, 1, path, &error), qPrintable(error));
    // The file is deleted before serialising. The embedded bytes must still match it at 605, so
    // they were taken when the picture was inserted.
    QVERIFY(QFile::remove(path)); // the document no longer needs the file
    QCOMPARE(doc.pictureCount(), 1);

    const Body b = readBack(doc);
    QCOMPARE(b.media.size(), 1);
    QCOMPARE(b.media.value(QStringLiteral("word/media/image1.png")), bytes);
    // The png extension must be registered in the content types, and the relationship must target
    // the media part inside the package, not an external file.
    QVERIFY(b.contentTypes.contains("Extension=\"png\""));
    QVERIFY(b.rels.contains("Target=\"media/image1.png\""));
    QVERIFY(!b.rels.contains("TargetMode=\"External\""));
    const Run run = b.tables.value(0).rows.value(0).cells.value(0).paras.value(0).runs.value(0);
    QVERIFY(run.picture);
    // The picture run's embed id must name one of the relationships.
    QVERIFY(b.rels.contains(run.embed.toLatin1()));
}

void TestWordEngine::unreadablePictureIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();
    WordDocument doc;
    WordAddTable(doc, 1, 1);
    QString error;
    QVERIFY(!wordCellPicture(doc, 1, 1, 1, path, &error));
    QVERIFY(error.contains(path));
    // Without a text source the refusal comes in Russian. Once the English source is set, the
    // message is its text followed by ": " and the path.
    QVERIFY(error.startsWith(QStringLiteral("Не удалось прочитать рисунок")));
    EnglishTexts english;
    doc.setTextSource(&english);
    QVERIFY(!wordCellPicture(doc, 1, 1, 1, path, &error));
    QCOMPARE(error, QStringLiteral("Could not read the picture: ") + path);
    // A missing file is refused the same way. After three refusals, no picture was added and no
    // media was saved.
    QVERIFY(!wordCellPicture(doc, 1, 1, 1, dir.filePath(QStringLiteral("missing.png")), &error));
    QCOMPARE(doc.pictureCount(), 0);
    QVERIFY(readBack(doc).media.isEmpty());
}

void TestWordEngine::savingWritesWholeFilesOnly()
{
    QTemporaryDir dir;
    WordDocument doc;
    WordWrite(doc, QStringLiteral("Text"), {.face = kTimes, .size = 12, .italic = false, .alignment = 0});
    const QString good = dir.filePath(QStringLiteral("menu.docx"));
    QString error;
    QVERIFY2(doc.saveNative(good, &error), qPrintable(error));
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(docx::read(f.readAll()).paras.value(0).text(), QStringLiteral("Text"));

    const QString bad = dir.filePath(QStringLiteral("no/such/folder/menu.docx"));
    // The target folder does not exist. Saving must fail, name the path in the error and leave no
    // file behind, and PDF export must fail too.
    QVERIFY(!doc.saveNative(bad, &error));
    QVERIFY(error.contains(bad));
    QVERIFY(!QFile::exists(bad));
    QVERIFY(!doc.savePdf(bad, &error));
}

void TestWordEngine::pdfHasEveryPage()
{
    QTemporaryDir dir;
    WordDocument doc;
    NewRequisitionDocument(doc);
    WordAddTable(doc, 1, 2);
    WordCellWrite(doc, 1, 1, 1, QStringLiteral("Меню"), {.face = kTimes, .size = 12, .bold = true, .alignment = 1});
    WordMoveToEnd(doc);
    // The table plus 120 lines need at least two sheets.
    writeLines(doc, 120);
    QVERIFY(doc.pageCount() >= 2);
    const QString path = dir.filePath(QStringLiteral("menu.pdf"));
    QString error;
    QVERIFY2(doc.savePdf(path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // This counts page objects. The lookahead excludes "/Pages", the tree node, so the count must
    // equal pageCount.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    QCOMPARE(QString::fromLatin1(pdf).count(page), doc.pageCount());
}

QTEST_MAIN(TestWordEngine)
#include "tst_wordengine.moc"
