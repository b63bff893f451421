/*
 * Implements the UiPort test double: each call is logged in a public list, and answers come from
 * queues the test fills beforehand, with a fixed fallback when a queue is empty. clear resets the
 * logs, the queues and desktopHandler, so one object can serve several cases.
 */
#include "support/scriptedui.h"

namespace pavrel {

void ScriptedUi::beep(Cue cue)
{
    beeps.append(cue);
}

Answer ScriptedUi::messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture)
{
    boxes.append({caption, text, buttons, picture});
    // Ok boxes never take from answers; an empty queue gives No for YesNo and Cancel for
    // YesNoCancel.
    switch (buttons) {
    case MsgButtons::Ok:
        return Answer::Ok;
    case MsgButtons::YesNo:
        return answers.isEmpty() ? Answer::No : answers.dequeue();
    case MsgButtons::YesNoCancel:
        return answers.isEmpty() ? Answer::Cancel : answers.dequeue();
    }
    // This is reached only for a MsgButtons value outside the three cases handled.
    return Answer::Cancel;
}

std::optional<QString> ScriptedUi::inputText(const QString&, const QString& prompt, const QString&)
{
    inputPrompts.append(prompt);
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

std::optional<QString> ScriptedUi::chooseOpenFile(const QString& title, const QString&, const QString&, const QString&)
{
    // The open and save dialogs take from the same files queue and log to the same titles list, so
    // the order of calls decides which reply each one gets.
    fileTitles.append(title);
    return files.isEmpty() ? std::nullopt : files.dequeue();
}

std::optional<QString> ScriptedUi::chooseSaveFile(const QString& title, const QString&, const QString&, const QString&)
{
    fileTitles.append(title);
    return files.isEmpty() ? std::nullopt : files.dequeue();
}

QStringList ScriptedUi::shownTexts() const
{
    QStringList out;
    for (const Box& b : boxes)
        out.append(b.text.trimmed());
    return out;
}

void ScriptedUi::clear()
{
    beeps.clear();
    boxes.clear();
    answers.clear();
    inputs.clear();
    files.clear();
    inputPrompts.clear();
    fileTitles.clear();
    opened.clear();
    welcomes.clear();
    welcomeAnswers.clear();
    desktopHandler = true;
}

} // namespace pavrel
