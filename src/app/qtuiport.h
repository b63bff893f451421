/*
 * Implements the interaction port with modal Qt dialogs that open over the widget given to
 * setParentWidget.
 */
#pragma once
// The interaction port served by Qt dialogs.

#include "common/uiport.h"

#include <QPointer>
#include <QWidget>

namespace pavrel {

class QtUiPort final : public UiPort
{
public:
    // The widget is not owned and may be null, in which case dialogs open as top-level windows.
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void beep(Cue cue) override;
    Answer messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override;
    std::optional<QString> chooseOpenFile(const QString& title, const QString& filter, const QString& startDir,
                                          const QString& proposedName) override;
    std::optional<QString> chooseSaveFile(const QString& title, const QString& filter, const QString& startDir,
                                          const QString& proposedName) override;
    bool openExternal(const QString& target) override;
    std::optional<FirstStartForm> askFirstStart(const FirstStartForm& form) override;

    // "Name|*.a|Other|*.*" as a Qt file dialog filter.
    static QString toQtFilter(const QString& filter);

private:
    // A guarded pointer: it turns null when the widget is destroyed, and dialogs then open without
    // a parent.
    QPointer<QWidget> m_parent;
};

} // namespace pavrel
