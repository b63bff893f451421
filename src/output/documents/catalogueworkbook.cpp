/*
 * Writes the catalogue to a single-sheet workbook: a bold title row from exchangeTitles, then one
 * row per ExchangeRow from catalogueRows. Portion and price are number cells and the rest are text
 * cells. saveCatalogueWorkbook builds that workbook and turns the outcome of saving it into a
 * message string.
 */
#include "output/documents/catalogueworkbook.h"

#include "catalogue/catalogueexchange.h"
#include "output/sheet/workbook.h"

namespace pavrel {

namespace {

// Column widths in characters: wide enough to read a row without opening its cells.
constexpr double kWidths[ExchangeColumnCount] = {18, 32, 9, 9, 10, 12, 48, 20};

} // namespace

void writeCatalogueWorkbook(Workbook& book, const AppData& data, const TextSource& texts)
{
    Worksheet& sheet = book.activeSheet();
    const QStringList titles = exchangeTitles(texts);
    // Sheet columns are 1-based, so column index c goes to c + 1. kWidths must hold
    // ExchangeColumnCount entries in the same order as the titles.
    for (int c = 0; c < ExchangeColumnCount; ++c) {
        sheet.cells(1, c + 1).setNumberFormat(QStringLiteral("@")).setValue(titles.at(c)).setFontBold(true);
        sheet.cells(1, c + 1).setColumnWidth(kWidths[c]);
    }
    int row = 2;
    for (const ExchangeRow& r : catalogueRows(data)) {
        // Text columns are text cells: a name like "0012" must not turn into a number.
        auto text = [&sheet, row](int column, const QString& value) {
            // An empty value leaves the cell untouched instead of writing an empty text cell.
            if (!value.isEmpty())
                sheet.cells(row, column + 1).setNumberFormat(QStringLiteral("@")).setValue(value);
        };
        text(ExType, r.type);
        text(ExName, r.name);
        sheet.cells(row, ExPortion + 1).setNumber(r.portion);
        text(ExUnit, r.unit);
        sheet.cells(row, ExPrice + 1).setNumber(r.price);
        text(ExSection, exchangeSectionText(r.section, texts));
        text(ExComposition, joinComposition(r.composition));
        text(ExPhoto, r.photo);
        ++row;
    }
}

QString saveCatalogueWorkbook(const QString& path, const AppData& data, const TextSource& texts)
{
    Workbook book;
    writeCatalogueWorkbook(book, data, texts);
    QString error;
    if (!book.saveNative(path, &error))
        return error.isEmpty() ? path : error;
    return {};
}

} // namespace pavrel
