/*
 * Translates between Settings and the flat map of control names to values shown on the settings
 * page, and works out which controls are enabled. settingsToControls fills the map from the
 * table's bound controls and then from the settings with rules of their own: rounding buttons,
 * language, currency rate, dates, font alignments and database. controlsToSettings reads a map
 * back in a fixed order and reports whether the language changed and whether the server address
 * was taken. A control missing from the map leaves its setting as it is; the dates, rounding mode
 * and font slots are rewritten in any case. dependentEnabling derives enabled states from the
 * check boxes alone.
 */
#include "settings/settingsform.h"

#include "common/format.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

QLatin1StringView latin(const char* s)
{
    return QLatin1StringView(s);
}

QString latinText(const char* s)
{
    return QString::fromLatin1(s);
}

// Compares exact Latin-1 text, letter case included.
bool isOneOf(QLatin1StringView name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == latin(n))
            return true;
    return false;
}

// Settings whose page controls follow a rule of their own.
bool handledApart(const SettingDef& def)
{
    // Both generic loops skip these because their controls don't map one to one. RoundMode spreads
    // over six radio buttons, the language and database values are taken as groups, and the rate
    // needs the user's locale; each is written and read explicitly further down.
    return isOneOf(def.name, {"RoundMode", "LangIndex", "LangFile", "NetworkMode", "ServerHost", "ServerPort", "DbFile",
                              "MenuCurrency2Rate"});
}

bool checked(const ControlState& state, const char* name)
{
    // A control absent from the state gives an invalid QVariant, which reads as false.
    return state.value(latinText(name)).toBool();
}

} // namespace

const QList<FontSlotControl>& fontSlotControls()
{
    // Covers the document font slots 1-8 and 11-13. The slot number minus one indexes
    // Settings::FontSlots, and the `align` control holds that slot's alignment, taken back as 0 to
    // 2.
    static const QList<FontSlotControl> list = {
        {1, latin("Button1"), latin("ComboBox1")},    {2, latin("Button4"), latin("ComboBox2")},
        {3, latin("Button9"), latin("ComboBox3")},    {4, latin("Button10"), latin("ComboBox4")},
        {5, latin("Button11"), latin("ComboBox5")},   {6, latin("Button12"), latin("ComboBox6")},
        {7, latin("Button3"), latin("ComboBox7")},    {8, latin("Button08"), latin("ComboBox08")},
        {11, latin("Button01"), latin("ComboBox01")}, {12, latin("Button31"), latin("ComboBox31")},
        {13, latin("Button04"), latin("ComboBox02")},
    };
    return list;
}

const QList<EnablingRule>& enablingRules()
{
    // Each rule enables its dependents while its check box is checked, or while it is unchecked
    // when the third field is true. A control listed in two rules would take the state from the
    // later one, since dependentEnabling inserts in this order.
    static const QList<EnablingRule> rules = {
        {latin("CheckBox01"), {latin("Button01"), latin("ComboBox01")}},
        {latin("CheckBox02"), {latin("Button04"), latin("ComboBox02")}},
        {latin("CheckBox1"), {latin("Button1"), latin("ComboBox1")}},
        {latin("CheckBox9"), {latin("Button3"), latin("ComboBox7"), latin("Label6"), latin("SpinEdit3")}},
        {latin("CheckBox4"), {latin("SpinEdit1")}},
        {latin("CheckBox5"), {latin("Button9"), latin("ComboBox3"), latin("StdLabel91"), latin("SpinEdit91")}},
        {latin("CheckBox11"), {latin("CheckBoxV11"), latin("CheckBoxV12")}},
        {latin("CheckBox6"), {latin("Button10"), latin("ComboBox4"), latin("StdLabel92"), latin("SpinEdit92")}},
        {latin("CheckBox7"), {latin("Button11"), latin("ComboBox5"), latin("StdLabel93"), latin("SpinEdit93")}},
        {latin("CheckBox8"), {latin("Button12"), latin("ComboBox6"), latin("StdLabel94"), latin("SpinEdit94")}},
        {latin("CheckBox12"), {latin("ComboBox12")}},
        {latin("CheckBox13"), {latin("ComboBox13"), latin("Label4"), latin("Edit1")}},
        {latin("CheckBox31"), {latin("Edit2"), latin("Button08"), latin("ComboBox08")}},
        {latin("CheckBox32"), {latin("Button31"), latin("ComboBox31")}},
        {latin("CheckBox3"), {latin("Label1"), latin("DateEdit1"), latin("Label2"), latin("DateEdit2")}},
        {latin("PredOplat"), {latin("RadioBox21"), latin("RadioBox22"), latin("SpinEdit61")}},
        {latin("CheckBox35"), {latin("Edit_Sost")}},
        {latin("CheckBoxMT_PoslNadp"), {latin("EditMT_PoslNadp")}},
        {latin("CheckBox_IfAd"), {latin("ColorButton_K"), latin("ColorButton_B"), latin("ColorButton_O")}},
        {latin("CheckBox_IsCvMT"), {latin("ColorButton_ProshMT"), latin("ColorButton_NeOplMT")}},
        // The list font buttons only matter while the default font is off.
        {latin("CheckBox_IspFontUmolt"), {latin("ButtonShrTipBl"), latin("ButtonShrNamBl")}, true},
    };
    return rules;
}

