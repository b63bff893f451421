/*
 * Checks the formatting and parsing helpers from common/format.h with Qt Test data-driven slots:
 * money and quantity text by rounding mode, locale float text, plain and grouped number parsing,
 * half-up integer rounding, date text and small text clean-ups. Most tables are written once in
 * the comma form and run twice through addBoth, once per locale, with forLocale swapping ',' and
 * '.' for the point locale. Two sweep slots walk every decimal value in a range and compare
 * against rounding done in exact integer units, collecting at most ten sample mismatches. QTest
 * calls each X_data slot before X and then runs X once per row.
 */
#include "common/format.h"
#include "support/fixedtexts.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace pavrel;

namespace {

// Non-finite inputs shared by the edge-case rows of several tables.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Maps a row's separator column to a locale: ',' gives the comma locale and any other character
// gives the point locale.
UserLocale localeFor(QChar separator)
{
    return separator == QLatin1Char(',') ? UserLocale::comma() : UserLocale::point();
}

// Rows are written for the comma locale; the point locale gets the same text with ',' and '.' swapped.
QString forLocale(QString text, QChar separator)
{
    if (separator == QLatin1Char(','))
        return text;
    // Swaps both characters in one pass, so a ',' turned into '.' is not swapped back; e.g.
    // "1.234,5" becomes "1,234.5", which keeps the grouping-then-decimal shape in the point
    // locale.
    for (QChar& c : text) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return text;
}

// Adds the row once per locale; the separator column tells the test which one.
template <typename... Values>
void addBoth(const QByteArray& name, Values... values)
{
    // Each row name gets the separator appended, e.g. "1: half up [,]" and "1: half up [.]", and
    // the separator is streamed first, so every table filled through addBoth must declare the
    // separator column first. The fold streams the other values in order, and QTest checks each
    // one against its column's type, which is why rows pass 12.0 rather than 12 for a double
    // column.
    for (const QChar sep : {QLatin1Char(','), QLatin1Char('.')})
        ((QTest::addRow("%s [%c]", name.constData(), sep.toLatin1()) << sep) << ... << values);
}

} // namespace

// Qt Test suite: each private slot is a test function, and a slot ending in _data fills the table
// that QTest feeds row by row to the slot of the same name without the suffix.
class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    void money_data();
    void money();
    void quantity_data();
    void quantity();
    void moneySweep_data();
    void moneySweep();
    // Has no _data slot, so it runs once over its own loop.
    void quantitySweep();
    void floatText_data();
    void floatText();
    void parse_data();
    void parse();
    void parseGrouped_data();
    void parseGrouped();
    void roundHalfUp_data();
    void roundHalfUp();
    void dates_data();
    void dates();
    void textHelpers_data();
    void textHelpers();
};

