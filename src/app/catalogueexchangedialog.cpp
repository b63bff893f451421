/*
 * Builds the preview of a catalogue import from an ExchangePlan and runs the catalogue page's
 * export and import commands. The dialog shows a summary line, then a tree of types, their dishes
 * and each changed field shown as before and after, then the units the import adds and the rows it
 * skips. Apply is enabled only when the plan changes something. Export chooses CSV or workbook
 * output from the file suffix. Import builds a plan, shows this dialog, and applies the plan only
 * if the user accepts and there are changes. It then rebuilds the page's lists.
 */
#include "app/catalogueexchangedialog.h"

#include "app/apptexts.h"
#include "app/cataloguepage.h"
#include "catalogue/catalogueexchange.h"
#include "common/messages.h"
#include "output/documents/catalogueworkbook.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pavrel {

namespace {

// Any kind other than Added or Changed, even a value outside the enum, gets the "same" text.
QString statusText(const TextSource& texts, ExchangeDish::Kind kind)
{
    switch (kind) {
    case ExchangeDish::Added:
        return texts.UiText(exchangelines::Added);
    case ExchangeDish::Changed:
        return texts.UiText(exchangelines::Changed);
    case ExchangeDish::Same:
        break;
    }
    return texts.UiText(exchangelines::Same);
}

// One line of a cell, so that a name with a line break stays one row of the tree.
QString oneLine(QString text)
{
    // CRLF is replaced first, so it turns into one space rather than two: "Суп\r\nдня" becomes
    // "Суп дня".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

CatalogueImportDialog::CatalogueImportDialog(Shell& shell, const ExchangePlan& plan, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CatalogueImport"));
    const Language& lang = shell.lang;
    setWindowTitle(lang.UiText(exchangelines::ImportTitle));
    PlayBeep(shell.ui, shell.data.cfg.SoundsOn);

    auto* summary = new QLabel(exchangeSummaryText(plan, lang), this);
    summary->setObjectName(QStringLiteral("Label_Summary"));
    summary->setWordWrap(true);

    const QStringList titles = exchangeTitles(lang);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView_Import"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({lang.UiText(exchangelines::NameColumn), lang.UiText(exchangelines::ChangeColumn)});
    m_tree->setUniformRowHeights(true);
    m_tree->setAlternatingRowColors(true);
    const QString arrow = QStringLiteral(" \u2192 ");
    for (const ExchangeType& type : plan.types) {
        // A type the import leaves as it is stays folded, so the changes are what the eye meets.
        const bool same = std::all_of(type.dishes.begin(), type.dishes.end(),
                                      [](const ExchangeDish& d) { return d.kind == ExchangeDish::Same; });
        // A new type (no index in the catalogue) is marked new even if all its dishes are the
        // same. An existing type with changes gets no note.
        const QString note = type.typeIndex < 0 ? lang.UiText(exchangelines::NewType)
                             : same             ? lang.UiText(exchangelines::Same)
                                                : QString();
        auto* top = new QTreeWidgetItem(m_tree, {oneLine(type.name), note});
        // Type rows are bold in both columns so they stand apart from their dishes.
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        top->setFont(1, bold);
        for (const ExchangeDish& dish : type.dishes) {
            auto* item = new QTreeWidgetItem(top, {oneLine(dish.values.name), statusText(lang, dish.kind)});
            // The source row of the dish is kept on the item under Qt::UserRole of column 0.
            item->setData(0, Qt::UserRole, dish.row);
            for (const ExchangeChange& change : dish.changes) {
                // value() yields an empty title for a column number outside exchangeTitles.
                auto* line = new QTreeWidgetItem(
                    item, {titles.value(change.column), oneLine(change.before) + arrow + oneLine(change.after)});
                // A long composition does not fit the column: the whole of it on hover.
                line->setToolTip(1, change.before + QStringLiteral("\n\u2193\n") + change.after);
            }
            // Dishes open at once, so their change lines show whenever their type is unfolded.
            item->setExpanded(true);
        }
        top->setExpanded(!same);
    }
    // The name column starts at 300 pixels and the change column takes the rest of the width.
    m_tree->header()->setStretchLastSection(true);
    m_tree->header()->resizeSection(0, 300);

    // The label is always built and is hidden when the plan brings no new units.
    auto* units = new QLabel(
        lang.UiText(exchangelines::NewUnits) + QStringLiteral(" ") + plan.newUnits.join(QStringLiteral(", ")), this);
    units->setObjectName(QStringLiteral("Label_NewUnits"));
    units->setWordWrap(true);
    units->setVisible(!plan.newUnits.isEmpty());

    m_bad = new QListWidget(this);
    m_bad->setObjectName(QStringLiteral("ListBox_BadRows"));
    for (const ExchangeBadRow& bad : plan.badRows)
        m_bad->addItem(oneLine(exchangeBadRowText(bad, lang)));
    m_bad->setVisible(!plan.badRows.isEmpty());
    // The list of skipped rows is capped at 90 pixels so the tree keeps most of the height.
    m_bad->setMaximumHeight(90);

    auto* ok = new QPushButton(lang.UiText(apptext::Apply), this);
    ok->setObjectName(QStringLiteral("Button_OK"));
    // With nothing to apply, OK stays disabled.
    ok->setEnabled(plan.hasChanges());
    auto* cancel = new QPushButton(lang.UiText(apptext::Cancel), this);
    cancel->setObjectName(QStringLiteral("Button_Cansel"));
    // Enter applies, as in every dialog here, unless there is nothing to apply.
    ok->setDefault(plan.hasChanges());
    cancel->setDefault(!plan.hasChanges());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_tree, 1);
    layout->addWidget(units);
    layout->addWidget(m_bad);
    layout->addLayout(buttons);
    resize(760, 600);
}

// ---- the catalogue page's commands ------------------------------------------------------------

void CataloguePage::exportCatalogue()
{
    // The file dialog opens in the program directory; no result or an empty path means the user
    // cancelled.
    const std::optional<QString> chosen = m_shell.ui.chooseSaveFile(
        m_shell.lang.UiText(exchangelines::ExportCommand), exchangeExportFilter(), m_shell.data.ProgramDir, QString());
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // Suffix "csv" or "txt" selects CSV; any other suffix but "xlsx" gets ".xlsx" appended, so
    // "menu" becomes "menu.xlsx" and "menu.ods" becomes "menu.ods.xlsx".
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool csv = suffix == QLatin1String("csv") || suffix == QLatin1String("txt");
    if (!csv && suffix != QLatin1String("xlsx"))
        path += QStringLiteral(".xlsx");
    // Both writers return an error text; an empty text means the file was written.
    const QString error = csv ? writeCatalogueCsv(path, m_shell.data, m_shell.lang, m_shell.locale)
                              : saveCatalogueWorkbook(path, m_shell.data, m_shell.lang);
    if (!error.isEmpty()) {
        ShowNotice(m_shell.ui, m_shell.lang,
                   m_shell.lang.UiText(apptext::CannotWriteFile) + QStringLiteral(" ") + QDir::toNativeSeparators(path),
                   true);
        return;
    }
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
    if (m_shell.setStatusText) // "Сохранено"
        m_shell.setStatusText(m_shell.lang.UiText(apptext::Saved) + QStringLiteral(": ") + QFileInfo(path).fileName());
}

void CataloguePage::importCatalogue()
{
    // The enabled state of the action is checked because it is off in server mode and this method
    // can also be called directly.
    QAction* command = action(QStringLiteral("Import_Katalog"));
    if (!command || !command->isEnabled())
        return;
    const std::optional<ExchangePlan> plan = chooseCatalogueImport(env(), m_shell.locale);
    if (!plan)
        return;
    CatalogueImportDialog dialog(m_shell, *plan, this);
    // Nothing is applied when the dialog is cancelled or the plan holds no changes.
    if (m_shell.execDialog(dialog) != QDialog::Accepted || !plan->hasChanges())
        return;
    // The type row is taken before the data change; with no type chosen (-1) the list returns to
    // row 0.
    const int type = typeRow();
    applyCatalogueImport(m_shell.data, *plan);
    RefreshTypeList(std::max(type, 0));
    RefreshDishList(true);
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

} // namespace pavrel
