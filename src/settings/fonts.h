#pragma once

#include <QString>
#include <cstdint>

namespace pavrel {

// A saved list font.
struct TFon
{
    quint8 Ch = 0; // character set
    qint32 Co = 0; // colour 0x00BBGGRR
    qint32 He = 0; // platform font height
    QString Na;    // face name
    quint8 Pi = 0; // pitch: 0 default, 1 variable, 2 fixed
    qint32 Si = 0; // size in points
    quint8 St = 0; // style bits: 0 bold, 1 italic, 2 underline, 3 strike-out

    bool operator==(const TFon&) const = default;
};

enum StyleBit : quint8 { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// One of the thirteen document fonts.
struct FontSlot
{
    qint32 SlotAlign = 0; // 0 left, 1 centre, 2 right
    QString Name = QStringLiteral("Times New Roman");
    qint32 Size = 10;
    qint32 Color = 0;
    quint8 StyleBits = 0;

    bool operator==(const FontSlot&) const = default;
};

constexpr int kFontSlotCount = 13;

} // namespace pavrel