QStringList databaseTabControls()
{
    return {latinText("Edit_PREDPR"),    latinText("Edit_ZAVED"),           latinText("ListView_BD"),
            latinText("ExPanel_BD"),     latinText("Label_IPServer"),       latinText("Edit_IPServer"),
            latinText("Label_Portt"),    latinText("SpinEdit_Portt"),       latinText("Button_FileBD"),
            latinText("Edit_FileBD"),    latinText("CheckBox_ZaprRabProg"), latinText("CheckBox_VestiLog"),
            latinText("CheckBox_FotoBD")};
}

QStringList catalogueCommands()
{
    return {latinText("Dobv_Tip"),  latinText("Korr_Tip"),   latinText("Udal_Tip"),
            latinText("Import_E"),  latinText("Dobv_Sost"),  latinText("Udal_Sost"),
            latinText("Dobv_Blud"), latinText("Izmen_Blud"), latinText("Udal_Blud")};
}

QHash<QString, bool> dependentEnabling(const ControlState& state)
{
    QHash<QString, bool> out;
    for (const EnablingRule& rule : enablingRules()) {
        // A missing check box counts as unchecked, so its dependents go off, or on for an inverted
        // rule such as the default list font.
        const bool on = state.value(QString(rule.check)).toBool() != rule.whileUnchecked;
        for (QLatin1StringView d : rule.dependents)
            out.insert(QString(d), on);
    }
    // Database tab: the log check box first, then the mode rule on top of it.
    const bool server = !checked(state, "RadioBox_Local");
    const bool keepLog = checked(state, "CheckBox_VestiLog");
    for (const QString& name : databaseTabControls())
        out.insert(name, server);
    // Button_ProvSoed is not in the tab list; it follows RadioBox_Seti directly.
    out.insert(latinText("Button_ProvSoed"), checked(state, "RadioBox_Seti"));
    out.insert(latinText("Label_VestiLog"), server && keepLog);
    out.insert(latinText("SpinEdit_VestiLogD"), server && keepLog);
    return out;
}

double parseCurrencyRate(const QString& text, const UserLocale& locale)
{
    // Text that doesn't parse, or parses to infinity or NaN, gives 1.0, so an unusable entry
    // becomes a rate of one.
    const std::optional<double> v = tryParseLocaleFloat(text.trimmed(), locale);
    return v && std::isfinite(*v) ? *v : 1.0;
}

double parseMenuDate(const QString& text)
{
    // Text not in kMenuDateFormat, including the empty text of a missing control, gives
    // kUnreadableMenuDate; a valid date is taken at midnight.
    const QDate d = QDate::fromString(text.trimmed(), QLatin1StringView(kMenuDateFormat));
    return d.isValid() ? toDateTimeReal(QDateTime(d, QTime(0, 0))) : kUnreadableMenuDate;
}

