#pragma once
// The history page of the ribbon.

#include "app/shell.h"

#include <QWidget>

class QToolButton;

namespace pavrel {

class CheckListBox;
class LimitedSplitter;
class LinkBar;

// "Меню-Требования": the history.
class HistoryPage : public QWidget
{
    Q_OBJECT
public:
    HistoryPage(Shell& shell, QWidget* parent = nullptr);
    void refresh();

private:
    Shell& m_shell;
};

} // namespace pavrel
