#pragma once
// Language lines of the update notice, with their Russian wording.

namespace pavrel::updatetext {

inline constexpr int UpdateAvailable = 534; // "Появилось обновление программы"
inline constexpr int ContactDevelopers =
    535; // "Если желаете получить обновлённую программу, вам необходимо связаться с разработчиками по E-mail"
inline constexpr int NewOrChanged = 1121; // "Новое / изменено"

} // namespace pavrel::updatetext