QString menuDateText(double dateTimeReal)
{
    // Only the date part is shown; the time of day is dropped.
    return fromDateTimeReal(dateTimeReal).date().toString(QLatin1StringView(kMenuDateFormat));
}

quint8 roundModeFromState(const ControlState& state)
{
    // Scans from RadioBoxO6 down to RadioBoxO2 and returns the first one checked, so the highest
    // wins: O3 and O5 together give 5. When none of these is checked, RadioBoxO1 included or not,
    // the mode is 1.
    for (int i = 6; i >= 2; --i)
        if (state.value(QStringLiteral("RadioBoxO%1").arg(i)).toBool())
            return quint8(i);
    return 1;
}

QString fileFieldText(const QString& path, const QString& programDir)
{
    const QFileInfo fi(path);
    // With programDir /app, /app/menu.xls gives "menu.xls" and /data/menu.xls gives the full path
    // with native separators. The folders are compared as cleaned text, so letter case counts.
    if (QDir::cleanPath(fi.absolutePath()) == QDir::cleanPath(QDir(programDir).absolutePath()))
        return fi.fileName();
    return QDir::toNativeSeparators(fi.absoluteFilePath());
}

quint8 styleBits(bool bold, bool italic, bool underline, bool strikeOut)
{
    // ORs the flag of each true argument; all false gives 0.
    return quint8((bold ? StyleBold : 0) | (italic ? StyleItalic : 0) | (underline ? StyleUnderline : 0) |
                  (strikeOut ? StyleStrikeOut : 0));
}

void dropUnsetMenuDates(Settings& cfg)
{
    // A date counts as set only from 10 up, so 0.0, negatives and NaN (every comparison with NaN
    // fails) are unset. Only when both are unset is the switch turned off; this never turns it on.
    if (!(cfg.MenuDateFrom >= 10) && !(cfg.MenuDateTo >= 10))
        cfg.MenuDatesOn = false;
}

void startUpMenuDates(Settings& cfg, const QDate& today)
{
    // Runs before the lines below replace the dates, so it judges the dates held before this call.
    dropUnsetMenuDates(cfg);
    cfg.MenuDateFrom = toDateTimeReal(QDateTime(today, QTime()));
    // The end is the start plus MenuValidDays, 7 by default.
    cfg.MenuDateTo = cfg.MenuDateFrom + cfg.MenuValidDays;
}

// `cfg` is non-const because dropUnsetMenuDates may switch MenuDatesOn off while the page is
// filled.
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
                    // A radio pair shows the value on `control` and its inverse on `control2`:
                    // MenuImagesLeft false checks RadioBox2.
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
    // The rate is written in the user's locale, the same locale parseCurrencyRate reads it back
    // with.
    st.insert(latinText("Edit1"), floatToLocaleText(cfg.MenuCurrency2Rate, locale));

    // Validity dates: shown only when set; none set means the dates are off.
    if (cfg.MenuDateFrom > 10)
        st.insert(latinText("DateEdit1"), menuDateText(cfg.MenuDateFrom));
    if (cfg.MenuDateTo > 10)
        st.insert(latinText("DateEdit2"), menuDateText(cfg.MenuDateTo));
    // Runs after both date edits are filled, so CheckBox3 below shows the switch as possibly
    // cleared.
    dropUnsetMenuDates(cfg);
    st.insert(latinText("CheckBox3"), cfg.MenuDatesOn);

    for (const FontSlotControl& f : fontSlotControls())
        st.insert(QString(f.align), int(cfg.FontSlots[f.slot - 1].SlotAlign));

    // Any NetworkMode other than ServerMode, not only LocalMode, shows as local.
    st.insert(latinText("RadioBox_Local"), !cfg.isServerMode());
    st.insert(latinText("RadioBox_Seti"), cfg.isServerMode());
    st.insert(latinText("Edit_IPServer"), cfg.ServerHost);
    st.insert(latinText("SpinEdit_Portt"), int(cfg.ServerPort));
    st.insert(latinText("Edit_FileBD"), cfg.DbFile);
    st.insert(latinText("OfficeComboBox_lang"), int(cfg.LangIndex));
    st.insert(latinText("Edit_lang"), cfg.LangFile);
    return st;
}

