/*
 * Tests the LZSS codec: exact output bytes for fixed inputs, refusal of inputs that do not shrink,
 * byte-for-byte agreement with a plain chained-hash compressor at each level, round trips, and the
 * status each kind of damaged stream gets. StreamWriter assembles streams by hand to build precise
 * damaged cases: the 10-byte header, then 9-bit literals and flag/distance/length matches, 16 zero
 * bits and padding to 32 bits. ReferenceCompressor is the expected encoder for matchesPlainWriter.
 * Other tests feed streams to the background decoder read through a BlockReader, to the class
 * interface, and to truncation and bit-flip sweeps.
 */
#include "data/block.h"
#include "data/lzss.h"
#include "support/hostile.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <vector>

using namespace pavrel;

// Lets LzssStatus be a column type in the data-driven rows of damaged and decodedWhileRead.
Q_DECLARE_METATYPE(pavrel::LzssStatus)

namespace {

// Seeded, so every run builds the same rows; alphabet limits each byte to 0..alphabet-1, and a
// small alphabet such as 2 or 4 gives many repeats crowded into few hash chains.
QByteArray randomBytes(int size, quint32 seed, int alphabet = 256)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(rng.bounded(alphabet));
    return out;
}

// UTF-16 LE text with repeated words, as the data files hold it.
QByteArray utf16Text(int minBytes)
{
    const QStringList words = {QStringLiteral("Салат Цезарь с курицей"),
                               QStringLiteral("Борщ"),
                               QStringLiteral("Котлета по-киевски"),
                               QStringLiteral("Компот"),
                               QStringLiteral("порция"),
                               QStringLiteral("г"),
                               QStringLiteral("125,50")};
    QRandomGenerator rng(7);
    QString text;
    // Stops once the text holds at least minBytes bytes at two bytes per code unit.
    while (text.size() * 2 < minBytes)
        text += words.at(rng.bounded(words.size())) + QLatin1Char(' ');
    // Exactly minBytes bytes are kept, so an odd count cuts the last code unit in half.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), minBytes);
}

// Builds streams by hand: header fields, then tokens.
class StreamWriter
{
public:
    // The 10-byte header goes straight into m_bytes, while m_count counts only token bits, so the
    // padding in finish aligns the token part alone.
    StreamWriter(quint32 size, int W = 14, int L = 4) : m_windowBits(W), m_lengthBits(L)
    {
        m_bytes = QByteArray("LZSS");
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes.append(char(size >> shift));
        m_bytes.append(char(W));
        m_bytes.append(char(L));
    }
    // The value is below 256, so the top bit of the 9-bit field is 0, the literal flag, and the
    // byte follows.
    StreamWriter& literal(char c) { return bits(uint8_t(c), 9); }
    StreamWriter& match(quint32 distance, quint32 length)
    {
        bits(1, 1);
        // Distance and length are stored less 3, so match(5, 3) writes a distance field of 2 and a
        // length field of 0.
        bits(distance - 3, m_windowBits);
        return bits(length - 3, m_lengthBits);
    }
    QByteArray finish()
    {
        // For two literals this gives 18 + 16 = 34 token bits, padded to 64, so the whole stream
        // is 10 + 8 = 18 bytes.
        bits(0, 16);
        while (m_count % 32)
            bits(0, 1);
        return m_bytes;
    }

private:
    StreamWriter& bits(quint32 value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            // Bits enter most significant first; only the low 8 bits of m_acc are written out, so
            // its higher bits never matter.
            m_acc = m_acc << 1 | ((value >> i) & 1);
            if (++m_count % 8 == 0)
                m_bytes.append(char(m_acc));
        }
        return *this;
    }

    QByteArray m_bytes;
    int m_windowBits, m_lengthBits;
    quint32 m_acc = 0;
    int m_count = 0;
};

