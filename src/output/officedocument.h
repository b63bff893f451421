#pragma once
// A finished document of the word-processor or the spreadsheet engine, laid out in pages.
// Saving, PDF, printing and the preview all go through this one interface.

#include <QSizeF>
#include <QString>

class QPainter;

namespace pavrel {

class OfficeDocument
{
public:
    virtual ~OfficeDocument() = default;

    // File suffix of the engine's own format, without the dot: "docx" or "xlsx".
    virtual QString nativeSuffix() const = 0;
    // Writes the engine's own format through a temporary file and a rename; on failure the
    // target is untouched, false is returned and error says why.
    virtual bool saveNative(const QString& path, QString* error) const = 0;

    // Number of pages of the document's layout (at least 1).
    virtual int pageCount() const = 0;
    // Size of page `page` (0-based) in points.
    virtual QSizeF pageSizePoints(int page) const = 0;
    // Paints page `page` with the painter's user space in points, origin at the page's top-left
    // corner; the caller sets the scale for screen, PDF or printer.
    virtual void paintPage(QPainter& painter, int page) const = 0;
};

} // namespace pavrel
