// Find as you type: dishes of the whole catalogue and requisitions of the history.

#include "catalogue/dishsearch.h"
#include "common/format.h"
#include "common/searchtext.h"
#include "requisitions/history.h"

#include <QTest>

using namespace pavrel;

// Lets a QTest data column hold a list of dish hits; without this registration, addColumn and
// QFETCH for that type do not compile.
Q_DECLARE_METATYPE(QList<DishHit>)

namespace {

// Builds one catalogue dish whose composition lines are appended to the dish's own Kart list;
// passing false for ticked gives an unticked dish such as Caesar below.
AListBl dish(const QString& name, const QStringList& kart = {}, bool ticked = true)
{
    AListBl d;
    d.Naim_Bl = name;
    d.Blud_Isp = ticked;
    for (const QString& line : kart)
        d.Kart->append(AListKart{0, line, true, false});
    return d;
}

// Wraps the dishes in a ticked type; hits index types and dishes in the order given here.
AListTip tip(const QString& name, QList<AListBl> dishes)
{
    AListTip t;
    t.Naim_Tip = name;
    t.Tip_Isp = true;
    t.Bludi = std::move(dishes);
    return t;
}

// Two types; names and composition with capitals, ё and a Latin name.
QList<AListTip> catalogue()
{
    // Hit indices follow this layout: type 0 holds Ёжик (0), Оливье (1) and the unticked Caesar
    // (2); type 1 holds the sauce (0) and Картофель фри (1).
    return {tip(QStringLiteral("Салаты"),
                {dish(QStringLiteral("Салат «Ёжик»"), {QStringLiteral("Свёкла 100 г"), QStringLiteral("Майонез")}),
                 dish(QStringLiteral("Оливье"), {QStringLiteral("Картофель 150 г"), QStringLiteral("ЯЙЦО 2 шт")}),
                 dish(QStringLiteral("Caesar"), {QStringLiteral("Romaine")}, false)}),
            tip(QStringLiteral("Горячее"), {dish(QStringLiteral("Ежевичный соус к утке"), {QStringLiteral("Утка")}),
                                            dish(QStringLiteral("Картофель фри"), {QStringLiteral("Масло")})})};
}

// Every row gets the same creation time, 05.01.2026 09:30, which is why typing "05.01" finds all
// three rows; only customer, place, note and event differ.
AListMTy stored(const QString& customer, const QString& place, const QString& note, const QDateTime& event)
{
    AListMTy m;
    m.ZAKAZCIK = customer;
    m.MESTO = place;
    m.PRIM = note;
    m.DAT_SOZ = toDateTimeReal(QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
    m.DAT_MRP = toDateTimeReal(event);
    return m;
}

} // namespace

class TestFind : public QObject
{
    Q_OBJECT
private slots:
    void foldedMatch_data();
    void foldedMatch();
    void dishes_data();
    void dishes();
    void dishesOnlyShown();
    void history_data();
    void history();
    void dateAsShown_data();
    void dateAsShown();
};

// Only the typed side goes through searchFold, yet the row "САЛАТ" against "салат" is found, so
// searchContains also folds the text it searches. ё and е match either way round, and outer blanks
// of the typed text are dropped, but и and й stay distinct.
void TestFind::foldedMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("case") << QStringLiteral("САЛАТ") << QStringLiteral("салат") << true;
    QTest::newRow("ё typed as е") << QStringLiteral("Ёжик") << QStringLiteral("еж") << true;
    QTest::newRow("е typed as ё") << QStringLiteral("ежевика") << QStringLiteral("ЁЖ") << true;
    QTest::newRow("inside a word") << QStringLiteral("Картофель фри") << QStringLiteral("офель ф") << true;
    QTest::newRow("at the very end") << QStringLiteral("борщ") << QStringLiteral("рщ") << true;
    QTest::newRow("longer than the text") << QStringLiteral("суп") << QStringLiteral("супы") << false;
    QTest::newRow("outer blanks ignored") << QStringLiteral("Суп дня") << QStringLiteral("  суп ") << true;
    QTest::newRow("latin case") << QStringLiteral("Caesar") << QStringLiteral("CAES") << true;
    QTest::newRow("и is not й") << QStringLiteral("чаи") << QStringLiteral("чай") << false;
    QTest::newRow("no match") << QStringLiteral("Оливье") << QStringLiteral("борщ") << false;
}

void TestFind::foldedMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QCOMPARE(searchContains(text, searchFold(typed)), found);
}

