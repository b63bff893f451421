/*
 * Converts the dish catalogue to and from a flat sheet with eight columns, one row per dish.
 * Export takes catalogueRows, turns each value into text through exchangeNumberText,
 * exchangeSectionText and joinComposition, and writes the result through csvBytes and QSaveFile.
 * Import reads the file with readExchangeSheet. ImportPlanner then compares each row with the
 * current AppData and builds an ExchangePlan of added, changed and unchanged dishes, bad rows and
 * new units, without touching the data. applyCatalogueImport replays that plan by the type and
 * dish indexes it recorded, so it has to run against the catalogue the plan was made from.
 */
#include "catalogue/catalogueexchange.h"

#include "catalogue/photos.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/regularfile.h"
#include "common/textsource.h"
#include "common/uiport.h"
#include "lang/languages.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace pavrel {

namespace {

// The captions the catalogue already shows for these values.
constexpr int kTitleLines[ExchangeColumnCount] = {128, 44, 141, 399, 46, 142, 608, 447};
// Index into each built-in language table where the three section names start; allSectionNames
// takes the three lines from here on.
constexpr int kFirstSectionLine = 41;

// Notices shared with the type import.
constexpr int kTextCannotRead = 1470; // "Не удалось прочитать книгу"
constexpr int kTextDamaged = 1471; // "Файл повреждён или не является книгой Excel или OpenDocument."
constexpr int kTextTooManyRows = 1472; // "В листе слишком много строк или ячеек."
constexpr int kTextTooLong = 1473;     // "В ячейке слишком длинный текст."
constexpr int kTextTooLarge = 1474;    // "Книга слишком велика."

// splitComposition drops exactly one blank after each ';' to undo this separator.
const QString kSeparator = QStringLiteral("; ");

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Section names of every built-in language, so a sheet made in another language reads too.
const QList<QStringList>& allSectionNames()
{
    // A function-local static, built once on the first call; a language whose table is too short
    // to hold all three names adds no entry.
    static const QList<QStringList> names = [] {
        QList<QStringList> out;
        for (const LanguageInfo* info : comboLanguages()) {
            const QStringList table = builtInTable(info->index);
            // The three names sit at indexes 41 to 43, so the table needs more than 43 entries.
            if (table.size() > kFirstSectionLine + 2)
                out.append(table.mid(kFirstSectionLine, 3));
        }
        return out;
    }();
    return names;
}

// Empty text means section 0. A decimal integer must lie in 0..2, and "3" fails at once rather
// than falling through to the name search. Any other text is matched case-insensitively against
// section names, first in the active language and then in every built-in language; its position in
// that list is the section.
std::optional<quint8> parseSection(const QString& text, const TextSource& texts)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return quint8(0);
    bool ok = false;
    // Base-10 integers only: "1.0" is not ok here, so it goes to the name search and fails unless
    // some name equals it.
    const int number = t.toInt(&ok, 10);
    if (ok)
        return number >= 0 && number <= 2 ? std::optional<quint8>(quint8(number)) : std::nullopt;
    auto find = [&t](const QStringList& names) -> std::optional<quint8> {
        for (int i = 0; i < names.size() && i < 3; ++i) {
            if (names.at(i).trimmed().compare(t, Qt::CaseInsensitive) == 0)
                return quint8(i);
        }
        return std::nullopt;
    };
    if (auto found = find(texts.derived().SectionNames))
        return found;
    for (const QStringList& names : allSectionNames()) {
        if (auto found = find(names))
            return found;
    }
    return std::nullopt;
}

// Stored values above 2 are shown, exported and compared as section 0; for example, Otvets 5
// counts as 0.
quint8 shownSection(quint8 section)
{
    return section > 2 ? 0 : section;
}

