// The designer's canvas: painting the page and editing it with the mouse and the keys.

#include "app/reportdesignercanvas.h"

#include "output/report/report.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pavrel {

using namespace report;

namespace {

constexpr double kGutter = 24; // grey room left and above the page
constexpr double kStrip = 18;  // the caption strip above each band
constexpr double kHandle = 4;  // half the side of a selection handle
constexpr double kGrab = 4;    // how near a line or a band's edge the mouse must be

// Bit flags for the sides that a handle or a drag moves. A corner combines two flags, for example
// EdgeLeft | EdgeTop = 3 for the top-left corner. resized() tests each bit on its own.
enum Edge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

// Projects p onto ab and clamps t to [0, 1], so a point beyond an end is measured to that end. A
// zero-length segment (len2 == 0) is measured to a. Example: a=(0,0), b=(10,0), p=(15,3) gives t=1
// and q=(-5,-3), so the distance is sqrt(34) ≈ 5.83.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * ab - p;
    return std::sqrt(QPointF::dotProduct(q, q));
}

} // namespace

// Sorts indices rather than bands, so callers keep addressing page.bands by their stored index.
// stable_sort keeps bands with equal tops in stored order, so tops {50, 10, 50} give {1, 0, 2}.
std::vector<int> bandOrder(const ReportPage& page)
{
    std::vector<int> order(page.bands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return page.bands[a].top < page.bands[b].top; });
    return order;
}

ReportDesigner::Canvas::Canvas(ReportDesigner& owner, QWidget* parent) : QWidget(parent), m_d(owner)
{
    setObjectName(QStringLiteral("Designer_Canvas"));
    // Strong focus lets the canvas receive arrow keys and Delete. Mouse tracking delivers moves
    // with no button held, which mouseMoveEvent uses to set the cursor shape. The grey window
    // colour fills the gutter around the sheet.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x90, 0x90, 0x90));
    setPalette(pal);
}

// Null when the owner's current page index is out of range, such as -1 or past the last page. The
// layout, paint and hit methods all return early on null.
const ReportPage* ReportDesigner::Canvas::page() const
{
    const auto& pages = m_d.m_state.tmpl.pages;
    const int p = m_d.m_state.page;
    return p >= 0 && p < int(pages.size()) ? &pages[p] : nullptr;
}

// Stacks the bands in bandOrder and ignores each band's stored top. Each band gets a kStrip-high
// caption strip, then its body. All bands sit at the left margin and are as wide as the printable
// width, with a 20 px minimum. Example: a band 40 px high starting at y takes strip y..y+18 and
// body y+18..y+58, and the next band starts at y+58. Negative heights are laid out as zero.
std::vector<ReportDesigner::Canvas::Box> ReportDesigner::Canvas::boxes() const
{
    std::vector<Box> out;
    const ReportPage* p = page();
    if (!p)
        return out;
    const double left = kGutter + mmToPx(p->leftMarginMm);
    const double width = std::max(20.0, mmToPx(p->paperWidthMm - p->leftMarginMm - p->rightMarginMm));
    double y = kGutter + mmToPx(p->topMarginMm);
    for (int i : bandOrder(*p)) {
        const double h = std::max(0.0, p->bands[i].height);
        out.push_back(Box{i, QRectF(left, y, width, kStrip), QRectF(left, y + kStrip, width, h)});
        y += kStrip + h;
    }
    return out;
}

// Linear search by band index. The returned pointer points into `all`, so it is valid only while
// that vector lives and is not modified.
const ReportDesigner::Canvas::Box* ReportDesigner::Canvas::boxOf(const std::vector<Box>& all, int band) const
{
    for (const Box& b : all)
        if (b.band == band)
            return &b;
    return nullptr;
}

QRectF ReportDesigner::Canvas::pageRect() const
{
    const ReportPage* p = page();
    if (!p)
        return QRectF(kGutter, kGutter, mmToPx(210), mmToPx(297));
    double bottom = kGutter + mmToPx(p->topMarginMm);
    // boxes() stacks downwards, so the last box's body bottom is the lowest point of the bands.
    for (const Box& b : boxes())
        bottom = b.body.bottom();
    // The sheet grows past the paper height when the bands plus the bottom margin need more room.
    const double height = std::max(mmToPx(p->paperHeightMm), bottom - kGutter + mmToPx(p->bottomMarginMm));
    return QRectF(kGutter, kGutter, std::max(40.0, mmToPx(p->paperWidthMm)), height);
}

