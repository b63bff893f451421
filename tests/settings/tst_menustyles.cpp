// Menu styles: the presets, applying a style, a style's file and the user's saved styles.

#include "settings/menustyles.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

// A look moved off the defaults in switches, widths, alignment and two font slots, so a style
// captured from it differs from the defaults; the damaged-file rows below edit the written form of
// its size 22.
Settings customLook()
{
    Settings s;
    s.MenuBorders = true;
    s.MenuColWidthName = 211;
    s.MenuImageSize = 140;
    s.MenuVertAlign = 2;
    s.MenuShowPortion = false;
    s.FontSlots[0] = FontSlot{2, QStringLiteral("Arial"), 22, rgbColour(1, 2, 3), StyleBold | StyleUnderline};
    s.FontSlots[12].Size = 13;
    return s;
}

// Parses a style file, changes one key inside its "settings" object and writes the JSON back; an
// undefined value removes the key instead. This makes files that are still valid JSON but break
// exactly one rule, such as MenuColWidthName 301 or MenuVertAlign 3.
QByteArray withValue(const QByteArray& bytes, const QString& key, const QJsonValue& value)
{
    QJsonObject o = QJsonDocument::fromJson(bytes).object();
    QJsonObject settings = o.value(QStringLiteral("settings")).toObject();
    if (value.isUndefined())
        settings.remove(key);
    else
        settings.insert(key, value);
    o.insert(QStringLiteral("settings"), settings);
    return QJsonDocument(o).toJson();
}

} // namespace

// damagedFileRefused runs once for each row that damagedFileRefused_data adds.
class TestMenuStyles : public QObject
{
    Q_OBJECT

private slots:
    void presetsAreDesigned();
    void applyChangesTheLookOnly();
    void fileRoundTrip();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void savedStyles();
};

// Each preset differs from the others, survives its own file, and its columns fit the sheet.
void TestMenuStyles::presetsAreDesigned()
{
    // Held by reference because findMenuStylePreset must return the address of the element in this
    // same list.
    const QList<MenuStyle>& presets = menuStylePresets();
    QVERIFY(presets.size() >= 6);
    QStringList ids;
    QList<QByteArray> files;
    for (const MenuStyle& p : presets) {
        QVERIFY2(!ids.contains(p.id), qPrintable(p.id));
        ids << p.id;
        QVERIFY(p.nameLine >= 1381 && p.nameLine <= 1399);
        // Lookup ignores letter case: the upper-cased id must find the very same object.
        QCOMPARE(findMenuStylePreset(p.id.toUpper()), &p);
        const QByteArray bytes = menuStyleToBytes(p);
        // No two presets may write identical bytes.
        QVERIFY(!files.contains(bytes));
        files << bytes;
        QString error;
        const std::optional<MenuStyle> back = menuStyleFromBytes(bytes, &error);
        QVERIFY2(back, qPrintable(p.id + QStringLiteral(": ") + error));
        // Reading the bytes back must succeed and give values that match the preset's own.
        QVERIFY(matchesMenuStyle(*back, p.values));
        // The standard preset is the default settings, so the width and title rules below are not
        // required of it.
        if (p.id == QLatin1String("standard"))
            continue;
        const Settings& v = p.values;
        // The table's columns as the colourful menu sets them, within the text width.
        int width = v.MenuColWidthName + v.MenuColWidthComposition;
        // Worked example: name 200 plus composition 250, with the portion shown at 60 and the
        // price hidden, gives 510. That total must not exceed 595 minus the left indent minus 18.
        width += v.MenuShowPortion ? v.MenuColWidthPortion : 0;
        width += v.MenuShowPrice ? v.MenuColWidthPrice : 0;
        QVERIFY2(width <= 595 - v.MenuLeftIndent - 18, qPrintable(p.id));
        // A designed title stands out from the dish names.
        QVERIFY2(v.FontSlots[0].Size >= v.FontSlots[2].Size + 4, qPrintable(p.id));
    }
    // An unknown id gives null.
    QVERIFY(!findMenuStylePreset(QStringLiteral("nosuch")));
    // The standard preset matches default-constructed Settings.
    QVERIFY(matchesMenuStyle(*findMenuStylePreset(QStringLiteral("standard")), Settings()));
}

// Fields outside the style are set first: establishment name, rounding, per-page type, heading,
// and font slots at indices 8 and 9. They must survive applying bar unchanged, while the style's
// own fields take the preset's values.
void TestMenuStyles::applyChangesTheLookOnly()
{
    Settings cfg;
    cfg.EstName = QStringLiteral("Кафе");
    cfg.RoundMode = 3;
    cfg.MenuTypePerPage = true;
    cfg.HeadMenu = QStringLiteral("МЕНЮ ДНЯ");
    cfg.FontSlots[8].Name = QStringLiteral("Slot nine");
    cfg.FontSlots[9].Size = 33;
    // A snapshot to compare the untouched fields against.
    const Settings before = cfg;
    const MenuStyle& bar = *findMenuStylePreset(QStringLiteral("bar"));
    applyMenuStyle(bar, cfg);
    QVERIFY(matchesMenuStyle(bar, cfg));
    QCOMPARE(cfg.FontSlots[0], bar.values.FontSlots[0]);
    QCOMPARE(cfg.MenuColWidthName, bar.values.MenuColWidthName);
    QCOMPARE(cfg.MenuColumnTitlesOn, bar.values.MenuColumnTitlesOn);
    QCOMPARE(cfg.EstName, before.EstName);
    QCOMPARE(cfg.RoundMode, before.RoundMode);
    QCOMPARE(cfg.MenuTypePerPage, true);
    QCOMPARE(cfg.HeadMenu, before.HeadMenu);
    QCOMPARE(cfg.FontSlots[8], before.FontSlots[8]);
    QCOMPARE(cfg.FontSlots[9], before.FontSlots[9]);
    // After applying bar, the settings must not also match banquet, so matchesMenuStyle tells
    // presets apart.
    QVERIFY(!matchesMenuStyle(*findMenuStylePreset(QStringLiteral("banquet")), cfg));
}

