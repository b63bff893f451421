// Production sheet and purchase list: reading composition lines and summing them exactly.

#include "requisitions/production.h"

#include <QTest>

using namespace pavrel;

// Registers AmountUnit so it can serve as a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(pavrel::AmountUnit)

namespace {

// Builds a dish of the given section (Otvets) whose composition is wrapped by newKart; the unit is
// the dish's own Naim_ED, which the plan reports per dish.
AListBl dish(const QString& name, quint8 section, const QStringList& composition,
             const QString& unit = QStringLiteral("г"))
{
    AListBl b;
    b.Naim_Bl = name;
    b.Otvets = section;
    b.Porciy = 250;
    b.Naim_ED = unit;
    KartList kart;
    for (const QString& line : composition)
        kart.append(AListKart{0, line, true, false});
    b.Kart = newKart(std::move(kart));
    return b;
}

// A single type holds all the dishes, so tips[0].Bludi[i] is the i-th dish passed in.
QList<AListTip> catalogue(QList<AListBl> dishes)
{
    AListTip tip;
    tip.Naim_Tip = QStringLiteral("Банкет");
    tip.Bludi = std::move(dishes);
    return {tip};
}

// Holds the texts of one purchase row and compares them as a whole, so a list of rows can be
// checked in one QCOMPARE.
struct Row
{
    QString product, amount, unit;
    bool operator==(const Row&) const = default;
};

// Amounts are written with up to six places and a point, and units go through UnitNames::of;
// default-constructed names give the abbreviations expected below (кг, л, мл, г, шт).
QList<Row> purchaseRows(const ProductionPlan& plan, const UnitNames& units = {})
{
    QList<Row> rows;
    for (const PurchaseLine& p : plan.purchases)
        rows.append(Row{p.product, p.amount.toText(6, QLatin1Char('.')), units.of(p.unit)});
    return rows;
}

} // namespace

namespace QTest {
// QCOMPARE prints a mismatching row with this function; QTest frees the returned buffer with
// delete[], hence qstrdup.
template <>
char* toString(const Row& r)
{
    return qstrdup(qPrintable(QStringLiteral("%1 | %2 | %3").arg(r.product, r.amount, r.unit)));
}
} // namespace QTest

class TestProduction : public QObject
{
    Q_OBJECT
private slots:
    void compositionLine_data();
    void compositionLine();
    void sumsOfTenthsDoNotDrift();
    void amountTextRoundsHalfUp_data();
    void amountTextRoundsHalfUp();
    void amountPastSixtyFourBitsIsInvalid();
    void languageOwnUnitIsRead();
    void threeDishRequisition();
    void historyLinesUseTheCatalogue();
};

// A range counts its upper end and "1 1/2" is 1.5. A colon, dash or brackets may stand between
// product and amount, and the amount may come first. Lines are rejected when they lack a product,
// have a zero amount or a zero divisor, use a unit not listed (packets, spoons, percent), or have
// a "unit" that is only the start of a word, as in "шторы".
void TestProduction::compositionLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("amount"); // with a point
    QTest::addColumn<AmountUnit>("unit");
    using U = AmountUnit;
    // Texts are given as UTF-8 literals and converted with fromUtf8 so the Cyrillic survives.
    const auto row = [](const char* name, const char* text, bool ok, const char* product, const char* amount, U unit) {
        QTest::newRow(name) << QString::fromUtf8(text) << ok << QString::fromUtf8(product) << QString::fromUtf8(amount)
                            << unit;
    };
    row("grams after", "Картофель 150 г", true, "Картофель", "150", U::Gram);
    row("decimal comma", "сливки 0,2 л", true, "сливки", "0.2", U::Litre);
    row("decimal point", "Молоко 0.25 l", true, "Молоко", "0.25", U::Litre);
    row("pieces", "Яйцо 2 шт", true, "Яйцо", "2", U::Piece);
    row("fraction", "Лимон 1/2 шт", true, "Лимон", "0.5", U::Piece);
    row("whole and fraction", "Лимон 1 1/2 шт.", true, "Лимон", "1.5", U::Piece);
    row("range counts its upper end", "Яйцо 2-3 шт", true, "Яйцо", "3", U::Piece);
    row("range with a dash and commas", "Мука 0,4 – 0,5 кг", true, "Мука", "0.5", U::Kilogram);
    row("to taste", "Соль по вкусу", false, "", "", U::None);
    row("to taste alone", "по вкусу", false, "", "", U::None);
    row("amount first", "200 мл сливок", true, "сливок", "200", U::Millilitre);
    row("amount first, point after the unit", "2 шт. яйца", true, "яйца", "2", U::Piece);
    row("colon and unit glued", "Мука: 0,5кг", true, "Мука", "0.5", U::Kilogram);
    row("dash and abbreviation with point", "Сахар — 30гр.", true, "Сахар", "30", U::Gram);
    row("in brackets", "Butter (50 g)", true, "Butter", "50", U::Gram);
    row("English pieces first", "2 pcs eggs", true, "eggs", "2", U::Piece);
    row("word spelling", "Вода 2 литра", true, "Вода", "2", U::Litre);
    row("kilograms in capitals", "Баранина 1,25 КГ", true, "Баранина", "1.25", U::Kilogram);
    row("number in the name", "Витамин B12 5 г", true, "Витамин B12", "5", U::Gram);
    row("unknown unit", "Чай 2 пакетика", false, "", "", U::None);
    row("spoons are no unit here", "Масло 1 ст.л.", false, "", "", U::None);
    row("percent", "Шоколад 70%", false, "", "", U::None);
    row("no product", "200 г", false, "", "", U::None);
    row("zero", "Перец 0 г", false, "", "", U::None);
    row("division by zero", "Лук 1/0 шт", false, "", "", U::None);
    row("unit inside a word", "Лук 2 шторы", false, "", "", U::None);
    row("non-breaking space", "Рис\u00a0100\u00a0г", true, "Рис", "100", U::Gram);
}

