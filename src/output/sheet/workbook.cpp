#include "output/sheet/workbook.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

constexpr double kCellPadding = 2.25; // points left and right of a cell's text
constexpr double kRowPadding = 1.25;  // points added to the lines of a row (Arial 10 gives 12.75)
constexpr double kMinPrintable = 36;  // points of paper left for cells whatever the margins say

QSizeF a4Points()
{
    return QPageSize(QPageSize::A4).definitionSize() * (72.0 / 25.4); // definition is in millimetres
}

// Text is measured once on a 72 dpi device, so one unit is one point on every output.
const QPaintDevice* measureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(72 / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &image;
}

QFont cellFont(const CellFormat& f, double pointScale = 1)
{
    QFont font(f.fontName);
    font.setPointSizeF(f.fontSize * pointScale);
    font.setBold(f.bold);
    return font;
}

QPen borderPen(int weight)
{
    double width = 0.5; // the hairline still shows on paper
    if (weight == xl::Thin)
        width = 0.75;
    else if (weight == xl::Medium)
        width = 1.5;
    else if (weight == xl::Thick)
        width = 2.25;
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

struct TextLine
{
    QString text;
    double width = 0;
};

} // namespace

double columnWidthPoints(double characters)
{
    // The program's own conversion: seven pixels a digit and five of padding, 96 pixels an inch.
    const double pixels = characters < 1 ? std::floor(characters * 12 + 0.5) : std::floor(characters * 7 + 0.5) + 5;
    return pixels * 0.75;
}

struct Workbook::Layout
{
    quint64 generation = ~quint64(0);
    CellRect area;                             // the printed cells
    std::vector<double> colLeft;               // offsets from the area's left, one past the last column too
    std::vector<double> rowTop;                // the same for rows
    std::vector<CellRect> pages;               // down, then over
    double scale = 1;                          // below 1 when the columns are shrunk to the page width
    std::optional<std::pair<int, int>> titles; // rows repeated on the pages after them
    double titleHeight = 0;
    // Whether page `p` starts below the title rows and so shows them first.
    bool showsTitles(const CellRect& p) const { return titles && p.row1 > titles->second; }
    double lineSpacing(const CellFormat& f) const { return QFontMetricsF(cellFont(f), measureDevice()).lineSpacing(); }

    double x(int col) const { return colLeft[col - area.col1]; }
    double y(int row) const { return rowTop[row - area.row1]; }
};

namespace {

QList<TextLine> breakLines(const QString& text, const CellFormat& f, double width)
{
    const QFont font = cellFont(f);
    const QFontMetricsF fm(font, measureDevice());
    QList<TextLine> lines;
    if (!f.wrap) {
        QString one = text;
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append({one, fm.horizontalAdvance(one)});
        return lines;
    }
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font, const_cast<QPaintDevice*>(measureDevice()));
        QTextOption option;
        // Lines break at blanks only, as in the spreadsheet program; a word wider than the cell
        // is cut at its edge rather than split.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width));
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            lines.append({part, line.naturalTextWidth()});
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines.append({QString(), 0});
    }
    return lines;
}

bool isEmptyCell(const Worksheet& sheet, int row, int col)
{
    const Cell* c = sheet.cell(row, col);
    return (!c || c->text.isEmpty()) && !sheet.mergeAt(row, col);
}

// The columns from `first` to `last` an unwrapped text of column `col` runs on over: the empty
// neighbours on the side its alignment lets it flow to.
std::pair<int, int> runOnColumns(const Worksheet& sheet, int row, int col, int align, int first, int last)
{
    int left = col, right = col;
    if (align != xl::Right)
        while (right < last && isEmptyCell(sheet, row, right + 1))
            ++right;
    if (align != xl::Left)
        while (left > first && isEmptyCell(sheet, row, left - 1))
            --left;
    return {left, right};
}

