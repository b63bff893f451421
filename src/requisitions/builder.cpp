/*
 * Edits the current requisition held in ctx.data.current: picking dishes from the catalogue's
 * shown types and dishes, adding lines, changing quantities and the discount, and deleting,
 * clearing and sorting lines. After an edit, the code sets the header's Izm flag through
 * markChanged and calls RebuildLineRows, which regenerates the display rows and the header's STOIM
 * total from the lines. Quantities and the discount come from text prompts on ctx.ui and are
 * parsed by parseCount. Sorting shares AppData::SortDescending between the line table and the dish
 * list, and each list keeps its own last-column memory.
 */
#include "requisitions/builder.h"

#include "catalogue/catalogue.h"
#include "catalogue/cataloguetexts.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/sortkeys.h"
#include "common/textsource.h"
#include "common/uiport.h"
#include "requisitions/requisitiontexts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace pavrel {

namespace {

void updateSortState(AppData& data, int& lastColumn, int column)
{
    // Clicking the same column again flips the direction, and a different column starts ascending.
    // Starting from last column 1: clicking 2 sorts ascending, clicking 2 again sorts descending,
    // and clicking 3 sorts ascending.
    data.SortDescending = column == lastColumn ? !data.SortDescending : false;
    lastColumn = column;
}

void markChanged(ReqContext& ctx)
{
    ctx.data.current.editCurMty().Izm = true;
}

// The index of the row-th item that `shown` lets through.
template <class T, class Shown>
int indexOfShownRow(const QList<T>& list, int row, Shown shown)
{
    // row counts shown items from 0. Example: with shown flags false, true, true, row 1 gives
    // index 2. A negative row, or one past the shown items, gives -1.
    for (qsizetype i = 0; i < list.size() && row >= 0; ++i)
        if (shown(list.at(i)) && row-- == 0)
            return int(i);
    return -1;
}

} // namespace

bool builderShowsType(const Settings& cfg, const AListTip& tip)
{
    return tip.Tip_Isp || cfg.ShowWholeMenu;
}

bool builderShowsDish(const Settings& cfg, const AListBl& dish)
{
    return dish.Blud_Isp || cfg.ShowWholeMenu;
}

int builderTypeIndex(const AppData& data, int row)
{
    return indexOfShownRow(data.catalogue.tipList(), row,
                           [&](const AListTip& t) { return builderShowsType(data.cfg, t); });
}

int builderDishIndex(const Settings& cfg, const QList<AListBl>& dishes, int row)
{
    return indexOfShownRow(dishes, row, [&](const AListBl& b) { return builderShowsDish(cfg, b); });
}

SelectionFound FindMtSelection(AppData& data, const MtSelection& sel)
{
    const int tip = builderTypeIndex(data, sel.typeRow);
    // The row's text must still equal the name of the item at that position; otherwise nothing is
    // selected.
    if (tip < 0 || data.catalogue.tipList().at(tip).Naim_Tip != sel.typeText)
        return SelectionFound::Nothing;
    // Moving to another type clears the dish index first, so no index from the previous type's
    // dish list survives.
    if (data.selection.curTipIndex() != tip)
        data.selection.setCurBlIndex(-1);
    data.selection.setCurTipIndex(tip);
    const QList<AListBl>& dishes = data.catalogue.tipList().at(tip).Bludi;
    const int bl = builderDishIndex(data.cfg, dishes, sel.dishRow);
    if (bl < 0 || dishes.at(bl).Naim_Bl != sel.dishText)
        return SelectionFound::Type;
    data.selection.setCurBlIndex(bl);
    data.selection.setCurKart(dishes.at(bl).Kart);
    return SelectionFound::Dish;
}

qint32 parseCount(const QString& text, const UserLocale& locale)
{
    // Fractions are truncated toward zero, so 3.7 gives 3. Negative values, and values above the
    // qint32 range, give -1.
    const double v = std::trunc(ParseAmount(text, locale));
    if (v < 0 || v > double(std::numeric_limits<qint32>::max()))
        return -1;
    return static_cast<qint32>(v);
}

