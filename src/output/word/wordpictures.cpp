// The word-processor document's pictures, embedded when they are added.

#include "output/word/worddocument.h"

#include "output/word/worddocument_p.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace pavrel {

using namespace word_detail;

// --- pictures ---

bool WordDocument::addPicture(const QString& path, QString* error)
{
    // Builds the message from the interface label and the path, stores it only when the caller
    // passed an error pointer, and returns false so every check can end with `return fail()`.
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
    // The whole file is read into the picture's own bytes, and the buffer below reads from that
    // same array, so the reader decodes from memory and the file is read only once.
    Picture pic;
    pic.data = file.readAll();
    QBuffer buffer(&pic.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Format and size come from the header before anything is decoded; a picture over 100 million
    // pixels is refused, so 12000 by 9000 (108 million) fails.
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
    // PNG, GIF and BMP keep their bytes with the format as the suffix, and JPEG keeps its bytes
    // under the suffix "jpeg"; any other format is fully decoded and stored as PNG.
    if (format == "png" || format == "gif" || format == "bmp") {
        pic.suffix = QString::fromLatin1(format);
    } else if (format == "jpeg" || format == "jpg") {
        pic.suffix = QStringLiteral("jpeg");
    } else {
        // A fresh buffer and reader are needed because the first reader has already read the data
        // at the reduced probe size.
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
    // Dots per metre times 0.0254 gives dots per inch, with 96 when the file states none; a
    // 1920-pixel width at 96 dpi gives 1920 × 72 / 96 = 1440 points.
    const double dpiX = probe.dotsPerMeterX() > 0 ? probe.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = probe.dotsPerMeterY() > 0 ? probe.dotsPerMeterY() * 0.0254 : 96.0;
    pic.natural = QSizeF(size.width() * 72.0 / dpiX, size.height() * 72.0 / dpiY);
    // The picture's index in m_pictures is what its character carries in the paragraph's pic
    // array.
    m_pictures.push_back(std::move(pic));

    // Like typed text, the picture replaces a selection; it is inserted as one character, and the
    // caret lands just after it.
    if (m_selStart != m_selEnd)
        deleteRange(m_selStart, m_selEnd);
    const int at = insertTextAt(m_selStart, QString(), int(m_pictures.size() - 1));
    m_selStart = m_selEnd = at + 1;
    return true;
}

int WordDocument::pictureCount() const
{
    // Counts characters whose pic entry is not negative, in body paragraphs and in every paragraph
    // of every table cell, so a picture whose character was deleted is no longer counted although
    // it stays in m_pictures.
    int n = 0;
    for (const Block& b : m_blocks) {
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
