#pragma once
// "Now" and the user's locale are injected so that tests pin both.

#include <QChar>
#include <QDateTime>
#include <QString>

namespace pavrel {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The user's number and time conventions, read once at start; the program never changes them.
struct UserLocale
{
    QChar decimalSeparator = QLatin1Char(',');
    QString timeFormat = QStringLiteral("HH:mm:ss"); // QLocale/QTime format syntax
    QChar groupSeparator = QChar(0x00A0);            // between thousands; a blank stands for any blank

    static UserLocale comma() { return {QLatin1Char(','), QStringLiteral("HH:mm:ss"), QChar(0x00A0)}; }
    static UserLocale point() { return {QLatin1Char('.'), QStringLiteral("h:mm:ss AP"), QLatin1Char(',')}; }
    static UserLocale fromSystem();
};

// Date-times are reals counting days since 1899-12-30 00:00; the fraction is the time of day.
double toDateTimeReal(const QDateTime& dt);
QDateTime fromDateTimeReal(double value);

} // namespace pavrel