// The writer as a plain linked list, step by step; the codec's pooled and cached version
// must produce the same bytes.
class ReferenceCompressor
{
public:
    ReferenceCompressor(const QByteArray& in, int level) : m_in(in), m_n(quint32(in.size()))
    {
        // Levels 1 to 4 pick window bits and chain limit; any other level keeps the field
        // defaults, W = 10 and limit 2, which the level 0 and 9 rows rely on.
        switch (level) {
        case 1:
            m_windowBits = 13;
            m_limit = 8;
            break;
        case 2:
            m_windowBits = 13;
            m_limit = 16;
            break;
        case 3:
            m_windowBits = 14;
            m_limit = 32;
            break;
        case 4:
            m_windowBits = 14;
            m_limit = 128;
            break;
        }
        // Largest distance the W-bit field can hold, since distances are stored less M: for W = 13
        // it is 8191 + 3 = 8194.
        m_windowLen = (1u << m_windowBits) - 1 + M;
    }

    QByteArray run()
    {
        // Inputs under 32 bytes are refused before any header is written.
        if (m_n < 32)
            return {};
        for (const char c : QByteArray("LZSS"))
            put(quint8(c), 8);
        // The size goes out as two 16-bit halves, forming the big-endian 32-bit field; the
        // length-field width is always 4.
        put(m_n >> 16, 16);
        put(m_n & 0xFFFF, 16);
        put(m_windowBits, 8);
        put(4, 8);
        quint32 p = 0;
        while (p < m_n) {
            // Gives up once the output so far reaches n - 16 bytes, which also ends the attempt
            // for 32 bytes at 16 bytes of output.
            if (quint32(m_out.size()) >= m_n - 16)
                return {};
            // Lazy matching tries p+1 as well; d2 and l2 stay 0 when p is the last byte.
            quint32 d1, l1, d2 = 0, l2 = 0;
            find(p, d1, l1);
            if (p + 1 < m_n)
                find(p + 1, d2, l2);
            quint32 next;
            // With no match at p, l1 is M - 1 = 2, so any match at p+1 wins the next test; with
            // none at p+1, l2 is 2 or 0 and a match at p wins; equal lengths take the match at p.
            if (d1 == 0 && d2 == 0) {
                put(0, 1), put(byte(p), 8);
                next = p + 1;
            } else if (l1 < l2) {
                put(0, 1), put(byte(p), 8);
                put(1, 1), put(d2 - M, int(m_windowBits)), put(l2 - M, 4);
                next = p + 1 + l2;
            } else {
                put(1, 1), put(d1 - M, int(m_windowBits)), put(l1 - M, 4);
                next = p + l1;
            }
            // Every consumed position, literal or inside a match, enters its chain only after the
            // search, so find never sees p itself.
            for (quint32 q = p; q < next; ++q)
                add(hash(q), q);
            p = next;
        }
        put(0, 16);
        // After the header m_held always lies between 16 and 31, so the shift lifts the pending
        // bits to the top and four bytes flush them with zero fill.
        m_acc <<= 32 - m_held;
        for (int shift = 24; shift >= 0; shift -= 8)
            m_out.append(char(m_acc >> shift));
        return m_out;
    }

private:
    // M is the shortest match stored; lengths are sent less M in 4 bits, so the longest is 15 + 3
    // = 18.
    static constexpr quint32 M = 3, kMaxLen = 15 + M;

    // A position plus the index of the next node in m_nodes, -1 at the tail.
    struct Node
    {
        quint32 pos;
        int next;
    };

