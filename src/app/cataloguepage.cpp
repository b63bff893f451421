/*
 * Shows the dish catalogue as one page. On the left is the type list, a check list with up and
 * down arrows. On the right is the dish table in a find box, above the composition list and the
 * dish photo. The lists mirror m_shell.data, and FindCatalogSelection() fits the data's current
 * type and dish to typeRow() and dishRow(). m_filling is set whenever the page fills or selects a
 * list itself, so the signals that this fires do not run the handlers again. Commands call
 * catalogue functions that return the row to show, or -1 when nothing changed. The page then
 * rebuilds the type list before the dish list and selects a dish last.
 */
#include "app/cataloguepage.h"

#include "app/apptexts.h"
#include "app/cataloguepictures.h"
#include "app/dishdialog.h"
#include "app/dishlistmodel.h"
#include "app/findbox.h"
#include "app/listhelpers.h"
#include "app/pagehelpers.h"
#include "app/photoviewer.h"
#include "app/tipdialog.h"
#include "app/widgets.h"
#include "catalogue/photos.h"
#include "catalogue/spreadsheetimport.h"
#include "lang/uilines.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// Starting width and the limits for the width of one dish table column, in pixels.
struct ColumnLimits
{
    int width, min, max;
};
// One entry per dish table column, in model column order; the loop in buildDishView reads entries
// up to DishListModel::ColumnCount.
constexpr ColumnLimits kColumns[] = {{25, 20, 40}, {230, 170, 400}, {65, 55, 160}, {65, 55, 150}, {100, 55, 200}};
// The names take the free width; the other columns fit their texts within their limits.
constexpr int kStretchColumn = DishListModel::ColName;
// The minimum and maximum width that ColumnFitter gets for each column; the names column has none
// because it stretches.
const QList<ColumnLimit> kFit = {{20, 40}, {}, {55, 160}, {55, 150}, {55, 200}};

// ListView_B: rows move by drag and drop inside the list only; the page does the moving.
class DishView : public QTableView
{
public:
    using QTableView::QTableView;
    // Gets rowAt() of the drop point, -1 where no row is under it.
    std::function<void(int)> onDrop;

protected:
    // Only drags that start in this table are accepted, so data from other widgets or programs
    // cannot be dropped.
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->source() == this)
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (e->source() == this)
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override
    {
        if (e->source() != this) {
            e->ignore();
            return;
        }
        // The model does not move anything; the page moves the dish in the data and rebuilds the
        // list.
        e->acceptProposedAction();
        if (onDrop)
            onDrop(rowAt(e->position().toPoint().y()));
    }
};

} // namespace

// Both panels are built before they go into the splitter. The menus need the widgets the panels
// create, and the signals are connected last, once every widget exists.
CataloguePage::CataloguePage(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("RibbonPage_Bl"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_split = new LimitedSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("SplitterEx_B"));
    m_split->setChildrenCollapsible(false);
    buildTypeList();
    QWidget* right = buildDishPanel();
    m_split->addWidget(m_types);
    m_split->addWidget(right);
    // The dish panel takes any extra width; the type list keeps its size.
    m_split->setStretchFactor(1, 1);
    layout->addWidget(m_split);
    buildMenus();
    connectSignals();
}

void CataloguePage::buildTypeList()
{
    // The type list with its caption arrows.
    m_types = new CheckListBox(QStringLiteral("CheckListBox_B"), m_split);
    // The caption is taken out of the list's vertical layout and put back at the top between the
    // two arrow buttons.
    if (auto* vl = qobject_cast<QVBoxLayout*>(m_types->layout())) {
        vl->removeWidget(m_types->caption());
        auto* head = new QHBoxLayout;
        head->setSpacing(1);
        m_typeUp = new QToolButton(m_types);
        m_typeUp->setObjectName(QStringLiteral("CheckListBox_B_Up"));
        m_typeUp->setArrowType(Qt::UpArrow);
        m_typeUp->setAutoRaise(true);
        m_typeDown = new QToolButton(m_types);
        m_typeDown->setObjectName(QStringLiteral("CheckListBox_B_Down"));
        m_typeDown->setArrowType(Qt::DownArrow);
        m_typeDown->setAutoRaise(true);
        head->addWidget(m_typeUp);
        head->addWidget(m_types->caption(), 1);
        head->addWidget(m_typeDown);
        vl->insertLayout(0, head);
    }
    QListWidget* types = m_types->list();
    types->setSelectionMode(QAbstractItemView::SingleSelection);
    // Drops are handled in eventFilter on the viewport. With copy as the default action, an
    // accepted drop does not make the view remove the dragged item itself; the move is made in the
    // data and the list is rebuilt.
    types->setDragEnabled(true);
    types->setAcceptDrops(true);
    types->setDragDropMode(QAbstractItemView::DragDrop);
    types->setDefaultDropAction(Qt::CopyAction);
    types->viewport()->installEventFilter(this);
}