// Object rects are stored relative to their band's body. The canvas rect is that body's top-left
// plus the stored offset. A line's rect may have a negative width or height and is not normalized
// here.
QRectF ReportDesigner::Canvas::objectRect(const Box& box, const ReportObject& o)
{
    return QRectF(box.body.topLeft() + o.rect.topLeft(), o.rect.size());
}

// Sizes the widget to the sheet plus a gutter on the right and below, so a scroll area around it
// can reach the whole sheet. Call it after anything that changes band heights.
void ReportDesigner::Canvas::relayout()
{
    const QRectF r = pageRect();
    setFixedSize(int(std::ceil(r.right() + kGutter)), int(std::ceil(r.bottom() + kGutter)));
    update();
}

// A line gets only its two ends, taken from the unnormalized corners, so a drag moves that end
// even when the line runs up or left. A box gets eight handles on its normalized rect: corners
// carry two edge bits and side midpoints carry one.
std::vector<std::pair<QPointF, int>> ReportDesigner::Canvas::handles(const ReportObject& o, const QRectF& r)
{
    if (o.kind == ObjectKind::Line)
        return {{r.topLeft(), EdgeLeft | EdgeTop}, {r.bottomRight(), EdgeRight | EdgeBottom}};
    const QRectF n = r.normalized();
    const double cx = n.center().x(), cy = n.center().y();
    return {{n.topLeft(), EdgeLeft | EdgeTop},         {QPointF(cx, n.top()), EdgeTop},
            {n.topRight(), EdgeRight | EdgeTop},       {QPointF(n.right(), cy), EdgeRight},
            {n.bottomRight(), EdgeRight | EdgeBottom}, {QPointF(cx, n.bottom()), EdgeBottom},
            {n.bottomLeft(), EdgeLeft | EdgeBottom},   {QPointF(n.left(), cy), EdgeLeft}};
}

// The order of the tests sets the priority. First come the selected object's handles. Then come
// objects, from the lowest band and the last stored object upward, which is the reverse of paint
// order so the object drawn on top wins. Then come band bottom edges, then any strip or body. An
// empty Hit (band -1) means the gutter or no page.
ReportDesigner::Canvas::Hit ReportDesigner::Canvas::hitAt(QPointF pos) const
{
    const ReportPage* p = page();
    if (!p)
        return {};
    const auto all = boxes();
    const State& s = m_d.m_state;
    if (const Box* box = boxOf(all, s.band); box && s.object >= 0) {
        const ReportObject& o = p->bands[s.band].objects[s.object];
        for (const auto& [at, edges] : handles(o, objectRect(*box, o)))
            if (std::abs(pos.x() - at.x()) <= kHandle + 1 && std::abs(pos.y() - at.y()) <= kHandle + 1)
                return Hit{s.band, s.object, edges, false};
    }
    for (auto box = all.rbegin(); box != all.rend(); ++box) {
        const auto& objects = p->bands[box->band].objects;
        for (int i = int(objects.size()) - 1; i >= 0; --i) {
            const QRectF r = objectRect(*box, objects[i]);
            // A line is hit within kGrab px of its segment. A box is hit within 1 px outside its
            // normalized rect.
            const bool inside = objects[i].kind == ObjectKind::Line
                                    ? distanceToSegment(pos, r.topLeft(), r.bottomRight()) <= kGrab
                                    : r.normalized().adjusted(-1, -1, 1, 1).contains(pos);
            if (inside)
                return Hit{box->band, i, 0, false};
        }
    }
    // A band edge is hit within kGrab - 1 = 3 px of the body's bottom and within the body's width.
    // This test runs after the object tests, so an object lying across the edge is taken first.
    for (const Box& box : all)
        if (std::abs(pos.y() - box.body.bottom()) <= kGrab - 1 && pos.x() >= box.body.left() &&
            pos.x() <= box.body.right())
            return Hit{box.band, -1, 0, true};
    for (const Box& box : all)
        if (box.strip.contains(pos) || box.body.contains(pos))
            return Hit{box.band, -1, 0, false};
    return {};
}

