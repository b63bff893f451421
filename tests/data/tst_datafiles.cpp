// Main data file, requisition files and SaveAllData against real files in a temporary folder.

#include "common/environment.h"
#include "data/block.h"
#include "data/datafile.h"
#include "data/datatexts.h"
#include "data/localfilestore.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "data/savealldata.h"
#include "support/failingdevice.h"
#include "support/files.h"
#include "support/fixedtexts.h"
#include "support/hostile.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <new>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

// Truncates so a shorter file written over a longer one leaves no old tail.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Compresses the way the tests' data files are made; if lzssCompress yields nothing, an empty
// array comes back, which checks such as QVERIFY(!file.isEmpty()) catch.
QByteArray pack(const QByteArray& block)
{
    const auto packed = lzssCompress(block, 4);
    return packed ? *packed : QByteArray();
}

// The data file whose reading fails, standing for memory running out inside the loader.
QString g_failingFile;
// Installed as the read seam of a LocalFileStore: it throws std::bad_alloc only for the file whose
// name equals g_failingFile, so a loader meets an out-of-memory throw for exactly that file.
void failReading(const QString& path)
{
    if (QFileInfo(path).fileName() == g_failingFile)
        throw std::bad_alloc();
}

// A valid main data block, as a stream, whose catalogue holds `dishes` empty dishes: 28 bytes
// each in the block, some hundred in memory.
QByteArray emptyDishesStream(const QByteArray& mainBlockWithoutCatalogue, quint32 dishes)
{
    QByteArray prefix = mainBlockWithoutCatalogue;
    prefix.chop(5); // the empty catalogue's count and the end byte
    prefix += QByteArray::fromHex("00000000"
                                  "00"
                                  "0000"
                                  "00"); // one type, not ticked, no name, icon 0
    // The count is stored as one less than the number of dishes, low byte first; for 3 dishes the
    // bytes are 02 00 00 00.
    const quint32 stored = dishes - 1;
    for (int i = 0; i < 4; ++i)
        prefix.append(char(stored >> (8 * i)));
    // ticked, no name, no photo, portion 0, no unit, price 0, kitchen, no composition
    const QByteArray dish = QByteArray::fromHex("01"
                                                "0000"
                                                "0000"
                                                "0000000000000000"
                                                "0000"
                                                "0000000000000000"
                                                "00"
                                                "ffffffff");
    // The repeated length is (dishes - 1) times the 28-byte dish, so the stream stays small while
    // the unpacked block grows with the dish count.
    return hostile::lzssRepeat(prefix, dish, (dishes - 1) * quint32(dish.size()), QByteArray(1, '\x06'), 5, 8);
}

// Lists the copies kept of a damaged data file, matched by the name followed by ".damaged-".
QStringList damagedCopies(const QString& folder, const QString& name)
{
    return QDir(folder).entryList({name + QStringLiteral(".damaged-*")}, QDir::Files);
}

} // namespace