QWidget* CataloguePage::buildDishPanel()
{
    auto* right = new QWidget(m_split);
    right->setObjectName(QStringLiteral("Panel_B"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    QWidget* view = buildDishView(right);
    m_find = new FindBox(QStringLiteral("Find_B"), view, 2, right);
    m_find->search = [this](const QString& text) { findDishes(text); };
    // The table with its find box gets three parts of the height and the composition and photo
    // two.
    rl->addWidget(m_find, 3);
    rl->addWidget(buildDishDetails(right), 2);
    return right;
}

QWidget* CataloguePage::buildDishView(QWidget* parent)
{
    auto* view = new DishView(parent);
    m_dishView = view;
    view->setObjectName(QStringLiteral("ListView_B"));
    installReportHeader(view, false);
    m_model = new DishListModel(m_shell.data, m_shell.lang, m_shell.locale, view);
    m_model->setObjectName(QStringLiteral("ListView_B_Model"));
    view->setModel(m_model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height of the font height plus 6: a 16-pixel font gives 22-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    // As with the type list, copy keeps the view from removing the dragged row itself.
    view->setDefaultDropAction(Qt::CopyAction);
    view->setDropIndicatorShown(true);
    view->onDrop = [this](int target) { dropOnDishList(target); };
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(20);
    header->setStretchLastSection(false);
    for (int i = 0; i < DishListModel::ColumnCount; ++i)
        header->resizeSection(i, kColumns[i].width);
    m_fit = new ColumnFitter(view, kStretchColumn, kFit);
    // A column dragged beyond its limits snaps back to them.
    connect(header, &QHeaderView::sectionResized, this, [this, header](int i, int, int size) {
        if (m_clamping || i < 0 || i >= DishListModel::ColumnCount || i == kStretchColumn)
            return;
        const int clamped = std::clamp(size, kColumns[i].min, kColumns[i].max);
        if (clamped != size) {
            m_clamping = true;
            header->resizeSection(i, clamped);
            m_clamping = false;
        }
    });
    return view;
}

QWidget* CataloguePage::buildDishDetails(QWidget* parent)
{
    auto* bottom = new QWidget(parent);
    bottom->setObjectName(QStringLiteral("Panel_B_Bottom"));
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    m_kart = new CheckListBox(QStringLiteral("CheckListBox3"), bottom);
    m_fotoPanel = new QWidget(bottom);
    m_fotoPanel->setObjectName(QStringLiteral("PanelFoto_B"));
    auto* fl = new QVBoxLayout(m_fotoPanel);
    fl->setContentsMargins(0, 0, 0, 0);
    m_image = new PictureLabel(m_fotoPanel);
    m_image->setObjectName(QStringLiteral("Image_B"));
    m_noPhoto = new QLabel(m_fotoPanel);
    m_noPhoto->setObjectName(QStringLiteral("Image_NotFoto_B"));
    m_noPhoto->setAlignment(Qt::AlignCenter);
    // Double-clicking the placeholder picture adds a photo, which eventFilter handles.
    m_noPhoto->setPixmap(noPhotoPixmap());
    m_noPhoto->installEventFilter(this);
    fl->addWidget(m_image, 1);
    fl->addWidget(m_noPhoto, 1);
    // The picture starts hidden; showDishPhoto() keeps exactly one of picture and placeholder
    // visible.
    m_image->hide();
    bl->addWidget(m_kart, 1);
    bl->addWidget(m_fotoPanel, 1);
    return bottom;
}

void CataloguePage::buildMenus()
{
    // Pop-up menus; each list also takes its menu's keys.
    QListWidget* types = m_types->list();
    const QKeySequence enter(Qt::Key_Return);
    m_typeMenu = new QMenu(this);
    m_typeMenu->setObjectName(QStringLiteral("PopupMenuCLB1"));
    // Each action is added to its menu and to its list. Their widget-scoped shortcuts then act
    // only in the list with focus, so Insert, Enter and Delete mean different commands in each
    // list.
    for (QAction* a :
         {makeAction(QStringLiteral("Dobv_Tip"), apptext::AddType, Qt::Key_Insert, &CataloguePage::addType),
          makeAction(QStringLiteral("Korr_Tip"), apptext::EditType, enter, &CataloguePage::editType),
          makeAction(QStringLiteral("Udal_Tip"), apptext::DeleteType, Qt::Key_Delete, &CataloguePage::deleteType)}) {
        m_typeMenu->addAction(a);
        types->addAction(a);
    }
    m_typeMenu->addSeparator();
    // The import and export commands have no keys and are reached only from the menu.
    m_typeMenu->addAction(
        makeAction(QStringLiteral("Import_E"), apptext::ImportFromExcel, {}, &CataloguePage::importDishes));
    m_typeMenu->addAction(
        makeAction(QStringLiteral("Eksport_Katalog"), apptext::ExportCatalogue, {}, &CataloguePage::exportCatalogue));
    m_typeMenu->addAction(
        makeAction(QStringLiteral("Import_Katalog"), apptext::ImportCatalogue, {}, &CataloguePage::importCatalogue));

    m_dishMenu = new QMenu(this);
    m_dishMenu->setObjectName(QStringLiteral("PopupMenuCLB2"));
    for (QAction* a :
         {makeAction(QStringLiteral("Dobv_Blud"), apptext::AddDish, Qt::Key_Insert, &CataloguePage::addDish),
          makeAction(QStringLiteral("Izmen_Blud"), apptext::EditDish, enter, &CataloguePage::editDish),
          makeAction(QStringLiteral("Udal_Blud"), apptext::DeleteDish, Qt::Key_Delete, &CataloguePage::deleteDish)}) {
        m_dishMenu->addAction(a);
        m_dishView->addAction(a);
    }
    m_dishMenu->addSeparator();
    m_dishMenu->addAction(
        makeAction(QStringLiteral("Dobv_Blud_Foto"), apptext::AddPhoto, {}, &CataloguePage::addPhoto));
    m_dishMenu->addAction(
        makeAction(QStringLiteral("Udal_Blud_Foto"), apptext::DeletePhoto, {}, &CataloguePage::removePhoto));

    QListWidget* kart = m_kart->list();
    m_kartMenu = new QMenu(this);
    m_kartMenu->setObjectName(QStringLiteral("PopupMenuSost"));
    for (QAction* a :
         {makeAction(QStringLiteral("Dobv_Sost"), apptext::AddComposition, Qt::Key_Insert, &CataloguePage::addKartLine),
          makeAction(QStringLiteral("Izmen_Sost"), apptext::EditComposition, enter, &CataloguePage::editKartLine),
          makeAction(QStringLiteral("Udal_Sost"), apptext::DeleteComposition, Qt::Key_Delete,
                     &CataloguePage::deleteKartLine)}) {
        m_kartMenu->addAction(a);
        kart->addAction(a);
    }

    m_imageMenu = new QMenu(this);
    m_imageMenu->setObjectName(QStringLiteral("PopupMenu_Image_B"));
    // The picture's menu can only delete the photo, and the placeholder's menu can only add one.
    m_imageMenu->addAction(
        makeAction(QStringLiteral("Udal_B_Foto"), apptext::DeletePhoto, {}, &CataloguePage::removePhoto));
    m_noPhotoMenu = new QMenu(this);
    m_noPhotoMenu->setObjectName(QStringLiteral("PopupMenu_Image_NotFoto_B"));
    m_noPhotoMenu->addAction(makeAction(QStringLiteral("Dob_B_Foto"), apptext::AddPhoto, {}, &CataloguePage::addPhoto));

    // Menus open where the list was clicked (the item views map from their viewports).
    auto popup = [](QWidget* w, QWidget* mapFrom, QMenu* menu) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is the context object, so the connection ends when the menu is destroyed.
        connect(w, &QWidget::customContextMenuRequested, menu,
                [mapFrom, menu](const QPoint& pos) { menu->popup(mapFrom->mapToGlobal(pos)); });
    };
    popup(types, types, m_typeMenu);
    popup(m_image, m_image, m_imageMenu);
    popup(m_noPhoto, m_noPhoto, m_noPhotoMenu);
    popup(m_dishView, m_dishView->viewport(), m_dishMenu);
    popup(kart, kart->viewport(), m_kartMenu);
}

void CataloguePage::connectSignals()
{
    connect(m_typeUp, &QToolButton::clicked, this, [this] { stepType(false); });
    connect(m_typeDown, &QToolButton::clicked, this, [this] { stepType(true); });
    connect(m_dishView->horizontalHeader(), &QHeaderView::sectionClicked, this, &CataloguePage::sortByColumn);

    // Events of the lists. A mouse press makes a row current before it selects it, the keys the
    // other way round: the dishes follow whichever comes last, and every press on a type.
    QListWidget* types = m_types->list();
    connect(types, &QListWidget::currentRowChanged, this, [this] { followTypeList(false); });
    connect(types, &QListWidget::itemSelectionChanged, this, [this] { followTypeList(false); });
    // A press refreshes the dishes even for the type already shown, so pressing it again selects
    // its first dish.
    connect(types, &QListWidget::itemPressed, this, [this] { followTypeList(true); });
    // itemChanged also fires while the list fills, hence the m_filling check; only the check state
    // is read.
    connect(types, &QListWidget::itemChanged, this, [this, types](QListWidgetItem* item) {
        if (!m_filling)
            onTypeChecked(types->row(item), item->checkState() == Qt::Checked);
    });
    connect(types, &QListWidget::itemDoubleClicked, this, [this] { editType(); });
    connect(types, &QListWidget::itemClicked, this, [this] {
        // Focus goes to the dish table only when no mouse button is held at the time the click is
        // reported.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            m_dishView->setFocus();
    });
    // A click selects the dish even on the current row, which currentRowChanged does not report.
    connect(m_dishView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { selectDish(index.row()); });
    connect(m_dishView, &QAbstractItemView::doubleClicked, this, [this] { editDish(); });
    connect(m_dishView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!m_filling && current.isValid() && current.row() != previous.row())
                    selectDish(current.row());
            });
    connect(m_model, &DishListModel::checkToggled, this, &CataloguePage::onDishChecked);
    QListWidget* kart = m_kart->list();
    connect(kart, &QListWidget::itemChanged, this, [this, kart](QListWidgetItem* item) {
        if (!m_filling)
            onKartChecked(kart->row(item), item->checkState() == Qt::Checked);
    });
    connect(kart, &QListWidget::itemDoubleClicked, this, [this] { editKartLine(); });
    connect(m_image, &PictureLabel::doubleClicked, this, &CataloguePage::showViewer);
    connect(m_find, &FindBox::chosen, this, &CataloguePage::goToHit);
}

