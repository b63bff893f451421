/*
 * Builds the main window's small widgets: a splitter whose handles signal a left-button release, a
 * captioned list panel and a column of flat link buttons. LimitedSplitter gets that signal from
 * every handle because createHandle makes each one a ReleaseHandle pointing back at it; the other
 * two only assemble child widgets named after the name they are given.
 */
#include "app/widgets.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace pavrel {

namespace {

class ReleaseHandle : public QSplitterHandle
{
public:
    ReleaseHandle(Qt::Orientation o, LimitedSplitter* parent) : QSplitterHandle(o, parent), m_owner(parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The base handler runs first, so the handle has finished its own release handling before
        // listeners of handleReleased react.
        QSplitterHandle::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton)
            emit m_owner->handleReleased();
    }

private:
    LimitedSplitter* m_owner;
};

} // namespace

QSplitterHandle* LimitedSplitter::createHandle()
{
    return new ReleaseHandle(orientation(), this);
}

void LimitedSplitter::setHandlesEnabled(bool on)
{
    // Starts at 1 because QSplitter never shows the handle before its first widget.
    for (int i = 1; i < count(); ++i)
        handle(i)->setEnabled(on);
}

bool LimitedSplitter::handlesEnabled() const
{
    // With fewer than two widgets no handle is shown and the answer is true; otherwise handle 1
    // stands for all.
    return count() < 2 || handle(1)->isEnabled();
}

CheckListBox::CheckListBox(const QString& name, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_list(new QListWidget(this))
{
    setObjectName(name + QStringLiteral("_Panel"));
    m_list->setObjectName(name);
    m_caption->setObjectName(name + QStringLiteral("_Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_list->setProperty("pavrelCaption", QVariant::fromValue<QObject*>(m_caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_list, 1);
}

LinkBar::LinkBar(const QString& name, int itemCount, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < itemCount; ++i) {
        auto* b = new QToolButton(this);
        // With name "Links" and three items the buttons are Links_Item0, Links_Item1 and
        // Links_Item2.
        b->setObjectName(QStringLiteral("%1_Item%2").arg(name).arg(i));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, i] { emit itemClicked(i); });
        layout->addWidget(b);
        m_items.append(b);
    }
    layout->addStretch(1);
}

QToolButton* LinkBar::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

} // namespace pavrel
