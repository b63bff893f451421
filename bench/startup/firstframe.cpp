// Linked into the start-up probes: when the first window has painted and flushed its first
// frame, prints "first-frame <CLOCK_MONOTONIC ns> <process CPU ns>" on stdout and leaves the
// event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->window()->isVisible())
            return false;
        m_seen = true;
        // Paint events arrive inside the backing store's sync; the flush follows in the same
        // call, so the next turn of the event loop comes after the frame is out.
        QTimer::singleShot(0, [] {
            timespec t{};
            timespec cpu{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("first-frame %lld %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec,
                        static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    bool m_seen = false;
};

void installFirstFrameProbe()
{
    qApp->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameProbe)
