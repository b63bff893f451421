/*
 * Runs find-as-you-type over a list. FindBox stacks the page's list and a hit table under a search
 * field, and flips between them as the field gains or loses non-blank text. The page supplies the
 * search function and answers it by calling showHits with a count and a cell function.
 * FindHitModel calls that function for each cell it shows, so the model keeps no hit data of its
 * own. The field and hit table have their keys filtered: arrows step through the hits, Enter
 * chooses one, and Esc clears. showDishHits is such an answer for dish searches.
 */
#include "app/findbox.h"

#include "app/shell.h"
#include "lang/uilines.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace pavrel {

FindHitModel::FindHitModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

void FindHitModel::show(int rows, Cell cell)
{
    // A reset, because the row count and every cell can change with each keystroke.
    beginResetModel();
    m_rows = rows;
    m_cell = std::move(cell);
    endResetModel();
}

int FindHitModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FindHitModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant FindHitModel::data(const QModelIndex& index, int role) const
{
    // With no cell function, as after a blank search, no cell has text.
    if (role != Qt::DisplayRole || !m_cell || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_cell(index.row(), index.column());
}

QVariant FindHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool FindHitModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only EditRole is taken, the default role that setHeaders passes.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= m_headers.size())
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

FindBox::FindBox(const QString& name, QWidget* list, int hitColumns, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_field = new QLineEdit(this);
    m_field->setObjectName(name + QStringLiteral("_Field"));
    // The clear button's icon costs more than the rest of the box to make: made with the first
    // text, which is when the button first shows.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        if (!m_field->isClearButtonEnabled())
            m_field->setClearButtonEnabled(true);
    });
    m_stack = new QStackedWidget(this);
    m_hits = new QTableView(m_stack);
    m_hits->setObjectName(name + QStringLiteral("_Hits"));
    // The model starts with hitColumns empty titles, which fixes its column count.
    m_model = new FindHitModel(QStringList(hitColumns), m_hits); // titled by setHeaders
    m_hits->setModel(m_model);
    m_hits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hits->setWordWrap(false);
    m_hits->setShowGrid(false);
    // With tab navigation off, Tab moves the focus out of the table instead of between cells.
    m_hits->setTabKeyNavigation(false);
    // Fixed row heights: a keystroke's thousands of hits cost no measuring.
    m_hits->verticalHeader()->hide();
    m_hits->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_hits->verticalHeader()->setDefaultSectionSize(m_hits->fontMetrics().height() + 6);
    QHeaderView* header = m_hits->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The first column takes the free width; the others start 150 pixels wide and can be resized
    // by the user.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < hitColumns; ++c)
        header->resizeSection(c, 150);
    // The list is page 0 and the hits page 1; textChanged brings the list back by index 0.
    m_stack->addWidget(list);
    m_stack->addWidget(m_hits);
    layout->addWidget(m_field);
    layout->addWidget(m_stack, 1);

    // Filtered so that keys on the field and the table reach eventFilter before the widgets handle
    // them.
    m_field->installEventFilter(this);
    m_hits->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FindBox::textChanged);
    connect(m_hits, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit chosen(i.row());
    });
}

void FindBox::setPlaceholder(const QString& text)
{
    m_field->setPlaceholderText(text);
}

void FindBox::setHeaders(const QStringList& titles)
{
    // A title past the column count is refused by setHeaderData and dropped.
    for (int c = 0; c < titles.size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, titles.at(c));
}

bool FindBox::active() const
{
    return m_stack->currentWidget() == m_hits;
}

void FindBox::clear()
{
    m_field->clear();
}

void FindBox::textChanged(const QString& text)
{
    // Blank text, such as spaces alone, empties the hits and shows the list without running the
    // search.
    if (text.trimmed().isEmpty()) {
        m_model->show(0, {});
        m_stack->setCurrentIndex(0);
        return;
    }
    // The hits page is shown before the search runs, so its showHits fills a visible table.
    m_stack->setCurrentWidget(m_hits);
    if (search)
        search(text);
}

