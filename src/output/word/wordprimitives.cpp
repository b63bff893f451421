/*
 * Wraps WordDocument calls that turn a WordStyle into a WordFontChange and write through the
 * document's selection. Each write inserts or places text, applies the style's font and alignment
 * to it, then collapses the selection so the next write starts after it. The cell writers first
 * ask cellRange whether the cell exists, and they return silently when it does not. wordFillPage
 * builds on WordWrite and WordMoveToEnd to pad the last page with carriage returns.
 */
#include "output/word/wordprimitives.h"

#include "settings/fonts.h"

namespace pavrel {

namespace {

int fontSwitch(const std::optional<bool>& on)
{
    // Maps a tri-state attribute to the integer form WordFontChange uses: unset gives -1, false
    // gives 0 and true gives 1.
    return on ? (*on ? 1 : 0) : -1;
}

// The font change a style makes; refers to the style's face, so the style must outlive it.
WordFontChange fontChange(const WordStyle& style)
{
    WordFontChange f;
    f.name = &style.face;
    f.size = style.size;
    // Bold is always 0 or 1, so unlike italic, underline and strike-out it always overrides the
    // weight the text already has.
    f.bold = style.bold ? 1 : 0;
    f.italic = fontSwitch(style.italic);
    f.underline = fontSwitch(style.underline);
    f.strikeOut = fontSwitch(style.strikeOut);
    if (style.colour) {
        f.setColour = true;
        f.colour = *style.colour;
    }
    return f;
}

} // namespace

WordStyle withStyleBits(WordStyle style, int styleBits)
{
    style.bold = styleBits & StyleBold;
    style.italic = bool(styleBits & StyleItalic);
    style.underline = bool(styleBits & StyleUnderline);
    style.strikeOut = bool(styleBits & StyleStrikeOut);
    return style;
}

bool NewRequisitionDocument(WordDocument& doc)
{
    doc.clear();
    WordFontChange f;
    f.size = 10;
    doc.setSelectionFont(f);
    doc.setMargins(60, 24, 36, 36);
    return true;
}

bool NewMenuDocument(WordDocument& doc, int menuLeftIndent)
{
    doc.clear();
    WordFontChange f;
    f.size = 12;
    doc.setSelectionFont(f);
    doc.setMargins(menuLeftIndent, 18, 24, 24);
    return true;
}

void WordWrite(WordDocument& doc, const QString& text, const WordStyle& style, WordInsert where)
{
    if (where == WordInsert::After)
        doc.insertAfter(text);
    else
        doc.insertBefore(text);
    // The font and alignment go on the selection that the insertion left. Collapsing afterwards
    // keeps the next WordWrite from reformatting this text.
    doc.setSelectionFont(fontChange(style));
    doc.setSelectionAlignment(style.alignment);
    doc.collapse(0);
}

int WordAddTable(WordDocument& doc, int rows, int columns)
{
    doc.addTable(rows, columns);
    return doc.tableCount();
}

void WordCellWrite(WordDocument& doc, int table, int column, int row, const QString& text, const WordStyle& style)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return;
    // The font goes on the cell's old range before the text is replaced. setCellText rebuilds the
    // cell from its last paragraph's mark format and then inserts the new text.
    doc.applyFont(start, end, fontChange(style));
    doc.setCellText(table, column, row, text);
    doc.selectCell(table, column, row);
    doc.setSelectionAlignment(style.alignment);
    doc.collapse(0);
}

void WordCellWriteStyled(WordDocument& doc, int table, int column, int row, const QString& text, const WordStyle& style)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return;
    doc.cellInsertAfter(table, column, row, text);
    // The range is fetched again because the insertion lengthened the cell; the earlier end would
    // leave the new text outside the font change.
    doc.cellRange(table, column, row, &start, &end);
    doc.applyFont(start, end, fontChange(style));
    doc.selectCell(table, column, row);
    doc.setSelectionAlignment(style.alignment);
    doc.collapse(0);
}

void WordCellAppendStyled(WordDocument& doc, int table, int column, int row, const QString& text,
                          const WordStyle& style)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return;
    // The appended text itself is formatted, not the first match of a search for it: the cell
    // may already hold the same words in another font.
    int from = 0, to = 0;
    doc.cellInsertAfter(table, column, row, text, &from, &to);
    doc.setSelection(from, to);
    doc.setSelectionFont(fontChange(style));
    doc.setSelectionAlignment(style.alignment);
    doc.collapse(0);
}

void WordSetRowHeight(WordDocument& doc, int table, int row, double height)
{
    doc.setRowHeight(table, row, height);
}

void WordSetColumnWidth(WordDocument& doc, int table, int column, double width)
{
    doc.setColumnWidth(table, column, width);
}

void WordMoveToEnd(WordDocument& doc)
{
    doc.moveToEnd();
}

bool wordCellPicture(WordDocument& doc, int table, int column, int row, const QString& path, QString* error)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return false;
    doc.selectCell(table, column, row);
    return doc.addPicture(path, error);
}

int wordFillPage(WordDocument& doc, int limit)
{
    // This value is read once, before any return is written. The loop stops as soon as
    // information(3) differs from it.
    const int pages = doc.information(4);
    WordMoveToEnd(doc);
    const int from = doc.selectionEnd();
    int returns = 0;
    while (doc.information(3) == pages) {
        WordWrite(
            doc, QStringLiteral("\r"),
            {.face = QStringLiteral("Times New Roman"), .size = 10, .italic = false, .alignment = WordAlignCenter});
        WordMoveToEnd(doc);
        ++returns;
        // With limit 64, the loop stops after at most 66 returns. Any count above the limit, such
        // as 65 or 66, is deleted below and 0 is returned. If 40 returns reach the next page, they
        // stay and 40 is returned.
        if (returns > limit + 1)
            break;
    }
    if (returns > limit) {
        doc.deleteRange(from, doc.selectionEnd());
        WordMoveToEnd(doc);
        return 0;
    }
    return returns;
}

} // namespace pavrel
