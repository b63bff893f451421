#pragma once
// Inside of the word-processor engine: the model, its positions and the page layout.

#include "output/word/worddocument.h"

#include <QImage>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace pavrel::word_detail {

// Language lines of the engine's messages.
inline constexpr int kLineWriteFailed = 1400;   // "Не удалось записать файл"
inline constexpr int kLinePictureFailed = 1401; // "Не удалось прочитать рисунок"
inline constexpr int kLineNoSuchCell = 1402;    // "Ячейка таблицы не существует"

inline constexpr QChar kPictureChar = QChar(0xFFFC);
inline constexpr QChar kLineBreakChar = QChar(0x2028);
// Left and right cell margins of a table (points), as the word processor's default.
inline constexpr double kCellMargin = 5.4;
// Layout units per point: text is measured at 7200 dpi so that hinting cannot bend the widths.
inline constexpr double kUnits = 100.0;

struct ParaLayout;

struct Para
{
    QString text;
    std::vector<qint32> fmt; // one format index per character
    std::vector<qint32> pic; // one picture index per character, -1 for text
    qint32 markFmt = 0;
    int align = 0;
    // Measured lines for one text width; dropped on every change of the paragraph.
    mutable std::shared_ptr<ParaLayout> cache;

    int length() const { return int(text.size()) + 1; }
    void touch() { cache.reset(); }
};

struct Cell
{
    std::vector<Para> paras;
    int vAlign = 0;
    int span = 1;         // grid columns covered by this cell
    bool covered = false; // swallowed by a horizontal merge with a cell to its left
    int vMerge = 0;       // 0 none, 1 first of a vertical merge, 2 continued

    int length() const
    {
        int n = 0;
        for (const Para& p : paras)
            n += p.length();
        return n;
    }
};

struct Row
{
    std::vector<Cell> cells;
    double height = 0;

    int length() const
    {
        int n = 1; // end-of-row mark
        for (const Cell& c : cells)
            n += c.length();
        return n;
    }
};

struct Table
{
    std::vector<Row> rows;
    std::vector<double> widths;
    bool borders = true;
    double borderWidth = 0.5;

    int length() const
    {
        int n = 0;
        for (const Row& r : rows)
            n += r.length();
        return n;
    }
    double width() const
    {
        double w = 0;
        for (double c : widths)
            w += c;
        return w;
    }
    double spanWidth(int column, int span) const
    {
        double w = 0;
        for (int c = column; c < column + span && c < int(widths.size()); ++c)
            w += widths[size_t(c)];
        return w;
    }
};

struct Block
{
    Para para;                    // a body paragraph when table is null
    std::shared_ptr<Table> table; // a table

    int length() const { return table ? table->length() : para.length(); }
};

// Only the encoded bytes are kept: a menu of hundreds of photos would need gigabytes decoded.
// Painting decodes each picture at the size it is shown.
struct Picture
{
    QByteArray data; // the file's bytes (or PNG when the format is not one a DOCX can carry)
    QString suffix;  // "png", "jpeg", "gif", "bmp"
    QSizeF natural;  // points
    QSize pixels;    // of the stored picture

    // The picture decoded for a place of `points`, at about 300 dots per inch at most.
    QImage decoded(const QSizeF& points) const;
};

// A place in the document: a body paragraph (row < 0) or a paragraph of a cell.
struct Loc
{
    int block = 0;
    int row = -1;
    int cell = -1;
    int para = 0;
    int offset = 0;
};

// One line of a measured paragraph: a line of text or a picture on a line of its own.
struct ParaLine
{
    int segment = -1; // index into ParaLayout::segments, -1 for a picture
    int line = 0;     // line of that segment
    int picture = -1;
    int charStart = 0; // characters of the paragraph on this line
    int charEnd = 0;
    double height = 0; // points
    double top = 0;    // offset from the paragraph's top (points)
    QSizeF pictureSize;
};

struct ParaLayout
{
    double width = -1;
    std::vector<std::unique_ptr<QTextLayout>> segments;
    std::vector<int> segmentStart; // first paragraph character of each segment
    std::vector<ParaLine> lines;
    double height = 0;
};

// Where everything went: for each body paragraph the page of each line, for each table row
// its page and top; the items of each page for painting.
struct PlacedItem
{
    int block = 0;
    int row = -1;   // table row, or -1 for a paragraph line
    int line = 0;   // paragraph line
    double top = 0; // points from the page's top edge
    double height = 0;
};

struct Layout
{
    int pages = 1;
    std::vector<std::vector<int>> linePage; // per block: page of each line (paragraphs)
    std::vector<std::vector<int>> rowPage;  // per block: page of each row (tables)
    std::vector<std::vector<double>> rowHeight;
    std::vector<std::vector<PlacedItem>> pageItems;
};

// Lines of a paragraph at a text width (points); cached on the paragraph until it changes.
const ParaLayout& measureParagraph(const Para& p, double width, const std::vector<WordCharFormat>& formats,
                                   const std::vector<Picture>& pictures, double maxPictureHeight);
// Width for the text of a cell: its columns less the cell margins.
double cellTextWidth(const Table& t, int column, int span);

// Carriage returns of every platform end a paragraph; "\v" is the word processor's line break.
QString normalised(const QString& text);
Para emptyPara(qint32 markFmt, int align);
// The format that text inserted at `offset` of a paragraph takes.
int inheritedFormat(const Para& p, int offset);

} // namespace pavrel::word_detail
