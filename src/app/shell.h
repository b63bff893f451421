#pragma once
// What a page of the main window shares with the window: the data, the texts, the port and
// a few services of the window itself.

#include "common/environment.h"
#include "data/appdata.h"
#include "lang/language.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <functional>

namespace pavrel {

class Office;
class ReportTemplates;
class UiPort;

struct Shell
{
    AppData& data;
    Language& lang;
    UiPort& ui;
    const Clock& clock;
    const UserLocale& locale;
    std::function<void(const QString&)> setStatusText; // the first status panel
    std::function<void()> layoutStatusBar;
    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected). The program
    // calls exec(); tests replace it to fill in and accept or reject the dialog.
    std::function<int(QDialog&)> execDialog;
    // Start and finish of the office documents (set by the window once it exists).
    Office* office = nullptr;
    // The report templates in force (built in, or the user's files).
    ReportTemplates* reports = nullptr;
    // Brings the history into MtyList when it is still being read after start-up.
    std::function<void()> ensureHistory;
};

// The column header of a list view (tree or table).
QHeaderView* columnHeader(QAbstractItemView* view);

} // namespace pavrel