// The mode selects the rounding step the rows expect: 1 kopecks, 2 tens of kopecks, 3 whole
// roubles, 4 tens, 5 hundreds, 6 thousands, as kopecksInStep in moneySweep spells out. Mode 1
// always shows two decimals, mode 2 shows them only when the result is not whole, and the other
// modes show none.
void TestFormat::money_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected"); // comma form

    addBoth("1: whole gets two zeros", 1, 12.0, QStringLiteral("12,00"));
    addBoth("1: one decimal gets a zero", 1, 12.5, QStringLiteral("12,50"));
    addBoth("1: half up", 1, 12.345, QStringLiteral("12,35"));
    // The rows expect the amount to be cut to one digit beyond the target first and then rounded
    // half up: 12.3449 is cut to 12.344 and stays 12,34, while 12.345 becomes 12,35.
    addBoth("1: cut to thousandths first", 1, 12.3449, QStringLiteral("12,34"));
    // Negative halves go toward zero: -1.235 gives -1,23, not -1,24.
    addBoth("1: negative goes toward zero", 1, -1.235, QStringLiteral("-1,23"));
    // 1.005 and 2.675 are stored as doubles just below the typed value, so plainly rounding the
    // double would give 1,00 and 2,67. The rows expect the typed decimal to decide instead.
    addBoth("1: stored 1.005 rounds as typed", 1, 1.005, QStringLiteral("1,01"));
    addBoth("1: stored 2.675 rounds as typed", 1, 2.675, QStringLiteral("2,68"));
    addBoth("1: sum error invisible", 1, 0.1 + 0.2, QStringLiteral("0,30"));
    addBoth("1: zero", 1, 0.0, QStringLiteral("0,00"));
    // A small negative amount that rounds to zero must print "0,00" with no minus sign.
    addBoth("1: tiny negative is no -0", 1, -0.001, QStringLiteral("0,00"));
    addBoth("1: half a kopeck", 1, 0.005, QStringLiteral("0,01"));
    addBoth("1: no thousands separator", 1, 1234567.891, QStringLiteral("1234567,89"));
    // 9999999999999.99 is the largest amount shown; 1.0e13 and above give "0", the same text as
    // NaN, infinities and unknown modes.
    addBoth("1: largest shown exactly", 1, 9999999999999.99, QStringLiteral("9999999999999,99"));
    addBoth("1: too large", 1, 1.0e13, QStringLiteral("0"));
    addBoth("2: tenths get a zero", 2, 12.34, QStringLiteral("12,30"));
    addBoth("2: rounds up to whole", 2, 12.96, QStringLiteral("13"));
    addBoth("2: whole has no decimals", 2, 12.0, QStringLiteral("12"));
    addBoth("2: cut to hundredths first", 2, 12.349, QStringLiteral("12,30"));
    addBoth("2: half up", 2, 12.35, QStringLiteral("12,40"));
    addBoth("2: negative goes toward zero", 2, -12.35, QStringLiteral("-12,30"));
    // Half steps whose double lies just below the decimal value.
    addBoth("2: half step 1,05", 2, 1.05, QStringLiteral("1,10"));
    addBoth("2: half step 2,35", 2, 2.35, QStringLiteral("2,40"));
    addBoth("2: half step 4,95 to whole", 2, 4.95, QStringLiteral("5"));
    addBoth("2: half step 8,65", 2, 8.65, QStringLiteral("8,70"));
    addBoth("2: half step 9999,95", 2, 9999.95, QStringLiteral("10000"));
    addBoth("1: half step 4,035", 1, 4.035, QStringLiteral("4,04"));
    // 0.0807 * 50 is computed in double arithmetic, so it lands near 4.035 rather than exactly on
    // it. The row expects it to round like the typed 4,035.
    addBoth("1: half step of a product", 1, 0.0807 * 50, QStringLiteral("4,04"));
    addBoth("1: below half step stays", 1, 4.0349999, QStringLiteral("4,03"));
    addBoth("1: negative half step", 1, -4.035, QStringLiteral("-4,03"));
    // 0.00499999 stays below half a kopeck even after cutting to thousandths (0.004), so it stays
    // 0,00.
    addBoth("1: tiny below a half step", 1, 0.00499999, QStringLiteral("0,00"));
    addBoth("3: half up", 3, 12.5, QStringLiteral("13"));
    addBoth("3: below half", 3, 12.49, QStringLiteral("12"));
    addBoth("3: negative goes toward zero", 3, -2.7, QStringLiteral("-2"));
    // Mode 3 results must fit a 32-bit int: 2147483647.4 rounds to the maximum, while 2147483647.5
    // would round past it and -3.0e9 lies below the minimum, so both of those give "0".
    addBoth("3: 32-bit limit", 3, 2147483647.4, QStringLiteral("2147483647"));
    addBoth("3: beyond 32 bits", 3, 2147483647.5, QStringLiteral("0"));
    addBoth("3: beyond 32 bits negative", 3, -3.0e9, QStringLiteral("0"));
    addBoth("4: half up", 4, 15.0, QStringLiteral("20"));
    addBoth("4: below half", 4, 14.9, QStringLiteral("10"));
    addBoth("5: half up", 5, 150.0, QStringLiteral("200"));
    addBoth("5: below half", 5, 149.99, QStringLiteral("100"));
    addBoth("6: below half", 6, 499.99, QStringLiteral("0"));
    addBoth("6: half up", 6, 500.0, QStringLiteral("1000"));
    // Mode 6 multiplies back past 32 bits and prints in full, so the 32-bit limit seen in mode 3
    // is not expected here.
    addBoth("6: product beyond 32 bits", 6, 2.1e12, QStringLiteral("2100000000000"));
    // Modes outside 1..6 give "0" for any amount.
    addBoth("unknown mode 0", 0, 12.0, QStringLiteral("0"));
    addBoth("unknown mode 7", 7, 12.0, QStringLiteral("0"));
    // Adds non-finite and huge amounts for every valid mode, each expecting "0"; the row names
    // carry the mode, e.g. "4: NaN [.]".
    for (int mode = 1; mode <= 6; ++mode) {
        const QByteArray m = QByteArray::number(mode);
        addBoth(m + ": NaN", mode, kNaN, QStringLiteral("0"));
        addBoth(m + ": infinity", mode, kInf, QStringLiteral("0"));
        addBoth(m + ": -infinity", mode, -kInf, QStringLiteral("0"));
        addBoth(m + ": huge", mode, 1.0e300, QStringLiteral("0"));
    }
}

