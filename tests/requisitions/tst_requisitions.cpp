// The requisition core: lines and totals, discount, order details, history and its storing.

#include "common/format.h"
#include "data/reqfiles.h"
#include "data/savealldata.h"
#include "requisitions/builder.h"
#include "requisitions/history.h"
#include "requisitions/orderdetails.h"
#include "requisitions/requisitiontexts.h"
#include "requisitions/samplefolder.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

namespace {

// Makes a catalogue dish with its own ID and a photo name built from it ("f11.jpg" for 11). Lines
// reloaded from the history come back without that photo, which tells them apart below.
AListBl dish(const QString& name, double price, int id)
{
    AListBl b;
    b.ID = id;
    b.Naim_Bl = name;
    b.Cena = price;
    b.Porciy = 250;
    b.Otvets = 2;
    b.Foto = QStringLiteral("f%1.jpg").arg(id);
    b.Kart = newKart({AListKart{1, QStringLiteral("соль"), true, false}});
    return b;
}

// Converts a calendar date and time into the real day count held by DAT_SOZ and DAT_MRP.
double day(int y, int m, int d, int h = 0, int min = 0)
{
    return toDateTimeReal(QDateTime(QDate(y, m, d), QTime(h, min)));
}

// Makes a stored requisition with a 7 % discount, KOL 2, and each named line at price 1 and
// quantity 3; opening it must replace that price with today's catalogue price.
AListMTy stored(int id, const QString& customer, double created, double event, double stoim, double oplata,
                const QStringList& lineNames = {QStringLiteral("Борщ")})
{
    AListMTy m;
    m.ID = id;
    m.ZAKAZCIK = customer;
    m.DAT_SOZ = created;
    m.DAT_MRP = event;
    m.STOIM = stoim;
    m.OPLATA = oplata;
    m.KOL = 2;
    m.SKIDKA = 7;
    for (const QString& n : lineNames) {
        AListBlz l;
        l.Naim_Bl = n;
        l.Cena = 1;
        l.Kol = 3;
        m.Bluda.append(l);
    }
    return m;
}

} // namespace

// Each test runs on a fresh AppData in its own temporary directory, with scripted dialogs, fixed
// texts, a fixed clock and a comma locale.
class TestRequisitions : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppData> m_data;
    ScriptedUi m_ui;
    FixedTexts m_texts;
    FixedClock m_clock; // 14.12.2026 10:30
    UserLocale m_locale = UserLocale::comma();
    // Carries MtyIsNew and the history range, which the requisition functions update through the
    // context.
    RequisitionState m_state;

    // Bundles the fixture's data, dialogs, texts, locale, clock and state into the context the
    // requisition functions take.
    ReqContext ctx() { return ReqContext{*m_data, m_ui, m_texts, m_locale, m_clock, m_state}; }
    AppData& d() { return *m_data; }
    // Row r of type 0's dish list as the page would show it.
    MtSelection sel(int r)
    {
        // Points at type row 0 with its name, plus dish row r and that dish's name; value(r)
        // yields an empty name for a row outside the list.
        return {0, d().catalogue.editTipList()[0].Naim_Tip, r, d().catalogue.editTipList()[0].Bludi.value(r).Naim_Bl};
    }
    // Adds the dish without the quantity prompt. A failing QVERIFY here only leaves the helper;
    // the calling test goes on after the failure is recorded.
    void add(int dishRow, int times = 1)
    {
        auto c = ctx();
        for (int i = 0; i < times; ++i)
            QVERIFY(AddSelectedDish(c, sel(dishRow), false));
    }
    // Returns the five texts of a view row (number, name, quantity, price, sum), formatted with
    // the current round mode.
    QStringList cells(int row)
    {
        return lineRowCells(d().current.curLinesView().at(row), row, m_texts, m_locale, d().cfg.RoundMode);
    }

