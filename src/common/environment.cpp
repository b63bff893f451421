#include "common/environment.h"

#include <QLocale>
#include <QTimeZone>
#include <cmath>

namespace pavrel {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

UserLocale UserLocale::fromSystem()
{
    const QLocale sys = QLocale::system();
    UserLocale l;
    const QString dec = sys.decimalPoint();
    l.decimalSeparator = dec.isEmpty() ? QLatin1Char('.') : dec.at(0);
    const QString group = sys.groupSeparator();
    l.groupSeparator = group.isEmpty() ? QChar(0x00A0) : group.at(0);
    l.timeFormat = sys.timeFormat(QLocale::LongFormat);
    // Time zone names in a status line add nothing.
    l.timeFormat.remove(QLatin1Char('t'));
    l.timeFormat = l.timeFormat.trimmed();
    return l;
}

double toDateTimeReal(const QDateTime& dt)
{
    const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction is still the positive time of day, as the stored format has it.
    return days < 0 ? days - frac : days + frac;
}

QDateTime fromDateTimeReal(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return QDateTime(kEpoch, QTime(0, 0));
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    qint64 ms = std::llround(frac * kMsPerDay);
    qint64 days = static_cast<qint64>(whole);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace pavrel
