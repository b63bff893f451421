#include "data/lzss.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

namespace pavrel {

namespace {

constexpr uint32_t HeaderSize = 10;
constexpr uint32_t HashSize = 4096;

uint32_t minMatchLen(uint32_t windowBits, uint32_t lengthBits)
{
    return std::max<uint32_t>(3, (windowBits + lengthBits) / 9 + 1);
}

uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Number of equal leading bytes of a and b, at most limit.
uint32_t matchLength(const uint8_t* a, const uint8_t* b, uint32_t limit)
{
    uint32_t n = 0;
    while (n + 8 <= limit) {
        const uint64_t x = load64(a + n) ^ load64(b + n);
        if (x != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return n + uint32_t(std::countr_zero(x)) / 8;
            else
                return n + uint32_t(std::countl_zero(x)) / 8;
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

// ---- writer ----

uint32_t HS_LZSS_Compress::hash(uint32_t p) const
{
    const uint8_t* d = m_bData;
    const uint32_t n = m_nDataSize;
    const uint32_t b0 = d[p];
    const uint32_t b1 = p + 1 < n ? d[p + 1] : 0;
    const uint32_t b2 = p + 2 < n ? d[p + 2] : 0;
    const uint32_t h = ((((b0 * 16) ^ b1) * 16) ^ b2) * 40543u;
    return (h >> 4) & 0xFFF;
}

void HS_LZSS_Compress::HashAdd(uint32_t h, uint32_t p)
{
    Chain& c = m_HashTable[h];
    const uint32_t cap = m_chainCapacity;
    uint32_t* positions = m_chainPositions.get() + size_t(h) * cap;
    uint8_t* ages = m_chainAges.get() + size_t(h) * cap;
    if (c.length > m_nHashChainLimit) {
        // Full chain: its oldest node takes the new position and keeps its place in the chain.
        // The ring is full, so moving the oldest to the newest end is one step of its start.
        positions[ages[c.oldest]] = p;
        c.oldest = uint16_t(c.oldest + 1u == cap ? 0 : c.oldest + 1u);
        return;
    }
    positions[c.length] = p;
    uint32_t slot = c.oldest + c.length;
    if (slot >= cap)
        slot -= cap;
    ages[slot] = uint8_t(c.length);
    ++c.length;
}

void HS_LZSS_Compress::HashPrune(uint32_t h, uint32_t start)
{
    Chain& c = m_HashTable[h];
    const uint32_t cap = m_chainCapacity;
    uint32_t* positions = m_chainPositions.get() + size_t(h) * cap;
    uint8_t* ages = m_chainAges.get() + size_t(h) * cap;
    if (c.length == 0 || positions[ages[c.oldest]] >= start)
        return;

    // Positions enter a chain in increasing order, so the ones below start are the front of
    // the age ring. Close the gaps in chain order, then renumber the rest of the ring.
    const uint32_t length = c.length;
    uint32_t first = 0;
    while (positions[first] >= start)
        ++first;
    uint8_t newIndex[256];
    for (uint32_t i = 0; i < first; ++i)
        newIndex[i] = uint8_t(i);
    uint32_t kept = first;
    for (uint32_t i = first; i < length; ++i) {
        const uint32_t q = positions[i];
        newIndex[i] = uint8_t(kept);
        positions[kept] = q;
        kept += q >= start;
    }
    uint8_t ring[256];
    uint32_t from = c.oldest + (length - kept);
    if (from >= cap)
        from -= cap;
    for (uint32_t k = 0; k < kept; ++k) {
        ring[k] = newIndex[ages[from]];
        if (++from == cap)
            from = 0;
    }
    std::memcpy(ages, ring, kept);
    c.length = uint16_t(kept);
    c.oldest = 0;
}

void HS_LZSS_Compress::FindMatch(uint32_t p, uint32_t& distance, uint32_t& length, uint32_t mustBeat)
{
    const uint32_t start = p < m_nWindowLen ? 0 : p - m_nWindowLen;
    const uint32_t h = hash(p);
    HashPrune(h, start);

    uint32_t bestLen = std::max(m_nMinMatchLen - 1, mustBeat);
    uint32_t bestDist = 0;
    const uint8_t* cur = m_bData + p;
    // Nothing beats the longest match or the bytes left; once reached, the walk can stop.
    const uint32_t avail = std::min(m_nMatchLen, m_nDataSize - p);
    if (avail > bestLen) {
        const uint32_t* positions = m_chainPositions.get() + size_t(h) * m_chainCapacity;
        const uint32_t count = m_HashTable[h].length;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t q = positions[i];
            // No overlap with the current position, no run past the end.
            const uint32_t limit = std::min(avail, p - q);
            if (limit <= bestLen)
                continue;
            const uint8_t* old = m_bData + q;
            if (old[bestLen] != cur[bestLen])
                continue;
            const uint32_t n = matchLength(cur, old, limit);
            if (n > bestLen) {
                bestLen = n;
                bestDist = p - q;
                if (n >= avail)
                    break;
            }
        }
    }
    distance = bestDist;
    length = bestLen;
}

void HS_LZSS_Compress::WriteBits(uint32_t value, int n)
{
    // n is 1..16. The accumulator never holds 32 bits between calls: a full upper half is
    // written out at once as two bytes.
    value &= (1u << n) - 1;
    const int room = 32 - m_nCompressedBitsUsed;
    if (n < room) {
        m_nCompressedLong = (m_nCompressedLong << n) | value;
        m_nCompressedBitsUsed += n;
        return;
    }
    const int rest = n - room;
    m_nCompressedLong = (m_nCompressedLong << room) | (value >> rest);
    m_bCompressedData[m_nCompressedStreamPos++] = uint8_t(m_nCompressedLong >> 24);
    m_bCompressedData[m_nCompressedStreamPos++] = uint8_t(m_nCompressedLong >> 16);
    m_nCompressedSize += 2;
    m_nCompressedLong = (m_nCompressedLong << rest) | (value & ((1u << rest) - 1));
    m_nCompressedBitsUsed = 16 + rest;
}

void HS_LZSS_Compress::flush()
{
    const uint32_t v = m_nCompressedBitsUsed > 0 ? m_nCompressedLong << (32 - m_nCompressedBitsUsed) : 0;
    for (int shift = 24; shift >= 0; shift -= 8)
        m_bCompressedData[m_nCompressedStreamPos++] = uint8_t(v >> shift);
    m_nCompressedSize += 4;
    m_nCompressedBitsUsed = 0;
    m_nCompressedLong = 0;
}

void HS_LZSS_Compress::begin(const uint8_t* data, uint8_t* out, int level, uint32_t inputSize)
{
    switch (level) {
    case 1:
        m_nWindowBits = 13;
        m_nHashChainLimit = 8;
        break;
    case 2:
        m_nWindowBits = 13;
        m_nHashChainLimit = 16;
        break;
    case 3:
        m_nWindowBits = 14;
        m_nHashChainLimit = 32;
        break;
    case 4:
        m_nWindowBits = 14;
        m_nHashChainLimit = 128;
        break;
    default:
        m_nWindowBits = 10;
        m_nHashChainLimit = 2;
        break;
    }
    m_nMatchLenBits = 4;
    m_nMinMatchLen = minMatchLen(m_nWindowBits, m_nMatchLenBits);
    m_nWindowLen = (1u << m_nWindowBits) - 1 + m_nMinMatchLen;
    m_nMatchLen = 15 + m_nMinMatchLen;

    m_bData = data;
    m_bCompressedData = out;
    m_nDataSize = inputSize;
    m_nDataStreamPos = 0;
    m_nCompressedStreamPos = 0;
    m_nCompressedSize = 0;
    m_nCompressedLong = 0;
    m_nCompressedBitsUsed = 0;
}

void HS_LZSS_Compress::writeHeader()
{
    for (const char c : {'L', 'Z', 'S', 'S'})
        WriteBits(uint8_t(c), 8);
    WriteBits(m_nDataSize >> 16, 16);
    WriteBits(m_nDataSize & 0xFFFF, 16);
    WriteBits(m_nWindowBits, 8);
    WriteBits(m_nMatchLenBits, 8);
}

int HS_LZSS_Compress::store(const uint8_t* data, uint8_t* out, int level, uint32_t& compressedSize, uint32_t inputSize)
{
    begin(data, out, level, inputSize);
    writeHeader();
    for (uint32_t p = 0; p < inputSize; ++p)
        WriteBits(data[p], 9);
    m_nDataStreamPos = inputSize;
    WriteBits(0, 16);
    flush();
    compressedSize = m_nCompressedSize;
    return 0;
}

int HS_LZSS_Compress::Compress(const uint8_t* data, uint8_t* out, int level, uint32_t& compressedSize,
                               uint32_t inputSize)
{
    if (inputSize < 32)
        return 1;

    begin(data, out, level, inputSize);
    std::fill(std::begin(m_HashTable), std::end(m_HashTable), Chain{});
    // Slots are left uninitialised: a chain only reads the slots it has written.
    m_chainCapacity = m_nHashChainLimit + 1;
    m_chainPositions.reset(new uint32_t[size_t(HashSize) * m_chainCapacity]);
    m_chainAges.reset(new uint8_t[size_t(HashSize) * m_chainCapacity]);

    writeHeader();

    const uint32_t M = m_nMinMatchLen;
    const uint32_t limit = inputSize - 16;
    // FindMatch(p + 1) of a step that ends in a literal is the next step's FindMatch(p); it is
    // reused unless adding p changed that chain in a way that can matter (see below).
    bool haveNext = false;
    uint32_t nextDist = 0, nextLen = 0;
    uint32_t p = 0;
    int result = 0;
    while (p < inputSize) {
        if (m_nCompressedSize >= limit) {
            result = 1;
            break;
        }
        uint32_t dist1, len1, dist2 = 0, len2 = 0;
        if (haveNext) {
            dist1 = nextDist;
            len1 = nextLen;
        } else {
            FindMatch(p, dist1, len1);
        }
        // Only a longer match at p + 1 changes what is written; the walk looks for nothing less.
        if (p + 1 < inputSize)
            FindMatch(p + 1, dist2, len2, dist1 == 0 ? 0 : len1);

        uint32_t next;
        if (dist1 == 0 && dist2 == 0) {
            WriteBits(m_bData[p], 9);
            next = p + 1;
        } else if (len1 < len2) {
            WriteBits(m_bData[p], 9);
            WriteBits((1u << m_nWindowBits) | (dist2 - M), 1 + int(m_nWindowBits));
            WriteBits(len2 - M, int(m_nMatchLenBits));
            next = p + 1 + len2;
        } else {
            WriteBits((1u << m_nWindowBits) | (dist1 - M), 1 + int(m_nWindowBits));
            WriteBits(len1 - M, int(m_nMatchLenBits));
            next = p + len1;
        }

        if (next == p + 1) {
            // A node for p appended to the chain of p + 1 can never match there (it would
            // overlap), so only the replacement of an oldest node changes that search.
            const uint32_t h = hash(p);
            haveNext = p + 1 < inputSize && (h != hash(p + 1) || m_HashTable[h].length <= m_nHashChainLimit);
            nextDist = dist2;
            nextLen = len2;
            HashAdd(h, p);
        } else {
            haveNext = false;
            for (uint32_t q = p; q < next; ++q)
                HashAdd(hash(q), q);
        }
        p = next;
        m_nDataStreamPos = p;
    }

    if (result == 0) {
        WriteBits(0, 16);
        flush();
        compressedSize = m_nCompressedSize;
    }
    m_chainPositions.reset();
    m_chainAges.reset();
    return result;
}

// ---- reader ----

LzssStatus HS_LZSS_Uncompress::checkHeader(const uint8_t* compressed, uint32_t compressedLength)
{
    if (compressedLength < HeaderSize)
        return LzssStatus::ShortHeader;
    const uint32_t W = compressed[8];
    const uint32_t L = compressed[9];
    // W 1..16 and L 1..8: each fits one ReadBits call, and L <= 8 keeps a token under 260 bytes.
    if (W < 1 || W > 16 || L < 1 || L > 8)
        return LzssStatus::BadParameters;
    const uint64_t declared =
        uint64_t(compressed[4]) << 24 | uint64_t(compressed[5]) << 16 | uint64_t(compressed[6]) << 8 | compressed[7];
    // No token is shorter than 1 + W + L bits or yields more than 2^L - 1 + M bytes.
    const uint64_t tokenBits = uint64_t((compressedLength - HeaderSize) / 2) * 16;
    const uint64_t maxTokens = tokenBits / (1 + W + L) + 1;
    const uint64_t maxOut = maxTokens * ((1u << L) - 1 + minMatchLen(W, L));
    return declared > maxOut ? LzssStatus::ImplausibleSize : LzssStatus::Ok;
}

int HS_LZSS_Uncompress::GetUncompressedSize(const uint8_t* compressed, uint32_t compressedLength, uint32_t& size) const
{
    if (compressedLength < HeaderSize)
        return int(LzssStatus::ShortHeader);
    size = uint32_t(compressed[4]) << 24 | uint32_t(compressed[5]) << 16 | uint32_t(compressed[6]) << 8 | compressed[7];
    return 0;
}

int64_t LzssProgress::waitFor(int64_t bytes) const
{
    int64_t now = m_ready.load(std::memory_order_acquire);
    if (now == kFailed || now >= bytes)
        return now;
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] {
        now = m_ready.load(std::memory_order_acquire);
        return now == kFailed || now >= bytes;
    });
    return now;
}

void LzssProgress::publish(int64_t bytes)
{
    {
        const std::lock_guard lock(m_lock);
        m_ready.store(bytes, std::memory_order_release);
    }
    m_changed.notify_all();
}

void LzssProgress::fail()
{
    publish(kFailed);
}

int HS_LZSS_Uncompress::Uncompress(const uint8_t* compressed, uint32_t compressedLength, uint8_t* out, uint32_t outSize,
                                   LzssProgress* progress)
{
    const int result = decode(compressed, compressedLength, out, outSize, progress);
    if (progress) {
        if (result == 0)
            progress->publish(m_nDataSize);
        else
            progress->fail();
    }
    return result;
}

// The decoding loop stays in one piece: it is what a load waits for, token by token.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
int HS_LZSS_Uncompress::decode(const uint8_t* compressed, uint32_t compressedLength, uint8_t* out, uint32_t outSize,
                               LzssProgress* progress)
{
    const LzssStatus header = checkHeader(compressed, compressedLength);
    if (header != LzssStatus::Ok)
        return int(header);
    GetUncompressedSize(compressed, compressedLength, m_nDataSize);
    if (m_nDataSize > outSize)
        return int(LzssStatus::Overrun);

    m_bCompressedData = compressed;
    m_bData = out;
    m_nWindowBits = compressed[8];
    m_nMatchLenBits = compressed[9];
    m_nMinMatchLen = minMatchLen(m_nWindowBits, m_nMatchLenBits);
    m_nWindowLen = (1u << m_nWindowBits) - 1 + m_nMinMatchLen;
    m_nMatchLen = (1u << m_nMatchLenBits) - 1 + m_nMinMatchLen;

    // Only whole 16-bit words carry bits; an odd last byte is never read.
    const uint8_t* in = compressed + HeaderSize;
    const uint8_t* const inEnd = in + std::size_t((compressedLength - HeaderSize) / 2) * 2;
    const uint32_t size = m_nDataSize;
    const int W = int(m_nWindowBits);
    const int L = int(m_nMatchLenBits);
    const uint32_t M = m_nMinMatchLen;
    const int matchBits = 1 + W + L;
    const int need = std::max(9, matchBits);

    // Unread bits stand at the top of a 64-bit buffer.
    uint64_t buf = 0;
    int bits = 0;
    uint32_t pos = 0;
    // Published in steps: often enough that a reader rarely waits, seldom enough to cost nothing.
    constexpr uint32_t kPublishStep = 32 * 1024;
    uint32_t nextPublish = progress ? kPublishStep : std::numeric_limits<uint32_t>::max();
    LzssStatus status = LzssStatus::Ok;
    while (pos < size) {
        if (pos >= nextPublish) {
            // Bytes below pos are final: a match's wide copy only ever writes at pos and beyond.
            progress->publish(pos);
            nextPublish = pos + kPublishStep;
        }
        if (bits < need) {
            if (inEnd - in >= 8) {
                // Take as many whole words of the next eight bytes as fit behind the held bits.
                const int take = (64 - bits) / 16 * 16;
                uint64_t w = load64(in);
                if constexpr (std::endian::native == std::endian::little)
                    w = __builtin_bswap64(w);
                if (take < 64)
                    w = w >> (64 - take) << (64 - take);
                buf |= w >> bits;
                bits += take;
                in += take / 8;
            } else {
                while (bits <= 48 && in < inEnd) {
                    buf |= (uint64_t(in[0]) << 8 | in[1]) << (48 - bits);
                    bits += 16;
                    in += 2;
                }
            }
        }
        if (bits < 1) {
            status = LzssStatus::Truncated;
            break;
        }
        if ((buf >> 63) == 0) {
            if (bits < 9) {
                status = LzssStatus::Truncated;
                break;
            }
            out[pos++] = uint8_t(buf >> 55);
            buf <<= 9;
            bits -= 9;
            continue;
        }
        if (bits < matchBits) {
            status = LzssStatus::Truncated;
            break;
        }
        const uint32_t distance = uint32_t((buf << 1) >> (64 - W)) + M;
        const uint32_t length = uint32_t((buf << (1 + W)) >> (64 - L)) + M;
        buf <<= matchBits;
        bits -= matchBits;
        if (distance > pos) {
            status = LzssStatus::BadDistance;
            break;
        }
        if (length > size - pos) {
            status = LzssStatus::Overrun;
            break;
        }
        uint8_t* dst = out + pos;
        const uint8_t* src = dst - distance;
        if (distance >= 8 && size - pos >= length + 7) {
            // Eight bytes at a time: each step reads only bytes written before it, as the byte
            // loop would; the few bytes past the match are written over by the next tokens.
            for (uint32_t k = 0; k < length; k += 8)
                std::memcpy(dst + k, src + k, 8);
        } else if (distance >= length) {
            std::memcpy(dst, src, length);
        } else {
            for (uint32_t k = 0; k < length; ++k)
                dst[k] = src[k];
        }
        pos += length;
    }

    m_nDataStreamPos = pos;
    m_nCompressedStreamPos = uint32_t(in - compressed);
    m_nCompressedBitsUsed = bits;
    m_nCompressedLong = uint32_t(buf >> 32);
    return int(status);
}

// ---- wrappers ----

std::optional<QByteArray> lzssCompress(const QByteArray& data, int level)
{
    if (data.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    const auto size = uint32_t(data.size());
    QByteArray out(std::max<qsizetype>(size, 1), Qt::Uninitialized);
    auto codec = std::make_unique<HS_LZSS_Compress>();
    uint32_t compressedSize = 0;
    if (codec->Compress(reinterpret_cast<const uint8_t*>(data.constData()), reinterpret_cast<uint8_t*>(out.data()),
                        level, compressedSize, size) != 0)
        return std::nullopt;
    out.truncate(compressedSize);
    return out;
}

QByteArray lzssPack(const QByteArray& data, int level)
{
    if (std::optional<QByteArray> packed = lzssCompress(data, level))
        return std::move(*packed);
    // Blocks are far below 4 GB (a reader refuses more than kMaxUnpackedSize).
    const auto size = uint32_t(std::min<qsizetype>(data.size(), std::numeric_limits<uint32_t>::max()));
    QByteArray out(qsizetype(HS_LZSS_Compress::storedSizeBound(size)), Qt::Uninitialized);
    auto codec = std::make_unique<HS_LZSS_Compress>();
    uint32_t storedSize = 0;
    codec->store(reinterpret_cast<const uint8_t*>(data.constData()), reinterpret_cast<uint8_t*>(out.data()), level,
                 storedSize, size);
    out.truncate(storedSize);
    return out;
}

std::optional<QByteArray> lzssUncompress(const QByteArray& stream, LzssStatus* status, uint32_t maxSize)
{
    auto fail = [status](LzssStatus s) -> std::optional<QByteArray> {
        if (status)
            *status = s;
        return std::nullopt;
    };
    // Longer streams cannot come from the writer; their size field could not describe them.
    if (stream.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return fail(LzssStatus::ImplausibleSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.constData());
    const auto length = uint32_t(stream.size());
    const LzssStatus header = HS_LZSS_Uncompress::checkHeader(bytes, length);
    if (header != LzssStatus::Ok)
        return fail(header);

    HS_LZSS_Uncompress codec;
    uint32_t size = 0;
    codec.GetUncompressedSize(bytes, length, size);
    if (size > maxSize)
        return fail(LzssStatus::TooLarge);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int result = codec.Uncompress(bytes, length, reinterpret_cast<uint8_t*>(out.data()), size);
    if (result != 0)
        return fail(LzssStatus(result));
    if (status)
        *status = LzssStatus::Ok;
    return out;
}

LzssBackgroundDecode::LzssBackgroundDecode(QByteArray stream, uint32_t maxSize) : m_stream(std::move(stream))
{
    if (m_stream.size() > qsizetype(std::numeric_limits<uint32_t>::max())) {
        m_status = LzssStatus::ImplausibleSize;
        m_progress.fail();
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_stream.constData());
    const auto length = uint32_t(m_stream.size());
    m_status = HS_LZSS_Uncompress::checkHeader(bytes, length);
    if (m_status != LzssStatus::Ok) {
        m_progress.fail();
        return;
    }
    uint32_t size = 0;
    HS_LZSS_Uncompress().GetUncompressedSize(bytes, length, size);
    if (size > maxSize) {
        m_status = LzssStatus::TooLarge;
        m_progress.fail();
        return;
    }
    m_block = QByteArray(qsizetype(size), Qt::Uninitialized);
    // The thread writes through this pointer only; m_block is not detached while it runs.
    auto* out = reinterpret_cast<uint8_t*>(m_block.data());
    auto decode = [this, bytes, length, out, size] {
        HS_LZSS_Uncompress codec;
        m_result = LzssStatus(codec.Uncompress(bytes, length, out, size, &m_progress));
    };
    try {
        m_thread = std::thread(decode);
    } catch (const std::system_error&) {
        decode(); // no thread to be had: decoded here, the reader then never waits
    }
}

LzssBackgroundDecode::~LzssBackgroundDecode()
{
    finish();
}

LzssStatus LzssBackgroundDecode::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_status != LzssStatus::Ok ? m_status : m_result;
}

} // namespace pavrel
