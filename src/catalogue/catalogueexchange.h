#pragma once
// The whole catalogue exchanged with a spreadsheet: one row per dish under a title row, in the
// columns type, name, portion, unit, price, section, composition (lines joined by "; ") and photo.
// Written as CSV here (UTF-8, ';', quoted as RFC 4180 says) and as XLSX by the output layer; read
// back from XLSX, ODS or CSV into a plan that the user sees before anything changes. An import
// adds types, dishes and units and changes dishes; it never deletes anything.

#include "catalogue/catalogue.h"
#include "spreadsheet/csv.h"
#include "spreadsheet/workbookreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pavrel {

namespace exchangelines {
inline constexpr int ExportCommand = 1425; // "Экспортировать каталог в Excel или CSV"
inline constexpr int ImportCommand = 1426; // "Импортировать каталог из Excel, OpenDocument или CSV"
inline constexpr int ImportTitle = 1427;  // "Импорт каталога"
inline constexpr int ChangeColumn = 1428; // "Изменение"
inline constexpr int Added = 1429;        // "Добавится"
inline constexpr int Changed = 1430;      // "Изменится"
inline constexpr int Same = 1431;         // "Без изменений"
inline constexpr int NewUnits = 1432;     // "Новые единицы измерения:"
inline constexpr int RowSkipped = 1433;   // "Строка %1 пропущена: %2"
inline constexpr int NoValue = 1434;      // "%1: нет значения"
inline constexpr int BadValue = 1435;     // "%1: неверное значение «%2»"
inline constexpr int RepeatsRow = 1436;   // "повторяет строку %1"
inline constexpr int Summary = 1437; // "Добавится: %1, изменится: %2, без изменений: %3, пропущено строк: %4"
inline constexpr int NewType = 86;    // "Новый тип блюд"
inline constexpr int NameColumn = 44; // "Наименование"
} // namespace exchangelines

enum ExchangeColumn {
    ExType,
    ExName,
    ExPortion,
    ExUnit,
    ExPrice,
    ExSection,
    ExComposition,
    ExPhoto,
    ExchangeColumnCount
};

// The column titles in the active language (the lines of the catalogue's own captions).
QStringList exchangeTitles(const TextSource& texts);

// One dish as the exchange sees it.
struct ExchangeRow
{
    QString type;
    QString name;
    double portion = 0.0;
    QString unit;
    double price = 0.0;
    quint8 section = 0;
    QStringList composition;
    QString photo;
};

// Every dish of every type, in catalogue order. A photo kept in the photo folder is given by its
// bare file name, which means the same file there, so the file travels to another computer.
QList<ExchangeRow> catalogueRows(const AppData& data);

// A number with the fewest digits that read back as exactly the same value.
QString exchangeNumberText(double value, QChar decimalSeparator);
// A number as a person or another program writes it: a point or a comma as the decimal
// separator, blanks between digit groups, an exponent. nullopt for anything else.
std::optional<double> parseExchangeNumber(const QString& text);
QString exchangeSectionText(quint8 section, const TextSource& texts);
// The lines joined by "; "; by line breaks when a line holds a ';' itself, so it reads back whole.
QString joinComposition(const QStringList& lines);
// Split at line breaks when the text has any, else at ';' with the one blank after it; blank
// parts are dropped.
QStringList splitComposition(const QString& text);

// The catalogue as CSV: the title row, then the rows of catalogueRows.
QByteArray catalogueCsv(const AppData& data, const TextSource& texts, const UserLocale& locale);
// Writes the catalogue as CSV through a temporary file; an empty text on success, else why not.
QString writeCatalogueCsv(const QString& path, const AppData& data, const TextSource& texts, const UserLocale& locale);

// A .csv or .txt file as CSV, anything else as a workbook (.xlsx, .ods, .xls).
WorkbookReadResult readExchangeSheet(const QString& path, const WorkbookLimits& limits = {});

// ---- the plan of an import ------------------------------------------------------------------

struct ExchangeBadRow
{
    enum Reason { NoValue, BadValue, Repeats };
    int row = 0;
    Reason reason = NoValue;
    int column = -1;  // ExchangeColumn of the value at fault
    QString value;    // BadValue: the text as it stands
    int firstRow = 0; // Repeats: the row it repeats
};

struct ExchangeChange
{
    int column = -1; // ExchangeColumn
    QString before, after;
};

struct ExchangeDish
{
    enum Kind { Added, Changed, Same };
    int row = 0; // in the sheet, counted from 1
    Kind kind = Added;
    int dishIndex = -1; // in the type; -1 for an added dish
    ExchangeRow values;
    QList<ExchangeChange> changes; // Changed: each differing value, old and new as shown
};

struct ExchangeType
{
    QString name;
    int typeIndex = -1; // in TipList; -1 for a type the import creates
    QList<ExchangeDish> dishes;
};

struct ExchangePlan
{
    QList<ExchangeType> types; // in the order the sheet names them
    QStringList newUnits;      // units not in the unit list yet, in first-use order
    QList<ExchangeBadRow> badRows;
    int added = 0, changed = 0, same = 0;

    bool hasChanges() const { return added > 0 || changed > 0; }
};

// What importing the sheet would do to the catalogue. Row 1 is the title row unless its portion
// is a number. Blank rows are passed over. A type is found by its name as it stands, else by its
// trimmed name; a dish by its trimmed name within its type. Bad rows are listed and skipped: no
// type or name, a portion that is no number, a price that is no number or below 0, a section that
// is neither 0-2 nor a section name, a dish named twice for one type.
ExchangePlan planCatalogueImport(const AppData& data, const WorkbookSheet& sheet, const TextSource& texts,
                                 const UserLocale& locale);

// Carries out a plan made on the same data: new types (ticked, sign 0) go to the end, new dishes
// (ticked, composition lines ticked) to the end of their type, changed dishes take the sheet's
// values; units are filed as the dish editor files them. A changed composition keeps the ticks
// of the lines that stay. Marks the data changed when anything changed.
void applyCatalogueImport(AppData& data, const ExchangePlan& plan);

QString exchangeBadRowText(const ExchangeBadRow& bad, const TextSource& texts);
QString exchangeSummaryText(const ExchangePlan& plan, const TextSource& texts);

// The file dialog filters, in this system's "name|patterns|…" form.
QString exchangeImportFilter();
QString exchangeExportFilter();

// Asks for a file and reads it into a plan. Nothing when the dialog is cancelled or in server
// mode; a file that cannot be read is reported and gives nothing either.
std::optional<ExchangePlan> chooseCatalogueImport(CatalogueEnv env, const UserLocale& locale,
                                                  const WorkbookLimits& limits = {});

} // namespace pavrel