// All slots use one temporary folder. init() removes its files, clears the scripted UI and adds
// the text lines the loaders show. Only files are removed, so a slot that makes a folder or a FIFO
// in it removes that itself, as saveAllDataOrderAndFailures and
// templateSettingNamingAPipeIsEmptied do.
class TestDataFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Records the beeps and boxes that loads and saves produce; cleared before each slot.
    ScriptedUi m_ui;
    FixedTexts m_texts;

    // Points the program folder at the temporary folder, so loaders and savers read and write
    // there.
    AppData freshData()
    {
        AppData d;
        d.setProgramDir(m_dir.path());
        return d;
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(path(f));
        m_ui.clear();
        // 539 is the name of the single type a fresh start creates, and 68 is the message shown
        // for an unreadable main data file, as missingOrShortFileStartsFresh checks.
        m_texts.lines.insert(539, QStringLiteral("Заготовки"));
        m_texts.lines.insert(68, QStringLiteral("Не могу открыть фаил данных."));
    }

    void textEncoding()
    {
        BlockWriter w;
        w.text(QStringLiteral("Бар"));
        w.text(QString());
        // Pins the writer's exact bytes for one text followed by an empty one, so any change in
        // the layout shows here.
        QCOMPARE(w.data().toHex(' '), QByteArray("0c 00 11 04 30 04 40 04 00 00 00 00 00 00 00 00"));
        BlockReader r(w.data());
        QCOMPARE(r.text(), QStringLiteral("Бар"));
        QCOMPARE(r.text(), QString());
        QVERIFY(r.atEnd());
        QVERIFY(!r.failed());
        // Reading past the end sets failed() rather than crashing; before that read the reader is
        // at its end and not failed.
        r.byte();
        QVERIFY(r.failed());
    }

    // Texts of every length around the four-unit steps of the reader, ended early by a zero unit
    // or not; repeated units share one copy and only an equal text is shared.
    void textsAreReadToTheirFirstZeroUnit()
    {
        QByteArray raw;
        // Writes a two-byte length, low byte first, then that many bytes holding as many units as
        // fit. Units that do not fit are dropped and the rest stays zero: 13 bytes with seven
        // units keep six, and the last byte is zero.
        const auto field = [&raw](const QList<quint16>& units, int fieldBytes) {
            raw.append(char(fieldBytes & 0xFF)).append(char(fieldBytes >> 8));
            QByteArray body(fieldBytes, '\0');
            for (qsizetype i = 0; i < units.size() && 2 * i + 1 < fieldBytes; ++i) {
                body[2 * i] = char(units[i] & 0xFF);
                body[2 * i + 1] = char(units[i] >> 8);
            }
            raw.append(body);
        };
        QList<QString> expected;
        for (int n = 0; n <= 9; ++n) {
            QList<quint16> units;
            for (int i = 0; i < n; ++i)
                units.append(quint16(0x0430 + i));
            // n units in 4n bytes leave the second half zero, so each text ends at its first zero
            // unit; n runs 0 to 9 to cover every length around the reader's four-unit steps.
            field(units, 4 * n); // as the writer stores it
            expected.append(QString(reinterpret_cast<const QChar*>(units.constData()), n));
        }
        // Twelve bytes hold all six units, but the zero third unit ends the text after "AB".
        field({0x0041, 0x0042, 0x0000, 0x0043, 0x0044, 0x0045}, 12); // a zero unit ends it early
        expected.append(QStringLiteral("AB"));
        field({0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047}, 13); // no zero: the whole units
        expected.append(QStringLiteral("ABCDEF"));
        BlockReader r(raw);
        for (const QString& e : expected)
            QCOMPARE(r.text(), e);
        QVERIFY(r.atEnd());
        QVERIFY(!r.failed());

        BlockWriter w;
        for (const char16_t* unit : {u"кг", u"г", u"кг", u"гр", u"г"})
            w.text(QString::fromUtf16(unit));
        // Reading with a list of known texts returns an equal text that was already read as a
        // shared copy: read[2] shares read[0]'s data and read[4] shares read[1]'s, while "гр"
        // shares nothing with "г".
        BlockReader units(w.data());
        QList<QString> known;
        QList<QString> read;
        for (int i = 0; i < 5; ++i)
            read.append(units.text(known));
        QCOMPARE(read, (QList<QString>{QStringLiteral("кг"), QStringLiteral("г"), QStringLiteral("кг"),
                                       QStringLiteral("гр"), QStringLiteral("г")}));
        QCOMPARE(read[2].constData(), read[0].constData());
        QCOMPARE(read[4].constData(), read[1].constData());
        QVERIFY(read[3].constData() != read[1].constData());
        QVERIFY(!units.failed());
    }

    void missingOrShortFileStartsFresh_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("no file") << -1;
        // A 99-byte file loads as Missing just like no file. noFile tells the two apart, and only
        // the short file shows the warning box and beep.
        QTest::newRow("99 bytes") << 99;
    }
    void missingOrShortFileStartsFresh()
    {
        QFETCH(int, size);
        if (size >= 0)
            writeAll(path(kMainDataFile), QByteArray(size, 'x'));
        AppData d = freshData();
        const MainLoadResult r = LoadMainData(d, m_ui, m_texts);
        QCOMPARE(r.outcome, LoadOutcome::Missing);
        QVERIFY(r.mayWriteOnFirstStart());
        // A missing file leaves one default type with no dishes, named from text 539.
        QCOMPARE(d.catalogue.tipList().size(), 1);
        QCOMPARE(d.catalogue.editTipList()[0].Naim_Tip, QStringLiteral("Заготовки"));
        QCOMPARE(d.catalogue.editTipList()[0].N_Yarl, quint8(26));
        QVERIFY(!d.catalogue.editTipList()[0].Tip_Isp);
        QVERIFY(d.catalogue.editTipList()[0].Bludi.isEmpty());
        // No file at all is a first start that the window welcomes; a short file is a damaged one.
        QCOMPARE(r.noFile, size < 0);
        QCOMPARE(m_ui.shownTexts(),
                 size < 0 ? QStringList() : QStringList{QStringLiteral("Не могу открыть фаил данных.")});
        QCOMPARE(m_ui.beeps, size < 0 ? QList<Cue>() : QList<Cue>{Cue::Warning});
        // The window geometry defaults when nothing was read.
        QCOMPARE(d.cfg.WindowLeft, 0);
        QCOMPARE(d.cfg.WindowTop, 30);
        QCOMPARE(d.cfg.WindowHeight, 740);
        QCOMPARE(d.cfg.WindowWidth, 1000);
    }

    void windowAndPageRules_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("wantLeft");
        QTest::addColumn<int>("wantTop");
        QTest::addColumn<int>("wantPage"); // -1: page unchanged
        // Stored values in range come back as stored. Left 900 and top 700 are reset to 0 and 40,
        // and page 7 is not reported. Page 0 is reported as 0, which the -1 sentinel keeps apart
        // from "unchanged".
        QTest::newRow("as stored") << 800 << 600 << 3 << 800 << 600 << 3;
        QTest::newRow("too far") << 900 << 700 << 7 << 0 << 40 << -1;
        QTest::newRow("page 0") << 5 << 6 << 0 << 5 << 6 << 0;
    }
    void windowAndPageRules()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, page);
        AppData d = freshData();
        d.cfg.WindowLeft = left;
        d.cfg.WindowTop = top;
        d.cfg.RibbonPageIndex = static_cast<quint8>(page);
        writeAll(path(kMainDataFile), pack(buildMainBlock(d)));

        AppData loaded = freshData();
        const MainLoadResult r = LoadMainData(loaded, m_ui, m_texts);
        QVERIFY(r.ok());
        QVERIFY(m_ui.boxes.isEmpty());
        QTEST(loaded.cfg.WindowLeft, "wantLeft");
        QTEST(loaded.cfg.WindowTop, "wantTop");
        // value_or(-1) maps a page the load does not report to the column's -1.
        QTEST(r.ribbonPage.value_or(-1), "wantPage");
    }

    // Everything stored comes back, the texts cut in the file and in memory.
    void saveAndLoadKeepEverything()
    {
        AppData d = freshData();
        // buildMainBlock cuts over-long texts in d itself, not only in the block: 200 becomes 149
        // for the name, 160 becomes 149 for a place, 80 becomes 69 for a font name and 151 becomes
        // 149 for a dish name.
        d.cfg.EstName = QString(200, QLatin1Char('a'));
        d.cfg.FontSlots[8] =
            FontSlot{2, QStringLiteral("Liberation Sans"), 14, rgbColour(1, 2, 3), StyleBold | StyleStrikeOut};
        d.cfg.FontSlots[9] = FontSlot{1, QString(80, QLatin1Char('f')), 7, 0, StyleItalic};
        d.cfg.DishListFont = TFon{204, 255, -13, QStringLiteral("DejaVu Sans"), 2, 10, 5};
        d.cfg.TypeListFont.Pi = 1;
        d.texts.editMestoList() = {{QStringLiteral("Зал 1")}, {QString(160, QLatin1Char('z'))}};
        d.texts.editPrimList() = {{QStringLiteral("Без лука")}};
        d.catalogue.editEdIzmList() = {{0, QStringLiteral("г")}, {0, QStringLiteral("мл")}};
        d.catalogue.editTipList() = sample::catalogue(3, 4, 2, 7);
        d.catalogue.editTipList()[0].Bludi[0].Naim_Bl = QString(151, QLatin1Char('n'));
        const QByteArray block = buildMainBlock(d);
        QCOMPARE(d.cfg.EstName.size(), 149);
        QCOMPARE(d.texts.editMestoList()[1].s.size(), 149);
        QCOMPARE(d.cfg.FontSlots[9].Name.size(), 69);
        QCOMPARE(d.catalogue.editTipList()[0].Bludi[0].Naim_Bl.size(), 149);
        writeAll(path(kMainDataFile), pack(block));

        AppData loaded = freshData();
        QVERIFY(LoadMainData(loaded, m_ui, m_texts).ok());
        QCOMPARE(loaded.cfg.EstName, d.cfg.EstName);
        QCOMPARE(loaded.cfg.FontSlots, d.cfg.FontSlots);
        QCOMPARE(loaded.cfg.DishListFont, d.cfg.DishListFont);
        QCOMPARE(loaded.cfg.TypeListFont.Pi, quint8(1));
        QCOMPARE(loaded.texts.mestoList().size(), 2);
        QCOMPARE(loaded.catalogue.edIzmList().size(), 2);
        // The catalogue is compared through sample::describe rather than field by field.
        QCOMPARE(sample::describe(loaded.catalogue.tipList()), sample::describe(d.catalogue.tipList()));
        // Written again, the block is the same byte for byte.
        QCOMPARE(buildMainBlock(loaded), block);
    }

    // Posl.kdt read ahead while the window is built: the load takes that read only when it reads the
    // same file from the settings the read started from, and then applies it as its own.
    void preloadedReadIsUsedOnlyWhereItFits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("same folder, first load") << QStringLiteral("used");
        QTest::newRow("another folder") << QStringLiteral("other folder");
        QTest::newRow("settings not at their start") << QStringLiteral("dates set");
        QTest::newRow("damaged file") << QStringLiteral("damaged");
    }
    void preloadedReadIsUsedOnlyWhereItFits()
    {
        QFETCH(QString, how);
        // Both stores share this seam, so reads counts every read of the main data file whichever
        // store makes it.
        std::atomic<int> reads{0};
        const FileSeams counting{[&reads](const QString& file) {
                                     if (file.endsWith(kMainDataFile))
                                         ++reads;
                                 },
                                 {}};

        AppData first = freshData();
        first.cfg.EstName = QStringLiteral("Read ahead");
        first.catalogue.editTipList() = sample::catalogue(2, 3, 2, 11);
        QByteArray damaged = pack(buildMainBlock(first));
        // Half the packed file, so the read ahead finds a damaged file in that row.
        damaged.truncate(damaged.size() / 2);
        writeAll(path(kMainDataFile), how == QLatin1String("damaged") ? damaged : pack(buildMainBlock(first)));
        QTemporaryDir other;
        QString preloadDir = m_dir.path();
        if (how == QLatin1String("other folder")) {
            AppData elsewhere;
            elsewhere.cfg.EstName = QStringLiteral("Elsewhere");
            writeAll(QDir(other.path()).filePath(kMainDataFile), pack(buildMainBlock(elsewhere)));
            preloadDir = other.path();
        }

        const LocalFileStore preloadStore(preloadDir, counting);
        const LocalFileStore store(m_dir.path(), counting);
        // Only the "other folder" row reads ahead from a folder different from the one the load
        // uses.
        MainDataPreload preload(how == QLatin1String("other folder") ? preloadStore : store);
        AppData loaded = freshData();
        if (how == QLatin1String("dates set"))
            loaded.cfg.MenuDateFrom = 46000.0;
        const MainLoadResult r = LoadMainData(loaded, store, m_ui, m_texts, &preload);
        // Taken, the read ahead is the only read of the file; otherwise the load reads it itself.
        const bool used = how == QLatin1String("used") || how == QLatin1String("damaged");
        QCOMPARE(reads.load(), used ? 1 : 2);
        // A damaged read ahead is still taken: the damage is reported from it, the file is marked
        // damaged at start and no catalogue is applied.
        if (how == QLatin1String("damaged")) {
            QCOMPARE(r.outcome, LoadOutcome::Damaged);
            QCOMPARE(loaded.saveState.damagedAtStart(), QStringList{kMainDataFile});
            QVERIFY(loaded.catalogue.tipList().isEmpty());
            return;
        }
        QVERIFY(r.ok());
        QCOMPARE(loaded.cfg.EstName, QStringLiteral("Read ahead"));
        QCOMPARE(sample::describe(loaded.catalogue.tipList()), sample::describe(first.catalogue.tipList()));
        if (how == QLatin1String("dates set"))
            QCOMPARE(loaded.cfg.MenuDateFrom, 46000.0); // kept: the file does not hold it
    }

    void reservedFieldsRepeatTheirSettings()
    {
        AppData d = freshData();
        // Four distinct bytes make the stored id easy to find; it appears four times, low byte
        // first, as does the encoded name.
        d.cfg.NextMtyId = 0x01020304;
        d.cfg.ComposedByName = QStringLiteral("Кулинарова З.Ж.");
        const QByteArray block = buildMainBlock(d);
        BlockWriter name;
        name.text(d.cfg.ComposedByName);
        // Counting the name as BlockWriter encodes it matches the bytes in the block, not just the
        // characters.
        QCOMPARE(block.count(name.data()), 4);
        QCOMPARE(block.count(QByteArray::fromHex("04030201")), 4);
    }

    void emptyListEntriesAreDropped()
    {
        AppData d = freshData();
        // Empty entries are written to the file but dropped on load: three places become two, and
        // a list holding only an empty note becomes empty.
        d.texts.editMestoList() = {{QStringLiteral("Зал")}, {QString()}, {QStringLiteral("Терраса")}};
        d.texts.editPrimList() = {{QString()}};
        writeAll(path(kMainDataFile), pack(buildMainBlock(d)));
        AppData loaded = freshData();
        QVERIFY(LoadMainData(loaded, m_ui, m_texts).ok());
        QCOMPARE(loaded.texts.mestoList().size(), 2);
        QCOMPARE(loaded.texts.editMestoList()[1].s, QStringLiteral("Терраса"));
        QVERIFY(loaded.texts.primList().isEmpty());
        // The next save writes one entry fewer.
        QVERIFY(buildMainBlock(loaded).size() < buildMainBlock(d).size());
    }

    void serverModeDoesNotReadTheCatalogue()
    {
        AppData d = freshData();
        // In the mode this slot calls server mode the parser skips the catalogue, leaving
        // catalogueRead false and TipList empty, while the builder still writes it, as the mode-0
        // parse below shows.
        d.cfg.NetworkMode = 2;
        d.catalogue.editTipList() = sample::catalogue(2, 3, 1, 1);
        const QByteArray block = buildMainBlock(d);
        MainContent content;
        QCOMPARE(parseMainBlock(block, content), BlockStatus::Ok);
        QVERIFY(!content.catalogueRead);
        QVERIFY(content.TipList.isEmpty());
        // The catalogue is in the file all the same.
        AppData local = d;
        local.cfg.NetworkMode = 0;
        QVERIFY(parseMainBlock(buildMainBlock(local), content) == BlockStatus::Ok && content.catalogueRead);
        QCOMPARE(content.TipList.size(), 2);
    }

    void templateSettingsNamingMissingFilesAreEmptied()
    {
        // Only the template that names an existing file is kept. A missing one is emptied whether
        // it is given relative to the program folder or as a full path.
        writeAll(path(QStringLiteral("mine.fr3")), "<x/>");
        AppData d = freshData();
        d.cfg.MtTemplate = QStringLiteral("mine.fr3");
        d.cfg.ProdListTemplate = QStringLiteral("gone.fr3");
        d.cfg.MenuTemplate = path(QStringLiteral("gone-too.fr3"));
        writeAll(path(kMainDataFile), pack(buildMainBlock(d)));
        AppData loaded = freshData();
        QVERIFY(LoadMainData(loaded, m_ui, m_texts).ok());
        QCOMPARE(loaded.cfg.MtTemplate, QStringLiteral("mine.fr3"));
        QCOMPARE(loaded.cfg.ProdListTemplate, QString());
        QCOMPARE(loaded.cfg.MenuTemplate, QString());
    }

    void foreignVersionIsIgnoredAndKept()
    {
        AppData d = freshData();
        QByteArray block = buildMainBlock(d);
        // One changed byte makes the block another version. The load reports ForeignVersion, shows
        // nothing, applies nothing, and forbids the first-start write so the file is not replaced.
        block[6] = 'g'; // "2.10g"
        const QByteArray file = pack(block);
        writeAll(path(kMainDataFile), file);
        AppData loaded = freshData();
        loaded.cfg.EstName = QStringLiteral("keep");
        const MainLoadResult r = LoadMainData(loaded, m_ui, m_texts);
        QCOMPARE(r.outcome, LoadOutcome::ForeignVersion);
        QVERIFY(!r.mayWriteOnFirstStart());
        QVERIFY(m_ui.boxes.isEmpty());
        QCOMPARE(loaded.cfg.EstName, QStringLiteral("keep"));
        QVERIFY(loaded.catalogue.tipList().isEmpty());
        QCOMPARE(readAll(path(kMainDataFile)), file);
    }

    // Damaged files of every kind: never a crash, never partly applied, never written over.
    void damagedFilesAreReportedAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("cut");  // bytes cut from the end of the block; 0: none
        QTest::addColumn<int>("flip"); // byte of the compressed file to flip; -1: none
        // Three kinds with four cuts and six flips each give 30 rows; a cut shortens the block
        // before packing, and a flip damages the packed file.
        for (const char* kind : {"main", "current", "history"}) {
            for (int cut : {1, 2, 9, 40})
                QTest::addRow("%s cut %d", kind, cut) << QString::fromLatin1(kind) << cut << -1;
            for (int flip : {4, 7, 12, 30, 77, 150})
                QTest::addRow("%s flip %d", kind, flip) << QString::fromLatin1(kind) << 0 << flip;
        }
    }
    void damagedFilesAreReportedAndKept()
    {
        QFETCH(QString, kind);
        QFETCH(int, cut);
        QFETCH(int, flip);
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(3, 3, 2, 11);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 5, 3);
        d.history.editMtyList() = sample::history(6, 4, 5);
        QString name;
        QByteArray block;
        if (kind == QLatin1String("main")) {
            name = kMainDataFile;
            block = buildMainBlock(d);
        } else if (kind == QLatin1String("current")) {
            name = kCurrentFile;
            block = buildCurrentBlock(d.current.editCurMty());
        } else {
            name = kHistoryFile;
            block = buildHistoryBlock(d.history.editMtyList(), 9);
        }
        QByteArray file;
        if (cut > 0) {
            block.chop(cut);
            file = pack(block);
        } else {
            file = pack(block);
            // Short packed files skip the flips that fall past their end instead of failing.
            if (flip >= file.size())
                QSKIP("file too short for this flip");
            // XOR with 0x5A changes several bits of one byte.
            file[flip] = static_cast<char>(file[flip] ^ 0x5A);
        }
        QVERIFY(!file.isEmpty());
        writeAll(path(name), file);

        AppData loaded = freshData();
        loaded.cfg.EstName = QStringLiteral("default");
        if (name == kMainDataFile) {
            const MainLoadResult r = LoadMainData(loaded, m_ui, m_texts);
            if (r.ok()) {
                // A flip that kept the block readable is a valid file; it must at least stay whole.
                QVERIFY(cut == 0);
            } else {
                // A refused main data file must leave the preset name in place and must not allow
                // the first-start write.
                QVERIFY(!r.mayWriteOnFirstStart());
                QCOMPARE(loaded.cfg.EstName, QStringLiteral("default"));
            }
        } else if (name == kCurrentFile) {
            LoadCurrentRequisition(loaded);
            // A cut block must yield no lines; a flip may still parse, so for a flip only the
            // untouched file is checked.
            if (cut > 0)
                QVERIFY(loaded.current.curLines().isEmpty());
        } else {
            LoadHistory(loaded);
            if (cut > 0)
                QVERIFY(loaded.history.mtyList().isEmpty());
        }
        // Whatever the load made of it, the damaged file keeps its exact bytes.
        QCOMPARE(readAll(path(name)), file);
    }

    // Random catalogues and histories survive save, load, save unchanged.
    void randomDataRoundTrips_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed : {1, 2, 3, 42, 1000})
            QTest::addRow("seed %d", seed) << seed;
    }
    void randomDataRoundTrips()
    {
        QFETCH(int, seed);
        AppData d = freshData();
        // randomize fills d from the seed, so each row is a fixed data set.
        sample::randomize(d, seed);
        SaveContext ctx;
        const SaveOutcome out = SaveAllData(d, m_ui, m_texts, ctx);
        QVERIFY(out.mainWritten);
        // Every history is written, an empty one too.
        const bool hasHistory = SaveHistory(d, m_ui, m_texts) == WriteResult::Written;
        QVERIFY(hasHistory);
        m_ui.clear();
        const QByteArray main1 = readAll(path(kMainDataFile));
        const QByteArray cur1 = readAll(path(kCurrentFile));
        const QByteArray hist1 = readAll(path(kHistoryFile));

        AppData loaded = freshData();
        QVERIFY(LoadMainData(loaded, m_ui, m_texts).ok());
        LoadHistory(loaded);
        LoadCurrentRequisition(loaded);
        // Saving what was loaded must give the same three files byte for byte.
        QVERIFY(SaveAllData(loaded, m_ui, m_texts, ctx).mainWritten);
        QCOMPARE(SaveHistory(loaded, m_ui, m_texts) == WriteResult::Written, hasHistory);
        QCOMPARE(readAll(path(kMainDataFile)), main1);
        QCOMPARE(readAll(path(kCurrentFile)), cur1);
        QCOMPARE(readAll(path(kHistoryFile)), hist1);
    }

    void currentRequisitionKeepsLinesAndCompositions()
    {
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(2, 3, 2, 5);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 3, 9);
        d.current.editCurMty().ZAKAZCIK = QString(250, QLatin1Char('c'));
        QVERIFY(SaveCurrentRequisition(d, m_ui, m_texts));
        // The save cuts the customer text in memory from 250 to 199 characters, so the loaded copy
        // compares equal to it.
        QCOMPARE(d.current.curMty().ZAKAZCIK.size(), 199);

        AppData loaded = freshData();
        // Loading clears the modified flag that was set beforehand.
        loaded.saveState.setModified(true);
        LoadCurrentRequisition(loaded);
        QVERIFY(!loaded.saveState.isModified());
        QCOMPARE(loaded.current.curMty().ZAKAZCIK, d.current.curMty().ZAKAZCIK);
        QCOMPARE(loaded.current.curSkidka(), d.current.curMty().SKIDKA);
        QCOMPARE(loaded.current.curLines().size(), 3);
        for (int i = 0; i < 3; ++i) {
            const AListBlz& a = d.current.editCurLines()[i];
            const AListBlz& b = loaded.current.editCurLines()[i];
            QCOMPARE(b.Foto, a.Foto);
            QCOMPARE(b.Otvets, a.Otvets);
            // Each line's composition is loaded as a new object of the same size, not shared with
            // the saved one.
            QVERIFY(b.Kart && b.Kart != a.Kart);
            QCOMPARE(b.Kart->size(), a.Kart->size());
        }
    }

    void emptyRequisitionStoresCountMinusOne()
    {
        AppData d = freshData();
        d.current.editCurMty().ZAKAZCIK = QStringLiteral("Иванов");
        const QByteArray block = buildCurrentBlock(d.current.editCurMty());
        // An empty line list is stored as the count minus one, -1, so the block ends with four ff
        // bytes and one more byte.
        QVERIFY(block.endsWith(QByteArray::fromHex("ffffffff06")));
        AListMTy back;
        QCOMPARE(parseCurrentBlock(block, back), BlockStatus::Ok);
        QVERIFY(back.Bluda.isEmpty());
        QCOMPARE(back.ZAKAZCIK, QStringLiteral("Иванов"));
    }

    void lineWithoutCompositionBlocksTheWrite()
    {
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(1, 2, 1, 3);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 3);
        QVERIFY(SaveCurrentRequisition(d, m_ui, m_texts));
        const QByteArray before = readAll(path(kCurrentFile));
        // One line without a composition makes the save fail and leaves the previous file
        // unchanged, even though other fields changed.
        d.current.editCurLines()[1].Kart.reset();
        d.current.editCurMty().ZAKAZCIK = QStringLiteral("changed");
        QVERIFY(!SaveCurrentRequisition(d, m_ui, m_texts));
        QCOMPARE(readAll(path(kCurrentFile)), before);
    }

    void serverModeMatchesLinesToDishes()
    {
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(1, 3, 1, 8);
        // Lines are matched to catalogue dishes by ID. Both lines with 77 take dish 1's price,
        // name and shared composition, so the 1.5 is replaced. The line with 12345 matches nothing
        // and is dropped, leaving 2 of 3 lines.
        d.catalogue.editTipList()[0].Bludi[1].ID = 77;
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 3, 1);
        d.current.editCurLines()[0].ID = 77;
        d.current.editCurLines()[0].Cena = 1.5;
        d.current.editCurLines()[1].ID = 12345;
        d.current.editCurLines()[2].ID = 77;
        QVERIFY(SaveCurrentRequisition(d, m_ui, m_texts));

        AppData loaded = freshData();
        loaded.cfg.NetworkMode = 2;
        loaded.catalogue.editTipList() = d.catalogue.tipList();
        LoadCurrentRequisition(loaded);
        QCOMPARE(loaded.current.curLines().size(), 2);
        const AListBl& dish = d.catalogue.editTipList()[0].Bludi[1];
        QCOMPARE(loaded.current.editCurLines()[0].Cena, dish.Cena);
        QCOMPARE(loaded.current.editCurLines()[0].Naim_Bl, dish.Naim_Bl);
        QCOMPARE(loaded.current.editCurLines()[0].Kart, dish.Kart); // shared, not copied

        AppData empty = freshData();
        empty.cfg.NetworkMode = 2;
        // With no catalogue to match against, every line is dropped.
        LoadCurrentRequisition(empty);
        QVERIFY(empty.current.curLines().isEmpty());
    }

    void historyIsNewestFirstWithBareLines()
    {
        AppData d = freshData();
        d.history.editMtyList() = sample::history(5, 2, 21);
        // Creation dates out of order; the loaded history must be newest first.
        const double dates[] = {40000.5, 42000.25, 39000.0, 42000.75, 41000.0};
        for (int i = 0; i < 5; ++i) {
            d.history.editMtyList()[i].DAT_SOZ = dates[i];
            d.history.editMtyList()[i].Bluda[0].Foto = QStringLiteral("x.jpg");
            d.history.editMtyList()[i].Bluda[0].Otvets = 2;
            d.history.editMtyList()[i].Bluda[0].Kart = newKart({AListKart{}});
            d.history.editMtyList()[i].Izm = true;
        }
        d.cfg.NextMtyId = 17;
        QVERIFY(SaveHistory(d, m_ui, m_texts) == WriteResult::Written);
        // Saving clears each requisition's Izm flag.
        QVERIFY(!d.history.editMtyList()[0].Izm);

        AppData loaded = freshData();
        LoadHistory(loaded);
        QCOMPARE(loaded.cfg.NextMtyId, 17);
        QCOMPARE(loaded.history.mtyList().size(), 5);
        for (int i = 1; i < 5; ++i)
            QVERIFY(loaded.history.editMtyList()[i - 1].DAT_SOZ >= loaded.history.editMtyList()[i].DAT_SOZ);
        // Loading sorts by the creation column, descending.
        QCOMPARE(loaded.history.mtySortColumn(), kHistoryColumnCreated);
        QVERIFY(loaded.SortDescending);
        const AListBlz& line = loaded.history.editMtyList()[0].Bluda[0];
        // History lines are stored bare: photo, count and composition do not come back.
        QVERIFY(line.Foto.isEmpty());
        QCOMPARE(line.Otvets, quint8(0));
        QVERIFY(!line.Kart);
    }

    // Blocks that do not compress (an empty history is 16 bytes, an empty requisition some 60
    // whose bytes depend on the time it was made) are written all the same and read back.
    void emptiedFilesStayEmpty_data()
    {
        QTest::addColumn<QDateTime>("now");
        const QDate day(2026, 12, 14);
        // A time every 37 minutes across the day, with the seconds set to minute % 59; minute 74
        // gives 01:14:15. This varies the bytes of the empty requisition, whose content depends on
        // its time.
        for (int minute = 0; minute < 24 * 60; minute += 37)
            QTest::addRow("%02d:%02d", minute / 60, minute % 60)
                << QDateTime(day, QTime(minute / 60, minute % 60, minute % 59));
        QTest::newRow("midnight") << QDateTime(day, QTime(0, 0));
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0));
        QTest::newRow("23:59:59.999") << QDateTime(day, QTime(23, 59, 59, 999));
    }
    void emptiedFilesStayEmpty()
    {
        QFETCH(QDateTime, now);
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(1, 3, 1, 5);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 5);
        d.history.editMtyList() = sample::history(2, 2, 7);
        QVERIFY(SaveCurrentRequisition(d, m_ui, m_texts));
        QVERIFY(SaveHistory(d, m_ui, m_texts) == WriteResult::Written);

        // The requisition cleared, the history emptied.
        d.current.editCurMty() = AListMTy{};
        d.current.editCurMty().DAT_SOZ = toDateTimeReal(now);
        d.history.editMtyList().clear();
        d.cfg.NextMtyId = 1;
        // Pins the exact bytes of an empty history with next id 1; they are too few to compress,
        // yet must be written and read back.
        QCOMPARE(buildHistoryBlock(d.history.editMtyList(), 1).toHex(' '),
                 QByteArray("06 05 32 2e 31 30 66 ff ff ff ff 01 00 00 00 06"));
        QVERIFY(SaveCurrentRequisition(d, m_ui, m_texts));
        QCOMPARE(SaveHistory(d, m_ui, m_texts), WriteResult::Written);
        QVERIFY(m_ui.boxes.isEmpty());

        AppData loaded = freshData();
        LoadHistory(loaded);
        LoadCurrentRequisition(loaded);
        QVERIFY(loaded.history.mtyList().isEmpty());
        QCOMPARE(loaded.cfg.NextMtyId, 1);
        QVERIFY(loaded.current.curLines().isEmpty());
        // Only the creation time survives the empty requisition's round trip, and neither file
        // counts as damaged.
        QCOMPARE(loaded.current.curMty().DAT_SOZ, d.current.curMty().DAT_SOZ);
        QVERIFY(loaded.saveState.damagedAtStart().isEmpty());
    }

    // A loader that throws or meets a damaged file: nothing applied, the file left alone by the
    // first-start save, and kept beside the new one when the user saves.
    void unusableFilesAreKeptUntilTheUserSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("throws"); // else the file holds damaged bytes
        for (const QString& name : {kMainDataFile, kCurrentFile, kHistoryFile}) {
            QTest::addRow("%s throws", qPrintable(name)) << name << true;
            QTest::addRow("%s damaged", qPrintable(name)) << name << false;
        }
    }
    void unusableFilesAreKeptUntilTheUserSaves()
    {
        QFETCH(QString, name);
        QFETCH(bool, throws);
        SaveContext ctx;
        ctx.requisitionPageActive = true;
        // Stands in for the step that stores the requisition in the history: it prepends a copy
        // under the next id.
        ctx.StoreInHistory = [](AppData& data, const SaveCurrentStep&) {
            AListMTy copy = copyRequisition(data.current.curMty());
            copy.ID = data.cfg.NextMtyId++;
            data.history.editMtyList().prepend(copy);
        };
        {
            AppData d = freshData();
            d.cfg.EstName = QStringLiteral("Кафе");
            d.catalogue.editTipList() = sample::catalogue(2, 3, 1, 9);
            d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 9);
            d.current.editCurMty().Izm = true;
            // The first save writes all three files, so each row has a real file to spoil.
            QVERIFY(SaveAllData(d, m_ui, m_texts, ctx).historyStepRan);
        }
        if (!throws)
            writeAll(path(name), QByteArray(300, 'x'));
        {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The copy kept later is named from this modification time, so its name is known in
            // advance.
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 11, 3), QTime(17, 45, 9)), QFileDevice::FileModificationTime));
        }
        const QByteArray old = readAll(path(name));
        m_ui.clear();

        // In a "throws" row only the seam fails, with the file's bytes still valid; otherwise no
        // file matches and the 300 bad bytes make the damage.
        g_failingFile = throws ? name : QString();
        const LocalFileStore failing(m_dir.path(), FileSeams{failReading, {}});
        AppData d = freshData();
        const MainLoadResult main = LoadMainData(d, failing, m_ui, m_texts);
        LoadHistory(d, failing);
        // All three loads run through the failing store, so one unusable file must not stop the
        // others.
        failing.loadCurrent(d);

        // Exactly the spoiled file is marked damaged at start.
        QCOMPARE(d.saveState.damagedAtStart(), QStringList{name});
        if (name == kMainDataFile) {
            QCOMPARE(main.outcome, LoadOutcome::Damaged);
            QVERIFY(!main.mayWriteOnFirstStart());
            QCOMPARE(m_ui.shownTexts(), QStringList{m_texts.UiText(datatext::CannotOpenDataFile)});
            QCOMPARE(d.cfg.EstName, freshData().cfg.EstName);
            QVERIFY(d.catalogue.tipList().isEmpty());
        } else {
            QVERIFY(main.ok());
            // Only the main data file reports its damage; an unusable requisition or history file
            // is left empty without a box.
            QVERIFY(m_ui.boxes.isEmpty()); // the requisition files are skipped silently
            QVERIFY(name == kHistoryFile ? d.history.mtyList().isEmpty() : d.current.curLines().isEmpty());
        }

        // The save at the end of a first start writes the others but not this one.
        ctx.firstStart = true;
        // A first-start save must write the other files but skip the damaged one and make no copy
        // of it.
        SaveAllData(d, m_ui, m_texts, ctx);
        QCOMPARE(readAll(path(name)), old);
        QVERIFY(damagedCopies(m_dir.path(), name).isEmpty());

        // The user's save: the old file is kept beside the new one, and the user is told.
        m_ui.clear();
        ctx.firstStart = false;
        d.catalogue.editTipList() = sample::catalogue(1, 2, 1, 4);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 4);
        d.current.editCurMty().Izm = true;
        SaveAllData(d, m_ui, m_texts, ctx);
        // The copy's name is the data file's name, ".damaged-", and the old file's modification
        // time as date and time.
        const QString copy = name + QStringLiteral(".damaged-20261103-174509");
        QCOMPARE(damagedCopies(m_dir.path(), name), QStringList{copy});
        QCOMPARE(readAll(path(copy)), old);
        QVERIFY(readAll(path(name)) != old);
        // The user is told where the old file was kept, and the damaged mark is cleared so a fresh
        // load finds nothing damaged.
        QVERIFY(m_ui.shownTexts().contains(m_texts.UiText(datatext::DamagedFileKept) + QStringLiteral(": ") + copy));
        QVERIFY(d.saveState.damagedAtStart().isEmpty());
        AppData again = freshData();
        QVERIFY(LoadMainData(again, m_ui, m_texts).ok());
        LoadHistory(again);
        LoadCurrentRequisition(again);
        QVERIFY(again.saveState.damagedAtStart().isEmpty());

        // Later saves write as usual, without another copy.
        SaveAllData(d, m_ui, m_texts, ctx);
        // Once the mark is cleared, later saves make no further copy.
        QCOMPARE(damagedCopies(m_dir.path(), name).size(), 1);
    }

