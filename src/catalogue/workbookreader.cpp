/*
 * Reads one sheet of a workbook into a WorkbookSheet within the sizes WorkbookLimits allows.
 * ReadWorkbookSheet checks the file, loads it into memory and picks a reader by its first bytes
 * and its parts. For .xlsx it follows the package relationships to the workbook, the chosen
 * worksheet, the shared strings and the date styles; for .ods it reads the active or first table
 * of content.xml; a compound file goes to workbook::readXls. Every reader hands cells to one
 * SheetBuilder and returns a Failure, and any failure empties the sheet. WorkbookCellText turns a
 * cell into the text the import parses.
 */
#include "catalogue/workbookreader.h"

#include "catalogue/workbookinternal.h"
#include "common/environment.h"
#include "common/format.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <cmath>
#include <memory>

namespace pavrel {

namespace workbook {

// A style counts as a date when its number format id falls in the built-in ranges below, or when
// its code holds a date or time letter outside quotes, brackets and escaped characters.
bool isDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    // Examples: "dd.mm.yyyy" gives true at its first d; "[Red]0" gives false because the d lies
    // inside the bracket; "0 \"h\"" gives false because the h is quoted.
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
        // Letters are compared lower-case, so "YYYY" counts as well as "yyyy".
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
            // Skipping the escaped character keeps a code such as "\d" from counting as a day.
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

} // namespace workbook

namespace {

using workbook::fail;
using workbook::Failure;
using workbook::isDateFormat;
using workbook::kDate1904Offset;
using workbook::kMaxColumnNumber;
using workbook::kMaxRowNumber;
using workbook::SheetBuilder;

// Returned by reference for any position outside the stored rows, so it has to outlive every
// caller.
const WorkbookCell kEmptyCell;

// Days since 1899-12-30 plus the fraction of the day: 1900-01-01 gives 2, and noon adds 0.5.
double serialOf(const QDate& date, const QTime& time = QTime(0, 0))
{
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

// ---- zipped workbooks -------------------------------------------------------------------------

class ZipParts
{
public:
    // The archive is read from memory: unzipping seeks back and forth, and through a file
    // every seek drops the read buffer.
    ZipParts(const QByteArray& bytes, const WorkbookLimits& limits) : m_zip(&m_buffer), m_limits(limits)
    {
        // m_buffer is declared before m_zip, so it is constructed before m_zip takes its address;
        // that member order must stay. The data has to be set before open() is called.
        m_buffer.setData(bytes);
    }

    Failure open()
    {
        // open() must run before has() and read(), because it fills the name table they use.
        if (!m_zip.open(QuaZip::mdUnzip))
            return fail(WorkbookError::Damaged, QStringLiteral("not a readable zip archive"));
        // The entry count is checked before any name is stored.
        if (m_zip.getEntriesCount() > m_limits.maxZipEntries)
            return fail(WorkbookError::TooLarge, QStringLiteral("too many zip entries"));
        // Names are keyed lower-case, so a part is found whatever case it is asked for; when two
        // names differ only in case, the later one replaces the earlier.
        for (const QString& name : m_zip.getFileNameList())
            m_names.insert(name.toLower(), name);
        return {};
    }

    bool has(const QString& name) const { return m_names.contains(name.toLower()); }

    // The unpacked part; never more than the part limit, and the CRC is checked.
    Failure read(const QString& name, QByteArray& out)
    {
        out.clear();
        const auto found = m_names.constFind(name.toLower());
        // A name that is unknown, or that cannot be made current, counts as a missing part.
        if (found == m_names.constEnd() || !m_zip.setCurrentFile(found.value()))
            return fail(WorkbookError::Damaged, QStringLiteral("missing part ") + name);
        QuaZipFileInfo64 info;
        // The declared size is checked before anything is unpacked, but only when the entry's
        // header can be read.
        if (m_zip.getCurrentFileInfo(&info) && (qint64(info.uncompressedSize) > m_limits.maxPartBytes ||
                                                m_unpacked + qint64(info.uncompressedSize) > m_limits.maxUnpackedBytes))
            return fail(WorkbookError::TooLarge, QStringLiteral("part too large ") + name);
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            return fail(WorkbookError::Damaged, QStringLiteral("cannot unpack ") + name);
        // The sizes in the archive may lie: count what really comes out.
        char buffer[65536];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            if (n < 0) {
                file.close();
                return fail(WorkbookError::Damaged, QStringLiteral("cannot unpack ") + name);
            }
            if (n == 0)
                break;
            // m_unpacked holds the earlier parts, so the whole workbook must stay under
            // maxUnpackedBytes, not only each part on its own.
            if (out.size() + n > m_limits.maxPartBytes || m_unpacked + out.size() + n > m_limits.maxUnpackedBytes) {
                file.close();
                out.clear();
                return fail(WorkbookError::TooLarge, QStringLiteral("part too large ") + name);
            }
            out.append(buffer, n);
        }
        file.close();
        // After close, the zip error tells whether the unpacked data matched the archive's
        // checksum.
        if (file.getZipError() != UNZ_OK)
            return fail(WorkbookError::Damaged, QStringLiteral("bad checksum in ") + name);
        // Only a part read in full adds to the running total.
        m_unpacked += out.size();
        return {};
    }

private:
    QBuffer m_buffer;
    QuaZip m_zip;
    const WorkbookLimits& m_limits;
    QHash<QString, QString> m_names; // lower-case name -> stored name
    qint64 m_unpacked = 0;
};

// A stream reader that refuses document type declarations (no entity tricks).
class Xml : public QXmlStreamReader
{
public:
    explicit Xml(const QByteArray& data) : QXmlStreamReader(data) {}