// Gives only the file name when resolving that bare name reaches the same absolute path as the
// stored value; otherwise it keeps the stored text. So "sub/a.jpg" stays as it is when "a.jpg"
// alone resolves to a different file.
QString photoOf(const AppData& data, const QString& foto)
{
    if (foto.isEmpty())
        return foto;
    const QFileInfo resolved(resolvePhoto(data, foto));
    const QFileInfo bare(resolvePhoto(data, resolved.fileName()));
    return resolved.absoluteFilePath() == bare.absoluteFilePath() ? resolved.fileName() : foto;
}

// Compares resolved absolute paths, so a bare name and the full path of the same file count as
// equal; an empty value equals only another empty one.
bool samePhoto(const AppData& data, const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return QFileInfo(resolvePhoto(data, a)).absoluteFilePath() == QFileInfo(resolvePhoto(data, b)).absoluteFilePath();
}

QStringList kartTexts(const KartList& kart)
{
    QStringList out;
    for (const AListKart& line : kart)
        out.append(line.Prod);
    return out;
}

// Sheet columns are counted from 1, while ExchangeColumn counts from 0.
QString cellText(const WorkbookSheet& sheet, int row, int column, const UserLocale& locale)
{
    return workbookCellText(sheet.cell(row, column + 1), locale);
}

// A number cell as it is; a text cell read as a number.
std::optional<double> cellNumber(const WorkbookSheet& sheet, int row, int column)
{
    // A NaN or infinite number cell is refused; a text cell goes through the same parser used for
    // typed numbers.
    const WorkbookCell& cell = sheet.cell(row, column + 1);
    if (cell.kind == WorkbookCell::Kind::Number)
        return std::isfinite(cell.value) ? std::optional<double>(cell.value) : std::nullopt;
    if (cell.kind == WorkbookCell::Kind::Text)
        return parseExchangeNumber(cell.text);
    return std::nullopt;
}

// CannotOpen and any error not listed here get the damaged-file notice; chooseCatalogueImport does
// not call this for CannotOpen.
QString failureText(const TextSource& texts, WorkbookError error)
{
    switch (error) {
    case WorkbookError::TooManyCells:
        return texts.UiText(kTextTooManyRows);
    case WorkbookError::TextTooLong:
        return texts.UiText(kTextTooLong);
    case WorkbookError::TooLarge:
        return texts.UiText(kTextTooLarge);
    default:
        return texts.UiText(kTextDamaged);
    }
}

} // namespace

QStringList exchangeTitles(const TextSource& texts)
{
    QStringList out;
    for (int line : kTitleLines)
        out.append(texts.UiText(line).trimmed());
    return out;
}

QList<ExchangeRow> catalogueRows(const AppData& data)
{
    QList<ExchangeRow> rows;
    for (const AListTip& tip : data.catalogue.tipList()) {
        for (const AListBl& dish : tip.Bludi) {
            ExchangeRow row;
            row.type = tip.Naim_Tip;
            row.name = dish.Naim_Bl;
            row.portion = dish.Porciy;
            row.unit = dish.Naim_ED;
            row.price = dish.Cena;
            row.section = shownSection(dish.Otvets);
            // A dish without a Kart exports an empty composition.
            if (dish.Kart)
                row.composition = kartTexts(*dish.Kart);
            row.photo = photoOf(data, dish.Foto);
            rows.append(row);
        }
    }
    return rows;
}

QString exchangeNumberText(double value, QChar decimalSeparator)
{
    // Zero, negative zero included, is written as "0". Otherwise the 'f' format gives the shortest
    // digits that round-trip, with no exponent: 0.1 with ',' gives "0,1".
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace(u'.', decimalSeparator);
    return text;
}

