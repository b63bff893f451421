#pragma once
// The designer's canvas: the page as designed, bands stacked under their caption strips, objects
// on them, moved and resized with the mouse and the keys. Not part of the module's interface.

#include "app/reportdesigner.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <utility>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace pavrel {

inline constexpr double kMinSize = 1; // text and picture objects keep at least this size, px

// The indices of the page's bands from top to bottom.
std::vector<int> bandOrder(const report::ReportPage& page);

class ReportDesigner::Canvas : public QWidget
{
public:
    struct Box
    {
        int band;
        QRectF strip;
        QRectF body;
    };

    explicit Canvas(ReportDesigner& owner, QWidget* parent);
    const report::ReportPage* page() const;
    std::vector<Box> boxes() const;
    const Box* boxOf(const std::vector<Box>& all, int band) const;
    QRectF pageRect() const;
    static QRectF objectRect(const Box& box, const report::ReportObject& o);
    void relayout();

    struct Hit
    {
        int band = -1;
        int object = -1;
        int edges = 0;         // a handle of the selected object
        bool bandEdge = false; // the bottom edge of a band
    };

    static std::vector<std::pair<QPointF, int>> handles(const report::ReportObject& o, const QRectF& r);
    Hit hitAt(QPointF pos) const;

protected:
    void paintEvent(QPaintEvent*) override;
    static void paintFrame(QPainter& p, const report::ReportObject& o, const QRectF& r);
    void paintObject(QPainter& p, const report::ReportObject& o, const QRectF& r) const;
    void mousePressEvent(QMouseEvent* e) override;

    // The mouse shape over a handle, a band's edge or an object.
    static Qt::CursorShape cursorFor(const Hit& hit);

    // `r` with the dragged edges moved; a box (not a line) keeps at least kMinSize.
    static QRectF resized(QRectF r, int edges, double dx, double dy, bool box);

    void mouseMoveEvent(QMouseEvent* e) override;

public:
    // An undo or redo in the middle of a drag ends the drag where it stands.
    void cancelDrag() { m_drag = None; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

    // An object dropped with its centre on another band's body joins that band.
    void moveToBandUnder(State& s) const;

    void keyPressEvent(QKeyEvent* e) override;

private:
    enum Drag { None, Move, Resize, BandHeight };

    ReportDesigner& m_d;
    Drag m_drag = None;
    State m_before;
    QPointF m_press;
    QRectF m_startRect;
    double m_startHeight = 0;
    int m_edges = 0;
};

} // namespace pavrel
