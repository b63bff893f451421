// The main window switched through every built-in language: the control texts are applied to
// the end, the status bar counter reads in the new language and no ribbon caption keeps the old one.

#include "app/cataloguepage.h"
#include "app/flags.h"
#include "app/mainwindow.h"
#include "lang/languages.h"
#include "support/fixedclock.h"
#include "support/scriptedui.h"
#include "support/testlines.h"
#include "windowfixture.h"

#include "app/orderdialog.h"
#include "app/printpage.h"
#include "app/settingspages.h"
#include "app/skindialog.h"
#include "app/skins.h"
#include "app/widgets.h"
#include "lang/uilines.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace pavrel;

namespace {

// Ribbon tabs in page order and the lines that caption them.
constexpr int kTabLines[] = {600, 597, 1038, 641};
constexpr int kTypeCount = 12;
constexpr int kTypeRow = 2;

// A counter template with its "1" and "5" markers replaced: the whole line must survive, so a
// template with words after its "5" or with the markers swapped shows up here.
QString filledTemplate(QString t, int position, int count)
{
    const qsizetype p1 = t.indexOf(QLatin1Char('1'));
    const qsizetype p5 = t.indexOf(QLatin1Char('5'));
    if (p1 < 0 || p5 < p1)
        return QString();
    t.replace(p5, 1, QString::number(count));
    t.replace(p1, 1, QString::number(position));
    return t;
}

// Every text a user can read on the widgets under `root`, each with the name of its widget.
QStringList visibleTexts(QWidget* root)
{
    QStringList out;
    const auto add = [&](const QObject* o, const QString& text) {
        if (!text.trimmed().isEmpty())
            out << o->objectName() + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        add(w, w->toolTip());
        add(w, w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(l, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(t, t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                add(c, c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int i = 0; i < v->model()->columnCount(); ++i)
                add(v, v->model()->headerData(i, Qt::Horizontal).toString());
        if (auto* lw = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < lw->count(); ++i)
                add(lw, lw->item(i)->text());
        for (QAction* a : w->actions()) {
            add(a, a->text());
            add(a, a->toolTip() == a->text() ? QString() : a->toolTip());
        }
    }
    return out;
}

} // namespace

class TestLanguages : public QObject, protected WindowFixture
{
    Q_OBJECT

    static QString tabText(TAForm1& w, int i)
    {
        return w.findChild<QTabWidget*>(QStringLiteral("Ribbon1"))->tabText(i);
    }
    static QString status(TAForm1& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }

private slots:
    void init() { resetFixture(); }

    // Each language reached from its neighbour in the combo box, so every language is both
    // switched to and switched away from.
    void switchLanguage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const QList<const LanguageInfo*> combo = comboLanguages();
        QCOMPARE(combo.size(), 10);
        for (qsizetype i = 0; i < combo.size(); ++i) {
            const LanguageInfo* from = combo.at((i + combo.size() - 1) % combo.size());
            const LanguageInfo* to = combo.at(i);
            QTest::addRow("%s to %s", from->resource, to->resource) << from->index << to->index;
        }
    }
    void switchLanguage()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        auto w = start();
        AppData& d = w->data();
        d.catalogue.editTipList().clear();
        for (int i = 0; i < kTypeCount; ++i) {
            AListTip tip;
            tip.Naim_Tip = QStringLiteral("Type %1").arg(i + 1);
            d.catalogue.editTipList().append(tip);
        }
        w->findChild<CataloguePage*>()->refresh();
        w->findChild<QListWidget*>(QStringLiteral("CheckListBox_B"))->setCurrentRow(kTypeRow);
        w->setActivePage(PageCatalogue);

        d.cfg.LangIndex = quint8(from);
        w->runApplyLanguage();
        QCOMPARE(w->language().LangError(), 0);
        QStringList before;
        for (int line : kTabLines)
            before << w->language().UiText(line);

        m_ui.clear();
        d.cfg.LangIndex = quint8(to);
        w->runApplyLanguage();

        // No over-long text stopped the control texts, and the table is the language's own.
        QCOMPARE(w->language().LangError(), 0);
        QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.shownTexts().join(QLatin1Char('\n'))));
        const QStringList table = builtInTable(to);
        QCOMPARE(w->language().UiText(testline::kLanguageName), QString::fromUtf16(languageInfo(to)->ownName));

