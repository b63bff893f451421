/*
 * Reads a band-report template from XML bytes or a file into a ReportTemplate. A single Reader
 * pulls tokens through step(), which enforces the depth, element-count and value-size limits and
 * records the first error. The nested readers then fill pages, bands and objects in document
 * order. Attributes and elements that change nothing on paper are dropped quietly. Others that
 * cannot be honoured are collected, once each, in the result's unsupported list. On any error the
 * partly read report is cleared, and templateReadMessage turns the result into a user message.
 */
#include "output/report/templatefile.h"

#include "output/report/templateformat.h"

#include "common/textsource.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace pavrel::report {

// The map is built once on first use and shared. Element names that are not in it are reported as
// unsupported by readPage rather than read as bands.
const QHash<QString, BandKind>& bandElements()
{
    static const QHash<QString, BandKind> map{
        {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
        {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
        {QStringLiteral("TfrxColumnHeader"), BandKind::ColumnHeader},
        {QStringLiteral("TfrxHeader"), BandKind::Header},
        {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
        {QStringLiteral("TfrxDetailData"), BandKind::DetailData},
        {QStringLiteral("TfrxSubdetailData"), BandKind::SubdetailData},
        {QStringLiteral("TfrxFooter"), BandKind::Footer},
        {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
        {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
    };
    return map;
}

// Data bands are the only kinds that read DataSet, DataSetName and RowCount. On other bands those
// attributes fall through to the unknown-attribute check.
bool isDataBand(BandKind kind)
{
    return kind == BandKind::MasterData || kind == BandKind::DetailData || kind == BandKind::SubdetailData;
}

namespace {

// Attributes that only serve the designer or the other program's own machinery and change
// nothing on paper.
bool isIgnoredAttribute(const QString& name, const QString& value)
{
    // Names in this set are ignored whatever their value.
    static const QSet<QString> always{
        QStringLiteral("ShowHint"),
        QStringLiteral("ParentFont"),
        QStringLiteral("Font.Charset"),
        QStringLiteral("AllowVectorExport"),
        QStringLiteral("Tag"),
        QStringLiteral("TagStr"),
        QStringLiteral("Hint"),
        QStringLiteral("Restrictions"),
        QStringLiteral("Description"),
        QStringLiteral("Cursor"),
        QStringLiteral("Version"),
        QStringLiteral("DotMatrixReport"),
        QStringLiteral("IniFile"),
        QStringLiteral("ScriptLanguage"),
        QStringLiteral("StoreInDFM"),
        QStringLiteral("PaperSize"),
        QStringLiteral("ColumnWidth"),
        QStringLiteral("ColumnGap"),
        QStringLiteral("ColumnPositions.Text"),
        QStringLiteral("HGuides.Text"),
        QStringLiteral("VGuides.Text"),
        QStringLiteral("Duplex"),
        QStringLiteral("Bin"),
        QStringLiteral("BinOtherPages"),
        QStringLiteral("LargeDesignHeight"),
        QStringLiteral("HightQuality"),
        QStringLiteral("Transparent"),
        QStringLiteral("TransparentColor"),
        QStringLiteral("Wysiwyg"),
        QStringLiteral("Clipped"),
        QStringLiteral("RTLReading"),
        QStringLiteral("OldStyleProgress"),
        QStringLiteral("Frame.Color"), // read where it matters; pages and bands have no frame here
    };
    // These names are ignored only while they hold the value given here; the comparison is
    // case-insensitive. Any other value makes them reported as unsupported.
    static const QHash<QString, QString> whenDefault{
        {QStringLiteral("Frame.Style"), QStringLiteral("fsSolid")},
        {QStringLiteral("Frame.Typ"), QStringLiteral("0")},
        {QStringLiteral("Columns"), QStringLiteral("1")},
        {QStringLiteral("Rotation"), QStringLiteral("0")},
        {QStringLiteral("CharSpacing"), QStringLiteral("0")},
        {QStringLiteral("HideZeros"), QStringLiteral("False")},
        {QStringLiteral("AutoWidth"), QStringLiteral("False")},
        {QStringLiteral("AllowExpressions"), QStringLiteral("True")},
        {QStringLiteral("ExpressionDelimiters"), QStringLiteral("[,]")},
        {QStringLiteral("Child"), QString()},
        {QStringLiteral("Diagonal"), QStringLiteral("False")},
        {QStringLiteral("Filter"), QString()},
        {QStringLiteral("OutlineText"), QString()},
        {QStringLiteral("KeepChild"), QStringLiteral("False")},
        {QStringLiteral("KeepFooter"), QStringLiteral("False")},
        {QStringLiteral("KeepHeader"), QStringLiteral("False")},
        {QStringLiteral("KeepTogether"), QStringLiteral("False")},
        {QStringLiteral("FooterAfterEach"), QStringLiteral("False")},
        {QStringLiteral("PrintIfDetailEmpty"), QStringLiteral("False")},
        {QStringLiteral("PrintChildIfInvisible"), QStringLiteral("False")},
        {QStringLiteral("AllowSplit"), QStringLiteral("False")},
        {QStringLiteral("PrintOnParent"), QStringLiteral("False")},
        {QStringLiteral("PrintOnLastPage"), QStringLiteral("True")},
        {QStringLiteral("ResetPageNumbers"), QStringLiteral("False")},
        {QStringLiteral("EndlessHeight"), QStringLiteral("False")},
        {QStringLiteral("EndlessWidth"), QStringLiteral("False")},
        {QStringLiteral("PrintIfEmpty"), QStringLiteral("True")},
        {QStringLiteral("TitleBeforeHeader"), QStringLiteral("True")},
        {QStringLiteral("PrintOnPreviousPage"), QStringLiteral("False")},
        {QStringLiteral("MirrorMargins"), QStringLiteral("False")},
        {QStringLiteral("MirrorMode"), QStringLiteral("[]")},
        {QStringLiteral("SuppressRepeated"), QStringLiteral("False")},
        {QStringLiteral("Underlines"), QStringLiteral("False")},
        {QStringLiteral("UseDefaultCharset"), QStringLiteral("False")},
        {QStringLiteral("WordBreak"), QStringLiteral("False")},
        {QStringLiteral("FirstParaIndent"), QStringLiteral("0")},
        {QStringLiteral("ParagraphGap"), QStringLiteral("0")},
        {QStringLiteral("Duplicates"), QStringLiteral("dmShow")},
        {QStringLiteral("FlowTo"), QString()},
        {QStringLiteral("Frame.DropShadow"), QStringLiteral("False")},
        {QStringLiteral("ArrowEnd"), QStringLiteral("False")},
        {QStringLiteral("ArrowStart"), QStringLiteral("False")},
        {QStringLiteral("Picture.Propdata"), QString()},
        {QStringLiteral("Highlight.Condition"), QString()},
        {QStringLiteral("DisplayFormat.FormatStr"), QString()},
        {QStringLiteral("Condition"), QString()},
    };
    // The order matters: exact names, then ignored prefixes, then Font attributes, then defaults.
    // For example, "Frame.Color" is caught by the set before any prefix is tried.
    if (always.contains(name))
        return true;
    // The shadow, the single frame lines and the looks of a highlight or display format that
    // has no condition or format string: all without effect unless their key attribute is set.
    for (const char* prefix : {"PreviewOptions.",
                               "PrintOptions.",
                               "ReportOptions.",
                               "EngineOptions.",
                               "Frame.Shadow",
                               "Frame.LeftLine.",
                               "Frame.RightLine.",
                               "Frame.TopLine.",
                               "Frame.BottomLine.",
                               "Highlight.Font.",
                               "Highlight.Color",
                               "Highlight.Fill",
                               "Highlight.Frame",
                               "Highlight.ApplyFont",
                               "Highlight.ApplyFill",
                               "Highlight.ApplyFrame",
                               "Highlight.Visible",
                               "DisplayFormat.DecimalSeparator",
                               "DisplayFormat.ThousandSeparator",
                               "DisplayFormat.Kind",
                               "Fill.ForeColor",
                               "Fill.Style",
                               "ArrowLength",
                               "ArrowWidth",
                               "ArrowSolid",
                               "ShiftMode"})
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    // Font attributes that reach this point are never ignored. Those an object reads are handled
    // before this check is reached, so any other one is reported.
    if (name.startsWith(QLatin1String("Font.")))
        return false;
    // "Columns" is also ignored at "0" as well as at its default of "1", so both mean a single
    // column.
    const auto it = whenDefault.find(name);
    if (it != whenDefault.end())
        return value.compare(it.value(), Qt::CaseInsensitive) == 0 ||
               (name == QLatin1String("Columns") && value == QLatin1String("0"));
    return false;
}

bool isTrivialScript(const QString& script)
{
    // Example: "begin\n  end." simplifies to "begin end.", and removing the blank gives
    // "beginend.", which counts as trivial. An empty or all-whitespace script is trivial too.
    QString s = script.simplified().toLower();
    s.remove(QLatin1Char(' '));
    return s.isEmpty() || s == QLatin1String("beginend.");
}

QColor colorFromDelphi(qint64 v)
{
    // These are the values the named table gives clnone and cldefault. An invalid QColor is
    // returned for them, which callers treat as transparent or replace.
    if (v == 0x1FFFFFFF || v == 0x20000000)
        return {};
    // A negative value or one with high-byte bits set picks a system colour by its low byte. For
    // example, clwindow 0xFF000005 has low byte 5 and gives white, and any unlisted index gives
    // black.
    if (v < 0 || (v & 0xFF000000)) {
        switch (v & 0xFF) { // system colours: the usual ones of a light theme
        case 5:
            return QColor(Qt::white); // clWindow
        case 15:
            return QColor(0xF0, 0xF0, 0xF0); // clBtnFace
        default:
            return QColor(Qt::black);
        }
    }
    // The low byte is red, then green, then blue. For example, "clred" maps to 0x0000FF and gives
    // QColor(255, 0, 0).
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

bool parseColor(const QString& text, QColor* out)
{
    static const QHash<QString, qint64> named{
        {QStringLiteral("clblack"), 0x000000},        {QStringLiteral("clmaroon"), 0x000080},
        {QStringLiteral("clgreen"), 0x008000},        {QStringLiteral("clolive"), 0x008080},
        {QStringLiteral("clnavy"), 0x800000},         {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x808000},         {QStringLiteral("clgray"), 0x808080},
        {QStringLiteral("clsilver"), 0xC0C0C0},       {QStringLiteral("clred"), 0x0000FF},
        {QStringLiteral("cllime"), 0x00FF00},         {QStringLiteral("clyellow"), 0x00FFFF},
        {QStringLiteral("clblue"), 0xFF0000},         {QStringLiteral("clfuchsia"), 0xFF00FF},
        {QStringLiteral("claqua"), 0xFFFF00},         {QStringLiteral("clwhite"), 0xFFFFFF},
        {QStringLiteral("clnone"), 0x1FFFFFFF},       {QStringLiteral("cldefault"), 0x20000000},
        {QStringLiteral("clwindow"), 0xFF000005},     {QStringLiteral("clbtnface"), 0xFF00000F},
        {QStringLiteral("clwindowtext"), 0xFF000008},
    };
    bool ok = false;
    // A numeric text is taken first. Only when it does not parse as a number is it looked up by
    // name, trimmed and lowercased.
    qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) {
        const auto it = named.find(text.trimmed().toLower());
        // On an unknown name *out is left as it was, so the caller keeps its earlier or default
        // colour.
        if (it == named.end())
            return false;
        v = it.value();
    }
    *out = colorFromDelphi(v);
    return true;
}

// A set of Delphi flags, "[ftLeft,ftTop]", or their sum as a number.
bool parseFlags(const QString& text, const QHash<QString, int>& names, int* out)
{
    bool ok = false;
    // A plain number is stored unchecked. Callers mask it afterwards: font style with 15, frame
    // sides with FrameAll.
    const int v = text.trimmed().toInt(&ok);
    if (ok) {
        *out = v;
        return true;
    }
    QString s = text.trimmed();
    // Without the brackets the text is rejected and *out keeps its earlier value.
    if (!s.startsWith(QLatin1Char('[')) || !s.endsWith(QLatin1Char(']')))
        return false;
    int bits = 0;
    // Empty parts are skipped, so "[]" gives 0. Example: "[ftLeft,ftTop]" becomes "ftleft" and
    // "fttop" after lowercasing, giving FrameLeft | FrameTop = 1 | 4 = 5.
    for (const QString& part : s.mid(1, s.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto it = names.find(part.trimmed().toLower());
        // One unknown name rejects the whole set, and *out is not written.
        if (it == names.end())
            return false;
        bits |= it.value();
    }
    *out = bits;
    return true;
}

// The reader writes straight into the caller's TemplateReadResult. The limits and the result are
// held by reference and must outlive run(). An instance is meant for a single run() over its data.
class Reader
{
public:
    Reader(const QByteArray& data, const TemplateLimits& limits, TemplateReadResult& result)
        : m_xml(data), m_limits(limits), m_result(result)
    {
    }

    void run()
    {
        // An empty or broken document never reaches a start element. finish() then records any XML
        // error.
        if (!nextStart())
            return finish();
        // The root element must be the report element. Anything else is rejected before a single
        // attribute is read.
        if (m_xml.name() != QLatin1String("TfrxReport")) {
            fail(TemplateError::NotATemplate);
            return finish();
        }
        readReport();
        // A well-formed report with no page is still treated as not a template.
        if (m_result.ok() && m_result.report.pages.empty())
            fail(TemplateError::NotATemplate);
        finish();
    }

private:
    // Next token; false when the document ended or reading failed. Every limit is checked here.
    bool step()
    {
        // Once an error is recorded, every further step stops at once, so all loops unwind.
        if (!m_result.ok())
            return false;
        m_xml.readNext();
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            // The depth counts the element now opening. The element count covers every element,
            // including dataset and variable entries, against the sum of the three per-kind
            // limits.
            if (++m_depth > m_limits.maxDepth)
                return fail(TemplateError::TooDeep);
            if (++m_elements > m_limits.maxObjects + m_limits.maxBands + m_limits.maxPages)
                return fail(TemplateError::TooManyObjects);
            // Each attribute value is checked on its start element, before any reader copies it
            // into a QString.
            for (const QXmlStreamAttribute& a : m_xml.attributes())
                if (a.value().size() > m_limits.maxValueChars)
                    return fail(TemplateError::TooLarge);
            return true;
        case QXmlStreamReader::EndElement:
            // Decremented on every end element, so after an element's end m_depth is back to its
            // parent's level.
            --m_depth;
            return true;
        // Any DTD fails the read, even one without entity declarations.
        case QXmlStreamReader::DTD:
            // Entity declarations have no place in a template; refusing them keeps expansion out.
            return fail(TemplateError::NotATemplate);
        // Includes a premature end of the document. The reader's error text is kept as the detail.
        case QXmlStreamReader::Invalid:
            return fail(TemplateError::BadXml);
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            return true;
        }
    }

    bool nextStart()
    {
        // Skips text, comments and processing instructions. It stops only at a start element, at
        // the document's end or at a failure.
        while (step())
            if (m_xml.isStartElement())
                return true;
        return false;
    }

    // Reads the children of the current element: calls `child` at each child's start, which must
    // consume up to that child's end. Returns at the current element's end.
    template <typename F>
    void children(F child)
    {
        // The level is the current element's depth, which was counted when its start was read. An
        // end token that takes the depth below it can only be this element's own end.
        const int level = m_depth;
        while (step()) {
            if (m_xml.isEndElement() && m_depth < level)
                return;
            // Text and other tokens between the children are passed over.
            if (m_xml.isStartElement())
                child();
        }
    }

    void skip()
    {
        // Recursion stays shallow because step() fails past maxDepth before the nesting can grow
        // further.
        children([this] { skip(); });
    }

    bool fail(TemplateError error)
    {
        // Only the first error and its position are kept. Later failures while unwinding return
        // false without overwriting them.
        if (m_result.ok()) {
            m_result.error = error;
            m_result.line = m_xml.lineNumber();
            m_result.column = m_xml.columnNumber();
            if (error == TemplateError::BadXml)
                m_result.detail = m_xml.errorString();
        }
        return false;
    }

    void finish()
    {
        // This catches a reader error that no step() saw, since a read can end without an Invalid
        // token having passed through step.
        if (m_result.ok() && m_xml.hasError() && m_xml.error() != QXmlStreamReader::NoError) {
            m_result.error = TemplateError::BadXml;
            m_result.line = m_xml.lineNumber();
            m_result.column = m_xml.columnNumber();
            m_result.detail = m_xml.errorString();
        }
        // A failed read never hands back a half-filled template.
        if (!m_result.ok())
            m_result.report = {};
    }

    void unsupported(const QString& what)
    {
        // Each text is reported once, in the order first met, however often it recurs.
        if (!m_seen.contains(what)) {
            m_seen.insert(what);
            m_result.unsupported << what;
        }
    }

    void unsupportedElement()
    {
        const QString name = m_xml.attributes().value(QLatin1String("Name")).toString();
        // Example: an unknown element carrying Name="Chart1" is reported as its element name
        // followed by "Chart1". The whole subtree is then skipped.
        unsupported(name.isEmpty() ? m_xml.name().toString()
                                   : QStringLiteral("%1 %2").arg(m_xml.name().toString(), name));
        skip();
    }

    QString owner() const
    {
        // This is valid only while the reader still sits on the owning element's start. The
        // attribute loops call it before any step().
        const QString name = m_xml.attributes().value(QLatin1String("Name")).toString();
        return name.isEmpty() ? m_xml.name().toString() : name;
    }

    void badValue(const QString& attr, const QString& value)
    {
        // Only the first 40 characters of the value go into the message, which keeps it short for
        // large values.
        unsupported(QStringLiteral("%1: %2=\"%3\"").arg(owner(), attr, value.left(40)));
    }

    void unknownAttribute(const QXmlStreamAttribute& a)
    {
        const QString value = a.value().toString();
        if (!isIgnoredAttribute(a.name().toString(), value))
            unsupported(QStringLiteral("%1: %2").arg(owner(), a.name().toString()));
    }

    bool number(const QString& attr, const QString& text, double min, double max, double* out)
    {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        // Infinity and NaN are rejected like non-numbers. In either case *out keeps its earlier
        // value.
        if (!ok || !std::isfinite(v)) {
            badValue(attr, text);
            return false;
        }
        *out = std::clamp(v, min, max);
        return true;
    }

    bool boolean(const QString& attr, const QString& text, bool* out)
    {
        // Only True or False are accepted, in any case. "1" or "yes" is reported and *out is
        // unchanged.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            *out = true;
        else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            *out = false;
        else {
            badValue(attr, text);
            return false;
        }
        return true;
    }

    void readReport()
    {
        ReportTemplate& r = m_result.report;
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("ReportOptions.Name"))
                r.name = v;
            else if (n == QLatin1String("ScriptText.Text")) {
                // A script that does more than an empty begin-end block is reported, since no
                // script is run.
                if (!isTrivialScript(v))
                    unsupported(QStringLiteral("TfrxReport: ScriptText"));
            } else
                unknownAttribute(a);
        }
        children([this, &r] {
            const auto name = m_xml.name();
            if (name == QLatin1String("TfrxReportPage")) {
                // Reaching the page limit fails the whole read rather than dropping the extra
                // pages.
                if (int(r.pages.size()) >= m_limits.maxPages) {
                    fail(TemplateError::TooManyObjects);
                    return;
                }
                r.pages.emplace_back();
                readPage(r.pages.back());
            } else if (name == QLatin1String("Datasets")) {
                children([this, &r] {
                    const auto at = m_xml.attributes();
                    QString ds = at.value(QLatin1String("DataSetName")).toString();
                    // DataSetName wins; the DataSet attribute is the fallback. Entries without
                    // either name are dropped, and the list stops growing at 1000 names.
                    if (ds.isEmpty())
                        ds = at.value(QLatin1String("DataSet")).toString();
                    if (!ds.isEmpty() && r.dataSets.size() < 1000)
                        r.dataSets.push_back(ds);
                    skip();
                });
            } else if (name == QLatin1String("Variables")) {
                children([this, &r] {
                    const auto at = m_xml.attributes();
                    const QString n = at.value(QLatin1String("Name")).toString();
                    // A leading blank marks a category of the designer's variable list.
                    if (!n.isEmpty() && !n.startsWith(QLatin1Char(' ')) && r.variables.size() < 10000)
                        r.variables.emplace_back(n, at.value(QLatin1String("Value")).toString());
                    skip();
                });
            } else if (name == QLatin1String("TfrxDataPage")) {
                // The data page is skipped without being reported as unsupported.
                skip();
            } else {
                unsupportedElement();
            }
        });
    }

    void readPage(ReportPage& p)
    {
        // The name is taken before the loop. The loop then skips the Name attribute so it is not
        // reported as unknown.
        p.name = m_xml.attributes().value(QLatin1String("Name")).toString();
        bool orientationGiven = false;
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("Name"))
                continue;
            if (n == QLatin1String("PaperWidth"))
                number(n, v, 10, 5000, &p.paperWidthMm);
            else if (n == QLatin1String("PaperHeight"))
                number(n, v, 10, 5000, &p.paperHeightMm);
            else if (n == QLatin1String("LeftMargin"))
                number(n, v, 0, 1000, &p.leftMarginMm);
            else if (n == QLatin1String("RightMargin"))
                number(n, v, 0, 1000, &p.rightMarginMm);
            else if (n == QLatin1String("TopMargin"))
                number(n, v, 0, 1000, &p.topMarginMm);
            else if (n == QLatin1String("BottomMargin"))
                number(n, v, 0, 1000, &p.bottomMarginMm);
            else if (n == QLatin1String("Orientation")) {
                // Any other orientation value is reported and leaves landscape at false. It still
                // counts as given for the size check below.
                orientationGiven = true;
                if (v == QLatin1String("poLandscape"))
                    p.landscape = true;
                else if (v != QLatin1String("poPortrait"))
                    badValue(n, v);
            } else if (n.startsWith(QLatin1String("Font.")))
                continue; // the page's default font; every object carries its own
            else
                unknownAttribute(a);
        }
        // The paper size is stored as printed; an old file may give it unturned. Without an
        // orientation the size decides it, so that saving the page again keeps its size.
        if (!orientationGiven)
            p.landscape = p.paperWidthMm > p.paperHeightMm;
        else if (p.landscape == (p.paperWidthMm < p.paperHeightMm))
            std::swap(p.paperWidthMm, p.paperHeightMm);
        children([this, &p] {
            const auto it = bandElements().find(m_xml.name().toString());
            if (it == bandElements().end())
                return unsupportedElement();
            // m_bands counts bands across all pages. The band limit is therefore per template, not
            // per page.
            if (++m_bands > m_limits.maxBands) {
                fail(TemplateError::TooManyObjects);
                return;
            }
            // The kind is set before readBand so that its data-band checks see it.
            p.bands.emplace_back();
            p.bands.back().kind = it.value();
            readBand(p.bands.back());
        });
    }

    void readBand(ReportBand& b)
    {
        QString dataSet, dataSetName;
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("Name"))
                b.name = v;
            else if (n == QLatin1String("Top"))
                number(n, v, -1e6, 1e6, &b.top);
            else if (n == QLatin1String("Height"))
                number(n, v, 0, 1e5, &b.height);
            else if (n == QLatin1String("Left") || n == QLatin1String("Width"))
                continue; // the band spans the printable width
            else if (n == QLatin1String("Visible"))
                boolean(n, v, &b.visible);
            else if (n == QLatin1String("Stretched"))
                boolean(n, v, &b.stretched);
            else if (n == QLatin1String("StartNewPage"))
                boolean(n, v, &b.startNewPage);
            else if (n == QLatin1String("ReprintOnNewPage"))
                boolean(n, v, &b.reprintOnNewPage);
            else if (n == QLatin1String("PrintOnFirstPage"))
                boolean(n, v, &b.printOnFirstPage);
            else if (n == QLatin1String("DataSet") && isDataBand(b.kind))
                dataSet = v;
            else if (n == QLatin1String("DataSetName") && isDataBand(b.kind))
                dataSetName = v;
            else if (n == QLatin1String("RowCount") && isDataBand(b.kind)) {
                // The clamped value is truncated. For example, "12.7" gives 12 rows.
                double rows = 0;
                if (number(n, v, 0, 100000, &rows))
                    b.rowCount = int(rows);
            } else
                unknownAttribute(a);
        }
        // DataSetName wins over DataSet, as in the report's Datasets list.
        b.dataSet = dataSetName.isEmpty() ? dataSet : dataSetName;
        children([this, &b] {
            const auto name = m_xml.name();
            ObjectKind kind;
            if (name == QLatin1String("TfrxMemoView"))
                kind = ObjectKind::Text;
            else if (name == QLatin1String("TfrxPictureView"))
                kind = ObjectKind::Picture;
            else if (name == QLatin1String("TfrxLineView"))
                kind = ObjectKind::Line;
            else
                return unsupportedElement();
            // Like bands, objects are counted across the whole template.
            if (++m_objects > m_limits.maxObjects) {
                fail(TemplateError::TooManyObjects);
                return;
            }
            b.objects.emplace_back();
            // The kind is set first because readObject lets only pictures read their picture
            // attributes.
            b.objects.back().kind = kind;
            readObject(b.objects.back());
        });
    }

    // Sets *out to the value `v` names; a name not in the list is reported as a bad value.
    template <typename E>
    void enumValue(const QString& n, const QString& v, std::initializer_list<std::pair<const char*, E>> names, E* out)
    {
        // The match is exact and case-sensitive. "haleft" is reported and *out keeps its earlier
        // value.
        for (const auto& [name, value] : names)
            if (v == QLatin1String(name)) {
                *out = value;
                return;
            }
        badValue(n, v);
    }

    // The attributes of how an object looks: font, alignment, frame, fill and text flow. False
    // when `n` is none of them.
    bool readLookAttribute(const QString& n, const QString& v, ReportObject& o)
    {
        static const QHash<QString, int> frameNames{{QStringLiteral("ftleft"), FrameLeft},
                                                    {QStringLiteral("ftright"), FrameRight},
                                                    {QStringLiteral("fttop"), FrameTop},
                                                    {QStringLiteral("ftbottom"), FrameBottom}};
        static const QHash<QString, int> styleNames{{QStringLiteral("fsbold"), StyleBold},
                                                    {QStringLiteral("fsitalic"), StyleItalic},
                                                    {QStringLiteral("fsunderline"), StyleUnderline},
                                                    {QStringLiteral("fsstrikeout"), StyleStrikeOut}};
        if (n == QLatin1String("Font.Name")) {
            // Font names are cut to 200 characters.
            o.font.name = v.left(200);
        } else if (n == QLatin1String("Font.Height")) {
            double px = 0;
            // The file stores the font height in pixels, often negative. Example: Font.Height
            // "-13" gives 13 × 0.75 = 9.75 pt. Any magnitude below 1 px is raised to 1 px, which
            // is 0.75 pt.
            if (number(n, v, -2000, 2000, &px))
                o.font.sizePt = std::max(1.0, std::abs(px)) * PointsPerPixel;
        } else if (n == QLatin1String("Font.Style")) {
            if (!parseFlags(v, styleNames, &o.font.style))
                badValue(n, v);
            // Masking keeps only the four style bits. When parsing failed, the earlier style is
            // masked and kept.
            o.font.style &= 15;
        } else if (n == QLatin1String("Font.Color")) {
            if (!parseColor(v, &o.font.color))
                badValue(n, v);
            // A font colour that parses as none or default falls back to black. Text is never
            // drawn in an invalid colour.
            if (!o.font.color.isValid())
                o.font.color = Qt::black;
        } else if (n == QLatin1String("HAlign")) {
            enumValue(n, v,
                      {std::pair{"haLeft", HAlign::Left},
                       {"haRight", HAlign::Right},
                       {"haCenter", HAlign::Center},
                       {"haBlock", HAlign::Block}},
                      &o.hAlign);
        } else if (n == QLatin1String("VAlign")) {
            enumValue(n, v,
                      {std::pair{"vaTop", VAlign::Top}, {"vaCenter", VAlign::Center}, {"vaBottom", VAlign::Bottom}},
                      &o.vAlign);
        } else if (n == QLatin1String("Frame.Typ")) {
            if (!parseFlags(v, frameNames, &o.frameSides))
                badValue(n, v);
            o.frameSides &= FrameAll;
        } else if (n == QLatin1String("Frame.Width")) {
            number(n, v, 0, 100, &o.frameWidth);
        } else if (n == QLatin1String("Frame.Color")) {
            // An invalid frame colour is kept as it is here.
            if (!parseColor(v, &o.frameColor))
                badValue(n, v);
        } else if (n == QLatin1String("Color") || n == QLatin1String("Fill.BackColor")) {
            // Newer files of the format give the fill as Fill.BackColor.
            if (!parseColor(v, &o.fill))
                badValue(n, v);
        } else if (n == QLatin1String("WordWrap")) {
            boolean(n, v, &o.wordWrap);
        } else if (n == QLatin1String("StretchMode")) {
            enumValue(n, v,
                      {std::pair{"smDontStretch", StretchMode::DontStretch},
                       {"smActualHeight", StretchMode::ActualHeight},
                       {"smMaxHeight", StretchMode::MaxHeight}},
                      &o.stretch);
        } else if (n == QLatin1String("GapX")) {
            number(n, v, 0, 1000, &o.gapX);
        } else if (n == QLatin1String("GapY")) {
            number(n, v, 0, 1000, &o.gapY);
        } else if (n == QLatin1String("LineSpacing")) {
            number(n, v, -100, 1000, &o.lineSpacing);
        } else {
            return false;
        }
        return true;
    }

    void readObject(ReportObject& o)
    {
        QString dataSet, dataSetName, dataField;
        // The rectangle is put together after the loop, so Left, Top, Width and Height may come in
        // any order.
        double x = 0, y = 0, w = 0, h = 0;
        bool hasText = false;
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("Name"))
                o.name = v;
            else if (n == QLatin1String("Left"))
                number(n, v, -1e5, 1e5, &x);
            else if (n == QLatin1String("Top"))
                number(n, v, -1e5, 1e5, &y);
            else if (n == QLatin1String("Width"))
                number(n, v, -1e5, 1e5, &w);
            else if (n == QLatin1String("Height"))
                number(n, v, -1e5, 1e5, &h);
            else if (n == QLatin1String("Visible"))
                boolean(n, v, &o.visible);
            else if (n == QLatin1String("Text") || n == QLatin1String("Memo.UTF8") ||
                     n == QLatin1String("Memo.UTF8W") || n == QLatin1String("Memo.Text") ||
                     n == QLatin1String("Memo")) {
                // Whichever text attribute comes last in the element wins.
                o.text = v;
                hasText = true;
            } else if (n == QLatin1String("KeepAspectRatio") && o.kind == ObjectKind::Picture)
                boolean(n, v, &o.keepAspectRatio);
            else if (n == QLatin1String("Center") && o.kind == ObjectKind::Picture)
                boolean(n, v, &o.center);
            else if (n == QLatin1String("Stretched") && o.kind == ObjectKind::Picture)
                continue; // pictures are always scaled into their rectangle
            else if (n == QLatin1String("DataSet"))
                dataSet = v;
            else if (n == QLatin1String("DataSetName"))
                dataSetName = v;
            else if (n == QLatin1String("DataField"))
                dataField = v;
            else if (!readLookAttribute(n, v, o))
                unknownAttribute(a);
        }
        o.rect = QRectF(x, y, w, h);
        // A data field becomes an expression only for a text object that has no text of its own
        // and a dataset name. Example: DataSetName="Orders" with DataField="Total" gives
        // [Orders."Total"]. All other cases are reported.
        if (!dataField.isEmpty()) {
            const QString ds = dataSetName.isEmpty() ? dataSet : dataSetName;
            if (o.kind == ObjectKind::Text && !hasText && !ds.isEmpty())
                o.text = QStringLiteral("[%1.\"%2\"]").arg(ds, dataField);
            else
                unsupported(QStringLiteral("%1: DataField").arg(o.name));
        }
        // Objects hold no child elements that can be honoured, so each child is reported and
        // skipped.
        children([this] { unsupportedElement(); });
    }

    // The XML reader works on the byte array passed to the constructor, which has been checked
    // against maxFileBytes.
    QXmlStreamReader m_xml;
    const TemplateLimits& m_limits;
    TemplateReadResult& m_result;
    // The texts already reported, which keep the unsupported list free of repeats.
    QSet<QString> m_seen;
    int m_depth = 0;
    // m_elements counts every start element, not only pages, bands and objects.
    int m_elements = 0;
    int m_bands = 0;
    int m_objects = 0;
};

} // namespace

