#include "settings/settingsform.h"

#include "common/format.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

QLatin1StringView L(const char* s)
{
    return QLatin1StringView(s);
}

QString S(const char* s)
{
    return QString::fromLatin1(s);
}

bool isOneOf(QLatin1StringView name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == L(n))
            return true;
    return false;
}

// Settings whose page controls follow a rule of their own.
bool handledApart(const SettingDef& def)
{
    return isOneOf(def.name, {"RoundMode", "LangIndex", "LangFile", "NetworkMode", "ServerHost", "ServerPort", "DbFile",
                              "MenuCurrency2Rate"});
}

bool checked(const ControlState& state, const char* name)
{
    return state.value(S(name)).toBool();
}

} // namespace

const QList<FontSlotControl>& fontSlotControls()
{
    static const QList<FontSlotControl> list = {
        {1, L("Button1"), L("ComboBox1")},    {2, L("Button4"), L("ComboBox2")},
        {3, L("Button9"), L("ComboBox3")},    {4, L("Button10"), L("ComboBox4")},
        {5, L("Button11"), L("ComboBox5")},   {6, L("Button12"), L("ComboBox6")},
        {7, L("Button3"), L("ComboBox7")},    {8, L("Button08"), L("ComboBox08")},
        {11, L("Button01"), L("ComboBox01")}, {12, L("Button31"), L("ComboBox31")},
        {13, L("Button04"), L("ComboBox02")},
    };
    return list;
}

const QList<EnablingRule>& enablingRules()
{
    static const QList<EnablingRule> rules = {
        {L("CheckBox01"), {L("Button01"), L("ComboBox01")}},
        {L("CheckBox02"), {L("Button04"), L("ComboBox02")}},
        {L("CheckBox1"), {L("Button1"), L("ComboBox1")}},
        {L("CheckBox9"), {L("Button3"), L("ComboBox7"), L("Label6"), L("SpinEdit3")}},
        {L("CheckBox4"), {L("SpinEdit1")}},
        {L("CheckBox5"), {L("Button9"), L("ComboBox3"), L("StdLabel91"), L("SpinEdit91")}},
        {L("CheckBox11"), {L("CheckBoxV11"), L("CheckBoxV12")}},
        {L("CheckBox6"), {L("Button10"), L("ComboBox4"), L("StdLabel92"), L("SpinEdit92")}},
        {L("CheckBox7"), {L("Button11"), L("ComboBox5"), L("StdLabel93"), L("SpinEdit93")}},
        {L("CheckBox8"), {L("Button12"), L("ComboBox6"), L("StdLabel94"), L("SpinEdit94")}},
        {L("CheckBox12"), {L("ComboBox12")}},
        {L("CheckBox13"), {L("ComboBox13"), L("Label4"), L("Edit1")}},
        {L("CheckBox31"), {L("Edit2"), L("Button08"), L("ComboBox08")}},
        {L("CheckBox32"), {L("Button31"), L("ComboBox31")}},
        {L("CheckBox3"), {L("Label1"), L("DateEdit1"), L("Label2"), L("DateEdit2")}},
        {L("PredOplat"), {L("RadioBox21"), L("RadioBox22"), L("SpinEdit61")}},
        {L("CheckBox35"), {L("Edit_Sost")}},
        {L("CheckBoxMT_PoslNadp"), {L("EditMT_PoslNadp")}},
        {L("CheckBox_IfAd"), {L("ColorButton_K"), L("ColorButton_B"), L("ColorButton_O")}},
        {L("CheckBox_IsCvMT"), {L("ColorButton_ProshMT"), L("ColorButton_NeOplMT")}},
        // The list font buttons only matter while the default font is off.
        {L("CheckBox_IspFontUmolt"), {L("ButtonShrTipBl"), L("ButtonShrNamBl")}, true},
    };
    return rules;
}

QStringList databaseTabControls()
{
    return {S("Edit_PREDPR"),    S("Edit_ZAVED"),    S("ListView_BD"),          S("ExPanel_BD"),
            S("Label_IPServer"), S("Edit_IPServer"), S("Label_Portt"),          S("SpinEdit_Portt"),
            S("Button_FileBD"),  S("Edit_FileBD"),   S("CheckBox_ZaprRabProg"), S("CheckBox_VestiLog"),
            S("CheckBox_FotoBD")};
}

QStringList catalogueCommands()
{
    return {S("Dobv_Tip"),  S("Korr_Tip"),  S("Udal_Tip"),   S("Import_E"), S("Dobv_Sost"),
            S("Udal_Sost"), S("Dobv_Blud"), S("Izmen_Blud"), S("Udal_Blud")};
}

