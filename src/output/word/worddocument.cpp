#include "output/word/worddocument.h"

#include "common/textsource.h"
#include "output/word/worddocument_p.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace pavrel {

using namespace word_detail;

namespace {

// Carriage returns of every platform end a paragraph; "\v" is the word processor's line break.
QString normalised(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            t.append(QLatin1Char('\r'));
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            t.append(QLatin1Char('\r'));
        } else if (c == QLatin1Char('\v')) {
            t.append(kLineBreakChar);
        } else if (c == kPictureChar || c == QLatin1Char('\a')) {
            t.append(QLatin1Char(' '));
        } else {
            t.append(c);
        }
    }
    return t;
}

double roundedSize(double size)
{
    // The word processor keeps sizes in half points between 1 and 1638.
    return std::clamp(std::round(size * 2.0) / 2.0, 1.0, 1638.0);
}

Para emptyPara(qint32 markFmt, int align)
{
    Para p;
    p.markFmt = markFmt;
    p.align = align;
    return p;
}

int inheritedFormat(const Para& p, int offset)
{
    if (offset > 0 && offset <= int(p.fmt.size()))
        return p.fmt[size_t(offset - 1)];
    if (!p.fmt.empty())
        return p.fmt.front();
    return p.markFmt;
}

} // namespace

