#pragma once
// Hostile inputs for the readers: hand-made LZSS streams that unpack to far more than they
// weigh, the peak memory of an operation, and a guard for code that might block on a FIFO.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pavrel::hostile {

// A valid stream (window bits W, length bits L) of prefix, one unit, `repeated` more bytes
// that continue the unit's pattern, and suffix. Prefix, unit and suffix are literals; the
// repetition is matches at the unit's distance, each as long as L allows: with W = 1 and L = 8
// ten bits give 258 bytes.
inline QByteArray lzssRepeat(const QByteArray& prefix, const QByteArray& unit, quint32 repeated,
                             const QByteArray& suffix, int W, int L)
{
    const quint32 declared = quint32(prefix.size() + unit.size()) + repeated + quint32(suffix.size());
    QByteArray out("LZSS");
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(declared >> shift));
    out.append(char(W));
    out.append(char(L));
    quint32 acc = 0;
    int held = 0;
    const auto put = [&](quint32 value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc = (acc << 1) | ((value >> i) & 1u);
            if (++held == 8) {
                out.append(char(acc));
                acc = 0;
                held = 0;
            }
        }
    };
    const quint32 M = quint32(std::max(3, (W + L) / 9 + 1));
    for (const char c : prefix + unit)
        put(quint8(c), 9);
    const quint32 longest = (1u << L) - 1 + M;
    for (quint32 left = repeated; left > 0;) {
        if (left < M) {
            // Too short for a match: the pattern's next bytes as literals.
            const qsizetype at = qsizetype(repeated - left) % unit.size();
            put(quint8(unit.at(at)), 9);
            --left;
            continue;
        }
        const quint32 length = std::min(longest, left);
        put(1, 1);
        put(quint32(unit.size()) - M, W);
        put(length - M, L);
        left -= length;
    }
    for (const char c : suffix)
        put(quint8(c), 9);
    put(0, 16);
    while (held != 0 || (out.size() - 10) % 4 != 0)
        put(0, 1);
    out.append(QByteArray(4, '\0'));
    return out;
}

// A stream of `declared` zero bytes, about 1/200 of that in size.
inline QByteArray zeroBomb(quint32 declared)
{
    return lzssRepeat({}, QByteArray(3, '\0'), declared - 3, {}, 1, 8);
}

#ifdef Q_OS_LINUX
// Peak resident memory (kB) since the last reset.
inline qint64 peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak resident memory an operation added, in MB; -1 when the peak cannot be reset.
template <class F>
qint64 peakGrowthMb(F&& operation)
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const qint64 before = peakRssKb();
    operation();
    const qint64 after = peakRssKb();
    return before < 0 || after < 0 ? -1 : (after - before) / 1024;
}
#endif

#ifdef Q_OS_UNIX
// Runs an operation that is handed a FIFO. Should it still run after three seconds (blocked in
// opening or reading the pipe), a writer opens the pipe and closes it, so the operation sees
// an empty file and returns. True when the operation needed that help, that is, it blocked.
template <class F>
bool blockedOnFifo(const QString& fifo, F&& operation)
{
    std::atomic<bool> done = false;
    std::atomic<bool> helped = false;
    std::thread watchdog([&] {
        QElapsedTimer timer;
        timer.start();
        const QByteArray name = QFile::encodeName(fifo);
        while (!done) {
            if (timer.elapsed() > 3000) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    helped = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    operation();
    done = true;
    watchdog.join();
    return helped;
}

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}
#endif

} // namespace pavrel::hostile
