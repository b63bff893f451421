#pragma once
// What the workbook readers share: the failure they report, the store that keeps a sheet's cells
// within the limits, and the recognition of date formats. Not part of the module's interface.

#include "spreadsheet/workbookreader.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace pavrel::workbook {

// The largest sheet a spreadsheet program makes; a reference beyond it is a damaged file.
constexpr qint64 kMaxRowNumber = 1048576;
constexpr qint64 kMaxColumnNumber = 16384;
// Days from the 1900 date system's day 0 to the 1904 system's.
constexpr double kDate1904Offset = 1462.0;

struct Failure
{
    WorkbookError error = WorkbookError::None;
    QString detail;
    explicit operator bool() const { return error != WorkbookError::None; }
};

inline Failure fail(WorkbookError error, const QString& detail)
{
    return {error, detail};
}

// Stores the kept cells and enforces the row, cell and text limits.
class SheetBuilder
{
public:
    SheetBuilder(WorkbookSheet& sheet, int columns, const WorkbookLimits& limits)
        : m_sheet(sheet), m_columns(columns), m_limits(limits)
    {
    }

    bool keeps(qint64 column) const { return column >= 1 && column <= m_columns; }
    const WorkbookLimits& limits() const { return m_limits; }

    Failure put(qint64 row, qint64 column, const WorkbookCell& cell)
    {
        if (row < 1 || row > kMaxRowNumber || column < 1 || column > kMaxColumnNumber)
            return fail(WorkbookError::Damaged, QStringLiteral("cell outside the sheet"));
        if (!keeps(column) || cell.kind == WorkbookCell::Kind::Empty)
            return {};
        if (cell.text.size() > m_limits.maxTextLength)
            return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
        if (row > m_limits.maxRows || ++m_cells > m_limits.maxCells)
            return fail(WorkbookError::TooManyCells, QStringLiteral("too many rows or cells"));
        m_sheet.setCell(int(row), int(column), cell);
        return {};
    }

    void reset()
    {
        m_sheet.clear();
        m_cells = 0;
    }

private:
    WorkbookSheet& m_sheet;
    int m_columns;
    const WorkbookLimits& m_limits;
    qint64 m_cells = 0;
};

// Built-in date and time formats, and custom formats with date or time parts.
bool isDateFormat(int id, const QString& code);

// A date and time as a spreadsheet serial: days since 1899-12-30, the fraction being the time.
double serialOf(const QDate& date, const QTime& time = QTime(0, 0));

// ISO 8601 "2015-03-05" or "2015-03-05T12:30:00" as a date-time real.
std::optional<double> parseIsoDateTime(const QString& text);

// Reads the sheet of an .xls file (Office 97-2003, or Excel 5.0/95) given as its bytes.
Failure readXls(const QByteArray& file, SheetBuilder& builder);

} // namespace pavrel::workbook
