#pragma once
// The output page of the ribbon.

#include "app/shell.h"

#include <QWidget>

class QToolButton;

namespace pavrel {

class CheckListBox;
class LimitedSplitter;
class LinkBar;

// "Печать": output switches, order fields and document links.
class PrintPage : public QWidget
{
    Q_OBJECT
public:
    PrintPage(Shell& shell, QWidget* parent = nullptr);
    LinkBar* menuLinks() const { return m_links; }
    // Shows ShowOnScreen on the two speed buttons.
    void showOutputChoice();
    void refresh();

private:
    Shell& m_shell;
    LinkBar* m_links = nullptr;
    QToolButton* m_printN = nullptr;
    QToolButton* m_printY = nullptr;
};

} // namespace pavrel
