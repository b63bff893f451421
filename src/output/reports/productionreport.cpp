/*
 * Prepares the production sheet and purchase list. It does so in two stages. currentProduction,
 * storedProduction and periodProduction each turn their requisition lines into a
 * ProductionDocument. The document holds the plan from buildProductionPlan, a title and a
 * subtitle. When there is nothing to print, the document sets `skipped` instead. The row-text
 * helpers turn plan rows into printed strings for both this report and the spreadsheet.
 * makeProductionReport then serves the plan to the template through four datasets: sections, the
 * dishes of the current section, purchases and products without an amount.
 */
#include "output/reports/productionreport.h"

#include "common/format.h"
#include "common/textsource.h"
#include "lang/uilines.h"
#include "settings/settings.h"

namespace pavrel {

using report::Report;
using report::UserDataSet;

namespace {

// Language lines of this report (the shared column captions are in reportrun.h).
enum : int {
    // Numbers of language lines passed to TextSource::UiText. LineSections is the first of three
    // consecutive lines, one per section.
    LineQuantity = 16,      // "Количество"
    LineSections = 41,      // "Кухня", "Бармен", "Официант"
    LinePortion = 141,      // "Порция"
    LineUnit = 399,         // "Ед. измерения"
    LineDishes = 600,       // "Блюда"
    LineTitle = 651,        // "Продукты для Меню-Требования"
    LineDateTime = 653,     // "Дата и время"
    LinePodpRash = 663,     // "Подпись / расшифровка подписи"
    LineSostavil = 671,     // "Составил"
    LinePeriodTitle = 1048, // "Отчёт по продуктам"
    LineProduct = 659,      // "Продукт"
};

} // namespace

UnitNames unitNamesOf(const TextSource& texts)
{
    UnitNames u;
    // The order must match the language lines from lines::UnitGram on: UnitGram + 0 is the gram,
    // and so on up to UnitGram + 4 for the piece.
    QString* names[] = {&u.gram, &u.kilogram, &u.millilitre, &u.litre, &u.piece};
    for (int i = 0; i < 5; ++i) {
        const QString text = texts.UiText(lines::UnitGram + i).trimmed();
        // A language file without the line keeps the built-in abbreviation.
        if (!text.isEmpty() && text != QLatin1String("-"))
            *names[i] = text;
    }
    return u;
}

ProductionDocument currentProduction(const AppData& data, const OrderDetails& fields, const TextSource& texts)
{
    ProductionDocument doc;
    const QList<AListBlz>& lines = data.current.curLines();
    if (lines.isEmpty()) {
        doc.skipped = NoReport::EmptyRequisition;
        return doc;
    }
    // A requisition that has not been stored yet has no ID of its own. With ID 0 and NextMtyId 12,
    // the title ends in "№ 12".
    const qint32 number = data.current.curMty().ID >= 1 ? data.current.curMty().ID : data.cfg.NextMtyId;
    doc.title = texts.UiText(LineTitle) + QStringLiteral(" № ") + QString::number(number);
    QStringList under;
    if (!fields.customer.trimmed().isEmpty())
        under << fields.customer.trimmed();
    // With both parts present, the subtitle reads "customer, <date-time caption>: <date and
    // time>". With neither, it stays empty.
    if (fields.hasDate() || fields.hasTime())
        under << texts.UiText(LineDateTime) + QStringLiteral(": ") + fields.dateTimeText();
    doc.subtitle = under.join(QStringLiteral(", "));
    doc.plan = buildProductionPlan(lines, data.catalogue.tipList(), unitNamesOf(texts));
    return doc;
}

ProductionDocument storedProduction(const AListMTy& mty, const QList<AListTip>& catalogue, const TextSource& texts)
{
    ProductionDocument doc;
    // Unlike currentProduction, emptiness is judged on the built plan, not on the raw lines.
    doc.plan = buildProductionPlan(mty.Bluda, catalogue, unitNamesOf(texts));
    if (doc.plan.isEmpty()) {
        doc.skipped = NoReport::EmptyRequisition;
        return doc;
    }
    doc.title = texts.UiText(LineTitle) + QStringLiteral(" № ") + QString::number(mty.ID);
    QStringList under;
    if (!mty.ZAKAZCIK.trimmed().isEmpty())
        under << mty.ZAKAZCIK.trimmed();
    if (hasEventDate(mty))
        under << texts.UiText(LineDateTime) + QStringLiteral(": ") + FormatDateDMY(mty.DAT_MRP) + QStringLiteral("  ") +
                     fromDateTimeReal(mty.DAT_MRP).time().toString(QStringLiteral("hh:mm"));
    doc.subtitle = under.join(QStringLiteral(", "));
    return doc;
}

ProductionDocument periodProduction(const HistoryReportInput& in, const QList<AListTip>& catalogue)
{
    ProductionDocument doc;
    QList<AListBlz> lines;
    // The lines of every selected requisition are concatenated into one list, so a single plan
    // covers the whole period.
    for (const AListMTy& mty : in.history)
        if (selectedForReport(in, mty))
            lines += mty.Bluda;
    doc.plan = buildProductionPlan(lines, catalogue, unitNamesOf(in.texts));
    if (doc.plan.isEmpty()) {
        doc.skipped = NoReport::NothingSelected;
        return doc;
    }
    doc.title = in.texts.UiText(LinePeriodTitle);
    doc.subtitle = FormatLongDate(in.from, in.texts) + QStringLiteral(" - ") + FormatLongDate(in.to, in.texts);
    return doc;
}

QString sectionText(int section, const TextSource& texts)
{
    return texts.UiText(LineSections + std::clamp(section, 0, 2));
}

QString dishPortionText(const ProductionDish& dish, const UserLocale& locale)
{
    const QString number = floatToLocaleText(dish.portion, locale);
    return dish.unit.isEmpty() ? number : number + QLatin1Char(' ') + dish.unit;
}

QString purchaseAmountText(const PurchaseLine& line, const UserLocale& locale)
{
    // Kilograms and litres keep every gram and millilitre.
    const bool large = line.unit == AmountUnit::Kilogram || line.unit == AmountUnit::Litre;
    // The separator is the locale's. The report's purchaseField later turns a comma into a dot.
    return line.amount.toText(large ? 6 : 3, locale.decimalSeparator);
}

QString unmeasuredText(const UnmeasuredLine& line, const TextSource& texts)
{
    return line.unknownDish ? texts.UiText(lines::UnknownComposition) : line.text;
}

namespace {

// The texts of the sheet: titles, column heads and the signature, which the settings may hide.
void setProductionTexts(Report& report, const ProductionReportInput& in)
{
    const ProductionDocument& doc = in.doc;
    const TextSource& t = in.texts;
    const auto text = [&report](const char* name, const QString& value) {
        report.setTextVariable(QLatin1String(name), value);
    };
    text("NameList", doc.title);
    text("Vrem", doc.subtitle);
    text("NameProizv", t.UiText(lines::ProductionSheet));
    text("NameZakup", t.UiText(lines::PurchaseList));
    text("NameBezKol", t.UiText(lines::UnmeasuredProducts));
    text("Npp", t.UiText(LineNpp));
    text("NNaimBl", t.UiText(LineNaimBl));
    text("NPorciy", t.UiText(LinePortion));
    text("NKol", t.UiText(LineQuantity));
    text("NNaimProd", t.UiText(LineProduct));
    text("NEd", t.UiText(LineUnit));
    text("NBluda", t.UiText(LineDishes));
    // When ComposedByOn is off, the three signature texts are empty. The summary band holding them
    // is also hidden.
    text("PodpRash", in.cfg.ComposedByOn ? t.UiText(LinePodpRash) : QString());
    text("Sostav", in.cfg.ComposedByOn ? t.UiText(LineSostavil) + QLatin1Char(':') : QString());
    text("FIOSost", in.cfg.ComposedByOn ? in.cfg.ComposedByName : QString());
    text("srrrr", in.reportFont);
    if (!in.cfg.ComposedByOn)
        report.setBandVisible(QStringLiteral("ReportSummary1"), false);
}

QString purchaseField(const PurchaseLine& p, const QString& field, const UnitNames& units, const UserLocale& locale)
{
    // Both field names give the product name, so templates with either binding print it.
    if (field == QLatin1String("Naim_Prod") || field == QLatin1String("Naim_Prod_Menu"))
        return p.product;
    if (field == QLatin1String("Naim_ED"))
        return units.of(p.unit);
    if (field == QLatin1String("KolIzr"))
        return CommaToDot(purchaseAmountText(p, locale));
    // No packaging is known: the product list shows a dash for its price and count.
    if (field == QLatin1String("Cena") || field == QLatin1String("KolFasf"))
        return QStringLiteral("-");
    return {};
}

QString productionDishField(const ProductionDish& d, const QString& field, const UserLocale& locale)
{
    if (field == QLatin1String("Naim_Bl"))
        return d.name;
    if (field == QLatin1String("Porciy"))
        return CommaToDot(dishPortionText(d, locale));
    if (field == QLatin1String("Kol"))
        return QString::number(d.quantity);
    return {};
}

} // namespace

ReportOutcome makeProductionReport(const ProductionReportInput& in, const report::ReportTemplate& tmpl)
{
    const ProductionDocument& doc = in.doc;
    // An unproduced document yields no report, only the reason that was stored in `skipped`.
    if (!doc.produced())
        return {nullptr, doc.skipped, {}};
    const TextSource& t = in.texts;
    const ProductionPlan& plan = doc.plan;
    // Looked up once here; every product row reuses these names.
    const UnitNames units = unitNamesOf(t);

    Report report(tmpl);
    setProductionTexts(report, in);

    UserDataSet sections(QStringLiteral("frxUserDataSet_Otv"));
    // The sections dataset is the master. The report moves it record by record, and the dish
    // dataset below follows its position.
    sections.setRecordCount(int(plan.sections.size()));
    sections.onGetValue = [&](int n, const QString& field) -> QString {
        if (n < 0 || n >= plan.sections.size() || field != QLatin1String("Otvets"))
            return {};
        return sectionText(plan.sections.at(n).section, t);
    };
    // The dishes of the section the master band stands on.
    UserDataSet dishes(QStringLiteral("frxUserDataSet_Proizv"));
    // Null while the section record is out of range, which ends the dish dataset at once.
    const auto sectionDishes = [&]() -> const QList<ProductionDish>* {
        const int s = sections.recNo();
        return s >= 0 && s < plan.sections.size() ? &plan.sections.at(s).dishes : nullptr;
    };
    // The dish dataset gets no record count. Its end comes from comparing its own record number
    // with the size of the current section's dish list.
    dishes.onCheckEof = [&] {
        const QList<ProductionDish>* list = sectionDishes();
        return !list || dishes.recNo() >= list->size();
    };
    dishes.onGetValue = [&](int n, const QString& field) -> QString {
        const QList<ProductionDish>* list = sectionDishes();
        if (!list || n < 0 || n >= list->size())
            return {};
        return productionDishField(list->at(n), field, in.locale);
    };
    // Field names of the product list, so a template made for it prints the products as well.
    UserDataSet products(QStringLiteral("frxUserDataSet_Prod"));
    products.setRecordCount(int(plan.purchases.size()));
    products.onGetValue = [&](int n, const QString& field) -> QString {
        if (n < 0 || n >= plan.purchases.size())
            return {};
        return purchaseField(plan.purchases.at(n), field, units, in.locale);
    };
    UserDataSet unmeasured(QStringLiteral("frxUserDataSet_BezKol"));
    unmeasured.setRecordCount(int(plan.unmeasured.size()));
    unmeasured.onGetValue = [&](int n, const QString& field) -> QString {
        if (n < 0 || n >= plan.unmeasured.size())
            return {};
        const UnmeasuredLine& u = plan.unmeasured.at(n);
        if (field == QLatin1String("Prod"))
            return unmeasuredText(u, t);
        if (field == QLatin1String("Bluda"))
            return u.dishes.join(QStringLiteral(", "));
        return {};
    };
    // Datasets are registered in the order sections, dishes, products and products without an
    // amount.
    for (UserDataSet* set : {&sections, &dishes, &products, &unmeasured})
        report.addDataSet(set);
    return prepareReport(report, doc.title);
}

} // namespace pavrel
