/*
 * Keeps the stored requisitions (MtyList) and moves them to and from the current requisition.
 * CopyMty duplicates the header and lines. openMty and openMtyAsNew load a stored requisition into
 * the current state and rebuild the display rows, while StoreInHistory writes the current one back
 * and numbers it when it is first stored. Sorting builds per-column keys once in historyKeys and
 * uses them both to reorder the list and to report its present order. The list cells and the
 * search both show dates as dd.MM.yyyy - hh:mm, the search through a faster equivalent. An event
 * is over once its DAT_MRP lies before now: such a requisition can no longer be reopened, and when
 * it is also paid it cannot be deleted.
 */
#include "requisitions/history.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/searchtext.h"
#include "common/sortkeys.h"
#include "common/textsource.h"
#include "data/reqfiles.h"
#include "requisitions/builder.h"
#include "requisitions/orderdetails.h"
#include "requisitions/requisitiontexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pavrel {

namespace {

const QString kHistoryDateFormat = QStringLiteral("dd.MM.yyyy - hh:mm");

// Strictly later: a requisition whose event time equals now does not yet count as over.
bool eventOver(const AListMTy& mty, double now)
{
    return now > mty.DAT_MRP;
}

} // namespace

// The lines go into a local list first and are moved in at the end, so the copy still works when
// dest is the same object as source.
void CopyMty(const AListMTy& source, AListMTy& dest)
{
    QList<AListBlz> lines;
    lines.reserve(source.Bluda.size());
    for (const AListBlz& line : source.Bluda)
        lines.append(copyLineForTransfer(line));
    // Izm is not copied; callers such as openMty and StoreInHistory set it themselves.
    dest.ID = source.ID;
    dest.DAT_SOZ = source.DAT_SOZ;
    dest.DAT_MRP = source.DAT_MRP;
    dest.ZAKAZCIK = source.ZAKAZCIK;
    dest.ID_MESTO = source.ID_MESTO;
    dest.MESTO = source.MESTO;
    dest.KOL = source.KOL;
    dest.SKIDKA = source.SKIDKA;
    dest.STOIM = source.STOIM;
    dest.OPLATA = source.OPLATA;
    dest.PRIM = source.PRIM;
    dest.Bluda = std::move(lines);
}

void LoadMtyLines(ReqContext& ctx, const AListMTy& stored)
{
    AppData& d = ctx.data;
    // The stored requisition may be an entry of MtyList; read its lines before replacing ours.
    const QList<AListBlz> storedLines = stored.Bluda;
    // The lines are cleared in server mode too, so opening in server mode leaves the current
    // requisition with no lines.
    d.current.editCurLines().clear();
    if (d.cfg.isServerMode())
        return;
    // Stored lines are matched to catalogue dishes by name only. A line whose dish is gone is
    // dropped, and a found line takes the dish's current values together with the stored quantity
    // s.Kol.
    for (const AListBlz& s : storedLines) {
        const QString& name = s.Naim_Bl;
        if (const AListBl* found =
                findDish(d.catalogue.tipList(), [&name](const AListBl& bl) { return bl.Naim_Bl == name; }))
            d.current.editCurLines().append(lineFromDish(*found, s.Kol));
    }
}

// Example: with three stored requisitions, selectedRow 5 or -1 gives 0, and selectedRow 2 gives 2.
int historyTarget(const AppData& data, int selectedRow)
{
    if (data.history.mtyList().isEmpty())
        return -1;
    return selectedRow >= 0 && selectedRow < data.history.mtyList().size() ? selectedRow : 0;
}

bool openMty(ReqContext& ctx, int selectedRow)
{
    AppData& d = ctx.data;
    const int row = historyTarget(d, selectedRow);
    // The check runs before anything is copied, so for a past event the current requisition stays
    // untouched.
    if (row < 0 || eventOver(d.history.mtyList().at(row), ctx.now()))
        return false;
    // This is a copy by value, so the later steps read a stable record while they change the
    // current requisition.
    const AListMTy stored = d.history.mtyList().at(row);
    CopyMty(stored, d.current.editCurMty());
    d.current.setCurSkidka(stored.SKIDKA);
    LoadMtyLines(ctx, stored);
    // The rebuild does not mark the data modified, and Izm and MtyIsNew are cleared afterwards, so
    // the opened requisition counts as unchanged and already stored.
    RebuildLineRows(ctx, false);
    d.current.editCurMty().Izm = false;
    ctx.state.MtyIsNew = false;
    return true;
}

