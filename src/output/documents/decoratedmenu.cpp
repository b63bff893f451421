/*
 * Builds a decorated menu into a word-processor document from the catalogue's marked dishes, in a
 * plain or an illustrated layout. buildDecoratedMenu first refuses when there are too few types,
 * no marked dish, or (with warnings on) fewer than two columns, then asks an optional start
 * callback and hands over to MenuWriter. MenuWriter walks the used types in catalogue order and
 * writes a heading and a table of marked dishes for each, with header and footer once per menu or
 * once per type sheet. Progress advances one step per dish row and is taken back when a block is
 * rewritten on the next sheet.
 */
#include "output/documents/decoratedmenu.h"

#include "catalogue/catalogue.h"
#include "catalogue/photos.h"
#include "common/format.h"
#include "common/textsource.h"
#include "data/appdata.h"
#include "output/documents/simplemenu.h"
#include "output/word/worddocument.h"
#include "output/word/wordprimitives.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

constexpr int kLineApproval = 664;   // "УТВЕРЖДАЮ"
constexpr int kLineFewColumns = 665; // "Количество колонок в меню меньше двух"
constexpr int kLineNoDishes = 1438;  // "В меню нет отмеченных блюд"
constexpr int kLineFewTypes = 1439; // "Для меню с изображениями нужны хотя бы два типа блюд"
constexpr int kFillerLimit = 64;  // returns the page filler may type before it gives up
constexpr int kMinNameWidth = 20; // the narrowest column the settings allow

// Font slots of the document elements.
enum Slot : int {
    // Values are 1-based positions in cfg.FontSlots, and slot() subtracts one; 9 and 10 are not
    // used by this writer.
    SlotTitle = 1,
    SlotType = 2,
    SlotName = 3,
    SlotComposition = 4,
    SlotPortion = 5,
    SlotPrice = 6,
    SlotColumnTitles = 7,
    SlotEndText = 8,
    SlotEstName = 11,
    SlotSign = 12,
    SlotApproval = 13,
};

// Image appears only in a table with photos and Composition only in one without.
enum class Col { Image, Name, Composition, Portion, Price };

// One table column; width goes to WordSetColumnWidth unchanged.
struct Column
{
    Col kind;
    double width;
};

// Returns pointers into tip.Bludi in catalogue order, so dishCell can clear a lost photo on the
// catalogue's own dish.
QList<AListBl*> markedDishes(AListTip& tip)
{
    QList<AListBl*> out;
    for (AListBl& bl : tip.Bludi)
        if (bl.Blud_Isp)
            out << &bl;
    return out;
}

// Uses the same test as markedDishes without building a list; it counts progress steps and decides
// whether a type will produce a block.
int countMarked(const AListTip& tip)
{
    return int(std::count_if(tip.Bludi.begin(), tip.Bludi.end(), [](const AListBl& bl) { return bl.Blud_Isp; }));
}

// Sums the composition lines of all dishes, counting a dish without Kart as 0. dishTable compares
// this sum with the dish count to pick its layout.
int compositionLines(const QList<AListBl*>& dishes)
{
    int n = 0;
    for (const AListBl* bl : dishes)
        n += bl->Kart ? int(bl->Kart->size()) : 0;
    return n;
}

// Writes the whole menu in one pass through build(). The fields after m_stepSize are cursor and
// sheet state shared by startSheet, keepOnNewSheet and typeBlock across all types.
class MenuWriter
{
public:
    // steps is the number of marked dishes, and each dish row adds 100/steps; for example, 8
    // dishes give 12.5 per row. buildDecoratedMenu constructs the writer only when steps is above
    // zero.
    MenuWriter(WordDocument& doc, const MenuEnv& env, DecoratedMenuKind kind, int steps)
        : m_doc(doc), m_env(env), m_cfg(env.data.cfg), m_illustrated(kind == DecoratedMenuKind::Illustrated),
          m_stepSize(100.0 / steps)
    {
    }

    void build();

private:
    // n is a 1-based Slot value.
    const FontSlot& slot(int n) const { return m_cfg.FontSlots[size_t(n - 1)]; }
    // Returns one to six carriage returns: an indent of 0 gives one, values above 5 count as 5 and
    // give six, and negative values count as 0.
    QString spacer(int indent) const { return QString(1 + std::clamp(indent, 0, 5), QLatin1Char('\r')); }
    QString topSpacer() const { return spacer(m_cfg.MenuTopIndent); }
    QString bottomSpacer() const { return spacer(m_cfg.MenuBottomIndent); }
    QString shortDate(const QDate& date) const { return date.toString(m_env.shortDateFormat); }

