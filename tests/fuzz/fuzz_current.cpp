// Any byte string as the unpacked block of mt.kdt: refused, or read, written, read and written
// again with the two writes equal.

#include "data/reqfiles.h"
#include "fuzzsupport.h"

using namespace pavrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::PeakHeap peak;
    AListMTy mty;
    if (parseCurrentBlock(fuzz::input(data, size), mty) != BlockStatus::Ok) {
        fuzz::checkHeap(peak, int64_t(size), 32, 1 << 20);
        return 0;
    }
    const QByteArray written = buildCurrentBlock(mty);

    AListMTy reread;
    FUZZ_CHECK(parseCurrentBlock(written, reread) == BlockStatus::Ok);
    FUZZ_CHECK(buildCurrentBlock(reread) == written);
    // Two readings and two writings of the block side by side, beside the writer's first reserve.
    fuzz::checkHeap(peak, int64_t(size), 32, 1 << 20);
    return 0;
}
