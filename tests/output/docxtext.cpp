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
    if (!zip.setCurrentFile(name))
        return QByteArray();
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool isSet(QStringView val)
{
    return val != u"0" && val != u"false";
}

} // namespace

Body read(const QByteArray& bytes)
{
    Body body;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return body;
    body.parts = zip.getFileNameList();
    body.contentTypes = unzipEntry(zip, QStringLiteral("[Content_Types].xml"));
    body.rels = unzipEntry(zip, QStringLiteral("word/_rels/document.xml.rels"));
    for (const QString& name : body.parts)
        if (name.startsWith(QLatin1String("word/media/")))
            body.media.insert(name, unzipEntry(zip, name));
    if (!body.parts.contains(QStringLiteral("word/document.xml")))
        return body;
    QXmlStreamReader r(unzipEntry(zip, QStringLiteral("word/document.xml")));
    Paragraph para;
    Run run;
    Cell cell;
    Row row;
    Table table;
    bool inRun = false, inRunProps = false, inCell = false, inTable = false;
    while (!r.atEnd()) {
        r.readNext();
        const QStringView n = r.name();
        const auto val = [&] { return r.attributes().value(QStringLiteral("w:val")); };
        if (r.isStartElement()) {
            if (n == u"tbl") {
                table = Table();
                inTable = true;
            } else if (n == u"gridCol") {
                table.grid << twips(r.attributes().value(QStringLiteral("w:w")));
            } else if (n == u"tblBorders") {
                table.borders = false;
            } else if ((n == u"top" || n == u"insideH" || n == u"insideV") && inTable && !inCell) {
                table.borders = table.borders || (val() != u"nil" && val() != u"none" && !val().isEmpty());
            } else if (n == u"tr") {
                row = Row();
            } else if (n == u"trHeight") {
                row.height = twips(val());
            } else if (n == u"tc") {
                cell = Cell();
                inCell = true;
            } else if (n == u"tcW") {
                cell.width = twips(r.attributes().value(QStringLiteral("w:w")));
            } else if (n == u"gridSpan") {
                cell.span = val().toInt();
            } else if (n == u"vMerge") {
                cell.vMerge = val().isEmpty() ? QStringLiteral("continue") : val().toString();
            } else if (n == u"vAlign") {
                cell.vAlign = val().toString();
            } else if (n == u"p") {
                para = Paragraph();
            } else if (n == u"pageBreakBefore") {
                para.pageBreak = isSet(val());
            } else if (n == u"jc") {
                para.align = val().toString();
            } else if (n == u"r") {
                run = Run();
                inRun = true;
            } else if (n == u"rPr") {
                inRunProps = inRun;
            } else if (inRunProps && n == u"rFonts") {
                run.font = r.attributes().value(QStringLiteral("w:ascii")).toString();
            } else if (inRunProps && n == u"sz") {
                run.size = val().toDouble() / 2.0;
            } else if (inRunProps && n == u"b") {
                run.bold = isSet(val());
            } else if (inRunProps && n == u"i") {
                run.italic = isSet(val());
            } else if (inRunProps && n == u"u") {
                run.underline = val() != u"none";
            } else if (inRunProps && n == u"strike") {
                run.strike = isSet(val());
            } else if (inRunProps && n == u"color") {
                run.colour = val().toString();
            } else if (inRun && n == u"t") {
                run.text += r.readElementText();
            } else if (inRun && n == u"br") {
                run.text += QLatin1Char('\n');
            } else if (inRun && n == u"blip") {
                run.picture = true;
                run.embed = r.attributes().value(QStringLiteral("r:embed")).toString();
            } else if (n == u"pgMar") {
                body.marginLeft = twips(r.attributes().value(QStringLiteral("w:left")));
                body.marginRight = twips(r.attributes().value(QStringLiteral("w:right")));
                body.marginTop = twips(r.attributes().value(QStringLiteral("w:top")));
                body.marginBottom = twips(r.attributes().value(QStringLiteral("w:bottom")));
            }
        } else if (r.isEndElement()) {
            if (n == u"rPr") {
                inRunProps = false;
            } else if (n == u"r") {
                para.runs << run;
                inRun = false;
            } else if (n == u"p") {
                if (inCell) {
                    cell.paras << para;
                } else {
                    body.paras << para;
                    body.order << QStringLiteral("p");
                }
            } else if (n == u"tc") {
                row.cells << cell;
                inCell = false;
            } else if (n == u"tr") {
                table.rows << row;
            } else if (n == u"tbl") {
                body.tables << table;
                body.order << QStringLiteral("t");
                inTable = false;
            }
        }
    }
    body.ok = !r.hasError();
    return body;
}

} // namespace pavrel::docx
