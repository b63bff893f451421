// WordprocessingML output of the word-processor engine, zipped with QuaZip.

#include "output/word/worddocument.h"
#include "output/word/worddocument_p.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cmath>
#include <set>

namespace pavrel {

using namespace word_detail;

namespace {

// Namespace URIs of WordprocessingML, relationships, inline drawing, DrawingML and pictures;
// documentXml binds them to the w, r, wp, a and pic prefixes.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWp = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString kA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

// A point is 20 twips, the unit of page, margin, width and height attributes: 12.5 pt gives "250".
QString twips(double points)
{
    return QString::number(qint64(std::llround(points * 20.0)));
}

// DrawingML extents are in EMU, 12700 per point: 72 pt gives "914400".
QString emu(double points)
{
    return QString::number(qint64(std::llround(points * 12700.0)));
}

// XML 1.0 forbids most control characters and U+FFFE/U+FFFF; this keeps tab and everything from
// space up, so other control characters are dropped unless writeText has already turned them into
// elements.
bool xmlSafe(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x9 || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF);
}

} // namespace

// Builds the XML parts of one document. documentXml must run first: it fills usedPictures, which
// contentTypesXml and documentRelsXml read to list image types and relationships, and docxBytes
// calls them in that order.
class DocxWriter
{
public:
    explicit DocxWriter(const WordDocument& doc) : m_doc(doc) {}

    QByteArray documentXml();
    QByteArray stylesXml() const;
    QByteArray settingsXml() const;
    QByteArray contentTypesXml() const;
    QByteArray rootRelsXml() const;
    QByteArray documentRelsXml() const;

    // Pictures that went into the document, in order of their relationship ids.
    std::vector<int> usedPictures;

private:
    void writeParagraph(const Para& p, double width, bool pageBreak);
    void writeRunProperties(const WordCharFormat& f);
    void writeText(const QString& text);
    void writePicture(int picture, QSizeF size);
    void writeTable(const Table& t);
    int relationFor(int picture);

    const WordDocument& m_doc;
    // Set only while documentXml runs; the write helpers dereference it.
    QXmlStreamWriter* m_xml = nullptr;
    // Last docPr id handed out; ids start at 1 and stay unique within the document.
    int m_drawingId = 0;
};

// Children follow the schema's fixed rPr sequence (rFonts, b, i, strike, color, sz, u); reordering
// them breaks validation. The font name goes into all four script slots so every kind of text uses
// it.
void DocxWriter::writeRunProperties(const WordCharFormat& f)
{
    QXmlStreamWriter& x = *m_xml;
    x.writeStartElement(kW, QStringLiteral("rPr"));
    x.writeEmptyElement(kW, QStringLiteral("rFonts"));
    for (const char* a : {"ascii", "hAnsi", "eastAsia", "cs"})
        x.writeAttribute(kW, QString::fromLatin1(a), f.name);
    if (f.bold) {
        x.writeEmptyElement(kW, QStringLiteral("b"));
        x.writeEmptyElement(kW, QStringLiteral("bCs"));
    }
    if (f.italic) {
        x.writeEmptyElement(kW, QStringLiteral("i"));
        x.writeEmptyElement(kW, QStringLiteral("iCs"));
    }
    if (f.strikeOut)
        x.writeEmptyElement(kW, QStringLiteral("strike"));
    // A negative colour writes no color element, leaving the default; otherwise six upper-case hex
    // digits.
    if (f.colour >= 0) {
        x.writeEmptyElement(kW, QStringLiteral("color"));
        x.writeAttribute(kW, QStringLiteral("val"),
                         QStringLiteral("%1").arg(wordColourToRgb(f.colour), 6, 16, QLatin1Char('0')).toUpper());
    }
    // Sizes are in half-points: 10.5 pt gives "21".
    const QString half = QString::number(qint64(std::llround(f.size * 2)));
    x.writeEmptyElement(kW, QStringLiteral("sz"));
    x.writeAttribute(kW, QStringLiteral("val"), half);
    x.writeEmptyElement(kW, QStringLiteral("szCs"));
    x.writeAttribute(kW, QStringLiteral("val"), half);
    if (f.underline) {
        x.writeEmptyElement(kW, QStringLiteral("u"));
        x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("single"));
    }
    x.writeEndElement();
}

