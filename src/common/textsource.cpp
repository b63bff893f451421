/*
 * Builds the Russian default texts and joins counter lines from the per-kind pieces, which share
 * one index across the five counter lists.
 */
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
    // The pieces of the Russian counter lines, blanks included, so a counter reads "Блюдо 3 из 12"
    // even before the first language switch.
    d.CountPrefix = {QStringLiteral("Блюдо "), QStringLiteral("Пункт заказа "), QStringLiteral("Работник "),
                     QStringLiteral("Тип блюда "), QStringLiteral("Заказчик ")};
    // Each list has five entries, one per counter kind, in the same order as CountPrefix.
    // YearWordAfterDate keeps its default of true.
    d.CountMiddle = QStringList(5, QStringLiteral(" из "));
    d.CountSuffix = QStringList(5, QString());
    d.CountTotalFirst = QList<bool>(5, false);
    return d;
}

QString DerivedTexts::counter(int kind, int position, int count) const
{
    const QString pos = QString::number(position);
    const QString total = QString::number(count);
    // value() with defaults keeps an unknown kind from failing: its pieces are empty and the
    // position comes first.
    const bool totalFirst = CountTotalFirst.value(kind, false);
    // Kind 0, position 3, count 12 gives "Блюдо " + "3" + " из " + "12" + "". With CountTotalFirst
    // set, the two numbers swap places.
    return CountPrefix.value(kind) + (totalFirst ? total : pos) + CountMiddle.value(kind) + (totalFirst ? pos : total) +
           CountSuffix.value(kind);
}

} // namespace pavrel
