/*
 * Paints small icons and a placeholder picture into transparent pixmaps with QPainter. The helper
 * drawShape draws one of six shapes in a given colour, and the public functions choose the shape
 * and colour. typeSignPixmap maps a sign index to a shape and colour pair, sectionIcon picks a
 * fixed pair for each section, and noPhotoPixmap draws a dashed frame with a camera outline at any
 * size.
 */
#include "app/cataloguepictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pavrel {

namespace {

// Eight colours times six shapes; the first 43 pairs are the signs.
const QColor kSignColours[] = {QColor(0xC0, 0x39, 0x2B), QColor(0xE6, 0x7E, 0x22), QColor(0xD4, 0xAC, 0x0D),
                               QColor(0x27, 0xAE, 0x60), QColor(0x16, 0xA0, 0x85), QColor(0x29, 0x80, 0xB9),
                               QColor(0x8E, 0x44, 0xAD), QColor(0x7F, 0x8C, 0x8D)};

// Each shape has a 1-pixel outline 50% darker than its fill. The half-pixel coordinates place
// those lines on pixel centres, so antialiasing keeps them sharp.
void drawShape(QPainter& p, int shape, const QColor& colour)
{
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    switch (shape) {
    case 0: // plate
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(colour.lighter(150));
        p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        break;
    case 1: // bowl
        // Qt gives chord angles in sixteenths of a degree: starting at 180° and spanning 180°
        // draws the lower half, the bowl.
        p.drawChord(QRectF(1.5, -2.5, 13, 15), 180 * 16, 180 * 16);
        p.drawLine(QPointF(5, 14), QPointF(11, 14));
        break;
    case 2: { // glass
        QPainterPath path;
        path.moveTo(3, 2);
        path.lineTo(13, 2);
        path.lineTo(9, 9);
        path.lineTo(9, 13);
        path.lineTo(12, 14);
        path.lineTo(4, 14);
        path.lineTo(7, 13);
        path.lineTo(7, 9);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case 3: // cup
        p.drawRoundedRect(QRectF(2.5, 4.5, 9, 9), 2, 2);
        // Clears the fill so the handle ring stays hollow.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10.5, 6.5, 4, 4));
        break;
    case 4: { // slice
        QPainterPath path;
        path.moveTo(2, 14);
        path.lineTo(14, 14);
        path.lineTo(8, 2);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    default: // star
    {
        QPainterPath path;
        // Ten points alternate between outer radius 7 and inner radius 3, starting at the top
        // (-π/2) and stepping 36°.
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 3.0 : 7.0;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    }
}

} // namespace

QPixmap typeSignPixmap(int k)
{
    // An index out of range draws the first or last sign instead.
    k = std::clamp(k, 0, kTypeSignPictures - 1);
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The k/6 term moves the colour on by one for each row of six shapes. For example, k=7 gives
    // shape 1 (bowl) and colour (1+7)%8=0.
    drawShape(p, k % 6, kSignColours[(k / 6 + k) % 8]);
    return pix;
}

QIcon typeSignIcon(int k)
{
    return QIcon(typeSignPixmap(k));
}

QIcon sectionIcon(int section)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Section 1 draws a glass in colour 5, section 2 a cup in colour 3, and any other section a
    // bowl in colour 0.
    drawShape(p, section == 1 ? 2 : (section == 2 ? 3 : 1), kSignColours[section == 1 ? 5 : (section == 2 ? 3 : 0)]);
    return QIcon(pix);
}

QPixmap noPhotoPixmap(QSize size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4);
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 2, Qt::DashLine));
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.drawRoundedRect(frame, 8, 8);
    // A camera outline.
    const QPointF c = frame.center();
    // For a 100×80 pixmap the frame is 92×72, so w=36 and the camera body is 36×24, centred.
    const double w = std::min(frame.width(), frame.height()) * 0.5;
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - w / 3, w, w * 2 / 3), 4, 4);
    p.drawEllipse(c, w / 6, w / 6);
    p.drawRect(QRectF(c.x() - w / 6, c.y() - w / 3 - w / 10, w / 3, w / 10));
    return pix;
}

} // namespace pavrel
