#include "output/reports/requisitionreport.h"

#include "common/format.h"
#include "common/textsource.h"
#include "requisitions/printedfigures.h"

namespace pavrel {

using report::Report;
using report::UserDataSet;

namespace {

// Language lines of the report.
enum : int {
    LineSkidka = 61,     // "Скидка"
    LineItogo = 62,      // "Итого"
    LineMenTr = 597,     // "Меню-Требование"
    LineDateTime = 653,  // "Дата и время"
    LinePodpRash = 663,  // "Подпись / расшифровка подписи"
    LinePredopl = 669,   // "Предоплата"
    LineOstat = 670,     // "Остаток"
    LineSostavil = 671,  // "Составил"
    LineZakazchik = 672, // "Заказчик"
};

} // namespace

ReportOutcome makeRequisitionReport(const RequisitionReportInput& in)
{
    const AppData& d = in.data;
    const Settings& cfg = d.cfg;
    const TextSource& t = in.texts;
    const QList<AListBlz>& lines = d.current.curLines();
    if (lines.isEmpty())
        return {nullptr, NoReport::EmptyRequisition, {}};

    Report report(in.reportTemplate);
    const ReportTexts text(report);
    const auto money = [&](double amount) { return reportMoney(amount, cfg, in.locale); };

    const PrintedFigures figures = printedFigures(d, in.locale);
    const QString title = t.UiText(LineMenTr) + QStringLiteral(" № ") + QString::number(figures.number);
    text("MenTrDat", title);

    const OrderDetails& f = in.fields;
    if (cfg.UseExtraPrintData) {
        report.setBandVisible(QStringLiteral("Header2"), true);
        text("KlientPraz", f.customer);
        text("VremPraz", t.UiText(LineDateTime) + QStringLiteral(": ") + f.dateTimeText());
        text("GdePraz", f.place);
        text("KolGostPraz",
             f.hasGuests() ? t.UiText(LineGuests) + QStringLiteral(": ") + QString::number(f.guests) : QString());
        text("NamePraz", f.note);
    } else {
        for (const char* name : {"KlientPraz", "VremPraz", "GdePraz", "KolGostPraz", "NamePraz"})
            text(name, QString());
        report.setBandVisible(QStringLiteral("Header2"), false);
    }

    text("Npp", t.UiText(LineNpp));
    text("NNaimEd", t.UiText(LineNaimBl));
    text("NKol", t.UiText(LineKol));
    text("NCena", t.UiText(LineCena));
    text("NObCena", t.UiText(LineObCena));

    const bool discount = d.current.curSkidka() != 0;
    report.setBandVisible(QStringLiteral("Footer1"), discount);
    if (discount) {
        text("Skidk", t.UiText(LineSkidka));
        text("KolSkidk", QString::number(d.current.curSkidka()));
        text("SumSkidk", money(figures.discount));
    } else {
        for (const char* name : {"Skidk", "KolSkidk", "SumSkidk"})
            text(name, QString());
    }

    text("Itog", t.UiText(LineItogo));
    text("SKol", QString::number(figures.quantity));
    text("SObCena", money(figures.total));

    report.setBandVisible(QStringLiteral("Footer3"), figures.prepayment);
    if (figures.prepayment) {
        text("SPredopl", t.UiText(LinePredopl));
        text("SOstat", t.UiText(LineOstat));
        text("PPredopl", figures.prepaymentPercent);
        text("KPredopl", money(figures.prepaymentAmount));
        text("KOstat", money(figures.remainder));
    } else {
        for (const char* name : {"SPredopl", "PPredopl", "SOstat", "KPredopl", "KOstat"})
            text(name, QString());
    }

    text("PodpRash", t.UiText(LinePodpRash));
    report.setBandVisible(QStringLiteral("Footer4"), cfg.ComposedByOn);
    if (cfg.ComposedByOn) {
        text("Sostav", t.UiText(LineSostavil) + QLatin1Char(':'));
        text("FIOSost", cfg.ComposedByName);
        text("Zakazc", t.UiText(LineZakazchik) + QLatin1Char(':'));
    } else {
        for (const char* name : {"Sostav", "FIOSost", "Zakazc"})
            text(name, QString());
    }
    text("Blagodar", cfg.MtEndText);
    text("Nazv_Zaved", cfg.EstName);
    text("srrrr", in.reportFont);

    UserDataSet lineSet(QStringLiteral("frxUserDataSet_MT"));
    serveRows<AListBlz>(lineSet, lines,
                        {{"NaimEd", [](const AListBlz& l) { return l.Naim_Bl; }},
                         {"Kol", [](const AListBlz& l) { return QString::number(l.Kol); }},
                         {"Cena", [&](const AListBlz& l) { return money(l.Cena); }},
                         {"ObCena", [&](const AListBlz& l) { return money(double(l.Kol) * l.Cena); }}});
    report.addDataSet(&lineSet);
    return prepareReport(report, title);
}

} // namespace pavrel