// Text is cut into w:t chunks at line breaks and tabs, which become w:br and w:tab: "a\tb" gives t
// "a", tab, t "b". xml:space preserve keeps leading and trailing spaces; characters xmlSafe
// rejects are dropped without a mark.
void DocxWriter::writeText(const QString& text)
{
    QXmlStreamWriter& x = *m_xml;
    QString chunk;
    // An empty chunk writes nothing, so adjacent breaks produce no empty w:t elements.
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        x.writeStartElement(kW, QStringLiteral("t"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(chunk);
        x.writeEndElement();
        chunk.clear();
    };
    for (QChar c : text) {
        if (c == kLineBreakChar) {
            flush();
            x.writeEmptyElement(kW, QStringLiteral("br"));
        } else if (c == QLatin1Char('\t')) {
            flush();
            x.writeEmptyElement(kW, QStringLiteral("tab"));
        } else if (xmlSafe(c)) {
            chunk += c;
        }
    }
    flush();
}

// Relationship ids are 1-based positions in usedPictures, so a picture used twice shares one id
// and one media file: pictures 5, 2, 5 get 1, 2, 1.
int DocxWriter::relationFor(int picture)
{
    for (size_t i = 0; i < usedPictures.size(); ++i) {
        if (usedPictures[i] == picture)
            return int(i) + 1;
    }
    usedPictures.push_back(picture);
    return int(usedPictures.size());
}

// The image is referenced as rIdImg<rel>, which documentRelsXml declares for the same position,
// and named image<rel>.<suffix> like its media file; the same extent goes to wp:extent and a:ext.
void DocxWriter::writePicture(int picture, QSizeF size)
{
    QXmlStreamWriter& x = *m_xml;
    const int rel = relationFor(picture);
    // docPr ids must be unique across the document, so each drawing takes the next number even
    // when the picture repeats.
    const int id = ++m_drawingId;
    const QString cx = emu(size.width());
    const QString cy = emu(size.height());
    x.writeStartElement(kW, QStringLiteral("drawing"));
    x.writeStartElement(kWp, QStringLiteral("inline"));
    for (const char* d : {"distT", "distB", "distL", "distR"})
        x.writeAttribute(QString::fromLatin1(d), QStringLiteral("0"));
    x.writeEmptyElement(kWp, QStringLiteral("extent"));
    x.writeAttribute(QStringLiteral("cx"), cx);
    x.writeAttribute(QStringLiteral("cy"), cy);
    x.writeEmptyElement(kWp, QStringLiteral("docPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture %1").arg(id));
    x.writeStartElement(kWp, QStringLiteral("cNvGraphicFramePr"));
    x.writeEmptyElement(kA, QStringLiteral("graphicFrameLocks"));
    x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    x.writeEndElement();
    x.writeStartElement(kA, QStringLiteral("graphic"));
    x.writeStartElement(kA, QStringLiteral("graphicData"));
    x.writeAttribute(QStringLiteral("uri"), kPic);
    x.writeStartElement(kPic, QStringLiteral("pic"));
    x.writeStartElement(kPic, QStringLiteral("nvPicPr"));
    x.writeEmptyElement(kPic, QStringLiteral("cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"),
                     QStringLiteral("image%1.%2").arg(rel).arg(m_doc.m_pictures[size_t(picture)].suffix));
    x.writeEmptyElement(kPic, QStringLiteral("cNvPicPr"));
    x.writeEndElement(); // nvPicPr
    x.writeStartElement(kPic, QStringLiteral("blipFill"));
    x.writeEmptyElement(kA, QStringLiteral("blip"));
    x.writeAttribute(kR, QStringLiteral("embed"), QStringLiteral("rIdImg%1").arg(rel));
    x.writeStartElement(kA, QStringLiteral("stretch"));
    x.writeEmptyElement(kA, QStringLiteral("fillRect"));
    x.writeEndElement();
    x.writeEndElement(); // blipFill
    x.writeStartElement(kPic, QStringLiteral("spPr"));
    x.writeStartElement(kA, QStringLiteral("xfrm"));
    x.writeEmptyElement(kA, QStringLiteral("off"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    x.writeEmptyElement(kA, QStringLiteral("ext"));
    x.writeAttribute(QStringLiteral("cx"), cx);
    x.writeAttribute(QStringLiteral("cy"), cy);
    x.writeEndElement(); // xfrm
    x.writeStartElement(kA, QStringLiteral("prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEmptyElement(kA, QStringLiteral("avLst"));
    x.writeEndElement();
    x.writeEndElement(); // spPr
    x.writeEndElement(); // pic
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    x.writeEndElement(); // inline
    x.writeEndElement(); // drawing
}

// The pPr children come in schema order: pageBreakBefore, jc, then the run properties of the
// paragraph mark. Text, fmt and pic are parallel per-character arrays; a run ends where the format
// index changes or a picture starts, and each picture gets a run of its own.
void DocxWriter::writeParagraph(const Para& p, double width, bool pageBreak)
{
    QXmlStreamWriter& x = *m_xml;
    const auto& formats = m_doc.m_formats;
    x.writeStartElement(kW, QStringLiteral("p"));
    x.writeStartElement(kW, QStringLiteral("pPr"));
    if (pageBreak)
        x.writeEmptyElement(kW, QStringLiteral("pageBreakBefore"));
    x.writeEmptyElement(kW, QStringLiteral("jc"));
    x.writeAttribute(kW, QStringLiteral("val"),
                     p.align == WordAlignCenter  ? QStringLiteral("center")
                     : p.align == WordAlignRight ? QStringLiteral("right")
                                                 : QStringLiteral("left"));
    writeRunProperties(formats[size_t(p.markFmt)]);
    x.writeEndElement(); // pPr
    const int n = int(p.text.size());
    for (int i = 0; i < n;) {
        x.writeStartElement(kW, QStringLiteral("r"));
        writeRunProperties(formats[size_t(p.fmt[size_t(i)])]);
        // The size comes from the layout so it matches the line the picture was scaled to: the
        // paragraph is measured at this width on an A4-high page, and the line starting at this
        // character gives the size; without such a line the natural size stays. The measuring
        // repeats for each picture in the paragraph.
        if (p.pic[size_t(i)] >= 0) {
            const ParaLayout& pl =
                measureParagraph(p, width, formats, m_doc.m_pictures, WordDocument::a4Points().height());
            QSizeF size = m_doc.m_pictures[size_t(p.pic[size_t(i)])].natural;
            for (const ParaLine& ln : pl.lines) {
                if (ln.picture >= 0 && ln.charStart == i)
                    size = ln.pictureSize;
            }
            writePicture(p.pic[size_t(i)], size);
            ++i;
        } else {
            // Extends the run over following characters with the same format and no picture:
            // formats 0, 0, 1 give runs of two and one characters.
            int j = i + 1;
            while (j < n && p.fmt[size_t(j)] == p.fmt[size_t(i)] && p.pic[size_t(j)] < 0)
                ++j;
            writeText(p.text.mid(i, j - i));
            i = j;
        }
        x.writeEndElement(); // r
    }
    x.writeEndElement(); // p
}

// Widths are written in twips with type dxa; the fixed layout makes the office suite keep the
// tblGrid column widths instead of refitting them to content.
void DocxWriter::writeTable(const Table& t)
{
    QXmlStreamWriter& x = *m_xml;
    auto widthElement = [&](const QString& name, double points) {
        x.writeEmptyElement(kW, name);
        x.writeAttribute(kW, QStringLiteral("w"), twips(points));
        x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("dxa"));
    };
    x.writeStartElement(kW, QStringLiteral("tbl"));
    x.writeStartElement(kW, QStringLiteral("tblPr"));
    widthElement(QStringLiteral("tblW"), t.width());
    widthElement(QStringLiteral("tblInd"), 0);
    x.writeStartElement(kW, QStringLiteral("tblBorders"));
    // Border sz is in eighths of a point, at least 2: a 0.5 pt border gives 4, and 0.1 pt is
    // raised to 2. Without borders every side is set to nil so no style default draws them.
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        x.writeEmptyElement(kW, QString::fromLatin1(side));
        if (t.borders) {
            x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("single"));
            x.writeAttribute(kW, QStringLiteral("sz"),
                             QString::number(std::max(2, int(std::lround(t.borderWidth * 8)))));
            x.writeAttribute(kW, QStringLiteral("space"), QStringLiteral("0"));
            x.writeAttribute(kW, QStringLiteral("color"), QStringLiteral("auto"));
        } else {
            x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("nil"));
        }
    }
    x.writeEndElement(); // tblBorders
    x.writeEmptyElement(kW, QStringLiteral("tblLayout"));
    x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("fixed"));
    // Explicit margins of kCellMargin at the sides and none above or below replace the TableNormal
    // style's values.
    x.writeStartElement(kW, QStringLiteral("tblCellMar"));
    widthElement(QStringLiteral("top"), 0);
    widthElement(QStringLiteral("left"), kCellMargin);
    widthElement(QStringLiteral("bottom"), 0);
    widthElement(QStringLiteral("right"), kCellMargin);
    x.writeEndElement();
    x.writeEndElement(); // tblPr
    x.writeStartElement(kW, QStringLiteral("tblGrid"));
    for (double w : t.widths) {
        x.writeEmptyElement(kW, QStringLiteral("gridCol"));
        x.writeAttribute(kW, QStringLiteral("w"), twips(w));
    }
    x.writeEndElement();
    for (const Row& row : t.rows) {
        x.writeStartElement(kW, QStringLiteral("tr"));
        x.writeStartElement(kW, QStringLiteral("trPr"));
        // Our layout keeps a row on one sheet; so must the office suite.
        x.writeEmptyElement(kW, QStringLiteral("cantSplit"));
        // The height is a minimum (atLeast), so taller content still grows the row; 0 or less
        // leaves the height to the content.
        if (row.height > 0) {
            x.writeEmptyElement(kW, QStringLiteral("trHeight"));
            x.writeAttribute(kW, QStringLiteral("val"), twips(row.height));
            x.writeAttribute(kW, QStringLiteral("hRule"), QStringLiteral("atLeast"));
        }
        x.writeEndElement(); // trPr
        for (size_t ci = 0; ci < row.cells.size(); ++ci) {
            const Cell& c = row.cells[ci];
            // Covered cells lie under a neighbour's horizontal span, whose gridSpan already takes
            // their grid columns.
            if (c.covered)
                continue;
            x.writeStartElement(kW, QStringLiteral("tc"));
            x.writeStartElement(kW, QStringLiteral("tcPr"));
            widthElement(QStringLiteral("tcW"), t.spanWidth(int(ci), c.span));
            if (c.span > 1) {
                x.writeEmptyElement(kW, QStringLiteral("gridSpan"));
                x.writeAttribute(kW, QStringLiteral("val"), QString::number(c.span));
            }
            // vMerge 1 starts a vertical merge and 2 continues it; other values leave the cell
            // unmerged.
            if (c.vMerge == 1) {
                x.writeEmptyElement(kW, QStringLiteral("vMerge"));
                x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("restart"));
            } else if (c.vMerge == 2) {
                x.writeEmptyElement(kW, QStringLiteral("vMerge"));
            }
            x.writeEmptyElement(kW, QStringLiteral("vAlign"));
            x.writeAttribute(kW, QStringLiteral("val"),
                             c.vAlign == WordCellCenter   ? QStringLiteral("center")
                             : c.vAlign == WordCellBottom ? QStringLiteral("bottom")
                                                          : QStringLiteral("top"));
            x.writeEndElement(); // tcPr
            // Paragraphs are measured at the cell's text width, so pictures get the size the
            // layout gave them inside the cell.
            const double width = cellTextWidth(t, int(ci), c.span);
            for (const Para& p : c.paras)
                writeParagraph(p, width, false);
            x.writeEndElement(); // tc
        }
        x.writeEndElement(); // tr
    }
    x.writeEndElement(); // tbl
}

