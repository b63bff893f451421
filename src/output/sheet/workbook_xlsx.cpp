// Writing the workbook as XLSX: SpreadsheetML parts zipped with QuaZip.

#include "output/sheet/workbook.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <cmath>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace pavrel {

namespace {

// The SpreadsheetML main namespace, set as the default namespace of the workbook, sheet, styles
// and shared-strings parts.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Relationship namespace bound to the prefix "r"; the workbook's sheet element uses it for its id
// attribute, which names rId1 of the workbook relationships.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// Default namespace of both relationship parts that relationshipsXml writes.
const QString kPackageRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// Name of the only sheet, used in workbook.xml and, quoted in single quotes, as the sheet prefix
// of the print area and print title references.
const QString kSheetName = QStringLiteral("Лист1");
// SpreadsheetML paperSize code for A4, written in every pageSetup whatever the page setup says.
constexpr int kPaperA4 = 9;
// No numFmt entry is written for it because the id is built in; writeXf picks it whenever a
// format's numberFormat is exactly "@".
constexpr int kTextFormatId = 49; // the built-in "@"
// Custom format codes are numbered from here in the order of Styles::m_customFormats: the i-th
// listed code gets 164 + i, both in the numFmts list and in each xf that uses it.
constexpr int kFirstCustomFormatId = 164;

// XML cannot carry most control characters; the spreadsheet format writes them as _xHHHH_.
QString xmlSafe(const QString& text)
{
    // Reserving the input size covers the common case with no escapes; each escaped character
    // grows the output by six characters.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        // Control characters other than tab, LF and CR are escaped. For U+001B, arg gives "001b",
        // toUpper gives "_X001B_", and replace restores the lower-case x, so the result is
        // "_x001B_": upper-case hex digits with a lower-case marker.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            out += QStringLiteral("_x%1_")
                       .arg(int(u), 4, 16, QLatin1Char('0'))
                       .toUpper()
                       .replace(QStringLiteral("_X"), QStringLiteral("_x"));
        else if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A valid surrogate pair is copied as both halves and the index steps past the low
            // half, so only unpaired surrogates reach the replacement branch below.
            out += ch;
            out += text.at(++i);
        } else if (ch.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            out += QChar(QChar::ReplacementCharacter);
        else
            out += ch;
    }
    // Lone surrogates, U+FFFE and U+FFFF have become U+FFFD; every other character is unchanged
    // apart from the control escapes.
    return out;
}

// Text with its carriage returns as character references: a reader turns a bare CR LF into LF.
void writeText(QXmlStreamWriter& x, const QString& text)
{
    // Splitting on CR and writing &#13; between the pieces keeps each CR. For "a\r\nb" the parts
    // are "a" and "\nb", giving a, &#13;, then a newline and b. Empty parts write nothing, so a
    // lone "\r" becomes just the reference.
    const QStringList parts = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x.writeEntityReference(QStringLiteral("#13"));
        if (!parts.at(i).isEmpty())
            x.writeCharacters(parts.at(i));
    }
}

// Weights other than the four xl constants, such as no border, give an empty name; the border
// writer then writes that side as an empty element with no line.
QString borderStyle(int weight)
{
    switch (weight) {
    case xl::Hairline:
        return QStringLiteral("hair");
    case xl::Thin:
        return QStringLiteral("thin");
    case xl::Medium:
        return QStringLiteral("medium");
    case xl::Thick:
        return QStringLiteral("thick");
    default:
        return {};
    }
}

// The A1-style reference of a 1-based row and column: columnLetters(col) followed by the row
// number.
QString cellName(int row, int col)
{
    return columnLetters(col) + QString::number(row);
}

// With absolute set, each letter and number part gets a leading "$", giving the $A$1:$C$5 form
// used by the print area; otherwise the form is A1:C5.
QString rectName(const CellRect& r, bool absolute = false)
{
    const QString d = absolute ? QStringLiteral("$") : QString();
    return d + columnLetters(r.col1) + d + QString::number(r.row1) + QLatin1Char(':') + d + columnLetters(r.col2) + d +
           QString::number(r.row2);
}

