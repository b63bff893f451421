// The writer of template files: a report template as the XML the reader takes back.

#include "output/report/templatefile.h"

#include "output/report/templateformat.h"

#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace pavrel::report {

namespace {

const QString ClNone = QStringLiteral("536870911"); // 0x1FFFFFFF: no colour

// Finds the element name by a linear search of the shared map for the first entry whose value is
// kind, in the hash's iteration order. A kind with no entry is written as TfrxMasterData.
QString bandElementName(BandKind kind)
{
    const auto& map = bandElements();
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.value() == kind)
            return it.key();
    return QStringLiteral("TfrxMasterData");
}

// Packs the colour into one integer, with red in the low byte, green in the next and blue above:
// pure red (255, 0, 0) gives 255 and pure blue (0, 0, 255) gives 16711680. Alpha is dropped, and
// an invalid colour is written as ClNone.
QString colorToDelphi(const QColor& c)
{
    if (!c.isValid())
        return ClNone;
    return QString::number((qint64(c.blue()) << 16) | (c.green() << 8) | c.red());
}

// Gives the shortest text that parses back to the same double, so a written value reads back
// equal: 12.5 gives "12.5" and 3.0 gives "3". QString::number ignores the locale, so the decimal
// point is always a dot.
QString num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o)
{
    // Each table is indexed by the numeric value of its enum, so the order of the names must
    // follow the order of that enum's values.
    static const char* const hAlign[] = {"haLeft", "haRight", "haCenter", "haBlock"};
    static const char* const vAlign[] = {"vaTop", "vaCenter", "vaBottom"};
    static const char* const stretch[] = {"smDontStretch", "smActualHeight", "smMaxHeight"};
    // Any kind other than Text and Picture is written as a line.
    w.writeStartElement(o.kind == ObjectKind::Text      ? QStringLiteral("TfrxMemoView")
                        : o.kind == ObjectKind::Picture ? QStringLiteral("TfrxPictureView")
                                                        : QStringLiteral("TfrxLineView"));
    w.writeAttribute(QStringLiteral("Name"), o.name);
    w.writeAttribute(QStringLiteral("Left"), num(o.rect.x()));
    w.writeAttribute(QStringLiteral("Top"), num(o.rect.y()));
    w.writeAttribute(QStringLiteral("Width"), num(o.rect.width()));
    w.writeAttribute(QStringLiteral("Height"), num(o.rect.height()));
    // Visible is written only when false; a visible object carries no such attribute.
    if (!o.visible)
        w.writeAttribute(QStringLiteral("Visible"), boolText(false));
    w.writeAttribute(QStringLiteral("Frame.Typ"), QString::number(o.frameSides));
    w.writeAttribute(QStringLiteral("Frame.Width"), num(o.frameWidth));
    w.writeAttribute(QStringLiteral("Frame.Color"), colorToDelphi(o.frameColor));
    // Lines get no fill colour; text and picture objects do.
    if (o.kind != ObjectKind::Line)
        w.writeAttribute(QStringLiteral("Color"), colorToDelphi(o.fill));
    if (o.kind == ObjectKind::Text) {
        w.writeAttribute(QStringLiteral("Font.Name"), o.font.name);
        // Font.Height is a negative pixel height: the point size divided by PointsPerPixel,
        // rounded to whole pixels and negated.
        w.writeAttribute(QStringLiteral("Font.Height"), QString::number(-qRound(o.font.sizePt / PointsPerPixel)));
        w.writeAttribute(QStringLiteral("Font.Style"), QString::number(o.font.style));
        w.writeAttribute(QStringLiteral("Font.Color"), colorToDelphi(o.font.color));
        w.writeAttribute(QStringLiteral("HAlign"), QLatin1String(hAlign[int(o.hAlign)]));
        w.writeAttribute(QStringLiteral("VAlign"), QLatin1String(vAlign[int(o.vAlign)]));
        w.writeAttribute(QStringLiteral("WordWrap"), boolText(o.wordWrap));
        w.writeAttribute(QStringLiteral("StretchMode"), QLatin1String(stretch[int(o.stretch)]));
        w.writeAttribute(QStringLiteral("GapX"), num(o.gapX));
        w.writeAttribute(QStringLiteral("GapY"), num(o.gapY));
        w.writeAttribute(QStringLiteral("LineSpacing"), num(o.lineSpacing));
        w.writeAttribute(QStringLiteral("Text"), o.text);
    } else if (o.kind == ObjectKind::Picture) {
        w.writeAttribute(QStringLiteral("KeepAspectRatio"), boolText(o.keepAspectRatio));
        w.writeAttribute(QStringLiteral("Center"), boolText(o.center));
    }
    w.writeEndElement();
}

} // namespace

