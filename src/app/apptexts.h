#pragma once
// Language lines of the main window, its pages and dialogs, with their Russian wording.

namespace pavrel::apptext {

// Main window
inline constexpr int SaveBeforeClosing = 111; // "Сохранить изменения до закрытия программы?"
inline constexpr int InfoAddress = 277; // "Адрес для справок"
inline constexpr int ChooseMenu = 662;  // "Выбор меню": status of the print page
inline constexpr int NeedAdminRights =
    889; // "Для нормальной работы программы, ей нужны права Администратора компьютера"
inline constexpr int Saved = 1340;           // "Сохранено"
inline constexpr int CannotWriteFile = 1400; // "Не удалось записать файл"

// First-start welcome
inline constexpr int WelcomeTo = 10;          // "Добро пожаловать в программу"
inline constexpr int CompanyName = 147;       // "Название предприятия"
inline constexpr int EstablishmentName = 148; // "Название заведения / зала"
inline constexpr int Post = 149;              // "Должность"
inline constexpr int FullName = 150;          // "ФИО"
inline constexpr int Signatures = 663;        // " Подпись / расшифровка подписи "
inline constexpr int ComposedBy = 671;        // "Составил"
inline constexpr int WelcomeIntro = 1344; // "Укажите заведение, предприятие и подписи для документов. Их можно …"
inline constexpr int EmptyCatalogue = 1345;  // "Начать с пустого каталога блюд"
inline constexpr int SampleCatalogue = 1346; // "Загрузить пример каталога блюд"
inline constexpr int StartWork = 1347;       // "Начать работу"

// History reports
inline constexpr int NoRequisitionsInPeriod = 1348; // "За выбранный период нет Меню-Требований."
inline constexpr int NoPaidRequisitionsInPeriod =
    1349; // "За выбранный период нет оплаченных Меню-Требований; неоплаченные войдут с «Показать все»."

// Backups: the summary of a copy
inline constexpr int DishTypes = 128;     // "Тип блюд"
inline constexpr int Dishes = 600;        // "Блюда"
inline constexpr int Requisitions = 1038; // "Меню-Требования"

// Settings pages
inline constexpr int ChooseSkin = 143;         // "Выбор Скина"
inline constexpr int ChoosePrinter = 196;      // "Выбор принтера"
inline constexpr int OpenDatabaseFile = 332;   // "Открыть фаил Базы Данных"
inline constexpr int BadServerAddress = 661;   // "Неверно указан IP-адрес"
inline constexpr int ChooseReportFile = 673;   // "Выбор файла отчёта"
inline constexpr int FontColour = 1343;        // "Цвет шрифта"
inline constexpr int FontSettings = 1350;      // "Настройка шрифта": the font dialog of a menu slot
inline constexpr int DeleteEditorPhoto = 1351; // "Удалить изображение": the dish editor's picture menu
// Menu styles on the page "Меню"
inline constexpr int MenuStyleLabel = 1381;  // "Стиль меню"
inline constexpr int SaveMenuStyle = 1388;   // "Сохранить стиль"
inline constexpr int ExportMenuStyle = 1389; // "Экспорт стиля"
inline constexpr int ImportMenuStyle = 1390; // "Импорт стиля"
inline constexpr int MenuStyleName = 1391;   // "Название стиля"
inline constexpr int BadMenuStyle = 1392; // "Файл не является стилем меню или повреждён. Настройки не изменены."
inline constexpr int MenuStyleNotSaved = 1393; // "Не удалось сохранить стиль меню."
inline constexpr int MenuStyles = 1394;        // "Стили меню": the file filter
inline constexpr int OwnMenuStyle = 1395;      // "Свои настройки"

// Dialog buttons
inline constexpr int OrderApply = 145; // "Применить": the order details
inline constexpr int Apply = 261;      // "Применить": the type and dish dialogs
inline constexpr int Cancel = 262;     // "Отмена"

// Catalogue page: the dish list and the pop-up menus
inline constexpr int FirstSection = 41; // "Кухня", then "Бармен" and "Официант": the sections 0-2
inline constexpr int Name = 44;         // "Наименование"
inline constexpr int Price = 46;        // "Цена"
inline constexpr int Portion = 141;     // "Порция"
inline constexpr int Section = 142;     // "Ответственный"
inline constexpr int AddType = 247;     // "Добавить тип блюда"
inline constexpr int EditType = 248;    // "Корректировать тип блюда"
inline constexpr int DeleteType = 249;  // "Удалить тип блюда"
inline constexpr int ImportFromExcel = 250;   // "Импортировать из Excel"
inline constexpr int AddDish = 252;           // "Добавить блюдо"
inline constexpr int EditDish = 253;          // "Корректировать блюдо"
inline constexpr int DeleteDish = 254;        // "Удалить блюдо"
inline constexpr int AddPhoto = 642;          // "Добавить изображение к блюду"
inline constexpr int DeletePhoto = 643;       // "Удалить изображение блюда"
inline constexpr int AddComposition = 644;    // "Добавить состав"
inline constexpr int EditComposition = 645;   // "Корректировать состав"
inline constexpr int DeleteComposition = 646; // "Удалить состав"
inline constexpr int ExportCatalogue = 1425;  // "Экспортировать каталог в Excel или CSV"
inline constexpr int ImportCatalogue = 1426; // "Импортировать каталог из Excel, OpenDocument или CSV"

// Type dialog and dish editor
inline constexpr int AddSeparately = 257; // "Добавить отдельно": title of the editor for a separate line
inline constexpr int DishName = 260;      // "Наименование блюда"
inline constexpr int TypeName = 263;      // "Наименование типа блюд"
inline constexpr int TypeSign = 264;      // "Знак для данного типа"
inline constexpr int Unit = 399;          // "Ед. измерения"
inline constexpr int Photo = 447;         // "Фото"

// Order details
inline constexpr int Note = 297;      // "Примечание"
inline constexpr int DateTime = 653;  // "Дата и время"
inline constexpr int Guests = 654;    // "Кол. человек"
inline constexpr int Place = 655;     // "Место проведения"
inline constexpr int Customer = 1033; // "Заказчик"
inline constexpr int Payment = 1034;  // "Оплата"

} // namespace pavrel::apptext
