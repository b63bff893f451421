// The word-processor engine: a 500-row document of 20 tables built through the primitives and
// written as DOCX and PDF, beside a plain QTextDocument printed to PDF with the same text.

#include "output/word/worddocument.h"
#include "output/word/wordprimitives.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

// Both builders use these, so the two documents have the same 20 tables and 500 rows.
constexpr int kTables = 20;
constexpr int kRowsPerTable = 25; // 500 rows in all
const QString kTimes = QStringLiteral("Times New Roman");

// Cycles through six names and adds a 1-based number, so i = 7 gives names[1] + " №8".
QString dishName(int i)
{
    static const QStringList names = {
        QStringLiteral("Салат Цезарь с курицей"),
        QStringLiteral("Борщ украинский со сметаной"),
        QStringLiteral("Котлета по-киевски с картофельным пюре"),
        QStringLiteral("Компот из сухофруктов"),
        QStringLiteral("Солянка мясная сборная"),
        QStringLiteral("Рыба запечённая под сыром"),
    };
    return names.at(i % names.size()) + QStringLiteral(" №%1").arg(i + 1);
}

// The requisition's lines table, twenty times over, each after a title, with the page count
// asked after every table as the menus do.
void buildDocument(WordDocument& doc)
{
    NewRequisitionDocument(doc);
    int dish = 0;
    for (int t = 0; t < kTables; ++t) {
        // The trailing \r ends the title paragraph. Fields left out of the designated initializer
        // keep their defaults.
        WordWrite(doc, QStringLiteral("Раздел %1\r").arg(t + 1),
                  {.face = kTimes, .size = 14, .bold = true, .italic = false, .alignment = WordAlignCenter});
        // Back to the end after each write, so the next insertion follows what was just written.
        WordMoveToEnd(doc);
        // A table of one row and five columns. The returned index names it in every later call.
        const int table = WordAddTable(doc, 1, 5);
        // Column c (1-based) takes widths[c - 1].
        const double widths[] = {30, 235, 85, 80, 80};
        for (int c = 1; c <= 5; ++c)
            WordSetColumnWidth(doc, table, c, widths[c - 1]);
        doc.setRowVerticalAlignment(table, 1, WordCellCenter);
        for (int r = 0; r < kRowsPerTable; ++r, ++dish) {
            // WordAddTable already made row 1, so only rows 2 to 25 are added here.
            if (r > 0)
                doc.addRowAtSelection();
            const int row = r + 1;
            // The columns hold the running number, the name, the price, the quantity and the sum.
            WordCellWrite(doc, table, 1, row, QString::number(dish + 1),
                          {.face = kTimes, .size = 12, .alignment = WordAlignCenter});
            // The name cell gets a second paragraph after a \r, in 10-point type with its own
            // colour, so each name row is two lines high.
            WordCellWriteStyled(
                doc, table, 2, row, dishName(dish),
                withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = WordAlignLeft}, 1));
            WordCellAppendStyled(
                doc, table, 2, row, QStringLiteral("\r(мука, яйца, молоко)"),
                withStyleBits({.face = kTimes, .size = 10, .colour = 0x404040, .alignment = WordAlignLeft}, 2));
            WordCellWrite(doc, table, 3, row, QStringLiteral("250.00"),
                          {.face = kTimes, .size = 12, .alignment = WordAlignCenter});
            WordCellWrite(doc, table, 4, row, QStringLiteral("2"),
                          {.face = kTimes, .size = 12, .alignment = WordAlignCenter});
            WordCellWrite(doc, table, 5, row, QStringLiteral("500.00"),
                          {.face = kTimes, .size = 12, .alignment = WordAlignCenter});
        }
        WordMoveToEnd(doc);
        // An empty paragraph after the table keeps the next title out of it.
        WordWrite(doc, QStringLiteral("\r"),
                  {.face = kTimes, .size = 12, .italic = false, .alignment = WordAlignCenter});
        WordMoveToEnd(doc);
        benchmark::DoNotOptimize(doc.information(4));
    }
}

