// Opening files named from outside: regular files only, never blocking.

#include "common/regularfile.h"
#include "support/hostile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

class TestRegularFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test file lives in the one temporary folder, which is removed with the test object.
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile f(path("file.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        // A link to the regular file must open like the file itself.
        QVERIFY(QFile::link(path("file.txt"), path("link.txt")));
#ifdef Q_OS_UNIX
        // The FIFO, and a link to it, must both be refused without blocking; they exist only on
        // Unix.
        QVERIFY(hostile::makeFifo(path("pipe")));
        QVERIFY(QFile::link(path("pipe"), path("link-to-pipe")));
#endif
    }

    void onlyRegularFilesOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("regular file") << path("file.txt") << true;
        QTest::newRow("link to a file") << path("link.txt") << true;
        QTest::newRow("folder") << path("folder") << false;
        QTest::newRow("missing") << path("missing.txt") << false;
        // An empty name must be refused like a missing file.
        QTest::newRow("empty name") << QString() << false;
#ifdef Q_OS_UNIX
        QTest::newRow("FIFO") << path("pipe") << false;
        QTest::newRow("link to a FIFO") << path("link-to-pipe") << false;
        // A device node is not a regular file even though it can be read.
        QTest::newRow("device") << QStringLiteral("/dev/zero") << false;
#endif
    }
    void onlyRegularFilesOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        // isRegularFile must agree with whether the two opening calls succeed.
        QCOMPARE(isRegularFile(name), opens);
        std::unique_ptr<QFile> file;
        std::optional<QByteArray> bytes;
#ifdef Q_OS_UNIX
        // Both calls run under a watch on the pipe, and the test fails if they block on it; a call
        // that waited for a writer on a FIFO would otherwise hang the test.
        QVERIFY(!hostile::blockedOnFifo(path("pipe"), [&] {
            file = openRegularFile(name);
            bytes = readRegularFile(name);
        }));
#else
        file = openRegularFile(name);
        bytes = readRegularFile(name);
#endif
        // A refused name yields a null file and an empty optional, never an open handle.
        QCOMPARE(bool(file), opens);
        QCOMPARE(bytes.has_value(), opens);
        if (opens) {
            QVERIFY(file->isReadable());
            QCOMPARE(file->readAll(), QByteArray("hello"));
            QCOMPARE(*bytes, QByteArray("hello"));
        }
    }

    void sizeLimit()
    {
        // A limit equal to the file's five bytes still reads it; a limit one byte lower yields no
        // value at all, not a cut-off read.
        QCOMPARE(readRegularFile(path("file.txt"), 5).value_or(QByteArray()), QByteArray("hello"));
        QVERIFY(!readRegularFile(path("file.txt"), 4));
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
