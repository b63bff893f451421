/*
 * Runs the update check on its own thread. The constructor marks the shared state as running and
 * starts the thread; run fetches the file, parses it and stores the news and then the status in
 * the UpdateState that the window's timer reads. The fetch has its own network manager and event
 * loop, bounded by a size cap, a Content-Length check and a deadline. A bad address, an oversized
 * body, the deadline or a network error each end as kUpdateFailed.
 */
#include "update/obnovl_thread.h"

#include "update/cp1251.h"

#include "common/version.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace pavrel {

QStringList UpdateState::UpdateNews() const
{
    QMutexLocker lock(&m_mutex);
    return m_news;
}

void UpdateState::setUpdateNews(const QStringList& news)
{
    QMutexLocker lock(&m_mutex);
    m_news = news;
}

namespace {

// The news end up in a message box; control characters from a broken file have no place there.
QString cleanNewsLine(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        // Tabs and other control characters are dropped rather than replaced, and only then are
        // the ends trimmed.
        if (c.category() != QChar::Other_Control)
            out.append(c);
    }
    return out.trimmed();
}

} // namespace

UpdateFileVerdict parseUpdateFile(const QByteArray& body)
{
    UpdateFileVerdict verdict;
    QString text = decodeWindows1251(body);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast(); // a final line break opens no further line
    if (lines.isEmpty())
        return verdict;

    const QString date = lines.first().left(10).trimmed();
    const QLatin1String ours(kVersionDate);
    // Only a trimmed first ten characters as long as kVersionDate count as a date. Equal text
    // means current and any other text of that length means newer; a shorter or longer value
    // leaves the verdict at kUpdateRunning.
    if (date.size() == ours.size())
        verdict.status = date == ours ? kUpdateCurrent : kUpdateNewer;
    for (qsizetype i = 1; i < lines.size() && i <= 5; ++i)
        verdict.news.append(cleanNewsLine(lines.at(i)));
    return verdict;
}

TObnovl_Thread::TObnovl_Thread(const QUrl& fils, UpdateState& state, UpdateFetchLimits limits)
    : m_fils(fils), m_state(state), m_limits(limits)
{
    // Set before the start so that a tick arriving before run() begins cannot start a second thread.
    m_state.setUpdateStatus(kUpdateRunning);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void TObnovl_Thread::run()
{
    m_state.setUpdateStatus(kUpdateRunning);
    const std::optional<QByteArray> body = fetch();
    if (!body) {
        m_state.setUpdateStatus(kUpdateFailed);
        return;
    }
    const UpdateFileVerdict verdict = parseUpdateFile(*body);
    // The news are stored before the status, so a tick that sees kUpdateNewer already finds them.
    m_state.setUpdateNews(verdict.news);
    m_state.setUpdateStatus(verdict.status);
}

std::optional<QByteArray> TObnovl_Thread::fetch()
{
    const QString scheme = m_fils.scheme();
    if (!m_fils.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;

    QNetworkAccessManager manager;
    QNetworkRequest request(m_fils);
    request.setTransferTimeout(m_limits.timeoutMs);
    request.setMaximumRedirectsAllowed(3);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(m_limits.maxBytes + 1);

    QByteArray body;
    bool tooLarge = false;
    const auto take = [&] {
        // Each read asks only for what is left up to maxBytes + 1. With the default 4096 the body
        // stops at 4097 bytes, and that extra byte is what sets tooLarge and aborts.
        body += reply->read(m_limits.maxBytes + 1 - body.size());
        if (body.size() > m_limits.maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    const auto checkLength = [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the cap aborts before any body arrives; without the header the
        // check is left to take.
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    };
    connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), checkLength);
    connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    connect(reply.get(), &QNetworkReply::finished, reply.get(), [this] { quit(); });
    QTimer deadline;
    deadline.setSingleShot(true);
    // The deadline aborts even a reply that keeps sending data; the abort finishes the reply, and
    // that quits the loop.
    connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(m_limits.timeoutMs);

    exec(); // ends when the reply finishes, or when the owner calls quit()
    if (!reply->isFinished())
        reply->abort();
    // Bytes that arrived after the last readyRead are taken now, still bounded by the cap.
    if (!tooLarge && reply->isOpen())
        take();
    if (tooLarge || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return body;
}

} // namespace pavrel
