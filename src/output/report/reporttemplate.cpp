#include "output/report/reporttemplate.h"

namespace pavrel::report {

const ReportBand* ReportTemplate::findBand(const QString& name) const
{
    for (const ReportPage& page : pages)
        for (const ReportBand& band : page.bands)
            if (band.name == name) return &band;
    return nullptr;
}

ReportBand* ReportTemplate::findBand(const QString& name)
{
    return const_cast<ReportBand*>(std::as_const(*this).findBand(name));
}

const ReportObject* ReportTemplate::findObject(const QString& name) const
{
    for (const ReportPage& page : pages)
        for (const ReportBand& band : page.bands)
            for (const ReportObject& object : band.objects)
                if (object.name == name) return &object;
    return nullptr;
}

ReportObject* ReportTemplate::findObject(const QString& name)
{
    return const_cast<ReportObject*>(std::as_const(*this).findObject(name));
}

} // namespace pavrel::report