#ifdef Q_OS_LINUX
    // Streams that unpack to far more than they weigh are refused within the memory cap.
    void bombsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("unpackedMb");
        QTest::addColumn<qint64>("peakLimitMb");
        QTest::newRow("declares 300 MB") << hostile::zeroBomb(300u << 20) << qint64(300) << qint64(32);
        // Under the size cap, but 1.8 million empty dishes would take some 400 MB.
        const quint32 dishes = (48u << 20) / 28;
        AppData empty;
        QTest::newRow("48 MB of empty dishes")
            << emptyDishesStream(buildMainBlock(empty), dishes) << qint64(48) << qint64(2 * 48);
    }
    void bombsAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, unpackedMb);
        QFETCH(qint64, peakLimitMb);
        // Both files weigh under 2 MB, yet they declare far more when unpacked.
        QVERIFY(file.size() < 2 << 20);
        writeAll(path(kMainDataFile), file);
        AppData d = freshData();
        MainLoadResult r;
        // The peak growth of process memory is measured while the load runs; a negative result
        // means it cannot be measured here.
        const qint64 peak = hostile::peakGrowthMb([&] { r = LoadMainData(d, m_ui, m_texts); });
        if (peak < 0)
            QSKIP("the peak memory of this process cannot be reset here");
        QCOMPARE(r.outcome, LoadOutcome::Damaged);
        QCOMPARE(m_ui.shownTexts(), QStringList{m_texts.UiText(datatext::CannotOpenDataFile)});
        QVERIFY(d.catalogue.tipList().isEmpty());
        // A 300 MB declaration must stay within 32 MB, and the dish stream within twice its
        // unpacked size, while still being reported as damaged and left unchanged.
        QVERIFY2(peak <= peakLimitMb,
                 qPrintable(QStringLiteral("%1 MB for a block of %2 MB").arg(peak).arg(unpackedMb)));
        QCOMPARE(readAll(path(kMainDataFile)), file);
    }