    // The next start element inside the current one; false at its end or on an error.
    bool nextChild()
    {
        // Reading goes on from the current token, and text and comments are passed over. A caller
        // looping on nextChild() must skip or read each child it gets, or the next call starts
        // inside that child.
        while (!atEnd()) {
            const TokenType t = readNext();
            // After raiseError, atEnd() turns true, so every later loop over this reader stops.
            if (t == DTD) {
                raiseError(QStringLiteral("document type declaration"));
                return false;
            }
            if (t == StartElement)
                return true;
            // Reaching the end of the parent ends the children; its end tag is consumed.
            if (t == EndElement)
                return false;
        }
        return false;
    }

    // name() is the local name, so a prefixed element matches as well as an unprefixed one.
    bool isElement(QLatin1StringView local) const { return name() == local; }

    Failure failure(const QString& part) const
    {
        // No error gives an empty Failure, so callers can return this unconditionally at the end
        // of a part.
        if (!hasError())
            return {};
        return fail(WorkbookError::Damaged, part + QStringLiteral(": ") + errorString());
    }

    // Reads the whole document for one element at any depth; calls f with the reader on it.
    template <class F>
    void forEachElement(F&& f)
    {
        // f returning false stops the walk, and the reader stays where f left it.
        while (!atEnd()) {
            const TokenType t = readNext();
            if (t == DTD) {
                raiseError(QStringLiteral("document type declaration"));
                return;
            }
            if (t == StartElement && !f())
                return;
        }
    }
};

QString attribute(const QXmlStreamAttributes& attributes, QLatin1StringView local)
{
    // The first attribute with that local name wins, whatever its namespace.
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == local)
            return a.value().toString();
    }
    return QString();
}

