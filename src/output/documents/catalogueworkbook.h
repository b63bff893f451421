#pragma once
// The whole catalogue as a workbook of one sheet, for exchange with a spreadsheet.

#include "data/appdata.h"

#include <QString>

namespace pavrel {

class TextSource;
class Workbook;

// The title row, then one row per dish (the columns of catalogueRows); portion and price are
// number cells, the rest text cells, so the sheet reads back to the same values.
void writeCatalogueWorkbook(Workbook& book, const AppData& data, const TextSource& texts);

// Writes that workbook as XLSX through a temporary file; an empty text on success, else why not.
QString saveCatalogueWorkbook(const QString& path, const AppData& data, const TextSource& texts);

} // namespace pavrel
