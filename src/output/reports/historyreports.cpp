/*
 * Builds the events report and the dishes report from the order history. Both take the orders
 * whose event date lies in the requested period and, unless every order is wanted, only fully paid
 * ones. They gather rows with money rounded by the configured mode, fill the template's texts by
 * object name, serve the rows through a named user data set and prepare the report. The rows are
 * moved into the caller's reportList, which the data set's columns read from. The data set lives
 * on the function's stack and is registered by address, so the report is prepared before the
 * function returns.
 */
#include "output/reports/historyreports.h"

#include "common/environment.h"
#include "common/format.h"
#include "common/textsource.h"
#include "lang/languages.h"
#include "requisitions/orderdetails.h"
#include "settings/settings.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <cstring>

namespace pavrel {

using report::Report;
using report::UserDataSet;

namespace {

// Language lines of the reports.
enum : int {
    LineSum = 47,           // "Сумма"
    LinePlace = 655,        // "Место проведения"
    LineStoim = 694,        // "Стоимость"
    LineEventTime = 1043,   // "Время мероприятия"
    LineCustomer = 1044,    // "Наименование / ФИО заказчика"
    LinePerGuest = 1045,    // "Цена на человека"
    LineEventsTitle = 1046, // "Отчёт по мероприятиям"
    LineDishesTitle = 1047, // "Отчёт по блюдам"
    LineAverage = 1049,     // "Среднее"
};

// Date and time of an event as shown in the DT column of the events report.
const QString kDateTimeFormat = QStringLiteral("dd.MM.yyyy - hh:mm");

QString periodText(const HistoryReportInput& in)
{
    return FormatLongDate(in.from, in.texts) + QStringLiteral(" - ") + FormatLongDate(in.to, in.texts);
}

double roundMoney(double x, const HistoryReportInput& in)
{
    return RoundMoney(x, in.cfg.RoundMode, in.locale);
}

// A dish row's key: the exact name and the exact price (0 and -0 are one price).
struct DishKey
{
    QString name;
    // Bit pattern of the rounded price from priceBits, so two prices make one key only when they
    // are exactly equal.
    quint64 price;
    bool operator==(const DishKey&) const = default;
};
// Hashes both fields that operator== compares, so equal keys always hash alike.
size_t qHash(const DishKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.price);
}
quint64 priceBits(double price)
{
    // Adding +0.0 turns -0.0 into +0.0 and leaves nonzero values as they are, so 0 and -0 give one
    // bit pattern.
    price += 0.0;
    quint64 bits;
    std::memcpy(&bits, &price, sizeof bits);
    return bits;
}

} // namespace

// Both ends of the period are inclusive. With showAll off, only orders that fullyPaid accepts
// pass.
bool selectedForReport(const HistoryReportInput& in, const AListMTy& mty)
{
    return in.from <= mty.DAT_MRP && mty.DAT_MRP <= in.to && (in.showAll || fullyPaid(mty.STOIM, mty.OPLATA));
}

EventRows collectEvents(const HistoryReportInput& in)
{
    EventRows out;
    for (const AListMTy& mty : in.history) {
        if (!selectedForReport(in, mty))
            continue;
        // The row copies only the fields the events report shows, so the order's dish list is not
        // carried.
        AListMTy row;
        row.DAT_MRP = mty.DAT_MRP;
        row.ZAKAZCIK = mty.ZAKAZCIK;
        row.MESTO = mty.MESTO;
        row.KOL = mty.KOL;
        row.STOIM = roundMoney(mty.STOIM, in);
        // The total is rounded after each addition rather than once at the end, so it is the sum
        // of the rounded amounts shown in the rows.
        out.total = roundMoney(out.total + row.STOIM, in);
        out.guests += row.KOL;
        out.rows.append(std::move(row));
    }
    return out;
}

DishRows collectDishes(const HistoryReportInput& in, bool serverMode)
{
    DishRows out;
    // In server mode no dish rows are gathered, which makeDishesReport turns into
    // NoReport::ServerMode.
    if (serverMode)
        return out;
    // Each row takes the quantities of the later lines of the same name and price, so a row
    // stands where its dish first appeared.
    QHash<DishKey, qsizetype> rowOf;
    for (const AListMTy& mty : in.history) {
        if (!selectedForReport(in, mty))
            continue;
        for (const AListBlz& line : mty.Bluda) {
            // Prices are rounded before they form a key, so two prices that round to the same
            // amount merge into one row.
            const double price = roundMoney(line.Cena, in);
            out.total = roundMoney(out.total + double(line.Kol) * price, in);
            out.quantity += line.Kol;
            const DishKey key{line.Naim_Bl, priceBits(price)};
            const auto found = rowOf.constFind(key);
            if (found != rowOf.constEnd()) {
                AListMTy& row = out.rows[*found];
                // Merged quantities are summed in 64 bits and clamped to the 32-bit range:
                // INT32_MAX plus 1 stays INT32_MAX instead of wrapping.
                row.KOL = qint32(std::clamp<qint64>(qint64(row.KOL) + line.Kol, INT32_MIN, INT32_MAX));
                continue;
            }
            rowOf.insert(key, out.rows.size());
            AListMTy row;
            row.ZAKAZCIK = line.Naim_Bl;
            row.KOL = line.Kol;
            row.STOIM = price;
            row.Bluda.clear();
            out.rows.append(std::move(row));
        }
    }
    // Names sort as the language's readers expect ("Ёжики" with the "Е" words, not after "Я").
    QCollator collator(languageLocale(in.cfg.LangIndex));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so one dish at several prices keeps its rows in the order they first
    // appeared. Comparison ignores case.
    std::stable_sort(out.rows.begin(), out.rows.end(), [&collator](const AListMTy& a, const AListMTy& b) {
        return collator.compare(a.ZAKAZCIK, b.ZAKAZCIK) < 0;
    });
    return out;
}

