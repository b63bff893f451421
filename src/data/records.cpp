#include "data/records.h"

namespace pavrel {

AListBlz copyLineForTransfer(const AListBlz& line)
{
    AListBlz copy;
    copy.ID = line.ID;
    copy.Naim_Bl = line.Naim_Bl;
    copy.Porciy = line.Porciy;
    copy.Cena = line.Cena;
    copy.Kol = line.Kol;
    copy.Kart = line.Kart;
    return copy;
}

AListMTy copyRequisition(const AListMTy& mty)
{
    AListMTy copy = mty;
    copy.Bluda.clear();
    copy.Bluda.reserve(mty.Bluda.size());
    for (const AListBlz& line : mty.Bluda)
        copy.Bluda.append(copyLineForTransfer(line));
    return copy;
}

} // namespace pavrel
