#pragma once
// Language lines the tests name that src keeps inside one source file, with their Russian wording.

namespace pavrel::testline {

inline constexpr int kLanguageName = 0;             // "Russian ( Русский )": the table's own name
inline constexpr int kRowNumber = 18;               // "№ п/п"
inline constexpr int kSectionKitchen = 41;          // "Кухня": the first section, then "Бармен"
inline constexpr int kSectionWaiter = 43;           // "Официант": the third section
inline constexpr int kQuantityShort = 45;           // "Кол."
inline constexpr int kRequisition = 597;            // "Меню-Требование"
inline constexpr int kPrint = 641;                  // "Печать"
inline constexpr int kProductsForRequisition = 651; // "Продукты для Меню-Требования"
inline constexpr int kPrepayment = 669;             // "Предоплата"
inline constexpr int kRemainder = 670;              // "Остаток"
inline constexpr int kCreatedAt = 1042;             // "Время создания"
inline constexpr int kProductsReport = 1048;        // "Отчёт по продуктам"
inline constexpr int kCannotReadWorkbook = 1470;    // "Не удалось прочитать книгу"
inline constexpr int kNotAWorkbook = 1471; // "Файл повреждён или не является книгой Excel или OpenDocument."

// A report template that is not read.
inline constexpr int kTemplateUnsupported = 1490; // "В шаблоне отчёта есть то, что программа не поддерживает ..."
inline constexpr int kTemplateNotRead = 1491; // "Шаблон отчёта не загружен: %1"
inline constexpr int kTemplateDamaged = 1492; // "файл повреждён (строка %1, позиция %2)"
inline constexpr int kNotATemplate = 1493;    // "это не шаблон отчёта"
inline constexpr int kTemplateTooMany = 1494; // "слишком много объектов"
inline constexpr int kTemplateTooDeep = 1495; // "слишком глубокая вложенность элементов"
inline constexpr int kTemplateTooLarge = 1496; // "файл или одно из его значений слишком велики"
inline constexpr int kTemplateNotAFile = 1497;   // "это не обычный файл"
inline constexpr int kTemplateCannotOpen = 1498; // "файл не найден или не открывается"

} // namespace pavrel::testline
