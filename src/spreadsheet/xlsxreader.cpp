// Reads the cells of an .xlsx workbook: its relationships, shared strings, date styles and the
// chosen worksheet.
#include "spreadsheet/zipparts.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace pavrel::workbook {

namespace {

// Gives the folder of a part name with its trailing slash, e.g. "xl/worksheets/sheet1.xml" gives
// "xl/worksheets/". A name without a slash, including the empty name used for the package itself,
// gives an empty folder.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A target that starts with '/' is taken from the archive root. Any other target is taken relative
// to the folder of base. After cleanPath, leading "../" steps that would climb above the root are
// dropped. Example: base "xl/workbook.xml" and target "../../a.xml" join to "xl/../../a.xml",
// clean to "../a.xml", and end as "a.xml".
QString resolvePart(const QString& base, const QString& target)
{
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folderOf(base) + target;
    QString clean = QDir::cleanPath(joined);
    while (clean.startsWith(QLatin1String("../")))
        clean = clean.mid(3);
    return clean;
}

// One entry of a .rels part; the map that holds it is keyed by the relationship Id.
struct Relationship
{
    QString type;
    QString target; // resolved part name
};

// The relationships of a part live in a "_rels" folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and the empty part name gives "_rels/.rels". A part without a
// .rels file is not an error and leaves out unchanged. A repeated Id replaces the earlier entry.
Failure readRelationships(ZipParts& zip, const QString& part, QHash<QString, Relationship>& out)
{
    const QString relsPart =
        folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
    if (!zip.has(relsPart))
        return {};
    QByteArray data;
    if (Failure f = zip.read(relsPart, data))
        return f;
    Xml xml(data);
    xml.forEachElement([&] {
        if (xml.isElement(QLatin1StringView("Relationship"))) {
            const QXmlStreamAttributes a = xml.attributes();
            // External targets are not parts of the archive, so they are left out.
            if (attribute(a, QLatin1StringView("TargetMode")) != QLatin1String("External"))
                out.insert(attribute(a, QLatin1StringView("Id")),
                           {attribute(a, QLatin1StringView("Type")),
                            resolvePart(part, attribute(a, QLatin1StringView("Target")))});
        }
        return true;
    });
    return xml.failure(relsPart);
}

// Types are matched by their ending, so any namespace prefix before it is accepted. QHash
// iteration order is unspecified, so when several relationships share a type, any one of them may
// be returned.
const Relationship* relationshipOfType(const QHash<QString, Relationship>& rels, QLatin1StringView typeEnd)
{
    for (const Relationship& r : rels) {
        if (r.type.endsWith(typeEnd))
            return &r;
    }
    return nullptr;
}

// Text of <t> runs below the current element, phonetic runs left out.
Failure readRichText(Xml& xml, QString& text, int maxLength)
{
    // Depth starts at 1 because the reader is already on the element whose text is wanted. The
    // loop stops on its matching end tag, which leaves the reader there for the caller.
    int depth = 1;
    bool inT = false;
    // Counts how deep the reader is inside an rPh element. For "<t>A</t><rPh><t>a</t></rPh>" only
    // "A" is kept.
    int skip = 0;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (skip > 0 || xml.isElement(QLatin1StringView("rPh")))
                ++skip;
            else if (xml.isElement(QLatin1StringView("t")))
                inT = true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (skip > 0)
                --skip;
            inT = false;
            break;
        case QXmlStreamReader::Characters:
            if (inT && skip == 0) {
                // The length is checked before appending, so text never exceeds maxLength. On
                // failure, text holds what was gathered so far.
                if (text.size() + xml.text().size() > maxLength)
                    return fail(WorkbookError::TextTooLong, QStringLiteral("string too long"));
                text += xml.text();
            }
            break;
        case QXmlStreamReader::DTD:
            // After raiseError, atEnd() is true, so the loop ends. The error then reaches the
            // caller through the reader's failure().
            xml.raiseError(QStringLiteral("document type declaration"));
            break;
        default:
            break;
        }
    }
    // XML errors are not returned here; the caller reports them through xml.failure().
    return {};
}

