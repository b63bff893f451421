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

// word/document.xml read element by element into the body.
class DocumentReader
{
public:
    DocumentReader(const QByteArray& xml, Body& body) : r_(xml), body_(body) {}

    bool run()
    {
        while (!r_.atEnd()) {
            r_.readNext();
            if (r_.isStartElement())
                start(r_.name());
            else if (r_.isEndElement())
                end(r_.name());
        }
        return !r_.hasError();
    }

private:
    QStringView val() const { return r_.attributes().value(QStringLiteral("w:val")); }
    QStringView attr(const char* name) const { return r_.attributes().value(QLatin1String(name)); }

    void start(QStringView n)
    {
        if (n == u"pgMar") {
            body_.marginLeft = twips(attr("w:left"));
            body_.marginRight = twips(attr("w:right"));
            body_.marginTop = twips(attr("w:top"));
            body_.marginBottom = twips(attr("w:bottom"));
        } else if (!startTable(n) && !startParagraph(n)) {
            startRun(n);
        }
    }

    bool startTable(QStringView n)
    {
        if (n == u"tbl") {
            table_ = Table();
            inTable_ = true;
        } else if (n == u"gridCol") {
            table_.grid << twips(attr("w:w"));
        } else if (n == u"tblBorders") {
            table_.borders = false;
        } else if ((n == u"top" || n == u"insideH" || n == u"insideV") && inTable_ && !inCell_) {
            table_.borders = table_.borders || (val() != u"nil" && val() != u"none" && !val().isEmpty());
        } else if (n == u"tr") {
            row_ = Row();
        } else if (n == u"trHeight") {
            row_.height = twips(val());
        } else if (n == u"tc") {
            cell_ = Cell();
            inCell_ = true;
        } else if (n == u"tcW") {
            cell_.width = twips(attr("w:w"));
        } else if (n == u"gridSpan") {
            cell_.span = val().toInt();
        } else if (n == u"vMerge") {
            cell_.vMerge = val().isEmpty() ? QStringLiteral("continue") : val().toString();
        } else if (n == u"vAlign") {
            cell_.vAlign = val().toString();
        } else {
            return false;
        }
        return true;
    }

    bool startParagraph(QStringView n)
    {
        if (n == u"p")
            para_ = Paragraph();
        else if (n == u"pageBreakBefore")
            para_.pageBreak = isSet(val());
        else if (n == u"jc")
            para_.align = val().toString();
        else
            return false;
        return true;
    }

    void startRun(QStringView n)
    {
        if (n == u"r") {
            run_ = Run();
            inRun_ = true;
        } else if (n == u"rPr") {
            inRunProps_ = inRun_;
        } else if (inRunProps_) {
            runProperty(n);
        } else if (inRun_ && n == u"t") {
            run_.text += r_.readElementText();
        } else if (inRun_ && n == u"br") {
            run_.text += QLatin1Char('\n');
        } else if (inRun_ && n == u"blip") {
            run_.picture = true;
            run_.embed = attr("r:embed").toString();
        }
    }

    void runProperty(QStringView n)
    {
        if (n == u"rFonts")
            run_.font = attr("w:ascii").toString();
        else if (n == u"sz")
            run_.size = val().toDouble() / 2.0;
        else if (n == u"b")
            run_.bold = isSet(val());
        else if (n == u"i")
            run_.italic = isSet(val());
        else if (n == u"u")
            run_.underline = val() != u"none";
        else if (n == u"strike")
            run_.strike = isSet(val());
        else if (n == u"color")
            run_.colour = val().toString();
    }

    void end(QStringView n)
    {
        if (n == u"rPr") {
            inRunProps_ = false;
        } else if (n == u"r") {
            para_.runs << run_;
            inRun_ = false;
        } else if (n == u"p") {
            if (inCell_) {
                cell_.paras << para_;
            } else {
                body_.paras << para_;
                body_.order << QStringLiteral("p");
            }
        } else if (n == u"tc") {
            row_.cells << cell_;
            inCell_ = false;
        } else if (n == u"tr") {
            table_.rows << row_;
        } else if (n == u"tbl") {
            body_.tables << table_;
            body_.order << QStringLiteral("t");
            inTable_ = false;
        }
    }

    QXmlStreamReader r_;
    Body& body_;
    Paragraph para_;
    Run run_;
    Cell cell_;
    Row row_;
    Table table_;
    bool inRun_ = false, inRunProps_ = false, inCell_ = false, inTable_ = false;
};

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
    body.ok = DocumentReader(unzipEntry(zip, QStringLiteral("word/document.xml")), body).run();
    return body;
}

} // namespace pavrel::docx
