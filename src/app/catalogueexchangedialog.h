#pragma once
// The preview of a catalogue import: what will be added, changed and left alone, per type, and
// the rows that are skipped. Nothing changes until the user applies it.

#include "app/shell.h"
#include "catalogue/catalogueexchange.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace pavrel {

class CatalogueImportDialog : public QDialog
{
    Q_OBJECT
public:
    CatalogueImportDialog(Shell& shell, const ExchangePlan& plan, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QListWidget* badRows() const { return m_bad; }

private:
    QTreeWidget* m_tree = nullptr;
    QListWidget* m_bad = nullptr;
};

} // namespace pavrel
