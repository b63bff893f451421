// Reads the cells of an .ods workbook: the active table of content.xml, with repeated rows and
// columns.
#include "spreadsheet/zipparts.h"

#include <QRegularExpression>

#include <cmath>

namespace pavrel::workbook {

namespace {

// Gives an empty name when settings.xml is missing or cannot be read, so the caller falls back to
// the first table. Otherwise it gives the text of the first config-item named ActiveTable, cut to
// 256 characters.
QString activeTableName(ZipParts& zip)
{
    if (!zip.has(QStringLiteral("settings.xml")))
        return QString();
    QByteArray data;
    if (zip.read(QStringLiteral("settings.xml"), data))
        return QString();
    Xml xml(data);
    QString name;
    xml.forEachElement([&] {
        if (xml.isElement(QLatin1StringView("config-item")) &&
            attribute(xml.attributes(), QLatin1StringView("name")) == QLatin1String("ActiveTable")) {
            name = xml.readElementText(QXmlStreamReader::SkipChildElements).left(256);
            return false;
        }
        return true;
    });
    return name;
}

qint64 repeatCount(const QXmlStreamAttributes& a, QLatin1StringView name)
{
    const QString text = attribute(a, name);
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // A missing attribute means once. A value that is not a number, or is below 1, gives -1 (so
    // "0" gives -1), which callers treat as damage or as text too long.
    return ok && n >= 1 ? n : -1;
}

// A cell's text as it is read, refused once it would pass maxLength.
struct OdsCellText
{
    QString& text;
    int maxLength;

    Failure add(const QString& piece)
    {
        // Checked before appending, so text never grows past maxLength.
        if (text.size() + piece.size() > maxLength)
            return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
        text += piece;
        return {};
    }
};

// An element inside a paragraph: text:s, text:tab and text:line-break stand for their blanks,
// notes are left out; any other (span, a and the like) is entered, its text counts.
Failure readOdsInlineElement(Xml& xml, OdsCellText& out, int& depth)
{
    if (xml.isElement(QLatin1StringView("s"))) {
        const qint64 n = repeatCount(xml.attributes(), QLatin1StringView("c"));
        // The count is checked before the spaces are built, so a huge c never allocates a string
        // of that length.
        if (n < 0 || n > out.maxLength)
            return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
        if (Failure f = out.add(QString(qsizetype(n), QLatin1Char(' '))))
            return f;
    } else if (xml.isElement(QLatin1StringView("tab"))) {
        if (Failure f = out.add(QStringLiteral("\t")))
            return f;
    } else if (xml.isElement(QLatin1StringView("line-break"))) {
        if (Failure f = out.add(QStringLiteral("\n")))
            return f;
    } else if (!xml.isElement(QLatin1StringView("annotation")) && !xml.isElement(QLatin1StringView("note"))) {
        // The element is not skipped: its characters reach readOdsParagraph, and its end tag
        // lowers depth again.
        ++depth;
        return {};
    }
    // Handled elements are skipped along with their children and end tag, which leaves depth
    // unchanged.
    xml.skipCurrentElement();
    return {};
}

// One paragraph, from inside its start tag to its end tag.
Failure readOdsParagraph(Xml& xml, OdsCellText& out)
{
    // Depth 1 stands for the paragraph's own end tag, which ends the loop.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::Characters) {
            if (Failure f = out.add(xml.text().toString()))
                return f;
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        } else if (t == QXmlStreamReader::StartElement) {
            if (Failure f = readOdsInlineElement(xml, out, depth))
                return f;
        } else if (t == QXmlStreamReader::DTD) {
            // Raised as an error on the reader; readOdsTable reports it through xml.failure.
            xml.raiseError(QStringLiteral("document type declaration"));
        }
    }
    return {};
}

// The text of a cell's paragraphs (text:p, text:h), joined by line breaks; notes and shapes left out.
Failure readOdsCellText(Xml& xml, QString& text, int maxLength)
{
    OdsCellText out{text, maxLength};
    bool firstParagraph = true;
    while (xml.nextChild()) {
        if (!xml.isElement(QLatin1StringView("p")) && !xml.isElement(QLatin1StringView("h"))) {
            xml.skipCurrentElement();
            continue;
        }
        if (!firstParagraph) {
            // The line break between paragraphs counts against the limit too.
            if (Failure f = out.add(QStringLiteral("\n")))
                return f;
        }
        firstParagraph = false;
        if (Failure f = readOdsParagraph(xml, out))
            return f;
    }
    return {};
}