// The lines of a cell's text in its box, aligned as `align` (resolved from General) and the
// format's vertical alignment say, clipped to `clip`.
void drawCellText(QPainter& painter, const QList<TextLine>& lines, const CellFormat& f, int align, const QRectF& box,
                  const QRectF& clip, double fontScale)
{
    const QFont font = cellFont(f, fontScale);
    const QFontMetricsF fm(cellFont(f), measureDevice());
    const double lineH = fm.lineSpacing();
    const double textH = lineH * double(lines.size());
    double top = box.top() + 1;
    if (f.vertical == xl::Center)
        top = box.top() + (box.height() - textH) / 2;
    else if (f.vertical == xl::Bottom)
        top = box.bottom() - 1 - textH;
    painter.save();
    painter.setClipRect(clip);
    painter.setFont(font);
    painter.setPen(Qt::black);
    double y = top + fm.ascent();
    for (const TextLine& line : lines) {
        double x = box.left() + kCellPadding;
        if (align == xl::Right)
            x = box.right() - kCellPadding - line.width;
        else if (align == xl::Center)
            x = box.left() + (box.width() - line.width) / 2;
        painter.drawText(QPointF(x, y), line.text);
        y += lineH;
    }
    painter.restore();
}

} // namespace

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

namespace {

// The printed cells: the print area, or else the used cells.
CellRect printedArea(const Worksheet& sheet)
{
    const PageSetup& setup = sheet.pageSetup();
    CellRect area;
    if (setup.PrintArea && setup.PrintArea->isValid())
        area = *setup.PrintArea;
    else
        area = CellRect{1, 1, std::max(1, sheet.usedRows()), std::max(1, sheet.usedColumns())};
    // A print area reaching far past the used cells is cut there: nothing would show.
    area.row2 = std::min(area.row2, std::max(area.row1, sheet.usedRows()));
    area.col2 = std::min(area.col2, std::max(area.col1, sheet.usedColumns()));
    return area;
}

// Rows without a height of their own grow with their text, as the spreadsheet program does.
// -1 for a row of the default height.
std::vector<double> rowHeights(const Worksheet& sheet, const Workbook::Layout& l)
{
    const CellRect& a = l.area;
    std::vector<double> heights(size_t(a.row2 - a.row1 + 1), -1.0);
    for (int r = a.row1; r <= a.row2; ++r)
        if (sheet.hasRowHeight(r))
            heights[size_t(r - a.row1)] = sheet.rowHeight(r);
    for (auto it = sheet.cells().lower_bound({a.row1, 0}); it != sheet.cells().end() && it->first.first <= a.row2;
         ++it) {
        const auto [r, c] = it->first;
        double& h = heights[size_t(r - a.row1)];
        if (sheet.hasRowHeight(r) || c < a.col1 || c > a.col2 || it->second.text.isEmpty())
            continue;
        const CellRect* m = sheet.mergeAt(r, c);
        if (m && m->row1 != m->row2)
            continue;
        double width = columnWidthPoints(sheet.columnWidth(c));
        if (m)
            for (int mc = m->col1 + 1; mc <= m->col2; ++mc)
                width += columnWidthPoints(sheet.columnWidth(mc));
        const CellFormat& f = it->second.format;
        const qsizetype lines = breakLines(it->second.shownText(), f, width - 2 * kCellPadding).size();
        h = std::max(h, std::min(kMaxRowHeight, double(lines) * l.lineSpacing(f) + kRowPadding));
    }
    return heights;
}

// Bands of rows or columns that fit `room`; `laterRoom` for every band after the first
// that starts past `roomAfter`.
QList<std::pair<int, int>> pageBands(const std::vector<double>& offsets, int first, double room, double laterRoom,
                                     int roomAfter, const QList<std::pair<int, int>>& keep = {})
{
    QList<std::pair<int, int>> out;
    int start = 0;
    const int n = int(offsets.size()) - 1;
    while (start < n) {
        const double fits = first + start > roomAfter ? laterRoom : room;
        int end = start + 1;
        while (end < n && offsets[size_t(end) + 1] - offsets[size_t(start)] <= fits + 0.01)
            ++end;
        // A block the break would split starts the next page, when it fits on one.
        for (const auto& [b1, b2] : keep) {
            const int k1 = b1 - first, k2 = b2 - first;
            if (k1 > start && k1 < end && k2 >= end && k2 < n &&
                offsets[size_t(k2) + 1] - offsets[size_t(k1)] <= laterRoom + 0.01)
                end = k1;
        }
        out.append({first + start, first + end - 1});
        start = end;
    }
    return out;
}

} // namespace

