#include "common/textsource.h"

namespace pavrel {

DerivedTexts DerivedTexts::russian()
{
    DerivedTexts d;
    d.MonthNames = {QStringLiteral("января"),  QStringLiteral("февраля"), QStringLiteral("марта"),
                    QStringLiteral("апреля"),  QStringLiteral("мая"),     QStringLiteral("июня"),
                    QStringLiteral("июля"),    QStringLiteral("августа"), QStringLiteral("сентября"),
                    QStringLiteral("октября"), QStringLiteral("ноября"),  QStringLiteral("декабря")};
    d.WeekdayNames = {QStringLiteral("понедельник"), QStringLiteral("вторник"), QStringLiteral("среда"),
                      QStringLiteral("четверг"),     QStringLiteral("пятница"), QStringLiteral("суббота"),
                      QStringLiteral("воскресенье")};
    d.SectionNames = {QStringLiteral("Кухня"), QStringLiteral("Бармен"), QStringLiteral("Официант")};
    d.CountPrefix = {QStringLiteral("Блюдо"), QStringLiteral("Пункт заказа"), QStringLiteral("Работник "),
                     QStringLiteral("Тип блюда"), QStringLiteral("Заказчик")};
    d.CountMiddle = {QStringLiteral("из"), QStringLiteral("из"), QStringLiteral("из"), QStringLiteral("из"),
                     QStringLiteral("из")};
    return d;
}

} // namespace pavrel