    // Text at the end of the document in a slot's font and alignment.
    void write(const QString& text, int slotNumber)
    {
        // After the text is written, keepOnNewSheet checks that it did not slip back to the
        // previous sheet, and then the cursor goes to the end for the next write.
        const FontSlot& f = slot(slotNumber);
        WordWrite(m_doc, text,
                  withStyleBits({.face = f.Name, .size = double(f.Size), .colour = f.Color, .alignment = f.SlotAlign},
                                f.StyleBits));
        keepOnNewSheet();
        WordMoveToEnd(m_doc);
    }
    void startSheet();
    void keepOnNewSheet();
    void cell(int table, int column, int row, const QString& text, int slotNumber, int alignment)
    {
        // Unlike write, the caller supplies the alignment instead of taking it from the slot, and
        // no WordMoveToEnd follows.
        const FontSlot& f = slot(slotNumber);
        WordCellWriteStyled(
            m_doc, table, column, row, text,
            withStyleBits({.face = f.Name, .size = double(f.Size), .colour = f.Color, .alignment = alignment},
                          f.StyleBits));
    }

    void sheetHeader(bool withApproval);
    void approvalBlock();
    void sheetFooter(bool spacerAfterDates);
    void step()
    {
        // Called once per dish row.
        m_progress += m_stepSize;
        report();
    }
    void report() const
    {
        // report truncates the running total and clamps it to 0-100; the progress callback is
        // optional, and without one nothing is reported.
        if (m_env.progress)
            m_env.progress(std::clamp(int(m_progress), 0, 100));
    }

    // Writes one type; returns whether it produced anything.
    bool typeBlock(AListTip& tip, int pagesBefore, bool second);
    void dishTable(const QList<AListBl*>& dishes, bool photos);
    // The columns the settings switch on, left to right.
    QList<Column> tableColumns(bool photos, bool merged) const;
    QString columnTitle(Col kind) const;
    void columnTitles(int table, const QList<Column>& columns);
    // `appended` follows the name in the name cell; `composition` fills its own column.
    void dishCell(int table, int column, int row, Col kind, AListBl& bl, const QString& appended,
                  const QString& composition);
    QString portionText(const AListBl& bl) const;
    QString priceText(const AListBl& bl) const;
    QString joinedComposition(const QString& composition) const;
    bool hasPhoto(const AListBl& bl) const
    {
        return !bl.Foto.isEmpty() && QFileInfo(resolvePhoto(m_env.data, bl.Foto)).isFile();
    }

    WordDocument& m_doc;
    const MenuEnv& m_env;
    const Settings& m_cfg;
    const bool m_illustrated;
    const double m_stepSize;
    double m_progress = 0;
    // The document position just before the current type block, from which an overflowing block is
    // deleted.
    int m_blockStart = 0;
    int m_sheetStart = -1; // where the page filler began a sheet, until its first text is written
    // Holds information(3) as it stood when the filler began the sheet; keepOnNewSheet compares
    // pageOfPosition against it.
    int m_sheetPage = 0;
    int m_blocksOnSheet = 0; // type blocks begun on the current sheet
};

void MenuWriter::startSheet()
{
    // The new sheet's start is recorded only when the filler returns a positive result. Recording
    // it arms keepOnNewSheet for the next write and restarts the block count.
    if (wordFillPage(m_doc, kFillerLimit) > 0) {
        m_sheetStart = m_doc.selectionEnd();
        m_sheetPage = m_doc.information(3);
        m_blocksOnSheet = 0;
    }
}

// The filler stops once the empty paragraph at the end has moved to the next sheet; text in a
// smaller font can fit where that paragraph did not and slip back onto the sheet before, away
// from the table it heads. Returns before it push it over again.
void MenuWriter::keepOnNewSheet()
{
    // Returns at once when no sheet start is pending.
    if (m_sheetStart < 0)
        return;
    // Inserts at most three extra returns at the sheet start, and each one pushes the text after
    // it further down. m_sheetStart moves past each return so the next test looks at the text
    // itself. The marker is cleared afterwards whether or not the text moved, so only the first
    // write after a new sheet is checked.
    for (int i = 0; i < 3 && m_doc.pageOfPosition(m_sheetStart) < m_sheetPage; ++i) {
        m_doc.setSelection(m_sheetStart, m_sheetStart);
        WordWrite(
            m_doc, QStringLiteral("\r"),
            {.face = QStringLiteral("Times New Roman"), .size = 10, .italic = false, .alignment = WordAlignCenter});
        ++m_sheetStart;
    }
    m_sheetStart = -1;
}