void TestFormat::money()
{
    QFETCH(QChar, separator);
    QFETCH(int, mode);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    const UserLocale locale = localeFor(separator);
    const QString text = FormatMoney(amount, mode, locale);
    // The text must also read back through the same locale's parser, and value_or turns a text
    // that fails to parse into NaN for the next comparison. For rejected inputs "0" reads back as
    // 0, so RoundMoney is expected to give 0 there too.
    QCOMPARE(text, forLocale(expected, separator));
    // RoundMoney is what the text reads back as.
    QCOMPARE(RoundMoney(amount, mode, locale), tryParseLocaleFloat(text, locale).value_or(kNaN));
}

void TestFormat::quantity_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    // FormatQty rows expect up to three decimals with trailing zeros dropped and no separator on a
    // whole value.
    addBoth("one decimal", 1.5, QStringLiteral("1,5"));
    addBoth("three decimals", 0.125, QStringLiteral("0,125"));
    addBoth("whole", 2.0, QStringLiteral("2"));
    addBoth("half up", 1.23456, QStringLiteral("1,235"));
    addBoth("half a thousandth", 0.0005, QStringLiteral("0,001"));
    // The amount is cut to ten-thousandths before rounding half up: 0.00049 becomes 0.0004 and
    // gives "0", while 0.0005 gives "0,001".
    addBoth("cut to ten-thousandths first", 0.00049, QStringLiteral("0"));
    addBoth("negative goes toward zero", -1.2345, QStringLiteral("-1,234"));
    addBoth("sum error invisible", 0.1 * 3, QStringLiteral("0,3"));
    addBoth("half step 0,0315", 0.0315, QStringLiteral("0,032"));
    addBoth("half step 2,0005", 2.0005, QStringLiteral("2,001"));
    addBoth("NaN", kNaN, QStringLiteral("0"));
    // 1.0e20 lies outside the accepted range and, like NaN, gives "0".
    addBoth("huge", 1.0e20, QStringLiteral("0"));
}

void TestFormat::quantity()
{
    QFETCH(QChar, separator);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(FormatQty(amount, localeFor(separator)), forLocale(expected, separator));
}

