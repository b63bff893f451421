/*
 * Builds and drives the requisition page. It has a type list with up/down step buttons, a dish
 * list with a find box and the composition and photo beneath it, and a table of the current
 * requisition's lines with a context menu. Widget signals lead to handlers that call requisition
 * functions through a ReqContext from ctx(), then refresh the affected lists. linesChanged()
 * reloads the line model while keeping the selection and sideways scroll. m_shownType records
 * whose dishes are listed, and selection() reports a dish only while it belongs to the selected
 * type. An event filter on both list viewports handles Ctrl-clicks on dishes and drops onto the
 * lines.
 */
#include "app/requisitionpage.h"

#include "app/dishdialog.h"
#include "app/findbox.h"
#include "app/listhelpers.h"
#include "app/orderdialog.h"
#include "app/pagehelpers.h"
#include "app/photoviewer.h"
#include "app/requisitionmodels.h"
#include "app/widgets.h"
#include "catalogue/catalogue.h"
#include "catalogue/photos.h"
#include "common/format.h"
#include "lang/uilines.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

namespace {

QAction* menuAction(QWidget* owner, QMenu* menu, const char* name, const QKeySequence& key)
{
    auto* a = new QAction(owner);
    a->setObjectName(QLatin1String(name));
    // A key is scoped to the owner widget, so it fires only while that widget has focus. The
    // action is added to the owner so the shortcut is active, and to the menu so it is shown. An
    // empty key skips the shortcut.
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        owner->addAction(a);
    }
    menu->addAction(a);
    return a;
}

// Column widths with their lower and upper limits, kept when the user drags a border; the
// stretching column is sized by the list.
void limitColumns(QHeaderView* header, QList<std::array<int, 3>> widths)
{
    // Each entry is {initial, minimum, maximum}. An initial width of zero or less leaves the
    // column as it is.
    for (int i = 0; i < widths.size(); ++i)
        if (widths[i][0] > 0)
            header->resizeSection(i, widths[i][0]);
    // Only interactive columns are clamped. Resizing inside the handler emits the signal again,
    // but with a size already in bounds, so it stops there. Example: with {250, 150, 500},
    // dragging a column to 600 snaps it back to 500.
    QObject::connect(header, &QHeaderView::sectionResized, header, [header, widths](int i, int, int size) {
        if (i < 0 || i >= widths.size() || header->sectionResizeMode(i) != QHeaderView::Interactive)
            return;
        const int bounded = qBound(widths[i][1], size, widths[i][2]);
        if (bounded != size)
            header->resizeSection(i, bounded);
    });
}

// The names take the free width, so that the amounts beside them always show.
constexpr int kNameColumn = 1;
// One entry per column is handed to ColumnFitter, with the name column's entry left empty.
const QList<ColumnLimit> kDishFit = {{20, 40}, {}, {40, 160}, {40, 150}};
const QList<ColumnLimit> kLineFit = {{20, 40}, {}, {40, 100}, {40, 150}, {40, 150}};

QPixmap noPhotoPicture()
{
    // The grey placeholder shown while no photo is loaded.
    QPixmap pm(120, 90);
    pm.fill(QColor(0xee, 0xee, 0xee));
    return pm;
}

} // namespace

