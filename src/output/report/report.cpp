/*
 * Maps template font names to installed families, keeps a report's run-time settings, and paints,
 * prints and exports prepared pages. Items are laid out in 96-dpi pixels. paintPage scales them by
 * PointsPerPixel into the point space of its caller. print sets each page's paper layout, scales
 * points to device dots and calls paintPage; writePdf runs print inside a QSaveFile. Font metrics
 * come from one shared cache in detail::metrics().
 */
#include "output/report/report.h"

#include "output/report/report_p.h"
#include "output/stylefont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace pavrel::report {

namespace detail {

// This is a function-local static, created on first use and shared by every caller; paintPage
// takes its font metrics from it.
Metrics& metrics()
{
    static Metrics m;
    return m;
}

// The last line needs only the font height, not the full line spacing. For example, 3 lines with
// lineHeight 16 and fontHeight 14 give 48 − 2 = 46. No lines give 0.
double textHeight(const PreparedItem& item)
{
    const auto n = item.lines.size();
    return n == 0 ? 0 : n * item.lineHeight - (item.lineHeight - item.fontHeight);
}

} // namespace detail

using detail::metrics;
using detail::textHeight;

QFont printedFont(const ReportFont& f, const QString& familyOverride)
{
    QFont font =
        fontWithStyleBits(QFont(printedFontFamily(familyOverride.isEmpty() ? f.name : familyOverride)), f.style);
    // The size is rounded to whole pixels with a floor of 1; for example, 10 pt at 96 dpi becomes
    // 13 px.
    font.setPixelSize(std::max(1, int(std::lround(f.sizePt / PointsPerPixel))));
    // Layout and every output device must agree on widths; hinting would make them differ.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString printedFontFamily(const QString& family)
{
    static const QHash<QString, QString> faces{
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial cyr"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times new roman cyr"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("ms serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier new cyr"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    // The lookup is trimmed and lower-cased. The given family is kept when it has no entry, when
    // it is installed itself, or when its replacement is not installed.
    const auto it = faces.find(family.trimmed().toLower());
    if (it == faces.end() || QFontDatabase::hasFamily(family) || !QFontDatabase::hasFamily(it.value()))
        return family;
    return it.value();
}

void Report::addDataSet(ReportDataSet* dataSet)
{
    // A null dataset is ignored, and one with an existing name replaces the earlier one.
    if (dataSet)
        m_dataSets.insert(dataSet->name(), dataSet);
}

ReportDataSet* Report::dataSet(const QString& name) const
{
    return m_dataSets.value(name, nullptr);
}

bool Report::setBandVisible(const QString& name, bool visible)
{
    // Only bands the template knows get an override.
    if (!m_template.findBand(name))
        return false;
    m_bandVisibility.insert(name, visible);
    return true;
}

bool Report::bandVisible(const QString& name) const
{
    const ReportBand* band = m_template.findBand(name);
    // The run-time override wins; otherwise the band's own flag applies. An unknown band reads as
    // hidden.
    return band && m_bandVisibility.value(name, band->visible);
}

void Report::setPicture(const QString& objectName, const QImage& image)
{
    m_pictures.insert(objectName, image);
}

TemplateReadResult Report::loadFromFile(const QString& path)
{
    TemplateReadResult result = readTemplateFile(path);
    if (result.ok())
        m_template = result.report;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Prepared pages

QStringList PreparedReport::texts(int page) const
{
    QStringList list;
    if (page < 0 || page >= int(pages.size()))
        return list;
    for (const PreparedItem& item : pages[page].items)
        if (item.kind == ObjectKind::Text)
            list << item.text;
    return list;
}

std::vector<const PreparedItem*> PreparedReport::find(int page, const QString& text) const
{
    std::vector<const PreparedItem*> found;
    if (page < 0 || page >= int(pages.size()))
        return found;
    for (const PreparedItem& item : pages[page].items)
        if (item.kind == ObjectKind::Text && item.text == text)
            found.push_back(&item);
    return found;
}

std::vector<const PreparedItem*> PreparedReport::itemsNamed(int page, const QString& objectName) const
{
    std::vector<const PreparedItem*> found;
    if (page < 0 || page >= int(pages.size()))
        return found;
    for (const PreparedItem& item : pages[page].items)
        if (item.name == objectName)
            found.push_back(&item);
    return found;
}

QSizeF PreparedReport::pageSizePoints(int page) const
{
    // An out-of-range page falls back to A4, so a report with no pages still has the one page that
    // pageCount reports. For example, 210 mm × 72/25.4 ≈ 595 points.
    if (page < 0 || page >= int(pages.size()))
        return QSizeF(210, 297) * (72.0 / 25.4);
    return pages[page].paperMm * (72.0 / 25.4);
}

namespace {

// A text object's lines in its box, aligned and, when they overflow it, clipped to it.
void paintText(QPainter& painter, const PreparedItem& item, const QFontMetricsF& fm)
{
    const QRectF r = item.rect;
    painter.setFont(item.font);
    painter.setPen(item.textColor);
    // The text block is aligned inside the box minus the gaps on both sides. When the block
    // overflows, Center and Bottom push y above the top.
    const double block = textHeight(item);
    const double height = r.height() - 2 * item.gapY;
    double y = r.top() + item.gapY;
    if (item.vAlign == VAlign::Center)
        y += (height - block) / 2;
    else if (item.vAlign == VAlign::Bottom)
        y += height - block;
    // The half-pixel allowance keeps rounding differences from turning on clipping.
    const bool clip = block > height + 0.5;
    if (clip) {
        painter.save();
        // IntersectClip keeps any clip that is already set, such as the page's.
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const double room = r.width() - 2 * item.gapX;
    for (const QString& line : item.lines) {
        // Lines that would start below the box are not drawn at all.
        if (clip && y > r.bottom())
            break;
        double x = r.left() + item.gapX;
        if (item.hAlign == HAlign::Right || item.hAlign == HAlign::Center) {
            // The metrics passed in must belong to item.font, or right and centre alignment will
            // be off.
            const double free = room - fm.horizontalAdvance(line);
            x += item.hAlign == HAlign::Right ? free : free / 2;
        }
        // drawText takes a baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(x, y + item.ascent), line);
        y += item.lineHeight;
    }
    if (clip)
        painter.restore();
}

void paintPicture(QPainter& painter, const PreparedItem& item)
{
    const QRectF r = item.rect;
    QSizeF size = item.picture.size();
    // With the aspect ratio kept, for example, a 200×100 image in a 50×50 box is drawn at 50×25
    // from the box's top-left, or centred when center is set.
    if (item.keepAspectRatio)
        size.scale(r.size(), Qt::KeepAspectRatio);
    else
        size = r.size();
    QRectF target(r.topLeft(), size);
    if (item.center)
        target.moveCenter(r.center());
    painter.drawImage(target, item.picture);
}

void paintFrame(QPainter& painter, const PreparedItem& item)
{
    const QRectF r = item.rect;
    // Square caps extend each side by half the pen width, so adjoining sides close their corners.
    painter.setPen(QPen(item.frameColor.isValid() ? item.frameColor : QColor(Qt::black), item.frameWidth, Qt::SolidLine,
                        Qt::SquareCap));
    if (item.frameSides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frameSides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frameSides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frameSides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

void PreparedReport::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= int(pages.size()))
        return;
    painter.save();
    // The caller supplies point space; this scale lets items be painted in their layout pixels.
    painter.scale(PointsPerPixel, PointsPerPixel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont lastFont;
    const QFontMetricsF* fm = nullptr;
    for (const PreparedItem& item : pages[page].items) {
        const QRectF r = item.rect;
        // Line items get no fill.
        if (item.fill.isValid() && item.kind != ObjectKind::Line)
            painter.fillRect(r, item.fill);
        if (item.kind == ObjectKind::Text && !item.lines.isEmpty()) {
            // Metrics are looked up only when the font changes from the previous text item.
            if (!fm || !(lastFont == item.font)) {
                lastFont = item.font;
                fm = &metrics().of(item.font);
            }
            paintText(painter, item, *fm);
        } else if (item.kind == ObjectKind::Picture && !item.picture.isNull()) {
            paintPicture(painter, item);
        } else if (item.kind == ObjectKind::Line) {
            painter.setPen(QPen(item.frameColor.isValid() ? item.frameColor : QColor(Qt::black), item.frameWidth));
            // A line runs diagonally across its rect, so a horizontal line has a rect of zero
            // height.
            painter.drawLine(r.topLeft(), r.bottomRight());
        }
        if (item.frameSides && item.kind != ObjectKind::Line)
            paintFrame(painter, item);
    }
    painter.restore();
}

bool PreparedReport::print(QPagedPaintDevice& device, QString* error) const
{
    QPainter painter;
    for (int i = 0; i < pageCount(); ++i) {
        // pageCount is at least 1, so a report with no pages prints one blank A4 sheet.
        const QSizeF mm = i < int(pages.size()) ? pages[i].paperMm : QSizeF(210, 297);
        const bool landscape = mm.width() > mm.height();
        const QPageLayout layout(
            QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        device.setPageLayout(layout);
        // The painter opens only after the first page's layout is set; each later page gets its
        // layout before newPage.
        if (i == 0) {
            if (!painter.begin(&device)) {
                if (error)
                    *error = QStringLiteral("the output device cannot be opened");
                return false;
            }
        } else if (!device.newPage()) {
            if (error)
                *error = QStringLiteral("the output device refused a new page");
            return false;
        }
        // A printer may keep its unprintable edge as margin; the painter's origin then sits
        // inside the paper, and the page is moved back so it prints where it was laid out.
        const QPointF origin = device.pageLayout().paintRect(QPageLayout::Point).topLeft();
        painter.save();
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        painter.translate(-origin);
        paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("the output could not be finished");
        return false;
    }
    return true;
}

bool PreparedReport::writePdf(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("Pavrel"));
        // print reports its own error text, which is passed on unchanged; cancelWriting leaves the
        // target untouched.
        writer.setResolution(1200);
        if (!print(writer, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace pavrel::report
