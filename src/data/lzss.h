#pragma once
// LZSS codec of the data files.
//
// Stream: "LZSS", the uncompressed size (32 bits, big-endian), W and L (one byte each), then a
// bit stream of tokens written in big-endian 16-bit words: 0 + 8-bit literal, or
// 1 + (distance - M) in W bits + (length - M) in L bits. The writer's match finder decides the
// exact bytes, so any change here changes every data file written from now on.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace pavrel {

class HS_LZSS_Compress
{
public:
    // Compresses inputSize bytes of data into out, which must hold inputSize bytes.
    // Returns 0 and sets compressedSize on success; returns 1, leaving compressedSize alone,
    // when the input is under 32 bytes or when, before the next token, the bytes written reach
    // inputSize - 16. The test is made per token, so a finished stream may be as long as
    // inputSize - 7 (a 130-byte input can give 116 bytes); it never needs more than inputSize.
    int Compress(const uint8_t* data, uint8_t* out, int level, uint32_t& compressedSize, uint32_t inputSize);

    // Writes the input as literals only, in the same stream format (header of the level, end
    // pad, flush): a valid stream for any input, also one that does not compress. out must hold
    // storedSizeBound(inputSize) bytes. Returns 0 and sets compressedSize.
    int store(const uint8_t* data, uint8_t* out, int level, uint32_t& compressedSize, uint32_t inputSize);
    static uint64_t storedSizeBound(uint32_t inputSize) { return 10 + (9 * uint64_t(inputSize) + 16) / 8 + 8; }

private:
    // A chain is kept as an array of positions in chain order (the order FindMatch visits)
    // plus a ring of array indices in age order, oldest first (what HashPrune and the
    // replacement of the oldest node take). A chain never holds more than limit + 1 positions.
    struct Chain
    {
        uint16_t length = 0;
        uint16_t oldest = 0; // ring index of the oldest position
    };

    uint32_t hash(uint32_t p) const;
    void HashAdd(uint32_t h, uint32_t p);
    void HashPrune(uint32_t h, uint32_t start);
    // mustBeat > M - 1 asks only for a match longer than mustBeat: the answer is the same as
    // the full search when there is one, else (0, mustBeat).
    void FindMatch(uint32_t p, uint32_t& distance, uint32_t& length, uint32_t mustBeat = 0);
    void WriteBits(uint32_t value, int n);
    void flush();
    void begin(const uint8_t* data, uint8_t* out, int level, uint32_t inputSize);
    void writeHeader();

    uint32_t m_nDataStreamPos = 0;
    uint32_t m_nCompressedStreamPos = 0;
    const uint8_t* m_bData = nullptr;
    uint8_t* m_bCompressedData = nullptr;
    uint32_t m_nDataSize = 0;
    uint32_t m_nCompressedSize = 0;
    uint32_t m_nCompressedLong = 0;
    int32_t m_nCompressedBitsUsed = 0;
    uint32_t m_nWindowBits = 0;
    uint32_t m_nWindowLen = 0;
    uint32_t m_nMatchLenBits = 0;
    uint32_t m_nMatchLen = 0;
    uint32_t m_nMinMatchLen = 0;
    uint32_t m_nHashChainLimit = 0;
    Chain m_HashTable[4096];

    // Storage of all chains: chain h owns the slots h * m_chainCapacity onwards.
    uint32_t m_chainCapacity = 0;
    std::unique_ptr<uint32_t[]> m_chainPositions;
    std::unique_ptr<uint8_t[]> m_chainAges;
};

// Why Uncompress refused a stream. Every value but Ok means "damaged".
enum class LzssStatus : int {
    Ok = 0,
    ShortHeader,     // fewer than the 10 header bytes
    BadParameters,   // W or L outside what the reader accepts
    ImplausibleSize, // the declared size is more than the token bits could ever produce
    Truncated,       // the bits ran out before the declared size was reached
    BadDistance,     // a back-reference before the start of the output
    Overrun,         // a match running past the declared size
    TooLarge,        // the declared size is above the largest data block a reader accepts
};

// The largest unpacked data block a reader accepts. A real catalogue of 50 000 dishes unpacks
// to about 27 MB; a stream declaring more than this is refused before anything is allocated.
inline constexpr uint32_t kMaxUnpackedSize = 256u * 1024 * 1024;

// How much of a block being decoded is final, shared between the decoding thread and a reader.
class LzssProgress
{
public:
    static constexpr int64_t kFailed = -1;

