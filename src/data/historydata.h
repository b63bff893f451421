#pragma once
// The history of stored requisitions, its load and change state, the copies collected for reports.

#include "data/dataowner.h"
#include "data/records.h"

#include <QList>

namespace pavrel {

// The history's operations (src/requisitions, the history file) change it through the edit
// access. The next requisition number stays a setting (NextMtyId), stored with the settings.
class HistoryData : public DataOwner
{
public:
    // Newest first after loading.
    const QList<AListMTy>& mtyList() const { return MtyList; }
    QList<AListMTy>& editMtyList()
    {
        touch();
        return MtyList;
    }

    // Copies collected for the history reports.
    const QList<AListMTy>& mtyReportList() const { return MtyReportList; }
    QList<AListMTy>& editMtyReportList()
    {
        touch();
        return MtyReportList;
    }
    void clearMtyReportList()
    {
        MtyReportList.clear();
        touch();
    }

    // The history file has been read this run (or there was none). Until then MtyList holds only
    // what was stored since start, and writing it would drop the file's requisitions.
    bool historyLoaded() const { return m_historyLoaded; }
    void setHistoryLoaded(bool loaded)
    {
        if (m_historyLoaded == loaded)
            return;
        m_historyLoaded = loaded;
        touch();
    }

    // A stored requisition was deleted since the history file was last written.
    bool historyModified() const { return m_historyModified; }
    void setHistoryModified(bool modified)
    {
        if (m_historyModified == modified)
            return;
        m_historyModified = modified;
        touch();
    }

    // The last sorted column of the history list (-1: none).
    int mtySortColumn() const { return MtySortColumn; }
    void setMtySortColumn(int column)
    {
        if (MtySortColumn == column)
            return;
        MtySortColumn = column;
        touch();
    }

private:
    QList<AListMTy> MtyList;
    QList<AListMTy> MtyReportList;
    bool m_historyLoaded = false;
    bool m_historyModified = false;
    int MtySortColumn = -1;
};

} // namespace pavrel
