#pragma once
// Language lines of the requisitions, their order details and history, with their Russian wording.

namespace pavrel::requisitiontext {

inline constexpr int Quantity = 16;      // "Количество"
inline constexpr int EnterQuantity = 17; // "Введите количество"
inline constexpr int Discount = 61;      // "Скидка"
inline constexpr int Total = 62;         // "Итого"
inline constexpr int EnterDiscount = 91; // "Введите скидку:"
inline constexpr int CustomerTooShort = 451; // "ФИО клиента отсутствует или слишком мало."
inline constexpr int DeleteMtyQuestion = 1029; // "Вы уверены, что хотите удалить Меню-Требование"
inline constexpr int FillOrderQuestion =
    1030; // "Хотите заполнить/исправить данные заказа и сохранить их в Меню-Требованиях"
inline constexpr int PaymentAboveCost = 1031; // "Оплата не может быть больше стоимости Меню-Требования"
inline constexpr int BadDateTime = 1050; // "Неверно указана дата/время"
inline constexpr int DiscountRange = 1341; // "Скидка должна быть целым числом от 0 до 100."

} // namespace pavrel::requisitiontext