// Writes the report element, then the Datasets and Variables lists when they are not empty, then
// each page with its bands and each band with its objects, all in model order. QXmlStreamWriter
// fills the buffer as UTF-8 with an XML declaration, indented by two spaces.
QByteArray writeTemplateData(const ReportTemplate& report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("TfrxReport"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("4.0"));
    w.writeAttribute(QStringLiteral("ReportOptions.Name"), report.name);
    if (!report.dataSets.empty()) {
        w.writeStartElement(QStringLiteral("Datasets"));
        for (const QString& ds : report.dataSets) {
            w.writeStartElement(QStringLiteral("item"));
            // Both the data set and its display name carry the same model name.
            w.writeAttribute(QStringLiteral("DataSet"), ds);
            w.writeAttribute(QStringLiteral("DataSetName"), ds);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    if (!report.variables.empty()) {
        w.writeStartElement(QStringLiteral("Variables"));
        for (const auto& [name, value] : report.variables) {
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("Name"), name);
            w.writeAttribute(QStringLiteral("Value"), value);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const ReportPage& p : report.pages) {
        w.writeStartElement(QStringLiteral("TfrxReportPage"));
        w.writeAttribute(QStringLiteral("Name"), p.name);
        w.writeAttribute(QStringLiteral("PaperWidth"), num(p.paperWidthMm));
        w.writeAttribute(QStringLiteral("PaperHeight"), num(p.paperHeightMm));
        w.writeAttribute(QStringLiteral("Orientation"),
                         p.landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
        w.writeAttribute(QStringLiteral("LeftMargin"), num(p.leftMarginMm));
        w.writeAttribute(QStringLiteral("RightMargin"), num(p.rightMarginMm));
        w.writeAttribute(QStringLiteral("TopMargin"), num(p.topMarginMm));
        w.writeAttribute(QStringLiteral("BottomMargin"), num(p.bottomMarginMm));
        // Band width is not kept in the model. Each band is written as wide as the printable area,
        // which is the paper width less both side margins, converted to pixels.
        const double width = mmToPx(p.paperWidthMm - p.leftMarginMm - p.rightMarginMm);
        for (const ReportBand& b : p.bands) {
            w.writeStartElement(bandElementName(b.kind));
            w.writeAttribute(QStringLiteral("Name"), b.name);
            w.writeAttribute(QStringLiteral("Left"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("Top"), num(b.top));
            w.writeAttribute(QStringLiteral("Width"), num(width));
            w.writeAttribute(QStringLiteral("Height"), num(b.height));
            // Each band flag is written in one state only: Visible and PrintOnFirstPage when
            // false, the other flags when true.
            if (!b.visible)
                w.writeAttribute(QStringLiteral("Visible"), boolText(false));
            if (b.stretched)
                w.writeAttribute(QStringLiteral("Stretched"), boolText(true));
            if (b.startNewPage)
                w.writeAttribute(QStringLiteral("StartNewPage"), boolText(true));
            if (b.reprintOnNewPage)
                w.writeAttribute(QStringLiteral("ReprintOnNewPage"), boolText(true));
            if (!b.printOnFirstPage)
                w.writeAttribute(QStringLiteral("PrintOnFirstPage"), boolText(false));
            // Only data bands carry a data set and a row count. RowCount is written even when no
            // data set is named.
            if (isDataBand(b.kind)) {
                if (!b.dataSet.isEmpty()) {
                    w.writeAttribute(QStringLiteral("DataSet"), b.dataSet);
                    w.writeAttribute(QStringLiteral("DataSetName"), b.dataSet);
                }
                w.writeAttribute(QStringLiteral("RowCount"), QString::number(b.rowCount));
            }
            for (const ReportObject& o : b.objects)
                writeObject(w, o);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool writeTemplateFile(const QString& path, const ReportTemplate& report, QString* error)
{
    // QSaveFile writes to a temporary file, and commit renames it over the target. Until then the
    // target keeps its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = writeTemplateData(report);
    // A short write fails just as a failed commit does. In both cases the temporary file is
    // dropped, and error, when not null, gets the device's message.
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace pavrel::report