void MenuWriter::sheetHeader(bool withApproval)
{
    // Writes the establishment name, the optional approval block and the menu title, each gated by
    // its own setting. The second pass of typeBlock repeats the name and title but not the
    // approval block.
    if (m_cfg.MenuEstNameOn)
        write(m_cfg.EstName + topSpacer(), SlotEstName);
    if (withApproval && m_cfg.MenuApprovalOn)
        approvalBlock();
    if (m_cfg.MenuTitleOn)
        write(m_cfg.HeadMenu + topSpacer(), SlotTitle);
}

void MenuWriter::approvalBlock()
{
    // Builds a four-row, two-column table. The approval text goes in the left column, or in the
    // right one when the approval slot is right-aligned. Text inside the cell is always
    // left-aligned, and the first row's font size is two above the slot's.
    const FontSlot& f = slot(SlotApproval);
    m_sheetStart = -1; // a table row never fits where a return did not
    const int table = WordAddTable(m_doc, 4, 2);
    WordSetColumnWidth(m_doc, table, 1, 300);
    for (int row = 1; row <= 4; ++row) {
        // The last row, holding the signature line and date, is 30 high; the others are 20.
        WordSetRowHeight(m_doc, table, row, row == 4 ? 30 : 20);
        m_doc.setRowVerticalAlignment(table, row, WordCellCenter);
    }
    const int column = f.SlotAlign == WordAlignRight ? 2 : 1;
    const QString lines[4] = {m_env.texts.UiText(kLineApproval), m_cfg.SignPost1 + QLatin1Char(' ') + m_cfg.EstName,
                              m_cfg.SignName1, QStringLiteral("______________ ") + shortDate(m_env.today)};
    for (int row = 1; row <= 4; ++row)
        WordCellWriteStyled(m_doc, table, column, row, lines[row - 1],
                            withStyleBits({.face = f.Name,
                                           .size = double(row == 1 ? f.Size + 2 : f.Size),
                                           .colour = f.Color,
                                           .alignment = WordAlignLeft},
                                          f.StyleBits));
    WordMoveToEnd(m_doc);
}

void MenuWriter::sheetFooter(bool spacerAfterDates)
{
    // spacerAfterDates is false only for the footer that closes a flowing menu, so the document
    // does not end with blank lines.
    if (m_cfg.MenuEndTextOn)
        write(m_cfg.MenuEndText + bottomSpacer(), SlotEndText);
    if (m_cfg.MenuHeadSignOn)
        write(m_cfg.SignPost1 + QStringLiteral("______________") + m_cfg.SignName1 + bottomSpacer(), SlotSign);
    if (m_cfg.MenuDatesOn) {
        // MenuDateFrom and MenuDateTo are stored as real date-times and are converted to dates
        // before the short date format is applied.
        const QString dates = shortDate(fromDateTimeReal(m_cfg.MenuDateFrom).date()) + QStringLiteral(" - ") +
                              shortDate(fromDateTimeReal(m_cfg.MenuDateTo).date());
        write(dates + (spacerAfterDates ? bottomSpacer() : QString()), SlotSign);
    }
}

QString MenuWriter::portionText(const AListBl& bl) const
{
    // Returns empty for a zero, negative or NaN portion, since the form !(x > 0) also rejects NaN.
    // Otherwise it gives the locale text of the number, a blank, and Naim_ED.
    if (!(bl.Porciy > 0))
        return QString();
    return floatToLocaleText(bl.Porciy, m_env.locale) + QLatin1Char(' ') + bl.Naim_ED;
}

