/*
 * Reads an .xlsx file back into an XlsxSheet so tests can check what was written. readXlsx opens
 * the zip and requires the first worksheet, styles and workbook parts; shared strings are
 * optional. readStyles turns each cellXfs entry into an XlsxStyle by looking up its font, number
 * format and border tables, and the cell's s attribute indexes that list. The sheet XML is read in
 * one pass: each c element remembers its reference, type and style, so the v or t element that
 * follows fills that cell. The workbook's defined names then supply the print area and print
 * titles.
 */
#include "xlsxreadback.h"

#include <QXmlStreamReader>
#include <array>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace pavrel::test {

namespace {

// Returns nullopt when the entry is absent or cannot be opened, so a missing part can be told
// apart from an empty one.
std::optional<QByteArray> entry(QuaZip& zip, const QString& name)
{
    if (!zip.setCurrentFile(name))
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString attr(const QXmlStreamReader& x, const char* name)
{
    return x.attributes().value(QLatin1String(name)).toString();
}

// Character width back from the stored width: the file holds (pixels) / 7 with five pixels of padding.
double charactersFromFileWidth(double width)
{
    // Example: a stored width of 10 is 70 pixels, giving (70 - 5) / 7 ≈ 9.29 characters. A stored
    // width of 1 is 7 pixels, which is at most 12, giving 7 / 12 ≈ 0.58.
    const double pixels = width * 7;
    return pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
}

QStringList readSharedStrings(const QByteArray& xml)
{
    // Every t inside one si is joined into one string, so rich-text runs come back whole. A
    // string's position in the list is its shared-string index. Empty input yields an empty list.
    QStringList out;
    QXmlStreamReader x(xml);
    QString current;
    bool inSi = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si") {
            inSi = true;
            current.clear();
        } else if (x.isStartElement() && x.name() == u"t" && inSi) {
            current += x.readElementText();
        } else if (x.isEndElement() && x.name() == u"si") {
            out.append(current);
            inSi = false;
        }
    }
    return out;
}

QList<XlsxStyle> readStyles(const QByteArray& xml)
{
    // Built-in ids 0 and 49 are seeded because files may use them without a numFmt element. An id
    // found in neither place maps to an empty string.
    QHash<int, QString> numFmts{{0, QStringLiteral("General")}, {49, QStringLiteral("@")}};
    struct Font
    {
        QString name;
        double size = 0;
        bool bold = false;
    };
    QList<Font> fonts;
    QList<std::array<QString, 4>> borders;
    QList<XlsxStyle> styles;
    QXmlStreamReader x(xml);
    QString section;
    while (!x.atEnd()) {
        x.readNext();
        // Entries under cellStyleXfs set section to that name, so the cellXfs branches skip their
        // xf elements.
        if (x.isEndElement() && (x.name() == u"fonts" || x.name() == u"borders" || x.name() == u"cellXfs"))
            section.clear();
        if (!x.isStartElement())
            continue;
        const auto n = x.name();
        if (n == u"fonts" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs") {
            section = n.toString();
        } else if (n == u"numFmt") {
            numFmts.insert(attr(x, "numFmtId").toInt(), attr(x, "formatCode"));
        } else if (section == u"fonts" && n == u"font") {
            fonts.append(Font());
        } else if (section == u"fonts" && n == u"b") {
            fonts.last().bold = attr(x, "val") != u"0";
        } else if (section == u"fonts" && n == u"sz") {
            fonts.last().size = attr(x, "val").toDouble();
        } else if (section == u"fonts" && n == u"name") {
            fonts.last().name = attr(x, "val");
        } else if (section == u"borders" && n == u"border") {
            borders.append(std::array<QString, 4>());
        } else if (section == u"borders" && (n == u"left" || n == u"top" || n == u"right" || n == u"bottom")) {
            // Sides map to array slots in the order left, top, right, bottom. The xf branch reads
            // them back in that same order.
            const int i = n == u"left" ? 0 : n == u"top" ? 1 : n == u"right" ? 2 : 3;
            borders.last()[size_t(i)] = attr(x, "style");
        } else if (section == u"cellXfs" && n == u"xf") {
            XlsxStyle s;
            // An out-of-range fontId or borderId yields a default entry: an empty name, size 0 and
            // empty border styles.
            const Font f = fonts.value(attr(x, "fontId").toInt());
            s.fontName = f.name;
            s.fontSize = f.size;
            s.bold = f.bold;
            s.numberFormat = numFmts.value(attr(x, "numFmtId").toInt());
            const auto b = borders.value(attr(x, "borderId").toInt());
            s.left = b[0];
            s.top = b[1];
            s.right = b[2];
            s.bottom = b[3];
            styles.append(s);
        } else if (section == u"cellXfs" && n == u"alignment") {
            // An alignment element belongs to the xf appended just before it.
            styles.last().horizontal = attr(x, "horizontal");
            styles.last().vertical = attr(x, "vertical");
            styles.last().wrap = attr(x, "wrapText") == u"1";
        }
    }
    return styles;
}

} // namespace

