/*
 * Builds reproducible test data from a QRandomGenerator seeded by the caller: catalogue makes
 * types holding dishes with compositions, requisition draws lines from such a catalogue, history
 * makes dated stored requisitions, and randomize combines all three to fill an AppData. Each
 * function creates its own generator and draws in a fixed order, so the same seed gives the same
 * values. randomize passes seed, seed + 1 and seed + 2 to its builders so that their streams
 * differ. describe flattens a catalogue to text so two catalogues can be compared as strings.
 */
#include "support/sampledata.h"

#include <QRandomGenerator>

namespace pavrel::sample {

namespace {

// The fragments include a quoted word and a Latin word, so the generated names carry quotes and
// mixed scripts.
const QStringList kWords = {
    QStringLiteral("Салат"),    QStringLiteral("Цезарь"), QStringLiteral("с курицей"),  QStringLiteral("Борщ"),
    QStringLiteral("Пельмени"), QStringLiteral("Чай"),    QStringLiteral("Морс"),       QStringLiteral("клюквенный"),
    QStringLiteral("Стейк"),    QStringLiteral("Ribeye"), QStringLiteral("\"Оливье\""), QStringLiteral("соус"),
};

QString words(QRandomGenerator& rng, int maxWords)
{
    QStringList out;
    // bounded(maxWords) gives 0 to maxWords - 1, so the text has 1 to maxWords fragments; with
    // maxWords 2 that is one or two words.
    const int n = 1 + int(rng.bounded(maxWords));
    for (int i = 0; i < n; ++i)
        out << kWords.at(int(rng.bounded(kWords.size())));
    return out.join(QLatin1Char(' '));
}

double money(QRandomGenerator& rng)
{
    // bounded(100000) gives a whole number of cents from 0 to 99999, so prices run from 0.00 to
    // 999.99; for example, 12345 becomes 123.45.
    return double(rng.bounded(100000)) / 100.0;
}

} // namespace

QList<AListTip> catalogue(int types, int dishesPerType, int linesPerDish, quint32 seed)
{
    QRandomGenerator rng(seed);
    QList<AListTip> tips;
    for (int t = 0; t < types; ++t) {
        AListTip tip;
        tip.Naim_Tip = QStringLiteral("Тип %1 ").arg(t) + words(rng, 2);
        tip.Tip_Isp = rng.bounded(2);
        tip.N_Yarl = quint8(rng.bounded(43));
        for (int d = 0; d < dishesPerType; ++d) {
            AListBl bl;
            bl.Naim_Bl = QStringLiteral("%1-%2 ").arg(t).arg(d) + words(rng, 4);
            bl.Blud_Isp = rng.bounded(2);
            // When bounded(3) is 0, about one dish in three, the photo name is empty, so dishes
            // without a photo are covered too.
            bl.Foto = rng.bounded(3) == 0 ? QString() : QStringLiteral("foto%1_%2.JPG").arg(t).arg(d);
            // Portions go in quarter steps from 0 to 249.75; for example, 999 / 4.0 gives 249.75.
            bl.Porciy = double(rng.bounded(1000)) / 4.0;
            bl.Naim_ED = rng.bounded(2) ? QStringLiteral("г") : QStringLiteral("мл");
            bl.Cena = money(rng);
            bl.Otvets = quint8(rng.bounded(3));
            KartList kart;
            // Each composition line ends in its index times ten plus " г", so the lines of one
            // dish differ; its third field is random and its fourth is always false.
            for (int k = 0; k < linesPerDish; ++k)
                kart.append(
                    AListKart{0, words(rng, 3) + QStringLiteral(" %1 г").arg(k * 10), bool(rng.bounded(2)), false});
            bl.Kart = newKart(kart);
            tip.Bludi.append(bl);
        }
        tips.append(tip);
    }
    return tips;
}

AListMTy requisition(const QList<AListTip>& tips, int lines, quint32 seed)
{
    QRandomGenerator rng(seed);
    AListMTy mty;
    // The creation value is 46000 plus up to 999 / 7 (about 142.71), in steps of sevenths, and
    // DAT_MRP follows 3.5 later.
    mty.DAT_SOZ = 46000.0 + double(rng.bounded(1000)) / 7.0;
    mty.DAT_MRP = mty.DAT_SOZ + 3.5;
    mty.ZAKAZCIK = words(rng, 2);
    mty.MESTO = words(rng, 2);
    // Half the requisitions get no PRIM, so the empty case is exercised.
    mty.PRIM = rng.bounded(2) ? words(rng, 3) : QString();
    mty.KOL = 1 + int(rng.bounded(200));
    mty.SKIDKA = quint8(rng.bounded(30));
    mty.OPLATA = money(rng);
    // The pointers point into tips, which must stay unchanged until the loop below has finished.
    QList<const AListBl*> dishes;
    for (const AListTip& tip : tips)
        for (const AListBl& bl : tip.Bludi)
            dishes.append(&bl);
    // An empty catalogue gives a requisition with no lines, whatever lines asks for.
    for (int i = 0; i < lines && !dishes.isEmpty(); ++i) {
        const AListBl& bl = *dishes.at(int(rng.bounded(dishes.size())));
        AListBlz line;
        // The " #i" suffix keeps the line names distinct even when the same dish is drawn twice.
        line.Naim_Bl = bl.Naim_Bl + QStringLiteral(" #%1").arg(i);
        line.Foto = bl.Foto;
        line.Porciy = bl.Porciy;
        line.Cena = bl.Cena;
        line.Kol = 1 + int(rng.bounded(50));
        line.Otvets = bl.Otvets;
        line.Kart = bl.Kart;
        // STOIM adds Cena × Kol for each line to its starting value; a price of 123.45 with Kol 3
        // adds 370.35.
        mty.STOIM += line.Cena * line.Kol;
        mty.Bluda.append(line);
    }
    return mty;
}

QList<AListMTy> history(int count, int linesEach, quint32 seed)
{
    QRandomGenerator rng(seed);
    QList<AListMTy> list;
    double created = 46000.0;
    for (int i = 0; i < count; ++i) {
        AListMTy mty;
        // The IDs count down from count to 1, so the first, newest entry carries the highest ID.
        mty.ID = count - i;
        // Each entry lies between 0.25 and 10.15 before the previous one, so DAT_SOZ strictly
        // falls down the list and starts below 46000.
        created -= 0.25 + double(rng.bounded(100)) / 10.0;
        mty.DAT_SOZ = created;
        mty.DAT_MRP = created + 2.0;
        mty.ZAKAZCIK = words(rng, 2);
        mty.MESTO = words(rng, 2);
        mty.PRIM = words(rng, 3);
        mty.KOL = 1 + int(rng.bounded(100));
        mty.SKIDKA = quint8(rng.bounded(20));
        mty.OPLATA = money(rng);
        for (int k = 0; k < linesEach; ++k) {
            AListBlz line;
            line.Naim_Bl = words(rng, 4);
            line.Porciy = double(rng.bounded(500));
            line.Cena = money(rng);
            line.Kol = 1 + int(rng.bounded(30));
            mty.STOIM += line.Cena * line.Kol;
            mty.Bluda.append(line);
        }
        list.append(mty);
    }
    return list;
}

void randomize(AppData& data, quint32 seed)
{
    QRandomGenerator rng(seed);
    // The catalogue gets 1 to 6 types, 0 to 7 dishes per type and 0 to 3 composition lines per
    // dish.
    const int types = 1 + int(rng.bounded(6));
    data.catalogue.editTipList() = catalogue(types, int(rng.bounded(8)), int(rng.bounded(4)), seed);
    data.catalogue.editEdIzmList() = {{0, QStringLiteral("г")}, {0, QStringLiteral("мл")}, {0, QStringLiteral("шт.")}};
    // The lists are cleared first, so nothing from the earlier contents of data survives next to
    // the new entries.
    data.texts.editMestoList().clear();
    data.texts.editPrimList().clear();
    for (int i = 0, n = int(rng.bounded(5)); i < n; ++i)
        data.texts.editMestoList().append({words(rng, 3)});
    for (int i = 0, n = int(rng.bounded(5)); i < n; ++i)
        data.texts.editPrimList().append({words(rng, 5)});
    // The requisition is drawn from the catalogue just stored, with 0 to 5 lines; the history gets
    // 0 to 11 entries of 1 to 5 lines each.
    data.current.editCurMty() = requisition(data.catalogue.tipList(), int(rng.bounded(6)), seed + 1);
    data.history.editMtyList() = history(int(rng.bounded(12)), 1 + int(rng.bounded(5)), seed + 2);
    Settings& s = data.cfg;
    s.EstName = words(rng, 3);
    s.RoundMode = quint8(1 + rng.bounded(6));
    s.MenuCurrency2Rate = money(rng);
    s.NextMtyId = int(rng.bounded(10000));
    s.LangIndex = quint8(rng.bounded(11));
    s.SkinIndex = int(rng.bounded(24));
    s.ReservedFlag = quint8(rng.bounded(256));
    // Every font slot gets an alignment of 0 to 2, a size of 6 to 35, four style bits and a 24-bit
    // colour.
    for (FontSlot& slot : s.FontSlots) {
        slot.SlotAlign = int(rng.bounded(3));
        slot.Size = 6 + int(rng.bounded(30));
        slot.StyleBits = quint8(rng.bounded(16));
        slot.Color = int(rng.bounded(0x1000000));
    }
    s.DishListFont = TFon{quint8(rng.bounded(256)),      int(rng.bounded(0x1000000)), -int(rng.bounded(30)),
                          QStringLiteral("DejaVu Sans"), quint8(rng.bounded(3)),      int(rng.bounded(40)),
                          quint8(rng.bounded(16))};
    for (qint32& w : s.ColWidths_MT3)
        w = int(rng.bounded(300));
    s.RibbonPageIndex = quint8(rng.bounded(4));
}

// Writes one "T|" row per type, one "B|" row per dish and one "K|" row per composition line.
// Doubles are printed with 'g' and 17 digits, so any two different doubles print differently. Each
// dish's Kart is dereferenced and must be set.
QString describe(const QList<AListTip>& tips)
{
    QString out;
    for (const AListTip& tip : tips) {
        out += QStringLiteral("T|%1|%2|%3\n").arg(tip.Tip_Isp).arg(tip.Naim_Tip).arg(tip.N_Yarl);
        for (const AListBl& bl : tip.Bludi) {
            out += QStringLiteral("B|%1|%2|%3|%4|%5|%6|%7\n")
                       .arg(bl.Blud_Isp)
                       .arg(bl.Naim_Bl, bl.Foto)
                       .arg(bl.Porciy, 0, 'g', 17)
                       .arg(bl.Naim_ED)
                       .arg(bl.Cena, 0, 'g', 17)
                       .arg(bl.Otvets);
            for (const AListKart& k : *bl.Kart)
                out += QStringLiteral("K|%1|%2\n").arg(k.Prod).arg(k.V_Menu);
        }
    }
    return out;
}

AListBlz line(const QString& name, double price, qint32 kol)
{
    AListBlz l;
    l.Naim_Bl = name;
    l.Cena = price;
    l.Kol = kol;
    // newKart() gives the line a composition of its own rather than one shared with a catalogue
    // dish.
    l.Kart = newKart();
    return l;
}

} // namespace pavrel::sample
