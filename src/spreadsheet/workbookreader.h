#pragma once
// Reads the cells of one worksheet of an .xls, .xlsx or .ods workbook without an office suite.
// Every reader is bounded: a file beyond the limits is refused before its parts are unpacked or
// its cells stored, so a hostile file costs at most the limits in memory and time.

#include <QList>
#include <QString>

namespace pavrel {

struct UserLocale;

struct WorkbookCell
{
    enum class Kind { Empty, Text, Number, DateTime };
    Kind kind = Kind::Empty;
    QString text;       // Text
    double value = 0.0; // Number; DateTime as days since 1899-12-30, the fraction being the time
};

// How much a reader may take from a file before it refuses it.
struct WorkbookLimits
{
    qint64 maxFileBytes = 64 << 20;      // the workbook file itself
    qint64 maxPartBytes = 64 << 20;      // one unpacked part of a zipped workbook
    qint64 maxUnpackedBytes = 160 << 20; // every part unpacked, together
    int maxRows = 100000;                // last row holding a kept cell
    int maxCells = 1000000;              // kept cells
    int maxTextLength = 32767;           // one cell's text: the most a spreadsheet cell holds
    int maxSharedStrings = 1000000;
    int maxZipEntries = 10000;
};

enum class WorkbookError {
    None,
    CannotOpen,   // missing, not a regular file, or not readable
    NotAWorkbook, // neither .xls, .xlsx nor .ods inside
    Damaged,      // the container or a part is broken
    TooManyCells, // more rows or cells than the limits
    TextTooLong,  // a cell's text beyond the limit
    TooLarge,     // the file or an unpacked part beyond the limits
    Encrypted,    // protected by a password: its content cannot be read
};

// The cells read from a sheet, rows and columns counted from 1 as in a spreadsheet.
class WorkbookSheet
{
public:
    // The cell, or an empty one outside what was read.
    const WorkbookCell& cell(int row, int column) const;
    // The last row holding a non-empty kept cell (0: none).
    int rowCount() const { return int(m_rows.size()); }

    void setCell(int row, int column, WorkbookCell cell);
    void clear() { m_rows.clear(); }

private:
    QList<QList<WorkbookCell>> m_rows;
};

struct WorkbookReadResult
{
    WorkbookError error = WorkbookError::None;
    QString detail; // what failed, for logs and tests (not shown to the user)
    WorkbookSheet sheet;
};

// Reads the sheet a spreadsheet shows on opening the file (the active sheet where the file
// records it, otherwise the first), keeping columns 1..columns. The kind of workbook is taken
// from the file's content, not its name. Opens only regular files.
WorkbookReadResult readWorkbookSheet(const QString& path, int columns, const WorkbookLimits& limits = {});

// The cell's value as text, as a spreadsheet hands it out: text as it stands, numbers in the
// user's number format, dates as "dd.mm.yyyy" with the time of day in the user's format when
// there is one (a time alone without the date).
QString workbookCellText(const WorkbookCell& cell, const UserLocale& locale);

} // namespace pavrel