void CataloguePage::findDishes(const QString& text)
{
    // Hits are kept as type, dish and composition line indexes for goToHit.
    m_hits = pavrel::findDishes(m_shell.data.catalogue.tipList(), text);
    showDishHits(*m_find, m_shell, m_hits);
}

void CataloguePage::goToHit(int hit)
{
    if (hit < 0 || hit >= m_hits.size())
        return;
    const DishHit found = m_hits.at(hit);
    const QList<AListTip>& tips = m_shell.data.catalogue.tipList();
    // A hit may point past the current data, and such a hit is ignored.
    if (found.type >= tips.size() || found.dish >= tips.at(found.type).Bludi.size())
        return;
    m_find->clear();
    m_types->list()->setCurrentRow(found.type);
    // Setting the current row may already have refreshed the dishes through followTypeList; they
    // are rebuilt here only when the model still shows another type.
    if (m_model->typeIndex() != found.type)
        RefreshDishList(false);
    selectDish(found.dish);
    if (found.kartLine >= 0)
        m_kart->list()->setCurrentRow(found.kartLine);
    m_dishView->setFocus();
}

QAction* CataloguePage::makeAction(const QString& name, int line, const QKeySequence& key,
                                   void (CataloguePage::*slot)())
{
    auto* a = new QAction(m_shell.lang.UiText(line), this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        // Enter on the main keyboard and on the keypad both trigger the action.
        if (key == QKeySequence(Qt::Key_Return))
            a->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        else
            a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
}

QAction* CataloguePage::action(const QString& name) const
{
    // Looks the action up by object name; the result is null for an unknown name.
    return findChild<QAction*>(name);
}

QWidget* CataloguePage::kartList() const
{
    return m_kart;
}

QListWidget* CataloguePage::kartListWidget() const
{
    return m_kart->list();
}

CatalogueEnv CataloguePage::env()
{
    return {m_shell.data, m_shell.ui, m_shell.lang};
}

int CataloguePage::typeRow() const
{
    QListWidget* list = m_types->list();
    const int row = list->currentRow();
    // A current row counts only while it is also selected; otherwise the result is -1.
    return row >= 0 && list->item(row) && list->item(row)->isSelected() ? row : -1;
}

int CataloguePage::dishRow() const
{
    // Rows of a type other than the one chosen are no selection to act on.
    if (m_model->typeIndex() < 0 || m_model->typeIndex() != typeRow())
        return -1;
    const QModelIndex current = m_dishView->currentIndex();
    // A current row of the table also counts only while that row is selected.
    return current.isValid() && m_dishView->selectionModel()->isRowSelected(current.row(), QModelIndex())
               ? current.row()
               : -1;
}

int CataloguePage::kartRow() const
{
    QListWidget* list = m_kart->list();
    const int row = list->currentRow();
    return row >= 0 && list->item(row) && list->item(row)->isSelected() ? row : -1;
}

void CataloguePage::refresh()
{
    // Placeholder and headers are set again because the language may have changed.
    m_find->setPlaceholder(m_shell.lang.UiText(lines::FindDish));
    m_find->setHeaders(
        {m_model->headerData(DishListModel::ColName, Qt::Horizontal).toString(), m_types->caption()->text()});
    // Hits name rows of the lists as they were; after a change they are looked up again.
    if (m_find->active())
        findDishes(m_find->field()->text());
    // The builder sorts the same dishes: the chosen dish is kept by itself, not by its row.
    const int row = typeRow();
    const bool hadDish = dishRow() >= 0;
    // The weak pointer is empty if the chosen dish's composition no longer exists, and then the
    // dish is not looked up again.
    const SharedKart chosenKart = m_chosenKart.lock();
    const QString chosenName = m_chosenName;
    RefreshTypeList(row >= 0 ? row : 0);
    RefreshDishList(true);
    // The dish is looked up first by its shared composition and then by name, and only while the
    // same type row is still current.
    if (hadDish && chosenKart && typeRow() == row) {
        const QList<AListBl>& bludi = m_shell.data.catalogue.tipList().at(row).Bludi;
        qsizetype at = -1;
        for (qsizetype i = 0; i < bludi.size() && at < 0; ++i)
            if (bludi.at(i).Kart == chosenKart)
                at = i;
        for (qsizetype i = 0; i < bludi.size() && at < 0; ++i)
            if (bludi.at(i).Naim_Bl == chosenName)
                at = i;
        // RefreshDishList(true) has already selected row 0, so only a later row needs selecting.
        if (at > 0)
            selectDish(int(at));
    }
    // Editing commands are switched on or off again after every refresh.
    applyNetworkMode();
}

void CataloguePage::followTypeList(bool pressed)
{
    if (m_filling)
        return;
    const int row = typeRow();
    // Nothing happens without a selected type. A press always reloads the dishes, while other
    // signals reload them only when the type differs from the one shown.
    if (row >= 0 && (pressed || row != m_model->typeIndex()))
        RefreshDishList(true);
}

void CataloguePage::applyNetworkMode()
{
    const bool local = !m_shell.data.cfg.isServerMode();
    // Only these ten actions depend on the mode; the others stay enabled in server mode.
    for (const char* name : {"Dobv_Tip", "Korr_Tip", "Udal_Tip", "Import_E", "Dobv_Blud", "Izmen_Blud", "Udal_Blud",
                             "Dobv_Sost", "Udal_Sost", "Import_Katalog"}) {
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(local);
    }
}

void CataloguePage::RefreshTypeList(int index)
{
    QListWidget* list = m_types->list();
    // The list is rebuilt with m_filling set so setCheckState and setCurrentRow do not reach the
    // handlers. The table and the composition are emptied first so that no old dish stays on
    // screen.
    m_filling = true;
    list->clear();
    m_model->showType(-1);
    m_kart->list()->clear();
    for (const AListTip& tip : std::as_const(m_shell.data.catalogue.tipList())) {
        auto* item = new QListWidgetItem(tip.Naim_Tip, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(tip.Tip_Isp ? Qt::Checked : Qt::Unchecked);
    }
    // The wanted row is clamped to the list: 7 with five types gives 4, and -1 gives 0.
    if (list->count() > 0)
        list->setCurrentRow(std::clamp(index, 0, list->count() - 1));
    m_filling = false;
    // The model now shows no type, so dishRow() is -1 and the placeholder is shown.
    showDishPhoto();
}

void CataloguePage::showTypeCounter()
{
    // The position is 1-based, so with no type chosen the counter shows 0.
    m_shell.setStatusText(
        counterText(m_shell.lang.derived(), CounterType, typeRow() + 1, int(m_shell.data.catalogue.tipList().size())));
}

void CataloguePage::RefreshDishList(bool selectFirst)
{
    AppData& d = m_shell.data;
    const int row = typeRow();
    // Stops when the type row matches no type, for instance -1.
    if (FindCatalogSelection(d, row, -1) == SelectionFound::Nothing)
        return;
    normalizeSections(d, row);
    m_filling = true;
    m_model->showType(row);
    m_filling = false;
    // The sort arrow shows the catalogue's sort column, the order the dishes are in and the
    // descending flag.
    showSortArrow(m_dishView->horizontalHeader(), d.catalogue.dishSortColumn(),
                  dishOrder(d.catalogue.tipList().at(row).Bludi, d.catalogue.dishSortColumn(),
                            m_shell.lang.derived().SectionNames),
                  d.SortDescending);
    m_fit->fit();
    // An empty type clears the composition and photo of the previous dish; otherwise the first
    // dish can be selected.
    const bool empty = d.catalogue.tipList().at(row).Bludi.isEmpty();
    if (empty) {
        m_kart->list()->clear();
        showDishPhoto();
    }
    if (!empty && selectFirst)
        selectDish(0);
    showTypeCounter();
}

void CataloguePage::selectDish(int index)
{
    m_filling = true;
    // m_filling keeps currentRowChanged from calling selectDish again for the same row.
    SelectListRow(m_dishView, index);
    m_filling = false;
    AppData& d = m_shell.data;
    if (FindCatalogSelection(d, typeRow(), dishRow()) == SelectionFound::Dish) {
        // The composition and name are remembered so that refresh() can find the dish again after
        // the list is sorted or rebuilt.
        m_chosenKart = std::as_const(d).CurBl()->Kart;
        m_chosenName = std::as_const(d).CurBl()->Naim_Bl;
        RefreshComposition();
        showDishPhoto();
        m_shell.setStatusText(counterText(m_shell.lang.derived(), CounterDish, dishRow() + 1,
                                          int(d.catalogue.tipList().at(d.selection.curTipIndex()).Bludi.size())));
    }
    // The table is repainted even when no dish was found.
    m_dishView->viewport()->update();
}

void CataloguePage::RefreshComposition()
{
    AppData& d = m_shell.data;
    if (FindCatalogSelection(d, typeRow(), dishRow()) != SelectionFound::Dish)
        return;
    QListWidget* list = m_kart->list();
    // The current row is kept across the rebuild when the new list still has that many lines;
    // otherwise no line is current.
    const int keep = list->currentRow();
    m_filling = true;
    list->clear();
    for (const AListKart& line : std::as_const(*d.selection.curKart())) {
        auto* item = new QListWidgetItem(line.Prod, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.V_Menu ? Qt::Checked : Qt::Unchecked);
    }
    if (keep >= 0 && keep < list->count())
        list->setCurrentRow(keep);
    m_filling = false;
}

void CataloguePage::showDishPhoto()
{
    AppData& d = m_shell.data;
    bool shown = false;
    // No photo is read from a file in server mode when photos are kept in the database.
    if (FindCatalogSelection(d, typeRow(), dishRow()) == SelectionFound::Dish &&
        !(d.cfg.isServerMode() && d.cfg.PhotosInDb)) {
        const QString path = readablePhoto(d, std::as_const(d).CurBl()->Foto);
        // An empty path or a picture that fails to load both leave the placeholder showing.
        shown = !path.isEmpty() && m_image->loadPicture(path);
    }
    if (!shown)
        m_image->clearPicture();
    m_image->setVisible(shown);
    m_noPhoto->setVisible(!shown);
}

// ---- types -----------------------------------------------------------------------------------

void CataloguePage::addType()
{
    // The catalogue function runs the type dialog through this callback and returns the row to
    // show, or -1 when nothing was added.
    const int row = pavrel::addType(env(), [this](TypeDialogValues& values) {
        TAForm5 dialog(m_shell, values, this);
        m_shell.execDialog(dialog);
    });
    if (row < 0)
        return;
    RefreshTypeList(row);
    RefreshDishList(true);
}

void CataloguePage::editType()
{
    // Checked because a double click also calls this method without going through the action.
    QAction* korr = action(QStringLiteral("Korr_Tip"));
    if (!korr || !korr->isEnabled())
        return;
    const int row = pavrel::editType(env(), typeRow(), [this](TypeDialogValues& values) {
        TAForm5 dialog(m_shell, values, this);
        m_shell.execDialog(dialog);
    });
    if (row < 0)
        return;
    RefreshTypeList(row);
    RefreshDishList(true);
}

void CataloguePage::deleteType()
{
    const int row = pavrel::deleteType(env(), typeRow());
    if (row < 0)
        return;
    RefreshTypeList(row);
    RefreshDishList(true);
}

void CataloguePage::dropOnTypeList(int targetRow)
{
    // The target is a row, the row count for the end, or -1; moveType returns -1 when nothing
    // moves.
    const int row = moveType(m_shell.data, typeRow(), targetRow);
    if (row < 0)
        return;
    RefreshTypeList(row);
    RefreshDishList(true);
}

void CataloguePage::stepType(bool down)
{
    QListWidget* list = m_types->list();
    // stepTypeRow gives -1 when there is no row to step to.
    const int row = stepTypeRow(typeRow(), list->count(), down);
    if (row < 0)
        return;
    // The row is set under m_filling so followTypeList does not reload, and the dishes are
    // reloaded once below.
    m_filling = true;
    list->setCurrentRow(row);
    m_filling = false;
    RefreshDishList(true);
}

void CataloguePage::importDishes()
{
    // A disabled action means server mode; the menu is not the only way here.
    QAction* import = action(QStringLiteral("Import_E"));
    if (!import || !import->isEnabled())
        return;
    const int row = pavrel::importDishes(env(), m_shell.locale, typeRow(), dishRow());
    if (row < 0)
        return;
    RefreshDishList(true);
}

void CataloguePage::onTypeChecked(int row, bool checked)
{
    tickType(m_shell.data, row, checked);
    // The row shows what is stored: rows 0 and 1 keep their tick.
    if (QListWidgetItem* item = m_types->list()->item(row)) {
        // Under m_filling, so setting the check state back does not call onTypeChecked again;
        // value() gives a default type for a row outside the list.
        m_filling = true;
        item->setCheckState(m_shell.data.catalogue.tipList().value(row).Tip_Isp ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
}

// ---- dishes ----------------------------------------------------------------------------------

void CataloguePage::addDish()
{
    const int type = typeRow();
    // A new dish starts without the last picture; editDish keeps it.
    m_lastPicture.clear();
    const int row = pavrel::addDish(env(), type, [this, type](DishEditorValues& values) {
        TAForm4 dialog(m_shell, values, type, m_lastPicture, this);
        m_shell.execDialog(dialog);
    });
    if (row < 0)
        return;
    // The reload selects the first dish, and the next call moves the selection to the dish
    // returned.
    RefreshDishList(true);
    selectDish(row);
}

void CataloguePage::editDish()
{
    QAction* izmen = action(QStringLiteral("Izmen_Blud"));
    if (!izmen || !izmen->isEnabled())
        return;
    const int type = typeRow();
    const int row = pavrel::editDish(env(), type, dishRow(), [this, type](DishEditorValues& values) {
        TAForm4 dialog(m_shell, values, type, m_lastPicture, this);
        m_shell.execDialog(dialog);
    });
    if (row < 0)
        return;
    RefreshDishList(true);
    selectDish(row);
}

void CataloguePage::deleteDish()
{
    const int row = pavrel::deleteDish(env(), typeRow(), dishRow());
    if (row < 0)
        return;
    RefreshDishList(true);
    selectDish(row);
}

void CataloguePage::dropOnDishList(int targetRow)
{
    if (moveDish(m_shell.data, typeRow(), dishRow(), targetRow) < 0)
        return;
    RefreshDishList(true);
}

void CataloguePage::sortByColumn(int column)
{
    const int type = typeRow();
    if (FindCatalogSelection(m_shell.data, type, -1) == SelectionFound::Nothing ||
        m_shell.data.catalogue.tipList().at(type).Bludi.isEmpty())
        return;
    // The table takes no input while the dishes are sorted.
    m_dishView->setEnabled(false);
    const int row = sortDishes(env(), type, dishRow(), column);
    m_dishView->setEnabled(true);
    RefreshDishList(true);
    selectDish(row);
}

void CataloguePage::onDishChecked(int row, bool checked)
{
    // The ticked row is selected first, so the data's current dish is the one being ticked.
    selectDish(row);
    tickDish(m_shell.data, typeRow(), row, checked);
}

// ---- composition -------------------------------------------------------------------------------

void CataloguePage::addKartLine()
{
    // The composition list is rebuilt only when the call reports a change.
    if (pavrel::addKartLine(env(), typeRow(), dishRow()))
        RefreshComposition();
}

void CataloguePage::editKartLine()
{
    if (pavrel::editKartLine(env(), typeRow(), dishRow(), kartRow()))
        RefreshComposition();
}

void CataloguePage::deleteKartLine()
{
    if (pavrel::deleteKartLine(env(), typeRow(), dishRow(), kartRow()))
        RefreshComposition();
}

void CataloguePage::onKartChecked(int row, bool checked)
{
    // When the tick is not stored, the list is rebuilt to show the stored state again.
    if (!tickKartLine(m_shell.data, typeRow(), dishRow(), row, checked))
        RefreshComposition();
}

// ---- photos ----------------------------------------------------------------------------------

void CataloguePage::addPhoto()
{
    // Passes m_lastPicture on to the photo function.
    if (addDishPhoto(env(), m_shell.clock, m_shell.locale, typeRow(), dishRow(), m_lastPicture))
        showDishPhoto();
}

void CataloguePage::removePhoto()
{
    if (removeDishPhoto(env(), typeRow(), dishRow()))
        showDishPhoto();
}

void CataloguePage::showViewer()
{
    AppData& d = m_shell.data;
    if (FindCatalogSelection(d, typeRow(), dishRow()) != SelectionFound::Dish)
        return;
    const bool server = d.cfg.isServerMode();
    // In server mode without photos in the database the viewer gets no path; it is opened only if
    // it has a picture to show.
    const QString photo = server && !d.cfg.PhotosInDb ? QString() : readablePhoto(d, std::as_const(d).CurBl()->Foto);
    // The viewer gets the main window's size.
    TAForm6 viewer(std::as_const(d).CurBl()->Naim_Bl, photo, window()->size(), server, this);
    if (viewer.hasPicture())
        m_shell.execDialog(viewer);
}

bool CataloguePage::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the placeholder adds a photo and is consumed.
    if (watched == m_noPhoto && event->type() == QEvent::MouseButtonDblClick) {
        addPhoto();
        return true;
    }
    if (watched == m_types->list()->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Only the list's own rows are moved; a drag from elsewhere is refused.
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->source() == m_types->list())
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->source() != m_types->list()) {
                e->ignore();
                return true;
            }
            e->acceptProposedAction();
            QListWidget* list = m_types->list();
            const QPoint pos = e->position().toPoint();
            // Dropping on a row targets that row and dropping below the last row targets the end.
            // Anywhere else, or in an empty list, the target is -1.
            int target = -1;
            if (QListWidgetItem* item = list->itemAt(pos))
                target = list->row(item);
            else if (list->count() > 0 && pos.y() > list->visualItemRect(list->item(list->count() - 1)).bottom())
                target = list->count(); // below the last row: to the end
            dropOnTypeList(target);
            // The event is consumed so the list does not run its own drop handling.
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pavrel