void ReportDesigner::Canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF pr = pageRect();
    // The shadow and sheet are filled even without a page, so the default sheet still shows.
    p.fillRect(pr.translated(3, 3), QColor(0x50, 0x50, 0x50));
    p.fillRect(pr, Qt::white);
    const ReportPage* pg = page();
    if (!pg)
        return;
    // Antialiasing is off for this pass so the 1 px strips and dashed lines stay crisp. It is
    // turned back on for the objects.
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto all = boxes();
    const State& s = m_d.m_state;
    QFont captionFont = font();
    captionFont.setPixelSize(11);
    for (const Box& box : all) {
        const ReportBand& band = pg->bands[box.band];
        const bool selected = box.band == s.band;
        p.fillRect(box.strip, selected ? QColor(0xB9, 0xCF, 0xEE) : QColor(0xE3, 0xE9, 0xF2));
        p.setFont(captionFont);
        p.setPen(band.visible ? QColor(0x20, 0x30, 0x50) : QColor(0x90, 0x90, 0x90));
        QString caption = band.name;
        if (!band.dataSet.isEmpty())
            caption += QStringLiteral(": ") + band.dataSet;
        p.drawText(box.strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        if (!band.visible)
            p.fillRect(box.body, QBrush(QColor(0xD8, 0xD8, 0xD8), Qt::BDiagPattern));
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DashLine));
        p.drawLine(box.body.bottomLeft(), box.body.bottomRight());
        // The band outline covers strip and body and is drawn only when the band itself is
        // selected, not one of its objects.
        if (selected && s.object < 0) {
            p.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1, Qt::DashLine));
            p.drawRect(box.body.united(box.strip).adjusted(0, 0, -1, 0));
        }
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Box& box : all) {
        const ReportBand& band = pg->bands[box.band];
        for (const ReportObject& o : band.objects) {
            p.save();
            // Objects that are hidden, or that lie on a hidden band, are drawn at 0.45 opacity.
            // save/restore keeps that opacity from reaching the next object.
            if (!o.visible || !band.visible)
                p.setOpacity(0.45);
            paintObject(p, o, objectRect(box, o));
            p.restore();
        }
    }
    // The selection is drawn last so its outline and handles stay above every object.
    if (const Box* box = boxOf(all, s.band); box && s.object >= 0) {
        const ReportObject& o = pg->bands[s.band].objects[s.object];
        const QRectF r = objectRect(*box, o);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // A line gets no outline rectangle, only its two end handles.
        if (o.kind != ObjectKind::Line)
            p.drawRect(r.normalized());
        p.setPen(QColor(0x10, 0x30, 0x80));
        p.setBrush(QColor(0x40, 0x80, 0xF0));
        for (const auto& h : handles(o, r))
            p.drawRect(QRectF(h.first - QPointF(kHandle - 1, kHandle - 1), QSizeF(2 * kHandle - 2, 2 * kHandle - 2)));
    }
}

