#pragma once
// The 24 looks of the program: one style with a palette each.

#include <QPalette>
#include <QString>

namespace pavrel {

class TextSource;

inline constexpr int kSkinCount = 24;

// The look's name in the active language (its Russian name when the table gives none).
QString skinName(int index, const TextSource& texts);
QPalette skinPalette(int index);
// Applies the look to every window. False for an index outside 0..23 (the look stays).
bool applySkin(int index);

} // namespace pavrel
