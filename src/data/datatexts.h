#pragma once
// Language lines of the data files, with their Russian wording.

namespace pavrel::datatext {

inline constexpr int SaveFailed = 66; // "Ошибка сохранения данных. Данные не сохранены."
inline constexpr int CannotOpenDataFile = 68; // "Не могу открыть фаил данных."
inline constexpr int FirstStartType = 539;    // "Заготовки": the type of a first start
inline constexpr int DamagedFileKept =
    1360; // "Файл данных не читался при запуске; прежний файл сохранён рядом под именем"

} // namespace pavrel::datatext
