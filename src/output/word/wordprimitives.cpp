#include "output/word/wordprimitives.h"

namespace pavrel {

namespace {

WordFontChange styledFont(const QString& fontName, double size, qint32 colour, quint8 styleBits)
{
    WordFontChange f;
    f.name = &fontName;
    f.size = size;
    f.bold = (styleBits & 1) ? 1 : 0;
    f.italic = (styleBits & 2) ? 1 : 0;
    f.underline = (styleBits & 4) ? 1 : 0;
    f.strikeOut = (styleBits & 8) ? 1 : 0;
    f.setColour = true;
    f.colour = colour;
    return f;
}

} // namespace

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

void WordWrite(WordDocument& doc, const QString& text, const QString& fontName, double size, int alignment, bool bold,
               bool italic, bool after)
{
    if (after)
        doc.insertAfter(text);
    else
        doc.insertBefore(text);
    WordFontChange f;
    f.name = &fontName;
    f.size = size;
    f.bold = bold ? 1 : 0;
    f.italic = italic ? 1 : 0;
    doc.setSelectionFont(f);
    doc.setSelectionAlignment(alignment);
    doc.collapse(0);
}

void WordWriteStyled(WordDocument& doc, const QString& text, const QString& fontName, double size, int alignment,
                     qint32 colour, quint8 styleBits)
{
    doc.insertAfter(text);
    doc.setSelectionFont(styledFont(fontName, size, colour, styleBits));
    doc.setSelectionAlignment(alignment);
    doc.collapse(0);
}

int WordAddTable(WordDocument& doc, int rows, int columns)
{
    doc.addTable(rows, columns);
    return doc.tableCount();
}

void WordCellWrite(WordDocument& doc, int table, int column, int row, double size, int alignment, bool bold,
                   const QString& fontName, const QString& text)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return;
    WordFontChange f;
    f.size = size;
    f.name = &fontName;
    f.bold = bold ? 1 : 0;
    doc.applyFont(start, end, f);
    doc.setCellText(table, column, row, text);
    doc.selectCell(table, column, row);
    doc.setSelectionAlignment(alignment);
    doc.collapse(0);
}

void WordCellWriteStyled(WordDocument& doc, int table, int column, int row, const QString& text,
                         const QString& fontName, double size, int alignment, qint32 colour, quint8 styleBits)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return;
    doc.cellInsertAfter(table, column, row, text);
    doc.cellRange(table, column, row, &start, &end);
    doc.applyFont(start, end, styledFont(fontName, size, colour, styleBits));
    doc.selectCell(table, column, row);
    doc.setSelectionAlignment(alignment);
    doc.collapse(0);
}

void WordCellAppendStyled(WordDocument& doc, int table, int column, int row, const QString& text,
                          const QString& fontName, double size, int alignment, qint32 colour, quint8 styleBits)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return;
    // The appended text itself is formatted, not the first match of a search for it: the cell
    // may already hold the same words in another font.
    int from = 0, to = 0;
    doc.cellInsertAfter(table, column, row, text, &from, &to);
    doc.setSelection(from, to);
    doc.setSelectionFont(styledFont(fontName, size, colour, styleBits));
    doc.setSelectionAlignment(alignment);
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

bool WordCellPicture(WordDocument& doc, int table, int column, int row, const QString& path, QString* error)
{
    int start = 0, end = 0;
    if (!doc.cellRange(table, column, row, &start, &end))
        return false;
    doc.selectCell(table, column, row);
    return doc.addPicture(path, error);
}

int WordFillPage(WordDocument& doc, int limit)
{
    const QString font = QStringLiteral("Times New Roman");
    const int pages = doc.information(4);
    WordMoveToEnd(doc);
    const int from = doc.selectionEnd();
    int returns = 0;
    while (doc.information(3) == pages) {
        WordWrite(doc, QStringLiteral("\r"), font, 10, WordAlignCenter, false, false, true);
        WordMoveToEnd(doc);
        ++returns;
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
