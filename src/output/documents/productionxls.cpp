/*
 * Writes a production document into a worksheet as stacked tables: one per responsible section,
 * then the purchase list and the lines without an amount when either has lines. Writer holds the
 * sheet and the font and styles every cell. writeProductionSheet tracks the current row and
 * records each table's heading and last row, then ends with a page setup that keeps those ranges
 * together. makeProductionSheet runs it inside a sheet session: gauge start, Excel start, a new
 * workbook, the sheet, then finish.
 */
#include "output/documents/productionxls.h"

#include "common/format.h"
#include "common/textsource.h"
#include "lang/uilines.h"
#include "output/office/office.h"
#include "output/sheet/workbook.h"

namespace pavrel {

namespace {

// Language lines of the tables.
constexpr int kLineQuantity = 16; // "Количество"
constexpr int kLineNo = 18;       // "№ п/п"
constexpr int kLineDish = 108;    // "Наименование блюда или изделия"
constexpr int kLinePortion = 141; // "Порция"
constexpr int kLineUnit = 399;    // "Ед. измерения"
constexpr int kLineDishes = 600;  // "Блюда"
constexpr int kLineProduct = 659; // "Продукт"

// Column numbers of the sheet; every table spans A to D.
constexpr int A = 1, B = 2, C = 3, D = 4;

class Writer
{
public:
    Writer(Worksheet& sheet, const QString& font) : m_sheet(sheet), m_font(font) {}

