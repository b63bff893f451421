#pragma once
// Small flag pictures for the language combo box.

#include <QPixmap>

namespace pavrel {

inline constexpr int kFlagWidth = 20;
inline constexpr int kFlagHeight = 14;

// A 20x14 flag of the language of a LangIndex; a grey placeholder for an index without a language.
QPixmap languageFlag(int langIndex);

} // namespace pavrel