std::optional<double> parseExchangeNumber(const QString& text)
{
    // Plain spaces, no-break spaces and narrow no-break spaces are treated as group separators and
    // removed, so "1 234,5" reads as 1234.5.
    QString t = text.trimmed();
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    // With both marks present, a group mark cannot be told from a decimal mark, so "1,234.5" is
    // refused.
    if (t.contains(u',') && t.contains(u'.'))
        return std::nullopt;
    t.replace(u',', u'.');
    // Accepts "1.", ".5" and "2e3", and refuses ".", "1e" and "1.2.3" before any conversion is
    // tried.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Parsed in the C locale because the comma has already become a point; an overflow such as
    // "1e999" fails the ok or finiteness test.
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString exchangeSectionText(quint8 section, const TextSource& texts)
{
    // value() gives an empty text when the active language has fewer section names than the index.
    return texts.derived().SectionNames.value(shownSection(section)).trimmed();
}

QString joinComposition(const QStringList& lines)
{
    // A line holding the separator itself would come back as two: such a composition is given
    // one line per line of the cell instead (the lines are typed in a one-line field).
    const bool semicolon = std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u';'); });
    // For example, ["salt", "pepper"] gives "salt; pepper", and ["a;b", "c"] gives "a;b" and "c"
    // on two lines.
    return lines.join(semicolon ? QStringLiteral("\n") : kSeparator);
}

QStringList splitComposition(const QString& text)
{
    QStringList out;
    // Line endings are normalised to "\n" before splitting; the lines keep their blanks, and blank
    // lines are dropped.
    if (text.contains(u'\n') || text.contains(u'\r')) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(u'\r', u'\n');
        for (const QString& line : lines.split(u'\n')) {
            if (!isBlank(line))
                out.append(line);
        }
        return out;
    }
    const QStringList parts = text.split(u';');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts.at(i);
        // Only the single blank after each ';' goes, so "a;  b" gives "a" and " b", which is
        // exactly what joinComposition(["a", " b"]) produced.
        if (i > 0 && part.startsWith(u' '))
            part.remove(0, 1);
        if (!isBlank(part))
            out.append(part);
    }
    return out;
}

QByteArray catalogueCsv(const AppData& data, const TextSource& texts, const UserLocale& locale)
{
    // The title row comes first; numbers use the user's decimal separator, which
    // parseExchangeNumber accepts back whether it is a point or a comma.
    QList<QStringList> rows{exchangeTitles(texts)};
    for (const ExchangeRow& r : catalogueRows(data)) {
        rows.append({r.type, r.name, exchangeNumberText(r.portion, locale.decimalSeparator), r.unit,
                     exchangeNumberText(r.price, locale.decimalSeparator), exchangeSectionText(r.section, texts),
                     joinComposition(r.composition), r.photo});
    }
    return csvBytes(rows);
}

QString writeCatalogueCsv(const QString& path, const AppData& data, const TextSource& texts, const UserLocale& locale)
{
    const QByteArray bytes = catalogueCsv(data, texts, locale);
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failure
    // leaves any earlier file untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    // The error text is taken before cancelWriting, so the reason for the short write is what gets
    // returned.
    if (out.write(bytes) != bytes.size()) {
        QString why = out.errorString();
        out.cancelWriting();
        return why;
    }
    // An empty string means success; every failure returns the device's error text.
    if (!out.commit())
        return out.errorString();
    return {};
}

WorkbookReadResult readExchangeSheet(const QString& path, const WorkbookLimits& limits)
{
    // The extension is compared case-insensitively; only .csv and .txt skip the workbook reader.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("txt"))
        return readWorkbookSheet(path, ExchangeColumnCount, limits);
    WorkbookReadResult result;
    if (!isRegularFile(path)) {
        result.error = WorkbookError::CannotOpen;
        return result;
    }
    // The size check comes first so an oversized file is reported as TooLarge, while a failed read
    // further down reports CannotOpen.
    if (QFileInfo(path).size() > limits.maxFileBytes) {
        result.error = WorkbookError::TooLarge;
        result.detail = QStringLiteral("file too large");
        return result;
    }
    const std::optional<QByteArray> bytes = readRegularFile(path, limits.maxFileBytes);
    if (!bytes) {
        result.error = WorkbookError::CannotOpen;
        return result;
    }
    return parseCsv(*bytes, ExchangeColumnCount, limits);
}

// ---- the plan ---------------------------------------------------------------------------------

