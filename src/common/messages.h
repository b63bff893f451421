#pragma once
// The two message boxes, the beep and the today text of the status line.

#include "common/environment.h"
#include "common/uiport.h"

#include <QDateTime>
#include <QString>

namespace pavrel {

class TextSource;

// Beeps (warning or information cue, whatever the sound setting), then a box with OK.
void ShowNotice(UiPort& ui, const TextSource& texts, const QString& text, bool warning);
// Same beep and look with Yes and No; true only when Yes was chosen.
bool AskYesNo(UiPort& ui, const TextSource& texts, const QString& text, bool warning);
// Same beep and look with Yes, No and Cancel; closing the box answers Cancel.
Answer askYesNoCancel(UiPort& ui, const TextSource& texts, const QString& text, bool warning);

// The information beep, only when sounds are on.
void PlayBeep(UiPort& ui, bool soundsOn);

// " Сегодня  четверг  5 марта 2015 года  14:07:09": the today text of the status line.
QString statusTodayText(const TextSource& texts, const UserLocale& locale, const QDateTime& now);

} // namespace pavrel
