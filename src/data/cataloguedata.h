#pragma once
// The catalogue: the dish types with their dishes and compositions, the units, the dish sort column.

#include "data/dataowner.h"
#include "data/records.h"

#include <QList>

namespace pavrel {

// The catalogue's operations (src/catalogue, the loaders) change the lists through the edit
// access; everything else reads them.
class CatalogueData : public DataOwner
{
public:
    const QList<AListTip>& tipList() const { return TipList; }
    QList<AListTip>& editTipList()
    {
        touch();
        return TipList;
    }

    const QList<AListEdIzm>& edIzmList() const { return EdIzmList; }
    QList<AListEdIzm>& editEdIzmList()
    {
        touch();
        return EdIzmList;
    }

    // Both lists at once (a sample catalogue, a first start).
    void replace(QList<AListTip> tips, QList<AListEdIzm> units)
    {
        TipList = std::move(tips);
        EdIzmList = std::move(units);
        touch();
    }

    // The last sorted column of the dish lists (the catalogue's and the builder's show the same
    // dishes, so they share it).
    int dishSortColumn() const { return DishSortColumn; }
    void setDishSortColumn(int column)
    {
        if (DishSortColumn == column)
            return;
        DishSortColumn = column;
        touch();
    }

    // The stored product list (a database's): nothing in this program fills it.
    const QList<AListProd>& prodList() const { return ProdList; }
    void clearProdList()
    {
        ProdList.clear();
        touch();
    }

private:
    QList<AListTip> TipList;
    QList<AListEdIzm> EdIzmList;
    int DishSortColumn = 0;
    QList<AListProd> ProdList; // nothing creates products
};

} // namespace pavrel
