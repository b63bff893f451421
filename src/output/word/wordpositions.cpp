// The word-processor document's positions, text, fonts and the selection.

#include "output/word/worddocument.h"

#include "output/word/worddocument_p.h"

#include <algorithm>
#include <cmath>

namespace pavrel {

using namespace word_detail;

namespace {

// Example: 10.3 doubles to 20.6, rounds to 21 and halves to 10.5; 0.2 becomes 0 and is raised to
// 1; 2000 is cut to 1638.
double roundedSize(double size)
{
    // The word processor keeps sizes in half points between 1 and 1638.
    return std::clamp(std::round(size * 2.0) / 2.0, 1.0, 1638.0);
}

} // namespace

// --- positions ---

int WordDocument::endPosition() const
{
    // The sum of the block lengths; the highest valid position is one less, the final paragraph
    // mark, which locate and deleteRange never go past.
    int n = 0;
    for (const Block& b : m_blocks)
        n += b.length();
    return n;
}

// Clamps to the final mark, then walks blocks, accumulating in g the position where each one
// starts, down to a row, cell and paragraph when the block is a table. A body Loc keeps row at -1;
// offset equals the text size when the position is the paragraph's mark.
WordDocument::Loc WordDocument::locate(int position) const
{
    const int total = endPosition();
    int pos = std::clamp(position, 0, total - 1);
    int g = 0;
    for (size_t bi = 0; bi < m_blocks.size(); ++bi) {
        const Block& b = m_blocks[bi];
        const int len = b.length();
        if (pos >= g + len) {
            g += len;
            continue;
        }
        Loc loc;
        loc.block = int(bi);
        if (!b.table) {
            loc.offset = pos - g;
            return loc;
        }
        const Table& t = *b.table;
        for (size_t ri = 0; ri < t.rows.size(); ++ri) {
            const Row& r = t.rows[ri];
            const int rowLen = r.length();
            if (pos >= g + rowLen) {
                g += rowLen;
                continue;
            }
            loc.row = int(ri);
            for (size_t ci = 0; ci < r.cells.size(); ++ci) {
                const Cell& c = r.cells[ci];
                // Each paragraph length includes its own mark (a paragraph mark or, for the last
                // one, the end-of-cell mark), so positions that fall through every cell are the
                // row's own mark.
                for (size_t pi = 0; pi < c.paras.size(); ++pi) {
                    const int pl = c.paras[pi].length();
                    if (pos < g + pl) {
                        loc.cell = int(ci);
                        loc.para = int(pi);
                        loc.offset = pos - g;
                        return loc;
                    }
                    g += pl;
                }
            }
            // The end-of-row mark: the end of the row's last cell.
            loc.cell = int(r.cells.size()) - 1;
            loc.para = int(r.cells.back().paras.size()) - 1;
            loc.offset = int(r.cells.back().paras.back().text.size());
            return loc;
        }
    }
    // Reached only when no block contains the clamped position; it points at the end of the last
    // block's paragraph text.
    Loc last;
    last.block = int(m_blocks.size()) - 1;
    last.offset = int(m_blocks.back().para.text.size());
    return last;
}

// The inverse of locate: lengths of the earlier blocks, rows, cells and paragraphs, plus the
// offset. A Loc that locate made for an end-of-row mark comes back as the position of the last
// cell's end mark, one less.
int WordDocument::positionOf(const Loc& loc) const
{
    int g = 0;
    for (int bi = 0; bi < loc.block; ++bi)
        g += m_blocks[size_t(bi)].length();
    const Block& b = m_blocks[size_t(loc.block)];
    if (!b.table || loc.row < 0)
        return g + loc.offset;
    const Table& t = *b.table;
    for (int ri = 0; ri < loc.row; ++ri)
        g += t.rows[size_t(ri)].length();
    const Row& r = t.rows[size_t(loc.row)];
    for (int ci = 0; ci < loc.cell; ++ci)
        g += r.cells[size_t(ci)].length();
    const Cell& c = r.cells[size_t(loc.cell)];
    for (int pi = 0; pi < loc.para; ++pi)
        g += c.paras[size_t(pi)].length();
    return g + loc.offset;
}

// Row, cell and paragraph indexes are used unchecked, so the Loc must come from locate or be kept
// in range by the caller.
Para& WordDocument::paraAt(const Loc& loc)
{
    Block& b = m_blocks[size_t(loc.block)];
    if (!b.table)
        return b.para;
    return b.table->rows[size_t(loc.row)].cells[size_t(loc.cell)].paras[size_t(loc.para)];
}

const Para& WordDocument::paraAt(const Loc& loc) const
{
    const Block& b = m_blocks[size_t(loc.block)];
    if (!b.table)
        return b.para;
    return b.table->rows[size_t(loc.row)].cells[size_t(loc.cell)].paras[size_t(loc.para)];
}

// Visits each paragraph whose span from g to g plus its length touches start..end, bounds
// included, passing g; neighbours that only touch an end are visited too, so callers clip to the
// range themselves. The walk stops at the first block starting after end.
template <typename F>
void WordDocument::forEachParagraph(int start, int end, F&& visit)
{
    int g = 0;
    for (Block& b : m_blocks) {
        const int len = b.length();
        if (g > end)
            break;
        if (g + len < start) {
            g += len;
            continue;
        }
        if (!b.table) {
            visit(b.para, g);
            g += len;
            continue;
        }
        for (Row& r : b.table->rows) {
            for (Cell& c : r.cells) {
                for (Para& p : c.paras) {
                    if (g <= end && g + p.length() >= start)
                        visit(p, g);
                    g += p.length();
                }
            }
            // The row's end mark takes one position after its cells.
            g += 1;
        }
    }
}

// Inserts at `position` (moved to the nearest place text can go); returns where it went.
int WordDocument::insertText(int position, const QString& raw)
{
    return insertTextAt(position, raw, -1);
}

// A picture index of zero or more inserts a single picture character carrying that index;
// otherwise the normalised text is inserted with index -1 on every character.
int WordDocument::insertTextAt(int position, const QString& raw, int picture)
{
    const QString text = picture >= 0 ? QString(kPictureChar) : normalised(raw);
    Loc loc = locate(position);
    if (loc.row >= 0) {
        // Text for a cell swallowed by a merge goes to the merged cell, which is what is shown.
        const Table& t = *m_blocks[size_t(loc.block)].table;
        // First move left past cells covered by a horizontal merge, then up while vMerge is 2,
        // then put the text at the end of that cell's last paragraph.
        int r = loc.row, c = loc.cell;
        while (c > 0 && t.rows[size_t(r)].cells[size_t(c)].covered)
            --c;
        while (r > 0 && t.rows[size_t(r)].cells[size_t(c)].vMerge == 2)
            --r;
        if (r != loc.row || c != loc.cell) {
            loc.row = r;
            loc.cell = c;
            loc.para = int(t.rows[size_t(r)].cells[size_t(c)].paras.size()) - 1;
            loc.offset = int(t.rows[size_t(r)].cells[size_t(c)].paras.back().text.size());
        }
    }
    const int at = positionOf(loc);
    // Empty text changes nothing, sends no change notice and just reports where it would have
    // gone.
    if (text.isEmpty())
        return at;
    const qint32 inherit = inheritedFormat(paraAt(loc), loc.offset);
    // Each '\r' splits the paragraph. Example: "ab\rcd" at offset 3 of "xyzw" first gives "xyzabw"
    // with offset 5; the split then leaves a new paragraph "xyzab" before the current one, and
    // "cd" goes in front of the remaining "w", giving "cdw".
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // A paragraph mark: the text before the insertion point becomes a paragraph of its own.
            Para& cur = paraAt(loc);
            Para left = emptyPara(inherit, cur.align);
            left.text = cur.text.left(loc.offset);
            left.fmt.assign(cur.fmt.begin(), cur.fmt.begin() + loc.offset);
            left.pic.assign(cur.pic.begin(), cur.pic.begin() + loc.offset);
            cur.text.remove(0, loc.offset);
            cur.fmt.erase(cur.fmt.begin(), cur.fmt.begin() + loc.offset);
            cur.pic.erase(cur.pic.begin(), cur.pic.begin() + loc.offset);
            cur.touch();
            // A body paragraph gets a new block inserted before it, so the current block's index
            // moves up by one; in a cell the new paragraph goes into the same cell.
            if (loc.row < 0) {
                Block nb;
                nb.para = std::move(left);
                m_blocks.insert(m_blocks.begin() + loc.block, std::move(nb));
                ++loc.block;
            } else {
                auto& paras = m_blocks[size_t(loc.block)].table->rows[size_t(loc.row)].cells[size_t(loc.cell)].paras;
                paras.insert(paras.begin() + loc.para, std::move(left));
                ++loc.para;
            }
            loc.offset = 0;
        }
        const QString& piece = pieces.at(i);
        // Empty pieces, from a leading, trailing or doubled '\r', only add the paragraph break.
        if (piece.isEmpty())
            continue;
        Para& p = paraAt(loc);
        p.text.insert(loc.offset, piece);
        p.fmt.insert(p.fmt.begin() + loc.offset, size_t(piece.size()), inherit);
        p.pic.insert(p.pic.begin() + loc.offset, size_t(piece.size()), picture);
        p.touch();
        loc.offset += int(piece.size());
    }
    changed();
    // Returns where the insertion started, so callers add the inserted length themselves.
    return at;
}

