// Any byte string as a report template: refused, or read, written, read and written again with
// the two writes equal, and what the writer stores read back whole (nothing the reader does not
// carry out).

#include "fuzzsupport.h"
#include "output/report/templatefile.h"

using namespace pavrel;
using namespace pavrel::report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::PeakHeap peak;
    const TemplateReadResult first = readTemplateData(fuzz::input(data, size));
    if (!first.ok()) {
        FUZZ_CHECK(first.report == ReportTemplate{});
        fuzz::checkHeap(peak, int64_t(size), 1000000, 1 << 20);
        return 0;
    }
    FUZZ_CHECK(!first.report.pages.empty());
    const QByteArray written = writeTemplateData(first.report);

    const TemplateReadResult second = readTemplateData(written);
    FUZZ_CHECK(second.ok());
    FUZZ_CHECK(second.unsupported.isEmpty());
    FUZZ_CHECK(writeTemplateData(second.report) == written);
    fuzz::checkHeap(peak, int64_t(size), 1000000, 1 << 20);
    return 0;
}
