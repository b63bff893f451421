#pragma once
// CSV text: written as spreadsheets read it, and read back into a sheet within the workbook
// limits.

#include "spreadsheet/workbookreader.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace pavrel {

// RFC 4180 text of the rows: separator ';', CRLF, a field quoted when it holds the separator, a
// quote or a line break, quotes doubled. UTF-8 with a byte-order mark, so spreadsheets see UTF-8.
QByteArray csvBytes(const QList<QStringList>& rows);

// Reads CSV text into a sheet of text cells, keeping columns 1..columns. The separator is ';',
// or ',' when the first record holds no ';' but a ','. A byte-order mark is skipped. Limits as
// for workbooks: text that is no UTF-8 or a quote left open is Damaged.
WorkbookReadResult parseCsv(const QByteArray& bytes, int columns, const WorkbookLimits& limits = {});

} // namespace pavrel