// "PT12H30M15S" as a fraction of a day.
std::optional<double> parseOdsDuration(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^(-)?P(?:(\\d{1,9})D)?T?(?:(\\d{1,9})H)?(?:(\\d{1,9})M)?(?:(\\d{1,9}(?:\\.\\d+)?)S)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Empty captures convert to 0. So "PT12H30M15S" gives 12/24 + 30/1440 + 15/86400 ≈ 0.52101,
    // and a bare "P" gives 0; a leading minus negates the whole value.
    const double days = m.captured(2).toDouble() + m.captured(3).toDouble() / 24.0 + m.captured(4).toDouble() / 1440.0 +
                        m.captured(5).toDouble() / 86400.0;
    return m.captured(1).isEmpty() ? days : -days;
}

// One cell, before its repeat count: Empty when nothing is kept.
Failure readOdsCell(Xml& xml, bool keep, WorkbookCell& cell, const WorkbookLimits& limits)
{
    cell = WorkbookCell{};
    // Cells in columns the builder does not keep are skipped whole, which leaves the Empty cell.
    if (!keep) {
        xml.skipCurrentElement();
        return {};
    }
    const QXmlStreamAttributes a = xml.attributes();
    const QString type = attribute(a, QLatin1StringView("value-type"));
    QString text;
    // The paragraphs are read for every type, since reading them consumes the element, so an
    // overlong text fails even a number cell.
    if (Failure f = readOdsCellText(xml, text, limits.maxTextLength))
        return f;
    // Reads the attribute as a trimmed number; a parse failure, infinity or NaN makes the cell
    // Damaged.
    auto number = [&](QLatin1StringView name) -> Failure {
        bool ok = false;
        cell.value = attribute(a, name).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(cell.value))
            return fail(WorkbookError::Damaged, QStringLiteral("bad number"));
        return {};
    };
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        cell.kind = WorkbookCell::Kind::Number;
        return number(QLatin1StringView("value"));
    }
    if (type == QLatin1String("date")) {
        // parseIsoDateTime converts the date-value attribute; a value it rejects makes the cell
        // Damaged.
        const std::optional<double> serial = parseIsoDateTime(attribute(a, QLatin1StringView("date-value")).trimmed());
        if (!serial)
            return fail(WorkbookError::Damaged, QStringLiteral("bad date"));
        cell.kind = WorkbookCell::Kind::DateTime;
        cell.value = *serial;
        return {};
    }
    if (type == QLatin1String("time")) {
        const std::optional<double> days = parseOdsDuration(attribute(a, QLatin1StringView("time-value")));
        if (!days)
            return fail(WorkbookError::Damaged, QStringLiteral("bad time"));
        cell.kind = WorkbookCell::Kind::DateTime;
        cell.value = *days;
        return {};
    }
    if (type == QLatin1String("boolean")) {
        cell.kind = WorkbookCell::Kind::Text;
        // Anything other than exactly "true" reads as False.
        cell.text = attribute(a, QLatin1StringView("boolean-value")) == QLatin1String("true") ? QStringLiteral("True")
                                                                                              : QStringLiteral("False");
        return {};
    }
    const QString stringValue = attribute(a, QLatin1StringView("string-value"));
    // A non-empty string-value attribute wins over the paragraph text.
    if (!stringValue.isEmpty())
        text = stringValue;
    if (text.size() > limits.maxTextLength)
        return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
    // Empty text keeps the cell Empty, unless the type is string, which stores an empty text cell.
    if (!text.isEmpty() || type == QLatin1String("string")) {
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = text;
    }
    return {};
}

struct OdsRowCell
{
    qint64 column;
    WorkbookCell cell;
    qint64 repeat;
};

