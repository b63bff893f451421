// "Восстановить из резервной копии" as a user works it: from the application menu, by mouse.

#include "app/backupdialog.h"
#include "app/cataloguepage.h"
#include "app/mainwindow.h"
#include "app/widgets.h"
#include "data/backups.h"
#include "data/reqfiles.h"
#include "data/savealldata.h"
#include "lang/uilines.h"
#include "settings/localsettings.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "windowfixture.h"

#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

using namespace pavrel;

// Drives restore from a backup through the main window as a user would. Each test writes sample
// data files into the fixture's program folder, then starts a window whose dialog runner records
// every dialog's object name and passes the dialog to the lambda in m_inDialog. That lambda runs
// inside the call that opens the dialog, so its clicks all happen before openRestoreFromMenu
// returns. Answers to questions are queued on m_ui before the click that asks them. The texts
// shown, the window's data and the backup folders are checked afterwards; init clears the lambda
// and the recorded names between tests.
class TestRestore : public QObject, private WindowFixture
{
    Q_OBJECT

    std::function<int(QDialog&)> m_inDialog;
    // Object names of the dialogs the window ran, in order, so a test can prove that exactly one
    // BackupDialog was opened.
    QStringList m_dialogNames;

    // When no lambda is set, the runner returns Rejected, so an unexpected dialog closes as
    // cancelled instead of waiting for input. The creation steps run in this order before the
    // window is sized and shown; a window that does not become active only gives a warning, and
    // the test goes on.
    std::unique_ptr<TAForm1> startShown()
    {
        auto w = newWindow();
        w->setDialogRunner([this](QDialog& d) {
            m_dialogNames.append(d.objectName());
            return m_inDialog ? m_inDialog(d) : int(QDialog::Rejected);
        });
        w->FormCreate();
        w->afterCreate();
        w->closeAppMenu();
        w->resize(1000, 740);
        if (!showActive(*w))
            qWarning("window not active");
        return w;
    }
    // The data files of a folder in use: three types of four dishes, a history of three.
    void writeSample()
    {
        AppData d;
        d.setProgramDir(m_program->path());
        d.cfg.EstName = QStringLiteral("Кафе \"Старое\"");
        d.cfg.ShowWelcomePage = false;
        // Three types of four dishes make 3 × 4 = 12 dishes, the count the restore question
        // reports later.
        d.catalogue.editTipList() = sample::catalogue(3, 4, 1, 11);
        d.history.editMtyList() = sample::history(3, 1, 11);
        // The history is marked both loaded and modified before SaveAllData, and the test later
        // counts three requisitions read back from these files.
        d.history.setHistoryLoaded(true);
        d.history.setHistoryModified(true);
        SaveAllData(d, m_ui, m_texts, SaveContext{});
    }
    static QListWidget* typeList(TAForm1& w) { return w.findChild<CataloguePage*>()->typeList()->list(); }
    static void openRestoreFromMenu(TAForm1& w)
    {
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("AppButton")), Qt::LeftButton);
        auto* menu = w.findChild<QListWidget*>(QStringLiteral("AppMenu1"));
        // The item is found by position, so its text is compared before the click; another item
        // below it would move the target.
        QListWidgetItem* item = menu->item(menu->count() - 2); // just above "Выход"
        QCOMPARE(item->text(), QStringLiteral("Восстановить из резервной копии"));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport, not to
        // the list widget.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(item).center());
    }
    // Viewport rectangle of a top-level row, counted from the top of the list.
    static QRect rowRect(QTreeWidget* list, int row) { return list->visualItemRect(list->topLevelItem(row)); }

    FixedTexts m_texts;