    // At 32 held bits the top 16 go out as two bytes and 16 stay, so output grows two bytes at a
    // time.
    void put(quint32 v, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_acc = m_acc * 2 + ((v >> i) & 1);
            if (++m_held == 32) {
                m_out.append(char(m_acc >> 24));
                m_out.append(char(m_acc >> 16));
                m_held = 16;
            }
        }
    }
    // Reads past the end as 0, so hash can look at p+1 and p+2 at the end of the input.
    quint32 byte(quint32 i) const { return i < m_n ? quint8(m_in[i]) : 0; }
    quint32 hash(quint32 p) const
    {
        // The mask keeps 12 bits, one of the 4096 heads in m_head.
        return (((((byte(p) * 16) ^ byte(p + 1)) * 16) ^ byte(p + 2)) * 40543u >> 4) & 0xFFF;
    }

    // Appends p to the chain of h; a full chain gives its oldest node to p.
    void add(quint32 h, quint32 p)
    {
        if (m_head[h] < 0) {
            m_nodes.push_back({p, -1});
            m_head[h] = int(m_nodes.size()) - 1;
            return;
        }
        int node = m_head[h];
        // A chain of k nodes reaches its tail at step k - 1, so p is appended while k is at most
        // m_limit and a chain never exceeds m_limit + 1 nodes; with limit 2 a third node is
        // appended and the fourth add reuses the oldest.
        for (quint32 step = 0; step < m_limit; ++step) {
            if (m_nodes[node].next < 0) {
                m_nodes.push_back({p, -1});
                m_nodes[node].next = int(m_nodes.size()) - 1;
                return;
            }
            node = m_nodes[node].next;
        }
        // The smallest position is overwritten in place, so chain order stops following position;
        // unlinked nodes stay in m_nodes unused.
        int oldest = m_head[h];
        for (int i = m_head[h]; i >= 0; i = m_nodes[i].next)
            if (m_nodes[i].pos < m_nodes[oldest].pos)
                oldest = i;
        m_nodes[oldest].pos = p;
    }

    // The longest earlier match of p in the window (dist 0: none); nodes left of it are unlinked.
    void find(quint32 p, quint32& dist, quint32& len)
    {
        // Lowest position a distance can still reach; with W = 13 and p = 10000, start = 10000 -
        // 8194 = 1806.
        const quint32 start = p < m_windowLen ? 0 : p - m_windowLen;
        const quint32 h = hash(p);
        // link points at the field holding the current index, the head or a next, so an
        // out-of-window node is unlinked by overwriting that field.
        int* link = &m_head[h];
        while (*link >= 0) {
            if (m_nodes[*link].pos < start)
                *link = m_nodes[*link].next;
            else
                link = &m_nodes[*link].next;
        }
        // Only matches of at least M bytes beat this start value.
        len = M - 1;
        dist = 0;
        for (int i = m_head[h]; i >= 0; i = m_nodes[i].next) {
            const quint32 q = m_nodes[i].pos;
            quint32 k = 0;
            // The source may not run into p, so a match never overlaps the bytes it copies; hash
            // collisions just give a short k.
            while (q + k < p && p + k < m_n && m_in[p + k] == m_in[q + k])
                ++k;
            // Strictly longer wins, so of equal matches the one nearer the head stays; at 18 the
            // search stops and len is capped even if k ran further.
            if (k > len) {
                dist = p - q;
                if (k >= kMaxLen) {
                    len = kMaxLen;
                    break;
                }
                len = k;
            }
        }
    }

    // Held by reference; referenceCompress uses the compressor within one expression, while the
    // input still lives.
    const QByteArray& m_in;
    const quint32 m_n;
    // Defaults for levels outside 1 to 4; m_windowLen is set in the constructor.
    quint32 m_windowBits = 10, m_limit = 2, m_windowLen = 0;
    QByteArray m_out;
    quint32 m_acc = 0;
    int m_held = 0;
    std::vector<Node> m_nodes;
    // One head per 12-bit hash, -1 for an empty chain.
    std::vector<int> m_head = std::vector<int>(4096, -1);
};

QByteArray referenceCompress(const QByteArray& in, int level)
{
    return ReferenceCompressor(in, level).run();
}

} // namespace

