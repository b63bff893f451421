/*
 * Builds the menu report from the catalogue's dish types and their dishes, taking only those whose
 * Tip_Isp or Blud_Isp mark is set. Two datasets share one MenuCursor. The type dataset moves the
 * cursor's type index. Each move also resets the dish index and the dish dataset's record count
 * for that type. The dish dataset then walks only the marked dishes of the type the cursor stands
 * on. Dish values come from the current dish. Asking for any field outside the text fields also
 * places that dish's photo into the report's picture.
 */
#include "output/reports/menureport.h"

#include "catalogue/catalogue.h"
#include "catalogue/photos.h"
#include "common/format.h"
#include "common/regularfile.h"
#include "common/textsource.h"
#include "output/outputtexts.h"

#include <QImageReader>

#include <optional>

namespace pavrel {

using report::Report;
using report::UserDataSet;

namespace {

const QString kPicture = QStringLiteral("Picture1");

// A photo file as the report prints it; null when there is none or it cannot be read.
QImage loadPhoto(const QString& path)
{
    // A null file means the path could not be opened as a regular file, so the dish prints with an
    // empty picture.
    std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    // The photo's orientation tag is applied, so a rotated camera photo prints upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only oversized photos are scaled, keeping their proportions: a 4000×3000 photo is read as
    // 1200×900, while a 800×600 one is read unchanged.
    if (size.isValid() && std::max(size.width(), size.height()) > kMenuPhotoMaxSide)
        reader.setScaledSize(size.scaled(kMenuPhotoMaxSide, kMenuPhotoMaxSide, Qt::KeepAspectRatio));
    return reader.read();
}

// The menu's cursor: over the marked types, and over the current type's marked dishes.
struct MenuCursor
{
    const QList<AListTip>& tips;
    // -1 until the type dataset's first record is fetched. dishes() then returns null, and every
    // dish callback yields nothing.
    int tip = -1;
    int dish = 0;

