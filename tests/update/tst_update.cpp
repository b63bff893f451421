/*
 * Tests the update check: Windows-1251 decoding, parsing of the downloaded update file, the timer
 * arming rules, building the file address, the notice text, and the fetch thread against a local
 * TCP server that answers, stays silent or streams without end. The fetch thread is created with
 * new and watched through a QPointer that goes null once it deletes itself; only then does the
 * shared UpdateState hold its final verdict. UpdateCheck tests drive timerObnovlenTimer by hand.
 * With a server configured, the first tick starts a fetch and re-arms the timer, and the next tick
 * reads the result and shows any notice through ScriptedUi.
 */
#include "update/cp1251.h"
#include "update/obnovl_thread.h"
#include "update/updatecheck.h"

#include "common/environment.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace pavrel;

namespace {

// Encodes Cyrillic test text into Windows-1251 bytes so rows can feed the parser the same bytes a
// server would send.
QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// A one-file web server on 127.0.0.1 that answers every request the same way.
class TestServer : public QObject
{
public:
    // Answer sends reply once the request head is complete and then closes. Silent reads but never
    // answers, which holds the connection open. Endless streams a body with no Content-Length
    // until the reader drops the connection or 64 chunks are sent.
    enum class Mode { Answer, Silent, Endless };

