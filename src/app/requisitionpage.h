#pragma once
// The requisition builder page of the ribbon.

#include "app/shell.h"
#include "catalogue/dishsearch.h"
#include "requisitions/builder.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace pavrel {

class CheckListBox;
class ColumnFitter;
class FindBox;
class LimitedSplitter;
class LineListModel;
class PictureLabel;

// "Меню-Требование": the requisition builder.
class RequisitionPage : public QWidget
{
    Q_OBJECT
public:
    RequisitionPage(Shell& shell, RequisitionState& state, QWidget* parent = nullptr);
    LimitedSplitter* typeSplitter() const { return m_split1; }
    LimitedSplitter* panelSplitter() const { return m_split2; }
    CheckListBox* typeList() const { return m_types; }
    QTreeWidget* dishList() const { return m_dishes; }
    FindBox* dishFind() const { return m_find; }
    QTableView* lineList() const { return m_lines; }
    LineListModel* lineModel() const { return m_lineModel; }
    // Type list, dish list and line rows from the data; the line list keeps its contents.
    void refresh();
    // The line rows changed: show them again.
    void linesChanged();

    // The commands of the line list's menu, on the selected row.
    void addSelectedDish(bool forcePrompt);
    void addSeparately();
    void deleteLine();
    void correctQuantity();
    void enterDiscount();
    void clearRequisition();
    void typeStep(bool down);

signals:
    // A pop-up item of a requisition document: the item of the print page's LinkBar_MT it stands for.
    void requisitionLinkClicked(int item);
    // The menu's word-processor requisition entry.
    void requisitionWordRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The build steps of the constructor, left to right: the types, the dishes with the selected
    // one's composition and photo, the lines with their menu; then the wiring.
    void buildTypeList();
    QWidget* buildDishPanel();
    QWidget* buildDishDetails(QWidget* parent);
    void buildLineList();
    void buildLineMenu();
    void connectSignals();
    ReqContext ctx();
    MtSelection selection() const;
    void refreshTypes(int row);
    void refreshDishes(bool selectFirst);
    void showDish();
    void selectLine(int row, bool fromClick);
    void showComposition(const SharedKart& kart);
    void showPhoto(int lineRow, const QString& foto, const QString& name); // lineRow -1: a dish
    void showViewer();
    int selectedLine() const;
    void sortDishes(int column);
    void sortLines(int column);
    bool ctrlHeld() const;
    bool m_ctrlOnDishes = false; // Ctrl held at the last press on the dish list
    // Find as you type over the dishes the builder offers; a chosen hit is selected in its type
    // and added.
    void findDishes(const QString& text);
    void addHit(int hit);

    Shell& m_shell;
    RequisitionState& m_state;
    LimitedSplitter* m_split1 = nullptr;
    LimitedSplitter* m_split2 = nullptr;
    CheckListBox* m_types = nullptr;
    QToolButton* m_typeUp = nullptr;
    QToolButton* m_typeDown = nullptr;
    QTreeWidget* m_dishes = nullptr;
    CheckListBox* m_sost = nullptr;
    PictureLabel* m_image = nullptr;
    QString m_photoName; // of the dish or line whose photo is shown
    QString m_photoPath;
    QLabel* m_noPhoto = nullptr;
    QTableView* m_lines = nullptr;
    LineListModel* m_lineModel = nullptr;
    QMenu* m_menu = nullptr;
    ColumnFitter* m_dishFit = nullptr;
    FindBox* m_find = nullptr;
    QList<DishHit> m_hits;
    ColumnFitter* m_lineFit = nullptr;
    int m_shownType = -1; // the type row whose dishes the dish list shows
};

} // namespace pavrel