quint32 wordColourToRgb(qint32 colour)
{
    if (colour < 0)
        return 0;
    const quint32 c = quint32(colour);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

WordDocument::WordDocument()
{
    clear();
}

WordDocument::~WordDocument() = default;

void WordDocument::clear()
{
    blocks_.clear();
    formats_.clear();
    pictures_.clear();
    formats_.push_back(WordCharFormat{});
    Block b;
    b.para = emptyPara(0, WordAlignLeft);
    blocks_.push_back(std::move(b));
    margins_ = QMarginsF(90, 72, 90, 72);
    selStart_ = selEnd_ = 0;
    error_.clear();
    changed();
}

QSizeF WordDocument::a4Points()
{
    return QSizeF(595.28, 841.89);
}

void WordDocument::setMargins(double left, double right, double top, double bottom)
{
    auto sane = [](double v) { return std::clamp(v, 0.0, 400.0); };
    margins_ = QMarginsF(sane(left), sane(top), sane(right), sane(bottom));
    changed();
}

QString WordDocument::uiText(int line, const char* russian) const
{
    QString text = texts_ ? texts_->UiText(line) : QString();
    if (text.isEmpty() || text == QLatin1String("-"))
        return QString::fromUtf8(russian);
    return text;
}

void WordDocument::fault(const QString& what)
{
    if (error_.isEmpty())
        error_ = what;
}

void WordDocument::changed()
{
    layout_.reset();
}

int WordDocument::formatIndex(const WordCharFormat& format)
{
    for (size_t i = 0; i < formats_.size(); ++i) {
        if (formats_[i] == format)
            return int(i);
    }
    formats_.push_back(format);
    return int(formats_.size() - 1);
}

// --- positions ---

int WordDocument::endPosition() const
{
    int n = 0;
    for (const Block& b : blocks_)
        n += b.length();
    return n;
}

WordDocument::Loc WordDocument::locate(int position) const
{
    const int total = endPosition();
    int pos = std::clamp(position, 0, total - 1);
    int g = 0;
    for (size_t bi = 0; bi < blocks_.size(); ++bi) {
        const Block& b = blocks_[bi];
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
    Loc last;
    last.block = int(blocks_.size()) - 1;
    last.offset = int(blocks_.back().para.text.size());
    return last;
}

int WordDocument::positionOf(const Loc& loc) const
{
    int g = 0;
    for (int bi = 0; bi < loc.block; ++bi)
        g += blocks_[size_t(bi)].length();
    const Block& b = blocks_[size_t(loc.block)];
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

Para& WordDocument::paraAt(const Loc& loc)
{
    Block& b = blocks_[size_t(loc.block)];
    if (!b.table)
        return b.para;
    return b.table->rows[size_t(loc.row)].cells[size_t(loc.cell)].paras[size_t(loc.para)];
}

const Para& WordDocument::paraAt(const Loc& loc) const
{
    const Block& b = blocks_[size_t(loc.block)];
    if (!b.table)
        return b.para;
    return b.table->rows[size_t(loc.row)].cells[size_t(loc.cell)].paras[size_t(loc.para)];
}

template <typename F>
void WordDocument::forEachParagraph(int start, int end, F&& visit)
{
    int g = 0;
    for (Block& b : blocks_) {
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
            g += 1;
        }
    }
}

// Inserts at `position` (moved to the nearest place text can go); returns where it went.
int WordDocument::insertText(int position, const QString& raw)
{
    return insertTextAt(position, raw, -1);
}

int WordDocument::insertTextAt(int position, const QString& raw, int picture)
{
    const QString text = picture >= 0 ? QString(kPictureChar) : normalised(raw);
    Loc loc = locate(position);
    if (loc.row >= 0) {
        // Text for a cell swallowed by a merge goes to the merged cell, which is what is shown.
        const Table& t = *blocks_[size_t(loc.block)].table;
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
    if (text.isEmpty())
        return at;
    const qint32 inherit = inheritedFormat(paraAt(loc), loc.offset);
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
            if (loc.row < 0) {
                Block nb;
                nb.para = std::move(left);
                blocks_.insert(blocks_.begin() + loc.block, std::move(nb));
                ++loc.block;
            } else {
                auto& paras = blocks_[size_t(loc.block)].table->rows[size_t(loc.row)].cells[size_t(loc.cell)].paras;
                paras.insert(paras.begin() + loc.para, std::move(left));
                ++loc.para;
            }
            loc.offset = 0;
        }
        const QString& piece = pieces.at(i);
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
    return at;
}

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
    for (const Block& b : blocks_) {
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
    if (sameCell && a.row >= 0 && a.para != b.para) {
        auto& paras = blocks_[size_t(a.block)].table->rows[size_t(a.row)].cells[size_t(a.cell)].paras;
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
        if (a.row >= 0) {
            fromTableStart = true;
        }
        if (b.row >= 0) {
            b.block += 1;
            b.row = -1;
            b.offset = 0;
        }
        Para& last = blocks_[size_t(b.block)].para;
        if (fromTableStart) {
            cutChars(last, 0, b.offset);
            blocks_.erase(blocks_.begin() + a.block, blocks_.begin() + b.block);
        } else {
            Para& first = blocks_[size_t(a.block)].para;
            Para merged = emptyPara(last.markFmt, last.align);
            merged.text = first.text.left(a.offset) + last.text.mid(b.offset);
            merged.fmt.assign(first.fmt.begin(), first.fmt.begin() + a.offset);
            merged.fmt.insert(merged.fmt.end(), last.fmt.begin() + b.offset, last.fmt.end());
            merged.pic.assign(first.pic.begin(), first.pic.begin() + a.offset);
            merged.pic.insert(merged.pic.end(), last.pic.begin() + b.offset, last.pic.end());
            blocks_[size_t(b.block)].para = std::move(merged);
            blocks_.erase(blocks_.begin() + a.block, blocks_.begin() + b.block);
        }
    }
    changed();
    const int removed = total - endPosition();
    auto shift = [&](int p) {
        if (p >= end)
            return p - removed;
        return p > start ? start : p;
    };
    selStart_ = shift(selStart_);
    selEnd_ = shift(selEnd_);
    const int last = endPosition() - 1;
    selStart_ = std::clamp(selStart_, 0, last);
    selEnd_ = std::clamp(selEnd_, selStart_, last);
}

void WordDocument::applyFont(int start, int end, const WordFontChange& change)
{
    std::vector<std::pair<qint32, qint32>> remap; // old format -> new format
    auto convert = [&](qint32 old) {
        for (const auto& m : remap) {
            if (m.first == old)
                return m.second;
        }
        WordCharFormat f = formats_[size_t(old)];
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
        if (change.setColour)
            f.colour = change.colour < 0 ? kWordColourAuto : (change.colour & 0xFFFFFF);
        const qint32 now = formatIndex(f);
        remap.emplace_back(old, now);
        return now;
    };
    forEachParagraph(start, end, [&](Para& p, int g) {
        const int len = int(p.text.size());
        const int from = std::max(start, g) - g;
        const int to = std::min(end, g + len) - g;
        bool touched = false;
        for (int i = from; i < to; ++i) {
            p.fmt[size_t(i)] = convert(p.fmt[size_t(i)]);
            touched = true;
        }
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
    const int a = std::clamp(alignment, 0, 2);
    forEachParagraph(start, end, [&](Para& p, int g) {
        const int mark = g + int(p.text.size());
        const bool hit = start == end ? (g <= start && start <= mark) : (g < end && mark >= start);
        if (hit && p.align != a) {
            p.align = a;
            p.touch();
        }
    });
    changed();
}

WordCharFormat WordDocument::formatAt(int position) const
{
    const Loc loc = locate(position);
    const Para& p = paraAt(loc);
    if (loc.offset < int(p.fmt.size()))
        return formats_[size_t(p.fmt[size_t(loc.offset)])];
    return formats_[size_t(p.markFmt)];
}

int WordDocument::alignmentAt(int position) const
{
    return paraAt(locate(position)).align;
}

// --- the selection ---

void WordDocument::setSelectionStart(int position)
{
    selStart_ = std::clamp(position, 0, endPosition());
    selEnd_ = std::max(selEnd_, selStart_);
}

void WordDocument::setSelectionEnd(int position)
{
    selEnd_ = std::clamp(position, 0, endPosition());
    selStart_ = std::min(selStart_, selEnd_);
}

void WordDocument::setSelection(int start, int end)
{
    const int total = endPosition();
    selStart_ = std::clamp(std::min(start, end), 0, total);
    selEnd_ = std::clamp(std::max(start, end), 0, total);
}

void WordDocument::insertAfter(const QString& text)
{
    const int n = int(normalised(text).size());
    if (n == 0)
        return;
    const int at = insertText(selEnd_, text);
    if (selStart_ == selEnd_ || selStart_ > at)
        selStart_ = at;
    selEnd_ = at + n;
}

void WordDocument::insertBefore(const QString& text)
{
    const int n = int(normalised(text).size());
    if (n == 0)
        return;
    const int length = selEnd_ - selStart_;
    const int at = insertText(selStart_, text);
    selStart_ = at;
    selEnd_ = at + n + length;
}

void WordDocument::collapse(int direction)
{
    if (direction == 1)
        selEnd_ = selStart_;
    else
        selStart_ = selEnd_;
}

void WordDocument::setSelectionFont(const WordFontChange& change)
{
    if (selStart_ != selEnd_) {
        applyFont(selStart_, selEnd_, change);
        return;
    }
    const Loc loc = locate(selStart_);
    if (paraAt(loc).text.isEmpty()) {
        const int p = positionOf(loc);
        applyFont(p, p + 1, change);
    }
}

void WordDocument::setSelectionAlignment(int alignment)
{
    applyAlignment(selStart_, selEnd_, alignment);
}

bool WordDocument::find(const QString& what)
{
    if (what.isEmpty())
        return false;
    const int from = selStart_ == selEnd_ ? selEnd_ : selStart_;
    const int to = selStart_ == selEnd_ ? endPosition() : selEnd_;
    const QString t = text(from, to);
    // text() shows an end-of-cell mark as two characters; count positions, not characters.
    const qsizetype hit = t.indexOf(normalised(what), 0, Qt::CaseInsensitive);
    if (hit < 0)
        return false;
    int pos = from;
    for (qsizetype i = 0; i < hit; ++i) {
        if (t.at(i) == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\a'))
            ++i;
        ++pos;
    }
    selStart_ = pos;
    selEnd_ = pos + int(normalised(what).size());
    return true;
}

void WordDocument::moveToEnd()
{
    selStart_ = selEnd_ = endPosition() - 1;
}

int WordDocument::information(int type) const
{
    if (type == 3)
        return pageOfPosition(selEnd_);
    if (type == 4)
        return pageCount();
    return 0;
}

// --- tables ---

int WordDocument::tableBlock(int table) const
{
    int n = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].table && ++n == table)
            return int(i);
    }
    return -1;
}

Table* WordDocument::tableAt(int table, const char* what)
{
    const int b = tableBlock(table);
    if (b < 0) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": ") +
              QString::fromLatin1(what) + QStringLiteral(" (%1)").arg(table));
        return nullptr;
    }
    return blocks_[size_t(b)].table.get();
}

