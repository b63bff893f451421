#include "output/documents/requisitiondoc.h"

#include "common/format.h"
#include "common/textsource.h"
#include "output/word/wordprimitives.h"
#include "requisitions/orderdetails.h"
#include "requisitions/printedfigures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

const QString kFont = QStringLiteral("Times New Roman");
const QString kLine = QStringLiteral("______________");

namespace line {
constexpr int Quantity = 16;
constexpr int Number = 18;
constexpr int Discount = 61;
constexpr int Total = 62;
constexpr int Requisition = 597;
constexpr int Guests = 654;
constexpr int Name = 666;
constexpr int Price = 667;
constexpr int Amount = 668;
constexpr int Prepayment = 669;
constexpr int Remainder = 670;
constexpr int ComposedBy = 671;
constexpr int Customer = 672;
} // namespace line

// Column 1 of the signature table: 260 points, wider when the compiler's caption and name with
// the underline would wrap (English "Compiled by:"), as long as the customer's line keeps room.
double composedColumnWidth(const QString& composed, const QString& customer, const WordDocument& doc)
{
    if (!qGuiApp)
        return 260; // no fonts to measure with
    QFont font(kFont);
    font.setPixelSize(1300); // 13 pt, in hundredths of a point
    const QFontMetricsF metrics(font);
    constexpr double kCellRoom = 16; // the cell's side margins and some slack
    const double need = metrics.horizontalAdvance(composed) / 100 + kCellRoom;
    const double customerNeed = metrics.horizontalAdvance(customer) / 100 + kCellRoom;
    const double text = WordDocument::a4Points().width() - doc.margins().left() - doc.margins().right();
    return std::clamp(std::ceil(need), 260.0, std::max(260.0, text - customerNeed));
}

