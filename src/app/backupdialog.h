#pragma once
// "Восстановить из резервной копии": the backups of the data files with what each holds, the
// number of saves kept, and the restore of the backup chosen.

#include "app/shell.h"
#include "data/backups.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace pavrel {

class BackupDialog : public QDialog
{
    Q_OBJECT
public:
    // restore puts the chosen backup in place of the data files and reloads everything; it
    // answers whether it did. The dialog closes after a restore.
    BackupDialog(Shell& shell, std::function<bool(const BackupInfo&)> restore, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    const QList<BackupInfo>& backups() const { return m_backups; }

private:
    void fill();
    void chosenChanged();
    void restoreChosen();
    void keptChanged(int value);
    QString summary(int row) const;

    Shell& m_shell;
    std::function<bool(const BackupInfo&)> m_restore;
    QList<BackupInfo> m_backups; // newest first, as listed
    QTreeWidget* m_list = nullptr;
    QSpinBox* m_kept = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

} // namespace pavrel