const Workbook::Layout& Workbook::layout() const
{
    if (m_layout && m_layout->generation == m_sheet.generation())
        return *m_layout;
    auto l = std::make_unique<Layout>();
    l->generation = m_sheet.generation();
    const PageSetup& setup = m_sheet.pageSetup();
    l->area = printedArea(m_sheet);
    const CellRect& a = l->area;

    l->colLeft.assign(1, 0.0);
    for (int c = a.col1; c <= a.col2; ++c)
        l->colLeft.push_back(l->colLeft.back() + columnWidthPoints(m_sheet.columnWidth(c)));

    l->rowTop.assign(1, 0.0);
    for (double h : rowHeights(m_sheet, *l))
        l->rowTop.push_back(l->rowTop.back() + (h < 0 ? kDefaultRowHeight : h));

    const QSizeF paper = a4Points();
    const double printableW = std::max(kMinPrintable, paper.width() - setup.LeftMargin - setup.RightMargin);
    const double printableH = std::max(kMinPrintable, paper.height() - setup.TopMargin - setup.BottomMargin);
    if (setup.FitToPageWidth && l->colLeft.back() > printableW)
        l->scale = printableW / l->colLeft.back();
    if (const auto& t = setup.PrintTitleRows; t && t->first >= a.row1 && t->second >= t->first && t->second < a.row2) {
        l->titles = t;
        l->titleHeight = l->y(t->second + 1) - l->y(t->first);
    }
    const double roomW = printableW / l->scale, roomH = printableH / l->scale;
    const auto colBands = pageBands(l->colLeft, a.col1, roomW, roomW, a.col2);
    const auto rowBands = l->titles
                              ? pageBands(l->rowTop, a.row1, roomH, std::max(kMinPrintable, roomH - l->titleHeight),
                                          l->titles->second, setup.KeepTogether)
                              : pageBands(l->rowTop, a.row1, roomH, roomH, a.row2, setup.KeepTogether);
    for (const auto& cb : colBands)
        for (const auto& rb : rowBands)
            l->pages.push_back(CellRect{rb.first, cb.first, rb.second, cb.second});
    m_layout = std::move(l);
    return *m_layout;
}

int Workbook::pageCount() const
{
    return int(layout().pages.size());
}

QSizeF Workbook::pageSizePoints(int) const
{
    return a4Points();
}

CellRect Workbook::pageCells(int page) const
{
    const Layout& l = layout();
    return page >= 0 && page < int(l.pages.size()) ? l.pages[size_t(page)] : CellRect{};
}

double Workbook::layoutRowHeight(int row) const
{
    const Layout& l = layout();
    if (row < l.area.row1 || row > l.area.row2)
        return m_sheet.rowHeight(row);
    return l.y(row + 1) - l.y(row);
}

