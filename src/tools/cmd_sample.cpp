// sample: a program folder with a realistic catalogue, an open requisition and a history,
// written by the program's own writers. For screenshots, benchmarks and support.

#include "commands.h"

#include "common/environment.h"
#include "common/format.h"
#include "data/appdata.h"
#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pavrel::tools {

namespace {

struct SampleDish
{
    const char* name;
    double portion;
    const char* unit;
    double price;
    const char* composition; // lines separated by ';'
};

struct SampleType
{
    const char* name;
    quint8 picture;
    quint8 section; // 0 kitchen, 1 bartender, 2 waiter
    std::initializer_list<SampleDish> dishes;
};

const SampleType kTypes[] = {
    {"Холодные закуски",
     3,
     0,
     {
         {"Ассорти мясное (буженина, язык, карбонад)", 150, "г", 1250, "буженина 50 г;язык говяжий 50 г;карбонад 50 г"},
         {"Ассорти рыбное (сёмга, масляная, осетрина)", 150, "г", 1890.5,
          "сёмга слабосолёная 50 г;масляная 50 г;осетрина 50 г"},
         {"Сельдь с картофелем и луком", 200, "г", 350.5, "сельдь 80 г;картофель 100 г;лук красный 20 г"},
         {"Канапе с красной икрой", 1, "шт", 189.9, "багет 20 г;масло сливочное 5 г;икра красная 10 г"},
         {"Тарталетки с печёночным паштетом", 1, "шт", 89.9, "тарталетка 1 шт;паштет 25 г"},
         {"Рулетики из баклажанов с сыром", 150, "г", 420, "баклажан 100 г;сыр сливочный 40 г;чеснок"},
         {"Сырная тарелка", 200, "г", 980, "камамбер 50 г;дорблю 50 г;пармезан 50 г;мёд 20 г;орехи 30 г"},
         {"Овощная нарезка", 250, "г", 390, "огурцы 80 г;томаты 80 г;перец болгарский 60 г;зелень"},
         {"Соленья домашние", 250, "г", 420, "огурцы солёные;помидоры солёные;капуста квашеная"},
         {"Язык заливной", 150, "г", 540.5, "язык говяжий 80 г;желе 60 г;морковь 10 г"},
         {"Холодец говяжий с хреном", 200, "г", 395, ""},
         {"Брускетта с томатами и базиликом", 1, "шт", 145, "чиабатта 40 г;томаты 40 г;базилик"},
     }},
    {"Салаты",
     7,
     0,
     {
         {"Оливье с говядиной", 150, "г", 350.5,
          "говядина 40 г;картофель 40 г;огурцы солёные 20 г;горошек 20 г;майонез 25 г"},
         {"Цезарь с курицей", 200, "г", 520, "куриное филе 70 г;романо 60 г;гренки 20 г;пармезан 10 г;соус 30 г"},
         {"Цезарь с креветками", 200, "г", 690, "креветки 70 г;романо 60 г;гренки 20 г;соус 30 г"},
         {"Греческий", 180, "г", 455, "огурцы 50 г;томаты 50 г;перец 30 г;фета 40 г;маслины 10 г"},
         {"Винегрет", 150, "г", 240, "свёкла 50 г;картофель 40 г;капуста квашеная 30 г;огурцы 20 г"},
         {"Сельдь под шубой", 180, "г", 320, "сельдь 50 г;свёкла 50 г;картофель 30 г;морковь 20 г;майонез 30 г"},
         {"Мимоза", 150, "г", 310, "горбуша 50 г;яйцо 30 г;картофель 30 г;сыр 20 г"},
         {"Крабовый", 150, "г", 295.5, "крабовые палочки 60 г;кукуруза 30 г;рис 30 г;яйцо 20 г"},
         {"Тёплый салат с говядиной", 200, "г", 640, "говядина 90 г;микс салатов 50 г;томаты черри 40 г;соус терияки"},
         {"Столичный", 150, "г", 365, "курица 50 г;картофель 40 г;огурцы 30 г;майонез 25 г"},
         {"Капрезе", 180, "г", 580, "моцарелла 80 г;томаты 80 г;базилик;соус песто 15 г"},
         {"Нисуаз с тунцом", 200, "г", 720, "тунец 60 г;фасоль стручковая 40 г;картофель 40 г;яйцо перепелиное 2 шт"},
         {"Овощной с зеленью", 200, "г", 210, "огурцы 70 г;томаты 70 г;редис 30 г;зелень;масло 15 г"},
         {"Салат из печёной свёклы с козьим сыром", 180, "г", 485,
          "свёкла 100 г;козий сыр 40 г;руккола 20 г;грецкий орех 10 г"},
     }},
    {"Горячие блюда",
     12,
     0,
     {
         {"Стейк рибай из мраморной говядины", 300, "г", 2450, "говядина рибай 330 г;соль;перец;масло 10 г"},
         {"Медальоны из свинины с грибным соусом", 250, "г", 890, "свиная вырезка 200 г;шампиньоны 40 г;сливки 30 г"},
         {"Котлета по-киевски", 200, "г", 560, "куриное филе 150 г;масло сливочное 20 г;панировка 30 г"},
         {"Плов с бараниной", 300, "г", 650, "рис 120 г;баранина 100 г;морковь 60 г;лук 30 г;нут 20 г"},
         {"Шашлык из свинины", 250, "г", 780.5, "свиная шея 280 г;лук 30 г;специи"},
         {"Шашлык из баранины", 250, "г", 1150, "баранина 290 г;лук 30 г;специи"},
         {"Куриная грудка гриль", 200, "г", 520, "куриное филе 220 г;масло 10 г;розмарин"},
         {"Судак запечённый с овощами", 250, "г", 940, "филе судака 180 г;цукини 40 г;томаты 30 г"},
         {"Сёмга на гриле", 200, "г", 1390, "сёмга 200 г;лимон 10 г;соус тартар 30 г"},
         {"Бефстроганов", 200, "г", 690, "говядина 150 г;сметана 40 г;лук 20 г"},
         {"Манты с говядиной", 5, "шт", 450, "тесто 150 г;говядина 120 г;лук 50 г"},
         {"Бешбармак", 350, "г", 890, "конина 120 г;баранина 80 г;тесто 100 г;лук 30 г;сорпа 150 мл"},
         {"Голубцы", 300, "г", 480, "капуста 150 г;фарш 100 г;рис 30 г;соус 50 г"},
         {"Утка с яблоками (на 4 персоны)", 1500, "г", 3990, "утка 2 кг;яблоки 400 г;мёд 30 г"},
         {"Перец фаршированный", 300, "г", 420, "перец 150 г;фарш 80 г;рис 30 г;соус 50 г"},
     }},
    {"Гарниры",
     16,
     0,
     {
         {"Картофель по-деревенски", 200, "г", 210, "картофель 230 г;масло 15 г;паприка"},
         {"Картофельное пюре", 200, "г", 180, "картофель 180 г;молоко 30 г;масло 10 г"},
         {"Рис с овощами", 200, "г", 190, "рис 70 г;морковь 20 г;горошек 20 г;кукуруза 20 г"},
         {"Гречка с грибами", 200, "г", 230, "гречка 70 г;шампиньоны 50 г;лук 20 г"},
         {"Овощи гриль", 200, "г", 350.5, "цукини 60 г;баклажан 60 г;перец 50 г;шампиньоны 40 г"},
         {"Спагетти со сливочным маслом", 200, "г", 170, "спагетти 80 г;масло 10 г"},
         {"Картофель фри", 150, "г", 220, "картофель фри 170 г"},
         {"Булгур с зеленью", 200, "г", 200, "булгур 70 г;зелень 10 г;масло 10 г"},
         {"Брокколи на пару", 150, "г", 260, "брокколи 160 г;масло 10 г"},
         {"Хлебная корзина", 200, "г", 120, "хлеб белый 100 г;хлеб ржаной 100 г"},
     }},
    {"Десерты",
     21,
     0,
     {
         {"Торт «Наполеон»", 120, "г", 290, "тесто слоёное 60 г;крем заварной 60 г"},
         {"Чизкейк «Нью-Йорк»", 130, "г", 380, "сыр сливочный 80 г;печенье 30 г;сливки 20 г"},
         {"Тирамису", 150, "г", 420, "маскарпоне 70 г;савоярди 40 г;кофе 30 мл;какао"},
         {"Медовик", 120, "г", 270, "коржи медовые 70 г;крем сметанный 50 г"},
         {"Мороженое ассорти", 150, "г", 250, "пломбир 50 г;шоколадное 50 г;клубничное 50 г"},
         {"Фруктовая тарелка", 500, "г", 1250, "виноград 100 г;киви 100 г;апельсин 100 г;ананас 100 г;яблоко 100 г"},
         {"Баурсаки", 200, "г", 180, "мука 120 г;молоко 50 мл;дрожжи;масло для жарки"},
         {"Панна-котта с ягодами", 150, "г", 340, "сливки 100 г;ягоды 40 г;желатин"},
         {"Штрудель яблочный с мороженым", 200, "г", 390, "тесто 60 г;яблоки 90 г;мороженое 50 г"},
         {"Блинчики с творогом", 3, "шт", 289.9, "блинчики 3 шт;творог 90 г;сметана 30 г"},
         {"Эклеры", 2, "шт", 220, ""},
     }},
    {"Напитки",
     30,
     1,
     {
         {"Морс клюквенный", 1000, "мл", 450, "клюква 200 г;сахар 80 г;вода 900 мл"},
         {"Компот из сухофруктов", 1000, "мл", 350, "сухофрукты 150 г;сахар 60 г"},
         {"Сок апельсиновый", 1000, "мл", 690, ""},
         {"Лимонад домашний", 1000, "мл", 590, "лимон 100 г;мята 10 г;сахарный сироп 80 мл;содовая 800 мл"},
         {"Вода минеральная", 500, "мл", 150, ""},
         {"Чай чёрный (чайник)", 800, "мл", 320, "чай 8 г;лимон 20 г"},
         {"Чай зелёный с жасмином (чайник)", 800, "мл", 350, "чай зелёный 8 г"},
         {"Кофе эспрессо", 40, "мл", 190, "кофе 9 г"},
         {"Капучино", 200, "мл", 260, "кофе 9 г;молоко 150 мл"},
         {"Латте", 300, "мл", 280, "кофе 9 г;молоко 250 мл"},
         {"Кумыс", 500, "мл", 450, ""},
         {"Айран", 250, "мл", 89.9, ""},
         {"Шампанское брют", 750, "мл", 3450, ""},
     }},
};

// Dishes that are kept but hidden from the requisition page, so the sample shows both states.
const char* const kHiddenDish = "Утка с яблоками (на 4 персоны)";

struct SampleOrder
{
    const char* customer;
    const char* place;
    const char* note;
    int guests;
    int createdDaysAgo; // before the sample's date
    int eventDaysAfterCreated;
    int eventMinutes; // time of day of the event
    quint8 discount;
    int paidPercent;
    std::initializer_list<const char*> dishes;
};

const SampleOrder kHistory[] = {
    {"ТОО «Алатау Тревел» — корпоратив",
     "Банкетный зал «Алтын»",
     "Предоплата 50 %",
     45,
     95,
     10,
     19 * 60,
     10,
     100,
     {"Ассорти мясное (буженина, язык, карбонад)", "Цезарь с курицей", "Плов с бараниной", "Морс клюквенный"}},
    {"Иванов Пётр Сергеевич — юбилей",
     "Летняя веранда",
     "",
     30,
     88,
     14,
     18 * 60,
     5,
     100,
     {"Ассорти рыбное (сёмга, масляная, осетрина)", "Оливье с говядиной", "Шашлык из баранины", "Торт «Наполеон»"}},
    {"Свадьба Нурлана и Айгерим",
     "Банкетный зал «Алтын»",
     "Торт заказчика, без алкоголя",
     120,
     80,
     30,
     17 * 60,
     7,
     100,
     {"Канапе с красной икрой", "Греческий", "Бешбармак", "Картофель по-деревенски", "Баурсаки", "Кумыс"}},
    {"Школа № 38 — выпускной 11 «Б»",
     "Летняя веранда",
     "Без майонеза",
     60,
     70,
     21,
     20 * 60,
     0,
     100,
     {"Брускетта с томатами и базиликом", "Капрезе", "Куриная грудка гриль", "Лимонад домашний"}},
    {"АО «КазТрансСервис» — совещание, кофе-брейк",
     "Малый зал",
     "",
     25,
     55,
     3,
     11 * 60 + 30,
     0,
     60,
     {"Тарталетки с печёночным паштетом", "Эклеры", "Кофе эспрессо", "Капучино", "Вода минеральная"}},
    {"Смирнова Ольга — день рождения дочери",
     "VIP-кабинет",
     "Детское меню на 8 гостей",
     16,
     40,
     6,
     13 * 60,
     0,
     100,
     {"Картофель фри", "Куриная грудка гриль", "Мороженое ассорти", "Сок апельсиновый"}},
    {"Поминальный обед, семья Ахметовых",
     "Малый зал",
     "",
     40,
     34,
     2,
     13 * 60,
     0,
     100,
     {"Плов с бараниной", "Баурсаки", "Чай чёрный (чайник)", "Винегрет"}},
    {"Клуб «Шахматы и кофе» — турнир",
     "Малый зал",
     "",
     20,
     20,
     8,
     10 * 60,
     3,
     50,
     {"Сырная тарелка", "Латте", "Чизкейк «Нью-Йорк»"}},
    {"ТОО «Алатау Тревел» — встреча партнёров",
     "VIP-кабинет",
     "Счёт на юридическое лицо",
     12,
     12,
     2,
     19 * 60 + 30,
     10,
     0,
     {"Стейк рибай из мраморной говядины", "Сёмга на гриле", "Овощи гриль", "Шампанское брют"}},
    {"Ким Виктория — помолвка",
     "Летняя веранда",
     "Живая музыка с 19:00",
     35,
     9,
     16,
     18 * 60,
     5,
     30,
     {"Ассорти мясное (буженина, язык, карбонад)", "Нисуаз с тунцом", "Медальоны из свинины с грибным соусом",
      "Тирамису", "Морс клюквенный"}},
    {"Университет КазНУ — конференция",
     "Банкетный зал «Алтын»",
     "Два кофе-брейка и обед",
     80,
     5,
     20,
     12 * 60,
     8,
     0,
     {"Брускетта с томатами и базиликом", "Куриная грудка гриль", "Рис с овощами", "Капучино"}},
    {"Семья Бековых — юбилей свадьбы",
     "Банкетный зал «Алтын»",
     "",
     50,
     2,
     19,
     21 * 60,
     5,
     20,
     {"Сельдь под шубой", "Оливье с говядиной", "Утка с яблоками (на 4 персоны)", "Шампанское брют",
      "Фруктовая тарелка"}},
};

const SampleOrder kCurrent = {"Сейткали Айгерим Маратовна — день рождения",
                              "VIP-кабинет",
                              "Без орехов",
                              24,
                              0,
                              5,
                              18 * 60 + 30,
                              5,
                              40,
                              {"Сельдь с картофелем и луком", "Канапе с красной икрой", "Оливье с говядиной",
                               "Цезарь с креветками", "Манты с говядиной", "Шашлык из свинины",
                               "Картофель по-деревенски", "Блинчики с творогом", "Морс клюквенный", "Айран"}};

QList<AListTip> sampleCatalogue()
{
    QList<AListTip> tips;
    for (const SampleType& t : kTypes) {
        AListTip tip;
        tip.Naim_Tip = QString::fromUtf8(t.name);
        tip.N_Yarl = t.picture;
        tip.Tip_Isp = true;
        for (const SampleDish& s : t.dishes) {
            AListBl bl;
            bl.Naim_Bl = QString::fromUtf8(s.name);
            bl.Blud_Isp = qstrcmp(s.name, kHiddenDish) != 0;
            bl.Porciy = s.portion;
            bl.Naim_ED = QString::fromUtf8(s.unit);
            bl.Cena = s.price;
            bl.Otvets = t.section;
            KartList kart;
            const QStringList lines = QString::fromUtf8(s.composition).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& line : lines)
                kart.append(AListKart{0, line, kart.size() < 3, false});
            bl.Kart = newKart(std::move(kart));
            tip.Bludi.append(std::move(bl));
        }
        tips.append(std::move(tip));
    }
    return tips;
}

