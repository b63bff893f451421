// Any byte string as an LZSS stream: refused cleanly or decoded, and what is decoded packs and
// unpacks to the same bytes.

#include "data/lzss.h"
#include "fuzzsupport.h"

#include <algorithm>

using namespace pavrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::PeakHeap peak;
    LzssStatus status = LzssStatus::Ok;
    const std::optional<QByteArray> block = lzssUncompress(fuzz::input(data, size), &status);
    if (!block) {
        FUZZ_CHECK(status != LzssStatus::Ok);
        // At most the output its header declares, which the reader checks the bits could fill.
        uint32_t declared = 0;
        HS_LZSS_Uncompress().GetUncompressedSize(data, uint32_t(size), declared);
        fuzz::checkHeap(peak, std::max<int64_t>(int64_t(size), declared), 2, 4096);
        return 0;
    }
    FUZZ_CHECK(status == LzssStatus::Ok);
    // Packing at level 4 is the slow half: keep the round trip to blocks of a data file's size.
    if (block->size() > (1 << 20))
        return 0;
    const QByteArray packed = lzssPack(*block);
    const std::optional<QByteArray> again = lzssUncompress(packed);
    FUZZ_CHECK(again && *again == *block);
    // The block, its packed copy and the copy unpacked, beside the match finder's fixed tables.
    fuzz::checkHeap(peak, block->size(), 4, 4 << 20);
    return 0;
}