class TestLzss : public QObject
{
    Q_OBJECT

private slots:
    void testVectors_data();
    void testVectors();
    void notCompressible_data();
    void notCompressible();
    void sizeFieldIsBigEndian();
    void matchesPlainWriter_data();
    void matchesPlainWriter();
    void roundTrip_data();
    void roundTrip();
    void ignoresMagic();
    void damaged_data();
    void damaged();
    void classInterfaceGuards();
    void decodedWhileRead_data();
    void decodedWhileRead();
    void truncatedAndFlippedStaySafe();
    void storedStreams_data();
    void storedStreams();
    void bombGeneratorMakesValidStreams();
};

void TestLzss::testVectors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("100 zeros") << QByteArray(100, '\0')
                               << QByteArray::fromHex(
                                      "4c 5a 53 53 00 00 00 64 0e 04 00 00 00 10 00 00 01 00 11 00 10 03 32 00 "
                                      "df c0 2d f8 07 ff 01 47 40 00 00 00");
    QTest::newRow("ABCDEFGH x8") << QByteArray("ABCDEFGH").repeated(8)
                                 << QByteArray::fromHex(
                                        "4c 5a 53 53 00 00 00 40 0e 04 20 90 88 64 42 29 18 8e 48 80 0a b0 03 76 "
                                        "00 ef c0 2d b0 00 00 00");
}

void TestLzss::testVectors()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // Level 4 must give these exact bytes, and they must decode back to the input.
    const std::optional<QByteArray> packed = lzssCompress(input, 4);
    QVERIFY(packed);
    QCOMPARE(packed->toHex(' '), expected.toHex(' '));
    QCOMPARE(lzssUncompress(*packed), input);
}

void TestLzss::notCompressible_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("level");
    // Rows cover input under 32 bytes, 32 zero bytes, and random data at levels 4, 0 and 1, none
    // of which the codec packs.
    QTest::newRow("31 bytes") << QByteArray(31, 'a') << 4;
    QTest::newRow("empty") << QByteArray() << 4;
    QTest::newRow("32 zero bytes") << QByteArray(32, '\0') << 4;
    QTest::newRow("random 4 KiB") << randomBytes(4096, 1) << 4;
    QTest::newRow("random 4 KiB, W=10") << randomBytes(4096, 2) << 0;
    QTest::newRow("random 64 KiB") << randomBytes(65536, 3) << 1;
}

void TestLzss::notCompressible()
{
    QFETCH(QByteArray, input);
    QFETCH(int, level);
    QVERIFY(!lzssCompress(input, level));

    // The class form leaves the out size alone and never writes past a buffer of the input size.
    QByteArray out(input.size() + 1, '\x5a');
    uint32_t compressedSize = 12345;
    HS_LZSS_Compress codec;
    // The class form returns 1 when it refuses.
    QCOMPARE(codec.Compress(reinterpret_cast<const uint8_t*>(input.constData()), reinterpret_cast<uint8_t*>(out.data()),
                            level, compressedSize, uint32_t(input.size())),
             1);
    QCOMPARE(compressedSize, 12345u);
    QCOMPARE(out.back(), '\x5a');
}

void TestLzss::sizeFieldIsBigEndian()
{
    // 70000 is 0x11170, which spreads over three of the four size bytes, so only big-endian order
    // gives 00011170; the default level writes W = 14 and L = 4 as 0e04.
    const QByteArray input = utf16Text(70000);
    const std::optional<QByteArray> packed = lzssCompress(input);
    QVERIFY(packed);
    QCOMPARE(packed->mid(4, 4).toHex(), QByteArray("00011170"));
    QCOMPARE(packed->mid(8, 2).toHex(), QByteArray("0e04"));
}

