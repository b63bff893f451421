/*
 * Drives the update check from the window's thread. arm starts a 10-second timer when the setting
 * is on or today is the first of the month. The first tick builds the file address and starts a
 * TObnovl_Thread; a later tick reads the shared UpdateState and, for a newer version, shows a
 * notice built from the language lines and the news. The destructor waits for a running thread,
 * because that thread writes into m_state.
 */
#include "update/updatecheck.h"

#include "common/environment.h"
#include "common/messages.h"
#include "common/textsource.h"
#include "update/updateconfig.h"
#include "update/updatetexts.h"

namespace pavrel {

namespace {

const QString kBlanks15(15, QLatin1Char(' '));
constexpr QChar kBreak = QLatin1Char('\r');

} // namespace

bool timerObnovlenArmed(bool CheckUpdates, const QDate& today)
{
    // Day 01 in the dd.MM.yyyy form, the first of the month, arms the timer even when the setting
    // is off.
    return CheckUpdates || today.toString(QStringLiteral("dd.MM.yyyy")).left(2) == QLatin1String("01");
}

QUrl updateFileUrl(const QString& server)
{
    const QString trimmed = server.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    QString path = url.path();
    // Trailing slashes are cut, so a path "/base//" becomes "/base" before the file path, which
    // starts with its own slash, is appended.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String(kUpdateFilePath));
    return url;
}

QString updateNoticeText(const TextSource& texts, const QString& email, const QStringList& news)
{
    QString block(kBreak);
    for (const QString& line : news) {
        if (line.size() > 5)
            block += kBreak + kBlanks15 + line;
    }
    // The block starts as one break, and each kept line adds at least 21 characters. More than 5
    // therefore means that at least one news line longer than five characters was kept; otherwise
    // no heading is added.
    if (block.size() > 5)
        block = QString(2, kBreak) + kBlanks15 + texts.UiText(updatetext::NewOrChanged) + QLatin1Char(':') + block;
    return texts.UiText(updatetext::UpdateAvailable) + QString(2, kBreak) + kBlanks15 +
           texts.UiText(updatetext::ContactDevelopers) + QLatin1String(":  ") + email + block;
}

QString UpdateCheckConfig::configuredServer()
{
    return QString::fromUtf8(PAVREL_UPDATE_SERVER);
}

QString UpdateCheckConfig::configuredEmail()
{
    return QString::fromUtf8(PAVREL_MAKER_EMAIL);
}

UpdateCheck::UpdateCheck(UiPort& ui, const TextSource& texts, UpdateCheckConfig config, QObject* parent)
    : QObject(parent), m_ui(ui), m_texts(texts), m_config(std::move(config))
{
    TimerObnovlen.setInterval(10000);
    connect(&TimerObnovlen, &QTimer::timeout, this, &UpdateCheck::timerObnovlenTimer);
}

UpdateCheck::~UpdateCheck()
{
    TimerObnovlen.stop();
    // The thread writes into m_state: it must be gone before the state is.
    if (TObnovl_Thread* thread = PotokO.data()) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

void UpdateCheck::arm(bool CheckUpdates, const Clock& clock)
{
    if (timerObnovlenArmed(CheckUpdates, clock.now().date()))
        TimerObnovlen.start();
}

void UpdateCheck::stop()
{
    TimerObnovlen.stop();
}

void UpdateCheck::timerObnovlenTimer()
{
    // Every tick stops the timer, and only the tick that starts the fetch restarts it. The next
    // tick, ten seconds later and after the 8 s fetch limit, is the last one.
    TimerObnovlen.stop();
    const QUrl fils = updateFileUrl(m_config.server);
    if (fils.isEmpty())
        return;

    const quint8 status = m_state.UpdateStatus();
    if (status == kUpdateNotChecked) {
        TimerObnovlen.start();
        PotokO = new TObnovl_Thread(fils, m_state, m_config.limits);
    }
    if (status == kUpdateNewer)
        ShowNotice(m_ui, m_texts, updateNoticeText(m_texts, m_config.email, m_state.UpdateNews()), false);
}

} // namespace pavrel
