#pragma once
// Dates, numbers and money amounts as text. The output goes into documents, list views and
// reports, so every helper is exact and never depends on the machine's locale: the decimal
// separator always comes from the injected UserLocale.

#include "common/environment.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace pavrel {

class TextSource;

// "dd.mm.yyyy" whatever the locale. The real is a date-time real (days since 1899-12-30).
// An invalid QDate gives an empty text.
QString FormatDateDMY(double dateTimeReal);
QString FormatDateDMY(const QDate& date);

// "5 марта 2015 года": day without leading zero, month name (genitive), year, UiText line 276
// (left out when that line is "-" or blank: "5 March 2015").
QString FormatLongDate(double dateTimeReal, const TextSource& texts);
QString FormatLongDate(const QDate& date, const TextSource& texts);

// Shortest text of a real in the user's locale: at most 15 significant digits, trailing zeros
// dropped, no thousands separator. Like the classic general float format, the exponent form
// ("1,5E15", "1E-5") is used only when the decimal exponent is >= 15 or < -4, so every money
// amount and quantity the program handles reads in plain digits. -0 gives "0"; NaN and
// infinities give "NAN", "INF", "-INF" (texts that never read back as a number).
QString floatToLocaleText(double value, const UserLocale& locale);

// Reads a number in the user's locale: optional blanks around it, an optional sign, digits with
// at most the locale's decimal separator (a point is not accepted in a comma locale, nor the
// reverse), an optional exponent "E[+-]digits". No thousands separators. A value out of the
// range of a double is not a number. nullopt when the text is not a number.
std::optional<double> tryParseLocaleFloat(const QString& text, const UserLocale& locale);

// The shortest text of the real with a point as the decimal separator, whatever the locale.
QString FloatToDotText(double value, const UserLocale& locale);

// The first comma of the text made a point.
QString CommaToDot(QString text);

// The absolute value of the text read as a number in the user's locale, or -1 when it is not one.
double ParseAmount(const QString& text, const UserLocale& locale);
// tryParseLocaleFloat that also takes the integer part grouped by thousands with the locale's group
// separator ("1 234,50"; "1,234.50" where the point is decimal). A group other than three digits
// is no number, so "2,9" stays no number where the point is decimal.
std::optional<double> tryParseGroupedFloat(const QString& text, const UserLocale& locale);

// t = trunc(x); t + 1 when x - t >= 0.5, else t (so negatives go toward zero: -2.7 gives -2).
// NaN gives 0; a result outside the 32-bit range saturates at its limit.
qint32 RoundHalfUpInt(long double x);
// The same, but nullopt for NaN or a result outside the 32-bit range.
std::optional<qint32> tryRoundHalfUpInt(long double x);

// Money text by rounding mode: 1 = hundredths ("12,34", "12,00"), 2 = tenths ("12,30", "12"),
// 3 = whole, 4 = tens, 5 = hundreds, 6 = thousands. Any other mode, a non-finite amount or one
// too large to show exactly (modes 1-2: 15 significant digits; modes 3-6: 32-bit) gives "0".
// The amount is taken as its 15-significant-digit decimal value, so a stored 1.005 rounds like
// the typed 1,005 (to 1,01), not like its binary neighbour 1.00499999...
QString FormatMoney(double x, int roundMode, const UserLocale& locale);

// The amount FormatMoney shows, as a real (0 where FormatMoney gives "0").
double RoundMoney(double x, int roundMode, const UserLocale& locale);

// Quantity rounded half up to thousandths, shortest text ("1,5", "0,125", "2"); "0" for an
// amount that is not finite or too large to show exactly.
QString FormatQty(double x, const UserLocale& locale);

// The text followed by "\" unless it is empty or already ends in one.
QString WithBackslash(const QString& text);

// Trimmed of blanks and control characters at both ends, then every apostrophe removed.
QString CleanText(const QString& text);

// Trimmed; the first character that is not a blank, point, comma or dash upper-cased.
QString CapitalizeFirst(const QString& text);

} // namespace pavrel