std::optional<XlsxSheet> readXlsx(const QString& path, QString* error)
{
    // The reason is written only when the caller passed an error pointer.
    auto fail = [&](const QString& why) -> std::optional<XlsxSheet> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("not a zip file"));
    const auto sheetXml = entry(zip, QStringLiteral("xl/worksheets/sheet1.xml"));
    const auto stylesXml = entry(zip, QStringLiteral("xl/styles.xml"));
    const auto workbookXml = entry(zip, QStringLiteral("xl/workbook.xml"));
    if (!sheetXml || !stylesXml || !workbookXml)
        return fail(QStringLiteral("parts missing"));
    // When there is no shared-strings part, the empty input gives an empty list. Any "s" cell then
    // reads as empty text.
    const QStringList shared =
        readSharedStrings(entry(zip, QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    const QList<XlsxStyle> styles = readStyles(*stylesXml);

    XlsxSheet sheet;
    QXmlStreamReader x(*sheetXml);
    QString ref, type;
    int style = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto n = x.name();
        if (n == u"col") {
            // min and max are inclusive, and each column in the range gets the same converted
            // width.
            for (int c = attr(x, "min").toInt(); c <= attr(x, "max").toInt(); ++c)
                sheet.columnWidths.insert(c, charactersFromFileWidth(attr(x, "width").toDouble()));
        } else if (n == u"row") {
            // Rows with customHeight="1" go to rowHeights. Rows that carry only ht, which is a
            // height the application grew to fit, go to grownRowHeights instead.
            if (attr(x, "customHeight") == u"1")
                sheet.rowHeights.insert(attr(x, "r").toInt(), attr(x, "ht").toDouble());
            else if (!attr(x, "ht").isEmpty())
                sheet.grownRowHeights.insert(attr(x, "r").toInt(), attr(x, "ht").toDouble());
        } else if (n == u"c") {
            // The reference, type and style are kept in variables because the cell's value arrives
            // in a later v or t element.
            ref = attr(x, "r");
            type = attr(x, "t");
            style = attr(x, "s").toInt();
            XlsxCell cell;
            cell.style = styles.value(style);
            sheet.cells.insert(ref, cell);
        } else if (n == u"v") {
            const QString v = x.readElementText();
            XlsxCell& cell = sheet.cells[ref];
            if (type == u"s") {
                // For type "s", v is an index into the shared strings. An index outside the list
                // gives empty text.
                cell.text = shared.value(v.toInt());
            } else {
                cell.text = v;
                // A cell counts as a number when the t attribute is missing or "n". Other types
                // keep v as text.
                cell.isNumber = type.isEmpty() || type == u"n";
            }
        } else if (n == u"t" && type == u"inlineStr") {
            sheet.cells[ref].text += x.readElementText();
        } else if (n == u"mergeCell") {
            sheet.merges.append(attr(x, "ref"));
        } else if (n == u"pageMargins") {
            // The file stores margins in inches; multiplying by 72 gives points.
            sheet.marginLeft = attr(x, "left").toDouble() * 72;
            sheet.marginRight = attr(x, "right").toDouble() * 72;
            sheet.marginTop = attr(x, "top").toDouble() * 72;
            sheet.marginBottom = attr(x, "bottom").toDouble() * 72;
        } else if (n == u"pageSetup") {
            sheet.paperSize = attr(x, "paperSize").toInt();
            // A missing fitToWidth or fitToHeight is read as 1.
            sheet.fitToWidth = attr(x, "fitToWidth").isEmpty() ? 1 : attr(x, "fitToWidth").toInt();
            sheet.fitToHeight = attr(x, "fitToHeight").isEmpty() ? 1 : attr(x, "fitToHeight").toInt();
        } else if (n == u"pageSetUpPr") {
            sheet.fitToPage = attr(x, "fitToPage") == u"1" || attr(x, "fitToPage") == u"true";
        }
    }
    if (x.hasError())
        return fail(x.errorString());

    QXmlStreamReader w(*workbookXml);
    while (!w.atEnd()) {
        w.readNext();
        if (!w.isStartElement() || w.name() != u"definedName")
            continue;
        const QString name = attr(w, "name");
        QString area = w.readElementText();
        // The sheet name before "!" and the "$" signs are removed, so "Menu!$A$1:$E$40" becomes
        // "A1:E40". If there is no "!", indexOf returns -1 and the whole string is kept.
        area = area.mid(area.indexOf(u'!') + 1);
        area.remove(u'$');
        if (name == u"_xlnm.Print_Area")
            sheet.printArea = area;
        else if (name == u"_xlnm.Print_Titles")
            sheet.printTitles = area;
    }
    return sheet;
}

} // namespace pavrel::test