    // Each accepted socket is the context of its own connections, so they end when the socket is
    // deleted on disconnect; the while loop drains every connection queued since the last signal.
    explicit TestServer(Mode m, QByteArray response = {}) : mode(m), reply(std::move(response))
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one, which address() then reports.
        QVERIFY(server.listen(QHostAddress::LocalHost));
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    static QByteArray ok(const QByteArray& body)
    {
        // Builds a complete 200 response whose Content-Length is the body size, for example 12 for
        // 29.09.2015 followed by CRLF, and which asks the client to close afterwards.
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    QTcpServer server;
    Mode mode;
    QByteArray reply;
    // Collects every byte received from all sockets so tests can check the request line; it is
    // never cleared, so each server suits one fetch.
    QByteArray lastRequest;

private:
    void serve(QTcpSocket* socket)
    {
        // Data may arrive in pieces, so nothing is answered until the blank line that ends the
        // request head has been gathered.
        lastRequest += socket->readAll();
        if (!lastRequest.contains("\r\n\r\n") || mode == Mode::Silent)
            return;
        if (mode == Mode::Answer) {
            socket->write(reply);
            socket->disconnectFromHost();
            return;
        }
        // Far more than the check accepts, with no length announced: only the reader can stop it.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
        // 64 chunks of 64 KiB make 4,194,304 bytes; the loop stops early once the socket is no
        // longer connected.
        const QByteArray chunk(qsizetype{64} * 1024, '\xff');
        for (int i = 0; i < 64 && socket->state() == QAbstractSocket::ConnectedState; ++i)
            socket->write(chunk);
        socket->disconnectFromHost();
    }
};

// Returns true at the first character in Qt's Other_Control category in any line; an empty list
// yields false.
bool hasControlCharacters(const QStringList& lines)
{
    for (const QString& line : lines)
        for (const QChar c : line)
            if (c.category() == QChar::Other_Control)
                return true;
    return false;
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void decodesWindows1251();
    void parsesUpdateFile_data();
    void parsesUpdateFile();
    void armsTimer_data();
    void armsTimer();
    void buildsFileAddress_data();
    void buildsFileAddress();
    void noticeText_data();
    void noticeText();

    void threadFetches_data();
    void threadFetches();
    void binaryAnswerIsHarmless();
    void unreachableServerFails();
    void silentServerTimesOut();

    void timerWithoutServerFiresOnceAndDoesNothing();
    void timerFetchesThenShowsNoticeOnNextTick();
    void currentVersionShowsNothing();
    void destroyingCheckStopsRunningFetch();
};

void TestUpdate::initTestCase()
{
    // A proxy from the environment must not stand between the check and the local server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestUpdate::decodesWindows1251()
{
    // The literal is split in two because a hex escape swallows every following hex digit, so the
    // 5 would otherwise join the last escape.
    const QByteArray greeting("\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xeb\xea\xe0 \xb9"
                              "5");
    QCOMPARE(decodeWindows1251(greeting), QStringLiteral("Привет, Ёлка №5"));
    // Both decoders must agree on the same sample before the full byte range is compared.
    QCOMPARE(decodeWindows1251Table(greeting), QStringLiteral("Привет, Ёлка №5"));

    QStringDecoder icu("windows-1251");
    // The skip comes after the sample checks, so those still count where the platform lacks the
    // codec.
    if (!icu.isValid())
        QSKIP("Qt has no Windows-1251 codec here; the table is the only decoder");
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString expected = icu.decode(all);
    const QString table = decodeWindows1251Table(all);
    // Each byte is expected to decode to exactly one UTF-16 unit, and comparing position by
    // position lets a failure name the differing byte in hex.
    for (int i = 0; i < 256; ++i)
        QVERIFY2(table.at(i) == expected.at(i), qPrintable(QStringLiteral("byte 0x%1").arg(i, 2, 16)));
}

void TestUpdate::parsesUpdateFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("news");

    // The rows expect a first line starting with 29.09.2015 to mean Current and any other date of
    // that form to mean Newer. A first line without such a date leaves the status Running, while
    // later lines still become trimmed news.
    QTest::newRow("same date") << QByteArray("29.09.2015\r\n") << int(kUpdateCurrent) << QStringList();
    QTest::newRow("same date, text after it")
        << QByteArray("29.09.2015 version 2.10f\r\n") << int(kUpdateCurrent) << QStringList();
    QTest::newRow("other date with news")
        << cp1251(QStringLiteral("14.03.2016\r\n  Печать меню в Excel  \r\nНовые шаблоны\r\n")) << int(kUpdateNewer)
        << QStringList{QStringLiteral("Печать меню в Excel"), QStringLiteral("Новые шаблоны")};
    QTest::newRow("LF and CR line ends") << QByteArray("14.03.2016\nfirst\rsecond") << int(kUpdateNewer)
                                         << QStringList{QStringLiteral("first"), QStringLiteral("second")};
    // Seven lines follow the date, but only the first five are expected as news.
    QTest::newRow("only five news lines") << QByteArray("14.03.2016\n1\n2\n3\n4\n5\n6\n7\n") << int(kUpdateNewer)
                                          << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                         QStringLiteral("4"), QStringLiteral("5")};
    QTest::newRow("short date stays running")
        << QByteArray("1.3.2016\nnews") << int(kUpdateRunning) << QStringList{QStringLiteral("news")};
    QTest::newRow("blanks before the date shorten it")
        << QByteArray("  29.09.2015\n") << int(kUpdateRunning) << QStringList();
    QTest::newRow("empty file") << QByteArray() << int(kUpdateRunning) << QStringList();
    // The row expects control bytes to be removed from within a news line rather than ending it,
    // so the expected news is the single entry ABC.
    QTest::newRow("control characters leave the news") << QByteArray::fromHex("31342e30332e323031360a"
                                                                              "4101"
                                                                              "4200"
                                                                              "4398"
                                                                              "0a")
                                                       << int(kUpdateNewer) << QStringList{QStringLiteral("ABC")};
}

void TestUpdate::parsesUpdateFile()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, news);

    const UpdateFileVerdict verdict = parseUpdateFile(body);
    QCOMPARE(int(verdict.status), status);
    QCOMPARE(verdict.news, news);
}

void TestUpdate::armsTimer_data()
{
    QTest::addColumn<bool>("checkUpdates");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("armed");

    // With the setting on, the timer is armed on any day; with it off, the rows expect arming only
    // on the first of the month, as the 2nd and 10th stay unarmed.
    QTest::newRow("setting on") << true << QDate(2024, 3, 15) << true;
    QTest::newRow("setting off, any day") << false << QDate(2024, 3, 2) << false;
    QTest::newRow("setting off, tenth") << false << QDate(2024, 3, 10) << false;
    QTest::newRow("setting off, first of the month") << false << QDate(2024, 12, 1) << true;
}

