/*
 * Holds back tool tips while hints are off. One application-wide event filter sees every ToolTip
 * event and swallows those of labels, combo boxes, buttons, line edits and spin boxes that are the
 * root widget or lie under it.
 */
#include "app/hintswitch.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace pavrel {

HintSwitch::HintSwitch(QWidget* root) : QObject(root), m_root(root)
{
    // Installed on the application rather than on each widget, so widgets created later are
    // covered too.
    qApp->installEventFilter(this);
}

bool HintSwitch::suppresses(QObject* object) const
{
    if (m_on)
        return false;
    auto* w = qobject_cast<QWidget*>(object);
    // Widgets with no tip, and widgets outside the root's tree, are never held back.
    if (!w || w->toolTip().isEmpty() || (w != m_root && !m_root->isAncestorOf(w)))
        return false;
    return qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

bool HintSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && suppresses(watched))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace pavrel