QByteArray DocxWriter::documentXml()
{
    const Layout& lay = m_doc.layout();
    const auto& blocks = m_doc.m_blocks;
    // Where our layout starts a sheet with a paragraph, the paragraph carries a page break;
    // empty paragraphs at the foot of the sheet before it are left out, since they only
    // filled the sheet and an office suite with slightly other line heights could push them
    // onto a sheet of their own.
    std::set<int> breakBefore;
    std::set<int> dropped;
    for (size_t page = 1; page < lay.pageItems.size(); ++page) {
        const auto& items = lay.pageItems[page];
        if (items.empty())
            continue;
        const PlacedItem& first = items.front();
        if (first.row >= 0 || first.line != 0 || blocks[size_t(first.block)].table)
            continue;
        breakBefore.insert(first.block);
        // Walks back over empty paragraphs whose first line sits on the previous page, stopping at
        // a table, a non-empty paragraph or another page. Example: page 2 opens with block 7,
        // blocks 5 and 6 are empty on page 1, block 4 has text; 5 and 6 are dropped and 7 gets the
        // break.
        for (int b = first.block - 1; b >= 0; --b) {
            const Block& blk = blocks[size_t(b)];
            if (blk.table || !blk.para.text.isEmpty() || lay.linePage[size_t(b)].front() != int(page) - 1)
                break;
            dropped.insert(b);
        }
    }

    QByteArray out;
    QXmlStreamWriter x(&out);
    m_xml = &x;
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeNamespace(kR, QStringLiteral("r"));
    x.writeNamespace(kWp, QStringLiteral("wp"));
    x.writeNamespace(kA, QStringLiteral("a"));
    x.writeNamespace(kPic, QStringLiteral("pic"));
    x.writeStartElement(kW, QStringLiteral("document"));
    x.writeStartElement(kW, QStringLiteral("body"));
    const QMarginsF m = m_doc.m_margins;
    // Body paragraphs get the A4 width less the side margins, never under 36 points; this is also
    // the width measureParagraph uses for their pictures.
    const double textWidth = std::max(36.0, WordDocument::a4Points().width() - m.left() - m.right());
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (dropped.count(int(b)))
            continue;
        if (blocks[b].table)
            writeTable(*blocks[b].table);
        else
            writeParagraph(blocks[b].para, textWidth, breakBefore.count(int(b)) > 0);
    }
    // A fixed A4 page in twips, 11906 by 16838, with the document's margins; header and footer
    // distances are zero.
    x.writeStartElement(kW, QStringLiteral("sectPr"));
    x.writeEmptyElement(kW, QStringLiteral("pgSz"));
    x.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("11906"));
    x.writeAttribute(kW, QStringLiteral("h"), QStringLiteral("16838"));
    x.writeEmptyElement(kW, QStringLiteral("pgMar"));
    x.writeAttribute(kW, QStringLiteral("top"), twips(m.top()));
    x.writeAttribute(kW, QStringLiteral("right"), twips(m.right()));
    x.writeAttribute(kW, QStringLiteral("bottom"), twips(m.bottom()));
    x.writeAttribute(kW, QStringLiteral("left"), twips(m.left()));
    x.writeAttribute(kW, QStringLiteral("header"), QStringLiteral("0"));
    x.writeAttribute(kW, QStringLiteral("footer"), QStringLiteral("0"));
    x.writeAttribute(kW, QStringLiteral("gutter"), QStringLiteral("0"));
    x.writeEndElement(); // sectPr
    x.writeEndElement(); // body
    x.writeEndElement(); // document
    x.writeEndDocument();
    m_xml = nullptr;
    return out;
}