// Product, amount and unit are only meaningful for recognised lines, so otherwise the test stops
// after checking the flag.
void TestProduction::compositionLine()
{
    QFETCH(QString, text);
    QFETCH(bool, recognised);
    QFETCH(QString, product);
    QFETCH(QString, amount);
    QFETCH(AmountUnit, unit);
    const CompositionAmount read = parseCompositionLine(text);
    QCOMPARE(read.recognised, recognised);
    if (!recognised)
        return;
    QCOMPARE(read.product, product);
    QCOMPARE(read.amount.toText(6, QLatin1Char('.')), amount);
    QCOMPARE(read.unit, unit);
}

// ExactAmount keeps a fraction: 10000 additions of 1/10 give exactly 1000/1, and 1/3 × 3 gives 1.
// The check on the double confirms the premise that the same sum in doubles is off.
void TestProduction::sumsOfTenthsDoNotDrift()
{
    // Ten thousand tenths are a thousand, where adding doubles drifts.
    ExactAmount sum;
    double drift = 0;
    for (int i = 0; i < 10000; ++i) {
        sum = sum + ExactAmount(1, 10);
        drift += 0.1;
    }
    QVERIFY(drift != 1000.0);
    QCOMPARE(sum, ExactAmount(1000, 1));
    QCOMPARE((ExactAmount(1, 3) * 3), ExactAmount(1, 1));
}

// 2/3 is 0.666… and rounds up to 0,667. 5/10000 is exactly 0.0005, the half case, and rounds up to
// 0,001. 12/10 prints as "1,2" without trailing zeros.
void TestProduction::amountTextRoundsHalfUp_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<QString>("text");
    QTest::newRow("1/3") << qint64(1) << qint64(3) << QStringLiteral("0,333");
    QTest::newRow("2/3 rounds up") << qint64(2) << qint64(3) << QStringLiteral("0,667");
    QTest::newRow("half a thousandth rounds up") << qint64(5) << qint64(10000) << QStringLiteral("0,001");
    QTest::newRow("no trailing zeros") << qint64(12) << qint64(10) << QStringLiteral("1,2");
}

void TestProduction::amountTextRoundsHalfUp()
{
    // Half up at the last place kept.
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QTEST(ExactAmount(numerator, denominator).toText(3, QLatin1Char(',')), "text");
}

// huge is half the largest qint64, so three of them overflow whether multiplied or added; the
// invalid state then survives a further addition instead of turning into a wrapped number.
void TestProduction::amountPastSixtyFourBitsIsInvalid()
{
    // Too large for 64 bits: invalid, never wrapped round.
    const ExactAmount huge(std::numeric_limits<qint64>::max() / 2, 1);
    QVERIFY(!(huge * 3).isValid());
    QVERIFY(!(huge + huge + huge).isValid());
    QVERIFY(!(huge * 3 + ExactAmount(1, 1)).isValid());
}

