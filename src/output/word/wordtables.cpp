// The word-processor document's tables: rows, columns, cells and merges.

#include "output/word/worddocument.h"

#include "output/word/worddocument_p.h"

#include <algorithm>

namespace pavrel {

using namespace word_detail;

// --- tables ---

int WordDocument::tableBlock(int table) const
{
    // Only table blocks are counted, so table is 1-based. A table number of 0, a negative number
    // or one above the count never matches and gives -1.
    int n = 0;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].table && ++n == table)
            return int(i);
    }
    return -1;
}

// This mutating lookup reports a missing table through fault(), with `what` naming the operation.
// The const overload below returns null silently.
Table* WordDocument::tableAt(int table, const char* what)
{
    const int b = tableBlock(table);
    if (b < 0) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": ") +
              QString::fromLatin1(what) + QStringLiteral(" (%1)").arg(table));
        return nullptr;
    }
    return m_blocks[size_t(b)].table.get();
}

const Table* WordDocument::tableAt(int table) const
{
    const int b = tableBlock(table);
    return b < 0 ? nullptr : m_blocks[size_t(b)].table.get();
}

int WordDocument::tableCount() const
{
    int n = 0;
    for (const Block& b : m_blocks)
        n += b.table ? 1 : 0;
    return n;
}

int WordDocument::rowCount(int table) const
{
    const Table* t = tableAt(table);
    return t ? int(t->rows.size()) : 0;
}

int WordDocument::columnCount(int table) const
{
    const Table* t = tableAt(table);
    return t ? int(t->widths.size()) : 0;
}

// Checks the 1-based coordinates against the rows and the column widths, then maps them to the
// 0-based owner of any merge. It first moves left past covered cells, then moves up past vMerge 2
// continuation rows. Example: column 3, row 2, where cells[1][2] is covered and cells[1][1] has
// vMerge 2, resolves to row index 0 and column index 1.
bool WordDocument::resolveCell(int table, int column, int row, int* rowIndex, int* columnIndex, const char* what) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size())) {
        const_cast<WordDocument*>(this)->fault(
            uiText(kLineNoSuchCell, "Ячейка таблицы не существует") +
            QStringLiteral(": %1 (%2, %3, %4)").arg(QString::fromLatin1(what)).arg(table).arg(column).arg(row));
        return false;
    }
    int r = row - 1;
    int c = column - 1;
    while (c > 0 && t->rows[size_t(r)].cells[size_t(c)].covered)
        --c;
    while (r > 0 && t->rows[size_t(r)].cells[size_t(c)].vMerge == 2)
        --r;
    *rowIndex = r;
    *columnIndex = c;
    return true;
}

int WordDocument::addTable(int rows, int columns)
{
    // Out-of-range sizes are refused with a fault and 0. The same value is returned when the caret
    // lies in a table.
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") +
              QStringLiteral(": Tables.Add (%1, %2)").arg(rows).arg(columns));
        return 0;
    }
    // A non-empty selection is deleted first, so the table goes in at the collapsed caret.
    if (m_selStart != m_selEnd)
        deleteRange(m_selStart, m_selEnd);
    Loc loc = locate(m_selStart);
    // A table is not added inside a table cell; locate() marks a cell position with row >= 0.
    if (loc.row >= 0) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Tables.Add"));
        return 0;
    }
    Para& p = m_blocks[size_t(loc.block)].para;
    // The new cells' paragraph marks take the format found at the caret, along with the
    // paragraph's alignment.
    const qint32 inherit = inheritedFormat(p, loc.offset);
    auto table = std::make_shared<Table>();
    const double width = a4Points().width() - m_margins.left() - m_margins.right();
    // Each column gets an equal share of the text width between the margins, with a minimum of 1
    // point. For example, 480 points over 4 columns gives 120 points each.
    table->widths.assign(size_t(columns), std::max(1.0, width / columns));
    Row row;
    Cell cell;
    cell.paras.push_back(emptyPara(inherit, p.align));
    row.cells.assign(size_t(columns), cell);
    table->rows.assign(size_t(rows), row);

    int at = loc.block;
    // A caret inside a paragraph splits it. The text, formats and pictures before the offset move
    // into a new paragraph placed before the table, and the remainder stays after the table. At
    // offset 0 nothing is split, and the table goes before the whole paragraph.
    if (loc.offset > 0) {
        Block left;
        left.para = emptyPara(p.markFmt, p.align);
        left.para.text = p.text.left(loc.offset);
        left.para.fmt.assign(p.fmt.begin(), p.fmt.begin() + loc.offset);
        left.para.pic.assign(p.pic.begin(), p.pic.begin() + loc.offset);
        p.text.remove(0, loc.offset);
        p.fmt.erase(p.fmt.begin(), p.fmt.begin() + loc.offset);
        p.pic.erase(p.pic.begin(), p.pic.begin() + loc.offset);
        p.touch();
        m_blocks.insert(m_blocks.begin() + at, std::move(left));
        ++at;
    }
    Block tb;
    tb.table = std::move(table);
    m_blocks.insert(m_blocks.begin() + at, std::move(tb));
    changed();
    Loc first;
    first.block = at;
    first.row = 0;
    first.cell = 0;
    // The caret ends at the start of the table's first cell.
    m_selStart = m_selEnd = positionOf(first);
    return tableCount();
}

