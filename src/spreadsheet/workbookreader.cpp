/*
 * Opens a workbook file and routes it to the matching reader, and also holds the shared
 * date-format test, serial conversion, ISO parsing, sheet storage and cell-to-text rendering.
 * readWorkbookSheet checks the path, size and leading bytes, loads the whole file into memory,
 * then hands a zip to the .xlsx or .ods reader and a compound file to readXls. Each reader writes
 * through one SheetBuilder into result.sheet, so the row, cell and text limits apply alike to
 * every format.
 */
#include "spreadsheet/workbookreader.h"

#include "common/environment.h"
#include "common/format.h"
#include "spreadsheet/zipparts.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace pavrel {

namespace workbook {

bool isDateFormat(int id, const QString& code)
{
    // Format ids in these ranges count as dates whatever code they carry; any other id depends on
    // its code.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    // Text in double quotes and sections in square brackets are passed over, so "\"days\" 0" is
    // not a date while "dd.mm.yyyy" is, at its first 'd'.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (bracket) {
            if (c == QLatin1Char(']'))
                bracket = false;
            continue;
        }
        // Lowercased so "DD" and "YYYY" match as well.
        switch (c.toLower().unicode()) {
        case '"':
            quoted = true;
            break;
        case '[':
            bracket = true;
            break;
        case '\\':
        case '_':
        case '*':
            // For example, in "0\d" the escaped d is skipped and does not make the format a date.
            ++i; // the next character is shown as it stands
            break;
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 's':
            return true;
        default:
            break;
        }
    }
    return false;
}

double serialOf(const QDate& date, const QTime& time)
{
    // 1900-01-01 at noon is 2 days after 1899-12-30 plus 43200000 / 86400000 ms, giving 2.5.
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

// ISO 8601 "2015-03-05" or "2015-03-05T12:30:00" as a date-time real.
std::optional<double> parseIsoDateTime(const QString& text)
{
    // The date must fill the first ten characters. For "2015-03-05T12:30:00+02:00" the offset is
    // cut before parsing the time, so the time is taken as written, not shifted.
    const QString date = text.left(10);
    const QDate d = QDate::fromString(date, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (text.size() > 10) {
        if (text.at(10) != QLatin1Char('T'))
            return std::nullopt;
        QString rest = text.mid(11);
        const qsizetype zone = rest.indexOf(QRegularExpression(QStringLiteral("[Zz+-]")));
        if (zone >= 0)
            rest.truncate(zone);
        // With milliseconds first, then without, so "12:30:00.250" and "12:30" both parse.
        time = QTime::fromString(rest, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QTime::fromString(rest, Qt::ISODate);
        if (!time.isValid())
            return std::nullopt;
    }
    return serialOf(d, time);
}

} // namespace workbook

namespace {

using workbook::fail;
using workbook::Failure;
using workbook::SheetBuilder;
using workbook::ZipParts;

// Lets cell() return a reference for any position that was never stored.
const WorkbookCell kEmptyCell;

} // namespace

// ---- the sheet ---------------------------------------------------------------------------------

const WorkbookCell& WorkbookSheet::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size())
        return kEmptyCell;
    const QList<WorkbookCell>& cells = m_rows.at(row - 1);
    if (column < 1 || column > cells.size())
        return kEmptyCell;
    return cells.at(column - 1);
}

void WorkbookSheet::setCell(int row, int column, WorkbookCell cell)
{
    if (row < 1 || column < 1)
        return;
    // Rows and cells grow on demand, and the gaps fill with default Empty cells, so rows can
    // differ in length.
    if (m_rows.size() < row)
        m_rows.resize(row);
    QList<WorkbookCell>& cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    cells[column - 1] = std::move(cell);
}

WorkbookReadResult readWorkbookSheet(const QString& path, int columns, const WorkbookLimits& limits)
{
    WorkbookReadResult result;
    // On failure the sheet is cleared, so a caller never sees cells from a half-read file.
    auto done = [&result](const Failure& f) {
        result.error = f.error;
        result.detail = f.detail;
        if (f)
            result.sheet.clear();
        return result;
    };
    // A FIFO or a device would block or never end: only regular files are workbooks.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return done(fail(WorkbookError::CannotOpen, QStringLiteral("not a regular file")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return done(fail(WorkbookError::CannotOpen, file.errorString()));
    if (file.size() > limits.maxFileBytes)
        return done(fail(WorkbookError::TooLarge, QStringLiteral("file too large")));
    const QByteArray magic = file.read(8);
    const bool zipped = magic.startsWith("PK\x03\x04");
    const bool compound = magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!zipped && !compound)
        return done(fail(WorkbookError::NotAWorkbook, QStringLiteral("unknown file kind")));
    // The whole file, at most the file limit: the container is read from memory. The buffer
    // takes the file's size, not the limit's (one byte more shows a file that grew past it).
    if (!file.seek(0))
        return done(fail(WorkbookError::CannotOpen, file.errorString()));
    // With a 100-byte file this asks for 101 bytes; more than the limit arriving means the file
    // grew after the size check.
    const QByteArray bytes = file.read(std::min(file.size(), limits.maxFileBytes) + 1);
    if (bytes.size() > limits.maxFileBytes)
        return done(fail(WorkbookError::TooLarge, QStringLiteral("file too large")));
    file.close();

    SheetBuilder builder(result.sheet, columns, limits);
    if (zipped) {
        ZipParts zip(bytes, limits);
        if (Failure f = zip.open())
            return done(f);
        // Tested before content.xml, so a zip holding both parts is read as .xlsx.
        if (zip.has(QStringLiteral("_rels/.rels")) || zip.has(QStringLiteral("xl/workbook.xml")))
            return done(workbook::readXlsx(zip, builder));
        if (zip.has(QStringLiteral("content.xml")))
            return done(workbook::readOds(zip, builder));
        return done(fail(WorkbookError::NotAWorkbook, QStringLiteral("zip without a workbook")));
    }
    return done(workbook::readXls(bytes, builder));
}

QString workbookCellText(const WorkbookCell& cell, const UserLocale& locale)
{
    switch (cell.kind) {
    case WorkbookCell::Kind::Empty:
        return QString();
    case WorkbookCell::Kind::Text:
        return cell.text;
    case WorkbookCell::Kind::Number:
        return floatToLocaleText(cell.value, locale);
    case WorkbookCell::Kind::DateTime: {
        const double day = std::floor(cell.value);
        const QDateTime when = fromDateTimeReal(cell.value);
        // The 1e-9 margin keeps rounding noise in a whole-day value from showing as a time of day.
        const bool hasTime = cell.value - day > 1e-9;
        QString time = hasTime ? when.time().toString(locale.timeFormat) : QString();
        // A value of 0.25 has day 0, so only the time is shown, 06:00 in the user's format.
        if (day == 0.0 && hasTime)
            return time;
        const QString date = FormatDateDMY(cell.value);
        return hasTime ? date + QLatin1Char(' ') + time : date;
    }
    }
    return QString();
}

} // namespace pavrel
