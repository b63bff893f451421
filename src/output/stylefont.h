#pragma once
// A font with the style bits of the stored settings and the report templates.

#include <QFont>

namespace pavrel {

// `font` made bold, italic, underlined and struck out as the StyleBit bits say (each bit off
// clears its attribute); family and size stay as they are.
QFont fontWithStyleBits(QFont font, int styleBits);

} // namespace pavrel