QHash<QString, bool> dependentEnabling(const ControlState& state)
{
    QHash<QString, bool> out;
    for (const EnablingRule& rule : enablingRules()) {
        const bool on = state.value(QString(rule.check)).toBool() != rule.whileUnchecked;
        for (QLatin1StringView d : rule.dependents)
            out.insert(QString(d), on);
    }
    // Database tab: the log check box first, then the mode rule on top of it.
    const bool server = !checked(state, "RadioBox_Local");
    const bool keepLog = checked(state, "CheckBox_VestiLog");
    for (const QString& name : databaseTabControls())
        out.insert(name, server);
    out.insert(S("Button_ProvSoed"), checked(state, "RadioBox_Seti"));
    out.insert(S("Label_VestiLog"), server && keepLog);
    out.insert(S("SpinEdit_VestiLogD"), server && keepLog);
    return out;
}

double parseCurrencyRate(const QString& text, const UserLocale& locale)
{
    const std::optional<double> v = tryParseLocaleFloat(text.trimmed(), locale);
    return v && std::isfinite(*v) ? *v : 1.0;
}

double parseMenuDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QLatin1StringView(kMenuDateFormat));
    return d.isValid() ? toDateTimeReal(QDateTime(d, QTime(0, 0))) : kUnreadableMenuDate;
}

QString menuDateText(double dateTimeReal)
{
    return fromDateTimeReal(dateTimeReal).date().toString(QLatin1StringView(kMenuDateFormat));
}

quint8 roundModeFromState(const ControlState& state)
{
    for (int i = 6; i >= 2; --i)
        if (state.value(QStringLiteral("RadioBoxO%1").arg(i)).toBool())
            return quint8(i);
    return 1;
}

QString fileFieldText(const QString& path, const QString& programDir)
{
    const QFileInfo fi(path);
    if (QDir::cleanPath(fi.absolutePath()) == QDir::cleanPath(QDir(programDir).absolutePath()))
        return fi.fileName();
    return QDir::toNativeSeparators(fi.absoluteFilePath());
}

quint8 styleBits(bool bold, bool italic, bool underline, bool strikeOut)
{
    return quint8((bold ? StyleBold : 0) | (italic ? StyleItalic : 0) | (underline ? StyleUnderline : 0) |
                  (strikeOut ? StyleStrikeOut : 0));
}

void dropUnsetMenuDates(Settings& cfg)
{
    if (!(cfg.MenuDateFrom >= 10) && !(cfg.MenuDateTo >= 10))
        cfg.MenuDatesOn = false;
}

void startUpMenuDates(Settings& cfg, const QDate& today)
{
    dropUnsetMenuDates(cfg);
    cfg.MenuDateFrom = toDateTimeReal(QDateTime(today, QTime()));
    cfg.MenuDateTo = cfg.MenuDateFrom + cfg.MenuValidDays;
}

ControlState settingsToControls(Settings& cfg, const UserLocale& locale)
{
    ControlState st;
    for (const SettingDef& def : settingsTable()) {
        if (def.control.isEmpty() || handledApart(def))
            continue;
        const QString c(def.control);
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*>) {
                    st.insert(c, cfg.*member);
                    if (!def.control2.isEmpty())
                        st.insert(QString(def.control2), !(cfg.*member));
                } else if constexpr (std::is_same_v<M, quint8 Settings::*> || std::is_same_v<M, qint32 Settings::*>) {
                    st.insert(c, int(cfg.*member));
                } else if constexpr (std::is_same_v<M, QString Settings::*>) {
                    st.insert(c, cfg.*member);
                }
            },
            def.member);
    }
    // Rounding: the first button, then the one of the mode.
    for (int i = 1; i <= 6; ++i)
        st.insert(QStringLiteral("RadioBoxO%1").arg(i),
                  cfg.RoundMode >= 2 && cfg.RoundMode <= 6 ? i == cfg.RoundMode : i == 1);
    st.insert(S("Edit1"), floatToLocaleText(cfg.MenuCurrency2Rate, locale));

    // Validity dates: shown only when set; none set means the dates are off.
    if (cfg.MenuDateFrom > 10)
        st.insert(S("DateEdit1"), menuDateText(cfg.MenuDateFrom));
    if (cfg.MenuDateTo > 10)
        st.insert(S("DateEdit2"), menuDateText(cfg.MenuDateTo));
    dropUnsetMenuDates(cfg);
    st.insert(S("CheckBox3"), cfg.MenuDatesOn);

    for (const FontSlotControl& f : fontSlotControls())
        st.insert(QString(f.align), int(cfg.FontSlots[f.slot - 1].SlotAlign));

    st.insert(S("RadioBox_Local"), !cfg.isServerMode());
    st.insert(S("RadioBox_Seti"), cfg.isServerMode());
    st.insert(S("Edit_IPServer"), cfg.ServerHost);
    st.insert(S("SpinEdit_Portt"), int(cfg.ServerPort));
    st.insert(S("Edit_FileBD"), cfg.DbFile);
    st.insert(S("OfficeComboBox_lang"), int(cfg.LangIndex));
    st.insert(S("Edit_lang"), cfg.LangFile);
    return st;
}

