/*
 * Menu styles are named sets of menu layout settings and document fonts: six built-in presets,
 * user styles saved as a JSON list in a file in the folder, and single styles exchanged as JSON
 * bytes. A style carries a whole Settings, but only the settings named by menuStyleSettings and
 * the font slots other than 9 and 10 take part. Capturing copies those parts out of a
 * configuration, applying copies them back, and matchesMenuStyle compares the two through their
 * JSON text. Parsing rejects a style whole at its first bad value, so a style read back has every
 * boolean and integer setting it styles and all eleven styled fonts.
 */
#include "settings/menustyles.h"

#include "common/textsource.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace pavrel {

namespace {

// Language lines of the presets' names.
constexpr int kLineBanquet = 1382;   // "Классический банкет"
// Each preset names itself by one of these lines rather than by a stored name.
constexpr int kLineCafe = 1383;      // "Современное кафе"
constexpr int kLineBar = 1384;       // "Барная карта"
constexpr int kLineChildren = 1385;  // "Детское меню"
constexpr int kLinePriceList = 1386; // "Компактный прейскурант"
constexpr int kLineStandard = 1387;  // "Настройки по умолчанию"

// Each key's value must equal kFormatVersion: the first marks a single style object, the second
// the saved list file.
const QLatin1StringView kFormatKey("pavrelMenuStyle");
const QLatin1StringView kListKey("pavrelMenuStyles");
constexpr int kFormatVersion = 1;
// A face longer than this makes styleFromJson reject the font rather than cut the name.
constexpr int kFaceCut = 69; // as a font slot's face is stored
// Font sizes accepted from JSON; a size of 3 or 97 rejects the whole style.
constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 96;
// Checked on the raw string before trimming, so surrounding spaces count toward the limit.
constexpr int kMaxNameLength = 60;

// The document fonts a style sets: every slot with a control (9 and 10 have none).
bool styledSlot(int slot)
{
    // Slots are numbered from 1 here, so the array index is always slot - 1.
    return slot != 9 && slot != 10;
}

// Builds one font slot from a Latin-1 face name; colour is the stored value that colourText reads
// with red in the low byte.
FontSlot font(const char* face, int size, qint32 colour, quint8 bits, int align)
{
    FontSlot f;
    f.Name = QString::fromLatin1(face);
    f.Size = size;
    f.Color = colour;
    f.StyleBits = bits;
    f.SlotAlign = align;
    return f;
}

constexpr int kLeft = 0, kCentre = 1, kRight = 2;
constexpr quint8 B = StyleBold, I = StyleItalic;

// Holds one preset's menu values in one aggregate, so each preset can name them with designated
// initialisers, which must follow this declaration order.
struct Layout
{
    int left, top, bottom;
    bool borders;
    int vertAlign;
    bool titles;
    int titleHeight;
    bool fixedRows;
    int rowHeight;
    bool showComposition, showPortion, showPrice;
    int widthName, widthComposition, widthPortion, widthPrice;
    bool join, brackets, newLine;
    bool imagesLeft;
    int imageSize;
    bool estName, title, endText, headSign;
};

// Overwrites only the menu fields and the styled font slots of s.values. MenuShowName is always
// set on, and the table entries for slots 9 and 10 are skipped, so the unused placeholders never
// reach the style.
MenuStyle preset(const char* id, int line, const Layout& l, const std::array<FontSlot, kFontSlotCount>& fonts)
{
    MenuStyle s;
    s.id = QString::fromLatin1(id);
    s.nameLine = line;
    Settings& v = s.values;
    v.MenuLeftIndent = l.left;
    v.MenuTopIndent = l.top;
    v.MenuBottomIndent = l.bottom;
    v.MenuBorders = l.borders;
    v.MenuVertAlign = quint8(l.vertAlign);
    v.MenuColumnTitlesOn = l.titles;
    v.MenuTitleRowHeight = l.titleHeight;
    v.MenuFixedRowHeight = l.fixedRows;
    v.MenuRowHeight = l.rowHeight;
    v.MenuShowName = true;
    v.MenuShowComposition = l.showComposition;
    v.MenuShowPortion = l.showPortion;
    v.MenuShowPrice = l.showPrice;
    v.MenuColWidthName = l.widthName;
    v.MenuColWidthComposition = l.widthComposition;
    v.MenuColWidthPortion = l.widthPortion;
    v.MenuColWidthPrice = l.widthPrice;
    v.MenuJoinComposition = l.join;
    v.MenuCompositionBrackets = l.brackets;
    v.MenuCompositionNewLine = l.newLine;
    v.MenuImagesLeft = l.imagesLeft;
    v.MenuImageSize = l.imageSize;
    v.MenuEstNameOn = l.estName;
    v.MenuTitleOn = l.title;
    v.MenuEndTextOn = l.endText;
    v.MenuHeadSignOn = l.headSign;
    for (int slot = 1; slot <= kFontSlotCount; ++slot)
        if (styledSlot(slot))
            v.FontSlots[size_t(slot - 1)] = fonts[size_t(slot - 1)];
    return s;
}

// Slots: 1 title, 2 type, 3 name, 4 composition, 5 portion, 6 price, 7 column titles, 8 closing
// text, 11 establishment, 12 head of establishment and dates, 13 approval block. The text width
// of a sheet is 595 - left - 18 points; the columns of each preset fill it. The presets that join
// the composition to the name switch its own column off, so a type without compositions (drinks)
// gets no empty column either.
QList<MenuStyle> buildPresets()
{
    // Placeholder for slots 9 and 10, which preset ignores.
    const FontSlot unused;
    const qint32 burgundy = rgbColour(122, 26, 42), gold = rgbColour(139, 105, 20), ink = rgbColour(34, 34, 34),
                 grey = rgbColour(100, 100, 100);
    // With left 36 the text width is 595 - 36 - 18 = 541, filled by 200 + 221 + 55 + 65. The
    // composition width counts toward the sum although showComposition is off.
    const MenuStyle banquet =
        preset("banquet", kLineBanquet,
               {.left = 36,
                .top = 1,
                .bottom = 1,
                .borders = false,
                .vertAlign = 1,
                .titles = false,
                .titleHeight = 20,
                .fixedRows = true,
                .rowHeight = 34,
                .showComposition = false,
                .showPortion = true,
                .showPrice = true,
                .widthName = 200,
                .widthComposition = 221,
                .widthPortion = 55,
                .widthPrice = 65,
                .join = true,
                .brackets = false,
                .newLine = true,
                .imagesLeft = true,
                .imageSize = 90,
                .estName = true,
                .title = true,
                .endText = true,
                .headSign = true},
               {font("Georgia", 30, burgundy, B, kCentre), font("Georgia", 16, burgundy, B | I, kCentre),
                font("Times New Roman", 12, ink, 0, kLeft), font("Times New Roman", 9, grey, I, kLeft),
                font("Times New Roman", 10, grey, 0, kCentre), font("Times New Roman", 12, burgundy, B, kRight),
                font("Times New Roman", 9, grey, B, kCentre), font("Georgia", 14, burgundy, I, kCentre), unused, unused,
                font("Georgia", 14, gold, I, kCentre), font("Times New Roman", 10, grey, 0, kCentre),
                font("Times New Roman", 11, ink, 0, kLeft)});

    const qint32 teal = rgbColour(0, 121, 107), charcoal = rgbColour(38, 50, 56), mid = rgbColour(117, 117, 117);
    // Same width rule: 230 + 211 + 45 + 55 = 541.
    const MenuStyle cafe = preset("cafe", kLineCafe,
                                  {.left = 36,
                                   .top = 0,
                                   .bottom = 1,
                                   .borders = false,
                                   .vertAlign = 1,
                                   .titles = false,
                                   .titleHeight = 20,
                                   .fixedRows = true,
                                   .rowHeight = 30,
                                   .showComposition = false,
                                   .showPortion = true,
                                   .showPrice = true,
                                   .widthName = 230,
                                   .widthComposition = 211,
                                   .widthPortion = 45,
                                   .widthPrice = 55,
                                   .join = true,
                                   .brackets = false,
                                   .newLine = true,
                                   .imagesLeft = true,
                                   .imageSize = 80,
                                   .estName = true,
                                   .title = true,
                                   .endText = true,
                                   .headSign = false},
                                  {font("Calibri", 36, charcoal, B, kLeft), font("Calibri", 18, teal, B, kLeft),
                                   font("Calibri", 12, charcoal, B, kLeft), font("Calibri", 10, mid, 0, kLeft),
                                   font("Calibri", 10, mid, 0, kCentre), font("Calibri", 13, teal, B, kRight),
                                   font("Calibri", 9, mid, B, kCentre), font("Calibri", 12, teal, I, kLeft), unused,
                                   unused, font("Calibri", 12, teal, B, kLeft), font("Calibri", 9, mid, 0, kLeft),
                                   font("Calibri", 11, charcoal, 0, kLeft)});

    const qint32 dark = rgbColour(33, 33, 33), red = rgbColour(183, 28, 28), soft = rgbColour(97, 97, 97);
    // 300 + 131 + 48 + 62 = 541; the only joined preset without fixed row heights.
    const MenuStyle bar = preset(
        "bar", kLineBar,
        {.left = 36,
         .top = 1,
         .bottom = 1,
         .borders = false,
         .vertAlign = 1,
         .titles = true,
         .titleHeight = 18,
         .fixedRows = false,
         .rowHeight = 24,
         .showComposition = false,
         .showPortion = true,
         .showPrice = true,
         .widthName = 300,
         .widthComposition = 131,
         .widthPortion = 48,
         .widthPrice = 62,
         .join = true,
         .brackets = true,
         .newLine = false,
         .imagesLeft = false,
         .imageSize = 70,
         .estName = true,
         .title = true,
         .endText = true,
         .headSign = false},
        {font("Verdana", 30, dark, B, kCentre), font("Verdana", 14, red, B, kLeft), font("Arial", 11, dark, B, kLeft),
         font("Arial", 9, soft, I, kLeft), font("Arial", 10, soft, 0, kCentre), font("Arial", 11, dark, B, kRight),
         font("Arial", 8, soft, B, kCentre), font("Verdana", 10, soft, I, kCentre), unused, unused,
         font("Verdana", 11, red, B, kCentre), font("Arial", 9, soft, 0, kCentre), font("Arial", 10, dark, 0, kLeft)});

    const qint32 orange = rgbColour(239, 108, 0), blue = rgbColour(21, 101, 192), green = rgbColour(56, 142, 60),
                 purple = rgbColour(123, 31, 162), cherry = rgbColour(211, 47, 47);
    // 220 + 181 + 60 + 80 = 541, with the tallest rows and largest images of the presets.
    const MenuStyle children = preset("children", kLineChildren,
                                      {.left = 36,
                                       .top = 1,
                                       .bottom = 1,
                                       .borders = false,
                                       .vertAlign = 1,
                                       .titles = false,
                                       .titleHeight = 20,
                                       .fixedRows = true,
                                       .rowHeight = 44,
                                       .showComposition = false,
                                       .showPortion = true,
                                       .showPrice = true,
                                       .widthName = 220,
                                       .widthComposition = 181,
                                       .widthPortion = 60,
                                       .widthPrice = 80,
                                       .join = true,
                                       .brackets = true,
                                       .newLine = true,
                                       .imagesLeft = true,
                                       .imageSize = 120,
                                       .estName = true,
                                       .title = true,
                                       .endText = true,
                                       .headSign = false},
                                      {font("Verdana", 36, orange, B, kCentre), font("Verdana", 18, green, B, kCentre),
                                       font("Verdana", 13, blue, B, kLeft), font("Verdana", 10, purple, I, kLeft),
                                       font("Verdana", 10, soft, 0, kCentre), font("Verdana", 14, cherry, B, kCentre),
                                       font("Verdana", 9, soft, B, kCentre), font("Verdana", 16, orange, B, kCentre),
                                       unused, unused, font("Verdana", 14, blue, B, kCentre),
                                       font("Verdana", 9, soft, 0, kCentre), font("Verdana", 11, dark, 0, kLeft)});

    const qint32 navy = rgbColour(31, 56, 100), black = rgbColour(0, 0, 0);
    // The only preset with a left indent of 30, borders, and no joined composition: 595 - 30 - 18
    // = 547 = 300 + 147 + 45 + 55.
    const MenuStyle priceList = preset(
        "pricelist", kLinePriceList,
        {.left = 30,
         .top = 0,
         .bottom = 0,
         .borders = true,
         .vertAlign = 1,
         .titles = true,
         .titleHeight = 14,
         .fixedRows = false,
         .rowHeight = 14,
         .showComposition = false,
         .showPortion = true,
         .showPrice = true,
         .widthName = 300,
         .widthComposition = 147,
         .widthPortion = 45,
         .widthPrice = 55,
         .join = false,
         .brackets = true,
         .newLine = true,
         .imagesLeft = false,
         .imageSize = 60,
         .estName = true,
         .title = true,
         .endText = true,
         .headSign = true},
        {font("Arial", 14, black, B, kCentre), font("Arial", 10, navy, B, kLeft), font("Arial", 9, black, 0, kLeft),
         font("Arial", 8, soft, I, kLeft), font("Arial", 9, black, 0, kCentre), font("Arial", 9, black, B, kRight),
         font("Arial", 8, black, B, kCentre), font("Arial", 8, soft, I, kLeft), unused, unused,
         font("Arial", 9, black, B, kLeft), font("Arial", 8, black, 0, kLeft), font("Arial", 9, black, 0, kLeft)});

    // The last preset is the default Settings seen through captureMenuStyle, so it holds just the
    // styled values; its shown name comes from kLineStandard through displayName.
    MenuStyle standard = captureMenuStyle(Settings(), QString());
    standard.id = QStringLiteral("standard");
    standard.nameLine = kLineStandard;
    // This order is the order menuStylePresets returns.
    return {banquet, cafe, bar, children, priceList, standard};
}

// Visits the definition of each styled setting name in list order. A name that findSetting does
// not know is skipped silently, so it is neither written, read nor applied.
template <class F>
void forEachStyleSetting(F&& visit)
{
    for (QLatin1StringView name : menuStyleSettings())
        if (const SettingDef* def = findSetting(name))
            visit(*def);
}

// Turns the stored value into #rrggbb in lower-case hex: 0x00336699 has red 0x99, green 0x66 and
// blue 0x33, giving "#996633".
QString colourText(qint32 colour)
{
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'));
}

// Accepts only '#' followed by six hex characters. "#996633" splits into red 0x99, green 0x66 and
// blue 0x33 and is rebuilt with rgbColour; a wrong length or non-hex text yields nullopt.
std::optional<qint32> colourFromText(const QString& text)
{
    if (text.size() != 7 || !text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return rgbColour(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Booleans go as JSON booleans and both integer kinds as numbers under each setting's name;
// members of any other type are left out. Each font is an object carrying its slot number, its
// colour as text and its style bits split into four booleans.
QJsonObject styleToJson(const MenuStyle& style)
{
    QJsonObject values;
    forEachStyleSetting([&](const SettingDef& def) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*>)
                    values.insert(def.name, style.values.*member);
                else if constexpr (std::is_same_v<M, qint32 Settings::*> || std::is_same_v<M, quint8 Settings::*>)
                    values.insert(def.name, int(style.values.*member));
            },
            def.member);
    });
    QJsonArray fonts;
    // Only the eleven styled slots are written, each tagged with its number, so their order in the
    // array does not matter when read back.
    for (int slot = 1; slot <= kFontSlotCount; ++slot) {
        if (!styledSlot(slot))
            continue;
        const FontSlot& f = style.values.FontSlots[size_t(slot - 1)];
        fonts.append(QJsonObject{{QStringLiteral("slot"), slot},
                                 {QStringLiteral("face"), f.Name},
                                 {QStringLiteral("size"), int(f.Size)},
                                 {QStringLiteral("colour"), colourText(f.Color)},
                                 {QStringLiteral("bold"), bool(f.StyleBits & StyleBold)},
                                 {QStringLiteral("italic"), bool(f.StyleBits & StyleItalic)},
                                 {QStringLiteral("underline"), bool(f.StyleBits & StyleUnderline)},
                                 {QStringLiteral("strikeout"), bool(f.StyleBits & StyleStrikeOut)},
                                 {QStringLiteral("align"), int(f.SlotAlign)}});
    }
    // The format key carries the version number, which styleFromJson requires to match exactly.
    return QJsonObject{{kFormatKey, kFormatVersion},
                       {QStringLiteral("name"), style.name},
                       {QStringLiteral("settings"), values},
                       {QStringLiteral("fonts"), fonts}};
}