    // Every cell of the document passes through here, so all of them share the font given to the
    // constructor.
    void cell(int row, int column, const QString& text, int size, int alignment, bool bold, bool wrap = true)
    {
        Range c = m_sheet.cells(row, column);
        // Text cells: "1,5" and "2-3" stay as written.
        c.setNumberFormat(QStringLiteral("@"));
        c.setValue(text);
        c.setFontName(m_font);
        c.setFontSize(size);
        c.setFontBold(bold);
        c.setHorizontalAlignment(alignment);
        c.setVerticalAlignment(xl::Center);
        c.setWrapText(wrap);
    }
    // A quantity: a number cell showing the digits of its text.
    void number(int row, int column, const QString& text, int alignment)
    {
        // The cell is first styled through cell() with empty text, which leaves the text format on
        // it; the format is then cleared and the text, passed through CommaToDot, is stored as a
        // decimal. Without the reset, the number would sit in a text-formatted cell.
        cell(row, column, QString(), 10, alignment, false);
        m_sheet.cells(row, column).setNumberFormat(QString()).setDecimal(CommaToDot(text));
    }
    // A heading over the four columns; a long one wraps rather than being cut at D.
    void heading(int row, const QString& text, int size)
    {
        m_sheet.range(row, A, row, D).merge();
        cell(row, A, text, size, xl::Left, true, true);
    }
    void titles(int row, const QList<QString>& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            cell(row, A + i, texts.at(i), 10, xl::Center, true);
        // With three titles, the third stands over C and D merged, because the unmeasured table's
        // dish list fills both columns.
        if (texts.size() == 3)
            m_sheet.range(row, C, row, D).merge();
        // Title rows take thin borders; data rows get hairline ones through border().
        m_sheet.range(row, A, row, D).setBordersWeight(xl::Thin);
    }
    void border(int row) { m_sheet.range(row, A, row, D).setBordersWeight(xl::Hairline); }
    Worksheet& sheet() { return m_sheet; }

private:
    Worksheet& m_sheet;
    QString m_font;
};

} // namespace

int writeProductionSheet(Worksheet& sheet, const ProductionDocument& doc, const TextSource& texts,
                         const UserLocale& locale, const QString& font)
{
    Writer out(sheet, font);
    const ProductionPlan& plan = doc.plan;
    const UnitNames units = unitNamesOf(texts);
    // The widths are set through a row-1 range but apply to the whole column.
    for (auto [column, width] : {std::pair{A, 6.0}, std::pair{B, 48.0}, std::pair{C, 16.0}, std::pair{D, 16.0}})
        sheet.range(1, column, 1, column).setColumnWidth(width);

    out.heading(1, doc.title, 14);
    int row = 2;
    if (!doc.subtitle.isEmpty())
        out.heading(row++, doc.subtitle, 11);
    ++row;

    out.heading(row++, texts.UiText(lines::ProductionSheet), 12);
    // Each table with its heading: a page break does not split them.
    QList<std::pair<int, int>> tables;
    QList<int> titleRows;
    // Records a finished table: its heading row, its last data row (row is already one past it),
    // and the column-title row just under the heading. Example: a heading at 4, titles at 5 and
    // dishes at 6 and 7 leave row at 8, so {4, 7} and title row 5 are kept.
    const auto table = [&](int heading) {
        tables.append({heading, row - 1});
        titleRows.append(heading + 1);
    };
    for (const ProductionSection& section : plan.sections) {
        const int heading = row;
        out.heading(row++, sectionText(section.section, texts), 11);
        out.titles(row++, {texts.UiText(kLineNo), texts.UiText(kLineDish), texts.UiText(kLinePortion),
                           texts.UiText(kLineQuantity)});
        int n = 0;
        for (const ProductionDish& dish : section.dishes) {
            out.cell(row, A, QString::number(++n), 10, xl::Center, false);
            out.cell(row, B, dish.name, 10, xl::Left, false);
            out.cell(row, C, dishPortionText(dish, locale), 10, xl::Center, false);
            out.number(row, D, QString::number(dish.quantity), xl::Center);
            out.border(row++);
        }
        table(heading);
        // An empty row separates a section's table from the next one.
        ++row;
    }

    // The purchase and unmeasured tables appear only when they have lines; a section is written
    // even without dishes.
    if (!plan.purchases.isEmpty()) {
        const int heading = row;
        out.heading(row++, texts.UiText(lines::PurchaseList), 12);
        out.titles(row++, {texts.UiText(kLineNo), texts.UiText(kLineProduct), texts.UiText(kLineQuantity),
                           texts.UiText(kLineUnit)});
        int n = 0;
        for (const PurchaseLine& line : plan.purchases) {
            out.cell(row, A, QString::number(++n), 10, xl::Center, false);
            out.cell(row, B, line.product, 10, xl::Left, false);
            out.number(row, C, purchaseAmountText(line, locale), xl::Right);
            out.cell(row, D, units.of(line.unit), 10, xl::Center, false);
            out.border(row++);
        }
        table(heading);
        ++row;
    }

    if (!plan.unmeasured.isEmpty()) {
        const int heading = row;
        out.heading(row++, texts.UiText(lines::UnmeasuredProducts), 12);
        out.titles(row++, {texts.UiText(kLineNo), texts.UiText(kLineProduct), texts.UiText(kLineDishes)});
        int n = 0;
        for (const UnmeasuredLine& line : plan.unmeasured) {
            out.cell(row, A, QString::number(++n), 10, xl::Center, false);
            out.cell(row, B, unmeasuredText(line, texts), 10, xl::Left, false);
            // C and D are merged on each row so the dish list gets both columns' width under the
            // merged title.
            sheet.range(row, C, row, D).merge();
            out.cell(row, C, line.dishes.join(QStringLiteral(", ")), 10, xl::Left, false);
            out.border(row++);
        }
        table(heading);
    }
    // Printed: one page wide, each table whole with its heading where it fits on a page. The
    // column titles repeat on later pages when there is one table; with several, one repeated
    // row would stand over tables with other columns.
    PageSetup& setup = sheet.pageSetup();
    setup.FitToPageWidth = true;
    setup.PrintArea = CellRect{1, A, std::max(1, row - 1), D};
    setup.KeepTogether = tables;
    if (titleRows.size() == 1)
        setup.PrintTitleRows = std::pair{titleRows.first(), titleRows.first()};
    return row;
}

DocumentOutcome makeProductionSheet(SheetSession& session, const ProductionDocument& doc, const TextSource& texts,
                                    const UserLocale& locale, const QString& font)
{
    DocumentOutcome outcome;
    // An unproduced document ends the command before the gauge or the spreadsheet program is
    // touched.
    if (!doc.produced()) {
        outcome.notProduced = NotProduced::EmptyRequisition;
        return outcome;
    }
    outcome.steps = 2;
    outcome.title = doc.title;
    // The gauge starts before Excel is launched, so a refused start still leaves it started. The
    // two planned steps follow the new workbook and the written sheet.
    session.progressStart(outcome.steps);
    if (!session.startExcel()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    Office& office = session.office();
    office.NewWorkbook();
    session.progressStep();
    const int lastRow = writeProductionSheet(office.activeSheet(), doc, texts, locale, font);
    session.progressStep();
    session.finishWorkbook(outcome.title, lastRow);
    return outcome;
}

} // namespace pavrel
