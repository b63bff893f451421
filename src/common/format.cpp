#include "common/format.h"

#include "common/commontexts.h"
#include "common/textsource.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace pavrel {

namespace {

constexpr int kSignificantDigits = 15;
// Rounded units (hundredths, tenths, thousandths) from this on no longer fit 15 significant digits.
constexpr qint64 kMaxUnits = 1'000'000'000'000'000;

// A finite real as its 15 significant decimal digits: value = d1.d2d3... * 10^exponent.
struct Decimal
{
    bool negative = false;
    std::string digits; // no trailing zeros; "0" for zero
    int exponent = 0;   // decimal exponent of the first digit
};

Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0.0) {
        d.digits.push_back('0');
        return d;
    }
    char buf[64];
    // to_chars ignores the C locale, which Qt sets from the environment at start.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buf, res.ptr); // [-]d.ddddddddddddddde[+-]xx
    std::size_t pos = 0;
    if (text[pos] == '-') {
        d.negative = true;
        ++pos;
    }
    const std::size_t ePos = text.find('e');
    for (std::size_t i = pos; i < ePos; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    d.exponent = std::stoi(text.substr(ePos + 1));
    return d;
}

long double halfUp(long double x)
{
    const long double t = std::trunc(x);
    return x - t >= 0.5L ? t + 1.0L : t;
}

// Half-up of trunc(x * 10^(places + 1)) / 10, done on the 15 significant decimal digits of x: the
// amount in units of 10^-places (places 2: hundredths; -1: tens). Rounding works on what the user
// typed and sees (1,005), not on the binary neighbour a double stores (1.00499999...), which any
// binary scaling would cut to the step below. Negatives go toward zero. nullopt when x is not
// finite or the units reach 10^17.
std::optional<qint64> roundedUnits(double x, int places)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const Decimal d = toDecimal(x);
    // Digits before the point of x * 10^(places + 1).
    const int intDigits = d.exponent + places + 2;
    if (intDigits > 18)
        return std::nullopt;
    qint64 scaled = 0;
    for (int i = 0; i < intDigits; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        scaled = scaled * 10 + (at < d.digits.size() ? d.digits[at] - '0' : 0);
    }
    const qint64 units = scaled / 10 + (!d.negative && scaled % 10 >= 5 ? 1 : 0);
    return d.negative ? -units : units;
}

