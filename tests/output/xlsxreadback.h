#pragma once
// Reads back what the spreadsheet engine wrote: the parts of an XLSX file the tests check.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace pavrel::test {

struct XlsxStyle
{
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    QString numberFormat; // the format code; "General" for id 0, "@" for id 49
    QString horizontal;   // "left", "center", "right" or empty
    QString vertical;     // "top", "center" or empty (bottom)
    bool wrap = false;
    QString left, top, right, bottom; // border styles, e.g. "hair"; empty = none
};

struct XlsxCell
{
    QString text; // the shared or inline string, or the number as written
    bool isNumber = false;
    XlsxStyle style;
};

struct XlsxSheet
{
    QMap<QString, XlsxCell> cells;     // "B1" -> cell
    QStringList merges;                // "B1:F1"
    QMap<int, double> columnWidths;    // 1-based column -> width in characters (as set)
    QMap<int, double> rowHeights;      // 1-based row -> points, rows with a height of their own
    QMap<int, double> grownRowHeights; // rows with a height but not one of their own
    double marginLeft = -1, marginRight = -1, marginTop = -1, marginBottom = -1; // points
    QString printArea; // e.g. "A1:F40" (without the sheet name and dollars)
    int paperSize = 0;
    bool fitToPage = false;              // the page set-up scales to fitToWidth x fitToHeight pages
    int fitToWidth = 1, fitToHeight = 1; // 0 = as many as needed
    QString printTitles;                 // rows repeated on every page, e.g. "1:2"
};

// nullopt when the file is not a readable workbook; error says why.
std::optional<XlsxSheet> readXlsx(const QString& path, QString* error = nullptr);

} // namespace pavrel::test