Failure readSharedStrings(ZipParts& zip, const QString& part, const WorkbookLimits& limits, QList<QString>& out)
{
    QByteArray data;
    if (Failure f = zip.read(part, data))
        return f;
    Xml xml(data);
    Failure failure;
    xml.forEachElement([&] {
        if (!xml.isElement(QLatin1StringView("si")))
            return true;
        // The count is checked before each si element, so out never holds more than
        // maxSharedStrings entries.
        if (out.size() >= limits.maxSharedStrings) {
            failure = fail(WorkbookError::TooManyCells, QStringLiteral("too many shared strings"));
            return false;
        }
        QString text;
        // readRichText consumes the si element up to its end tag, so forEachElement resumes after
        // it. The position of each entry in out equals the index that "s" cells use.
        failure = readRichText(xml, text, limits.maxTextLength);
        out.append(text);
        return !failure;
    });
    // The reader's own errors come second, so a limit failure is not hidden by a parse error.
    if (failure)
        return failure;
    return xml.failure(part);
}

Failure readDateStyles(ZipParts& zip, const QString& part, QList<bool>& dateStyles)
{
    QByteArray data;
    if (Failure f = zip.read(part, data))
        return f;
    // Maps custom numFmtId values to their format codes. Built-in ids have no entry and look up as
    // an empty code, which leaves the decision to isDateFormat by id.
    QHash<int, QString> codes;
    Xml xml(data);
    // xf elements also occur outside cellXfs. Only those inside it are counted, because a cell's s
    // attribute indexes this list.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::DTD)
            xml.raiseError(QStringLiteral("document type declaration"));
        if (t == QXmlStreamReader::EndElement && xml.isElement(QLatin1StringView("cellXfs")))
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.isElement(QLatin1StringView("numFmt"))) {
            codes.insert(attribute(a, QLatin1StringView("numFmtId")).toInt(),
                         attribute(a, QLatin1StringView("formatCode")));
        } else if (xml.isElement(QLatin1StringView("cellXfs"))) {
            inCellXfs = true;
        } else if (inCellXfs && xml.isElement(QLatin1StringView("xf"))) {
            if (dateStyles.size() >= 65536)
                return fail(WorkbookError::Damaged, QStringLiteral("too many cell styles"));
            const int id = attribute(a, QLatin1StringView("numFmtId")).toInt();
            // The index in dateStyles is the xf's position within cellXfs. A missing numFmtId
            // reads as 0.
            dateStyles.append(isDateFormat(id, codes.value(id)));
            xml.skipCurrentElement();
        }
    }
    return xml.failure(part);
}

// "B12" -> column 2, row 12.
bool parseCellReference(QStringView ref, qint64& row, qint64& column)
{
    qint64 c = 0;
    qsizetype i = 0;
    // At most three letters are read, so c stays at or below 18278 before the bound check.
    // Examples: "B12" gives c = 2, and "AA3" gives c = 1·26 + 1 = 27.
    for (; i < ref.size() && i < 3; ++i) {
        const char16_t ch = QChar::toUpper(ref.at(i).unicode());
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
    }
    // The reference must have at least one letter and something after the letters. Four letters,
    // as in "ABCD1", leave "D1" for the row, which fails to parse.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    // row and column are written only when every check passes.
    if (!ok || r < 1 || r > kMaxRowNumber || c > kMaxColumnNumber)
        return false;
    row = r;
    column = c;
    return true;
}

// The children of an .xlsx cell: its value (v) or its inline text (is); hasValue tells whether
// it had either.
Failure readXlsxCellContent(Xml& xml, int maxLength, QString& value, QString& inlineText, bool& hasValue)
{
    // nextChild returns false at the cell's end tag, so the reader finishes on </c>.
    while (xml.nextChild()) {
        if (xml.isElement(QLatin1StringView("v"))) {
            value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            hasValue = true;
            // The length check comes after reading, because the whole v text has already been read
            // at this point.
            if (value.size() > maxLength)
                return fail(WorkbookError::TextTooLong, QStringLiteral("value too long"));
        } else if (xml.isElement(QLatin1StringView("is"))) {
            hasValue = true;
            // Text is appended to inlineText, so a second is element adds to the first.
            if (Failure f = readRichText(xml, inlineText, maxLength))
                return f;
        } else {
            // Other children, such as a formula, are skipped whole.
            xml.skipCurrentElement();
        }
    }
    return {};
}

