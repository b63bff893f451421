// The main window switched through every built-in language: the control texts are applied to
// the end, the status bar counter reads in the new language and no ribbon caption keeps the old one.

#include "app/cataloguepage.h"
#include "app/flags.h"
#include "app/mainwindow.h"
#include "windowfixture.h"
#include "lang/languages.h"
#include "support/fixedclock.h"
#include "support/scriptedui.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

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
    if (p1 < 0 || p5 < p1) return QString();
    t.replace(p5, 1, QString::number(count));
    t.replace(p1, 1, QString::number(position));
    return t;
}

} // namespace

class TestLanguages : public QObject, protected WindowFixture
{
    Q_OBJECT


    static QString tabText(TAForm1& w, int i)
    {
        return w.findChild<QTabWidget*>(QStringLiteral("Ribbon1"))->tabText(i);
    }
    static QString status(TAForm1& w, const char* name)
    {
        return w.findChild<QLabel*>(QLatin1String(name))->text();
    }

private slots:
    void init()
    {
        resetFixture();
    }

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
        d.TipList.clear();
        for (int i = 0; i < kTypeCount; ++i) {
            AListTip tip;
            tip.Naim_Tip = QStringLiteral("Type %1").arg(i + 1);
            d.TipList.append(tip);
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
        QCOMPARE(w->language().UiText(0), QString::fromUtf16(languageInfo(to)->ownName));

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
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
