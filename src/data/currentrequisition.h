#pragma once
// The requisition being built: its record and lines, the discount in use and the display rows.

#include "data/dataowner.h"
#include "data/records.h"

#include <QList>

namespace pavrel {

// The builder's operations (src/requisitions, the loaders) change it through the edit access.
class CurrentRequisition : public DataOwner
{
public:
    // Always present; its Bluda are the current lines.
    const AListMTy& curMty() const { return CurMty; }
    AListMTy& editCurMty()
    {
        touch();
        return CurMty;
    }

    const QList<AListBlz>& curLines() const { return CurMty.Bluda; }
    QList<AListBlz>& editCurLines()
    {
        touch();
        return CurMty.Bluda;
    }

    // A new empty requisition, started at `created` (a date-time number).
    void startNew(double created)
    {
        CurMty = AListMTy{};
        CurMty.DAT_SOZ = created;
        CurMty.Izm = false;
        touch();
    }

    // A line's photo that cannot be opened is forgotten by the line.
    void forgetLinePhoto(qsizetype row)
    {
        if (row < 0 || row >= CurMty.Bluda.size() || CurMty.Bluda.at(row).Foto.isEmpty())
            return;
        CurMty.Bluda[row].Foto.clear();
        touch();
    }

    // Discount percent in use by the builder.
    quint8 curSkidka() const { return CurSkidka; }
    void setCurSkidka(quint8 percent)
    {
        if (CurSkidka == percent)
            return;
        CurSkidka = percent;
        touch();
    }

    // Display rows rebuilt from the lines.
    const QList<AListBlz>& curLinesView() const { return CurLinesView; }
    QList<AListBlz>& editCurLinesView()
    {
        touch();
        return CurLinesView;
    }

private:
    AListMTy CurMty;
    quint8 CurSkidka = 0;
    QList<AListBlz> CurLinesView;
};

} // namespace pavrel
