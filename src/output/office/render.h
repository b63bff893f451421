#pragma once
// Pages of a finished document onto a paged device: a PDF writer here, a printer in the program.

#include "output/officedocument.h"

#include <QString>

class QPagedPaintDevice;

namespace pavrel {

// Paints pages fromPage..toPage (1-based, inclusive, cut to the document) each on a sheet of its
// own size, without margins of the device. False when the device cannot be painted on.
bool renderDocument(const OfficeDocument& document, QPagedPaintDevice& device, int fromPage = 1, int toPage = 0);

// The whole document as a PDF file, written through a temporary file and a rename.
bool saveAsPdf(const OfficeDocument& document, const QString& path, const QString& title, QString* error);

} // namespace pavrel