namespace {

// Language first: the texts are applied again when either value changes.
bool languageFromControls(const ControlState& st, Settings& cfg)
{
    const QString langCombo = S("OfficeComboBox_lang");
    const QString langEdit = S("Edit_lang");
    if (!st.contains(langCombo) || !st.contains(langEdit))
        return false;
    const int index = st.value(langCombo).toInt();
    const QString file = st.value(langEdit).toString();
    if (file == cfg.LangFile && index == int(cfg.LangIndex))
        return false;
    cfg.LangFile = file;
    if (index >= 0 && index <= 255)
        cfg.LangIndex = quint8(index);
    return true;
}

// Every setting the table binds to one control of its own.
void boundValuesFromControls(const ControlState& st, Settings& cfg)
{
    for (const SettingDef& def : settingsTable()) {
        if (def.control.isEmpty() || handledApart(def))
            continue;
        const QString c(def.control);
        if (!st.contains(c))
            continue;
        const QVariant v = st.value(c);
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*>) {
                    cfg.*member = v.toBool();
                } else if constexpr (std::is_same_v<M, quint8 Settings::*> || std::is_same_v<M, qint32 Settings::*>) {
                    qint64 n = v.toLongLong();
                    if (def.lo != def.hi)
                        n = std::clamp<qint64>(n, def.lo, def.hi);
                    using T = std::remove_reference_t<decltype(cfg.*member)>;
                    cfg.*member = static_cast<T>(n);
                } else if constexpr (std::is_same_v<M, QString Settings::*>) {
                    cfg.*member = def.cleaned ? CleanText(v.toString()) : v.toString();
                }
            },
            def.member);
    }
}

// Database: the mode, then the address check that guards port, file and title. False when the
// address is refused.
bool databaseFromControls(const ControlState& st, Settings& cfg)
{
    if (st.contains(S("RadioBox_Local")))
        cfg.NetworkMode = checked(st, "RadioBox_Local") ? Settings::LocalMode : Settings::ServerMode;
    if (!st.contains(S("Edit_IPServer")))
        return true;
    cfg.ServerHost = st.value(S("Edit_IPServer")).toString().trimmed();
    if (cfg.ServerHost.size() < kMinServerAddress)
        return false;
    if (st.contains(S("SpinEdit_Portt")))
        cfg.ServerPort = qBound(0, st.value(S("SpinEdit_Portt")).toInt(), 99999);
    if (st.contains(S("Edit_FileBD")))
        cfg.DbFile = st.value(S("Edit_FileBD")).toString();
    return true;
}

} // namespace

ApplyOutcome controlsToSettings(const ControlState& st, const FontSlotArray& pending, Settings& cfg,
                                const UserLocale& locale)
{
    ApplyOutcome out;
    out.languageChanged = languageFromControls(st, cfg);
    boundValuesFromControls(st, cfg);

    cfg.FontSlots = pending;
    for (const FontSlotControl& f : fontSlotControls())
        if (st.contains(QString(f.align)))
            cfg.FontSlots[f.slot - 1].SlotAlign = qBound(0, st.value(QString(f.align)).toInt(), 2);

    if (st.contains(S("Edit1")))
        cfg.MenuCurrency2Rate = parseCurrencyRate(st.value(S("Edit1")).toString(), locale);
    cfg.MenuDateFrom = parseMenuDate(st.value(S("DateEdit1")).toString());
    cfg.MenuDateTo = parseMenuDate(st.value(S("DateEdit2")).toString());
    cfg.RoundMode = roundModeFromState(st);

    out.serverAccepted = databaseFromControls(st, cfg);
    return out;
}

} // namespace pavrel