#endif

#ifdef Q_OS_UNIX
    // A template setting naming a pipe is a file that cannot be opened: emptied, no hang.
    void templateSettingNamingAPipeIsEmptied()
    {
        QVERIFY(hostile::makeFifo(path(QStringLiteral("pipe.fr3"))));
        AppData d = freshData();
        d.cfg.MtTemplate = QStringLiteral("pipe.fr3");
        d.cfg.MenuTemplate = path(QStringLiteral("pipe.fr3"));
        writeAll(path(kMainDataFile), pack(buildMainBlock(d)));
        AppData loaded = freshData();
        MainLoadResult r;
        // The load checks the templates without opening the pipe in a way that waits for a writer;
        // both settings are emptied.
        QVERIFY(!hostile::blockedOnFifo(path(QStringLiteral("pipe.fr3")),
                                        [&] { r = LoadMainData(loaded, m_ui, m_texts); }));
        QVERIFY(r.ok());
        QCOMPARE(loaded.cfg.MtTemplate, QString());
        QCOMPARE(loaded.cfg.MenuTemplate, QString());
        QFile::remove(path(QStringLiteral("pipe.fr3")));
    }

    // Saves replace a file through a temporary one: permissions and links kept, nothing left.
    void savesKeepPermissionsAndLinks()
    {
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(1, 2, 1, 3);
        QVERIFY(SaveAllData(d, m_ui, m_texts, {}).mainWritten);
        // Owner read and write plus group read; after the next save the mode must still read 0640.
        const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path(kMainDataFile), perms));
        QTemporaryDir elsewhere;
        const QString real = QDir(elsewhere.path()).filePath(QStringLiteral("real-mt.kdt"));
        writeAll(real, "old");
        QFile::remove(path(kCurrentFile));
        // The requisition file becomes a link to a file in another folder; the save must write
        // through the link and keep it a link.
        QVERIFY(QFile::link(real, path(kCurrentFile)));

        d.cfg.EstName = QStringLiteral("другое");
        QVERIFY(SaveAllData(d, m_ui, m_texts, {}).mainWritten);
        QCOMPARE(int(QFileInfo(path(kMainDataFile)).permissions() & 0x0fff), 0x640); // rw- r-- ---
        QVERIFY(QFileInfo(path(kCurrentFile)).isSymLink());
        QVERIFY(readAll(real) != "old");
        // Neither save leaves a ".saving-" file behind.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        QFile::remove(path(kCurrentFile));
    }
