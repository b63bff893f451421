#include "settings/settings.h"

namespace pavrel {

namespace {

using K = SettingKind;
using S = Settings;

SettingDef item(const char* name, SettingKind kind, SettingMember member, SettingDefault def, int cut = 0,
                int count = 1)
{
    return SettingDef{QLatin1StringView(name), kind, member, std::move(def), cut, count, {}};
}

SettingDef text(const char* name, QString S::*member, int cut, const QString& def = {})
{
    return item(name, K::Text, member, def, cut);
}

SettingDef flag(const char* name, bool S::*member, bool def)
{
    return item(name, K::Bool, member, qint64(def ? 1 : 0));
}

SettingDef integer(const char* name, qint32 S::*member, qint64 def)
{
    return item(name, K::Int, member, def);
}

SettingDef reserved(SettingKind kind, int count = 1, SettingMember writtenAs = {})
{
    return SettingDef{QLatin1StringView(), kind, {}, {}, 0, count, writtenAs};
}

QList<SettingDef> buildTable()
{
    const QString sampleName1 = QStringLiteral("Иванов И.И.");
    const QString sampleName2 = QStringLiteral("Петрова А.С.");
    const QString sampleName3 = QStringLiteral("Сидорова Е.В.");
    return {
        item("", K::VersionTag, {}, {}),
        integer("ExcelMarginBase", &S::ExcelMarginBase, 56),
        text("EstName", &S::EstName, 149, QStringLiteral("Бар \"Небо\"")),
        text("EstCompany", &S::EstCompany, 149, QStringLiteral("ООО \"Земля\"")),
        text("SignPost1", &S::SignPost1, 149, QStringLiteral("Директор")),
        text("SignName1", &S::SignName1, 149, sampleName1),
        text("SignPost2", &S::SignPost2, 149, QStringLiteral("Администратор")),
        text("SignName2", &S::SignName2, 149, sampleName2),
        text("SignPost3", &S::SignPost3, 149, QStringLiteral("Бухгалтер")),
        text("SignName3", &S::SignName3, 149, sampleName3),
        flag("ShowWelcomePage", &S::ShowWelcomePage, true),
        flag("ShowHints", &S::ShowHints, true),
        flag("SoundsOn", &S::SoundsOn, true),
        item("RoundMode", K::Byte, &S::RoundMode, qint64(1)),
        flag("ShowWarnings", &S::ShowWarnings, true),
        flag("ShowOnScreen", &S::ShowOnScreen, true),
        text("PrinterName", &S::PrinterName, 299),
        integer("PrintCopies", &S::PrintCopies, 1),
        flag("UseSectionColors", &S::UseSectionColors, true),
        item("KitchenColor", K::Colour, &S::KitchenColor, qint64(rgbColour(255, 153, 204))),
        item("BarColor", K::Colour, &S::BarColor, qint64(rgbColour(153, 204, 255))),
        item("WaiterColor", K::Colour, &S::WaiterColor, qint64(rgbColour(84, 129, 20))),
        flag("ShowWholeMenu", &S::ShowWholeMenu, false),
        flag("MenuEstNameOn", &S::MenuEstNameOn, true),
        flag("MenuEndTextOn", &S::MenuEndTextOn, true),
        flag("MenuHeadSignOn", &S::MenuHeadSignOn, true),
        flag("MenuShowPrice", &S::MenuShowPrice, true),
        flag("MenuShowPortion", &S::MenuShowPortion, true),
        flag("MenuShowComposition", &S::MenuShowComposition, true),
        flag("MenuShowName", &S::MenuShowName, true),
        flag("MenuTypePerPage", &S::MenuTypePerPage, false),
        reserved(K::Real),
        flag("MenuTitleOn", &S::MenuTitleOn, true),
        flag("MenuFixedRowHeight", &S::MenuFixedRowHeight, true),
        integer("MenuRowHeight", &S::MenuRowHeight, 40),
        flag("MenuDatesOn", &S::MenuDatesOn, true),
        flag("MenuColumnTitlesOn", &S::MenuColumnTitlesOn, true),
        integer("MenuTitleRowHeight", &S::MenuTitleRowHeight, 20),
        flag("MenuJoinComposition", &S::MenuJoinComposition, false),
        flag("MenuCurrencyOn", &S::MenuCurrencyOn, false),
        flag("MenuCurrency2On", &S::MenuCurrency2On, false),
        item("MenuCurrency2Rate", K::Real, &S::MenuCurrency2Rate, 1.0),
        text("MenuEndText", &S::MenuEndText, 199, QStringLiteral("Приятного аппетита")),
        flag("MenuApprovalOn", &S::MenuApprovalOn, false),
        text("MenuCurrency", &S::MenuCurrency, 29, QStringLiteral("руб.")),
        text("MenuCurrency2", &S::MenuCurrency2, 29, QStringLiteral("у.е.")),
        flag("MenuImagesLeft", &S::MenuImagesLeft, true),
        integer("MenuImageSize", &S::MenuImageSize, 100),
        flag("MenuCompositionBrackets", &S::MenuCompositionBrackets, true),
        flag("MenuCompositionNewLine", &S::MenuCompositionNewLine, true),
        item("FontSlots", K::FontSlots, &S::FontSlots, {}, 69, kFontSlotCount),
        flag("MtEndTextOn", &S::MtEndTextOn, true),
        text("MtEndText", &S::MtEndText, 299,
             QStringLiteral("Спасибо Вам за то, что воспользовались нашими услугами.")),
        integer("MenuTopIndent", &S::MenuTopIndent, 1),
        integer("MenuBottomIndent", &S::MenuBottomIndent, 1),
        integer("MenuValidDays", &S::MenuValidDays, 7),
        item("MenuVertAlign", K::Byte, &S::MenuVertAlign, qint64(1)),
        flag("ComposedByOn", &S::ComposedByOn, true),
        text("ComposedByName", &S::ComposedByName, 149, QStringLiteral("Смирнова О.Н.")),
        flag("PrepayOn", &S::PrepayOn, true),
        integer("PrepayValue", &S::PrepayValue, 10),
        flag("PrepayPercent", &S::PrepayPercent, true),
        flag("MenuBorders", &S::MenuBorders, false),
        flag("ResetMtyNumber", &S::ResetMtyNumber, false),
        integer("NextMtyId", &S::NextMtyId, 1),
        item("LangIndex", K::Byte, &S::LangIndex, qint64(0)),
        text("LangFile", &S::LangFile, 299),
        text("HeadMenu", &S::HeadMenu, 99, QStringLiteral("МЕНЮ")),
        text("HeadImage", &S::HeadImage, 99, QStringLiteral("ИЗОБРАЖЕНИЕ")),
        text("HeadName", &S::HeadName, 99, QStringLiteral("НАИМЕНОВАНИЕ")),
        text("HeadComposition", &S::HeadComposition, 99, QStringLiteral("СОСТАВ")),
        text("HeadPrice", &S::HeadPrice, 99, QStringLiteral("ЦЕНА")),
        text("HeadYield", &S::HeadYield, 99, QStringLiteral("ВЫХОД")),
        integer("MenuColWidthName", &S::MenuColWidthName, 180),
        integer("MenuColWidthComposition", &S::MenuColWidthComposition, 250),
        integer("MenuColWidthPortion", &S::MenuColWidthPortion, 70),
        integer("MenuColWidthPrice", &S::MenuColWidthPrice, 70),
        integer("MenuLeftIndent", &S::MenuLeftIndent, 18),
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
        item("NetworkMode", K::Byte, &S::NetworkMode, qint64(0)),
        text("ServerHost", &S::ServerHost, 29, QStringLiteral("127.0.0.1")),
        integer("ServerPort", &S::ServerPort, 3050),
        text("DbFile", &S::DbFile, 299),
        integer("ZavedId", &S::ZavedId, 4),
        flag("KeepLog", &S::KeepLog, false),
        flag("PhotosInDb", &S::PhotosInDb, false),
        text("WelcomePhotoFile", &S::WelcomePhotoFile, 299),
        integer("LogDays", &S::LogDays, 4),
        integer("ReportFontIndex", &S::ReportFontIndex, -1),
        text("ProdListTemplate", &S::ProdListTemplate, 299),
        text("MtTemplate", &S::MtTemplate, 299),
        flag("CheckUpdates", &S::CheckUpdates, true),
        flag("NormsPer100", &S::NormsPer100, true),
        flag("SaveMty", &S::SaveMty, true),
        flag("UseDefaultListFont", &S::UseDefaultListFont, true),
        item("TypeListFont", K::ListFont, &S::TypeListFont, {}, 69),
        item("DishListFont", K::ListFont, &S::DishListFont, {}, 69),
        flag("UseEventColors", &S::UseEventColors, true),
        item("PastColor", K::Colour, &S::PastColor, qint64(rgbColour(203, 203, 247))),
        item("UnpaidColor", K::Colour, &S::UnpaidColor, qint64(rgbColour(203, 247, 203))),
        item("ColWidths_MT3", K::IntArray, &S::ColWidths_MT3, qint64(90), 0, 10),
        flag("BlockWithoutServer", &S::BlockWithoutServer, false),
        item("ReservedFlag", K::Byte, &S::ReservedFlag, qint64(0)),
        reserved(K::Int, 3, &S::NextMtyId),
        reserved(K::Int),
        reserved(K::Real, 4),
        reserved(K::Byte, 6),
        text("MenuTemplate", &S::MenuTemplate, 299),
        reserved(K::Text, 3, &S::ComposedByName),
        item("EdIzmList", K::Units, {}, {}, 29),
        item("TipList", K::Catalogue, {}, {}, 149),
        item("", K::EndByte, {}, {}),
    };
}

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
        if (const auto* v = std::get_if<qint64>(&def))
            s.*member = static_cast<T>(*v);
    }
}

} // namespace

const QList<SettingDef>& settingsTable()
{
    static const QList<SettingDef> table = buildTable();
    return table;
}

const SettingDef* findSetting(QLatin1StringView name)
{
    for (const SettingDef& def : settingsTable())
        if (!def.reserved() && def.name == name)
            return &def;
    return nullptr;
}

Settings::Settings()
{
    for (const SettingDef& def : settingsTable()) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QList<qint32> Settings::*>) {
                    const qint64 v = std::get_if<qint64>(&def.def) ? std::get<qint64>(def.def) : 0;
                    this->*member = QList<qint32>(def.count, static_cast<qint32>(v));
                } else if constexpr (std::is_same_v<M, TFon Settings::*>) {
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
