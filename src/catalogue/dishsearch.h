#pragma once
// Find as you type over the whole catalogue: dishes of every type by name and composition.

#include "data/appdata.h"

#include <QList>
#include <QStringView>
#include <functional>

namespace pavrel {

// One dish found, by its place in TipList.
struct DishHit
{
    int type = -1;
    int dish = -1;
    // The first composition line that holds the text, or -1 when the name does.
    int kartLine = -1;
    friend bool operator==(const DishHit&, const DishHit&) = default;
};

// Which dishes a list offers (the builder hides some); empty: all of them.
using DishShown = std::function<bool(const AListTip&, const AListBl&)>;

// The dishes whose name or composition holds `text` (letter case and ё/е ignored), types in list
// order and dishes in display order. An empty or blank text finds nothing.
QList<DishHit> findDishes(const QList<AListTip>& tips, QStringView text, const DishShown& shown = {});

} // namespace pavrel
