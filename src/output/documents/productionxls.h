#pragma once
// The production sheet and purchase list as a spreadsheet: the dishes per responsible section,
// the products to buy and the composition lines without an amount, one table after another.

#include "output/documents/docsession.h"
#include "output/reports/productionreport.h"

namespace pavrel {

class Worksheet;

// Writes the document into an empty sheet; returns the last row written.
int writeProductionSheet(Worksheet& sheet, const ProductionDocument& doc, const TextSource& texts,
                         const UserLocale& locale, const QString& font);

// The command: nothing when the document was not produced (EmptyRequisition for an empty
// requisition or an empty period); start, the sheet, finish.
DocumentOutcome makeProductionSheet(SheetSession& session, const ProductionDocument& doc, const TextSource& texts,
                                    const UserLocale& locale, const QString& font);

} // namespace pavrel