namespace {

// Reads the sheet row by row into a plan.
class ImportPlanner
{
public:
    // Holds references to the data, sheet, texts and locale for its whole life, and fills m_plan
    // as plan() walks the rows. The unit set starts with every catalogue unit, cleaned with
    // CleanText, so noteUnit reports only units the catalogue lacks.
    ImportPlanner(const AppData& data, const WorkbookSheet& sheet, const TextSource& texts, const UserLocale& locale)
        : m_data(data), m_sheet(sheet), m_texts(texts), m_locale(locale)
    {
        for (const AListEdIzm& unit : data.catalogue.edIzmList())
            m_unitsSeen.insert(CleanText(unit.Naim_ED));
    }

    ExchangePlan plan()
    {
        // Row 1 counts as data only when its portion cell reads as a number; otherwise it is taken
        // as the title row and reading starts at row 2.
        int first = 1;
        if (!cellNumber(m_sheet, 1, ExPortion))
            first = 2;
        for (int row = first; row <= m_sheet.rowCount(); ++row)
            planRow(row);
        // The plan is moved out, so plan() gives its result only once per planner.
        return std::move(m_plan);
    }

private:
    // Stops at the first cell that is not blank.
    bool isBlankRow(int row) const
    {
        bool blank = true;
        for (int c = 0; c < ExchangeColumnCount && blank; ++c)
            blank = isBlank(cellText(m_sheet, row, c, m_locale));
        return blank;
    }

    // column is -1 and firstRow is set only for a Repeats row.
    void bad(int row, ExchangeBadRow::Reason reason, int column, const QString& value = {}, int firstRow = 0)
    {
        m_plan.badRows.append(ExchangeBadRow{row, reason, column, value, firstRow});
    }

    // The row's values, or nothing when one of them is missing or wrong (listed as a bad row).
    std::optional<ExchangeRow> readValues(int row)
    {
        // Checks run in the order type, name, portion, price, section, and only the first fault of
        // a row is recorded.
        ExchangeRow values;
        values.type = cellText(m_sheet, row, ExType, m_locale);
        // The name is trimmed, but the type is kept as it stands so catalogueTypeOf can try an
        // exact match first.
        values.name = cellText(m_sheet, row, ExName, m_locale).trimmed();
        if (isBlank(values.type)) {
            bad(row, ExchangeBadRow::NoValue, ExType);
            return std::nullopt;
        }
        if (values.name.isEmpty()) {
            bad(row, ExchangeBadRow::NoValue, ExName);
            return std::nullopt;
        }
        const QString portionText = cellText(m_sheet, row, ExPortion, m_locale);
        const std::optional<double> portion = cellNumber(m_sheet, row, ExPortion);
        // A blank portion is reported as missing; text that does not read as a number is reported
        // as a bad value with the text shown.
        if (isBlank(portionText)) {
            bad(row, ExchangeBadRow::NoValue, ExPortion);
            return std::nullopt;
        }
        if (!portion) {
            bad(row, ExchangeBadRow::BadValue, ExPortion, portionText.trimmed());
            return std::nullopt;
        }
        values.portion = *portion;
        const QString priceText = cellText(m_sheet, row, ExPrice, m_locale);
        // A blank price means 0; a price that is unreadable or below 0 makes the row bad.
        const std::optional<double> price =
            isBlank(priceText) ? std::optional<double>(0.0) : cellNumber(m_sheet, row, ExPrice);
        if (!price || *price < 0) {
            bad(row, ExchangeBadRow::BadValue, ExPrice, priceText.trimmed());
            return std::nullopt;
        }
        // Negative zero passes the < 0 test, and adding 0.0 turns it into positive zero.
        values.price = *price + 0.0; // no negative zero
        const QString sectionText = cellText(m_sheet, row, ExSection, m_locale);
        const std::optional<quint8> section = parseSection(sectionText, m_texts);
        if (!section) {
            bad(row, ExchangeBadRow::BadValue, ExSection, sectionText.trimmed());
            return std::nullopt;
        }
        values.section = *section;
        // Unit, composition and photo never make a row bad, and each may be empty.
        values.unit = cellText(m_sheet, row, ExUnit, m_locale).trimmed();
        values.composition = splitComposition(cellText(m_sheet, row, ExComposition, m_locale));
        values.photo = cellText(m_sheet, row, ExPhoto, m_locale).trimmed();
        return values;
    }