        // Every ribbon tab, the history page (near the end of the control texts) included.
        for (int i = 0; i < int(std::size(kTabLines)); ++i) {
            const QString caption = tabText(*w, i).trimmed();
            QCOMPARE(caption, table.at(kTabLines[i]));
            if (before.at(i) != caption)
                QVERIFY2(!tabText(*w, i).contains(before.at(i)), qPrintable(tabText(*w, i)));
        }

        // The dish-type counter of the catalogue page in the language's own words.
        const QString expected = filledTemplate(table.at(54), kTypeRow + 1, kTypeCount);
        QVERIFY2(!expected.isEmpty(), qPrintable(table.at(54)));
        QCOMPARE(status(*w, "StatusPanel1"), expected);
        QVERIFY(status(*w, "StatusPanel3").startsWith(table.at(277) + QStringLiteral(": ")));
    }

    // Chooses a language as a user does: the language box of the settings by keys, then Apply.
    static void chooseLanguage(TAForm1& w, int langIndex)
    {
        w.openAppMenu(MenuSettingsPage);
        auto* combo = w.findChild<QComboBox*>(QStringLiteral("OfficeComboBox_lang"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentData().toInt() != langIndex && combo->currentIndex() < combo->count() - 1)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentData().toInt(), langIndex);
        auto* menu = w.findChild<QListWidget*>(QStringLiteral("AppMenu1"));
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(MenuApply)).center());
        QCOMPARE(int(w.data().cfg.LangIndex), langIndex);
    }

    void textsFollowLanguage_data()
    {
        QTest::addColumn<int>("langIndex");
        for (const LanguageInfo& info : builtInLanguages())
            QTest::addRow("%s", info.resource) << info.index;
    }
    // The texts the tables once left in Russian: the print page's switches and order labels, the
    // vertical alignment box, the look dialog, the order-details title and the coming documents.
    void textsFollowLanguage()
    {
        QFETCH(int, langIndex);
        auto w = start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        chooseLanguage(*w, langIndex);
        QCOMPARE(w->language().LangError(), 0);
        const Language& lang = w->language();
        const QStringList table = builtInTable(langIndex);
        QCOMPARE(lang.UiText(lines::PrintScreen), table.at(lines::PrintScreen));

        const auto text = [&](const char* name) {
            QAbstractButton* b = w->findChild<QAbstractButton*>(QLatin1String(name));
            if (b)
                return b->text();
            return w->findChild<QLabel*>(QLatin1String(name))->text();
        };
        auto* print = w->findChild<PrintPage*>();
        QCOMPARE(text("Print_N"), table.at(lines::PrintScreen));
        QCOMPARE(text("Print_Y"), table.at(lines::PrintPrinter));
        QCOMPARE(print->findChild<QLabel*>(QStringLiteral("Label_ZAKAZCIK"))->text(), table.at(1033));
        QCOMPARE(print->findChild<QLabel*>(QStringLiteral("Label_OPLATA"))->text(), table.at(1034));
        auto* vertical = w->findChild<QComboBox*>(QStringLiteral("ComboBox8"));
        QCOMPARE(vertical->itemText(0), table.at(lines::AlignTop));
        QCOMPARE(vertical->itemText(1), table.at(179));
        QCOMPARE(vertical->itemText(2), table.at(lines::AlignBottom));

        // Links that cannot be used yet say that they are coming; the headings have no hint;
        // links of the same caption name what they make.
        for (const char* name : {"LinkBar_Pechat", "LinkBar_MT", "LinkBar_MT3"}) {
            auto* bar = w->findChild<LinkBar*>(QLatin1String(name));
            QVERIFY(bar->item(0)->toolTip().isEmpty());
            for (int i = 1; i < bar->count(); ++i) {
                if (bar->item(i)->isEnabled())
                    continue;
                QCOMPARE(bar->item(i)->toolTip().trimmed(), table.at(lines::DocumentComing));
            }
        }
        auto* menus = w->findChild<LinkBar*>(QStringLiteral("LinkBar_Pechat"));
        QCOMPARE(menus->item(1)->toolTip().trimmed(), table.at(lines::HintXlsx));
        QCOMPARE(menus->item(2)->toolTip().trimmed(), table.at(lines::HintDocx));
        QCOMPARE(w->findChild<LinkBar*>(QStringLiteral("LinkBar_MT"))->item(2)->toolTip().trimmed(),
                 table.at(lines::HintDocx));
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("MT_excel"))->toolTip(), table.at(lines::HintDocx));
        QVERIFY(w->findChild<LinkBar*>(QStringLiteral("LinkBar_Pechat"))->item(3)->isEnabled());
        QVERIFY(w->findChild<LinkBar*>(QStringLiteral("LinkBar_Pechat"))->item(4)->isEnabled());

        // The look dialog, opened by its button.
        QStringList names;
        QString cancel, title;
        w->setDialogRunner([&](QDialog& d) {
            auto& skins = dynamic_cast<SkinDialog&>(d);
            title = skins.windowTitle();
            for (int i = 0; i < skins.list()->count(); ++i)
                names << skins.list()->item(i)->text();
            for (QPushButton* b : skins.findChildren<QPushButton*>())
                if (b->text() != QLatin1String("OK"))
                    cancel = b->text();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button_Skin")), Qt::LeftButton);
        QCOMPARE(title, table.at(143));
        QCOMPARE(cancel, table.at(262));
        QCOMPARE(names, table.mid(lines::FirstSkinName, kSkinCount));
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), kSkinCount);

        TAForm9 order(w->shell(), w->requisitionState(), w.get());
        QCOMPARE(order.windowTitle(), table.at(lines::OrderDetailsTitle));

        // In a language written in Latin letters nothing Russian is left on the main window.
        if (langIndex == 1 || langIndex == 6 || langIndex == 10) {
            static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
            // Allowed: the bilingual language choice, the establishment's name in the title and
            // the dish types (data).
            static const QRegularExpression allowed(
                QStringLiteral("^(Label_lang|OfficeComboBox_lang|TAForm1|CheckListBox_B|CheckListBox_MT): "));
            QStringList russian;
            for (const QString& t : visibleTexts(w.get()))
                if (t.contains(cyrillic) && !t.contains(allowed))
                    russian << t;
            QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
        }
    }

    // Each language's flag is its own picture of the agreed size.
    void flags()
    {
        QList<QImage> seen;
        for (const LanguageInfo& info : builtInLanguages()) {
            const QPixmap flag = languageFlag(info.index);
            QCOMPARE(flag.size(), QSize(kFlagWidth, kFlagHeight));
            const QImage image = flag.toImage();
            QVERIFY2(!seen.contains(image), info.resource);
            seen << image;
        }
        QCOMPARE(languageFlag(7).size(), QSize(kFlagWidth, kFlagHeight));
    }

    // The application menu is built when the user first opens it: its pages then carry the texts
    // of the language in use, as if they had been there for the language pass at start.
    void menuOpenedLaterSpeaksTheLanguage_data()
    {
        QTest::addColumn<int>("langIndex");
        for (const LanguageInfo& info : builtInLanguages())
            QTest::addRow("%s", info.resource) << info.index;
        QTest::addRow("no table of its own") << 7;
    }
    void menuOpenedLaterSpeaksTheLanguage()
    {
        QFETCH(int, langIndex);
        {
            auto first = start();
            first->data().cfg.LangIndex = quint8(langIndex);
            first->data().cfg.ShowWelcomePage = false;
            first->saveAll();
        }
        auto w = start();
        QCOMPARE(int(w->data().cfg.LangIndex), langIndex);
        QVERIFY(showActive(*w));
        QTest::mouseClick(ctl<QToolButton>(*w, QStringLiteral("AppButton")), Qt::LeftButton);
        QVERIFY(w->appMenuShown());
        clickRow(ctl<QListWidget>(*w, QStringLiteral("AppMenu1")), MenuSettingsPage);

        auto texts = [&] {
            QStringList out;
            auto* items = ctl<QListWidget>(*w, QStringLiteral("AppMenu1"));
            for (int row = 0; row < items->count(); ++row)
                out << items->item(row)->text();
            auto* tabs = ctl<QTabWidget>(*w, QStringLiteral("PageControlNastr"));
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i);
            for (const char* name : {"CheckBox01", "CheckBox3", "ButtonLabel_Priv1", "StdLabel1"})
                if (auto* button = w->findChild<QAbstractButton*>(QLatin1String(name)))
                    out << button->text() << button->toolTip();
                else
                    out << ctl<QLabel>(*w, QLatin1String(name))->text();
            return out;
        };
        const QStringList opened = texts();
        // Menu items and tab captions are never blank (a language without a table keeps the built-in ones).
        for (int i = 0; i < 10 + 3; ++i)
            QVERIFY2(!opened.at(i).trimmed().isEmpty(), qPrintable(QString::number(i)));
        QVERIFY(!w->unboundControls().contains(QStringLiteral("CheckBox01")));
        w->runApplyLanguage(); // the whole window, menu included
        QCOMPARE(opened, texts());
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