// The r:id attribute whatever the relationships namespace (transitional or strict).
QString relationshipId(const QXmlStreamAttributes& attributes)
{
    // An unprefixed id has no namespace and is passed over; the first namespaced id wins.
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == QLatin1StringView("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return QString();
}

// ---- .xlsx ------------------------------------------------------------------------------------

QString folderOf(const QString& part)
{
    // The slash is kept: "xl/workbook.xml" gives "xl/", and a top-level name gives an empty
    // folder.
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString resolvePart(const QString& base, const QString& target)
{
    // From base "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
    // "/xl/styles.xml" gives "xl/styles.xml". "../../x.xml" is cleaned to "../x.xml" and then
    // stripped to "x.xml".
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folderOf(base) + target;
    QString clean = QDir::cleanPath(joined);
    // Leading ".." parts that would climb above the archive root are dropped, so a target always
    // stays a name inside the archive.
    while (clean.startsWith(QLatin1String("../")))
        clean = clean.mid(3);
    return clean;
}

struct Relationship
{
    QString type;
    QString target; // resolved part name
};

Failure readRelationships(ZipParts& zip, const QString& part, QHash<QString, Relationship>& out)
{
    // Part "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty package part gives
    // "_rels/.rels".
    const QString relsPart =
        folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
    // A missing relationships part is not an error, and out stays as it was.
    if (!zip.has(relsPart))
        return {};
    QByteArray data;
    if (Failure f = zip.read(relsPart, data))
        return f;
    Xml xml(data);
    xml.forEachElement([&] {
        if (xml.isElement(QLatin1StringView("Relationship"))) {
            const QXmlStreamAttributes a = xml.attributes();
            // External targets are not parts of the archive and are left out; when an Id repeats,
            // the last one is kept.
            if (attribute(a, QLatin1StringView("TargetMode")) != QLatin1String("External"))
                out.insert(attribute(a, QLatin1StringView("Id")),
                           {attribute(a, QLatin1StringView("Type")),
                            resolvePart(part, attribute(a, QLatin1StringView("Target")))});
        }
        return true;
    });
    return xml.failure(relsPart);
}

// The first match in hash order is returned, which need not be document order. The pointer points
// into rels and stays valid only while rels is unchanged.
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
    // Called with the reader on the start of an si or is element; depth counts that element, and
    // reading stops after its end tag. Text counts only inside t and outside any rPh, however
    // deep.
    int depth = 1;
    bool inT = false;
    int skip = 0;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Inside an rPh every nested start adds to skip, so skip returns to 0 only at the
            // rPh's own end tag.
            if (skip > 0 || xml.isElement(QLatin1StringView("rPh")))
                ++skip;
            else if (xml.isElement(QLatin1StringView("t")))
                inT = true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (skip > 0)
                --skip;
            // Any end tag ends the current t run.
            inT = false;
            break;
        case QXmlStreamReader::Characters:
            if (inT && skip == 0) {
                // The limit applies to the whole string so far, not to each run: two 600-character
                // runs fail against a limit of 1000.
                if (text.size() + xml.text().size() > maxLength)
                    return fail(WorkbookError::TextTooLong, QStringLiteral("string too long"));
                text += xml.text();
            }
            break;
        case QXmlStreamReader::DTD:
            // Raising the error makes atEnd() true, so the loop ends and the caller learns of it
            // from xml.failure.
            xml.raiseError(QStringLiteral("document type declaration"));
            break;
        default:
            break;
        }
    }
    // A reader error leaves this Failure empty; callers report it through xml.failure.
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
        // The count is checked before each si, so exactly maxSharedStrings entries are allowed.
        if (out.size() >= limits.maxSharedStrings) {
            failure = fail(WorkbookError::TooManyCells, QStringLiteral("too many shared strings"));
            return false;
        }
        QString text;
        failure = readRichText(xml, text, limits.maxTextLength);
        // Each si adds one entry, even an empty one, so a cell's index still finds the string at
        // the same place in the document.
        out.append(text);
        return !failure;
    });
    if (failure)
        return failure;
    return xml.failure(part);
}

// dateStyles gets one flag per xf under cellXfs, in document order, so a cell's s attribute
// indexes it directly. Only codes read before the xf are known; an xf whose id has no known code
// is judged by its id alone.
Failure readDateStyles(ZipParts& zip, const QString& part, QList<bool>& dateStyles)
{
    QByteArray data;
    if (Failure f = zip.read(part, data))
        return f;
    QHash<int, QString> codes;
    Xml xml(data);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::DTD)
            xml.raiseError(QStringLiteral("document type declaration"));
        // xf elements also appear outside cellXfs; only those inside it are flagged.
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
            // More than 65536 cell styles is reported as a damaged workbook.
            if (dateStyles.size() >= 65536)
                return fail(WorkbookError::Damaged, QStringLiteral("too many cell styles"));
            const int id = attribute(a, QLatin1StringView("numFmtId")).toInt();
            dateStyles.append(isDateFormat(id, codes.value(id)));
            // The xf's children are skipped with it, so none of them is taken for another element.
            xml.skipCurrentElement();
        }
    }
    return xml.failure(part);
}

