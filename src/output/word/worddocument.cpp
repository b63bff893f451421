/*
 * Holds the basic state of the document model: the text cleaner and paragraph helpers used when
 * text goes in, the colour conversion, and WordDocument's reset, margins, messages, fault record
 * and table of formats. clear and setMargins end in changed(), which drops the cached page layout
 * so the next page query lays the document out again.
 */
#include "output/word/worddocument.h"

#include "common/textsource.h"
#include "output/word/worddocument_p.h"

#include <algorithm>

namespace pavrel {

namespace word_detail {

QString normalised(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "\r\n" becomes one '\r': the '\n' is skipped, so one carriage return never makes two
        // paragraphs.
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

Para emptyPara(qint32 markFmt, int align)
{
    Para p;
    p.markFmt = markFmt;
    p.align = align;
    return p;
}

int inheritedFormat(const Para& p, int offset)
{
    // Takes the format of the character before offset; at offset 0 the first character's, and in
    // an empty paragraph the mark's. With fmt {3, 5}, offset 2 gives 5 and offset 0 gives 3.
    if (offset > 0 && offset <= int(p.fmt.size()))
        return p.fmt[size_t(offset - 1)];
    if (!p.fmt.empty())
        return p.fmt.front();
    return p.markFmt;
}

} // namespace word_detail

using namespace word_detail;

quint32 wordColourToRgb(qint32 colour)
{
    if (colour < 0)
        return 0;
    const quint32 c = quint32(colour);
    // Swaps the red and blue bytes: 0x000000FF (red) becomes 0x00FF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

WordDocument::WordDocument()
{
    clear();
}

WordDocument::~WordDocument() = default;

void WordDocument::clear()
{
    m_blocks.clear();
    m_formats.clear();
    m_pictures.clear();
    // Index 0 is the default format that the first paragraph mark refers to.
    m_formats.push_back(WordCharFormat{});
    Block b;
    b.para = emptyPara(0, WordAlignLeft);
    m_blocks.push_back(std::move(b));
    m_margins = QMarginsF(90, 72, 90, 72);
    m_selStart = m_selEnd = 0;
    m_error.clear();
    changed();
}

QSizeF WordDocument::a4Points()
{
    return QSizeF(595.28, 841.89);
}

void WordDocument::setMargins(double left, double right, double top, double bottom)
{
    auto sane = [](double v) { return std::clamp(v, 0.0, 400.0); };
    // QMarginsF takes left, top, right, bottom, which is not this function's order of parameters.
    m_margins = QMarginsF(sane(left), sane(top), sane(right), sane(bottom));
    changed();
}

QString WordDocument::uiText(int line, const char* russian) const
{
    QString text = m_texts ? m_texts->UiText(line) : QString();
    if (text.isEmpty() || text == QLatin1String("-"))
        return QString::fromUtf8(russian);
    return text;
}

void WordDocument::fault(const QString& what)
{
    if (m_error.isEmpty())
        m_error = what;
}

void WordDocument::changed()
{
    m_layout.reset();
}

int WordDocument::formatIndex(const WordCharFormat& format)
{
    // A linear search keeps one entry per distinct format, so an index already handed out keeps
    // its meaning.
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i] == format)
            return int(i);
    }
    m_formats.push_back(format);
    return int(m_formats.size() - 1);
}
} // namespace pavrel