ReportOutcome makeEventsReport(const HistoryReportInput& in, const report::ReportTemplate& tmpl,
                               QList<AListMTy>& reportList)
{
    // The list is emptied first, so on an empty selection the caller is left with no rows.
    reportList.clear();
    EventRows events = collectEvents(in);
    reportList = std::move(events.rows);
    if (reportList.isEmpty())
        return {nullptr, NoReport::NothingSelected, {}};
    // rows refers to the caller's list, which the data set's column functions read.
    const QList<AListMTy>& rows = reportList;
    const TextSource& t = in.texts;
    const auto money = [&](double x) { return reportMoney(x, in.cfg, in.locale); };

    Report report(tmpl);
    const ReportTexts text(report);
    const QString title = t.UiText(LineEventsTitle);
    text("NameMT", title);
    text("PeriodMT", periodText(in));
    text("Npp", t.UiText(LineNpp));
    text("NNaimZak", t.UiText(LineCustomer));
    text("NDT", t.UiText(LineEventTime));
    text("NMesto", t.UiText(LinePlace));
    text("NKolChel", t.UiText(LineGuests));
    text("NStoim", t.UiText(LineStoim));
    text("NStoimChel", t.UiText(LinePerGuest));
    // Never zero: an empty selection has already returned above.
    const double count = double(rows.size());
    text("Sred", t.UiText(LineAverage));
    // The average guest count is rounded to one decimal for display: 7 guests over 2 events gives
    // 3.5.
    text("SredKolChel", CommaToDot(FormatMoney(double(events.guests) / count, 1, in.locale)));
    text("SredStoim", money(events.total / count));
    // With no guests the per-guest average shows 0 instead of dividing by zero.
    text("SredStoimChel", events.guests == 0 ? QStringLiteral("0") : money(events.total / double(events.guests)));
    text("Sum", t.UiText(LineSum));
    text("SumKolChel", QString::number(events.guests));
    text("SumStoim", money(events.total));
    text("srrrr", in.reportFont);

    UserDataSet set(QStringLiteral("frxUserDataSet_MT3"));
    // Each column maps a field name to a function of one row. StoimChel shows 0 for rows with zero
    // or negative guests.
    serveRows<AListMTy>(
        set, rows,
        {{"NaimZak", [](const AListMTy& r) { return r.ZAKAZCIK; }},
         {"DT", [](const AListMTy& r) { return fromDateTimeReal(r.DAT_MRP).toString(kDateTimeFormat); }},
         {"Mesto", [](const AListMTy& r) { return r.MESTO; }},
         {"KolChel", [](const AListMTy& r) { return QString::number(r.KOL); }},
         {"Stoim", [&](const AListMTy& r) { return money(r.STOIM); }},
         {"StoimChel", [&](const AListMTy& r) { return r.KOL <= 0 ? QStringLiteral("0") : money(r.STOIM / r.KOL); }}});
    report.addDataSet(&set);
    return prepareReport(report, title);
}

ReportOutcome makeDishesReport(const HistoryReportInput& in, bool serverMode, const report::ReportTemplate& tmpl,
                               QList<AListMTy>& reportList)
{
    reportList.clear();
    DishRows dishes = collectDishes(in, serverMode);
    reportList = std::move(dishes.rows);
    if (reportList.isEmpty())
        return {nullptr, serverMode ? NoReport::ServerMode : NoReport::NothingSelected, {}};
    const QList<AListMTy>& rows = reportList;
    const TextSource& t = in.texts;
    const auto money = [&](double x) { return reportMoney(x, in.cfg, in.locale); };

    Report report(tmpl);
    const ReportTexts text(report);
    const QString title = t.UiText(LineDishesTitle);
    text("NameMT", title);
    text("PeriodMT", periodText(in));
    text("Npp", t.UiText(LineNpp));
    text("NNaimBl", t.UiText(LineNaimBl));
    text("NKol", t.UiText(LineKol));
    text("NCena", t.UiText(LineCena));
    text("NStoim", t.UiText(LineObCena));
    text("Sum", t.UiText(LineSum));
    // SumKol and SumStoim come from the running sums in collectDishes, not from the merged rows.
    text("SumKol", QString::number(dishes.quantity));
    text("SumStoim", money(dishes.total));
    text("srrrr", in.reportFont);

    UserDataSet set(QStringLiteral("frxUserDataSet_MTBl3"));
    // The rows of this report carry a dish: its name in ZAKAZCIK, quantity in KOL, price in STOIM.
    serveRows<AListMTy>(set, rows,
                        {{"Naim_Bl", [](const AListMTy& r) { return r.ZAKAZCIK; }},
                         {"Kol", [](const AListMTy& r) { return QString::number(r.KOL); }},
                         {"Cena", [&](const AListMTy& r) { return money(r.STOIM); }},
                         {"Stoim", [&](const AListMTy& r) { return money(double(r.KOL) * r.STOIM); }}});
    report.addDataSet(&set);
    return prepareReport(report, title);
}

} // namespace pavrel
