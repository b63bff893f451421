#pragma once
// The catalogue page of the ribbon.

#include "app/shell.h"

#include <QWidget>

class QToolButton;

namespace pavrel {

class CheckListBox;
class LimitedSplitter;
class LinkBar;

// "Блюда": dish types, dishes, composition and photo.
class CataloguePage : public QWidget
{
    Q_OBJECT
public:
    CataloguePage(Shell& shell, QWidget* parent = nullptr);
    LimitedSplitter* splitter() const { return m_split; }
    CheckListBox* typeList() const { return m_types; }
    QWidget* kartList() const;
    QWidget* fotoPanel() const { return m_fotoPanel; }
    // Fills the lists from the catalogue.
    void refresh();

private:
    Shell& m_shell;
    LimitedSplitter* m_split = nullptr;
    CheckListBox* m_types = nullptr;
    CheckListBox* m_kart = nullptr;
    QWidget* m_fotoPanel = nullptr;
};

} // namespace pavrel