// Every two-decimal price up to 10 000 in every mode, and every three-decimal amount up to 1000
// (discounts and products) to kopecks, as the double its typed text gives, against the rounding
// done in integer units.
void TestFormat::moneySweep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("last"); // in units of the decimals
    // Six two-decimal rows, one per mode, reach 1000000 hundredths, i.e. 10000.00. The extra mode
    // 1 row reaches 1000000 thousandths, i.e. 1000.000.
    for (int mode = 1; mode <= 6; ++mode)
        QTest::addRow("mode %d, prices to 10000", mode) << mode << 2 << qint64(1000000);
    QTest::newRow("mode 1, three decimals to 1000") << 1 << 3 << qint64(1000000);
}

void TestFormat::moneySweep()
{
    QFETCH(int, mode);
    QFETCH(int, decimals);
    QFETCH(qint64, last);
    const UserLocale locale = UserLocale::comma();
    const qint64 unit = decimals == 3 ? 1000 : 100; // units in a rouble
    const qint64 kopeck = unit / 100;               // units in a kopeck
    // Rounding step in kopecks per mode. Index 0 is unused because modes start at 1, so the mode
    // must be 1..6, as the data rows give.
    static const qint64 kopecksInStep[] = {0, 1, 10, 100, 1000, 10000, 100000};
    // Step in the sweep's own units: mode 2 with two decimals is 10 × 1 = 10 hundredths, and mode
    // 1 with three decimals is 1 × 10 = 10 thousandths.
    const qint64 step = kopecksInStep[mode] * kopeck;
    QStringList wrong;
    int wrongCount = 0;
    // Each n stands for one decimal amount, n/unit. Deriving every amount from an integer avoids
    // the drift that repeatedly adding a step to a double would build up.
    for (qint64 n = 0; n <= last; ++n) {
        const double amount = double(n) / double(unit); // the double nearest the decimal, as parsing gives
        // Exact half-up rounding in integers: in mode 2, n = 1235 gives (1235 + 5) / 10 * 10 =
        // 1240, i.e. 12,40; in mode 3, n = 1250 gives (1250 + 50) / 100 * 100 = 1300, i.e. 13. n
        // is never negative here, so integer division rounds down.
        const qint64 r = (n + step / 2) / step * step;
        const QString whole = QString::number(r / unit);
        // Kopecks left after the whole roubles. With three decimals the step is a multiple of 10,
        // so the last digit of r is 0 and dividing by kopeck loses nothing; e.g. r = 4040 gives
        // whole 4 and cents 4, i.e. 4,04.
        const qint64 cents = r % unit / kopeck;
        QString expected;
        // Builds the text the rows expect. Mode 1 pads the kopecks to two digits, mode 2 writes
        // the tens digit and a '0' only when there are kopecks, and larger modes write whole units
        // only, since their r has no kopecks.
        if (mode == 1)
            expected = whole + QLatin1Char(',') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        else if (mode == 2 && cents != 0)
            expected = whole + QLatin1Char(',') + QString::number(cents / 10) + QLatin1Char('0');
        else
            expected = whole;
        const QString text = FormatMoney(amount, mode, locale);
        const double value = RoundMoney(amount, mode, locale);
        // RoundMoney must match the integer result exactly, because != is used rather than a fuzzy
        // compare. ++wrongCount runs only on a mismatch, so every failure is counted, but only the
        // first ten get a message.
        if ((text != expected || value != double(r) / double(unit)) && ++wrongCount <= 10)
            wrong << QStringLiteral("%1 -> %2 / %3, expected %4")
                         .arg(QString::number(amount, 'f', decimals), text, QString::number(value, 'g', 17), expected);
    }
    // One verdict for the whole sweep, so a failure reports the total count and some samples
    // instead of stopping at the first bad value.
    QVERIFY2(wrongCount == 0,
             qPrintable(QString::number(wrongCount) + QStringLiteral(" wrong: ") + wrong.join(QStringLiteral("; "))));
}