Failure readOdsRow(Xml& xml, qint64& row, SheetBuilder& builder)
{
    // Read before the children, since these attributes belong to the row's start element.
    const qint64 rowRepeat = repeatCount(xml.attributes(), QLatin1StringView("number-rows-repeated"));
    if (rowRepeat < 0)
        return fail(WorkbookError::Damaged, QStringLiteral("bad row repeat"));
    QList<OdsRowCell> cells;
    qint64 column = 1;
    while (xml.nextChild()) {
        if (!xml.isElement(QLatin1StringView("table-cell")) &&
            !xml.isElement(QLatin1StringView("covered-table-cell"))) {
            xml.skipCurrentElement();
            continue;
        }
        const qint64 repeat = repeatCount(xml.attributes(), QLatin1StringView("number-columns-repeated"));
        if (repeat < 0)
            return fail(WorkbookError::Damaged, QStringLiteral("bad column repeat"));
        WorkbookCell cell;
        if (Failure f = readOdsCell(xml, builder.keeps(column), cell, builder.limits()))
            return f;
        if (cell.kind != WorkbookCell::Kind::Empty)
            cells.append({column, cell, repeat});
        // Large repeats are clamped, so column never passes kMaxColumnNumber + 1 and cannot
        // overflow.
        column += std::min(repeat, kMaxColumnNumber + 1);
        if (column > kMaxColumnNumber + 1)
            column = kMaxColumnNumber + 1; // trailing empty columns reach past the last one
    }
    // A parse error ends the row quietly; readOdsTable reports it through xml.failure.
    if (xml.hasError())
        return {};
    if (!cells.isEmpty()) {
        // Each repeat stores at least one cell: refuse a huge repeat before expanding it.
        if (row + 1 > builder.limits().maxRows || rowRepeat > builder.limits().maxCells)
            return fail(WorkbookError::TooManyCells, QStringLiteral("too many rows or cells"));
        for (qint64 r = 0; r < rowRepeat; ++r) {
            for (const OdsRowCell& c : std::as_const(cells)) {
                // Repeated columns are written one by one, stopping at the first column the
                // builder does not keep.
                for (qint64 k = 0; k < c.repeat && builder.keeps(c.column + k); ++k) {
                    // row counts the rows before this one, so the first row of a table is written
                    // as row 1.
                    if (Failure f = builder.put(row + 1 + r, c.column + k, c.cell))
                        return f;
                }
            }
        }
    }
    // Clamped like the columns, so a huge repeat of empty rows cannot overflow row.
    row += std::min(rowRepeat, kMaxRowNumber + 1);
    return {};
}

// Rows of a table, also inside row groups and header rows.
Failure readOdsRows(Xml& xml, qint64& row, SheetBuilder& builder, int depth)
{
    while (xml.nextChild()) {
        if (xml.isElement(QLatin1StringView("table-row"))) {
            // Rows past kMaxRowNumber are skipped unread, along with their cells.
            if (row >= kMaxRowNumber) {
                xml.skipCurrentElement();
                continue;
            }
            if (Failure f = readOdsRow(xml, row, builder))
                return f;
        } else if (depth < 16 && (xml.isElement(QLatin1StringView("table-row-group")) ||
                                  xml.isElement(QLatin1StringView("table-header-rows")) ||
                                  xml.isElement(QLatin1StringView("table-rows")))) {
            if (Failure f = readOdsRows(xml, row, builder, depth + 1))
                return f;
        } else {
            xml.skipCurrentElement();
        }
    }
    return {};
}

// Reads the table named `wanted` (the first table when empty); found tells whether it was there.
Failure readOdsTable(const QByteArray& content, const QString& wanted, SheetBuilder& builder, bool& found)
{
    found = false;
    Xml xml(content);
    Failure failure;
    xml.forEachElement([&] {
        // Only table elements with a namespace count, and a table with another name is skipped
        // whole.
        if (!xml.isElement(QLatin1StringView("table")) || xml.namespaceUri().isEmpty())
            return true;
        if (!wanted.isEmpty() && attribute(xml.attributes(), QLatin1StringView("name")) != wanted) {
            xml.skipCurrentElement();
            return true;
        }
        found = true;
        qint64 row = 0;
        failure = readOdsRows(xml, row, builder, 0);
        // Returning false stops the walk after the first matching table.
        return false;
    });
    // A failure from the rows takes precedence over any error of the XML reader.
    if (failure)
        return failure;
    return xml.failure(QStringLiteral("content.xml"));
}
} // namespace

Failure readOds(ZipParts& zip, SheetBuilder& builder)
{
    // Read before content.xml; an empty name selects the first table.
    const QString active = activeTableName(zip);
    QByteArray content;
    if (Failure f = zip.read(QStringLiteral("content.xml"), content))
        return f;
    bool found = false;
    if (Failure f = readOdsTable(content, active, builder, found))
        return f;
    // When the active table is not in content.xml, the first table is read instead, with the
    // builder reset before that second read.
    if (!found && !active.isEmpty()) {
        builder.reset();
        if (Failure f = readOdsTable(content, QString(), builder, found))
            return f;
    }
    // A content.xml without any table is Damaged.
    if (!found)
        return fail(WorkbookError::Damaged, QStringLiteral("no table"));
    return {};
}

} // namespace pavrel::workbook