void WordDocument::setTableBorders(int table, bool enable)
{
    if (Table* t = tableAt(table, "Borders.Enable")) {
        t->borders = enable;
        changed();
    }
}

void WordDocument::setTableBorderWidth(int table, double points)
{
    if (Table* t = tableAt(table, "Borders.LineWidth")) {
        // Widths outside 0.25 to 6 points are clamped, not refused.
        t->borderWidth = std::clamp(points, 0.25, 6.0);
        changed();
    }
}

bool WordDocument::tableBorders(int table) const
{
    const Table* t = tableAt(table);
    return t && t->borders;
}

void WordDocument::setColumnWidth(int table, int column, double points)
{
    Table* t = tableAt(table, "Columns.Width");
    if (!t)
        return;
    if (column < 1 || column > int(t->widths.size())) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") +
              QStringLiteral(": Columns.Item(%1).Width").arg(column));
        return;
    }
    // Widths are clamped to 1 to 1584 points. Every paragraph in the table is touched, not just
    // this column's, because a merged cell that starts in another column can span this one.
    t->widths[size_t(column - 1)] = std::clamp(points, 1.0, 1584.0);
    for (Row& r : t->rows) {
        for (Cell& c : r.cells) {
            for (Para& p : c.paras)
                p.touch();
        }
    }
    changed();
}

double WordDocument::columnWidth(int table, int column) const
{
    const Table* t = tableAt(table);
    if (!t || column < 1 || column > int(t->widths.size()))
        return 0;
    return t->widths[size_t(column - 1)];
}

void WordDocument::setRowHeight(int table, int row, double points)
{
    Table* t = tableAt(table, "Rows.Height");
    if (!t)
        return;
    if (row < 1 || row > int(t->rows.size())) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Rows.Item(%1)").arg(row));
        return;
    }
    // Heights are clamped to 0 to 1584 points, while a row number outside the table faults
    // instead.
    t->rows[size_t(row - 1)].height = std::clamp(points, 0.0, 1584.0);
    changed();
}

double WordDocument::rowHeight(int table, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()))
        return 0;
    return t->rows[size_t(row - 1)].height;
}

void WordDocument::setRowVerticalAlignment(int table, int row, int alignment)
{
    Table* t = tableAt(table, "Cells.VerticalAlignment");
    if (!t)
        return;
    if (row < 1 || row > int(t->rows.size())) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Rows.Item(%1)").arg(row));
        return;
    }
    // 2 and 3 both mean the bottom: the settings number it 2, the word processor 3.
    const int v = alignment <= 0 ? WordCellTop : alignment == 1 ? WordCellCenter : WordCellBottom;
    // The alignment is stored on every cell of the row, including merged and covered cells.
    for (Cell& c : t->rows[size_t(row - 1)].cells)
        c.vAlign = v;
    changed();
}

int WordDocument::cellVerticalAlignment(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    // These read-only getters return 0 for a missing table or cell rather than calling fault().
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return 0;
    return t->rows[size_t(row - 1)].cells[size_t(column - 1)].vAlign;
}

