// Any byte string as a report template: refused, or read, written, read and written again with
// the two writes equal, and what the writer stores read back whole (nothing the reader does not
// carry out).

#include "fuzzsupport.h"
#include "output/report/templatefile.h"

using namespace pavrel;
using namespace pavrel::report;

namespace {

// The reader's buffers and tables hold about 40 KB for any small input.
constexpr int64_t kAllowance = 64 << 10;
// An empty element of 15 bytes becomes an object of about 240 bytes, which the growing list
// holds up to three times over (49x measured).
constexpr int64_t kReadFactor = 64;
// Two models and two writes side by side, measured against what was read and written (at most
// 12x measured: a write spells out every value of an object that the input left out).
constexpr int64_t kRoundTripFactor = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::PeakHeap peak;
    const TemplateReadResult first = readTemplateData(fuzz::input(data, size));
    fuzz::checkHeap(peak, int64_t(size), kReadFactor, kAllowance);
    if (!first.ok()) {
        FUZZ_CHECK(first.report == ReportTemplate{});
        return 0;
    }
    FUZZ_CHECK(!first.report.pages.empty());
    const QByteArray written = writeTemplateData(first.report);

    const TemplateReadResult second = readTemplateData(written);
    FUZZ_CHECK(second.ok());
    FUZZ_CHECK(second.unsupported.isEmpty());
    FUZZ_CHECK(writeTemplateData(second.report) == written);
    fuzz::checkHeap(peak, int64_t(size) + written.size(), kRoundTripFactor, kAllowance);
    return 0;
}