QString MenuWriter::priceText(const AListBl& bl) const
{
    // Every menu prints a price as the rounding mode in use shows money.
    QString text = menuPriceText(bl.Cena, m_cfg, m_env.locale);
    if (m_cfg.MenuCurrencyOn)
        text += QLatin1Char(' ') + m_cfg.MenuCurrency;
    // The second currency goes on a new line of the cell: the price times MenuCurrency2Rate,
    // formatted by FormatMoney, passed through CommaToDot, and followed by the currency's name.
    if (m_cfg.MenuCurrency2On)
        text += QLatin1Char('\r') + CommaToDot(FormatMoney(bl.Cena * m_cfg.MenuCurrency2Rate, 1, m_env.locale)) +
                QLatin1Char(' ') + m_cfg.MenuCurrency2;
    return text;
}

// The composition as it follows the dish name in the name cell.
QString MenuWriter::joinedComposition(const QString& composition) const
{
    QString text = composition;
    // With brackets, the first letter is capitalized inside them; without brackets, the
    // composition is used as given.
    if (m_cfg.MenuCompositionBrackets)
        text = QLatin1Char('(') + CapitalizeFirst(composition) + QLatin1Char(')');
    // Without a line break a blank keeps the name and the composition apart.
    return (m_cfg.MenuCompositionNewLine ? QStringLiteral("\r") : QStringLiteral(" ")) + text;
}

void MenuWriter::dishTable(const QList<AListBl*>& dishes, bool photos)
{
    const int d = int(dishes.size());
    const int c = compositionLines(dishes);
    // merged means the composition gets no column of its own. For example, 3 dishes with 5
    // composition lines merge only when MenuJoinComposition is on, 4 dishes with 4 lines always
    // merge, and 5 dishes with 2 lines never do.
    const bool merged = (d <= c && m_cfg.MenuJoinComposition) || d == c;

    const QList<Column> columns = tableColumns(photos, merged);
    // Decides whether the composition follows the name in the name cell. With photos this follows
    // MenuJoinComposition unless the dish and line counts are equal. Without photos it needs a
    // merge, the setting, and more lines than dishes; for example, 3 dishes with 5 lines and the
    // setting on append.
    const bool appendComposition =
        photos ? m_cfg.MenuJoinComposition && d != c : merged && m_cfg.MenuJoinComposition && d < c;
    // A value of 0 leaves the rows sized to their text.
    const int fixedHeight = m_cfg.MenuFixedRowHeight ? m_cfg.MenuRowHeight : 0;
    if (columns.isEmpty())
        return; // every column switched off and warnings off: the title alone

    const int table = WordAddTable(m_doc, 1, int(columns.size()));
    m_doc.setTableBorders(table, m_cfg.MenuBorders);
    // A MenuVertAlign of 2 is mapped to WordCellBottom; any other value is passed on as it is.
    m_doc.setRowVerticalAlignment(table, 1, m_cfg.MenuVertAlign == 2 ? int(WordCellBottom) : int(m_cfg.MenuVertAlign));

    int row = 1;
    bool firstRow = true;
    // With titles, row 1 holds them and the first dish goes into a new row; without titles, the
    // first dish fills row 1.
    if (m_cfg.MenuColumnTitlesOn) {
        columnTitles(table, columns);
        WordSetRowHeight(m_doc, table, 1, m_cfg.MenuTitleRowHeight);
        firstRow = false;
    }
    for (int i = 0; i < columns.size(); ++i)
        WordSetColumnWidth(m_doc, table, i + 1, columns[i].width);

    for (AListBl* bl : dishes) {
        if (!firstRow) {
            // A row is added at the selection when possible, otherwise at the table's end; row
            // tracks the new row's number in either case.
            if (!m_doc.addRowAtSelection())
                m_doc.addRow(table);
            ++row;
        }
        firstRow = false;
        // A photo's row is as tall as the picture; a row without one as tall as its text (an
        // appended row takes the height of the row before it, so it is set either way).
        if (photos)
            WordSetRowHeight(m_doc, table, row, hasPhoto(*bl) ? m_cfg.MenuImageSize : 0);
        else if (fixedHeight > 0)
            WordSetRowHeight(m_doc, table, row, fixedHeight);
        // The same text can go to the Composition column or into the name cell, but never to both.
        // A table with photos has no Composition column, and appending without photos requires a
        // merge, which drops that column.
        const QString composition = menuCompositionText(*bl);
        for (int i = 0; i < columns.size(); ++i)
            dishCell(table, i + 1, row, columns[i].kind, *bl, appendComposition ? composition : QString(), composition);
        step();
    }
}

