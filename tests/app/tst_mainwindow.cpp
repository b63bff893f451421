// The main window headless: start-up, restart, language choice file, closing, splitters, status bar.

#include "app/apptexts.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "app/widgets.h"
#include "data/datafile.h"
#include "data/datatexts.h"
#include "data/localfilestore.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "lang/uilines.h"
#include "requisitions/samplefolder.h"
#include "support/files.h"
#include "support/fixedclock.h"
#include "support/hostile.h"
#include "support/scriptedui.h"
#include "support/testlines.h"
#include "update/updatecheck.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <atomic>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

// Writes the bytes over any existing file. QVERIFY in a void helper only returns from this helper,
// so a failed open does not stop the calling test. The file closes when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The data file whose reading fails inside its loader, as when memory runs out.
QString g_failingFile;
// Used as a read hook. Only the file whose bare name equals g_failingFile throws std::bad_alloc,
// and any folder part of path is ignored. Every other file passes untouched.
void failReading(const QString& path)
{
    if (QFileInfo(path).fileName() == g_failingFile)
        throw std::bad_alloc();
}

} // namespace

// Each slot drives a TAForm1 built by the fixture's start(). m_ui, a ScriptedUi, records message
// boxes, beeps, welcomes and opened paths instead of showing them. Qt runs init() before each test
// function and before each of its data rows.
class TestMainWindow : public QObject, protected WindowFixture
{
    Q_OBJECT

