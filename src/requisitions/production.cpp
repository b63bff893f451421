#include "requisitions/production.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace pavrel {

namespace {

__extension__ typedef __int128 Wide;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

Wide wideGcd(Wide a, Wide b)
{
    if (a < 0) a = -a;
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The reduced fraction, or an invalid amount when it does not fit.
ExactAmount fromWide(Wide num, Wide den)
{
    if (den <= 0 || num < 0)
        return ExactAmount::invalid();
    const Wide g = wideGcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (num > kMax || den > kMax)
        return ExactAmount::invalid();
    return ExactAmount(qint64(num), qint64(den));
}

Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

ExactAmount::ExactAmount(qint64 numerator, qint64 denominator)
{
    if (denominator <= 0 || numerator < 0) {
        m_num = 0;
        m_den = 0;
        return;
    }
    const qint64 g = std::gcd(numerator, denominator);
    m_num = numerator / (g ? g : 1);
    m_den = denominator / (g ? g : 1);
}

ExactAmount ExactAmount::invalid()
{
    ExactAmount a;
    a.m_den = 0;
    return a;
}

ExactAmount ExactAmount::operator+(const ExactAmount& o) const
{
    if (!isValid() || !o.isValid())
        return invalid();
    const Wide l = Wide(m_den) / wideGcd(m_den, o.m_den) * o.m_den;
    return fromWide(Wide(m_num) * (l / m_den) + Wide(o.m_num) * (l / o.m_den), l);
}

ExactAmount ExactAmount::operator*(qint64 factor) const
{
    if (!isValid() || factor < 0)
        return invalid();
    return fromWide(Wide(m_num) * factor, m_den);
}

ExactAmount ExactAmount::operator/(qint64 divisor) const
{
    if (!isValid() || divisor <= 0)
        return invalid();
    return fromWide(m_num, Wide(m_den) * divisor);
}

int ExactAmount::compare(const ExactAmount& o) const
{
    if (!isValid() || !o.isValid())
        return 0;
    const Wide a = Wide(m_num) * o.m_den;
    const Wide b = Wide(o.m_num) * m_den;
    return a < b ? -1 : a > b ? 1 : 0;
}

QString ExactAmount::toText(int decimals, QChar separator) const
{
    if (!isValid())
        return {};
    decimals = std::clamp(decimals, 0, 9);
    const Wide scale = pow10(decimals);
    // Half up: (2·n·scale + d) / (2·d).
    const Wide scaled = (Wide(m_num) * scale * 2 + m_den) / (Wide(m_den) * 2);
    const Wide whole = scaled / scale;
    Wide frac = scaled % scale;
    QString text = QString::number(qint64(whole));
    if (frac == 0 || decimals == 0)
        return text;
    QString digits = QString::number(qint64(frac)).rightJustified(decimals, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return text + separator + digits;
}

QString UnitNames::of(AmountUnit unit) const
{
    switch (unit) {
    case AmountUnit::Gram: return gram;
    case AmountUnit::Kilogram: return kilogram;
    case AmountUnit::Millilitre: return millilitre;
    case AmountUnit::Litre: return litre;
    case AmountUnit::Piece: return piece;
    case AmountUnit::None: break;
    }
    return {};
}

namespace {

struct Spelling
{
    const char16_t* text;
    AmountUnit unit;
};

// Russian and English spellings; a point after any of them is allowed.
constexpr Spelling kSpellings[] = {
    {u"г", AmountUnit::Gram},           {u"гр", AmountUnit::Gram},
    {u"грамм", AmountUnit::Gram},       {u"грамма", AmountUnit::Gram},
    {u"граммов", AmountUnit::Gram},     {u"g", AmountUnit::Gram},
    {u"gr", AmountUnit::Gram},          {u"gram", AmountUnit::Gram},
    {u"grams", AmountUnit::Gram},       {u"gramme", AmountUnit::Gram},
    {u"grammes", AmountUnit::Gram},     {u"кг", AmountUnit::Kilogram},
    {u"килограмм", AmountUnit::Kilogram}, {u"килограмма", AmountUnit::Kilogram},
    {u"килограммов", AmountUnit::Kilogram}, {u"kg", AmountUnit::Kilogram},
    {u"kgs", AmountUnit::Kilogram},     {u"kilo", AmountUnit::Kilogram},
    {u"kilos", AmountUnit::Kilogram},   {u"kilogram", AmountUnit::Kilogram},
    {u"kilograms", AmountUnit::Kilogram}, {u"kilogramme", AmountUnit::Kilogram},
    {u"kilogrammes", AmountUnit::Kilogram}, {u"мл", AmountUnit::Millilitre},
    {u"миллилитр", AmountUnit::Millilitre}, {u"миллилитра", AmountUnit::Millilitre},
    {u"миллилитров", AmountUnit::Millilitre}, {u"ml", AmountUnit::Millilitre},
    {u"millilitre", AmountUnit::Millilitre}, {u"millilitres", AmountUnit::Millilitre},
    {u"milliliter", AmountUnit::Millilitre}, {u"milliliters", AmountUnit::Millilitre},
    {u"л", AmountUnit::Litre},          {u"литр", AmountUnit::Litre},
    {u"литра", AmountUnit::Litre},      {u"литров", AmountUnit::Litre},
    {u"l", AmountUnit::Litre},          {u"lt", AmountUnit::Litre},
    {u"ltr", AmountUnit::Litre},        {u"litre", AmountUnit::Litre},
    {u"litres", AmountUnit::Litre},     {u"liter", AmountUnit::Litre},
    {u"liters", AmountUnit::Litre},     {u"шт", AmountUnit::Piece},
    {u"штука", AmountUnit::Piece},      {u"штуки", AmountUnit::Piece},
    {u"штук", AmountUnit::Piece},       {u"pcs", AmountUnit::Piece},
    {u"pc", AmountUnit::Piece},         {u"pce", AmountUnit::Piece},
    {u"piece", AmountUnit::Piece},      {u"pieces", AmountUnit::Piece},
};

const QString kAmount = QStringLiteral(R"(\d+\s+\d+\s*/\s*\d+|\d+\s*/\s*\d+|\d+(?:[.,]\d+)?(?:\s*[-–—]\s*\d+(?:[.,]\d+)?)?)");
const QString kSeparators = QStringLiteral(":,;-–—");

QString spellingKey(QString s)
{
    s = s.trimmed().toLower();
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

struct UnitTable
{
    QHash<QString, AmountUnit> units;
    QRegularExpression trailing;
    QRegularExpression leading;
};

UnitTable makeTable(const UnitNames& extra)
{
    UnitTable t;
    for (const Spelling& s : kSpellings)
        t.units.insert(QString::fromUtf16(s.text), s.unit);
    for (AmountUnit u : {AmountUnit::Gram, AmountUnit::Kilogram, AmountUnit::Millilitre, AmountUnit::Litre,
                         AmountUnit::Piece}) {
        const QString key = spellingKey(extra.of(u));
        // A language's own abbreviation never takes over a spelling that means another unit.
        if (!key.isEmpty() && !key.contains(QRegularExpression(QStringLiteral(R"([\d\s/.,])"))) &&
            !t.units.contains(key))
            t.units.insert(key, u);
    }
    QStringList keys = t.units.keys();
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    for (QString& k : keys)
        k = QRegularExpression::escape(k);
    const QString unit = QStringLiteral("(?<unit>%1)\\.?").arg(keys.join(QLatin1Char('|')));
    const QString sep = QStringLiteral("[%1]").arg(QRegularExpression::escape(kSeparators));
    const auto options = QRegularExpression::CaseInsensitiveOption;
    t.trailing = QRegularExpression(
        QStringLiteral(R"(^(?<product>.*?\S)\s*%1?\s*\(?(?<amount>%2)\s*%3\)?$)").arg(sep, kAmount, unit), options);
    t.leading = QRegularExpression(
        QStringLiteral(R"(^\(?(?<amount>%1)\s*%2\)?(?:\s*%3\s*|\s+)(?<product>\S.*)$)").arg(kAmount, unit, sep),
        options);
    return t;
}

const UnitTable& tableFor(const UnitNames& extra)
{
    static thread_local QHash<QString, UnitTable> tables;
    const QString key = QStringList{extra.gram, extra.kilogram, extra.millilitre, extra.litre, extra.piece}.join(
        QChar(0x1f));
    auto it = tables.find(key);
    if (it == tables.end()) {
        if (tables.size() > 16)
            tables.clear();
        it = tables.insert(key, makeTable(extra));
    }
    return *it;
}

ExactAmount parseDecimal(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype sep = t.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    const QString whole = sep < 0 ? t : t.left(sep);
    const QString frac = sep < 0 ? QString() : t.mid(sep + 1);
    if (whole.size() > 12 || frac.size() > 9)
        return ExactAmount::invalid();
    bool ok = true;
    const qint64 w = whole.toLongLong(&ok);
    if (!ok)
        return ExactAmount::invalid();
    const qint64 f = frac.isEmpty() ? 0 : frac.toLongLong(&ok);
    if (!ok)
        return ExactAmount::invalid();
    const qint64 scale = qint64(pow10(int(frac.size())));
    return fromWide(Wide(w) * scale + f, scale);
}

// "150", "0,2", "1/2", "1 1/2", "2-3" (the upper end).
ExactAmount parseAmount(const QString& text)
{
    const QString t = text.simplified();
    if (t.contains(QLatin1Char('/'))) {
        const QStringList parts = QString(t).replace(QLatin1Char('/'), QLatin1Char(' ')).split(QLatin1Char(' '),
                                                                                                Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts.size() > 3)
            return ExactAmount::invalid();
        const qsizetype n = parts.size();
        const ExactAmount whole = n == 3 ? parseDecimal(parts.at(0)) : ExactAmount(0, 1);
        const ExactAmount top = parseDecimal(parts.at(n - 2));
        bool ok = false;
        const qint64 bottom = parts.at(n - 1).toLongLong(&ok);
        if (!ok || bottom <= 0)
            return ExactAmount::invalid();
        return whole + top / bottom;
    }
    const qsizetype dash = t.indexOf(QRegularExpression(QStringLiteral("[-–—]")));
    if (dash >= 0) {
        const ExactAmount low = parseDecimal(t.left(dash));
        const ExactAmount high = parseDecimal(t.mid(dash + 1));
        return low.compare(high) > 0 ? low : high;
    }
    return parseDecimal(t);
}

QString cleanProduct(QString product)
{
    const QString strip = kSeparators + QStringLiteral("( ");
    while (!product.isEmpty() && strip.contains(product.back()))
        product.chop(1);
    while (!product.isEmpty() && strip.contains(product.front()))
        product.remove(0, 1);
    return product.simplified();
}

// Spellings that differ only in letter case, ё or blanks are one product.
QString productKey(const QString& text)
{
    QString key = text.simplified().toLower();
    key.replace(QChar(0x0451), QChar(0x0435));
    return key;
}

enum class Measure
{
    Mass,
    Volume,
    Pieces
};

} // namespace

CompositionAmount parseCompositionLine(const QString& text, const UnitNames& extra)
{
    CompositionAmount out;
    QString t = text;
    for (QChar& ch : t)
        if (ch.isSpace())
            ch = QLatin1Char(' ');
    t = t.trimmed();
    if (t.isEmpty())
        return out;
    const UnitTable& table = tableFor(extra);
    QRegularExpressionMatch m = table.trailing.match(t);
    if (!m.hasMatch())
        m = table.leading.match(t);
    if (!m.hasMatch())
        return out;
    const QString product = cleanProduct(m.captured(u"product"));
    const ExactAmount amount = parseAmount(m.captured(u"amount"));
    if (product.isEmpty() || !amount.isValid() || amount.numerator() == 0)
        return out;
    out.recognised = true;
    out.product = product;
    out.amount = amount;
    out.unit = table.units.value(spellingKey(m.captured(u"unit")));
    return out;
}

ProductionPlan buildProductionPlan(const QList<AListBlz>& lines, const QList<AListTip>& catalogue,
                                   const UnitNames& units)
{
    ProductionPlan plan;
    QHash<QString, const AListBl*> byName, byLowerName;
    for (const AListTip& tip : catalogue)
        for (const AListBl& bl : tip.Bludi) {
            if (!byName.contains(bl.Naim_Bl))
                byName.insert(bl.Naim_Bl, &bl);
            const QString lower = bl.Naim_Bl.toLower();
            if (!byLowerName.contains(lower))
                byLowerName.insert(lower, &bl);
        }
    const auto dishOf = [&](const QString& name) -> const AListBl* {
        if (const AListBl* bl = byName.value(name))
            return bl;
        return byLowerName.value(name.toLower());
    };

    struct Product
    {
        QString name;
        Measure measure;
        ExactAmount base; // g, ml or pieces
    };
    QList<Product> products;
    QHash<QString, qsizetype> productAt;
    QHash<QString, qsizetype> unmeasuredAt;
    ProductionSection sections[3];
    QHash<QString, qsizetype> dishAt[3];
    qsizetype unknownAt = -1;

    const auto addUnmeasured = [&](const QString& text, const QString& dish) {
        const QString key = productKey(text);
        qsizetype at = unmeasuredAt.value(key, -1);
        if (at < 0) {
            at = plan.unmeasured.size();
            unmeasuredAt.insert(key, at);
            plan.unmeasured.append(UnmeasuredLine{text.trimmed(), {}, false});
        }
        if (!plan.unmeasured[at].dishes.contains(dish))
            plan.unmeasured[at].dishes.append(dish);
    };

    for (const AListBlz& line : lines) {
        if (line.Kol <= 0)
            continue;
        const AListBl* dish = dishOf(line.Naim_Bl);
        const KartList* kart = line.Kart ? line.Kart.get() : dish ? dish->Kart.get() : nullptr;
        // Lines taken over from the history carry section 0, so the catalogue's dish decides.
        const int section = std::clamp(int(dish ? dish->Otvets : line.Otvets), 0, 2);

        ProductionSection& sec = sections[section];
        sec.section = section;
        const QString dishKey = line.Naim_Bl + QChar(0x1f) + QString::number(line.Porciy, 'g', 15);
        qsizetype at = dishAt[section].value(dishKey, -1);
        if (at < 0) {
            at = sec.dishes.size();
            dishAt[section].insert(dishKey, at);
            sec.dishes.append(ProductionDish{line.Naim_Bl, line.Porciy, dish ? dish->Naim_ED : QString(), 0});
        }
        sec.dishes[at].quantity += line.Kol;
        plan.portions += line.Kol;

        if (!kart) {
            if (unknownAt < 0) {
                unknownAt = plan.unmeasured.size();
                plan.unmeasured.append(UnmeasuredLine{QString(), {}, true});
            }
            if (!plan.unmeasured[unknownAt].dishes.contains(line.Naim_Bl))
                plan.unmeasured[unknownAt].dishes.append(line.Naim_Bl);
            continue;
        }
        for (const AListKart& k : *kart) {
            if (k.Prod.trimmed().isEmpty())
                continue;
            const CompositionAmount read = parseCompositionLine(k.Prod, units);
            ExactAmount base = read.amount;
            Measure measure = Measure::Pieces;
            switch (read.unit) {
            case AmountUnit::Kilogram: base = base * 1000; [[fallthrough]];
            case AmountUnit::Gram: measure = Measure::Mass; break;
            case AmountUnit::Litre: base = base * 1000; [[fallthrough]];
            case AmountUnit::Millilitre: measure = Measure::Volume; break;
            case AmountUnit::Piece:
            case AmountUnit::None: break;
            }
            base = base * line.Kol;
            if (!read.recognised || !base.isValid()) {
                addUnmeasured(k.Prod, line.Naim_Bl);
                continue;
            }
            const QString key = productKey(read.product) + QChar(0x1f) + QString::number(int(measure));
            const qsizetype p = productAt.value(key, -1);
            if (p < 0) {
                productAt.insert(key, products.size());
                products.append(Product{read.product, measure, base});
                continue;
            }
            const ExactAmount sum = products[p].base + base;
            if (!sum.isValid()) {
                // Too large to add up exactly: say so rather than print a wrong sum.
                addUnmeasured(k.Prod, line.Naim_Bl);
                continue;
            }
            products[p].base = sum;
        }
    }

    for (ProductionSection& sec : sections)
        if (!sec.dishes.isEmpty())
            plan.sections.append(std::move(sec));

    std::stable_sort(products.begin(), products.end(), [](const Product& a, const Product& b) {
        const int c = productKey(a.name).compare(productKey(b.name));
        return c != 0 ? c < 0 : a.measure < b.measure;
    });
    const ExactAmount thousand(1000, 1);
    for (const Product& p : products) {
        PurchaseLine out{p.name, p.base, AmountUnit::Piece};
        if (p.measure != Measure::Pieces) {
            const bool large = p.base.compare(thousand) > 0;
            out.unit = p.measure == Measure::Mass ? (large ? AmountUnit::Kilogram : AmountUnit::Gram)
                                                  : (large ? AmountUnit::Litre : AmountUnit::Millilitre);
            if (large)
                out.amount = p.base / 1000;
        }
        plan.purchases.append(out);
    }
    return plan;
}

} // namespace pavrel
