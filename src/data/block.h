#pragma once
// The encodings of the data blocks: little-endian ints and reals, bytes, counted texts,
// the version tag, list counts and the end byte.

#include <QByteArray>
#include <QString>

namespace pavrel {

inline constexpr char kDataVersion[] = "2.10f";
inline constexpr quint8 kEndByte = 6;

class BlockWriter
{
public:
    void byte(quint8 v) { m_data.append(static_cast<char>(v)); }
    void boolean(bool v) { byte(v ? 1 : 0); }
    void int32(qint32 v);
    void real(double v);
    // A text of n code units: F = 4n, the units, one zero unit, 2n - 2 zero filler bytes.
    void text(const QString& v);
    void versionTag();
    // Number of following items minus 1.
    void count(qsizetype items) { int32(static_cast<qint32>(items - 1)); }
    void endByte() { byte(kEndByte); }

    const QByteArray& data() const { return m_data; }
    QByteArray take() { return std::move(m_data); }
    void reserve(qsizetype n) { m_data.reserve(n); }

private:
    QByteArray m_data;
};

// Reads a block without ever passing its end. Once a read runs past the end the reader is
// failed: every later read yields zero values and failed() stays true.
class BlockReader
{
public:
    explicit BlockReader(const QByteArray& data) : m_data(data) {}

    quint8 byte();
    bool boolean() { return byte() != 0; }
    qint32 int32();
    double real();
    QString text();
    // True when the tag reads "2.10f".
    bool versionTag();
    // The item count of a list (the stored value + 1); a negative or impossible count fails the reader.
    qsizetype count(qsizetype minItemBytes);
    bool endByte() { return byte() == kEndByte && !m_failed; }

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype pos() const { return m_pos; }

private:
    bool need(qsizetype n);

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

} // namespace pavrel