    // Only a row that reads cleanly claims its name, so a bad row does not make a later good row
    // with the same name a repeat. The later row of a repeated name is skipped, and the first one
    // stays in the plan.
    void planRow(int row)
    {
        if (isBlankRow(row))
            return;
        std::optional<ExchangeRow> read = readValues(row);
        if (!read)
            return;
        ExchangeRow& values = *read;
        const int t = typeFor(values.type);
        ExchangeType& type = m_plan.types[t];
        if (const auto it = m_rowOfName[t].constFind(values.name); it != m_rowOfName[t].constEnd()) {
            bad(row, ExchangeBadRow::Repeats, -1, {}, *it);
            return;
        }
        m_rowOfName[t].insert(values.name, row);
        // Every row of one plan entry carries the entry's name, which is the catalogue's spelling
        // when the type exists.
        values.type = type.name;

        ExchangeDish dish;
        dish.row = row;
        dish.values = values;
        // A dish is Added unless it matches an existing one; an added dish always offers its unit
        // to noteUnit.
        bool newUnit = true;
        if (const auto it = m_dishOfName[t].constFind(values.name); it != m_dishOfName[t].constEnd()) {
            dish.dishIndex = *it;
            // For a new type m_dishOfName is empty, so this lookup only succeeds when typeIndex
            // refers to an existing type.
            newUnit = compareWith(m_data.catalogue.tipList().at(type.typeIndex).Bludi.at(*it), dish);
        }
        if (newUnit)
            noteUnit(values.unit);
        count(dish.kind);
        type.dishes.append(dish);
    }

    // Lists what the row changes in the dish it names; true when its unit is another.
    bool compareWith(const AListBl& old, ExchangeDish& dish) const
    {
        const ExchangeRow& values = dish.values;
        const QChar point = m_locale.decimalSeparator;
        bool newUnit = true;
        auto change = [&dish](int column, const QString& before, const QString& after) {
            dish.changes.append(ExchangeChange{column, before, after});
        };
        // Doubles are compared exactly, so 0.1 + 0.2 in the catalogue differs from a typed 0.3.
        if (old.Porciy != values.portion)
            change(ExPortion, exchangeNumberText(old.Porciy, point), exchangeNumberText(values.portion, point));
        if (old.Naim_ED != values.unit)
            change(ExUnit, old.Naim_ED, values.unit);
        else
            newUnit = false;
        if (old.Cena != values.price)
            change(ExPrice, exchangeNumberText(old.Cena, point), exchangeNumberText(values.price, point));
        // Sections are compared after shownSection, so a stored 5 and a sheet 0 count as the same.
        if (shownSection(old.Otvets) != values.section)
            change(ExSection, exchangeSectionText(old.Otvets, m_texts), exchangeSectionText(values.section, m_texts));
        const QStringList oldKart = old.Kart ? kartTexts(*old.Kart) : QStringList();
        // The lists are compared in order, so reordering the lines counts as a change.
        if (oldKart != values.composition)
            change(ExComposition, joinComposition(oldKart), joinComposition(values.composition));
        // The before side shows the stored Foto text, not the bare name the export would write.
        if (!samePhoto(m_data, old.Foto, values.photo))
            change(ExPhoto, old.Foto, values.photo);
        dish.kind = dish.changes.isEmpty() ? ExchangeDish::Same : ExchangeDish::Changed;
        return newUnit;
    }