bool openMtyAsNew(ReqContext& ctx, int selectedRow)
{
    AppData& d = ctx.data;
    const int row = historyTarget(d, selectedRow);
    if (row < 0)
        return false;
    const AListMTy stored = d.history.mtyList().at(row);
    // The order matters. The discount and lines are set first; ResetCurMty then empties the header
    // but leaves the lines and CurSkidka alone, so the discount can be copied into the new header.
    d.current.setCurSkidka(stored.SKIDKA);
    LoadMtyLines(ctx, stored);
    ResetCurMty(ctx);
    d.current.editCurMty().SKIDKA = d.current.curSkidka();
    // The result is marked modified because the new requisition has not been stored yet.
    RebuildLineRows(ctx, true);
    d.current.editCurMty().Izm = true;
    return true;
}

bool deleteMty(ReqContext& ctx, int row)
{
    AppData& d = ctx.data;
    if (row < 0 || row >= d.history.mtyList().size())
        return false;
    const AListMTy& m = d.history.mtyList().at(row);
    // A past event whose payment covers its cost to the cent and is above zero stays in the
    // history. A past unpaid or zero-paid requisition can still be deleted.
    if (eventOver(m, ctx.now()) && fullyPaid(m.STOIM, m.OPLATA) && m.OPLATA > 0)
        return false;
    if (d.cfg.ShowWarnings) {
        // The question shows the event date, the time in the user's time format and the customer.
        const QDateTime when = fromDateTimeReal(m.DAT_MRP);
        const QString text = ctx.texts.UiText(requisitiontext::DeleteMtyQuestion) + QStringLiteral(":  ") +
                             FormatDateDMY(m.DAT_MRP) + QLatin1Char(' ') + when.time().toString(ctx.locale.timeFormat) +
                             QStringLiteral("  -  ") + m.ZAKAZCIK + QStringLiteral(" ?");
        if (!AskYesNo(ctx.ui, ctx.texts, text, true))
            return false;
    }
    d.history.editMtyList().removeAt(row);
    d.history.setHistoryModified(true);
    d.SetModified();
    PlayBeep(ctx.ui, d.cfg.SoundsOn);
    return true;
}

namespace {

// The sort keys of a history column: texts in capitals (columns 3, 4, 9) or numbers in single
// precision (1, 2, 5-8); both empty for column 0.
struct HistoryKeys
{
    std::vector<QString> texts;
    std::vector<float> numbers;
};

// Column 7 is cost per guest, with 0 for zero guests instead of a division. Columns outside 1-9,
// including 0, give no keys, which both callers treat as unsortable.
HistoryKeys historyKeys(const QList<AListMTy>& list, int column)
{
    HistoryKeys keys;
    if (column == 3 || column == 4 || column == 9) {
        keys.texts.reserve(list.size());
        for (const AListMTy& m : list)
            keys.texts.push_back((column == 3 ? m.ZAKAZCIK : column == 4 ? m.MESTO : m.PRIM).toUpper());
    } else if (column >= 1 && column <= 8) {
        keys.numbers.reserve(list.size());
        for (const AListMTy& m : list) {
            double v = 0;
            switch (column) {
            case 1:
                v = m.DAT_SOZ;
                break;
            case 2:
                v = m.DAT_MRP;
                break;
            case 5:
                v = m.KOL;
                break;
            case 6:
                v = m.STOIM;
                break;
            case 7:
                v = m.KOL == 0 ? 0.0 : m.STOIM / m.KOL;
                break;
            default:
                v = m.OPLATA;
                break;
            }
            keys.numbers.push_back(singleKey(v));
        }
    }
    return keys;
}

} // namespace

SortedAs historyOrder(const AppData& data, int column)
{
    const HistoryKeys keys = historyKeys(data.history.mtyList(), column);
    // This generic lambda serves both key vectors. It compares three-way by operator< alone, so
    // equal keys give 0.
    const auto by = [](const auto& k) {
        return listSortedAs(qsizetype(k.size()), [&](qsizetype a, qsizetype b) {
            return k[a] < k[b] ? -1 : k[b] < k[a] ? 1 : 0;
        });
    };
    if (!keys.texts.empty())
        return by(keys.texts);
    if (!keys.numbers.empty())
        return by(keys.numbers);
    return SortedAs::Neither;
}

