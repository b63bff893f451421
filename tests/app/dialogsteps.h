#pragma once
// Finding a named control and answering a dialog the way the GUI tests do.

#include <QDialog>
#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

#include <functional>

namespace pavrel::testsupport {

// What a test does with a dialog once it is up; returns the dialog's result.
using DialogStep = std::function<int(QDialog&)>;

// The child of that object name, with a warning naming it when it is missing.
template <class T>
T* child(QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("missing %s", name);
    return found;
}

} // namespace pavrel::testsupport
