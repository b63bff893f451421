#pragma once
// What the office layer needs from the program's window: the status bar's progress, the
// printers and the built-in preview. The program implements it with widgets; tests record.

#include "output/officedocument.h"

#include <QString>
#include <memory>

namespace pavrel {

struct PrintJob
{
    QString printer; // a printer's system name; empty = the default printer
    int copies = 1;
    int fromPage = 1; // 1-based, inclusive
    int toPage = 0;   // 0 = to the last page
};

enum class PrintResult { Printed, NoPrinter, Failed };

class OutputPort
{
public:
    virtual ~OutputPort() = default;

    // The first status panel (StatusPanel1).
    virtual void setStatusText(const QString& text) { Q_UNUSED(text); }
    // The gauge at 0 in the place and width of StatusPanel3, which is hidden meanwhile.
    virtual void progressStart() {}
    virtual void progressValue(int percent) { Q_UNUSED(percent); }
    // The gauge hidden, StatusPanel3 shown again.
    virtual void progressEnd() {}
    // The date-and-time panel refreshed.
    virtual void refreshStatusLine() {}

    // Prints the pages of the job; NoPrinter when the system has none at all.
    virtual PrintResult print(const OfficeDocument& document, const PrintJob& job, QString* error)
    {
        Q_UNUSED(document);
        Q_UNUSED(job);
        Q_UNUSED(error);
        return PrintResult::NoPrinter;
    }
    // The built-in preview window with the document; it keeps the document alive.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the window overriding it keeps it
    virtual void showPreview(std::shared_ptr<const OfficeDocument> document, const QString& title)
    {
        Q_UNUSED(document);
        Q_UNUSED(title);
    }
};

} // namespace pavrel