bool hasDigit(const QString& text)
{
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

OrderFields orderFieldsOf(const AListMTy& mty, const QDate& today)
{
    OrderFields f;
    if (mty.DAT_MRP >= 100) {
        f.date = FormatDateDMY(mty.DAT_MRP);
        f.time = fromDateTimeReal(mty.DAT_MRP).time().toString(QStringLiteral("hh:mm"));
    } else {
        f.date = FormatDateDMY(today);
        f.time = QStringLiteral("  :  ");
    }
    f.guests = mty.KOL;
    f.place = mty.MESTO;
    f.note = mty.PRIM;
    return f;
}

QString orderDateTimeText(const OrderFields& order)
{
    // An empty date field shows only its separators; nothing of it is printed then.
    QString text = hasDigit(order.date) ? order.date : QString();
    if (hasDigit(order.time)) {
        QString time = order.time;
        time.replace(QLatin1Char(' '), QLatin1Char('0'));
        text += QStringLiteral("  ") + time;
    }
    return text;
}

int requisitionWordSteps(const RequisitionDocInput& in)
{
    int n = int(in.data.current.curLines().size()) + 5;
    if (in.data.cfg.PrepayOn || in.data.current.curMty().OPLATA > 0)
        n += 2;
    if (in.data.current.curSkidka() != 0)
        n += 1;
    return n;
}

QString requisitionTitle(const RequisitionDocInput& in)
{
    return in.texts.UiText(line::Requisition) + QStringLiteral(" № ") +
           QString::number(printedFigures(in.data, in.locale).number);
}

int requisitionWordDelay(int lines)
{
    if (lines <= 0)
        return 3000;
    return int(std::trunc(50.0 / lines * 1000.0)) + 3000;
}

void writeRequisitionWord(const RequisitionDocInput& in, WordDocument& doc, DocumentProgress& progress)
{
    const Settings& cfg = in.data.cfg;
    const TextSource& t = in.texts;
    const auto money = [&](double x) { return CommaToDot(FormatMoney(x, cfg.RoundMode, in.locale)); };

    NewRequisitionDocument(doc);
    progress.progressStep();

    // Title.
    WordWrite(doc, requisitionTitle(in) + QStringLiteral(" - ") + FormatLongDate(in.today, t) + QStringLiteral("\r\r"),
              kFont, 14, WordAlignCenter, true, false, true);
    WordMoveToEnd(doc);

    // Order details.
    if (cfg.UseExtraPrintData) {
        const bool second = !in.order.place.isEmpty() || !in.order.note.isEmpty();
        const int table = WordAddTable(doc, second ? 2 : 1, 2);
        doc.setTableBorders(table, false);
        WordSetColumnWidth(doc, table, 1, 260);
        WordCellWrite(doc, table, 1, 1, 13, WordAlignLeft, false, kFont, orderDateTimeText(in.order));
        if (in.order.guests > 0)
            WordCellWrite(doc, table, 2, 1, 13, WordAlignLeft, false, kFont,
                          t.UiText(line::Guests) + QStringLiteral(": ") + QString::number(in.order.guests));
        if (second) {
            WordCellWrite(doc, table, 1, 2, 13, WordAlignLeft, false, kFont, in.order.place);
            WordCellWrite(doc, table, 2, 2, 13, WordAlignLeft, false, kFont, in.order.note);
        }
        WordMoveToEnd(doc);
        WordWrite(doc, QStringLiteral(" \r"), kFont, 13, WordAlignCenter, true, false, true);
        WordMoveToEnd(doc);
    }

    // Lines table with its header row.
    const int table = WordAddTable(doc, 1, 5);
    doc.setTableBorders(table, true);
    const double widths[] = {30, 235, 85, 80, 80};
    for (int c = 0; c < 5; ++c)
        WordSetColumnWidth(doc, table, c + 1, widths[c]);
    doc.setRowVerticalAlignment(table, 1, WordCellCenter);
    const int header[] = {line::Number, line::Name, line::Price, line::Quantity, line::Amount};
    for (int c = 0; c < 5; ++c)
        WordCellWrite(doc, table, c + 1, 1, 12, WordAlignCenter, true, kFont, t.UiText(header[c]));
    progress.progressStep();

    const PrintedFigures figures = printedFigures(in.data, in.locale);
    int row = 2;
    int number = 0;
    for (const AListBlz& l : in.data.current.curLines()) {
        doc.addRowAtSelection();
        WordCellWrite(doc, table, 1, row, 12, WordAlignCenter, false, kFont, QString::number(++number));
        WordCellWrite(doc, table, 2, row, 12, WordAlignLeft, false, kFont, l.Naim_Bl);
        WordCellWrite(doc, table, 3, row, 12, WordAlignCenter, false, kFont, money(l.Cena));
        WordCellWrite(doc, table, 4, row, 12, WordAlignCenter, false, kFont, QString::number(l.Kol));
        WordCellWrite(doc, table, 5, row, 12, WordAlignCenter, false, kFont, money(l.Kol * l.Cena));
        ++row;
        progress.progressStep();
    }
    // A blank row between the lines and the totals.
    doc.addRowAtSelection();
    ++row;

    const auto totalsRow = [&](const QString& label, const QString& middle, const QString& amount) {
        WordCellWrite(doc, table, 3, row, 13, WordAlignCenter, true, kFont, label);
        WordCellWrite(doc, table, 4, row, 13, WordAlignCenter, true, kFont, middle);
        WordCellWrite(doc, table, 5, row, 13, WordAlignCenter, true, kFont, amount);
    };
    if (in.data.current.curSkidka() != 0) {
        doc.addRowAtSelection();
        totalsRow(t.UiText(line::Discount), QString::number(in.data.current.curSkidka()) + QLatin1Char('%'),
                  money(figures.discount));
        ++row;
        progress.progressStep();
    }
    doc.addRowAtSelection();
    totalsRow(t.UiText(line::Total), QString::number(figures.quantity), money(figures.total));
    ++row;
    progress.progressStep();

    if (figures.prepayment) {
        doc.addRowAtSelection();
        progress.progressStep();
        totalsRow(t.UiText(line::Prepayment), figures.prepaymentPercent, money(figures.prepaymentAmount));
        doc.addRowAtSelection();
        ++row;
        progress.progressStep();
        WordCellWrite(doc, table, 3, row, 13, WordAlignCenter, true, kFont, t.UiText(line::Remainder));
        WordCellWrite(doc, table, 5, row, 13, WordAlignCenter, true, kFont, money(figures.remainder));
    }

    WordMoveToEnd(doc);
    progress.progressStep();
    WordWrite(doc, QStringLiteral(" \r\r"), kFont, 13, WordAlignCenter, true, false, true);
    WordMoveToEnd(doc);

    // Signature lines.
    if (cfg.ComposedByOn) {
        const int signs = WordAddTable(doc, 1, 2);
        doc.setTableBorders(signs, false);
        const QString composed =
            t.UiText(line::ComposedBy) + QStringLiteral(": ") + cfg.ComposedByName + QLatin1Char(' ') + kLine;
        const QString customer = t.UiText(line::Customer) + QLatin1Char(':') + kLine;
        WordSetColumnWidth(doc, signs, 1, composedColumnWidth(composed, customer, doc));
        WordCellWrite(doc, signs, 1, 1, 13, WordAlignLeft, false, kFont, composed);
        WordCellWrite(doc, signs, 2, 1, 13, WordAlignCenter, false, kFont, customer);
        WordMoveToEnd(doc);
    }
    if (cfg.MtEndTextOn) {
        WordWrite(doc, QLatin1Char('\r') + cfg.MtEndText, kFont, 13, WordAlignLeft, true, false, true);
        WordMoveToEnd(doc);
    }
    WordWrite(doc, QLatin1Char('\r') + cfg.EstName, kFont, 13, WordAlignCenter, true, false, true);
    WordMoveToEnd(doc);
    progress.progressStep();
}

void rememberPrintedPlaceAndNote(AppData& data, const OrderFields& order)
{
    if (!data.cfg.UseExtraPrintData)
        return;
    RememberText(data, data.texts.editMestoList(), order.place.trimmed());
    RememberText(data, data.texts.editPrimList(), order.note.trimmed());
}

DocumentOutcome makeRequisitionWord(WordSession& session, AppData& data, const OrderFields& order,
                                    const TextSource& texts, const UserLocale& locale, const QDate& today)
{
    DocumentOutcome outcome;
    if (data.current.curLines().isEmpty()) {
        outcome.notProduced = NotProduced::EmptyRequisition;
        return outcome;
    }
    const RequisitionDocInput in{data, order, texts, locale, today};
    outcome.steps = requisitionWordSteps(in);
    outcome.title = requisitionTitle(in);
    outcome.delayMs = requisitionWordDelay(int(data.current.curLines().size()));
    session.progressStart(outcome.steps);
    if (!session.startWord()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    auto doc = std::make_shared<WordDocument>();
    doc->setTextSource(&texts);
    writeRequisitionWord(in, *doc, session);
    session.finishWordDocument(std::move(doc), outcome.delayMs, outcome.title);
    rememberPrintedPlaceAndNote(data, order);
    return outcome;
}

} // namespace pavrel