QList<Column> MenuWriter::tableColumns(bool photos, bool merged) const
{
    // With photos, the image goes first or last according to MenuImagesLeft, and there is no
    // composition column. Otherwise the order is name, composition, portion, price, each included
    // only if its flag is set.
    QList<Column> columns;
    if (photos) {
        const MenuColumns w = illustratedColumns(m_env.data);
        const Column image{Col::Image, double(m_cfg.MenuImageSize)};
        if (m_cfg.MenuImagesLeft)
            columns << image;
        if (w.name)
            columns << Column{Col::Name, double(w.widthName)};
        if (w.portion)
            columns << Column{Col::Portion, double(w.widthPortion)};
        if (w.price)
            columns << Column{Col::Price, double(w.widthPrice)};
        if (!m_cfg.MenuImagesLeft)
            columns << image;
        return columns;
    }
    const MenuColumns w = colourfulColumns(m_env.data, merged);
    if (w.name)
        columns << Column{Col::Name, double(w.widthName)};
    if (w.composition)
        columns << Column{Col::Composition, double(w.widthComposition)};
    if (w.portion)
        columns << Column{Col::Portion, double(w.widthPortion)};
    if (w.price)
        columns << Column{Col::Price, double(w.widthPrice)};
    return columns;
}

QString MenuWriter::columnTitle(Col kind) const
{
    // Column headers come from the settings, not from the language table.
    switch (kind) {
    case Col::Image:
        return m_cfg.HeadImage;
    case Col::Name:
        return m_cfg.HeadName;
    case Col::Composition:
        return m_cfg.HeadComposition;
    case Col::Portion:
        return m_cfg.HeadYield;
    case Col::Price:
        return m_cfg.HeadPrice;
    }
    return {};
}

void MenuWriter::columnTitles(int table, const QList<Column>& columns)
{
    // All titles sit in row 1 and share the column-titles slot and its alignment.
    const FontSlot& f = slot(SlotColumnTitles);
    for (int i = 0; i < columns.size(); ++i)
        cell(table, i + 1, 1, columnTitle(columns[i].kind), SlotColumnTitles, f.SlotAlign);
}

// One cell of a dish's row; a photo that is gone is forgotten by the catalogue.
void MenuWriter::dishCell(int table, int column, int row, Col kind, AListBl& bl, const QString& appended,
                          const QString& composition)
{
    switch (kind) {
    case Col::Image:
        // A dish with no photo in a table with photos leaves its image cell empty.
        if (!bl.Foto.isEmpty()) {
            const QString path = resolvePhoto(m_env.data, bl.Foto);
            if (QFileInfo(path).isFile())
                wordCellPicture(m_doc, table, column, row, path);
            else
                bl.Foto.clear(); // the catalogue forgets a lost photo
        }
        break;
    case Col::Name: {
        // The appended composition takes the composition font but the name's alignment, so both
        // parts of the cell line up.
        const int align = slot(SlotName).SlotAlign;
        cell(table, column, row, bl.Naim_Bl, SlotName, align);
        if (!appended.isEmpty()) {
            const FontSlot& f = slot(SlotComposition);
            WordCellAppendStyled(
                m_doc, table, column, row, joinedComposition(appended),
                withStyleBits({.face = f.Name, .size = double(f.Size), .colour = f.Color, .alignment = align},
                              f.StyleBits));
        }
        break;
    }
    case Col::Composition:
        // Capitalizes the first letter here, as the bracketed form does in the name cell.
        cell(table, column, row, CapitalizeFirst(composition), SlotComposition, slot(SlotComposition).SlotAlign);
        break;
    case Col::Portion:
        cell(table, column, row, portionText(bl), SlotPortion, slot(SlotPortion).SlotAlign);
        break;
    case Col::Price:
        cell(table, column, row, priceText(bl), SlotPrice, slot(SlotPrice).SlotAlign);
        break;
    }
}

