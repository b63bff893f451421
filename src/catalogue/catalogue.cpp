/*
 * Edits the catalogue of dish types, their dishes and each dish's composition lines, and keeps
 * AppData's selection on what was touched. Each operation first turns the page's rows into a
 * selection with FindCatalogSelection and stops when they no longer name a record; type and dish
 * editors are callbacks that fill a values struct and set accepted. Writes go through editTipList
 * or editEdIzmList and are followed by SetModified, which some moves and edits skip in server
 * mode.
 */
#include "catalogue/catalogue.h"

#include "catalogue/cataloguetexts.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/sortkeys.h"
#include "common/textsource.h"
#include "common/uiport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pavrel {

namespace {

void beep(CatalogueEnv env)
{
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
}

// Yes when warnings are off; otherwise the user's answer.
bool confirm(CatalogueEnv env, const QString& text)
{
    return !env.data.cfg.ShowWarnings || AskYesNo(env.ui, env.texts, text, true);
}

// Compares UTF-16 code units, not by locale; with asciiCaseless only a-z are folded to A-Z. A
// common prefix puts the shorter string first: "ab" against "ABC" folds to "AB" and "ABC" and
// gives -1.
int compareUnits(const QString& a, const QString& b, bool asciiCaseless)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (asciiCaseless) {
            if (x >= u'a' && x <= u'z')
                x = char16_t(x - 32);
            if (y >= u'a' && y <= u'z')
                y = char16_t(y - 32);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareSingle(double a, double b)
{
    // Both values are narrowed to float first, so amounts that differ only beyond float precision,
    // such as 0.1 and 0.1 + 1e-12, compare equal.
    const float x = static_cast<float>(a);
    const float y = static_cast<float>(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

SelectionFound FindCatalogSelection(AppData& data, int typeRow, int dishRow)
{
    // The dish, composition and line are cleared before anything is checked, so an answer of Type
    // or Nothing never leaves a dish from an earlier selection behind.
    data.selection.setCurBlIndex(-1);
    data.selection.setCurKart(nullptr);
    data.selection.setCurKartLineIndex(-1);
    if (data.catalogue.tipList().isEmpty() || typeRow < 0 || typeRow >= data.catalogue.tipList().size()) {
        data.selection.setCurTipIndex(-1);
        return SelectionFound::Nothing;
    }
    data.selection.setCurTipIndex(typeRow);
    const QList<AListBl>& bludi = data.catalogue.tipList().at(typeRow).Bludi;
    // A valid type with no usable dish row answers Type with the dish cleared; callers pass -1 to
    // select the type alone.
    if (dishRow < 0 || dishRow >= bludi.size())
        return SelectionFound::Type;
    data.selection.setCurBlIndex(dishRow);
    data.selection.setCurKart(bludi.at(dishRow).Kart);
    return SelectionFound::Dish;
}

// ---- dish types --------------------------------------------------------------------------

bool acceptTypeName(CatalogueEnv env, const QString& name, bool newType)
{
    if (name == env.texts.UiText(cataloguetext::NewTypeName)) {
        ShowNotice(env.ui, env.texts, env.texts.UiText(cataloguetext::ChangeTypeName), true);
        return false;
    }
    // Only a new type is checked against the others, by exact comparison; an edited type may take
    // any name but the placeholder.
    if (newType) {
        for (const AListTip& tip : std::as_const(env.data.catalogue.tipList())) {
            if (tip.Naim_Tip == name) {
                ShowNotice(env.ui, env.texts, env.texts.UiText(cataloguetext::TypeNameExists), true);
                return false;
            }
        }
    }
    return true;
}

int addType(CatalogueEnv env, const TypeEditor& editor)
{
    TypeDialogValues values;
    values.name = env.texts.UiText(cataloguetext::NewTypeName);
    values.sign = 0;
    values.newType = true;
    editor(values);
    if (!values.accepted)
        return -1;
    AListTip tip;
    tip.Tip_Isp = true;
    tip.Naim_Tip = values.name;
    // The sign is clamped to 0..kTypeSignCount-1, so 50 is stored as 42 and -3 as 0.
    tip.N_Yarl = quint8(std::clamp(values.sign, 0, kTypeSignCount - 1));
    tip.Izm = true;
    // The new type goes last, ticked and flagged Izm, and its row is returned: with five types
    // before, 5.
    env.data.catalogue.editTipList().append(tip);
    env.data.SetModified();
    return int(env.data.catalogue.tipList().size()) - 1;
}

int editType(CatalogueEnv env, int typeRow, const TypeEditor& editor)
{
    if (FindCatalogSelection(env.data, typeRow, -1) == SelectionFound::Nothing)
        return -1;
    TypeDialogValues values;
    values.name = env.data.catalogue.tipList().at(typeRow).Naim_Tip;
    values.sign = env.data.catalogue.tipList().at(typeRow).N_Yarl;
    values.newType = false;
    editor(values);
    if (!values.accepted)
        return -1;
    AListTip& tip = env.data.catalogue.editTipList()[typeRow];
    tip.Naim_Tip = values.name;
    tip.N_Yarl = quint8(std::clamp(values.sign, 0, kTypeSignCount - 1));
    tip.Izm = true;
    if (!env.data.cfg.isServerMode())
        env.data.SetModified();
    return typeRow;
}

int deleteType(CatalogueEnv env, int typeRow)
{
    // Row 0 is never deleted, so at least one type remains afterwards.
    if (FindCatalogSelection(env.data, typeRow, -1) == SelectionFound::Nothing || typeRow == 0)
        return -1;
    const AListTip& tip = env.data.catalogue.tipList().at(typeRow);
    if (!confirm(env, env.texts.UiText(cataloguetext::DeleteTypeQuestion) + QLatin1Char(' ') + tip.Naim_Tip +
                          QStringLiteral(" ?")))
        return -1;
    // The dishes go with the type; a composition still used by a requisition line lives on there.
    env.data.catalogue.editTipList().removeAt(typeRow);
    env.data.selection.setCurKart(nullptr);
    // The row below moves up into the deleted row's place; deleting the last row selects the new
    // last, e.g. row 4 of 5 gives 3.
    const int next =
        typeRow < env.data.catalogue.tipList().size() ? typeRow : int(env.data.catalogue.tipList().size()) - 1;
    env.data.selection.setCurTipIndex(next);
    env.data.selection.setCurBlIndex(-1);
    env.data.SetModified();
    beep(env);
    return next;
}

int moveType(AppData& data, int selectedRow, int targetRow)
{
    const int count = int(data.catalogue.tipList().size());
    if (targetRow < 0 || selectedRow < 0 || selectedRow >= count || count < 2)
        return -1;
    // A target past the end is clamped to the last row, so with four types a target of 9 moves to
    // row 3; a negative target is refused.
    targetRow = std::min(targetRow, count - 1);
    data.catalogue.editTipList().move(selectedRow, targetRow);
    data.selection.setCurTipIndex(targetRow);
    if (!data.cfg.isServerMode())
        data.SetModified();
    return targetRow;
}

bool tickType(AppData& data, int typeRow, bool ticked)
{
    // Rows 0 and 1 keep their tick and report false before the selection is touched.
    if (typeRow == 0 || typeRow == 1)
        return false;
    if (FindCatalogSelection(data, typeRow, -1) == SelectionFound::Nothing)
        return false;
    data.catalogue.editTipList()[typeRow].Tip_Isp = ticked;
    data.SetModified();
    return true;
}

int stepTypeRow(int currentRow, int rowCount, bool down)
{
    if (rowCount <= 0)
        return -1;
    // Wraps at both ends: with three rows, down from 2 gives 0, up from 0 gives 2, and a current
    // row of -1 starts at 0 going down or 2 going up.
    if (down)
        return currentRow < 0 || currentRow >= rowCount - 1 ? 0 : currentRow + 1;
    return currentRow <= 0 || currentRow >= rowCount ? rowCount - 1 : currentRow - 1;
}

// ---- dishes -------------------------------------------------------------------------------

DishEditorCheck checkDishEditor(CatalogueEnv env, const UserLocale& locale, int typeRow, const DishEditorInput& input,
                                DishEditorValues& values)
{
    const TextSource& t = env.texts;
    // Checks run in a fixed order and the first refusal ends them, naming the field to focus:
    // placeholder name, duplicate name, portion, price, then the zero-price question.
    if (input.name == t.UiText(cataloguetext::NewDishName)) {
        ShowNotice(env.ui, t, t.UiText(cataloguetext::ChangeDishName), true);
        return {false, DishField::Name};
    }
    // The trimmed name is what the duplicate check compares and what is stored; only a new dish is
    // compared with the other dishes of its type.
    const QString name = input.name.trimmed();
    if (input.newDish && typeRow >= 0 && typeRow < env.data.catalogue.tipList().size()) {
        for (const AListBl& dish : env.data.catalogue.tipList().at(typeRow).Bludi) {
            if (dish.Naim_Bl == name) {
                ShowNotice(env.ui, t, t.UiText(cataloguetext::DishNameExists), true);
                return {false, DishField::Name};
            }
        }
    }
    // The portion must parse in the user's locale; on failure the refusal adds the expected
    // separator when one was typed.
    const std::optional<double> portion = tryParseGroupedFloat(input.portion.trimmed(), locale);
    if (!portion) {
        ShowNotice(env.ui, t, numberRefusalText(t, cataloguetext::PortionWrong, input.portion, locale), true);
        return {false, DishField::Portion};
    }
    const DishField priceFocus = input.priceEnabled ? DishField::Price : DishField::None;
    double price = 0.0;
    if (input.price.trimmed() == dishPriceText(values.price, locale)) {
        price = std::fabs(values.price); // untouched: the stored amount, not its shortest text read back
    } else if (!input.price.isEmpty()) {
        const std::optional<double> typed = tryParseGroupedFloat(input.price.trimmed(), locale);
        if (!typed) {
            ShowNotice(env.ui, t, numberRefusalText(t, cataloguetext::PriceWrong, input.price, locale), true);
            return {false, priceFocus};
        }
        price = std::fabs(*typed);
    }
    // A zero price asks only while warnings are on; answering yes keeps the dialog open at the
    // price, while no, or warnings off, accepts 0.
    if (price == 0.0 && env.data.cfg.ShowWarnings &&
        AskYesNo(env.ui, t, t.UiText(cataloguetext::PriceZeroQuestion), true))
        return {false, priceFocus};
    values.name = name;
    values.portion = *portion;
    values.price = price;
    // The section is clamped to 0-2 here and again when the dish is written; 5 becomes 2.
    values.section = std::clamp(input.section, 0, 2);
    values.unit = input.unit.trimmed();
    values.accepted = true;
    return {true, DishField::None};
}

QString dishPriceText(double price, const UserLocale& locale)
{
    return floatToLocaleText(price, locale);
}

QString numberRefusalText(const TextSource& texts, int line, const QString& typed, const UserLocale& locale)
{
    QString text = texts.UiText(line);
    // The hint is added when the typed text holds a comma, a dot or the locale's separator: with
    // "1.5" refused in a locale using a comma, the message ends with the separator text and "," in
    // quotes.
    if (typed.contains(QLatin1Char(',')) || typed.contains(QLatin1Char('.')) || typed.contains(locale.decimalSeparator))
        text += QLatin1Char(' ') + texts.UiText(cataloguetext::DecimalSeparator) + QStringLiteral(" \"") +
                locale.decimalSeparator + QLatin1Char('"');
    return text;
}

int CompareDishes(const AListBl& a, const AListBl& b, int column, bool descending, const QStringList& sectionNames)
{
    int r = 0;
    switch (column) {
    case 1:
        r = compareUnits(a.Naim_Bl.toUpper(), b.Naim_Bl.toUpper(), false);
        break;
    case 2:
        r = compareSingle(a.Porciy, b.Porciy);
        break;
    case 3:
        r = compareSingle(a.Cena, b.Cena);
        break;
    case 4:
        // QStringList::value gives an empty string for a section index with no name, so such
        // dishes sort before named sections.
        r = compareUnits(sectionNames.value(a.Otvets), sectionNames.value(b.Otvets), true);
        break;
    default:
        break;
    }
    return descending ? -r : r;
}

std::optional<qint32> dishRowColour(const Settings& cfg, const AListBl& dish)
{
    if (!cfg.UseSectionColors)
        return std::nullopt;
    // Section 1 is the bar and 2 the waiter; 0 and every other value fall to the kitchen colour.
    switch (dish.Otvets) {
    case 1:
        return cfg.BarColor;
    case 2:
        return cfg.WaiterColor;
    default:
        return cfg.KitchenColor;
    }
}

void MatchUnit(AppData& data, AListBl& dish, const QString& unitText)
{
    // The dish first loses any earlier unit ID and keeps the text exactly as typed; units are
    // matched by their CleanText forms and the first match supplies ID_ED.
    dish.ID_ED = 0;
    dish.Naim_ED = unitText;
    const QString clean = CleanText(unitText);
    for (const AListEdIzm& unit : std::as_const(data.catalogue.edIzmList())) {
        if (CleanText(unit.Naim_ED) == clean) {
            dish.ID_ED = unit.ID_ED;
            return;
        }
    }
    // Without a match the cleaned text joins the unit list with ID 0, and the dish keeps ID_ED 0.
    data.catalogue.editEdIzmList().append(AListEdIzm{0, clean});
}

bool normalizeSections(QList<AListBl>& dishes)
{
    bool changed = false;
    for (AListBl& dish : dishes) {
        if (dish.Otvets > 2) {
            dish.Otvets = 0;
            changed = true;
        }
    }
    return changed;
}

bool normalizeSections(AppData& data, int typeRow)
{
    const QList<AListBl>& dishes = data.catalogue.tipList().at(typeRow).Bludi;
    // The type is read through tipList first, and editTipList is called only when some dish has a
    // section above 2.
    if (std::none_of(dishes.cbegin(), dishes.cend(), [](const AListBl& dish) { return dish.Otvets > 2; }))
        return false;
    return normalizeSections(data.catalogue.editTipList()[typeRow].Bludi);
}

int addDish(CatalogueEnv env, int typeRow, const DishEditor& editor)
{
    if (FindCatalogSelection(env.data, typeRow, -1) == SelectionFound::Nothing)
        return -1;
    DishEditorValues values;
    values.name = env.texts.UiText(cataloguetext::NewDishName);
    values.newDish = true;
    editor(values);
    // The type row is resolved again after the editor returns, and nothing is added unless it
    // still names a type.
    if (!values.accepted || FindCatalogSelection(env.data, typeRow, -1) == SelectionFound::Nothing)
        return -1;
    AListBl dish;
    dish.ID = 0;
    dish.Blud_Isp = true;
    dish.Naim_Bl = values.name;
    dish.Porciy = values.portion;
    dish.Cena = values.price;
    dish.Otvets = quint8(std::clamp(values.section, 0, 2));
    dish.Foto = values.photo;
    dish.Izm = true;
    MatchUnit(env.data, dish, values.unit);
    QList<AListBl>& bludi = env.data.catalogue.editTipList()[typeRow].Bludi;
    bludi.append(dish);
    env.data.SetModified();
    const int row = int(bludi.size()) - 1;
    // The new dish is selected and its row returned: with three dishes before, 3.
    FindCatalogSelection(env.data, typeRow, row);
    return row;
}

int editDish(CatalogueEnv env, int typeRow, int dishRow, const DishEditor& editor)
{
    if (FindCatalogSelection(env.data, typeRow, dishRow) != SelectionFound::Dish)
        return -1;
    // The editor starts from the stored dish; its tick and composition are not part of the values
    // and stay as they were.
    const AListBl& old = env.data.catalogue.tipList().at(typeRow).Bludi.at(dishRow);
    DishEditorValues values;
    values.name = old.Naim_Bl;
    values.portion = old.Porciy;
    values.unit = old.Naim_ED;
    values.price = old.Cena;
    values.section = old.Otvets;
    values.photo = old.Foto;
    values.newDish = false;
    editor(values);
    if (!values.accepted || FindCatalogSelection(env.data, typeRow, dishRow) != SelectionFound::Dish)
        return -1;
    AListBl& dish = env.data.catalogue.editTipList()[typeRow].Bludi[dishRow];
    dish.Naim_Bl = values.name;
    dish.Porciy = values.portion;
    dish.Cena = values.price;
    dish.Otvets = quint8(std::clamp(values.section, 0, 2));
    dish.Foto = values.photo;
    dish.Izm = true;
    MatchUnit(env.data, dish, values.unit);
    env.data.SetModified();
    return dishRow;
}

int deleteDish(CatalogueEnv env, int typeRow, int dishRow)
{
    if (FindCatalogSelection(env.data, typeRow, dishRow) != SelectionFound::Dish)
        return -1;
    QList<AListBl>& bludi = env.data.catalogue.editTipList()[typeRow].Bludi;
    if (!confirm(env, env.texts.UiText(cataloguetext::DeleteDishQuestion) + QLatin1Char(' ') +
                          bludi.at(dishRow).Naim_Bl + QStringLiteral(" ?")))
        return -1;
    // The photo copy stays; the composition lives on in requisition lines that share it.
    bludi.removeAt(dishRow);
    env.data.selection.setCurKart(nullptr);
    env.data.selection.setCurBlIndex(-1);
    env.data.SetModified();
    // The same row is offered again, or the new last one: deleting row 2 of 3 gives 1, and
    // deleting the only dish gives 0 on an empty list.
    return std::max(0, std::min(dishRow, int(bludi.size()) - 1));
}

int moveDish(AppData& data, int typeRow, int selectedRow, int targetRow)
{
    if (FindCatalogSelection(data, typeRow, selectedRow) != SelectionFound::Dish)
        return -1;
    QList<AListBl>& bludi = data.catalogue.editTipList()[typeRow].Bludi;
    // Unlike moveType, a target outside the list is refused rather than clamped, as is a list of
    // fewer than two dishes.
    if (bludi.size() < 2 || targetRow < 0 || targetRow >= bludi.size())
        return -1;
    bludi.move(selectedRow, targetRow);
    if (!data.cfg.isServerMode())
        data.SetModified();
    FindCatalogSelection(data, typeRow, targetRow);
    return targetRow;
}

bool tickDish(AppData& data, int typeRow, int dishRow, bool ticked)
{
    if (data.cfg.isServerMode() || FindCatalogSelection(data, typeRow, dishRow) != SelectionFound::Dish)
        return false;
    AListBl& dish = data.catalogue.editTipList()[typeRow].Bludi[dishRow];
    if (dish.Blud_Isp == ticked)
        return false;
    dish.Blud_Isp = ticked;
    // A tick decides what the menu prints: closing must not lose it silently.
    data.SetModified();
    return true;
}

int sortDishes(CatalogueEnv env, int typeRow, int selectedRow, int column)
{
    if (FindCatalogSelection(env.data, typeRow, -1) == SelectionFound::Nothing)
        return -1;
    QList<AListBl>& bludi = env.data.catalogue.editTipList()[typeRow].Bludi;
    if (bludi.isEmpty())
        return -1;
    // The selected dish's name is remembered, or the first dish's when the row is out of range, to
    // find it again after sorting.
    const QString remembered = bludi.value(selectedRow >= 0 && selectedRow < bludi.size() ? selectedRow : 0).Naim_Bl;
    // Clicking the stored sort column flips the direction; any other column starts ascending.
    // Column and direction are stored even when the column is outside 1-4 and nothing is sorted.
    if (column == env.data.catalogue.dishSortColumn())
        env.data.SortDescending = !env.data.SortDescending;
    else
        env.data.SortDescending = false;
    env.data.catalogue.setDishSortColumn(column);
    env.data.SetModified();
    if (column >= 1 && column <= 4) {
        const bool descending = env.data.SortDescending;
        const QStringList& sections = env.texts.derived().SectionNames;
        if (column == 1) {
            sortByKey(
                bludi, [](const AListBl& bl) { return bl.Naim_Bl.toUpper(); }, descending,
                [](const QString& a, const QString& b) { return compareUnits(a, b, false) < 0; });
        } else {
            std::sort(bludi.begin(), bludi.end(), [&](const AListBl& a, const AListBl& b) {
                return CompareDishes(a, b, column, descending, sections) < 0;
            });
        }
    }
    for (int i = 0; i < bludi.size(); ++i) {
        if (bludi.at(i).Naim_Bl == remembered)
            return i;
    }
    return 0;
}

SortedAs dishOrder(const QList<AListBl>& dishes, int column, const QStringList& sectionNames, bool onlyTicked)
{
    if (column < 1 || column > 4)
        return SortedAs::Neither;
    QList<const AListBl*> shown;
    shown.reserve(dishes.size());
    for (const AListBl& dish : dishes)
        if (!onlyTicked || dish.Blud_Isp)
            shown.append(&dish);
    // Neighbours are compared ascending only: prices 10, 10, 20 give Ascending, 20, 10 give
    // Descending, 10, 10 give Either, and 10, 20, 15 give Neither.
    return listSortedAs(shown.size(), [&](qsizetype a, qsizetype b) {
        return CompareDishes(*shown.at(a), *shown.at(b), column, false, sectionNames);
    });
}

// ---- composition -------------------------------------------------------------------------

bool addKartLine(CatalogueEnv env, int typeRow, int dishRow)
{
    if (FindCatalogSelection(env.data, typeRow, dishRow) != SelectionFound::Dish)
        return false;
    const AListBl& dish = env.data.catalogue.tipList().at(typeRow).Bludi.at(dishRow);
    beep(env);
    const std::optional<QString> text =
        env.ui.inputText(env.texts.UiText(cataloguetext::Composition) + QLatin1Char(' ') + dish.Naim_Bl,
                         env.texts.UiText(cataloguetext::EnterComposition) + QLatin1Char(':'), QString());
    if (!text)
        return false;
    // A blank entry adds no line but still returns true and sets the modified flag; only a
    // cancelled dialog returns false.
    if (!text->trimmed().isEmpty()) {
        AListKart line;
        line.ID = 0;
        line.Prod = *text;
        line.V_Menu = true;
        // The line goes into the composition the selection points at, which FindCatalogSelection
        // set to this dish's Kart, and is marked for the menu.
        env.data.selection.curKart()->append(line);
    }
    beep(env);
    env.data.SetModified();
    return true;
}

namespace {

// Selects a composition line of the selected dish; false when there is none at that row.
bool selectKartLine(AppData& data, int typeRow, int dishRow, int lineRow)
{
    // Needs a selected dish that has a composition and a line row inside it; the selection is
    // updated on the way.
    return FindCatalogSelection(data, typeRow, dishRow) == SelectionFound::Dish && data.selection.curKart() &&
           lineRow >= 0 && lineRow < data.selection.curKart()->size();
}

} // namespace

bool editKartLine(CatalogueEnv env, int typeRow, int dishRow, int lineRow)
{
    if (!selectKartLine(env.data, typeRow, dishRow, lineRow))
        return false;
    env.data.selection.setCurKartLineIndex(lineRow);
    const QString old = env.data.selection.curKart()->at(lineRow).Prod;
    beep(env);
    const std::optional<QString> text =
        env.ui.inputText(env.texts.UiText(cataloguetext::CorrectProduct) + QLatin1Char(' ') + old,
                         env.texts.UiText(cataloguetext::Product) + QLatin1Char(':'), old);
    if (!text)
        return false;
    AListKart& line = (*env.data.selection.curKart())[lineRow];
    // A blank answer keeps the old product, yet the line is still flagged Izm and the data marked
    // modified.
    if (!text->trimmed().isEmpty())
        line.Prod = *text;
    line.Izm = true;
    beep(env);
    env.data.SetModified();
    return true;
}

bool deleteKartLine(CatalogueEnv env, int typeRow, int dishRow, int lineRow)
{
    if (!selectKartLine(env.data, typeRow, dishRow, lineRow))
        return false;
    env.data.selection.setCurKartLineIndex(lineRow);
    const AListBl& dish = env.data.catalogue.tipList().at(typeRow).Bludi.at(dishRow);
    if (!confirm(env, env.texts.UiText(cataloguetext::DeleteFromDish) + QLatin1Char(' ') + dish.Naim_Bl +
                          QLatin1Char(' ') + env.data.selection.curKart()->at(lineRow).Prod))
        return false;
    env.data.selection.curKart()->removeAt(lineRow);
    env.data.selection.setCurKartLineIndex(-1);
    env.data.SetModified();
    beep(env);
    return true;
}

bool tickKartLine(AppData& data, int typeRow, int dishRow, int lineRow, bool ticked)
{
    if (!selectKartLine(data, typeRow, dishRow, lineRow))
        return false;
    data.selection.setCurKartLineIndex(lineRow);
    AListKart& line = (*data.selection.curKart())[lineRow];
    line.V_Menu = ticked;
    line.Izm = true;
    data.SetModified();
    return true;
}

QString menuCompositionText(const AListBl& bl)
{
    QStringList parts;
    // A dish without a composition gives an empty string; lines flour (ticked), salt (unticked)
    // and egg (ticked) give "flour, egg".
    if (bl.Kart)
        for (const AListKart& k : *bl.Kart)
            if (k.V_Menu)
                parts << k.Prod;
    return parts.join(QStringLiteral(", "));
}

} // namespace pavrel
