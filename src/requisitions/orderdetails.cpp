/*
 * Checks and converts the order-details form of the current requisition. Date and time texts are
 * parsed into the day-count value kept in DAT_MRP, and money is compared in whole cents. Accepted
 * places and notes are remembered in text lists without duplicates. acceptOrderDetails writes the
 * customer, and the event time when both parts parse, into CurMty before the later checks, so a
 * rejected form can already have changed them. orderDetailsOf works the other way and fills the
 * form from a requisition.
 */
#include "requisitions/orderdetails.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/textsource.h"
#include "requisitions/requisitiontexts.h"

#include <cmath>

namespace pavrel {

namespace {

// Only ASCII letters are uppercased, so RememberText compares other letters with their case kept.
QString latinUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

// Accepts one to four ASCII digits after trimming; signs, inner spaces and other characters fail,
// so toInt cannot overflow.
std::optional<int> digits(const QString& part)
{
    const QString t = part.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

constexpr double kLowestEventDate = 30000.0;

bool hasDigit(const QString& text)
{
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

bool OrderDetails::hasDate() const
{
    return hasDigit(date);
}

bool OrderDetails::hasTime() const
{
    return hasDigit(time);
}

QString OrderDetails::printedTime() const
{
    if (!hasTime())
        return {};
    // Blanks from a partly filled time field become zeros, so " 9:05" prints as "09:05".
    return QString(time).replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString OrderDetails::dateTimeText() const
{
    QStringList parts;
    if (hasDate())
        parts << date;
    if (hasTime())
        parts << printedTime();
    return parts.join(QStringLiteral("  "));
}

std::optional<QDate> parseOrderDate(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto d = digits(parts[0]), m = digits(parts[1]), y = digits(parts[2]);
    // The year must have exactly four digits. Day and month allow up to four, and QDate then
    // rejects impossible dates such as day 31 of month 2.
    if (!d || !m || !y || parts[2].trimmed().size() != 4)
        return std::nullopt;
    const QDate date(*y, *m, *d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<double> parseOrderTime(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto h = digits(parts[0]), m = digits(parts[1]);
    if (!h || !m || *h > 23 || *m > 59)
        return std::nullopt;
    // The time is returned as a fraction of a day: 18:30 gives 1110 / 1440 = 0.7708.
    return (*h * 60 + *m) / 1440.0;
}

bool paymentExceeds(double payment, double stoim)
{
    // Both values are rounded to cents first, so a payment of 100.004 against a cost of 100.00
    // does not exceed it.
    return std::llround(payment * 100.0) > std::llround(stoim * 100.0);
}

bool fullyPaid(double stoim, double oplata)
{
    // The arguments are swapped: paid in full means the cost is not above the payment in cents.
    return !paymentExceeds(stoim, oplata);
}

OrderField acceptOrderDetails(ReqContext& ctx, OrderDetails& entry)
{
    AListMTy& m = ctx.data.current.editCurMty();
    // Each failure shows its notice and returns the field to focus. OrderField::None means the
    // form was accepted.
    const auto fail = [&](int line, OrderField field) {
        ShowNotice(ctx.ui, ctx.texts, ctx.texts.UiText(line), true);
        return field;
    };
    m.ZAKAZCIK = CleanText(entry.customer);
    // A customer name of two characters or fewer after CleanText is rejected.
    if (m.ZAKAZCIK.size() <= 2)
        return fail(requisitiontext::CustomerTooShort, OrderField::Customer);

    const auto date = parseOrderDate(entry.date);
    const auto time = parseOrderTime(entry.time);
    if (date && time)
        m.DAT_MRP = toDateTimeReal(QDateTime(*date, QTime(0, 0))) + *time;
    // When either part fails to parse, DAT_MRP keeps its earlier value but the form is still
    // rejected. A parsed value below kLowestEventDate is rejected too.
    if (!date || !time || m.DAT_MRP < kLowestEventDate)
        return fail(requisitiontext::BadDateTime, OrderField::Date);

    if (paymentExceeds(entry.payment, m.STOIM))
        return fail(requisitiontext::PaymentAboveCost, OrderField::Payment);

    // Only an accepted form gets its time blanks zeroed in the caller's entry and its guest count
    // clamped to 1-999.
    entry.time.replace(QLatin1Char(' '), QLatin1Char('0'));
    m.KOL = qBound(1, entry.guests, 999);
    m.OPLATA = entry.payment;
    m.MESTO = CleanText(entry.place);
    m.PRIM = CleanText(entry.note);
    RememberText(ctx.data, ctx.data.texts.editMestoList(), m.MESTO);
    RememberText(ctx.data, ctx.data.texts.editPrimList(), m.PRIM);
    PlayBeep(ctx.ui, ctx.data.cfg.SoundsOn);
    return OrderField::None;
}

bool RememberText(AppData& data, QList<AListss>& list, const QString& text)
{
    // An empty text or an existing match differing only in ASCII case adds nothing and leaves the
    // data unmodified. The function returns true only when it appended.
    if (text.isEmpty())
        return false;
    const QString key = latinUpper(text);
    for (const AListss& entry : list)
        if (latinUpper(entry.s) == key)
            return false;
    list.append(AListss{text});
    data.SetModified();
    return true;
}

void rememberPrintedPlaceAndNote(AppData& data, const OrderDetails& order)
{
    // Place and note are trimmed before remembering, and nothing is remembered when
    // UseExtraPrintData is off.
    if (!data.cfg.UseExtraPrintData)
        return;
    RememberText(data, data.texts.editMestoList(), order.place.trimmed());
    RememberText(data, data.texts.editPrimList(), order.note.trimmed());
}

QDate proposedEventDate(const Clock& clock)
{
    return clock.now().date().addDays(3);
}

bool hasEventDate(const AListMTy& mty)
{
    // Values below 100 count as no event date set.
    return mty.DAT_MRP >= 100;
}

// Without an event date the form gets dateWhenUnset and an empty time, so hasTime() stays false.
OrderDetails orderDetailsOf(const AListMTy& mty, const QDate& dateWhenUnset)
{
    OrderDetails e;
    e.customer = mty.ZAKAZCIK;
    if (hasEventDate(mty)) {
        e.date = FormatDateDMY(mty.DAT_MRP);
        e.time = fromDateTimeReal(mty.DAT_MRP).time().toString(QStringLiteral("hh:mm"));
    } else {
        e.date = FormatDateDMY(dateWhenUnset);
    }
    e.guests = qBound(1, mty.KOL, 999);
    e.payment = mty.OPLATA;
    e.place = mty.MESTO;
    e.note = mty.PRIM;
    return e;
}

bool customerLocked(const AListMTy& mty)
{
    return !mty.ZAKAZCIK.isEmpty() || mty.ID != 0;
}

bool showsStoredDetails(const AListMTy& mty)
{
    return mty.ID > 0 && !mty.ZAKAZCIK.isEmpty();
}

} // namespace pavrel