// Writes one type: its heading, dish table and closing return, plus a header and footer per type
// in sheet mode. In flowing mode, a block that pushes information(4) past pagesBefore without
// heading its sheet is deleted. The sheet is then closed with a footer and the block is written
// again as the second pass on a new sheet. The second pass never moves itself, so the recursion
// goes only one level deep.
bool MenuWriter::typeBlock(AListTip& tip, int pagesBefore, bool second)
{
    // Only the first pass records the block start, one before the end position, so the later
    // deleteRange removes this block and nothing written before it.
    if (!second)
        m_blockStart = m_doc.endPosition() - 1;
    else {
        startSheet();
        if (m_cfg.MenuEstNameOn)
            write(m_cfg.EstName + topSpacer(), SlotEstName);
        if (m_cfg.MenuTitleOn)
            write(m_cfg.HeadMenu + topSpacer(), SlotTitle);
    }
    const QList<AListBl*> dishes = markedDishes(tip);
    // A type with no marked dish returns before writing anything of its own.
    if (dishes.isEmpty())
        return false;
    if (m_cfg.MenuTypePerPage)
        sheetHeader(true);
    write(tip.Naim_Tip + topSpacer(), SlotType);

    bool photos = false;
    // Photos are used only for the illustrated kind when at least one marked dish names a photo;
    // otherwise the type gets the plain table with its composition column.
    if (m_illustrated)
        for (const AListBl* bl : dishes)
            photos = photos || !bl->Foto.isEmpty();
    dishTable(dishes, photos);

    WordMoveToEnd(m_doc);
    write(QStringLiteral("\r"), SlotSign);
    if (m_cfg.MenuTypePerPage)
        sheetFooter(true);

    // A block that heads its sheet stays: moving it would leave a sheet of header and footer.
    const bool headsSheet = m_blocksOnSheet == 0;
    ++m_blocksOnSheet;
    // Sheet mode, the second pass and a block heading its sheet are all excluded from moving.
    if (!m_cfg.MenuTypePerPage && !second && !headsSheet && m_doc.information(4) > pagesBefore) {
        // The block did not fit the sheet: close the sheet and write the block again on the next.
        m_doc.deleteRange(m_blockStart, m_doc.endPosition());
        WordMoveToEnd(m_doc);
        // Takes back the progress for the deleted rows, because the second pass steps through the
        // same dishes again; for example, 4 dishes at 12.5 each remove 50.
        m_progress -= m_stepSize * dishes.size();
        report();
        // Closes the old sheet with an empty paragraph in the establishment-name font and then the
        // footer, before the block moves on.
        write(QStringLiteral("\r"), SlotEstName);
        sheetFooter(true);
        m_blocksOnSheet = 0;
        typeBlock(tip, m_doc.information(4), true);
    }
    return true;
}

// Starts the document with the left indent, then writes one block per used type in catalogue
// order. The type list is taken for editing because dishCell may clear a lost photo.
void MenuWriter::build()
{
    NewMenuDocument(m_doc, m_cfg.MenuLeftIndent);
    report();
    QList<AListTip>& tips = m_env.data.catalogue.editTipList();
    // In flowing mode the header with its approval block comes once at the top and the footer once
    // at the end; in sheet mode each type writes its own.
    if (!m_cfg.MenuTypePerPage)
        sheetHeader(true);
    // Sheet mode starts a sheet only before a type that still has something to show, so the
    // menu never ends with a blank sheet.
    auto producesBlock = [](const AListTip& tip) { return tip.Tip_Isp && countMarked(tip) > 0; };
    for (qsizetype i = 0; i < tips.size(); ++i) {
        AListTip& tip = tips[i];
        if (!tip.Tip_Isp)
            continue;
        const bool wrote = typeBlock(tip, m_doc.information(4), false);
        // For example, with types A, B and C used and C having no marked dish, a sheet is started
        // after A only.
        if (m_cfg.MenuTypePerPage && wrote && std::any_of(tips.begin() + i + 1, tips.end(), producesBlock))
            startSheet();
    }
    if (!m_cfg.MenuTypePerPage)
        sheetFooter(false);
}

// Halves by integer division, so an odd width loses one; for example, 15 gives 7 to each of the
// two columns that receive it.
int halfOf(int width)
{
    return width / 2;
}

} // namespace