// Every quantity with four decimals up to 100 against the rounding done in ten-thousandths.
void TestFormat::quantitySweep()
{
    const UserLocale locale = UserLocale::comma();
    QStringList wrong;
    int wrongCount = 0;
    // n runs over ten-thousandths from 0 to 100.0000, one step past the thousandths that FormatQty
    // shows.
    for (qint64 n = 0; n <= 1000000; ++n) {
        const double qty = double(n) / 10000.0;
        // Half up to thousandths in integers: n = 315 (0.0315) gives (315 + 5) / 10 = 32, text
        // "0,032"; n = 15000 gives 1500, text "1,5" once the trailing zeros are chopped.
        const qint64 q = (n + 5) / 10; // thousandths
        QString expected = QString::number(q / 1000);
        // A whole q prints with no separator at all, matching the "whole" row of quantity_data.
        if (q % 1000 != 0) {
            QString frac = QStringLiteral("%1").arg(q % 1000, 3, 10, QLatin1Char('0'));
            while (frac.endsWith(QLatin1Char('0')))
                frac.chop(1);
            expected += QLatin1Char(',') + frac;
        }
        const QString text = FormatQty(qty, locale);
        if (text != expected && ++wrongCount <= 10)
            wrong << QStringLiteral("%1 -> %2, expected %3").arg(n).arg(text, expected);
    }
    QVERIFY2(wrongCount == 0,
             qPrintable(QString::number(wrongCount) + QStringLiteral(" wrong: ") + wrong.join(QStringLiteral("; "))));
}

// The rows expect at most 15 significant digits, no grouping, and plain notation from 0.0001 up to
// 999999999999999, with a capital E exponent outside that range. -0.0 prints with no sign.
void TestFormat::floatText_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    addBoth("zero", 0.0, QStringLiteral("0"));
    addBoth("negative zero", -0.0, QStringLiteral("0"));
    addBoth("whole", 100.0, QStringLiteral("100"));
    addBoth("decimal", -12.5, QStringLiteral("-12,5"));
    addBoth("15 digits hide binary error", 0.1 + 0.2, QStringLiteral("0,3"));
    addBoth("15 significant digits", 1.0 / 3.0, QStringLiteral("0,333333333333333"));
    addBoth("no thousands separator", 1234567.891, QStringLiteral("1234567,891"));
    addBoth("largest plain", 999999999999999.0, QStringLiteral("999999999999999"));
    addBoth("exponent from 15", 1.5e15, QStringLiteral("1,5E15"));
    addBoth("smallest plain", 0.0001, QStringLiteral("0,0001"));
    addBoth("exponent below -4", -2.5e-5, QStringLiteral("-2,5E-5"));
    // Non-finite values print as upper-case words rather than "0".
    addBoth("NaN", kNaN, QStringLiteral("NAN"));
    addBoth("-infinity", -kInf, QStringLiteral("-INF"));
}

void TestFormat::floatText()
{
    QFETCH(QChar, separator);
    QFETCH(double, value);
    QFETCH(QString, expected);
    const UserLocale locale = localeFor(separator);
    QCOMPARE(floatToLocaleText(value, locale), forLocale(expected, separator));
    // The dot text does not depend on the locale, so both runs of a row compare against the row's
    // comma form with CommaToDot applied.
    QCOMPARE(FloatToDotText(value, locale), CommaToDot(expected));
}

