#pragma once
// The main window in a fresh temporary program folder, with the scripted port and a fixed clock.

#include "app/mainwindow.h"
#include "support/fixedclock.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace pavrel {

class WindowFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_work; // the working folder: yazik.txt, help file
    ScriptedUi m_ui;
    FixedClock m_clock;

    // New empty folders, a quiet port and the default time.
    void resetFixture()
    {
        m_program = std::make_unique<QTemporaryDir>();
        m_work = std::make_unique<QTemporaryDir>();
        m_ui.clear();
        m_clock.at = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
    }
    // The window before start-up, for tests that set it up first.
    std::unique_ptr<TAForm1> newWindow()
    {
        if (!m_program)
            resetFixture();
        return std::make_unique<TAForm1>(
            AppEnv{m_ui, m_clock, UserLocale::comma(), m_program->path(), m_work->path()});
    }
    // The window as the program starts it.
    std::unique_ptr<TAForm1> start()
    {
        auto w = newWindow();
        w->FormCreate();
        w->afterCreate();
        return w;
    }
    QString programFile(const QString& name) const { return QDir(m_program->path()).filePath(name); }
};

} // namespace pavrel
