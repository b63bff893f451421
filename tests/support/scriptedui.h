#pragma once
// Test double of the interaction port: records everything shown, answers from queues.

#include "common/uiport.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace pavrel {

class ScriptedUi : public UiPort
{
public:
    struct Box
    {
        QString caption;
        QString text;
        MsgButtons buttons;
        int picture;
    };

    QList<Cue> beeps;
    QList<Box> boxes;
    QQueue<Answer> answers;                // for YesNo / YesNoCancel boxes; empty -> No / Cancel
    QQueue<std::optional<QString>> inputs; // for inputText; empty -> cancelled
    QQueue<std::optional<QString>> files;  // for chooseOpenFile and chooseSaveFile; empty -> cancelled
    QStringList inputPrompts;
    QStringList fileTitles;
    QStringList opened;                                   // targets handed to the desktop
    bool desktopHandler = true;                           // whether the desktop has a program for what is opened
    QList<FirstStartForm> welcomes;                       // the first-start welcomes shown
    QQueue<std::optional<FirstStartForm>> welcomeAnswers; // empty -> closed

    void beep(Cue cue) override;
    Answer messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override;
    std::optional<QString> chooseOpenFile(const QString& title, const QString& filter, const QString& startDir,
                                          const QString& proposedName) override;

    std::optional<QString> chooseSaveFile(const QString& title, const QString& filter, const QString& startDir,
                                          const QString& proposedName) override;

    std::optional<FirstStartForm> askFirstStart(const FirstStartForm& form) override
    {
        welcomes.append(form);
        return welcomeAnswers.isEmpty() ? std::nullopt : welcomeAnswers.dequeue();
    }

    bool openExternal(const QString& target) override
    {
        opened.append(target);
        return desktopHandler;
    }

    // Texts of the boxes shown, without the padding blanks.
    QStringList shownTexts() const;
    void clear();
};

} // namespace pavrel