// Document defaults: Times New Roman at 12 pt (sz 24 half-points), ru-RU language tags, no spacing
// before or after, and single line spacing (240 with the auto rule); widow control is off so the
// office suite does not move single lines to another page.
QByteArray DocxWriter::stylesXml() const
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" "
        "w:cs=\"Times New Roman\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
        "<w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:widowControl w:val=\"0\"/>"
        "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:qFormat/></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
        "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority "
        "w:val=\"1\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
        "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
        "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
        "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
        "</w:styles>");
}

// Default tab stops every 720 twips, half an inch.
QByteArray DocxWriter::settingsXml() const
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl w:val=\"doNotCompress\"/>"
        "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
        "w:val=\"15\"/></w:compat></w:settings>");
}

// Each distinct suffix among the pictures used gets a Default entry of type image/<suffix>, e.g.
// "png" gives image/png; the set removes duplicates. Reads usedPictures, so documentXml must have
// run.
QByteArray DocxWriter::contentTypesXml() const
{
    QByteArray out = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    std::set<QString> suffixes;
    for (int pic : usedPictures)
        suffixes.insert(m_doc.m_pictures[size_t(pic)].suffix);
    for (const QString& s : suffixes)
        out += "<Default Extension=\"" + s.toLatin1() + "\" ContentType=\"image/" + s.toLatin1() + "\"/>";
    out += QByteArrayLiteral(
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "</Types>");
    return out;
}