bool isTrimmable(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

QString trimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmable(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString yearText(int year)
{
    const QString digits = QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
    return year < 0 ? QLatin1Char('-') + digits : digits;
}

QString floatText(double value, QChar separator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Decimal d = toDecimal(value);
    const QString digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
    const qsizetype n = digits.size();
    const int e = d.exponent;
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    if (e >= kSignificantDigits || e < -4) {
        out += digits.at(0);
        if (n > 1)
            out += separator + digits.mid(1);
        out += QLatin1Char('E') + QString::number(e);
    } else if (e >= 0) {
        const qsizetype intLen = e + 1;
        out += digits.left(intLen);
        if (n < intLen)
            out += QString(intLen - n, QLatin1Char('0'));
        else if (n > intLen)
            out += separator + digits.mid(intLen);
    } else {
        out += QLatin1Char('0') + separator + QString(-e - 1, QLatin1Char('0')) + digits;
    }
    return out;
}

// The money amount in hundredths (mode 1), tenths (mode 2) or whole roubles (modes 3-6);
// nullopt for an unknown mode or a failed conversion.
std::optional<qint64> roundMoney(double x, int roundMode)
{
    if (roundMode == 1 || roundMode == 2) {
        const auto units = roundedUnits(x, roundMode == 1 ? 2 : 1);
        if (!units || *units >= kMaxUnits || *units <= -kMaxUnits)
            return std::nullopt;
        return units;
    }
    if (roundMode < 3 || roundMode > 6)
        return std::nullopt;
    // Steps of 1, 10, 100 or 1000; the count of steps is a 32-bit integer.
    const auto steps = roundedUnits(x, 3 - roundMode);
    if (!steps || *steps < std::numeric_limits<qint32>::min() || *steps > std::numeric_limits<qint32>::max())
        return std::nullopt;
    qint64 step = 1;
    for (int i = 3; i < roundMode; ++i)
        step *= 10;
    return *steps * step;
}

double moneyValue(qint64 units, int roundMode)
{
    // Division by an exact power of ten gives the double nearest the decimal amount.
    if (roundMode == 1)
        return static_cast<double>(units) / 100.0;
    if (roundMode == 2)
        return static_cast<double>(units) / 10.0;
    return static_cast<double>(units);
}

} // namespace

QString FormatDateDMY(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1.%2.")
               .arg(date.day(), 2, 10, QLatin1Char('0'))
               .arg(date.month(), 2, 10, QLatin1Char('0')) +
           yearText(date.year());
}

QString FormatDateDMY(double dateTimeReal)
{
    return FormatDateDMY(fromDateTimeReal(dateTimeReal).date());
}

QString FormatLongDate(const QDate& date, const TextSource& texts)
{
    if (!date.isValid())
        return {};
    const QChar blank = QLatin1Char(' ');
    QString out = QString::number(date.day()) + blank + texts.derived().MonthNames.value(date.month() - 1) + blank +
                  yearText(date.year());
    // English writes no word after the year; a table may also mark the line "-".
    const QString yearWord = texts.UiText(commontext::YearWord);
    if (texts.derived().YearWordAfterDate && !yearWord.trimmed().isEmpty() && yearWord != QLatin1String("-"))
        out += blank + yearWord;
    return out;
}

QString FormatLongDate(double dateTimeReal, const TextSource& texts)
{
    return FormatLongDate(fromDateTimeReal(dateTimeReal).date(), texts);
}

QString floatToLocaleText(double value, const UserLocale& locale)
{
    return floatText(value, locale.decimalSeparator);
}

std::optional<double> tryParseLocaleFloat(const QString& text, const UserLocale& locale)
{
    const QString t = trimBlanksAndControls(text);
    std::string ascii; // the number with a point, for a locale-free conversion
    ascii.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    const auto isDigit = [&t](qsizetype k) {
        return k < t.size() && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9');
    };

    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        if (t.at(i) == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    for (; isDigit(i); ++i, ++mantissaDigits)
        ascii.push_back(static_cast<char>(t.at(i).unicode()));
    if (i < t.size() && t.at(i) == locale.decimalSeparator) {
        ascii.push_back('.');
        for (++i; isDigit(i); ++i, ++mantissaDigits)
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ascii.push_back('e');
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
            ++i;
        }
        if (!isDigit(i))
            return std::nullopt;
        for (; isDigit(i); ++i)
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
    }
    if (i != t.size())
        return std::nullopt;

    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto res = std::from_chars(ascii.data(), end, value);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FloatToDotText(double value, const UserLocale&)
{
    // Every locale's text with its separator made a point; building it with a point directly
    // also covers separators other than a comma.
    return floatText(value, QLatin1Char('.'));
}

QString CommaToDot(QString text)
{
    const qsizetype at = text.indexOf(QLatin1Char(','));
    if (at >= 0)
        text[at] = QLatin1Char('.');
    return text;
}

std::optional<double> tryParseGroupedFloat(const QString& text, const UserLocale& locale)
{
    if (const auto plain = tryParseLocaleFloat(text, locale))
        return plain;
    const QChar group = locale.groupSeparator;
    if (group == locale.decimalSeparator)
        return std::nullopt;
    const auto isGroup = [group](QChar c) { return c == group || (group.isSpace() && c.isSpace()); };
    const QString t = trimBlanksAndControls(text);
    QString joined;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        joined.append(t.at(i++));
    int run = 0; // digits since the last group separator
    bool grouped = false;
    for (; i < t.size() && t.at(i) != locale.decimalSeparator; ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            joined.append(c);
            ++run;
        } else if (isGroup(c) && run > 0 && (grouped ? run == 3 : run <= 3)) {
            grouped = true;
            run = 0;
        } else {
            return std::nullopt;
        }
    }
    if (!grouped || run != 3)
        return std::nullopt;
    return tryParseLocaleFloat(joined + t.mid(i), locale);
}

double ParseAmount(const QString& text, const UserLocale& locale)
{
    const auto value = tryParseLocaleFloat(text, locale);
    return value ? std::fabs(*value) : -1.0;
}

std::optional<qint32> tryRoundHalfUpInt(long double x)
{
    if (std::isnan(x))
        return std::nullopt;
    const long double r = halfUp(x);
    if (r < static_cast<long double>(std::numeric_limits<qint32>::min()) ||
        r > static_cast<long double>(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

qint32 RoundHalfUpInt(long double x)
{
    if (std::isnan(x))
        return 0;
    if (const auto r = tryRoundHalfUpInt(x))
        return *r;
    return x < 0 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

QString FormatMoney(double x, int roundMode, const UserLocale& locale)
{
    const auto units = roundMoney(x, roundMode);
    if (!units)
        return QStringLiteral("0");
    if (roundMode >= 3)
        return QString::number(*units);

    QString text = floatToLocaleText(moneyValue(*units, roundMode), locale);
    if (roundMode == 1) {
        if (*units % 100 == 0) {
            const QString withComma = text + QStringLiteral(",00");
            text = tryParseLocaleFloat(withComma, locale) ? withComma : text + QStringLiteral(".00");
        } else if (*units % 10 == 0) {
            text += QLatin1Char('0');
        }
    } else if (*units % 10 != 0) {
        text += QLatin1Char('0');
    }
    return text;
}

double RoundMoney(double x, int roundMode, const UserLocale&)
{
    // Equal to FormatMoney read back in the locale; computed from the rounded units so that a
    // locale whose separator is neither a comma nor a point still gets its amount.
    const auto units = roundMoney(x, roundMode);
    return units ? moneyValue(*units, roundMode) : 0.0;
}

QString FormatQty(double x, const UserLocale& locale)
{
    const auto q = roundedUnits(x, 3);
    if (!q || *q >= kMaxUnits || *q <= -kMaxUnits)
        return QStringLiteral("0");
    return floatToLocaleText(static_cast<double>(*q) / 1000.0, locale);
}

QString WithBackslash(const QString& text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('\\')))
        return text;
    return text + QLatin1Char('\\');
}

QString CleanText(const QString& text)
{
    QString out = trimBlanksAndControls(text);
    out.remove(QLatin1Char('\''));
    return out;
}

QString CapitalizeFirst(const QString& text)
{
    QString out = trimBlanksAndControls(text);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
            c == QChar(0x2013) || c == QChar(0x2014))
            continue;
        // One-to-one case mapping keeps the length (no "ß" -> "SS"); a surrogate pair is one letter.
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, out.at(i + 1)));
            out[i] = QChar(QChar::highSurrogate(upper));
            out[i + 1] = QChar(QChar::lowSurrogate(upper));
        } else {
            out[i] = c.toUpper();
        }
        break;
    }
    return out;
}

} // namespace pavrel
