// The data files and the language file against golden files in tests/data/golden/.
//
// Each data file's block is written out here field by field, in the stored order, with its own
// little encoder (not the program's). The committed file must unpack to exactly that block, the
// program must read it to the values listed, and writing what it read must give the committed
// bytes again. Readers and writers that agree with each other but not with the stored order
// (two fields swapped in both) fail here.
//
// To make the golden files again after a deliberate format change:
//   PAVREL_WRITE_GOLDEN=1 build/tests/data/tst_golden
// writes them into tests/data/golden/ from the lists below (the data files packed at level 4).

#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "lang/langfile.h"
#include "support/files.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QtEndian>

#include <cstring>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

// The golden folder comes from the PAVREL_GOLDEN_DIR build definition.
const QString kGoldenDir = QStringLiteral(PAVREL_GOLDEN_DIR);

// True only if the file opens (truncated) and every byte is written; a short write counts as
// failure.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A block written by hand. Named values are remembered for the check after reading.
class Golden
{
public:
    // The unpacked block, bytes in the order the calls were made.
    QByteArray bytes;
    // Only fields given a name are recorded; mainDataFile compares each one with settingValue
    // after loading.
    QList<std::pair<QString, QVariant>> named;

    // Two length bytes, then the text: for "2.10f" (5 characters) that is 06 05 followed by the
    // five characters.
    void tag(const QByteArray& version = "2.10f")
    {
        bytes.append(char(version.size() + 1));
        bytes.append(char(version.size()));
        bytes.append(version);
    }
    // Keeps the low 8 bits in the block but remembers the int as passed.
    void u8(const char* name, int v)
    {
        bytes.append(char(quint8(v)));
        remember(name, v);
    }
    // Four bytes little-endian, so 57 becomes 39 00 00 00.
    void i32(const char* name, qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
        remember(name, v);
    }
    void f64(const char* name, double v)
    {
        // The double's bit pattern is copied with memcpy, then stored as eight little-endian
        // bytes.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        bytes.append(b, 8);
        remember(name, v);
    }
    // F = 4n, the units, a zero unit, 2n - 2 zero bytes.
    void text(const char* name, const QString& v)
    {
        // The field is a 4n-byte length followed by a zero body of that size, whose first 2n bytes
        // receive the UTF-16LE units; for "EUR", n = 3, that gives 0C 00, six text bytes and six
        // zero bytes, and an empty text is just 00 00.
        const quint16 field = quint16(4 * v.size());
        char b[2];
        qToLittleEndian(field, b);
        bytes.append(b, 2);
        QByteArray body(field, '\0');
        for (qsizetype i = 0; i < v.size(); ++i)
            qToLittleEndian(quint16(v.at(i).unicode()), body.data() + 2 * i);
        bytes.append(body);
        remember(name, v);
    }
    // Stores items - 1, so two items give 1 and an empty list gives -1 (FF FF FF FF).
    void count(qint32 items) { i32(nullptr, items - 1); }
    void end() { bytes.append('\x06'); }

private:
    // A nullptr name means a field that is written but not checked by name.
    void remember(const char* name, const QVariant& v)
    {
        if (name)
            named.append({QString::fromLatin1(name), v});
    }
};

