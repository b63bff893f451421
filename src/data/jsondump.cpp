/*
 * Renders the program's data as JSON objects. mainContentToJson walks the settings table in its
 * order and writes each entry according to its kind. requisitionToJson writes one requisition with
 * or without its line details, and historyToJson writes the history list in the short form
 * together with the next requisition number. Plain settings go through settingJson, which reads
 * the Settings field a table entry points to and picks a JSON shape from that field's C++ type.
 */
#include "data/jsondump.h"

#include <QJsonArray>

namespace pavrel {

namespace {

QJsonObject fontSlotJson(const FontSlot& slot)
{
    return {{QStringLiteral("SlotAlign"), slot.SlotAlign},
            {QStringLiteral("Name"), slot.Name},
            {QStringLiteral("Size"), slot.Size},
            {QStringLiteral("Color"), slot.Color},
            {QStringLiteral("StyleBits"), slot.StyleBits}};
}

QJsonObject listFontJson(const TFon& f)
{
    return {{QStringLiteral("Ch"), f.Ch}, {QStringLiteral("Co"), f.Co}, {QStringLiteral("He"), f.He},
            {QStringLiteral("Na"), f.Na}, {QStringLiteral("Pi"), f.Pi}, {QStringLiteral("Si"), f.Si},
            {QStringLiteral("St"), f.St}};
}

QJsonArray stringsJson(const QList<AListss>& list)
{
    QJsonArray a;
    // Only the text of each entry is written; an empty list gives an empty array.
    for (const AListss& e : list)
        a.append(e.s);
    return a;
}

QJsonValue settingJson(const Settings& s, const SettingDef& def)
{
    // def.member holds either nothing (std::monostate, written as JSON null) or a pointer to a
    // Settings member. The lambda is instantiated once for each member type, so the if constexpr
    // chain chooses the shape at compile time.
    return std::visit(
        [&](auto member) -> QJsonValue {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return QJsonValue();
            } else {
                const auto& v = s.*member;
                using T = std::decay_t<decltype(v)>;
                // An integer list becomes an array of numbers, a list font an object of its seven
                // fields, and the slot array one object per slot.
                if constexpr (std::is_same_v<T, QList<qint32>>) {
                    QJsonArray a;
                    for (qint32 x : v)
                        a.append(x);
                    return a;
                } else if constexpr (std::is_same_v<T, TFon>) {
                    return listFontJson(v);
                } else if constexpr (std::is_same_v<T, std::array<FontSlot, kFontSlotCount>>) {
                    QJsonArray a;
                    for (const FontSlot& slot : v)
                        a.append(fontSlotJson(slot));
                    return a;
                } else if constexpr (std::is_same_v<T, quint8>) {
                    // quint8 is widened to int so that it is written as a plain JSON number.
                    return int(v);
                } else {
                    // Any other member type must convert to QJsonValue directly; a setting of a
                    // type that cannot fails to compile here.
                    return QJsonValue(v);
                }
            }
        },
        def.member);
}

QJsonArray catalogueJson(const QList<AListTip>& tips)
{
    QJsonArray types;
    for (const AListTip& tip : tips) {
        QJsonArray dishes;
        for (const AListBl& bl : tip.Bludi) {
            QJsonArray kart;
            // A dish whose Kart is null gets an empty array, the same as one whose list is empty.
            if (bl.Kart)
                for (const AListKart& k : *bl.Kart)
                    kart.append(QJsonObject{{QStringLiteral("Prod"), k.Prod}, {QStringLiteral("V_Menu"), k.V_Menu}});
            dishes.append(QJsonObject{{QStringLiteral("Blud_Isp"), bl.Blud_Isp},
                                      {QStringLiteral("Naim_Bl"), bl.Naim_Bl},
                                      {QStringLiteral("Foto"), bl.Foto},
                                      {QStringLiteral("Porciy"), bl.Porciy},
                                      {QStringLiteral("Naim_ED"), bl.Naim_ED},
                                      {QStringLiteral("Cena"), bl.Cena},
                                      {QStringLiteral("Otvets"), bl.Otvets},
                                      {QStringLiteral("Kart"), kart}});
        }
        types.append(QJsonObject{{QStringLiteral("Tip_Isp"), tip.Tip_Isp},
                                 {QStringLiteral("Naim_Tip"), tip.Naim_Tip},
                                 {QStringLiteral("N_Yarl"), tip.N_Yarl},
                                 {QStringLiteral("Bludi"), dishes}});
    }
    return types;
}

} // namespace

