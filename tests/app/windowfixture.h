#pragma once
// The main window in a fresh temporary program folder, with the scripted port and a fixed clock.

#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "support/fixedclock.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace pavrel {

// The window on the screen and active, so that clicks and keys reach it.
inline bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The mouse on the lists, as a user moves it: at the centre of a row's (or a cell's) rectangle in
// the view's viewport, or of a column title.
inline void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
inline QPoint cellCentre(QAbstractItemView* view, int row, int column)
{
    return view->visualRect(view->model()->index(row, column)).center();
}
inline void clickCell(QAbstractItemView* view, int row, int column = 1)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, column));
}
// A double click as the window system delivers it: press, release, double click, release.
inline void doubleClickAt(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}
inline void doubleClickCell(QAbstractItemView* view, int row, int column = 1)
{
    doubleClickAt(view->viewport(), cellCentre(view, row, column));
}
inline void clickHeader(QHeaderView* header, int section)
{
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// A report list as a user reads it: every column lies inside the viewport, its title and the
// cells of its rows fit in it, and the stretching column takes exactly the width left over.
inline void verifyColumnsReadable(QAbstractItemView* view, QHeaderView* header, int stretch)
{
    const int viewportWidth = view->viewport()->width();
    QVERIFY2(header->length() == viewportWidth, qPrintable(QStringLiteral("%1: columns %2 px, viewport %3 px")
                                                               .arg(view->objectName())
                                                               .arg(header->length())
                                                               .arg(viewportWidth)));
    for (int c = 0; c < header->count(); ++c) {
        const int left = header->sectionViewportPosition(c);
        const int width = header->sectionSize(c);
        const QString where = QStringLiteral("%1 column %2").arg(view->objectName()).arg(c);
        QVERIFY2(left >= 0 && left + width <= viewportWidth, qPrintable(where + QStringLiteral(" outside")));
        if (c == stretch)
            continue;
        QVERIFY2(header->sectionSizeHint(c) <= width, qPrintable(where + QStringLiteral(" title cut")));
        QVERIFY2(view->sizeHintForColumn(c) <= width, qPrintable(where + QStringLiteral(" cells cut")));
    }
}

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
    // The window before start-up, for tests that set it up first. store: where it loads and
    // saves; the files of the program folder when not given.
    std::unique_ptr<TAForm1> newWindow(DataStore* store = nullptr)
    {
        if (!m_program)
            resetFixture();
        return std::make_unique<TAForm1>(
            AppEnv{m_ui, m_clock, UserLocale::comma(), m_program->path(), m_work->path(), nullptr, store});
    }
    // The window as the program starts it.
    std::unique_ptr<TAForm1> start(DataStore* store = nullptr)
    {
        auto w = newWindow(store);
        w->FormCreate();
        w->afterCreate();
        return w;
    }
    QString programFile(const QString& name) const { return QDir(m_program->path()).filePath(name); }

    // The child of `w` with this object name; a missing control ends the test program.
    template <class T>
    static T* ctl(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    template <class T>
    static T* ctl(QWidget& w, const char* name)
    {
        return ctl<T>(w, QString::fromLatin1(name));
    }
    // The built-in preview on the screen, or null.
    static PreviewWindow* openPreview()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
                return p;
        return nullptr;
    }
};

} // namespace pavrel