void TestMenuStyles::fileRoundTrip()
{
    // A style captured under a Cyrillic name must keep that name through its bytes. Applying it
    // must copy the look and leave EstName alone.
    const MenuStyle mine = captureMenuStyle(customLook(), QStringLiteral("Летняя веранда"));
    QString error;
    const std::optional<MenuStyle> back = menuStyleFromBytes(menuStyleToBytes(mine), &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->name, QStringLiteral("Летняя веранда"));
    Settings target;
    target.EstName = QStringLiteral("Другое заведение");
    applyMenuStyle(*back, target);
    QVERIFY(matchesMenuStyle(mine, target));
    QCOMPARE(target.FontSlots[0], customLook().FontSlots[0]);
    QCOMPARE(target.MenuVertAlign, quint8(2));
    QCOMPARE(target.MenuShowPortion, false);
    QCOMPARE(target.EstName, QStringLiteral("Другое заведение"));
}

void TestMenuStyles::damagedFileRefused_data()
{
    // Each row holds bytes that must be refused. The first four are empty input, truncated JSON,
    // non-JSON bytes, and JSON without the style structure. The rest each break one rule of an
    // otherwise valid file.
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = menuStyleToBytes(captureMenuStyle(customLook(), QStringLiteral("Мой")));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("other JSON") << QByteArray(R"({"styles": []})");
    QTest::newRow("setting missing") << withValue(good, QStringLiteral("MenuBorders"), QJsonValue::Undefined);
    QTest::newRow("width above its range") << withValue(good, QStringLiteral("MenuColWidthName"), 301);
    QTest::newRow("width not whole") << withValue(good, QStringLiteral("MenuColWidthPrice"), 70.5);
    QTest::newRow("switch as text") << withValue(good, QStringLiteral("MenuBorders"), QStringLiteral("yes"));
    QTest::newRow("alignment 3") << withValue(good, QStringLiteral("MenuVertAlign"), 3);
    // These replacements match the written text exactly, spacing included. If the writer's format
    // changes, the bytes stay valid and the row fails because the file is accepted.
    QByteArray fonts = good;
    fonts.replace("\"size\": 22", "\"size\": 0");
    QTest::newRow("font size 0") << fonts;
    QByteArray colour = good;
    colour.replace("#010203", "red");
    QTest::newRow("colour by name") << colour;
    QByteArray slot = good;
    slot.replace("\"slot\": 13", "\"slot\": 9");
    QTest::newRow("slot without a control") << slot;
}

void TestMenuStyles::damagedFileRefused()
{
    QFETCH(QByteArray, bytes);
    QString error;
    // A refusal must give no style and a non-empty error.
    QVERIFY(!menuStyleFromBytes(bytes, &error));
    QVERIFY(!error.isEmpty());
}

void TestMenuStyles::savedStyles()
{
    QTemporaryDir dir;
    QString error;
    // In a fresh directory an absent list reads as empty and sets no error.
    QVERIFY(readSavedMenuStyles(dir.path(), &error).isEmpty());
    QVERIFY(error.isEmpty());
    QVERIFY(saveMenuStyle(dir.path(), captureMenuStyle(customLook(), QStringLiteral("Веранда")), &error));
    QVERIFY(saveMenuStyle(dir.path(), captureMenuStyle(Settings(), QStringLiteral("Зал")), &error));
    // The same name, letter case aside, replaces the saved style.
    QVERIFY(saveMenuStyle(dir.path(), captureMenuStyle(Settings(), QStringLiteral("веранда")), &error));
    QList<MenuStyle> saved = readSavedMenuStyles(dir.path(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(saved.size(), 2);
    // The replacing style keeps the place of the one it replaced and takes its new spelling. This
    // is why it comes before Зал, which was saved later.
    QCOMPARE(saved[0].name, QStringLiteral("веранда"));
    QVERIFY(matchesMenuStyle(saved[0], Settings()));
    QCOMPARE(saved[1].name, QStringLiteral("Зал"));

    // A damaged list is reported, and saving leaves it for the user to look at.
    const QString path = QDir(dir.path()).filePath(kMenuStylesFile);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The JSON opens validly but is never closed, so the list cannot be read.
    file.write("{\"pavrelMenuStyles\": 1, \"styles\": [{\"pavrelMenuStyle\": 1}]");
    file.close();
    // These bytes are kept to prove that the failed save leaves the file untouched.
    const QByteArray damaged = readAll(path);
    QVERIFY(readSavedMenuStyles(dir.path(), &error).isEmpty());
    // The error names the list file.
    QVERIFY(error.contains(kMenuStylesFile));
    error.clear();
    // Saving fails rather than overwriting the damaged list.
    QVERIFY(!saveMenuStyle(dir.path(), captureMenuStyle(Settings(), QStringLiteral("Новый")), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), damaged);
}

QTEST_GUILESS_MAIN(TestMenuStyles)
#include "tst_menustyles.moc"