namespace {

// After a row is gone, a vertical merge must still start with its first cell and span two rows.
void normaliseMerges(Table& t)
{
    // Rows are walked top-down, so the row above is already normalised when a cell is checked.
    // Example: a three-row merge (1, 2, 2) that loses its first row becomes (2, 2) and then (1,
    // 2). A two-row merge (1, 2) that loses either row leaves one cell, which ends at 0.
    for (size_t ri = 0; ri < t.rows.size(); ++ri) {
        for (size_t ci = 0; ci < t.rows[ri].cells.size(); ++ci) {
            Cell& c = t.rows[ri].cells[ci];
            if (c.vMerge == 2 && (ri == 0 || t.rows[ri - 1].cells[ci].vMerge == 0))
                c.vMerge = 1;
            if (c.vMerge == 1 && (ri + 1 == t.rows.size() || t.rows[ri + 1].cells[ci].vMerge != 2))
                c.vMerge = 0;
        }
    }
}

void appendRowLike(Table& t)
{
    // The new row copies the last row's height and each cell's span, covered flag and vertical
    // alignment. Each cell is emptied to one paragraph that keeps the old last paragraph's mark
    // format and alignment. vMerge is cleared so the row joins no vertical merge. At least one row
    // is required; deleteRow keeps this true by removing a table whose last row goes.
    Row row = t.rows.back();
    for (Cell& c : row.cells) {
        const Para& last = c.paras.back();
        c.paras = {emptyPara(last.markFmt, last.align)};
        c.vMerge = 0;
    }
    t.rows.push_back(std::move(row));
}

} // namespace

bool WordDocument::addRowAtSelection()
{
    const Loc loc = locate(m_selStart);
    if (loc.row < 0) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Selection.Rows.Add"));
        return false;
    }
    // The row goes at the end of the table that holds the caret, not after the caret's row.
    appendRowLike(*m_blocks[size_t(loc.block)].table);
    changed();
    return true;
}

void WordDocument::addRow(int table)
{
    if (Table* t = tableAt(table, "Rows.Add")) {
        appendRowLike(*t);
        changed();
    }
}

void WordDocument::deleteRow(int table, int row)
{
    // The block index is taken before the rows change, because an emptied table's block is erased
    // by that index.
    const int b = tableBlock(table);
    Table* t = tableAt(table, "Rows.Delete");
    if (!t)
        return;
    if (row < 1 || row > int(t->rows.size())) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Rows.Item(%1)").arg(row));
        return;
    }
    const int before = endPosition();
    Loc first;
    first.block = b;
    first.row = row - 1;
    first.cell = 0;
    // The row's start position is measured before the row is erased.
    const int start = positionOf(first);
    t->rows.erase(t->rows.begin() + (row - 1));
    if (t->rows.empty())
        m_blocks.erase(m_blocks.begin() + b);
    else
        normaliseMerges(*t);
    changed();
    const int shrink = before - endPosition();
    // Positions after the removed text move back by its length, and positions inside it collapse
    // to its start. With start 100 and shrink 20, 130 becomes 110, 110 becomes 100, and 90 stays
    // 90.
    auto shift = [&](int p) { return p >= start + shrink ? p - shrink : std::min(p, start); };
    m_selStart = std::clamp(shift(m_selStart), 0, endPosition() - 1);
    m_selEnd = std::clamp(shift(m_selEnd), m_selStart, endPosition() - 1);
}

