#pragma once
// The user-interaction port: operations never open a window themselves, they ask this.
// The program implements it with Qt dialogs, tests with a scripted double.

#include <QString>
#include <QStringList>
#include <optional>

namespace pavrel {

enum class Cue { Information, Warning };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// The welcome of a first start: what it says, and the establishment, company and signatories it
// proposes and hands back.
struct FirstStartForm
{
    QString caption;
    QString intro;
    QString estLabel, companyLabel, signaturesLabel, postLabel, nameLabel, composedByLabel;
    QString emptyCatalogue, sampleCatalogue, start, cancel;
    QString estName, company;
    QStringList posts, names; // three signatories
    QString composedBy;       // who compiles the requisitions
    bool sample = false;      // the sample catalogue in place of an empty one
};

class UiPort
{
public:
    virtual ~UiPort() = default;

    // A platform sound; independent of the sound setting (callers decide).
    virtual void beep(Cue cue) = 0;
    // Modal box. picture: 1 = notice picture, 2 = question picture.
    // Closing the box without a button answers No (YesNo) or Cancel (YesNoCancel).
    virtual Answer messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture) = 0;
    // One-line input; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) = 0;
    // File to open; nullopt when cancelled.
    virtual std::optional<QString> chooseOpenFile(const QString& title, const QString& filter, const QString& startDir,
                                                  const QString& proposedName) = 0;
    // File to write; nullopt when cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString& title, const QString& filter, const QString& startDir,
                                                  const QString& proposedName)
    {
        Q_UNUSED(title);
        Q_UNUSED(filter);
        Q_UNUSED(startDir);
        Q_UNUSED(proposedName);
        return std::nullopt;
    }
    // The welcome of a first start; nullopt when the user closes it.
    virtual std::optional<FirstStartForm> askFirstStart(const FirstStartForm& form)
    {
        Q_UNUSED(form);
        return std::nullopt;
    }
    // Hands a web address, a mailto: link or a file to the desktop's handler; false when there
    // is none.
    virtual bool openExternal(const QString& target)
    {
        Q_UNUSED(target);
        return false;
    }
};

} // namespace pavrel