// "B12" -> column 2, row 12.
bool parseCellReference(QStringView ref, qint64& row, qint64& column)
{
    // For "AB7", A gives 1 and B gives 1 × 26 + 2 = 28, on row 7. At most three letters are read:
    // "ABCD1" stops after C and then fails on "D1".
    qint64 c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && i < 3; ++i) {
        const char16_t ch = QChar::toUpper(ref.at(i).unicode());
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
    }
    // A reference made of no letters, or only of letters, is refused.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    // Column 0 cannot occur here because at least one letter was read.
    if (!ok || r < 1 || r > kMaxRowNumber || c > kMaxColumnNumber)
        return false;
    row = r;
    column = c;
    return true;
}

// ISO 8601 "2015-03-05" or "2015-03-05T12:30:00" as a date-time real.
std::optional<double> parseIsoDateTime(const QString& text)
{
    // The first ten characters must be a valid ISO date; anything after them must begin with T.
    const QString date = text.left(10);
    const QDate d = QDate::fromString(date, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (text.size() > 10) {
        if (text.at(10) != QLatin1Char('T'))
            return std::nullopt;
        QString rest = text.mid(11);
        // Only the text after the T is searched, so the dashes of the date are not taken for a
        // zone. The zone is cut off and the time is taken as written: "2015-03-05T12:30:00Z" adds
        // 0.5208 to the date's serial.
        const qsizetype zone = rest.indexOf(QRegularExpression(QStringLiteral("[Zz+-]")));
        if (zone >= 0)
            rest.truncate(zone);
        // Times with fractions of a second are tried first, then plain ones.
        time = QTime::fromString(rest, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QTime::fromString(rest, Qt::ISODate);
        if (!time.isValid())
            return std::nullopt;
    }
    return serialOf(d, time);
}

// The children of an .xlsx cell: its value (v) or its inline text (is); hasValue tells whether
// it had either.
Failure readXlsxCellContent(Xml& xml, int maxLength, QString& value, QString& inlineText, bool& hasValue)
{
    // Children other than v and is, such as a formula, are skipped, so a formula cell gives its
    // stored v.
    while (xml.nextChild()) {
        if (xml.isElement(QLatin1StringView("v"))) {
            // Only v's own text is taken; any child elements are skipped.
            value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            hasValue = true;
            if (value.size() > maxLength)
                return fail(WorkbookError::TextTooLong, QStringLiteral("value too long"));
        } else if (xml.isElement(QLatin1StringView("is"))) {
            hasValue = true;
            if (Failure f = readRichText(xml, inlineText, maxLength))
                return f;
        } else {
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
    // A shared-string cell holds an index into strings; an index outside them makes the workbook
    // damaged rather than giving an empty cell.
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qsizetype index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= strings.size())
            return fail(WorkbookError::Damaged, QStringLiteral("bad shared string index"));
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = strings.at(index);
    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = value;
    } else if (type == QLatin1String("b")) {
        cell.kind = WorkbookCell::Kind::Text;
        // Booleans become the texts True and False, and only "1" counts as true.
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
        // Only numbers in a date style are shifted by kDate1904Offset in a 1904 workbook; plain
        // numbers stay as written.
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
    // The walk is flat, so a c element belongs to the row read last. row and column hold the last
    // row and cell seen.
    qint64 row = 0;
    qint64 column = 0;
    Failure failure;
    xml.forEachElement([&] {
        if (xml.isElement(QLatin1StringView("row"))) {
            const QString r = attribute(xml.attributes(), QLatin1StringView("r"));
            bool ok = true;
            // A row without r is the one after the last. Rows must rise strictly: r="5" after row
            // 5 is refused.
            const qint64 next = r.isEmpty() ? row + 1 : r.toLongLong(&ok);
            if (!ok || next <= row || next > kMaxRowNumber) {
                failure = fail(WorkbookError::Damaged, QStringLiteral("bad row number"));
                return false;
            }
            row = next;
            column = 0;
            return true;
        }
        if (!xml.isElement(QLatin1StringView("c")))
            return true;
        const QXmlStreamAttributes a = xml.attributes();
        const QString ref = attribute(a, QLatin1StringView("r"));
        if (ref.isEmpty()) {
            // A cell without r takes the next column: after C3, an unreferenced cell is column 4.
            ++column;
        } else {
            qint64 refRow = 0;
            // A reference must name the current row: "B4" inside row 3 is refused.
            if (!parseCellReference(ref, refRow, column) || refRow != row) {
                failure = fail(WorkbookError::Damaged, QStringLiteral("bad cell reference ") + ref.left(20));
                return false;
            }
        }
        // Columns the builder does not keep are skipped unread. A cell before any row element,
        // while row is still 0, is refused.
        if (!builder.keeps(column) || row < 1) {
            xml.skipCurrentElement();
            if (row < 1)
                failure = fail(WorkbookError::Damaged, QStringLiteral("cell outside a row"));
            return !failure;
        }
        const QString type = attribute(a, QLatin1StringView("t"));
        // A missing or bad s gives 0, and dateStyles.value gives false for any index it lacks.
        const int style = attribute(a, QLatin1StringView("s")).toInt();
        QString value;
        QString inlineText;
        bool hasValue = false;
        failure = readXlsxCellContent(xml, builder.limits().maxTextLength, value, inlineText, hasValue);
        if (failure)
            return false;
        WorkbookCell cell;
        // inlineStr takes its text from is, even when a v came with it.
        if (type == QLatin1String("inlineStr")) {
            cell.kind = WorkbookCell::Kind::Text;
            cell.text = inlineText;
        } else if (hasValue) {
            failure = xlsxCellValue(type, value, dateStyles.value(style), date1904, strings, cell);
            if (failure)
                return false;
        }
        // Empty cells are not stored, so the sheet holds only cells with content.
        if (cell.kind == WorkbookCell::Kind::Empty)
            return true;
        failure = builder.put(row, column, cell);
        return !failure;
    });
    if (failure)
        return failure;
    return xml.failure(part);
}

Failure readXlsx(ZipParts& zip, SheetBuilder& builder)
{
    QHash<QString, Relationship> packageRels;
    // The package relationships name the workbook part; without them, xl/workbook.xml is assumed.
    if (Failure f = readRelationships(zip, QString(), packageRels))
        return f;
    const Relationship* office = relationshipOfType(packageRels, QLatin1StringView("/officeDocument"));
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
                // Up to 65536 sheets are listed, in workbook order; a sheet without a namespaced
                // id gets an empty id.
                if (sheetIds.size() < 65536)
                    sheetIds.append(relationshipId(a));
            } else if (xml.isElement(QLatin1StringView("workbookView")) && activeTab < 0) {
                const QString tab = attribute(a, QLatin1StringView("activeTab"));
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

    auto isWorksheet = [&](int index) {
        const auto r = rels.constFind(sheetIds.value(index));
        return r != rels.constEnd() && r->type.endsWith(QLatin1String("/worksheet")) && zip.has(r->target);
    };
    // The active sheet is used when it is a worksheet present in the archive. Otherwise the first
    // listed sheet that is one is used, so another kind of sheet as the active tab falls back.
    int chosen = activeTab >= 0 && activeTab < sheetIds.size() && isWorksheet(activeTab) ? activeTab : -1;
    for (int i = 0; chosen < 0 && i < sheetIds.size(); ++i) {
        if (isWorksheet(i))
            chosen = i;
    }
    if (chosen < 0)
        return fail(WorkbookError::Damaged, QStringLiteral("no worksheet"));

    QList<QString> strings;
    // Shared strings and styles are optional: without them, strings stay empty and every style
    // reads as not a date.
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
    // The sheet is read last because its cells look up the strings and styles loaded above.
    return readXlsxSheet(zip, rels.value(sheetIds.at(chosen)).target, strings, dateStyles, date1904, builder);
}

// ---- .ods -------------------------------------------------------------------------------------

QString activeTableName(ZipParts& zip)
{
    // Any failure here gives an empty name, which means the first table, instead of failing the
    // whole read.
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
            // The name is cut at 256 characters.
            name = xml.readElementText(QXmlStreamReader::SkipChildElements).left(256);
            return false;
        }
        return true;
    });
    return name;
}

