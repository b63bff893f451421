/*
 * Builds the one table of stored settings and the defaults a new Settings takes from it. Small
 * factory helpers turn a name, kind, member pointer and default into a SettingDef, and chained
 * bind, spin and clean calls add the page control, the spin range or text cleaning. settingsTable
 * builds the list once and keeps it for the program's life, so pointers returned by the lookups
 * stay valid. The Settings constructor walks the same table and sets each member it names to its
 * default. The pitch helpers turn a list font's pitch into its stored code and back.
 */
#include "settings/settings.h"

namespace pavrel {

namespace {

using K = SettingKind;
using S = Settings;

// The generic entry, with no control bound and writtenAs empty. A chained bind, spin or clean must
// follow for the setting to appear on a settings page.
SettingDef item(const char* name, SettingKind kind, SettingMember member, SettingDefault def, int cut = 0,
                int count = 1)
{
    return SettingDef{QLatin1StringView(name), kind, member, std::move(def), cut, count, {}};
}

// A text whose longest kept length is `cut`. Leaving the default out stores an empty QString as
// the default, and the constructor assigns that.
SettingDef text(const char* name, QString S::*member, int cut, const QString& def = {})
{
    return item(name, K::Text, member, def, cut);
}

// Booleans keep their default as qint64 0 or 1, the alternative that assignDefault casts for every
// arithmetic member.
SettingDef flag(const char* name, bool S::*member, bool def)
{
    return item(name, K::Bool, member, qint64(def ? 1 : 0));
}

SettingDef integer(const char* name, qint32 S::*member, qint64 def)
{
    return item(name, K::Int, member, def);
}

// The empty name is what makes reserved() true. The entry has no member and no default, so the
// constructor skips it, and `count` says how many such fields follow in a row. With `writtenAs`
// set, those fields carry that setting's value instead of zeros, as the three Int fields written
// as NextMtyId do.
SettingDef reserved(SettingKind kind, int count = 1, SettingMember writtenAs = {})
{
    return SettingDef{QLatin1StringView(), kind, {}, {}, 0, count, writtenAs};
}

// The order of this list is the item order of the main data block: the version tag stays first and
// the end byte last. Moving an entry moves where its value sits. Entries such as MestoList or
// TipList have a name but no member, so lookups find them while the constructor leaves them alone.
// Colours go through rgbColour: rgbColour(255, 153, 204) is (204 << 16) | (153 << 8) | 255 =
// 0x00CC99FF.
QList<SettingDef> buildTable()
{
    const QString sampleName1 = QStringLiteral("Иванов И.И.");
    const QString sampleName2 = QStringLiteral("Петрова А.С.");
    const QString sampleName3 = QStringLiteral("Сидорова Е.В.");
    return {
        item("", K::VersionTag, {}, {}),
        integer("ExcelMarginBase", &S::ExcelMarginBase, 56),
        text("EstName", &S::EstName, 149, QStringLiteral("Бар \"Небо\"")).clean("Edit4"),
        text("EstCompany", &S::EstCompany, 149, QStringLiteral("ООО \"Земля\"")).clean("Edit16"),
        text("SignPost1", &S::SignPost1, 149, QStringLiteral("Директор")).clean("Edit31"),
        text("SignName1", &S::SignName1, 149, sampleName1).clean("Edit32"),
        text("SignPost2", &S::SignPost2, 149, QStringLiteral("Администратор")).clean("Edit33"),
        text("SignName2", &S::SignName2, 149, sampleName2).clean("Edit34"),
        text("SignPost3", &S::SignPost3, 149, QStringLiteral("Бухгалтер")).clean("Edit35"),
        text("SignName3", &S::SignName3, 149, sampleName3).clean("Edit36"),
        flag("ShowWelcomePage", &S::ShowWelcomePage, true).bind("CheckBox_PokPriv"),
        flag("ShowHints", &S::ShowHints, true).bind("PokazHint"),
        flag("SoundsOn", &S::SoundsOn, true).bind("IspolZvuk"),
        item("RoundMode", K::Byte, &S::RoundMode, qint64(1)).bind("RadioBoxO1"),
        flag("ShowWarnings", &S::ShowWarnings, true).bind("Pok_Predupr"),
        flag("ShowOnScreen", &S::ShowOnScreen, true),
        text("PrinterName", &S::PrinterName, 299),
        integer("PrintCopies", &S::PrintCopies, 1),
        flag("UseSectionColors", &S::UseSectionColors, true).bind("CheckBox_IfAd"),
        item("KitchenColor", K::Colour, &S::KitchenColor, qint64(rgbColour(255, 153, 204))).bind("ColorButton_K"),
        item("BarColor", K::Colour, &S::BarColor, qint64(rgbColour(153, 204, 255))).bind("ColorButton_B"),
        item("WaiterColor", K::Colour, &S::WaiterColor, qint64(rgbColour(84, 129, 20))).bind("ColorButton_O"),
        flag("ShowWholeMenu", &S::ShowWholeMenu, false).bind("Pok_Ves_Men"),
        flag("MenuEstNameOn", &S::MenuEstNameOn, true).bind("CheckBox01"),
        flag("MenuEndTextOn", &S::MenuEndTextOn, true).bind("CheckBox31"),
        flag("MenuHeadSignOn", &S::MenuHeadSignOn, true).bind("CheckBox32"),
        flag("MenuShowPrice", &S::MenuShowPrice, true).bind("CheckBox8"),
        flag("MenuShowPortion", &S::MenuShowPortion, true).bind("CheckBox7"),
        flag("MenuShowComposition", &S::MenuShowComposition, true).bind("CheckBox6"),
        flag("MenuShowName", &S::MenuShowName, true).bind("CheckBox5"),
        flag("MenuTypePerPage", &S::MenuTypePerPage, false).bind("CheckBox2"),
        reserved(K::Real),
        flag("MenuTitleOn", &S::MenuTitleOn, true).bind("CheckBox1"),
        flag("MenuFixedRowHeight", &S::MenuFixedRowHeight, true).bind("CheckBox4"),
        integer("MenuRowHeight", &S::MenuRowHeight, 40).spin("SpinEdit1", 10, 200),
        flag("MenuDatesOn", &S::MenuDatesOn, true).bind("CheckBox3"),
        flag("MenuColumnTitlesOn", &S::MenuColumnTitlesOn, true).bind("CheckBox9"),
        integer("MenuTitleRowHeight", &S::MenuTitleRowHeight, 20).spin("SpinEdit3", 5, 100),
        flag("MenuJoinComposition", &S::MenuJoinComposition, false).bind("CheckBox11"),
        flag("MenuCurrencyOn", &S::MenuCurrencyOn, false).bind("CheckBox12"),
        flag("MenuCurrency2On", &S::MenuCurrency2On, false).bind("CheckBox13"),
        item("MenuCurrency2Rate", K::Real, &S::MenuCurrency2Rate, 1.0).bind("Edit1"),
        text("MenuEndText", &S::MenuEndText, 199, QStringLiteral("Приятного аппетита")).bind("Edit2"),
        flag("MenuApprovalOn", &S::MenuApprovalOn, false).bind("CheckBox02"),
        text("MenuCurrency", &S::MenuCurrency, 29, QStringLiteral("руб.")).bind("ComboBox12"),
        text("MenuCurrency2", &S::MenuCurrency2, 29, QStringLiteral("у.е.")).bind("ComboBox13"),
        flag("MenuImagesLeft", &S::MenuImagesLeft, true).bind("RadioBox1", "RadioBox2"),
        integer("MenuImageSize", &S::MenuImageSize, 100).spin("SpinEdit2", 30, 200),
        flag("MenuCompositionBrackets", &S::MenuCompositionBrackets, true).bind("CheckBoxV11"),
        flag("MenuCompositionNewLine", &S::MenuCompositionNewLine, true).bind("CheckBoxV12"),
        item("FontSlots", K::FontSlots, &S::FontSlots, {}, 69, kFontSlotCount),
        flag("MtEndTextOn", &S::MtEndTextOn, true).bind("CheckBoxMT_PoslNadp"),
        text("MtEndText", &S::MtEndText, 299, QStringLiteral("Спасибо Вам за то, что воспользовались нашими услугами."))
            .bind("EditMT_PoslNadp"),
        integer("MenuTopIndent", &S::MenuTopIndent, 1).spin("SpinEdit5", 0, 5),
        integer("MenuBottomIndent", &S::MenuBottomIndent, 1).spin("SpinEdit4", 0, 5),
        integer("MenuValidDays", &S::MenuValidDays, 7).spin("SpinEdit51", 1, 120),
        item("MenuVertAlign", K::Byte, &S::MenuVertAlign, qint64(1)).bind("ComboBox8"),
        flag("ComposedByOn", &S::ComposedByOn, true).bind("CheckBox35"),
        text("ComposedByName", &S::ComposedByName, 149, QStringLiteral("Смирнова О.Н.")).bind("Edit_Sost"),
        flag("PrepayOn", &S::PrepayOn, true).bind("PredOplat"),
        integer("PrepayValue", &S::PrepayValue, 10).spin("SpinEdit61", 1, 99999999),
        flag("PrepayPercent", &S::PrepayPercent, true).bind("RadioBox21", "RadioBox22"),
        flag("MenuBorders", &S::MenuBorders, false).bind("CheckBox10"),
        flag("ResetMtyNumber", &S::ResetMtyNumber, false).bind("CheckBox0NMT"),
        integer("NextMtyId", &S::NextMtyId, 1).spin("SpinEdit_NMT", 1, 999999),
        item("LangIndex", K::Byte, &S::LangIndex, qint64(0)).bind("OfficeComboBox_lang"),
        text("LangFile", &S::LangFile, 299).bind("Edit_lang"),
        text("HeadMenu", &S::HeadMenu, 99, QStringLiteral("МЕНЮ")).bind("Edit_MenuS"),
        text("HeadImage", &S::HeadImage, 99, QStringLiteral("ИЗОБРАЖЕНИЕ")).bind("Edit_Izobrzh"),
        text("HeadName", &S::HeadName, 99, QStringLiteral("НАИМЕНОВАНИЕ")).bind("Edit_Naimen"),
        text("HeadComposition", &S::HeadComposition, 99, QStringLiteral("СОСТАВ")).bind("Edit_Sostav"),
        text("HeadPrice", &S::HeadPrice, 99, QStringLiteral("ЦЕНА")).bind("Edit_CenaSM"),
        text("HeadYield", &S::HeadYield, 99, QStringLiteral("ВЫХОД")).bind("Edit_Vihod"),
        integer("MenuColWidthName", &S::MenuColWidthName, 180).spin("SpinEdit91", 20, 300),
        integer("MenuColWidthComposition", &S::MenuColWidthComposition, 250).spin("SpinEdit92", 20, 300),
        integer("MenuColWidthPortion", &S::MenuColWidthPortion, 70).spin("SpinEdit93", 20, 300),
        integer("MenuColWidthPrice", &S::MenuColWidthPrice, 70).spin("SpinEdit94", 20, 300),
        integer("MenuLeftIndent", &S::MenuLeftIndent, 18).spin("SpinEdit_LefOtst", 18, 100),
        reserved(K::Int),
        item("ColWidths_B", K::IntArray, &S::ColWidths_B, qint64(100), 0, 5),
        item("ColWidths_MT", K::IntArray, &S::ColWidths_MT, qint64(100), 0, 4),
        item("ColWidths_MT2", K::IntArray, &S::ColWidths_MT2, qint64(100), 0, 5),
        integer("WindowLeft", &S::WindowLeft, 10),
        integer("WindowTop", &S::WindowTop, 30),
        integer("WindowHeight", &S::WindowHeight, 740),
        integer("WindowWidth", &S::WindowWidth, 1000),
        integer("Width_CheckListBox_B", &S::Width_CheckListBox_B, 220),
        integer("Width_CheckListBox_MT", &S::Width_CheckListBox_MT, 220),
        integer("Width_Panel_MT1", &S::Width_Panel_MT1, 420),
        item("RibbonPageIndex", K::Byte, &S::RibbonPageIndex, qint64(0)),
        integer("SkinIndex", &S::SkinIndex, 6),
        flag("UseExtraPrintData", &S::UseExtraPrintData, false),
        item("MestoList", K::PlaceList, {}, {}, 149),
        item("PrimList", K::NoteList, {}, {}, 299),
        item("NetworkMode", K::Byte, &S::NetworkMode, qint64(0)).bind("RadioBox_Local", "RadioBox_Seti"),
        text("ServerHost", &S::ServerHost, 29, QStringLiteral("127.0.0.1")).bind("Edit_IPServer"),
        integer("ServerPort", &S::ServerPort, 3050).spin("SpinEdit_Portt", 0, 99999),
        text("DbFile", &S::DbFile, 299).bind("Edit_FileBD"),
        integer("ZavedId", &S::ZavedId, 4),
        flag("KeepLog", &S::KeepLog, false).bind("CheckBox_VestiLog"),
        flag("PhotosInDb", &S::PhotosInDb, false).bind("CheckBox_FotoBD"),
        text("WelcomePhotoFile", &S::WelcomePhotoFile, 299).bind("Edit_FotoPriv"),
        integer("LogDays", &S::LogDays, 4).spin("SpinEdit_VestiLogD", 1, 60),
        integer("ReportFontIndex", &S::ReportFontIndex, -1).bind("FontComboBox_ShriftOtch"),
        text("ProdListTemplate", &S::ProdListTemplate, 299).bind("EditF_SpisProd"),
        text("MtTemplate", &S::MtTemplate, 299).bind("EditF_MT"),
        flag("CheckUpdates", &S::CheckUpdates, true).bind("CheckRadio_DatPoslProfIsp"),
        flag("NormsPer100", &S::NormsPer100, true).bind("CheckRadio_NormRascht100", "CheckRadio_NormRascht1"),
        flag("SaveMty", &S::SaveMty, true).bind("CheckBox_SohrMT"),
        flag("UseDefaultListFont", &S::UseDefaultListFont, true).bind("CheckBox_IspFontUmolt"),
        item("TypeListFont", K::ListFont, &S::TypeListFont, {}, 69),
        item("DishListFont", K::ListFont, &S::DishListFont, {}, 69),
        flag("UseEventColors", &S::UseEventColors, true).bind("CheckBox_IsCvMT"),
        item("PastColor", K::Colour, &S::PastColor, qint64(rgbColour(203, 203, 247))).bind("ColorButton_ProshMT"),
        item("UnpaidColor", K::Colour, &S::UnpaidColor, qint64(rgbColour(203, 247, 203))).bind("ColorButton_NeOplMT"),
        item("ColWidths_MT3", K::IntArray, &S::ColWidths_MT3, qint64(90), 0, 10),
        flag("BlockWithoutServer", &S::BlockWithoutServer, false).bind("CheckBox_ZaprRabProg"),
        item("ReservedFlag", K::Byte, &S::ReservedFlag, qint64(0)),
        reserved(K::Int, 3, &S::NextMtyId),
        reserved(K::Int),
        reserved(K::Real, 4),
        reserved(K::Byte, 6),
        text("MenuTemplate", &S::MenuTemplate, 299).bind("EditF_MenuF"),
        reserved(K::Text, 3, &S::ComposedByName),
        item("EdIzmList", K::Units, {}, {}, 29),
        item("TipList", K::Catalogue, {}, {}, 149),
        item("", K::EndByte, {}, {}),
    };
}

// Copies a default into one member only when the variant holds the matching alternative. A text
// takes a QString, a real takes a double, and bool, quint8 and qint32 take a qint64 narrowed by
// static_cast. Any other pairing assigns nothing.
template <class T>
void assignDefault(Settings& s, T Settings::*member, const SettingDefault& def)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (const auto* v = std::get_if<QString>(&def))
            s.*member = *v;
    } else if constexpr (std::is_same_v<T, double>) {
        if (const auto* v = std::get_if<double>(&def))
            s.*member = *v;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // bool passes the arithmetic test too, so a flag's stored 0 or 1 becomes false or true
        // here.
        if (const auto* v = std::get_if<qint64>(&def))
            s.*member = static_cast<T>(*v);
    }
}

} // namespace