// A whole number within [lo, hi], or nullopt.
std::optional<int> wholeIn(const QJsonValue& v, int lo, int hi)
{
    // Rejects strings and other non-numbers, fractions and values outside the range: 4.0 gives 4,
    // while 4.5 and "4" give nullopt.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < lo || d > hi)
        return std::nullopt;
    return int(d);
}

// Checks the format version, then the name, then every styled setting, then the fonts. It returns
// at the first failure, putting the reason in error when error is given.
std::optional<MenuStyle> styleFromJson(const QJsonObject& o, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<MenuStyle> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A missing or non-integer key reads as -1 and so never matches the version.
    if (o.value(kFormatKey).toInt(-1) != kFormatVersion)
        return fail(
            QStringLiteral("not a menu style of this program (no \"%1\": %2)").arg(kFormatKey).arg(kFormatVersion));
    MenuStyle style;
    const QJsonValue name = o.value(QStringLiteral("name"));
    // An empty name passes here, and so does one made only of spaces; readSavedMenuStyles is where
    // an empty name is refused.
    if (!name.isString() || name.toString().size() > kMaxNameLength)
        return fail(QStringLiteral("the style's name is missing or longer than %1 characters").arg(kMaxNameLength));
    style.name = name.toString().trimmed();
    // A missing "settings" object reads as empty, so the first styled setting then fails as
    // missing.
    const QJsonObject values = o.value(QStringLiteral("settings")).toObject();
    QString bad;
    forEachStyleSetting([&](const SettingDef& def) {
        // Only the first bad setting is reported; the visits after it do nothing.
        if (!bad.isEmpty())
            return;
        const QJsonValue v = values.value(def.name);
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*>) {
                    if (v.isBool())
                        style.values.*member = v.toBool();
                    else
                        bad = QStringLiteral("\"%1\" must be true or false").arg(def.name);
                } else if constexpr (std::is_same_v<M, qint32 Settings::*> || std::is_same_v<M, quint8 Settings::*>) {
                    // A byte here is an alignment box's item index.
                    const int lo = def.lo != def.hi ? def.lo : 0;
                    const int hi = def.lo != def.hi ? def.hi : 2;
                    if (const std::optional<int> n = wholeIn(v, lo, hi))
                        style.values.*member = static_cast<std::remove_reference_t<decltype(style.values.*member)>>(*n);
                    else
                        bad =
                            QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(def.name).arg(lo).arg(hi);
                }
            },
            def.member);
    });
    if (!bad.isEmpty())
        return fail(bad);
    const QJsonArray fonts = o.value(QStringLiteral("fonts")).toArray();
    // Slot numbers already read; a repeated slot, slot 9 or 10, or a number outside 1 to 13
    // rejects the style.
    QList<int> seen;
    for (const QJsonValue& fv : fonts) {
        const QJsonObject f = fv.toObject();
        const std::optional<int> slot = wholeIn(f.value(QStringLiteral("slot")), 1, kFontSlotCount);
        if (!slot || !styledSlot(*slot) || seen.contains(*slot))
            return fail(QStringLiteral("a font names no slot of the menu, or one twice"));
        seen << *slot;
        FontSlot& out = style.values.FontSlots[size_t(*slot - 1)];
        const QString face = f.value(QStringLiteral("face")).toString().trimmed();
        const std::optional<int> size = wholeIn(f.value(QStringLiteral("size")), kMinFontSize, kMaxFontSize);
        const std::optional<qint32> colour = colourFromText(f.value(QStringLiteral("colour")).toString());
        const std::optional<int> align = wholeIn(f.value(QStringLiteral("align")), 0, 2);
        const char* flags[] = {"bold", "italic", "underline", "strikeout"};
        bool flagsOk = true;
        quint8 bits = 0;
        // Every flag must be a JSON boolean. Bit i follows the StyleBit order, so italic true sets
        // 2 and underline true sets 4.
        for (int i = 0; i < 4; ++i) {
            const QJsonValue b = f.value(QLatin1StringView(flags[i]));
            flagsOk = flagsOk && b.isBool();
            bits |= b.toBool() ? quint8(1 << i) : quint8(0);
        }
        // Every field is checked before any is stored, so a failing font leaves its slot as it was
        // before the style is dropped.
        if (face.isEmpty() || face.size() > kFaceCut || !size || !colour || !align || !flagsOk)
            return fail(QStringLiteral("the font of slot %1 is incomplete or out of range").arg(*slot));
        out.Name = face;
        out.Size = *size;
        out.Color = *colour;
        out.StyleBits = bits;
        out.SlotAlign = *align;
    }
    // Eleven distinct styled slots must be present, so an empty or partial font list fails even
    // when each entry was valid.
    if (seen.size() != kFontSlotCount - 2)
        return fail(
            QStringLiteral("the style gives %1 of the %2 fonts of a menu").arg(seen.size()).arg(kFontSlotCount - 2));
    return style;
}

