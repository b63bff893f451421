#pragma once
// Language lines of the documents' titles, with their Russian wording.

namespace pavrel::outputtext {

inline constexpr int Menu = 228;       // "Меню"
inline constexpr int SimpleMenu = 229; // "Простое меню"

// The self-designed menu's own texts.
inline constexpr int MenuName = 44;      // "Наименование": column title
inline constexpr int MenuPrice = 46;     // "Цена": column title
inline constexpr int MenuPicture = 607;  // "Изображение": column title
inline constexpr int MenuWelcome = 1456; // "Приветствует вас у себя": under the establishment's name
inline constexpr int MenuHours = 1457;   // "Мы работаем каждый день с 10:00 до 24:00"
inline constexpr int MenuEnjoy = 1458;   // "Приятного аппетита": foot of every page
inline constexpr int MenuYield = 1459;   // "Выход": column title of a dish's portion

} // namespace pavrel::outputtext
