#pragma once
// The template of a band report: pages, bands and the objects on them, as the designer edits
// them and the template files store them. Plain values; the engine reads, never changes them.
//
// Units follow the template file format: paper size and margins in millimetres, band heights and
// object positions in pixels at 96 dpi (object positions relative to their band, the band's
// left edge being the printable area's left edge).

#include "settings/fonts.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

namespace pavrel::report {

constexpr double PixelsPerMm = 96.0 / 25.4;
constexpr double PointsPerPixel = 72.0 / 96.0;

inline double mmToPx(double mm)
{
    return mm * PixelsPerMm;
}
inline double pxToMm(double px)
{
    return px / PixelsPerMm;
}

struct ReportFont
{
    QString name = QStringLiteral("Arial");
    double sizePt = 9.75; // files store whole pixels at 96 dpi: sizes go in steps of 0.75 pt
    int style = 0;        // StyleBit bits
    QColor color = Qt::black;

    bool operator==(const ReportFont&) const = default;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Center, Bottom };
enum FrameSide { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8, FrameAll = 15 };
enum class StretchMode { DontStretch, ActualHeight, MaxHeight };
enum class ObjectKind { Text, Picture, Line };

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // px, relative to the band's top-left corner
    bool visible = true;

    // Text: may hold [Variable], [DataSet."Field"], [Line], [Line#], [Page#], [TotalPages#].
    QString text;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    StretchMode stretch = StretchMode::DontStretch;
    double gapX = 2; // inner padding, px
    double gapY = 1;
    double lineSpacing = 2; // extra px between lines

    // Frame and fill (text and picture); a line object draws with the frame's width and colour.
    int frameSides = 0;    // FrameSide bits
    double frameWidth = 1; // px
    QColor frameColor = Qt::black;
    QColor fill; // invalid: transparent

    // Picture: filled at run time by name; scaled into the rectangle.
    bool keepAspectRatio = true;
    bool center = false;

    // Line: from the rectangle's top-left to its bottom-right corner (one of width and height
    // is usually 0).

    bool operator==(const ReportObject&) const = default;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader, // at the top of every page, under the page header
    Header,       // header of the data band below it
    MasterData,
    DetailData,    // runs once per record of the master data band above it
    SubdetailData, // runs once per record of the detail data band above it
    Footer,        // footer of the data band above it, once after its lines
    PageFooter,
    ReportSummary,
};

struct ReportBand
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double top = 0;    // px, position in the designer: sets the order of the bands
    double height = 0; // px
    bool visible = true;
    bool stretched = false;        // grows with its stretching objects
    bool startNewPage = false;     // data bands: each record after the first on a page starts a new one
    bool reprintOnNewPage = false; // headers: repeated at the top of each page while the lines run
    bool printOnFirstPage = true;  // page header and footer
    QString dataSet;               // data bands: the dataset's name
    int rowCount = 0;              // data bands without a dataset: number of rows
    std::vector<ReportObject> objects;

    bool operator==(const ReportBand&) const = default;
};

struct ReportPage
{
    QString name;
    double paperWidthMm = 210; // as printed, after orientation
    double paperHeightMm = 297;
    bool landscape = false;
    double leftMarginMm = 10;
    double rightMarginMm = 10;
    double topMarginMm = 10;
    double bottomMarginMm = 10;
    std::vector<ReportBand> bands;

    bool operator==(const ReportPage&) const = default;
};

struct ReportTemplate
{
    QString name;
    std::vector<ReportPage> pages;
    // Variables declared in the template with their default expressions.
    std::vector<std::pair<QString, QString>> variables;
    // Datasets the template expects the program to supply, by name.
    std::vector<QString> dataSets;

    bool operator==(const ReportTemplate&) const = default;

    // First band or object with that name (names are compared exactly); nullptr when none.
    ReportBand* findBand(const QString& bandName);
    const ReportBand* findBand(const QString& bandName) const;
    ReportObject* findObject(const QString& objectName);
    const ReportObject* findObject(const QString& objectName) const;
};

} // namespace pavrel::report
