#pragma once
// Report templates written out in a test: a band with its objects in one expression.

#include "output/report/reporttemplate.h"

#include <utility>
#include <vector>

namespace pavrel::report {

inline ReportBand band(BandKind kind, const QString& name, double top, double height,
                       std::vector<ReportObject> objects = {})
{
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.top = top;
    b.height = height;
    b.objects = std::move(objects);
    return b;
}

} // namespace pavrel::report