// The same text as a QTextDocument: titles and five-column tables.
void buildTextDocument(QTextDocument& doc)
{
    // One cursor writes the titles and creates the tables; the cells are filled through cursors of
    // their own.
    QTextCursor cursor(&doc);
    QTextCharFormat title;
    title.setFont(QFont(kTimes, 14, QFont::Bold));
    QTextCharFormat body;
    body.setFont(QFont(kTimes, 12));
    int dish = 0;
    for (int t = 0; t < kTables; ++t) {
        cursor.insertText(QStringLiteral("Раздел %1").arg(t + 1), title);
        // Ends the title's paragraph, so the table starts below it.
        cursor.insertBlock();
        QTextTableFormat format;
        // Fixed widths matching those the primitives set, so the two layouts compare on the same
        // columns.
        format.setColumnWidthConstraints(
            {QTextLength(QTextLength::FixedLength, 30), QTextLength(QTextLength::FixedLength, 235),
             QTextLength(QTextLength::FixedLength, 85), QTextLength(QTextLength::FixedLength, 80),
             QTextLength(QTextLength::FixedLength, 80)});
        // All 25 rows are created at once, unlike the primitives, which add rows one by one.
        QTextTable* table = cursor.insertTable(kRowsPerTable, 5, format);
        for (int r = 0; r < kRowsPerTable; ++r, ++dish) {
            const QString cells[] = {QString::number(dish + 1),
                                     dishName(dish) + QStringLiteral("\n(мука, яйца, молоко)"),
                                     QStringLiteral("250.00"), QStringLiteral("2"), QStringLiteral("500.00")};
            for (int c = 0; c < 5; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(cells[c], body);
        }
        // Leaves the table, so the next block and title come after it.
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
    }
}

void BM_BuildThroughPrimitives(benchmark::State& state)
{
    // A fresh document each pass, so the whole build is timed together with the paging below.
    for (auto _ : state) {
        WordDocument doc;
        buildDocument(doc);
        benchmark::DoNotOptimize(doc.pageCount());
    }
}
BENCHMARK(BM_BuildThroughPrimitives)->Unit(benchmark::kMillisecond);

void BM_WriteDocx(benchmark::State& state)
{
    // Built once, outside the loop, so only the DOCX serialisation is timed.
    WordDocument doc;
    buildDocument(doc);
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        // The DOCX is produced in memory; its size after the last pass is reported as the bytes
        // counter.
        bytes = doc.docxBytes(&error).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = doc.pageCount();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteDocx)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state)
{
    WordDocument doc;
    buildDocument(doc);
    const QString path = QStringLiteral("/tmp/bench_wordengine.pdf");
    // Every pass writes the same file again.
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(doc.savePdf(path, &error));
    }
    state.counters["pages"] = doc.pageCount();
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond);

// Everything a document command does: build, DOCX, PDF.
void BM_BuildDocxAndPdf(benchmark::State& state)
{
    // A new document each pass: build, DOCX bytes and PDF file, one after another.
    for (auto _ : state) {
        WordDocument doc;
        buildDocument(doc);
        QString error;
        benchmark::DoNotOptimize(doc.docxBytes(&error));
        benchmark::DoNotOptimize(doc.savePdf(QStringLiteral("/tmp/bench_wordengine.pdf"), &error));
    }
}
BENCHMARK(BM_BuildDocxAndPdf)->Unit(benchmark::kMillisecond);

// A decorated menu in sheet mode: every type on a sheet of its own, started by the page filler
// that asks the page count after each return it types.
void BM_MenuWithSheetStarts(benchmark::State& state)
{
    // Page count from the last pass, reported as a counter.
    int pages = 0;
    for (auto _ : state) {
        WordDocument doc;
        NewMenuDocument(doc, 18);
        int dish = 0;
        for (int t = 0; t < kTables; ++t) {
            WordWrite(doc, QStringLiteral("Раздел %1\r").arg(t + 1),
                      withStyleBits({.face = kTimes, .size = 16, .colour = 0x800000, .alignment = WordAlignCenter}, 1));
            WordMoveToEnd(doc);
            // Three columns: name, portion and price.
            const int table = WordAddTable(doc, 1, 3);
            doc.setRowVerticalAlignment(table, 1, WordCellCenter);
            for (int r = 0; r < kRowsPerTable; ++r, ++dish) {
                if (r > 0)
                    doc.addRowAtSelection();
                WordCellWriteStyled(
                    doc, table, 1, r + 1, dishName(dish),
                    withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = WordAlignLeft}, 0));
                WordCellWriteStyled(
                    doc, table, 2, r + 1, QStringLiteral("250 г"),
                    withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = WordAlignCenter}, 0));
                WordCellWriteStyled(
                    doc, table, 3, r + 1, QStringLiteral("120.00"),
                    withStyleBits({.face = kTimes, .size = 12, .colour = 0, .alignment = WordAlignCenter}, 0));
            }
            WordMoveToEnd(doc);
            WordWrite(doc, QStringLiteral("\r"),
                      withStyleBits({.face = kTimes, .size = 10, .colour = 0, .alignment = WordAlignLeft}, 0));
            WordMoveToEnd(doc);
            // The page filler runs between sections only, so the last section is not followed by
            // one.
            if (t + 1 < kTables)
                wordFillPage(doc);
        }
        QString error;
        benchmark::DoNotOptimize(doc.docxBytes(&error));
        benchmark::DoNotOptimize(doc.savePdf(QStringLiteral("/tmp/bench_wordengine.pdf"), &error));
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MenuWithSheetStarts)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentPdf(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        QTextDocument doc;
        // The page size is in points, matching the A4 page of the PDF writer, so the layout and
        // the printed pages agree.
        doc.setPageSize(QPageSize(QPageSize::A4).size(QPageSize::Point));
        buildTextDocument(doc);
        // A new writer each pass, writing the same file again.
        QPdfWriter pdf(QStringLiteral("/tmp/bench_qtextdocument.pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // print() paginates the document and draws every page into the PDF.
        doc.print(&pdf);
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_QTextDocumentPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // An existing QT_QPA_PLATFORM is left as it is; only an empty one is set to offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