int sortHistory(ReqContext& ctx, int column, int selectedRow)
{
    AppData& d = ctx.data;
    QList<AListMTy>& list = d.history.editMtyList();
    if (list.isEmpty())
        return -1;
    // The selection is remembered by its creation time DAT_SOZ because sorting moves rows. The
    // first row with that DAT_SOZ is returned, so entries with equal DAT_SOZ cannot be told apart.
    const double remembered = list.at(historyTarget(d, selectedRow)).DAT_SOZ;
    // Clicking the current sort column again flips the direction, and a new column starts
    // ascending. Column 0 is stored too, but it has no keys and leaves the order unchanged.
    d.SortDescending = column == d.history.mtySortColumn() ? !d.SortDescending : false;
    d.history.setMtySortColumn(column);
    const bool desc = d.SortDescending;

    const HistoryKeys keys = historyKeys(list, column);
    if (!keys.texts.empty())
        applyOrder(list, orderByKeys(keys.texts, desc));
    else if (!keys.numbers.empty())
        applyOrder(list, orderByKeys(keys.numbers, desc));
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).DAT_SOZ == remembered)
            return int(i);
    return 0;
}

// Past events take PastColor before the unpaid check, so a past unpaid requisition shows as past.
// Paid future events, and every row when UseEventColors is off, keep the normal background.
std::optional<qint32> historyRowColor(const AppData& data, const AListMTy& mty, double now)
{
    if (!data.cfg.UseEventColors)
        return std::nullopt;
    if (eventOver(mty, now))
        return data.cfg.PastColor;
    if (!fullyPaid(mty.STOIM, mty.OPLATA))
        return data.cfg.UnpaidColor;
    return std::nullopt;
}

QString historyCell(const AListMTy& mty, int row, int column, const AppData& data, const UserLocale& locale)
{
    const int mode = data.cfg.RoundMode;
    switch (column) {
    // Column 0 numbers rows by display position starting at 1, not by ID.
    case 0:
        return QString::number(row + 1);
    case 1:
        return fromDateTimeReal(mty.DAT_SOZ).toString(kHistoryDateFormat);
    case 2:
        return fromDateTimeReal(mty.DAT_MRP).toString(kHistoryDateFormat);
    case 3:
        return mty.ZAKAZCIK;
    case 4:
        return mty.MESTO;
    case 5:
        return QString::number(mty.KOL);
    case 6:
        return moneyText(mty.STOIM, mode, locale);
    case 7:
        // Fewer than one guest shows "-" instead of dividing.
        return mty.KOL < 1 ? QStringLiteral("-") : moneyText(mty.STOIM / mty.KOL, mode, locale);
    case 8:
        return moneyText(mty.OPLATA, mode, locale);
    case 9:
        return mty.PRIM;
    default:
        return QString();
    }
}

namespace {

// A date cell's text as historyCell gives it, without building a QDateTime: its time-zone work
// took most of a keystroke over thousands of rows. Splits the value as fromDateTimeReal does.
QString dateCellText(double value)
{
    // Non-finite or very large values become 0, which gives 30.12.1899 00:00 below.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        value = 0;
    constexpr double kMsPerDay = 86400000.0;
    // The whole days are split off by truncation toward zero, and the time comes from the
    // fraction's absolute value: for -1.25, days is -1 and the time is 06:00. Rounding to the
    // millisecond can produce a full day, which then moves into days: 0.9999999999 becomes day 1
    // at 00:00.
    const double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    qint64 days = qint64(whole);
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        days += value < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(days);
    // Seconds are dropped by integer division, matching the hh:mm of the list.
    const int minutes = int(ms / 60000);
    const int year = date.year();
    // Years that are not four digits fall back to fromDateTimeReal, so the text still matches what
    // historyCell shows.
    if (year < 1000 || year > 9999)
        return fromDateTimeReal(value).toString(kHistoryDateFormat);
    const auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    return two(date.day()) + QLatin1Char('.') + two(date.month()) + QLatin1Char('.') + QString::number(year) +
           QStringLiteral(" - ") + two(minutes / 60) + QLatin1Char(':') + two(minutes % 60);
}

} // namespace

QList<int> findRequisitions(const QList<AListMTy>& history, QStringView text)
{
    QList<int> rows;
    const QString folded = searchFold(text);
    if (folded.isEmpty())
        return rows;
    // Date cells hold digits and separators only; a text without a digit skips formatting them.
    const bool dates = std::any_of(folded.cbegin(), folded.cend(), [](QChar c) { return c.isDigit(); });
    // Matching row indices are returned in list order, and each row appears once even when several
    // of its cells match.
    for (int r = 0; r < history.size(); ++r) {
        const AListMTy& m = history.at(r);
        if (searchContains(m.ZAKAZCIK, folded) || searchContains(m.MESTO, folded) || searchContains(m.PRIM, folded) ||
            (dates &&
             (searchContains(dateCellText(m.DAT_SOZ), folded) || searchContains(dateCellText(m.DAT_MRP), folded))))
            rows.append(r);
    }
    return rows;
}