QString stylesPath(const QString& folder)
{
    return QDir(folder).filePath(kMenuStylesFile);
}

} // namespace

QString MenuStyle::displayName(const TextSource& texts) const
{
    // Presets show their language line; a saved style, whose nameLine is 0, shows its own name.
    return nameLine > 0 ? texts.UiText(nameLine) : name;
}

// The settings a style carries, in the order they are visited. This order decides which bad
// setting parsing reports first; anything not listed is never touched by a style.
const QList<QLatin1StringView>& menuStyleSettings()
{
    static const QList<QLatin1StringView> names = {
        QLatin1StringView("MenuEstNameOn"),           QLatin1StringView("MenuTitleOn"),
        QLatin1StringView("MenuEndTextOn"),           QLatin1StringView("MenuHeadSignOn"),
        QLatin1StringView("MenuTopIndent"),           QLatin1StringView("MenuBottomIndent"),
        QLatin1StringView("MenuLeftIndent"),          QLatin1StringView("MenuBorders"),
        QLatin1StringView("MenuVertAlign"),           QLatin1StringView("MenuColumnTitlesOn"),
        QLatin1StringView("MenuTitleRowHeight"),      QLatin1StringView("MenuFixedRowHeight"),
        QLatin1StringView("MenuRowHeight"),           QLatin1StringView("MenuShowName"),
        QLatin1StringView("MenuShowComposition"),     QLatin1StringView("MenuShowPortion"),
        QLatin1StringView("MenuShowPrice"),           QLatin1StringView("MenuColWidthName"),
        QLatin1StringView("MenuColWidthComposition"), QLatin1StringView("MenuColWidthPortion"),
        QLatin1StringView("MenuColWidthPrice"),       QLatin1StringView("MenuJoinComposition"),
        QLatin1StringView("MenuCompositionBrackets"), QLatin1StringView("MenuCompositionNewLine"),
        QLatin1StringView("MenuImagesLeft"),          QLatin1StringView("MenuImageSize"),
    };
    return names;
}