void ReportDesigner::Canvas::paintFrame(QPainter& p, const ReportObject& o, const QRectF& r)
{
    if (o.frameSides == 0) {
        // An unframed object still shows where it lies.
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    // An invalid frame colour falls back to black, and widths under 0.5 are drawn at 0.5. Each
    // side is then drawn only if its FrameSides bit is set.
    p.setPen(QPen(o.frameColor.isValid() ? o.frameColor : QColor(Qt::black), std::max(0.5, o.frameWidth)));
    if (o.frameSides & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.frameSides & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (o.frameSides & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (o.frameSides & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void ReportDesigner::Canvas::paintObject(QPainter& p, const ReportObject& o, const QRectF& r) const
{
    // Line and Picture finish inside the switch. Text breaks out to the text drawing below.
    switch (o.kind) {
    case ObjectKind::Line:
        p.setPen(QPen(o.frameColor.isValid() ? o.frameColor : QColor(Qt::black), std::max(1.0, o.frameWidth)));
        p.drawLine(r.topLeft(), r.bottomRight());
        return;
    case ObjectKind::Picture: {
        // A picture is shown as a placeholder: its fill, or light grey, crossed by both diagonals,
        // with the object's name centred and the frame on top.
        const QRectF n = r.normalized();
        p.fillRect(n, o.fill.isValid() ? o.fill : QColor(0xF2, 0xF2, 0xF2));
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawLine(n.topLeft(), n.bottomRight());
        p.drawLine(n.topRight(), n.bottomLeft());
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawText(n, Qt::AlignCenter, o.name);
        paintFrame(p, o, n);
        return;
    }
    case ObjectKind::Text:
        break;
    }
    const QRectF n = r.normalized();
    if (o.fill.isValid())
        p.fillRect(n, o.fill);
    // Drawn with the face it prints with, so a box shows the room its text will take.
    p.setFont(report::printedFont(o.font));
    p.setPen(o.font.color.isValid() ? o.font.color : QColor(Qt::black));
    // hAlign and vAlign are combined into one Qt flag set, with Block drawn as justified text.
    int flags = 0;
    switch (o.hAlign) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Block:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (o.vAlign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (o.wordWrap)
        flags |= Qt::TextWordWrap;
    // The clip keeps overflowing text inside the object's rect. save/restore drops the clip before
    // the frame is drawn. The gaps inset the text on both sides, so gapX 2 on a 100 px box leaves
    // 96 px.
    p.save();
    p.setClipRect(n, Qt::IntersectClip);
    p.drawText(n.adjusted(o.gapX, o.gapY, -o.gapX, -o.gapY), flags, o.text);
    p.restore();
    paintFrame(p, o, n);
}

void ReportDesigner::Canvas::mousePressEvent(QMouseEvent* e)
{
    // Focus is taken before the button check, so a right click also makes the canvas receive keys.
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const Hit hit = hitAt(e->position());
    // A new merge run starts and the hit is selected. The whole state is then copied into
    // m_before, which mouseReleaseEvent passes to record().
    m_d.newMergeRun();
    m_d.select(hit.band, hit.object);
    m_before = m_d.m_state;
    m_press = e->position();
    m_drag = None;
    // A handle starts a Resize and an object body starts a Move. A band's bottom edge starts
    // BandHeight. Anything else leaves None. The starting rect or height is kept so moves are
    // computed from the press point rather than accumulated.
    if (hit.object >= 0) {
        m_drag = hit.edges ? Resize : Move;
        m_edges = hit.edges;
        m_startRect = m_d.object(m_d.m_state)->rect;
    } else if (hit.bandEdge) {
        m_drag = BandHeight;
        m_startHeight = m_d.band(m_d.m_state)->height;
    }
}

Qt::CursorShape ReportDesigner::Canvas::cursorFor(const Hit& hit)
{
    // A line's end handles carry corner pairs, so they get diagonal cursors as well.
    if (hit.edges == (EdgeLeft | EdgeTop) || hit.edges == (EdgeRight | EdgeBottom))
        return Qt::SizeFDiagCursor;
    if (hit.edges == (EdgeRight | EdgeTop) || hit.edges == (EdgeLeft | EdgeBottom))
        return Qt::SizeBDiagCursor;
    if (hit.edges == EdgeLeft || hit.edges == EdgeRight)
        return Qt::SizeHorCursor;
    if (hit.edges == EdgeTop || hit.edges == EdgeBottom || hit.bandEdge)
        return Qt::SizeVerCursor;
    if (hit.object >= 0)
        return Qt::SizeAllCursor;
    return Qt::ArrowCursor;
}

// For a box, each moved edge is clamped against the opposite edge, so the box keeps at least
// kMinSize and cannot flip. Example: left 10, right 50, dx 45 gives left = min(55, 49) = 49. A
// line passes box = false, so its ends may cross and its direction reverses.
QRectF ReportDesigner::Canvas::resized(QRectF r, int edges, double dx, double dy, bool box)
{
    if (edges & EdgeLeft)
        r.setLeft(box ? std::min(r.left() + dx, r.right() - kMinSize) : r.left() + dx);
    if (edges & EdgeRight)
        r.setRight(box ? std::max(r.right() + dx, r.left() + kMinSize) : r.right() + dx);
    if (edges & EdgeTop)
        r.setTop(box ? std::min(r.top() + dy, r.bottom() - kMinSize) : r.top() + dy);
    if (edges & EdgeBottom)
        r.setBottom(box ? std::max(r.bottom() + dy, r.top() + kMinSize) : r.bottom() + dy);
    return r;
}

void ReportDesigner::Canvas::mouseMoveEvent(QMouseEvent* e)
{
    // Without a drag, a move only updates the cursor shape for whatever lies under the mouse.
    if (m_drag == None) {
        setCursor(cursorFor(hitAt(e->position())));
        return;
    }
    // The offset from the press point is rounded to whole pixels and always applied to the
    // starting geometry, so rounding never accumulates across moves.
    const double dx = std::round(e->position().x() - m_press.x());
    const double dy = std::round(e->position().y() - m_press.y());
    State& s = m_d.m_state;
    if (m_drag == BandHeight) {
        // Band height is floored at zero. relayout() resizes the canvas as the bands below shift.
        m_d.band(s)->height = std::max(0.0, m_startHeight + dy);
        relayout();
    } else {
        ReportObject* o = m_d.object(s);
        // If the selected object can no longer be found, the drag ends without changing anything.
        if (!o) {
            cancelDrag();
            return;
        }
        o->rect = m_drag == Move ? m_startRect.translated(dx, dy)
                                 : resized(m_startRect, m_edges, dx, dy, o->kind != ObjectKind::Line);
        update();
    }
    // The owner's panel is refreshed on every dragged step.
    m_d.refreshPanel();
}

void ReportDesigner::Canvas::mouseReleaseEvent(QMouseEvent* e)
{
    // Only the left button ends a drag, so other buttons released during it are ignored.
    if (e->button() != Qt::LeftButton || m_drag == None)
        return;
    // Only a Move can change bands. The move happens before record(), so the same undo step holds
    // both the geometry change and the move to another band.
    if (m_drag == Move)
        moveToBandUnder(m_d.m_state);
    m_drag = None;
    m_d.record(std::move(m_before));
    relayout();
}

// Works in canvas y: the object's top is its band body's top plus its offset, and its vertical
// centre decides. If the centre stays inside its own band's body, nothing changes. Otherwise the
// first other band whose body holds the centre (top inclusive, bottom exclusive) takes a copy,
// with the offset rebased to that body. The selection follows to its new last index. A centre on a
// strip or below all bands leaves the object in place. The x position is not considered.
void ReportDesigner::Canvas::moveToBandUnder(State& s) const
{
    const auto all = boxes();
    const Box* from = boxOf(all, s.band);
    ReportPage& pg = s.tmpl.pages[s.page];
    if (!from || s.object < 0)
        return;
    const ReportObject& o = pg.bands[s.band].objects[s.object];
    const double top = from->body.top() + o.rect.top();
    const double centre = top + o.rect.height() / 2;
    // Example: first body 118..178, second body 196..256, object offset 90 with height 20. top =
    // 208 and centre = 218, which lies outside the first body and inside the second, so the new
    // offset is 208 − 196 = 12.
    if (centre >= from->body.top() && centre <= from->body.bottom())
        return;
    for (const Box& box : all) {
        if (box.band == s.band || !(centre >= box.body.top() && centre < box.body.bottom()))
            continue;
        ReportObject moved = o;
        moved.rect.moveTop(top - box.body.top());
        auto& objects = pg.bands[s.band].objects;
        objects.erase(objects.begin() + s.object);
        pg.bands[box.band].objects.push_back(moved);
        s.band = box.band;
        s.object = int(pg.bands[box.band].objects.size()) - 1;
        return;
    }
}

void ReportDesigner::Canvas::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Delete is handed to the owner whatever is selected.
    if (key == Qt::Key_Delete) {
        m_d.deleteSelected();
        return;
    }
    // Arrows act only while a band is selected. Other keys go to QWidget so they can propagate.
    if (!arrow || m_d.m_state.band < 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    const double dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const double dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    const bool resize = e->modifiers() & Qt::ShiftModifier;
    // With only a band selected, Shift+Up/Down changes its height by 1 px, floored at zero. Other
    // arrow combinations do nothing. Each kind of key edit passes its own mergeKey name to edit().
    if (m_d.m_state.object < 0) {
        if (resize && dy != 0)
            m_d.edit(
                [dy](State& s) {
                    s.tmpl.pages[s.page].bands[s.band].height =
                        std::max(0.0, s.tmpl.pages[s.page].bands[s.band].height + dy);
                },
                m_d.mergeKey("band-height"));
        return;
    }
    m_d.edit(
        [this, dx, dy, resize](State& s) {
            ReportObject* o = m_d.object(s);
            if (!resize) {
                o->rect.translate(dx, dy);
                return;
            }
            // A box keeps at least kMinSize in each direction. A line's floor is −1e9, so its
            // width and height can pass below zero and flip its direction.
            const double min = o->kind == ObjectKind::Line ? -1e9 : kMinSize;
            o->rect.setWidth(std::max(min, o->rect.width() + dx));
            o->rect.setHeight(std::max(min, o->rect.height() + dy));
        },
        m_d.mergeKey(resize ? "key-size" : "key-move"));
    relayout();
}

} // namespace pavrel
