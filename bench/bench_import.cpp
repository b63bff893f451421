// Reading a workbook of 1 000 and of 100 000 dish rows (the most a sheet may hold for the
// import) as .xlsx and .ods, and the whole import of the large one into a type.

#include "catalogue/spreadsheetimport.h"
#include "common/format.h"
#include "spreadsheet/workbookreader.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <quazip.h>
#include <quazipfile.h>

using namespace pavrel;

namespace {

// Writes each name and byte pair as one entry of a new zip archive at path, in list order;
// mdCreate starts a new archive, and each entry is closed before the next is opened because QuaZip
// keeps only one entry open at a time.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& parts)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    for (const auto& [name, data] : parts) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        file.write(data);
        file.close();
    }
    zip.close();
}

// Builds a workbook of `rows` rows in four columns: A refers to a shared string, B is always 250,
// C is a decimal and D is 0, 1 or 2; for example row 3 gives A3 as string index 2 ("Блюдо номер
// 3"), C3 as 3.5 and D3 as 0.
QString xlsx(const QDir& dir, int rows)
{
    QByteArray strings = "<sst>";
    QByteArray sheet = "<worksheet><sheetData>";
    // The strings and the sheet grow in step, so the r-th <si> appended is the one at zero-based
    // index r - 1 that row r refers to.
    for (int r = 1; r <= rows; ++r) {
        strings += "<si><t>Блюдо номер " + QByteArray::number(r) + "</t></si>";
        const QByteArray n = QByteArray::number(r);
        // C uses r % 997, so its values repeat and stay below 997.5; row 1000 gives 1000 % 997 =
        // 3, so "3.5". D cycles through 0, 1, 2.
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(r - 1) +
                 "</v></c><c r=\"B" + n + "\"><v>250</v></c><c r=\"C" + n + "\"><v>" + QByteArray::number(r % 997) +
                 ".5</v></c><c r=\"D" + n + "\"><v>" + QByteArray::number(r % 3) + "</v></c></row>";
    }
    // The row count is in the file name, so the 1 000-row and 100 000-row workbooks live side by
    // side in the shared folder. The import benchmark writes the same 100 000-row file again.
    QString path = dir.filePath(QStringLiteral("rows%1.xlsx").arg(rows));
    // Four parts: the workbook, its relationships, the shared strings and the sheet. The
    // relationship targets resolve against xl/, where the two entries are stored.
    writeZip(path,
             {{QStringLiteral("xl/workbook.xml"),
               "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
               "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
              {QStringLiteral("xl/_rels/workbook.xml.rels"),
               "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"sheet1.xml\"/>"
               "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
              {QStringLiteral("xl/strings.xml"), strings + "</sst>"},
              {QStringLiteral("xl/sheet1.xml"), sheet + "</sheetData></worksheet>"}});
    return path;
}

// Gives the same four columns as the xlsx. Here each number sits in office:value, while the shown
// text of C and D is just "x", so a number read back can only come from the attribute.
QString ods(const QDir& dir, int rows)
{
    QByteArray table;
    for (int r = 1; r <= rows; ++r) {
        table +=
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Блюдо номер " +
            QByteArray::number(r) +
            "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"250\">"
            "<text:p>250</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"" +
            QByteArray::number(r % 997) +
            ".5\"><text:p>x</text:p></table:table-cell><table:table-cell "
            "office:value-type=\"float\" office:value=\"" +
            QByteArray::number(r % 3) + "\"><text:p>x</text:p></table:table-cell></table:table-row>";
    }
    QString path = dir.filePath(QStringLiteral("rows%1.ods").arg(rows));
    // The root element declares the office, table and text prefixes that every row element uses.
    writeZip(path, {{QStringLiteral("content.xml"),
                     "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                     "<table:table table:name=\"T\">" +
                         table + "</table:table></office:spreadsheet></office:body></office:document-content>"}});
    return path;
}

// One temporary folder for the whole run. It is created on the first call and removed when the
// static is destroyed at exit, because a QTemporaryDir removes itself by default.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_ReadXlsx(benchmark::State& state)
{
    // The workbook is written once, before the timed loop, so only the reading is measured.
    const QString path = xlsx(QDir(folder().path()), int(state.range(0)));
    for (auto _ : state) {
        const WorkbookReadResult r = readWorkbookSheet(path, kImportColumns);
        // A short row count marks the run as errored instead of reporting a time for a partial
        // read.
        if (r.sheet.rowCount() != state.range(0))
            state.SkipWithError("rows missing");
    }
}
// Each Arg becomes state.range(0), which is the number of rows written and the count checked
// against.
BENCHMARK(BM_ReadXlsx)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadOds(benchmark::State& state)
{
    const QString path = ods(QDir(folder().path()), int(state.range(0)));
    for (auto _ : state) {
        const WorkbookReadResult r = readWorkbookSheet(path, kImportColumns);
        if (r.sheet.rowCount() != state.range(0))
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_ReadOds)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportDishes(benchmark::State& state)
{
    const QString path = xlsx(QDir(folder().path()), int(state.range(0)));
    AppData data;
    // One default-constructed type, so the catalogue the import works on is not empty.
    data.catalogue.editTipList() = {AListTip{}};
    ScriptedUi ui;
    FixedTexts texts;
    for (auto _ : state) {
        // A path is queued again on every pass, so each import run finds one waiting in ui.files.
        ui.files.enqueue(path);
        // Any result other than 0 marks the run as errored.
        if (importDishes({data, ui, texts}, UserLocale::comma(), 0, -1) != 0)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportDishes)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN supplies main(), which runs every registered benchmark under the command-line
// filters.
BENCHMARK_MAIN();
