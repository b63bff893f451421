// Any byte string as the unpacked block of Posl.kdt: refused, or read, written, read and written
// again with the two writes equal (what one write stores, the reader takes back unchanged).

#include "data/maindata.h"
#include "fuzzsupport.h"

using namespace pavrel;

namespace {

void apply(MainContent& content, AppData& data)
{
    data.cfg = std::move(content.cfg);
    data.texts.editMestoList() = std::move(content.MestoList);
    data.texts.editPrimList() = std::move(content.PrimList);
    data.catalogue.editEdIzmList() = std::move(content.EdIzmList);
    data.catalogue.editTipList() = std::move(content.TipList);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::PeakHeap peak;
    MainContent content;
    const BlockStatus status = parseMainBlock(fuzz::input(data, size), content);
    if (status != BlockStatus::Ok) {
        fuzz::checkHeap(peak, int64_t(size), 32, 1 << 20);
        return 0;
    }
    AppData first;
    apply(content, first);
    const QByteArray written = buildMainBlock(first);

    MainContent reread;
    FUZZ_CHECK(parseMainBlock(written, reread) == BlockStatus::Ok);
    AppData second;
    apply(reread, second);
    FUZZ_CHECK(buildMainBlock(second) == written);
    // Two readings and two writings of the block side by side, beside the writer's first reserve.
    fuzz::checkHeap(peak, int64_t(size), 32, 1 << 20);
    return 0;
}