// Posl.kdt: every setting away from its default, each text its own, then two places, a note,
// two units and a catalogue of two types.
Golden mainBlock(const QByteArray& version = "2.10f")
{
    Golden g;
    g.tag(version);
    g.i32("ExcelMarginBase", 57);
    g.text("EstName", QStringLiteral("Кафе \"Ромашка\""));
    g.text("EstCompany", QStringLiteral("ИП Орлов"));
    g.text("SignPost1", QStringLiteral("Шеф-повар"));
    g.text("SignName1", QStringLiteral("Петров П.П."));
    g.text("SignPost2", QStringLiteral("Менеджер"));
    g.text("SignName2", QStringLiteral("Зайцева Н.К."));
    g.text("SignPost3", QStringLiteral("Кассир"));
    g.text("SignName3", QStringLiteral("Лисина М.А."));
    g.u8("ShowWelcomePage", 0);
    g.u8("ShowHints", 1);
    g.u8("SoundsOn", 0);
    g.u8("RoundMode", 4);
    g.u8("ShowWarnings", 0);
    g.u8("ShowOnScreen", 1);
    g.text("PrinterName", QStringLiteral("Kitchen-Printer"));
    g.i32("PrintCopies", 3);
    g.u8("UseSectionColors", 0);
    g.i32("KitchenColor", 0x00102030);
    g.i32("BarColor", 0x00405060);
    g.i32("WaiterColor", 0x00708090);
    g.u8("ShowWholeMenu", 1);
    g.u8("MenuEstNameOn", 0);
    g.u8("MenuEndTextOn", 1);
    g.u8("MenuHeadSignOn", 0);
    g.u8("MenuShowPrice", 1);
    g.u8("MenuShowPortion", 0);
    g.u8("MenuShowComposition", 1);
    g.u8("MenuShowName", 0);
    g.u8("MenuTypePerPage", 1);
    // An unnamed field written as zero.
    g.f64(nullptr, 0.0);
    g.u8("MenuTitleOn", 0);
    g.u8("MenuFixedRowHeight", 1);
    g.i32("MenuRowHeight", 41);
    g.u8("MenuDatesOn", 0);
    g.u8("MenuColumnTitlesOn", 1);
    g.i32("MenuTitleRowHeight", 21);
    g.u8("MenuJoinComposition", 1);
    g.u8("MenuCurrencyOn", 0);
    g.u8("MenuCurrency2On", 1);
    g.f64("MenuCurrency2Rate", 92.5);
    g.text("MenuEndText", QStringLiteral("Ждём вас снова"));
    g.u8("MenuApprovalOn", 1);
    g.text("MenuCurrency", QStringLiteral("грн."));
    g.text("MenuCurrency2", QStringLiteral("EUR"));
    g.u8("MenuImagesLeft", 0);
    g.i32("MenuImageSize", 120);
    g.u8("MenuCompositionBrackets", 0);
    g.u8("MenuCompositionNewLine", 1);
    // One record per font slot: align slot % 3, name, size 8 + slot, colour 0x010101 * slot, then
    // four bytes holding bits 0 to 3 of the slot number; slot 12 gives align 0, "Font 13", size
    // 20, colour 0x0C0C0C and bits 0,0,1,1, which read back as StyleBits 12.
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        g.i32(nullptr, slot % 3);
        g.text(nullptr, QStringLiteral("Font %1").arg(slot + 1));
        g.i32(nullptr, 8 + slot);
        g.i32(nullptr, 0x010101 * slot);
        for (int bit = 0; bit < 4; ++bit)
            g.u8(nullptr, (slot >> bit) & 1);
    }
    g.u8("MtEndTextOn", 0);
    g.text("MtEndText", QStringLiteral("Спасибо!"));
    g.i32("MenuTopIndent", 2);
    g.i32("MenuBottomIndent", 3);
    g.i32("MenuValidDays", 14);
    g.u8("MenuVertAlign", 2);
    g.u8("ComposedByOn", 0);
    g.text("ComposedByName", QStringLiteral("Гусева Т.В."));
    g.u8("PrepayOn", 0);
    g.i32("PrepayValue", 25);
    g.u8("PrepayPercent", 0);
    g.u8("MenuBorders", 1);
    g.u8("ResetMtyNumber", 1);
    g.i32("NextMtyId", 77);
    g.u8("LangIndex", 1);
    g.text("LangFile", QStringLiteral("my.lng"));
    g.text("HeadMenu", QStringLiteral("MENU"));
    g.text("HeadImage", QStringLiteral("PHOTO"));
    g.text("HeadName", QStringLiteral("DISH"));
    g.text("HeadComposition", QStringLiteral("CONTENTS"));
    g.text("HeadPrice", QStringLiteral("PRICE"));
    g.text("HeadYield", QStringLiteral("YIELD"));
    g.i32("MenuColWidthName", 181);
    g.i32("MenuColWidthComposition", 251);
    g.i32("MenuColWidthPortion", 71);
    g.i32("MenuColWidthPrice", 72);
    g.i32("MenuLeftIndent", 19);
    // An unnamed zero placed between MenuLeftIndent and the column widths.
    g.i32(nullptr, 0);
    for (int i = 0; i < 5; ++i)
        g.i32(nullptr, 101 + i); // ColWidths_B
    for (int i = 0; i < 4; ++i)
        g.i32(nullptr, 201 + i); // ColWidths_MT
    for (int i = 0; i < 5; ++i)
        g.i32(nullptr, 301 + i); // ColWidths_MT2
    g.i32("WindowLeft", 11);
    g.i32("WindowTop", 31);
    g.i32("WindowHeight", 741);
    g.i32("WindowWidth", 1001);
    g.i32("Width_CheckListBox_B", 221);
    g.i32("Width_CheckListBox_MT", 222);
    g.i32("Width_Panel_MT1", 421);
    g.u8("RibbonPageIndex", 2);
    g.i32("SkinIndex", 5);
    g.u8("UseExtraPrintData", 1);
    // Each list is a count followed by that many texts.
    g.count(2); // MestoList
    g.text(nullptr, QStringLiteral("Зал 1"));
    g.text(nullptr, QStringLiteral("Терраса"));
    g.count(1); // PrimList
    g.text(nullptr, QStringLiteral("Без лука"));
    g.u8("NetworkMode", 0);
    g.text("ServerHost", QStringLiteral("10.0.0.7"));
    g.i32("ServerPort", 3051);
    g.text("DbFile", QStringLiteral("base.fdb"));
    g.i32("ZavedId", 9);
    g.u8("KeepLog", 1);
    g.u8("PhotosInDb", 1);
    g.text("WelcomePhotoFile", QStringLiteral("hello.jpg"));
    g.i32("LogDays", 5);
    g.i32("ReportFontIndex", 3);
    g.text("ProdListTemplate", QString()); // a named template would be looked for on disk
    g.text("MtTemplate", QString());
    g.u8("CheckUpdates", 0);
    g.u8("NormsPer100", 0);
    g.u8("SaveMty", 0);
    g.u8("UseDefaultListFont", 0);
    // Each font record stores, in order, Ch, Co, He, Na, Pi as a code, Si and St, as mainDataFile
    // checks for DishListFont.
    for (const char* face : {"Arial", "Verdana"}) { // TypeListFont, DishListFont
        g.u8(nullptr, 204);
        g.i32(nullptr, 0x00FF0000);
        g.i32(nullptr, -13);
        g.text(nullptr, QString::fromLatin1(face));
        g.u8(nullptr, 2);
        g.i32(nullptr, 10);
        g.u8(nullptr, 5);
    }
    g.u8("UseEventColors", 0);
    g.i32("PastColor", 0x00AABBCC);
    g.i32("UnpaidColor", 0x00CCBBAA);
    for (int i = 0; i < 10; ++i)
        g.i32(nullptr, 91 + i); // ColWidths_MT3
    g.u8("BlockWithoutServer", 1);
    g.u8("ReservedFlag", 7);
    // These must equal the NextMtyId above, otherwise rewriting what was read would not give the
    // committed bytes again.
    for (int i = 0; i < 3; ++i)
        g.i32(nullptr, 77); // written as NextMtyId
    g.i32(nullptr, 0);
    for (int i = 0; i < 4; ++i)
        g.f64(nullptr, 0.0);
    for (int i = 0; i < 6; ++i)
        g.u8(nullptr, 0);
    g.text("MenuTemplate", QString());
    // Likewise these must match ComposedByName for the rewrite to reproduce the file.
    for (int i = 0; i < 3; ++i)
        g.text(nullptr, QStringLiteral("Гусева Т.В.")); // written as ComposedByName
    // Units: a count, then an ID and a name for each.
    g.count(2);                                         // EdIzmList
    g.i32(nullptr, 1);
    g.text(nullptr, QStringLiteral("г"));
    g.i32(nullptr, 2);
    g.text(nullptr, QStringLiteral("мл"));
    // Each type stores its used flag, name, N_Yarl and a dish count; each dish stores its used
    // flag, name, photo, portion, unit name, price, Otvets and a composition count; each
    // composition entry stores a product and its V_Menu flag.
    g.count(2); // TipList
    g.u8(nullptr, 1);
    g.text(nullptr, QStringLiteral("Супы"));
    g.u8(nullptr, 12);
    g.count(2);
    g.u8(nullptr, 1);
    g.text(nullptr, QStringLiteral("Борщ"));
    g.text(nullptr, QStringLiteral("borsch.jpg"));
    g.f64(nullptr, 250.0);
    g.text(nullptr, QStringLiteral("г"));
    g.f64(nullptr, 180.5);
    g.u8(nullptr, 0);
    g.count(2);
    g.text(nullptr, QStringLiteral("Свёкла"));
    g.u8(nullptr, 1);
    g.text(nullptr, QStringLiteral("Сметана"));
    g.u8(nullptr, 0);
    g.u8(nullptr, 0);
    g.text(nullptr, QStringLiteral("Уха"));
    g.text(nullptr, QString());
    g.f64(nullptr, 300.0);
    g.text(nullptr, QStringLiteral("мл"));
    // A negative price is stored and read back unchanged.
    g.f64(nullptr, -5.0);
    g.u8(nullptr, 2);
    // A dish with an empty composition, stored as count -1.
    g.count(0);
    g.u8(nullptr, 0);
    g.text(nullptr, QStringLiteral("Напитки"));
    g.u8(nullptr, 3);
    g.count(0);
    g.end();
    return g;
}

