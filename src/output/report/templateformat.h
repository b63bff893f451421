#pragma once
// What the reader and the writer of template files share. Not part of the module's interface.

#include "output/report/reporttemplate.h"

#include <QHash>
#include <QString>

namespace pavrel::report {

// Band elements of the format and what they mean here.
const QHash<QString, BandKind>& bandElements();
bool isDataBand(BandKind kind);

} // namespace pavrel::report
