/*
 * Parses cell references into rectangles and implements the Range setters over a sparse Worksheet
 * map keyed by (row, column). Setters reach storage through cellRef, which creates a cell on first
 * touch, so formatting alone makes a cell count as used; after writing they bump the generation
 * counter. A range outside the sheet, or a per-cell setting over more than kMaxCellsPerCall cells,
 * changes nothing.
 */
#include "output/sheet/worksheet.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

// A range larger than this is refused for cell-by-cell settings; the documents use a few
// hundred cells, and a whole-sheet range would otherwise create billions of cells.
constexpr qint64 kMaxCellsPerCall = 1'000'000;

// Optional minus, then up to 15 digits with no leading zero: "-42" matches; "007", "+1" and "1.0"
// do not.
bool isWholeNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]{0,14})$"));
    return re.match(text).hasMatch();
}

// Column letters count in base 26 with A = 1 ("AB" = 1*26 + 2 = 28), then the row digits follow;
// reading stops after four letters or eight digits, so longer runs fail the final checks.
std::optional<std::pair<int, int>> parseCell(QStringView ref)
{
    int i = 0;
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    qint64 column = 0;
    int letters = 0;
    while (i < ref.size() && ref[i].toUpper() >= u'A' && ref[i].toUpper() <= u'Z' && letters < 4) {
        column = column * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        ++i;
        ++letters;
    }
    if (letters == 0)
        return std::nullopt;
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    qint64 row = 0;
    int digits = 0;
    while (i < ref.size() && ref[i] >= u'0' && ref[i] <= u'9' && digits < 8) {
        row = row * 10 + (ref[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    // Leading zeros pass ("A01" is row 1); row 0 does not, and neither does "ZZZZ1", whose column
    // is 475254.
    if (digits == 0 || i != ref.size() || row < 1 || row > kMaxSheetRows || column > kMaxSheetColumns)
        return std::nullopt;
    return std::pair{int(row), int(column)};
}

} // namespace

// Splits at the first colon, so a second colon fails inside parseCell; corners are normalised, so
// "F3:B1" gives rows 1–3 and columns 2–6.
std::optional<CellRect> parseCellReference(const QString& reference)
{
    const QString ref = reference.trimmed();
    const qsizetype colon = ref.indexOf(u':');
    const auto first = parseCell(colon < 0 ? QStringView(ref) : QStringView(ref).left(colon));
    if (!first)
        return std::nullopt;
    auto second = first;
    if (colon >= 0) {
        second = parseCell(QStringView(ref).mid(colon + 1));
        if (!second)
            return std::nullopt;
    }
    return CellRect{std::min(first->first, second->first), std::min(first->second, second->second),
                    std::max(first->first, second->first), std::max(first->second, second->second)};
}

// There is no zero digit, hence the -1: 28 gives rest 1 ('B') and then rest 0 ('A'), so "AB"; zero
// or less gives an empty string.
QString columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

// Dropping the sheet makes isValid() false, so every setter on a bad rectangle returns untouched.
Range::Range(Worksheet* sheet, CellRect rect) : m_sheet(sheet), m_rect(rect)
{
    if (!m_rect.isValid() || m_rect.row2 > kMaxSheetRows || m_rect.col2 > kMaxSheetColumns)
        m_sheet = nullptr;
}

template <typename F>
Range& Range::forEach(F&& apply)
{
    if (!isValid())
        return *this;
    // The product is 64-bit because a whole-sheet range holds about 1.7e10 cells, past int.
    const qint64 count = qint64(m_rect.row2 - m_rect.row1 + 1) * (m_rect.col2 - m_rect.col1 + 1);
    if (count > kMaxCellsPerCall)
        return *this;
    for (int r = m_rect.row1; r <= m_rect.row2; ++r)
        for (int c = m_rect.col1; c <= m_rect.col2; ++c)
            apply(m_sheet->cellRef(r, c));
    ++m_sheet->m_generation;
    return *this;
}

// isNumber follows the format the cell holds now: after setNumberFormat("@"), "123" stays text,
// and a later format change does not revisit it.
Range& Range::setValue(const QString& text)
{
    const QString cut = text.left(kMaxCellText);
    return forEach([&](Cell& c) {
        c.text = cut;
        c.isNumber = c.format.numberFormat.isEmpty() && isWholeNumber(cut);
    });
}

Range& Range::setNumber(double value)
{
    if (!std::isfinite(value))
        return *this;
    // -0.0 equals 0.0 and so is written "0".
    const QString text =
        value == 0.0 ? QStringLiteral("0") : QString::number(value, 'f', QLocale::FloatingPointShortest);
    return forEach([&](Cell& c) {
        c.text = text;
        c.isNumber = true;
    });
}

// "350.50" sets format "0.00" and value 350.5, which shownText prints back as "350.50"; "2" gives
// format "0". Rejected text ("1e3", ".5") leaves ok false and goes to setValue. The generation is
// bumped twice, once per inner setter.
Range& Range::setDecimal(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,15}(\\.([0-9]{1,10}))?$"));
    const QRegularExpressionMatch m = re.match(text);
    bool ok = false;
    const double value = m.hasMatch() ? text.toDouble(&ok) : 0.0;
    if (!ok)
        return setValue(text);
    const qsizetype decimals = m.capturedLength(2);
    setNumberFormat(decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
    return setNumber(value);
}

// Under "0.00", number text "2.5" shows "2.50"; other formats, text cells and unparsable text come
// back unchanged.
QString Cell::shownText() const
{
    static const QRegularExpression fixed(QStringLiteral("^0(\\.(0+))?$"));
    const QRegularExpressionMatch m = fixed.match(format.numberFormat);
    if (!isNumber || !m.hasMatch())
        return text;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QString::number(value, 'f', int(m.capturedLength(2))) : text;
}

Range& Range::setFontName(const QString& name)
{
    return forEach([&](Cell& c) { c.format.fontName = name; });
}

Range& Range::setFontSize(double size)
{
    // Written negated so NaN is refused as well.
    if (!(size > 0 && size <= 409))
        return *this;
    return forEach([&](Cell& c) { c.format.fontSize = size; });
}

Range& Range::setFontBold(bool bold)
{
    return forEach([&](Cell& c) { c.format.bold = bold; });
}

Range& Range::setHorizontalAlignment(int alignment)
{
    if (alignment != xl::General && alignment != xl::Left && alignment != xl::Center && alignment != xl::Right)
        return *this;
    return forEach([&](Cell& c) { c.format.horizontal = alignment; });
}

Range& Range::setVerticalAlignment(int alignment)
{
    if (alignment != xl::Top && alignment != xl::Center && alignment != xl::Bottom)
        return *this;
    return forEach([&](Cell& c) { c.format.vertical = alignment; });
}

Range& Range::setWrapText(bool wrap)
{
    return forEach([&](Cell& c) { c.format.wrap = wrap; });
}

Range& Range::setNumberFormat(const QString& format)
{
    return forEach([&](Cell& c) { c.format.numberFormat = format; });
}

// Stored per row, so no cells are created and the cell cap does not apply; out-of-range values are
// clamped, not refused.
Range& Range::setRowHeight(double points)
{
    if (!isValid())
        return *this;
    const double h = std::clamp(points, 0.0, kMaxRowHeight);
    for (int r = m_rect.row1; r <= m_rect.row2; ++r)
        m_sheet->m_rowHeights[r] = h;
    ++m_sheet->m_generation;
    return *this;
}

Range& Range::setColumnWidth(double characters)
{
    if (!isValid())
        return *this;
    const double w = std::clamp(characters, 0.0, kMaxColumnWidth);
    for (int c = m_rect.col1; c <= m_rect.col2; ++c)
        m_sheet->m_columnWidths[c] = w;
    ++m_sheet->m_generation;
    return *this;
}

Range& Range::setBordersWeight(int weight)
{
    if (weight != 0 && weight != xl::Hairline && weight != xl::Thin && weight != xl::Medium && weight != xl::Thick)
        return *this;
    return forEach([&](Cell& c) { c.format.left = c.format.top = c.format.right = c.format.bottom = weight; });
}

// Every overlapping merge goes, an equal one included, so a one-cell range only dissolves merges;
// merging A1:B2 over B2:C3 drops B2:C3.
Range& Range::merge()
{
    if (!isValid())
        return *this;
    QList<CellRect>& merges = m_sheet->m_merges;
    merges.removeIf([&](const CellRect& m) { return m.intersects(m_rect); });
    if (m_rect.row1 != m_rect.row2 || m_rect.col1 != m_rect.col2)
        merges.append(m_rect);
    ++m_sheet->m_generation;
    return *this;
}

Range Worksheet::cells(int row, int column)
{
    return Range(this, CellRect{row, column, row, column});
}

Range Worksheet::range(const QString& reference)
{
    const auto rect = parseCellReference(reference);
    return rect ? Range(this, *rect) : Range();
}

Range Worksheet::range(int row1, int column1, int row2, int column2)
{
    return Range(this, CellRect{std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
                                std::max(column1, column2)});
}

Cell& Worksheet::cellRef(int row, int column)
{
    // operator[] inserts a default cell on first access; cell() is the read path that never
    // inserts.
    return m_cells[{row, column}];
}

const Cell* Worksheet::cell(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}

// The pointer is into m_merges and is invalidated by the next merge().
const CellRect* Worksheet::mergeAt(int row, int column) const
{
    for (const CellRect& m : m_merges)
        if (m.contains(row, column))
            return &m;
    return nullptr;
}

double Worksheet::columnWidth(int column) const
{
    const auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? kDefaultColumnWidth : it->second;
}

double Worksheet::rowHeight(int row) const
{
    const auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? kDefaultRowHeight : it->second;
}

int Worksheet::usedRows() const
{
    // Keys sort by row first, so the last key has the greatest row; merges may reach further.
    int rows = m_cells.empty() ? 0 : m_cells.rbegin()->first.first;
    for (const CellRect& m : m_merges)
        rows = std::max(rows, m.row2);
    return rows;
}

int Worksheet::usedColumns() const
{
    int columns = 0;
    // Columns are unordered across rows, so every cell is scanned.
    for (const auto& [key, cell] : m_cells)
        columns = std::max(columns, key.second);
    for (const CellRect& m : m_merges)
        columns = std::max(columns, m.col2);
    return columns;
}

} // namespace pavrel