void TestUpdate::armsTimer()
{
    QFETCH(bool, checkUpdates);
    QFETCH(QDate, today);
    QFETCH(bool, armed);

    // The free function and UpdateCheck::arm are checked against the same row, so both must keep
    // the same rule.
    QCOMPARE(timerObnovlenArmed(checkUpdates, today), armed);

    ScriptedUi ui;
    FixedTexts texts;
    UpdateCheck check(ui, texts, UpdateCheckConfig{});
    check.arm(checkUpdates, FixedClock(QDateTime(today, QTime(9, 30))));
    QCOMPARE(check.TimerObnovlen.isActive(), armed);
    // The interval is expected to be 10000 ms whether or not the timer was started.
    QCOMPARE(check.TimerObnovlen.interval(), 10000);
    // stop() must leave the timer inactive even when arm started it.
    check.stop();
    QVERIFY(!check.TimerObnovlen.isActive());
}

void TestUpdate::buildsFileAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("url");

    // The rows expect an empty URL for an empty or blank server, for any scheme other than http or
    // https, and for text without a scheme; otherwise the fixed path is appended with a single
    // slash, as the trailing-slash row shows.
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("blanks") << QStringLiteral("  ") << QString();
    QTest::newRow("host and port") << QStringLiteral("http://127.0.0.1:8080")
                                   << QStringLiteral("http://127.0.0.1:8080/download/obnovlenPavrel210.txt");
    QTest::newRow("trailing slash") << QStringLiteral("https://example.org/")
                                    << QStringLiteral("https://example.org/download/obnovlenPavrel210.txt");
    QTest::newRow("local file refused") << QStringLiteral("file:///etc") << QString();
    QTest::newRow("other scheme refused") << QStringLiteral("ftp://example.org") << QString();
    QTest::newRow("no host") << QStringLiteral("example.org") << QString();
}

void TestUpdate::buildsFileAddress()
{
    QFETCH(QString, server);
    QFETCH(QString, url);
    QCOMPARE(updateFileUrl(server).toString(), url);
}

void TestUpdate::noticeText_data()
{
    // Each line after the first is expected to start with 15 blanks, and lines are separated by a
    // lone CR, not CRLF.
    const QString b15(15, QLatin1Char(' '));
    const QString head = QStringLiteral("L534\r\r") + b15 + QStringLiteral("L535:  dev@example.org");

    QTest::addColumn<QStringList>("news");
    QTest::addColumn<QString>("text");

    QTest::newRow("no news") << QStringList() << head + QStringLiteral("\r");
    // The rows expect news of five characters or fewer, empty ones included, to be dropped and
    // news of six or more to be kept; when nothing is kept, the news heading is left out too.
    QTest::newRow("only short news") << QStringList{QStringLiteral("12345"), QString()} << head + QStringLiteral("\r");
    QTest::newRow("long news kept, short dropped")
        << QStringList{QStringLiteral("Меню в Excel"), QStringLiteral("fix"), QStringLiteral("123456")}
        << head + QStringLiteral("\r\r") + b15 + QStringLiteral("L1121:\r\r") + b15 + QStringLiteral("Меню в Excel\r") +
               b15 + QStringLiteral("123456");
}

void TestUpdate::noticeText()
{
    QFETCH(QStringList, news);
    QFETCH(QString, text);

    FixedTexts texts;
    QCOMPARE(updateNoticeText(texts, QStringLiteral("dev@example.org"), news), text);
}

void TestUpdate::threadFetches_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("news");

    // mode travels as int to match the column type, and threadFetches casts it back to
    // TestServer::Mode.
    const auto answer = int(TestServer::Mode::Answer);
    QTest::newRow("same date") << answer << TestServer::ok("29.09.2015\r\n") << int(kUpdateCurrent) << QStringList();
    QTest::newRow("other date with news")
        << answer << TestServer::ok(cp1251(QStringLiteral("01.02.2016\r\nНовый отчёт по истории\r\n")))
        << int(kUpdateNewer) << QStringList{QStringLiteral("Новый отчёт по истории")};
    QTest::newRow("not found") << answer
                               << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
                                             "not found")
                               << int(kUpdateFailed) << QStringList();
    // The announced 50,000,000 bytes are far above the second limit of 4096 used in threadFetches,
    // and the row expects failure even though the body itself is a current date.
    QTest::newRow("announced length too large")
        << answer
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\nConnection: close\r\n\r\n29.09.2015\r\n")
        << int(kUpdateFailed) << QStringList();
    QTest::newRow("endless body") << int(TestServer::Mode::Endless) << QByteArray() << int(kUpdateFailed)
                                  << QStringList();
    // The explicit length 16 keeps the leading zero byte, which would otherwise end the literal at
    // once.
    QTest::newRow("garbage that is no HTTP")
        << answer << QByteArray("\x00\x01\x02\xff garbage\r\n\r\n", 16) << int(kUpdateFailed) << QStringList();
}

