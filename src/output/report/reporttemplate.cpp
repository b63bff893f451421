/*
 * Looks up bands and objects by name in a report template. Each const search walks pages, then
 * bands, then objects in stored order and returns the first exact match, or nullptr. Each
 * non-const overload reuses that search.
 */
#include "output/report/reporttemplate.h"

namespace pavrel::report {

const ReportBand* ReportTemplate::findBand(const QString& bandName) const
{
    for (const ReportPage& page : pages)
        for (const ReportBand& band : page.bands)
            if (band.name == bandName)
                return &band;
    return nullptr;
}

ReportBand* ReportTemplate::findBand(const QString& bandName)
{
    // Delegating to the const search keeps a single walk. Casting the constness away is sound here
    // because *this is itself non-const.
    return const_cast<ReportBand*>(std::as_const(*this).findBand(bandName));
}

const ReportObject* ReportTemplate::findObject(const QString& objectName) const
{
    for (const ReportPage& page : pages)
        for (const ReportBand& band : page.bands)
            for (const ReportObject& object : band.objects)
                if (object.name == objectName)
                    return &object;
    return nullptr;
}

ReportObject* ReportTemplate::findObject(const QString& objectName)
{
    return const_cast<ReportObject*>(std::as_const(*this).findObject(objectName));
}

} // namespace pavrel::report
