#pragma once
// The update timer of the main window: armed at start-up, asks the server once, shows the notice.

#include "update/obnovl_thread.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace pavrel {

class Clock;
class TextSource;
class UiPort;

// Path of the update file on the server.
inline constexpr auto kUpdateFilePath = "/download/obnovlenPavrel210.txt";

// Whether start-up arms the timer: the setting is on, or today is the first of the month.
bool timerObnovlenArmed(bool CheckUpdates, const QDate& today);

// Address of the update file on `server` (http or https only); empty when there is none to ask.
QUrl updateFileUrl(const QString& server);

// Text of the notice about a newer version (before the blanks of ShowNotice).
QString updateNoticeText(const TextSource& texts, const QString& email, const QStringList& news);

struct UpdateCheckConfig
{
    QString server = configuredServer(); // empty: the timer fires once and does nothing
    QString email = configuredEmail();
    UpdateFetchLimits limits;

    static QString configuredServer();
    static QString configuredEmail();
};

// Lives on the window's thread. Destroying it stops the timer and waits for a running fetch.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    UpdateCheck(UiPort& ui, const TextSource& texts, UpdateCheckConfig config = {}, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Start-up: enables the timer when timerObnovlenArmed says so.
    void arm(bool CheckUpdates, const Clock& clock);
    // Shutdown.
    void stop();

    quint8 UpdateStatus() const { return m_state.UpdateStatus(); }
    QStringList UpdateNews() const { return m_state.UpdateNews(); }

    QTimer TimerObnovlen;
    QPointer<TObnovl_Thread> PotokO; // null once the thread has deleted itself

public slots:
    // The timer's handler: the first tick starts the fetch and re-arms, the next shows the notice.
    void timerObnovlenTimer();

private:
    UiPort& m_ui;
    const TextSource& m_texts;
    const UpdateCheckConfig m_config;
    UpdateState m_state;
};

} // namespace pavrel