namespace {

// Language first: the texts are applied again when either value changes.
bool languageFromControls(const ControlState& st, Settings& cfg)
{
    const QString langCombo = latinText("OfficeComboBox_lang");
    const QString langEdit = latinText("Edit_lang");
    // Both controls must be present; otherwise nothing changes and no change is reported.
    if (!st.contains(langCombo) || !st.contains(langEdit))
        return false;
    const int index = st.value(langCombo).toInt();
    const QString file = st.value(langEdit).toString();
    if (file == cfg.LangFile && index == int(cfg.LangIndex))
        return false;
    cfg.LangFile = file;
    // An index outside 0..255 keeps the old index, yet the file is still taken and a change is
    // reported.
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
        // A control missing from the state leaves its setting unchanged.
        if (!st.contains(c))
            continue;
        const QVariant v = st.value(c);
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*>) {
                    // For a radio pair only `control` is read, and checked means true.
                    cfg.*member = v.toBool();
                } else if constexpr (std::is_same_v<M, quint8 Settings::*> || std::is_same_v<M, qint32 Settings::*>) {
                    qint64 n = v.toLongLong();
                    // Example: MenuRowHeight 500 is clamped to 200 by its range 10..200; ints
                    // without a range are cast as given.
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
    // The mode is taken before the address check, so it changes even when the address is refused.
    if (st.contains(latinText("RadioBox_Local")))
        cfg.NetworkMode = checked(st, "RadioBox_Local") ? Settings::LocalMode : Settings::ServerMode;
    if (!st.contains(latinText("Edit_IPServer")))
        return true;
    // The trimmed host is stored before the length check, so a refused address still replaces the
    // old one, while port and file stay as they were.
    cfg.ServerHost = st.value(latinText("Edit_IPServer")).toString().trimmed();
    if (cfg.ServerHost.size() < kMinServerAddress)
        return false;
    if (st.contains(latinText("SpinEdit_Portt")))
        cfg.ServerPort = qBound(0, st.value(latinText("SpinEdit_Portt")).toInt(), 99999);
    if (st.contains(latinText("Edit_FileBD")))
        cfg.DbFile = st.value(latinText("Edit_FileBD")).toString();
    return true;
}

} // namespace

ApplyOutcome controlsToSettings(const ControlState& st, const FontSlotArray& pending, Settings& cfg,
                                const UserLocale& locale)
{
    ApplyOutcome out;
    out.languageChanged = languageFromControls(st, cfg);
    boundValuesFromControls(st, cfg);

    // The slots are replaced whole from `pending`, and only then are the alignment controls laid
    // over them; the reverse order would lose the alignments. An alignment of 5 is stored as 2.
    cfg.FontSlots = pending;
    for (const FontSlotControl& f : fontSlotControls())
        if (st.contains(QString(f.align)))
            cfg.FontSlots[f.slot - 1].SlotAlign = qBound(0, st.value(QString(f.align)).toInt(), 2);

    if (st.contains(latinText("Edit1")))
        cfg.MenuCurrency2Rate = parseCurrencyRate(st.value(latinText("Edit1")).toString(), locale);
    // Both dates are rewritten each time: a missing or unparsable edit gives kUnreadableMenuDate.
    cfg.MenuDateFrom = parseMenuDate(st.value(latinText("DateEdit1")).toString());
    cfg.MenuDateTo = parseMenuDate(st.value(latinText("DateEdit2")).toString());
    // Also set each time; with no rounding buttons in the state it becomes 1.
    cfg.RoundMode = roundModeFromState(st);

    // The database goes last. Its result only reports whether the address was accepted; every
    // value before it is already stored either way.
    out.serverAccepted = databaseFromControls(st, cfg);
    return out;
}

} // namespace pavrel
