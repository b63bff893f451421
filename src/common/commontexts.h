#pragma once
// Language lines the shared helpers use, with their Russian wording.

namespace pavrel::commontext {

inline constexpr int NoticeCaption = 15; // "Внимание": caption of every message box
inline constexpr int Today = 50;         // "Сегодня": start of the status line's date
inline constexpr int YearWord = 276;     // "года": after the year of a long date; "-": none

} // namespace pavrel::commontext