// Computes widths for the plain table. Name and composition hand a hidden width to each other, and
// a hidden portion or price gives half to name and half to composition. For example, name 60,
// composition 40, portion 15 and a hidden price of 20 give name 70 and composition 50.
MenuColumns colourfulColumns(const AppData& data, bool merged)
{
    const Settings& cfg = data.cfg;
    MenuColumns m;
    m.name = cfg.MenuShowName;
    m.composition = cfg.MenuShowComposition;
    m.portion = cfg.MenuShowPortion;
    m.price = cfg.MenuShowPrice;
    m.widthName = cfg.MenuColWidthName;
    m.widthComposition = cfg.MenuColWidthComposition;
    m.widthPortion = cfg.MenuColWidthPortion;
    m.widthPrice = cfg.MenuColWidthPrice;
    if (!m.name)
        m.widthComposition += m.widthName;
    if (!m.composition)
        m.widthName += m.widthComposition;
    if (!m.portion) {
        m.widthName += halfOf(m.widthPortion);
        m.widthComposition += halfOf(m.widthPortion);
    }
    if (!m.price) {
        m.widthName += halfOf(m.widthPrice);
        m.widthComposition += halfOf(m.widthPrice);
    }
    // A merged table drops the composition column and gives the name the sum of both configured
    // widths, replacing any shares it took from a hidden portion or price.
    if (merged && m.composition) {
        m.composition = false;
        m.widthName = cfg.MenuColWidthName + cfg.MenuColWidthComposition;
    }
    return m;
}

// Computes widths beside the picture. The name takes the configured name and composition widths
// less the picture size, for example 60 + 40 - 30 = 70. A hidden column's width is split in halves
// between the other two text columns.
MenuColumns illustratedColumns(const AppData& data)
{
    const Settings& cfg = data.cfg;
    MenuColumns m;
    m.name = cfg.MenuShowName;
    m.composition = false;
    m.portion = cfg.MenuShowPortion;
    m.price = cfg.MenuShowPrice;
    m.widthName = cfg.MenuColWidthName + cfg.MenuColWidthComposition - cfg.MenuImageSize;
    m.widthComposition = 0;
    m.widthPortion = cfg.MenuColWidthPortion;
    m.widthPrice = cfg.MenuColWidthPrice;
    if (!m.name) {
        m.widthPortion += halfOf(m.widthName);
        m.widthPrice += halfOf(m.widthName);
    }
    if (!m.portion) {
        m.widthName += halfOf(m.widthPortion);
        m.widthPrice += halfOf(m.widthPortion);
    }
    if (!m.price) {
        m.widthName += halfOf(m.widthPrice);
        m.widthPortion += halfOf(m.widthPrice);
    }
    // A large picture size must not squeeze the names into a sliver.
    m.widthName = std::max(m.widthName, kMinNameWidth);
    return m;
}

// Runs its checks in order, and the first that fails sets the refusal: too few types, no marked
// dish in a used type, then too few columns with warnings on. Last comes the start callback, which
// may decline, and then the result carries no message. The document is touched only after every
// check passes.
MenuBuildResult buildDecoratedMenu(WordDocument& doc, DecoratedMenuKind kind, const MenuEnv& env)
{
    const AppData& data = env.data;
    const Settings& cfg = data.cfg;
    MenuBuildResult result;
    const bool illustrated = kind == DecoratedMenuKind::Illustrated;
    // Counts all types, used or not. The illustrated menu needs at least two and the plain one at
    // least one; an empty list makes the plain menu report no marked dishes.
    if (data.catalogue.tipList().size() < (illustrated ? 2 : 1)) {
        result.refusal = illustrated ? MenuRefusal::TooFewTypes : MenuRefusal::NoMarkedDishes;
        result.reason = env.texts.UiText(illustrated ? kLineFewTypes : kLineNoDishes);
        return result;
    }
    int dishes = 0;
    for (const AListTip& tip : data.catalogue.tipList())
        if (tip.Tip_Isp)
            dishes += countMarked(tip);
    if (dishes == 0) {
        result.refusal = MenuRefusal::NoMarkedDishes;
        result.reason = env.texts.UiText(kLineNoDishes);
        return result;
    }
    // The illustrated menu never has a composition column of its own.
    const int columns = int(cfg.MenuShowName) + int(cfg.MenuShowComposition && !illustrated) +
                        int(cfg.MenuShowPortion) + int(cfg.MenuShowPrice);
    // With warnings off, the column count is not enforced.
    if (columns < 2 && cfg.ShowWarnings) {
        result.refusal = MenuRefusal::TooFewColumns;
        result.reason = env.texts.UiText(kLineFewColumns);
        return result;
    }
    // The start callback is optional; when it is set and returns false, nothing is written.
    if (env.start && !env.start()) {
        result.refusal = MenuRefusal::NotStarted;
        return result;
    }
    // The dish count, taken over used types only, sets the size of each progress step.
    MenuWriter(doc, env, kind, dishes).build();
    result.produced = true;
    return result;
}

} // namespace pavrel