const AListBl& dishNamed(const QList<AListTip>& tips, const char* name)
{
    const QString wanted = QString::fromUtf8(name);
    const AListBl* dish = findDish(tips, [&](const AListBl& bl) { return bl.Naim_Bl == wanted; });
    Q_ASSERT(dish);
    return *dish;
}

// An order of the sample: lines from the catalogue, quantities after the guests, the total
// after the discount as the program computes it (hundredths).
AListMTy sampleOrder(const SampleOrder& o, const QList<AListTip>& tips, const QDate& today, qint32 id, bool keepKart)
{
    AListMTy m;
    m.ID = id;
    const QDate created = today.addDays(-o.createdDaysAgo);
    m.DAT_SOZ = toDateTimeReal(QDateTime(created, QTime(9, 0).addSecs(id * 37 * 60 % (8 * 3600))));
    m.DAT_MRP =
        toDateTimeReal(QDateTime(created.addDays(o.eventDaysAfterCreated), QTime(0, 0).addSecs(o.eventMinutes * 60)));
    m.ZAKAZCIK = QString::fromUtf8(o.customer);
    m.MESTO = QString::fromUtf8(o.place);
    m.PRIM = QString::fromUtf8(o.note);
    m.KOL = o.guests;
    m.SKIDKA = o.discount;
    double sum = 0.0;
    int i = 0;
    for (const char* name : o.dishes) {
        const AListBl& dish = dishNamed(tips, name);
        // Shared dishes by the plate for a few, portions for everyone else.
        const int kol = dish.Porciy >= 500 ? qMax(1, o.guests / 6) : o.guests - (i++ % 3) * (o.guests / 10);
        AListBlz line = lineFromDish(dish, kol);
        if (!keepKart) {
            line.Kart.reset();
            line.Foto.clear();
        }
        sum += line.Cena * line.Kol;
        m.Bluda.append(std::move(line));
    }
    const UserLocale locale = UserLocale::comma();
    m.STOIM = sum - RoundMoney(sum / 100.0 * o.discount, 1, locale);
    m.OPLATA = RoundMoney(m.STOIM * o.paidPercent / 100.0, 3, locale);
    return m;
}

} // namespace

