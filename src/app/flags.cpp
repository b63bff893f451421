/*
 * Draws the small flag pictures of the language list. languageFlag makes a transparent W x H
 * pixmap, picks one of the local drawing functions by language index, and outlines the result with
 * a grey frame. The drawing functions share the stripe helpers and the star helper, and all work
 * on the fixed pixel grid of W and H. Each one sets its own render hints, pen and brush, so the
 * closing frame resets the ones it needs rather than relying on what a drawing left.
 */
#include "app/flags.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace pavrel {
namespace {

// Short aliases so every drawing below reads in whole pixels of the picture.
constexpr int W = kFlagWidth;
constexpr int H = kFlagHeight;

// Each band's edges come from i*H/n, so integer rounding never leaves a gap or an overlap. With H
// = 14 and three colours the bands are rows 0-3, 4-8 and 9-13 (heights 4, 5 and 5). An empty list
// draws nothing.
void hStripes(QPainter& p, const QList<QColor>& colors)
{
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        const int y0 = i * H / n;
        const int y1 = (i + 1) * H / n;
        p.fillRect(0, y0, W, y1 - y0, colors[i]);
    }
}

// Same split across the width: with W = 20 and three colours the columns are 0-5, 6-12 and 13-19.
void vStripes(QPainter& p, const QList<QColor>& colors)
{
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        const int x0 = i * W / n;
        const int x1 = (i + 1) * W / n;
        p.fillRect(x0, 0, x1 - x0, H, colors[i]);
    }
}

// Ten points alternate between the outer radius r and the inner radius 0.45r, starting straight up
// (-pi/2) and stepping pi/5, which gives a five-pointed star. The painter is left with no pen and
// this brush.
void star(QPainter& p, QPointF c, double r, const QColor& color)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double rr = (i % 2) ? r * 0.45 : r;
        poly << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(poly);
}

void drawRussia(QPainter& p)
{
    hStripes(p, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)});
}

void drawEngland(QPainter& p)
{
    // Simplified Union flag: blue field, white and red crosses with diagonals.
    p.fillRect(0, 0, W, H, QColor(1, 33, 105));
    // Antialiasing is on only for the diagonals; the wide white lines go down first and the thin
    // red ones on top. It is switched off again so the straight bars land on whole pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(0, 0, W, H);
    p.drawLine(0, H, W, 0);
    p.setPen(QPen(QColor(200, 16, 46), 1));
    p.drawLine(0, 0, W, H);
    p.drawLine(0, H, W, 0);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The white bars are 6 px wide around the middle and the red ones 4 px inside them, leaving a
    // 1 px white edge on each side.
    p.fillRect(W / 2 - 3, 0, 6, H, Qt::white);
    p.fillRect(0, H / 2 - 3, W, 6, Qt::white);
    p.fillRect(W / 2 - 2, 0, 4, H, QColor(200, 16, 46));
    p.fillRect(0, H / 2 - 2, W, 4, QColor(200, 16, 46));
}

void drawUzbekistan(QPainter& p)
{
    hStripes(p, {QColor(0, 153, 181), Qt::white, QColor(30, 181, 58)});
    // Rows 4 and 9 are the first rows of the second and third bands from hStripes, so the red
    // lines sit on the band edges.
    p.fillRect(0, 4, W, 1, QColor(206, 17, 38));
    p.fillRect(0, 9, W, 1, QColor(206, 17, 38));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A white disc partly covered by a slightly shifted disc in the stripe colour leaves a
    // crescent.
    p.drawEllipse(QPointF(3.5, 2.2), 1.8, 1.8);
    p.setBrush(QColor(0, 153, 181));
    p.drawEllipse(QPointF(4.3, 2.2), 1.6, 1.6);
}