// A function-local static, built on the first call and never rebuilt; C++ runs that first
// initialisation once, even with concurrent callers.
const QList<SettingDef>& settingsTable()
{
    static const QList<SettingDef> table = buildTable();
    return table;
}

// A linear scan in table order that returns the first entry whose `control`, or for a radio pair
// `control2`, equals the name. Entries without a control are skipped first, so an empty name never
// matches them. Example: "RadioBox2" finds MenuImagesLeft through its second control.
const SettingDef* findSettingByControl(QLatin1StringView control)
{
    for (const SettingDef& def : settingsTable())
        if (!def.control.isEmpty() && (def.control == control || def.control2 == control))
            return &def;
    return nullptr;
}

// Reserved fields, the version tag and the end byte all have empty names and are passed over, so
// only named items match. List items such as "PrimList" are still found even though they have no
// member.
const SettingDef* findSetting(QLatin1StringView name)
{
    for (const SettingDef& def : settingsTable())
        if (!def.reserved() && def.name == name)
            return &def;
    return nullptr;
}

// Every table entry is visited through its member variant. Entries with an empty member (reserved
// fields, lists, version tag, end byte) fall through untouched. ReportFontName and the menu dates
// are not in the table and keep their own initialisers.
Settings::Settings()
{
    for (const SettingDef& def : settingsTable()) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QList<qint32> Settings::*>) {
                    // An int array gets `count` copies of its default, or zeros when the default
                    // isn't a qint64: ColWidths_MT3 becomes ten entries of 90.
                    const qint64 v = std::get_if<qint64>(&def.def) ? std::get<qint64>(def.def) : 0;
                    this->*member = QList<qint32>(def.count, static_cast<qint32>(v));
                } else if constexpr (std::is_same_v<M, TFon Settings::*>) {
                    // List fonts here, and the font slots just below, have no table default; they
                    // take their types' default-constructed values.
                    this->*member = TFon{};
                } else if constexpr (std::is_same_v<M, std::array<FontSlot, kFontSlotCount> Settings::*>) {
                    (this->*member).fill(FontSlot{});
                } else if constexpr (!std::is_same_v<M, std::monostate>) {
                    assignDefault(*this, member, def.def);
                }
            },
            def.member);
    }
}

// Maps pitch 0, 1, 2 to the stored codes 1, 2, 4. Any other pitch, such as 7, is stored as 1 and
// so reads back as 0.
quint8 pitchToCode(quint8 pitch)
{
    switch (pitch) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

// The inverse of pitchToCode: 4 gives 2, 2 gives 1, and 1 or any unexpected code such as 3 gives
// 0.
quint8 codeToPitch(quint8 code)
{
    switch (code) {
    case 4:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

} // namespace pavrel
