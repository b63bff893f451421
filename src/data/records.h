#pragma once
// The records of the catalogue and of the requisitions.
//
// Records are plain values held in QLists. The one shared item is a dish's composition list:
// a requisition line made from a dish refers to the dish's own list (KartList), so it outlives
// whichever of the two lets go last. A null KartList on a line means "no composition list".
//
// Field comments say what is stored where: Posl.kdt (main data file), mt.kdt (the current
// requisition), mtistr.kdt (the history). "cut N": the text is cut to N characters when it is
// stored, in memory as well. Dates are day counts since 1899-12-30 with the time as fraction.
// Money is in the establishment's currency, with no unit stored. docs/GLOSSARY.md explains the
// transliterated names.

#include "settings/fonts.h"

#include <QList>
#include <QString>
#include <memory>

namespace pavrel {

// One composition line of a dish.
struct AListKart
{
    qint32 ID = 0;       // line identifier, 0 for new lines; stored in mt.kdt only, read by nothing
    QString Prod;        // the product as free text (name, and a quantity if typed); cut 149
    bool V_Menu = false; // ticked: printed in the dish's composition text of the menu
    bool Izm = false;    // set when the tick changes; not stored, read by nothing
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
// Stored in Posl.kdt in this order: Blud_Isp, Naim_Bl, Foto, Porciy, Naim_ED, Cena, Otvets, Kart.
struct AListBl
{
    qint32 ID = 0;               // 0 for every dish; not stored
    bool Blud_Isp = true;        // ticked: printed in the menus; a new dish starts ticked
    QString Naim_Bl;             // dish name, unique within its type; cut 149
    qint32 ID_ED = 0;            // AListEdIzm::ID_ED of the unit named Naim_ED; not stored, 0 after loading
    QString Naim_ED;             // unit of measure of the portion as text ("г", "мл"); cut 29
    QString Foto;                // photo file name in the foto folder, empty for none; cut 299
    double Porciy = 100.0;       // portion (yield) in Naim_ED units, >= 0
    double Cena = 0.0;           // price of one portion, >= 0
    quint8 Otvets = 0;           // responsible section: 0 kitchen, 1 bartender, 2 waiter (others read as 0)
    double BELKI = 0.0;          // proteins; always 0, not stored
    double ZHIRI = 0.0;          // fats; always 0, not stored
    double UGLEV = 0.0;          // carbohydrates; always 0, not stored
    double KALOR = 0.0;          // calories; always 0, not stored
    SharedKart Kart = newKart(); // composition in display order; never null for a dish
    bool Izm = false;            // set when created or edited; not stored, read by nothing
};

// A dish type.
// Stored in Posl.kdt: Tip_Isp, Naim_Tip, N_Yarl, Bludi.
struct AListTip
{
    bool Tip_Isp = false; // ticked: printed in the menus
    QString Naim_Tip;     // type name; cut 149
    quint8 N_Yarl = 0;    // icon index of the type dialog's icon list (the first-start type has 26)
    QList<AListBl> Bludi; // the type's dishes in display order
    bool Izm = false;     // set when created or edited; not stored, read by nothing
};

// A remembered unit of measure (EdIzmList in Posl.kdt, first-use order).
struct AListEdIzm
{
    qint32 ID_ED = 0; // 0 for every unit made here
    QString Naim_ED;  // unit name without apostrophes or outer blanks; cut 29
};

// A product (stock item) as the product-list report reads it. Nothing in this program creates
// one and no file stores it: ProdList stays empty.
struct AListProd
{
    qint32 ID = 0;        // product identifier
    qint32 idBD = 0;      // identifier in the establishment's database
    qint32 ZAGOT = 0;     // semi-finished product marker
    QString NAZVA;        // name
    QString NAZVAM;       // name as printed in the menu
    qint32 ID_ED = 0;     // unit identifier
    QString Naim_ED;      // unit as text
    double KolIzr = 0.0;  // quantity used
    qint32 TORGNADB = 0;  // trade margin in percent
    double FASF = 0.0;    // packing size
    double CENA = 0.0;    // price of one packing
    double KOL = 0.0;     // quantity in stock
    double MINKOL = 0.0;  // minimum quantity
    double MAXKOL = 0.0;  // maximum quantity
    bool ZamenID = false; // has a substitute
    qint32 ZAMEN = 0;     // ID of the substitute product
    bool Izm = false;     // changed flag
};

// One dish line of a requisition; identified by name and price (adding the same dish at the
// same price raises Kol). mt.kdt stores every field below; mtistr.kdt only Naim_Bl, Porciy, Cena
// and Kol.
struct AListBlz
{
    qint32 ID = 0;       // ID of the dish it was made from (0 here); in server mode the catalogue match
    QString Naim_Bl;     // dish name, copied from the dish; cut 149
    QString Foto;        // photo file name, copied from the dish; cut 299
    double Porciy = 0.0; // portion, copied from the dish
    double Cena = 0.0;   // price of one portion, copied from the dish
    qint32 Kol = 0;      // portions ordered
    quint8 Otvets = 0;   // responsible section, as AListBl::Otvets
    SharedKart Kart;     // shared with the dish it was made from; own list when read from mt.kdt;
                         // null for history lines
};

// A menu-requisition (an event order): CurMty in mt.kdt, the entries of MtyList in mtistr.kdt.
// Both store the fields from ID to PRIM in this order, then Bluda.
struct AListMTy
{
    qint32 ID = 0;         // requisition number from NextMtyId when first stored in the history; 0 before
    double DAT_SOZ = 0.0;  // date-time the requisition was started
    double DAT_MRP = 0.0;  // date-time of the event; 0 (no event date yet) for a new one
    QString ZAKAZCIK;      // customer; never empty in the history; cut 199
    qint32 ID_MESTO = 0;   // place identifier, always 0; stored in mt.kdt only
    QString MESTO;         // place of the event; cut 199
    qint32 KOL = 1;        // number of guests, 1-999 as the order dialog takes it
    quint8 SKIDKA = 0;     // discount in percent, 0-100
    double STOIM = 0.0;    // total after the discount, recomputed from the lines
    double OPLATA = 0.0;   // payment received (prepayment)
    QString PRIM;          // note; cut 199
    QList<AListBlz> Bluda; // the dish lines; for CurMty the builder's CurLines
    bool Izm = false;      // changed since last stored in the history; only CurMty's is read; not stored
};

// A remembered string: MestoList (places, cut 149) and PrimList (notes, cut 299) in Posl.kdt;
// never empty.
struct AListss
{
    QString s;
};

// An establishment of the database panel (ZavedList; not stored, the settings keep ZavedId).
struct ZavedEntry
{
    qint32 ID = 0; // matched against the setting ZavedId
    QString Name;  // shown in Edit_ZAVED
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
