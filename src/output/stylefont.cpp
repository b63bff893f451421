/*
 * Copies a font and sets or clears its bold, italic, underline and strike-out flags from the style
 * bits.
 */
#include "output/stylefont.h"

#include "settings/fonts.h"

namespace pavrel {

QFont fontWithStyleBits(QFont font, int styleBits)
{
    font.setBold(styleBits & StyleBold);
    font.setItalic(styleBits & StyleItalic);
    font.setUnderline(styleBits & StyleUnderline);
    font.setStrikeOut(styleBits & StyleStrikeOut);
    return font;
}

} // namespace pavrel