// mt.kdt: a requisition with two lines, the first with a composition of two.
Golden currentBlock(const QByteArray& version = "2.10f")
{
    Golden g;
    g.tag(version);
    // ID, two dates as doubles, customer, place ID and name, KOL, SKIDKA, STOIM, OPLATA and PRIM,
    // then the lines.
    g.i32("ID", 41);
    g.f64("DAT_SOZ", 45000.25);
    g.f64("DAT_MRP", 45007.75);
    g.text("ZAKAZCIK", QStringLiteral("Сидоров"));
    g.i32("ID_MESTO", 3);
    g.text("MESTO", QStringLiteral("Зал 1"));
    g.i32("KOL", 12);
    g.u8("SKIDKA", 10);
    g.f64("STOIM", 1234.5);
    g.f64("OPLATA", 500.0);
    g.text("PRIM", QStringLiteral("Без лука"));
    // Each line stores its ID, name, photo, portion, price, Kol, Otvets and a composition whose
    // entries carry an ID, a product and V_Menu.
    g.count(2);
    g.i32(nullptr, 5);
    g.text(nullptr, QStringLiteral("Борщ"));
    g.text(nullptr, QStringLiteral("borsch.jpg"));
    g.f64(nullptr, 250.0);
    g.f64(nullptr, 180.5);
    g.i32(nullptr, 12);
    g.u8(nullptr, 1);
    g.count(2);
    g.i32(nullptr, 7);
    g.text(nullptr, QStringLiteral("Свёкла"));
    g.u8(nullptr, 1);
    g.i32(nullptr, 8);
    g.text(nullptr, QStringLiteral("Сметана"));
    g.u8(nullptr, 0);
    g.i32(nullptr, 6);
    g.text(nullptr, QStringLiteral("Чай"));
    g.text(nullptr, QString());
    g.f64(nullptr, 200.0);
    g.f64(nullptr, 30.0);
    g.i32(nullptr, 4);
    g.u8(nullptr, 2);
    // The last line has an empty composition, which loads as an allocated but empty Kart.
    g.count(0);
    g.end();
    return g;
}