const Table* WordDocument::tableAt(int table) const
{
    const int b = tableBlock(table);
    return b < 0 ? nullptr : blocks_[size_t(b)].table.get();
}

int WordDocument::tableCount() const
{
    int n = 0;
    for (const Block& b : blocks_)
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
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") +
              QStringLiteral(": Tables.Add (%1, %2)").arg(rows).arg(columns));
        return 0;
    }
    if (selStart_ != selEnd_)
        deleteRange(selStart_, selEnd_);
    Loc loc = locate(selStart_);
    if (loc.row >= 0) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Tables.Add"));
        return 0;
    }
    Para& p = blocks_[size_t(loc.block)].para;
    const qint32 inherit = inheritedFormat(p, loc.offset);
    auto table = std::make_shared<Table>();
    const double width = a4Points().width() - margins_.left() - margins_.right();
    table->widths.assign(size_t(columns), std::max(1.0, width / columns));
    Row row;
    Cell cell;
    cell.paras.push_back(emptyPara(inherit, p.align));
    row.cells.assign(size_t(columns), cell);
    table->rows.assign(size_t(rows), row);

    int at = loc.block;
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
        blocks_.insert(blocks_.begin() + at, std::move(left));
        ++at;
    }
    Block tb;
    tb.table = std::move(table);
    blocks_.insert(blocks_.begin() + at, std::move(tb));
    changed();
    Loc first;
    first.block = at;
    first.row = 0;
    first.cell = 0;
    selStart_ = selEnd_ = positionOf(first);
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
    for (Cell& c : t->rows[size_t(row - 1)].cells)
        c.vAlign = v;
    changed();
}

