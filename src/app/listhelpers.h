#pragma once
// Helpers every list of the main window shares: selecting a row, the counter texts, list fonts.

#include "catalogue/catalogue.h"
#include "common/textsource.h"
#include "settings/settings.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHeaderView>
#include <climits>

namespace pavrel {

// Selects row `index` of the view: clamped to the last row (and to rowLimit - 1 when given),
// scrolled into view (up or down only: the sideways scroll stays), focused and made current.
// Returns the row selected, or -1 when the view has no row to select. Showing the row's details
// is the caller's part.
int SelectListRow(QAbstractItemView* view, int index, int rowLimit = INT_MAX);

// The column titles of a report list. Room for the sort arrow is kept in the sorted column only
// (the stock header widens every column for it); with wrapTitles a title may take two lines,
// broken at a blank, so that a wide list of short values stays readable in a narrow window.
class ReportHeader : public QHeaderView
{
public:
    ReportHeader(bool wrapTitles, QWidget* parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    bool m_wrap;
};
// Gives a table or tree view a ReportHeader, before its header is set up.
void installReportHeader(QAbstractItemView* view, bool wrapTitles);

// The narrowest and widest a column is made to fit its contents.
struct ColumnLimit
{
    int min = 0;
    int max = 0;
};
// The column widths of a report list. Column `stretch` takes the width the others leave, so the
// list never shows empty space beside cut texts; every other column with limits is as wide as its
// title and the cells of its rows need, within them. When that would leave the stretching column
// narrower than `stretchRoom` (or than its own title), the columns of `giveWay` are narrowed, in
// that order, down to their minimum.
class ColumnFitter : public QObject
{
public:
    ColumnFitter(QAbstractItemView* view, int stretch, QList<ColumnLimit> limits, int stretchRoom = 0,
                 QList<int> giveWay = {});
    // Called after the rows or their texts change.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QAbstractItemView* m_view;
    QHeaderView* m_header;
    int m_stretch;
    QList<ColumnLimit> m_limits;
    int m_room;
    QList<int> m_giveWay;
    QList<int> m_wanted; // by the contents, from the last fit
};
// The sort arrow of `column` as the rows stand: hidden when they are in neither order; a list in
// any order (all keys equal) shows the direction of the last sort.
void showSortArrow(QHeaderView* header, int column, SortedAs order, bool descending);

// Counter kinds of the status bar, in the order of the derived texts.
enum CounterKind { CounterDish = 0, CounterOrderItem = 1, CounterEmployee = 2, CounterType = 3, CounterCustomer = 4 };
// "Блюдо 3 из 12": the 1-based row and the count in the words and order of the language.
QString counterText(const DerivedTexts& texts, CounterKind kind, int row, int count);

// A saved font as a QFont.
QFont fontFromTFon(const TFon& fon);
// A stored colour (0x00BBGGRR) as a QColor and back.
QColor colorFromBgr(qint32 bgr);
qint32 bgrFromColor(const QColor& color);

// Applies the list font settings to the lists under `root` (found by their names): the skin's
// font while UseDefaultListFont is on, else TypeListFont for the type lists (rows 2 x its size
// high) and DishListFont for the dish lists. Sizes below 8 are raised to 8 in the settings.
void ApplyListFonts(QWidget* root, Settings& cfg);

} // namespace pavrel
