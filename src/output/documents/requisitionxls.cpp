#include "output/documents/requisitionxls.h"

#include "common/format.h"
#include "common/textsource.h"
#include "data/appdata.h"
#include "output/office/office.h"
#include "output/sheet/workbook.h"
#include "requisitions/orderdetails.h"
#include "requisitions/printedfigures.h"

#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

// Language lines of the requisition.
constexpr int kLineNo = 18;          // "№ п/п"
constexpr int kLineQuantity = 16;    // "Количество"
constexpr int kLineMaking = 20;      // "Формирование меню"
constexpr int kLineDiscount = 61;    // "Скидка"
constexpr int kLineTotal = 62;       // "Итого"
constexpr int kLineTitle = 597;      // "Меню-Требование"
constexpr int kLineDateTime = 653;   // "Дата и время"
constexpr int kLineGuests = 654;     // "Кол. человек"
constexpr int kLineSignature = 663;  // "Подпись / расшифровка подписи"
constexpr int kLineName = 666;       // "Наименование единицы"
constexpr int kLinePrice = 667;      // "Цена за единицу"
constexpr int kLineAmount = 668;     // "Общая цена"
constexpr int kLinePrepay = 669;     // "Предоплата"
constexpr int kLineRemainder = 670;  // "Остаток"
constexpr int kLineComposedBy = 671; // "Составил"
constexpr int kLineCustomer = 672;   // "Заказчик"

// Columns A to F.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;

const QString kShortLine(14, QLatin1Char('_'));
const QString kLongLine(42, QLatin1Char('_'));

class SheetWriter
{
public:
    SheetWriter(Worksheet& sheet, const QString& font, const std::function<void()>& step)
        : m_sheet(sheet), m_font(font), m_step(step)
    {
    }

    // The office layer's cell write: the report font, size (0 becomes 1), alignment, bold, wrap,
    // centred vertically.
    void write(int row, int column, const QString& text, int size, int alignment, bool bold, bool wrap)
    {
        m_sheet.cells(row, column).setValue(text);
        style(row, column, size, alignment, bold, wrap);
    }
    // A money amount or quantity: a number cell showing the digits of its text ("350.50").
    void writeNumber(int row, int column, const QString& text, int size, int alignment, bool bold, bool wrap)
    {
        m_sheet.cells(row, column).setDecimal(CommaToDot(text));
        style(row, column, size, alignment, bold, wrap);
    }
    void style(int row, int column, int size, int alignment, bool bold, bool wrap)
    {
        Range cell = m_sheet.cells(row, column);
        cell.setFontBold(bold);
        cell.setFontSize(size == 0 ? 1 : size);
        cell.setFontName(m_font);
        cell.setHorizontalAlignment(alignment);
        cell.setWrapText(wrap);
        cell.setVerticalAlignment(xl::Center);
    }
    void border(int row1, int col1, int row2, int col2)
    {
        m_sheet.range(row1, col1, row2, col2).setBordersWeight(xl::Hairline);
    }
    void merge(int row, int col1, int col2) { m_sheet.range(row, col1, row, col2).merge(); }
    void width(int column, double characters) { m_sheet.range(1, column, 1, column).setColumnWidth(characters); }
    void step()
    {
        ++m_steps;
        if (m_step)
            m_step();
    }
    int steps() const { return m_steps; }

private:
    Worksheet& m_sheet;
    QString m_font;
    const std::function<void()>& m_step;
    int m_steps = 0;
};