// The value of an .xlsx cell of type `type` (shared string, text, error, boolean, ISO date or
// number, a number in a date style being a date); a blank number leaves the cell empty.
Failure xlsxCellValue(const QString& type, const QString& value, bool dateStyle, bool date1904,
                      const QList<QString>& strings, WorkbookCell& cell)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qsizetype index = value.trimmed().toLongLong(&ok);
        // The index must fall inside the list: with 3 shared strings, indexes 0 to 2 pass and 3
        // fails. A workbook without a shared strings part makes every "s" cell fail here.
        if (!ok || index < 0 || index >= strings.size())
            return fail(WorkbookError::Damaged, QStringLiteral("bad shared string index"));
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = strings.at(index);
    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = value;
    } else if (type == QLatin1String("b")) {
        cell.kind = WorkbookCell::Kind::Text;
        // Only a trimmed "1" gives True; every other value gives False.
        cell.text = value.trimmed() == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
    } else if (type == QLatin1String("d")) {
        const std::optional<double> serial = parseIsoDateTime(value.trimmed());
        if (!serial)
            return fail(WorkbookError::Damaged, QStringLiteral("bad date"));
        cell.kind = WorkbookCell::Kind::DateTime;
        cell.value = *serial;
    } else if (!value.trimmed().isEmpty()) {
        bool ok = false;
        cell.value = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(cell.value))
            return fail(WorkbookError::Damaged, QStringLiteral("bad number"));
        cell.kind = dateStyle ? WorkbookCell::Kind::DateTime : WorkbookCell::Kind::Number;
        // Only date-styled numbers get the 1904 offset. Plain numbers and "d" cells keep their
        // value.
        if (dateStyle && date1904)
            cell.value += kDate1904Offset;
    }
    return {};
}

Failure readXlsxSheet(ZipParts& zip, const QString& part, const QList<QString>& strings, const QList<bool>& dateStyles,
                      bool date1904, SheetBuilder& builder)
{
    QByteArray data;
    if (Failure f = zip.read(part, data))
        return f;
    Xml xml(data);
    // Both start at 0, which means no row has been seen yet.
    qint64 row = 0;
    qint64 column = 0;
    Failure failure;
    xml.forEachElement([&] {
        if (xml.isElement(QLatin1StringView("row"))) {
            const QString r = attribute(xml.attributes(), QLatin1StringView("r"));
            bool ok = true;
            // A row without r follows the previous one; for example, r="3" followed by a row
            // without r gives 4.
            const qint64 next = r.isEmpty() ? row + 1 : r.toLongLong(&ok);
            // Row numbers must rise strictly, so a repeated or descending row fails.
            if (!ok || next <= row || next > kMaxRowNumber) {
                failure = fail(WorkbookError::Damaged, QStringLiteral("bad row number"));
                return false;
            }
            row = next;
            // Resetting the column makes unreferenced cells count from column 1 in each row.
            column = 0;
            return true;
        }
        if (!xml.isElement(QLatin1StringView("c")))
            return true;
        const QXmlStreamAttributes a = xml.attributes();
        const QString ref = attribute(a, QLatin1StringView("r"));
        if (ref.isEmpty()) {
            // A cell without r takes the column after the previous cell: after "C5", it is column
            // 4.
            ++column;
        } else {
            qint64 refRow = 0;
            // parseCellReference writes column directly. The reference's row must match the
            // enclosing row. The reference is cut to 20 characters in the message.
            if (!parseCellReference(ref, refRow, column) || refRow != row) {
                failure = fail(WorkbookError::Damaged, QStringLiteral("bad cell reference ") + ref.left(20));
                return false;
            }
        }
        // skipCurrentElement consumes the dropped cell's children, so forEachElement does not
        // visit its v or is. row < 1 can only be reached by a cell without r, because a referenced
        // cell outside a row already fails the row match above.
        if (!builder.keeps(column) || row < 1) {
            xml.skipCurrentElement();
            if (row < 1)
                failure = fail(WorkbookError::Damaged, QStringLiteral("cell outside a row"));
            return !failure;
        }
        const QString type = attribute(a, QLatin1StringView("t"));
        // A missing or bad s reads as 0. dateStyles.value gives false for any index outside the
        // list, so an unknown style is not a date.
        const int style = attribute(a, QLatin1StringView("s")).toInt();
        QString value;
        QString inlineText;
        bool hasValue = false;
        failure = readXlsxCellContent(xml, builder.limits().maxTextLength, value, inlineText, hasValue);
        if (failure)
            return false;
        WorkbookCell cell;
        // An inlineStr cell takes its inline text whatever its v holds.
        if (type == QLatin1String("inlineStr")) {
            cell.kind = WorkbookCell::Kind::Text;
            cell.text = inlineText;
        } else if (hasValue) {
            failure = xlsxCellValue(type, value, dateStyles.value(style), date1904, strings, cell);
            if (failure)
                return false;
        }
        // Cells with neither v nor is, and blank numbers, are not passed to the builder.
        if (cell.kind == WorkbookCell::Kind::Empty)
            return true;
        failure = builder.put(row, column, cell);
        return !failure;
    });
    if (failure)
        return failure;
    return xml.failure(part);
}

} // namespace