const QList<MenuStyle>& menuStylePresets()
{
    // Built once on first call and kept for the program's life, so pointers from
    // findMenuStylePreset stay valid.
    static const QList<MenuStyle> presets = buildPresets();
    return presets;
}

const MenuStyle* findMenuStylePreset(const QString& id)
{
    // Ids compare ignoring case, so "Cafe" finds the "cafe" preset.
    for (const MenuStyle& s : menuStylePresets())
        if (s.id.compare(id, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Wraps cfg in a temporary style and applies it onto the new style's values. Only the styled
// settings and fonts come from cfg; the rest of s.values keeps its defaults.
MenuStyle captureMenuStyle(const Settings& cfg, const QString& name)
{
    MenuStyle s;
    s.name = name;
    applyMenuStyle(MenuStyle{QString(), 0, QString(), cfg}, s.values);
    return s;
}

// Every other field of cfg, including font slots 9 and 10, keeps its value.
void applyMenuStyle(const MenuStyle& style, Settings& cfg)
{
    forEachStyleSetting([&](const SettingDef& def) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*> || std::is_same_v<M, qint32 Settings::*> ||
                              std::is_same_v<M, quint8 Settings::*>)
                    cfg.*member = style.values.*member;
            },
            def.member);
    });
    for (int slot = 1; slot <= kFontSlotCount; ++slot)
        if (styledSlot(slot))
            cfg.FontSlots[size_t(slot - 1)] = style.values.FontSlots[size_t(slot - 1)];
}

