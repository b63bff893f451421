#pragma once
// The order details of the current requisition: the checks of the details dialog and the
// remembered places and notes.

#include "requisitions/reqcontext.h"

#include <QDate>
#include <optional>

namespace pavrel {

// What the details dialog holds when OK is pressed.
struct OrderEntry
{
    QString customer;
    QString dateText; // "dd.mm.yyyy"
    QString timeText; // "hh:mm", blanks where nothing was typed
    int guests = 1;
    double payment = 0.0;
    QString place;
    QString note;
};

enum class OrderField { None, Customer, Date, Payment };

// Runs the OK checks in order. The customer and the event date go into CurMty as soon as
// they are read, also when a later check fails. On success the remaining details are taken,
// the place and note remembered, and timeText gets zeros for its blanks. A failure shows its
// message and names the field to focus.
OrderField AcceptOrderDetails(ReqContext& ctx, OrderEntry& entry);

// "dd.mm.yyyy" and "h:mm" (blanks around the parts allowed); nullopt when not a valid value.
std::optional<QDate> parseOrderDate(const QString& text);
std::optional<double> parseOrderTime(const QString& text); // fraction of a day

// Payment and cost compared to the hundredth: the payment field cannot hold more digits.
bool paymentExceeds(double payment, double stoim);
bool fullyPaid(double stoim, double oplata);

// Appends a text to the list when no entry equals it (Latin letters compared without case).
bool RememberText(AppData& data, QList<AListss>& list, const QString& text);

// The proposed event date of a requisition without one: three days ahead.
QDate proposedEventDate(const Clock& clock);

// A requisition's details as the order fields show them (the details dialog and the print page).
// Without an event date the date is `dateWhenUnset` and the time empty; guests are kept to 1-999.
OrderEntry orderEntryOf(const AListMTy& mty, const QDate& dateWhenUnset);
// Once a requisition has a customer or a number, its customer can no longer be changed.
bool customerLocked(const AListMTy& mty);
// Only a stored requisition (a number and a customer) brings its details to the print page.
bool showsStoredDetails(const AListMTy& mty);

} // namespace pavrel