// The width (in characters of the sheet's digits) column D needs for the longest word of the totals'
// labels in bold 11 pt: about 1.6 digits a letter (as wide as the widest face a viewer falls back to) and one for the
// cell's padding, at least 13 and at most 25, so that the names keep 25 characters.
double totalLabelsWidth(const TextSource& t)
{
    qsizetype longest = 0;
    for (const int line : {kLineDiscount, kLineTotal, kLinePrepay, kLineRemainder})
        for (const QString& word : t.UiText(line).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longest = std::max(longest, word.size());
    return std::clamp(std::ceil(double(longest) * 1.6) + 1, 13.0, 25.0);
}

// The money of the sheet: the rounding in force.
auto moneyOf(const RequisitionSheetInput& in)
{
    return [&in](double amount) { return FormatMoney(amount, in.data.cfg.RoundMode, in.locale); };
}

// The title over B to F and the columns' widths; the title's text.
QString writeTitleAndColumns(SheetWriter& out, const RequisitionSheetInput& in, const PrintedFigures& figures)
{
    const TextSource& t = in.texts;
    // Title over B to F.
    const QString title = t.UiText(kLineTitle) + QStringLiteral(" № ") + QString::number(figures.number) +
                          QStringLiteral(" - ") + FormatLongDate(in.clock.now().date(), t);
    out.merge(1, B, F);
    out.write(1, B, title, 14, xl::Center, true, false);

    // Column D also holds the bold labels of the totals; where a language's label is longer than
    // its 13 characters, D takes the room from the names so that no label breaks inside a word.
    const double labelsWidth = totalLabelsWidth(t);
    out.width(A, 5);
    out.width(B, 4);
    out.width(C, 37 - (labelsWidth - 13));
    out.width(D, labelsWidth);
    out.width(E, 13);
    out.width(F, 13);
    return title;
}

// Date and time, guests in row 3; place and note in row 4 when either is given. The last row
// written.
int writeOrderDetails(SheetWriter& out, const RequisitionSheetInput& in)
{
    const TextSource& t = in.texts;
    int row = 3;
    const OrderDetails& o = in.order;
    out.write(3, C, t.UiText(kLineDateTime) + QStringLiteral(": ") + o.dateTimeText(), 12, xl::Left, true, true);
    if (o.hasGuests()) {
        out.merge(3, D, F);
        out.write(3, D, t.UiText(kLineGuests) + QStringLiteral(": ") + QString::number(o.guests), 12, xl::Left, true,
                  true);
    }
    const QString place = o.place.trimmed();
    const QString note = o.note.trimmed();
    if (!place.isEmpty() || !note.isEmpty()) {
        row = 4;
        out.write(4, C, place, 12, xl::Left, true, true);
        out.merge(4, D, F);
        out.write(4, D, note, 12, xl::Left, true, true);
    }
    return row;
}

// The header row at `row`, a bordered row for each line and an empty bordered row after them;
// the row the totals start at.
int writeLines(SheetWriter& out, const RequisitionSheetInput& in, int row)
{
    const TextSource& t = in.texts;
    const auto money = moneyOf(in);
    const QList<AListBlz>& lines = in.data.current.curLines();
    // Header: quantity comes before the price here.
    const int headers[] = {kLineNo, kLineName, kLineQuantity, kLinePrice, kLineAmount};
    for (int i = 0; i < 5; ++i)
        out.write(row, B + i, t.UiText(headers[i]), 10, xl::Center, true, true);
    out.border(row, B, row, F);
    ++row;
    out.step();

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const AListBlz& line = lines.at(i);
        const double amount = double(line.Kol) * line.Cena;
        out.write(row, B, QString::number(i + 1), 10, xl::Center, false, true);
        out.write(row, C, line.Naim_Bl, 10, xl::Left, false, true);
        out.writeNumber(row, D, QString::number(line.Kol), 10, xl::Center, false, true);
        out.writeNumber(row, E, money(line.Cena), 10, xl::Center, false, true);
        out.writeNumber(row, F, money(amount), 10, xl::Center, false, true);
        out.border(row, B, row, F);
        ++row;
        out.step();
    }

    // An empty bordered row between the lines and the totals.
    out.border(row, D, row, F);
    ++row;
    return row;
}

// Discount, total, prepayment and remainder in D to F from `row`; the row after them.
int writeTotals(SheetWriter& out, const RequisitionSheetInput& in, const PrintedFigures& figures, int row)
{
    const AppData& data = in.data;
    const TextSource& t = in.texts;
    const auto money = moneyOf(in);
    if (data.current.curSkidka() != 0) {
        out.write(row, D, t.UiText(kLineDiscount) + QLatin1Char(' '), 11, xl::Center, true, true);
        out.write(row, E, QString::number(data.current.curSkidka()) + QLatin1Char('%'), 11, xl::Center, true, true);
        out.writeNumber(row, F, money(figures.discount), 11, xl::Center, true, true);
        out.border(row, D, row, F);
        ++row;
        out.step();
    }

    out.write(row, D, t.UiText(kLineTotal), 11, xl::Center, true, true);
    out.writeNumber(row, E, QString::number(figures.quantity), 11, xl::Center, true, true);
    out.writeNumber(row, F, money(figures.total), 11, xl::Center, true, true);
    out.border(row, D, row, F);
    ++row;
    out.step();

    if (figures.prepayment) {
        const int first = row;
        out.write(row, D, t.UiText(kLinePrepay), 11, xl::Center, true, true);
        out.write(row, E, figures.prepaymentPercent, 11, xl::Center, true, true);
        out.writeNumber(row, F, money(figures.prepaymentAmount), 11, xl::Center, true, true);
        ++row;
        out.step();
        out.write(row, D, t.UiText(kLineRemainder), 11, xl::Center, true, true);
        out.writeNumber(row, F, money(figures.remainder), 11, xl::Center, true, true);
        out.border(first, D, row, F);
        ++row;
        out.step();
    }
    return row;
}