TemplateReadResult readTemplateData(const QByteArray& xml, const TemplateLimits& limits)
{
    TemplateReadResult result;
    // The size is checked before any parsing.
    if (xml.size() > limits.maxFileBytes) {
        result.error = TemplateError::TooLarge;
        return result;
    }
    Reader(xml, limits, result).run();
    return result;
}

TemplateReadResult readTemplateFile(const QString& path, const TemplateLimits& limits)
{
    TemplateReadResult result;
    const QFileInfo info(path);
    // A missing file gives CannotOpen, the same as a file that fails to open.
    if (!info.exists()) {
        result.error = TemplateError::CannotOpen;
        return result;
    }
    // Opening a FIFO or a device could block or never end; only plain files are read.
    if (!info.isFile()) {
        result.error = TemplateError::NotAFile;
        return result;
    }
    // The size check is made before opening, so an oversized file is never read.
    if (info.size() > limits.maxFileBytes) {
        result.error = TemplateError::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = TemplateError::CannotOpen;
        return result;
    }
    // Reading one byte past the limit means a file that grew after the size check still ends up
    // over the limit. readTemplateData then rejects it as TooLarge.
    const QByteArray data = file.read(limits.maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = TemplateError::CannotOpen;
        return result;
    }
    return readTemplateData(data, limits);
}

