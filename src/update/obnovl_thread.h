#pragma once
// The update-check thread: fetches the update file and leaves its verdict in an UpdateState.

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <optional>

namespace pavrel {

// Values of UpdateStatus.
inline constexpr quint8 kUpdateNotChecked = 0;
inline constexpr quint8 kUpdateRunning = 1;
inline constexpr quint8 kUpdateCurrent = 2; // the server names our version date
inline constexpr quint8 kUpdateNewer = 3;   // the server names another date
inline constexpr quint8 kUpdateFailed = 7;

// Written by the thread, read by the timer on the window's thread.
class UpdateState
{
public:
    quint8 UpdateStatus() const { return m_status.load(std::memory_order_acquire); }
    void setUpdateStatus(quint8 status) { m_status.store(status, std::memory_order_release); }
    QStringList UpdateNews() const;
    void setUpdateNews(const QStringList& news);

private:
    std::atomic<quint8> m_status{kUpdateNotChecked};
    mutable QMutex m_mutex;
    QStringList m_news;
};

struct UpdateFileVerdict
{
    quint8 status = kUpdateRunning; // stays "running" when line 1 has the wrong length
    QStringList news;               // lines 2..6, trimmed, at most five
};

// Reads the update file: line 1 starts with the newest version date, lines 2 to 6 carry news.
UpdateFileVerdict parseUpdateFile(const QByteArray& body);

struct UpdateFetchLimits
{
    // Below the 10 s timer interval, so the tick after the start sees the result.
    int timeoutMs = 8000;
    // The real file is a few hundred bytes; anything bigger is not the file.
    qint64 maxBytes = 4096;
};

// Starts at once and deletes itself when done; `state` must outlive it.
// The fetch runs on this thread with its own QNetworkAccessManager and event loop, so a slow or
// silent server never holds up the window; a deadline ends it even when the server drips data.
class TObnovl_Thread final : public QThread
{
    Q_OBJECT
public:
    TObnovl_Thread(const QUrl& fils, UpdateState& state, UpdateFetchLimits limits = {});

protected:
    void run() override;

private:
    std::optional<QByteArray> fetch();

    const QUrl m_fils;
    UpdateState& m_state;
    const UpdateFetchLimits m_limits;
};

} // namespace pavrel
