// Moving values between the settings and the page controls, without widgets.

#include "settings/settingsform.h"

#include <QDir>
#include <QTest>

using namespace pavrel;

namespace {

// Every bound value moved away from its default, inside its range.
void changeEveryBoundValue(Settings& s)
{
    // Rows without a control are skipped, because the form does not carry them.
    for (const SettingDef& def : settingsTable()) {
        if (def.control.isEmpty())
            continue;
        // std::visit dispatches on the member-pointer type in def.member. Members of other types,
        // such as doubles, match no branch and stay at their defaults.
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, bool Settings::*>) {
                    s.*member = !(s.*member);
                } else if constexpr (std::is_same_v<M, quint8 Settings::*> || std::is_same_v<M, qint32 Settings::*>) {
                    using T = std::remove_reference_t<decltype(s.*member)>;
                    // A ranged integer goes to its upper bound, or to its lower bound if it is
                    // already at the upper one. With lo 1 and hi 6, 6 becomes 1 and 3 becomes 6.
                    // When lo equals hi the value is raised by 2.
                    const qint64 v = def.lo != def.hi ? (s.*member == def.hi ? def.lo : def.hi) : s.*member + 2;
                    s.*member = static_cast<T>(v);
                } else if constexpr (std::is_same_v<M, QString Settings::*>) {
                    // Each text is built from the setting's name, so no two texts match each other
                    // or their defaults.
                    s.*member = QStringLiteral("x ") + QString(def.name);
                }
            },
            def.member);
    }
}

// Compares one field of two settings through a member pointer.
template <class T>
bool sameMember(const Settings& a, const Settings& b, T Settings::*m)
{
    return a.*m == b.*m;
}