void WordDocument::mergeCells(int table, int row1, int column1, int row2, int column2)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // Both corners resolve to the owners of any merge they fall in and are then ordered, so the
    // corners may be given in either order.
    if (!resolveCell(table, column1, row1, &r1, &c1, "Merge") || !resolveCell(table, column2, row2, &r2, &c2, "Merge"))
        return;
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    Table& t = *m_blocks[size_t(tableBlock(table))].table;
    // Widen to cells already spanning into the rectangle.
    c2 = std::max(c2, c1 + t.rows[size_t(r1)].cells[size_t(c1)].span - 1);
    Cell& owner = t.rows[size_t(r1)].cells[size_t(c1)];
    // Non-empty paragraphs of the rectangle are gathered row by row, left to right, starting with
    // the owner's own. Every other cell is left with a single empty paragraph that keeps its
    // former mark format and alignment.
    std::vector<Para> gathered;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = t.rows[size_t(r)].cells[size_t(c)];
            for (Para& p : cell.paras) {
                if (!p.text.isEmpty())
                    gathered.push_back(p);
            }
            if (r != r1 || c != c1) {
                const Para& last = cell.paras.back();
                cell.paras = {emptyPara(last.markFmt, last.align)};
            }
        }
    }
    // When no cell had text, the owner's paragraphs stay as they were. Otherwise they become the
    // gathered ones, and the last one takes the owner's former final mark format.
    if (!gathered.empty()) {
        const Para mark = owner.paras.back();
        owner.paras = std::move(gathered);
        owner.paras.back().markFmt = mark.markFmt;
        for (Para& p : owner.paras)
            p.touch();
    }
    // In each row, the first column becomes a cell spanning c2 - c1 + 1 columns, with vMerge 1 on
    // the top row and 2 below (0 for a single row); the cells to its right are covered. Example:
    // merging rows 2-3 and columns 1-2 gives cells[1][0] span 2 with vMerge 1, cells[2][0] span 2
    // with vMerge 2, and both cells[.][1] covered.
    for (int r = r1; r <= r2; ++r) {
        Row& row = t.rows[size_t(r)];
        row.cells[size_t(c1)].span = c2 - c1 + 1;
        row.cells[size_t(c1)].covered = false;
        row.cells[size_t(c1)].vMerge = r2 == r1 ? 0 : (r == r1 ? 1 : 2);
        for (int c = c1 + 1; c <= c2; ++c) {
            row.cells[size_t(c)].covered = true;
            row.cells[size_t(c)].span = 1;
            row.cells[size_t(c)].vMerge = 0;
        }
    }
    changed();
    // Cleared cells shorten the document, so the selection is clamped back inside it.
    m_selStart = std::clamp(m_selStart, 0, endPosition() - 1);
    m_selEnd = std::clamp(m_selEnd, m_selStart, endPosition() - 1);
}

int WordDocument::cellSpan(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return 0;
    const Cell& c = t->rows[size_t(row - 1)].cells[size_t(column - 1)];
    // A covered cell reports span 0; its owner to the left carries the span.
    return c.covered ? 0 : c.span;
}

int WordDocument::cellVerticalMerge(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return 0;
    return t->rows[size_t(row - 1)].cells[size_t(column - 1)].vMerge;
}

// For any cell inside a merge, this gives the merged owner's range. selectCell and cellInsertAfter
// both stop one position before the returned end.
bool WordDocument::cellRange(int table, int column, int row, int* start, int* end) const
{
    int r = 0, c = 0;
    if (!resolveCell(table, column, row, &r, &c, "Cell.Range"))
        return false;
    Loc loc;
    loc.block = tableBlock(table);
    loc.row = r;
    loc.cell = c;
    const int s = positionOf(loc);
    *start = s;
    *end = s + m_blocks[size_t(loc.block)].table->rows[size_t(r)].cells[size_t(c)].length();
    return true;
}

void WordDocument::setCellText(int table, int column, int row, const QString& text)
{
    int r = 0, c = 0;
    if (!resolveCell(table, column, row, &r, &c, "Cell.Range.Text"))
        return;
    Cell& cell = m_blocks[size_t(tableBlock(table))].table->rows[size_t(r)].cells[size_t(c)];
    // Only the first paragraph's alignment and the last paragraph's mark format survive the reset
    // to one empty paragraph.
    const int align = cell.paras.front().align;
    const qint32 mark = cell.paras.back().markFmt;
    cell.paras = {emptyPara(mark, align)};
    // changed() runs before cellRange so that the positions reflect the emptied cell; the text is
    // then inserted at the cell's start.
    changed();
    int start = 0, end = 0;
    cellRange(table, column, row, &start, &end);
    insertText(start, text);
}

void WordDocument::cellInsertAfter(int table, int column, int row, const QString& text, int* start, int* end)
{
    int s = 0, e = 0;
    if (!cellRange(table, column, row, &s, &e))
        return;
    // Inserting at end - 1 places the text after the cell's existing content. The reported end
    // uses the length of normalised(text), not of text.
    const int at = insertText(e - 1, text);
    if (start)
        *start = at;
    if (end)
        *end = at + int(normalised(text).size());
}

void WordDocument::selectCell(int table, int column, int row)
{
    int s = 0, e = 0;
    if (!cellRange(table, column, row, &s, &e))
        return;
    m_selStart = s;
    m_selEnd = e - 1;
}

QString WordDocument::cellText(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return QString();
    QStringList parts;
    for (const Para& p : t->rows[size_t(row - 1)].cells[size_t(column - 1)].paras)
        parts << p.text;
    return parts.join(QLatin1Char('\r'));
}
} // namespace pavrel
