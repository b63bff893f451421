// Backups kept by the saves, what they are read to hold, and putting one back.

#include "data/backups.h"
#include "data/datafile.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "data/savealldata.h"
#include "lang/uilines.h"
#include "settings/localsettings.h"
#include "support/failingdevice.h"
#include "support/files.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

using Files = QMap<QString, QByteArray>;

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedUi m_ui;
    FixedTexts m_texts;
    FixedClock m_clock;
    SaveContext m_ctx;

    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    QString backupsDir() const { return path(kBackupsFolder); }
    QStringList backupNames() const
    {
        return QDir(backupsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    AppData freshData() const
    {
        AppData d;
        d.setProgramDir(m_dir->path());
        return d;
    }
    // A save from the requisition page that stores the requisition in the history.
    void save(AppData& d) { QVERIFY(SaveAllData(d, m_ui, m_texts, m_ctx).mainWritten); }
    Files dataFiles(const QString& folder) const
    {
        Files out;
        for (const QString& name : backupFileNames())
            if (QFileInfo(QDir(folder).filePath(name)).isFile())
                out.insert(name, readAll(QDir(folder).filePath(name)));
        return out;
    }
    QString estNameIn(const QString& folder) const
    {
        const ReadResult r = readDataFile(QDir(folder).filePath(kMainDataFile));
        MainContent content;
        if (r.status != ReadStatus::Ok || parseMainBlock(r.block, content) != BlockStatus::Ok)
            return QStringLiteral("<unreadable>");
        return content.cfg.EstName;
    }
    // Three data files holding a catalogue, a requisition and a history of two.
    AppData savedData()
    {
        AppData d = freshData();
        d.cfg.EstName = QStringLiteral("v0");
        d.catalogue.editTipList() = sample::catalogue(3, 4, 2, 5);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 3, 5);
        d.history.editMtyList() = sample::history(2, 2, 5);
        d.history.setHistoryLoaded(true);
        d.history.setHistoryModified(true); // the history file is written with the first save
        save(d);
        return d;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ui.clear();
        m_clock.at = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
        m_ctx = SaveContext{};
        m_ctx.clock = &m_clock;
    }

    // Ten saves keep ten backups; from the 21st on the oldest goes, so the last twenty stay.
    // Within one second the folders are numbered, and "_10" still counts as newer than "_2".
    void keepsTheLastSaves_data()
    {
        QTest::addColumn<int>("secondsApart");
        QTest::newRow("a second apart") << 1;
        QTest::newRow("within one second") << 0;
    }
    void keepsTheLastSaves()
    {
        QFETCH(int, secondsApart);
        AppData d = savedData();
        QVERIFY(!QFileInfo::exists(backupsDir())); // the first save replaced nothing
        for (int i = 1; i <= 21; ++i) {
            m_clock.at = m_clock.at.addSecs(secondsApart);
            d.cfg.EstName = QStringLiteral("v%1").arg(i);
            save(d);
            if (i == 10) {
                QCOMPARE(backupNames().size(), 10);
                QCOMPARE(listBackups(m_dir->path()).size(), 10);
            }
        }
        QCOMPARE(backupNames().size(), 20);
        const QList<BackupInfo> list = listBackups(m_dir->path());
        QCOMPARE(list.size(), 20);
        // Newest first: the backup of the 21st save holds what the 20th wrote; "v0" is gone.
        for (int k = 0; k < 20; ++k)
            QCOMPARE(estNameIn(list.at(k).path), QStringLiteral("v%1").arg(20 - k));
        QVERIFY(m_ui.boxes.isEmpty());
    }

    // One folder per save holds every data file as it was, byte for byte; a save that changes
    // nothing keeps nothing; the setting 0 keeps nothing and leaves older backups alone.
    void oneFolderPerChangingSave()
    {
        AppData d = savedData();
        const Files before = dataFiles(m_dir->path());
        QCOMPARE(before.size(), 3);

        save(d);
        QVERIFY(backupNames().isEmpty());

        // Only the current requisition changes: still all three files kept, once.
        d.current.editCurMty().ZAKAZCIK = QStringLiteral("Иванов");
        d.history.setHistoryModified(true); // the history file is written too, unchanged
        save(d);
        QCOMPARE(backupNames().size(), 1);
        QCOMPARE(dataFiles(QDir(backupsDir()).filePath(backupNames().first())), before);
        QCOMPARE(backupNames().first(), QStringLiteral("2026-12-14_10-30-00"));

        QVERIFY(writeLocalSettings(m_dir->path(), LocalSettings{0}));
        d.cfg.EstName = QStringLiteral("off");
        save(d);
        QCOMPARE(backupNames().size(), 1);
        QVERIFY(writeLocalSettings(m_dir->path(), LocalSettings{1}));
        d.cfg.EstName = QStringLiteral("on again");
        save(d);
        QCOMPARE(backupNames(), QStringList{QStringLiteral("2026-12-14_10-30-00_2")});
        QCOMPARE(estNameIn(QDir(backupsDir()).filePath(backupNames().first())), QStringLiteral("off"));
    }

    // A backup that cannot be made does not stop the save; the user is told.
    void saveGoesOnWithoutBackup()
    {
        AppData d = savedData();
        writeAll(backupsDir(), "a file where the folder belongs");
        d.cfg.EstName = QStringLiteral("new");
        save(d);
        QCOMPARE(estNameIn(m_dir->path()), QStringLiteral("new"));
        QCOMPARE(m_ui.shownTexts(), QStringList{m_texts.UiText(lines::BackupNotKept)});
    }

    void localSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kept");
        QTest::newRow("missing") << QString() << 20;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("five") << QStringLiteral("5") << 5;
        QTest::newRow("negative") << QStringLiteral("-3") << 20;
        QTest::newRow("too many") << QStringLiteral("100000") << 20;
        QTest::newRow("no number") << QStringLiteral("many") << 20;
    }
    void localSettings()
    {
        QFETCH(QString, stored);
        QFETCH(int, kept);
        if (!stored.isNull())
            writeAll(path(kLocalSettingsFile), "[Backups]\nKept=" + stored.toUtf8() + "\n");
        QCOMPARE(readLocalSettings(m_dir->path()).BackupsKept, kept);
        // Written and read back; no temporary file stays behind.
        QVERIFY(writeLocalSettings(m_dir->path(), LocalSettings{7}));
        QCOMPARE(readLocalSettings(m_dir->path()).BackupsKept, 7);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{kLocalSettingsFile});
    }

    // What a backup holds is read with the data files' readers; the files come back exactly,
    // and the files replaced are kept in a backup of their own.
    void restoreBringsBackTheBytes()
    {
        AppData d = savedData();
        const Files old = dataFiles(m_dir->path());
        d.catalogue.editTipList().removeLast();
        d.history.editMtyList().removeFirst();
        d.history.setHistoryModified(true);
        d.cfg.EstName = QStringLiteral("newer");
        save(d);
        const Files newer = dataFiles(m_dir->path());
        QVERIFY(newer != old);

        const QList<BackupInfo> list = listBackups(m_dir->path());
        QCOMPARE(list.size(), 1);
        const BackupInfo& info = list.first();
        QVERIFY(!info.damaged);
        QCOMPARE(info.when, QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        QCOMPARE(info.types, 3);
        QCOMPARE(info.dishes, 12);
        QCOMPARE(info.requisitions, 2);
        QCOMPARE(info.files.size(), 3);
        QCOMPARE(info.files.last().name, kMainDataFile);
        QCOMPARE(info.files.last().size, qint64(old.value(kMainDataFile).size()));

        m_clock.at = m_clock.at.addSecs(60);
        const RestoreResult r = restoreBackup(m_dir->path(), info.path, m_clock.now());
        QCOMPARE(r.status, RestoreStatus::Restored);
        QCOMPARE(dataFiles(m_dir->path()), old);
        QCOMPARE(dataFiles(r.backupOfCurrent), newer);
        QCOMPARE(QFileInfo(r.backupOfCurrent).fileName(), QStringLiteral("2026-12-14_10-31-00"));
        QCOMPARE(listBackups(m_dir->path()).size(), 2);
        QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files).isEmpty());
    }

    // A file the backup does not hold did not exist then: the restore removes it (the backup of
    // the current files keeps it).
    void restoreRemovesAFileTheBackupLacks()
    {
        AppData d = savedData();
        const QString folder = QDir(backupsDir()).filePath(QStringLiteral("2026-12-01_09-00-00"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(path(kMainDataFile), QDir(folder).filePath(kMainDataFile)));
        const QByteArray history = readAll(path(kHistoryFile));

        const RestoreResult r = restoreBackup(m_dir->path(), folder, m_clock.now());
        QCOMPARE(r.status, RestoreStatus::Restored);
        QVERIFY(!QFileInfo::exists(path(kHistoryFile)));
        QVERIFY(!QFileInfo::exists(path(kCurrentFile)));
        QCOMPARE(readAll(QDir(r.backupOfCurrent).filePath(kHistoryFile)), history);
    }

    // A restore that fails half-way leaves every current file as it was, and no temporary file.
    void failedRestoreTouchesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("second file cannot be written") << QStringLiteral("disk full");
        QTest::newRow("last file cannot be replaced") << QStringLiteral("folder in the way");
    }
    void failedRestoreTouchesNothing()
    {
        QFETCH(QString, how);
        AppData d = savedData();
        d.cfg.EstName = QStringLiteral("v1");
        d.current.editCurMty().ZAKAZCIK = QStringLiteral("Петров");
        save(d);
        const QString backup = listBackups(m_dir->path()).first().path;

        int opened = 0;
        SaveDeviceWrapper wrapper;
        if (how == QLatin1String("disk full")) {
            wrapper = [&opened](QFile& temp) -> std::unique_ptr<QIODevice> {
                return ++opened == 2 ? std::make_unique<FailingDevice>(temp, 10) : nullptr;
            };
        } else if (how == QLatin1String("folder in the way")) {
            // The main data file goes in last; a folder with something in it stands in its place.
            QVERIFY(QFile::rename(path(kMainDataFile), path(QStringLiteral("aside"))));
            QVERIFY(QDir().mkpath(path(kMainDataFile) + QStringLiteral("/inside")));
        }
        const Files current = dataFiles(m_dir->path());

        const RestoreResult r = restoreBackup(m_dir->path(), backup, m_clock.now(), wrapper);
        QVERIFY(r.status == RestoreStatus::Failed);
        QCOMPARE(dataFiles(m_dir->path()), current);
        QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files).isEmpty());
    }

    // A damaged backup is listed as such and cannot be put back; nothing changes.
    void damagedBackup_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::newRow("no main data file") << kMainDataFile << QStringLiteral("remove");
        QTest::newRow("main data file cut short") << kMainDataFile << QStringLiteral("truncate");
        QTest::newRow("history's size bit flipped") << kHistoryFile << QStringLiteral("flip");
        QTest::newRow("requisition cut short") << kCurrentFile << QStringLiteral("truncate");
        QTest::newRow("main data file of another version") << kMainDataFile << QStringLiteral("version");
        QTest::newRow("history is a folder") << kHistoryFile << QStringLiteral("folder");
    }
    void damagedBackup()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        AppData d = savedData();
        d.cfg.EstName = QStringLiteral("v1");
        save(d);
        const QString backup = listBackups(m_dir->path()).first().path;
        const QString target = QDir(backup).filePath(file);
        QByteArray bytes = readAll(target);
        if (damage == QLatin1String("remove")) {
            QVERIFY(QFile::remove(target));
        } else if (damage == QLatin1String("truncate")) {
            writeAll(target, bytes.left(bytes.size() / 2));
        } else if (damage == QLatin1String("flip")) {
            bytes[4] = char(bytes.at(4) ^ 0x80); // a stream declaring 2 GB
            writeAll(target, bytes);
        } else if (damage == QLatin1String("version")) {
            QByteArray block = *lzssUncompress(bytes);
            block[6] = 'g'; // "2.10g"
            writeAll(target, lzssPack(block, 4));
        } else {
            QVERIFY(QFile::remove(target));
            QVERIFY(QDir().mkpath(target));
        }
        const Files current = dataFiles(m_dir->path());

        const QList<BackupInfo> list = listBackups(m_dir->path());
        QCOMPARE(list.size(), 1);
        QVERIFY(list.first().damaged);
        QCOMPARE(restoreBackup(m_dir->path(), backup, m_clock.now()).status, RestoreStatus::Damaged);
        QCOMPARE(dataFiles(m_dir->path()), current);
        QCOMPARE(backupNames().size(), 1);
    }

    void filesText()
    {
        BackupInfo info;
        info.files = {{kCurrentFile, 300}, {kHistoryFile, 0}, {kMainDataFile, 12 * 1024 + 410}};
        QCOMPARE(backupFilesText(info, QLatin1Char(','), QStringLiteral("КБ")),
                 QStringLiteral("mt.kdt 0,3 КБ; mtistr.kdt 0,0 КБ; Posl.kdt 12,4 КБ"));
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