void TestLzss::matchesPlainWriter_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("level");
    // Few distinct bytes crowd few chains, so the chain limits and the oldest-node rule decide.
    const QList<QPair<const char*, QByteArray>> inputs = {
        {"two symbols", randomBytes(20000, 11, 2)},
        {"four symbols", randomBytes(30000, 12, 4)},
        {"utf-16 text", utf16Text(40000)},
        {"zeros with noise", QByteArray(5000, '\0') + randomBytes(300, 13, 3) + QByteArray(5000, '\0')},
    };
    for (const auto& [name, data] : inputs) {
        // Each input runs at levels 1 to 4 and at 0, which takes the W = 10 default.
        for (const int level : {1, 2, 3, 4, 0})
            QTest::addRow("%s, level %d", name, level) << data << level;
    }
}

void TestLzss::matchesPlainWriter()
{
    QFETCH(QByteArray, input);
    QFETCH(int, level);
    const QByteArray expected = referenceCompress(input, level);
    // The plain writer must accept the input, or the row proves nothing; then sizes and every byte
    // must agree.
    QVERIFY(!expected.isEmpty());
    const std::optional<QByteArray> packed = lzssCompress(input, level);
    QVERIFY(packed);
    QCOMPARE(packed->size(), expected.size());
    QVERIFY(*packed == expected);
}

void TestLzss::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("windowBits");

    QByteArray tail = QByteArray("abcabcabcabc").repeated(10);
    tail += "\x01\xfe"; // the last two bytes begin no match

    QByteArray mixed;
    // Pieces from only seven seeds recur every seventh piece, far back and at changing distances,
    // between runs of i % 50 copies of byte i.
    for (int i = 0; i < 200; ++i)
        mixed += randomBytes(40, quint32(i) % 7, 16) + QByteArray(i % 50, char(i));

    const QList<QPair<const char*, QByteArray>> inputs = {
        {"runs longer than 18", QByteArray(500, 'x') + QByteArray(300, 'y') + QByteArray(100, 'x')},
        {"tail without match", tail},
        {"70000 bytes of text", utf16Text(70000)},
        {"70000 bytes of zeros", QByteArray(70000, '\0')},
        {"mixed runs and noise", mixed},
    };
    // Each level with the W byte it must write: 13 for levels 1 and 2, 14 for 3 and 4, and the
    // fallback 10 for 0 and 9.
    const QList<QPair<int, int>> levels = {{1, 13}, {2, 13}, {3, 14}, {4, 14}, {0, 10}, {9, 10}};
    for (const auto& [name, data] : inputs) {
        for (const auto& [level, w] : levels)
            QTest::addRow("%s, level %d", name, level) << data << level << w;
    }
}

void TestLzss::roundTrip()
{
    QFETCH(QByteArray, input);
    QFETCH(int, level);
    QFETCH(int, windowBits);
    const std::optional<QByteArray> packed = lzssCompress(input, level);
    QVERIFY(packed);
    // The stream must be more than 16 bytes shorter than the input.
    QVERIFY(packed->size() < input.size() - 16);
    // Header byte 8 holds W.
    QCOMPARE(int(packed->at(8)), windowBits);
    // Starts at a failure value, so Ok shows the decoder set it.
    LzssStatus status = LzssStatus::Truncated;
    const std::optional<QByteArray> unpacked = lzssUncompress(*packed, &status);
    QCOMPARE(status, LzssStatus::Ok);
    QVERIFY(unpacked);
    QVERIFY(*unpacked == input);
}

void TestLzss::ignoresMagic()
{
    const QByteArray input = utf16Text(1000);
    QByteArray packed = *lzssCompress(input);
    // A stream with its magic overwritten still decodes, so the decoder does not check those four
    // bytes.
    packed.replace(0, 4, "XYZW");
    QCOMPARE(lzssUncompress(packed), input);
}

