// Any byte string as a catalogue sheet in CSV: read within the limits, planned as an import into
// an empty catalogue and applied; the same sheet planned again must find nothing left to do.

#include "catalogue/catalogueexchange.h"
#include "common/textsource.h"
#include "fuzzsupport.h"

using namespace pavrel;

namespace {

class NoTexts : public TextSource
{
public:
    QString UiText(int) const override { return {}; }
    const DerivedTexts& derived() const override { return m_derived; }

private:
    DerivedTexts m_derived = DerivedTexts::russian();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WorkbookLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxRows = 2000;
    limits.maxCells = 10000;
    limits.maxTextLength = 4000;
    const WorkbookReadResult read = parseCsv(fuzz::input(data, size), ExchangeColumnCount, limits);
    if (read.error != WorkbookError::None) {
        FUZZ_CHECK(read.sheet.rowCount() == 0);
        return 0;
    }
    FUZZ_CHECK(read.sheet.rowCount() <= limits.maxRows);

    static const NoTexts texts;
    AppData catalogue;
    const ExchangePlan plan = planCatalogueImport(catalogue, read.sheet, texts, UserLocale::comma());
    FUZZ_CHECK(plan.changed == 0 && plan.same == 0);
    FUZZ_CHECK(plan.added + plan.badRows.size() <= read.sheet.rowCount());
    applyCatalogueImport(catalogue, plan);
    qsizetype dishes = 0;
    for (const AListTip& tip : catalogue.catalogue.tipList())
        dishes += tip.Bludi.size();
    FUZZ_CHECK(dishes == plan.added);

    const ExchangePlan again = planCatalogueImport(catalogue, read.sheet, texts, UserLocale::comma());
    FUZZ_CHECK(!again.hasChanges() && again.same == plan.added && again.newUnits.isEmpty());
    return 0;
}
