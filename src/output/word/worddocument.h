#pragma once
// The word-processor engine: a document of paragraphs and tables with a selection, laid out in
// A4 pages with real fonts, written out as DOCX and painted page by page.
//
// Positions count characters the way the word processor's automation does: every paragraph
// is its text followed by one paragraph mark; a table is its cells (each the paragraphs inside
// it) with one end-of-row mark after every row. Tables, rows and columns are numbered from 1.
// A call that names a table, row or column that does not exist changes nothing and records the
// first such fault in error(); the document stays usable.

#include "output/officedocument.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace pavrel {

class TextSource;

// Character formatting. The colour is the word processor's colour value 0x00BBGGRR;
// kWordColourAuto (or any negative value) means the automatic colour (black).
struct WordCharFormat
{
    QString name = QStringLiteral("Times New Roman");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    qint32 colour = -16777216;

    bool operator==(const WordCharFormat&) const = default;
};
inline constexpr qint32 kWordColourAuto = -16777216;

// Paragraph alignment numbers of the word processor.
enum WordAlignment : int { WordAlignLeft = 0, WordAlignCenter = 1, WordAlignRight = 2 };
// Cell vertical alignment: 0 top, 1 centre, 2 or 3 bottom.
enum WordVerticalAlignment : int { WordCellTop = 0, WordCellCenter = 1, WordCellBottom = 3 };

// Which attributes a font assignment changes; unset members are left as they are.
struct WordFontChange
{
    const QString* name = nullptr;
    double size = -1; // < 0: unchanged
    int bold = -1;    // -1 unchanged, 0 off, 1 on
    int italic = -1;
    int underline = -1;
    int strikeOut = -1;
    bool setColour = false;
    qint32 colour = kWordColourAuto;
};

namespace word_detail {
struct Para;
struct Table;
struct Block;
struct Picture;
struct Layout;
struct Loc;
} // namespace word_detail

class WordDocument final : public OfficeDocument
{
public:
    WordDocument();
    ~WordDocument() override;
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // Texts for messages (save and picture faults); without them the Russian texts are used.
    void setTextSource(const TextSource* texts) { m_texts = texts; }

    // Starts over with one empty paragraph in the default font (Times New Roman 12),
    // margins of 90/90/72/72 points (left, right, top, bottom) and no recorded fault.
    void clear();

    // First fault recorded by a call with a wrong table, row or column; empty when none.
    const QString& error() const { return m_error; }

    // --- page set-up (points) ---
    void setMargins(double left, double right, double top, double bottom);
    QMarginsF margins() const { return m_margins; }
    static QSizeF a4Points();

    // --- whole document ---
    // ActiveDocument.Range.End: one past the final paragraph mark.
    int endPosition() const;
    // The text of [start, end): paragraph marks as '\r', end-of-cell marks as "\r\a", end-of-row
    // marks as '\a', pictures as U+FFFC.
    QString text(int start, int end) const;
    QString text() const { return text(0, endPosition()); }
    // Range(start, end).Delete. Tables the range reaches into are removed whole.
    void deleteRange(int start, int end);
    // Range(start, end).Font: the characters of [start, end) (paragraph marks included).
    void applyFont(int start, int end, const WordFontChange& change);
    // Range(start, end).ParagraphFormat.Alignment.
    void applyAlignment(int start, int end, int alignment);
    // Character format at a position (the mark's for a paragraph end).
    WordCharFormat formatAt(int position) const;
    // Alignment of the paragraph holding a position.
    int alignmentAt(int position) const;

    // --- the selection ---
    int selectionStart() const { return m_selStart; }
    int selectionEnd() const { return m_selEnd; }
    void setSelectionStart(int position); // Selection.Start = position (End follows when below)
    void setSelectionEnd(int position);   // Selection.End = position (Start follows when above)
    void setSelection(int start, int end);
    // Selection.InsertAfter / InsertBefore: the selection grows to include the text. A carriage
    // return ("\r", "\n" or "\r\n") ends a paragraph; "\v" is a line break inside it.
    void insertAfter(const QString& text);
    void insertBefore(const QString& text);
    // Selection.Collapse(direction): 0 to the end, 1 to the start.
    void collapse(int direction = 0);
    // Selection.Font and Selection.ParagraphFormat.Alignment. On a collapsed selection in an
    // empty paragraph the font goes to its paragraph mark, the format of what is typed next.
    void setSelectionFont(const WordFontChange& change);
    void setSelectionAlignment(int alignment);
    // Selection.Find.Text = text, Execute: searches the selection (or, when it is collapsed,
    // from the insertion point to the end), letter case ignored; selects the first match.
    bool find(const QString& text);
    // ActiveDocument.Range.Select; Selection.Start = Selection.End: the insertion point before
    // the final paragraph mark.
    void moveToEnd();