// Applies the style to a copy of cfg, then compares the styled parts of the copy and the original
// as JSON bytes. Both captures carry an empty name, so only values decide, and settings outside
// the style never matter.
bool matchesMenuStyle(const MenuStyle& style, const Settings& cfg)
{
    Settings styled = cfg;
    applyMenuStyle(style, styled);
    return menuStyleToBytes(captureMenuStyle(styled, QString())) == menuStyleToBytes(captureMenuStyle(cfg, QString()));
}

QByteArray menuStyleToBytes(const MenuStyle& style)
{
    return QJsonDocument(styleToJson(style)).toJson(QJsonDocument::Indented);
}

std::optional<MenuStyle> menuStyleFromBytes(const QByteArray& bytes, QString* error)
{
    // On failure, parse.errorString gives the reason; a valid JSON array is still refused because
    // it is not an object.
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (doc.isNull() || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a menu style file (%1)").arg(parse.errorString());
        return std::nullopt;
    }
    return styleFromJson(doc.object(), error);
}

QList<MenuStyle> readSavedMenuStyles(const QString& folder, QString* error)
{
    // A missing file means no saved styles, not an error, and error is left untouched.
    QFile file(stylesPath(folder));
    if (!file.exists())
        return {};
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), why);
        return QList<MenuStyle>();
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QJsonParseError parse{};
    // Only the first 4 MiB of the file are read and parsed.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(4 * 1024 * 1024), &parse);
    if (!doc.isObject() || doc.object().value(kListKey).toInt(-1) != kFormatVersion)
        return fail(QStringLiteral("not a list of menu styles"));
    QList<MenuStyle> styles;
    // One bad or unnamed style rejects the whole file, so the caller gets an empty list together
    // with the reason.
    for (const QJsonValue& v : doc.object().value(QStringLiteral("styles")).toArray()) {
        QString why;
        std::optional<MenuStyle> s = styleFromJson(v.toObject(), &why);
        // why stays empty only when parsing succeeded, so an empty why here means a style whose
        // trimmed name is empty.
        if (!s || s->name.isEmpty())
            return fail(why.isEmpty() ? QStringLiteral("a style without a name") : why);
        styles << *s;
    }
    return styles;
}

// QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed write
// leaves the previous list in place.
bool writeSavedMenuStyles(const QString& folder, const QList<MenuStyle>& styles, QString* error)
{
    QJsonArray list;
    for (const MenuStyle& s : styles)
        list.append(styleToJson(s));
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{kListKey, kFormatVersion}, {QStringLiteral("styles"), list}}).toJson();
    QSaveFile file(stylesPath(folder));
    // A short write also counts as a failure, and the temporary file is then not committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(stylesPath(folder)), file.errorString());
        return false;
    }
    return true;
}

// Reads the list, replaces each style whose name matches or appends the new one at the end, and
// writes the whole list back. A list that cannot be read stops the save, so an unreadable file is
// not overwritten.
bool saveMenuStyle(const QString& folder, const MenuStyle& style, QString* error)
{
    QString readError;
    QList<MenuStyle> styles = readSavedMenuStyles(folder, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    bool replaced = false;
    // Names compare ignoring case, so saving "Bar" over a stored "bar" replaces it and takes the
    // new spelling.
    for (MenuStyle& s : styles)
        if (s.name.compare(style.name, Qt::CaseInsensitive) == 0) {
            s = style;
            replaced = true;
        }
    if (!replaced)
        styles << style;
    return writeSavedMenuStyles(folder, styles, error);
}

} // namespace pavrel
