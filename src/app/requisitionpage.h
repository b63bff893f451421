#pragma once
// The requisition builder page of the ribbon.

#include "app/shell.h"

#include <QWidget>

class QToolButton;

namespace pavrel {

class CheckListBox;
class LimitedSplitter;
class LinkBar;

// "Меню-Требование": the requisition builder.
class RequisitionPage : public QWidget
{
    Q_OBJECT
public:
    RequisitionPage(Shell& shell, QWidget* parent = nullptr);
    LimitedSplitter* typeSplitter() const { return m_split1; }
    LimitedSplitter* panelSplitter() const { return m_split2; }
    CheckListBox* typeList() const { return m_types; }
    void refresh();

private:
    Shell& m_shell;
    LimitedSplitter* m_split1 = nullptr;
    LimitedSplitter* m_split2 = nullptr;
    CheckListBox* m_types = nullptr;
};

} // namespace pavrel