// mtistr.kdt: two requisitions, newest first as the program keeps them, and the next number.
Golden historyBlock(const QByteArray& version = "2.10f")
{
    Golden g;
    g.tag(version);
    // History records have no place ID, and their lines store only name, portion, price and Kol
    // with no composition; historyFile checks that ID_MESTO reads as 0 and Kart as null.
    g.count(2);
    g.i32(nullptr, 12);
    g.f64(nullptr, 45100.5);
    g.f64(nullptr, 45110.0);
    g.text(nullptr, QStringLiteral("Орлова"));
    g.text(nullptr, QStringLiteral("Терраса"));
    g.i32(nullptr, 20);
    g.u8(nullptr, 5);
    g.f64(nullptr, 9000.0);
    g.f64(nullptr, 9000.0);
    g.text(nullptr, QStringLiteral("Юбилей"));
    g.count(1);
    g.text(nullptr, QStringLiteral("Плов"));
    g.f64(nullptr, 300.0);
    g.f64(nullptr, 450.0);
    g.i32(nullptr, 20);
    g.i32(nullptr, 11);
    g.f64(nullptr, 45050.0);
    g.f64(nullptr, 45051.0);
    g.text(nullptr, QStringLiteral("Иванов"));
    g.text(nullptr, QString());
    g.i32(nullptr, 2);
    g.u8(nullptr, 0);
    g.f64(nullptr, 0.0);
    g.f64(nullptr, 0.0);
    g.text(nullptr, QString());
    g.count(0);
    // The next number follows the list and loads into cfg.NextMtyId.
    g.i32("NextMtyId", 13);
    g.end();
    return g;
}

// A language file: a byte-order mark, then lines ended by CR LF, a lone LF and a lone CR, and a
// last line without a terminator.
const QStringList kLanguageLines = {QStringLiteral("Russian ( Русский )"), QStringLiteral("Строка 1"),
                                    QStringLiteral("Line two"), QStringLiteral("Третья строка"),
                                    QStringLiteral("Ω end")};