void TestFormat::parse_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text"); // comma form
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    // The plain parser is expected to accept surrounding whitespace, a sign, a missing integer or
    // fraction part and an exponent. It must reject grouping, the other locale's separator,
    // repeated separators or signs, trailing text, values past a double's range and words such as
    // inf.
    addBoth("decimal", QStringLiteral("12,5"), true, 12.5);
    addBoth("blanks and sign", QStringLiteral("  -3,5  "), true, -3.5);
    addBoth("tab and newline", QStringLiteral("\t42\n"), true, 42.0);
    addBoth("plus sign", QStringLiteral("+7"), true, 7.0);
    addBoth("no integer part", QStringLiteral(",5"), true, 0.5);
    addBoth("no fraction", QStringLiteral("5,"), true, 5.0);
    addBoth("exponent", QStringLiteral("2,5e-2"), true, 0.025);
    addBoth("negative zero", QStringLiteral("-0"), true, -0.0);
    addBoth("letters", QStringLiteral("abc"), false, 0.0);
    addBoth("empty", QString(), false, 0.0);
    addBoth("blanks only", QStringLiteral("   "), false, 0.0);
    // In the point locale this row becomes "3,5", so each run tests the separator that belongs to
    // the other locale.
    addBoth("other separator", QStringLiteral("3.5"), false, 0.0);
    addBoth("thousands blank", QStringLiteral("1 234"), false, 0.0);
    // Swapped for the point locale this becomes "1,234.5", which is still grouped, so the plain
    // parser rejects it in both locales even though tryParseGroupedFloat accepts comma grouping in
    // the point locale.
    addBoth("thousands point", QStringLiteral("1.234,5"), false, 0.0);
    addBoth("two separators", QStringLiteral("1,2,3"), false, 0.0);
    addBoth("separator only", QStringLiteral(","), false, 0.0);
    addBoth("trailing letters", QStringLiteral("12abc"), false, 0.0);
    addBoth("double sign", QStringLiteral("--1"), false, 0.0);
    addBoth("exponent without digits", QStringLiteral("1e"), false, 0.0);
    // 1e400 is too large for a double; the row expects failure rather than infinity.
    addBoth("beyond a double", QStringLiteral("1e400"), false, 0.0);
    addBoth("infinity word", QStringLiteral("inf"), false, 0.0);
}

void TestFormat::parse()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const UserLocale locale = localeFor(separator);
    const QString localText = forLocale(text, separator);
    const std::optional<double> parsed = tryParseLocaleFloat(localText, locale);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
    // ParseAmount folds both outcomes into one double: the magnitude on success, e.g. 3.5 for
    // "-3,5", and -1 on failure.
    QCOMPARE(ParseAmount(localText, locale), ok ? std::fabs(value) : -1.0);
}

