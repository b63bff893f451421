#pragma once
// The establishments of the database settings as a two-column list.

#include "data/records.h"

#include <QAbstractTableModel>

namespace pavrel {

// The establishments of ZavedList: company name and establishment name.
class ZavedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ZavedListModel(const QList<ZavedEntry>& list, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) override;
    void reload();

private:
    const QList<ZavedEntry>& m_list;
    QString m_headers[2];
};

} // namespace pavrel