void drawBelarus(QPainter& p)
{
    // H*2/3 is 9 rows of red; the green height is written as H - H*2/3 so the two fills together
    // cover all 14 rows.
    p.fillRect(0, 0, W, H * 2 / 3, QColor(200, 49, 62));
    p.fillRect(0, H * 2 / 3, W, H - H * 2 / 3, QColor(74, 167, 68));
    // Ornament band at the hoist.
    p.fillRect(0, 0, 4, H, Qt::white);
    // Small red marks go into the white hoist band on rows 1, 4, 7, 10 and 13.
    for (int y = 1; y < H; y += 3)
        p.fillRect(1, y, 2, 1, QColor(200, 49, 62));
}

void drawUkraine(QPainter& p)
{
    hStripes(p, {QColor(0, 87, 183), QColor(255, 215, 0)});
}

void drawMongolia(QPainter& p)
{
    vStripes(p, {QColor(196, 39, 45), QColor(1, 95, 164), QColor(196, 39, 45)});
    // Soyombo hint: a small golden mark on the hoist stripe.
    p.fillRect(2, 3, 3, 1, QColor(249, 207, 2));
    // All these marks fall inside columns 0-5, the first stripe vStripes makes.
    p.fillRect(3, 1, 1, 1, QColor(249, 207, 2));
    p.fillRect(2, 5, 3, 5, QColor(249, 207, 2));
    p.fillRect(2, 11, 3, 1, QColor(249, 207, 2));
}

void drawPoland(QPainter& p)
{
    hStripes(p, {Qt::white, QColor(220, 20, 60)});
}

void drawBulgaria(QPainter& p)
{
    hStripes(p, {Qt::white, QColor(0, 150, 110), QColor(214, 38, 18)});
}

void drawKazakhstan(QPainter& p)
{
    p.fillRect(0, 0, W, H, QColor(0, 175, 202));
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(254, 197, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    // The 1 px line is drawn at y 10.5 so that, with antialiasing, it covers row 10 exactly
    // instead of blurring over two rows.
    p.drawEllipse(QPointF(W / 2.0, H / 2.0 - 1), 2.6, 2.6);
    p.setPen(QPen(gold, 1));
    p.drawLine(QPointF(7, 10.5), QPointF(13, 10.5));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off again so this 1 px band stays a sharp column.
    p.fillRect(1, 1, 1, H - 2, gold);
}

void drawAzerbaijan(QPainter& p)
{
    hStripes(p, {QColor(0, 181, 226), QColor(239, 51, 64), QColor(80, 158, 47)});
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The same two-disc crescent as above, with the star to its right.
    p.drawEllipse(QPointF(9.0, 7.0), 2.2, 2.2);
    p.setBrush(QColor(239, 51, 64));
    p.drawEllipse(QPointF(9.7, 7.0), 1.8, 1.8);
    star(p, QPointF(12.3, 7.0), 1.3, Qt::white);
}

} // namespace

// Pixels a drawing leaves untouched stay transparent because of the fill below.
QPixmap languageFlag(int langIndex)
{
    QPixmap pm(W, H);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Indexes 0-6 and 8-10 have drawings. Any other index, such as 7 or a negative one, gets the
    // flat grey field.
    switch (langIndex) {
    case 0:
        drawRussia(p);
        break;
    case 1:
        drawEngland(p);
        break;
    case 2:
        drawUzbekistan(p);
        break;
    case 3:
        drawBelarus(p);
        break;
    case 4:
        drawUkraine(p);
        break;
    case 5:
        drawMongolia(p);
        break;
    case 6:
        drawPoland(p);
        break;
    case 8:
        drawBulgaria(p);
        break;
    case 9:
        drawKazakhstan(p);
        break;
    case 10:
        drawAzerbaijan(p);
        break;
    default:
        p.fillRect(0, 0, W, H, QColor(200, 200, 200));
        break;
    }
    // Thin frame so white stripes stay visible on a white list.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    // Without antialiasing a 1 px pen draws a rectangle one pixel wider and taller than its size,
    // so W-1 by H-1 outlines the outermost pixels.
    p.drawRect(0, 0, W - 1, H - 1);
    // Painting is ended before the pixmap is returned.
    p.end();
    return pm;
}

} // namespace pavrel