    // --- page queries ---
    // Selection.Information(3): page (from 1) of the selection's end.
    // Selection.Information(4): number of pages.
    int information(int type) const;
    int pageOfPosition(int position) const;

    // --- tables ---
    // Tables.Add(Selection.Range, rows, columns): the table takes the place of the selection,
    // which moves into its first cell. Columns share the text width; borders are on.
    // Returns Tables.Count. Nested tables are refused (0, fault recorded).
    int addTable(int rows, int columns);
    int tableCount() const;
    int rowCount(int table) const;
    int columnCount(int table) const;
    // Table.Borders.Enable and line weight (points).
    void setTableBorders(int table, bool enable);
    void setTableBorderWidth(int table, double points);
    bool tableBorders(int table) const;
    // Columns.Item(column).Width.
    void setColumnWidth(int table, int column, double points);
    double columnWidth(int table, int column) const;
    // Rows.Item(row).Height: at least that high (0 = as high as the text).
    void setRowHeight(int table, int row, double points);
    double rowHeight(int table, int row) const;
    // Rows.Item(row).Cells.VerticalAlignment.
    void setRowVerticalAlignment(int table, int row, int alignment);
    int cellVerticalAlignment(int table, int column, int row) const;
    // Selection.Rows.Add: a row like the last one is appended to the table holding the
    // selection. Returns false when the selection is not in a table.
    bool addRowAtSelection();
    // Rows.Add on a table by number.
    void addRow(int table);
    // Rows.Item(row).Delete; a table left without rows is removed.
    void deleteRow(int table, int row);
    // Cell(row1, column1).Merge(Cell(row2, column2)): the rectangle becomes one cell holding the
    // texts of the merged cells; writing to any of its cells writes to the merged one.
    void mergeCells(int table, int row1, int column1, int row2, int column2);
    // Horizontal span and vertical merge state (0 none, 1 first, 2 continued) of a grid cell.
    int cellSpan(int table, int column, int row) const;
    int cellVerticalMerge(int table, int column, int row) const;
    // cell Range: [start, end) with the end-of-cell mark included, as Range.Start / Range.End.
    bool cellRange(int table, int column, int row, int* start, int* end) const;
    // cell Range.Text = text.
    void setCellText(int table, int column, int row, const QString& text);
    // cell Range.InsertAfter(text): appended before the end-of-cell mark; the positions of the
    // new text are returned through start/end.
    void cellInsertAfter(int table, int column, int row, const QString& text, int* start = nullptr, int* end = nullptr);
    // cell Select: the cell's text up to its end-of-cell mark.
    void selectCell(int table, int column, int row);
    QString cellText(int table, int column, int row) const;

    // --- pictures ---
    // InlineShapes.AddPicture(file, Range = Selection.Range): the picture is read now and
    // embedded, so the document does not depend on the file later. It replaces a selection
    // that is not collapsed; the insertion point follows it. False with a message when the file
    // cannot be read as a picture.
    bool addPicture(const QString& path, QString* error = nullptr);
    int pictureCount() const;

    // --- OfficeDocument ---
    QString nativeSuffix() const override { return QStringLiteral("docx"); }
    bool saveNative(const QString& path, QString* error) const override;
    int pageCount() const override;
    QSizeF pageSizePoints(int page) const override;
    void paintPage(QPainter& painter, int page) const override;

    // Every page painted on a PDF file (written through a temporary file and a rename).
    bool savePdf(const QString& path, QString* error) const;
    // The DOCX bytes (what saveNative writes).
    QByteArray docxBytes(QString* error) const;

private:
    friend class DocxWriter;

    using Loc = word_detail::Loc;
    Loc locate(int position) const;
    int positionOf(const Loc& loc) const;
    word_detail::Para& paraAt(const Loc& loc);
    const word_detail::Para& paraAt(const Loc& loc) const;
    int insertText(int position, const QString& text);
    int insertTextAt(int position, const QString& text, int picture);
    int formatIndex(const WordCharFormat& format);
    word_detail::Table* tableAt(int table, const char* what);
    const word_detail::Table* tableAt(int table) const;
    int tableBlock(int table) const;
    bool resolveCell(int table, int column, int row, int* rowIndex, int* columnIndex, const char* what) const;
    void fault(const QString& what);
    void changed();
    const word_detail::Layout& layout() const;
    QString uiText(int line, const char* russian) const;

    template <typename F>
    void forEachParagraph(int start, int end, F&& visit);

    std::vector<word_detail::Block> m_blocks;
    std::vector<WordCharFormat> m_formats;
    std::vector<word_detail::Picture> m_pictures;
    QMarginsF m_margins;
    int m_selStart = 0;
    int m_selEnd = 0;
    QString m_error;
    const TextSource* m_texts = nullptr;
    mutable std::unique_ptr<word_detail::Layout> m_layout;
};

// Colour value 0x00BBGGRR as red, green, blue; automatic colour is black.
quint32 wordColourToRgb(qint32 colour);

} // namespace pavrel
