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
} // namespace pavrel