#endif

    // Only the temporary files of our own saves of the three data files are removed.
    void leftoversOfKilledSavesAreRemoved()
    {
        // A leftover is a data file's name, ".saving-" and exactly six characters. Three or seven
        // characters, another file's name or another suffix are kept.
        const QStringList leftovers{QStringLiteral("Posl.kdt.saving-Ab3dZ9"), QStringLiteral("mt.kdt.saving-qwerty"),
                                    QStringLiteral("mtistr.kdt.saving-000000")};
        const QStringList kept{QStringLiteral("Posl.kdt.backup"),
                               QStringLiteral("Posl.kdt.saving-abc"),
                               QStringLiteral("Posl.kdt.saving-abcdefg"),
                               QStringLiteral("other.kdt.saving-abcdef"),
                               QStringLiteral("Posl.kdt.damaged-20261103-174509"),
                               QStringLiteral("Posl.kdt.ABCDEF"),
                               kMainDataFile};
        for (const QString& f : leftovers + kept)
            writeAll(path(f), "x");
        removeSaveLeftovers(m_dir.path());
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    void saveAllDataOrderAndFailures()
    {
        AppData d = freshData();
        d.catalogue.editTipList() = sample::catalogue(1, 2, 1, 4);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 4);
        d.current.editCurMty().Izm = true;
        d.saveState.setModified(true);
        // A folder where the main data file should be makes that write fail.
        QVERIFY(QDir(m_dir.path()).mkdir(kMainDataFile));
        int stored = 0;
        SaveContext ctx;
        ctx.requisitionPageActive = true;
        ctx.StoreInHistory = [&](AppData& data, const SaveCurrentStep&) {
            ++stored;
            AListMTy copy = copyRequisition(data.current.curMty());
            copy.ID = data.cfg.NextMtyId++;
            data.history.editMtyList().prepend(copy);
        };
        // Key 66 is the message expected when the main data file cannot be written.
        m_texts.lines.insert(66, QStringLiteral("Ошибка сохранения данных. Данные не сохранены."));
        const SaveOutcome out = SaveAllData(d, m_ui, m_texts, ctx);
        // Removed at once, because init() clears only files.
        QDir(m_dir.path()).rmdir(kMainDataFile);
        // The history step still ran once and both requisition files were written even though the
        // main write failed; the flags are cleared and the closing beep is Information.
        QCOMPARE(stored, 1);
        QVERIFY(out.historyStepRan);
        QVERIFY(!out.mainWritten);
        QVERIFY(QFile::exists(path(kCurrentFile)));
        QVERIFY(QFile::exists(path(kHistoryFile)));
        QCOMPARE(m_ui.shownTexts(), QStringList{m_texts.lines.value(66)});
        QVERIFY(!d.saveState.isModified());
        QVERIFY(!d.current.curMty().Izm);
        QCOMPARE(m_ui.beeps.last(), Cue::Information); // the closing beep

        // Not due: another page active, the menu shown, or sound off gives no beep.
        m_ui.clear();
        d.current.editCurMty().Izm = true;
        // With sound off, the app menu shown and Izm set again, the history step must not run and
        // nothing beeps.
        d.cfg.SoundsOn = false;
        ctx.appMenuShown = true;
        QVERIFY(!SaveAllData(d, m_ui, m_texts, ctx).historyStepRan);
        QCOMPARE(stored, 1);
        QVERIFY(m_ui.beeps.isEmpty());
    }

    // A disk that fills up at any byte of a save: the write is reported as failed and the
    // previous file stays whole, with no temporary file left behind.
    void failedWriteAtAnyByteKeepsThePreviousFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("main data file") << QStringLiteral("main");
        QTest::newRow("main data file found damaged at start") << QStringLiteral("main damaged");
        QTest::newRow("current requisition") << QStringLiteral("current");
        QTest::newRow("history") << QStringLiteral("history");
    }
    void failedWriteAtAnyByteKeepsThePreviousFile()
    {
        QFETCH(QString, writer);
        m_texts.lines.insert(66, QStringLiteral("Ошибка сохранения данных. Данные не сохранены."));
        const QString name = writer.startsWith(QLatin1String("main")) ? kMainDataFile
                             : writer == QLatin1String("current")     ? kCurrentFile
                                                                      : kHistoryFile;
        const auto fill = [](AppData& d, quint32 seed) {
            d.catalogue.editTipList() = sample::catalogue(2, 3, 2, seed);
            d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 3, seed);
            d.history.editMtyList() = sample::history(3, 3, seed);
            d.cfg.SaveMty = false; // SaveAllData then writes the main data file only
        };
        // Each writer as the program calls it; true when it reports success.
        const auto save = [&](AppData& d, DataStore& store) {
            if (name == kMainDataFile) {
                SaveContext ctx;
                ctx.store = &store;
                return SaveAllData(d, m_ui, m_texts, ctx).mainWritten;
            }
            if (name == kCurrentFile)
                return store.saveCurrent(d, nullptr, m_ui, m_texts);
            return store.saveHistory(d, nullptr, m_ui, m_texts) == WriteResult::Written;
        };

        AppData old = freshData();
        fill(old, 1);
        LocalFileStore plain(m_dir.path());
        QVERIFY(save(old, plain));
        const QByteArray previous = readAll(path(name));
        QVERIFY(!previous.isEmpty());

        AppData d = freshData();
        fill(d, 2);
        // Marks the main data file as damaged at start, so its successful write must keep the
        // previous file as a damaged copy.
        if (writer == QLatin1String("main damaged"))
            markDamagedAtStart(d, kMainDataFile);
        qint64 failAfter = 0;
        // Each attempt's temporary file is wrapped in a FailingDevice that fails after failAfter
        // bytes.
        LocalFileStore failing(m_dir.path(), FileSeams{{}, [&failAfter](QFile& temp) -> std::unique_ptr<QIODevice> {
                                                           return std::make_unique<FailingDevice>(temp, failAfter);
                                                       }});
        // failAfter rises by one each time until a save succeeds. Each failed attempt must leave
        // the previous file, a message (none for the current requisition) and no temporary file.
        for (;; ++failAfter) {
            m_ui.clear();
            const bool written = save(d, failing);
            if (written)
                break;
            QVERIFY2(readAll(path(name)) == previous, qPrintable(QStringLiteral("failing at byte %1").arg(failAfter)));
            // The main data file and the history say so (beside the note on a kept damaged copy);
            // the current requisition is saved silently.
            if (name == kCurrentFile)
                QVERIFY(m_ui.shownTexts().isEmpty());
            else
                QVERIFY(m_ui.shownTexts().contains(m_texts.lines.value(66)));
            const QStringList leftovers =
                QDir(m_dir.path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files | QDir::Hidden);
            QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
            // Stops the loop from running without end should a save never succeed.
            QVERIFY(failAfter < 1 << 20);
        }
        // It went through exactly when the device took every byte, and the file is whole.
        const QByteArray now = readAll(path(name));
        // Success comes exactly when the device took every byte of the new file.
        QCOMPARE(failAfter, qint64(now.size()));
        QCOMPARE(readDataFile(path(name)).status, ReadStatus::Ok);
        QVERIFY(now != previous);
        if (writer == QLatin1String("main damaged")) {
            const QStringList kept = damagedCopies(m_dir.path(), kMainDataFile);
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readAll(path(kept.first())), previous);
        }
    }

    // Saving was off at start, so the history was never read: the first history write must
    // keep what the file already holds.
    void lateHistoryWriteKeepsStoredRequisitions()
    {
        AppData before = freshData();
        before.history.editMtyList() = sample::history(3, 2, 31);
        before.cfg.NextMtyId = 40;
        // The stored history holds 3 requisitions, and next id 40 is written with them.
        QVERIFY(SaveHistory(before, m_ui, m_texts) == WriteResult::Written);

        AppData d = freshData(); // started without reading the history
        d.cfg.NextMtyId = 5;
        d.catalogue.editTipList() = sample::catalogue(1, 2, 1, 4);
        d.current.editCurMty() = sample::requisition(d.catalogue.tipList(), 2, 4);
        d.current.editCurMty().Izm = true;
        SaveContext ctx;
        ctx.requisitionPageActive = true;
        ctx.StoreInHistory = [](AppData& data, const SaveCurrentStep&) {
            AListMTy copy = copyRequisition(data.current.curMty());
            copy.ID = data.cfg.NextMtyId++;
            data.history.editMtyList().prepend(copy);
        };
        // The history step must merge with the stored history rather than replace it: 3 plus 1
        // gives 4, and the new one takes id 40.
        QVERIFY(SaveAllData(d, m_ui, m_texts, ctx).historyStepRan);

        AppData after = freshData();
        LoadHistory(after);
        QCOMPARE(after.history.mtyList().size(), 4);
        QCOMPARE(after.cfg.NextMtyId, 41); // numbering goes on from the stored number
        QVERIFY(std::any_of(after.history.mtyList().cbegin(), after.history.mtyList().cend(),
                            [](const AListMTy& m) { return m.ID == 40; }));
    }

    void saveMtyOffTouchesNoRequisitionFile()
    {
        AppData d = freshData();
        d.cfg.SaveMty = false;
        d.current.editCurMty().Izm = true;
        SaveContext ctx;
        ctx.requisitionPageActive = true;
        // Fails the test if SaveAllData runs the history step when SaveMty is off.
        ctx.StoreInHistory = [](AppData&, const SaveCurrentStep&) { QFAIL("history step must not run"); };
        QVERIFY(SaveAllData(d, m_ui, m_texts, ctx).mainWritten);
        // With SaveMty off only the main data file is written; neither requisition file is
        // created.
        QVERIFY(!QFile::exists(path(kCurrentFile)));
        QVERIFY(!QFile::exists(path(kHistoryFile)));
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