bool AddSelectedDish(ReqContext& ctx, const MtSelection& sel, bool askQuantity)
{
    AppData& d = ctx.data;
    if (FindMtSelection(d, sel) != SelectionFound::Dish)
        return false;
    const AListBl dish = *d.CurBl();
    qint32 qty = 1;
    if (askQuantity) {
        PlayBeep(ctx.ui, d.cfg.SoundsOn);
        const auto text =
            ctx.ui.inputText(ctx.texts.UiText(requisitiontext::Quantity) + QLatin1Char(' ') + dish.Naim_Bl,
                             ctx.texts.UiText(requisitiontext::EnterQuantity) + QLatin1Char(':'), QStringLiteral("1"));
        if (!text)
            return false;
        qty = parseCount(*text, ctx.locale);
    }
    // An unparsable or zero entry (-1 or 0) still adds a quantity of 1; only cancelling the prompt
    // adds nothing.
    qty = std::max(qty, 1);
    QList<AListBlz>& lines = d.current.editCurLines();
    auto same = std::find_if(lines.begin(), lines.end(),
                             [&](const AListBlz& l) { return l.Naim_Bl == dish.Naim_Bl && l.Cena == dish.Cena; });
    if (same != lines.end()) {
        // A quantity never wraps into negative numbers.
        same->Kol = qint32(std::min<qint64>(qint64(same->Kol) + qty, std::numeric_limits<qint32>::max()));
    } else {
        lines.append(lineFromDish(dish, qty));
    }
    markChanged(ctx);
    RebuildLineRows(ctx, true);
    return true;
}

void addSeparately(ReqContext& ctx, const AListBl* entered)
{
    if (entered) {
        AListBlz line;
        line.Naim_Bl = entered->Naim_Bl;
        line.Porciy = entered->Porciy;
        line.Cena = entered->Cena;
        line.Otvets = entered->Otvets;
        line.Kol = 1;
        // An own empty composition, so the line can be written with the current requisition.
        line.Kart = newKart();
        ctx.data.current.editCurLines().append(std::move(line));
        markChanged(ctx);
    }
    // With no entered dish, only the display rows are rebuilt.
    RebuildLineRows(ctx, true);
}

bool correctQuantity(ReqContext& ctx, int viewRow)
{
    AppData& d = ctx.data;
    const int n = int(d.current.curLines().size());
    // View rows below n equal line indices, because the view starts with the lines in order. Rows
    // past them, which are the appended empty, discount and total rows, open the discount prompt
    // when at least one line exists.
    if (viewRow >= n && n > 0)
        return enterDiscount(ctx);
    if (viewRow >= 0 && viewRow < n) {
        PlayBeep(ctx.ui, d.cfg.SoundsOn);
        const AListBlz& line = d.current.curLines().at(viewRow);
        const auto text =
            ctx.ui.inputText(ctx.texts.UiText(requisitiontext::Quantity) + QLatin1Char(' ') + line.Naim_Bl,
                             ctx.texts.UiText(requisitiontext::EnterQuantity), QString::number(line.Kol));
        if (!text)
            return false;
        const qint32 q = parseCount(*text, ctx.locale);
        // A zero, negative or unparsable quantity leads to the deletion prompt instead of being
        // stored.
        if (q > 0)
            d.current.editCurLines()[viewRow].Kol = q;
        else
            DeleteSelectedLine(ctx, viewRow);
        markChanged(ctx);
    }
    RebuildLineRows(ctx, true);
    return true;
}

bool DeleteSelectedLine(ReqContext& ctx, int viewRow)
{
    AppData& d = ctx.data;
    if (viewRow < 0 || viewRow >= d.current.curLines().size())
        return false;
    if (d.cfg.ShowWarnings && !AskYesNo(ctx.ui, ctx.texts,
                                        ctx.texts.UiText(cataloguetext::DeleteDishQuestion) + QLatin1Char(' ') +
                                            d.current.curLines().at(viewRow).Naim_Bl + QStringLiteral(" ?"),
                                        true))
        return false;
    // The display rows are not rebuilt here; correctQuantity rebuilds them after calling this.
    d.current.editCurLines().removeAt(viewRow);
    markChanged(ctx);
    return true;
}

bool enterDiscount(ReqContext& ctx)
{
    AppData& d = ctx.data;
    PlayBeep(ctx.ui, d.cfg.SoundsOn);
    const auto text =
        ctx.ui.inputText(ctx.texts.UiText(requisitiontext::Discount) + QLatin1Char(' '),
                         ctx.texts.UiText(requisitiontext::EnterDiscount), QString::number(d.current.curSkidka()));
    if (!text)
        return false;
    const qint32 v = parseCount(*text, ctx.locale);
    // Only whole numbers from 0 to 100 are accepted; 12.9 becomes 12 through parseCount.
    if (v >= 0 && v <= 100)
        d.current.setCurSkidka(quint8(v));
    else // "Скидка должна быть целым числом от 0 до 100."
        ShowNotice(ctx.ui, ctx.texts, ctx.texts.UiText(requisitiontext::DiscountRange), true);
    // A refused entry keeps the discount; the stored one always equals the one in use.
    d.current.editCurMty().SKIDKA = d.current.curSkidka();
    markChanged(ctx);
    RebuildLineRows(ctx, true);
    return true;
}

