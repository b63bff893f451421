// The spreadsheet engine on a requisition of 500 lines: building it cell by cell, laying it out
// in pages, writing XLSX and PDF.

#include "output/office/render.h"
#include "output/sheet/workbook.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

// Builds a requisition like the real one: a merged title over B1:F1, six column widths, then one
// bordered row per line from row 4 down.
std::unique_ptr<Workbook> requisition(int lines)
{
    auto book = std::make_unique<Workbook>();
    Worksheet& s = book->activeSheet();
    s.range(QStringLiteral("B1:F1")).merge();
    s.cells(1, 2)
        .setValue(QStringLiteral("Меню-Требование № 12 - 14 декабря 2026 года"))
        .setFontSize(14)
        .setFontBold(true)
        .setHorizontalAlignment(xl::Center);
    const double widths[] = {5, 4, 37, 13, 13, 13};
    // Column widths are set through row-1 cells; column c takes widths[c - 1].
    for (int c = 1; c <= 6; ++c)
        s.cells(1, c).setColumnWidth(widths[c - 1]);
    for (int i = 1; i <= lines; ++i) {
        const int r = 3 + i;
        // The lambda applies the same font, wrapping and alignment to each body cell of the
        // current row r.
        auto cell = [&](int c, const QString& text, int align) {
            s.cells(r, c)
                .setValue(text)
                .setFontName(QStringLiteral("Liberation Sans"))
                .setFontSize(10)
                .setHorizontalAlignment(align)
                .setWrapText(true)
                .setVerticalAlignment(xl::Center);
        };
        cell(2, QString::number(i), xl::Center);
        cell(3, QStringLiteral("Салат из свежих овощей с зеленью № %1").arg(i), xl::Left);
        // Columns D and F get the text format "@" before their values are written.
        s.cells(r, 4).setNumberFormat(QStringLiteral("@"));
        cell(4, QString::number(i % 7 + 1), xl::Center);
        cell(5, QStringLiteral("125,50"), xl::Center);
        s.cells(r, 6).setNumberFormat(QStringLiteral("@"));
        cell(6, QStringLiteral("%1,00").arg(125 * (i % 7 + 1)), xl::Center);
        // Hairline borders around B..F of this row only.
        s.range(r, 2, r, 6).setBordersWeight(xl::Hairline);
    }
    return book;
}

void BM_BuildAndLayOut(benchmark::State& state)
{
    for (auto _ : state) {
        const auto book = requisition(int(state.range(0)));
        // Asking the page count lays the workbook out, so both building and paging are timed.
        benchmark::DoNotOptimize(book->pageCount());
    }
}
BENCHMARK(BM_BuildAndLayOut)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_WriteXlsx(benchmark::State& state)
{
    // Built once, outside the loop, so only the writing is timed.
    const auto book = requisition(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xlsx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(book->saveNative(path, nullptr));
}
BENCHMARK(BM_WriteXlsx)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state)
{
    const auto book = requisition(int(state.range(0)));
    // The pages are counted once before timing, as BM_BuildAndLayOut does inside its loop.
    book->pageCount();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveAsPdf(*book, path, QString(), nullptr));
}
BENCHMARK(BM_WritePdf)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the PDF be drawn without a display; it must be set before
    // QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