// Collects the characters at positions start up to but not including end. A body paragraph is its
// text plus '\r', cell paragraphs are separated by '\r', and each row ends with '\a'; because the
// end-of-cell mark is written as two characters, the result can be longer than end minus start.
QString WordDocument::text(int start, int end) const
{
    QString out;
    int pos = 0;
    auto put = [&](const QString& chars) {
        for (QChar c : chars) {
            if (pos >= start && pos < end)
                out += c;
            ++pos;
        }
    };
    for (const Block& b : m_blocks) {
        if (!b.table) {
            put(b.para.text);
            put(QStringLiteral("\r"));
            continue;
        }
        for (const Row& r : b.table->rows) {
            for (const Cell& c : r.cells) {
                for (size_t pi = 0; pi < c.paras.size(); ++pi) {
                    put(c.paras[pi].text);
                    if (pi + 1 < c.paras.size()) {
                        put(QStringLiteral("\r"));
                    } else {
                        // The end-of-cell mark: one position, shown as "\r\a".
                        if (pos >= start && pos < end)
                            out += QStringLiteral("\r\a");
                        ++pos;
                    }
                }
            }
            put(QStringLiteral("\a"));
        }
    }
    return out;
}

void WordDocument::deleteRange(int start, int end)
{
    const int total = endPosition();
    start = std::clamp(start, 0, total - 1);
    end = std::clamp(end, 0, total - 1); // the final paragraph mark stays
    // An empty or reversed range, including one made so by clamping, changes nothing.
    if (start >= end)
        return;
    Loc a = locate(start);
    Loc b = locate(end);
    auto cutChars = [](Para& p, int from, int to) {
        p.text.remove(from, to - from);
        p.fmt.erase(p.fmt.begin() + from, p.fmt.begin() + to);
        p.pic.erase(p.pic.begin() + from, p.pic.begin() + to);
        p.touch();
    };
    const bool sameCell = a.block == b.block && a.row == b.row && a.cell == b.cell;
    // Across paragraphs of one cell: the last paragraph's text after b.offset joins the first at
    // a.offset, the first takes the last one's mark format and alignment, and the paragraphs in
    // between go.
    if (sameCell && a.row >= 0 && a.para != b.para) {
        auto& paras = m_blocks[size_t(a.block)].table->rows[size_t(a.row)].cells[size_t(a.cell)].paras;
        Para& first = paras[size_t(a.para)];
        Para& last = paras[size_t(b.para)];
        cutChars(last, 0, b.offset);
        first.text = first.text.left(a.offset) + last.text;
        first.fmt.resize(size_t(a.offset));
        first.fmt.insert(first.fmt.end(), last.fmt.begin(), last.fmt.end());
        first.pic.resize(size_t(a.offset));
        first.pic.insert(first.pic.end(), last.pic.begin(), last.pic.end());
        first.markFmt = last.markFmt;
        first.align = last.align;
        first.touch();
        paras.erase(paras.begin() + a.para + 1, paras.begin() + b.para + 1);
    } else if (sameCell && (a.row >= 0 || a.block == b.block)) {
        cutChars(paraAt(a), a.offset, b.offset);
    } else {
        // Across blocks: tables the range reaches into go whole.
        bool fromTableStart = false;
        // When the start lies in a table, that whole table is deleted from its first block on.
        if (a.row >= 0) {
            fromTableStart = true;
        }
        // When the end lies in a table, the deletion runs on to the start of the block after that
        // table.
        if (b.row >= 0) {
            b.block += 1;
            b.row = -1;
            b.offset = 0;
        }
        Para& last = m_blocks[size_t(b.block)].para;
        // With the start in a table, only the text before the end offset is cut from the paragraph
        // at the end, and every block before it down to the start block is removed.
        if (fromTableStart) {
            cutChars(last, 0, b.offset);
            m_blocks.erase(m_blocks.begin() + a.block, m_blocks.begin() + b.block);
        } else {
            Para& first = m_blocks[size_t(a.block)].para;
            // The joined paragraph keeps the first paragraph's head and the last one's tail, with
            // the last one's mark format and alignment; it replaces the last block, and the blocks
            // from the first up to it are erased.
            Para merged = emptyPara(last.markFmt, last.align);
            merged.text = first.text.left(a.offset) + last.text.mid(b.offset);
            merged.fmt.assign(first.fmt.begin(), first.fmt.begin() + a.offset);
            merged.fmt.insert(merged.fmt.end(), last.fmt.begin() + b.offset, last.fmt.end());
            merged.pic.assign(first.pic.begin(), first.pic.begin() + a.offset);
            merged.pic.insert(merged.pic.end(), last.pic.begin() + b.offset, last.pic.end());
            m_blocks[size_t(b.block)].para = std::move(merged);
            m_blocks.erase(m_blocks.begin() + a.block, m_blocks.begin() + b.block);
        }
    }
    changed();
    // The positions actually removed, which exceeds end minus start when whole tables go.
    const int removed = total - endPosition();
    // Positions at or after end move back by removed, and positions inside the range fall to
    // start; deleting 5..9 in one paragraph moves 12 to 8 and 7 to 5 and leaves 3.
    auto shift = [&](int p) {
        if (p >= end)
            return p - removed;
        return p > start ? start : p;
    };
    m_selStart = shift(m_selStart);
    m_selEnd = shift(m_selEnd);
    // The selection is kept within the final paragraph mark, with its end never before its start.
    const int last = endPosition() - 1;
    m_selStart = std::clamp(m_selStart, 0, last);
    m_selEnd = std::clamp(m_selEnd, m_selStart, last);
}

