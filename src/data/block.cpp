/*
 * Writes and reads the little-endian encodings of the data blocks. BlockWriter appends to its own
 * byte array. BlockReader walks a borrowed array through need(), which checks bounds and, for a
 * block still being decompressed, waits through LzssProgress until the bytes are final. Record
 * memory is charged against a budget tied to the block's size. Any failure moves the position to
 * the end, so later reads return zero values.
 */
#include "data/block.h"
#include "data/lzss.h"

#include <QtEndian>
#include <cstring>

namespace pavrel {

void BlockWriter::int32(qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    m_data.append(b, 4);
}

void BlockWriter::real(double v)
{
    quint64 bits;
    // The double's bits are copied unchanged and stored little-endian like the integers.
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    m_data.append(b, 8);
}

void BlockWriter::text(const QString& v)
{
    // The length field has 16 bits; longer texts never reach here (every stored text is cut).
    const qsizetype n = std::min<qsizetype>(v.size(), 0x3FFF);
    const quint16 field = static_cast<quint16>(4 * n);
    char b[2];
    qToLittleEndian<quint16>(field, b);
    m_data.append(b, 2);
    if (n == 0)
        return;
    const qsizetype start = m_data.size();
    // resize zero-fills the whole field, so only the units need writing; the terminator and filler
    // are already zero. "abc" takes a field of 12: 6 bytes of units, then 6 zero bytes.
    m_data.resize(start + field, '\0');
    char* out = m_data.data() + start;
    for (qsizetype i = 0; i < n; ++i)
        qToLittleEndian<quint16>(v.at(i).unicode(), out + 2 * i);
}

void BlockWriter::versionTag()
{
    // For "2.10f" len is 5, so the bytes are 6, 5, then the five characters; the reader skips 6
    // bytes after the first.
    const qsizetype len = sizeof(kDataVersion) - 1;
    byte(static_cast<quint8>(len + 1));
    byte(static_cast<quint8>(len));
    m_data.append(kDataVersion, len);
}

bool BlockReader::need(qsizetype n)
{
    // A negative size, a read past the data, or a wait that fails all fail the reader. The
    // position jumps to the end, so atEnd() is true from then on.
    if (m_failed || n < 0 || m_data.size() - m_pos < n || (m_pos + n > m_ready && !waitReady(m_pos + n))) {
        m_failed = true;
        m_pos = m_data.size();
        return false;
    }
    return true;
}

bool BlockReader::waitReady(qsizetype end)
{
    if (!m_progress)
        return false;
    const int64_t ready = m_progress->waitFor(end);
    if (ready == LzssProgress::kFailed)
        return false;
    m_ready = qsizetype(ready);
    // waitFor can stop short of end; only bytes up to the returned count are final.
    return m_ready >= end;
}

bool BlockReader::charge(qint64 bytes)
{
    // The charge adds up over the whole block, so many small texts and lists together can exceed
    // the budget.
    m_charged += bytes;
    if (m_charged > m_budget) {
        m_failed = true;
        m_pos = m_data.size();
        return false;
    }
    return true;
}

quint8 BlockReader::byte()
{
    if (!need(1))
        return 0;
    return static_cast<quint8>(m_data.at(m_pos++));
}

qint32 BlockReader::int32()
{
    if (!need(4))
        return 0;
    const qint32 v = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
    m_pos += 4;
    return v;
}

double BlockReader::real()
{
    if (!need(8))
        return 0.0;
    const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + m_pos);
    m_pos += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

bool BlockReader::textAt(quint16& field, const uchar*& units, qsizetype& n)
{
    if (!need(2))
        return false;
    field = qFromLittleEndian<quint16>(m_data.constData() + m_pos);
    m_pos += 2;
    if (!need(field))
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(m_data.constData() + m_pos);
    // A field of 4n bytes holds 2n units: the text, then zero units; n becomes the count before
    // the first zero.
    const qsizetype whole = field / 2;
    n = 0;
    // Four units at a time until a word holds a zero unit, then unit by unit to the first zero.
    while (n + 4 <= whole) {
        quint64 w;
        std::memcpy(&w, p + 2 * n, 8);
        // The expression is nonzero when one of the four 16-bit units in the word is zero; the
        // unit loop below then finds which one.
        if (((w - 0x0001000100010001ULL) & ~w & 0x8000800080008000ULL) != 0)
            break;
        n += 4;
    }
    while (n < whole && (p[2 * n] | p[2 * n + 1]) != 0)
        ++n;
    units = p;
    return true;
}

QString BlockReader::text()
{
    quint16 field = 0;
    const uchar* p = nullptr;
    qsizetype n = 0;
    if (!textAt(field, p, n))
        return {};
    // The text's own allocation: its units, the terminator, the header and the heap's share.
    if (n > 0 && !charge(2 * n + 48))
        return {};
    QString out(n, Qt::Uninitialized);
    qFromLittleEndian<quint16>(p, n, out.data());
    // The position moves past the whole field, filler included; textAt leaves it at the field's
    // start.
    m_pos += field;
    return out;
}

QString BlockReader::text(QList<QString>& known)
{
    quint16 field = 0;
    const uchar* p = nullptr;
    qsizetype n = 0;
    if (!textAt(field, p, n))
        return {};
    for (const QString& k : std::as_const(known)) {
        if (k.size() != n)
            continue;
        qsizetype i = 0;
        while (i < n && qFromLittleEndian<quint16>(p + 2 * i) == k.at(i).unicode())
            ++i;
        if (i == n) {
            m_pos += field;
            // Returns the known string itself, which shares its data instead of allocating a new
            // one.
            return k;
        }
    }
    if (n > 0 && !charge(2 * n + 48))
        return {};
    QString out(n, Qt::Uninitialized);
    qFromLittleEndian<quint16>(p, n, out.data());
    m_pos += field;
    // Only non-empty texts join, and only while fewer than kKnownTexts are held, so the linear
    // search stays short.
    if (n > 0 && known.size() < kKnownTexts)
        known.append(out);
    return out;
}

bool BlockReader::versionTag()
{
    const quint8 skip = byte();
    // skip counts the length byte and the tag bytes; a skip of 0 leaves no room for the length
    // byte.
    if (!need(1 + qsizetype(skip) - 1) || skip == 0) {
        m_failed = true;
        return false;
    }
    const quint8 len = static_cast<quint8>(m_data.at(m_pos));
    bool match = false;
    // The tag is compared only when it lies inside the skipped bytes.
    if (len < skip) {
        const QByteArray tag = m_data.mid(m_pos + 1, len);
        match = tag == QByteArray(kDataVersion);
    }
    // The position moves past the tag whether it matched or not, so a caller can keep reading
    // after a different version.
    m_pos += skip;
    return match;
}

qsizetype BlockReader::count(qsizetype minItemBytes, qsizetype itemMemory)
{
    const qint32 stored = int32();
    if (m_failed)
        return 0;
    // A stored -1 means an empty list; a stored value so negative that items stays below 0 fails.
    const qint64 items = qint64(stored) + 1;
    // A count that the rest of the block cannot hold marks a damaged block.
    if (items < 0 || items * std::max<qsizetype>(minItemBytes, 1) > m_data.size() - m_pos) {
        m_failed = true;
        m_pos = m_data.size();
        return 0;
    }
    if (!charge(items * itemMemory))
        return 0;
    return static_cast<qsizetype>(items);
}

} // namespace pavrel