int WordDocument::cellVerticalAlignment(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return 0;
    return t->rows[size_t(row - 1)].cells[size_t(column - 1)].vAlign;
}

namespace {

// After a row is gone, a vertical merge must still start with its first cell and span two rows.
void normaliseMerges(Table& t)
{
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
    const Loc loc = locate(selStart_);
    if (loc.row < 0) {
        fault(uiText(kLineNoSuchCell, "Ячейка таблицы не существует") + QStringLiteral(": Selection.Rows.Add"));
        return false;
    }
    appendRowLike(*blocks_[size_t(loc.block)].table);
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
    const int start = positionOf(first);
    t->rows.erase(t->rows.begin() + (row - 1));
    if (t->rows.empty())
        blocks_.erase(blocks_.begin() + b);
    else
        normaliseMerges(*t);
    changed();
    const int shrink = before - endPosition();
    auto shift = [&](int p) { return p >= start + shrink ? p - shrink : std::min(p, start); };
    selStart_ = std::clamp(shift(selStart_), 0, endPosition() - 1);
    selEnd_ = std::clamp(shift(selEnd_), selStart_, endPosition() - 1);
}

void WordDocument::mergeCells(int table, int row1, int column1, int row2, int column2)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!resolveCell(table, column1, row1, &r1, &c1, "Merge") || !resolveCell(table, column2, row2, &r2, &c2, "Merge"))
        return;
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    Table& t = *blocks_[size_t(tableBlock(table))].table;
    // Widen to cells already spanning into the rectangle.
    c2 = std::max(c2, c1 + t.rows[size_t(r1)].cells[size_t(c1)].span - 1);
    Cell& owner = t.rows[size_t(r1)].cells[size_t(c1)];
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
    if (!gathered.empty()) {
        const Para mark = owner.paras.back();
        owner.paras = std::move(gathered);
        owner.paras.back().markFmt = mark.markFmt;
        for (Para& p : owner.paras)
            p.touch();
    }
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
    selStart_ = std::clamp(selStart_, 0, endPosition() - 1);
    selEnd_ = std::clamp(selEnd_, selStart_, endPosition() - 1);
}

