#pragma once
// The records of the catalogue and of the requisitions.
//
// Records are plain values held in QLists. The one shared item is a dish's composition list:
// a requisition line made from a dish refers to the dish's own list (KartList), so it outlives
// whichever of the two lets go last. A null KartList on a line means "no composition list".

#include "settings/fonts.h"

#include <QList>
#include <QString>
#include <memory>

namespace pavrel {

// One composition line of a dish.
struct AListKart
{
    qint32 ID = 0;
    QString Prod;
    bool V_Menu = false;
    bool Izm = false; // set when the tick changes; not stored
};

using KartList = QList<AListKart>;
using SharedKart = std::shared_ptr<KartList>;

inline SharedKart newKart(KartList lines = {})
{
    return std::make_shared<KartList>(std::move(lines));
}
// Memory one composition list takes before it has lines (the shared block and the heap's share);
// readers charge it against their budget for every dish and line they make.
inline constexpr qsizetype kKartListMemory = qsizetype(sizeof(KartList)) + 48;

// A dish of the catalogue.
struct AListBl
{
    qint32 ID = 0;
    bool Blud_Isp = true;
    QString Naim_Bl;
    qint32 ID_ED = 0;
    QString Naim_ED;
    QString Foto;
    double Porciy = 100.0;
    double Cena = 0.0;
    quint8 Otvets = 0; // 0 kitchen, 1 bartender, 2 waiter
    double BELKI = 0.0;
    double ZHIRI = 0.0;
    double UGLEV = 0.0;
    double KALOR = 0.0;
    SharedKart Kart = newKart(); // never null for a dish
    bool Izm = false;
};

// A dish type.
struct AListTip
{
    bool Tip_Isp = false;
    QString Naim_Tip;
    quint8 N_Yarl = 0;
    QList<AListBl> Bludi;
    bool Izm = false;
};

// A remembered unit of measure.
struct AListEdIzm
{
    qint32 ID_ED = 0;
    QString Naim_ED;
};

// A product; nothing in this program creates one.
struct AListProd
{
    qint32 ID = 0;
    qint32 idBD = 0;
    qint32 ZAGOT = 0;
    QString NAZVA;
    QString NAZVAM;
    qint32 ID_ED = 0;
    QString Naim_ED;
    double KolIzr = 0.0;
    qint32 TORGNADB = 0;
    double FASF = 0.0;
    double CENA = 0.0;
    double KOL = 0.0;
    double MINKOL = 0.0;
    double MAXKOL = 0.0;
    bool ZamenID = false;
    qint32 ZAMEN = 0;
    bool Izm = false;
};

// One dish line of a requisition; identified by name and price.
struct AListBlz
{
    qint32 ID = 0;
    QString Naim_Bl;
    QString Foto;
    double Porciy = 0.0;
    double Cena = 0.0;
    qint32 Kol = 0;
    quint8 Otvets = 0;
    SharedKart Kart; // shared with the dish it was made from; null for history lines
};

// A menu-requisition (an event order).
struct AListMTy
{
    qint32 ID = 0;
    double DAT_SOZ = 0.0;
    double DAT_MRP = 0.0;
    QString ZAKAZCIK;
    qint32 ID_MESTO = 0;
    QString MESTO;
    qint32 KOL = 1;
    quint8 SKIDKA = 0;
    double STOIM = 0.0;
    double OPLATA = 0.0;
    QString PRIM;
    QList<AListBlz> Bluda;
    bool Izm = false;
};

// A remembered string (places, notes).
struct AListss
{
    QString s;
};

// An establishment of the database panel.
struct ZavedEntry
{
    qint32 ID = 0;
    QString Name;
};

// The dish's fields on a requisition line: ID, name, photo, portion, price, section, and its
// composition shared, not copied. The quantity is the caller's.
void takeDishFields(AListBlz& line, const AListBl& dish);
// A new line made from a dish.
AListBlz lineFromDish(const AListBl& dish, qint32 kol);
// The first dish, types in list order and dishes in display order, that `match` accepts.
template <class Match>
const AListBl* findDish(const QList<AListTip>& tips, Match match)
{
    for (const AListTip& tip : tips)
        for (const AListBl& bl : tip.Bludi)
            if (match(bl))
                return &bl;
    return nullptr;
}

// Line copy used when a requisition moves between the history and the builder:
// ID, name, portion, price and quantity are copied and the composition is shared;
// the photo stays empty and the section 0.
AListBlz copyLineForTransfer(const AListBlz& line);
// Copies the scalar fields and texts and builds a new line list with copyLineForTransfer.
AListMTy copyRequisition(const AListMTy& mty);

} // namespace pavrel