void TestUpdate::threadFetches()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, response);
    QFETCH(int, status);
    QFETCH(QStringList, news);

    // The server lives on the stack and outlives the thread, since the test waits for the thread
    // to be gone before leaving.
    TestServer server(TestServer::Mode(mode), response);
    UpdateState state;
    // No start call follows, so the fetch begins from construction alone, and only a QPointer is
    // kept so that watching never extends the thread's life.
    QPointer<TObnovl_Thread> thread =
        new TObnovl_Thread(updateFileUrl(server.address()), state, UpdateFetchLimits{5000, 4096});
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 20000); // it deletes itself when done
    // State is read only after the thread is gone, so the values are final.
    QCOMPARE(int(state.UpdateStatus()), status);
    QCOMPARE(state.UpdateNews(), news);
    // Whatever the row's answer, the request must ask for the fixed file path with HTTP/1.1.
    QVERIFY(server.lastRequest.startsWith("GET /download/obnovlenPavrel210.txt HTTP/1.1\r\n"));
}

void TestUpdate::binaryAnswerIsHarmless()
{
    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    TestServer server(TestServer::Mode::Answer, TestServer::ok(every));
    UpdateState state;
    // Constructed without limits, so whatever defaults apply are exercised against every byte
    // value.
    QPointer<TObnovl_Thread> thread = new TObnovl_Thread(updateFileUrl(server.address()), state);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 20000);
    // Line 1 is bytes 0 to 9; its trailing tab is trimmed away, so no date of the right length is found.
    QCOMPARE(int(state.UpdateStatus()), int(kUpdateRunning));
    // The two expected news entries must carry no control characters, so filtering must hold for
    // arbitrary bytes, not just those in the parser rows.
    QCOMPARE(state.UpdateNews().size(), 2);
    QVERIFY(!hasControlCharacters(state.UpdateNews()));
}

void TestUpdate::unreachableServerFails()
{
    // The probe takes a free port and releases it when the block ends, so the fetch then targets a
    // port with no listener.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    UpdateState state;
    QPointer<TObnovl_Thread> thread =
        new TObnovl_Thread(updateFileUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), state);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 20000);
    // A refused connection is expected to end as Failed, not Running or NotChecked.
    QCOMPARE(int(state.UpdateStatus()), int(kUpdateFailed));
}

void TestUpdate::silentServerTimesOut()
{
    TestServer server(TestServer::Mode::Silent);
    UpdateState state;
    QPointer<TObnovl_Thread> thread =
        new TObnovl_Thread(updateFileUrl(server.address()), state, UpdateFetchLimits{300, 4096});
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 20000);
    QCOMPARE(int(state.UpdateStatus()), int(kUpdateFailed));
}

void TestUpdate::timerWithoutServerFiresOnceAndDoesNothing()
{
    ScriptedUi ui;
    FixedTexts texts;
    // An empty server address leaves no file to fetch.
    UpdateCheck check(ui, texts, UpdateCheckConfig{QString(), QStringLiteral("dev@example.org"), {}});
    // May 1 is a first of the month, so the timer is armed even with the setting off.
    check.arm(false, FixedClock(QDateTime(QDate(2024, 5, 1), QTime(9, 30))));
    QVERIFY(check.TimerObnovlen.isActive());

    // The tick is called directly instead of waiting 10 s. With no address, it must stop the timer
    // without starting a thread, showing a box or beeping.
    check.timerObnovlenTimer();
    QVERIFY(!check.TimerObnovlen.isActive());
    QVERIFY(check.PotokO.isNull());
    QCOMPARE(int(check.UpdateStatus()), int(kUpdateNotChecked));
    QVERIFY(ui.boxes.isEmpty());
    QVERIFY(ui.beeps.isEmpty());
}