    // Cleans the unit text; an empty unit is ignored, and each new unit is listed once, in the
    // order of first use.
    void noteUnit(const QString& text)
    {
        const QString unit = CleanText(text);
        if (!unit.isEmpty() && !m_unitsSeen.contains(unit)) {
            m_unitsSeen.insert(unit);
            m_plan.newUnits.append(unit);
        }
    }

    // A row's kind is fixed before it is counted, so the three counts add up to the number of
    // dishes in the plan.
    void count(ExchangeDish::Kind kind)
    {
        switch (kind) {
        case ExchangeDish::Added:
            ++m_plan.added;
            break;
        case ExchangeDish::Changed:
            ++m_plan.changed;
            break;
        case ExchangeDish::Same:
            ++m_plan.same;
            break;
        }
    }

    // A type by its name as it stands first, so two types differing only in blanks stay apart;
    // -1 when the catalogue has none of that name.
    int catalogueTypeOf(const QString& name) const
    {
        // For example, with the catalogue types "Soup" and "Soup ", the sheet text "Soup " finds
        // index 1 exactly, and " Soup" falls back to the trimmed match and finds index 0.
        const QList<AListTip>& tips = m_data.catalogue.tipList();
        int found = -1;
        for (int i = 0; i < tips.size() && found < 0; ++i) {
            if (tips.at(i).Naim_Tip == name)
                found = i;
        }
        for (int i = 0; i < tips.size() && found < 0; ++i) {
            if (tips.at(i).Naim_Tip.trimmed() == name.trimmed())
                found = i;
        }
        return found;
    }

    // The plan's entry of a type, made on its first row.
    int typeFor(const QString& name)
    {
        // All rows that resolve to one catalogue index share a plan entry. New types are looked up
        // by their exact name and then by their trimmed name, so new names that differ only in
        // blanks merge into one entry.
        const int found = catalogueTypeOf(name);
        if (found >= 0 && m_entryOfType.contains(found))
            return m_entryOfType.value(found);
        if (found < 0) {
            if (m_entryOfNewType.contains(name))
                return m_entryOfNewType.value(name);
            if (m_entryOfNewType.contains(name.trimmed()))
                return m_entryOfNewType.value(name.trimmed());
        }
        return addType(found, name);
    }

    int addType(int found, const QString& name)
    {
        ExchangeType type;
        // An existing type keeps the catalogue's spelling; a new one takes the sheet text of its
        // first row.
        type.name = found >= 0 ? m_data.catalogue.tipList().at(found).Naim_Tip : name;
        type.typeIndex = found;
        m_plan.types.append(type);
        // m_rowOfName and m_dishOfName grow with m_plan.types, so one entry index fits all three.
        m_rowOfName.append(QHash<QString, int>());
        QHash<QString, int> dishes;
        if (found >= 0) {
            const QList<AListBl>& have = m_data.catalogue.tipList().at(found).Bludi;
            // With "Tea" at index 2 and " Tea" at index 5, the trimmed key "Tea" ends up pointing
            // to 2.
            for (int i = int(have.size()) - 1; i >= 0; --i) // the first of a name wins
                dishes.insert(have.at(i).Naim_Bl.trimmed(), i);
        }
        m_dishOfName.append(dishes);
        const int entry = int(m_plan.types.size() - 1);
        if (found >= 0) {
            m_entryOfType.insert(found, entry);
        } else {
            m_entryOfNewType.insert(name, entry);
            // The trimmed alias never replaces an entry already filed under that text.
            if (!m_entryOfNewType.contains(name.trimmed()))
                m_entryOfNewType.insert(name.trimmed(), entry);
        }
        return entry;
    }

    const AppData& m_data;
    const WorkbookSheet& m_sheet;
    const TextSource& m_texts;
    const UserLocale& m_locale;
    ExchangePlan m_plan;
    // The plan's entry of each type: existing types by their index, new ones by their name.
    QHash<int, int> m_entryOfType;
    // For new types it holds both the name as first written and its trimmed form.
    QHash<QString, int> m_entryOfNewType;
    QList<QHash<QString, int>> m_rowOfName;  // per entry: trimmed dish name -> its first row
    QList<QHash<QString, int>> m_dishOfName; // per entry: trimmed name of a dish it has -> its index
    // Cleaned units of the catalogue plus those already noted in this plan.
    QSet<QString> m_unitsSeen;
};

} // namespace

