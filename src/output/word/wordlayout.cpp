// Page layout of the word-processor engine: paragraphs measured with Qt's text layout at a high
// resolution, rows and lines placed on A4 pages, and the pages painted in points.

#include "output/word/worddocument.h"
#include "output/word/worddocument_p.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace pavrel {

using namespace word_detail;

namespace {

// Tolerance in points for fitting items on a page, so rounding in summed heights does not push an
// item that fits exactly onto the next page.
constexpr double kEpsilon = 0.01;

// Office suites place lines on whole twips and round some sizes up; a line counted a twip
// taller keeps their sheets from overflowing where ours did not, and the page breaks we write
// do the rest.
double lineHeight(double points)
{
    // Rounds to the nearest twip and adds one: 13.8 points gives (276 + 1) / 20 = 13.85.
    return (std::round(points * 20.0) + 1.0) / 20.0;
}

// Text is measured on this device: 7200 dpi, so that one point is kUnits device pixels.
QPaintDevice* measureDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 points per inch times kUnits is 7200 dots per inch, or about 283465 dots per metre.
        const int dotsPerMeter = int(std::lround(72.0 * kUnits / 0.0254));
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return &device;
}

// The office fonts the documents name, mapped to their metric twins when they are not installed.
void installSubstitutes()
{
    static std::once_flag once;
    // call_once installs the substitutions a single time, even when several threads build fonts; a
    // family that is installed is never replaced.
    std::call_once(once, [] {
        const struct
        {
            const char* office;
            const char* twin;
        } twins[] = {
            {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}};
        for (const auto& t : twins) {
            const QString office = QString::fromLatin1(t.office);
            if (!QFontDatabase::hasFamily(office))
                QFont::insertSubstitution(office, QString::fromLatin1(t.twin));
        }
    });
}

