/*
 * Lists the backups found in the program directory, one tree row per entry of m_backups, and
 * restores the chosen one through the callback given by the owner. Row i of the tree and
 * m_backups[i] stay paired because fill() rebuilds both together, and summary() and
 * restoreChosen() rely on that pairing. A damaged backup gets a row that cannot be selected. The
 * Restore button is enabled only while an enabled row is selected. A restore asks for confirmation
 * first, closes the dialog on success and refills the list otherwise. The spin box writes the
 * number of kept backups to the local settings on every change.
 */
#include "app/backupdialog.h"

#include "app/apptexts.h"
#include "common/format.h"
#include "common/messages.h"
#include "lang/uilines.h"
#include "settings/localsettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// The order must match the header labels set in the constructor; ColumnCount closes the list and
// serves as the column count and loop bound.
enum Column { ColumnWhen, ColumnFiles, ColumnTypes, ColumnDishes, ColumnRequisitions, ColumnCount };

} // namespace

BackupDialog::BackupDialog(Shell& shell, std::function<bool(const BackupInfo&)> restore, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_restore(std::move(restore))
{
    const Language& lang = shell.lang;
    setObjectName(QStringLiteral("BackupDialog"));
    setWindowTitle(lang.UiText(lines::RestoreBackup));
    setModal(true);
    resize(860, 420);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView_Backups"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels({lang.UiText(apptext::DateTime), lang.UiText(lines::BackupFiles),
                             lang.UiText(apptext::DishTypes), lang.UiText(apptext::Dishes),
                             lang.UiText(apptext::Requisitions)});
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the files column takes spare width; the date and count columns keep their fitted widths
    // because the last section does not stretch.
    m_list->header()->setSectionResizeMode(ColumnFiles, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &BackupDialog::chosenChanged);

    auto* keptLabel = new QLabel(lang.UiText(lines::BackupsKept), this);
    m_kept = new QSpinBox(this);
    m_kept->setObjectName(QStringLiteral("SpinEdit_BackupsKept"));
    m_kept->setRange(0, LocalSettings::kMaxBackupsKept);
    // The value is set before valueChanged is connected, so opening the dialog does not write the
    // settings back.
    m_kept->setValue(readLocalSettings(shell.data.ProgramDir).BackupsKept);
    keptLabel->setBuddy(m_kept);
    connect(m_kept, &QSpinBox::valueChanged, this, &BackupDialog::keptChanged);

    m_restoreButton = new QPushButton(lang.UiText(lines::RestoreButton), this);
    m_restoreButton->setObjectName(QStringLiteral("Button_Restore"));
    // Enabled later by chosenChanged(), which fill() calls.
    m_restoreButton->setEnabled(false);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupDialog::restoreChosen);
    auto* close = new QPushButton(lang.UiText(lines::Close), this);
    close->setObjectName(QStringLiteral("Button_Close"));
    // Enter closes the dialog rather than starting a restore.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(keptLabel);
    row->addWidget(m_kept);
    row->addStretch(1);
    row->addWidget(m_restoreButton);
    row->addWidget(close);
    layout->addLayout(row);

    // Called last because it ends in chosenChanged(), which needs m_restoreButton.
    fill();
}

void BackupDialog::fill()
{
    const Language& lang = m_shell.lang;
    // The old list is replaced and the tree cleared in the same step, keeping rows and entries at
    // equal indexes.
    m_backups = listBackups(m_shell.data.ProgramDir);
    m_list->clear();
    const QString kilobytes = lang.UiText(lines::Kilobytes);
    for (const BackupInfo& info : std::as_const(m_backups)) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(ColumnWhen, FormatDateDMY(info.when.date()) + QLatin1Char(' ') +
                                      info.when.time().toString(m_shell.locale.timeFormat));
        item->setText(ColumnFiles, backupFilesText(info, m_shell.locale.decimalSeparator, kilobytes));
        // A damaged copy shows only its date, files and a damaged mark; its count columns stay
        // empty.
        if (info.damaged) {
            // Shown so the user knows it is there, but it cannot be chosen.
            item->setText(ColumnTypes, lang.UiText(lines::BackupDamaged));
            item->setFlags(Qt::NoItemFlags);
            continue;
        }
        item->setText(ColumnTypes, QString::number(info.types));
        item->setText(ColumnDishes, QString::number(info.dishes));
        item->setText(ColumnRequisitions, QString::number(info.requisitions));
        // The three count columns are right-aligned so the digits line up.
        for (int c = ColumnTypes; c < ColumnCount; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Widths are fitted after every row exists; the files column is skipped because it stretches.
    for (int c = 0; c < ColumnCount; ++c)
        if (c != ColumnFiles)
            m_list->resizeColumnToContents(c);
    // Clearing the tree dropped any selection, so the button state is checked again.
    chosenChanged();
}

void BackupDialog::chosenChanged()
{
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    // Damaged rows have no flags, so a selected damaged row still leaves Restore disabled.
    m_restoreButton->setEnabled(!chosen.isEmpty() && chosen.first()->flags().testFlag(Qt::ItemIsEnabled));
}

QString BackupDialog::summary(int row) const
{
    const Language& lang = m_shell.lang;
    // at() needs row inside m_backups; the only caller checks the range first.
    const BackupInfo& info = m_backups.at(row);
    // The date reuses the text already in the tree row instead of formatting it again.
    return m_list->topLevelItem(row)->text(ColumnWhen) + QLatin1Char('\n') + lang.UiText(lines::BackupFiles) +
           QStringLiteral(": ") +
           backupFilesText(info, m_shell.locale.decimalSeparator, lang.UiText(lines::Kilobytes)) + QLatin1Char('\n') +
           lang.UiText(apptext::DishTypes) + QStringLiteral(": ") + QString::number(info.types) + QStringLiteral("; ") +
           lang.UiText(apptext::Dishes) + QStringLiteral(": ") + QString::number(info.dishes) + QStringLiteral("; ") +
           lang.UiText(apptext::Requisitions) + QStringLiteral(": ") + QString::number(info.requisitions);
}

void BackupDialog::restoreChosen()
{
    QTreeWidgetItem* chosen = m_list->currentItem();
    // A missing or non-top-level item gives -1, which the check below rejects along with
    // out-of-range rows and damaged copies.
    const int row = chosen ? m_list->indexOfTopLevelItem(chosen) : -1;
    if (row < 0 || row >= m_backups.size() || m_backups.at(row).damaged)
        return;
    // A copy, so the value handed to m_restore does not point into m_backups.
    const BackupInfo info = m_backups.at(row);
    const QString question =
        summary(row) + QLatin1Char('\n') + QLatin1Char('\n') + m_shell.lang.UiText(lines::RestoreQuestion);
    if (!AskYesNo(m_shell.ui, m_shell.lang, question, true))
        return;
    if (m_restore(info)) {
        accept();
        return;
    }
    fill(); // the backup of the current files is there now, or a backup was found damaged
}

void BackupDialog::keptChanged(int value)
{
    // The whole settings record is read again so that only BackupsKept changes and the other
    // fields are written back as stored.
    LocalSettings settings = readLocalSettings(m_shell.data.ProgramDir);
    settings.BackupsKept = value;
    // On a failed write the spin box still shows the new value; only a notice naming the settings
    // file is shown.
    if (!writeLocalSettings(m_shell.data.ProgramDir, settings))
        ShowNotice(m_shell.ui, m_shell.lang,
                   m_shell.lang.UiText(apptext::CannotWriteFile) + QLatin1Char(' ') + kLocalSettingsFile, true);
}

} // namespace pavrel