// Reads the data without changing it; a fresh planner is used for each call because plan() moves
// its result out.
ExchangePlan planCatalogueImport(const AppData& data, const WorkbookSheet& sheet, const TextSource& texts,
                                 const UserLocale& locale)
{
    return ImportPlanner(data, sheet, texts, locale).plan();
}

namespace {

// A new dish from an imported row, every composition line ticked for the menu.
AListBl importedDish(AppData& data, const ExchangeRow& v)
{
    // ID is 0, and Izm marks the dish as changed; composition lines are built here with a
    // different last field than the new lines updateDish adds.
    AListBl dish;
    dish.ID = 0;
    dish.Blud_Isp = true;
    dish.Naim_Bl = v.name;
    dish.Porciy = v.portion;
    dish.Cena = v.price;
    dish.Otvets = v.section;
    dish.Foto = v.photo;
    KartList kart;
    for (const QString& line : v.composition)
        kart.append(AListKart{0, line, true, false});
    dish.Kart = newKart(std::move(kart));
    dish.Izm = true;
    // MatchUnit runs after every other field is set, with the sheet's unit text.
    MatchUnit(data, dish, v.unit);
    return dish;
}

// A dish takes an imported row's values; its name stays.
void updateDish(AppData& data, AListBl& dish, const ExchangeRow& v)
{
    dish.Porciy = v.portion;
    dish.Cena = v.price;
    dish.Otvets = v.section;
    if (!samePhoto(data, dish.Foto, v.photo))
        dish.Foto = v.photo;
    // The unit is filed again only when its text differs from the dish's current unit.
    if (dish.Naim_ED != v.unit)
        MatchUnit(data, dish, v.unit);
    // A dish without a Kart gets an empty one, so the comparison and assignment below have a list
    // to work on.
    if (!dish.Kart)
        dish.Kart = newKart();
    if (kartTexts(*dish.Kart) != v.composition) {
        // Lines that stay keep their tick; the list itself stays the one requisition
        // lines made from the dish share, as when it is edited by hand.
        KartList old = *dish.Kart;
        // Lines are matched by exact text, and each old line is used at most once. For old lines
        // ["a", "a", "b"] and new ["a", "b", "c"], the first "a" and "b" keep their fields, "c" is
        // added, and the second "a" is dropped.
        KartList lines;
        for (const QString& text : v.composition) {
            auto it = std::find_if(old.begin(), old.end(), [&text](const AListKart& k) { return k.Prod == text; });
            if (it != old.end()) {
                lines.append(*it);
                old.erase(it);
            } else {
                // The lines are assigned into the existing list object rather than replacing the
                // pointer.
                lines.append(AListKart{0, text, true, true});
            }
        }
        *dish.Kart = std::move(lines);
    }
    dish.Izm = true;
}

} // namespace

void applyCatalogueImport(AppData& data, const ExchangePlan& plan)
{
    // SetModified is called once at the end, and only if some dish was added or updated.
    bool changed = false;
    for (const ExchangeType& type : plan.types) {
        int t = type.typeIndex;
        const bool anything = std::any_of(type.dishes.begin(), type.dishes.end(),
                                          [](const ExchangeDish& d) { return d.kind != ExchangeDish::Same; });
        // A new type is created only when at least one of its dishes is not Same.
        if (t < 0) {
            if (!anything)
                continue;
            AListTip tip;
            tip.Tip_Isp = true;
            tip.Naim_Tip = type.name;
            tip.N_Yarl = 0;
            tip.Izm = true;
            data.catalogue.editTipList().append(tip);
            t = int(data.catalogue.tipList().size() - 1);
        }
        // Guards against a type index that no longer exists in the catalogue.
        if (t >= data.catalogue.tipList().size())
            continue;
        for (const ExchangeDish& d : type.dishes) {
            const ExchangeRow& v = d.values;
            if (d.kind == ExchangeDish::Added) {
                data.catalogue.editTipList()[t].Bludi.append(importedDish(data, v));
                changed = true;
            } else if (d.kind == ExchangeDish::Changed) {
                QList<AListBl>& dishes = data.catalogue.editTipList()[t].Bludi;
                // An index that is out of range skips that dish; Same dishes are never touched.
                if (d.dishIndex < 0 || d.dishIndex >= dishes.size())
                    continue;
                updateDish(data, dishes[d.dishIndex], v);
                changed = true;
            }
        }
    }
    if (changed)
        data.SetModified();
}