void WordDocument::applyFont(int start, int end, const WordFontChange& change)
{
    // Caches each old format index with its replacement, so every distinct format is rebuilt once
    // per call and characters that shared a format still share one.
    std::vector<std::pair<qint32, qint32>> remap; // old format -> new format
    auto convert = [&](qint32 old) {
        for (const auto& m : remap) {
            if (m.first == old)
                return m.second;
        }
        WordCharFormat f = m_formats[size_t(old)];
        // The name changes only when it is not blank after trimming, and a negative size or flag
        // leaves that property as it was.
        if (change.name && !change.name->trimmed().isEmpty())
            f.name = change.name->trimmed();
        if (change.size >= 0)
            f.size = roundedSize(change.size);
        if (change.bold >= 0)
            f.bold = change.bold != 0;
        if (change.italic >= 0)
            f.italic = change.italic != 0;
        if (change.underline >= 0)
            f.underline = change.underline != 0;
        if (change.strikeOut >= 0)
            f.strikeOut = change.strikeOut != 0;
        // A negative colour means the automatic colour; otherwise only the low 24 bits are kept,
        // so 0x12345678 becomes 0x345678.
        if (change.setColour)
            f.colour = change.colour < 0 ? kWordColourAuto : (change.colour & 0xFFFFFF);
        const qint32 now = formatIndex(f);
        remap.emplace_back(old, now);
        return now;
    };
    forEachParagraph(start, end, [&](Para& p, int g) {
        const int len = int(p.text.size());
        // Clips the range to this paragraph's text; for a paragraph only touching the range, from
        // is not below to and no character changes.
        const int from = std::max(start, g) - g;
        const int to = std::min(end, g + len) - g;
        bool touched = false;
        for (int i = from; i < to; ++i) {
            p.fmt[size_t(i)] = convert(p.fmt[size_t(i)]);
            touched = true;
        }
        // The paragraph mark, at g plus the text length, changes only when it lies inside the
        // range; applying to p..p+1 on an empty paragraph changes just its mark.
        if (start <= g + len && g + len < end) {
            p.markFmt = convert(p.markFmt);
            touched = true;
        }
        if (touched)
            p.touch();
    });
    changed();
}

