/*
 * Builds the simple menu of marked dishes in two forms, a word-processor table and a spreadsheet.
 * Each make function first counts what is marked and returns NothingMarked on 0. It then starts
 * the output program, returning NotStarted if that fails, writes the document and hands it to the
 * session to finish. The two forms filter differently: the word-processor menu gives every marked
 * type a row even without marked dishes and writes a portion only above 0, while the spreadsheet
 * skips types without a marked dish, always writes the portion and writes the price only above 0.
 */
#include "output/documents/simplemenu.h"

#include "common/format.h"
#include "common/textsource.h"
#include "output/office/office.h"
#include "output/outputtexts.h"
#include "output/word/wordprimitives.h"

#include <algorithm>

namespace pavrel {

namespace {

const QString kFont = QStringLiteral("Times New Roman");
const QString kLine = QStringLiteral("______________");

} // namespace

QString portionText(const AListBl& dish, const UserLocale& locale)
{
    // The locale's number text of Porciy, one blank, then the unit name.
    return floatToLocaleText(dish.Porciy, locale) + QLatin1Char(' ') + dish.Naim_ED;
}

QString menuPriceText(double price, const Settings& cfg, const UserLocale& locale)
{
    // The price is rounded and formatted by the configured rounding mode for the locale, then any
    // decimal comma becomes a point.
    return CommaToDot(FormatMoney(price, cfg.RoundMode, locale));
}

int simpleMenuExcelCount(const AppData& data)
{
    // Only marked dishes inside marked types count; the types themselves do not, which matches the
    // spreadsheet skipping types without a marked dish. Example: marked types with 3 and 0 marked
    // dishes give 3.
    int count = 0;
    for (const AListTip& tip : data.catalogue.tipList()) {
        if (!tip.Tip_Isp)
            continue;
        for (const AListBl& bl : tip.Bludi)
            count += bl.Blud_Isp ? 1 : 0;
    }
    return count;
}

int simpleMenuWordCount(const AppData& data)
{
    // Each marked type counts once plus its marked dishes. Example: marked types with 3 and 0
    // marked dishes give 2 + 3 = 5, so a marked type with no marked dishes is still enough to make
    // the document.
    int count = 0;
    for (const AListTip& tip : data.catalogue.tipList()) {
        if (!tip.Tip_Isp)
            continue;
        ++count;
        for (const AListBl& bl : tip.Bludi)
            count += bl.Blud_Isp ? 1 : 0;
    }
    return count;
}

QString simpleMenuTitle(const TextSource& texts)
{
    return texts.UiText(outputtext::SimpleMenu);
}

void writeSimpleMenuWord(const SimpleMenuInput& in, WordDocument& doc, DocumentProgress& progress)
{
    const Settings& cfg = in.data.cfg;
    NewRequisitionDocument(doc);
    // The plan of count + 2 matches the steps taken below: two around the heading row, one per
    // marked type and one per marked dish.
    progress.progressStart(simpleMenuWordCount(in.data) + 2);
    // Sizes and weights are the simple menu's own; the face and colour of each text follow the
    // document font of its kind (Times New Roman and black unless a menu style set them).
    const auto face = [&cfg](int slot) { return cfg.FontSlots[size_t(slot - 1)]; };
    const auto cellText = [&](int table, int column, int row, double size, int align, bool bold, int slot,
                              const QString& text) {
        const FontSlot f = face(slot);
        WordCellWriteStyled(
            doc, table, column, row, text,
            withStyleBits({.face = f.Name, .size = size, .colour = f.Color, .alignment = align}, bold ? StyleBold : 0));
    };
    // Slot numbers are 1-based positions in cfg.FontSlots; face subtracts one, so Company reads
    // FontSlots[10].
    enum : int { Title = 1, Type = 2, Name = 3, Portion = 5, Price = 6, Heads = 7, Company = 11 };

    // Company and date, in the word processor's default table look.
    const int head = WordAddTable(doc, 1, 2);
    // The lambda takes column before row, so this is the first column of the only row: company on
    // the left, date on the right, both bold at 12.
    cellText(head, 1, 1, 12, WordAlignLeft, true, Company, cfg.EstCompany);
    cellText(head, 2, 1, 12, WordAlignRight, true, Company, FormatLongDate(in.today, in.texts));
    // Moves past the table before the next write.
    WordMoveToEnd(doc);

    // Blank paragraphs in a fixed face and size space the heading out, whatever the menu style
    // says.
    WordWrite(doc, QStringLiteral("\r"),
              {.face = kFont, .size = 10, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);
    WordWrite(
        doc, cfg.HeadMenu,
        withStyleBits({.face = face(Title).Name, .size = 20, .colour = face(Title).Color, .alignment = WordAlignCenter},
                      StyleBold));
    WordMoveToEnd(doc);
    WordWrite(doc, QStringLiteral("\r\r"),
              {.face = kFont, .size = 10, .bold = true, .italic = false, .alignment = WordAlignCenter});
    WordMoveToEnd(doc);

    // The menu table: yield, name and price columns, 90, 335 and 90 wide. Row 1 holds the bold
    // headings.
    const int table = WordAddTable(doc, 1, 3);
    doc.setTableBorders(table, true);
    progress.progressStep();
    WordSetColumnWidth(doc, table, 1, 90);
    WordSetColumnWidth(doc, table, 2, 335);
    WordSetColumnWidth(doc, table, 3, 90);
    doc.setRowVerticalAlignment(table, 1, WordCellCenter);
    cellText(table, 1, 1, 12, WordAlignCenter, true, Heads, cfg.HeadYield);
    cellText(table, 2, 1, 12, WordAlignCenter, true, Heads, cfg.HeadName);
    cellText(table, 3, 1, 12, WordAlignCenter, true, Heads, cfg.HeadPrice);
    progress.progressStep();

    // Row 1 is the heading row; each added row is counted here, so `row` stays the index of the
    // row just added.
    int row = 1;
    // Every marked type has its row, also one without marked dishes; the portion only when
    // above 0, the price always.
    for (const AListTip& tip : in.data.catalogue.tipList()) {
        if (!tip.Tip_Isp)
            continue;
        doc.addRowAtSelection();
        ++row;
        cellText(table, 2, row, 12, WordAlignCenter, true, Type, tip.Naim_Tip);
        // The price cell of a type row is written empty in the type's style.
        cellText(table, 3, row, 12, WordAlignCenter, true, Type, QString());
        progress.progressStep();
        for (const AListBl& bl : tip.Bludi) {
            if (!bl.Blud_Isp)
                continue;
            doc.addRowAtSelection();
            ++row;
            // A portion of 0 or less leaves the yield cell blank.
            if (bl.Porciy > 0)
                cellText(table, 1, row, 12, WordAlignCenter, false, Portion, portionText(bl, in.locale));
            cellText(table, 2, row, 12, WordAlignLeft, false, Name, bl.Naim_Bl);
            cellText(table, 3, row, 12, WordAlignCenter, false, Price, menuPriceText(bl.Cena, cfg, in.locale));
            progress.progressStep();
        }
    }

    WordMoveToEnd(doc);
    const QString* posts[] = {&cfg.SignPost1, &cfg.SignPost2, &cfg.SignPost3};
    const QString* names[] = {&cfg.SignName1, &cfg.SignName2, &cfg.SignName3};
    // A signature line is written only for a non-empty post; the name and underline follow it even
    // when the name is empty.
    for (int k = 0; k < 3; ++k) {
        if (!posts[k]->isEmpty())
            WordWrite(doc, QLatin1Char('\r') + *posts[k] + QStringLiteral("  ") + *names[k] + kLine + QLatin1Char('\r'),
                      {.face = kFont, .size = 12, .italic = false, .alignment = WordAlignLeft});
        WordMoveToEnd(doc);
    }
}

// Layout: row 1 has company in column 2 and date in column 4, row 3 the heading, row 5 the column
// headings, and rows from 6 the types and dishes. Column 1 is kept 1 wide as a margin.
int writeSimpleMenuExcel(const SimpleMenuInput& in, SheetSession& session)
{
    const Settings& cfg = in.data.cfg;
    Office& office = session.office();
    office.NewWorkbook();
    Worksheet& sheet = office.activeSheet();

    office.ExcelCellWrite(1, 2, cfg.EstCompany, 12, xl::Left, true, false);
    office.ExcelCellWrite(1, 4, FormatLongDate(in.today, in.texts), 12, xl::Right, true, false);
    const double widths[] = {1, 12, 60, 12};
    // Sets the width of column c + 1 through its row-1 cell.
    for (int c = 0; c < 4; ++c)
        sheet.range(1, c + 1, 1, c + 1).setColumnWidth(widths[c]);
    office.ExcelCellWrite(3, 3, cfg.HeadMenu, 20, xl::Center, true, false);
    office.ExcelCellWrite(5, 2, cfg.HeadYield, 12, xl::Center, true, true);
    office.ExcelCellWrite(5, 3, cfg.HeadName, 12, xl::Center, true, true);
    office.ExcelCellWrite(5, 4, cfg.HeadPrice, 12, xl::Center, true, true);
    sheet.range(5, 2, 5, 4).setBordersWeight(xl::Hairline);
    session.progressStep();

    // Starts at the heading row; each type and dish increments before writing, so the first type
    // lands on row 6.
    int row = 5;
    // Only types with a marked dish; the portion always, the price only when above 0 (its cell
    // is a text cell all the same).
    for (const AListTip& tip : in.data.catalogue.tipList()) {
        if (!tip.Tip_Isp ||
            std::none_of(tip.Bludi.cbegin(), tip.Bludi.cend(), [](const AListBl& b) { return b.Blud_Isp; }))
            continue;
        ++row;
        office.ExcelCellWrite(row, 3, tip.Naim_Tip, 12, xl::Center, true, true);
        sheet.range(row, 2, row, 4).setBordersWeight(xl::Hairline);
        for (const AListBl& bl : tip.Bludi) {
            // Stepped before the mark test, so every dish of a written type moves the gauge,
            // marked or not.
            session.progressStep();
            if (!bl.Blud_Isp)
                continue;
            ++row;
            office.ExcelCellWrite(row, 2, portionText(bl, in.locale), 12, xl::Center, false, true);
            office.ExcelCellWrite(row, 3, bl.Naim_Bl, 12, xl::Left, false, true);
            if (bl.Cena > 0) {
                // A number a sum counts, showing the digits of the price text.
                office.ExcelCellWrite(row, 4, QString(), 12, xl::Center, false, true);
                sheet.cells(row, 4).setDecimal(menuPriceText(bl.Cena, cfg, in.locale));
            }
            sheet.range(row, 2, row, 4).setBordersWeight(xl::Hairline);
        }
    }
    // Fills the gauge, since the steps taken (the heading plus every dish of written types) need
    // not equal the planned count + 2.
    session.progressSet(100);

    const QString* posts[] = {&cfg.SignPost1, &cfg.SignPost2, &cfg.SignPost3};
    const QString* names[] = {&cfg.SignName1, &cfg.SignName2, &cfg.SignName3};
    for (int k = 0; k < 3; ++k) {
        // Each non-empty post sits two rows below the previous row, leaving a blank row. Example:
        // last dish on row 12 with posts 1 and 3 set gives rows 14 and 16, and 16 is returned.
        if (posts[k]->isEmpty())
            continue;
        row += 2;
        office.ExcelCellWrite(row, 2, *posts[k] + QStringLiteral("  ") + *names[k] + kLine, 12, xl::Left, false, false);
    }
    return row;
}

DocumentOutcome makeSimpleMenuExcel(SheetSession& session, const AppData& data, const TextSource& texts,
                                    const UserLocale& locale, const QDate& today)
{
    DocumentOutcome outcome;
    const int count = simpleMenuExcelCount(data);
    if (count == 0) {
        outcome.notProduced = NotProduced::NothingMarked;
        return outcome;
    }
    outcome.steps = count + 2;
    outcome.title = simpleMenuTitle(texts);
    // The gauge starts before the spreadsheet does; on a failed start the outcome still carries
    // steps and title.
    session.progressStart(outcome.steps);
    if (!session.startExcel()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    const int lastRow = writeSimpleMenuExcel(SimpleMenuInput{data, texts, locale, today}, session);
    // The returned last row tells the finish how far the sheet reaches.
    session.finishWorkbook(outcome.title, lastRow);
    return outcome;
}

DocumentOutcome makeSimpleMenuWord(WordSession& session, const AppData& data, const TextSource& texts,
                                   const UserLocale& locale, const QDate& today)
{
    DocumentOutcome outcome;
    const int count = simpleMenuWordCount(data);
    if (count == 0) {
        outcome.notProduced = NotProduced::NothingMarked;
        return outcome;
    }
    // No progressStart here: writeSimpleMenuWord starts the gauge itself with the same count + 2.
    outcome.steps = count + 2;
    outcome.title = simpleMenuTitle(texts);
    if (!session.startWord()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    auto doc = std::make_shared<WordDocument>();
    doc->setTextSource(&texts);
    writeSimpleMenuWord(SimpleMenuInput{data, texts, locale, today}, *doc, session);
    // The document is shared and moved, so the session holds it after this function returns.
    session.finishWordDocument(std::move(doc), outcome.title);
    return outcome;
}

} // namespace pavrel
