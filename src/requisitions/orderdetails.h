#pragma once
// The order details of the current requisition: the checks of the details dialog and the
// remembered places and notes.

#include "requisitions/reqcontext.h"

#include <QDate>
#include <optional>

namespace pavrel {

// The details of an order as the details dialog and the print page hold them: what the
// requisition documents, the report and the production sheet print.
struct OrderDetails
{
    QString customer;
    QString date; // "dd.mm.yyyy", blanks where nothing was typed
    QString time; // "hh:mm", blanks where nothing was typed
    int guests = 1;
    double payment = 0.0;
    QString place;
    QString note;

    // A field of the date or the time with a digit in it; an empty masked field shows only
    // its blanks and separators.
    bool hasDate() const;
    bool hasTime() const;
    bool hasGuests() const { return guests > 0; }
    bool hasPlaceOrNote() const { return !place.isEmpty() || !note.isEmpty(); }
    // The time as printed: nothing for an empty field, else every blank a zero (" 9:30" prints
    // as "09:30").
    QString printedTime() const;
    // "dd.mm.yyyy  hh:mm": the date alone for an empty time, the time alone for an empty date.
    QString dateTimeText() const;
};

enum class OrderField { None, Customer, Date, Payment };

// Runs the OK checks in order. The customer and the event date go into CurMty as soon as
// they are read, also when a later check fails. On success the remaining details are taken,
// the place and note remembered, and timeText gets zeros for its blanks. A failure shows its
// message and names the field to focus.
OrderField acceptOrderDetails(ReqContext& ctx, OrderDetails& entry);

// "dd.mm.yyyy" and "h:mm" (blanks around the parts allowed); nullopt when not a valid value.
std::optional<QDate> parseOrderDate(const QString& text);
std::optional<double> parseOrderTime(const QString& text); // fraction of a day

// Payment and cost compared to the hundredth: the payment field cannot hold more digits.
bool paymentExceeds(double payment, double stoim);
bool fullyPaid(double stoim, double oplata);

// Appends a text to the list when no entry equals it (Latin letters compared without case).
bool RememberText(AppData& data, QList<AListss>& list, const QString& text);
// After printing: the place and note of the order remembered (trimmed) when the extra print data
// are in use; a new entry marks the data changed.
void rememberPrintedPlaceAndNote(AppData& data, const OrderDetails& order);

// The proposed event date of a requisition without one: three days ahead.
QDate proposedEventDate(const Clock& clock);

// A requisition with its event date set (a date of 1900 or later).
bool hasEventDate(const AListMTy& mty);

// A requisition's details as the order fields show them (the details dialog and the print page).
// Without an event date the date is `dateWhenUnset` and the time empty; guests are kept to 1-999.
OrderDetails orderDetailsOf(const AListMTy& mty, const QDate& dateWhenUnset);
// Once a requisition has a customer or a number, its customer can no longer be changed.
bool customerLocked(const AListMTy& mty);
// Only a stored requisition (a number and a customer) brings its details to the print page.
bool showsStoredDetails(const AListMTy& mty);

} // namespace pavrel
