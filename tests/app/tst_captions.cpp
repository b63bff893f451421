// Every page and dialog of the program in each built-in language: no text of another language's
// alphabet is left on a control, and no control that names a command is left without its text.

#include "app/catalogueexchangedialog.h"
#include "app/cataloguepage.h"
#include "app/orderdialog.h"
#include "app/requisitionpage.h"
#include "app/widgets.h"
#include "lang/languages.h"
#include "support/sampledata.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace pavrel;

namespace {

// One text a user can read, with where it stands.
struct ShownText
{
    QString where; // window class, object name and what kind of text
    QString text;
};

// Every text a user can read on `root` and its children, hidden pages and pop-up menus included.
QList<ShownText> shownTexts(QWidget* root)
{
    QList<ShownText> out;
    const QString window = QString::fromLatin1(root->metaObject()->className()).section(QStringLiteral("::"), -1);
    const auto add = [&](const QObject* o, const char* kind, const QString& text) {
        if (!text.trimmed().isEmpty())
            out.append({window + QLatin1Char('/') + o->objectName() + QLatin1Char(' ') + QLatin1String(kind), text});
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        add(w, "hint", w->toolTip());
        add(w, "title", w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(l, "label", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b, "button", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, "box", g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(e, "placeholder", e->placeholderText());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(t, "tab", t->tabText(i));
                add(t, "tab hint", t->tabToolTip(i));
            }
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                add(c, "item", c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int i = 0; i < v->model()->columnCount(); ++i)
                add(v, "column", v->model()->headerData(i, Qt::Horizontal).toString());
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < tree->columnCount(); ++i)
                add(tree, "column", tree->headerItem()->text(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) {
                add(list, "item", list->item(i)->text());
                add(list, "item hint", list->item(i)->toolTip());
            }
        for (QAction* a : w->actions()) {
            add(a, "command", a->text());
            add(a, "command hint", a->toolTip() == a->text() ? QString() : a->toolTip());
        }
    }
    return out;
}

// Commands a user picks by their words: buttons without a picture, tabs, menu entries and the
// rows of the application menu must never be blank.
QStringList blankCommands(QWidget* root)
{
    QStringList out;
    const QString window = QString::fromLatin1(root->metaObject()->className()).section(QStringLiteral("::"), -1);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // Arrows and the tab bars' scroll buttons speak by their pictures; the designer's font
        // button names the font of the object chosen, and none is.
        const auto* tool = qobject_cast<QToolButton*>(b);
        if ((tool && tool->arrowType() != Qt::NoArrow) || qobject_cast<const QTabBar*>(b->parent()) ||
            b->objectName() == QLatin1String("Designer_Font"))
            continue;
        if (b->text().trimmed().isEmpty() && b->icon().isNull() && !b->objectName().isEmpty())
            out << window + QLatin1Char('/') + b->objectName();
    }
    for (QTabWidget* t : root->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i).trimmed().isEmpty())
                out << window + QLatin1Char('/') + t->objectName() + QStringLiteral(" tab %1").arg(i);
    for (QMenu* m : root->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->text().trimmed().isEmpty())
                out << window + QLatin1Char('/') + a->objectName();
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("Label")) && l->text().trimmed().isEmpty() && l->pixmap().isNull())
            out << window + QLatin1Char('/') + l->objectName();
    return out;
}

// Letters a language does not write; empty for the languages that use every Russian letter.
QRegularExpression foreignLetters(int langIndex)
{
    switch (langIndex) {
    case 1:  // English
    case 6:  // Polish
    case 10: // Azerbaijani
        return QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    case 4: // Ukrainian
        return QRegularExpression(QStringLiteral("[ыэъё]"), QRegularExpression::CaseInsensitiveOption);
    case 8: // Bulgarian
        return QRegularExpression(QStringLiteral("[ыэё]"), QRegularExpression::CaseInsensitiveOption);
    case 3: // Belarusian
        return QRegularExpression(QStringLiteral("[ищъ]"), QRegularExpression::CaseInsensitiveOption);
    default:
        return QRegularExpression();
    }
}

// Texts that are rightly the same in every language.
bool sameInEveryLanguage(const ShownText& t)
{
    // The language choice names every language in its own words and in Russian.
    static const QRegularExpression languageChoice(QStringLiteral("/(Label_lang|OfficeComboBox_lang) "));
    // The standard dialogs speak the standard-text set the language chooses (Qt's Russian one
    // where Qt has none of the language's); only their titles are the program's.
    static const QRegularExpression standardDialog(QStringLiteral("^Q(Font|Color)Dialog/\\S* (?!title$)"));
    // Data: the establishment's name in the window title, the composition lines of the dishes.
    static const QRegularExpression data(
        QStringLiteral("^TAForm1/(TAForm1 title|(CheckListBox3|ListBox_MTSost) item)$"));
    return t.where.contains(languageChoice) || t.where.contains(standardDialog) || t.where.contains(data);
}

} // namespace

class TestCaptions : public QObject, protected WindowFixture
{
    Q_OBJECT