void clearRequisition(ReqContext& ctx)
{
    ctx.data.current.editCurLines().clear();
    ctx.data.current.setCurSkidka(0);
    // ResetCurMty also zeroes the header's discount and total. RebuildLineRows then recomputes
    // STOIM from the emptied list.
    ResetCurMty(ctx);
    markChanged(ctx);
    RebuildLineRows(ctx, true);
    PlayBeep(ctx.ui, ctx.data.cfg.SoundsOn);
}

void ResetCurMty(ReqContext& ctx)
{
    AListMTy& m = ctx.data.current.editCurMty();
    // The header gets ID 0, the current time as its creation date and KOL 1, and MtyIsNew is set.
    m.ID = 0;
    m.DAT_SOZ = ctx.now();
    m.DAT_MRP = 0.0;
    m.ZAKAZCIK.clear();
    m.ID_MESTO = 0;
    m.MESTO.clear();
    m.KOL = 1;
    m.SKIDKA = 0;
    m.STOIM = 0.0;
    m.OPLATA = 0.0;
    m.PRIM.clear();
    ctx.state.MtyIsNew = true;
}

namespace {

// The display rows and the total from the lines, the discount rounded in the mode in force.
void rebuildRows(ReqContext& ctx)
{
    // The view holds one row per line with its Kart dropped. When a discount is set, an empty row
    // and the discount row follow, then an empty row and the total row; reserve allows for up to
    // four extra rows. Example: 2 × 150 plus 1 × 100 at 10 % gives a sum of 400, a discount of 40
    // after rounding, a total of 360, and six rows.
    AppData& d = ctx.data;
    QList<AListBlz>& view = d.current.editCurLinesView();
    view.clear();
    view.reserve(d.current.curLines().size() + 4);
    double s = 0.0;
    for (const AListBlz& line : d.current.curLines()) {
        AListBlz row = line;
        row.Kart.reset();
        view.append(std::move(row));
        s += double(line.Kol) * line.Cena;
    }
    if (d.current.curSkidka() != 0) {
        const double discount = RoundMoney(s / 100.0 * d.current.curSkidka(), d.cfg.RoundMode, ctx.locale);
        s -= discount;
        view.append(AListBlz{});
        AListBlz row;
        row.Naim_Bl = DiscountRowName;
        row.Cena = discount;
        // The discount row carries the amount in Cena and the percentage in Porciy.
        row.Porciy = d.current.curSkidka();
        view.append(std::move(row));
    }
    view.append(AListBlz{});
    AListBlz total;
    total.Cena = s;
    view.append(std::move(total));
    d.current.editCurMty().STOIM = s;
}

} // namespace

void RebuildLineRows(ReqContext& ctx, bool markModified)
{
    rebuildRows(ctx);
    // AppData is marked modified only when the caller asks and SaveMty is on; sortLines passes
    // false.
    if (markModified && ctx.data.cfg.SaveMty)
        ctx.data.SetModified();
    PlayBeep(ctx.ui, ctx.data.cfg.SoundsOn);
}

void recomputeTotals(ReqContext& ctx)
{
    // Rebuilds without marking anything modified and without a beep.
    rebuildRows(ctx);
}

LineRowKind lineRowKind(const AListBlz& row)
{
    // Only the synthetic rows from rebuildRows have Kol 0. Among these, a zero price marks a
    // spacer row, and the name tells a discount row from a total row.
    if (row.Kol != 0)
        return LineRowKind::Dish;
    if (row.Cena == 0.0)
        return LineRowKind::Empty;
    return row.Naim_Bl == DiscountRowName ? LineRowKind::Discount : LineRowKind::Total;
}

QString moneyText(double amount, int roundMode, const UserLocale& locale)
{
    return CommaToDot(FormatMoney(amount, roundMode, locale));
}