QByteArray DocxWriter::rootRelsXml() const
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>");
}

// rId1 and rId2 are styles and settings; pictures take rIdImg1, rIdImg2 and so on in usedPictures
// order, a prefix that cannot collide with those, each pointing at media/image<n>.<suffix>.
QByteArray DocxWriter::documentRelsXml() const
{
    QByteArray out = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/>");
    for (size_t i = 0; i < usedPictures.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i) + 1);
        out += "<Relationship Id=\"rIdImg" + n +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
               "Target=\"media/image" +
               n + "." + m_doc.m_pictures[size_t(usedPictures[i])].suffix.toLatin1() + "\"/>";
    }
    out += "</Relationships>";
    return out;
}

// Zips all parts into memory, with [Content_Types].xml as the first entry. Any failed open, short
// write or zip error gives an empty array and, when error is given, the write-failed message.
QByteArray WordDocument::docxBytes(QString* error) const
{
    DocxWriter writer(*this);
    const QByteArray document = writer.documentXml();
    QByteArray zipped;
    QBuffer buffer(&zipped);
    QuaZip zip(&buffer);
    bool ok = zip.open(QuaZip::mdCreate);
    // Once ok is false every later add returns at once, so the first failure stops the writing;
    // each entry's zip error is checked after its close.
    auto add = [&](const QString& name, const QByteArray& data) {
        if (!ok)
            return;
        QuaZipFile file(&zip);
        QuaZipNewInfo info(name);
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        ok = file.open(QIODevice::WriteOnly, info) && file.write(data) == data.size();
        file.close();
        ok = ok && file.getZipError() == 0;
    };
    add(QStringLiteral("[Content_Types].xml"), writer.contentTypesXml());
    add(QStringLiteral("_rels/.rels"), writer.rootRelsXml());
    add(QStringLiteral("word/document.xml"), document);
    add(QStringLiteral("word/styles.xml"), writer.stylesXml());
    add(QStringLiteral("word/settings.xml"), writer.settingsXml());
    add(QStringLiteral("word/_rels/document.xml.rels"), writer.documentRelsXml());
    for (size_t i = 0; i < writer.usedPictures.size(); ++i) {
        const Picture& pic = m_pictures[size_t(writer.usedPictures[i])];
        add(QStringLiteral("word/media/image%1.%2").arg(i + 1).arg(pic.suffix), pic.data);
    }
    // The archive is finished only by close, so a failed close also counts as a failure.
    if (ok) {
        zip.close();
        ok = zip.getZipError() == 0;
    }
    if (!ok) {
        if (error)
            *error = uiText(kLineWriteFailed, "Не удалось записать файл");
        return QByteArray();
    }
    return zipped;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed save leaves
// any earlier file as it was. An empty array from docxBytes means failure, with error already set
// there without the path.
bool WordDocument::saveNative(const QString& path, QString* error) const
{
    const QString failed = uiText(kLineWriteFailed, "Не удалось записать файл") + QStringLiteral(": ") + path;
    const QByteArray bytes = docxBytes(error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = failed;
        return false;
    }
    return true;
}

} // namespace pavrel
