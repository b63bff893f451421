/*
 * Builds the current requisition as a word-processor document: a title with the date, optional
 * order details, and a bordered table of the lines followed by the totals rows. Signature lines,
 * the closing text and the establishment's name come last. Each writer appends at the document end
 * and moves back to the end, so the order of calls is the order on the page. makeRequisitionWord
 * plans the gauge with requisitionWordSteps, which counts the steps writeRequisitionWord takes,
 * then starts the session, writes, and hands the document over.
 */
#include "output/documents/requisitiondoc.h"

#include "common/format.h"
#include "common/textsource.h"
#include "output/word/wordprimitives.h"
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
    // The text is measured at a hundredfold pixel size and divided by 100, giving its width in
    // points at size 13.
    const double need = metrics.horizontalAdvance(composed) / 100 + kCellRoom;
    const double customerNeed = metrics.horizontalAdvance(customer) / 100 + kCellRoom;
    const double text = WordDocument::a4Points().width() - doc.margins().left() - doc.margins().right();
    // The upper bound is never below 260, so clamp's bounds stay ordered. Example: with 480 points
    // of text room and a customer line needing 150, the bounds are 260 and 330; a compiler line
    // needing 300.4 gives 301, and one needing 200 gives 260.
    return std::clamp(std::ceil(need), 260.0, std::max(260.0, text - customerNeed));
}

} // namespace

