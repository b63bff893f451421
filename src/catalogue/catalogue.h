#pragma once
// Catalogue operations without widgets: dish types, dishes, composition lines.
//
// The page hands in the rows the user has selected (-1: none); each operation resolves them with
// FindCatalogSelection first, so a stale row never touches the wrong record. Results tell the page
// which row to select afterwards.

#include "common/environment.h"
#include "data/appdata.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace pavrel {

class TextSource;
class UiPort;

// Everything an operation needs besides the data.
struct CatalogueEnv
{
    AppData& data;
    UiPort& ui;
    const TextSource& texts;
};

// Sets CurTipIndex, CurBlIndex and CurKart to the rows of the catalogue page's lists (they are
// cleared where the answer names nothing).
SelectionFound FindCatalogSelection(AppData& data, int typeRow, int dishRow);

// ---- dish types --------------------------------------------------------------------------

struct TypeDialogValues
{
    QString name;
    int sign = 0;
    bool newType = false;
    bool accepted = false;
};
// Shows the type dialog with the values and writes them back.
using TypeEditor = std::function<void(TypeDialogValues&)>;

inline constexpr int kTypeSignCount = 43;

// The OK checks of the type dialog; shows the refusal and returns false when the dialog stays open.
bool acceptTypeName(CatalogueEnv env, const QString& name, bool newType);

// Each returns the type row to select afterwards, or -1 when nothing changed.
int addType(CatalogueEnv env, const TypeEditor& editor);
int editType(CatalogueEnv env, int typeRow, const TypeEditor& editor);
int deleteType(CatalogueEnv env, int typeRow);
int moveType(AppData& data, int selectedRow, int targetRow);
// Stores a type's tick; rows 0 and 1 keep theirs. True when stored.
bool tickType(AppData& data, int typeRow, bool ticked);
// The caption arrows: next row (wrapping to the first) or previous (wrapping to the last).
int stepTypeRow(int currentRow, int rowCount, bool down);

// ---- dishes -------------------------------------------------------------------------------

struct DishEditorValues
{
    QString name;
    double portion = 100.0;
    QString unit;
    double price = 0.0;
    int section = 0;
    QString photo; // EditorPhoto
    bool newDish = false;
    bool accepted = false;
};
using DishEditor = std::function<void(DishEditorValues&)>;

// What the dish editor's fields hold when OK is pressed.
struct DishEditorInput
{
    QString name;
    QString portion;
    QString price;
    QString unit;
    int section = 0;
    bool newDish = false;
    bool priceEnabled = true;
};
enum class DishField { None, Name, Portion, Price };
struct DishEditorCheck
{
    bool accepted = false;
    DishField focus = DishField::None; // the field to focus when the dialog stays open
};
// The OK checks of the dish editor in their order; on success the values take the input. A price
// field still holding dishPriceText of the stored price keeps that price to the last bit.
DishEditorCheck checkDishEditor(CatalogueEnv env, const UserLocale& locale, int typeRow, const DishEditorInput& input,
                                DishEditorValues& values);

// The price as the dish editor shows it: the stored amount in plain digits with the user's decimal
// separator, never rounded for display (rounding is a matter of lists and documents).
QString dishPriceText(double price, const UserLocale& locale);
// The composition a menu prints: the products marked for it, joined by ", ".
QString menuCompositionText(const AListBl& bl);

// A number field's refusal: the field's own message, and when a decimal separator was typed,
// which one the user's locale expects.
QString numberRefusalText(const TextSource& texts, int line, const QString& typed, const UserLocale& locale);

// The sort order of two dishes (negative, 0, positive) by column 1-4; column 0 and others compare equal.
int CompareDishes(const AListBl& a, const AListBl& b, int column, bool descending, const QStringList& sectionNames);

// The background of a dish row by the dish's section, as 0x00BBGGRR; nullopt while section colours
// are off. A section outside 0-2 is listed, and coloured, as the kitchen.
std::optional<qint32> dishRowColour(const Settings& cfg, const AListBl& dish);

// Files the unit text of the dish: the dish takes a known unit's ID_ED, or the text is remembered.
void MatchUnit(AppData& data, AListBl& dish, const QString& unitText);

// Sections outside 0-2 become the kitchen; true when a dish was changed.
bool normalizeSections(QList<AListBl>& dishes);
// The same for the dishes of one type; the catalogue changes only when a dish needs it.
bool normalizeSections(AppData& data, int typeRow);

// Each returns the dish row to select afterwards, or -1 when nothing changed.
int addDish(CatalogueEnv env, int typeRow, const DishEditor& editor);
int editDish(CatalogueEnv env, int typeRow, int dishRow, const DishEditor& editor);
int deleteDish(CatalogueEnv env, int typeRow, int dishRow);
int moveDish(AppData& data, int typeRow, int selectedRow, int targetRow);
// The dish's tick; not stored in server mode. True when stored.
bool tickDish(AppData& data, int typeRow, int dishRow, bool ticked);

// A column click (DishSortColumn, shared with the builder's dish list): toggles or resets the
// direction, sorts the type's dishes and returns the row of the first dish named like the one
// selected before (or -1 when the type has no dishes).
int sortDishes(CatalogueEnv env, int typeRow, int selectedRow, int column);

// How a list stands by a sort key, for the header's arrow: Either when no two neighbours differ.
enum class SortedAs { Neither, Ascending, Descending, Either };
// `compare(i, j)` compares items i and j ascending (negative, 0, positive).
template <class Compare>
SortedAs listSortedAs(qsizetype count, Compare compare)
{
    bool ascending = true, descending = true;
    for (qsizetype i = 1; i < count && (ascending || descending); ++i) {
        const int r = compare(i - 1, i);
        if (r > 0)
            ascending = false;
        else if (r < 0)
            descending = false;
    }
    if (ascending && descending)
        return SortedAs::Either;
    return ascending ? SortedAs::Ascending : descending ? SortedAs::Descending : SortedAs::Neither;
}
// The order of the dishes by a dish list column (1-4; others give Neither); with onlyTicked, the
// unticked dishes, which the builder hides, are passed over.
SortedAs dishOrder(const QList<AListBl>& dishes, int column, const QStringList& sectionNames, bool onlyTicked = false);

// ---- composition -------------------------------------------------------------------------

// Each returns true when the composition (or the modified flag) changed.
bool addKartLine(CatalogueEnv env, int typeRow, int dishRow);
bool editKartLine(CatalogueEnv env, int typeRow, int dishRow, int lineRow);
bool deleteKartLine(CatalogueEnv env, int typeRow, int dishRow, int lineRow);
bool tickKartLine(AppData& data, int typeRow, int dishRow, int lineRow, bool ticked);

} // namespace pavrel
