#pragma once
// Painting for real in the GUI benchmarks: a view is measured only once its window is exposed,
// at the size it has in the program's default window, and each paint is counted so that a
// benchmark that stops painting shows it.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace pavrel::bench {

// The dish list and the history list in a 1000x740 main window.
inline constexpr QSize kPageViewSize{920, 394};

// Counts the paint events a viewport receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* viewport) : m_viewport(viewport) { viewport->installEventFilter(this); }
    ~PaintCounter() override { m_viewport->removeEventFilter(this); }
    long long count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QWidget* m_viewport;
};

// Shows the window, waits until it is exposed and sizes it so that view is exactly `size`;
// false when the window's layout keeps the view from it (a splitter may then have to give way).
inline bool showAtViewSize(QWidget* window, QAbstractItemView* view, QSize size = kPageViewSize)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Layouts share a change out among their parts: step until the view has its size.
    for (int i = 0; i < 40 && view->size() != size; ++i) {
        const QSize off = size - view->size();
        const auto step = [](int d) { return d == 0 ? 0 : (std::abs(d) < 4 ? d : d * 2); };
        window->resize(window->size() + QSize(step(off.width()), step(off.height())));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    return view->size() == size;
}

// What the event loop does after a change: the delayed item layout, then the paint of the
// visible rows (one paint event per call, which PaintCounter shows).
inline void paintNow(QAbstractItemView* view)
{
    view->viewport()->update();
    QCoreApplication::processEvents();
}

} // namespace pavrel::bench