void TestLzss::damaged_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<LzssStatus>("expected");

    // Barely compressible, so that cut streams still pass the plausibility check of the size.
    const QByteArray good = *lzssCompress(randomBytes(4000, 21, 4));
    // Overwrites bytes 4 to 7 with size, most significant byte first.
    auto withSize = [&](quint32 size) {
        QByteArray s = good;
        for (int i = 0; i < 4; ++i)
            s[4 + i] = char(size >> (24 - 8 * i));
        return s;
    };
    // Overwrites the W and L bytes at offsets 8 and 9.
    auto withParams = [&](int W, int L) {
        QByteArray s = good;
        s[8] = char(W);
        s[9] = char(L);
        return s;
    };

    // The header is 10 bytes, so 0 and 9 bytes give ShortHeader, and 10 bytes declaring 4000 with
    // no tokens give ImplausibleSize.
    QTest::newRow("empty") << QByteArray() << LzssStatus::ShortHeader;
    QTest::newRow("9 header bytes") << good.left(9) << LzssStatus::ShortHeader;
    QTest::newRow("header only") << good.left(10) << LzssStatus::ImplausibleSize;
    QTest::newRow("cut at three quarters") << good.left(good.size() * 3 / 4) << LzssStatus::Truncated;
    QTest::newRow("cut in half") << good.left(good.size() / 2) << LzssStatus::Truncated;
    QTest::newRow("cut before the end pad") << good.left(good.size() - 8) << LzssStatus::Truncated;
    // Two literals make an 18-byte stream; keeping 13 leaves the header and three token bytes.
    QTest::newRow("odd byte short of a word")
        << StreamWriter(2).literal('a').literal('b').finish().left(13) << LzssStatus::Truncated;
    // After one literal only one byte is out, so distance 5 reaches before the start.
    QTest::newRow("back-reference before start")
        << StreamWriter(10).literal('a').match(5, 3).finish() << LzssStatus::BadDistance;
    // With three bytes out, distance 4 is refused, one beyond the farthest reachable byte.
    QTest::newRow("back-reference one too far")
        << StreamWriter(10).literal('a').literal('b').literal('c').match(4, 3).finish() << LzssStatus::BadDistance;
    // Three literals plus a 3-byte match make 6 bytes against a declared 4.
    QTest::newRow("match past declared size")
        << StreamWriter(4).literal('a').literal('b').literal('c').match(3, 3).finish() << LzssStatus::Overrun;
    // 100 bytes more than the data still passes the plausibility check and fails as Truncated; 100
    // times more is refused up front.
    QTest::newRow("size larger than the data") << withSize(4000 + 100) << LzssStatus::Truncated;
    QTest::newRow("size far larger than the data") << withSize(4000 * 100) << LzssStatus::ImplausibleSize;
    QTest::newRow("size 0xFFFFFFFF") << withSize(0xFFFFFFFFu) << LzssStatus::ImplausibleSize;
    // W rows sit at 0 and just above 16, L rows at 0 and just above 8.
    QTest::newRow("W = 0") << withParams(0, 4) << LzssStatus::BadParameters;
    QTest::newRow("W = 17") << withParams(17, 4) << LzssStatus::BadParameters;
    QTest::newRow("W = 255") << withParams(255, 4) << LzssStatus::BadParameters;
    QTest::newRow("L = 0") << withParams(14, 0) << LzssStatus::BadParameters;
    QTest::newRow("L = 9") << withParams(14, 9) << LzssStatus::BadParameters;
    // Valid, but more than any data block: refused before the output is allocated.
    QTest::newRow("declares 256 MB + 1") << hostile::zeroBomb(kMaxUnpackedSize + 1) << LzssStatus::TooLarge;
}

void TestLzss::damaged()
{
    QFETCH(QByteArray, stream);
    QFETCH(LzssStatus, expected);
    // Starts at Ok, so the expected failure status must come from the decoder.
    LzssStatus status = LzssStatus::Ok;
    QVERIFY(!lzssUncompress(stream, &status));
    QCOMPARE(status, expected);
}

