#pragma once
// A workbook of one sheet (the active sheet the documents write to), as a finished document:
// saved as XLSX, laid out in A4 pages for the preview, PDF and printing.

#include "output/officedocument.h"
#include "output/sheet/worksheet.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace pavrel {

// Column width in characters to points, as the spreadsheet program draws it on paper.
double columnWidthPoints(double characters);

class Workbook final : public OfficeDocument
{
public:
    Workbook();
    ~Workbook() override;

    Worksheet& activeSheet() { return m_sheet; }
    const Worksheet& activeSheet() const { return m_sheet; }

    QString nativeSuffix() const override { return QStringLiteral("xlsx"); }
    bool saveNative(const QString& path, QString* error) const override;
    int pageCount() const override;
    QSizeF pageSizePoints(int page) const override;
    void paintPage(QPainter& painter, int page) const override;

    // The layout, for tests: which rows and columns page `page` shows, and the height of a row.
    CellRect pageCells(int page) const;
    double layoutRowHeight(int row) const;

    struct Layout;

private:
    const Layout& layout() const;
    // The cells `cells` of the layout drawn from `top` down, in layout points.
    void paintCells(QPainter& painter, const CellRect& cells, double top, double fontScale) const;

    Worksheet m_sheet;
    mutable std::unique_ptr<Layout> m_layout;
};

} // namespace pavrel
