/*
 * Turns the ordered dish lines into a production plan. DishFinder matches each line to its
 * catalogue dish by name. PlanBuilder counts the dish in its section and reads each composition
 * text with parseCompositionLine, which looks for an amount and unit first at the end of the text
 * and then at its start, against a per-thread table of unit spellings. Readable amounts are
 * ExactAmount fractions whose arithmetic runs in 128 bits, summed per product name and measure;
 * every other text is gathered with its dishes as an unmeasured line. finish runs once after all
 * lines and moves the sections and sorted purchases into the plan.
 */
#include "requisitions/production.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

namespace pavrel {

namespace {

// Intermediate products are formed in this type. Two 64-bit values multiplied never overflow 128
// bits, so results need checking only when fromWide narrows them back.
__extension__ typedef __int128 Wide;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Euclid's algorithm. Only a is made non-negative; fromWide, its one caller, passes a non-negative
// numerator and a positive denominator.
Wide wideGcd(Wide a, Wide b)
{
    if (a < 0)
        a = -a;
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
    // 128-bit division is slow; amounts of real recipes stay well inside 64 bits.
    if (num <= kMax && den <= kMax)
        return ExactAmount(qint64(num), qint64(den));
    // Reducing can bring an oversized fraction back into range: 10^19/10 does not fit qint64, but
    // it reduces to 10^18/1, which does.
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

// Reduces by the greatest common divisor, so equal values have equal members and the defaulted
// operator== holds. For example, 6/4 becomes 3/2, and 0/5 becomes 0/1 since gcd(0, 5) is 5. Bad
// input leaves 0/0, which isValid rejects.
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

// Adds over the least common multiple of the denominators: 1/6 + 1/4 uses 12 and gives 2/12 + 3/12
// = 5/12. fromWide reduces the result and invalidates it when it does not fit.
ExactAmount ExactAmount::operator+(const ExactAmount& o) const
{
    if (!isValid() || !o.isValid())
        return invalid();
    if (m_den == o.m_den)
        return fromWide(Wide(m_num) + o.m_num, m_den);
    const Wide l = Wide(m_den) / std::gcd(m_den, o.m_den) * o.m_den;
    return fromWide(Wide(m_num) * (l / m_den) + Wide(o.m_num) * (l / o.m_den), l);
}

ExactAmount ExactAmount::operator*(qint64 factor) const
{
    if (!isValid() || factor < 0)
        return invalid();
    return fromWide(Wide(m_num) * factor, m_den);
}

// Divides by growing the denominator, so 3/2 divided by 4 gives 3/8. A divisor of zero or less
// invalidates.
ExactAmount ExactAmount::operator/(qint64 divisor) const
{
    if (!isValid() || divisor <= 0)
        return invalid();
    return fromWide(m_num, Wide(m_den) * divisor);
}

// Cross-multiplies in 128 bits without reducing: 1/3 against 2/5 compares 5 with 6 and gives -1.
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
    // The range 0..9 keeps the scale below 2^30, so numerator times scale times 2 stays inside 128
    // bits.
    decimals = std::clamp(decimals, 0, 9);
    const Wide scale = pow10(decimals);
    // Half up: (2·n·scale + d) / (2·d).
    const Wide scaled = (Wide(m_num) * scale * 2 + m_den) / (Wide(m_den) * 2);
    // Example at 2 decimals: 5/8 gives (500·2 + 8) / 16 = 63, so whole 0 and fraction 63, printed
    // "0,63". At 3 decimals, 1/3 gives 333.
    const Wide whole = scaled / scale;
    Wide frac = scaled % scale;
    QString text = QString::number(qint64(whole));
    if (frac == 0 || decimals == 0)
        return text;
    // Zeros in front of the fraction are restored: 1/20 at 2 decimals has fraction 5, written
    // "05", giving "0,05".
    QString digits = QString::number(qint64(frac)).rightJustified(decimals, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return text + separator + digits;
}

QString UnitNames::of(AmountUnit unit) const
{
    switch (unit) {
    case AmountUnit::Gram:
        return gram;
    case AmountUnit::Kilogram:
        return kilogram;
    case AmountUnit::Millilitre:
        return millilitre;
    case AmountUnit::Litre:
        return litre;
    case AmountUnit::Piece:
        return piece;
    case AmountUnit::None:
        break;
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
    {u"г", AmountUnit::Gram},
    {u"гр", AmountUnit::Gram},
    {u"грамм", AmountUnit::Gram},
    {u"грамма", AmountUnit::Gram},
    {u"граммов", AmountUnit::Gram},
    {u"g", AmountUnit::Gram},
    {u"gr", AmountUnit::Gram},
    {u"gram", AmountUnit::Gram},
    {u"grams", AmountUnit::Gram},
    {u"gramme", AmountUnit::Gram},
    {u"grammes", AmountUnit::Gram},
    {u"кг", AmountUnit::Kilogram},
    {u"килограмм", AmountUnit::Kilogram},
    {u"килограмма", AmountUnit::Kilogram},
    {u"килограммов", AmountUnit::Kilogram},
    {u"kg", AmountUnit::Kilogram},
    {u"kgs", AmountUnit::Kilogram},
    {u"kilo", AmountUnit::Kilogram},
    {u"kilos", AmountUnit::Kilogram},
    {u"kilogram", AmountUnit::Kilogram},
    {u"kilograms", AmountUnit::Kilogram},
    {u"kilogramme", AmountUnit::Kilogram},
    {u"kilogrammes", AmountUnit::Kilogram},
    {u"мл", AmountUnit::Millilitre},
    {u"миллилитр", AmountUnit::Millilitre},
    {u"миллилитра", AmountUnit::Millilitre},
    {u"миллилитров", AmountUnit::Millilitre},
    {u"ml", AmountUnit::Millilitre},
    {u"millilitre", AmountUnit::Millilitre},
    {u"millilitres", AmountUnit::Millilitre},
    {u"milliliter", AmountUnit::Millilitre},
    {u"milliliters", AmountUnit::Millilitre},
    {u"л", AmountUnit::Litre},
    {u"литр", AmountUnit::Litre},
    {u"литра", AmountUnit::Litre},
    {u"литров", AmountUnit::Litre},
    {u"l", AmountUnit::Litre},
    {u"lt", AmountUnit::Litre},
    {u"ltr", AmountUnit::Litre},
    {u"litre", AmountUnit::Litre},
    {u"litres", AmountUnit::Litre},
    {u"liter", AmountUnit::Litre},
    {u"liters", AmountUnit::Litre},
    {u"шт", AmountUnit::Piece},
    {u"штука", AmountUnit::Piece},
    {u"штуки", AmountUnit::Piece},
    {u"штук", AmountUnit::Piece},
    {u"pcs", AmountUnit::Piece},
    {u"pc", AmountUnit::Piece},
    {u"pce", AmountUnit::Piece},
    {u"piece", AmountUnit::Piece},
    {u"pieces", AmountUnit::Piece},
};

// Three alternatives, tried in order: a whole number with a fraction ("1 1/2"), a fraction
// ("1/2"), or a decimal with a point or comma and an optional dash range ("0,5", "2 - 3").
const QString kAmount =
    QStringLiteral(R"(\d+\s+\d+\s*/\s*\d+|\d+\s*/\s*\d+|\d+(?:[.,]\d+)?(?:\s*[-–—]\s*\d+(?:[.,]\d+)?)?)");
const QString kSeparators = QStringLiteral(":,;-–—");

// Lower-cased and trimmed, with trailing points dropped: " Кг.. " gives "кг".
QString spellingKey(QString s)
{
    s = s.trimmed().toLower();
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

struct UnitTable
{
    QHash<QString, AmountUnit> units; // lower-case spelling without a point
};

UnitTable makeTable(const UnitNames& extra)
{
    UnitTable t;
    for (const Spelling& s : kSpellings)
        t.units.insert(QString::fromUtf16(s.text), s.unit);
    for (AmountUnit u :
         {AmountUnit::Gram, AmountUnit::Kilogram, AmountUnit::Millilitre, AmountUnit::Litre, AmountUnit::Piece}) {
        const QString key = spellingKey(extra.of(u));
        // Only a plain word counts, and a language's own abbreviation never takes over a spelling
        // that means another unit.
        if (!key.isEmpty() && std::all_of(key.cbegin(), key.cend(), [](QChar ch) { return ch.isLetter(); }) &&
            !t.units.contains(key))
            t.units.insert(key, u);
    }
    return t;
}

// The returned reference lasts only until the next call on the same thread with different names,
// which replaces the cached table.
const UnitTable& tableFor(const UnitNames& extra)
{
    // Almost every call asks for the language in use, so the last table is kept.
    struct Cached
    {
        UnitNames names;
        UnitTable table;
    };
    // There is one cache per thread, so parses on different threads never replace each other's
    // table.
    static thread_local std::unique_ptr<Cached> last;
    const auto same = [&](const UnitNames& a) {
        return a.gram == extra.gram && a.kilogram == extra.kilogram && a.millilitre == extra.millilitre &&
               a.litre == extra.litre && a.piece == extra.piece;
    };
    if (!last || !same(last->names))
        last = std::make_unique<Cached>(Cached{extra, makeTable(extra)});
    return last->table;
}

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}
bool isDash(QChar ch)
{
    return ch == u'-' || ch == u'\u2013' || ch == u'\u2014';
}
// Characters an amount is written with: "150", "0,2", "1 1/2", "2 - 3".
bool isAmountChar(QChar ch)
{
    return isDigit(ch) || ch == u'.' || ch == u',' || ch == u'/' || ch == u' ' || isDash(ch);
}
// The whole text must be one amount, not merely contain one.
bool isAmount(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^(?:%1)$").arg(kAmount));
    return whole.match(text).hasMatch();
}

ExactAmount parseDecimal(const QString& text)
{
    const QString t = text.trimmed();
    // The first point, else the first comma, separates the fraction. "0,25" gives whole 0,
    // fraction 25 and scale 100, so 25/100 reduces to 1/4.
    qsizetype sep = t.indexOf(QLatin1Char('.'));
    if (sep < 0)
        sep = t.indexOf(QLatin1Char(','));
    const QString whole = sep < 0 ? t : t.left(sep);
    const QString frac = sep < 0 ? QString() : t.mid(sep + 1);
    // Long digit runs are refused before conversion; a value that still overflows is caught by
    // fromWide.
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
    // simplified collapses blanks, so "1  1 / 2" splits like "1 1/2".
    const QString t = text.simplified();
    if (t.contains(QLatin1Char('/'))) {
        // Example: "1 1/2" becomes the parts 1, 1, 2, giving 1 + 1/2 = 3/2. "1/2" has two parts
        // and a whole of 0.
        const QStringList parts =
            QString(t).replace(QLatin1Char('/'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts.size() > 3)
            return ExactAmount::invalid();
        const qsizetype n = parts.size();
        const ExactAmount whole = n == 3 ? parseDecimal(parts.at(0)) : ExactAmount(0, 1);
        const ExactAmount top = parseDecimal(parts.at(n - 2));
        bool ok = false;
        // The denominator must be a positive whole number; a decimal bottom such as "1/2,5" is
        // refused.
        const qint64 bottom = parts.at(n - 1).toLongLong(&ok);
        if (!ok || bottom <= 0)
            return ExactAmount::invalid();
        return whole + top / bottom;
    }
    const qsizetype dash = std::find_if(t.cbegin(), t.cend(), isDash) - t.cbegin();
    if (dash < t.size()) {
        const ExactAmount low = parseDecimal(t.left(dash));
        const ExactAmount high = parseDecimal(t.mid(dash + 1));
        // The larger end wins whichever comes first, so "3-2" also gives 3.
        return low.compare(high) > 0 ? low : high;
    }
    return parseDecimal(t);
}

// Example: "Мука: " gives "Мука" and "Масло (" gives "Масло"; blanks inside are collapsed.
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

// Kilograms and grams share Mass, and litres and millilitres share Volume. One product written in
// g and in kg therefore sums together, while the same product in ml is a separate purchase.
enum class Measure { Mass, Volume, Pieces };

} // namespace

namespace {

// The amount t[from, to) of `product` in `unit`; false when the product is empty or the amount
// is none or zero.
bool takeAmount(const QString& t, qsizetype from, qsizetype to, AmountUnit unit, const QString& product,
                CompositionAmount& out)
{
    const ExactAmount amount = parseAmount(t.mid(from, to - from));
    // A zero amount such as "0 г" is refused like a missing one.
    if (product.isEmpty() || !amount.isValid() || amount.numerator() == 0)
        return false;
    out = CompositionAmount{true, product, amount, unit};
    return true;
}

// Amount and unit at the end: "Картофель 150 г", "Масло (50 g)", "Лимон 1 1/2 шт.".
bool amountAtEnd(const QString& t, const UnitTable& table, CompositionAmount& out)
{
    // Trace of "Масло (50 g)": end steps back over ")", the letters give "g", and the amount
    // characters give "50" (the "(" stops them). The product "Масло (" is then cleaned to "Масло".
    qsizetype end = t.size();
    while (end > 0 && (t[end - 1] == u')' || t[end - 1] == u' '))
        --end;
    if (end > 0 && t[end - 1] == u'.')
        --end;
    qsizetype word = end;
    while (word > 0 && t[word - 1].isLetter())
        --word;
    const auto unit = table.units.constFind(t.mid(word, end - word).toLower());
    if (word == end || unit == table.units.constEnd())
        return false;
    qsizetype amountEnd = word;
    while (amountEnd > 0 && t[amountEnd - 1] == u' ')
        --amountEnd;
    qsizetype first = amountEnd;
    // Blanks count as amount characters, so this may reach back past several numbers; the loop
    // below picks the start.
    while (first > 0 && isAmountChar(t[first - 1]))
        --first;
    // The longest amount that starts a number: "Витамин B12 5 г" is 5 g of "Витамин B12".
    for (qsizetype from = first; from < amountEnd; ++from) {
        if (!isDigit(t[from]) || (from > 0 && (isDigit(t[from - 1]) || t[from - 1].isLetter())))
            continue;
        // A digit right after a point or comma that follows a digit is inside a decimal, so "0,5"
        // is never read from its "5".
        if (from > 1 && (t[from - 1] == u'.' || t[from - 1] == u',') && isDigit(t[from - 2]))
            continue;
        if (!isAmount(t.mid(from, amountEnd - from)))
            continue;
        // The first start that passes decides: if takeAmount then refuses, no shorter amount is
        // tried.
        return takeAmount(t, from, amountEnd, *unit, cleanProduct(t.left(from)), out);
    }
    return false;
}

// Amount and unit first: "200 мл сливок", "2 шт. яйца".
void amountFirst(const QString& t, const UnitTable& table, CompositionAmount& out)
{
    const qsizetype n = t.size();
    // An opening bracket before the amount is skipped, as in "(200 мл) сливок".
    const qsizetype from = t.startsWith(u'(') ? 1 : 0;
    qsizetype last = from;
    while (last < n && isAmountChar(t[last]))
        ++last;
    // The longest amount is tried first. Trace of "200 мл сливок": the scan stops at "м" with "200
    // " taken, and the blank is no digit, so "200" is read. The unit "мл" follows, and "сливок" is
    // the product.
    for (qsizetype to = last; to > from; --to) {
        if (!isDigit(t[to - 1]) || (to < n && isDigit(t[to])) || !isAmount(t.mid(from, to - from)))
            continue;
        qsizetype at = to;
        while (at < n && t[at] == u' ')
            ++at;
        const qsizetype wordStart = at;
        while (at < n && t[at].isLetter())
            ++at;
        const auto unit = table.units.constFind(t.mid(wordStart, at - wordStart).toLower());
        // The longest valid amount must be followed by a known unit; otherwise the line stays
        // unrecognised and no shorter amount is tried.
        if (at == wordStart || unit == table.units.constEnd())
            return;
        if (at < n && t[at] == u'.')
            ++at;
        if (at < n && t[at] == u')')
            ++at;
        // The unit must end there: "2 шторы" is no amount of pieces.
        if (at < n && t[at] != u' ' && !kSeparators.contains(t[at]))
            return;
        // When takeAmount refuses, out keeps its defaults, so the line stays unrecognised.
        takeAmount(t, from, to, *unit, cleanProduct(t.mid(at)), out);
        return;
    }
}

} // namespace

CompositionAmount parseCompositionLine(const QString& text, const UnitNames& extra)
{
    CompositionAmount out;
    QString t = text;
    // Tabs, no-break spaces and other white space become plain blanks, since the scanners test
    // only for u' '.
    for (QChar& ch : t)
        if (ch.isSpace())
            ch = QLatin1Char(' ');
    t = t.trimmed();
    // Most lines without an amount have no digit at all.
    if (std::none_of(t.cbegin(), t.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        return out;
    const UnitTable& table = tableFor(extra);
    // An amount at the end is tried first, so "2 шт яйца 60 г" reads as 60 g of "2 шт яйца".
    if (!amountAtEnd(t, table, out))
        amountFirst(t, table, out);
    return out;
}

namespace {

// The catalogue's dishes of the ordered lines, by name; a name typed in other letters once is found
// without regard to letter case.
class DishFinder
{
public:
    // Matches each distinct ordered name exactly, and the first catalogue dish of a name wins.
    // Only when some name stays unmatched is the catalogue walked again without regard to case.
    // The stored pointers point into catalogue, which must outlive the finder.
    DishFinder(const QList<AListBlz>& lines, const QList<AListTip>& catalogue)
    {
        // Only the ordered dishes are looked up: the catalogue may hold thousands.
        for (const AListBlz& line : lines)
            m_byName.insert(line.Naim_Bl, nullptr);
        qsizetype unmatched = m_byName.size();
        for (const AListTip& tip : catalogue)
            for (const AListBl& bl : tip.Bludi)
                if (auto it = m_byName.find(bl.Naim_Bl); it != m_byName.end() && !*it) {
                    *it = &bl;
                    --unmatched;
                }
        if (unmatched > 0)
            findIgnoringCase(catalogue);
    }

    // The exact match comes first, then the lower-cased one; nullptr when neither found a dish.
    const AListBl* find(const QString& name) const
    {
        if (const AListBl* bl = m_byName.value(name))
            return bl;
        return m_byLowerName.value(name.toLower());
    }

private:
    // Only the names still unmatched are entered lower-cased, and again the first catalogue dish
    // wins.
    void findIgnoringCase(const QList<AListTip>& catalogue)
    {
        for (auto it = m_byName.cbegin(); it != m_byName.cend(); ++it)
            if (!*it)
                m_byLowerName.insert(it.key().toLower(), nullptr);
        for (const AListTip& tip : catalogue)
            for (const AListBl& bl : tip.Bludi)
                if (auto it = m_byLowerName.find(bl.Naim_Bl.toLower()); it != m_byLowerName.end() && !*it)
                    *it = &bl;
    }

    QHash<QString, const AListBl*> m_byName;
    QHash<QString, const AListBl*> m_byLowerName;
};

// A product summed apart from the others: its productKey and how it is measured.
struct ProductKey
{
    QString name;
    Measure measure = Measure::Pieces;

    bool operator==(const ProductKey&) const = default;
};

size_t qHash(const ProductKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, int(key.measure));
}

// A dish counted apart from the others: its name and its portion as printed to 15 digits, so
// portions that differ only past that are one dish.
struct DishKey
{
    QString name;
    QString portion;

    // Example: 0.1 + 0.2 and 0.3 differ past 15 digits and both print "0.3", so they count as one
    // dish.
    DishKey(const QString& dishName, double portionSize)
        : name(dishName), portion(QString::number(portionSize, 'g', 15))
    {
    }
    bool operator==(const DishKey&) const = default;
};

size_t qHash(const DishKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.portion);
}

// A composition text read once: its product's key and its amount in g, ml or pieces.
struct Reading
{
    bool recognised = false;
    ProductKey key;
    QString product;
    ExactAmount base;
};

// Kilograms and litres are scaled to grams and millilitres: "Мука 0,5 кг" gives 1/2 · 1000 = 500 g
// of Mass.
Reading readComposition(const QString& text, const UnitNames& units)
{
    const CompositionAmount read = parseCompositionLine(text, units);
    Reading r;
    r.recognised = read.recognised;
    r.product = read.product;
    r.base = read.amount;
    switch (read.unit) {
    case AmountUnit::Kilogram:
        r.base = r.base * 1000;
        [[fallthrough]];
    case AmountUnit::Gram:
        r.key.measure = Measure::Mass;
        break;
    case AmountUnit::Litre:
        r.base = r.base * 1000;
        [[fallthrough]];
    case AmountUnit::Millilitre:
        r.key.measure = Measure::Volume;
        break;
    case AmountUnit::Piece:
    case AmountUnit::None:
        break;
    }
    r.key.name = productKey(read.product);
    return r;
}

// Otvets: kitchen, bar and waiter.
constexpr int kSectionCount = 3;

// One responsible section while the lines are summed: its dishes and where each one stands.
struct SectionTally
{
    ProductionSection section;
    QHash<DishKey, qsizetype> dishAt;
};

// Sums the ordered lines one by one into a plan.
class PlanBuilder
{
public:
    // Keeps a reference to units, which must outlive the builder.
    explicit PlanBuilder(const UnitNames& units) : m_units(units) {}

    void addLine(const AListBlz& line, const AListBl* dish)
    {
        countDish(line, dish);
        // The line's own composition comes first, then the catalogue dish's. With neither, the
        // dish is listed as unknown, though it was already counted above.
        const KartList* kart = line.Kart ? line.Kart.get() : dish ? dish->Kart.get() : nullptr;
        if (!kart) {
            addUnknownDish(line.Naim_Bl);
            return;
        }
        for (const AListKart& k : *kart)
            if (!k.Prod.trimmed().isEmpty())
                addComposition(k.Prod, line);
    }

    ProductionPlan finish()
    {
        // The tallies are visited in section order, so the kitchen comes first. Moving them out
        // leaves the builder spent, so finish runs once.
        for (SectionTally& tally : m_sections)
            if (!tally.section.dishes.isEmpty())
                m_plan.sections.append(std::move(tally.section));
        addPurchases();
        return std::move(m_plan);
    }

private:
    struct Product
    {
        ProductKey key;
        QString name;
        ExactAmount base; // g, ml or pieces
    };

    void countDish(const AListBlz& line, const AListBl* dish)
    {
        // Lines taken over from the history carry section 0, so the catalogue's dish decides.
        const int section = std::clamp(int(dish ? dish->Otvets : line.Otvets), 0, kSectionCount - 1);
        SectionTally& tally = m_sections[section];
        ProductionSection& sec = tally.section;
        sec.section = section;
        const DishKey dishKey(line.Naim_Bl, line.Porciy);
        // Lines of the same dish and portion sum into one entry, which keeps the place of its
        // first line.
        qsizetype at = tally.dishAt.value(dishKey, -1);
        if (at < 0) {
            at = sec.dishes.size();
            tally.dishAt.insert(dishKey, at);
            sec.dishes.append(ProductionDish{line.Naim_Bl, line.Porciy, dish ? dish->Naim_ED : QString(), 0});
        }
        sec.dishes[at].quantity += line.Kol;
        m_plan.portions += line.Kol;
    }

    void addUnknownDish(const QString& dish)
    {
        // One shared entry, with an empty text and unknownDish set, holds every dish without a
        // composition, each name once.
        if (m_unknownAt < 0) {
            m_unknownAt = m_plan.unmeasured.size();
            m_plan.unmeasured.append(UnmeasuredLine{QString(), {}, true});
        }
        if (!m_plan.unmeasured[m_unknownAt].dishes.contains(dish))
            m_plan.unmeasured[m_unknownAt].dishes.append(dish);
    }

    void addComposition(const QString& text, const AListBlz& line)
    {
        // A dish ordered in many requisitions brings the same texts again and again.
        auto cached = m_readings.constFind(text);
        if (cached == m_readings.constEnd())
            cached = m_readings.insert(text, readComposition(text, m_units));
        const Reading& read = *cached;
        // The amount of the text is multiplied by the line's quantity: a line of 20 with
        // "Картофель 150 г" adds 3000 g.
        const ExactAmount base = read.base * line.Kol;
        if (!read.recognised || !base.isValid()) {
            addUnmeasured(text, line.Naim_Bl);
            return;
        }
        const qsizetype p = m_productAt.value(read.key, -1);
        if (p < 0) {
            m_productAt.insert(read.key, m_products.size());
            m_products.append(Product{read.key, read.product, base});
            return;
        }
        const ExactAmount sum = m_products[p].base + base;
        if (!sum.isValid()) {
            // Too large to add up exactly: say so rather than print a wrong sum.
            addUnmeasured(text, line.Naim_Bl);
            return;
        }
        m_products[p].base = sum;
    }

    void addUnmeasured(const QString& text, const QString& dish)
    {
        // Texts that differ only in case, ё or blanks share one entry, which keeps the first
        // wording; the unknown-dish entry is never among them.
        const QString key = productKey(text);
        qsizetype at = m_unmeasuredAt.value(key, -1);
        if (at < 0) {
            at = m_plan.unmeasured.size();
            m_unmeasuredAt.insert(key, at);
            m_plan.unmeasured.append(UnmeasuredLine{text.trimmed(), {}, false});
        }
        if (!m_plan.unmeasured[at].dishes.contains(dish))
            m_plan.unmeasured[at].dishes.append(dish);
    }

    void addPurchases()
    {
        // Ordered by product key, then Mass before Volume before Pieces; the keys are compared by
        // code point.
        std::stable_sort(m_products.begin(), m_products.end(), [](const Product& a, const Product& b) {
            const int c = a.key.name.compare(b.key.name);
            return c != 0 ? c < 0 : a.key.measure < b.key.measure;
        });
        const ExactAmount thousand(1000, 1);
        for (const Product& p : m_products) {
            PurchaseLine out{p.name, p.base, AmountUnit::Piece};
            if (p.key.measure != Measure::Pieces) {
                // Only amounts strictly above 1000 turn into the larger unit: 1000 g stays grams,
                // and 1500 g becomes 3/2 kg.
                const bool large = p.base.compare(thousand) > 0;
                out.unit = p.key.measure == Measure::Mass ? (large ? AmountUnit::Kilogram : AmountUnit::Gram)
                                                          : (large ? AmountUnit::Litre : AmountUnit::Millilitre);
                if (large)
                    out.amount = p.base / 1000;
            }
            m_plan.purchases.append(out);
        }
    }

    const UnitNames& m_units;
    ProductionPlan m_plan;
    QList<Product> m_products;
    QHash<ProductKey, qsizetype> m_productAt;
    QHash<QString, qsizetype> m_unmeasuredAt;
    std::array<SectionTally, kSectionCount> m_sections;
    // The index of the shared unknown-dish entry in m_plan.unmeasured, -1 until the first dish
    // without a composition.
    qsizetype m_unknownAt = -1;
    QHash<QString, Reading> m_readings;
};

} // namespace

// The finder is built from every line, while only lines with a quantity above 0 reach the builder.
// The catalogue outlives both, so the dish pointers stay valid.
ProductionPlan buildProductionPlan(const QList<AListBlz>& lines, const QList<AListTip>& catalogue,
                                   const UnitNames& units)
{
    const DishFinder dishes(lines, catalogue);
    PlanBuilder builder(units);
    for (const AListBlz& line : lines)
        if (line.Kol > 0)
            builder.addLine(line, dishes.find(line.Naim_Bl));
    return builder.finish();
}

} // namespace pavrel