// A block decoded on a thread of its own while a reader takes it: the reader gets the bytes the
// whole decode gives, and a stream found damaged on the way fails the reader instead of leaving it
// waiting. The long rows cross many of the decoder's publication steps.
void TestLzss::decodedWhileRead_data()
{
    // Reuses every damaged row with its status, then adds whole streams and long damaged ones.
    damaged_data();
    const QByteArray longText = utf16Text(400 * 1024);
    const QByteArray longPacked = *lzssCompress(longText);
    QTest::newRow("whole, short") << *lzssCompress(utf16Text(3000)) << LzssStatus::Ok;
    QTest::newRow("whole, 400 KB") << longPacked << LzssStatus::Ok;
    // Barely compressible, so that the cut stream still passes the check of its declared size.
    const QByteArray dense = *lzssCompress(randomBytes(400 * 1024, 21, 4));
    QTest::newRow("400 KB cut at three quarters") << dense.left(dense.size() * 3 / 4) << LzssStatus::Truncated;
    QByteArray farBack = longPacked;
    // Tokens near the end made into matches reaching before the start.
    farBack.replace(farBack.size() - 64, 64, QByteArray(64, char(0xFF)));
    // Status -1 marks a row whose expected failure is taken from the whole-stream decode.
    QTest::newRow("400 KB damaged near the end") << farBack << LzssStatus(-1);
}

void TestLzss::decodedWhileRead()
{
    QFETCH(QByteArray, stream);
    QFETCH(LzssStatus, expected);
    LzssStatus whole = LzssStatus::Ok;
    const std::optional<QByteArray> reference = lzssUncompress(stream, &whole);
    // For the -1 row the whole decode must fail, and its status becomes the one the background
    // decode must report.
    if (expected == LzssStatus(-1)) {
        QVERIFY(!reference);
        expected = whole;
    }

    LzssBackgroundDecode decode(stream);
    QByteArray seen;
    bool readerFailed = false;
    // A reader is made only when the header is accepted; header failures leave readerFailed false.
    if (decode.headerStatus() == LzssStatus::Ok) {
        BlockReader r(decode.block(), decode.progress());
        while (!r.atEnd())
            seen.append(char(r.byte()));
        readerFailed = r.failed();
    }
    // finish gives the background decode's final status.
    QCOMPARE(decode.finish(), expected);
    if (expected == LzssStatus::Ok) {
        QVERIFY(!readerFailed);
        QVERIFY(seen == *reference);
    } else {
        // On failure the reader must fail exactly when it existed, so a reader never ends as if
        // the data were complete.
        QCOMPARE(readerFailed, decode.headerStatus() == LzssStatus::Ok);
    }
}

