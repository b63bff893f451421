/*
 * Code every list shares: selecting a row, a header that saves the sort-arrow room and may wrap
 * titles, a column fitter, the sort arrow, colour and font conversions, and applying the list font
 * settings by widget names. ColumnFitter works on the view's header. fit measures the wanted
 * widths, and apply shares out the viewport width; apply runs again on viewport resizes from the
 * last measurements. ApplyListFonts sets type-list row heights through RowHeightDelegate.
 */
#include "app/listhelpers.h"

#include "app/shell.h"
#include "output/stylefont.h"

#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

namespace pavrel {

namespace {

// Gives every row of a list the height stored in the list's "pavrelRowHeight" property.
class RowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height is read from the delegate's parent, the list it was made for; 0 or a missing
        // property keeps the style's height.
        const int height = parent() ? parent()->property("pavrelRowHeight").toInt() : 0;
        if (height > 0)
            size.setHeight(height);
        return size;
    }
};

const char* const kTypeLists[] = {"CheckListBox_B", "CheckListBox_MT"};
const char* const kDishLists[] = {"ListView_B", "ListView_MT", "ListView_MT2", "ListView_MT3"};

void setRowHeight(QListWidget* list, int height)
{
    list->setProperty("pavrelRowHeight", height);
    // The delegate is installed only once; later calls change only the property, and doItemsLayout
    // lays the rows out again so the new height shows.
    if (!dynamic_cast<RowHeightDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new RowHeightDelegate(list));
    list->doItemsLayout();
}

} // namespace

int SelectListRow(QAbstractItemView* view, int index, int rowLimit)
{
    if (!view || !view->model())
        return -1;
    // Clamping, for a view of 12 rows: index 20 becomes 11, and -1 becomes 0. Any index below -1
    // returns -1 with nothing selected.
    const int rows = std::min(view->model()->rowCount(view->rootIndex()), rowLimit);
    if (index > rows - 1)
        index = rows - 1;
    if (index == -1 && rows > 0)
        index = 0;
    if (index < 0 || rows <= 0) {
        view->viewport()->update();
        return -1;
    }
    const QModelIndex at = view->model()->index(index, 0, view->rootIndex());
    QScrollBar* sideways = view->horizontalScrollBar();
    // scrollTo may also scroll sideways to show column 0; restoring the value keeps the sideways
    // position.
    const int keep = sideways->value();
    view->scrollTo(at);
    // ClearAndSelect with Rows replaces any selection with the whole row and makes it current.
    view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sideways->setValue(keep);
    view->setFocus();
    view->viewport()->update();
    return index;
}

ReportHeader::ReportHeader(bool wrapTitles, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_wrap(wrapTitles)
{
    setSectionsClickable(true);
    if (m_wrap)
        setTextElideMode(Qt::ElideNone); // wrapped, not cut short
}

QSize ReportHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // The stock header makes room for the sort arrow in every column; it shows in one only.
    if (isSortIndicatorShown() && logicalIndex != sortIndicatorSection())
        size.rwidth() -= size.height() + style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    if (!m_wrap || !model())
        return size;
    // The narrowest two lines the title breaks into at one blank.
    const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QFontMetrics fm = fontMetrics();
    const int whole = fm.horizontalAdvance(title);
    int best = whole;
    // Every blank is tried as the break, keeping the smallest width of the wider half. A title 100
    // px wide whose halves at its only blank measure 40 and 55 px gets best = 55, so the section
    // narrows by 45.
    for (qsizetype at = title.indexOf(QLatin1Char(' ')); at > 0; at = title.indexOf(QLatin1Char(' '), at + 1))
        best = std::min(best, std::max(fm.horizontalAdvance(title.left(at)), fm.horizontalAdvance(title.mid(at + 1))));
    size.rwidth() -= whole - best;
    // Every title gets two lines' room, so the row of titles keeps one height.
    size.rheight() += fm.lineSpacing();
    return size;
}

void ReportHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (m_wrap)
        option->textAlignment = Qt::Alignment(option->textAlignment.toInt() | Qt::TextWordWrap);
}

void installReportHeader(QAbstractItemView* view, bool wrapTitles)
{
    // The header is made with the view as parent; for a view that is neither a table nor a tree it
    // is deleted and the view keeps its own header.
    auto* header = new ReportHeader(wrapTitles, view);
    if (auto* table = qobject_cast<QTableView*>(view))
        table->setHorizontalHeader(header);
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        tree->setHeader(header);
    else
        delete header;
}

ColumnFitter::ColumnFitter(QAbstractItemView* view, int stretch, QList<ColumnLimit> limits, int stretchRoom,
                           QList<int> giveWay)
    : QObject(view), m_view(view), m_header(columnHeader(view)), m_stretch(stretch), m_limits(std::move(limits)),
      m_room(stretchRoom), m_giveWay(std::move(giveWay))
{
    // Only the chosen column stretches, not the last one.
    m_header->setStretchLastSection(false);
    m_header->setSectionResizeMode(stretch, QHeaderView::Stretch);
    // The filter is needed only when some column can give way.
    if (!m_giveWay.isEmpty())
        view->viewport()->installEventFilter(this); // the room left depends on the width
}