void Workbook::paintPage(QPainter& painter, int page) const
{
    const Layout& l = layout();
    if (page < 0 || page >= int(l.pages.size()))
        return;
    const CellRect p = l.pages[size_t(page)];
    const PageSetup& setup = m_sheet.pageSetup();
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    const double fontScale = 72.0 / std::max(1.0, dpi);

    painter.save();
    painter.translate(setup.LeftMargin, setup.TopMargin);
    painter.scale(l.scale, l.scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    double top = 0;
    if (l.showsTitles(p)) {
        paintCells(painter, CellRect{l.titles->first, p.col1, l.titles->second, p.col2}, top, fontScale);
        top += l.titleHeight;
    }
    paintCells(painter, p, top, fontScale);
    painter.restore();
}

void Workbook::paintCells(QPainter& painter, const CellRect& p, double top, double fontScale) const
{
    const Layout& l = layout();
    const double x0 = -l.x(p.col1);
    const double y0 = top - l.y(p.row1);
    auto xAt = [&](int col) { return x0 + l.colLeft[size_t(col - l.area.col1)]; };
    auto yAt = [&](int row) { return y0 + l.rowTop[size_t(row - l.area.row1)]; };
    const QRectF pageRect(xAt(p.col1), yAt(p.row1), xAt(p.col2 + 1) - xAt(p.col1), yAt(p.row2 + 1) - yAt(p.row1));

    painter.save();
    painter.setClipRect(pageRect);
    // Texts first, borders over them.
    for (auto it = m_sheet.cells().lower_bound({p.row1, 0}); it != m_sheet.cells().end() && it->first.first <= p.row2;
         ++it) {
        const auto [r, c] = it->first;
        const Cell& cell = it->second;
        if (cell.text.isEmpty() || c < p.col1 || c > p.col2)
            continue;
        const CellRect* m = m_sheet.mergeAt(r, c);
        if (m && (m->row1 != r || m->col1 != c))
            continue; // only the first cell of a merge shows its text
        int c1 = c, c2 = c, r2 = r;
        if (m) {
            c2 = std::min(m->col2, l.area.col2);
            r2 = std::min(m->row2, l.area.row2);
        }
        QRectF box(xAt(c1), yAt(r), xAt(c2 + 1) - xAt(c1), yAt(r2 + 1) - yAt(r));
        const CellFormat& f = cell.format;
        int h = f.horizontal;
        if (h == xl::General)
            h = cell.isNumber ? xl::Right : xl::Left;
        const QList<TextLine> lines = breakLines(cell.shownText(), f, box.width() - 2 * kCellPadding);
        // Text that is not wrapped runs on over empty neighbours, as on screen in the spreadsheet.
        QRectF clip = box;
        if (!f.wrap && !m && !lines.isEmpty() && lines.first().width > box.width() - 2 * kCellPadding) {
            const auto [left, right] = runOnColumns(m_sheet, r, c, h, p.col1, p.col2);
            clip = QRectF(xAt(left), box.top(), xAt(right + 1) - xAt(left), box.height());
        }
        drawCellText(painter, lines, f, h, box, clip.intersected(pageRect), fontScale);
    }

    for (auto it = m_sheet.cells().lower_bound({p.row1, 0}); it != m_sheet.cells().end() && it->first.first <= p.row2;
         ++it) {
        const auto [r, c] = it->first;
        const CellFormat& f = it->second.format;
        if (c < p.col1 || c > p.col2 || (f.left | f.top | f.right | f.bottom) == 0)
            continue;
        const double xl0 = xAt(c), xr = xAt(c + 1), yt = yAt(r), yb = yAt(r + 1);
        const CellRect* m = m_sheet.mergeAt(r, c);
        // Inside a merge only the merge's outline is drawn.
        auto edge = [&](int weight, bool inner, QPointF a, QPointF b) {
            if (weight == 0 || inner)
                return;
            painter.setPen(borderPen(weight));
            painter.drawLine(a, b);
        };
        edge(f.left, m && c > m->col1, {xl0, yt}, {xl0, yb});
        edge(f.right, m && c < m->col2, {xr, yt}, {xr, yb});
        edge(f.top, m && r > m->row1, {xl0, yt}, {xr, yt});
        edge(f.bottom, m && r < m->row2, {xl0, yb}, {xr, yb});
    }
    painter.restore();
}

} // namespace pavrel