void WordDocument::applyAlignment(int start, int end, int alignment)
{
    // Alignment is forced into 0..2, so 5 becomes 2 and -1 becomes 0.
    const int a = std::clamp(alignment, 0, 2);
    forEachParagraph(start, end, [&](Para& p, int g) {
        const int mark = g + int(p.text.size());
        // A caret hits the paragraph holding it, mark included; a range hits every paragraph
        // starting before end whose mark is at or after start.
        const bool hit = start == end ? (g <= start && start <= mark) : (g < end && mark >= start);
        if (hit && p.align != a) {
            p.align = a;
            p.touch();
        }
    });
    changed();
}

// At the paragraph mark, past the last character, the mark's format is returned.
WordCharFormat WordDocument::formatAt(int position) const
{
    const Loc loc = locate(position);
    const Para& p = paraAt(loc);
    if (loc.offset < int(p.fmt.size()))
        return m_formats[size_t(p.fmt[size_t(loc.offset)])];
    return m_formats[size_t(p.markFmt)];
}

int WordDocument::alignmentAt(int position) const
{
    return paraAt(locate(position)).align;
}

// --- the selection ---

void WordDocument::setSelectionStart(int position)
{
    // The start may reach endPosition(), one past the final mark, and pushes the end forward when
    // it passes it.
    m_selStart = std::clamp(position, 0, endPosition());
    m_selEnd = std::max(m_selEnd, m_selStart);
}

