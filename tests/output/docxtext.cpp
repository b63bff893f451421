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

QString Cell::text() const
{
    QStringList t;
    for (const Paragraph& p : paras)
        t << p.text();
    return t.join(QLatin1Char('\n'));
}

QString Table::text(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return QString();
    return rows.at(row).at(column).text();
}

QStringList Body::paragraphTexts() const
{
    QStringList t;
    for (const Paragraph& p : paras)
        t << p.text();
    return t;
}

namespace {

double twips(QStringView v)
{
    return v.toDouble() / 20.0;
}

} // namespace

Body read(const QByteArray& bytes)
{
    Body body;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("word/document.xml")))
        return body;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return body;
    QXmlStreamReader r(file.readAll());
    Paragraph para;
    Run run;
    Cell cell;
    QList<Cell> row;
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
            } else if ((n == u"top" || n == u"insideH") && inTable && !inCell) {
                table.borders = table.borders || (val() != u"nil" && val() != u"none" && !val().isEmpty());
            } else if (n == u"tr") {
                row.clear();
            } else if (n == u"tc") {
                cell = Cell();
                inCell = true;
            } else if (n == u"tcW") {
                cell.width = twips(r.attributes().value(QStringLiteral("w:w")));
            } else if (n == u"vAlign") {
                cell.vAlign = val().toString();
            } else if (n == u"p") {
                para = Paragraph();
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
                run.bold = val() != u"0" && val() != u"false";
            } else if (inRunProps && n == u"i") {
                run.italic = val() != u"0" && val() != u"false";
            } else if (inRun && n == u"t") {
                run.text += r.readElementText();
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
                row << cell;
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