QJsonObject mainContentToJson(const MainContent& content)
{
    QJsonObject o;
    for (const SettingDef& def : settingsTable()) {
        // Reserved entries of the table are skipped and leave no key at all.
        if (def.reserved())
            continue;
        switch (def.kind) {
        case SettingKind::PlaceList:
            o.insert(def.name, stringsJson(content.MestoList));
            break;
        case SettingKind::NoteList:
            o.insert(def.name, stringsJson(content.PrimList));
            break;
        case SettingKind::Units: {
            QJsonArray units;
            for (const AListEdIzm& u : content.EdIzmList)
                units.append(QJsonObject{{QStringLiteral("ID_ED"), u.ID_ED}, {QStringLiteral("Naim_ED"), u.Naim_ED}});
            // Units and catalogue are written only when the catalogue was read, so an unread
            // catalogue leaves both keys out instead of writing empty arrays that would read as an
            // empty catalogue.
            if (content.catalogueRead)
                o.insert(def.name, units);
            break;
        }
        case SettingKind::Catalogue:
            if (content.catalogueRead)
                o.insert(def.name, catalogueJson(content.TipList));
            break;
        default:
            o.insert(def.name, settingJson(content.cfg, def));
            break;
        }
    }
    return o;
}

QJsonObject requisitionToJson(const AListMTy& mty, bool withLineDetails)
{
    QJsonArray lines;
    for (const AListBlz& line : mty.Bluda) {
        QJsonObject l{{QStringLiteral("Naim_Bl"), line.Naim_Bl},
                      {QStringLiteral("Porciy"), line.Porciy},
                      {QStringLiteral("Cena"), line.Cena},
                      {QStringLiteral("Kol"), line.Kol}};
        // The details (ID, Foto, Otvets and the composition list) are added only on request.
        // historyToJson asks without them, so the lines of a history dump hold only Naim_Bl,
        // Porciy, Cena and Kol.
        if (withLineDetails) {
            l.insert(QStringLiteral("ID"), line.ID);
            l.insert(QStringLiteral("Foto"), line.Foto);
            l.insert(QStringLiteral("Otvets"), line.Otvets);
            QJsonArray kart;
            if (line.Kart)
                for (const AListKart& k : *line.Kart)
                    kart.append(QJsonObject{{QStringLiteral("ID"), k.ID},
                                            {QStringLiteral("Prod"), k.Prod},
                                            {QStringLiteral("V_Menu"), k.V_Menu}});
            l.insert(QStringLiteral("Kart"), kart);
        }
        lines.append(l);
    }
    QJsonObject o{{QStringLiteral("ID"), mty.ID},           {QStringLiteral("DAT_SOZ"), mty.DAT_SOZ},
                  {QStringLiteral("DAT_MRP"), mty.DAT_MRP}, {QStringLiteral("ZAKAZCIK"), mty.ZAKAZCIK},
                  {QStringLiteral("MESTO"), mty.MESTO},     {QStringLiteral("KOL"), mty.KOL},
                  {QStringLiteral("SKIDKA"), mty.SKIDKA},   {QStringLiteral("STOIM"), mty.STOIM},
                  {QStringLiteral("OPLATA"), mty.OPLATA},   {QStringLiteral("PRIM"), mty.PRIM},
                  {QStringLiteral("Bluda"), lines}};
    // ID_MESTO also counts as a detail and is added after the fixed keys.
    if (withLineDetails)
        o.insert(QStringLiteral("ID_MESTO"), mty.ID_MESTO);
    return o;
}

QJsonObject historyToJson(const HistoryContent& history)
{
    QJsonArray list;
    // Each requisition goes out in the short form, in the order of the list.
    for (const AListMTy& mty : history.MtyList)
        list.append(requisitionToJson(mty, false));
    return {{QStringLiteral("MtyList"), list}, {QStringLiteral("NextMtyId"), history.NextMtyId}};
}

} // namespace pavrel