void FindBox::showHits(int count, FindHitModel::Cell cell)
{
    m_model->show(count, std::move(cell));
    // The first hit becomes current, so Enter chooses it at once.
    if (count > 0)
        m_hits->setCurrentIndex(m_model->index(0, 0));
}

int FindBox::currentHit() const
{
    if (m_model->rowCount() == 0)
        return -1;
    const QModelIndex i = m_hits->currentIndex();
    // With no current index yet, the first hit counts.
    return i.isValid() ? i.row() : 0;
}

void FindBox::stepHit(int by)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // Clamped at both ends: from row 2 of 5, a step of 10 lands on row 4.
    const int row = std::clamp(currentHit() + by, 0, rows - 1);
    m_hits->setCurrentIndex(m_model->index(row, 0));
}

bool FindBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field && watched != m_hits)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Esc and Enter belong to the search while it runs, not to the window's shortcuts.
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override keeps the window's shortcut from taking the key, so the KeyPress
        // reaches this filter; while the list shows, shortcuts keep these keys.
        if (active() && (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        // With an empty field, Esc passes on to the watched widget and its parents.
        if (m_field->text().isEmpty())
            return false;
        // Clearing empties the text, and textChanged then brings the list back; the focus returns
        // to the field, even when Esc came from the table.
        clear();
        m_field->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is consumed whenever the hits show, even when there is no hit to choose.
        if (!active())
            return false;
        if (const int hit = currentHit(); hit >= 0)
            emit chosen(hit);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // The field steps through the hits without leaving the keyboard's place.
        if (watched != m_field || !active())
            return false;
        {
            // A page is the number of rows that fit in the viewport, less one and at least one; a
            // 300-pixel viewport with 20-pixel rows gives 14.
            const int page = std::max(1, m_hits->viewport()->height() / std::max(1, m_hits->rowHeight(0)) - 1);
            const int k = key->key();
            stepHit(k == Qt::Key_Down ? 1 : k == Qt::Key_Up ? -1 : k == Qt::Key_PageDown ? page : -page);
        }
        return true;
    default:
        return false;
    }
}

void showHitCount(Shell& shell, qsizetype hits)
{
    const TextSource& lang = shell.lang;
    // Shows FoundNothing for zero hits and FoundCount filled with the number otherwise.
    shell.setStatusText(hits == 0 ? lang.UiText(lines::FoundNothing) : lang.UiText(lines::FoundCount).arg(hits));
}

void showDishHits(FindBox& box, Shell& shell, const QList<DishHit>& hits)
{
    // shell and hits are captured by reference, and the model calls this lambda later, on each
    // repaint.
    box.showHits(int(hits.size()), [&shell, &hits](int row, int column) {
        const QList<AListTip>& tips = shell.data.catalogue.tipList();
        const DishHit& hit = hits.at(row);
        // A hit whose type or dish index is past the current lists shows an empty cell.
        if (hit.type >= tips.size() || hit.dish >= tips.at(hit.type).Bludi.size())
            return QString();
        const AListTip& tip = tips.at(hit.type);
        // Column 1 shows the type name; every other column shows the dish.
        if (column == 1)
            return tip.Naim_Tip;
        const AListBl& dish = tip.Bludi.at(hit.dish);
        // Without a usable composition line (a negative index, no composition or an index past its
        // end), only the dish name shows.
        if (hit.kartLine < 0 || !dish.Kart || hit.kartLine >= dish.Kart->size())
            return dish.Naim_Bl;
        // Otherwise the name is followed, in brackets, by the found-in text and the matched line's
        // product.
        return dish.Naim_Bl + QStringLiteral("  (") + shell.lang.UiText(lines::FoundInComposition) + QLatin1Char(' ') +
               dish.Kart->at(hit.kartLine).Prod + QLatin1Char(')');
    });
    showHitCount(shell, hits.size());
}

} // namespace pavrel