// Language lines of the messages about template files.
enum : int {
    // These numbers are passed to TextSource::UiText. The comments show the text each language
    // line is expected to hold.
    LineUnsupported = 1490, // "В шаблоне отчёта есть то, что программа не поддерживает ..."
    LineNotRead = 1491,     // "Шаблон отчёта не загружен: %1"
    LineBadXml = 1492,      // "файл повреждён (строка %1, позиция %2)"
    LineNotTemplate = 1493, // "это не шаблон отчёта"
    LineTooMany = 1494,     // "слишком много объектов"
    LineTooDeep = 1495,     // "слишком глубокая вложенность элементов"
    LineTooLarge = 1496,    // "файл или одно из его значений слишком велики"
    LineNotAFile = 1497,    // "это не обычный файл"
    LineCannotOpen = 1498,  // "файл не найден или не открывается"
};

QString templateReadMessage(const TemplateReadResult& result, const QString& fileName, const TextSource& texts)
{
    if (result.ok()) {
        // An empty string means nothing needs showing.
        if (result.unsupported.isEmpty())
            return {};
        constexpr int shown = 30;
        // Only the first 30 entries are listed. For example, 45 entries show 30 lines plus "…
        // (+15)".
        QStringList items = result.unsupported.mid(0, shown);
        if (result.unsupported.size() > shown)
            items << QStringLiteral("… (+%1)").arg(result.unsupported.size() - shown);
        return texts.UiText(LineUnsupported) + QLatin1Char('\n') + fileName + QLatin1String("\n\n") +
               items.join(QLatin1Char('\n'));
    }
    QString reason;
    switch (result.error) {
    case TemplateError::CannotOpen:
        reason = texts.UiText(LineCannotOpen);
        break;
    case TemplateError::NotAFile:
        reason = texts.UiText(LineNotAFile);
        break;
    case TemplateError::TooLarge:
        reason = texts.UiText(LineTooLarge);
        break;
    case TemplateError::BadXml:
        // Every occurrence of %1 and %2 in the language line is replaced by the error's line and
        // column.
        reason = texts.UiText(LineBadXml)
                     .replace(QLatin1String("%1"), QString::number(result.line))
                     .replace(QLatin1String("%2"), QString::number(result.column));
        break;
    case TemplateError::NotATemplate:
        reason = texts.UiText(LineNotTemplate);
        break;
    case TemplateError::TooManyObjects:
        reason = texts.UiText(LineTooMany);
        break;
    case TemplateError::TooDeep:
        reason = texts.UiText(LineTooDeep);
        break;
    // A failed result always has an error other than None, so the reason stays empty only when
    // this case is reached.
    case TemplateError::None:
        break;
    }
    // A language file may lack the place holder; the file name is then added at the end.
    QString head = texts.UiText(LineNotRead);
    if (head.contains(QLatin1String("%1")))
        head.replace(QLatin1String("%1"), fileName);
    else
        head += QLatin1Char(' ') + fileName;
    // The head and the reason are always joined by a newline, even when the reason is empty.
    return head + QLatin1Char('\n') + reason;
}

} // namespace pavrel::report
