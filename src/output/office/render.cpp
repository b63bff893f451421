/*
 * Paints the pages of any OfficeDocument onto a paged device and builds PDF export on that.
 * renderDocument clamps the requested page range, gives each page the layout of the document's own
 * page size before that page starts, and scales the painter from points to device pixels while
 * undoing any printable-area offset. saveAsPdf runs renderDocument inside a QSaveFile, so the
 * target file is replaced only after a full render and a successful commit.
 */
#include "output/office/render.h"

#include <QDir>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace pavrel {

namespace {

// QPageSize always gets the portrait size and the orientation is set separately, because
// QPageLayout applies the rotation itself. For example, 842×595 points becomes a 595×842 size
// marked Landscape. Zero margins let the paint rect cover the whole sheet.
QPageLayout layoutFor(QSizeF points)
{
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? points.transposed() : points;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool renderDocument(const OfficeDocument& document, QPagedPaintDevice& device, int fromPage, int toPage)
{
    const int count = document.pageCount();
    // For example, count 3, fromPage 0 and toPage 5 give pages 1..3. A toPage of 0 or less means
    // the last page, and a toPage below first is raised to first.
    const int first = qBound(1, fromPage, count);
    const int last = toPage <= 0 ? count : qBound(first, toPage, count);
    // The first page's layout must be set before painter.begin; later pages get theirs before
    // newPage.
    device.setPageLayout(layoutFor(document.pageSizePoints(first - 1)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            device.setPageLayout(layoutFor(document.pageSizePoints(page - 1)));
            if (!device.newPage())
                return false;
        }
        painter.save();
        // Points to device pixels: at the PDF writer's 600 dpi, one point is about 8.33 pixels.
        const double scale = device.logicalDpiX() / 72.0;
        // A printer in full-page mode may still start painting inside its unprintable edge.
        const QRectF paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        // The translation comes before the scale, so the paint-rect offset is in device pixels.
        painter.translate(-paint.left(), -paint.top());
        painter.scale(scale, scale);
        document.paintPage(painter, page - 1);
        painter.restore();
    }
    return painter.end();
}

bool saveAsPdf(const OfficeDocument& document, const QString& path, const QString& title, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    {
        // The inner scope destroys the writer before commit, so nothing is written into the file
        // after it is renamed.
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Pavrel 2.10"));
        if (!renderDocument(document, pdf)) {
            // Discarding the temporary file leaves any existing file at the path as it was.
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("%1: cannot write PDF").arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace pavrel