void TestFormat::parseGrouped_data()
{
    QTest::addColumn<bool>("pointLocale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // These rows are tied to one locale rather than doubled, because the grouping characters
    // differ: the comma locale groups with a blank, a no-break space or a narrow no-break space,
    // and the point locale groups with a comma.
    QTest::newRow("blank") << false << QStringLiteral("1 234,50") << true << 1234.5;
    QTest::newRow("no-break space") << false << QStringLiteral("1\u00a0234,50") << true << 1234.5;
    QTest::newRow("narrow no-break space") << false << QStringLiteral("1\u202f234\u202f567") << true << 1234567.0;
    QTest::newRow("negative") << false << QStringLiteral("-12 345") << true << -12345.0;
    QTest::newRow("plain number") << false << QStringLiteral("12,5") << true << 12.5;
    // Groups after the first must have exactly three digits, the first group at most three, and
    // there is no grouping after the decimal separator.
    QTest::newRow("short group") << false << QStringLiteral("12 34,5") << false << 0.0;
    QTest::newRow("long first group") << false << QStringLiteral("1234 567") << false << 0.0;
    QTest::newRow("group in the fraction") << false << QStringLiteral("1,234 5") << false << 0.0;
    QTest::newRow("point grouping in a comma locale") << false << QStringLiteral("1.234,5") << false << 0.0;
    QTest::newRow("comma grouping") << true << QStringLiteral("1,234.50") << true << 1234.5;
    // In the point locale a comma only groups, and "9" is not a three-digit group, so "2,9" fails
    // instead of reading as 2.9.
    QTest::newRow("a comma is no decimal") << true << QStringLiteral("2,9") << false << 0.0;
    QTest::newRow("blank where the comma groups") << true << QStringLiteral("1 234") << false << 0.0;
}

void TestFormat::parseGrouped()
{
    QFETCH(bool, pointLocale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> parsed =
        tryParseGroupedFloat(text, pointLocale ? UserLocale::point() : UserLocale::comma());
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

void TestFormat::roundHalfUp_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("inRange");

    // Halves round up for positive values and toward zero for negative ones, e.g. -2.5 gives -2.
    QTest::newRow("half") << 2.5 << 3 << true;
    QTest::newRow("below half") << 2.4999 << 2 << true;
    QTest::newRow("negative toward zero") << -2.7 << -2 << true;
    QTest::newRow("negative half") << -2.5 << -2 << true;
    // 2147483646.5 rounds up to exactly the int maximum and stays in range.
    QTest::newRow("max after rounding") << 2147483646.5 << 2147483647 << true;
    // -2147483648.9 still rounds to the int minimum, so it counts as in range.
    QTest::newRow("min") << -2147483648.9 << std::numeric_limits<int>::min() << true;
    // Out-of-range results clamp to the int limit on their own side and NaN gives 0, while
    // tryRoundHalfUpInt returns no value for any of these.
    QTest::newRow("rounds past max") << 2147483647.5 << 2147483647 << false;
    QTest::newRow("below min") << -2147483649.0 << std::numeric_limits<int>::min() << false;
    QTest::newRow("infinity") << kInf << 2147483647 << false;
    QTest::newRow("NaN") << kNaN << 0 << false;
}

void TestFormat::roundHalfUp()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    QFETCH(bool, inRange);
    QCOMPARE(RoundHalfUpInt(x), expected);
    QCOMPARE(tryRoundHalfUpInt(x).has_value(), inRange);
    // Only in-range rows check the optional's value; for the others, the clamped result of
    // RoundHalfUpInt is the only value compared.
    if (inRange)
        QCOMPARE(*tryRoundHalfUpInt(x), expected);
}

void TestFormat::dates_data()
{
    // Each row passes the same moment to both the real and the date overloads, and the year word
    // column is stored in FixedTexts before the long date is formatted.
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("yearWord"); // line 276
    QTest::addColumn<QString>("dmy");
    QTest::addColumn<QString>("longDate");

    const QString goda = QStringLiteral("года");
    QTest::newRow("single-digit day, evening") << QDateTime(QDate(2015, 3, 5), QTime(18, 0)) << goda
                                               << QStringLiteral("05.03.2015") << QStringLiteral("5 марта 2015 года");
    QTest::newRow("two-digit day, last month")
        << QDateTime(QDate(2015, 12, 25), QTime(23, 59, 59)) << goda << QStringLiteral("25.12.2015")
        << QStringLiteral("25 декабря 2015 года");
    QTest::newRow("first day of year") << QDateTime(QDate(2016, 1, 1), QTime(0, 0)) << goda
                                       << QStringLiteral("01.01.2016") << QStringLiteral("1 января 2016 года");
    // A year below 1000 is still written with four zero-padded digits, in both the numeric and the
    // long form.
    QTest::newRow("before the epoch, four-digit year")
        << QDateTime(QDate(987, 6, 9), QTime(12, 0)) << goda << QStringLiteral("09.06.0987")
        << QStringLiteral("9 июня 0987 года");
    // A language that writes nothing after the year marks the line "-": no word, no trailing blank.
    QTest::newRow("no year word") << QDateTime(QDate(2015, 3, 5), QTime(18, 0)) << QStringLiteral("-")
                                  << QStringLiteral("05.03.2015") << QStringLiteral("5 марта 2015");
    // A lone blank acts like "-": the long date ends at the year, with no trailing blank.
    QTest::newRow("blank year word") << QDateTime(QDate(2015, 3, 5), QTime(18, 0)) << QStringLiteral(" ")
                                     << QStringLiteral("05.03.2015") << QStringLiteral("5 марта 2015");
}

void TestFormat::dates()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, yearWord);
    QFETCH(QString, dmy);
    QFETCH(QString, longDate);
    // A fresh FixedTexts for each row, with the year word stored under key 276, so rows cannot
    // affect each other.
    FixedTexts texts;
    texts.lines.insert(276, yearWord);
    // The real form must format to the same date as the QDateTime itself, including the 23:59:59
    // row.
    const double real = toDateTimeReal(when);
    QCOMPARE(FormatDateDMY(real), dmy);
    QCOMPARE(FormatDateDMY(when.date()), dmy);
    QCOMPARE(FormatLongDate(real, texts), longDate);
    // An invalid QDate gives an empty long date, whatever the year word is.
    QCOMPARE(FormatLongDate(QDate(), texts), QString());
}