// A missing attribute means 1. Zero, a negative or a non-number gives -1, which the callers
// refuse.
qint64 repeatCount(const QXmlStreamAttributes& a, QLatin1StringView name)
{
    const QString text = attribute(a, name);
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n >= 1 ? n : -1;
}

// A cell's text as it is read, refused once it would pass maxLength.
struct OdsCellText
{
    QString& text;
    int maxLength;

    Failure add(const QString& piece)
    {
        // With maxLength 10 and 8 characters held, a 3-character piece is refused and the text
        // stays at 8.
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
        // c="3" adds three blanks; a count beyond maxLength is refused before the blank string is
        // built.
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
        // An entered element raises depth, so its end tag brings depth back down without ending
        // the paragraph.
        ++depth;
        return {};
    }
    // The handled elements are consumed whole, so their end tags never reach the paragraph's depth
    // count.
    xml.skipCurrentElement();
    return {};
}

// One paragraph, from inside its start tag to its end tag.
Failure readOdsParagraph(Xml& xml, OdsCellText& out)
{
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
    // Paragraphs are joined with line breaks: two p elements "a" and "b" give "a\nb". Other
    // children, such as annotations and shapes, are skipped.
    while (xml.nextChild()) {
        if (!xml.isElement(QLatin1StringView("p")) && !xml.isElement(QLatin1StringView("h"))) {
            xml.skipCurrentElement();
            continue;
        }
        if (!firstParagraph) {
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
    // Days, hours, minutes and seconds may each be missing, and a leading minus negates the sum.
    // "PT12H30M15S" gives 12/24 + 30/1440 + 15/86400, about 0.52101 days.
    static const QRegularExpression re(
        QStringLiteral("^(-)?P(?:(\\d{1,9})D)?T?(?:(\\d{1,9})H)?(?:(\\d{1,9})M)?(?:(\\d{1,9}(?:\\.\\d+)?)S)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const double days = m.captured(2).toDouble() + m.captured(3).toDouble() / 24.0 + m.captured(4).toDouble() / 1440.0 +
                        m.captured(5).toDouble() / 86400.0;
    return m.captured(1).isEmpty() ? days : -days;
}

// One cell, before its repeat count: Empty when nothing is kept.
Failure readOdsCell(Xml& xml, bool keep, WorkbookCell& cell, const WorkbookLimits& limits)
{
    // The cell is reset first, so a skipped cell comes back Empty.
    cell = WorkbookCell{};
    if (!keep) {
        xml.skipCurrentElement();
        return {};
    }
    const QXmlStreamAttributes a = xml.attributes();
    const QString type = attribute(a, QLatin1StringView("value-type"));
    QString text;
    // The paragraphs are read for every kept cell, which consumes it, even when the value comes
    // from an attribute.
    if (Failure f = readOdsCellText(xml, text, limits.maxTextLength))
        return f;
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
        cell.text = attribute(a, QLatin1StringView("boolean-value")) == QLatin1String("true") ? QStringLiteral("True")
                                                                                              : QStringLiteral("False");
        return {};
    }
    // A string-value attribute wins over the paragraph text.
    const QString stringValue = attribute(a, QLatin1StringView("string-value"));
    if (!stringValue.isEmpty())
        text = stringValue;
    if (text.size() > limits.maxTextLength)
        return fail(WorkbookError::TextTooLong, QStringLiteral("cell text too long"));
    // A cell with no type and no text stays Empty; a cell typed string is Text even when it is
    // empty.
    if (!text.isEmpty() || type == QLatin1String("string")) {
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = text;
    }
    return {};
}

// A kept cell of a row, with the column it starts at and the number of columns it repeats over.
struct OdsRowCell
{
    qint64 column;
    WorkbookCell cell;
    qint64 repeat;
};

Failure readOdsRow(Xml& xml, qint64& row, SheetBuilder& builder)
{
    // A row repeat of n puts the same cells into n rows.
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
        // keeps is asked only for the first column; the later columns of a repeat are checked when
        // the cells are put.
        if (Failure f = readOdsCell(xml, builder.keeps(column), cell, builder.limits()))
            return f;
        if (cell.kind != WorkbookCell::Kind::Empty)
            cells.append({column, cell, repeat});
        // The cap keeps a huge repeat from overflowing column, and every later cell then lands
        // past the last column.
        column += std::min(repeat, kMaxColumnNumber + 1);
        if (column > kMaxColumnNumber + 1)
            column = kMaxColumnNumber + 1; // trailing empty columns reach past the last one
    }
    // On a reader error nothing is stored and no Failure is returned; readOdsTable reports the
    // error through xml.failure.
    if (xml.hasError())
        return {};
    if (!cells.isEmpty()) {
        // Each repeat stores at least one cell: refuse a huge repeat before expanding it.
        if (row + 1 > builder.limits().maxRows || rowRepeat > builder.limits().maxCells)
            return fail(WorkbookError::TooManyCells, QStringLiteral("too many rows or cells"));
        for (qint64 r = 0; r < rowRepeat; ++r) {
            for (const OdsRowCell& c : std::as_const(cells)) {
                for (qint64 k = 0; k < c.repeat && builder.keeps(c.column + k); ++k) {
                    // row is the last row done, so this row goes to row + 1 onward: with row 4 and
                    // a repeat of 3, rows 5, 6 and 7 get copies.
                    if (Failure f = builder.put(row + 1 + r, c.column + k, c.cell))
                        return f;
                }
            }
        }
    }
    // Blank repeated rows only move the counter, which is capped so it cannot overflow; rows past
    // kMaxRowNumber are then skipped.
    row += std::min(rowRepeat, kMaxRowNumber + 1);
    return {};
}

// Rows of a table, also inside row groups and header rows.
Failure readOdsRows(Xml& xml, qint64& row, SheetBuilder& builder, int depth)
{
    while (xml.nextChild()) {
        if (xml.isElement(QLatin1StringView("table-row"))) {
            // Rows past the last row number are consumed unread.
            if (row >= kMaxRowNumber) {
                xml.skipCurrentElement();
                continue;
            }
            if (Failure f = readOdsRow(xml, row, builder))
                return f;
        } else if (depth < 16 && (xml.isElement(QLatin1StringView("table-row-group")) ||
                                  xml.isElement(QLatin1StringView("table-header-rows")) ||
                                  xml.isElement(QLatin1StringView("table-rows")))) {
            // Groups are followed at most 16 deep; a deeper group falls to the skip below along
            // with its rows.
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
        // An element named table without a namespace is not taken as a table.
        if (!xml.isElement(QLatin1StringView("table")) || xml.namespaceUri().isEmpty())
            return true;
        // A table with another name is skipped whole.
        if (!wanted.isEmpty() && attribute(xml.attributes(), QLatin1StringView("name")) != wanted) {
            xml.skipCurrentElement();
            return true;
        }
        found = true;
        qint64 row = 0;
        failure = readOdsRows(xml, row, builder, 0);
        // Only one table is read; the walk stops after it, whether its rows succeeded or failed.
        return false;
    });
    if (failure)
        return failure;
    return xml.failure(QStringLiteral("content.xml"));
}

Failure readOds(ZipParts& zip, SheetBuilder& builder)
{
    const QString active = activeTableName(zip);
    QByteArray content;
    if (Failure f = zip.read(QStringLiteral("content.xml"), content))
        return f;
    bool found = false;
    if (Failure f = readOdsTable(content, active, builder, found))
        return f;
    // When the table named in the settings is missing, the builder is reset and the first table is
    // read instead.
    if (!found && !active.isEmpty()) {
        builder.reset();
        if (Failure f = readOdsTable(content, QString(), builder, found))
            return f;
    }
    if (!found)
        return fail(WorkbookError::Damaged, QStringLiteral("no table"));
    return {};
}

} // namespace

// ---- the sheet ---------------------------------------------------------------------------------

const WorkbookCell& WorkbookSheet::cell(int row, int column) const
{
    // Rows and columns count from 1; any position outside the stored grid gives kEmptyCell, so
    // reading beyond the sheet is allowed.
    if (row < 1 || row > m_rows.size())
        return kEmptyCell;
    const QList<WorkbookCell>& cells = m_rows.at(row - 1);
    if (column < 1 || column > cells.size())
        return kEmptyCell;
    return cells.at(column - 1);
}

void WorkbookSheet::setCell(int row, int column, WorkbookCell cell)
{
    // Each row grows only as far as its own last cell, so rows can have different lengths.
    if (row < 1 || column < 1)
        return;
    if (m_rows.size() < row)
        m_rows.resize(row);
    QList<WorkbookCell>& cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    cells[column - 1] = std::move(cell);
}

WorkbookReadResult ReadWorkbookSheet(const QString& path, int columns, const WorkbookLimits& limits)
{
    WorkbookReadResult result;
    // Every return goes through done, which copies the Failure into the result and empties the
    // sheet on failure, so a caller never sees half a sheet.
    auto done = [&result](const Failure& f) {
        result.error = f.error;
        result.detail = f.detail;
        if (f)
            result.sheet.clear();
        return result;
    };
    // A FIFO or a device would block or never end: only regular files are workbooks.
    const QFileInfo info(path);
    // CannotOpen is the error the import drops without a notice.
    if (path.isEmpty() || !info.isFile())
        return done(fail(WorkbookError::CannotOpen, QStringLiteral("not a regular file")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return done(fail(WorkbookError::CannotOpen, file.errorString()));
    // A file already over the limit is refused before any byte is read.
    if (file.size() > limits.maxFileBytes)
        return done(fail(WorkbookError::TooLarge, QStringLiteral("file too large")));
    // Eight bytes decide the container; a file of neither kind is NotAWorkbook.
    const QByteArray magic = file.read(8);
    const bool zipped = magic.startsWith("PK\x03\x04");
    const bool compound = magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!zipped && !compound)
        return done(fail(WorkbookError::NotAWorkbook, QStringLiteral("unknown file kind")));
    // The whole file, at most the file limit: the container is read from memory. The buffer
    // takes the file's size, not the limit's (one byte more shows a file that grew past it).
    if (!file.seek(0))
        return done(fail(WorkbookError::CannotOpen, file.errorString()));
    // With a limit of 1000 and a file that has since grown to 1001 bytes, 1001 bytes come back and
    // the file is refused.
    const QByteArray bytes = file.read(std::min(file.size(), limits.maxFileBytes) + 1);
    if (bytes.size() > limits.maxFileBytes)
        return done(fail(WorkbookError::TooLarge, QStringLiteral("file too large")));
    file.close();

    // The builder writes into result.sheet directly; done clears it again if the reader fails.
    SheetBuilder builder(result.sheet, columns, limits);
    if (zipped) {
        ZipParts zip(bytes, limits);
        if (Failure f = zip.open())
            return done(f);
        // A zip with package relationships or xl/workbook.xml is read as .xlsx, and one with
        // content.xml as .ods, tested in that order.
        if (zip.has(QStringLiteral("_rels/.rels")) || zip.has(QStringLiteral("xl/workbook.xml")))
            return done(readXlsx(zip, builder));
        if (zip.has(QStringLiteral("content.xml")))
            return done(readOds(zip, builder));
        return done(fail(WorkbookError::NotAWorkbook, QStringLiteral("zip without a workbook")));
    }
    // Every file that is not zipped reached this point as a compound file.
    return done(workbook::readXls(bytes, builder));
}

QString WorkbookCellText(const WorkbookCell& cell, const UserLocale& locale)
{
    switch (cell.kind) {
    case WorkbookCell::Kind::Empty:
        return QString();
    case WorkbookCell::Kind::Text:
        return cell.text;
    case WorkbookCell::Kind::Number:
        // Numbers go through the user's number format.
        return FloatToLocaleText(cell.value, locale);
    case WorkbookCell::Kind::DateTime: {
        // The integer part is the day and the fraction the time. A value of 2.5 gives the date
        // followed by the noon time, 0.25 gives only the time because day 0 shows no date, and 3.0
        // gives only the date.
        const double day = std::floor(cell.value);
        const QDateTime when = fromDateTimeReal(cell.value);
        // A fraction of 1e-9 or less counts as no time.
        const bool hasTime = cell.value - day > 1e-9;
        QString time = hasTime ? when.time().toString(locale.timeFormat) : QString();
        if (day == 0.0 && hasTime)
            return time;
        const QString date = FormatDateDMY(cell.value);
        return hasTime ? date + QLatin1Char(' ') + time : date;
    }
    }
    return QString();
}

} // namespace pavrel
