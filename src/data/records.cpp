/*
 * Builds requisition lines from catalogue dishes and copies requisitions when they move between
 * the history and the builder. Every copy shares the composition list through the shared pointer
 * instead of duplicating it, while the photo and section are left at their defaults in transfer
 * copies.
 */
#include "data/records.h"

namespace pavrel {

void takeDishFields(AListBlz& line, const AListBl& dish)
{
    line.ID = dish.ID;
    line.Naim_Bl = dish.Naim_Bl;
    line.Foto = dish.Foto;
    line.Porciy = dish.Porciy;
    line.Cena = dish.Cena;
    line.Otvets = dish.Otvets;
    // The pointer is shared, so later changes to the dish's composition show on the line too.
    line.Kart = dish.Kart;
}

AListBlz lineFromDish(const AListBl& dish, qint32 kol)
{
    AListBlz line;
    takeDishFields(line, dish);
    line.Kol = kol;
    return line;
}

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
    // The full copy brings the scalar fields and texts; the lines are then rebuilt so that each
    // one drops its photo and section.
    AListMTy copy = mty;
    copy.Bluda.clear();
    copy.Bluda.reserve(mty.Bluda.size());
    for (const AListBlz& line : mty.Bluda)
        copy.Bluda.append(copyLineForTransfer(line));
    return copy;
}

} // namespace pavrel