void TestLzss::classInterfaceGuards()
{
    const QByteArray text = utf16Text(2000);
    const QByteArray packed = *lzssCompress(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(packed.constData());
    HS_LZSS_Uncompress codec;

    uint32_t size = 7;
    // Nine bytes fall short of the header: the call fails and leaves size as it was.
    QVERIFY(codec.GetUncompressedSize(bytes, 9, size) != 0);
    QCOMPARE(size, 7u);
    // Returns 0 on success and takes the size from the header, 2000 for this text.
    QCOMPARE(codec.GetUncompressedSize(bytes, uint32_t(packed.size()), size), 0);
    QCOMPARE(size, 2000u);

    // A buffer smaller than the declared size is refused before anything is written.
    QByteArray small(100, '\0');
    QVERIFY(codec.Uncompress(bytes, uint32_t(packed.size()), reinterpret_cast<uint8_t*>(small.data()), 100) != 0);

    QByteArray out(2000, '\0');
    // A buffer of exactly the declared size decodes to the text.
    QCOMPARE(codec.Uncompress(bytes, uint32_t(packed.size()), reinterpret_cast<uint8_t*>(out.data()), 2000), 0);
    QVERIFY(out == text);
}

void TestLzss::truncatedAndFlippedStaySafe()
{
    // Whatever the damage, the reader answers within its buffers; the sanitizer build checks that.
    const QByteArray input = utf16Text(1500) + QByteArray(200, '\0') + randomBytes(100, 5, 8);
    // Sweeps a W = 14 stream from level 4 and a W = 10 stream from level 0.
    for (const int level : {4, 0}) {
        const QByteArray good = *lzssCompress(input, level);
        // Every prefix shorter than the whole stream is tried, starting from empty.
        for (int cut = 0; cut < good.size(); ++cut) {
            const std::optional<QByteArray> out = lzssUncompress(good.left(cut));
            if (out)
                QCOMPARE(*out, input); // only the trailing pad and flush bytes may go
        }
        // Each bit of the stream is flipped once, header included.
        for (int bit = 0; bit < good.size() * 8; ++bit) {
            QByteArray bad = good;
            bad[bit / 8] = char(bad[bit / 8] ^ (1 << (bit % 8)));
            const std::optional<QByteArray> out = lzssUncompress(bad);
            // From bit 80, past the 10-byte header, the size field is intact, so any accepted
            // output must have the input's length; header flips may change the declared size.
            if (out && bit >= 80)
                QCOMPARE(out->size(), input.size());
        }
    }
}

// What a data file holds when the codec cannot compress the block: the literals-only stream,
// valid for the reader, also when it is longer than its input.
void TestLzss::storedStreams_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray(1, '\x06');
    QTest::newRow("empty history block") << QByteArray::fromHex("0605322e313066ffffffff0100000006");
    QTest::newRow("31 bytes") << QByteArray(31, 'a');
    QTest::newRow("random 63") << randomBytes(63, 5);
    QTest::newRow("random 4 KiB") << randomBytes(4096, 6);
    QTest::newRow("text, compresses") << utf16Text(5000);
}

void TestLzss::storedStreams()
{
    QFETCH(QByteArray, input);
    const QByteArray stream = lzssPack(input);
    // Every packed stream carries the magic and W = 14, L = 4; when compression works it is
    // exactly the compressed stream, otherwise it must fit storedSizeBound.
    QCOMPARE(stream.left(4), QByteArray("LZSS"));
    QCOMPARE(stream.mid(8, 2), QByteArray::fromHex("0e04"));
    if (const std::optional<QByteArray> compressed = lzssCompress(input))
        QCOMPARE(stream, *compressed);
    else
        QVERIFY(quint64(stream.size()) <= HS_LZSS_Compress::storedSizeBound(uint32_t(input.size())));
    // Starts at a failure value, so Ok shows the decoder set it.
    LzssStatus status = LzssStatus::ShortHeader;
    const std::optional<QByteArray> back = lzssUncompress(stream, &status);
    QCOMPARE(status, LzssStatus::Ok);
    QVERIFY(back);
    QCOMPARE(*back, input);
}

void TestLzss::bombGeneratorMakesValidStreams()
{
    // The bombs of the tests are real streams: a small one decodes to what it declares.
    const QByteArray zeros = hostile::zeroBomb(100000);
    // 100000 zeros must fit in under 1000 bytes.
    QVERIFY(zeros.size() < 1000);
    QCOMPARE(lzssUncompress(zeros).value_or(QByteArray()), QByteArray(100000, '\0'));
    const QByteArray unit("abcdefg");
    const QByteArray mixed = hostile::lzssRepeat("head", unit, 7 * 50 + 3, "tail", 5, 8);
    // The expected text holds 7 + 353 = 360 bytes of the unit, 51 whole copies and abc, between
    // the head and tail.
    QCOMPARE(lzssUncompress(mixed).value_or(QByteArray()), "head" + unit.repeated(51) + "abc" + "tail");
    // A stream declaring more than the caller accepts is refused.
    LzssStatus status = LzssStatus::Ok;
    // A limit of 99999, one below the declared size, gives TooLarge.
    QVERIFY(!lzssUncompress(zeros, &status, 99999));
    QCOMPARE(status, LzssStatus::TooLarge);
}

QTEST_GUILESS_MAIN(TestLzss)
#include "tst_lzss.moc"