int requisitionWordSteps(const RequisitionDocInput& in)
{
    // One step per line plus five fixed ones: the new document, the lines table, the total row and
    // the two steps after the totals in writeRequisitionWord.
    int n = int(in.data.current.curLines().size()) + 5;
    // Two more steps for the prepayment and remainder rows, and one for the discount row.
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

namespace {

// The money of the document: the rounding in force, a dot before the kopecks.
auto moneyOf(const RequisitionDocInput& in)
{
    // The lambda holds `in` by reference, so it must not outlive the input it was made from.
    return [&in](double x) { return CommaToDot(FormatMoney(x, in.data.cfg.RoundMode, in.locale)); };
}

void writeTitle(const RequisitionDocInput& in, WordDocument& doc)
{
    const TextSource& t = in.texts;
    // The second \r leaves an empty paragraph under the title; moving to the end puts the next
    // insertion after it.
    WordWrite(doc, requisitionTitle(in) + QStringLiteral(" - ") + FormatLongDate(in.today, t) + QStringLiteral("\r\r"),
              {.face = kFont, .size = 14, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
}

// A borderless table: date and time, guests; place and note below when either is given.
void writeOrderDetails(const RequisitionDocInput& in, WordDocument& doc)
{
    const TextSource& t = in.texts;
    // The second row exists only when a place or a note is given. Row 1 holds the date and time in
    // column 1 and, when given, the guests in column 2.
    const bool second = in.order.hasPlaceOrNote();
    const int table = WordAddTable(doc, second ? 2 : 1, 2);
    doc.setTableBorders(table, false);
    WordSetColumnWidth(doc, table, 1, 260);
    WordCellWrite(doc, table, 1, 1, in.order.dateTimeText(), {.face = kFont, .size = 13, .alignment = WordAlignLeft});
    if (in.order.hasGuests())
        WordCellWrite(doc, table, 2, 1,
                      t.UiText(line::Guests) + QStringLiteral(": ") + QString::number(in.order.guests),
                      {.face = kFont, .size = 13, .alignment = WordAlignLeft});
    if (second) {
        WordCellWrite(doc, table, 1, 2, in.order.place, {.face = kFont, .size = 13, .alignment = WordAlignLeft});
        WordCellWrite(doc, table, 2, 2, in.order.note, {.face = kFont, .size = 13, .alignment = WordAlignLeft});
    }
    WordMoveToEnd(doc);
    // An empty bold paragraph after leaving the table keeps the details apart from the lines
    // table.
    WordWrite(doc, QStringLiteral(" \r"),
              {.face = kFont, .size = 13, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
}

// The lines table with its header row; its number.
int addLinesTable(const RequisitionDocInput& in, WordDocument& doc)
{
    const TextSource& t = in.texts;
    const int table = WordAddTable(doc, 1, 5);
    doc.setTableBorders(table, true);
    const double widths[] = {30, 235, 85, 80, 80};
    for (int c = 0; c < 5; ++c)
        WordSetColumnWidth(doc, table, c + 1, widths[c]);
    doc.setRowVerticalAlignment(table, 1, WordCellCenter);
    const int header[] = {line::Number, line::Name, line::Price, line::Quantity, line::Amount};
    for (int c = 0; c < 5; ++c)
        WordCellWrite(doc, table, c + 1, 1, t.UiText(header[c]),
                      {.face = kFont, .size = 12, .bold = true, .alignment = WordAlignCenter});
    return table;
}

// A row for each line and a blank row after them; the row the totals start at.
int writeLines(const RequisitionDocInput& in, WordDocument& doc, int table, DocumentProgress& progress)
{
    const auto money = moneyOf(in);
    // Row 1 is the header, so lines start at row 2. Each row is added before its cells are
    // written, and WordCellWrite takes the column before the row.
    int row = 2;
    int number = 0;
    for (const AListBlz& l : in.data.current.curLines()) {
        doc.addRowAtSelection();
        WordCellWrite(doc, table, 1, row, QString::number(++number),
                      {.face = kFont, .size = 12, .alignment = WordAlignCenter});
        WordCellWrite(doc, table, 2, row, l.Naim_Bl, {.face = kFont, .size = 12, .alignment = WordAlignLeft});
        WordCellWrite(doc, table, 3, row, money(l.Cena), {.face = kFont, .size = 12, .alignment = WordAlignCenter});
        WordCellWrite(doc, table, 4, row, QString::number(l.Kol),
                      {.face = kFont, .size = 12, .alignment = WordAlignCenter});
        // The amount is quantity times price before rounding, e.g. 3 × 120.5 = 361.5, then
        // formatted under the rounding mode in force.
        WordCellWrite(doc, table, 5, row, money(l.Kol * l.Cena),
                      {.face = kFont, .size = 12, .alignment = WordAlignCenter});
        ++row;
        progress.progressStep();
    }
    // A blank row between the lines and the totals.
    doc.addRowAtSelection();
    // Example: two lines fill rows 2 and 3, the blank row is 4, and the totals start at 5.
    ++row;
    return row;
}

// Discount, total, prepayment and remainder in the last three columns.
void writeTotals(const RequisitionDocInput& in, WordDocument& doc, int table, int row, DocumentProgress& progress)
{
    const TextSource& t = in.texts;
    const auto money = moneyOf(in);
    const PrintedFigures figures = printedFigures(in.data, in.locale);
    // Totals fill only columns 3 to 5, under price, quantity and amount, leaving the number and
    // name cells empty.
    const auto totalsRow = [&](const QString& label, const QString& middle, const QString& amount) {
        WordCellWrite(doc, table, 3, row, label,
                      {.face = kFont, .size = 13, .bold = true, .alignment = WordAlignCenter});
        WordCellWrite(doc, table, 4, row, middle,
                      {.face = kFont, .size = 13, .bold = true, .alignment = WordAlignCenter});
        WordCellWrite(doc, table, 5, row, amount,
                      {.face = kFont, .size = 13, .bold = true, .alignment = WordAlignCenter});
    };
    // The discount row appears only for a non-zero discount; its middle cell shows the percent.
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

    // Prepayment takes two rows: the prepayment with its percent and amount, then the remainder
    // with no middle cell.
    if (figures.prepayment) {
        doc.addRowAtSelection();
        progress.progressStep();
        totalsRow(t.UiText(line::Prepayment), figures.prepaymentPercent, money(figures.prepaymentAmount));
        doc.addRowAtSelection();
        ++row;
        progress.progressStep();
        WordCellWrite(doc, table, 3, row, t.UiText(line::Remainder),
                      {.face = kFont, .size = 13, .bold = true, .alignment = WordAlignCenter});
        WordCellWrite(doc, table, 5, row, money(figures.remainder),
                      {.face = kFont, .size = 13, .bold = true, .alignment = WordAlignCenter});
    }
}

// The signature lines, the closing text and the establishment's name.
void writeClosing(const RequisitionDocInput& in, WordDocument& doc)
{
    const Settings& cfg = in.data.cfg;
    const TextSource& t = in.texts;
    // Signature lines.
    if (cfg.ComposedByOn) {
        // A borderless two-column table: the compiler and their name in column 1, the customer in
        // column 2.
        const int signs = WordAddTable(doc, 1, 2);
        doc.setTableBorders(signs, false);
        const QString composed =
            t.UiText(line::ComposedBy) + QStringLiteral(": ") + cfg.ComposedByName + QLatin1Char(' ') + kLine;
        const QString customer = t.UiText(line::Customer) + QLatin1Char(':') + kLine;
        WordSetColumnWidth(doc, signs, 1, composedColumnWidth(composed, customer, doc));
        WordCellWrite(doc, signs, 1, 1, composed, {.face = kFont, .size = 13, .alignment = WordAlignLeft});
        WordCellWrite(doc, signs, 2, 1, customer, {.face = kFont, .size = 13, .alignment = WordAlignCenter});
        WordMoveToEnd(doc);
    }
    // The closing text is written only when switched on; the establishment's name is always
    // written.
    if (cfg.MtEndTextOn) {
        WordWrite(doc, QLatin1Char('\r') + cfg.MtEndText,
                  {.face = kFont, .size = 13, .bold = true, .italic = false, .alignment = WordAlignLeft});
        WordMoveToEnd(doc);
    }
    WordWrite(doc, QLatin1Char('\r') + cfg.EstName,
              {.face = kFont, .size = 13, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
}

} // namespace

void writeRequisitionWord(const RequisitionDocInput& in, WordDocument& doc, DocumentProgress& progress)
{
    NewRequisitionDocument(doc);
    progress.progressStep();
    writeTitle(in, doc);
    // Order details appear only when the extra print data setting is on.
    if (in.data.cfg.UseExtraPrintData)
        writeOrderDetails(in, doc);
    const int table = addLinesTable(in, doc);
    progress.progressStep();
    int row = writeLines(in, doc, table, progress);
    writeTotals(in, doc, table, row, progress);

    WordMoveToEnd(doc);
    progress.progressStep();
    WordWrite(doc, QStringLiteral(" \r\r"),
              {.face = kFont, .size = 13, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
    writeClosing(in, doc);
    progress.progressStep();
}

DocumentOutcome makeRequisitionWord(WordSession& session, AppData& data, const OrderDetails& order,
                                    const TextSource& texts, const UserLocale& locale, const QDate& today)
{
    DocumentOutcome outcome;
    // An empty requisition ends the command before the gauge or the word processor is touched.
    if (data.current.curLines().isEmpty()) {
        outcome.notProduced = NotProduced::EmptyRequisition;
        return outcome;
    }
    const RequisitionDocInput in{data, order, texts, locale, today};
    outcome.steps = requisitionWordSteps(in);
    outcome.title = requisitionTitle(in);
    session.progressStart(outcome.steps);
    // A refused start returns NotStarted after the gauge has started; nothing is written, and the
    // place and note are not remembered.
    if (!session.startWord()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    auto doc = std::make_shared<WordDocument>();
    doc->setTextSource(&texts);
    writeRequisitionWord(in, *doc, session);
    session.finishWordDocument(std::move(doc), outcome.title);
    // The place and note are remembered only after the document has been handed to the session.
    rememberPrintedPlaceAndNote(data, order);
    return outcome;
}

} // namespace pavrel