// Rows holding std::monostate have no field and always count as equal.
bool sameValue(const SettingDef& def, const Settings& a, const Settings& b)
{
    return std::visit(
        [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return true;
            else
                return sameMember(a, b, member);
        },
        def.member);
}

} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    // Only the server value of a stored byte is the server mode; anything else works locally.
    void serverMode_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("server");
        QTest::newRow("local") << 0 << false;
        QTest::newRow("1") << 1 << false;
        // Only the stored value 2 means server mode; 1 and 255 are local.
        QTest::newRow("server") << 2 << true;
        QTest::newRow("255") << 255 << false;
    }
    void serverMode()
    {
        QFETCH(int, stored);
        Settings s;
        QVERIFY(!s.isServerMode());
        s.NetworkMode = quint8(stored);
        QTEST(s.isServerMode(), "server");
        // The database page shows the mode by the same rule.
        const ControlState st = settingsToControls(s, UserLocale::comma());
        // RadioBox_Seti and RadioBox_Local are always opposites.
        QTEST(st.value(QStringLiteral("RadioBox_Seti")).toBool(), "server");
        QCOMPARE(st.value(QStringLiteral("RadioBox_Local")).toBool(), !s.isServerMode());
    }

    // Settings changed in every bound field are shown on the controls, then read back into default
    // settings. Every bound field must come back equal.
    void everyBoundValueRoundTrips()
    {
        Settings shown;
        changeEveryBoundValue(shown);
        shown.RoundMode = 5;
        shown.MenuCurrency2Rate = 2.25;
        shown.NetworkMode = 2;
        shown.MenuDateFrom = 46000;
        shown.MenuDateTo = 46007;
        shown.FontSlots[0].SlotAlign = 2;
        shown.FontSlots[8].Name = QStringLiteral("Slot nine");
        // The comma locale is used in both directions, so the rate 2.25 is written and parsed with
        // the same separator.
        const ControlState state = settingsToControls(shown, UserLocale::comma());

        Settings taken;
        // Passing shown.FontSlots as pending is what carries the font slots over. Both flags are
        // expected because the language file and the server values differ from the defaults.
        const ApplyOutcome out = controlsToSettings(state, shown.FontSlots, taken, UserLocale::comma());
        QVERIFY(out.languageChanged);
        QVERIFY(out.serverAccepted);
        for (const SettingDef& def : settingsTable())
            if (!def.control.isEmpty())
                QVERIFY2(sameValue(def, shown, taken), def.name.data());
        QCOMPARE(taken.RoundMode, quint8(5));
        QCOMPARE(taken.MenuCurrency2Rate, 2.25);
        QCOMPARE(taken.NetworkMode, quint8(2));
        QCOMPARE(taken.MenuDateFrom, 46000.0);
        QVERIFY(taken.FontSlots == shown.FontSlots);
    }

    // Font slots are taken from the pending array, not from the target settings. The alignment for
    // index 10 comes from ComboBox01, and slots the pending array left at default stay at default.
    void fontSlotsComeFromPendingWithTheirAlignment()
    {
        Settings cfg;
        ControlState st = settingsToControls(cfg, UserLocale::comma());
        st.insert(QStringLiteral("ComboBox01"), 1); // slot 11
        FontSlotArray pending = cfg.FontSlots;
        pending[10].Name = QStringLiteral("Liberation Sans");
        pending[10].StyleBits = StyleBold | StyleStrikeOut;
        cfg.FontSlots[8].Size = 30; // slot 9: no button, no alignment box
        pending[8].Size = 30;
        controlsToSettings(st, pending, cfg, UserLocale::comma());
        QCOMPARE(cfg.FontSlots[10].Name, QStringLiteral("Liberation Sans"));
        // Combo index 1 becomes SlotAlign 1.
        QCOMPARE(cfg.FontSlots[10].SlotAlign, 1);
        // The expected byte 9 is the combination of StyleBold and StyleStrikeOut set above.
        QCOMPARE(cfg.FontSlots[10].StyleBits, quint8(9));
        // Both cfg and pending set 30, so the index without a button or alignment box keeps 30
        // whichever one the form reads.
        QCOMPARE(cfg.FontSlots[8].Size, 30);
        for (int i : {0, 1, 2, 9, 12})
            QVERIFY(cfg.FontSlots[i] == FontSlot{});
    }

    void roundingButtons_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("checkedButton");
        // Stored modes 1 to 6 check the matching RadioBoxO button; any value outside that range
        // shows button 1.
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("6") << 6 << 6;
        QTest::newRow("0 shows the first") << 0 << 1;
        QTest::newRow("9 shows the first") << 9 << 1;
    }
    void roundingButtons()
    {
        QFETCH(int, stored);
        QFETCH(int, checkedButton);
        Settings cfg;
        cfg.RoundMode = quint8(stored);
        const ControlState st = settingsToControls(cfg, UserLocale::comma());
        // Exactly one of the six buttons is checked.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(st.value(QStringLiteral("RadioBoxO%1").arg(i)).toBool(), i == checkedButton);
        // Reading the buttons back gives the checked button's number, so stored 0 and 9 come back
        // as 1.
        QCOMPARE(int(roundModeFromState(st)), checkedButton);
    }

    void highestCheckedRoundingButtonWins()
    {
        ControlState st{{QStringLiteral("RadioBoxO3"), true}, {QStringLiteral("RadioBoxO5"), true}};
        // When several buttons are checked the highest wins, so 3 and 5 give 5; none checked gives
        // 1.
        QCOMPARE(roundModeFromState(st), quint8(5));
        QCOMPARE(roundModeFromState({}), quint8(1));
    }

    void currencyRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commaLocale");
        QTest::addColumn<double>("rate");
        // Text that cannot be read, is empty or is infinite gives the fallback rate 1. The decimal
        // separator follows the locale.
        QTest::newRow("abc") << QStringLiteral("abc") << true << 1.0;
        QTest::newRow("empty") << QString() << true << 1.0;
        QTest::newRow("1,5 comma") << QStringLiteral("1,5") << true << 1.5;
        QTest::newRow("1.5 point") << QStringLiteral("1.5") << false << 1.5;
        QTest::newRow("inf") << QStringLiteral("inf") << false << 1.0;
    }
    void currencyRate()
    {
        QFETCH(QString, text);
        QFETCH(bool, commaLocale);
        QTEST(parseCurrencyRate(text, commaLocale ? UserLocale::comma() : UserLocale::point()), "rate");
    }

    void menuDates()
    {
        // settingsToControls takes cfg by reference and changes it. Dates switched on but not set
        // turn the switch off in cfg itself, and no date field is shown.
        Settings cfg; // dates not yet preset, as at start-up
        cfg.MenuDatesOn = true;
        ControlState st = settingsToControls(cfg, UserLocale::comma());
        QVERIFY(!cfg.MenuDatesOn);
        QCOMPARE(st.value(QStringLiteral("CheckBox3")).toBool(), false);
        QVERIFY(!st.contains(QStringLiteral("DateEdit1")));

        cfg.MenuDatesOn = true;
        cfg.MenuDateFrom = 46005; // 14.12.2025
        cfg.MenuDateTo = 5;       // only one date set: the switch stays
        st = settingsToControls(cfg, UserLocale::comma());
        QVERIFY(cfg.MenuDatesOn);
        // DateEdit1 shows the from-date as day.month.year text. DateEdit2 is left out because the
        // to-date counts as not set.
        QCOMPARE(st.value(QStringLiteral("DateEdit1")).toString(), QStringLiteral("14.12.2025"));
        QVERIFY(!st.contains(QStringLiteral("DateEdit2")));

        QCOMPARE(parseMenuDate(QStringLiteral("14.12.2025")), 46005.0);
        // An impossible calendar day and empty text both give kUnreadableMenuDate.
        QCOMPARE(parseMenuDate(QStringLiteral("31.02.2025")), kUnreadableMenuDate);
        QCOMPARE(parseMenuDate(QString()), kUnreadableMenuDate);
    }

    // A host that trims to two characters is refused. It is still stored trimmed, but the port and
    // database file keep their old values, while unrelated controls such as sound and rounding are
    // still taken.
    void shortServerAddressKeepsPortFileButNotTheRest()
    {
        Settings cfg;
        cfg.DbFile = QStringLiteral("old.gdb");
        ControlState st = settingsToControls(cfg, UserLocale::comma());
        st.insert(QStringLiteral("Edit_IPServer"), QStringLiteral(" ab "));
        st.insert(QStringLiteral("SpinEdit_Portt"), 1234);
        st.insert(QStringLiteral("Edit_FileBD"), QStringLiteral("new.gdb"));
        st.insert(QStringLiteral("IspolZvuk"), false);
        st.insert(QStringLiteral("RadioBoxO2"), true);
        const ApplyOutcome out = controlsToSettings(st, cfg.FontSlots, cfg, UserLocale::comma());
        QVERIFY(!out.serverAccepted);
        QCOMPARE(cfg.ServerHost, QStringLiteral("ab"));
        QCOMPARE(cfg.ServerPort, 3050);
        QCOMPARE(cfg.DbFile, QStringLiteral("old.gdb"));
        QVERIFY(!cfg.SoundsOn);
        QCOMPARE(cfg.RoundMode, quint8(2));

        st.insert(QStringLiteral("Edit_IPServer"), QStringLiteral("abc"));
        // A three-character host is accepted, and the port and file are taken along with it.
        QVERIFY(controlsToSettings(st, cfg.FontSlots, cfg, UserLocale::comma()).serverAccepted);
        QCOMPARE(cfg.ServerPort, 1234);
        QCOMPARE(cfg.DbFile, QStringLiteral("new.gdb"));
    }

    // EstName and SignName3 are trimmed and lose their apostrophes. MenuEndText is stored exactly
    // as typed, outer spaces and quotes included.
    void establishmentTextsAreCleanedOthersNot()
    {
        Settings cfg;
        ControlState st = settingsToControls(cfg, UserLocale::comma());
        st.insert(QStringLiteral("Edit4"), QStringLiteral("  Кафе 'Мир'  "));
        st.insert(QStringLiteral("Edit36"), QStringLiteral(" O'Hara "));
        st.insert(QStringLiteral("Edit2"), QStringLiteral(" Bon 'appetit' "));
        controlsToSettings(st, cfg.FontSlots, cfg, UserLocale::comma());
        QCOMPARE(cfg.EstName, QStringLiteral("Кафе Мир"));
        QCOMPARE(cfg.SignName3, QStringLiteral("OHara"));
        QCOMPARE(cfg.MenuEndText, QStringLiteral(" Bon 'appetit' "));
    }

    void languageChangeIsReported()
    {
        Settings cfg;
        ControlState st = settingsToControls(cfg, UserLocale::comma());
        // Applying unchanged controls reports no language change.
        QVERIFY(!controlsToSettings(st, cfg.FontSlots, cfg, UserLocale::comma()).languageChanged);
        st.insert(QStringLiteral("Edit_lang"), QStringLiteral("my.lng"));
        QVERIFY(controlsToSettings(st, cfg.FontSlots, cfg, UserLocale::comma()).languageChanged);
        QCOMPARE(cfg.LangFile, QStringLiteral("my.lng"));
    }

    void dependentControls_data()
    {
        QTest::addColumn<QString>("check");
        // One row per enabling rule, named by its check control.
        for (const EnablingRule& rule : enablingRules())
            QTest::newRow(rule.check.data()) << QString(rule.check);
    }
    void dependentControls()
    {
        QFETCH(QString, check);
        const EnablingRule* rule = nullptr;
        for (const EnablingRule& r : pavrel::enablingRules())
            if (r.check == check)
                rule = &r;
        QVERIFY(rule);
        // For the check box on and off, each dependent is enabled exactly when the check's state
        // differs from whileUnchecked. A whileUnchecked rule enables its dependents only while the
        // box is clear.
        for (bool on : {true, false}) {
            const QHash<QString, bool> enabled = dependentEnabling({{check, on}});
            for (QLatin1StringView d : rule->dependents)
                QCOMPARE(enabled.value(QString(d)), on != rule->whileUnchecked);
        }
    }

    void databaseTabEnabling_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("keepLog");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("logDays");
        // In local mode every database panel control is disabled, whatever the log switch says.
        // Server mode enables them, and the log-days spin box and its label also need logging
        // switched on.
        QTest::newRow("local") << true << true << false << false;
        QTest::newRow("server") << false << false << true << false;
        QTest::newRow("server, log") << false << true << true << true;
    }
    void databaseTabEnabling()
    {
        QFETCH(bool, local);
        QFETCH(bool, keepLog);
        const QHash<QString, bool> on = dependentEnabling({{QStringLiteral("RadioBox_Local"), local},
                                                           {QStringLiteral("RadioBox_Seti"), !local},
                                                           {QStringLiteral("CheckBox_VestiLog"), keepLog}});
        for (const QString& name : databaseTabControls())
            QTEST(on.value(name), "panel");
        // The connection-test button follows server mode alone.
        QCOMPARE(on.value(QStringLiteral("Button_ProvSoed")), !local);
        QTEST(on.value(QStringLiteral("SpinEdit_VestiLogD")), "logDays");
        QTEST(on.value(QStringLiteral("Label_VestiLog")), "logDays");
    }

    void fileFieldTextIsBareInsideTheProgramFolder()
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/prog");
        // A file directly inside the program folder shows as its bare name. One in a subfolder
        // shows as the full path with native separators.
        QCOMPARE(fileFieldText(dir + QStringLiteral("/base.gdb"), dir), QStringLiteral("base.gdb"));
        QCOMPARE(fileFieldText(dir + QStringLiteral("/sub/base.gdb"), dir),
                 QDir::toNativeSeparators(dir + QStringLiteral("/sub/base.gdb")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
