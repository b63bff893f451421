/*
 * Checks the message helpers against a scripted UI. Each box kind must beep first and then show
 * exactly one box, whose caption, padded text, buttons and picture are compared. PlayBeep must
 * beep only when asked, and statusTodayText must build the status line from fixed texts and a
 * locale. OrderedUi logs beeps and boxes in one list so their order can be checked. russianTexts
 * supplies the few text lines these helpers look up. Answers are taken from ScriptedUi's queue, so
 * an empty script stands for a box closed without an answer.
 */
#include "common/messages.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"

#include <QTest>

using namespace pavrel;

namespace {

// Fifteen spaces; boxes() expects the message padded with this on both sides.
const QString kBlanks(15, QLatin1Char(' '));

// Records beeps and boxes in one list so that their order shows.
class OrderedUi : public ScriptedUi
{
public:
    // Beep and box events in the order they happened; boxes() expects exactly one beep followed by
    // one box.
    QStringList events;
    void beep(Cue cue) override
    {
        events << (cue == Cue::Warning ? QStringLiteral("warning beep") : QStringLiteral("information beep"));
        // Forwarding to the base class keeps its own records in step with events, so boxes() can
        // still read ui.boxes and ui.beeps.
        ScriptedUi::beep(cue);
    }
    Answer messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture) override
    {
        events << QStringLiteral("box");
        // The answer comes from the base class, which takes it from the queue filled with the
        // row's script.
        return ScriptedUi::messageBox(caption, text, buttons, picture);
    }
};

// Fills only the three text keys these tests rely on: 15 is the caption compared in boxes(), and
// 50 and 276 appear in the status lines expected in statusToday_data().
FixedTexts russianTexts()
{
    FixedTexts t;
    t.lines.insert(15, QStringLiteral("Внимание"));
    t.lines.insert(50, QStringLiteral("Сегодня"));
    t.lines.insert(276, QStringLiteral("года"));
    return t;
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void playBeep();
    void statusToday_data();
    void statusToday();
};

void TestMessages::boxes_data()
{
    QTest::addColumn<int>("kind"); // 0 ShowNotice, 1 AskYesNo, 2 AskYesNoCancel
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QList<Answer>>("script");
    QTest::addColumn<Answer>("expected");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<int>("picture");

    using L = QList<Answer>;
    // Notices have no script and expect Ok with picture 1; every question row expects picture 2.
    QTest::newRow("notice, information") << 0 << false << L{} << Answer::Ok << MsgButtons::Ok << 1;
    QTest::newRow("notice, warning") << 0 << true << L{} << Answer::Ok << MsgButtons::Ok << 1;
    QTest::newRow("yes/no, yes") << 1 << false << L{Answer::Yes} << Answer::Yes << MsgButtons::YesNo << 2;
    QTest::newRow("yes/no, no") << 1 << true << L{Answer::No} << Answer::No << MsgButtons::YesNo << 2;
    // An empty script stands for a closed box: AskYesNo then reads No and askYesNoCancel reads
    // Cancel.
    QTest::newRow("yes/no, closed") << 1 << false << L{} << Answer::No << MsgButtons::YesNo << 2;
    QTest::newRow("yes/no/cancel, yes") << 2 << true << L{Answer::Yes} << Answer::Yes << MsgButtons::YesNoCancel << 2;
    QTest::newRow("yes/no/cancel, no") << 2 << false << L{Answer::No} << Answer::No << MsgButtons::YesNoCancel << 2;
    QTest::newRow("yes/no/cancel, closed") << 2 << false << L{} << Answer::Cancel << MsgButtons::YesNoCancel << 2;
}

void TestMessages::boxes()
{
    QFETCH(int, kind);
    QFETCH(bool, warning);
    QFETCH(QList<Answer>, script);
    QFETCH(Answer, expected);
    QFETCH(MsgButtons, buttons);
    QFETCH(int, picture);

    const FixedTexts texts = russianTexts();
    OrderedUi ui;
    for (Answer a : script)
        ui.answers.enqueue(a);
    const QString message = QStringLiteral("Файл не найден");

    // Ok is the preset because ShowNotice returns nothing, and the notice rows expect Ok.
    Answer answer = Answer::Ok;
    if (kind == 0)
        ShowNotice(ui, texts, message, warning);
    else if (kind == 1)
        answer = AskYesNo(ui, texts, message, warning) ? Answer::Yes : Answer::No;
    else
        answer = askYesNoCancel(ui, texts, message, warning);

    QCOMPARE(answer, expected);
    // The beep's kind follows the warning flag, and it must come before the box.
    QCOMPARE(ui.events, (QStringList{warning ? QStringLiteral("warning beep") : QStringLiteral("information beep"),
                                     QStringLiteral("box")}));
    QCOMPARE(ui.boxes.size(), 1);
    const ScriptedUi::Box& box = ui.boxes.first();
    QCOMPARE(box.caption, QStringLiteral("Внимание"));
    QCOMPARE(box.text, kBlanks + message + kBlanks);
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.picture, picture);
}

void TestMessages::playBeep()
{
    ScriptedUi ui;
    // With false PlayBeep plays nothing; with true it plays one Information cue and shows no box.
    PlayBeep(ui, false);
    QVERIFY(ui.beeps.isEmpty());
    PlayBeep(ui, true);
    QCOMPARE(ui.beeps, QList<Cue>{Cue::Information});
    QVERIFY(ui.boxes.isEmpty());
}

void TestMessages::statusToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("pointLocale");
    QTest::addColumn<QString>("expected");

    // The same moment gives a 24-hour clock with two-digit hours under the comma locale and a
    // 12-hour clock with PM under the point locale.
    QTest::newRow("thursday, 24-hour clock") << QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9)) << false
                                             << QStringLiteral(" Сегодня  четверг  5 марта 2015 года  14:07:09");
    QTest::newRow("thursday, 12-hour clock") << QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9)) << true
                                             << QStringLiteral(" Сегодня  четверг  5 марта 2015 года  2:07:09 PM");
    // Sunday and Monday sit at the two ends of the weekday names; one row also falls on a leap
    // day.
    QTest::newRow("sunday is the last name") << QDateTime(QDate(2015, 3, 8), QTime(0, 0, 0)) << false
                                             << QStringLiteral(" Сегодня  воскресенье  8 марта 2015 года  00:00:00");
    QTest::newRow("monday is the first name")
        << QDateTime(QDate(2016, 2, 29), QTime(9, 30, 0)) << false
        << QStringLiteral(" Сегодня  понедельник  29 февраля 2016 года  09:30:00");
}

void TestMessages::statusToday()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, pointLocale);
    QFETCH(QString, expected);
    const UserLocale locale = pointLocale ? UserLocale::point() : UserLocale::comma();
    // russianTexts supplies the words around the date; the weekday and month names appear in the
    // expected line without coming from those texts.
    QCOMPARE(statusTodayText(russianTexts(), locale, now), expected);
}

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