void TestFormat::textHelpers_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Row helper: the function column names the helper that textHelpers calls.
    const auto row = [](const char* name, const char* function, const QString& in, const QString& out) {
        QTest::newRow(name) << QString::fromLatin1(function) << in << out;
    };
    row("backslash added", "WithBackslash", QStringLiteral("C:\\data"), QStringLiteral("C:\\data\\"));
    row("backslash kept", "WithBackslash", QStringLiteral("C:\\"), QStringLiteral("C:\\"));
    row("backslash empty", "WithBackslash", QString(), QString());
    // CleanText rows expect trimming plus removal of apostrophes and control characters.
    row("clean trims and drops apostrophes", "CleanText", QStringLiteral("  O'Neil's\t"), QStringLiteral("ONeils"));
    // The literal is split after \x01 because a hex escape takes every following hex digit, so
    // "\x01abc" would be read as a single escape.
    row("clean control characters", "CleanText",
        QStringLiteral("\x01"
                       "abc\x7f\r\n"),
        QStringLiteral("abc"));
    // Trimming happens before the apostrophes are dropped, so the blanks that sat inside the
    // apostrophes survive.
    row("clean trims before dropping", "CleanText", QStringLiteral("' a '"), QStringLiteral(" a "));
    // CapitalizeFirst rows expect the result to be trimmed and the first letter after any leading
    // dashes, punctuation and blanks to be upper-cased; a leading digit leaves the text unchanged.
    row("capitalize first word", "CapitalizeFirst", QStringLiteral("соль, перец"), QStringLiteral("Соль, перец"));
    row("capitalize after dash", "CapitalizeFirst", QStringLiteral("-соль"), QStringLiteral("-Соль"));
    row("capitalize after marks, trimmed", "CapitalizeFirst", QStringLiteral("  . ,– ёж "), QStringLiteral(". ,– Ёж"));
    row("capitalize digit first", "CapitalizeFirst", QStringLiteral("2 яйца"), QStringLiteral("2 яйца"));
    // The row expects ß to stay as it is, since its full upper case is two letters and would
    // change the length.
    row("capitalize keeps length", "CapitalizeFirst", QStringLiteral("ßa"), QStringLiteral("ßa"));
    // A letter outside the BMP is held as a surrogate pair; the row expects it upper-cased as one
    // code point.
    row("capitalize outside the BMP", "CapitalizeFirst", QString::fromUcs4(U"\U00010428x"),
        QString::fromUcs4(U"\U00010400x"));
    // Text made only of marks has no letter to change and is just trimmed.
    row("capitalize marks only", "CapitalizeFirst", QStringLiteral("-- "), QStringLiteral("--"));
    row("capitalize empty", "CapitalizeFirst", QString(), QString());
}

void TestFormat::textHelpers()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString actual;
    // Any name other than the first two runs CapitalizeFirst, so a misspelt function column would
    // silently test that helper.
    if (function == QLatin1String("WithBackslash"))
        actual = WithBackslash(input);
    else if (function == QLatin1String("CleanText"))
        actual = CleanText(input);
    else
        actual = CapitalizeFirst(input);
    QCOMPARE(actual, expected);
}

// Builds a main that runs the suite without a GUI application object. The moc include that follows
// is needed because TestFormat declares Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