    QList<ShownText> m_texts;
    QStringList m_blank;

    void collect(QWidget* root)
    {
        m_texts += shownTexts(root);
        m_blank += blankCommands(root);
    }

private slots:
    void init()
    {
        resetFixture();
        m_texts.clear();
        m_blank.clear();
    }

    void everyPageAndDialog_data()
    {
        QTest::addColumn<int>("langIndex");
        for (const LanguageInfo& info : builtInLanguages())
            QTest::addRow("%s", info.resource) << info.index;
        // Without a table the controls keep the built-in texts.
        QTest::addRow("no table of its own") << 7;
    }
    void everyPageAndDialog()
    {
        QFETCH(int, langIndex);
        auto w = newWindow();
        w->setDialogRunner([this](QDialog& d) {
            collect(&d);
            return int(QDialog::Rejected);
        });
        w->FormCreate();
        w->afterCreate();
        // A catalogue with Latin names, so that every text in Cyrillic comes from the program.
        AppData& d = w->data();
        d.catalogue.editTipList() = sample::catalogue(3, 3, 2, 7);
        for (int t = 0; t < d.catalogue.tipList().size(); ++t) {
            d.catalogue.editTipList()[t].Naim_Tip = QStringLiteral("Type %1").arg(t + 1);
            for (int b = 0; b < d.catalogue.editTipList()[t].Bludi.size(); ++b) {
                d.catalogue.editTipList()[t].Bludi[b].Naim_Bl = QStringLiteral("Dish %1.%2").arg(t + 1).arg(b + 1);
                d.catalogue.editTipList()[t].Bludi[b].Naim_ED = QStringLiteral("g");
            }
        }
        d.cfg.LangIndex = quint8(langIndex);
        w->runApplyLanguage();
        QCOMPARE(w->language().LangError(), 0);
        w->findChild<CataloguePage*>()->refresh();
        w->findChild<RequisitionPage*>()->refresh();
        w->resize(1000, 740);
        QVERIFY(showActive(*w));

        // The application menu and each of its pages.
        for (int item : {MenuHeaderPage, MenuPage, MenuClosingPage, MenuRequisitionPage, MenuSettingsPage, MenuWelcome})
            w->openAppMenu(item);
        clickRow(ctl<QListWidget>(*w, "AppMenu1"), MenuExit); // the restore row
        // The dialogs of the settings: skin, font and colour of a menu slot, list font, designer.
        for (const char* button :
             {"Button_Skin", "Button01", "ColorButton_Font1", "ButtonShrTipBl", "Button_Disin_MenuF"})
            QTest::mouseClick(ctl<QPushButton>(*w, button), Qt::LeftButton);
        w->closeAppMenu();

        // The ribbon pages and the dialogs they open.
        for (int page = 0; page < 4; ++page) {
            w->setActivePage(page);
            QTest::qWait(1);
        }
        w->setActivePage(PageCatalogue);
        clickRow(ctl<QListWidget>(*w, "CheckListBox_B"), 0);
        for (const char* command : {"Dobv_Tip", "Dobv_Blud"})
            ctl<QAction>(*w, command)->trigger();
        w->setActivePage(PageRequisition);
        clickRow(ctl<QListWidget>(*w, "CheckListBox_MT"), 0);
        ctl<QAction>(*w, "Dobav_Otdel")->trigger();
        QTest::mouseClick(ctl<QToolButton>(*w, "QuickButton2"), Qt::LeftButton); // the help
        {
            TAForm9 order(w->shell(), w->requisitionState(), w.get());
            collect(&order);
        }
        {
            ExchangePlan plan;
            plan.badRows.append(ExchangeBadRow{});
            CatalogueImportDialog import(w->shell(), plan, w.get());
            collect(&import);
        }
        collect(w.get());

        QStringList seen;
        for (const ShownText& t : std::as_const(m_texts))
            seen << t.where;
        for (const char* dialog : {"TAForm4", "TAForm5", "TAForm9", "SkinDialog", "HelpWindow", "BackupDialog",
                                   "ReportDesigner", "CatalogueImportDialog"})
            QVERIFY2(seen.filter(QRegularExpression(QStringLiteral("^%1/").arg(QLatin1String(dialog)))).size() > 0,
                     dialog);

        // Without a table the dialogs take their texts from the language file alone; the main
        // window keeps the built-in ones.
        if (!languageInfo(langIndex))
            m_blank = m_blank.filter(QRegularExpression(QStringLiteral("^TAForm1/")));
        QVERIFY2(m_blank.isEmpty(), qPrintable(m_blank.join(QLatin1Char('\n'))));
        const QRegularExpression foreign = foreignLetters(langIndex);
        if (foreign.pattern().isEmpty())
            return;
        QStringList leftovers;
        for (const ShownText& t : std::as_const(m_texts))
            if (t.text.contains(foreign) && !sameInEveryLanguage(t))
                leftovers << t.where + QStringLiteral(": ") + t.text;
        leftovers.removeDuplicates();
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
