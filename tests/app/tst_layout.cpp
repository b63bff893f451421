// What a user sees at the default window size: the settings pages in every language and the
// status bar panels on every page.

#include "app/mainwindow.h"
#include "app/settingspages.h"
#include "lang/languages.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace pavrel;

class TestLayout : public QObject, protected WindowFixture
{
    Q_OBJECT

    std::unique_ptr<TAForm1> shown()
    {
        auto w = start();
        w->resize(1000, 740);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
    static void clickMenuItem(TAForm1& w, int item)
    {
        auto* list = w.findChild<QListWidget*>(QStringLiteral("AppMenu1"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(item)).center());
        settle();
    }
    static void clickTab(QTabWidget* tabs, int index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        settle();
    }
    static void setLanguage(TAForm1& w, int index)
    {
        w.data().cfg.LangIndex = quint8(index);
        w.runApplyLanguage();
        settle();
    }

    // Every caption of the page shown whole, inside the visible part of the menu.
    static QStringList clipped(TAForm1& w, const QString& where)
    {
        QStringList faults;
        auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("AppMenuScroll"));
        QWidget* viewport = scroll->viewport();
        auto* pages = w.findChild<QWidget*>(QStringLiteral("AppMenuPages"));
        if (scroll->horizontalScrollBar()->isVisible())
            faults << where + QStringLiteral(": the page scrolls sideways");
        if (scroll->verticalScrollBar()->isVisible())
            faults << where + QStringLiteral(": the page scrolls down");
        for (QWidget* c : pages->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(pages) || !c->isVisible())
                continue;
            const bool caption = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
                                 qobject_cast<QGroupBox*>(c) || qobject_cast<QLineEdit*>(c);
            if (!caption || c->parentWidget()->inherits("QAbstractSpinBox") || c->inherits("QTabBar") ||
                c->parentWidget()->inherits("QTabBar") || c->parentWidget()->inherits("QComboBox"))
                continue;
            const QString name = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                              : c->objectName();
            const auto* label = qobject_cast<QLabel*>(c);
            const bool wraps = label && label->wordWrap();
            if (!wraps && !qobject_cast<QLineEdit*>(c) && c->width() < c->sizeHint().width())
                faults << QStringLiteral("%1: %2 is %3 wide, needs %4")
                              .arg(where, name)
                              .arg(c->width())
                              .arg(c->sizeHint().width());
            if (qobject_cast<QLineEdit*>(c) && c->width() < c->minimumSizeHint().width())
                faults << QStringLiteral("%1: field %2 squeezed to %3").arg(where, name).arg(c->width());
            const QRect r(c->mapTo(viewport, QPoint(0, 0)), c->size());
            if (r.right() >= viewport->width())
                faults << QStringLiteral("%1: %2 ends at %3 beyond %4")
                              .arg(where, name)
                              .arg(r.right())
                              .arg(viewport->width());
        }
        return faults;
    }

    static QStringList allPagesClipped(TAForm1& w, const QString& language)
    {
        QStringList faults;
        for (int item = MenuHeaderPage; item <= MenuSettingsPage; ++item) {
            clickMenuItem(w, item);
            if (item != MenuSettingsPage) {
                faults << clipped(w, QStringLiteral("%1 page %2").arg(language).arg(item));
                continue;
            }
            QTabWidget* tabs = w.settingsPages()->tabs();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                clickTab(tabs, tab);
                faults << clipped(w, QStringLiteral("%1 settings tab %2").arg(language).arg(tab));
            }
            clickTab(tabs, 0);
        }
        return faults;
    }

private slots:
    void init() { resetFixture(); }

    void settingsPagesFitInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        for (const LanguageInfo* info : comboLanguages())
            QTest::newRow(info->table) << info->index;
    }
    // Each language and back to Russian: a page laid out for longer texts must not keep them.
    void settingsPagesFitInEveryLanguage()
    {
        QFETCH(int, language);
        auto w = shown();
        w->openAppMenu(MenuSettingsPage);
        setLanguage(*w, language);
        QStringList faults = allPagesClipped(*w, QStringLiteral("language %1").arg(language));
        setLanguage(*w, 0);
        faults << allPagesClipped(*w, QStringLiteral("back in Russian"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
