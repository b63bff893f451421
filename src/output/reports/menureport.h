#pragma once
// The self-designed menu (frxReport_MenuF): the marked types and dishes of the catalogue with
// composition, prices in one or two currencies and photos.

#include "data/appdata.h"
#include "output/reports/reportrun.h"

namespace pavrel {

class TextSource;
struct UserLocale;

struct MenuReportInput
{
    const AppData& data; // TipList, FotoDir and the settings
    const report::ReportTemplate& reportTemplate;
    const TextSource& texts;
    const UserLocale& locale;
    QString reportFont; // "srrrr"
};

// Nothing unless the catalogue holds more than one dish type.
ReportOutcome makeMenuReport(const MenuReportInput& in);

// The longest side a dish photo is kept at for the report: enough for print at the size the
// built-in template gives it, without holding every full-size photo at once.
inline constexpr int kMenuPhotoMaxSide = 1200;

} // namespace pavrel