QStringList lineRowCells(const AListBlz& row, int index, const TextSource& texts, const UserLocale& locale,
                         int roundMode)
{
    // The five cells are number, name, quantity, price and amount. A spacer row stays empty, and
    // discount and total rows fill only the last two cells.
    QStringList cells(5);
    switch (lineRowKind(row)) {
    case LineRowKind::Dish:
        cells[0] = QString::number(index + 1);
        cells[1] = row.Naim_Bl == DiscountRowName ? QString() : row.Naim_Bl;
        cells[2] = QString::number(row.Kol);
        cells[3] = moneyText(row.Cena, roundMode, locale);
        cells[4] = moneyText(double(row.Kol) * row.Cena, roundMode, locale);
        break;
    case LineRowKind::Empty:
        break;
    case LineRowKind::Discount:
        cells[3] = texts.UiText(requisitiontext::Discount) + QLatin1Char(' ') + floatToLocaleText(row.Porciy, locale) +
                   QLatin1Char('%');
        cells[4] = moneyText(row.Cena, roundMode, locale);
        break;
    case LineRowKind::Total:
        cells[3] = texts.UiText(requisitiontext::Total);
        cells[4] = moneyText(row.Cena, roundMode, locale);
        break;
    }
    return cells;
}

int sortLines(ReqContext& ctx, int column, int selectedLine)
{
    AppData& d = ctx.data;
    QList<AListBlz>& lines = d.current.editCurLines();
    if (lines.isEmpty())
        return -1;
    // The selected line's name, or the first line's when none is selected, is kept so its new
    // index can be found. value() gives an empty name for an index past the end.
    const QString remembered = lines.value(selectedLine >= 0 ? selectedLine : 0).Naim_Bl;
    updateSortState(d, ctx.state.LineSortColumn, column);
    const bool desc = d.SortDescending;
    const int mode = d.cfg.RoundMode;
    const UserLocale& loc = ctx.locale;
    switch (column) {
    case 1:
        // Names compare case-insensitively through their upper-case forms.
        sortByKey(
            lines, [](const AListBlz& l) { return l.Naim_Bl.toUpper(); }, desc,
            [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        break;
    case 2:
    case 3:
    case 4:
        sortByKey(
            lines,
            [&](const AListBlz& l) {
                if (column == 2)
                    return singleKey(l.Kol);
                if (column == 3)
                    return singleKey(l.Cena);
                // Column 4 sorts by quantity times price, rounded in the current rounding mode.
                return singleKey(RoundMoney(double(l.Kol) * l.Cena, mode, loc));
            },
            desc);
        break;
    // Other columns only update the sort state.
    default:
        break;
    }
    const auto it =
        std::find_if(lines.cbegin(), lines.cend(), [&](const AListBlz& l) { return l.Naim_Bl == remembered; });
    RebuildLineRows(ctx, false);
    // Returns the index of the first line with the remembered name, or -1 when no line has it.
    return it == lines.cend() ? -1 : int(it - lines.cbegin());
}

QString sortMtDishes(ReqContext& ctx, int column, const QString& selectedName)
{
    AppData& d = ctx.data;
    QList<AListBl>* dishes = d.CurBludi();
    if (!dishes || dishes->isEmpty())
        return QString();
    // The caller's selected name, or the first dish's name, is returned for reselecting the row,
    // whether or not a sort takes place.
    QString remembered = selectedName.isEmpty() ? dishes->first().Naim_Bl : selectedName;
    int lastColumn = d.catalogue.dishSortColumn();
    updateSortState(d, lastColumn, column);
    d.catalogue.setDishSortColumn(lastColumn);
    // Columns outside 1 to 3 update only the sort state.
    if (column < 1 || column > 3)
        return remembered;
    const bool desc = d.SortDescending;
    const QStringList sections = ctx.texts.derived().SectionNames;
    const QString curName = d.CurBl() ? d.CurBl()->Naim_Bl : QString();
    // stable_sort keeps the current order among dishes that compare equal.
    std::stable_sort(dishes->begin(), dishes->end(), [&](const AListBl& a, const AListBl& b) {
        return CompareDishes(a, b, column, desc, sections) < 0;
    });
    // The current dish index is found again by name after the sort; it stays -1 when no dish bears
    // the former current dish's name.
    d.selection.setCurBlIndex(-1);
    for (qsizetype i = 0; i < dishes->size(); ++i)
        if (dishes->at(i).Naim_Bl == curName) {
            d.selection.setCurBlIndex(int(i));
            break;
        }
    return remembered;
}

QStringList compositionTexts(const AppData& data, const SharedKart& kart)
{
    QStringList out;
    if (!kart)
        return out;
    // Unless the whole menu is shown, only products marked V_Menu are listed; a null kart gives an
    // empty list.
    for (const AListKart& k : *kart)
        if (k.V_Menu || data.cfg.ShowWholeMenu)
            out.append(k.Prod);
    return out;
}

} // namespace pavrel
