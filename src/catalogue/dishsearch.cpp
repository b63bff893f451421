/*
 * Scans types and their dishes in list order, folding the search text once with searchFold and
 * testing each dish's name, then its composition lines, with searchContains.
 */
#include "catalogue/dishsearch.h"

#include "common/searchtext.h"

namespace pavrel {

QList<DishHit> findDishes(const QList<AListTip>& tips, QStringView text, const DishShown& shown)
{
    QList<DishHit> hits;
    const QString folded = searchFold(text);
    if (folded.isEmpty())
        return hits;
    for (int t = 0; t < tips.size(); ++t) {
        const AListTip& tip = tips.at(t);
        for (int d = 0; d < tip.Bludi.size(); ++d) {
            const AListBl& dish = tip.Bludi.at(d);
            if (shown && !shown(tip, dish))
                continue;
            if (searchContains(dish.Naim_Bl, folded)) {
                hits.append({t, d, -1});
                // A name hit ends the dish, and the break below ends it after one line, so each
                // dish yields at most one hit.
                continue;
            }
            if (!dish.Kart)
                continue;
            for (int k = 0; k < dish.Kart->size(); ++k) {
                if (searchContains(dish.Kart->at(k).Prod, folded)) {
                    hits.append({t, d, k});
                    break;
                }
            }
        }
    }
    return hits;
}

} // namespace pavrel
