#pragma once
// The document primitives of the word processor, one call each, acting on the document that is
// being built. Alignment: 0 left, 1 centre, 2 right. Colours are 0x00BBGGRR values. Tables,
// columns and rows count from 1.

#include "output/word/worddocument.h"

#include <QString>
#include <optional>

namespace pavrel {

// How written text looks, built with designated initialisers:
// WordStyle{.face = kFont, .size = 13, .bold = true, .alignment = WordAlignCenter}.
// An attribute left unset keeps what the text already has.
struct WordStyle
{
    QString face = QStringLiteral("Times New Roman");
    double size = 12;
    std::optional<qint32> colour;
    bool bold = false;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    int alignment = WordAlignLeft;
};

// `style` with bold, italic, underline and strike-out all set from the StyleBit bits.
WordStyle withStyleBits(WordStyle style, int styleBits);

enum class WordInsert { After, Before };

// Page set-up of the requisition: selection font size 10; margins left 60, right 24, top 36,
// bottom 36 points. Starts `doc` over. Always true (kept for the callers' flow).
bool NewRequisitionDocument(WordDocument& doc);
// Page set-up of the menus: selection font size 12; margins left `menuLeftIndent`, right 18,
// top 24, bottom 24 points. Starts `doc` over.
bool NewMenuDocument(WordDocument& doc, int menuLeftIndent);

// InsertAfter (or InsertBefore) the text; the style's font and its paragraph alignment on it;
// collapsed to its end.
void WordWrite(WordDocument& doc, const QString& text, const WordStyle& style, WordInsert where = WordInsert::After);
// Tables.Add at the selection; returns Tables.Count, the new table's number.
int WordAddTable(WordDocument& doc, int rows, int columns);
// The style's font on the cell; cell text replaced; the cell selected, aligned, collapsed to its
// end.
void WordCellWrite(WordDocument& doc, int table, int column, int row, const QString& text, const WordStyle& style);
// Text appended to the cell; the whole cell then gets the style's font; selected, aligned,
// collapsed to its end.
void WordCellWriteStyled(WordDocument& doc, int table, int column, int row, const QString& text,
                         const WordStyle& style);
// Text appended to the cell in the style's font; earlier text of the cell keeps its own.
void WordCellAppendStyled(WordDocument& doc, int table, int column, int row, const QString& text,
                          const WordStyle& style);
// Rows.Item(row).Height (at least that high) and Columns.Item(column).Width, in points.
void WordSetRowHeight(WordDocument& doc, int table, int row, double height);
void WordSetColumnWidth(WordDocument& doc, int table, int column, double width);
// The insertion point after the last character (before the final paragraph mark).
void WordMoveToEnd(WordDocument& doc);
// The cell selected and a picture put into it (InlineShapes.AddPicture at the selection);
// the picture is embedded. False with a message when the file is not a readable picture.
bool wordCellPicture(WordDocument& doc, int table, int column, int row, const QString& path, QString* error = nullptr);

// Sheet start for a menu: while the insertion point is still on the last page, carriage returns
// (Times New Roman 10, centred, not bold) are written at the end. When more than `limit`
// returns were needed they are removed again and no page is added. Returns the number of
// returns that stayed (0 when removed).
int wordFillPage(WordDocument& doc, int limit = 64);

} // namespace pavrel