int runSample(const QStringList& args, Context& ctx)
{
    QString folder;
    QDate today = QDate::currentDate();
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--date")) {
            if (i + 1 == args.size())
                return usageError(ctx, QStringLiteral("--date needs YYYY-MM-DD"));
            today = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!today.isValid())
                return usageError(ctx, QStringLiteral("--date needs YYYY-MM-DD, not \"%1\"").arg(args.at(i)));
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(ctx, QStringLiteral("unknown option %1").arg(arg));
        } else if (folder.isEmpty()) {
            folder = arg;
        } else {
            return usageError(ctx, QStringLiteral("expected one DIR"));
        }
    }
    if (folder.isEmpty())
        return usageError(ctx, QStringLiteral("expected DIR"));

    QDir dir(folder);
    // A sample never replaces somebody's data.
    for (const QString& name : {kMainDataFile, kCurrentFile, kHistoryFile}) {
        if (QFileInfo::exists(dir.filePath(name))) {
            ctx.err << ctx.commandName << ": " << dir.filePath(name) << " exists; give an empty or new folder"
                    << Qt::endl;
            return ExitCantCreate;
        }
    }
    if (!dir.mkpath(QStringLiteral("."))) {
        ctx.err << ctx.commandName << ": cannot create the folder " << folder << Qt::endl;
        return ExitCantCreate;
    }

    AppData data;
    data.TipList = sampleCatalogue();
    data.EdIzmList = {{0, QStringLiteral("г")}, {0, QStringLiteral("мл")}, {0, QStringLiteral("шт")}};
    const auto remember = [](QList<AListss>& list, const char* text) {
        const QString s = QString::fromUtf8(text);
        if (!s.isEmpty() && std::none_of(list.cbegin(), list.cend(), [&](const AListss& e) { return e.s == s; }))
            list.append({s});
    };
    for (const SampleOrder& o : kHistory) {
        remember(data.MestoList, o.place);
        remember(data.PrimList, o.note);
    }
    qint32 id = 0;
    for (const SampleOrder& o : kHistory)
        data.MtyList.prepend(sampleOrder(o, data.TipList, today, ++id, false));
    // The open requisition was stored with its order details, as "Сохранить" leaves it: it has
    // the next number and its copy heads the history.
    data.CurMty = sampleOrder(kCurrent, data.TipList, today, ++id, true);
    data.MtyList.prepend(sampleOrder(kCurrent, data.TipList, today, id, false));

    Settings& cfg = data.cfg;
    cfg.EstName = QStringLiteral("Ресторан «Достархан»");
    cfg.EstCompany = QStringLiteral("ТОО «Достархан Кейтеринг»");
    cfg.SignPost1 = QStringLiteral("Директор");
    cfg.SignName1 = QStringLiteral("Ахметова А. С.");
    cfg.SignPost2 = QStringLiteral("Шеф-повар");
    cfg.SignName2 = QStringLiteral("Ким В. Н.");
    cfg.SignPost3 = QStringLiteral("Бухгалтер");
    cfg.SignName3 = QStringLiteral("Оспанова Г. Т.");
    cfg.NextMtyId = id + 1;

    const QByteArray main = buildMainBlock(data);
    const QByteArray current = buildCurrentBlock(data.CurMty);
    const QByteArray history = buildHistoryBlock(data.MtyList, cfg.NextMtyId);
    if (!writeOutputFile(ctx, dir.filePath(kMainDataFile), lzssPack(main, LzssDefaultLevel)) ||
        !writeOutputFile(ctx, dir.filePath(kCurrentFile), lzssPack(current, LzssDefaultLevel)) ||
        !writeOutputFile(ctx, dir.filePath(kHistoryFile), lzssPack(history, LzssDefaultLevel)))
        return ExitCantCreate;
    ctx.out << "wrote " << QDir::toNativeSeparators(dir.absolutePath()) << ": " << data.TipList.size()
            << " dish types, " << data.CurMty.Bluda.size() << " lines in the open requisition, " << data.MtyList.size()
            << " stored requisitions" << Qt::endl;
    return ExitOk;
}

} // namespace pavrel::tools