Failure readXlsx(ZipParts& zip, SheetBuilder& builder)
{
    QHash<QString, Relationship> packageRels;
    // The empty part name reads the package relationships from "_rels/.rels".
    if (Failure f = readRelationships(zip, QString(), packageRels))
        return f;
    const Relationship* office = relationshipOfType(packageRels, QLatin1StringView("/officeDocument"));
    // Falls back to the usual workbook path when no officeDocument relationship exists.
    const QString workbookPart = office ? office->target : QStringLiteral("xl/workbook.xml");

    QByteArray data;
    if (Failure f = zip.read(workbookPart, data))
        return f;
    QStringList sheetIds;
    int activeTab = -1;
    bool date1904 = false;
    {
        Xml xml(data);
        xml.forEachElement([&] {
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.isElement(QLatin1StringView("sheet"))) {
                // Sheets beyond 65536 are ignored.
                if (sheetIds.size() < 65536)
                    sheetIds.append(relationshipId(a));
            } else if (xml.isElement(QLatin1StringView("workbookView")) && activeTab < 0) {
                const QString tab = attribute(a, QLatin1StringView("activeTab"));
                // Only the first workbookView counts. A missing activeTab means tab 0, and an
                // unparsable one also gives 0.
                activeTab = tab.isEmpty() ? 0 : tab.toInt();
            } else if (xml.isElement(QLatin1StringView("workbookPr"))) {
                const QString v = attribute(a, QLatin1StringView("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            }
            return true;
        });
        if (Failure f = xml.failure(workbookPart))
            return f;
    }
    QHash<QString, Relationship> rels;
    if (Failure f = readRelationships(zip, workbookPart, rels))
        return f;

    // A sheet qualifies only if its r:id names a worksheet-type relationship whose target is in
    // the archive. An out-of-range index looks up an empty id and fails.
    auto isWorksheet = [&](int index) {
        const auto r = rels.constFind(sheetIds.value(index));
        return r != rels.constEnd() && r->type.endsWith(QLatin1String("/worksheet")) && zip.has(r->target);
    };
    // The active tab wins if it is a worksheet. Otherwise the first worksheet in workbook order is
    // chosen; for example, with activeTab 1 pointing at a non-worksheet and sheet 0 a worksheet,
    // sheet 0 is chosen.
    int chosen = activeTab >= 0 && activeTab < sheetIds.size() && isWorksheet(activeTab) ? activeTab : -1;
    for (int i = 0; chosen < 0 && i < sheetIds.size(); ++i) {
        if (isWorksheet(i))
            chosen = i;
    }
    if (chosen < 0)
        return fail(WorkbookError::Damaged, QStringLiteral("no worksheet"));

    // Both shared strings and styles are optional. Without styles, dateStyles is empty and no
    // number becomes a date.
    QList<QString> strings;
    if (const Relationship* r = relationshipOfType(rels, QLatin1StringView("/sharedStrings"));
        r && zip.has(r->target)) {
        if (Failure f = readSharedStrings(zip, r->target, builder.limits(), strings))
            return f;
    }
    QList<bool> dateStyles;
    if (const Relationship* r = relationshipOfType(rels, QLatin1StringView("/styles")); r && zip.has(r->target)) {
        if (Failure f = readDateStyles(zip, r->target, dateStyles))
            return f;
    }
    // The chosen id passed isWorksheet, so its relationship exists here.
    return readXlsxSheet(zip, rels.value(sheetIds.at(chosen)).target, strings, dateStyles, date1904, builder);
}

} // namespace pavrel::workbook
