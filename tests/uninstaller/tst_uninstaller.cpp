/*
 * Tests the uninstaller against a home folder of its own, with no files outside the temporary
 * directory touched. Home points HOME and the XDG variables into a temporary folder and lays out
 * what an installer leaves: a launcher folder, a desktop launcher and an INI store holding the
 * uninstall key among other sections. ScriptedPlatform keeps the real Linux layer but answers the
 * yes/no box from a queue and records each box shown. Tests compare snapshots of the whole tree,
 * or check single paths, after runUninstaller. The last test runs the real install step through
 * CMake and expects the uninstaller to undo exactly what it made.
 */
#include "uninstaller/linuxplatform.h"
#include "uninstaller/uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>

using namespace uninstaller;

namespace {

// The same key is written as an INI section name in the store file, backslashes included.
const QString kKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pavrel 2.10");
const QStringList kLaunchers = {QStringLiteral("Pavrel 2.10.desktop"), QStringLiteral("Uninstall_Pavrel 2.10.desktop"),
                                QStringLiteral("Help Pavrel 2.10.desktop")};

// The real freedesktop layer with only the box scripted.
class ScriptedPlatform final : public LinuxPlatform
{
public:
    // Each box consumes one queued answer in order.
    QQueue<bool> answers; // empty: No
    QStringList boxes;

    bool askYesNo(const QString& caption, const QString& text) override
    {
        // Records caption and text joined by '|', so tests can compare the exact boxes shown.
        boxes.append(caption + QLatin1Char('|') + text);
        return !answers.isEmpty() && answers.dequeue();
    }
};

// Creates the parent folders first; the default content is a minimal desktop entry. As a void
// helper, a failed open returns early through QVERIFY.
void writeFile(const QString& path, const QByteArray& content = "[Desktop Entry]\nType=Application\n")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

// A home folder of its own, with the XDG variables pointing into it; restored afterwards.
class Home
{
public:
    // Saves each variable's current value before overwriting it, so the destructor can put it
    // back.
    Home()
    {
        QVERIFY(tmp.isValid());
        root = tmp.path();
        home = root + QStringLiteral("/home");
        QDir().mkpath(home);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        programs = home + QStringLiteral("/.local/share/applications");
        desktop = home + QStringLiteral("/Desktop");
        // The INI store the platform reads user values from; installStepLeavesWhatIsRemoved reads
        // the install step's Nazva_Papki back through the platform.
        store = home + QStringLiteral("/.config/pavrel-registry.ini");
        QDir().mkpath(programs);
        QDir().mkpath(desktop);
    }
    ~Home()
    {
        // A null saved value means the variable was unset, so it is unset again rather than set to
        // empty.
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // What an installer leaves: the folder with its launchers, the desktop launcher and the entry,
    // next to things of other programs that must survive.
    void install(const QString& folderValue = QStringLiteral("Pavrel 2.10"))
    {
        // The launchers go under the folder named by folderValue, which is also written as
        // Nazva_Papki, so the uninstaller can find them through the store.
        for (const QString& name : kLaunchers)
            writeFile(programs + QLatin1Char('/') + folderValue + QLatin1Char('/') + name);
        writeFile(desktop + QStringLiteral("/Pavrel 2.10.desktop"));
        writeFile(programs + QStringLiteral("/other.desktop"));
        writeFile(desktop + QStringLiteral("/other.desktop"));
        // The store holds an unrelated section, the key with Nazva_Papki, a Sub section below the
        // key and a Tail section; after removal only Other and Tail remain, as
        // yesRemovesEverything expects.
        writeFile(store, "[Software\\Other]\nName=kept\n\n[" + kKey.toUtf8() + "]\nNazva_Papki=" +
                             folderValue.toUtf8() + "\n[" + kKey.toUtf8() + "\\Sub]\nx=1\n[Tail]\ny=2\n");
    }

    // Every file and folder below the temporary root, with the files' contents.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> out;
        // Hidden is needed to include .local and .config; keys are paths relative to root, and
        // folders or unreadable files map to "<dir>".
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out.insert(path.mid(root.size()),
                       it.fileInfo().isDir() || !f.open(QIODevice::ReadOnly) ? QByteArray("<dir>") : f.readAll());
        }
        return out;
    }