void TestFind::dishes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<DishHit>>("hits");
    // {type, dish, composition line or -1 for the name}
    QTest::newRow("name across types, ё/е") << QStringLiteral("еж") << QList<DishHit>{{0, 0, -1}, {1, 0, -1}};
    QTest::newRow("composition, with the line") << QStringLiteral("свекла") << QList<DishHit>{{0, 0, 0}};
    QTest::newRow("name before composition") << QStringLiteral("картофель") << QList<DishHit>{{0, 1, 0}, {1, 1, -1}};
    QTest::newRow("capitals in composition") << QStringLiteral("яйцо") << QList<DishHit>{{0, 1, 1}};
    QTest::newRow("unticked dish still found") << QStringLiteral("romaine") << QList<DishHit>{{0, 2, 0}};
    QTest::newRow("blank finds nothing") << QStringLiteral("   ") << QList<DishHit>{};
    QTest::newRow("nothing matches") << QStringLiteral("борщ") << QList<DishHit>{};
}

void TestFind::dishes()
{
    QFETCH(QString, typed);
    QFETCH(QList<DishHit>, hits);
    QCOMPARE(findDishes(catalogue(), typed), hits);
}

// With the filter only ticked dishes count. Latin "a" occurs only in Caesar and Romaine, so
// nothing is found. "утк" is both in the sauce's name and in its line "Утка", yet it gives one
// hit, on the name (-1).
void TestFind::dishesOnlyShown()
{
    // A list that hides unticked dishes offers no hit it cannot select.
    const auto ticked = [](const AListTip&, const AListBl& d) { return d.Blud_Isp; };
    QCOMPARE(findDishes(catalogue(), QStringLiteral("a"), ticked), QList<DishHit>{});
    QCOMPARE(findDishes(catalogue(), QStringLiteral("утк"), ticked), (QList<DishHit>{{1, 0, -1}}));
}

// Rows are indices into the stored list. "ТОРТ" matches the notes of rows 0 and 2. "14.02.2026"
// and "18:45" match only through the event date and time. "1500", the cost and payment of every
// row, matches nothing.
void TestFind::history_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("customer") << QStringLiteral("петров") << QList<int>{0};
    QTest::newRow("place, ё/е") << QStringLiteral("береза") << QList<int>{1};
    QTest::newRow("note") << QStringLiteral("ТОРТ") << QList<int>{0, 2};
    QTest::newRow("event date") << QStringLiteral("14.02.2026") << QList<int>{1};
    QTest::newRow("event time") << QStringLiteral("18:45") << QList<int>{2};
    QTest::newRow("created date, every row") << QStringLiteral("05.01") << QList<int>{0, 1, 2};
    QTest::newRow("amounts are not searched") << QStringLiteral("1500") << QList<int>{};
    QTest::newRow("blank") << QStringLiteral(" ") << QList<int>{};
}

// Cost and payment are set after the list is built, so each row carries the same amount, which
// must not be found.
void TestFind::history()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, rows);
    AppData data;
    data.history.editMtyList() = {stored(QStringLiteral("Петров И. И."), QStringLiteral("Кафе"),
                                         QStringLiteral("торт к 19:00"), QDateTime(QDate(2026, 3, 1), QTime(12, 0))),
                                  stored(QStringLiteral("ООО Ромашка"), QStringLiteral("Ресторан «Берёза»"), QString(),
                                         QDateTime(QDate(2026, 2, 14), QTime(19, 0))),
                                  stored(QStringLiteral("Сидорова"), QString(), QStringLiteral("Свадебный торт"),
                                         QDateTime(QDate(2026, 6, 20), QTime(18, 45)))};
    for (AListMTy& m : data.history.editMtyList()) {
        m.STOIM = 1500;
        m.OPLATA = 1500;
    }
    QCOMPARE(findRequisitions(data.history.mtyList(), typed), rows);
}

// Values are raw day counts as DAT_MRP stores them, including negative, zero and extreme ones that
// the date cell must still render.
void TestFind::dateAsShown_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("noon") << 46000.5;
    QTest::newRow("one minute") << 46000.0 + 1.0 / 1440.0;
    QTest::newRow("a hair before midnight rounds to the next day") << 46000.999999999;
    QTest::newRow("a stored requisition's time") << toDateTimeReal(QDateTime(QDate(2027, 1, 13), QTime(18, 45)));
    QTest::newRow("before 1899-12-30") << -1.25;
    QTest::newRow("zero") << 0.0;
    QTest::newRow("far out of range") << 1.0e7;
    QTest::newRow("year below 1000") << -400000.5;
}

// Column 2 of historyCell is the event date cell. Both its full text and its first ten characters,
// the date alone, must find the one row, so the search has to format the date exactly as the cell
// does, even for the edge values above.
void TestFind::dateAsShown()
{
    // Whatever the date cell shows, typing it finds the requisition.
    QFETCH(double, value);
    AppData data;
    AListMTy m;
    m.ZAKAZCIK = QStringLiteral("x");
    m.DAT_MRP = value;
    data.history.editMtyList() = {m};
    const QString shown = historyCell(m, 0, 2, data, UserLocale::comma());
    QCOMPARE(findRequisitions(data.history.mtyList(), shown), QList<int>{0});
    QCOMPARE(findRequisitions(data.history.mtyList(), shown.left(10)), QList<int>{0});
}

QTEST_GUILESS_MAIN(TestFind)
#include "tst_find.moc"
