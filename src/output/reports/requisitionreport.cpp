/*
 * Builds the menu-requisition report from the current requisition. makeRequisitionReport gives no
 * report when there are no dish lines. Otherwise it copies the template into a Report, works out
 * the printed figures and lets RequisitionTexts fill the text variables band by band. It then
 * serves the dish lines through the data set frxUserDataSet_MT and prepares the report. Each band
 * that a setting or figure hides also has its variables set to empty texts.
 */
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

// Fills the requisition template's texts band by band.
class RequisitionTexts
{
public:
    // Holds references only: the input and the figures must outlive the object, which
    // makeRequisitionReport ensures by keeping both until the report is prepared.
    RequisitionTexts(Report& report, const RequisitionReportInput& in, const PrintedFigures& figures)
        : m_report(report), m_text(report), m_t(in.texts), m_cfg(in.data.cfg), m_in(in), m_figures(figures)
    {
    }

    QString money(double amount) const { return reportMoney(amount, m_cfg, m_in.locale); }

    void heading(const QString& title) { m_text("MenTrDat", title); }

    void orderBand()
    {
        const OrderDetails& f = m_in.fields;
        if (m_cfg.UseExtraPrintData) {
            m_report.setBandVisible(QStringLiteral("Header2"), true);
            m_text("KlientPraz", f.customer);
            m_text("VremPraz", m_t.UiText(LineDateTime) + QStringLiteral(": ") + f.dateTimeText());
            m_text("GdePraz", f.place);
            // With no guests the variable is set to an empty text, so that line prints nothing.
            m_text("KolGostPraz", f.hasGuests()
                                      ? m_t.UiText(LineGuests) + QStringLiteral(": ") + QString::number(f.guests)
                                      : QString());
            m_text("NamePraz", f.note);
        } else {
            // Whether the band shows or not, every one of its variables is given a value.
            clear({"KlientPraz", "VremPraz", "GdePraz", "KolGostPraz", "NamePraz"});
            m_report.setBandVisible(QStringLiteral("Header2"), false);
        }
    }

    void columnTitles()
    {
        m_text("Npp", m_t.UiText(LineNpp));
        m_text("NNaimEd", m_t.UiText(LineNaimBl));
        m_text("NKol", m_t.UiText(LineKol));
        m_text("NCena", m_t.UiText(LineCena));
        m_text("NObCena", m_t.UiText(LineObCena));
    }

    void discountBand()
    {
        const int skidka = m_in.data.current.curSkidka();
        // The band shows only for a non-zero discount: with curSkidka 10 it prints 10 and the
        // discount sum of the printed figures; with 0 it is hidden and emptied.
        m_report.setBandVisible(QStringLiteral("Footer1"), skidka != 0);
        if (skidka == 0) {
            clear({"Skidk", "KolSkidk", "SumSkidk"});
            return;
        }
        m_text("Skidk", m_t.UiText(LineSkidka));
        m_text("KolSkidk", QString::number(skidka));
        m_text("SumSkidk", money(m_figures.discount));
    }

    void totals()
    {
        m_text("Itog", m_t.UiText(LineItogo));
        m_text("SKol", QString::number(m_figures.quantity));
        m_text("SObCena", money(m_figures.total));
    }

    void prepaymentBand()
    {
        m_report.setBandVisible(QStringLiteral("Footer3"), m_figures.prepayment);
        if (!m_figures.prepayment) {
            clear({"SPredopl", "PPredopl", "SOstat", "KPredopl", "KOstat"});
            return;
        }
        m_text("SPredopl", m_t.UiText(LinePredopl));
        m_text("SOstat", m_t.UiText(LineOstat));
        // The percent text goes in as it stands, without the money formatting the sums get.
        m_text("PPredopl", m_figures.prepaymentPercent);
        m_text("KPredopl", money(m_figures.prepaymentAmount));
        m_text("KOstat", money(m_figures.remainder));
    }

    void signatureBand()
    {
        // The signature caption is set whatever ComposedByOn says; only the composer's and
        // customer's lines follow the setting.
        m_text("PodpRash", m_t.UiText(LinePodpRash));
        m_report.setBandVisible(QStringLiteral("Footer4"), m_cfg.ComposedByOn);
        if (!m_cfg.ComposedByOn) {
            clear({"Sostav", "FIOSost", "Zakazc"});
            return;
        }
        m_text("Sostav", m_t.UiText(LineSostavil) + QLatin1Char(':'));
        m_text("FIOSost", m_cfg.ComposedByName);
        m_text("Zakazc", m_t.UiText(LineZakazchik) + QLatin1Char(':'));
    }

    void closing()
    {
        m_text("Blagodar", m_cfg.MtEndText);
        m_text("Nazv_Zaved", m_cfg.EstName);
        // The font name the caller passes in, for the template's srrrr variable.
        m_text("srrrr", m_in.reportFont);
    }

private:
    void clear(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            m_text(name, QString());
    }

    Report& m_report;
    const ReportTexts m_text;
    const TextSource& m_t;
    const Settings& m_cfg;
    const RequisitionReportInput& m_in;
    const PrintedFigures& m_figures;
};

} // namespace

ReportOutcome makeRequisitionReport(const RequisitionReportInput& in)
{
    const QList<AListBlz>& lines = in.data.current.curLines();
    // An empty requisition yields no report and no title.
    if (lines.isEmpty())
        return {nullptr, NoReport::EmptyRequisition, {}};

    Report report(in.reportTemplate);
    const PrintedFigures figures = printedFigures(in.data, in.locale);
    // With printed number 12 the title is the LineMenTr text followed by " № 12"; it both heads
    // the report and is passed to prepareReport.
    const QString title = in.texts.UiText(LineMenTr) + QStringLiteral(" № ") + QString::number(figures.number);
    RequisitionTexts texts(report, in, figures);
    texts.heading(title);
    texts.orderBand();
    texts.columnTitles();
    texts.discountBand();
    texts.totals();
    texts.prepaymentBand();
    texts.signatureBand();
    texts.closing();

    UserDataSet lineSet(QStringLiteral("frxUserDataSet_MT"));
    // The lambdas capture texts by reference and the data set reads lines inside in.data, so both
    // must live until prepareReport below has run, which they do. ObCena is Kol times Cena: 3 at
    // 12.5 prints the money text of 37.5.
    serveRows<AListBlz>(lineSet, lines,
                        {{"NaimEd", [](const AListBlz& l) { return l.Naim_Bl; }},
                         {"Kol", [](const AListBlz& l) { return QString::number(l.Kol); }},
                         {"Cena", [&](const AListBlz& l) { return texts.money(l.Cena); }},
                         {"ObCena", [&](const AListBlz& l) { return texts.money(double(l.Kol) * l.Cena); }}});
    // The data set is local, so the report is prepared here, before lineSet goes out of scope.
    report.addDataSet(&lineSet);
    return prepareReport(report, title);
}

} // namespace pavrel
