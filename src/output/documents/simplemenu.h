#pragma once
// The simple menu: the marked dishes of the marked types with portion, name and price.

#include "data/appdata.h"
#include "output/documents/docsession.h"

#include <QDate>
#include <QString>

namespace pavrel {

class TextSource;
struct UserLocale;

struct SimpleMenuInput
{
    const AppData& data; // TipList and the settings
    const TextSource& texts;
    const UserLocale& locale;
    QDate today;
};

// "100 г": the portion's plain number text, a blank and the unit.
QString portionText(const AListBl& dish, const UserLocale& locale);
// The price by the rounding mode, with a point for the decimal comma.
QString menuPriceText(double price, const Settings& cfg, const UserLocale& locale);

// The spreadsheet menu counts the marked dishes of marked types; 0 means nothing to write.
int simpleMenuExcelCount(const AppData& data);

// Writes the spreadsheet menu into the office layer's new active workbook, with the progress
// steps; returns the last output row.
int writeSimpleMenuExcel(const SimpleMenuInput& in, SheetSession& session);

// The command: nothing when no dish of a marked type is marked; progress, start, workbook,
// finish.
DocumentOutcome makeSimpleMenuExcel(SheetSession& session, const AppData& data, const TextSource& texts,
                                    const UserLocale& locale, const QDate& today);

// The word-processor menu counts the marked types and the marked dishes of marked types;
// 0 means nothing to write.
int simpleMenuWordCount(const AppData& data);
// The document's title for file names (line 229, "Простое меню").
QString simpleMenuTitle(const TextSource& texts);

// Writes the whole word-processor menu into `doc` (started over), with the progress steps.
void writeSimpleMenuWord(const SimpleMenuInput& in, WordDocument& doc, DocumentProgress& progress);

// The command: nothing when no type (or dish) is marked; start, progress, document, finish.
DocumentOutcome makeSimpleMenuWord(WordSession& session, const AppData& data, const TextSource& texts,
                                   const UserLocale& locale, const QDate& today);

} // namespace pavrel
