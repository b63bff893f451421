#pragma once
// The history page of the ribbon.

#include "app/shell.h"
#include "requisitions/reqcontext.h"

#include <QWidget>

class QLabel;
class QMenu;
class QTableView;

namespace pavrel {

class ColumnFitter;
class FindBox;
class HistoryListModel;

// "Меню-Требования": the history.
class HistoryPage : public QWidget
{
    Q_OBJECT
public:
    HistoryPage(Shell& shell, RequisitionState& state, QWidget* parent = nullptr);
    // Shows MtyList again and selects the row last clicked.
    // The rows again, the remembered one selected; `announce` shows its counter in the status line.
    void refresh(bool announce = true);
    QTableView* list() const { return m_list; }
    FindBox* find() const { return m_find; }
    // While the stored requisitions are still being read: a notice above the list, and the list
    // takes no clicks or keys, so nothing can act on a history that is not all there.
    void setLoading(bool loading);
    bool isLoading() const;
    HistoryListModel* model() const { return m_model; }

    void openSelected();
    void openSelectedAsNew();
    void deleteSelected();
    // The production sheet and purchase list of the selected requisition, as a band report.
    void productionOfSelected();
    void sortBy(int column);

signals:
    // A requisition was taken into the builder; the window shows the builder page.
    void requisitionOpened();

private:
    ReqContext ctx();
    int selectedRow() const;
    // Shows MtyList again, with its sort arrow and columns fitted to it.
    void reloadRows();
    void selectRow(int row, bool announce = true);
    // Find as you type; a chosen hit is selected in the whole list.
    void findRequisitions(const QString& text);
    void goToHit(int hit);

    Shell& m_shell;
    RequisitionState& m_state;
    QTableView* m_list = nullptr;
    HistoryListModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    ColumnFitter* m_fit = nullptr;
    FindBox* m_find = nullptr;
    QList<int> m_hits;           // rows of MtyList
    QLabel* m_loading = nullptr; // made when first needed
};

} // namespace pavrel
