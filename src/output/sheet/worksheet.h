#pragma once
// The spreadsheet engine's model: one sheet of cells with the members the documents use
// (Cells, Range with RowHeight, ColumnWidth, Borders, Merge, NumberFormat, alignment, wrap,
// fonts) and its page set-up. Rows and columns count from 1, as in the spreadsheet program.

#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace pavrel {

// The spreadsheet program's alignment constants.
namespace xl {
inline constexpr int General = 1; // horizontal: text left, numbers right
inline constexpr int Left = -4131;
inline constexpr int Center = -4108; // horizontal and vertical
inline constexpr int Right = -4152;
inline constexpr int Top = -4160;    // vertical
inline constexpr int Bottom = -4107; // vertical, the default
// Border weights of Borders.Weight.
inline constexpr int Hairline = 1;
inline constexpr int Thin = 2;
inline constexpr int Medium = -4138;
inline constexpr int Thick = 4;
} // namespace xl

inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr int kMaxCellText = 32767;     // characters a cell holds
inline constexpr double kMaxColumnWidth = 255; // characters
inline constexpr double kMaxRowHeight = 409;   // points
inline constexpr double kDefaultColumnWidth = 8.43;
// The workbook's standard font: Arial 10 has the same seven-pixel digit as the newer default, so
// widths in characters mean the same everywhere, and Liberation Sans stands in for it exactly
// where Arial is missing.
inline constexpr double kDefaultRowHeight = 12.75;
inline const QString kDefaultFontName = QStringLiteral("Arial");
inline constexpr double kDefaultFontSize = 10;

struct CellFormat
{
    QString fontName = kDefaultFontName;
    double fontSize = kDefaultFontSize;
    bool bold = false;
    int horizontal = xl::General;
    int vertical = xl::Bottom;
    bool wrap = false;
    QString numberFormat; // empty = General, "@" = text
    // Border weights of the four edges; 0 = none.
    int left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const CellFormat&) const = default;
};

struct Cell
{
    QString text;
    // A whole number written into a General cell is kept as a number, as the spreadsheet program
    // does; every other text stays text, so what is shown is exactly what was written.
    bool isNumber = false;
    CellFormat format;

    // What the cell shows: a number in a fixed-decimals format ("0", "0.00") with those decimals,
    // anything else as held.
    QString shownText() const;
};

struct CellRect
{
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0; // inclusive; 0 = invalid

    bool isValid() const { return row1 >= 1 && col1 >= 1 && row2 >= row1 && col2 >= col1; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool intersects(const CellRect& o) const
    {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    bool operator==(const CellRect&) const = default;
};

// "A1", "b12", "B1:F1", "$A$1:$I$40" to a rectangle; nullopt for anything else or a cell
// outside the sheet.
std::optional<CellRect> parseCellReference(const QString& reference);
// Column number to its letters: 1 -> "A", 27 -> "AA".
QString columnLetters(int column);

struct PageSetup
{
    // Points. The defaults are those of a new workbook: 0.7 in at the sides, 0.75 in at top and bottom.
    double LeftMargin = 50.4;
    double RightMargin = 50.4;
    double TopMargin = 54;
    double BottomMargin = 54;
    // Empty = the used part of the sheet.
    std::optional<CellRect> PrintArea;
    // FitToPagesWide = 1, FitToPagesTall = false: the columns shrink to one page's width; the
    // rows run on over as many pages as they need.
    bool FitToPageWidth = false;
    // PrintTitleRows: these rows (first, last) print again at the top of every later page.
    std::optional<std::pair<int, int>> PrintTitleRows;
    // Row blocks (first, last) a page break does not split when the block fits on a page: a
    // table stays with its heading. The saved workbook carries the breaks this gives.
    QList<std::pair<int, int>> KeepTogether;
};

class Worksheet;

// A rectangle of cells; what is set on it applies to every cell in it. Copyable and cheap; it
// refers to its sheet, which must outlive it. An invalid range ignores every call.
class Range
{
public:
    Range() = default;
    Range(Worksheet* sheet, CellRect rect);

    bool isValid() const { return m_sheet && m_rect.isValid(); }
    CellRect rect() const { return m_rect; }

    // Cells.Item(row, column) = text: the text of every cell (cut to what a cell holds).
    Range& setValue(const QString& text);
    // A number cell holding exactly this value (written with the fewest digits that read back as it).
    Range& setNumber(double value);
    // A number cell for a decimal text with a point ("350.50", "2", "-0.125"): the value, and a
    // format with as many decimals as the text has, so the cell shows the same digits and sums
    // count it. A text that is not such a number is written as setValue writes it.
    Range& setDecimal(const QString& text);
    Range& setFontName(const QString& name);
    Range& setFontSize(double size);
    Range& setFontBold(bool bold);
    // xl::General, xl::Left, xl::Center, xl::Right; other values are ignored.
    Range& setHorizontalAlignment(int alignment);
    // xl::Top, xl::Center, xl::Bottom; other values are ignored.
    Range& setVerticalAlignment(int alignment);
    Range& setWrapText(bool wrap);
    // "@" makes the cells text cells; an empty format is General.
    Range& setNumberFormat(const QString& format);
    // Points, for every row of the range (0 to 409).
    Range& setRowHeight(double points);
    // Characters, for every column of the range (0 to 255).
    Range& setColumnWidth(double characters);
    // Borders.Weight: every edge of every cell, inner ones included; 0 removes them.
    Range& setBordersWeight(int weight);
    // The range becomes one merged cell; merges it overlaps are dissolved first.
    Range& merge();

private:
    template <typename F>
    Range& forEach(F&& apply);

    Worksheet* m_sheet = nullptr;
    CellRect m_rect;
};

class Worksheet
{
public:
    // Cells.Item(row, column); invalid outside the sheet.
    Range cells(int row, int column);
    // Range("B1:F1") or Range("A1").
    Range range(const QString& reference);
    Range range(int row1, int column1, int row2, int column2);

    PageSetup& pageSetup()
    {
        ++m_generation;
        return m_pageSetup;
    }
    const PageSetup& pageSetup() const { return m_pageSetup; }

    // Read access for the writer, the layout and tests.
    const Cell* cell(int row, int column) const;
    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
    const QList<CellRect>& merges() const { return m_merges; }
    // The merge that holds the cell, if any.
    const CellRect* mergeAt(int row, int column) const;
    double columnWidth(int column) const; // characters
    double rowHeight(int row) const;      // points; the default when not set
    bool hasRowHeight(int row) const { return m_rowHeights.contains(row); }
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }
    const std::map<int, double>& rowHeights() const { return m_rowHeights; }
    // Last row and column that hold anything (text, format, merge); 0 when empty.
    int usedRows() const;
    int usedColumns() const;
    // Changes with every change of the sheet, so layouts know when to start again.
    quint64 generation() const { return m_generation; }

private:
    friend class Range;
    Cell& cellRef(int row, int column);

    std::map<std::pair<int, int>, Cell> m_cells; // (row, column)
    QList<CellRect> m_merges;
    std::map<int, double> m_columnWidths;
    std::map<int, double> m_rowHeights;
    PageSetup m_pageSetup;
    quint64 m_generation = 0;
};

} // namespace pavrel
