#pragma once
// Language lines of the documents' titles, with their Russian wording.

namespace pavrel::outputtext {

inline constexpr int Menu = 228;       // "Меню"
inline constexpr int SimpleMenu = 229; // "Простое меню"

} // namespace pavrel::outputtext
