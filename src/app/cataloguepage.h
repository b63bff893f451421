#pragma once
// The catalogue page of the ribbon.

#include "app/shell.h"
#include "catalogue/catalogue.h"
#include "catalogue/dishsearch.h"

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class QToolButton;

namespace pavrel {

class CheckListBox;
class ColumnFitter;
class DishListModel;
class FindBox;
class LimitedSplitter;
class PictureLabel;

// "Блюда": dish types, dishes, composition and photo.
class CataloguePage : public QWidget
{
    Q_OBJECT
public:
    CataloguePage(Shell& shell, QWidget* parent = nullptr);
    LimitedSplitter* splitter() const { return m_split; }
    CheckListBox* typeList() const { return m_types; }
    QWidget* kartList() const;
    QWidget* fotoPanel() const { return m_fotoPanel; }
    // Fills the lists from the catalogue, keeping the selected type, and applies the database mode.
    void refresh();

    QTableView* dishView() const { return m_dishView; }
    FindBox* dishFind() const { return m_find; }
    DishListModel* dishModel() const { return m_model; }
    QListWidget* kartListWidget() const;
    PictureLabel* image() const { return m_image; }
    QLabel* noPhoto() const { return m_noPhoto; }
    QAction* action(const QString& name) const;

    // The selected rows (-1: none).
    int typeRow() const;
    int dishRow() const;
    int kartRow() const;

    void RefreshTypeList(int index);
    void RefreshDishList(bool selectFirst);
    void RefreshComposition();
    // SelectListRow for ListView_B: selects the row and shows its composition, photo and counter.
    void selectDish(int index);
    // Enables the editing commands in local mode and disables them in server mode.
    void applyNetworkMode();
    // The counter of the status bar for the selected type.
    void showTypeCounter();

public slots:
    void addType();
    void editType();
    void deleteType();
    void addDish();
    void editDish();
    void deleteDish();
    void addKartLine();
    void editKartLine();
    void deleteKartLine();
    void addPhoto();
    void removePhoto();
    void showViewer();
    void sortByColumn(int column);
    void dropOnTypeList(int targetRow);
    void dropOnDishList(int targetRow);
    void stepType(bool down);
    // "Импортировать из Excel": the type's dishes from a workbook.
    void importDishes();
    // The whole catalogue to a spreadsheet, and back with a preview.
    void exportCatalogue();
    void importCatalogue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The build steps of the constructor: the type list, the dish panel (the dish list over the
    // selected dish's composition and photo), the pop-up menus, then the wiring.
    void buildTypeList();
    QWidget* buildDishPanel();
    QWidget* buildDishView(QWidget* parent);
    QWidget* buildDishDetails(QWidget* parent);
    void buildMenus();
    void connectSignals();
    CatalogueEnv env();
    QAction* makeAction(const QString& name, int line, const QKeySequence& key, void (CataloguePage::*slot)());
    void showDishPhoto();
    // The type list's selection changed or a type was pressed: show its dishes.
    void followTypeList(bool pressed);
    void onTypeChecked(int row, bool checked);
    void onKartChecked(int row, bool checked);
    void onDishChecked(int row, bool checked);
    // Find as you type: the hits of the text, and a chosen hit selected in its type.
    void findDishes(const QString& text);
    void goToHit(int hit);

    Shell& m_shell;
    LimitedSplitter* m_split = nullptr;
    CheckListBox* m_types = nullptr;
    QToolButton* m_typeUp = nullptr;
    QToolButton* m_typeDown = nullptr;
    CheckListBox* m_kart = nullptr;
    QTableView* m_dishView = nullptr;
    DishListModel* m_model = nullptr;
    ColumnFitter* m_fit = nullptr;
    FindBox* m_find = nullptr;
    QList<DishHit> m_hits;
    QWidget* m_fotoPanel = nullptr;
    PictureLabel* m_image = nullptr;
    QLabel* m_noPhoto = nullptr;
    QMenu* m_typeMenu = nullptr;
    QMenu* m_dishMenu = nullptr;
    QMenu* m_kartMenu = nullptr;
    QMenu* m_imageMenu = nullptr;
    QMenu* m_noPhotoMenu = nullptr;
    QString m_lastPicture;
    // The dish last chosen, known by its composition (each dish has its own) and its name.
    std::weak_ptr<KartList> m_chosenKart;
    QString m_chosenName;
    bool m_filling = false;
    bool m_clamping = false;
};

} // namespace pavrel
