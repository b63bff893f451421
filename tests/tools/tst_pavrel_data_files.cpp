// pavrel-data dump and rewrite against data files written by the program's own writers.

#include "data/datafile.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "support/hostile.h"
#include "support/sampledata.h"
#include "testpaths.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace pavrel;

class TestPavrelDataFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    using Run = ToolRun;

    // Uses the same 30-second limit as the other tool tests.
    static Run run(const QStringList& args) { return runTool(args, 30000); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Writes the block compressed at level 4. The result is dereferenced, so the block must be one
    // that compresses; a failed open returns early through QVERIFY.
    static void write(const QString& file, const QByteArray& block)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(*lzssCompress(block, 4));
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Runs once before the tests and writes the three data files they all share into m_dir. The
    // randomized data get fixed values for the fields the dump tests check: a quoted name, slot 9
    // of size 33, one place, a 2×2×2 catalogue, a 2-line requisition, a 3-entry history and
    // NextMtyId 42.
    void initTestCase()
    {
        AppData d;
        sample::randomize(d, 77);
        d.cfg.EstName = QStringLiteral("Бар \"Небо\"");
        d.cfg.FontSlots[9].Size = 33;
        d.texts.editMestoList() = {{QStringLiteral("Зал")}};
        d.catalogue.editTipList() = sample::catalogue(2, 2, 2, 5);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 6);
        d.history.editMtyList() = sample::history(3, 2, 7);
        d.cfg.NextMtyId = 42;
        write(path(kMainDataFile), buildMainBlock(d));
        write(path(kCurrentFile), buildCurrentBlock(d.current.editCurMty()));
        write(path(kHistoryFile), buildHistoryBlock(d.history.editMtyList(), 42));
        // copy.bin holds the same history block under a name the tool does not recognize, so
        // dumpRequisitionFiles has to name the kind with --kind.
        write(path(QStringLiteral("copy.bin")), buildHistoryBlock(d.history.editMtyList(), 42));
    }

    void dumpMain()
    {
        // No --kind is given, so the tool must recognize the main file by its name.
        const Run r = run({QStringLiteral("dump"), path(kMainDataFile)});
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(QStringLiteral("EstName")).toString(), QStringLiteral("Бар \"Небо\""));
        // Numeric settings must come out as JSON numbers, not strings.
        QCOMPARE(o.value(QStringLiteral("RoundMode")).type(), QJsonValue::Double);
        QCOMPARE(o.value(QStringLiteral("MenuCurrency2Rate")).type(), QJsonValue::Double);
        const QJsonArray fontSlots = o.value(QStringLiteral("FontSlots")).toArray();
        // The dump must contain 13 font slots, and slot 9 must keep the size 33 set in
        // initTestCase.
        QCOMPARE(fontSlots.size(), 13);
        QCOMPARE(fontSlots.at(9).toObject().value(QStringLiteral("Size")).toInt(), 33);
        QCOMPARE(o.value(QStringLiteral("MestoList")).toArray().at(0).toString(), QStringLiteral("Зал"));
        const QJsonArray tips = o.value(QStringLiteral("TipList")).toArray();
        QCOMPARE(tips.size(), 2);
        // This is the second dish of the first type; catalogue(2, 2, 2, 5) gives it two
        // composition lines.
        const QJsonObject dish = tips.at(0).toObject().value(QStringLiteral("Bludi")).toArray().at(1).toObject();
        QCOMPARE(dish.value(QStringLiteral("Kart")).toArray().size(), 2);
        QVERIFY(o.contains(QStringLiteral("EdIzmList")));
        QVERIFY(o.contains(QStringLiteral("DishListFont")));
    }

    void dumpRequisitionFiles()
    {
        Run r = run({QStringLiteral("dump"), path(kCurrentFile)});
        QCOMPARE(r.code, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QVERIFY(!o.value(QStringLiteral("ZAKAZCIK")).toString().isEmpty());
        // The requisition was built with 2 lines.
        QCOMPARE(o.value(QStringLiteral("Bluda")).toArray().size(), 2);

        r = run({QStringLiteral("dump"), path(QStringLiteral("copy.bin")), QStringLiteral("--kind"),
                 QStringLiteral("history")});
        QCOMPARE(r.code, 0);
        o = QJsonDocument::fromJson(r.out).object();
        // The 42 passed to buildHistoryBlock must come back as NextMtyId, with the 3 stored
        // entries.
        QCOMPARE(o.value(QStringLiteral("NextMtyId")).toInt(), 42);
        QCOMPARE(o.value(QStringLiteral("MtyList")).toArray().size(), 3);
    }

    void rewriteIsByteIdentical_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("main") << kMainDataFile;
        QTest::newRow("current") << kCurrentFile;
        QTest::newRow("history") << kHistoryFile;
    }
    void rewriteIsByteIdentical()
    {
        QFETCH(QString, file);
        const QString out = path(file + QStringLiteral(".out"));
        // --kind is chosen from the file name, so each row names its kind explicitly.
        const Run r = run({QStringLiteral("rewrite"), path(file), out, QStringLiteral("--kind"),
                           file == kMainDataFile  ? QStringLiteral("main")
                           : file == kCurrentFile ? QStringLiteral("current")
                                                  : QStringLiteral("history")});
        QCOMPARE(r.code, 0);
        // A byte-for-byte match means parsing and writing again reproduces the file exactly,
        // compression included.
        QCOMPARE(read(out), read(path(file)));
    }

    // Blocks that do not compress are rewritten as the program writes them, not refused.
    void rewriteKeepsEmptyFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("block");
        // A requisition made at a moment whose block does not compress (most do not).
        AListMTy empty;
        // The loop raises DAT_SOZ by 1/1440 at a time until lzssCompress gives nothing, which
        // yields a block that does not compress.
        for (empty.DAT_SOZ = 46370.5; lzssCompress(buildCurrentBlock(empty), 4); empty.DAT_SOZ += 1.0 / 1440)
            ;
        QList<AListMTy> none;
        // An empty history block with 1 as its next ID.
        QTest::newRow("empty history") << QStringLiteral("history") << buildHistoryBlock(none, 1);
        QTest::newRow("empty requisition") << QStringLiteral("current") << buildCurrentBlock(empty);
    }
    void rewriteKeepsEmptyFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, block);
        // The block must not compress; it is stored with lzssPack, and rewrite must give back the
        // same bytes.
        QVERIFY(!lzssCompress(block, 4));
        QFile f(path(QStringLiteral("empty.kdt")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lzssPack(block));
        f.close();
        const QString out = path(QStringLiteral("empty.out"));
        const Run r =
            run({QStringLiteral("rewrite"), path(QStringLiteral("empty.kdt")), out, QStringLiteral("--kind"), kind});
        QCOMPARE(r.code, 0);
        QCOMPARE(read(out), read(path(QStringLiteral("empty.kdt"))));
    }

    void bombIsRefused()
    {
        QFile f(path(kMainDataFile + QStringLiteral(".bomb")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes hostile::zeroBomb's output for 300u << 20 = 314,572,800 bytes, which is more than
        // the 256 MB the error text must name.
        f.write(hostile::zeroBomb(300u << 20));
        f.close();
        // The .bomb suffix hides the kind, so it is given with --kind; refusal means exit code 2.
        const Run r = run({QStringLiteral("dump"), f.fileName(), QStringLiteral("--kind"), QStringLiteral("main")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("256 MB"), r.err.constData());
    }

    // The sample folder is what the program reads at start: a filled catalogue, an open
    // requisition with a discount, a dated history; the same date gives the same files, and an
    // existing folder's data are never replaced.
    void sampleFolder()
    {
        // The folder sits in its own temporary directory, and its name has Cyrillic letters and a
        // space, so the tool must handle such paths.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("образец данных"));
        const QStringList args = {QStringLiteral("sample"), folder, QStringLiteral("--date"),
                                  QStringLiteral("2026-03-15")};
        Run r = run(args);
        QVERIFY2(r.code == 0, r.err.constData());

        MainContent main;
        ReadResult file = readDataFile(QDir(folder).filePath(kMainDataFile));
        QCOMPARE(file.status, ReadStatus::Ok);
        QCOMPARE(parseMainBlock(file.block, main), BlockStatus::Ok);
        // There must be at least four types, each with 10 to 20 dishes.
        QVERIFY(main.TipList.size() >= 4);
        QList<double> prices;
        for (const AListTip& tip : main.TipList) {
            QVERIFY2(tip.Bludi.size() >= 10 && tip.Bludi.size() <= 20, qPrintable(tip.Naim_Tip));
            for (const AListBl& bl : tip.Bludi)
                prices << bl.Cena;
        }
        // These three fixed prices must appear among the dishes.
        for (double price : {350.5, 1250.0, 89.9})
            QVERIFY(prices.contains(price));

        AListMTy current;
        file = readDataFile(QDir(folder).filePath(kCurrentFile));
        QCOMPARE(file.status, ReadStatus::Ok);
        QCOMPARE(parseCurrentBlock(file.block, current), BlockStatus::Ok);
        QVERIFY(current.Bluda.size() >= 5);
        QVERIFY(current.SKIDKA > 0);
        QVERIFY(!current.ZAKAZCIK.isEmpty());
        QCOMPARE(std::floor(current.DAT_SOZ), 46096.0); // made on 2026-03-15

        HistoryContent history;
        file = readDataFile(QDir(folder).filePath(kHistoryFile));
        QCOMPARE(file.status, ReadStatus::Ok);
        QCOMPARE(parseHistoryBlock(file.block, history), BlockStatus::Ok);
        // The history holds 13 requisitions, and both it and the main settings give 14 as the next
        // ID.
        QCOMPARE(history.MtyList.size(), 13);
        QCOMPARE(history.NextMtyId, 14);
        QCOMPARE(main.cfg.NextMtyId, 14);
        // The open requisition is the stored one at the head of the history.
        QCOMPARE(history.MtyList.first().ID, current.ID);
        QCOMPARE(history.MtyList.first().STOIM, current.STOIM);
        // DAT_SOZ must strictly fall down the list, so the history is newest first.
        for (qsizetype i = 1; i < history.MtyList.size(); ++i)
            QVERIFY(history.MtyList.at(i - 1).DAT_SOZ > history.MtyList.at(i).DAT_SOZ);

        const QByteArray before = read(QDir(folder).filePath(kHistoryFile));
        // A second run into the same folder must fail with 73 and "exists" and leave the history
        // file's bytes unchanged.
        r = run(args);
        QCOMPARE(r.code, 73);
        QVERIFY(r.err.contains("exists"));
        QCOMPARE(read(QDir(folder).filePath(kHistoryFile)), before);

        // A new folder with the same date must give byte-identical files, so the output depends
        // only on the date.
        const QString again = dir.filePath(QStringLiteral("again"));
        QCOMPARE(run({QStringLiteral("sample"), again, QStringLiteral("--date"), QStringLiteral("2026-03-15")}).code,
                 0);
        for (const QString& name : {kMainDataFile, kCurrentFile, kHistoryFile})
            QCOMPARE(read(QDir(again).filePath(name)), read(QDir(folder).filePath(name)));
    }

    void badInputs_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        // Byte 6 of the uncompressed history block is overwritten with 'x', and shortBlock drops
        // the last three bytes; both are then compressed again, so only their content is wrong.
        QByteArray foreign = *lzssUncompress(read(path(kHistoryFile)));
        foreign[6] = 'x';
        QByteArray shortBlock = *lzssUncompress(read(path(kHistoryFile)));
        shortBlock.chop(3);
        // Damaged content gives exit code 2; valid content named data.bin with no --kind gives 64,
        // because the kind cannot be told.
        QTest::newRow("damaged stream") << QByteArray("LZSS\0\0\x10\0\x0e\x04garbage", 18) << kHistoryFile << 2;
        QTest::newRow("foreign version") << *lzssCompress(foreign, 4) << kHistoryFile << 2;
        QTest::newRow("block ends early") << *lzssCompress(shortBlock, 4) << kHistoryFile << 2;
        QTest::newRow("unknown kind") << read(path(kHistoryFile)) << QStringLiteral("data.bin") << 64;
    }
    void badInputs()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString in = dir.filePath(name);
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QString out = dir.filePath(QStringLiteral("out.kdt"));
        // dump and rewrite must both give the row's code; QTEST compares against the "code"
        // column.
        QTEST(run({QStringLiteral("dump"), in}).code, "code");
        const Run r = run({QStringLiteral("rewrite"), in, out});
        QTEST(r.code, "code");
        QVERIFY(!r.err.isEmpty());
        // A refused rewrite must print an error and must not create the output file.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestPavrelDataFiles)
#include "tst_pavrel_data_files.moc"
