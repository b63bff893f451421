// SaveAllData and the start-up history read as calls on the store they are given.

#include "data/backups.h"
#include "data/historyloader.h"
#include "data/localfilestore.h"
#include "data/savealldata.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

namespace {

// The data files of a folder, with every call noted: its name and the backup it was handed.
class RecordingStore final : public DataStore
{
public:
    // Every call is passed on to a LocalFileStore rooted at this folder, so whatever the store
    // writes lands here, apart from the program folder set on the AppData under test.
    explicit RecordingStore(const QString& folder) : m_files(folder) {}

    // Mutable so the const reads (readMain, loadCurrent, hasHistory, readHistory, beginSave) can
    // record too; each override appends its own name, giving the exact order of calls.
    mutable QStringList calls;
    // Only the three save overrides append here, so its indexes do not line up with calls; its
    // size is the number of saves.
    mutable QList<const SaveBackup*> backups; // of the save calls, in order
    // The raw pointer of the last backup beginSave created, used only for identity comparison; it
    // stays null when beginSave is never called, which the first-start row expects.
    mutable const SaveBackup* begun = nullptr;

    MainFileRead readMain(const Settings& base) const override
    {
        calls << QStringLiteral("readMain");
        return m_files.readMain(base);
    }
    WriteResult saveMain(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) override
    {
        note(QStringLiteral("saveMain"), backup);
        return m_files.saveMain(data, backup, ui, texts);
    }
    void loadCurrent(AppData& data) const override
    {
        calls << QStringLiteral("loadCurrent");
        m_files.loadCurrent(data);
    }
    bool saveCurrent(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) override
    {
        note(QStringLiteral("saveCurrent"), backup);
        return m_files.saveCurrent(data, backup, ui, texts);
    }
    bool hasHistory() const override
    {
        calls << QStringLiteral("hasHistory");
        return m_files.hasHistory();
    }
    HistoryRead readHistory() const override
    {
        calls << QStringLiteral("readHistory");
        return m_files.readHistory();
    }
    WriteResult saveHistory(AppData& data, SaveBackup* backup, UiPort& ui, const TextSource& texts) override
    {
        note(QStringLiteral("saveHistory"), backup);
        return m_files.saveHistory(data, backup, ui, texts);
    }
    std::unique_ptr<SaveBackup> beginSave(const QDateTime& now) const override
    {
        calls << QStringLiteral("beginSave");
        // Ownership goes to the caller; the store keeps just the address so the test can check
        // that every save received this same object.
        auto backup = std::make_unique<SaveBackup>(m_files.folder(), 5, now);
        begun = backup.get();
        return backup;
    }

private:
    // Records a save in both lists at once, so calls and backups stay consistent for the save
    // calls.
    void note(const QString& call, const SaveBackup* backup)
    {
        calls << call;
        backups << backup;
    }
    LocalFileStore m_files;
};

} // namespace

class TestDataStore : public QObject
{
    Q_OBJECT

    ScriptedUi m_ui;
    FixedTexts m_texts;
    FixedClock m_clock;

private slots:
    // A user's save hands one backup to every save call, the numbered requisition's second write
    // included; the save at the end of a first start keeps none. Nothing goes past the store to
    // the folder the data name.
    void saveGoesThroughTheStoreWithOneBackup_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("user's save") << false;
        QTest::newRow("first start") << true;
    }
    void saveGoesThroughTheStoreWithOneBackup()
    {
        QFETCH(bool, firstStart);
        // Two folders: stored is where the store writes, elsewhere is the AppData program folder;
        // elsewhere staying empty at the end shows no write bypassed the store.
        QTemporaryDir stored;
        QTemporaryDir elsewhere;
        RecordingStore store(stored.path());
        AppData d;
        d.setProgramDir(elsewhere.path());
        d.catalogue.editTipList() = sample::catalogue(2, 3, 1, 7);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 7);
        d.current.editCurMty().Izm = true;

        SaveContext ctx;
        ctx.requisitionPageActive = true;
        ctx.firstStart = firstStart;
        ctx.clock = &m_clock;
        ctx.store = &store;
        // The number is taken from NextMtyId (post-increment) before saveCurrent runs, so the
        // current file is written with the same ID the history entry gets; the reload below checks
        // that match.
        ctx.StoreInHistory = [](AppData& data, const SaveCurrentStep& saveCurrent) {
            data.current.editCurMty().ID = data.cfg.NextMtyId++;
            saveCurrent();
            data.history.editMtyList().prepend(data.current.curMty());
        };
        const SaveOutcome out = SaveAllData(d, m_ui, m_texts, ctx);
        QVERIFY(out.historyStepRan);
        QVERIFY(out.mainWritten);

        // Two saveCurrent calls surround readHistory, the second being the one the callback above
        // invokes; a user's save is additionally preceded by beginSave, a first start is not.
        const QStringList saves = {QStringLiteral("saveCurrent"), QStringLiteral("readHistory"),
                                   QStringLiteral("saveCurrent"), QStringLiteral("saveHistory"),
                                   QStringLiteral("saveMain")};
        QCOMPARE(store.calls, firstStart ? saves : QStringList{QStringLiteral("beginSave")} + saves);
        // Four save calls (two saveCurrent, saveHistory, saveMain); readHistory is a read and
        // hands over no backup.
        QCOMPARE(store.backups.size(), 4);
        for (const SaveBackup* backup : std::as_const(store.backups))
            QCOMPARE(backup, firstStart ? nullptr : store.begun);
        // Without this, a user's save with begun still null would pass the loop above as null ==
        // null.
        QVERIFY(firstStart || store.begun);
        QVERIFY(QDir(elsewhere.path()).isEmpty());

        // A fresh AppData reads back only through the store: one history entry, and a current
        // requisition whose ID equals that entry's.
        AppData again;
        again.setProgramDir(stored.path());
        LoadHistory(again, store);
        QCOMPARE(again.history.mtyList().size(), 1);
        store.loadCurrent(again);
        QCOMPARE(again.current.curMty().ID, again.history.mtyList().first().ID);
    }

    // At start the history is read from the loader's store, once it is asked to start.
    void historyLoaderReadsItsStore()
    {
        QTemporaryDir stored;
        RecordingStore store(stored.path());
        AppData saved;
        saved.setProgramDir(stored.path());
        saved.history.editMtyList() = sample::history(3, 2, 5);
        // Seeds the store's folder with three requisitions without a backup; this save is the
        // first entry in calls.
        QCOMPARE(store.saveHistory(saved, nullptr, m_ui, m_texts), WriteResult::Written);

        AppData d;
        // The program folder does not exist, so any history that shows up can only have come from
        // the store.
        d.setProgramDir(QDir::temp().filePath(QStringLiteral("no-such-folder")));
        int loaded = 0;
        HistoryLoader loader(d, store, [&] { ++loaded; });
        // Deferring reads nothing yet; the history list stays empty until start().
        QVERIFY(loader.defer());
        QCOMPARE(d.history.mtyList().size(), 0);
        loader.start();
        // The load may finish later, so QTRY_COMPARE keeps the event loop running until the
        // callback has fired exactly once.
        QTRY_COMPARE(loaded, 1);
        QCOMPARE(d.history.mtyList().size(), 3);
        QVERIFY(d.history.historyLoaded());
        // Loading asks hasHistory before readHistory and writes nothing.
        QCOMPARE(store.calls, (QStringList{QStringLiteral("saveHistory"), QStringLiteral("hasHistory"),
                                           QStringLiteral("readHistory")}));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestDataStore)
#include "tst_datastore.moc"
