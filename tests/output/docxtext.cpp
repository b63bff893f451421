/*
 * Reads a DOCX held in memory back into plain structs so tests can check what was written. read()
 * opens the bytes as a zip, keeps the part names, the content types, the document relationships
 * and every word/media entry, and then streams word/document.xml through DocumentReader.
 * DocumentReader visits each start and end element once. It fills an in-progress run, paragraph,
 * cell, row and table, and appends each one to its parent when its end tag arrives, so nesting is
 * tracked only by those values and four flags. The small accessors on Paragraph, Cell, Table and
 * Body then derive texts and counts from the lists.
 */
#include "output/docxtext.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace pavrel::docx {

QString Paragraph::text() const
{
    QString t;
    for (const Run& r : runs)
        t += r.text;
    return t;
}

// Picks the first run with text, so an empty leading run (an image, say) is skipped: runs "" then
// "a" return the second. With no text anywhere it falls back to the first run, or to a default Run
// when there are none.
Run Paragraph::firstRun() const
{
    for (const Run& r : runs)
        if (!r.text.isEmpty())
            return r;
    return runs.isEmpty() ? Run() : runs.first();
}

QStringList Cell::lines() const
{
    QStringList t;
    for (const Paragraph& p : paras)
        t << p.text();
    return t;
}

QString Cell::text() const
{
    return lines().join(QLatin1Char('\n'));
}

bool Cell::picture() const
{
    for (const Paragraph& p : paras)
        for (const Run& r : p.runs)
            if (r.picture)
                return true;
    return false;
}

QString Table::text(int row, int column) const
{
    // Both indices are checked before at() is called, so an out-of-range lookup, including a short
    // row, answers with an empty string.
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).cells.size())
        return QString();
    return rows.at(row).cells.at(column).text();
}

QStringList Body::paragraphTexts() const
{
    QStringList t;
    for (const Paragraph& p : paras)
        t << p.text();
    return t;
}

int Body::pageBreaks() const
{
    int n = 0;
    for (const Paragraph& p : paras)
        n += p.pageBreak ? 1 : 0;
    return n;
}