// The compiler's and the customer's signature blocks after `row`; the last row they take.
int writeSignatures(SheetWriter& out, const RequisitionSheetInput& in, int row)
{
    const Settings& cfg = in.data.cfg;
    const TextSource& t = in.texts;
    const auto signature = [&](int r, const QString& label, bool withName) {
        out.write(r, C, label, 11, xl::Right, false, true);
        out.merge(r, D, F);
        out.write(r, D, withName ? kShortLine + cfg.ComposedByName : kLongLine, 11, xl::Left, false, false);
        out.merge(r + 1, D, F);
        out.write(r + 1, D, t.UiText(kLineSignature), 8, xl::Center, false, false);
    };
    ++row;
    signature(row, t.UiText(kLineComposedBy) + QLatin1Char(':'), true);
    row += 4;
    signature(row, t.UiText(kLineCustomer) + QLatin1Char(':'), false);
    row += 2;
    return row;
}

// The closing text and the establishment's name after `row`; the last row.
int writeClosing(SheetWriter& out, const RequisitionSheetInput& in, int row)
{
    const Settings& cfg = in.data.cfg;
    // The closing text is written whether or not it is switched on.
    ++row;
    out.step();
    out.write(row, A, cfg.MtEndText, 12, xl::Left, true, false);
    ++row;
    out.write(row, E, cfg.EstName, 12, xl::Center, true, false);
    return row;
}

} // namespace

int requisitionSheetSteps(const AppData& data)
{
    return int(data.current.curLines().size()) + 4 + (data.cfg.PrepayOn || data.current.curMty().OPLATA > 0 ? 2 : 0) +
           (data.current.curSkidka() != 0 ? 1 : 0);
}

RequisitionSheetResult writeRequisitionSheet(Worksheet& sheet, const RequisitionSheetInput& in,
                                             const std::function<void()>& step)
{
    RequisitionSheetResult result;
    if (in.data.current.curLines().isEmpty())
        return result;
    const PrintedFigures figures = printedFigures(in.data, in.locale);
    SheetWriter out(sheet, in.data.cfg.ReportFontName, step);

    result.title = writeTitleAndColumns(out, in, figures);
    out.step();
    int row = 3;
    if (in.data.cfg.UseExtraPrintData)
        row = writeOrderDetails(out, in) + 1;
    row = writeLines(out, in, row);
    row = writeTotals(out, in, figures, row);
    ++row;
    if (in.data.cfg.ComposedByOn)
        row = writeSignatures(out, in, row);
    row = writeClosing(out, in, row);

    // The signature lines run past F; printed, the sheet still ends at F, as the rows' borders do.
    sheet.pageSetup().PrintArea = CellRect{1, A, row, F};

    result.outcome = RequisitionSheetOutcome::Made;
    result.lastRow = row;
    result.steps = out.steps();
    return result;
}

std::shared_ptr<Workbook> requisitionWorkbook(const RequisitionSheetInput& in, RequisitionSheetResult* result)
{
    auto book = std::make_shared<Workbook>();
    const RequisitionSheetResult made = writeRequisitionSheet(book->activeSheet(), in);
    if (result)
        *result = made;
    if (made.outcome != RequisitionSheetOutcome::Made)
        return nullptr;
    PageSetup& setup = book->activeSheet().pageSetup();
    const int margin = Office::excelPageMargin(in.data.cfg.ExcelMarginBase);
    setup.TopMargin = margin;
    setup.BottomMargin = margin;
    setup.RightMargin = Office::kExcelRightMargin;
    return book;
}

RequisitionSheetResult makeRequisitionSheet(Office& office, AppData& data, const TextSource& texts,
                                            const UserLocale& locale, const Clock& clock, const OrderDetails& order)
{
    RequisitionSheetResult result;
    if (data.current.curLines().isEmpty())
        return result;
    office.ProgressStepSize = 100.0 / requisitionSheetSteps(data);
    office.setStatusText(texts.UiText(kLineMaking));
    office.ProgressStart();
    if (!office.StartExcel()) {
        result.outcome = RequisitionSheetOutcome::NoSpreadsheet;
        return result;
    }
    office.NewWorkbook();
    const RequisitionSheetInput in{data, texts, locale, clock, order};
    result = writeRequisitionSheet(office.activeSheet(), in, [&office] { office.ProgressStep(); });
    office.FinishWorkbook(false, result.title, result.lastRow);
    rememberPrintedPlaceAndNote(data, order);
    return result;
}

} // namespace pavrel