    QString statusText(TAForm1& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
    // Finds the ribbon by its object name. The text of tab 0 shows which language the window
    // applied, since the tests compare it with the Dishes text.
    QString tabText(TAForm1& w, int i) { return w.findChild<QTabWidget*>(QStringLiteral("Ribbon1"))->tabText(i); }

private slots:
    void init() { resetFixture(); }

    void firstStartInEmptyFolder()
    {
        // The language file goes into the work folder before any data file exists, so the first
        // start reads it. These four bytes select index 1, which the checks below expect.
        writeFile(QDir(m_work->path()).filePath(QStringLiteral("yazik.txt")), QByteArray("\x01\x00\x00\x00", 4));
        auto w = start();
        QVERIFY(QDir(programFile(QStringLiteral("foto"))).exists());
        QVERIFY(QFile::exists(programFile(kMainDataFile)));
        QVERIFY(QFile::exists(programFile(kCurrentFile)));
        // A first start writes the main data file and the current requisition but no history file.
        QVERIFY(!QFile::exists(programFile(kHistoryFile)));
        QCOMPARE(w->data().cfg.LangIndex, quint8(1));
        // A first start leaves a catalogue with a single dish type, whose name is the
        // FirstStartType text of the chosen language.
        QCOMPARE(w->data().catalogue.tipList().size(), 1);
        // A welcome in place of the notice that no data file was found; closed, it leaves the
        // defaults and the first-start type in a working window.
        QVERIFY(m_ui.boxes.isEmpty());
        QCOMPARE(m_ui.welcomes.size(), 1);
        QCOMPARE(m_ui.welcomes[0].start, w->language().UiText(apptext::StartWork));
        QCOMPARE(m_ui.welcomes[0].posts, QStringList(3)); // the built-in posts are Russian words
        QCOMPARE(w->data().cfg.EstName, QStringLiteral("Бар \"Небо\""));
        QCOMPARE(w->data().catalogue.editTipList()[0].Naim_Tip, w->language().UiText(datatext::FirstStartType));
        // This is the first-start geometry: 1000 by 740 at x 0, y 30.
        QCOMPARE(w->geometry(), QRect(0, 30, 1000, 740));
        // Defaults written at first start leave nothing unsaved, so closing right away would ask
        // no question.
        QVERIFY(!w->data().saveState.isModified());
        // English texts everywhere.
        QVERIFY(!tabText(*w, 0).contains(QStringLiteral("Блюда")));
        QCOMPARE(tabText(*w, 0).trimmed(), w->language().UiText(apptext::Dishes));
    }

    // The welcome's answers are what the documents print from then on, and the catalogue it
    // offers is the sample's; they are saved with the first start.
    void welcomeAnswered_data()
    {
        // Each row runs the whole test once. sample chooses whether the welcome asks for the
        // sample catalogue.
        QTest::addColumn<bool>("sample");
        QTest::newRow("empty catalogue") << false;
        QTest::newRow("sample catalogue") << true;
    }
    void welcomeAnswered()
    {
        QFETCH(bool, sample);
        // The answer is queued before start(), so the welcome shown during start-up takes it
        // instead of waiting. Post and name slots left empty stay empty in the settings.
        FirstStartForm answer;
        answer.estName = QStringLiteral("  Кафе 'Восход' ");
        answer.company = QStringLiteral("ИП Ким");
        answer.posts = {QStringLiteral("Директор"), QStringLiteral("Шеф-повар"), QString()};
        answer.names = {QStringLiteral("Ким В. Н."), QStringLiteral("Ли А. А."), QString()};
        answer.composedBy = QStringLiteral("Пак Е. С.");
        answer.sample = sample;
        m_ui.welcomeAnswers.enqueue(answer);
        {
            // The inner scope destroys the first window before the second start. The title already
            // shows the cleaned name: "  Кафе 'Восход' " becomes "Кафе Восход", with the outer
            // spaces and the quotes removed.
            auto w = start();
            QVERIFY(m_ui.boxes.isEmpty());
            QCOMPARE(m_ui.welcomes.size(), 1);
            QCOMPARE(w->windowTitle(), QStringLiteral(" Pavrel 2.10 - Кафе Восход"));
        }
        // Clearing the recorder lets the second start's checks see only what that start showed.
        m_ui.clear();
        auto again = start();
        QVERIFY(m_ui.welcomes.isEmpty()); // a data file now exists
        const Settings& cfg = again->data().cfg;
        QCOMPARE(cfg.EstName, QStringLiteral("Кафе Восход"));
        QCOMPARE(cfg.EstCompany, QStringLiteral("ИП Ким"));
        QCOMPARE(
            (QStringList{cfg.SignPost1, cfg.SignName1, cfg.SignPost2, cfg.SignName2, cfg.SignPost3, cfg.SignName3}),
            (QStringList{QStringLiteral("Директор"), QStringLiteral("Ким В. Н."), QStringLiteral("Шеф-повар"),
                         QStringLiteral("Ли А. А."), QString(), QString()}));
        QCOMPARE(cfg.ComposedByName, QStringLiteral("Пак Е. С."));
        const QList<AListTip>& types = again->data().catalogue.tipList();
        // With the sample chosen, the dish types and the units both match the sample data in
        // count, and the first type is the sample's first and holds dishes. Without it, one empty
        // type remains, as at an unanswered first start.
        if (sample) {
            QCOMPARE(types.size(), sampleCatalogue().size());
            QCOMPARE(types.first().Naim_Tip, sampleCatalogue().first().Naim_Tip);
            QVERIFY(!types.first().Bludi.isEmpty());
            QCOMPARE(again->data().catalogue.edIzmList().size(), sampleUnits().size());
        } else {
            QCOMPARE(types.size(), 1);
            QVERIFY(types.first().Bludi.isEmpty());
        }
    }

    // A data file that is there but too short to hold data is damage, not a first start.
    void shortDataFileIsNoFirstStart()
    {
        // The 99 bytes of 'x' make a file that exists, so start-up treats it as a failed read. It
        // shows only the CannotOpenDataFile notice and never the welcome.
        writeFile(programFile(kMainDataFile), QByteArray(99, 'x'));
        auto w = start();
        QVERIFY(m_ui.welcomes.isEmpty());
        QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(datatext::CannotOpenDataFile)});
    }

    void restartRestoresMeasures()
    {
        {
            // Geometry and active page are changed after start and saved explicitly before the
            // window is destroyed, so the second start can restore both.
            auto w = start();
            w->setGeometry(40, 50, 1100, 780);
            w->setActivePage(PageHistory);
            w->saveAll();
        }
        m_ui.clear();
        auto again = start();
        QVERIFY(m_ui.boxes.isEmpty());
        QCOMPARE(again->geometry(), QRect(40, 50, 1100, 780));
        QCOMPARE(again->activePage(), int(PageHistory));
        // No language file was written here, so the texts stay Russian.
        QCOMPARE(tabText(*again, 0).trimmed(), QStringLiteral("Блюда"));
    }

    void yazikFile_data()
    {
        // Rows pair the bytes of yazik.txt with the language index expected after start. Rows
        // "16", "negative" and "empty" all fall back to 0, a single byte 2 gives 2, and row "1"
        // gives 1.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("language");
        QTest::newRow("16") << QByteArray("\x10\x00\x00\x00", 4) << 0;
        QTest::newRow("negative") << QByteArray("\xff\xff\xff\xff", 4) << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("one byte 2") << QByteArray("\x02", 1) << 2;
        QTest::newRow("1") << QByteArray("\x01\x00\x00\x00", 4) << 1;
    }
    void yazikFile()
    {
        QFETCH(QByteArray, content);
        {
            auto w = start(); // a first start without the file: Russian
            QCOMPARE(w->data().cfg.LangIndex, quint8(0));
        }
        // At a later start the file overrides the stored language.
        writeFile(QDir(m_work->path()).filePath(QStringLiteral("yazik.txt")), content);
        auto w = start();
        // QTEST compares with the "language" column of the current row.
        QTEST(int(w->data().cfg.LangIndex), "language");
    }

    void closingAsksAboutChanges_data()
    {
        // answer is the reply queued for the save question. closes is whether the close event
        // stays accepted. written is whether the data file's bytes differ afterwards. Yes writes
        // and closes, No closes without writing, and Cancel keeps the window open and writes
        // nothing.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << int(Answer::Yes) << true << true;
        QTest::newRow("no") << int(Answer::No) << true << false;
        QTest::newRow("cancel") << int(Answer::Cancel) << false << false;
    }
    void closingAsksAboutChanges()
    {
        QFETCH(int, answer);
        auto w = start();
        // A snapshot of the file's bytes, to tell afterwards whether the answer caused a save.
        const QByteArray before = readAll(programFile(kMainDataFile));
        w->data().cfg.EstName = QStringLiteral("Кафе у моря");
        // Changing the field alone does not mark anything; SetModified marks the data so the close
        // event asks.
        w->data().SetModified();
        // Cleared after the change, so boxes and beeps hold only what closing produced.
        m_ui.clear();
        m_ui.answers.enqueue(Answer(answer));
        QCloseEvent event;
        // Sending a close event directly runs the window's close handling without a shown window.
        // Whether the event ends up accepted is the window's decision.
        QApplication::sendEvent(w.get(), &event);
        QTEST(event.isAccepted(), "closes");
        QCOMPARE(m_ui.boxes.size(), 1);
        // One box with three buttons, and a warning sound as the first cue.
        QCOMPARE(m_ui.boxes[0].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(m_ui.boxes[0].text.trimmed(), w->language().UiText(apptext::SaveBeforeClosing));
        QCOMPARE(m_ui.beeps.first(), Cue::Warning);
        QFETCH(bool, written);
        QCOMPARE(readAll(programFile(kMainDataFile)) != before, written);

        // Nothing changed: no question.
        m_ui.clear();
        // With the modified mark cleared, the close is accepted silently, although the change made
        // above was never saved.
        w->data().saveState.setModified(false);
        QCloseEvent quiet;
        QApplication::sendEvent(w.get(), &quiet);
        QVERIFY(quiet.isAccepted());
        QVERIFY(m_ui.boxes.isEmpty());
    }

    void secondInstanceIsRefused()
    {
        // Two recorders keep the refusal message apart from the first, successful acquisition.
        // Both use the same work folder, so they compete for one lock.
        ScriptedUi first, second;
        auto lock = acquireSingleInstance(first, m_work->path());
        QVERIFY(lock);
        QVERIFY(first.boxes.isEmpty());
        QVERIFY(!acquireSingleInstance(second, m_work->path()));
        QCOMPARE(second.boxes.size(), 1);
        // The refusal text is padded with 15 spaces on each side and ends in a carriage return.
        QCOMPARE(second.boxes[0].text, QString(15, QLatin1Char(' ')) + QStringLiteral("Программа уже запущена") +
                                           QString(15, QLatin1Char(' ')) + QLatin1Char('\r'));
        // Releasing the first lock lets the caller that was refused acquire it on its next try.
        lock.reset();
        QVERIFY(acquireSingleInstance(second, m_work->path()));
    }

    void crashedCopyDoesNotBlock()
    {
        // The lock a copy leaves when it dies: its process id no longer runs.
        QDir dir(m_work->path());
        // The lock file written by hand holds a process id, the program marker and this host's
        // name, one per line.
        const QString name = dir.filePath(QStringLiteral("pavrel210k7q3m9x2w8v5n1j4h6.lock"));
        // The loop climbs from this starting id until no /proc entry exists for it, so on systems
        // with /proc the id names no running process.
        qint64 deadPid = 4194000;
        while (QFile::exists(QStringLiteral("/proc/%1").arg(deadPid)))
            ++deadPid;
        writeFile(name, QByteArray::number(deadPid) + "\nPavrel210\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        ScriptedUi ui;
        // A lock whose process is gone on this host is taken over with no message.
        QVERIFY(acquireSingleInstance(ui, m_work->path()));
        QVERIFY(ui.boxes.isEmpty());
    }

    void splitterLimits()
    {
        // The window must be shown and exposed so the splitters have real sizes; the requisition
        // page holds all three.
        auto w = start();
        w->closeAppMenu();
        w->resize(1400, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->setActivePage(PageRequisition);
        auto* mt1 = w->findChild<LimitedSplitter*>(QStringLiteral("SplitterEx_MT1"));
        auto* mt2 = w->findChild<LimitedSplitter*>(QStringLiteral("SplitterEx_MT2"));
        auto* b = w->findChild<LimitedSplitter*>(QStringLiteral("SplitterEx_B"));
        // total1 keeps the two panes' combined size, so setSizes only moves the handle.
        const int total1 = mt1->sizes().value(0) + mt1->sizes().value(1);
        mt1->setSizes({450, total1 - 450});
        // splitterReleased applies the limits as a user's release would. 450 for the first pane
        // comes down to 400, splitter B follows to 400, and the handles of mt1 stay disabled until
        // the next status-line refresh.
        w->splitterReleased(mt1);
        QCOMPARE(mt1->sizes().value(0), 400);
        QCOMPARE(b->sizes().value(0), 400);
        QVERIFY(!mt1->handlesEnabled());

        const int total2 = mt2->sizes().value(0) + mt2->sizes().value(1);
        // Below the lower limit, 250 is raised to 300.
        mt2->setSizes({250, total2 - 250});
        w->splitterReleased(mt2);
        QCOMPARE(mt2->sizes().value(0), 300);
        // The status panels follow the lists of the requisition page.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->width(), 406);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel3"))->width(), 306);

        // The limits hold in both directions: 100 for the first pane is raised to 130.
        mt1->setSizes({100, total1 - 100});
        w->splitterReleased(mt1);
        QCOMPARE(mt1->sizes().value(0), 130);

        w->RefreshStatusLine(); // the once-a-second refresh lets them move again
        QVERIFY(mt1->handlesEnabled());
        QVERIFY(mt2->handlesEnabled());
    }

    void statusBarTexts()
    {
        auto w = start();
        // The date panel reads the fixture's fixed clock, so its text is known. Day and month come
        // out in Russian because no language file is written.
        QVERIFY(statusText(*w, "StatusPanel2")
                    .startsWith(QStringLiteral(" Сегодня  понедельник  14 декабря 2026 года  10:30")));
        // The third panel joins the InfoAddress text, a colon and the address.
        QCOMPARE(statusText(*w, "StatusPanel3"),
                 w->language().UiText(apptext::InfoAddress) + QStringLiteral(": www.brisol.example"));
        w->setActivePage(PagePrint);
        // The first panel describes the active page. The print page has a fixed text, while the
        // catalogue page gives the position among the dish types, ending in " из 1" with the
        // single type of a first start.
        QCOMPARE(statusText(*w, "StatusPanel1"), QStringLiteral("Выбор меню"));
        w->setActivePage(PageCatalogue);
        QVERIFY(statusText(*w, "StatusPanel1").startsWith(QStringLiteral("Тип блюда ")));
        QVERIFY(statusText(*w, "StatusPanel1").endsWith(QStringLiteral(" из 1")));
    }

    void updateTimerArming_data()
    {
        // Rows set the stored CheckUpdates flag and the day of the month the next start sees. The
        // timer is armed when the flag is on, and with the flag off only on the first of the
        // month.
        QTest::addColumn<bool>("checkUpdates");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("armed");
        QTest::newRow("on") << true << 14 << true;
        QTest::newRow("off") << false << 14 << false;
        QTest::newRow("off, first of the month") << false << 1 << true;
    }
    void updateTimerArming()
    {
        QFETCH(bool, checkUpdates);
        QFETCH(int, day);
        {
            // The first window saves the flag, and the second start reads it back.
            auto w = start();
            w->data().cfg.CheckUpdates = checkUpdates;
            w->saveAll();
        }
        // The clock moves before the second start, which decides the arming from it.
        m_clock.at = QDateTime(QDate(2026, 12, day), QTime(9, 0));
        auto w = start();
        QTEST(w->updateCheck().TimerObnovlen.isActive(), "armed");
        // Closing the window stops the timer in every row.
        QCloseEvent event;
        QApplication::sendEvent(w.get(), &event);
        QVERIFY(!w->updateCheck().TimerObnovlen.isActive());
    }

    void ribbonDoubleClickAndQuickButtons()
    {
        auto w = start();
        w->setGeometry(100, 100, 900, 600);
        // Two double-clicks on the ribbon bring the window to 860 by 720 at 10, 30, whatever
        // geometry it had before.
        w->ribbonDoubleClicked();
        w->ribbonDoubleClicked();
        QCOMPARE(w->geometry(), QRect(10, 30, 860, 720));

        m_ui.clear();
        w->closeAppMenu();
        QVERIFY(!w->appMenuShown());
        // Button 1 opens the application menu. Buttons 2, 3 and 4 open the help file, a web page
        // and a mail link through the desktop, recorded in that order, and each of the four
        // presses beeps once.
        w->quickButton(1);
        QVERIFY(w->appMenuShown());
        // An empty file with the help file's name in the work folder is enough for button 2 to
        // open it.
        QFile help(QDir(m_work->path()).filePath(QStringLiteral("Pavrel_help10.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        w->quickButton(2);
        w->quickButton(3);
        w->quickButton(4);
        QCOMPARE(m_ui.opened.size(), 3);
        QVERIFY(m_ui.opened[0].endsWith(QStringLiteral("Pavrel_help10.chm")));
        QVERIFY(m_ui.opened[1].endsWith(QStringLiteral("/14120-programma-pavrel-2-10-menyu-trebovanie.html")));
        QVERIFY(m_ui.opened[2].startsWith(QStringLiteral("mailto:")));
        QCOMPARE(m_ui.beeps.size(), 4);

        QVERIFY(m_ui.boxes.isEmpty());
        // A welcome label leads to the requisition page.
        w->findChild<QAbstractButton*>(QStringLiteral("ButtonLabel_Priv1"))->click();
        QVERIFY(!w->appMenuShown());
        QCOMPARE(w->activePage(), int(PageRequisition));
    }

    // The help button without a usable help file: a notice says why, then the short help of our
    // own opens, in the language of the texts, with the page names the ribbon shows.
    void helpWithoutHelpFile_data()
    {
        // The columns are: whether a help file is present, whether the desktop can open it, the
        // language index applied before the click, the UiText line of the reason notice (-1 when
        // none is expected), and a phrase of the quick help in that language.
        QTest::addColumn<bool>("filePresent");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("langIndex");
        QTest::addColumn<int>("reasonLine");
        QTest::addColumn<QString>("marker");

        QTest::newRow("present, opens") << true << true << 0 << -1 << QString();
        QTest::newRow("missing, Russian")
            << false << true << 0 << int(lines::HelpFileMissing) << QStringLiteral("краткая справка");
        QTest::newRow("missing, English")
            << false << true << 1 << int(lines::HelpFileMissing) << QStringLiteral("quick help");
        QTest::newRow("missing, Kazakh") << false << true << 9 << int(lines::HelpFileMissing)
                                         << QStringLiteral("қысқаша анықтама");
        QTest::newRow("missing, Uzbek") << false << true << 2 << int(lines::HelpFileMissing)
                                        << QStringLiteral("қисқача маълумотнома");
        // Here the file is present but nothing opens it. The open is still attempted, so one path
        // is recorded, and the reason becomes HelpFileUnopened.
        QTest::newRow("no program for it")
            << true << false << 1 << int(lines::HelpFileUnopened) << QStringLiteral("quick help");
    }
    void helpWithoutHelpFile()
    {
        QFETCH(bool, filePresent);
        QFETCH(bool, opens);
        QFETCH(int, langIndex);
        QFETCH(int, reasonLine);
        QFETCH(QString, marker);

        if (filePresent) {
            QFile help(QDir(m_work->path()).filePath(QStringLiteral("Pavrel_help10.chm")));
            QVERIFY(help.open(QIODevice::WriteOnly));
        }
        auto w = start();
        // Setting the index and calling runApplyLanguage switches the texts without a restart.
        w->data().cfg.LangIndex = quint8(langIndex);
        w->runApplyLanguage();
        w->closeAppMenu();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QString title, shown, close;
        int dialogs = 0;
        // The runner takes the place of the help dialog's modal run. It records the title, the
        // plain text and the close button's label, then returns Accepted so the click returns at
        // once.
        w->setDialogRunner([&](QDialog& d) {
            ++dialogs;
            auto& help = dynamic_cast<HelpWindow&>(d);
            title = help.windowTitle();
            shown = help.browser()->toPlainText();
            close = help.findChild<QPushButton*>(QStringLiteral("Button_Close"))->text();
            return int(QDialog::Accepted);
        });
        m_ui.clear();
        // desktopHandler decides whether the scripted desktop succeeds in opening a file.
        m_ui.desktopHandler = opens;
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("QuickButton2")), Qt::LeftButton);

        const Language& lang = w->language();
        QCOMPARE(m_ui.opened.size(), filePresent ? 1 : 0);
        // A help file that opens needs neither a notice nor the quick help.
        if (reasonLine < 0) {
            QVERIFY(m_ui.boxes.isEmpty());
            QCOMPARE(dialogs, 0);
            return;
        }
        // The notice joins the reason, the file name and a carriage return, then 15 spaces and the
        // HelpShownInstead line.
        QCOMPARE(m_ui.shownTexts(), QStringList{lang.UiText(reasonLine) + QStringLiteral(" Pavrel_help10.chm\r") +
                                                QString(15, QLatin1Char(' ')) + lang.UiText(lines::HelpShownInstead)});
        QCOMPARE(dialogs, 1);
        QCOMPARE(title, lang.UiText(lines::HelpTitle));
        QCOMPARE(close, lang.UiText(lines::Close));
        QVERIFY2(shown.contains(marker), qPrintable(shown.left(120)));
        QVERIFY(shown.contains(lang.UiText(testline::kPrint).trimmed())); // "Печать"
        QVERIFY(!shown.contains(QStringLiteral("{{")));
    }

    // A loader that throws: notice 68, defaults, the file untouched through start-up and the
    // first-start save; the user's save keeps it beside the new one and says so.
    void loaderThatThrowsKeepsTheDataFile()
    {
        {
            // A first window saves a data file with a known name in it, so that restored data can
            // be told apart from defaults.
            auto w = start();
            w->data().cfg.EstName = QStringLiteral("Кафе у моря");
            w->saveAll();
        }
        {
            QFile f(programFile(kMainDataFile));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The modification time is set to a fixed moment, so the name of the kept copy is
            // known in advance.
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)), QFileDevice::FileModificationTime));
        }
        const QByteArray before = readAll(programFile(kMainDataFile));
        m_ui.clear();
        // failReading compares g_failingFile with bare file names.
        g_failingFile = kMainDataFile;
        std::atomic<bool> failingStart{true};
        // The read hook throws only while failingStart is true. It is set false right after
        // start(), so the later save reads normally.
        LocalFileStore store(m_program->path(), FileSeams{[&failingStart](const QString& file) {
                                                              if (failingStart)
                                                                  failReading(file);
                                                          },
                                                          {}});
        auto w = start(&store);
        failingStart = false;
        // Start-up and its first-start save leave the damaged file's bytes as they were, while the
        // window runs with defaults.
        QCOMPARE(readAll(programFile(kMainDataFile)), before);
        QVERIFY(m_ui.shownTexts().contains(w->language().UiText(datatext::CannotOpenDataFile)));
        QVERIFY(w->data().cfg.EstName != QStringLiteral("Кафе у моря"));

        m_ui.clear();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // QuickButton0 saves. The old file is kept under a name that carries its modification time
        // as yyyyMMdd-HHmmss, the new data replaces it, and one notice names the copy.
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("QuickButton0")), Qt::LeftButton);
        const QString copy = QStringLiteral("Posl.kdt.damaged-20261201-090507");
        QCOMPARE(readAll(programFile(copy)), before);
        QVERIFY(readAll(programFile(kMainDataFile)) != before);
        QCOMPARE(m_ui.shownTexts(),
                 QStringList{w->language().UiText(datatext::DamagedFileKept) + QStringLiteral(": ") + copy});
    }

    // The block of a new, empty requisition depends on the time of day; it is written at any.
    void firstStartWritesTheRequisitionFile_data()
    {
        QTest::addColumn<QTime>("time");
        // This gives fifteen rows, one every 97 minutes from 00:00 to 22:38, with seconds set to
        // minute % 53. Row 01:37, for example, runs at 1:37:44.
        for (int minute = 0; minute < 24 * 60; minute += 97)
            QTest::addRow("%02d:%02d", minute / 60, minute % 60) << QTime(minute / 60, minute % 60, minute % 53);
    }
    void firstStartWritesTheRequisitionFile()
    {
        QFETCH(QTime, time);
        m_clock.at = QDateTime(QDate(2026, 12, 14), time);
        auto w = start();
        QVERIFY(QFile::exists(programFile(kCurrentFile)));
        // A fresh AppData reads the file that start() wrote. The same creation stamp and no
        // damaged file show that the write and the read agree.
        AppData again;
        again.setProgramDir(m_program->path());
        LoadCurrentRequisition(again);
        QCOMPARE(again.current.curMty().DAT_SOZ, w->data().current.curMty().DAT_SOZ);
        QVERIFY(again.saveState.damagedAtStart().isEmpty());
    }