namespace {

double twips(QStringView v)
{
    return v.toDouble() / 20.0;
}

QByteArray unzipEntry(QuaZip& zip, const QString& name)
{
    // A missing entry and one that cannot be opened both give an empty array, so callers cannot
    // tell them from an empty part.
    if (!zip.setCurrentFile(name))
        return QByteArray();
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool isSet(QStringView val)
{
    // Anything other than "0" or "false" counts as on, including the empty value of a bare toggle
    // such as <w:b/>.
    return val != u"0" && val != u"false";
}

// word/document.xml read element by element into the body.
class DocumentReader
{
public:
    DocumentReader(const QByteArray& xml, Body& body) : m_r(xml), m_body(body) {}

    bool run()
    {
        while (!m_r.atEnd()) {
            m_r.readNext();
            if (m_r.isStartElement())
                start(m_r.name());
            else if (m_r.isEndElement())
                end(m_r.name());
        }
        // On malformed XML this returns false, but whatever was collected before the error stays
        // in the body.
        return !m_r.hasError();
    }

private:
    // Attributes are looked up by their qualified name, prefix included.
    QStringView val() const { return m_r.attributes().value(QStringLiteral("w:val")); }
    QStringView attr(const char* name) const { return m_r.attributes().value(QLatin1String(name)); }

    void start(QStringView n)
    {
        if (n == u"pgMar") {
            m_body.marginLeft = twips(attr("w:left"));
            m_body.marginRight = twips(attr("w:right"));
            m_body.marginTop = twips(attr("w:top"));
            m_body.marginBottom = twips(attr("w:bottom"));
        } else if (!startTable(n) && !startParagraph(n)) {
            startRun(n);
        }
    }

    bool startTable(QStringView n)
    {
        if (n == u"tbl") {
            m_table = Table();
            m_inTable = true;
        } else if (n == u"gridCol") {
            m_table.grid << twips(attr("w:w"));
        } else if (n == u"tblBorders") {
            // tblBorders resets the flag, so only the border elements that follow it can turn it
            // back on.
            m_table.borders = false;
        } else if ((n == u"top" || n == u"insideH" || n == u"insideV") && m_inTable && !m_inCell) {
            m_table.borders = m_table.borders || (val() != u"nil" && val() != u"none" && !val().isEmpty());
        } else if (n == u"tr") {
            m_row = Row();
        } else if (n == u"trHeight") {
            m_row.height = twips(val());
        } else if (n == u"tc") {
            m_cell = Cell();
            m_inCell = true;
        } else if (n == u"tcW") {
            m_cell.width = twips(attr("w:w"));
        } else if (n == u"gridSpan") {
            m_cell.span = val().toInt();
        } else if (n == u"vMerge") {
            // A vMerge with no val is stored as "continue"; "restart" is kept as written.
            m_cell.vMerge = val().isEmpty() ? QStringLiteral("continue") : val().toString();
        } else if (n == u"vAlign") {
            m_cell.vAlign = val().toString();
        } else {
            return false;
        }
        return true;
    }

    bool startParagraph(QStringView n)
    {
        if (n == u"p")
            m_para = Paragraph();
        else if (n == u"pageBreakBefore")
            m_para.pageBreak = isSet(val());
        else if (n == u"jc")
            m_para.align = val().toString();
        else
            return false;
        return true;
    }

    void startRun(QStringView n)
    {
        if (n == u"r") {
            m_run = Run();
            m_inRun = true;
        } else if (n == u"rPr") {
            // Properties are read only for an rPr inside a run; an rPr under a paragraph's pPr
            // arrives while m_inRun is false and is ignored.
            m_inRunProps = m_inRun;
        } else if (m_inRunProps) {
            runProperty(n);
        } else if (m_inRun && n == u"t") {
            // readElementText consumes up to the closing t, so end() never sees that tag.
            m_run.text += m_r.readElementText();
        } else if (m_inRun && n == u"br") {
            m_run.text += QLatin1Char('\n');
        } else if (m_inRun && n == u"blip") {
            m_run.picture = true;
            m_run.embed = attr("r:embed").toString();
        }
    }

    void runProperty(QStringView n)
    {
        if (n == u"rFonts")
            m_run.font = attr("w:ascii").toString();
        else if (n == u"sz")
            m_run.size = val().toDouble() / 2.0;
        else if (n == u"b")
            m_run.bold = isSet(val());
        else if (n == u"i")
            m_run.italic = isSet(val());
        else if (n == u"u")
            m_run.underline = val() != u"none";
        else if (n == u"strike")
            m_run.strike = isSet(val());
        else if (n == u"color")
            m_run.colour = val().toString();
    }

    void end(QStringView n)
    {
        if (n == u"rPr") {
            m_inRunProps = false;
        } else if (n == u"r") {
            // The run is added on its end tag; m_run is reset only when the next r starts.
            m_para.runs << m_run;
            m_inRun = false;
        } else if (n == u"p") {
            // Paragraphs inside a cell go only to the cell, so body.order records "p" just for
            // top-level paragraphs.
            if (m_inCell) {
                m_cell.paras << m_para;
            } else {
                m_body.paras << m_para;
                m_body.order << QStringLiteral("p");
            }
        } else if (n == u"tc") {
            m_row.cells << m_cell;
            m_inCell = false;
        } else if (n == u"tr") {
            m_table.rows << m_row;
        } else if (n == u"tbl") {
            m_body.tables << m_table;
            m_body.order << QStringLiteral("t");
            m_inTable = false;
        }
    }

    QXmlStreamReader m_r;
    Body& m_body;
    Paragraph m_para;
    Run m_run;
    Cell m_cell;
    Row m_row;
    Table m_table;
    bool m_inRun = false, m_inRunProps = false, m_inCell = false, m_inTable = false;
};

} // namespace

Body read(const QByteArray& bytes)
{
    Body body;
    // QBuffer takes a pointer to a non-const QByteArray, so the const input is copied first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    // A package that will not open yields a default Body: ok false, no parts.
    if (!zip.open(QuaZip::mdUnzip))
        return body;
    body.parts = zip.getFileNameList();
    body.contentTypes = unzipEntry(zip, QStringLiteral("[Content_Types].xml"));
    body.rels = unzipEntry(zip, QStringLiteral("word/_rels/document.xml.rels"));
    for (const QString& name : body.parts)
        if (name.startsWith(QLatin1String("word/media/")))
            body.media.insert(name, unzipEntry(zip, name));
    // Without document.xml the parts, rels and media are still returned and ok stays false.
    if (!body.parts.contains(QStringLiteral("word/document.xml")))
        return body;
    body.ok = DocumentReader(unzipEntry(zip, QStringLiteral("word/document.xml")), body).run();
    return body;
}

} // namespace pavrel::docx
