#pragma once
// Language lines of the program's own texts (from kFirstOwnLine on) and of the language module, with
// their Russian wording.

namespace pavrel::lines {

inline constexpr int OpenLanguageFile = 280; // "Открыть фаил языка"

inline constexpr int PrintScreen = 1300;       // "Экран": the screen switch of the print page
inline constexpr int PrintPrinter = 1301;      // "Принтер": the printer switch of the print page
inline constexpr int AlignTop = 1302;          // "По верхнему краю"
inline constexpr int AlignBottom = 1303;       // "По нижнему краю"
inline constexpr int OrderDetailsTitle = 1304; // "Данные заказа": title of the order-details dialog
inline constexpr int DocumentComing = 1305; // "Скоро появится: этот документ ещё готовится"
inline constexpr int HelpTitle = 1306;        // "Краткая справка"
inline constexpr int HelpFileMissing = 1307;  // "Файл справки не найден:"
inline constexpr int HelpFileUnopened = 1308; // "Не удалось открыть файл справки:"
inline constexpr int HelpShownInstead = 1309; // "Открыта краткая справка программы."
inline constexpr int Close = 1310;            // "Закрыть"
inline constexpr int HintDocx = 1403; // "Документ текстового редактора (DOCX)": hint of a document link
inline constexpr int HintXlsx = 1404; // "Электронная таблица (XLSX)"
inline constexpr int RestoreBackup = 1405; // "Восстановить из резервной копии": menu item, dialog title
inline constexpr int BackupFiles = 1406;     // "Файлы": column of a backup's files and sizes
inline constexpr int Kilobytes = 1407;       // "КБ"
inline constexpr int BackupDamaged = 1408;   // "Копия повреждена"
inline constexpr int RestoreButton = 1409;   // "Восстановить"
inline constexpr int RestoreQuestion = 1410; // "Восстановить данные из этой копии? …"
inline constexpr int RestoreDone = 1411; // "Данные восстановлены из резервной копии"
inline constexpr int RestoreFailed = 1412; // "Не удалось восстановить данные; текущие файлы не изменены."
inline constexpr int BackupsKept = 1413; // "Хранить резервных копий (0 — не хранить):"
inline constexpr int BackupNotKept = 1414; // "Не удалось сохранить резервную копию"
inline constexpr int FirstSkinName = 1311; // 24 names of the looks, "Классический" … "Контраст"

inline constexpr int ReportTemplates = 1380; // "Шаблоны отчётов": file type of the template dialogs
inline constexpr int HistoryLoading = 1455; // "Загрузка меню-требований...": the history page while it is read
inline constexpr int FindDish = 1460; // "Поиск блюда": the search field over a dish list
inline constexpr int FindRequisition = 1461; // "Поиск по заказчику, месту, примечанию, дате": over the history
inline constexpr int FoundInComposition = 1462; // "в составе:": a dish found by a composition line
inline constexpr int FoundNothing = 1463;       // "Ничего не найдено"
inline constexpr int FoundCount = 1464;         // "Найдено: %1"

inline constexpr int ProductionSheet = 1415;    // "Производственный лист"
inline constexpr int PurchaseList = 1416;       // "Список закупки"
inline constexpr int UnmeasuredProducts = 1417; // "Продукты без указанного количества"
inline constexpr int UnknownComposition = 1418; // "Состав неизвестен: блюда нет в каталоге"
inline constexpr int UnitGram = 1419;           // "г"; then "кг", "мл", "л", "шт" on the next four lines
inline constexpr int ProductionHint = 1424; // "Производственный лист и список закупки": hint of its links

} // namespace pavrel::lines