// The UnitNames passed in add "дана" as a name for pieces; without them the same line is not
// recognised.
void TestProduction::languageOwnUnitIsRead()
{
    // A language's own abbreviation is read as well.
    UnitNames kazakh;
    kazakh.piece = QStringLiteral("дана");
    const CompositionAmount eggs = parseCompositionLine(QStringLiteral("Жұмыртқа 2 дана"), kazakh);
    QVERIFY(eggs.recognised);
    QCOMPARE(eggs.unit, AmountUnit::Piece);
    QVERIFY(!parseCompositionLine(QStringLiteral("Жұмыртқа 2 дана")).recognised);
}

// The lines combine across dishes. Картофель: 6 × 150 g + 3 × 0,1 kg = 1200 g, shown as 1.2 кг.
// Масло: 6 × 0,02 l = 0,12 l, shown as 120 мл. Лайм: 7 × 1/2 = 3.5 шт. Products merge regardless
// of case and keep the first spelling ("сливки"). Rows are sorted alphabetically ignoring case, so
// "рома" falls between Мята and Сахар.
void TestProduction::threeDishRequisition()
{
    const QList<AListTip> tips = catalogue({
        dish(QStringLiteral("Картофель по-деревенски"), 0,
             {QStringLiteral("Картофель 150 г"), QStringLiteral("Масло растительное 0,02 л"),
              QStringLiteral("Соль по вкусу"), QStringLiteral("Укроп 5 г"), QStringLiteral("сливки 0,2 л")}),
        dish(QStringLiteral("Омлет"), 0,
             {QStringLiteral("Яйцо 2 шт"), QStringLiteral("Молоко 50 мл"), QStringLiteral("соль по вкусу"),
              QStringLiteral("картофель 0,1 кг"), QStringLiteral("Сливки 0,1 л")}),
        dish(QStringLiteral("Мохито"), 1,
             {QStringLiteral("Лайм 1/2 шт"), QStringLiteral("Мята 10 г"), QStringLiteral("Сахар 20 г"),
              QStringLiteral("Содовая 0,15 л"), QStringLiteral("50 мл рома"), QStringLiteral("Лёд по вкусу")},
             QStringLiteral("мл")),
    });
    QList<AListBlz> lines;
    // Each pair gives a dish index and its ordered portions, 6, 3 and 7, which sum to the 16
    // portions checked next.
    for (auto [i, kol] : {std::pair{0, 6}, std::pair{1, 3}, std::pair{2, 7}})
        lines.append(lineFromDish(tips[0].Bludi[i], kol));

    const ProductionPlan plan = buildProductionPlan(lines, tips);

    // Sections appear in ascending Otvets order, each listing its dishes with quantity and dish
    // unit.
    QCOMPARE(plan.portions, 16);
    QCOMPARE(plan.sections.size(), 2);
    QCOMPARE(plan.sections[0].section, 0);
    QCOMPARE(plan.sections[0].dishes.size(), 2);
    QCOMPARE(plan.sections[0].dishes[0].name, QStringLiteral("Картофель по-деревенски"));
    QCOMPARE(plan.sections[0].dishes[0].quantity, 6);
    QCOMPARE(plan.sections[0].dishes[0].unit, QStringLiteral("г"));
    QCOMPARE(plan.sections[0].dishes[1].quantity, 3);
    QCOMPARE(plan.sections[1].section, 1);
    QCOMPARE(plan.sections[1].dishes[0].name, QStringLiteral("Мохито"));
    QCOMPARE(plan.sections[1].dishes[0].quantity, 7);

    // 6 × 150 g + 3 × 0,1 kg = 1,2 kg; 6 × 0,2 l + 3 × 0,1 l = 1,5 l; 7 × 0,15 l = 1,05 l
    // (where 7 * 0.15 in doubles is 1.0499999999999998).
    const QList<Row> expected = {
        {QStringLiteral("Картофель"), QStringLiteral("1.2"), QStringLiteral("кг")},
        {QStringLiteral("Лайм"), QStringLiteral("3.5"), QStringLiteral("шт")},
        {QStringLiteral("Масло растительное"), QStringLiteral("120"), QStringLiteral("мл")},
        {QStringLiteral("Молоко"), QStringLiteral("150"), QStringLiteral("мл")},
        {QStringLiteral("Мята"), QStringLiteral("70"), QStringLiteral("г")},
        {QStringLiteral("рома"), QStringLiteral("350"), QStringLiteral("мл")},
        {QStringLiteral("Сахар"), QStringLiteral("140"), QStringLiteral("г")},
        {QStringLiteral("сливки"), QStringLiteral("1.5"), QStringLiteral("л")},
        {QStringLiteral("Содовая"), QStringLiteral("1.05"), QStringLiteral("л")},
        {QStringLiteral("Укроп"), QStringLiteral("30"), QStringLiteral("г")},
        {QStringLiteral("Яйцо"), QStringLiteral("6"), QStringLiteral("шт")},
    };
    QCOMPARE(purchaseRows(plan), expected);

    // The two salt lines differ in case, yet they form one entry that names both dishes and keeps
    // the first text; the ice line stays separate. Neither entry comes from an unknown dish.
    QCOMPARE(plan.unmeasured.size(), 2);
    QCOMPARE(plan.unmeasured[0].text, QStringLiteral("Соль по вкусу"));
    QCOMPARE(plan.unmeasured[0].dishes,
             (QStringList{QStringLiteral("Картофель по-деревенски"), QStringLiteral("Омлет")}));
    QCOMPARE(plan.unmeasured[1].text, QStringLiteral("Лёд по вкусу"));
    QCOMPARE(plan.unmeasured[1].dishes, QStringList{QStringLiteral("Мохито")});
    QVERIFY(!plan.unmeasured[0].unknownDish);
}

