#pragma once
// What an event needs from the kitchen, the bar and the waiters: the dishes to make per
// responsible section, and the products to buy, summed from the dishes' composition lines.
//
// Composition lines are free text. A line whose amount can be read ("Картофель 150 г",
// "сливки 0,2 л", "2 шт яйца") is summed per product; every other line ("Соль по вкусу") is
// listed as it is, with the dishes it comes from. Amounts are exact fractions, never floats, so
// a sum of many lines is the sum a calculator gives.

#include "data/records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pavrel {

// An exact non-negative amount: a fraction of two whole numbers, always reduced. Arithmetic that
// would leave 64 bits makes the amount invalid instead of wrong.
class ExactAmount
{
public:
    ExactAmount() = default;
    ExactAmount(qint64 numerator, qint64 denominator);
    static ExactAmount invalid();

    bool isValid() const { return m_den > 0; }
    qint64 numerator() const { return m_num; }
    qint64 denominator() const { return m_den; }

    ExactAmount operator+(const ExactAmount& other) const;
    ExactAmount operator*(qint64 factor) const;
    ExactAmount operator/(qint64 divisor) const;
    bool operator==(const ExactAmount& other) const = default;
    // -1, 0, 1; invalid amounts compare as equal to nothing in particular (0).
    int compare(const ExactAmount& other) const;

    // Decimal text rounded half up to at most `decimals` places, trailing zeros dropped:
    // "150", "0,2", "0,333". Empty for an invalid amount.
    QString toText(int decimals, QChar separator) const;

private:
    qint64 m_num = 0;
    qint64 m_den = 1; // 0 marks an invalid amount
};

enum class AmountUnit {
    None,
    Gram,
    Kilogram,
    Millilitre,
    Litre,
    Piece,
};

// The abbreviations of the units in a language, as the program prints them; also read back.
struct UnitNames
{
    QString gram = QStringLiteral("г");
    QString kilogram = QStringLiteral("кг");
    QString millilitre = QStringLiteral("мл");
    QString litre = QStringLiteral("л");
    QString piece = QStringLiteral("шт");

    QString of(AmountUnit unit) const;
};

struct CompositionAmount
{
    bool recognised = false;
    QString product;    // the line without its amount, trimmed of blanks and separators
    ExactAmount amount; // as written; a range "2-3" counts its upper end
    AmountUnit unit = AmountUnit::None;
};

// Reads a composition line: a product with an amount and unit after it ("Картофель 150 г",
// "Мука: 0,5 кг", "Лимон 1/2 шт", "Яйцо 2-3 шт") or before it ("200 мл сливок"). Units are g, kg,
// ml, l and pieces in their Russian and English spellings, and the abbreviations of `extra` (the
// active language's). Not recognised: no amount, an unknown unit, or nothing left for a product.
CompositionAmount parseCompositionLine(const QString& text, const UnitNames& extra = {});

// A dish to make: the lines of one dish (by name and portion) summed.
struct ProductionDish
{
    QString name;
    double portion = 0;
    QString unit; // the dish's unit of measure from the catalogue; empty when not found
    qint64 quantity = 0;
};

struct ProductionSection
{
    int section = 0;              // Otvets: 0 kitchen, 1 bar, 2 waiter
    QList<ProductionDish> dishes; // in the order they first appear
};

// A product to buy, in one unit: grams turn into kilograms above 1000, millilitres into litres.
struct PurchaseLine
{
    QString product; // as first written
    ExactAmount amount;
    AmountUnit unit = AmountUnit::None;
};

// A composition line without a readable amount, with the dishes it comes from.
struct UnmeasuredLine
{
    QString text;             // as first written, trimmed
    QStringList dishes;       // each once, in order of appearance
    bool unknownDish = false; // the dish is not in the catalogue, so its composition is unknown
};

struct ProductionPlan
{
    QList<ProductionSection> sections; // only sections with dishes, kitchen first
    QList<PurchaseLine> purchases;     // sorted by product, letter case and ё ignored
    QList<UnmeasuredLine> unmeasured;  // in order of appearance
    qint64 portions = 0;               // all dish quantities

    bool isEmpty() const { return sections.isEmpty(); }
};

// Sums the dish lines (lines with a quantity of 0 or less are left out). The section is that of
// the catalogue's dish of the same name (lines taken over from the history say 0), else the
// line's own. A line's composition is its own when it carries one, else the dish's (the history
// file keeps none); a line with neither is listed among the unmeasured lines as unknown.
// Every line of a composition counts, whether or not it is shown on the menu.
ProductionPlan buildProductionPlan(const QList<AListBlz>& lines, const QList<AListTip>& catalogue,
                                   const UnitNames& units = {});

} // namespace pavrel