    // Returns tips.size() when no marked type is left at or after `from`. The type dataset's
    // onCheckEof treats that value as its end.
    int nextMarkedTip(int from) const
    {
        int i = from;
        while (i < tips.size() && !tips.at(i).Tip_Isp)
            ++i;
        return i;
    }
    const QList<AListBl>* dishes() const { return tip >= 0 && tip < tips.size() ? &tips.at(tip).Bludi : nullptr; }
    // Returns `from` itself when no type is current, and the list size when no marked dish
    // follows. Either way the dish dataset reports its end.
    int nextMarkedDish(int from) const
    {
        const QList<AListBl>* list = dishes();
        int i = from;
        while (list && i < list->size() && !list->at(i).Blud_Isp)
            ++i;
        return i;
    }
    int markedDishes() const
    {
        int count = 0;
        if (const QList<AListBl>* list = dishes())
            for (const AListBl& bl : *list)
                count += bl.Blud_Isp ? 1 : 0;
        return count;
    }
};

// "М Е Н Ю": the word in capitals, its letters set apart.
QString spacedCapitals(const QString& word)
{
    QStringList letters;
    // Blanks inside the word are dropped before spacing, so "Me nu" becomes "M E N U".
    for (const QChar c : word.trimmed().toUpper())
        if (!c.isSpace())
            letters << QString(c);
    return letters.join(QLatin1Char(' '));
}

// The price with the currency names and the second currency the settings add.
QString menuPrice(const AListBl& bl, const Settings& cfg, const UserLocale& locale)
{
    QString price = reportMoney(bl.Cena, cfg, locale);
    if (cfg.MenuCurrencyOn)
        price += QLatin1Char(' ') + cfg.MenuCurrency;
    // The second currency goes on a new line. Its amount is the price times the rate, formatted
    // with mode 1 rather than cfg.RoundMode: a price of 100 at rate 0.5 prints as 50 in the second
    // currency.
    if (cfg.MenuCurrency2On)
        price += QLatin1Char('\r') + CommaToDot(FormatMoney(bl.Cena * cfg.MenuCurrency2Rate, 1, locale)) +
                 QLatin1Char(' ') + cfg.MenuCurrency2;
    return price;
}

// The nutrition values; empty for any other field.
QString nutritionField(const AListBl& bl, const QString& field, const UserLocale& locale)
{
    if (field == QLatin1String("BELKI"))
        return floatToLocaleText(bl.BELKI, locale);
    if (field == QLatin1String("ZHIRI"))
        return floatToLocaleText(bl.ZHIRI, locale);
    if (field == QLatin1String("UGLEV"))
        return floatToLocaleText(bl.UGLEV, locale);
    if (field == QLatin1String("KALOR"))
        return floatToLocaleText(bl.KALOR, locale);
    return {};
}

// The texts of the menu's heading and signature.
void putMenuTexts(const ReportTexts& text, const MenuReportInput& in)
{
    const Settings& cfg = in.data.cfg;
    const TextSource& lang = in.texts;
    text("Nazv_Zaved", cfg.EstName);
    text("Privet", lang.UiText(outputtext::MenuWelcome));
    text("Rabota", lang.UiText(outputtext::MenuHours));
    text("NMenu", spacedCapitals(lang.UiText(outputtext::Menu)));
    text("NIzobr", lang.UiText(outputtext::MenuPicture).toUpper());
    text("NNaim", lang.UiText(outputtext::MenuName).toUpper());
    text("NVihod", lang.UiText(outputtext::MenuYield).toUpper());
    text("NCena", lang.UiText(outputtext::MenuPrice).toUpper());
    text("Appetit", lang.UiText(outputtext::MenuEnjoy));
    text("DolzhDer", cfg.SignPost1);
    text("FIODer", cfg.SignName1);
    text("srrrr", in.reportFont);
}

// The dish's name, composition, portion, unit or price; nothing for another field.
std::optional<QString> dishText(const AListBl& bl, const QString& field, const Settings& cfg, const UserLocale& locale)
{
    if (field == QLatin1String("Naim_Bl"))
        return bl.Naim_Bl;
    if (field == QLatin1String("Prod_Bl"))
        return menuCompositionText(bl);
    if (field == QLatin1String("Porciy"))
        return floatToLocaleText(bl.Porciy, locale);
    if (field == QLatin1String("Ed_Izm"))
        return bl.Naim_ED;
    if (field == QLatin1String("Cena"))
        return menuPrice(bl, cfg, locale);
    return std::nullopt;
}

} // namespace

ReportOutcome makeMenuReport(const MenuReportInput& in)
{
    const AppData& d = in.data;
    const Settings& cfg = d.cfg;
    const QList<AListTip>& tips = d.catalogue.tipList();
    // With one type or none, no report is made and TooFewTypes is returned.
    if (tips.size() <= 1)
        return {nullptr, NoReport::TooFewTypes, {}};

    Report report(in.reportTemplate);
    putMenuTexts(ReportTexts(report), in);

    MenuCursor cur{tips};
    UserDataSet dishSet(QStringLiteral("frxUserDataSet_Bl"));
    // Called on each move of the type dataset, so the dish dataset restarts at the first marked
    // dish of the new type. Its record count is set to that type's marked dishes.
    const auto pointDishes = [&] {
        cur.dish = cur.nextMarkedDish(0);
        dishSet.setRecordCount(cur.markedDishes());
    };

    UserDataSet tipSet(QStringLiteral("frxUserDataSet_Tip"));
    int marked = 0;
    for (const AListTip& t : tips)
        marked += t.Tip_Isp ? 1 : 0;
    tipSet.setRecordCount(marked);
    tipSet.onFirst = [&] {
        cur.tip = cur.nextMarkedTip(0);
        pointDishes();
    };
    tipSet.onNext = [&] {
        // Once past the last marked type, the index stays at tips.size() and is not advanced
        // further.
        if (cur.tip < tips.size())
            cur.tip = cur.nextMarkedTip(cur.tip + 1);
        pointDishes();
    };
    tipSet.onCheckEof = [&] { return cur.tip >= tips.size(); };
    tipSet.onGetValue = [&](int, const QString& field) -> QString {
        if (cur.tip < 0 || cur.tip >= tips.size() || field != QLatin1String("Tip_Bl"))
            return {};
        return tips.at(cur.tip).Naim_Tip;
    };

    // In server mode with photos kept in the database, the picture is never set from a file here.
    const bool keepPictures = cfg.PhotosInDb && cfg.isServerMode();
    dishSet.onFirst = [&] { cur.dish = cur.nextMarkedDish(0); };
    dishSet.onNext = [&] {
        const QList<AListBl>* list = cur.dishes();
        if (list && cur.dish < list->size())
            cur.dish = cur.nextMarkedDish(cur.dish + 1);
    };
    dishSet.onCheckEof = [&] {
        const QList<AListBl>* list = cur.dishes();
        return !list || cur.dish >= list->size();
    };
    dishSet.onGetValue = [&](int, const QString& field) -> QString {
        const QList<AListBl>* list = cur.dishes();
        if (!list || cur.dish < 0 || cur.dish >= list->size())
            return {};
        const AListBl& bl = list->at(cur.dish);
        if (const std::optional<QString> value = dishText(bl, field, cfg, in.locale))
            return *value;
        // Any other field: the dish's photo goes into the picture first.
        if (!keepPictures)
            report.setPicture(kPicture, bl.Foto.isEmpty() ? QImage() : loadPhoto(resolvePhoto(d, bl.Foto)));
        return nutritionField(bl, field, in.locale);
    };

    // The type dataset is added before the dish dataset whose position it drives.
    report.addDataSet(&tipSet);
    report.addDataSet(&dishSet);
    return prepareReport(report, in.texts.UiText(outputtext::Menu));
}

} // namespace pavrel