void ColumnFitter::fit()
{
    m_wanted.clear();
    for (int c = 0; c < m_header->count(); ++c) {
        // value() gives {0, 0} past the end of the limits, so such columns, the stretching one and
        // hidden ones are marked -1 and never resized.
        const ColumnLimit limit = m_limits.value(c);
        if (c == m_stretch || limit.max <= 0 || m_header->isSectionHidden(c)) {
            m_wanted.append(-1);
            continue;
        }
        // The wider of the title's and the cells' size hints, clamped: a 300 px note in a {60,
        // 250} column is made 250.
        const int wanted = std::max(m_header->sectionSizeHint(c), m_view->sizeHintForColumn(c));
        m_wanted.append(std::clamp(wanted, limit.min, limit.max));
    }
    apply();
}

void ColumnFitter::apply()
{
    QList<int> widths = m_wanted;
    int others = 0;
    for (int w : std::as_const(widths))
        others += std::max(0, w);
    // Excess is the managed widths plus the room the stretching column needs, minus the viewport
    // width. Others 700, room 150 and viewport 800 give 50; a give-way column at 200 with min 60
    // then drops to 150.
    int excess = others + std::max(m_room, m_header->sectionSizeHint(m_stretch)) - m_view->viewport()->width();
    for (int c : std::as_const(m_giveWay)) {
        if (excess <= 0)
            break;
        if (c < 0 || c >= widths.size() || widths.at(c) < 0)
            continue;
        // Each column gives at most the excess and at most what it has above its minimum; excess
        // may remain, and then the stretching column is narrower.
        const int give = std::min(excess, widths.at(c) - m_limits.value(c).min);
        if (give > 0) {
            widths[c] -= give;
            excess -= give;
        }
    }
    // Only managed columns whose width differs are resized, sparing needless resize signals.
    for (int c = 0; c < widths.size(); ++c)
        if (widths.at(c) > 0 && m_header->sectionSize(c) != widths.at(c))
            m_header->resizeSection(c, widths.at(c));
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    // Until a first fit there are no wanted widths, so resizes are ignored.
    if (event->type() == QEvent::Resize && !m_wanted.isEmpty())
        apply();
    return QObject::eventFilter(watched, event);
}

void showSortArrow(QHeaderView* header, int column, SortedAs order, bool descending)
{
    if (order == SortedAs::Neither || column < 0 || column >= header->count()) {
        header->setSortIndicatorShown(false);
        return;
    }
    // Either (all keys equal) shows the direction of the last sort; Ascending and Descending show
    // their own.
    const bool down = order == SortedAs::Descending || (order == SortedAs::Either && descending);
    header->setSortIndicator(column, down ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
}

QString counterText(const DerivedTexts& texts, CounterKind kind, int row, int count)
{
    return texts.counter(kind, row, count);
}

QColor colorFromBgr(qint32 bgr)
{
    // Unsigned so the shifts do not sign-extend. The low byte is red, then green, then blue, and
    // the top byte is ignored: 0x000080FF gives red 255, green 128, blue 0.
    const quint32 c = quint32(bgr);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

qint32 bgrFromColor(const QColor& color)
{
    return rgbColour(color.red(), color.green(), color.blue());
}

QFont fontFromTFon(const TFon& fon)
{
    QFont font;
    // An empty family or a size of 0 or less keeps QFont's default.
    if (!fon.Na.isEmpty())
        font.setFamily(fon.Na);
    if (fon.Si > 0)
        font.setPointSize(fon.Si);
    font = fontWithStyleBits(font, fon.St);
    // Pi 2 sets fixed pitch; any other value leaves the default.
    if (fon.Pi == 2)
        font.setFixedPitch(true);
    return font;
}

void ApplyListFonts(QWidget* root, Settings& cfg)
{
    // The minimum of 8 is written back into the settings themselves.
    cfg.TypeListFont.Si = std::max(cfg.TypeListFont.Si, 8);
    cfg.DishListFont.Si = std::max(cfg.DishListFont.Si, 8);
    const bool skin = cfg.UseDefaultListFont;
    for (const char* name : kTypeLists) {
        auto* list = root->findChild<QListWidget*>(QLatin1String(name));
        if (!list)
            continue;
        if (skin) {
            list->setFont(QFont());
            list->setPalette(QPalette());
            // Row height 0 makes the delegate fall back to the style's height.
            setRowHeight(list, 0);
        } else {
            list->setFont(fontFromTFon(cfg.TypeListFont));
            QPalette pal = list->palette();
            pal.setColor(QPalette::Text, colorFromBgr(cfg.TypeListFont.Co));
            list->setPalette(pal);
            // Rows twice the point size high: size 10 gives 20 px rows.
            setRowHeight(list, 2 * cfg.TypeListFont.Si);
        }
    }
    for (const char* name : kDishLists) {
        // Dish lists are found as any item view and get no row height.
        auto* view = root->findChild<QAbstractItemView*>(QLatin1String(name));
        if (!view)
            continue;
        if (skin) {
            view->setFont(QFont());
            view->setPalette(QPalette());
        } else {
            view->setFont(fontFromTFon(cfg.DishListFont));
            QPalette pal = view->palette();
            pal.setColor(QPalette::Text, colorFromBgr(cfg.DishListFont.Co));
            view->setPalette(pal);
        }
        view->viewport()->update();
    }
}

} // namespace pavrel
