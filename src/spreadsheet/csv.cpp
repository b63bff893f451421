// CSV text: written as spreadsheets read it, and read back within the workbook limits.
#include "spreadsheet/csv.h"

#include <QStringDecoder>

namespace pavrel {

namespace {

// Quotes a field only when it holds ';', a quote or a line break, and doubles any inner quotes:
// a"b becomes "a""b", while a plain field stays as it is.
QString csvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray csvBytes(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row)
            fields.append(csvField(field));
        // Every row ends in CRLF, the last one included; an empty row gives a bare CRLF.
        text += fields.join(u';') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

// The separator: ';' unless the first record has none outside quotes but a ','.
QChar csvSeparator(const QString& text)
{
    // A quote toggles the quoted state, so a doubled quote leaves it unchanged. The scan stops at
    // the first line break outside quotes, so "a;b",c gives ','.
    bool quoted = false, semicolon = false, comma = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            semicolon = true;
        else if (!quoted && c == u',')
            comma = true;
    }
    return !semicolon && comma ? u',' : u';';
}

// A character inside quotes at text[i]: a doubled quote is one quote (i moves past both), a
// single one ends the quotes (false).
bool readQuoted(const QString& text, qsizetype& i, QString& field)
{
    const QChar c = text.at(i);
    if (c != u'"') {
        field += c;
        return true;
    }
    if (i + 1 < text.size() && text.at(i + 1) == u'"') {
        field += u'"';
        ++i;
        return true;
    }
    return false;
}

// Fails the whole read: its sheet is emptied. Returns false.
bool failRead(WorkbookReadResult& result, WorkbookError error, const QString& detail)
{
    result.error = error;
    result.detail = detail;
    result.sheet.clear();
    return false;
}

// The cells read so far, at the row and column the reader stands on.
struct CsvSheet
{
    WorkbookReadResult& result;
    const WorkbookLimits& limits;
    int columns;
    int row = 1, column = 1, cells = 0;

    // Keeps a field of a column asked for; false, with the read failed, past a limit.
    bool store(const QString& field)
    {
        // Columns outside 1..columns and empty fields are dropped without counting toward the cell
        // limit.
        if (column < 1 || column > columns || field.isEmpty())
            return true;
        if (field.size() > limits.maxTextLength)
            return failRead(result, WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
        if (row > limits.maxRows || ++cells > limits.maxCells)
            return failRead(result, WorkbookError::TooManyCells, QStringLiteral("too many rows or cells"));
        WorkbookCell cell;
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = field;
        result.sheet.setCell(row, column, std::move(cell));
        return true;
    }
};

} // namespace

WorkbookReadResult parseCsv(const QByteArray& bytes, int columns, const WorkbookLimits& limits)
{
    WorkbookReadResult result;
    // Does the same as failRead, but returns the result so each check can return it directly.
    auto fail = [&result](WorkbookError error, const QString& detail) {
        result.error = error;
        result.detail = detail;
        result.sheet.clear();
        return result;
    };
    if (bytes.size() > limits.maxFileBytes)
        return fail(WorkbookError::TooLarge, QStringLiteral("file too large"));
    // Decodes the whole input at once; any invalid sequence sets hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return fail(WorkbookError::Damaged, QStringLiteral("not UTF-8"));
    // The byte-order mark that csvBytes writes decodes to U+FEFF and is dropped here.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const QChar separator = csvSeparator(text);

    CsvSheet sheet{result, limits, columns};
    QString field;
    bool inQuotes = false, wasQuoted = false;
    auto store = [&] {
        const bool ok = sheet.store(field);
        field.clear();
        wasQuoted = false;
        return ok;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            // A closing quote ends quoting, but the characters after it still join the same field.
            inQuotes = readQuoted(text, i, field);
            if (field.size() > limits.maxTextLength)
                return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
            continue;
        }
        // A quote opens quoting only at the start of a field; anywhere else it is kept as text. So
        // "ab"c reads abc, and a"b stays a"b.
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            inQuotes = true;
            wasQuoted = true;
        } else if (c == separator) {
            if (!store())
                return result;
            ++sheet.column;
        } else if (c == u'\r' || c == u'\n') {
            if (!store())
                return result;
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++sheet.row;
            sheet.column = 1;
            // Allowing maxRows + 1 lets the text end with a line break after the last permitted
            // row; a field stored on that extra row still fails in store.
            if (sheet.row > limits.maxRows + 1)
                return fail(WorkbookError::TooManyCells, QStringLiteral("too many rows"));
        } else {
            field += c;
            if (field.size() > limits.maxTextLength)
                return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
        }
    }
    // Checked before the last field is stored, so an open quote never yields a partial cell.
    if (inQuotes)
        return fail(WorkbookError::Damaged, QStringLiteral("quote left open"));
    // Stores the field after the last break; if that fails, store has already set the error in
    // result.
    store();
    return result;
}

} // namespace pavrel
