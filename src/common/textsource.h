#pragma once
// Where the helpers get their texts: the active language table and the texts derived from it.

#include <QList>
#include <QString>
#include <QStringList>

namespace pavrel {

// Filled by the language module; the defaults are the Russian texts used before the first language switch.
struct DerivedTexts
{
    QStringList MonthNames;        // 12, January first, genitive
    QStringList WeekdayNames;      // 7, Monday first
    QStringList SectionNames;      // 3: kitchen, bartender, waiter
    QStringList CountPrefix;       // 5: dish, order item, employee, dish type, customer
    QStringList CountMiddle;       // 5, same order
    QStringList CountSuffix;       // 5: what follows the second number of the template
    QList<bool> CountTotalFirst;   // 5: the template names the count before the position
    bool YearWordAfterDate = true; // a long date ends in the word for "year" (English has none)

    // "Блюдо 3 из 12" for kind 0, position 3, count 12, in the order the template has.
    QString counter(int kind, int position, int count) const;

    static DerivedTexts russian();
};

class TextSource
{
public:
    virtual ~TextSource() = default;
    // Line `index` of the active table; an index outside the table gives an empty text.
    virtual QString UiText(int index) const = 0;
    virtual const DerivedTexts& derived() const = 0;
};

} // namespace pavrel