// Up to 15 significant digits and no trailing zeros: 12.5 gives "12.5" and 15 gives "15". A sum
// such as 0.1 + 0.2 gives "0.3" rather than a 17-digit value.
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

// Column width as the file stores it: whole pixels of seven-pixel digits, with the padding.
double fileColumnWidth(double characters)
{
    // Below one character the width is 12 pixels a character; from one character up it is 7 pixels
    // a character plus 5 pixels of padding, rounded to whole pixels. For 10 characters:
    // floor(70.5) + 5 = 75 pixels; for 0.5 characters: floor(6.5) = 6 pixels.
    const double pixels = characters < 1 ? std::floor(characters * 12 + 0.5) : std::floor(characters * 7 + 0.5) + 5;
    // Pixels go back to digit widths, rounded down to 1/256. For 75 pixels: 75 / 7 * 256 =
    // 2742.86, floored to 2742, divided by 256 gives 10.7109375. For 0 characters the result is 0.
    return std::floor(pixels / 7 * 256) / 256;
}

// A font entry compared field by field; its position in Styles::m_fonts is the fontId that writeXf
// looks up with indexOf.
struct FontKey
{
    QString name;
    double size;
    bool bold;
    bool operator==(const FontKey&) const = default;
};

// The weights of a border's four sides; its position in Styles::m_borders is the borderId an xf
// refers to.
struct BorderKey
{
    int left, top, right, bottom;
    bool operator==(const BorderKey&) const = default;
};

// Fonts, borders, number formats and the cell formats made of them, each listed once.
class Styles
{
public:
    // Index 0 of each list is filled first: the default font, the border with no sides, and the
    // default CellFormat as xf 0. Because of this, writeCell can leave out the style attribute for
    // index 0 and writeXf leaves out applyFont and applyBorder for id 0.
    Styles()
    {
        m_fonts.append({kDefaultFontName, kDefaultFontSize, false});
        m_borders.append({0, 0, 0, 0});
        m_xfs.append(CellFormat());
        m_xfIndex.insert(key(CellFormat()), 0);
    }

    // Formats are deduplicated by their string key. A new format adds its font and border if they
    // are not listed yet, and adds its number format unless it is empty, "@" or already listed. It
    // is then appended as the next xf. The returned index is the position in cellXfs and the value
    // of a cell's s attribute.
    int index(const CellFormat& f)
    {
        const QString k = key(f);
        if (const auto it = m_xfIndex.constFind(k); it != m_xfIndex.constEnd())
            return *it;
        listed(m_fonts, FontKey{f.fontName, f.fontSize, f.bold});
        listed(m_borders, BorderKey{f.left, f.top, f.right, f.bottom});
        if (!f.numberFormat.isEmpty() && f.numberFormat != QLatin1String("@") &&
            !m_customFormats.contains(f.numberFormat))
            m_customFormats.append(f.numberFormat);
        m_xfs.append(f);
        const int i = int(m_xfs.size() - 1);
        m_xfIndex.insert(k, i);
        return i;
    }

