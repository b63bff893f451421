// Any byte string as the unpacked block of mtistr.kdt: refused, or read, written, read and
// written again with the two writes equal.

#include "data/reqfiles.h"
#include "fuzzsupport.h"

using namespace pavrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::PeakHeap peak;
    HistoryContent content;
    if (parseHistoryBlock(fuzz::input(data, size), content) != BlockStatus::Ok) {
        fuzz::checkHeap(peak, int64_t(size), 32, 1 << 20);
        return 0;
    }
    const QByteArray written = buildHistoryBlock(content.MtyList, content.NextMtyId);

    HistoryContent reread;
    FUZZ_CHECK(parseHistoryBlock(written, reread) == BlockStatus::Ok);
    FUZZ_CHECK(buildHistoryBlock(reread.MtyList, reread.NextMtyId) == written);
    // Two readings and two writings of the block side by side, beside the writer's first reserve.
    fuzz::checkHeap(peak, int64_t(size), 32, 1 << 20);
    return 0;
}