QByteArray languageBytes()
{
    // One terminator per line, paired with kLanguageLines by index; the last is empty so the final
    // line is unterminated.
    const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n", ""};
    // FF FE byte-order mark, then each UTF-16 unit low byte first; for example Ω (U+03A9) becomes
    // A9 03.
    QByteArray out("\xFF\xFE", 2);
    for (qsizetype i = 0; i < kLanguageLines.size(); ++i) {
        const QString line = kLanguageLines.at(i) + QString::fromLatin1(breaks[i]);
        for (const QChar c : line) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
    }
    return out;
}

QByteArray packed(const QByteArray& block)
{
    // Level 4 as the golden files are packed; an empty result signals failed compression, which
    // callers test with isEmpty.
    const std::optional<QByteArray> p = lzssCompress(block, 4);
    return p ? *p : QByteArray();
}

// The named value of a setting as the program holds it.
QVariant settingValue(const Settings& s, const QString& name)
{
    // An unknown name yields an invalid QVariant, which never equals the remembered value, so the
    // check fails under that field's name.
    const SettingDef* def = findSetting(QLatin1StringView(name.toLatin1()));
    if (!def)
        return QVariant();
    return std::visit(
        [&](const auto& member) -> QVariant {
            using M = std::decay_t<decltype(member)>;
            // bool, quint8 and qint32 members become int to match what Golden::u8 and i32
            // remembered; double and QString are kept as they are, and any other member type gives
            // an invalid QVariant.
            if constexpr (std::is_same_v<M, bool Settings::*> || std::is_same_v<M, quint8 Settings::*> ||
                          std::is_same_v<M, qint32 Settings::*>)
                return int(s.*member);
            else if constexpr (std::is_same_v<M, double Settings::*> || std::is_same_v<M, QString Settings::*>)
                return QVariant::fromValue(s.*member);
            else
                return QVariant();
        },
        def->member);
}

} // namespace

