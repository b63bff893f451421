#pragma once
// The current menu-requisition as a word-processor document.

#include "data/appdata.h"
#include "output/documents/docsession.h"

#include <QDate>
#include <QString>

namespace pavrel {

class TextSource;
struct UserLocale;

// The order fields of the print page, as their widgets show them.
struct OrderFields
{
    QString date; // "dd.mm.yyyy"
    QString time; // "hh:mm" with blanks where nothing was typed ("  :  " when empty)
    int guests = 1;
    QString place;
    QString note;
};

// The fields as the print page shows a requisition: its event date and time when it has one,
// else today and no time; guests, place and note as stored.
OrderFields orderFieldsOf(const AListMTy& mty, const QDate& today);

// "dd.mm.yyyy  hh:mm" of the details block: the date alone for an empty time; blanks of the
// time become zeros (" 9:30" prints as "09:30").
QString orderDateTimeText(const OrderFields& order);

struct RequisitionDocInput
{
    const AppData& data; // CurLines, CurSkidka and the settings
    OrderFields order;
    const TextSource& texts;
    const UserLocale& locale;
    QDate today;
};

// Progress steps the requisition plans: lines + 5, + 2 with prepayment on, + 1 with a discount.
int requisitionWordSteps(const RequisitionDocInput& in);
// The document's title for file names: "Меню-Требование № N".
QString requisitionTitle(const RequisitionDocInput& in);

// Writes the whole document into `doc` (started over), step by step, with the progress steps.
void writeRequisitionWord(const RequisitionDocInput& in, WordDocument& doc, DocumentProgress& progress);

// The place and note typed on the print page remembered (trimmed), when the extra print data
// are in use; a new entry marks the data changed.
void rememberPrintedPlaceAndNote(AppData& data, const OrderFields& order);

// The command: nothing for an empty requisition; progress, start, document, finish, then the
// place and note remembered.
DocumentOutcome makeRequisitionWord(WordSession& session, AppData& data, const OrderFields& order,
                                    const TextSource& texts, const UserLocale& locale, const QDate& today);

} // namespace pavrel
