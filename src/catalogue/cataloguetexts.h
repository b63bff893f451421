#pragma once
// Language lines of the catalogue operations, with their Russian wording.

namespace pavrel::cataloguetext {

inline constexpr int NewTypeName = 86;        // "Новый тип блюд"
inline constexpr int DeleteTypeQuestion = 87; // "Вы хотите удалить тип блюд"
inline constexpr int NewDishName = 88;        // "Новое блюдо"
inline constexpr int DeleteDishQuestion = 89; // "Вы хотите удалить блюдо"
inline constexpr int ChangeTypeName = 267;    // "Измените наименование типа блюда."
inline constexpr int TypeNameExists = 268; // "Данное наименование типа блюд уже существует."
inline constexpr int ChangeDishName = 269; // "Измените наименование блюда."
inline constexpr int DishNameExists = 270; // "Данное наименование блюда уже существует."
inline constexpr int PortionWrong = 271;      // "Порция записана неверно."
inline constexpr int PriceWrong = 272;        // "Цена записана неверно."
inline constexpr int PriceZeroQuestion = 273; // "Цена равно 0. Исправить?"
inline constexpr int OpenWorkbook = 283;      // "Открыть Excel фаил": title of the import's file dialog
inline constexpr int Composition = 608;       // "Состав"
inline constexpr int EnterComposition = 657;  // "Введите состав"
inline constexpr int CorrectProduct = 658;    // "Коррекция продукта"
inline constexpr int Product = 659;           // "Продукт"
inline constexpr int DeleteFromDish = 660;    // "Вы хотите удалить из блюда"
inline constexpr int DecimalSeparator = 1342; // "Десятичный разделитель:"

} // namespace pavrel::cataloguetext
