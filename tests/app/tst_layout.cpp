// What a user sees at the default window size: the settings pages in every language and the
// status bar panels on every page.

#include "app/mainwindow.h"
#include "app/settingspages.h"
#include "lang/languages.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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
        // A fixed size of 1000 by 740, so every width check is made at that size.
        w->resize(1000, 740);
        w->show();
        // If the window is not exposed, this only warns, and the window is returned anyway.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }
    // Delivers any pending LayoutRequest events, so layouts have recomputed their geometry before
    // widths are read.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
    static void clickMenuItem(TAForm1& w, int item)
    {
        auto* list = w.findChild<QListWidget*>(QStringLiteral("AppMenu1"));
        // Clicks the centre of the item's rectangle in the viewport, the way a user picks a menu
        // item.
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
        // Sets the language directly and applies it, without going through the language box in the
        // settings.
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
        // A visible scroll bar means the page does not fit the visible part of the menu.
        if (scroll->horizontalScrollBar()->isVisible())
            faults << where + QStringLiteral(": the page scrolls sideways");
        if (scroll->verticalScrollBar()->isVisible())
            faults << where + QStringLiteral(": the page scrolls down");
        for (QWidget* c : pages->findChildren<QWidget*>()) {
            // Widgets hidden within the pages, or not visible on screen, are skipped.
            if (!c->isVisibleTo(pages) || !c->isVisible())
                continue;
            const bool caption = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
                                 qobject_cast<QGroupBox*>(c) || qobject_cast<QLineEdit*>(c);
            // The internal labels and buttons of spin boxes, tab bars and combo boxes are not
            // treated as captions of the page.
            if (!caption || c->parentWidget()->inherits("QAbstractSpinBox") || c->inherits("QTabBar") ||
                c->parentWidget()->inherits("QTabBar") || c->parentWidget()->inherits("QComboBox"))
                continue;
            const QString name =
                c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
            const auto* label = qobject_cast<QLabel*>(c);
            const bool wraps = label && label->wordWrap();
            // A word-wrapping label can fit by wrapping, so it is exempt from this check. Line
            // edits are checked against minimumSizeHint instead.
            if (!wraps && !qobject_cast<QLineEdit*>(c) && c->width() < c->sizeHint().width())
                faults << QStringLiteral("%1: %2 is %3 wide, needs %4")
                              .arg(where, name)
                              .arg(c->width())
                              .arg(c->sizeHint().width());
            if (qobject_cast<QLineEdit*>(c) && c->width() < c->minimumSizeHint().width())
                faults << QStringLiteral("%1: field %2 squeezed to %3").arg(where, name).arg(c->width());
            // right() is x + width - 1. For example, a viewport 400 wide with a widget at x 300
            // and width 101 gives right() = 400, which is reported.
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
        // Runs through every menu page from MenuHeaderPage to MenuSettingsPage. The settings page
        // is checked one tab at a time.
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
            // Goes back to tab 0, so the next pass starts from the first tab.
            clickTab(tabs, 0);
        }
        return faults;
    }

    // Panels whose text does not fit their width.
    static QStringList clippedPanels(TAForm1& w, const QString& where)
    {
        QStringList faults;
        for (const char* name : {"StatusPanel1", "StatusPanel2", "StatusPanel3"}) {
            auto* panel = w.findChild<QLabel*>(QLatin1String(name));
            if (!panel->isVisible())
                continue;
            // The width needed is the text's horizontal advance in the panel's own font. It is
            // compared with contentsRect(), which excludes the frame and the margins.
            const int needed = panel->fontMetrics().horizontalAdvance(panel->text());
            if (panel->contentsRect().width() < needed)
                faults << QStringLiteral("%1: %2 \"%3\" is %4 wide, needs %5")
                              .arg(where, QLatin1String(name), panel->text())
                              .arg(panel->contentsRect().width())
                              .arg(needed);
        }
        return faults;
    }
    static void clickPage(TAForm1& w, int page)
    {
        auto* bar = w.findChild<QTabWidget*>(QStringLiteral("Ribbon1"))->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        settle();
    }

private slots:
    void init() { resetFixture(); }

    void settingsPagesFitInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        // One data row per language in the combo box, named after its table.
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
        // Returning to Russian (index 0) checks that no page keeps the geometry it was given for
        // longer texts.
        setLanguage(*w, 0);
        faults << allPagesClipped(*w, QStringLiteral("back in Russian"));
        // The faults from both passes are gathered, so a single failure message lists them all.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
    // Every panel readable right after the window is shown and on every page, in Russian and in
    // the language with the longest texts; a language change keeps the page's own counter.
    void statusPanels_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 0;
        QTest::newRow("Kazakh") << 9;
        QTest::newRow("Mongolian") << 5;
    }
    void statusPanels()
    {
        QFETCH(int, language);
        auto w = start();
        w->data().cfg.LangIndex = quint8(language);
        // The language is applied before the window is shown, so the first layout already uses its
        // texts.
        w->runApplyLanguage();
        w->closeAppMenu();
        w->resize(1000, 740);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        settle();
        QStringList faults = clippedPanels(*w, QStringLiteral("after show"));
        for (int page : {PageRequisition, PageHistory, PagePrint, PageCatalogue}) {
            clickPage(*w, page);
            faults << clippedPanels(*w, QStringLiteral("page %1").arg(page));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void languageChangeKeepsThePageCounter()
    {
        auto w = start();
        // One dish and one stored order are added, so the pages show counters rather than being
        // empty.
        w->data().catalogue.editTipList()[0].Bludi.append(AListBl{});
        AListMTy stored;
        stored.ID = 1;
        stored.ZAKAZCIK = QStringLiteral("Иванов");
        w->data().history.editMtyList().append(stored);
        w->closeAppMenu();
        w->resize(1000, 740);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        clickPage(*w, PageHistory);
        // Visiting history and then the catalogue leaves the catalogue's own counter in the panel,
        // which is the value compared at the end.
        clickPage(*w, PageCatalogue);
        const QString counter = w->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text();
        w->openAppMenu(MenuSettingsPage);
        auto* languages = w->findChild<QComboBox*>(QStringLiteral("OfficeComboBox_lang"));
        for (int language : {9, 0}) {
            // The combo row is found by its data, the language index. Language 9 is applied and
            // then 0, each through the Apply menu item.
            languages->setCurrentIndex(languages->findData(language));
            clickMenuItem(*w, MenuApply);
        }
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("AppMenuClose")), Qt::LeftButton);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(), counter);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
