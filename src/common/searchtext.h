#pragma once
// Find-as-you-type matching: a typed text against the texts of a list, letter case and ё/е
// ignored. Users type "еж" for "Ёжик" and "салат" for "САЛАТ"; both must match.

#include <QString>
#include <QStringView>

namespace pavrel {

// The text as it is compared: case folded, ё as е, outer blanks dropped.
QString searchFold(QStringView text);

// True when `folded` (a searchFold result, not empty) occurs in `text`. Folds `text` on the fly,
// so a list is searched without a folded copy of every row.
bool searchContains(QStringView text, QStringView folded);

} // namespace pavrel
