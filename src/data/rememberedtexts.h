#pragma once
// The remembered texts offered again in the order details: places and notes.

#include "data/dataowner.h"
#include "data/records.h"

#include <QList>

namespace pavrel {

class RememberedTexts : public DataOwner
{
public:
    const QList<AListss>& mestoList() const { return MestoList; }
    QList<AListss>& editMestoList()
    {
        touch();
        return MestoList;
    }

    const QList<AListss>& primList() const { return PrimList; }
    QList<AListss>& editPrimList()
    {
        touch();
        return PrimList;
    }

private:
    QList<AListss> MestoList;
    QList<AListss> PrimList;
};

} // namespace pavrel