private slots:
    // Before each test the catalogue gets one ticked type with Борщ 33.33, Уха 120 and Солянка
    // 80.5 (dish rows 0, 1, 2). The current requisition is reset and its view rows built, and the
    // modified flag is cleared so a test sees only the changes it makes.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_data = std::make_unique<AppData>();
        d().setProgramDir(m_dir->path());
        AListTip tip;
        tip.Tip_Isp = true;
        tip.Naim_Tip = QStringLiteral("Супы");
        tip.Bludi = {dish(QStringLiteral("Борщ"), 33.33, 11), dish(QStringLiteral("Уха"), 120, 12),
                     dish(QStringLiteral("Солянка"), 80.5, 13)};
        d().catalogue.editTipList() = {tip};
        m_ui.clear();
        m_state = RequisitionState{};
        m_clock.at = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
        auto c = ctx();
        ResetCurMty(c);
        RebuildLineRows(c, false);
        d().saveState.setModified(false);
    }

    // Round mode 3 is whole roubles and 1 is kopecks. In the first row 3 × 33.33 = 99.99; 5 % is
    // 4.9995, rounded to 5, so the stored cost is 99.99 − 5 = 94.99 while the total row shows 95.
    // At 100 % the total row shows nothing, just as it does with no lines.
    void totalsAndRows_data()
    {
        QTest::addColumn<int>("portions");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("roundMode");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("discountCells"); // price and sum of the discount row, if any
        QTest::addColumn<QStringList>("totalCells");
        QTest::newRow("3 x 33.33, 5 %, whole roubles")
            << 3 << 5 << 3 << 94.99 << QStringList{QStringLiteral("L61 5%"), QStringLiteral("5")}
            << QStringList{QStringLiteral("L62"), QStringLiteral("95")};
        QTest::newRow("no discount") << 3 << 0 << 1 << 99.99 << QStringList()
                                     << QStringList{QStringLiteral("L62"), QStringLiteral("99.99")};
        QTest::newRow("discount 100") << 3 << 100 << 1 << 0.0
                                      << QStringList{QStringLiteral("L61 100%"), QStringLiteral("99.99")}
                                      << QStringList{QString(), QString()};
        QTest::newRow("empty") << 0 << 0 << 1 << 0.0 << QStringList() << QStringList{QString(), QString()};
    }
    // The view holds the lines plus two rows, or plus four with a discount. Each extra row has no
    // composition and empty number, name and quantity. The discount row comes second after the
    // lines, the row before the total is fully blank, and the total comes last.
    void totalsAndRows()
    {
        QFETCH(int, portions);
        QFETCH(int, discount);
        QFETCH(int, roundMode);
        QFETCH(double, total);
        QFETCH(QStringList, discountCells);
        QFETCH(QStringList, totalCells);
        d().cfg.RoundMode = quint8(roundMode);
        if (portions)
            add(0, portions);
        // The discount prompt reads from the scripted inputs, so a value is queued even for 0.
        m_ui.inputs.enqueue(QString::number(discount));
        auto c = ctx();
        QVERIFY(enterDiscount(c));
        QCOMPARE(d().current.curSkidka(), quint8(discount));
        QCOMPARE(d().current.curMty().SKIDKA, quint8(discount));
        // Compared within a tolerance because the stored cost is a double built from multiplied
        // prices.
        QVERIFY(qAbs(d().current.curMty().STOIM - total) < 1e-9);
        const int n = portions ? 1 : 0;
        const QList<AListBlz>& view = d().current.curLinesView();
        QCOMPARE(view.size(), n + (discount ? 4 : 2));
        if (n)
            QCOMPARE(cells(0), (QStringList{QStringLiteral("1"), QStringLiteral("Борщ"), QString::number(portions),
                                            moneyText(33.33, roundMode, m_locale),
                                            moneyText(portions * 33.33, roundMode, m_locale)}));
        for (int r = n; r < view.size(); ++r) {
            QVERIFY(!view.at(r).Kart);
            QCOMPARE(cells(r).mid(0, 3), QStringList(3)); // only price and sum may show
        }
        if (discount)
            QCOMPARE(cells(n + 1).mid(3), discountCells);
        QCOMPARE(cells(view.size() - 1).mid(3), totalCells);
        QCOMPARE(cells(view.size() - 2), QStringList(5));
    }

    // A discount that lands on a half step is rounded as the decimal amount, not its binary neighbour.
    void discountHalfSteps_data()
    {
        // 50 % of 8.07 is 4.035, whose double lies just below it. Rounded as the decimal it
        // becomes 4.04, leaving 8.07 − 4.04 = 4.03. 10 % of 10.50 is 1.05, which rounds to tenths
        // as 1.10, leaving 9.40. 5 % of 99 is 4.95, which rounds to roubles as 5, leaving 94.
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("roundMode");
        QTest::addColumn<QString>("discountText");
        QTest::addColumn<QString>("totalText");
        QTest::addColumn<double>("total");
        QTest::newRow("50 % of 8.07 to kopecks")
            << 8.07 << 50 << 1 << QStringLiteral("4.04") << QStringLiteral("4.03") << 4.03;
        QTest::newRow("10 % of 10.50 to tenths")
            << 10.5 << 10 << 2 << QStringLiteral("1.10") << QStringLiteral("9.40") << 9.4;
        QTest::newRow("5 % of 99.00 to roubles")
            << 99.0 << 5 << 3 << QStringLiteral("5") << QStringLiteral("94") << 94.0;
    }
    // With one line the discount row is view row 2 and the total row is row 4, hence cells(2) and
    // cells(4); index 4 is the sum.
    void discountHalfSteps()
    {
        QFETCH(double, price);
        QFETCH(int, discount);
        QFETCH(int, roundMode);
        QFETCH(double, total);
        d().cfg.RoundMode = quint8(roundMode);
        d().catalogue.editTipList()[0].Bludi[0].Cena = price;
        add(0);
        m_ui.inputs.enqueue(QString::number(discount));
        auto c = ctx();
        QVERIFY(enterDiscount(c));
        QTEST(cells(2)[4], "discountText");
        QTEST(cells(4)[4], "totalText");
        QCOMPARE(d().current.curMty().STOIM, total);
    }

    // At the starting round mode, 50 % off 101 leaves 50.5. Under whole roubles the discount 50.5
    // rounds half up to 51, and the cost becomes 50. Recomputing neither marks the data modified
    // nor beeps.
    void recomputeFollowsRoundMode()
    {
        d().catalogue.editTipList()[0].Bludi[0].Cena = 101;
        add(0);
        m_ui.inputs.enqueue(QStringLiteral("50"));
        auto c = ctx();
        QVERIFY(enterDiscount(c));
        QCOMPARE(d().current.curMty().STOIM, 50.5);
        d().saveState.setModified(false);
        m_ui.clear();
        d().cfg.RoundMode = 3;
        recomputeTotals(c);
        QCOMPARE(cells(2)[4], QStringLiteral("51"));
        QCOMPARE(cells(4)[4], QStringLiteral("50"));
        QCOMPARE(d().current.curMty().STOIM, 50.0);
        QVERIFY(!d().saveState.isModified());
        QVERIFY(m_ui.beeps.isEmpty());
    }

    // Three lines give 3 + 2 view rows, and a discount adds two more. Only dish rows are numbered;
    // the row right after them stays unnumbered. Entering a discount marks both the data and the
    // requisition (Izm) as changed.
    void viewRowsNumberDishRows()
    {
        add(0);
        add(1);
        add(2);
        QCOMPARE(d().current.curLinesView().size(), 5);
        m_ui.inputs.enqueue(QStringLiteral("10"));
        auto c = ctx();
        enterDiscount(c);
        QCOMPARE(d().current.curLinesView().size(), 7);
        QCOMPARE((QStringList{cells(0)[0], cells(1)[0], cells(2)[0], cells(3)[0]}),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString()}));
        QVERIFY(d().saveState.isModified());
        QVERIFY(d().current.curMty().Izm);
    }

    // Adding the same dish at the same price raises Kol and shares the catalogue's composition
    // pointer; after a price change the same dish starts a new line. Nothing is added for a
    // selection with no dish row, one whose name differs from the row's dish (row 1 is Уха), or an
    // empty one.
    void mergingByNameAndPrice()
    {
        add(0, 2);
        QCOMPARE(d().current.curLines().size(), 1);
        QCOMPARE(d().current.editCurLines()[0].Kol, 2);
        QCOMPARE(d().current.editCurLines()[0].Kart,
                 d().catalogue.editTipList()[0].Bludi[0].Kart); // shared, not copied
        QCOMPARE(d().current.editCurLines()[0].Foto, QStringLiteral("f11.jpg"));
        d().catalogue.editTipList()[0].Bludi[0].Cena = 35;
        add(0);
        QCOMPARE(d().current.curLines().size(), 2);
        QCOMPARE(d().current.editCurLines()[1].Cena, 35.0);
        // No selected dish, or a name the row does not match: nothing.
        auto c = ctx();
        QVERIFY(!AddSelectedDish(c, MtSelection{0, QStringLiteral("Супы"), -1, {}}, false));
        QVERIFY(!AddSelectedDish(c, MtSelection{0, QStringLiteral("Супы"), 1, QStringLiteral("Борщ")}, false));
        QVERIFY(!AddSelectedDish(c, MtSelection{}, false));
        QCOMPARE(d().current.curLines().size(), 2);
    }

    // The builder lists only the ticked types and dishes (all of them with ShowWholeMenu); a row
    // stands for the record it shows, also behind a hidden one of the same name.
    void builderRows_data()
    {
        QTest::addColumn<bool>("wholeMenu");
        QTest::addColumn<int>("typeRow");
        QTest::addColumn<int>("dishRow");
        QTest::addColumn<QString>("dishText");
        QTest::addColumn<SelectionFound>("found");
        QTest::addColumn<int>("tipIndex");
        QTest::addColumn<int>("blIndex");
        QTest::addColumn<double>("price"); // of the line the row adds
        // Without the whole menu, the unticked type and the unticked first Уха are skipped: type
        // row 0 is type 1, and its dish row 0 is the second Уха (price 3). With the whole menu,
        // row 0 is the hidden type and its Уха at price 1. A name that does not match the row
        // finds only the type.
        const QString ukha = QStringLiteral("Уха");
        QTest::newRow("ticked only") << false << 0 << 0 << ukha << SelectionFound::Dish << 1 << 1 << 3.0;
        QTest::newRow("second shown dish")
            << false << 0 << 1 << QStringLiteral("Борщ") << SelectionFound::Dish << 1 << 2 << 4.0;
        QTest::newRow("whole menu") << true << 0 << 0 << ukha << SelectionFound::Dish << 0 << 0 << 1.0;
        QTest::newRow("whole menu, second type") << true << 1 << 1 << ukha << SelectionFound::Dish << 1 << 1 << 3.0;
        QTest::newRow("no such type row") << false << 1 << 0 << ukha << SelectionFound::Nothing << -1 << -1 << 0.0;
        QTest::newRow("text not the row's dish")
            << false << 0 << 0 << QStringLiteral("Борщ") << SelectionFound::Type << 1 << -1 << 0.0;
        QTest::newRow("no dish row") << false << 0 << -1 << QString() << SelectionFound::Type << 1 << -1 << 0.0;
    }
    void builderRows()
    {
        QFETCH(bool, wholeMenu);
        QFETCH(int, typeRow);
        QFETCH(int, dishRow);
        QFETCH(QString, dishText);
        QFETCH(SelectionFound, found);
        QFETCH(int, tipIndex);
        QFETCH(int, blIndex);
        QFETCH(double, price);
        // Three dishes named Уха, at prices 1, 2 and 3, sit in two types of the same name, so the
        // price of the added line shows which record a row stood for.
        AListTip hidden;
        hidden.Tip_Isp = false;
        hidden.Naim_Tip = QStringLiteral("Супы");
        hidden.Bludi = {dish(QStringLiteral("Уха"), 1, 1)};
        AListTip shown = hidden;
        shown.Tip_Isp = true;
        shown.Bludi = {dish(QStringLiteral("Уха"), 2, 2), dish(QStringLiteral("Уха"), 3, 3),
                       dish(QStringLiteral("Борщ"), 4, 4)};
        shown.Bludi[0].Blud_Isp = false;
        d().catalogue.editTipList() = {hidden, shown};
        d().cfg.ShowWholeMenu = wholeMenu;
        QCOMPARE(builderShowsType(d().cfg, hidden), wholeMenu);
        QCOMPARE(builderShowsDish(d().cfg, shown.Bludi[0]), wholeMenu);
        QVERIFY(builderShowsDish(d().cfg, shown.Bludi[1]));

        const MtSelection sel{typeRow, QStringLiteral("Супы"), dishRow, dishText};
        QCOMPARE(FindMtSelection(d(), sel), found);
        if (found == SelectionFound::Nothing)
            return;
        QCOMPARE(d().selection.curTipIndex(), tipIndex);
        QCOMPARE(d().selection.curBlIndex(), blIndex);
        auto c = ctx();
        // In these rows AddSelectedDish succeeds just when a dish was found, and the selection
        // then points at that dish's composition.
        QCOMPARE(AddSelectedDish(c, sel, false), found == SelectionFound::Dish);
        if (found == SelectionFound::Dish) {
            QCOMPARE(d().selection.curKart(), d().catalogue.editTipList()[tipIndex].Bludi[blIndex].Kart);
            QCOMPARE(d().current.curLines().last().Cena, price);
        }
    }

    // The quantity prompt follows the comma locale: "2,9" is cut to 2, while "2.9" is no number.
    // 0, letters and values past 32 bits fall back to 1, a negative is taken as its absolute
    // value, and Cancel adds nothing.
    void askedQuantity_data()
    {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<int>("kol"); // 0: nothing added
        QTest::newRow("3") << std::optional<QString>(QStringLiteral("3")) << 3;
        QTest::newRow("0") << std::optional<QString>(QStringLiteral("0")) << 1;
        QTest::newRow("negative") << std::optional<QString>(QStringLiteral("-4")) << 4; // absolute value
        QTest::newRow("letters") << std::optional<QString>(QStringLiteral("abc")) << 1;
        QTest::newRow("2,9") << std::optional<QString>(QStringLiteral("2,9")) << 2;
        QTest::newRow("2.9 is no number here") << std::optional<QString>(QStringLiteral("2.9")) << 1;
        QTest::newRow("beyond 32 bits") << std::optional<QString>(QStringLiteral("99999999999")) << 1;
        QTest::newRow("largest") << std::optional<QString>(QStringLiteral("2147483647")) << 2147483647;
        QTest::newRow("cancel") << std::optional<QString>() << 0;
    }
    // Row 1 is Уха, and each call prompts once with the same text. Adding one more to the largest
    // int keeps the quantity there instead of overflowing.
    void askedQuantity()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(int, kol);
        m_ui.inputs.enqueue(typed);
        auto c = ctx();
        QCOMPARE(AddSelectedDish(c, sel(1), true), kol > 0);
        QCOMPARE(m_ui.inputPrompts, QStringList{QStringLiteral("L17:")});
        QCOMPARE(d().current.curLines().size(), kol > 0 ? 1 : 0);
        if (kol)
            QCOMPARE(d().current.editCurLines()[0].Kol, kol);
        // Adding to the largest quantity stays at the largest.
        if (kol == 2147483647) {
            add(1);
            QCOMPARE(d().current.editCurLines()[0].Kol, 2147483647);
        }
    }

    // An answer of 0 means no answer is queued; otherwise it is the reply to the delete question.
    // After 0 is entered, the Борщ line goes unless the warning is answered No. With warnings off,
    // an entry past 32 bits removes it as well.
    void quantityCorrection_data()
    {
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("kol");
        QTest::newRow("5") << true << QStringLiteral("5") << 0 << 2 << 5;
        QTest::newRow("0, warnings, No keeps") << true << QStringLiteral("0") << int(Answer::No) << 2 << 1;
        QTest::newRow("0, warnings, Yes deletes") << true << QStringLiteral("0") << int(Answer::Yes) << 1 << 0;
        QTest::newRow("0, no warnings") << false << QStringLiteral("0") << 0 << 1 << 0;
        QTest::newRow("beyond 32 bits like no number") << false << QStringLiteral("5000000000") << 0 << 1 << 0;
    }
    // Row 0 is Борщ and row 1 Уха. The scripted UI is cleared so that only this step's prompts and
    // notices are seen. The view still ends up with the lines plus two.
    void quantityCorrection()
    {
        QFETCH(bool, warnings);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        d().cfg.ShowWarnings = warnings;
        add(0);
        add(1);
        m_ui.clear();
        m_ui.inputs.enqueue(typed);
        if (answer)
            m_ui.answers.enqueue(Answer(answer));
        auto c = ctx();
        QVERIFY(correctQuantity(c, 0));
        QTEST(int(d().current.curLines().size()), "lines");
        QFETCH(int, kol);
        if (kol)
            QCOMPARE(d().current.editCurLines()[0].Kol, kol);
        if (warnings && typed == QStringLiteral("0"))
            QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("L89 Борщ ?")});
        QCOMPARE(d().current.curLinesView().size(), d().current.curLines().size() + 2);
    }

    // With no lines the view has two rows and row 1 is the total, where Enter prompts for nothing.
    // With one line the total is row 2, and Enter there opens the discount prompt.
    void enterOnRowsAfterTheLines()
    {
        // With no lines, Enter on the total row only rebuilds.
        auto c = ctx();
        QVERIFY(correctQuantity(c, 1));
        QVERIFY(m_ui.inputPrompts.isEmpty());
        add(0);
        m_ui.inputs.enqueue(QStringLiteral("15"));
        QVERIFY(correctQuantity(c, 2)); // total row: the discount box
        QCOMPARE(m_ui.inputPrompts, QStringList{QStringLiteral("L91")});
        QCOMPARE(d().current.curSkidka(), quint8(15));
    }

    // The discount starts at 20. Decimals are cut, not rounded. Values above 100 and letters are
    // refused with the range notice and keep 20. Cancel keeps 20 without a notice and makes
    // enterDiscount return false.
    void discountEntry_data()
    {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<int>("discount");
        QTest::addColumn<bool>("refused"); // said so in a notice
        QTest::newRow("10") << std::optional<QString>(QStringLiteral("10")) << 10 << false;
        QTest::newRow("12,7 truncated") << std::optional<QString>(QStringLiteral("12,7")) << 12 << false;
        QTest::newRow("0 clears") << std::optional<QString>(QStringLiteral("0")) << 0 << false;
        QTest::newRow("100") << std::optional<QString>(QStringLiteral("100")) << 100 << false;
        QTest::newRow("101 keeps") << std::optional<QString>(QStringLiteral("101")) << 20 << true;
        QTest::newRow("letters keep") << std::optional<QString>(QStringLiteral("x")) << 20 << true;
        QTest::newRow("cancel keeps") << std::optional<QString>() << 20 << false;
    }
    void discountEntry()
    {
        QFETCH(std::optional<QString>, typed);
        add(0);
        d().current.setCurSkidka(20);
        d().current.editCurMty().SKIDKA = 20;
        m_ui.inputs.enqueue(typed);
        auto c = ctx();
        QCOMPARE(enterDiscount(c), bool(typed));
        QTEST(int(d().current.curSkidka()), "discount");
        QCOMPARE(d().current.curMty().SKIDKA, d().current.curSkidka());
        QFETCH(bool, refused);
        QCOMPARE(m_ui.shownTexts(),
                 refused ? QStringList{m_texts.UiText(requisitiontext::DiscountRange)} : QStringList{});
    }

    // addSeparately adds the entered dish as its own line with ID 0 and quantity 1, not merged
    // even with an identical line; a null dish adds nothing. clearRequisition then empties lines,
    // discount, number and customer, marks the requisition new and leaves the two base view rows.
    void separateLineAndClearing()
    {
        AListBl entered;
        entered.Naim_Bl = QStringLiteral("Торт заказчика");
        entered.Cena = 0;
        entered.Porciy = 100;
        entered.Otvets = 1;
        auto c = ctx();
        addSeparately(c, &entered);
        addSeparately(c, &entered); // never merged
        addSeparately(c, nullptr);
        QCOMPARE(d().current.curLines().size(), 2);
        QCOMPARE(d().current.editCurLines()[0].ID, 0);
        QCOMPARE(d().current.editCurLines()[0].Kol, 1);
        // Such a line is written with the current requisition like any other.
        QVERIFY(SaveCurrentRequisition(d(), m_ui, m_texts));

        d().current.setCurSkidka(5);
        d().current.editCurMty().ZAKAZCIK = QStringLiteral("Иванов");
        d().current.editCurMty().ID = 4;
        m_state.MtyIsNew = false;
        clearRequisition(c);
        QVERIFY(d().current.curLines().isEmpty());
        QCOMPARE(d().current.curSkidka(), quint8(0));
        QCOMPARE(d().current.curMty().ID, 0);
        QVERIFY(d().current.curMty().ZAKAZCIK.isEmpty());
        QVERIFY(m_state.MtyIsNew);
        QCOMPARE(d().current.curLinesView().size(), 2);
    }

    // sortLines takes the column and the selected line and returns where that line now is. On
    // column 4 (sums 99.99, 120, 161) the first call sorts ascending and a second call descending,
    // with Уха at 1 both times. By quantity (3, 1, 2) the order becomes Уха, Солянка, Борщ.
    // Sorting marks nothing modified, and the view follows the new order.
    void sortingLines()
    {
        add(0, 3); // 99.99
        add(1);    // 120
        add(2, 2); // 161
        d().saveState.setModified(false);
        auto c = ctx();
        const auto names = [&] {
            QStringList out;
            for (const AListBlz& l : d().current.curLines())
                out << l.Naim_Bl;
            return out;
        };
        QCOMPARE(sortLines(c, 4, 1), 1);
        QCOMPARE(names(), (QStringList{QStringLiteral("Борщ"), QStringLiteral("Уха"), QStringLiteral("Солянка")}));
        QCOMPARE(sortLines(c, 4, 1), 1);
        QCOMPARE(names(), (QStringList{QStringLiteral("Солянка"), QStringLiteral("Уха"), QStringLiteral("Борщ")}));
        QCOMPARE(sortLines(c, 2, 0), 1); // another column starts ascending; Солянка stays selected
        QVERIFY(!d().SortDescending);
        QCOMPARE(names(), (QStringList{QStringLiteral("Уха"), QStringLiteral("Солянка"), QStringLiteral("Борщ")}));
        QCOMPARE(sortLines(c, 1, -1), 2);
        QCOMPARE(names(), (QStringList{QStringLiteral("Борщ"), QStringLiteral("Солянка"), QStringLiteral("Уха")}));
        QVERIFY(!d().saveState.isModified());
        QCOMPARE(d().current.curLinesView().first().Naim_Bl, QStringLiteral("Борщ"));
    }

    // With round mode 3, three Борщ at 5 % make the cost 94.99, shown as 95; a payment of 95 is
    // refused against the unrounded cost. Customers are trimmed and apostrophes removed, and two
    // letters are too short yet still end up stored. An empty time counts as a bad date; 1980 is
    // refused while 1990 passes, and 31.02 is no date.
    void orderDetails_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("payment");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("storedCustomer");
        const QString ok = QStringLiteral("Иванов");
        QTest::newRow("accepted") << ok << QStringLiteral("20.12.2026") << QStringLiteral("18:30") << 94.99
                                  << int(OrderField::None) << ok;
        QTest::newRow("apostrophes removed")
            << QStringLiteral(" O'Brien' ") << QStringLiteral("20.12.2026") << QStringLiteral(" 9:05") << 0.0
            << int(OrderField::None) << QStringLiteral("OBrien");
        QTest::newRow("two letters") << QStringLiteral("  Ив  ") << QStringLiteral("20.12.2026")
                                     << QStringLiteral("18:30") << 0.0 << int(OrderField::Customer)
                                     << QStringLiteral("Ив");
        QTest::newRow("empty time") << ok << QStringLiteral("20.12.2026") << QStringLiteral("  :  ") << 0.0
                                    << int(OrderField::Date) << ok;
        QTest::newRow("1980") << ok << QStringLiteral("01.01.1980") << QStringLiteral("10:00") << 0.0
                              << int(OrderField::Date) << ok;
        QTest::newRow("1990") << ok << QStringLiteral("01.01.1990") << QStringLiteral("10:00") << 0.0
                              << int(OrderField::None) << ok;
        QTest::newRow("31.02") << ok << QStringLiteral("31.02.2026") << QStringLiteral("10:00") << 0.0
                               << int(OrderField::Date) << ok;
        QTest::newRow("payment a hundredth too high")
            << ok << QStringLiteral("20.12.2026") << QStringLiteral("18:30") << 95.0 << int(OrderField::Payment) << ok;
    }
    void orderDetails()
    {
        QFETCH(QString, customer);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(double, payment);
        QFETCH(int, failed);
        d().cfg.RoundMode = 3;
        add(0, 3);
        d().current.setCurSkidka(5);
        auto c = ctx();
        RebuildLineRows(c, false); // 94.99, shown as 95
        // Fields in order: customer, date, time, guests (12), payment, place and note; the place
        // has outer blanks.
        OrderDetails e{customer, date, time, 12, payment, QStringLiteral(" Зал "), QString()};
        m_ui.clear();
        QCOMPARE(int(acceptOrderDetails(c, e)), failed);
        QTEST(d().current.curMty().ZAKAZCIK, "storedCustomer");
        const QStringList msgs = m_ui.shownTexts();
        // Each failing field maps to its notice. FixedTexts shows a notice as "L" and its number,
        // so exactly one such text is expected, or none on success.
        const int line = failed == int(OrderField::Customer)  ? requisitiontext::CustomerTooShort
                         : failed == int(OrderField::Date)    ? requisitiontext::BadDateTime
                         : failed == int(OrderField::Payment) ? requisitiontext::PaymentAboveCost
                                                              : 0;
        QCOMPARE(msgs, line ? QStringList{QStringLiteral("L%1").arg(line)} : QStringList());
        if (failed == int(OrderField::Payment)) // the date was taken before the payment check
            QCOMPARE(d().current.curMty().DAT_MRP, day(2026, 12, 20, 18, 30));
        // On success the guests and the trimmed place are stored. The place is remembered once,
        // the empty note is not, and e itself is normalised, with no blanks left in the time.
        if (failed == int(OrderField::None)) {
            QCOMPARE(d().current.curMty().KOL, 12);
            QCOMPARE(d().current.curMty().MESTO, QStringLiteral("Зал"));
            QCOMPARE(d().texts.mestoList().size(), 1);
            QVERIFY(d().texts.primList().isEmpty());
            QVERIFY(!e.time.contains(QLatin1Char(' ')));
        }
    }

    // The order fields of the details dialog and of the print page show a requisition alike.
    void orderFieldsOfRequisition_data()
    {
        // Today is 17.12.2026. With both a number and a customer, the event's date, time and
        // guests show and the details count as stored. Without a number the date is today and the
        // time empty; a number alone shows the event date at 00:00. Guests of 0 show as 1, and
        // 5000 as 999. Either a number or a customer locks the customer field.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<double>("event");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("shownGuests");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("stored");
        const QString ivanov = QStringLiteral("Иванов");
        QTest::newRow("stored") << 7 << ivanov << day(2026, 12, 20, 18, 30) << 25 << QStringLiteral("20.12.2026")
                                << QStringLiteral("18:30") << 25 << true << true;
        QTest::newRow("new, no event date")
            << 0 << QString() << 0.0 << 1 << QStringLiteral("17.12.2026") << QString() << 1 << false << false;
        QTest::newRow("customer, no number")
            << 0 << ivanov << 99.0 << 0 << QStringLiteral("17.12.2026") << QString() << 1 << true << false;
        QTest::newRow("number, no customer")
            << 3 << QString() << day(2026, 12, 20) << 5000 << QStringLiteral("20.12.2026") << QStringLiteral("00:00")
            << 999 << true << false;
    }
    void orderFieldsOfRequisition()
    {
        QFETCH(int, id);
        QFETCH(QString, customer);
        QFETCH(double, event);
        QFETCH(int, guests);
        AListMTy m = stored(id, customer, day(2026, 12, 1), event, 500, 100);
        m.KOL = guests;
        m.MESTO = QStringLiteral("Зал");
        m.PRIM = QStringLiteral("без лука");
        const OrderDetails e = orderDetailsOf(m, QDate(2026, 12, 17));
        QCOMPARE(e.customer, customer);
        QTEST(e.date, "date");
        QTEST(e.time, "time");
        QTEST(e.guests, "shownGuests");
        QCOMPARE(e.payment, 100.0);
        QCOMPARE(e.place, m.MESTO);
        QCOMPARE(e.note, m.PRIM);
        QTEST(customerLocked(m), "locked");
        QTEST(showsStoredDetails(m), "stored");
    }

    // Empty text and exact repeats are skipped. "зал" is kept beside "Зал", while "HALL" is not
    // added after "Hall". The list keeps arrival order, and the data is marked modified.
    void rememberText()
    {
        for (const char16_t* s : {u"Зал", u"зал", u"Hall", u"HALL", u"", u"Зал"})
            RememberText(d(), d().texts.editMestoList(), QString::fromUtf16(s));
        QStringList texts;
        for (const AListss& e : d().texts.mestoList())
            texts << e.s;
        QCOMPARE(texts, (QStringList{QStringLiteral("Зал"), QStringLiteral("зал"), QStringLiteral("Hall")}));
        QVERIFY(d().saveState.isModified());
    }

    // The clock stands at 14.12.2026, so the event of 13.12 is over and cannot be opened. The
    // future one comes back with its number, its 7 % discount, only the lines whose names are in
    // the catalogue, today's prices and the stored quantities. Its cost is recomputed as (3 × 120
    // + 3 × 33.33) × 0.93 ≈ 427.19. Opening as new keeps lines and discount, drops number and
    // customer, and marks the copy new and changed without touching the history.
    void openingFromHistory()
    {
        const double created = day(2026, 12, 1);
        d().history.editMtyList() = {
            stored(1, QStringLiteral("Прошлый"), created, day(2026, 12, 13), 10, 0),
            stored(2, QStringLiteral("Будущий"), created, day(2026, 12, 20), 10, 0,
                   {QStringLiteral("Уха"), QStringLiteral("Старое имя"), QStringLiteral("Борщ")})};
        auto c = ctx();
        QVERIFY(!openMty(c, 0)); // event over
        QVERIFY(d().current.curLines().isEmpty());

        QVERIFY(openMty(c, 1));
        QCOMPARE(d().current.curMty().ID, 2);
        QCOMPARE(d().current.curSkidka(), quint8(7));
        QCOMPARE(d().current.curLines().size(), 2);          // the renamed dish is left out
        QCOMPARE(d().current.editCurLines()[0].Cena, 120.0); // today's price
        QCOMPARE(d().current.editCurLines()[0].Kol, 3);
        QCOMPARE(d().current.editCurLines()[0].Kart, d().catalogue.editTipList()[0].Bludi[1].Kart);
        QVERIFY(!d().current.curMty().Izm);
        QVERIFY(!m_state.MtyIsNew);
        QVERIFY(!d().saveState.isModified());
        QVERIFY(qAbs(d().current.curMty().STOIM - (360 + 99.99) * 0.93) < 0.01); // recomputed

        QVERIFY(openMtyAsNew(c, 0)); // a past event works as new
        QCOMPARE(d().current.curMty().ID, 0);
        QVERIFY(d().current.curMty().ZAKAZCIK.isEmpty());
        QCOMPARE(d().current.curMty().SKIDKA, quint8(7));
        QCOMPARE(d().current.curSkidka(), quint8(7));
        QCOMPARE(d().current.curLines().size(), 1);
        QCOMPARE(d().current.editCurLines()[0].Cena, 33.33);
        QVERIFY(d().current.curMty().Izm);
        QVERIFY(m_state.MtyIsNew);
        QVERIFY(d().saveState.isModified());
        QCOMPARE(d().history.mtyList().size(), 2);

        d().history.editMtyList().clear();
        QVERIFY(!openMty(c, -1));
        QVERIFY(!openMtyAsNew(c, -1));
    }

    // A past event may be deleted unless it is paid in full, and also when there was nothing to
    // pay and nothing was paid. A future event may be deleted even when paid.
    void deletionRules_data()
    {
        QTest::addColumn<double>("event");
        QTest::addColumn<double>("stoim");
        QTest::addColumn<double>("oplata");
        QTest::addColumn<bool>("deleted");
        const double past = day(2026, 12, 13, 18, 0), future = day(2026, 12, 20, 18, 0);
        QTest::newRow("past unpaid") << past << 100.0 << 50.0 << true;
        QTest::newRow("past paid") << past << 100.0 << 100.0 << false;
        QTest::newRow("past, nothing to pay, nothing paid") << past << 0.0 << 0.0 << true;
        QTest::newRow("future paid") << future << 100.0 << 100.0 << true;
    }
    void deletionRules()
    {
        QFETCH(double, event);
        QFETCH(double, stoim);
        QFETCH(double, oplata);
        QFETCH(bool, deleted);
        d().history.editMtyList() = {stored(1, QStringLiteral("Петров"), 1, event, stoim, oplata)};
        m_ui.answers.enqueue(Answer::Yes);
        auto c = ctx();
        QCOMPARE(deleteMty(c, 0), deleted);
        QCOMPARE(d().history.mtyList().isEmpty(), deleted);
        // The question names the event date, its time in the locale's format and the customer.
        if (deleted)
            QCOMPARE(m_ui.shownTexts(),
                     QStringList{
                         QStringLiteral("L1029:  %1 %2  -  Петров ?")
                             .arg(FormatDateDMY(event), fromDateTimeReal(event).time().toString(m_locale.timeFormat))});
    }

    // An index of -1 is refused as well, and the history keeps its entry.
    void deletionQuestionNo()
    {
        d().history.editMtyList() = {stored(1, QStringLiteral("Петров"), 1, day(2026, 12, 20), 1, 0)};
        auto c = ctx();
        QVERIFY(!deleteMty(c, 0)); // no answer queued: No
        QVERIFY(!deleteMty(c, -1));
        QCOMPARE(d().history.mtyList().size(), 1);
    }

    // A deletion reaches the file with the next save, from whatever page, also the last one.
    void deletionReachesTheFile_data()
    {
        QTest::addColumn<bool>("requisitionPage");
        QTest::addColumn<int>("deletions");
        QTest::newRow("history page, one") << false << 1;
        QTest::newRow("requisition page unchanged, one") << true << 1;
        QTest::newRow("history page, all") << false << 3;
    }
    // The three entries are first written to the history file so that a reload shows what the
    // deletions changed. The save context fails the test if it is asked to store the current
    // requisition. The history step does not run, yet the file is rewritten with the remaining
    // entries and the unchanged next number 4.
    void deletionReachesTheFile()
    {
        QFETCH(bool, requisitionPage);
        QFETCH(int, deletions);
        d().history.editMtyList() = {stored(3, QStringLiteral("Третий"), 1, day(2026, 12, 22), 5, 0),
                                     stored(2, QStringLiteral("Второй"), 1, day(2026, 12, 21), 5, 0),
                                     stored(1, QStringLiteral("Первый"), 1, day(2026, 12, 20), 5, 0)};
        d().cfg.NextMtyId = 4;
        QCOMPARE(SaveHistory(d(), m_ui, m_texts), WriteResult::Written);
        d().history.setHistoryLoaded(true);
        auto c = ctx();
        for (int i = 0; i < deletions; ++i) {
            m_ui.answers.enqueue(Answer::Yes);
            QVERIFY(deleteMty(c, 0));
        }
        SaveContext save{requisitionPage, false, [](AppData&, const SaveCurrentStep&) { QFAIL("nothing to store"); }};
        QVERIFY(!SaveAllData(d(), m_ui, m_texts, save).historyStepRan);

        AppData again;
        again.setProgramDir(m_dir->path());
        LoadHistory(again);
        QCOMPARE(again.history.mtyList().size(), 3 - deletions);
        QVERIFY(std::none_of(again.history.mtyList().cbegin(), again.history.mtyList().cend(),
                             [](const AListMTy& m) { return m.ZAKAZCIK == QStringLiteral("Третий"); }));
        QCOMPARE(again.cfg.NextMtyId, 4);

        // Written once: a later save without a deletion leaves the file alone.
        QFile::remove(d().dataPath(kHistoryFile));
        // The file was removed just before, so its absence afterwards shows that this save wrote
        // nothing.
        SaveAllData(d(), m_ui, m_texts, save);
        QVERIFY(!QFile::exists(d().dataPath(kHistoryFile)));
    }

    void storeInHistoryAndRestart()
    {
        // Three requisitions stored one after another, then read back at a restart.
        const QStringList customers = {QStringLiteral("A-клиент"), QStringLiteral("B-клиент"),
                                       QStringLiteral("C-клиент")};
        // Each round moves the clock on by ten minutes, starts a fresh requisition with dish i and
        // saves from the requisition page. The callback stores the requisition, filling the
        // details dialog with customer i. It gets number i + 1, goes first in the history, is no
        // longer changed or new, and its lines now come from the stored copy.
        for (int i = 0; i < 3; ++i) {
            m_clock.at = m_clock.at.addSecs(600);
            auto c = ctx();
            ResetCurMty(c);
            add(i);
            int dialogs = 0;
            SaveContext save{
                true, false, [&](AppData&, const SaveCurrentStep& saveCurrent) {
                    StoreInHistory(
                        c,
                        [&] {
                            ++dialogs;
                            OrderDetails e{
                                customers[i], QStringLiteral("24.12.2026"), QStringLiteral("12:00"), 5, 0, QString(),
                                QString()};
                            return acceptOrderDetails(c, e) == OrderField::None;
                        },
                        saveCurrent);
                }};
            QVERIFY(SaveAllData(d(), m_ui, m_texts, save).historyStepRan);
            QCOMPARE(dialogs, 1);
            QCOMPARE(d().current.curMty().ID, i + 1);
            QCOMPARE(d().history.mtyList().first().ZAKAZCIK, customers[i]);
            QVERIFY(!d().current.curMty().Izm);
            QVERIFY(!m_state.MtyIsNew);
            QCOMPARE(d().current.editCurLines()[0].Foto, QString()); // lines now come from the stored copy
            // An unchanged requisition is not stored again.
            QVERIFY(!SaveAllData(d(), m_ui, m_texts, save).historyStepRan);
            d().current.editCurLines().clear();
        }
        QCOMPARE(d().cfg.NextMtyId, 4);
        QVERIFY(QFile::exists(d().dataPath(kHistoryFile)));

        // After a restart the history reads newest first, so the last customer is at index 0 with
        // number 3.
        AppData again;
        again.setProgramDir(m_dir->path());
        LoadHistory(again);
        QCOMPARE(again.history.mtyList().size(), 3);
        QCOMPARE(again.history.editMtyList()[0].ZAKAZCIK, customers[2]);
        QCOMPARE(again.history.editMtyList()[2].ZAKAZCIK, customers[0]);
        QCOMPARE(again.history.editMtyList()[0].ID, 3);
        QCOMPARE(again.cfg.NextMtyId, 4);
        AppData current;
        current.setProgramDir(m_dir->path());
        LoadCurrentRequisition(current);
        QCOMPARE(current.current.curMty().ID, 3); // the file was written again once numbered
    }

    void storeInHistoryQuestionsAndCancel()
    {
        // A requisition that already has a customer is asked about first; No keeps the dialog shut.
        d().history.editMtyList() = {stored(0, QStringLiteral("Без номера"), 1, day(2026, 12, 20), 5, 0)};
        add(0);
        d().current.editCurMty().ZAKAZCIK = QStringLiteral("Сидоров");
        auto c = ctx();
        bool shown = false;
        // No answer is queued, so the question is answered No and the dialog never opens.
        StoreInHistory(c, [&] { return shown = true; }, {});
        QVERIFY(!shown);
        QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("L1030 ?")});
        // A cancelled dialog stores nothing and leaves an unnumbered stored entry alone.
        d().current.editCurMty().ZAKAZCIK.clear();
        StoreInHistory(c, [] { return false; }, {});
        QCOMPARE(d().history.mtyList().size(), 1);
        QCOMPARE(d().history.mtyList()[0].ZAKAZCIK, QStringLiteral("Без номера"));
        QCOMPARE(d().current.curLines().size(), 1);

        // A numbered requisition updates its entry in place.
        d().history.editMtyList() = {stored(9, QStringLiteral("Сидоров"), 1, day(2026, 12, 20), 5, 0)};
        d().current.editCurMty().ID = 9;
        d().current.editCurMty().ZAKAZCIK = QStringLiteral("Сидоров");
        d().current.editCurMty().PRIM = QStringLiteral("новое");
        // The customer is set, so the question comes again and Yes lets the dialog run. Entry 9 is
        // replaced by the current requisition with its one line and is marked changed.
        m_ui.answers.enqueue(Answer::Yes);
        StoreInHistory(c, [] { return true; }, {});
        QCOMPARE(d().history.mtyList().size(), 1);
        QCOMPARE(d().history.mtyList()[0].PRIM, QStringLiteral("новое"));
        QCOMPARE(d().history.mtyList()[0].Bluda.size(), 1);
        QVERIFY(d().history.mtyList()[0].Izm);
    }

    // sortHistory takes the column and the selected row and returns the selected row's new index.
    // Costs 300, 100, 200 sort to ids 2, 3, 1, and a second call on column 6 reverses them, with
    // id 3 at row 1 both times. Customers sort regardless of case.
    void historySortKeepsSelection()
    {
        d().history.editMtyList() = {stored(1, QStringLiteral("a"), 3, 40000, 300, 0),
                                     stored(2, QStringLiteral("B"), 2, 40000, 100, 0),
                                     stored(3, QStringLiteral("c"), 1, 40000, 200, 0)};
        auto c = ctx();
        const auto ids = [&] {
            QList<int> out;
            for (const AListMTy& m : d().history.mtyList())
                out << m.ID;
            return out;
        };
        QCOMPARE(sortHistory(c, 6, 2), 1); // by cost ascending; id 3 stays selected
        QCOMPARE(ids(), (QList<int>{2, 3, 1}));
        QCOMPARE(sortHistory(c, 6, 1), 1);
        QCOMPARE(ids(), (QList<int>{1, 3, 2}));
        QCOMPARE(sortHistory(c, 3, -1), 0); // customer, capitals: a, B, c
        QCOMPARE(ids(), (QList<int>{1, 2, 3}));
        QCOMPARE(sortHistory(c, 0, 0), 0); // column 0 sorts nothing
        QCOMPARE(ids(), (QList<int>{1, 2, 3}));
    }

    // historyCell takes the row index, the column and the data. Column 0 shows the row number plus
    // one, column 1 the creation date and time, column 2 the event date and time, and column 6 the
    // cost. Column 7 shows a dash while KOL is 0 and the payment once KOL is 4.
    void historyCellsAndColours()
    {
        AListMTy m = stored(1, QStringLiteral("Клиент"), day(2026, 12, 1, 9, 5), day(2026, 12, 20, 18, 30), 1000, 250);
        m.KOL = 0;
        QCOMPARE(historyCell(m, 4, 0, d(), m_locale), QStringLiteral("5"));
        QCOMPARE(historyCell(m, 0, 1, d(), m_locale), QStringLiteral("01.12.2026 - 09:05"));
        QCOMPARE(historyCell(m, 0, 2, d(), m_locale), QStringLiteral("20.12.2026 - 18:30"));
        QCOMPARE(historyCell(m, 0, 6, d(), m_locale), QStringLiteral("1000.00"));
        QCOMPARE(historyCell(m, 0, 7, d(), m_locale), QStringLiteral("-"));
        m.KOL = 4;
        QCOMPARE(historyCell(m, 0, 7, d(), m_locale), QStringLiteral("250.00"));

        // Now is 14.12.2026 10:30. An unpaid future event takes the unpaid colour and a paid one
        // none; an unpaid past one takes the past colour. With event colours off, no row is
        // coloured.
        const double now = day(2026, 12, 14, 10, 30);
        QCOMPARE(historyRowColor(d(), m, now), std::optional<qint32>(d().cfg.UnpaidColor));
        m.OPLATA = 1000;
        QCOMPARE(historyRowColor(d(), m, now), std::nullopt);
        m.DAT_MRP = day(2026, 12, 1);
        m.OPLATA = 0;
        QCOMPARE(historyRowColor(d(), m, now), std::optional<qint32>(d().cfg.PastColor));
        d().cfg.UseEventColors = false;
        QCOMPARE(historyRowColor(d(), m, now), std::nullopt);
    }

    void historyRange()
    {
        // The fields are from-date, from-time, to-date and to-time. A time like " 8: 5" is
        // normalised to "08:05" in the field itself. A bad to-date becomes tomorrow 00:00 and a
        // bad from-date yesterday 00:00, both counted from the fixed clock. The same record falls
        // outside the range with the flag false and inside it with the flag true.
        HistoryRangeFields f{QStringLiteral("10.12.2026"), QStringLiteral(" 8: 5"), QStringLiteral("bad"),
                             QStringLiteral("10:00")};
        auto c = ctx();
        ReadHistoryRange(c, f);
        QCOMPARE(f.timeFrom, QStringLiteral("08:05"));
        QCOMPARE(m_state.HistoryFrom, day(2026, 12, 10, 8, 5));
        QCOMPARE(m_state.HistoryTo, day(2026, 12, 15)); // tomorrow 00:00
        AListMTy m = stored(1, QStringLiteral("x"), 1, day(2026, 12, 12), 100, 50);
        QVERIFY(!inHistoryRange(m_state, m, false));
        QVERIFY(inHistoryRange(m_state, m, true));
        f = {QStringLiteral("xx"), QStringLiteral("10:00"), QStringLiteral("10.12.2026"), QStringLiteral("10:00")};
        ReadHistoryRange(c, f);
        QCOMPARE(m_state.HistoryFrom, day(2026, 12, 13)); // yesterday 00:00
    }

    // The sample's orders follow the order-details rules: a payment is never above the cost, and
    // an order paid in full counts as paid (its cost not above its payment).
    void samplePayments()
    {
        // The sample built for 14.12.2026 holds 13 orders, each paid between 0 and its cost, six
        // of them with cost not above payment. 30 % of 1000.5 is 300.15, which paymentOf gives as
        // 300, while 100 % returns 1000.5 unrounded.
        AppData d;
        fillSampleData(d, QDate(2026, 12, 14));
        QCOMPARE(d.history.mtyList().size(), 13);
        int paid = 0;
        for (const AListMTy& m : std::as_const(d.history.mtyList())) {
            QVERIFY2(
                m.OPLATA >= 0 && m.OPLATA <= m.STOIM,
                qPrintable(
                    QStringLiteral("%1: %2 of %3").arg(m.ZAKAZCIK).arg(m.OPLATA, 0, 'f', 6).arg(m.STOIM, 0, 'f', 6)));
            if (m.STOIM <= m.OPLATA)
                ++paid;
        }
        QCOMPARE(paid, 6);                      // the six orders paid in full
        QCOMPARE(paymentOf(1000.5, 30), 300.0); // a share in whole roubles
        QCOMPARE(paymentOf(1000.5, 100), 1000.5);
    }
};

QTEST_GUILESS_MAIN(TestRequisitions)
#include "tst_requisitions.moc"