    // Writes only what index() has listed, so it must run after every cell has been styled;
    // saveNative builds the sheet part before this one. The sections go in the order the
    // styleSheet schema requires: numFmts, fonts, fills, borders, cellStyleXfs, cellXfs,
    // cellStyles.
    QByteArray xml() const
    {
        QByteArray out;
        QXmlStreamWriter x(&out);
        // The second argument marks the document standalone="yes"; every part in this file starts
        // the same way.
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("styleSheet"));
        x.writeDefaultNamespace(kMain);
        // The numFmts section is left out entirely when no custom format was used.
        if (!m_customFormats.isEmpty()) {
            x.writeStartElement(QStringLiteral("numFmts"));
            x.writeAttribute(QStringLiteral("count"), QString::number(m_customFormats.size()));
            for (int i = 0; i < m_customFormats.size(); ++i) {
                x.writeEmptyElement(QStringLiteral("numFmt"));
                x.writeAttribute(QStringLiteral("numFmtId"), QString::number(kFirstCustomFormatId + i));
                x.writeAttribute(QStringLiteral("formatCode"), xmlSafe(m_customFormats.at(i)));
            }
            x.writeEndElement();
        }
        x.writeStartElement(QStringLiteral("fonts"));
        x.writeAttribute(QStringLiteral("count"), QString::number(m_fonts.size()));
        for (const FontKey& f : m_fonts) {
            x.writeStartElement(QStringLiteral("font"));
            if (f.bold)
                x.writeEmptyElement(QStringLiteral("b"));
            x.writeEmptyElement(QStringLiteral("sz"));
            x.writeAttribute(QStringLiteral("val"), number(f.size));
            x.writeEmptyElement(QStringLiteral("name"));
            x.writeAttribute(QStringLiteral("val"), xmlSafe(f.name));
            x.writeEmptyElement(QStringLiteral("family"));
            x.writeAttribute(QStringLiteral("val"), QStringLiteral("2"));
            x.writeEndElement();
        }
        x.writeEndElement();
        // Every xf written here uses fillId 0. The gray125 pattern takes index 1, the second of
        // the two fill entries spreadsheet programs expect at the start of the list.
        x.writeStartElement(QStringLiteral("fills"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const char* pattern : {"none", "gray125"}) {
            x.writeStartElement(QStringLiteral("fill"));
            x.writeEmptyElement(QStringLiteral("patternFill"));
            x.writeAttribute(QStringLiteral("patternType"), QLatin1String(pattern));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("borders"));
        x.writeAttribute(QStringLiteral("count"), QString::number(m_borders.size()));
        for (const BorderKey& b : m_borders) {
            x.writeStartElement(QStringLiteral("border"));
            // Sides are written left, right, top, bottom, with diagonal after them, which is the
            // order the border schema requires. The BorderKey fields are declared in a different
            // order.
            for (auto [name, weight] : {std::pair{"left", b.left}, std::pair{"right", b.right}, std::pair{"top", b.top},
                                        std::pair{"bottom", b.bottom}}) {
                const QString style = borderStyle(weight);
                // A side with no known style is still written, as an empty element.
                if (style.isEmpty()) {
                    x.writeEmptyElement(QLatin1String(name));
                    continue;
                }
                x.writeStartElement(QLatin1String(name));
                x.writeAttribute(QStringLiteral("style"), style);
                x.writeEmptyElement(QStringLiteral("color"));
                x.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
                x.writeEndElement();
            }
            x.writeEmptyElement(QStringLiteral("diagonal"));
            x.writeEndElement();
        }
        x.writeEndElement();
        // A single base style with all ids 0. Every cellXfs entry refers to it through xfId 0, and
        // the Normal cell style written below points to it as well.
        x.writeStartElement(QStringLiteral("cellStyleXfs"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("xf"));
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
            x.writeAttribute(QLatin1String(a), QStringLiteral("0"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellXfs"));
        x.writeAttribute(QStringLiteral("count"), QString::number(m_xfs.size()));
        for (const CellFormat& f : m_xfs)
            writeXf(x, f);
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellStyles"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("cellStyle"));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
        x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
        return out;
    }

private:
    // Every field is joined with the U+001F separator, so two formats get the same key only when
    // all their fields print the same. fontSize uses number(), so sizes such as 10 and 10.0 print
    // alike.
    static QString key(const CellFormat& f)
    {
        return QStringList{f.fontName,
                           number(f.fontSize),
                           QString::number(f.bold),
                           QString::number(f.horizontal),
                           QString::number(f.vertical),
                           QString::number(f.wrap),
                           f.numberFormat,
                           QString::number(f.left),
                           QString::number(f.top),
                           QString::number(f.right),
                           QString::number(f.bottom)}
            .join(QChar(0x1f));
    }

    // Linear search by operator==: returns the existing position, or appends the item and returns
    // its new position.
    template <typename T>
    static int listed(QList<T>& list, const T& item)
    {
        const qsizetype i = list.indexOf(item);
        if (i >= 0)
            return int(i);
        list.append(item);
        return int(list.size() - 1);
    }

    // Ids are found again by searching the lists, so index() must already have listed this
    // format's font, border and custom code. For example, "0.00" as the second custom code gives
    // numFmtId 165.
    void writeXf(QXmlStreamWriter& x, const CellFormat& f) const
    {
        int numFmt = 0;
        // "@" maps to the built-in text format and an empty code to id 0; any other code uses its
        // listed position.
        if (f.numberFormat == QLatin1String("@"))
            numFmt = kTextFormatId;
        else if (!f.numberFormat.isEmpty())
            numFmt = kFirstCustomFormatId + int(m_customFormats.indexOf(f.numberFormat));
        const int font = int(m_fonts.indexOf(FontKey{f.fontName, f.fontSize, f.bold}));
        const int border = int(m_borders.indexOf(BorderKey{f.left, f.top, f.right, f.bottom}));
        QString horizontal;
        if (f.horizontal == xl::Left)
            horizontal = QStringLiteral("left");
        else if (f.horizontal == xl::Center)
            horizontal = QStringLiteral("center");
        else if (f.horizontal == xl::Right)
            horizontal = QStringLiteral("right");
        // Only Top and Center are written; any other vertical value leaves the attribute out.
        QString vertical;
        if (f.vertical == xl::Top)
            vertical = QStringLiteral("top");
        else if (f.vertical == xl::Center)
            vertical = QStringLiteral("center");
        // When nothing differs from the defaults, neither the alignment element nor applyAlignment
        // is written.
        const bool aligned = !horizontal.isEmpty() || !vertical.isEmpty() || f.wrap;
        x.writeStartElement(QStringLiteral("xf"));
        x.writeAttribute(QStringLiteral("numFmtId"), QString::number(numFmt));
        x.writeAttribute(QStringLiteral("fontId"), QString::number(font));
        x.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("borderId"), QString::number(border));
        x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        // An apply flag is set only when its id differs from the base style's 0.
        if (numFmt)
            x.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        if (font)
            x.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        if (border)
            x.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
        if (aligned) {
            x.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
            x.writeEmptyElement(QStringLiteral("alignment"));
            if (!horizontal.isEmpty())
                x.writeAttribute(QStringLiteral("horizontal"), horizontal);
            if (!vertical.isEmpty())
                x.writeAttribute(QStringLiteral("vertical"), vertical);
            if (f.wrap)
                x.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
        }
        x.writeEndElement();
    }

    // Position = fontId.
    QList<FontKey> m_fonts;
    // Position = borderId.
    QList<BorderKey> m_borders;
    // Position i = numFmtId 164 + i.
    QStringList m_customFormats;
    // Position = the cellXfs index written as a cell's s attribute.
    QList<CellFormat> m_xfs;
    // Maps key(f) to a position in m_xfs, so repeated formats cost one hash lookup.
    QHash<QString, int> m_xfIndex;
};

// grownHeight: the height our layout gives a row that has none of its own, so that the
// spreadsheet program opens the rows as tall as the preview and the print show them.
// rowBreaks: the first rows of the pages after the first, written as manual breaks.
// The sheet's size, view and column widths, before its rows.
void writeSheetHead(QXmlStreamWriter& x, const Worksheet& sheet)
{
    // If either count is zero, the dimension falls back to the single cell A1.
    const int rows = sheet.usedRows(), cols = sheet.usedColumns();
    x.writeEmptyElement(QStringLiteral("dimension"));
    x.writeAttribute(QStringLiteral("ref"), rows && cols ? rectName({1, 1, rows, cols}) : QStringLiteral("A1"));
    // This fitToPage flag works together with the fitToWidth and fitToHeight attributes that
    // writePageSetup writes under the same condition.
    if (sheet.pageSetup().FitToPageWidth) {
        x.writeStartElement(QStringLiteral("sheetPr"));
        x.writeEmptyElement(QStringLiteral("pageSetUpPr"));
        x.writeAttribute(QStringLiteral("fitToPage"), QStringLiteral("1"));
        x.writeEndElement();
    }
    x.writeStartElement(QStringLiteral("sheetViews"));
    x.writeEmptyElement(QStringLiteral("sheetView"));
    x.writeAttribute(QStringLiteral("tabSelected"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
    x.writeEndElement();
    x.writeEmptyElement(QStringLiteral("sheetFormatPr"));
    x.writeAttribute(QStringLiteral("defaultRowHeight"), number(kDefaultRowHeight));
    // Each listed column gets its own col element with min equal to max. The width goes through
    // fileColumnWidth, and customWidth marks it as set, not default.
    if (!sheet.columnWidths().empty()) {
        x.writeStartElement(QStringLiteral("cols"));
        for (const auto& [col, width] : sheet.columnWidths()) {
            x.writeEmptyElement(QStringLiteral("col"));
            x.writeAttribute(QStringLiteral("min"), QString::number(col));
            x.writeAttribute(QStringLiteral("max"), QString::number(col));
            x.writeAttribute(QStringLiteral("width"), number(fileColumnWidth(width)));
            // A width of zero or less hides the column; fileColumnWidth(0) writes a width of 0.
            if (width <= 0)
                x.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
            x.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
        }
        x.writeEndElement();
    }
}

// A row's height: its own, or the one its wrapped text grows it to.
void writeRowHeight(QXmlStreamWriter& x, const Worksheet& sheet, int row, const std::function<double(int)>& grownHeight)
{
    // A row's own height is written with customHeight, and a height of zero or less also hides the
    // row.
    if (sheet.hasRowHeight(row)) {
        x.writeAttribute(QStringLiteral("ht"), number(sheet.rowHeight(row)));
        x.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
        if (sheet.rowHeight(row) <= 0)
            x.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
    } else if (const double h = grownHeight(row); h > kDefaultRowHeight) {
        x.writeAttribute(QStringLiteral("ht"), number(std::round(h * 4) / 4));
    }
}

// A cell with its style; a text goes to the shared strings, each text once.
void writeCell(QXmlStreamWriter& x, int row, int column, const Cell& cell, Styles& styles, QStringList& strings,
               QHash<QString, int>& stringIndex)
{
    // styles.index runs for every cell, including empty ones, so their formats are listed too;
    // index 0 (the default format) leaves out the s attribute.
    x.writeStartElement(QStringLiteral("c"));
    x.writeAttribute(QStringLiteral("r"), cellName(row, column));
    if (const int s = styles.index(cell.format))
        x.writeAttribute(QStringLiteral("s"), QString::number(s));
    // A number cell's text goes into v as it is, with no type attribute, so it must already be a
    // numeric literal the reader can parse.
    if (cell.isNumber) {
        x.writeTextElement(QStringLiteral("v"), cell.text);
    } else if (!cell.text.isEmpty()) {
        auto it = stringIndex.constFind(cell.text);
        if (it == stringIndex.constEnd()) {
            // A text seen for the first time takes the next position in strings. The same text in
            // three cells is listed once, and all three get the same v.
            it = stringIndex.insert(cell.text, int(strings.size()));
            strings.append(cell.text);
        }
        x.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
        x.writeTextElement(QStringLiteral("v"), QString::number(*it));
    }
    x.writeEndElement();
}

// Rows in order: those with cells, and those with only a height of their own.
void writeSheetData(QXmlStreamWriter& x, const Worksheet& sheet, Styles& styles, QStringList& strings,
                    const std::function<double(int)>& grownHeight)
{
    // stringIndex is local to this call and strings comes in empty from saveNative, so each index
    // it holds matches a position in strings.
    QHash<QString, int> stringIndex;
    x.writeStartElement(QStringLiteral("sheetData"));
    // Merges two row-ordered sequences: cells keyed by (row, column) and rows with their own
    // heights. The loop relies on both iterating in ascending row order, because rows and cells
    // must appear in that order in the file.
    auto cellIt = sheet.cells().begin();
    auto heightIt = sheet.rowHeights().begin();
    while (cellIt != sheet.cells().end() || heightIt != sheet.rowHeights().end()) {
        // The sentinel is larger than any row, so once the cells run out, the next height row wins
        // the min.
        int row = kMaxSheetRows + 1;
        if (cellIt != sheet.cells().end())
            row = cellIt->first.first;
        if (heightIt != sheet.rowHeights().end())
            row = std::min(row, heightIt->first);
        x.writeStartElement(QStringLiteral("row"));
        x.writeAttribute(QStringLiteral("r"), QString::number(row));
        writeRowHeight(x, sheet, row, grownHeight);
        for (; cellIt != sheet.cells().end() && cellIt->first.first == row; ++cellIt)
            writeCell(x, row, cellIt->first.second, cellIt->second, styles, strings, stringIndex);
        // The heights iterator moves on only when it matches the row just written, so a row with
        // both cells and its own height is written once.
        if (heightIt != sheet.rowHeights().end() && heightIt->first == row)
            ++heightIt;
        x.writeEndElement();
    }
    x.writeEndElement();
}

// Writes each merge range in relative form with no "$"; nothing at all is written when there are
// no merges.
void writeMerges(QXmlStreamWriter& x, const Worksheet& sheet)
{
    if (!sheet.merges().isEmpty()) {
        x.writeStartElement(QStringLiteral("mergeCells"));
        x.writeAttribute(QStringLiteral("count"), QString::number(sheet.merges().size()));
        for (const CellRect& m : sheet.merges()) {
            x.writeEmptyElement(QStringLiteral("mergeCell"));
            x.writeAttribute(QStringLiteral("ref"), rectName(m));
        }
        x.writeEndElement();
    }
}

// Margins, paper, fitting and the page breaks between rows.
void writePageSetup(QXmlStreamWriter& x, const Worksheet& sheet, const QList<int>& rowBreaks)
{
    const PageSetup& setup = sheet.pageSetup();
    x.writeEmptyElement(QStringLiteral("pageMargins"));
    // Margins are kept in points and stored in inches: 36 points is written as 0.5. Header and
    // footer distances are fixed at 0.3 inch.
    x.writeAttribute(QStringLiteral("left"), number(setup.LeftMargin / 72));
    x.writeAttribute(QStringLiteral("right"), number(setup.RightMargin / 72));
    x.writeAttribute(QStringLiteral("top"), number(setup.TopMargin / 72));
    x.writeAttribute(QStringLiteral("bottom"), number(setup.BottomMargin / 72));
    x.writeAttribute(QStringLiteral("header"), QStringLiteral("0.3"));
    x.writeAttribute(QStringLiteral("footer"), QStringLiteral("0.3"));
    x.writeEmptyElement(QStringLiteral("pageSetup"));
    x.writeAttribute(QStringLiteral("paperSize"), QString::number(kPaperA4));
    // One page wide and any number of pages tall.
    if (setup.FitToPageWidth) {
        x.writeAttribute(QStringLiteral("fitToWidth"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("fitToHeight"), QStringLiteral("0"));
    }
    x.writeAttribute(QStringLiteral("orientation"), QStringLiteral("portrait"));
    // count and manualBreakCount are equal because every break written here is manual.
    if (!rowBreaks.isEmpty()) {
        x.writeStartElement(QStringLiteral("rowBreaks"));
        x.writeAttribute(QStringLiteral("count"), QString::number(rowBreaks.size()));
        x.writeAttribute(QStringLiteral("manualBreakCount"), QString::number(rowBreaks.size()));
        for (const int row : rowBreaks) {
            x.writeEmptyElement(QStringLiteral("brk"));
            // A page starting at row 41 gives a break with id 40, the row after which the break
            // falls.
            x.writeAttribute(QStringLiteral("id"), QString::number(row - 1)); // the last row before it
            // Each break spans up to the column value kMaxSheetColumns - 1.
            x.writeAttribute(QStringLiteral("max"), QString::number(kMaxSheetColumns - 1));
            x.writeAttribute(QStringLiteral("man"), QStringLiteral("1"));
        }
        x.writeEndElement();
    }
}

// Besides returning the part, this fills styles and strings as a side effect, so the
// shared-strings and styles parts can only be built after it. Head, data, merges and page setup
// are written in that order.
QByteArray sheetXml(const Worksheet& sheet, Styles& styles, QStringList& strings,
                    const std::function<double(int)>& grownHeight, const QList<int>& rowBreaks)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("worksheet"));
    x.writeDefaultNamespace(kMain);
    x.writeNamespace(kRelNs, QStringLiteral("r"));
    writeSheetHead(x, sheet);
    writeSheetData(x, sheet, styles, strings, grownHeight);
    writeMerges(x, sheet);
    writePageSetup(x, sheet, rowBreaks);
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray sharedStringsXml(const QStringList& strings)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("sst"));
    x.writeDefaultNamespace(kMain);
    // Both counts are the number of distinct strings, because writeCell lists each text once.
    x.writeAttribute(QStringLiteral("count"), QString::number(strings.size()));
    x.writeAttribute(QStringLiteral("uniqueCount"), QString::number(strings.size()));
    for (const QString& s : strings) {
        x.writeStartElement(QStringLiteral("si"));
        x.writeStartElement(QStringLiteral("t"));
        // preserve keeps leading and trailing spaces and line breaks that would otherwise be
        // trimmed.
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        // xmlSafe runs first, escaping control characters other than tab, LF and CR; writeText
        // then turns each CR that remains into &#13;.
        writeText(x, xmlSafe(s));
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// The workbook with its one sheet, plus print names when they are set.
QByteArray workbookXml(const PageSetup& setup)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("workbook"));
    x.writeDefaultNamespace(kMain);
    x.writeNamespace(kRelNs, QStringLiteral("r"));
    x.writeStartElement(QStringLiteral("bookViews"));
    x.writeEmptyElement(QStringLiteral("workbookView"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("sheets"));
    x.writeEmptyElement(QStringLiteral("sheet"));
    x.writeAttribute(QStringLiteral("name"), kSheetName);
    x.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
    // rId1 must name the worksheet; saveNative lists the worksheet first in workbook.xml.rels, and
    // relationshipsXml numbers entries from rId1 in list order.
    x.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId1"));
    x.writeEndElement();
    // An absent or invalid print area is left out, and so are title rows unless 1 <= first <=
    // second <= kMaxSheetRows. For example, titles 1 to 2 give '<sheet>'!$1:$2.
    const bool area = setup.PrintArea && setup.PrintArea->isValid();
    const auto& titles = setup.PrintTitleRows;
    const bool titleRows =
        titles && titles->first >= 1 && titles->second >= titles->first && titles->second <= kMaxSheetRows;
    if (area || titleRows) {
        const QString sheetRef = QLatin1Char('\'') + kSheetName + QStringLiteral("'!");
        x.writeStartElement(QStringLiteral("definedNames"));
        if (area) {
            x.writeStartElement(QStringLiteral("definedName"));
            x.writeAttribute(QStringLiteral("name"), QStringLiteral("_xlnm.Print_Area"));
            // localSheetId 0 ties both names to the first and only sheet.
            x.writeAttribute(QStringLiteral("localSheetId"), QStringLiteral("0"));
            x.writeCharacters(sheetRef + rectName(*setup.PrintArea, true));
            x.writeEndElement();
        }
        if (titleRows) {
            x.writeStartElement(QStringLiteral("definedName"));
            x.writeAttribute(QStringLiteral("name"), QStringLiteral("_xlnm.Print_Titles"));
            x.writeAttribute(QStringLiteral("localSheetId"), QStringLiteral("0"));
            x.writeCharacters(sheetRef + QStringLiteral("$%1:$%2").arg(titles->first).arg(titles->second));
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// Ids are rId1, rId2 and so on in the order of rels, so a caller can rely on an entry's list
// position for its id.
QByteArray relationshipsXml(const QList<std::pair<QString, QString>>& rels)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("Relationships"));
    x.writeDefaultNamespace(kPackageRels);
    int id = 1;
    for (const auto& [type, target] : rels) {
        x.writeEmptyElement(QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id++));
        x.writeAttribute(QStringLiteral("Type"), type);
        x.writeAttribute(QStringLiteral("Target"), target);
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// .rels and .xml files get the defaults, and the four parts override them. For example, the
// workbook becomes base + "sheet.main+xml". Part names here start with "/", while the zip entry
// names in saveNative have no leading slash.
QByteArray contentTypesXml()
{
    const QString base = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("Types"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    x.writeEmptyElement(QStringLiteral("Default"));
    x.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
    x.writeAttribute(QStringLiteral("ContentType"),
                     QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    x.writeEmptyElement(QStringLiteral("Default"));
    x.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
    x.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
    for (auto [part, type] :
         {std::pair{"/xl/workbook.xml", "sheet.main+xml"}, std::pair{"/xl/worksheets/sheet1.xml", "worksheet+xml"},
          std::pair{"/xl/styles.xml", "styles+xml"}, std::pair{"/xl/sharedStrings.xml", "sharedStrings+xml"}}) {
        x.writeEmptyElement(QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), QLatin1String(part));
        x.writeAttribute(QStringLiteral("ContentType"), base + QLatin1String(type));
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

} // namespace

// Builds every part in memory, zips them into a buffer, and only then writes the file through
// QSaveFile, so a failure while zipping leaves path untouched. Each failure returns false and, if
// error is non-null, sets it to the native path followed by the reason.
bool Workbook::saveNative(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    Styles styles;
    QStringList strings;
    // Where blocks are kept whole, the spreadsheet program is told the breaks that keep them.
    QList<int> rowBreaks;
    // Breaks are computed only when some blocks are kept together; otherwise the program paginates
    // by itself. Each later page's first row becomes a break, unless it is not below page 0's
    // first row or is already listed. Pages starting at rows 1, 38 and 80 give the breaks 38 and
    // 80.
    if (!m_sheet.pageSetup().KeepTogether.isEmpty())
        for (int page = 1; page < pageCount(); ++page)
            if (const int row = pageCells(page).row1; row > pageCells(0).row1 && !rowBreaks.contains(row))
                rowBreaks.append(row);
    const QString officeDoc = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // The elements of a braced list are evaluated left to right, so sheetXml has filled strings
    // and styles before sharedStringsXml and styles.xml read them.
    const QList<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("[Content_Types].xml"), contentTypesXml()},
        {QStringLiteral("_rels/.rels"),
         relationshipsXml({{officeDoc + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}})},
        {QStringLiteral("xl/workbook.xml"), workbookXml(m_sheet.pageSetup())},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         relationshipsXml({{officeDoc + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")},
                           {officeDoc + QStringLiteral("styles"), QStringLiteral("styles.xml")},
                           {officeDoc + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml")}})},
        // The sheet first: it lists the strings and formats the two parts after it hold.
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         sheetXml(
             m_sheet, styles, strings, [this](int row) { return layoutRowHeight(row); }, rowBreaks)},
        {QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml(strings)},
        {QStringLiteral("xl/styles.xml"), styles.xml()},
    };

    // The zip object lives in the inner block so the archive is closed and destroyed before the
    // buffer's data is written out.
    QBuffer buffer;
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return fail(QStringLiteral("cannot build the archive"));
        for (const auto& [name, data] : parts) {
            QuaZipFile file(&zip);
            // A failed open or a short write stops the save. The archive is closed first, and the
            // file at path has not been touched yet.
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || file.write(data) != data.size()) {
                zip.close();
                return fail(QStringLiteral("cannot build the archive"));
            }
            file.close();
            // Closing an entry flushes its data, so errors can appear only here.
            if (file.getZipError() != 0) {
                zip.close();
                return fail(QStringLiteral("cannot build the archive"));
            }
        }
        zip.close();
        // Closing the archive writes its central directory, which can also fail.
        if (zip.getZipError() != 0)
            return fail(QStringLiteral("cannot build the archive"));
    }
    // QSaveFile writes to a temporary file and replaces path only on commit; cancelWriting
    // discards the data after a short write.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    if (out.write(buffer.data()) != buffer.data().size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(why);
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

} // namespace pavrel