class TestGolden : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedUi m_ui;
    FixedTexts m_texts;

    // Points the data at the temporary folder, so loads and saves use the files install put there.
    AppData freshData()
    {
        AppData d;
        d.setProgramDir(m_dir.path());
        return d;
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    static QString golden(const QString& name) { return QDir(kGoldenDir).filePath(name); }

    // The committed file, put where the program reads it; it must hold the hand-written block.
    QByteArray install(const QString& name, const QByteArray& block)
    {
        // Returns empty when the golden file is missing, when it does not unpack to exactly the
        // hand-written block, or when the copy cannot be written; otherwise the committed bytes,
        // which the rewrite is later compared against.
        const QByteArray file = readAll(golden(name));
        if (file.isEmpty())
            return {};
        if (lzssUncompress(file).value_or(QByteArray()) != block)
            return {};
        return writeAll(path(name), file) ? file : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // With the variable set, the golden files are regenerated before any test runs, so the
        // checks below then compare against the new files.
        if (qEnvironmentVariableIsSet("PAVREL_WRITE_GOLDEN")) {
            QVERIFY(writeAll(golden(kMainDataFile), packed(mainBlock().bytes)));
            QVERIFY(writeAll(golden(kCurrentFile), packed(currentBlock().bytes)));
            QVERIFY(writeAll(golden(kHistoryFile), packed(historyBlock().bytes)));
            QVERIFY(writeAll(golden(QStringLiteral("sample.lng")), languageBytes()));
        }
    }

    void init()
    {
        // Every test starts with an empty folder and a cleared scripted UI, so no file or shown
        // message carries over.
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(path(f));
        m_ui.clear();
    }

    void mainDataFile()
    {
        const Golden g = mainBlock();
        const QByteArray file = install(kMainDataFile, g.bytes);
        QVERIFY2(!file.isEmpty(), "Posl.kdt does not hold the block listed in the test");

        AppData data = freshData();
        QCOMPARE(LoadMainData(data, m_ui, m_texts).outcome, LoadOutcome::Loaded);
        // Each named field in the block must read back to exactly the value written.
        for (const auto& [name, value] : g.named)
            QVERIFY2(settingValue(data.cfg, name) == value, qPrintable(name));
        // What the list above leaves unnamed.
        QCOMPARE(data.cfg.FontSlots[12].SlotAlign, 0);
        QCOMPARE(data.cfg.FontSlots[12].Name, QStringLiteral("Font 13"));
        QCOMPARE(data.cfg.FontSlots[12].Size, 20);
        QCOMPARE(data.cfg.FontSlots[12].Color, 0x0C0C0C);
        QCOMPARE(data.cfg.FontSlots[12].StyleBits, quint8(12));
        QCOMPARE(data.cfg.FontSlots[1].StyleBits, quint8(1));
        QCOMPARE(data.cfg.ColWidths_B, (QList<qint32>{101, 102, 103, 104, 105}));
        QCOMPARE(data.cfg.ColWidths_MT, (QList<qint32>{201, 202, 203, 204}));
        QCOMPARE(data.cfg.ColWidths_MT2, (QList<qint32>{301, 302, 303, 304, 305}));
        QCOMPARE(data.cfg.ColWidths_MT3.first(), 91);
        QCOMPARE(data.cfg.ColWidths_MT3.last(), 100);
        QCOMPARE(data.cfg.TypeListFont.Na, QStringLiteral("Arial"));
        QCOMPARE(data.cfg.DishListFont.Na, QStringLiteral("Verdana"));
        QCOMPARE(data.cfg.DishListFont.Ch, quint8(204));
        QCOMPARE(data.cfg.DishListFont.Co, 0x00FF0000);
        QCOMPARE(data.cfg.DishListFont.He, -13);
        // Pitch is stored as a code; the loaded value must equal what codeToPitch makes of the
        // stored 2.
        QCOMPARE(data.cfg.DishListFont.Pi, codeToPitch(2));
        QCOMPARE(data.cfg.DishListFont.Si, 10);
        QCOMPARE(data.cfg.DishListFont.St, quint8(5));
        QCOMPARE(data.texts.mestoList().size(), 2);
        QCOMPARE(data.texts.editMestoList()[1].s, QStringLiteral("Терраса"));
        QCOMPARE(data.texts.primList().size(), 1);
        QCOMPARE(data.texts.editPrimList()[0].s, QStringLiteral("Без лука"));
        QCOMPARE(data.catalogue.edIzmList().size(), 2);
        QCOMPARE(data.catalogue.editEdIzmList()[1].ID_ED, 2);
        QCOMPARE(data.catalogue.editEdIzmList()[1].Naim_ED, QStringLiteral("мл"));
        QCOMPARE(data.catalogue.tipList().size(), 2);
        const AListTip& soups = data.catalogue.editTipList()[0];
        QVERIFY(soups.Tip_Isp);
        QCOMPARE(soups.Naim_Tip, QStringLiteral("Супы"));
        QCOMPARE(soups.N_Yarl, quint8(12));
        QCOMPARE(soups.Bludi.size(), 2);
        const AListBl& borsch = soups.Bludi[0];
        QVERIFY(borsch.Blud_Isp);
        QCOMPARE(borsch.Naim_Bl, QStringLiteral("Борщ"));
        QCOMPARE(borsch.Foto, QStringLiteral("borsch.jpg"));
        QCOMPARE(borsch.Porciy, 250.0);
        QCOMPARE(borsch.Naim_ED, QStringLiteral("г"));
        QCOMPARE(borsch.Cena, 180.5);
        QCOMPARE(borsch.Otvets, quint8(0));
        QCOMPARE(borsch.Kart->size(), 2);
        QCOMPARE(borsch.Kart->at(0).Prod, QStringLiteral("Свёкла"));
        QVERIFY(borsch.Kart->at(0).V_Menu);
        QVERIFY(!borsch.Kart->at(1).V_Menu);
        const AListBl& fishSoup = soups.Bludi[1];
        QVERIFY(!fishSoup.Blud_Isp);
        QCOMPARE(fishSoup.Cena, -5.0);
        QCOMPARE(fishSoup.Otvets, quint8(2));
        QVERIFY(fishSoup.Kart->isEmpty());
        QVERIFY(!data.catalogue.editTipList()[1].Tip_Isp);
        QCOMPARE(data.catalogue.editTipList()[1].Naim_Tip, QStringLiteral("Напитки"));
        QVERIFY(data.catalogue.editTipList()[1].Bludi.isEmpty());

        // Written back: the same bytes.
        QFile::remove(path(kMainDataFile));
        QCOMPARE(WriteDataFile(path(kMainDataFile), buildMainBlock(data), true, m_ui, m_texts), WriteResult::Written);
        // The rewrite must match the committed packed bytes exactly, not just unpack to the same
        // block.
        QCOMPARE(readAll(path(kMainDataFile)), file);
    }

    void currentRequisitionFile()
    {
        const Golden g = currentBlock();
        const QByteArray file = install(kCurrentFile, g.bytes);
        QVERIFY2(!file.isEmpty(), "mt.kdt does not hold the block listed in the test");

        AppData data = freshData();
        LoadCurrentRequisition(data);
        // An empty damagedAtStart means the file was accepted.
        QVERIFY(data.saveState.damagedAtStart().isEmpty());
        const AListMTy& m = data.current.curMty();
        QCOMPARE(m.ID, 41);
        QCOMPARE(m.DAT_SOZ, 45000.25);
        QCOMPARE(m.DAT_MRP, 45007.75);
        QCOMPARE(m.ZAKAZCIK, QStringLiteral("Сидоров"));
        QCOMPARE(m.ID_MESTO, 3);
        QCOMPARE(m.MESTO, QStringLiteral("Зал 1"));
        QCOMPARE(m.KOL, 12);
        QCOMPARE(m.SKIDKA, quint8(10));
        QCOMPARE(data.current.curSkidka(), quint8(10));
        QCOMPARE(m.STOIM, 1234.5);
        QCOMPARE(m.OPLATA, 500.0);
        QCOMPARE(m.PRIM, QStringLiteral("Без лука"));
        QCOMPARE(m.Bluda.size(), 2);
        const AListBlz& first = m.Bluda[0];
        QCOMPARE(first.ID, 5);
        QCOMPARE(first.Naim_Bl, QStringLiteral("Борщ"));
        QCOMPARE(first.Foto, QStringLiteral("borsch.jpg"));
        QCOMPARE(first.Porciy, 250.0);
        QCOMPARE(first.Cena, 180.5);
        QCOMPARE(first.Kol, 12);
        QCOMPARE(first.Otvets, quint8(1));
        QCOMPARE(first.Kart->size(), 2);
        QCOMPARE(first.Kart->at(1).ID, 8);
        QCOMPARE(first.Kart->at(1).Prod, QStringLiteral("Сметана"));
        QVERIFY(first.Kart->at(0).V_Menu);
        QVERIFY(!first.Kart->at(1).V_Menu);
        QCOMPARE(m.Bluda[1].Naim_Bl, QStringLiteral("Чай"));
        QCOMPARE(m.Bluda[1].Otvets, quint8(2));
        // A stored count of -1 gives an allocated empty composition, unlike the history lines,
        // whose Kart stays null.
        QVERIFY(m.Bluda[1].Kart && m.Bluda[1].Kart->isEmpty());

        QFile::remove(path(kCurrentFile));
        QVERIFY(SaveCurrentRequisition(data, m_ui, m_texts));
        QCOMPARE(readAll(path(kCurrentFile)), file);
    }

    void historyFile()
    {
        const Golden g = historyBlock();
        const QByteArray file = install(kHistoryFile, g.bytes);
        QVERIFY2(!file.isEmpty(), "mtistr.kdt does not hold the block listed in the test");

        AppData data = freshData();
        LoadHistory(data);
        QVERIFY(data.saveState.damagedAtStart().isEmpty());
        QCOMPARE(data.cfg.NextMtyId, 13);
        QCOMPARE(data.history.mtyList().size(), 2);
        const AListMTy& newest = data.history.editMtyList()[0];
        QCOMPARE(newest.ID, 12);
        QCOMPARE(newest.DAT_SOZ, 45100.5);
        QCOMPARE(newest.DAT_MRP, 45110.0);
        QCOMPARE(newest.ZAKAZCIK, QStringLiteral("Орлова"));
        QCOMPARE(newest.MESTO, QStringLiteral("Терраса"));
        // Zero because the history block has no place ID field.
        QCOMPARE(newest.ID_MESTO, 0);
        QCOMPARE(newest.KOL, 20);
        QCOMPARE(newest.SKIDKA, quint8(5));
        QCOMPARE(newest.STOIM, 9000.0);
        QCOMPARE(newest.OPLATA, 9000.0);
        QCOMPARE(newest.PRIM, QStringLiteral("Юбилей"));
        QCOMPARE(newest.Bluda.size(), 1);
        QCOMPARE(newest.Bluda[0].Naim_Bl, QStringLiteral("Плов"));
        QCOMPARE(newest.Bluda[0].Porciy, 300.0);
        QCOMPARE(newest.Bluda[0].Cena, 450.0);
        QCOMPARE(newest.Bluda[0].Kol, 20);
        QVERIFY(!newest.Bluda[0].Kart);
        QCOMPARE(data.history.editMtyList()[1].ID, 11);
        QCOMPARE(data.history.editMtyList()[1].ZAKAZCIK, QStringLiteral("Иванов"));
        QVERIFY(data.history.editMtyList()[1].Bluda.isEmpty());

        QFile::remove(path(kHistoryFile));
        QCOMPARE(SaveHistory(data, m_ui, m_texts), WriteResult::Written);
        QCOMPARE(readAll(path(kHistoryFile)), file);
    }

    void languageFile()
    {
        const QByteArray bytes = readAll(golden(QStringLiteral("sample.lng")));
        // The committed file must equal the generated bytes, so the reader is tested against the
        // stated mix of terminators.
        QCOMPARE(bytes, languageBytes());
        const LanguageFileContent content = readLanguageFile(golden(QStringLiteral("sample.lng")));
        QCOMPARE(content.status, LanguageFileContent::Status::Ok);
        // All four line-break forms and the unterminated last line must give the bare lines, with
        // the byte-order mark removed.
        QCOMPARE(content.lines, kLanguageLines);
    }

    // Damaged and foreign files: a clear refusal, nothing of them applied, the file left alone.
    void damagedSamplesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage");
        // Three files times four damages make twelve rows.
        for (const QString& name : {kMainDataFile, kCurrentFile, kHistoryFile})
            for (const char* damage : {"truncated", "size bit flipped", "end byte flipped", "foreign version"})
                QTest::addRow("%s %s", qPrintable(name), damage) << name << QString::fromLatin1(damage);
    }
    void damagedSamplesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, damage);
        // Rebuilds the block of the file under test with a chosen version tag.
        const auto block = [&](const QByteArray& version) {
            return name == kMainDataFile  ? mainBlock(version).bytes
                   : name == kCurrentFile ? currentBlock(version).bytes
                                          : historyBlock(version).bytes;
        };
        QByteArray file = readAll(golden(name));
        QVERIFY(!file.isEmpty());
        if (damage == QLatin1String("truncated")) {
            // Keeps two thirds of the packed file; for 300 bytes, 200 remain.
            file.truncate(file.size() * 2 / 3);
        } else if (damage == QLatin1String("size bit flipped")) {
            // The declared size's top bit: a stream claiming 2 GB.
            file[4] = char(file[4] ^ 0x80);
        } else if (damage == QLatin1String("end byte flipped")) {
            // Flips the lowest bit of the block's last byte, the 0x06 end marker, and repacks it,
            // so the packing stays valid and only the block's end is wrong.
            QByteArray b = block("2.10f");
            b[b.size() - 1] = char(b.back() ^ 0x01);
            file = packed(b);
        } else {
            // The same length as "2.10f", so the tag's length bytes are unchanged and only the
            // version text differs.
            file = packed(block("2.10g"));
        }
        QVERIFY(!file.isEmpty());
        QVERIFY(writeAll(path(name), file));

        AppData data = freshData();
        const Settings defaults = data.cfg;
        // Gives text 68 a known wording so the shown message can be compared.
        m_texts.lines.insert(68, QStringLiteral("Не могу открыть фаил данных."));
        if (name == kMainDataFile) {
            const LoadOutcome outcome = LoadMainData(data, m_ui, m_texts).outcome;
            // Another version's file gets its own outcome; every other damage reads as Damaged.
            QCOMPARE(outcome,
                     damage == QLatin1String("foreign version") ? LoadOutcome::ForeignVersion : LoadOutcome::Damaged);
            // A damaged file is named to the user; another version's file is kept silently.
            QCOMPARE(m_ui.shownTexts(), damage == QLatin1String("foreign version")
                                            ? QStringList()
                                            : QStringList{QStringLiteral("Не могу открыть фаил данных.")});
            // Nothing from a refused file is applied: settings keep their defaults and the lists
            // stay empty.
            QCOMPARE(data.cfg.EstName, defaults.EstName);
            QCOMPARE(data.cfg.SignPost1, defaults.SignPost1);
            QVERIFY(data.catalogue.tipList().isEmpty());
            QVERIFY(data.texts.mestoList().isEmpty());
        } else if (name == kCurrentFile) {
            LoadCurrentRequisition(data);
            QCOMPARE(data.current.curMty().ID, 0);
            QVERIFY(data.current.curMty().ZAKAZCIK.isEmpty());
            QVERIFY(data.current.curLines().isEmpty());
        } else {
            LoadHistory(data);
            QVERIFY(data.history.mtyList().isEmpty());
            QCOMPARE(data.cfg.NextMtyId, defaults.NextMtyId);
        }
        // Every kind of damage, a foreign version included, records the file's name in
        // damagedAtStart.
        QCOMPARE(data.saveState.damagedAtStart(), QStringList{name});
        // The refused file is left byte for byte as it was written.
        QCOMPARE(readAll(path(name)), file);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestGolden)
#include "tst_golden.moc"
