#include "output/reports/menureport.h"

#include "catalogue/photos.h"
#include "common/format.h"
#include "common/regularfile.h"
#include "common/textsource.h"
#include "output/outputtexts.h"

#include <QImageReader>

namespace pavrel {

using report::Report;
using report::UserDataSet;

namespace {

const QString kPicture = QStringLiteral("Picture1");

// A photo file as the report prints it; null when there is none or it cannot be read.
QImage loadPhoto(const QString& path)
{
    std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > kMenuPhotoMaxSide)
        reader.setScaledSize(size.scaled(kMenuPhotoMaxSide, kMenuPhotoMaxSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

ReportOutcome makeMenuReport(const MenuReportInput& in)
{
    const AppData& d = in.data;
    const Settings& cfg = d.cfg;
    const QList<AListTip>& tips = d.TipList;
    if (tips.size() <= 1)
        return {nullptr, NoReport::TooFewTypes, {}};

    Report report(in.reportTemplate);
    report.setTextVariable(QStringLiteral("FIODer"), cfg.SignName1);
    report.setTextVariable(QStringLiteral("srrrr"), in.reportFont);

    // Type cursor over the marked types; the dish cursor over the current type's marked dishes.
    int tip = -1;
    int dish = 0;
    const auto nextMarkedTip = [&](int from) {
        int i = from;
        while (i < tips.size() && !tips.at(i).Tip_Isp)
            ++i;
        return i;
    };
    const auto dishes = [&]() -> const QList<AListBl>* {
        return tip >= 0 && tip < tips.size() ? &tips.at(tip).Bludi : nullptr;
    };
    const auto nextMarkedDish = [&](int from) {
        const QList<AListBl>* list = dishes();
        int i = from;
        while (list && i < list->size() && !list->at(i).Blud_Isp)
            ++i;
        return i;
    };

    UserDataSet dishSet(QStringLiteral("frxUserDataSet_Bl"));
    const auto pointDishes = [&] {
        dish = nextMarkedDish(0);
        int count = 0;
        if (const QList<AListBl>* list = dishes())
            for (const AListBl& bl : *list)
                count += bl.Blud_Isp ? 1 : 0;
        dishSet.setRecordCount(count);
    };

    UserDataSet tipSet(QStringLiteral("frxUserDataSet_Tip"));
    int marked = 0;
    for (const AListTip& t : tips)
        marked += t.Tip_Isp ? 1 : 0;
    tipSet.setRecordCount(marked);
    tipSet.onFirst = [&] {
        tip = nextMarkedTip(0);
        pointDishes();
    };
    tipSet.onNext = [&] {
        if (tip < tips.size())
            tip = nextMarkedTip(tip + 1);
        pointDishes();
    };
    tipSet.onCheckEof = [&] { return tip >= tips.size(); };
    tipSet.onGetValue = [&](int, const QString& field) -> QString {
        if (tip < 0 || tip >= tips.size() || field != QLatin1String("Tip_Bl"))
            return {};
        return tips.at(tip).Naim_Tip;
    };

    const bool keepPictures = cfg.PhotosInDb && cfg.isServerMode();
    dishSet.onFirst = [&] { dish = nextMarkedDish(0); };
    dishSet.onNext = [&] {
        const QList<AListBl>* list = dishes();
        if (list && dish < list->size())
            dish = nextMarkedDish(dish + 1);
    };
    dishSet.onCheckEof = [&] {
        const QList<AListBl>* list = dishes();
        return !list || dish >= list->size();
    };
    dishSet.onGetValue = [&](int, const QString& field) -> QString {
        const QList<AListBl>* list = dishes();
        if (!list || dish < 0 || dish >= list->size())
            return {};
        const AListBl& bl = list->at(dish);
        if (field == QLatin1String("Naim_Bl"))
            return bl.Naim_Bl;
        if (field == QLatin1String("Prod_Bl")) {
            QStringList parts;
            if (bl.Kart)
                for (const AListKart& k : *bl.Kart)
                    if (k.V_Menu)
                        parts << k.Prod;
            return parts.join(QStringLiteral(", "));
        }
        if (field == QLatin1String("Porciy"))
            return FloatToLocaleText(bl.Porciy, in.locale);
        if (field == QLatin1String("Ed_Izm"))
            return bl.Naim_ED;
        if (field == QLatin1String("Cena")) {
            QString price = reportMoney(bl.Cena, cfg, in.locale);
            if (cfg.MenuCurrencyOn)
                price += QLatin1Char(' ') + cfg.MenuCurrency;
            if (cfg.MenuCurrency2On)
                price += QLatin1Char('\r') + CommaToDot(FormatMoney(bl.Cena * cfg.MenuCurrency2Rate, 1, in.locale)) +
                         QLatin1Char(' ') + cfg.MenuCurrency2;
            return price;
        }
        // Any other field: the dish's photo goes into the picture first.
        if (!keepPictures)
            report.setPicture(kPicture, bl.Foto.isEmpty() ? QImage() : loadPhoto(ResolvePhoto(d, bl.Foto)));
        if (field == QLatin1String("BELKI"))
            return FloatToLocaleText(bl.BELKI, in.locale);
        if (field == QLatin1String("ZHIRI"))
            return FloatToLocaleText(bl.ZHIRI, in.locale);
        if (field == QLatin1String("UGLEV"))
            return FloatToLocaleText(bl.UGLEV, in.locale);
        if (field == QLatin1String("KALOR"))
            return FloatToLocaleText(bl.KALOR, in.locale);
        return {};
    };

    report.addDataSet(&tipSet);
    report.addDataSet(&dishSet);
    return prepareReport(report, in.texts.UiText(outputtext::Menu));
}

} // namespace pavrel