    QByteArray storeText() const
    {
        QFile f(store);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the paths, so it exists when the constructor body runs, and it is removed
    // after the destructor body has restored the environment.
    QTemporaryDir tmp;
    QString root, home, programs, desktop, store;
    QList<std::pair<const char*, QByteArray>> saved;
};

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

class TestUninstaller : public QObject
{
    Q_OBJECT

private slots:
    void noChangesNothing();
    void yesRemovesEverything_data();
    void yesRemovesEverything();
    void missingValueUsesProgramsFolder_data();
    void missingValueUsesProgramsFolder();
    void secondRunIsQuiet();
    void folderValueCannotEscape_data();
    void folderValueCannotEscape();
    void installStepLeavesWhatIsRemoved();
};

void TestUninstaller::noChangesNothing()
{
    Home h;
    h.install();
    const auto before = h.snapshot();

    ScriptedPlatform platform;
    platform.answers.enqueue(false);
    runUninstaller(platform);

    // The caption ends in a space and the question is followed by 17 spaces; the box text must
    // match exactly.
    QCOMPARE(platform.boxes,
             QStringList{QStringLiteral("Внимание |Удалить Pavrel 2.10?") + QString(17, QLatin1Char(' '))});
    // Answering No leaves every file and folder with the same content.
    QCOMPARE(h.snapshot(), before);
}

void TestUninstaller::yesRemovesEverything_data()
{
    QTest::addColumn<QByteArray>("userDirs"); // user-dirs.dirs; empty: none
    QTest::addColumn<QString>("desktopName");
    QTest::addColumn<bool>("userFileInFolder");

    QTest::newRow("default desktop") << QByteArray() << QStringLiteral("Desktop") << false;
    QTest::newRow("desktop from user-dirs")
        << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n") << QStringLiteral("Рабочий стол") << false;
    QTest::newRow("desktop with trailing slash")
        << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Tisch/\"\n") << QStringLiteral("Tisch") << false;
    QTest::newRow("folder not empty") << QByteArray() << QStringLiteral("Desktop") << true;
}

void TestUninstaller::yesRemovesEverything()
{
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, desktopName);
    QFETCH(bool, userFileInFolder);

    Home h;
    // A user-dirs.dirs entry moves the desktop, so h.desktop is changed before install places the
    // launcher there.
    if (!userDirs.isEmpty()) {
        writeFile(h.home + QStringLiteral("/.config/user-dirs.dirs"), userDirs);
        // The trailing-slash row still expects the folder named Tisch.
        h.desktop = h.home + QLatin1Char('/') + desktopName;
    }
    h.install();
    const QString folder = h.programs + QStringLiteral("/Pavrel 2.10");
    if (userFileInFolder)
        writeFile(folder + QStringLiteral("/notes.txt"), "mine");

    ScriptedPlatform platform;
    platform.answers.enqueue(true);
    runUninstaller(platform);

    for (const QString& name : kLaunchers)
        QVERIFY2(!exists(folder + QLatin1Char('/') + name), qPrintable(name));
    QCOMPARE(exists(folder), userFileInFolder); // only an empty folder is removed
    QVERIFY(!exists(h.desktop + QStringLiteral("/Pavrel 2.10.desktop")));
    // Traced from install: the key section and its Sub section are gone, the Other and Tail
    // sections stay byte for byte.
    QCOMPARE(h.storeText(), QByteArray("[Software\\Other]\nName=kept\n\n[Tail]\ny=2\n"));
    QVERIFY(exists(h.programs + QStringLiteral("/other.desktop")));
    QVERIFY(exists(h.desktop + QStringLiteral("/other.desktop")));
}

void TestUninstaller::missingValueUsesProgramsFolder_data()
{
    QTest::addColumn<QByteArray>("store"); // empty: no store file at all
    QTest::addColumn<bool>("otherLauncher");

    const QByteArray key = "[" + kKey.toUtf8() + "]\n";
    QTest::newRow("no store") << QByteArray() << true;
    QTest::newRow("key without the value") << key + "DisplayName=Pavrel\n" << true;
    QTest::newRow("empty value") << key + "Nazva_Papki=\n" << true;
    QTest::newRow("empty value, nothing else in Programs") << key + "Nazva_Papki=\n" << false;
}