// The history keeps no composition or section: both come from the catalogue's dish of that name;
// the same dish at two prices is one row; a dish no longer in the catalogue is named as unknown.
void TestProduction::historyLinesUseTheCatalogue()
{
    // Морс is in section 2 and Торт in section 0; the history lines below carry neither section,
    // so only these catalogue entries place them.
    const QList<AListTip> tips = catalogue({
        dish(QStringLiteral("Морс"), 2, {QStringLiteral("Клюква 100 г"), QStringLiteral("Вода 0,3 л")}),
        dish(QStringLiteral("Торт"), 0, {QStringLiteral("Мука 400 г")}),
    });
    AListMTy first, second;
    for (AListMTy* mty : {&first, &second}) {
        // copyLineForTransfer leaves the section at 0, as the check shows, so the section has to
        // come from the catalogue.
        AListBlz line = copyLineForTransfer(lineFromDish(tips[0].Bludi[0], 2));
        QCOMPARE(line.Otvets, 0);
        line.Kart.reset(); // as the history file gives it
        // The same dish at two prices still yields one Морс row of 2 + 2 = 4 portions.
        line.Cena = mty == &first ? 100 : 120;
        mty->Bluda.append(line);
    }
    AListBlz gone;
    gone.Naim_Bl = QStringLiteral("Снятое блюдо");
    gone.Kol = 1;
    second.Bluda.append(gone);
    AListBlz cake = copyLineForTransfer(lineFromDish(tips[0].Bludi[1], 3));
    cake.Kart.reset();
    cake.Naim_Bl = QStringLiteral("ТОРТ"); // typed in other letters once
    second.Bluda.append(cake);
    // A copy with quantity 0 adds nothing: the Торт row stays at 3 and flour at 3 × 400 g = 1.2
    // кг.
    AListBlz none = cake;
    none.Kol = 0;
    second.Bluda.append(none);

    // The lines of both requisitions go in together: water is 4 × 0,3 l = 1.2 л and cranberry 4 ×
    // 100 g = 400 г.
    const ProductionPlan plan = buildProductionPlan(first.Bluda + second.Bluda, tips);
    QCOMPARE(plan.sections.size(), 2);
    QCOMPARE(plan.sections[0].section, 0);
    QCOMPARE(plan.sections[0].dishes.size(), 2);
    // The dish missing from the catalogue still lands in section 0, with no unit and no purchases,
    // and is reported as an unknown-dish entry in unmeasured.
    QCOMPARE(plan.sections[0].dishes[0].name, QStringLiteral("Снятое блюдо"));
    QCOMPARE(plan.sections[0].dishes[0].unit, QString());
    QCOMPARE(plan.sections[0].dishes[1].quantity, 3);
    QCOMPARE(plan.sections[1].section, 2);
    QCOMPARE(plan.sections[1].dishes.size(), 1);
    QCOMPARE(plan.sections[1].dishes[0].quantity, 4);
    const QList<Row> expected = {
        {QStringLiteral("Вода"), QStringLiteral("1.2"), QStringLiteral("л")},
        {QStringLiteral("Клюква"), QStringLiteral("400"), QStringLiteral("г")},
        {QStringLiteral("Мука"), QStringLiteral("1.2"), QStringLiteral("кг")},
    };
    QCOMPARE(purchaseRows(plan), expected);
    QCOMPARE(plan.unmeasured.size(), 1);
    QVERIFY(plan.unmeasured[0].unknownDish);
    QCOMPARE(plan.unmeasured[0].dishes, QStringList{QStringLiteral("Снятое блюдо")});
}

QTEST_GUILESS_MAIN(TestProduction)
#include "tst_production.moc"
