/*
 * Runs the pavrel-data tool as a child process on files in a temporary directory and checks its
 * exit codes, its error output and the files it leaves. The tests cover pack and unpack round
 * trips at several levels, refusal of a too-short input, refusal of a truncated stream without
 * touching the output, and command-line errors with their exit codes. init runs before every test
 * function, so each test starts with a new empty directory.
 */
#include "testpaths.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = pavrel::ToolRun;

Run run(const QStringList& args)
{
    // The limit is 30 seconds instead of the 60-second default; a run that times out or crashes
    // has code -1.
    return pavrel::runTool(args, 30000);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // Returns true only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing output compares unequal
    // to any non-empty expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sampleData()
{
    // The 45-character phrase repeated 40 times gives 1800 UTF-16 units. The repetition makes the
    // data compressible, so the packed file must come out smaller.
    const QString text = QStringLiteral("Салат Цезарь с курицей; Борщ; Компот 200 мл; ").repeated(40);
    // The raw UTF-16 bytes are taken in host byte order, 3600 bytes in all.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

class TestPavrelData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void packUnpackRoundTrip_data();
    void packUnpackRoundTrip();
    void packRefusesShortInput();
    void unpackRefusesDamagedStream();
    void usageErrors_data();
    void usageErrors();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const char* name) const { return m_dir->filePath(QLatin1String(name)); }
};

void TestPavrelData::init()
{
    // Replacing the pointer deletes the previous test's directory and creates a new one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPavrelData::packUnpackRoundTrip_data()
{
    QTest::addColumn<QStringList>("levelArgs");
    QTest::addColumn<int>("windowBits");
    // Each row pairs level arguments with the value expected in byte 8 of the packed file; the
    // last row checks the joined --level=0 form.
    QTest::newRow("default level") << QStringList() << 14;
    QTest::newRow("--level 1") << QStringList{QStringLiteral("--level"), QStringLiteral("1")} << 13;
    QTest::newRow("--level=0") << QStringList{QStringLiteral("--level=0")} << 10;
}

void TestPavrelData::packUnpackRoundTrip()
{
    QFETCH(QStringList, levelArgs);
    QFETCH(int, windowBits);
    const QByteArray data = sampleData();
    QVERIFY(writeFile(path("in.bin"), data));

    const Run pack = run(QStringList{QStringLiteral("pack")} + levelArgs + QStringList{path("in.bin"), path("packed")});
    QCOMPARE(pack.code, 0);
    const QByteArray packed = readFile(path("packed"));
    // The packed file must start with the magic, be smaller than the input and carry the expected
    // value at offset 8.
    QVERIFY(packed.startsWith("LZSS"));
    QVERIFY(packed.size() < data.size());
    QCOMPARE(int(packed.at(8)), windowBits);

    const Run unpack = run({QStringLiteral("unpack"), path("packed"), path("out.bin")});
    QCOMPARE(unpack.code, 0);
    QVERIFY(readFile(path("out.bin")) == data);
}

void TestPavrelData::packRefusesShortInput()
{
    // A 10-byte input is refused with exit code 1, and no output file may be created.
    QVERIFY(writeFile(path("in.bin"), QByteArray("0123456789")));
    const Run r = run({QStringLiteral("pack"), path("in.bin"), path("packed")});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFile::exists(path("packed")));
}

void TestPavrelData::unpackRefusesDamagedStream()
{
    QVERIFY(writeFile(path("in.bin"), sampleData()));
    QCOMPARE(run({QStringLiteral("pack"), path("in.bin"), path("packed")}).code, 0);
    QByteArray packed = readFile(path("packed"));
    // Keeping only the first half of a valid stream makes the stream end early.
    QVERIFY(writeFile(path("cut"), packed.left(packed.size() / 2)));

    Run r = run({QStringLiteral("unpack"), path("cut"), path("out.bin")});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains("damaged"));
    QVERIFY(!QFile::exists(path("out.bin")));

    // An existing output stays as it was.
    QVERIFY(writeFile(path("out.bin"), "keep me"));
    r = run({QStringLiteral("unpack"), path("cut"), path("out.bin")});
    QCOMPARE(r.code, 2);
    QCOMPARE(readFile(path("out.bin")), QByteArray("keep me"));
    // and no temporary file is left beside it
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

void TestPavrelData::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // These are placeholders, because the temporary paths exist only once init has run;
    // usageErrors replaces them.
    const QString in = QStringLiteral("@IN");
    const QString out = QStringLiteral("@OUT");
    // Command lines that are malformed must give 64, and a missing input file must give 66.
    QTest::newRow("no command") << QStringList() << 64;
    QTest::newRow("unknown command") << QStringList{QStringLiteral("squeeze"), in, out} << 64;
    QTest::newRow("pack without OUT") << QStringList{QStringLiteral("pack"), in} << 64;
    QTest::newRow("pack, level not a number")
        << QStringList{QStringLiteral("pack"), QStringLiteral("--level"), QStringLiteral("four"), in, out} << 64;
    // "--level" as the last argument has no value after it.
    QTest::newRow("pack, level missing") << QStringList{QStringLiteral("pack"), in, out, QStringLiteral("--level")}
                                         << 64;
    QTest::newRow("unpack, extra argument") << QStringList{QStringLiteral("unpack"), in, out, out} << 64;
    QTest::newRow("pack, missing input") << QStringList{QStringLiteral("pack"), QStringLiteral("@MISSING"), out} << 66;
    QTest::newRow("unpack, missing input")
        << QStringList{QStringLiteral("unpack"), QStringLiteral("@MISSING"), out} << 66;
}

void TestPavrelData::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // in.bin always exists, so the rows that use @IN fail only because of their command line.
    QVERIFY(writeFile(path("in.bin"), sampleData()));
    args.replaceInStrings(QStringLiteral("@IN"), path("in.bin"));
    args.replaceInStrings(QStringLiteral("@OUT"), path("out.bin"));
    args.replaceInStrings(QStringLiteral("@MISSING"), path("missing.bin"));

    const Run r = run(args);
    QCOMPARE(r.code, exitCode);
    QVERIFY(!r.err.isEmpty());
    // No error case may create the output file.
    QVERIFY(!QFile::exists(path("out.bin")));
}

QTEST_GUILESS_MAIN(TestPavrelData)
#include "tst_pavrel_data.moc"
