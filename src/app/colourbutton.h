#pragma once
// A button that shows and holds a colour.

#include <QPushButton>

namespace pavrel {

// A button that shows and holds a colour (0x00BBGGRR).
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    ColourButton(const QString& name, QWidget* parent);
    qint32 value() const { return m_value; }
    void setValue(qint32 colour);

private:
    qint32 m_value = 0;
};

} // namespace pavrel