    // Blocks until the first `bytes` are final or the decode has ended; returns how many are final
    // then, or kFailed once the stream turned out damaged.
    int64_t waitFor(int64_t bytes) const;

    // The decoder's side: every byte below `bytes` is written for good.
    void publish(int64_t bytes);
    void fail();

private:
    // The count itself is read without the lock; the lock only orders a waiter's sleep with the
    // decoder's next publication.
    std::atomic<int64_t> m_ready{0};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
};

class HS_LZSS_Uncompress
{
public:
    // Reads the declared uncompressed size from bytes 4..7 (the magic is not compared).
    // Returns 0, or ShortHeader when the stream is shorter than its header.
    int GetUncompressedSize(const uint8_t* compressed, uint32_t compressedLength, uint32_t& size) const;

    // Decodes into out, which holds outSize bytes (what GetUncompressedSize returned).
    // Returns 0, or a LzssStatus value for a damaged stream; never reads or writes outside
    // the two buffers. The contents of out are unspecified after a failure.
    // With progress, the decoded length is published every few kilobytes and at the end; a
    // failure is published too, so a reader waiting on it never waits for ever.
    int Uncompress(const uint8_t* compressed, uint32_t compressedLength, uint8_t* out, uint32_t outSize,
                   LzssProgress* progress = nullptr);

    // Whether the header's declared size is one its token bits could produce; checked before
    // the caller allocates the output, so a lying size field cannot ask for gigabytes.
    static LzssStatus checkHeader(const uint8_t* compressed, uint32_t compressedLength);

private:
    int decode(const uint8_t* compressed, uint32_t compressedLength, uint8_t* out, uint32_t outSize,
               LzssProgress* progress);

    uint32_t m_nDataStreamPos = 0;
    uint32_t m_nCompressedStreamPos = 0;
    uint8_t* m_bData = nullptr;
    const uint8_t* m_bCompressedData = nullptr;
    uint32_t m_nDataSize = 0;
    uint32_t m_nCompressedLong = 0;
    int32_t m_nCompressedBitsUsed = 0;
    uint32_t m_nWindowBits = 0;
    uint32_t m_nWindowLen = 0;
    uint32_t m_nMatchLenBits = 0;
    uint32_t m_nMatchLen = 0;
    uint32_t m_nMinMatchLen = 0;
};

// Level used for every data file.
inline constexpr int LzssDefaultLevel = 4;

// nullopt when the codec answers 1 (too short or not compressible enough): write nothing then.
std::optional<QByteArray> lzssCompress(const QByteArray& data, int level = LzssDefaultLevel);

// The stream a data file holds: compressed when the codec can, otherwise the literals-only
// stream, so that every block, however short or random, can be written and read back.
QByteArray lzssPack(const QByteArray& data, int level = LzssDefaultLevel);

// nullopt for a damaged stream or one that declares more than maxSize bytes (TooLarge, refused
// before the output is allocated); status, when given, tells why.
std::optional<QByteArray> lzssUncompress(const QByteArray& stream, LzssStatus* status = nullptr,
                                         uint32_t maxSize = kMaxUnpackedSize);

// The same decode on a thread of its own, so that a parser can read the block while it fills:
// block() has the declared size at once, and progress() says how much of it is final. The header
// is checked before anything is allocated; a stream refused there never starts a thread.
// finish() (and the destructor) wait for the thread; the block must not be touched after the
// decoder is gone unless finish() said Ok.
class LzssBackgroundDecode
{
public:
    explicit LzssBackgroundDecode(QByteArray stream, uint32_t maxSize = kMaxUnpackedSize);
    ~LzssBackgroundDecode();
    LzssBackgroundDecode(const LzssBackgroundDecode&) = delete;
    LzssBackgroundDecode& operator=(const LzssBackgroundDecode&) = delete;

    // Ok while running or when it succeeded; the header's fault when it never started (the
    // progress then says failed, so a reader never waits on it).
    LzssStatus headerStatus() const { return m_status; }
    const QByteArray& block() const { return m_block; }
    const LzssProgress& progress() const { return m_progress; }
    // Waits for the thread and tells how the whole stream decoded.
    LzssStatus finish();

private:
    QByteArray m_stream;
    QByteArray m_block;
    LzssProgress m_progress;
    LzssStatus m_status = LzssStatus::Ok;
    LzssStatus m_result = LzssStatus::Ok;
    std::thread m_thread;
};

} // namespace pavrel