#ifdef Q_OS_UNIX
    // A setting naming a pipe: skipped as a file that cannot be opened, start-up goes on.
    void pipeNamedBySettingIsSkipped_data()
    {
        // Each row names the setting that will point to a pipe.
        QTest::addColumn<QString>("setting");
        QTest::newRow("welcome picture") << QStringLiteral("WelcomePhotoFile");
        QTest::newRow("language file") << QStringLiteral("LangFile");
        QTest::newRow("report template") << QStringLiteral("MtTemplate");
    }
    void pipeNamedBySettingIsSkipped()
    {
        QFETCH(QString, setting);
        const QString fifo = programFile(QStringLiteral("pipe"));
        // A FIFO with no writer makes a plain open wait, so start-up must skip it rather than read
        // it.
        QVERIFY(hostile::makeFifo(fifo));
        {
            auto w = start();
            Settings& cfg = w->data().cfg;
            // Picks the field named by the row.
            QString& value = setting == QLatin1String("WelcomePhotoFile") ? cfg.WelcomePhotoFile
                             : setting == QLatin1String("LangFile")       ? cfg.LangFile
                                                                          : cfg.MtTemplate;
            value = fifo;
            w->saveAll();
        }
        std::unique_ptr<TAForm1> w;
        // blockedOnFifo runs the start and reports whether it got stuck on the pipe. Afterwards
        // each of the three settings reads empty, including the one that named the pipe.
        QVERIFY(!hostile::blockedOnFifo(fifo, [&] { w = start(); }));
        const Settings& cfg = w->data().cfg;
        QVERIFY(cfg.WelcomePhotoFile.isEmpty());
        QVERIFY(cfg.LangFile.isEmpty());
        QVERIFY(cfg.MtTemplate.isEmpty());
    }
