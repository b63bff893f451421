#pragma once
// Find as you type over a list: a search field above it; while the field holds text, a list of
// the hits takes the list's place. Enter (or a double click) on a hit hands it to the page, Esc
// clears the field and brings the list back.

#include "catalogue/dishsearch.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QStackedWidget;
class QTableView;

namespace pavrel {

struct Shell;

// The hits as a painted list: the page keeps the hits and gives the texts of the rows shown.
class FindHitModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Cell = std::function<QString(int row, int column)>;
    FindHitModel(const QStringList& headers, QObject* parent = nullptr);
    void show(int rows, Cell cell);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    QStringList m_headers;
    int m_rows = 0;
    Cell m_cell;
};

class FindBox : public QWidget
{
    Q_OBJECT
public:
    // Takes `list` in under the field. The hit list's first column takes the free width.
    FindBox(const QString& name, QWidget* list, int hitColumns, QWidget* parent);
    QLineEdit* field() const { return m_field; }
    QTableView* hitView() const { return m_hits; }
    FindHitModel* hitModel() const { return m_model; }
    // The page's search, run on every change of the text; it answers with showHits.
    std::function<void(const QString& text)> search;
    void showHits(int count, FindHitModel::Cell cell);
    // Empties the field and shows the list again.
    void clear();
    bool active() const;
    void setPlaceholder(const QString& text);
    // The hit list's column titles, taken from the lists' own as the language sets them.
    void setHeaders(const QStringList& titles);

signals:
    // Enter or a double click on hit row `hit`.
    void chosen(int hit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);
    // The hit under the cursor, else the first; -1 when there is none.
    int currentHit() const;
    void stepHit(int by);

    QLineEdit* m_field = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTableView* m_hits = nullptr;
    FindHitModel* m_model = nullptr;
};

// The hit count (or that nothing was found) in the status bar.
void showHitCount(Shell& shell, qsizetype hits);

// Dish hits in `box`: the dish, with the composition line that matched, and its type; `hits`
// must outlive what is shown (the page keeps them).
void showDishHits(FindBox& box, Shell& shell, const QList<DishHit>& hits);

} // namespace pavrel