private slots:
    // The lambda captures a finished test's locals by reference, so it is dropped here before the
    // next test can run it.
    void init()
    {
        resetFixture();
        m_inDialog = nullptr;
        m_dialogNames.clear();
    }

    // Types deleted and saved; the backup of that save chosen and confirmed by mouse: the
    // catalogue, the settings and the history are those of before, at once, and not modified.
    void restoreByMouse()
    {
        writeSample();
        // An older backup that no reader accepts: listed, but it cannot be chosen.
        const QString broken = QDir(programFile(kBackupsFolder)).filePath(QStringLiteral("2026-11-01_08-00-00"));
        QVERIFY(QDir().mkpath(broken));
        {
            QFile f(QDir(broken).filePath(kMainDataFile));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Four hundred filler bytes as the main data file: the dialog lists the folder but
            // shows it as damaged.
            f.write(QByteArray(400, 'x'));
        }

        auto w = startShown();
        // Polled until the history has been read; counting before that would find no requisitions.
        QTRY_VERIFY(!w->historyPending()); // the history is read after the first frame
        QCOMPARE(w->data().catalogue.tipList().size(), 3);
        QCOMPARE(w->data().history.mtyList().size(), 3);
        // Two of the three types are removed and the name is changed, then SetModified gives the
        // save below something to write.
        w->data().catalogue.editTipList().removeFirst();
        w->data().catalogue.editTipList().removeFirst();
        w->data().cfg.EstName = QStringLiteral("Кафе \"Новое\"");
        w->data().SetModified();
        // The fixture clock moves forward 90 seconds, so the backup made by the save carries a
        // later time.
        m_clock.at = m_clock.at.addSecs(90);
        // The first quick button saves; the backup of the files it replaces holds the 3 types of
        // writeSample, so there are two backups: that one and the damaged one.
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("QuickButton0")), Qt::LeftButton);
        QCOMPARE(listBackups(m_program->path()).size(), 2);
        // Switching to another page and back means the type list is counted after the catalogue
        // page is shown again.
        w->setActivePage(PageHistory);
        w->setActivePage(PageCatalogue);
        QCOMPARE(typeList(*w)->count(), 1);

        // Starts true so that the check fails if the lambda never ran.
        bool restoreWasEnabledOnBroken = true;
        int rows = 0;
        QString typesShown;
        // Runs in place of the modal loop: it shows the dialog itself, clicks through it, and
        // returns whatever result the buttons left on the dialog.
        m_inDialog = [&](QDialog& dialog) {
            auto& d = dynamic_cast<BackupDialog&>(dialog);
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                qWarning("dialog not exposed");
            QTreeWidget* list = d.list();
            auto* restore = dialog.findChild<QPushButton*>(QStringLiteral("Button_Restore"));
            rows = list->topLevelItemCount();
            // Newest first: the backup of the save above, then the damaged one.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 1).center());
            // With the damaged row selected, Restore must be disabled.
            restoreWasEnabledOnBroken = restore->isEnabled();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 0).center());
            // Column 2 holds the type count of a readable backup, or the damage text: "3/Копия
            // повреждена".
            typesShown = list->topLevelItem(0)->text(2) + QLatin1Char('/') + list->topLevelItem(1)->text(2);
            // Queued before the click, so the confirmation that Restore asks for is answered Yes
            // at once.
            m_ui.answers.enqueue(Answer::Yes);
            QTest::mouseClick(restore, Qt::LeftButton);
            return dialog.result();
        };
        // Cleared so that the texts shown can be counted as the question plus the final message
        // only.
        m_ui.clear();
        openRestoreFromMenu(*w);

        QCOMPARE(m_dialogNames, QStringList{QStringLiteral("BackupDialog")});
        QCOMPARE(rows, 2);
        QVERIFY(!restoreWasEnabledOnBroken);
        QCOMPARE(typesShown, QStringLiteral("3/Копия повреждена"));
        // The question shows what the backup holds; the restore is then confirmed.
        QCOMPARE(m_ui.shownTexts().size(), 2);
        const QString question = m_ui.shownTexts().first();
        // 3 types, 3 × 4 = 12 dishes and 3 requisitions, as written by writeSample.
        QVERIFY2(question.contains(QStringLiteral("Тип блюд: 3; Блюда: 12; Меню-Требования: 3")), qPrintable(question));
        QVERIFY(question.endsWith(w->language().UiText(lines::RestoreQuestion)));
        QCOMPARE(m_ui.shownTexts().last(), QStringLiteral("Данные восстановлены из резервной копии"));

        QCOMPARE(w->data().catalogue.tipList().size(), 3);
        QCOMPARE(w->data().history.mtyList().size(), 3);
        QCOMPARE(w->data().cfg.EstName, QStringLiteral("Кафе \"Старое\""));
        // The restored data counts as saved, so nothing is marked modified.
        QVERIFY(!w->data().saveState.isModified());
        QVERIFY(!w->appMenuShown());
        QCOMPARE(w->activePage(), int(PageCatalogue));
        QCOMPARE(typeList(*w)->count(), 3); // shown at once
        QVERIFY(w->windowTitle().contains(QStringLiteral("Старое")));
        // The files replaced are kept too: the newest backup holds the one type left.
        const QList<BackupInfo> after = listBackups(m_program->path());
        // Three backups: the damaged one, the one made by the save, and the one the restore made
        // of the files it replaced.
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.first().types, 1);
    }

    // No is no: nothing changes. The number kept is typed in the dialog and stored at once.
    void declineAndSetTheNumberKept()
    {
        writeSample();
        auto w = startShown();
        // One type is removed and saved, so the single backup holds 3 types while the window holds
        // 2.
        w->data().catalogue.editTipList().removeFirst();
        w->data().SetModified();
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("QuickButton0")), Qt::LeftButton);

        int keptBefore = -1;
        m_inDialog = [&](QDialog& dialog) {
            auto& d = dynamic_cast<BackupDialog&>(dialog);
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                qWarning("dialog not exposed");
            QTreeWidget* list = d.list();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 0).center());
            // Queued before Restore is clicked, so its question is answered No.
            m_ui.answers.enqueue(Answer::No);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button_Restore")), Qt::LeftButton);
            auto* kept = dialog.findChild<QSpinBox*>(QStringLiteral("SpinEdit_BackupsKept"));
            keptBefore = kept->value();
            // Ctrl+A selects the spin box text, so the typed 5 replaces the 20 instead of being
            // added to it.
            QTest::mouseClick(kept, Qt::LeftButton);
            QTest::keyClick(kept, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(kept, QStringLiteral("5"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button_Close")), Qt::LeftButton);
            return dialog.result();
        };
        m_ui.clear();
        openRestoreFromMenu(*w);
        // Only the question: a refused restore shows no success message.
        QCOMPARE(m_ui.shownTexts().size(), 1); // the question only
        QCOMPARE(keptBefore, 20);
        QCOMPARE(w->data().catalogue.tipList().size(), 2);
        // Declining makes no further backup, so only the one from the save remains.
        QCOMPARE(listBackups(m_program->path()).size(), 1);
        // Read from the local settings file on disk, so the new value was written without any Save
        // command.
        QCOMPARE(readLocalSettings(m_program->path()).BackupsKept, 5);
    }
};

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