#endif

    // Temporary files of a save killed before its rename go at the next start; nothing else.
    void leftoversOfKilledSavesGoAtStart()
    {
        // Two names carry ".saving-" with a suffix and one ends in ".backup". Only the first two
        // go, and no "*.saving-*" file remains.
        for (const QString& name : {QStringLiteral("Posl.kdt.saving-Xy12Zw"),
                                    QStringLiteral("mtistr.kdt.saving-abcDEF"), QStringLiteral("Posl.kdt.backup")})
            writeFile(programFile(name), "x");
        auto w = start();
        QVERIFY(!QFile::exists(programFile(QStringLiteral("Posl.kdt.saving-Xy12Zw"))));
        QVERIFY(!QFile::exists(programFile(QStringLiteral("mtistr.kdt.saving-abcDEF"))));
        QVERIFY(QFile::exists(programFile(QStringLiteral("Posl.kdt.backup"))));
        QCOMPARE(QDir(m_program->path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files), QStringList());
    }

    // One copy per user: the lock lives in the user's runtime folder, or carries the user in
    // its name in the temp folder.
    void instanceLockIsPerUser()
    {
        // The variable's value and whether it was set are saved first, so they can be restored at
        // the end.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // With XDG_RUNTIME_DIR set, the lock path lies directly in that folder.
        const QString inRuntime = singleInstanceLockPath();
        QCOMPARE(QFileInfo(inRuntime).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
        {
            ScriptedUi ui;
            // The lock is held only within this scope, and while held its file exists in the
            // runtime folder.
            auto lock = acquireSingleInstance(ui);
            QVERIFY(lock);
            QVERIFY(QFile::exists(inRuntime));
        }
        // Without the variable, the lock falls back to the temp folder, and on Unix its name
        // contains the user id.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString inTemp = singleInstanceLockPath();
        QCOMPARE(QFileInfo(inTemp).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
#ifdef Q_OS_UNIX
        QVERIFY(QFileInfo(inTemp).fileName().contains(QString::number(::getuid())));
#endif
        // The variable is put back only if it was set before; otherwise it stays unset.
        if (had)
            qputenv("XDG_RUNTIME_DIR", saved);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
