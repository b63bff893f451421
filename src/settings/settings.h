#pragma once
// Every stored setting of the main data file, and the one table that names them.
//
// The table lists the items of the main data block in storage order. Reader, writer,
// first-start defaults and the settings pages all walk it; nothing else names a setting.

#include "settings/fonts.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <array>
#include <variant>

namespace pavrel {

struct Settings
{
    qint32 ExcelMarginBase;
    QString EstName, EstCompany;
    QString SignPost1, SignName1, SignPost2, SignName2, SignPost3, SignName3;
    bool ShowWelcomePage, ShowHints, SoundsOn;
    quint8 RoundMode;
    bool ShowWarnings, ShowOnScreen;
    QString PrinterName;
    qint32 PrintCopies;
    bool UseSectionColors;
    qint32 KitchenColor, BarColor, WaiterColor;
    bool ShowWholeMenu, MenuEstNameOn, MenuEndTextOn, MenuHeadSignOn, MenuShowPrice, MenuShowPortion,
        MenuShowComposition, MenuShowName, MenuTypePerPage;
    bool MenuTitleOn, MenuFixedRowHeight;
    qint32 MenuRowHeight;
    bool MenuDatesOn, MenuColumnTitlesOn;
    qint32 MenuTitleRowHeight;
    bool MenuJoinComposition, MenuCurrencyOn, MenuCurrency2On;
    double MenuCurrency2Rate;
    QString MenuEndText;
    bool MenuApprovalOn;
    QString MenuCurrency, MenuCurrency2;
    bool MenuImagesLeft;
    qint32 MenuImageSize;
    bool MenuCompositionBrackets, MenuCompositionNewLine;
    std::array<FontSlot, kFontSlotCount> FontSlots;
    bool MtEndTextOn;
    QString MtEndText;
    qint32 MenuTopIndent, MenuBottomIndent, MenuValidDays;
    quint8 MenuVertAlign;
    bool ComposedByOn;
    QString ComposedByName;
    bool PrepayOn;
    qint32 PrepayValue;
    bool PrepayPercent, MenuBorders, ResetMtyNumber;
    qint32 NextMtyId;
    quint8 LangIndex;
    QString LangFile;
    QString HeadMenu, HeadImage, HeadName, HeadComposition, HeadPrice, HeadYield;
    qint32 MenuColWidthName, MenuColWidthComposition, MenuColWidthPortion, MenuColWidthPrice, MenuLeftIndent;
    QList<qint32> ColWidths_B, ColWidths_MT, ColWidths_MT2;
    qint32 WindowLeft, WindowTop, WindowHeight, WindowWidth;
    qint32 Width_CheckListBox_B, Width_CheckListBox_MT, Width_Panel_MT1;
    quint8 RibbonPageIndex;
    qint32 SkinIndex;
    bool UseExtraPrintData;
    quint8 NetworkMode; // LocalMode or ServerMode; another stored value counts as local
    QString ServerHost;
    qint32 ServerPort;
    QString DbFile;
    qint32 ZavedId;
    bool KeepLog, PhotosInDb;
    QString WelcomePhotoFile;
    qint32 LogDays, ReportFontIndex;
    QString ProdListTemplate, MtTemplate;
    bool CheckUpdates, NormsPer100, SaveMty, UseDefaultListFont;
    TFon TypeListFont, DishListFont;
    bool UseEventColors;
    qint32 PastColor, UnpaidColor;
    QList<qint32> ColWidths_MT3;
    bool BlockWithoutServer;
    quint8 ReservedFlag;
    QString MenuTemplate;

    // Derived or set at every start; not stored.
    QString ReportFontName;
    double MenuDateFrom = 0.0;
    double MenuDateTo = 0.0;

    Settings(); // every stored value at its default

    // The values of NetworkMode.
    static constexpr quint8 LocalMode = 0;
    static constexpr quint8 ServerMode = 2;
    // The catalogue comes from a database server: read-only here, and the history is not written.
    bool isServerMode() const { return NetworkMode == ServerMode; }
};

enum class SettingKind {
    VersionTag,
    Byte, // unsigned 8-bit value
    Bool, // one byte, 0 or 1
    Int,
    Real,
    Colour, // an int holding 0x00BBGGRR
    Text,
    IntArray,
    FontSlots,
    ListFont,
    PlaceList, // MestoList: count + texts
    NoteList,  // PrimList: count + texts
    Units,     // EdIzmList
    Catalogue, // TipList
    EndByte,
};

using SettingMember = std::variant<std::monostate, bool Settings::*, quint8 Settings::*, qint32 Settings::*,
                                   double Settings::*, QString Settings::*, QList<qint32> Settings::*, TFon Settings::*,
                                   std::array<FontSlot, kFontSlotCount> Settings::*>;

using SettingDefault = std::variant<std::monostate, qint64, double, QString>;

struct SettingDef
{
    QLatin1StringView name; // empty for reserved fields
    SettingKind kind;
    SettingMember member;      // where the value lives; empty for reserved fields and the lists
    SettingDefault def;        // default of a scalar or text; an IntArray's default repeated
    int cut = 0;               // texts: longest length kept; lists: longest entry
    int count = 1;             // IntArray length, or repetitions of a reserved field
    SettingMember writtenAs{}; // reserved field written as another setting's value (else zeros)

    // The settings page control that edits the value (empty: none, or handled on its own).
    // A Boolean with `control2` is a pair of radio boxes: `control` checked means true.
    QLatin1StringView control{};
    QLatin1StringView control2{};
    int lo = 0, hi = 0;   // spin field range (lo == hi: none)
    bool cleaned = false; // text passes through CleanText when taken from its control

    bool reserved() const { return name.isEmpty(); }

    SettingDef bind(const char* c, const char* c2 = nullptr) const
    {
        SettingDef d = *this;
        d.control = QLatin1StringView(c);
        if (c2)
            d.control2 = QLatin1StringView(c2);
        return d;
    }
    SettingDef spin(const char* c, int low, int high) const
    {
        SettingDef d = bind(c);
        d.lo = low;
        d.hi = high;
        return d;
    }
    SettingDef clean(const char* c) const
    {
        SettingDef d = bind(c);
        d.cleaned = true;
        return d;
    }
};

// The main data block, item by item in storage order.
const QList<SettingDef>& settingsTable();
// Looks a setting up by its name; nullptr when there is none.
const SettingDef* findSetting(QLatin1StringView name);
// The setting a settings page control edits; nullptr when there is none.
const SettingDef* findSettingByControl(QLatin1StringView control);

// Cut a text to `limit` characters (texts are cut when stored, in the file and in memory).
inline QString cutText(const QString& text, int limit)
{
    return text.size() > limit ? text.left(limit) : text;
}

// Colour from its components as stored: 0x00BBGGRR.
constexpr qint32 rgbColour(int red, int green, int blue)
{
    return (blue << 16) | (green << 8) | red;
}

// The stored pitch code of a list font and back: 1 default, 2 variable, 4 fixed.
quint8 pitchToCode(quint8 pitch);
quint8 codeToPitch(quint8 code);

} // namespace pavrel
