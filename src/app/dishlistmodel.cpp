/*
 * Presents the dishes of one catalogue type as a five-column table. Each call reads them straight
 * from the shared AppData instead of a copy. showType chooses the type and resets the model;
 * refreshRows repaints after edits, and falls back to a reset when the dish count has changed.
 * Check box edits are not stored here: setData only emits checkToggled for the page to act on.
 * Portion and price texts go through locale formatting and then CommaToDot.
 */
#include "app/dishlistmodel.h"

#include "app/apptexts.h"
#include "app/listhelpers.h"
#include "catalogue/catalogue.h"
#include "common/format.h"
#include "common/textsource.h"

#include <QBrush>

namespace pavrel {

DishListModel::DishListModel(const AppData& data, const TextSource& texts, const UserLocale& locale, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_texts(texts),
      m_locale(locale), m_headers{QStringLiteral("№"), texts.UiText(apptext::Name), texts.UiText(apptext::Portion),
                                  texts.UiText(apptext::Price), texts.UiText(apptext::Section)}
{
}

void DishListModel::showType(int typeIndex)
{
    beginResetModel();
    // An out-of-range type becomes -1, which shows no rows; for example, typeIndex 7 with 5 types
    // gives -1.
    m_type = typeIndex >= 0 && typeIndex < m_data.catalogue.tipList().size() ? typeIndex : -1;
    // rowCount answers from this cached count, so any change to the dish list must be followed by
    // showType or refreshRows.
    m_rows = m_type < 0 ? 0 : int(m_data.catalogue.tipList().at(m_type).Bludi.size());
    endResetModel();
}

void DishListModel::refreshRows()
{
    const int rows = m_type < 0 ? 0 : int(m_data.catalogue.tipList().at(m_type).Bludi.size());
    // A changed count needs a full reset, because views hold row positions; an equal count only
    // needs every cell repainted.
    if (rows != m_rows) {
        showType(m_type);
        return;
    }
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
}

const AListBl* DishListModel::dish(int row) const
{
    // The type is checked again because the data can change after showType ran.
    if (m_type < 0 || m_type >= m_data.catalogue.tipList().size())
        return nullptr;
    const QList<AListBl>& bludi = m_data.catalogue.tipList().at(m_type).Bludi;
    return row >= 0 && row < bludi.size() ? &bludi.at(row) : nullptr;
}

int DishListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DishListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString DishListModel::portionText(const AListBl& d) const
{
    return CommaToDot(floatToLocaleText(d.Porciy, m_locale));
}

QString DishListModel::priceText(const AListBl& d) const
{
    return CommaToDot(FormatMoney(d.Cena, m_data.cfg.RoundMode, m_locale));
}

QString DishListModel::sectionText(const AListBl& d) const
{
    // Values above 2 show as section 0; a negative value falls outside the list, and value() then
    // gives an empty text.
    return m_texts.derived().SectionNames.value(d.Otvets > 2 ? 0 : d.Otvets);
}

QVariant DishListModel::data(const QModelIndex& index, int role) const
{
    // Only valid top-level indexes are answered.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AListBl* d = dish(index.row());
    // Rows beyond the current dish list give no data instead of reading past it.
    if (!d)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColName:
            return d->Naim_Bl;
        case ColPortion:
            return portionText(*d);
        case ColPrice:
            return priceText(*d);
        case ColSection:
            return sectionText(*d);
        default:
            return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == ColCheck)
            return d->Blud_Isp ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ColPortion:
        case ColSection:
            return int(Qt::AlignCenter);
        case ColPrice:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::BackgroundRole:
        // A background is given only when dishRowColour returns a colour; otherwise the view's own
        // colour shows.
        if (const auto colour = dishRowColour(m_data.cfg, *d))
            return QBrush(colorFromBgr(*colour));
        return {};
    default:
        return {};
    }
}

bool DishListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Blud_Isp is never changed here. dataChanged makes the view read the box again, so it shows
    // whatever the page stored.
    if (role != Qt::CheckStateRole || index.column() != ColCheck || !dish(index.row()))
        return false;
    emit checkToggled(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags DishListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the empty space below the rows; making it drop-enabled lets
    // drops land there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Only the first column carries the check box.
    if (index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant DishListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount) {
        if (role == Qt::DisplayRole)
            return m_headers.at(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DishListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace pavrel
