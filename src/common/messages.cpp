#include "common/messages.h"

#include "common/commontexts.h"
#include "common/format.h"
#include "common/textsource.h"

namespace pavrel {

namespace {

constexpr int kNoticePicture = 1;
constexpr int kQuestionPicture = 2;

// Fifteen blanks each side keep short messages from squeezing the box.
QString padded(const QString& text)
{
    const QString blanks(15, QLatin1Char(' '));
    return blanks + text + blanks;
}

Answer showBox(UiPort& ui, const TextSource& texts, const QString& text, bool warning, MsgButtons buttons, int picture)
{
    ui.beep(warning ? Cue::Warning : Cue::Information);
    return ui.messageBox(texts.UiText(commontext::NoticeCaption), padded(text), buttons, picture);
}

} // namespace

void ShowNotice(UiPort& ui, const TextSource& texts, const QString& text, bool warning)
{
    showBox(ui, texts, text, warning, MsgButtons::Ok, kNoticePicture);
}

bool AskYesNo(UiPort& ui, const TextSource& texts, const QString& text, bool warning)
{
    return showBox(ui, texts, text, warning, MsgButtons::YesNo, kQuestionPicture) == Answer::Yes;
}

Answer askYesNoCancel(UiPort& ui, const TextSource& texts, const QString& text, bool warning)
{
    const Answer a = showBox(ui, texts, text, warning, MsgButtons::YesNoCancel, kQuestionPicture);
    // A port that reports anything else (a closed box) means Cancel: nothing is lost.
    return a == Answer::Yes || a == Answer::No ? a : Answer::Cancel;
}

void PlayBeep(UiPort& ui, bool soundsOn)
{
    if (soundsOn)
        ui.beep(Cue::Information);
}

QString statusTodayText(const TextSource& texts, const UserLocale& locale, const QDateTime& now)
{
    const QDate today = now.date();
    const QString gap(2, QLatin1Char(' '));
    // Qt's dayOfWeek counts Monday as 1, as the weekday names do.
    return QLatin1Char(' ') + texts.UiText(commontext::Today) + gap +
           texts.derived().WeekdayNames.value(today.dayOfWeek() - 1) + gap + FormatLongDate(today, texts) + gap +
           now.time().toString(locale.timeFormat);
}

} // namespace pavrel
