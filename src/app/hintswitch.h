#pragma once
// The switch that holds the main window's tool tips back while hints are off.

#include <QObject>

class QWidget;

namespace pavrel {

// Tool tips of the main window's labels, boxes, fields and buttons shown only while hints are on.
class HintSwitch : public QObject
{
    Q_OBJECT
public:
    explicit HintSwitch(QWidget* root);
    void setHintsOn(bool on) { m_on = on; }
    bool hintsOn() const { return m_on; }
    // Whether a tool tip of this object is held back now.
    bool suppresses(QObject* object) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_root;
    bool m_on = true;
};

} // namespace pavrel