void StoreInHistory(ReqContext& ctx, const std::function<bool()>& showOrderDetails,
                    const std::function<void()>& saveCurrent)
{
    AppData& d = ctx.data;
    const bool serverMode = d.cfg.isServerMode();
    bool wanted = true;
    // When a customer is already set, the user is first asked whether to fill in the details, with
    // No as the default. Without a customer, the dialog opens without asking.
    if (!d.current.curMty().ZAKAZCIK.isEmpty())
        wanted = AskYesNo(ctx.ui, ctx.texts,
                          ctx.texts.UiText(requisitiontext::FillOrderQuestion) + QStringLiteral(" ?"), false);
    bool inserted = false;
    // An empty showOrderDetails or a refused dialog skips insertion, but an already numbered
    // requisition still updates its stored entry below.
    if (wanted && showOrderDetails && showOrderDetails()) {
        d.current.editCurMty().Izm = true;
        // Only a requisition that has a customer and no number gets a new entry. In server mode
        // the entry is still made, but it keeps ID 0 and NextMtyId is not advanced.
        if (!d.current.curMty().ZAKAZCIK.isEmpty() && d.current.curMty().ID == 0) {
            inserted = true;
            if (!serverMode) {
                // The counter advances before saveCurrent runs, so the save already sees the
                // numbered requisition.
                d.current.editCurMty().ID = d.cfg.NextMtyId;
                d.cfg.NextMtyId += 1;
                if (saveCurrent)
                    saveCurrent();
            }
            AListMTy entry;
            CopyMty(d.current.curMty(), entry);
            // New entries go to the front of MtyList, which the begin() iterator below relies on.
            d.history.editMtyList().prepend(std::move(entry));
        }
    }
    // A requisition without a number matches only the entry just made for it: an unnumbered
    // stored entry must not be overwritten by some other open requisition.
    auto it = d.history.editMtyList().end();
    if (inserted)
        it = d.history.editMtyList().begin();
    else if (d.current.curMty().ID != 0)
        it = std::find_if(d.history.editMtyList().begin(), d.history.editMtyList().end(),
                          [&](const AListMTy& m) { return m.ID == d.current.curMty().ID; });
    // The stored entry receives the current header and lines and is marked changed. The current
    // requisition is then replaced by a copy of that entry.
    if (it != d.history.editMtyList().end()) {
        CopyMty(d.current.curMty(), *it);
        it->Izm = true;
        AListMTy fresh;
        fresh.DAT_SOZ = ctx.now();
        CopyMty(*it, fresh);
        d.current.editCurMty() = std::move(fresh);
    }
    // Without a stored entry (the details were refused, or the entry was deleted) the open
    // requisition stays as it is.
    d.current.editCurMty().Izm = false;
    // Every path ends with the open requisition counted as unchanged and no longer new.
    ctx.state.MtyIsNew = false;
}

void ReadHistoryRange(ReqContext& ctx, HistoryRangeFields& fields)
{
    // The caller's fields are changed in place, so it gets back the time texts with blanks turned
    // to zeros, e.g. " 9: 5" becomes "09:05".
    fields.timeFrom.replace(QLatin1Char(' '), QLatin1Char('0'));
    fields.timeTo.replace(QLatin1Char(' '), QLatin1Char('0'));
    const double today = std::floor(ctx.now());
    const auto read = [](const QString& date, const QString& time) -> std::optional<double> {
        const auto d = parseOrderDate(date);
        const auto t = parseOrderTime(time);
        if (!d || !t)
            return std::nullopt;
        return toDateTimeReal(QDateTime(*d, QTime(0, 0))) + *t;
    };
    // A pair of fields that does not parse falls back to midnight of the day before today for the
    // start, or the day after today for the end. For example, now 45000.6 gives 44999 and 45001.
    ctx.state.HistoryFrom = read(fields.dateFrom, fields.timeFrom).value_or(today - 1);
    ctx.state.HistoryTo = read(fields.dateTo, fields.timeTo).value_or(today + 1);
}

// Both ends are inclusive. Without showAll, only requisitions whose payment covers their cost are
// included.
bool inHistoryRange(const RequisitionState& state, const AListMTy& mty, bool showAll)
{
    return state.HistoryFrom <= mty.DAT_MRP && mty.DAT_MRP <= state.HistoryTo &&
           (showAll || fullyPaid(mty.STOIM, mty.OPLATA));
}

} // namespace pavrel
