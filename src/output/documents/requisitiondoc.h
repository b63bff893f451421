#pragma once
// The current menu-requisition as a word-processor document.

#include "data/appdata.h"
#include "output/documents/docsession.h"
#include "requisitions/orderdetails.h"

#include <QDate>
#include <QString>

namespace pavrel {

class TextSource;
struct UserLocale;

struct RequisitionDocInput
{
    const AppData& data; // CurLines, CurSkidka and the settings
    OrderDetails order;  // as the print page shows it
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

// The command: nothing for an empty requisition; progress, start, document, finish, then the
// place and note remembered.
DocumentOutcome makeRequisitionWord(WordSession& session, AppData& data, const OrderDetails& order,
                                    const TextSource& texts, const UserLocale& locale, const QDate& today);

} // namespace pavrel