void WordDocument::setSelectionEnd(int position)
{
    m_selEnd = std::clamp(position, 0, endPosition());
    // The end may reach endPosition(), and it pulls the start back when it falls before it.
    m_selStart = std::min(m_selStart, m_selEnd);
}

void WordDocument::setSelection(int start, int end)
{
    const int total = endPosition();
    // The argument order does not matter: (9, 4) selects 4 to 9.
    m_selStart = std::clamp(std::min(start, end), 0, total);
    m_selEnd = std::clamp(std::max(start, end), 0, total);
}

void WordDocument::insertAfter(const QString& text)
{
    // The length is measured on the normalised text, which is what insertText inserts; each '\r'
    // counts as one position, a paragraph mark.
    const int n = int(normalised(text).size());
    if (n == 0)
        return;
    const int at = insertText(m_selEnd, text);
    // A caret, or a start beyond where the text went, makes the selection just the inserted text;
    // otherwise the selection grows to cover it.
    if (m_selStart == m_selEnd || m_selStart > at)
        m_selStart = at;
    m_selEnd = at + n;
}

void WordDocument::insertBefore(const QString& text)
{
    const int n = int(normalised(text).size());
    if (n == 0)
        return;
    // The old selection follows the inserted text, so with 10..14 selected, inserting "ab" gives
    // 10..16.
    const int length = m_selEnd - m_selStart;
    const int at = insertText(m_selStart, text);
    m_selStart = at;
    m_selEnd = at + n + length;
}

void WordDocument::collapse(int direction)
{
    // Direction 1 collapses onto the start; any other value collapses onto the end.
    if (direction == 1)
        m_selEnd = m_selStart;
    else
        m_selStart = m_selEnd;
}

void WordDocument::setSelectionFont(const WordFontChange& change)
{
    if (m_selStart != m_selEnd) {
        applyFont(m_selStart, m_selEnd, change);
        return;
    }
    // A caret in an empty paragraph changes the paragraph mark's format, so text typed there can
    // take it; a caret in a paragraph with text changes nothing.
    const Loc loc = locate(m_selStart);
    if (paraAt(loc).text.isEmpty()) {
        const int p = positionOf(loc);
        applyFont(p, p + 1, change);
    }
}

void WordDocument::setSelectionAlignment(int alignment)
{
    applyAlignment(m_selStart, m_selEnd, alignment);
}

bool WordDocument::find(const QString& what)
{
    if (what.isEmpty())
        return false;
    // With a selection the search stays inside it; with a caret it runs from the caret to the end
    // of the document, ignoring case.
    const int from = m_selStart == m_selEnd ? m_selEnd : m_selStart;
    const int to = m_selStart == m_selEnd ? endPosition() : m_selEnd;
    const QString t = text(from, to);
    // text() shows an end-of-cell mark as two characters; count positions, not characters.
    const qsizetype hit = t.indexOf(normalised(what), 0, Qt::CaseInsensitive);
    if (hit < 0)
        return false;
    // Example: in "x\r\ay" a match at index 3 walks past x (one position) and the two-character
    // cell mark (one position), giving from + 2.
    int pos = from;
    for (qsizetype i = 0; i < hit; ++i) {
        if (t.at(i) == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\a'))
            ++i;
        ++pos;
    }
    m_selStart = pos;
    // The match is selected with the length of the normalised search text.
    m_selEnd = pos + int(normalised(what).size());
    return true;
}

void WordDocument::moveToEnd()
{
    // The caret goes just before the final paragraph mark, the last place text can be inserted.
    m_selStart = m_selEnd = endPosition() - 1;
}

// Type 3 gives the page holding the selection end, type 4 the page count, and any other type 0.
int WordDocument::information(int type) const
{
    if (type == 3)
        return pageOfPosition(m_selEnd);
    if (type == 4)
        return pageCount();
    return 0;
}
} // namespace pavrel