void TestUninstaller::missingValueUsesProgramsFolder()
{
    QFETCH(QByteArray, store);
    QFETCH(bool, otherLauncher);

    Home h;
    // The launchers lie directly in the applications folder, where the uninstaller must look when
    // Nazva_Papki is missing or empty.
    for (const QString& name : kLaunchers)
        writeFile(h.programs + QLatin1Char('/') + name);
    if (otherLauncher)
        writeFile(h.programs + QStringLiteral("/other.desktop"));
    if (!store.isEmpty())
        writeFile(h.store, store);

    ScriptedPlatform platform;
    platform.answers.enqueue(true);
    runUninstaller(platform);

    for (const QString& name : kLaunchers)
        QVERIFY2(!exists(h.programs + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(exists(h.programs)); // the Programs folder itself is never removed
    QCOMPARE(exists(h.programs + QStringLiteral("/other.desktop")), otherLauncher);
    QVERIFY(!exists(h.store)); // the entry was its only content
}

void TestUninstaller::secondRunIsQuiet()
{
    Home h;
    h.install();
    ScriptedPlatform platform;
    // Two Yes answers, one for each run.
    platform.answers << true << true;
    runUninstaller(platform);
    const auto afterFirst = h.snapshot();

    runUninstaller(platform);
    // Two boxes: the second run asks again but shows nothing more.
    QCOMPARE(platform.boxes.size(), 2); // asked again, and nothing else shown
    // The second run changes nothing that the first left behind.
    QCOMPARE(h.snapshot(), afterFirst);
}

void TestUninstaller::folderValueCannotEscape_data()
{
    // The victim holds files with the launchers' names and an empty folder that rmdir would take;
    // "%VICTIM%" stands for its absolute path.
    QTest::addColumn<QString>("value");

    // Each value tries to lead out of the applications folder into victim.
    QTest::newRow("parent folders") << QStringLiteral("../../../../victim");
    QTest::newRow("parent folders to an empty folder") << QStringLiteral("../../../../victim/empty");
    QTest::newRow("parent folders after a name") << QStringLiteral("Pavrel 2.10/../../../../../victim/empty");
    QTest::newRow("backslashes") << QStringLiteral("..\\..\\..\\..\\victim");
    QTest::newRow("absolute path") << QStringLiteral("%VICTIM%");
    QTest::newRow("absolute path to an empty folder") << QStringLiteral("%VICTIM%/empty");
    QTest::newRow("link out of the folder") << QStringLiteral("link");
    QTest::newRow("link to an empty folder") << QStringLiteral("link/empty");
}

void TestUninstaller::folderValueCannotEscape()
{
    QFETCH(QString, value);

    Home h;
    const QString victim = h.root + QStringLiteral("/victim");
    QDir().mkpath(victim + QStringLiteral("/empty"));
    for (const QString& name : kLaunchers)
        writeFile(victim + QLatin1Char('/') + name);
    // A symlink in the applications folder pointing to victim, used by the link rows.
    QVERIFY(QFile::link(victim, h.programs + QStringLiteral("/link")));
    // Only the absolute-path rows contain the placeholder.
    value.replace(QStringLiteral("%VICTIM%"), victim);
    writeFile(h.store, "[" + kKey.toUtf8() + "]\nNazva_Papki=" + value.toUtf8() + "\n");
    writeFile(h.desktop + QStringLiteral("/Pavrel 2.10.desktop"));
    const QStringList victimBefore = QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Three launcher files plus the empty folder.
    QCOMPARE(victimBefore.size(), 4);

    ScriptedPlatform platform;
    platform.answers.enqueue(true);
    runUninstaller(platform);

    // No entry of victim may be removed, whatever the folder value.
    QCOMPARE(QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), victimBefore);
    // The rest of the removal still happens.
    QVERIFY(!exists(h.desktop + QStringLiteral("/Pavrel 2.10.desktop")));
    QVERIFY(!exists(h.store));
}

void TestUninstaller::installStepLeavesWhatIsRemoved()
{
    Home h;
    writeFile(h.home + QStringLiteral("/.config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n");
    h.desktop = h.home + QStringLiteral("/Рабочий стол");
    QDir().mkpath(h.desktop);
    writeFile(h.store, "[Software\\Other]\nName=kept\n");
    const auto before = h.snapshot();

    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    // The child inherits HOME and the XDG variables that Home set, so the install step writes into
    // the temporary home.
    cmake.start(QStringLiteral(PAVREL_CMAKE_COMMAND), {QStringLiteral("-DPAVREL_BINDIR=/opt/pavrel/bin"),
                                                       QStringLiteral("-P"), QStringLiteral(PAVREL_INSTALL_ENTRY)});
    QVERIFY(cmake.waitForFinished(60000));
    // Merged channels put any error output into readAll for the failure message.
    QVERIFY2(cmake.exitCode() == 0, cmake.readAll().constData());

    const QString folder = h.programs + QStringLiteral("/Pavrel 2.10");
    for (const QString& name : kLaunchers)
        QVERIFY2(exists(folder + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(exists(h.desktop + QStringLiteral("/Pavrel 2.10.desktop")));
    ScriptedPlatform platform;
    // The platform reads the folder value the install step stored.
    QCOMPARE(platform.readUserString(kKey, QStringLiteral("Nazva_Papki")), QStringLiteral("Pavrel 2.10"));

    platform.answers.enqueue(true);
    runUninstaller(platform);
    // After install and uninstall the tree, including the store's Other section and
    // user-dirs.dirs, matches the state before install.
    QCOMPARE(h.snapshot(), before);
}

// QTEST_GUILESS_MAIN uses a QCoreApplication; the box is answered by ScriptedPlatform, so no
// dialog is shown.
QTEST_GUILESS_MAIN(TestUninstaller)
#include "tst_uninstaller.moc"