QFont qfont(const WordCharFormat& f)
{
    installSubstitutes();
    QFont font(f.name);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    // With no hinting and with outline glyphs, widths measured at 7200 dpi scale linearly back to
    // points.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

Qt::Alignment qtAlign(int align)
{
    switch (align) {
    case WordAlignCenter:
        return Qt::AlignHCenter;
    case WordAlignRight:
        return Qt::AlignRight;
    // Any other value is laid out as left.
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

namespace {

// The character formats of the text p[from, to) as ranges of that text.
QList<QTextLayout::FormatRange> formatRanges(const Para& p, int from, int to,
                                             const std::vector<WordCharFormat>& formats)
{
    QList<QTextLayout::FormatRange> ranges;
    for (int i = from; i < to;) {
        int j = i + 1;
        // Extends the run while the characters share one format index; fmt {0,0,2,2,2} over [0,5)
        // gives the ranges (0,2) and (2,3).
        while (j < to && p.fmt[size_t(j)] == p.fmt[size_t(i)])
            ++j;
        const WordCharFormat& f = formats[size_t(p.fmt[size_t(i)])];
        QTextLayout::FormatRange r;
        // Range starts are relative to from, since the layout holds only the substring.
        r.start = i - from;
        r.length = j - i;
        r.format.setFont(qfont(f), QTextCharFormat::FontPropertiesAll);
        // Negative (automatic) colours set no foreground brush.
        if (f.colour >= 0)
            r.format.setForeground(QColor::fromRgb(wordColourToRgb(f.colour)));
        ranges << r;
        i = j;
    }
    return ranges;
}

// Lays out the text p[from, to) as one segment of the paragraph, its lines from y down.
void layoutText(ParaLayout& pl, double& y, const Para& p, int from, int to, const std::vector<WordCharFormat>& formats,
                const QTextOption& option)
{
    const QString text = p.text.mid(from, to - from);
    // An empty run has no character formats, so the base font of the layout is the paragraph
    // mark's.
    const qint32 baseFmt = from < to ? p.fmt[size_t(from)] : p.markFmt;
    auto tl = std::make_unique<QTextLayout>(text, qfont(formats[size_t(baseFmt)]), measureDevice());
    tl->setTextOption(option);
    tl->setFormats(formatRanges(p, from, to, formats));
    tl->beginLayout();
    // ly is in device units inside this segment; y is in points from the paragraph's top and
    // carries on across segments and pictures.
    double ly = 0;
    const int segment = int(pl.segments.size());
    for (;;) {
        QTextLine line = tl->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        // Widths go in as device units: the default 415.28-point text width becomes 41528.
        line.setLineWidth(pl.width * kUnits);
        line.setPosition(QPointF(0, ly));
        ly += line.height();
        ParaLine pline;
        pline.segment = segment;
        pline.line = line.lineNumber();
        pline.charStart = from + line.textStart();
        pline.charEnd = from + line.textStart() + line.textLength();
        // Heights go back to points and are padded by lineHeight, so page placement uses the
        // padded height, not the measured one.
        pline.height = lineHeight(line.height() / kUnits);
        pline.top = y;
        y += pline.height;
        pl.lines.push_back(pline);
    }
    tl->endLayout();
    pl.segments.push_back(std::move(tl));
    // segmentStart maps the segment's characters back to offsets in the paragraph.
    pl.segmentStart.push_back(from);
}

// The line of the picture at p[at], scaled down to the width and to the highest a picture may be.
ParaLine pictureLine(const Para& p, int at, const std::vector<Picture>& pictures, double width, double maxPictureHeight)
{
    const Picture& pic = pictures[size_t(p.pic[size_t(at)])];
    double scale = 1.0;
    // Scales only down: first to fit the width, then, if still too tall, to the height limit. A
    // picture of 800×600 points in a width of 400 with a limit of 200 gives 0.5, then 1/3, so
    // 266.67×200.
    if (pic.natural.width() > width)
        scale = width / pic.natural.width();
    if (pic.natural.height() * scale > maxPictureHeight)
        scale = maxPictureHeight / pic.natural.height();
    ParaLine pline;
    pline.picture = p.pic[size_t(at)];
    pline.charStart = at;
    pline.charEnd = at + 1;
    pline.pictureSize = pic.natural * scale;
    pline.height = pline.pictureSize.height();
    return pline;
}

} // namespace

// Lines of a paragraph at a text width; cached on the paragraph until it changes.
const ParaLayout& word_detail::measureParagraph(const Para& p, double width, const std::vector<WordCharFormat>& formats,
                                                const std::vector<Picture>& pictures, double maxPictureHeight)
{
    // Widths below one point are raised to one, so a line always has room.
    width = std::max(width, 1.0);
    // A cached layout measured at the same width is returned as it is.
    if (p.cache && std::abs(p.cache->width - width) < 1e-6)
        return *p.cache;
    auto pl = std::make_shared<ParaLayout>();
    pl->width = width;

    QTextOption option(qtAlign(p.align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    // Tab stops fall every 36 points, given in device units.
    option.setTabStopDistance(36.0 * kUnits);

    // Text runs between the pictures, each picture on a line of its own.
    double y = 0;
    int from = 0;
    const int n = int(p.text.size());
    // Runs to n inclusive so that the text after the last picture is laid out too. For "ab<pic>c":
    // i=2 lays out [0,2) and then the picture line, and i=4 lays out [3,4).
    for (int i = 0; i <= n; ++i) {
        const bool isPicture = i < n && p.pic[size_t(i)] >= 0;
        if (i < n && !isPicture)
            continue;
        // An empty run is laid out only when the paragraph would otherwise have no line, so an
        // empty paragraph still takes height. A paragraph holding only a picture gets no extra
        // empty text line.
        if (i > from || (i == n && pl->lines.empty()))
            layoutText(*pl, y, p, from, i, formats, option);
        if (isPicture) {
            ParaLine pline = pictureLine(p, i, pictures, width, maxPictureHeight);
            pline.top = y;
            y += pline.height;
            pl->lines.push_back(pline);
        }
        // The picture's own character is skipped: the next run starts after it.
        from = i + 1;
    }
    pl->height = y;
    // The cache is mutable on the const paragraph; the returned reference stays valid until the
    // paragraph is touched or measured at another width.
    p.cache = std::move(pl);
    return *p.cache;
}

double word_detail::cellTextWidth(const Table& t, int column, int span)
{
    // Borders take their width from the text, as in the office suites.
    return std::max(1.0, t.spanWidth(column, span) - 2 * kCellMargin - (t.borders ? t.borderWidth : 0.0));
}

namespace {

double cellContentHeight(const Cell& c, const Table& t, int column, const std::vector<WordCharFormat>& formats,
                         const std::vector<Picture>& pictures, double maxPicture)
{
    // Sums the heights of the cell's paragraphs, measured at the width its span gives. Measuring
    // also fills each paragraph's cache, which painting reads later.
    double h = 0;
    const double w = cellTextWidth(t, column, c.span);
    for (const Para& p : c.paras)
        h += measureParagraph(p, w, formats, pictures, maxPicture).height;
    return h;
}

// The height of each row of a table: the most its cells' text needs, its set height, and the
// borders; a vertically merged cell's text grows the last row of its group.
std::vector<double> tableRowHeights(const Table& t, const std::vector<WordCharFormat>& formats,
                                    const std::vector<Picture>& pictures, double maxPicture)
{
    std::vector<double> heights(t.rows.size(), 0.0);
    // A row's top border adds to the height its text needs; the table's bottom border
    // adds to the last row.
    const double border = t.borders ? t.borderWidth : 0.0;
    for (size_t ri = 0; ri < t.rows.size(); ++ri) {
        const Row& row = t.rows[ri];
        double content = 0;
        for (size_t ci = 0; ci < row.cells.size(); ++ci) {
            const Cell& c = row.cells[ci];
            // Covered cells and cells in a vertical merge are skipped here; the second pass
            // handles merged cells across their whole group.
            if (c.covered || c.vMerge != 0)
                continue;
            content = std::max(content, cellContentHeight(c, t, int(ci), formats, pictures, maxPicture));
        }
        // A row is at least its set height, at least its text plus the top border, and at least
        // one point.
        heights[ri] = std::max({row.height, content + border, 1.0});
    }
    // The table's bottom border is added to the last row only.
    heights.back() += border;
    // A vertically merged cell grows the last row of its group when its text needs more room.
    for (size_t ri = 0; ri < t.rows.size(); ++ri) {
        const Row& row = t.rows[ri];
        for (size_t ci = 0; ci < row.cells.size(); ++ci) {
            if (row.cells[ci].covered || row.cells[ci].vMerge != 1)
                continue;
            size_t last = ri;
            double sum = heights[ri];
            // Rows whose cell in this column continues the merge join the group.
            while (last + 1 < t.rows.size() && t.rows[last + 1].cells[ci].vMerge == 2) {
                ++last;
                sum += heights[last];
            }
            const double need = cellContentHeight(row.cells[ci], t, int(ci), formats, pictures, maxPicture) + border;
            // Only the last row of the group grows: rows of 20 and 20 points with a need of 55
            // make the last row 35.
            if (need > sum)
                heights[last] += need - sum;
        }
    }
    return heights;
}

} // namespace

const Layout& WordDocument::layout() const
{
    // The layout stays cached until changed() resets it; this const member fills the mutable
    // pointer.
    if (m_layout)
        return *m_layout;
    auto out = std::make_unique<Layout>();
    const QSizeF page = a4Points();
    const double top = m_margins.top();
    // The text area is kept at least 36 points high and 36 points wide, whatever the margins. With
    // the default margins it runs from 72 to 769.89, which is 697.89 points.
    const double bottom = std::max(top + 36.0, page.height() - m_margins.bottom());
    const double avail = bottom - top;
    const double textWidth = std::max(36.0, page.width() - m_margins.left() - m_margins.right());
    int pageNo = 0;
    double y = top;
    out->linePage.resize(m_blocks.size());
    out->rowPage.resize(m_blocks.size());
    out->rowHeight.resize(m_blocks.size());
    out->pageItems.resize(1);
    auto newPage = [&] {
        ++pageNo;
        y = top;
        if (int(out->pageItems.size()) <= pageNo)
            out->pageItems.resize(size_t(pageNo) + 1);
    };
    // Places an item of height h; one taller than the page runs on over the next pages.
    auto place = [&](PlacedItem item, double h) {
        // A page break comes only when the item overflows and the page already holds something. An
        // item at the top of a page stays there even when it is too tall, so breaking pages cannot
        // repeat without end.
        if (y + h > bottom + kEpsilon && y > top + kEpsilon)
            newPage();
        const double startTop = y;
        const int first = pageNo;
        item.top = y;
        item.height = h;
        out->pageItems[size_t(pageNo)].push_back(item);
        y += h;
        // An item taller than the page is repeated on the following pages, each copy shifted up by
        // one page height so that the next slice shows through the clip. A 1500-point item at 72,
        // with the default margins, appears at 72, -625.89 and -1323.78 on three pages.
        for (int k = 1; y > bottom + kEpsilon; ++k) {
            newPage();
            item.top = startTop - avail * k;
            out->pageItems[size_t(pageNo)].push_back(item);
            y = item.top + h;
        }
        // Returns the page where the item starts, which the tables of line pages and row pages
        // record.
        return first;
    };

    for (size_t bi = 0; bi < m_blocks.size(); ++bi) {
        const Block& b = m_blocks[bi];
        if (!b.table) {
            // The page's text height also bounds a picture's height, so a picture never needs more
            // than one page.
            const ParaLayout& pl = measureParagraph(b.para, textWidth, m_formats, m_pictures, avail);
            for (size_t li = 0; li < pl.lines.size(); ++li) {
                PlacedItem item;
                item.block = int(bi);
                item.line = int(li);
                out->linePage[bi].push_back(place(item, pl.lines[li].height));
            }
            continue;
        }
        const Table& t = *b.table;
        std::vector<double> heights = tableRowHeights(t, m_formats, m_pictures, avail);
        for (size_t ri = 0; ri < t.rows.size(); ++ri) {
            PlacedItem item;
            item.block = int(bi);
            item.row = int(ri);
            out->rowPage[bi].push_back(place(item, heights[ri]));
        }
        // Row heights are kept for painting, where merged cells and vertical alignment need them.
        out->rowHeight[bi] = std::move(heights);
    }
    // pageNo counts from 0, so the page count is one more; with nothing placed the count is still
    // one.
    out->pages = pageNo + 1;
    m_layout = std::move(out);
    return *m_layout;
}

int WordDocument::pageCount() const
{
    return layout().pages;
}

QSizeF WordDocument::pageSizePoints(int) const
{
    // Every page is A4, whatever its number.
    return a4Points();
}

int WordDocument::pageOfPosition(int position) const
{
    const Layout& lay = layout();
    const Loc loc = locate(position);
    // A position in a table reports the page of its row; pages are numbered from 1.
    if (loc.row >= 0)
        return lay.rowPage[size_t(loc.block)][size_t(loc.row)] + 1;
    const Para& p = m_blocks[size_t(loc.block)].para;
    const double textWidth = std::max(36.0, a4Points().width() - m_margins.left() - m_margins.right());
    const ParaLayout& pl = measureParagraph(p, textWidth, m_formats, m_pictures, a4Points().height());
    size_t line = 0;
    // The position's line is the last one starting at or before its offset, so an offset on the
    // paragraph mark falls on the last line.
    for (size_t i = 0; i < pl.lines.size(); ++i) {
        if (pl.lines[i].charStart <= loc.offset)
            line = i;
    }
    return lay.linePage[size_t(loc.block)][line] + 1;
}

QImage Picture::decoded(const QSizeF& points) const
{
    // The bytes are copied because QBuffer takes a non-const byte array and this member is const.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Aims at 300 dots per inch: a place of 72×36 points wants 300×150 pixels, and never less than
    // 1×1.
    const QSize wanted = (points * (300.0 / 72.0)).toSize().expandedTo(QSize(1, 1));
    // Decoding is scaled only when the stored picture is larger in both directions, and the aspect
    // ratio is kept; smaller pictures are decoded at full size.
    if (wanted.width() < pixels.width() && wanted.height() < pixels.height())
        reader.setScaledSize(pixels.scaled(wanted, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

namespace {

void paintLine(QPainter& painter, const ParaLayout& pl, const ParaLine& ln, const std::vector<Picture>& pictures,
               int align, double x, double y)
{
    if (ln.picture >= 0) {
        double dx = 0;
        // A picture line is not in a QTextLayout, so the paragraph's alignment is applied here by
        // shifting it inside the text width.
        if (align == WordAlignCenter)
            dx = (pl.width - ln.pictureSize.width()) / 2;
        else if (align == WordAlignRight)
            dx = pl.width - ln.pictureSize.width();
        painter.drawImage(QRectF(QPointF(x + dx, y), ln.pictureSize),
                          pictures[size_t(ln.picture)].decoded(ln.pictureSize));
        return;
    }
    const QTextLine line = pl.segments[size_t(ln.segment)]->lineAt(ln.line);
    painter.save();
    painter.translate(x, y);
    // The layout is in device units, so scaling by 1/kUnits draws it in points. Drawing at
    // -line.y() cancels the line's position inside its segment, so the line lands at y.
    painter.scale(1.0 / kUnits, 1.0 / kUnits);
    line.draw(&painter, QPointF(0, -line.y()));
    painter.restore();
}

// A cell of a table row as placed on a page.
struct CellAt
{
    // Zero-based indices into the table's rows and into that row's cells.
    size_t row;
    size_t column;
    double top;    // of the row on the page
    double height; // of the row
};

// The text of a cell at x; the text of a merged group fills the group's rows from its first one.
void paintCellText(QPainter& painter, const Table& t, const CellAt& at, double x, const std::vector<double>& heights,
                   const std::vector<WordCharFormat>& formats, const std::vector<Picture>& pictures, double maxPicture)
{
    const Cell& c = t.rows[at.row].cells[at.column];
    double h = at.height;
    // The first cell of a vertical merge paints over the heights of the rows that continue it.
    for (size_t r = at.row + 1; c.vMerge == 1 && r < t.rows.size() && t.rows[r].cells[at.column].vMerge == 2; ++r)
        h += heights[r];
    double contentH = 0;
    const double tw = cellTextWidth(t, int(at.column), c.span);
    for (const Para& p : c.paras)
        contentH += measureParagraph(p, tw, formats, pictures, maxPicture).height;
    // Text starts below the top border. Centre splits the spare height, WordCellBottom puts all of
    // it above the text, and the spare height is never negative.
    double cy = at.top + (t.borders ? t.borderWidth : 0.0);
    if (c.vAlign == WordCellCenter)
        cy += std::max(0.0, (h - contentH) / 2);
    else if (c.vAlign == WordCellBottom)
        cy += std::max(0.0, h - contentH);
    for (const Para& p : c.paras) {
        const ParaLayout& pl = *p.cache;
        for (const ParaLine& ln : pl.lines)
            paintLine(painter, pl, ln, pictures, p.align, x + kCellMargin, cy + ln.top);
        cy += pl.height;
    }
}

// The borders of a cell of width w at x; inside a merged group only the group's outline.
void paintCellBorders(QPainter& painter, const Table& t, const CellAt& at, double x, double w)
{
    const Cell& c = t.rows[at.row].cells[at.column];
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(t.borderWidth);
    painter.setPen(pen);
    const double y0 = at.top;
    const double y1 = at.top + at.height;
    painter.drawLine(QLineF(x, y0, x, y1));
    painter.drawLine(QLineF(x + w, y0, x + w, y1));
    // A cell that continues a merge draws no top line, and one followed by a continuation draws no
    // bottom line, so only the group's outline shows.
    if (c.vMerge != 2)
        painter.drawLine(QLineF(x, y0, x + w, y0));
    const bool continues = at.row + 1 < t.rows.size() && t.rows[at.row + 1].cells[at.column].vMerge == 2;
    if (!continues)
        painter.drawLine(QLineF(x, y1, x + w, y1));
    painter.restore();
}

} // namespace

void WordDocument::paintPage(QPainter& painter, int page) const
{
    const Layout& lay = layout();
    // Pages out of range paint nothing.
    if (page < 0 || page >= lay.pages || page >= int(lay.pageItems.size()))
        return;
    const QSizeF size = a4Points();
    const QRectF content(m_margins.left(), m_margins.top(), size.width() - m_margins.left() - m_margins.right(),
                         size.height() - m_margins.top() - m_margins.bottom());
    painter.save();
    painter.setPen(Qt::black);
    for (const PlacedItem& item : lay.pageItems[size_t(page)]) {
        const bool clipped =
            item.top < content.top() - kEpsilon || item.top + item.height > content.bottom() + kEpsilon;
        // Items that run past the top or bottom margin, which are the slices of items taller than
        // a page, are clipped to the text band across the whole page width.
        if (clipped) {
            painter.save();
            painter.setClipRect(QRectF(0, content.top(), size.width(), content.height()));
        }
        const Block& b = m_blocks[size_t(item.block)];
        if (!b.table) {
            // layout() filled this paragraph's cache at the text width, so its lines match the
            // placed items.
            const ParaLayout& pl = *b.para.cache;
            paintLine(painter, pl, pl.lines[size_t(item.line)], m_pictures, b.para.align, content.left(), item.top);
        } else {
            const Table& t = *b.table;
            const Row& row = t.rows[size_t(item.row)];
            const auto& heights = lay.rowHeight[size_t(item.block)];
            double x = content.left();
            for (size_t ci = 0; ci < row.cells.size(); ++ci) {
                const Cell& c = row.cells[ci];
                // A covered cell's width is already inside its left neighbour's span, so it adds
                // nothing to x.
                if (c.covered)
                    continue;
                const double w = t.spanWidth(int(ci), c.span);
                const CellAt cellAt{size_t(item.row), ci, item.top, item.height};
                if (c.vMerge != 2)
                    paintCellText(painter, t, cellAt, x, heights, m_formats, m_pictures, content.height());
                if (t.borders)
                    paintCellBorders(painter, t, cellAt, x, w);
                x += w;
            }
        }
        if (clipped)
            painter.restore();
    }
    painter.restore();
}

bool WordDocument::savePdf(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = uiText(kLineWriteFailed, "Не удалось записать файл") + QStringLiteral(": ") + path;
        return false;
    }
    {
        // The writer lives in this block so that it and its painter finish the PDF before the save
        // file is committed; the target file is not replaced when writing fails.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("Pavrel"));
        QPainter painter(&pdf);
        // At 1200 dpi one point is 1200/72 ≈ 16.67 pixels, so this scale lets paintPage work in
        // points.
        const double scale = pdf.resolution() / 72.0;
        const int pages = pageCount();
        for (int i = 0; i < pages; ++i) {
            // The first page already exists, so newPage is called only between pages.
            if (i > 0)
                pdf.newPage();
            painter.save();
            painter.scale(scale, scale);
            paintPage(painter, i);
            painter.restore();
        }
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = uiText(kLineWriteFailed, "Не удалось записать файл") + QStringLiteral(": ") + path;
        return false;
    }
    return true;
}

} // namespace pavrel
