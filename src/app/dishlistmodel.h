#pragma once
// ListView_B as a model: the dishes of one type of the catalogue, read live from the data.

#include "common/environment.h"
#include "data/appdata.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace pavrel {

class TextSource;

class DishListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColCheck = 0, ColName = 1, ColPortion = 2, ColPrice = 3, ColSection = 4, ColumnCount = 5 };

    DishListModel(const AppData& data, const TextSource& texts, const UserLocale& locale, QObject* parent = nullptr);

    // Shows the dishes of type `typeIndex` (-1: none). Every change of that list ends with this.
    void showType(int typeIndex);
    int typeIndex() const { return m_type; }
    // Repaints the rows after a change that kept their number.
    void refreshRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

    // The texts of a row's cells as the list shows them.
    QString portionText(const AListBl& dish) const;
    QString priceText(const AListBl& dish) const;
    QString sectionText(const AListBl& dish) const;

signals:
    // The user changed a row's check box; the page decides whether it is stored.
    void checkToggled(int row, bool checked);

private:
    const AListBl* dish(int row) const;

    const AppData& m_data;
    const TextSource& m_texts;
    UserLocale m_locale;
    int m_type = -1;
    int m_rows = 0;
    QStringList m_headers;
};

} // namespace pavrel