void TestUpdate::timerFetchesThenShowsNoticeOnNextTick()
{
    TestServer server(TestServer::Mode::Answer,
                      TestServer::ok(cp1251(QStringLiteral("01.02.2016\r\nНовый отчёт по истории\r\n"))));
    ScriptedUi ui;
    FixedTexts texts;
    UpdateCheck check(ui, texts, UpdateCheckConfig{server.address(), QStringLiteral("dev@example.org"), {}});
    // The setting is on, so arming does not depend on the date.
    check.arm(true, FixedClock(QDateTime(QDate(2024, 5, 7), QTime(9, 30))));

    // The first tick starts the fetch and returns at once, so the result can only be read on a
    // later tick.
    check.timerObnovlenTimer();
    QVERIFY(check.TimerObnovlen.isActive()); // re-armed for the tick that reads the result
    QVERIFY(!check.PotokO.isNull());
    // PotokO turning null marks the end of the fetch, after which the status is final.
    QTRY_VERIFY_WITH_TIMEOUT(check.PotokO.isNull(), 20000);
    QCOMPARE(int(check.UpdateStatus()), int(kUpdateNewer));
    QVERIFY(ui.boxes.isEmpty()); // nothing is shown before the next tick

    // The second tick reads the Newer status and shows the notice once, without fetching again.
    check.timerObnovlenTimer();
    QVERIFY(!check.TimerObnovlen.isActive());
    QVERIFY(check.PotokO.isNull()); // no second fetch
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes.first().buttons, MsgButtons::Ok);
    // The shown text is expected to be the notice text with its leading and trailing whitespace
    // removed.
    QCOMPARE(ui.shownTexts().first(),
             updateNoticeText(texts, QStringLiteral("dev@example.org"), {QStringLiteral("Новый отчёт по истории")})
                 .trimmed());
}

void TestUpdate::currentVersionShowsNothing()
{
    TestServer server(TestServer::Mode::Answer, TestServer::ok("29.09.2015\r\nold news that is long\r\n"));
    ScriptedUi ui;
    FixedTexts texts;
    // No arm call here: the tick is driven by hand, so the timer need not have been started.
    UpdateCheck check(ui, texts, UpdateCheckConfig{server.address(), QString(), {}});

    check.timerObnovlenTimer();
    QTRY_VERIFY_WITH_TIMEOUT(check.PotokO.isNull(), 20000);
    QCOMPARE(int(check.UpdateStatus()), int(kUpdateCurrent));
    // A Current status shows nothing even though the news line is long enough to be kept, and the
    // timer stays off.
    check.timerObnovlenTimer();
    QVERIFY(!check.TimerObnovlen.isActive());
    QVERIFY(ui.boxes.isEmpty());
}

void TestUpdate::destroyingCheckStopsRunningFetch()
{
    TestServer server(TestServer::Mode::Silent);
    ScriptedUi ui;
    FixedTexts texts;
    auto check = std::make_unique<UpdateCheck>(
        ui, texts, UpdateCheckConfig{server.address(), QString(), UpdateFetchLimits{60000, 4096}});
    check->timerObnovlenTimer();
    QPointer<TObnovl_Thread> thread = check->PotokO;
    QVERIFY(!thread.isNull());
    // Waits until the request has reached the server, so destruction hits a fetch in progress
    // rather than one still connecting.
    QTRY_VERIFY_WITH_TIMEOUT(!server.lastRequest.isEmpty(), 20000); // the fetch is under way
    check.reset(); // must neither hang for the minute nor leave the thread writing into freed memory
    // Checked without waiting: the thread must be gone by the time the UpdateCheck destructor
    // returns.
    QVERIFY(thread.isNull());
}

// A core application without widgets is enough, and the QTRY waits spin its event loop so the
// server and socket signals are delivered.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
