#pragma once
// The encodings of the data blocks: little-endian ints and reals, bytes, counted texts,
// the version tag, list counts and the end byte.

#include <QByteArray>
#include <QList>
#include <QString>

namespace pavrel {

class LzssProgress;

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

// Memory the records read from a block may take: this many times the block's size plus the
// floor. Real data need about their block's size; a block of millions of empty records, each a
// few bytes in the file and a few hundred in memory, is refused before its lists are made.
inline constexpr qint64 kLoadMemoryFactor = 4;
inline constexpr qint64 kLoadMemoryFloor = qint64{32} * 1024 * 1024;

// Reads a block without ever passing its end. Once a read runs past the end, or the records
// read would need more memory than the budget above, the reader is failed: every later read
// yields zero values and failed() stays true.
class BlockReader
{
public:
    explicit BlockReader(const QByteArray& data)
        : m_data(data), m_budget(kLoadMemoryFactor * data.size() + kLoadMemoryFloor), m_ready(data.size())
    {
    }
    // A block still being decoded: each read first waits until its bytes are final, and fails
    // as a short block would when the decode fails.
    BlockReader(const QByteArray& data, const LzssProgress& progress)
        : m_data(data), m_budget(kLoadMemoryFactor * data.size() + kLoadMemoryFloor), m_progress(&progress)
    {
    }

    quint8 byte();
    bool boolean() { return byte() != 0; }
    qint32 int32();
    double real();
    QString text();
    // text() for the few texts that repeat throughout a block (the units): a stored text equal to
    // one of `known` shares it instead of taking memory of its own; a new one joins `known`
    // while it holds fewer than kKnownTexts.
    QString text(QList<QString>& known);
    static constexpr qsizetype kKnownTexts = 16;
    // True when the tag reads "2.10f".
    bool versionTag();
    // The item count of a list (the stored value + 1); a negative or impossible count fails the
    // reader, and so does one whose items (itemMemory bytes each in memory) exceed the budget.
    qsizetype count(qsizetype minItemBytes, qsizetype itemMemory = 0);
    bool endByte() { return byte() == kEndByte && !m_failed; }

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype pos() const { return m_pos; }

private:
    bool need(qsizetype n);
    bool waitReady(qsizetype end);
    // The stored text at the position: its field length and its units up to the first zero unit.
    bool textAt(quint16& field, const uchar*& units, qsizetype& n);
    bool charge(qint64 bytes);

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
    qint64 m_budget;
    qint64 m_charged = 0;
    const LzssProgress* m_progress = nullptr;
    qsizetype m_ready = 0; // bytes known to be final
};

} // namespace pavrel