RequisitionPage::RequisitionPage(Shell& shell, RequisitionState& state, QWidget* parent)
    : QWidget(parent), m_shell(shell), m_state(state)
{
    setObjectName(QStringLiteral("RibbonPage_MenTr"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_split1 = new LimitedSplitter(Qt::Horizontal, this);
    m_split1->setObjectName(QStringLiteral("SplitterEx_MT1"));
    m_split1->setChildrenCollapsible(false);
    // The type list is built first with m_split1 as its parent. m_split2 and its two panes follow,
    // and the widgets are added to the splitters in display order.
    buildTypeList();
    m_split2 = new LimitedSplitter(Qt::Horizontal, m_split1);
    m_split2->setObjectName(QStringLiteral("SplitterEx_MT2"));
    m_split2->setChildrenCollapsible(false);
    m_split2->addWidget(buildDishPanel());
    buildLineList();
    m_split2->addWidget(m_lines);
    // Stretch factor 1 on the second pane gives the extra width to the lines table, and at the
    // outer level to the whole right-hand side.
    m_split2->setStretchFactor(1, 1);
    buildLineMenu();
    m_split1->addWidget(m_types);
    m_split1->addWidget(m_split2);
    m_split1->setStretchFactor(1, 1);
    layout->addWidget(m_split1);
    // Connected last, because it needs every widget built above.
    connectSignals();
}

void RequisitionPage::buildTypeList()
{
    m_types = new CheckListBox(QStringLiteral("CheckListBox_MT"), m_split1);
    auto* steps = new QWidget(m_types);
    auto* stepLayout = new QHBoxLayout(steps);
    stepLayout->setContentsMargins(0, 0, 0, 0);
    // Builds Up (false) then Down (true), storing each button in its member.
    for (bool down : {false, true}) {
        auto* b = new QToolButton(steps);
        b->setObjectName(down ? QStringLiteral("CheckListBox_MT_Down") : QStringLiteral("CheckListBox_MT_Up"));
        b->setArrowType(down ? Qt::DownArrow : Qt::UpArrow);
        b->setAutoRaise(true);
        (down ? m_typeDown : m_typeUp) = b;
        stepLayout->addWidget(b);
    }
    // The step buttons go second in the check list's vertical layout.
    static_cast<QVBoxLayout*>(m_types->layout())->insertWidget(1, steps);
}

QWidget* RequisitionPage::buildDishPanel()
{
    auto* panel = new QWidget(m_split2);
    panel->setObjectName(QStringLiteral("Panel_MT1"));
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    m_dishes = makeListView(QStringLiteral("ListView_MT"), {QStringLiteral("№"), {}, {}, {}}, panel);
    installReportHeader(m_dishes, false);
    m_dishes->setDragEnabled(true);
    // Dishes can only be dragged out. The viewport filter lets eventFilter see mouse presses
    // before the list does.
    m_dishes->setDragDropMode(QAbstractItemView::DragOnly);
    m_dishes->viewport()->installEventFilter(this);
    m_dishes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dishes->headerItem()->setTextAlignment(2, Qt::AlignHCenter);
    m_dishes->headerItem()->setTextAlignment(3, Qt::AlignRight);
    m_dishes->header()->setSectionsClickable(true);
    limitColumns(m_dishes->header(), {{25, 20, 40}, {250, 150, 500}, {80, 40, 160}, {80, 40, 150}});
    m_dishFit = new ColumnFitter(m_dishes, kNameColumn, kDishFit);
    m_find = new FindBox(QStringLiteral("Find_MT"), m_dishes, 2, panel);
    m_find->search = [this](const QString& text) { findDishes(text); };
    // The find box and dish list take three parts of the height and the details take one.
    pl->addWidget(m_find, 3);
    pl->addWidget(buildDishDetails(panel), 1);
    return panel;
}

QWidget* RequisitionPage::buildDishDetails(QWidget* parent)
{
    auto* bottom = new QWidget(parent);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    m_sost = new CheckListBox(QStringLiteral("ListBox_MTSost"), bottom);
    bl->addWidget(m_sost, 1);
    m_image = new PictureLabel(bottom);
    m_image->setObjectName(QStringLiteral("Image_MT"));
    m_image->hide();
    m_noPhoto = new QLabel(bottom);
    m_noPhoto->setObjectName(QStringLiteral("Image_NotFoto_MT"));
    m_noPhoto->setAlignment(Qt::AlignCenter);
    m_noPhoto->setPixmap(noPhotoPicture());
    bl->addWidget(m_image, 1);
    bl->addWidget(m_noPhoto, 1);
    return bottom;
}

void RequisitionPage::buildLineList()
{
    m_lines = new QTableView(m_split2);
    m_lines->setObjectName(QStringLiteral("ListView_MT2"));
    setUpReportTable(m_lines);
    m_lines->setDragEnabled(true);
    // The table both drags and accepts drops, with copy as the default action. The viewport filter
    // intercepts drops in eventFilter.
    m_lines->setDragDropMode(QAbstractItemView::DragDrop);
    m_lines->setDefaultDropAction(Qt::CopyAction);
    m_lines->setAcceptDrops(true);
    m_lines->viewport()->setAcceptDrops(true);
    m_lines->viewport()->installEventFilter(this);
    m_lineModel = new LineListModel(m_shell.data, m_shell.lang, m_shell.locale, m_lines);
    m_lines->setModel(m_lineModel);
    m_lines->horizontalHeader()->setSectionsClickable(true);
    m_lines->horizontalHeader()->setStretchLastSection(false);
    limitColumns(m_lines->horizontalHeader(),
                 {{25, 20, 40}, {170, 150, 400}, {50, 40, 100}, {75, 40, 150}, {65, 40, 150}});
    m_lineFit = new ColumnFitter(m_lines, kNameColumn, kLineFit);
}

void RequisitionPage::buildLineMenu()
{
    m_menu = new QMenu(m_lines);
    m_menu->setObjectName(QStringLiteral("PopupMenuMT2"));
    // Insert adds a separate line, Delete removes a line, and Ctrl+S enters a discount. All act
    // only while the lines table has focus.
    connect(menuAction(m_lines, m_menu, "Dobav_Otdel", QKeySequence(Qt::Key_Insert)), &QAction::triggered, this,
            &RequisitionPage::addSeparately);
    connect(menuAction(m_lines, m_menu, "Udal_MT2", QKeySequence(Qt::Key_Delete)), &QAction::triggered, this,
            &RequisitionPage::deleteLine);
    QAction* vvod = menuAction(m_lines, m_menu, "Vvod_Kol_MT2", QKeySequence(Qt::Key_Return));
    // Return and keypad Enter both correct the quantity.
    vvod->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(vvod, &QAction::triggered, this, &RequisitionPage::correctQuantity);
    connect(menuAction(m_lines, m_menu, "Skidk_MT2", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
            &RequisitionPage::enterDiscount);
    m_menu->addSeparator();
    // The entries share one caption: MT_excel makes the requisition in the word processor (its
    // hint says so), MT_word the spreadsheet one (the print page's first requisition link),
    // MT_FastReport the report-designer one.
    QAction* wordRequisition = menuAction(m_lines, m_menu, "MT_excel", QKeySequence());
    connect(wordRequisition, &QAction::triggered, this, &RequisitionPage::requisitionWordRequested);
    QAction* sheetItem = menuAction(m_lines, m_menu, "MT_word", QKeySequence());
    connect(sheetItem, &QAction::triggered, this, [this] { emit requisitionLinkClicked(1); });
    // The MT_FastReport entry is shown but disabled.
    menuAction(m_lines, m_menu, "MT_FastReport", QKeySequence())->setEnabled(false);
    m_menu->setToolTipsVisible(true);
    connect(menuAction(m_lines, m_menu, "Udal_vse_MT2", QKeySequence()), &QAction::triggered, this,
            &RequisitionPage::clearRequisition);
    // A custom menu policy makes the table emit customContextMenuRequested, which connectSignals
    // maps to m_menu.
    m_lines->setContextMenuPolicy(Qt::CustomContextMenu);
}

void RequisitionPage::connectSignals()
{
    connect(m_typeUp, &QToolButton::clicked, this, [this] { typeStep(false); });
    connect(m_typeDown, &QToolButton::clicked, this, [this] { typeStep(true); });
    connect(m_image, &PictureLabel::doubleClicked, this, &RequisitionPage::showViewer);
    connect(m_lines, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menu->popup(m_lines->viewport()->mapToGlobal(p)); });

    // A mouse press makes a type current before it selects it, the keys the other way round:
    // the dishes follow whichever comes last, and every press on a type.
    QListWidget* types = m_types->list();
    connect(types, &QListWidget::itemPressed, this, [this, types](QListWidgetItem* item) {
        // A press sets MtTipIndex itself and always refreshes, even on the type already shown.
        m_state.MtTipIndex = types->row(item);
        refreshDishes(true);
    });
    const auto follow = [this] {
        const int row = selection().typeRow;
        // Key-driven changes refresh only when a different type becomes selected, so the repeated
        // signals do not reload the list each time.
        if (row >= 0 && row != m_shownType)
            refreshDishes(true);
    };
    connect(types, &QListWidget::currentRowChanged, this, follow);
    connect(types, &QListWidget::itemSelectionChanged, this, follow);
    // Clicking a type moves focus to the dishes, so the keys act on them next.
    connect(types, &QListWidget::itemClicked, this, [this] { m_dishes->setFocus(); });
    connect(m_dishes, &QTreeWidget::itemClicked, this, [this] { showDish(); });
    connect(m_dishes, &QTreeWidget::currentItemChanged, this, [this] { showDish(); });
    // m_ctrlOnDishes was set by eventFilter at the press, so a Ctrl double click asks for the
    // quantity.
    connect(m_dishes, &QTreeWidget::itemDoubleClicked, this, [this] { addSelectedDish(m_ctrlOnDishes); });
    connect(m_dishes->header(), &QHeaderView::sectionClicked, this, &RequisitionPage::sortDishes);
    connect(m_find, &FindBox::chosen, this, &RequisitionPage::addHit);
    connect(m_lines, &QTableView::clicked, this, [this](const QModelIndex& i) { selectLine(i.row(), true); });
    connect(m_lines, &QTableView::doubleClicked, this, [this] { correctQuantity(); });
    // Keyboard moves select a line with fromClick false, so rows past the dish lines are left
    // unhandled rather than redirected.
    connect(m_lines->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { selectLine(i.row(), false); });
    connect(m_lines->horizontalHeader(), &QHeaderView::sectionClicked, this, &RequisitionPage::sortLines);
}

ReqContext RequisitionPage::ctx()
{
    return ReqContext{m_shell.data, m_shell.ui, m_shell.lang, m_shell.locale, m_shell.clock, m_state};
}

MtSelection RequisitionPage::selection() const
{
    // A current item counts only when it is also selected. Rows left at -1 mean nothing is chosen.
    MtSelection sel;
    QListWidget* types = m_types->list();
    if (QListWidgetItem* t = types->currentItem(); t && t->isSelected()) {
        sel.typeRow = types->row(t);
        sel.typeText = t->text();
    }
    // The dishes of a type other than the one chosen are no selection to act on.
    if (QTreeWidgetItem* d = m_dishes->currentItem(); d && d->isSelected() && sel.typeRow == m_shownType) {
        sel.dishRow = m_dishes->indexOfTopLevelItem(d);
        sel.dishText = d->text(1);
    }
    return sel;
}

bool RequisitionPage::ctrlHeld() const
{
    return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void RequisitionPage::refresh()
{
    m_find->setPlaceholder(m_shell.lang.UiText(lines::FindDish));
    m_find->setHeaders({m_dishes->headerItem()->text(1), m_types->caption()->text()});
    // An active search is run again, so its hits follow the new header texts and data.
    if (m_find->active())
        findDishes(m_find->field()->text());
    // Rebuilding the types clears the dishes. They are then reloaded for MtTipIndex without
    // selecting the first one.
    refreshTypes(m_state.MtTipIndex);
    refreshDishes(false);
    linesChanged();
}

void RequisitionPage::linesChanged()
{
    // The sideways scroll stays where the user left it.
    QScrollBar* sideways = m_lines->horizontalScrollBar();
    // Scroll, row and column are read before the reset, which discards them. The column is floored
    // at 0 because an invalid current index reports −1.
    const int scrolled = sideways->value();
    const int keep = selectedLine();
    const int column = std::max(0, m_lines->currentIndex().column());
    m_lineModel->reload();
    m_lineFit->fit();
    // The row is restored only if it still exists, so with 5 rows left a kept row 6 is dropped.
    if (keep >= 0 && keep < m_lineModel->rowCount())
        m_lines->setCurrentIndex(m_lineModel->index(keep, column));
    sideways->setValue(scrolled);
}

void RequisitionPage::refreshTypes(int row)
{
    QListWidget* types = m_types->list();
    // Signals are blocked so clearing and refilling the list does not trigger the follow handlers.
    // m_shownType is reset because the dishes are cleared as well.
    const QSignalBlocker block(types);
    types->clear();
    m_dishes->clear();
    m_shownType = -1;
    m_sost->list()->clear();
    for (const AListTip& tip : m_shell.data.catalogue.tipList()) {
        // Only types the builder shows are listed, so list rows can differ from catalogue indices
        // (see addHit).
        if (!builderShowsType(m_shell.data.cfg, tip))
            continue;
        auto* item = new QListWidgetItem(tip.Naim_Tip, types);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(Qt::Checked); // shown only
    }
    if (row >= 0 && row < types->count())
        types->setCurrentRow(row);
}

void RequisitionPage::refreshDishes(bool selectFirst)
{
    AppData& d = m_shell.data;
    MtSelection sel = selection();
    // The dish row is dropped so FindMtSelection resolves the type alone. If it finds nothing, the
    // list is left as it was.
    sel.dishRow = -1;
    if (FindMtSelection(d, sel) == SelectionFound::Nothing)
        return;
    {
        const QSignalBlocker block(m_dishes);
        m_dishes->clear();
        const QList<AListBl>& dishes = *std::as_const(d).CurBludi();
        int shown = 0;
        for (const AListBl& bl : dishes) {
            if (!builderShowsDish(d.cfg, bl))
                continue;
            auto* item = new QTreeWidgetItem(m_dishes);
            // Numbers count shown dishes only, so with two of five hidden they run 1 to 3.
            item->setText(0, QString::number(++shown));
            item->setText(1, bl.Naim_Bl);
            item->setText(2, CommaToDot(floatToLocaleText(bl.Porciy, m_shell.locale)));
            item->setText(3, moneyText(bl.Cena, d.cfg.RoundMode, m_shell.locale));
            item->setTextAlignment(2, Qt::AlignHCenter);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (dishes.isEmpty())
            m_sost->list()->clear();
        m_shownType = sel.typeRow;
        const int column = d.catalogue.dishSortColumn();
        // Columns above 3 get no sort arrow (SortedAs::Neither).
        showSortArrow(m_dishes->header(), column,
                      column <= 3 ? dishOrder(dishes, column, m_shell.lang.derived().SectionNames, !d.cfg.ShowWholeMenu)
                                  : SortedAs::Neither,
                      d.SortDescending);
        m_dishFit->fit();
    }
    // Selecting the first dish also shows its composition and photo.
    if (selectFirst && m_dishes->topLevelItemCount() > 0) {
        m_dishes->setCurrentItem(m_dishes->topLevelItem(0));
        showDish();
    }
    m_shell.setStatusText(
        counterText(m_shell.lang.derived(), CounterType, m_types->list()->currentRow() + 1, m_types->list()->count()));
}

void RequisitionPage::showDish()
{
    AppData& d = m_shell.data;
    // Only a resolved dish goes on, so CurBl is read only after FindMtSelection has set it.
    if (FindMtSelection(d, selection()) != SelectionFound::Dish)
        return;
    const AListBl* bl = std::as_const(d).CurBl();
    showComposition(bl->Kart);
    // −1 as the line row means a photo that fails to load is not forgotten by any line.
    showPhoto(-1, bl->Foto, bl->Naim_Bl);
    // Counted as the list shows them: unticked dishes are hidden.
    m_shell.setStatusText(counterText(m_shell.lang.derived(), CounterDish,
                                      m_dishes->indexOfTopLevelItem(m_dishes->currentItem()) + 1,
                                      m_dishes->topLevelItemCount()));
}

void RequisitionPage::showComposition(const SharedKart& kart)
{
    m_shell.data.selection.setCurKart(kart);
    m_sost->list()->clear();
    m_sost->list()->addItems(compositionTexts(m_shell.data, kart));
}

void RequisitionPage::showPhoto(int lineRow, const QString& foto, const QString& name)
{
    // Starts in the placeholder state and switches to the picture only after it loads. m_photoName
    // and m_photoPath feed showViewer. A blank photo name keeps the placeholder.
    m_image->hide();
    m_image->clearPicture();
    m_noPhoto->show();
    m_photoName = name;
    m_photoPath.clear();
    if (foto.trimmed().isEmpty())
        return;
    const QString path = readablePhoto(m_shell.data, foto);
    if (path.isEmpty() || !m_image->loadPicture(path)) {
        // A photo that cannot be opened is forgotten by the line.
        if (lineRow >= 0)
            m_shell.data.current.forgetLinePhoto(lineRow);
        return;
    }
    m_photoPath = path;
    m_noPhoto->hide();
    m_image->show();
}

void RequisitionPage::showViewer()
{
    TAForm6 viewer(m_photoName, m_photoPath, window()->size(), m_shell.data.cfg.isServerMode(), this);
    // The dialog is shown only when it actually holds a picture.
    if (viewer.hasPicture())
        m_shell.execDialog(viewer);
}

int RequisitionPage::selectedLine() const
{
    const QModelIndex i = m_lines->currentIndex();
    // −1 unless the current row is also selected.
    return i.isValid() && m_lines->selectionModel()->isRowSelected(i.row(), {}) ? i.row() : -1;
}

void RequisitionPage::selectLine(int row, bool fromClick)
{
    AppData& d = m_shell.data;
    const int n = int(d.current.curLines().size());
    // The lines view can list more rows than curLines(). A click on one of those extra rows moves
    // the selection to the last dish line, or clears it when there are none. Example: 4 dish
    // lines, click row 5, select row 3.
    if (fromClick && row >= n) {
        // Only dish rows stay selected after a click.
        if (n == 0) {
            m_lines->clearSelection();
            return;
        }
        row = SelectListRow(m_lines, n - 1);
    }
    if (row < 0 || row >= n)
        return;
    const AListBlz& line = d.current.curLines().at(row);
    showComposition(line.Kart);
    showPhoto(row, line.Foto, line.Naim_Bl);
    m_shell.setStatusText(counterText(m_shell.lang.derived(), CounterDish, row + 1, m_lineModel->rowCount()));
}

void RequisitionPage::addSelectedDish(bool forcePrompt)
{
    auto c = ctx();
    // Ctrl held right now also counts, so a key or menu path can still force the prompt.
    if (AddSelectedDish(c, selection(), forcePrompt || ctrlHeld()))
        linesChanged();
}

void RequisitionPage::findDishes(const QString& text)
{
    const Settings& cfg = m_shell.data.cfg;
    // The filter limits hits to the types and dishes the builder lists, matching the two lists.
    m_hits =
        pavrel::findDishes(m_shell.data.catalogue.tipList(), text, [&cfg](const AListTip& tip, const AListBl& dish) {
            return builderShowsType(cfg, tip) && builderShowsDish(cfg, dish);
        });
    showDishHits(*m_find, m_shell, m_hits);
}

void RequisitionPage::addHit(int hit)
{
    if (hit < 0 || hit >= m_hits.size())
        return;
    const DishHit found = m_hits.at(hit);
    const AppData& d = m_shell.data;
    // Hit indices are catalogue indices and are checked against the current catalogue before use.
    if (found.type >= d.catalogue.tipList().size() || found.dish >= d.catalogue.tipList().at(found.type).Bludi.size())
        return;
    // The builder lists only the types and dishes it offers: count the rows before the hit.
    int typeRow = 0;
    // Converts catalogue indices to list rows by counting shown entries before them. For type
    // index 3 with type 1 hidden, the row is 2.
    for (int i = 0; i < found.type; ++i)
        typeRow += builderShowsType(d.cfg, d.catalogue.tipList().at(i)) ? 1 : 0;
    int dishRow = 0;
    const QList<AListBl>& dishes = d.catalogue.tipList().at(found.type).Bludi;
    for (int i = 0; i < found.dish; ++i)
        dishRow += builderShowsDish(d.cfg, dishes.at(i)) ? 1 : 0;
    QListWidget* types = m_types->list();
    if (typeRow >= types->count())
        return;
    types->setCurrentRow(typeRow);
    m_state.MtTipIndex = typeRow;
    if (m_shownType != typeRow)
        refreshDishes(false);
    QTreeWidgetItem* item = m_dishes->topLevelItem(dishRow);
    // The name check stops the add when the list and the catalogue disagree.
    if (!item || item->text(1) != dishes.at(found.dish).Naim_Bl)
        return;
    m_dishes->setCurrentItem(item);
    showDish();
    // The hits stay: several finds are added one after the other; Esc brings the list back.
    addSelectedDish(false);
}

void RequisitionPage::addSeparately()
{
    // The dish editor for an entry that is not in the catalogue: no duplicate-name test.
    DishEditorValues values;
    // Section 1 is the starting value offered by the editor.
    values.section = 1;
    QString noPicture;
    TAForm4 dialog(m_shell, values, -1, noPicture, this, DishEditorMode::SeparateLine);
    const bool applied = m_shell.execDialog(dialog) == QDialog::Accepted && values.accepted;
    AListBl dish;
    dish.Naim_Bl = values.name;
    dish.Porciy = values.portion;
    dish.Cena = values.price;
    dish.Otvets = quint8(values.section);
    auto c = ctx();
    // A cancelled dialog passes null. The lines are refreshed either way.
    pavrel::addSeparately(c, applied ? &dish : nullptr);
    linesChanged();
}

void RequisitionPage::deleteLine()
{
    auto c = ctx();
    DeleteSelectedLine(c, selectedLine());
    // Line rows are rebuilt after the deletion, before the model reloads.
    RebuildLineRows(c, true);
    linesChanged();
}

void RequisitionPage::correctQuantity()
{
    auto c = ctx();
    if (pavrel::correctQuantity(c, selectedLine()))
        linesChanged();
}

void RequisitionPage::enterDiscount()
{
    auto c = ctx();
    if (pavrel::enterDiscount(c))
        linesChanged();
}

void RequisitionPage::clearRequisition()
{
    auto c = ctx();
    pavrel::clearRequisition(c);
    linesChanged();
}

void RequisitionPage::typeStep(bool down)
{
    QListWidget* types = m_types->list();
    // −1 when no type is selected. stepTypeRow returns a negative value when there is nowhere to
    // move.
    const int row = types->currentItem() && types->currentItem()->isSelected() ? types->currentRow() : -1;
    const int next = stepTypeRow(row, types->count(), down);
    if (next < 0)
        return;
    // Blocked so the follow handlers do not refresh as well. The refresh below runs once and
    // selects the first dish.
    const QSignalBlocker block(types);
    types->setCurrentRow(next);
    refreshDishes(true);
}

void RequisitionPage::sortDishes(int column)
{
    QTreeWidgetItem* current = m_dishes->currentItem();
    // The current dish's name is remembered so it can be selected again after the list is rebuilt
    // in its new order.
    const QString name = current ? current->text(1) : QString();
    QString keep;
    {
        // The list stays disabled only for the sort itself. ListDisabled re-enables it even if the
        // sort throws.
        const ListDisabled busy(m_dishes);
        auto c = ctx();
        keep = sortMtDishes(c, column, name);
    }
    // An empty result means there is nothing to rebuild or reselect.
    if (keep.isEmpty())
        return;
    refreshDishes(true);
    for (int i = 0; i < m_dishes->topLevelItemCount(); ++i)
        if (m_dishes->topLevelItem(i)->text(1) == keep) {
            SelectListRow(m_dishes, i);
            showDish();
            break;
        }
}

void RequisitionPage::sortLines(int column)
{
    int keep = -1;
    {
        const ListDisabled busy(m_lines);
        auto c = ctx();
        keep = pavrel::sortLines(c, column, selectedLine());
    }
    // The sideways scroll is kept across the reset. Unlike linesChanged, the columns are not
    // refitted here.
    QScrollBar* sideways = m_lines->horizontalScrollBar();
    const int scrolled = sideways->value();
    m_lineModel->reload();
    sideways->setValue(scrolled);
    if (keep >= 0)
        SelectListRow(m_lines, keep);
}

bool RequisitionPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_dishes && watched == m_dishes->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease)) {
        // Ctrl on a dish asks its quantity when it is added; the list must not take it as
        // "deselect" (on the press or the release) and leave the double click nothing to add.
        auto* e = static_cast<QMouseEvent*>(event);
        const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
        // The flag is taken from the press and double click, not the release. The double-click
        // handler reads it after the release has happened.
        if (type != QEvent::MouseButtonRelease)
            m_ctrlOnDishes = ctrl;
        const QTreeWidgetItem* item = m_dishes->itemAt(e->position().toPoint());
        // Ctrl is removed only on an already selected dish, so the list does not deselect it.
        // false lets the list still handle the event.
        if (ctrl && item && item->isSelected())
            e->setModifiers(e->modifiers() & ~Qt::ControlModifier);
        return false;
    }
    if (m_lines && watched == m_lines->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Any source will do while a dish is selected.
            auto* e = static_cast<QDropEvent*>(event);
            // Accepts any drag source while a dish is selected. true keeps the table's own drag
            // handling from running.
            if (!m_dishes->selectedItems().isEmpty())
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            // Without a selected dish the drop is swallowed and nothing is added.
            if (m_dishes->selectedItems().isEmpty())
                return true;
            e->acceptProposedAction();
            auto c = ctx();
            // Ctrl held at the drop asks for the quantity, like a Ctrl double click.
            if (AddSelectedDish(c, selection(), e->modifiers().testFlag(Qt::ControlModifier)))
                linesChanged();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pavrel