int WordDocument::cellSpan(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return 0;
    const Cell& c = t->rows[size_t(row - 1)].cells[size_t(column - 1)];
    return c.covered ? 0 : c.span;
}

int WordDocument::cellVerticalMerge(int table, int column, int row) const
{
    const Table* t = tableAt(table);
    if (!t || row < 1 || row > int(t->rows.size()) || column < 1 || column > int(t->widths.size()))
        return 0;
    return t->rows[size_t(row - 1)].cells[size_t(column - 1)].vMerge;
}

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
    *end = s + blocks_[size_t(loc.block)].table->rows[size_t(r)].cells[size_t(c)].length();
    return true;
}

void WordDocument::setCellText(int table, int column, int row, const QString& text)
{
    int r = 0, c = 0;
    if (!resolveCell(table, column, row, &r, &c, "Cell.Range.Text"))
        return;
    Cell& cell = blocks_[size_t(tableBlock(table))].table->rows[size_t(r)].cells[size_t(c)];
    const int align = cell.paras.front().align;
    const qint32 mark = cell.paras.back().markFmt;
    cell.paras = {emptyPara(mark, align)};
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
    selStart_ = s;
    selEnd_ = e - 1;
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

// --- pictures ---

bool WordDocument::addPicture(const QString& path, QString* error)
{
    auto fail = [&] {
        const QString message =
            uiText(kLinePictureFailed, "Не удалось прочитать рисунок") + QStringLiteral(": ") + path;
        if (error)
            *error = message;
        return false;
    };
    QFile file(path);
    // Photos are a few megabytes; anything far larger is not a picture we should embed.
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64{64} * 1024 * 1024)
        return fail();
    Picture pic;
    pic.data = file.readAll();
    QBuffer buffer(&pic.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > 100'000'000)
        return fail();
    // A small decode proves the file is a picture (cheap for JPEG, which scales while decoding)
    // and gives its resolution.
    reader.setScaledSize(size.scaled(QSize(64, 64), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage probe = reader.read();
    if (probe.isNull())
        return fail();
    pic.pixels = size;
    if (format == "png" || format == "gif" || format == "bmp") {
        pic.suffix = QString::fromLatin1(format);
    } else if (format == "jpeg" || format == "jpg") {
        pic.suffix = QStringLiteral("jpeg");
    } else {
        QBuffer again(&pic.data);
        again.open(QIODevice::ReadOnly);
        const QImage full = QImageReader(&again).read();
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (full.isNull() || !full.save(&out, "PNG"))
            return fail();
        pic.data = png;
        pic.suffix = QStringLiteral("png");
    }
    const double dpiX = probe.dotsPerMeterX() > 0 ? probe.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = probe.dotsPerMeterY() > 0 ? probe.dotsPerMeterY() * 0.0254 : 96.0;
    pic.natural = QSizeF(size.width() * 72.0 / dpiX, size.height() * 72.0 / dpiY);
    pictures_.push_back(std::move(pic));

    if (selStart_ != selEnd_)
        deleteRange(selStart_, selEnd_);
    const int at = insertTextAt(selStart_, QString(), int(pictures_.size() - 1));
    selStart_ = selEnd_ = at + 1;
    return true;
}

int WordDocument::pictureCount() const
{
    int n = 0;
    for (const Block& b : blocks_) {
        auto count = [&](const Para& p) {
            for (qint32 v : p.pic)
                n += v >= 0 ? 1 : 0;
        };
        if (!b.table) {
            count(b.para);
            continue;
        }
        for (const Row& r : b.table->rows)
            for (const Cell& c : r.cells)
                for (const Para& p : c.paras)
                    count(p);
    }
    return n;
}

} // namespace pavrel
