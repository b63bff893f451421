/*
 * Keeps a colour value and shows it as a 16 x 16 swatch icon, rebuilt on each setValue; a new
 * button starts at 0.
 */
#include "app/colourbutton.h"

#include "app/listhelpers.h"

#include <QIcon>
#include <QPixmap>

namespace pavrel {

ColourButton::ColourButton(const QString& name, QWidget* parent) : QPushButton(parent)
{
    setObjectName(name);
    setValue(0);
}

void ColourButton::setValue(qint32 colour)
{
    m_value = colour;
    QPixmap swatch(16, 16);
    swatch.fill(colorFromBgr(colour));
    setIcon(QIcon(swatch));
}

} // namespace pavrel
