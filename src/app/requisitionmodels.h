#pragma once
// Table models of the requisition lists: the display rows of the current requisition and the
// history. Both only read the data; the pages reset them after every change.

#include "common/environment.h"
#include "data/appdata.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>

class QTableView;

namespace pavrel {

class TextSource;

// A read-only report list: whole rows, one selected, grid lines, no row titles.
void setUpReportTable(QTableView* view);

// Keeps a list disabled for a scope, also when the work in it fails.
class ListDisabled
{
public:
    explicit ListDisabled(QWidget* list) : m_list(list) { m_list->setEnabled(false); }
    ~ListDisabled() { m_list->setEnabled(true); }
    ListDisabled(const ListDisabled&) = delete;
    ListDisabled& operator=(const ListDisabled&) = delete;

private:
    QWidget* m_list;
};

// Shared part: column titles the language may replace, and column alignments.
class TitledTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TitledTableModel(QStringList titles, QList<Qt::Alignment> alignments, QObject* parent);
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override;
    void reload();

protected:
    Qt::Alignment alignment(int column) const { return m_align.value(column, Qt::AlignLeft) | Qt::AlignVCenter; }

private:
    QStringList m_titles;
    QList<Qt::Alignment> m_align;
};

// ListView_MT2: CurLinesView.
class LineListModel : public TitledTableModel
{
    Q_OBJECT
public:
    LineListModel(AppData& data, const TextSource& texts, const UserLocale& locale, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Rows can be dragged; a drop anywhere on the list adds the selected dish.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    AppData& m_data;
    const TextSource& m_texts;
    const UserLocale& m_locale;
};

// ListView_MT3: MtyList.
class HistoryListModel : public TitledTableModel
{
    Q_OBJECT
public:
    HistoryListModel(AppData& data, const UserLocale& locale, const Clock& clock, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    AppData& m_data;
    const UserLocale& m_locale;
    const Clock& m_clock;
};

} // namespace pavrel
