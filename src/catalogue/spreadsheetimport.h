#pragma once
// Import_E: the dishes of a type replaced by the rows of a workbook's sheet.

#include "catalogue/catalogue.h"
#include "spreadsheet/workbookreader.h"

namespace pavrel {

// Columns of the sheet: name, portion, price, section.
inline constexpr int kImportColumns = 4;

// The open dialog's filter: every readable workbook first, then each kind.
QString importDialogFilter();

// The dish a row of the sheet gives: name trimmed; portion and price read as numbers in the
// user's format (1 when they are not; the price keeps its sign); the section's low 8 bits,
// where anything above 2 (or not a whole number) is the kitchen. Everything else as for a new dish.
AListBl dishFromSheetRow(const WorkbookSheet& sheet, int row, const UserLocale& locale);

// Asks for a workbook and replaces the dishes of the selected type with the sheet's rows from
// row 1 down to the first blank name. A file that cannot be opened changes nothing silently; one
// that cannot be read, or whose first name is blank, is reported and changes nothing either.
// Compositions that requisition lines share live on there. Returns the dish row to select
// afterwards (0), or -1 when nothing changed.
int importDishes(CatalogueEnv env, const UserLocale& locale, int typeRow, int dishRow,
                 const WorkbookLimits& limits = {});

} // namespace pavrel