QString exchangeBadRowText(const ExchangeBadRow& bad, const TextSource& texts)
{
    // titles.value gives an empty title for column -1, which Repeats rows carry.
    const QStringList titles = exchangeTitles(texts);
    QString reason;
    switch (bad.reason) {
    case ExchangeBadRow::NoValue:
        reason = texts.UiText(exchangelines::NoValue).arg(titles.value(bad.column));
        break;
    case ExchangeBadRow::BadValue:
        reason = texts.UiText(exchangelines::BadValue).arg(titles.value(bad.column), bad.value);
        break;
    case ExchangeBadRow::Repeats:
        reason = texts.UiText(exchangelines::RepeatsRow).arg(bad.firstRow);
        break;
    }
    // The row number goes into the first slot and the reason into the second.
    return texts.UiText(exchangelines::RowSkipped).arg(QString::number(bad.row), reason);
}

QString exchangeSummaryText(const ExchangePlan& plan, const TextSource& texts)
{
    // The four slots are filled with the added, changed and unchanged counts and then the number
    // of skipped rows.
    return texts.UiText(exchangelines::Summary)
        .arg(plan.added)
        .arg(plan.changed)
        .arg(plan.same)
        .arg(plan.badRows.size());
}

QString exchangeImportFilter()
{
    // Patterns come in "name|patterns" pairs; .txt appears only under CSV, which readExchangeSheet
    // also parses as CSV.
    return QStringLiteral("Excel, OpenDocument, CSV|*.xlsx;*.ods;*.csv;*.xls|Excel|*.xlsx;*.xls|"
                          "OpenDocument|*.ods|CSV|*.csv;*.txt");
}

QString exchangeExportFilter()
{
    return QStringLiteral("Excel|*.xlsx|CSV|*.csv");
}

std::optional<ExchangePlan> chooseCatalogueImport(CatalogueEnv env, const UserLocale& locale,
                                                  const WorkbookLimits& limits)
{
    // In server mode nothing is returned and no dialog is shown.
    if (env.data.cfg.isServerMode())
        return std::nullopt;
    const std::optional<QString> chosen = env.ui.chooseOpenFile(env.texts.UiText(exchangelines::ImportCommand),
                                                                exchangeImportFilter(), env.data.ProgramDir, QString());
    // A cancelled dialog and an empty path both give nothing.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const WorkbookReadResult read = readExchangeSheet(*chosen, limits);
    if (read.error != WorkbookError::None) {
        // CannotOpen shows only the notice and the file name; other errors append ". " and the
        // reason from failureText.
        const QString why = read.error == WorkbookError::CannotOpen ? QString() : failureText(env.texts, read.error);
        ShowNotice(env.ui, env.texts,
                   env.texts.UiText(kTextCannotRead) + QStringLiteral(" ") + QFileInfo(*chosen).fileName() +
                       (why.isEmpty() ? QString() : QStringLiteral(". ") + why),
                   true);
        return std::nullopt;
    }
    // The plan is built against the data in env, so applyCatalogueImport must later be given that
    // same data.
    return planCatalogueImport(env.data, read.sheet, env.texts, locale);
}

} // namespace pavrel
