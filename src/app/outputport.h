#pragma once
// The office layer's port served by the main window: status bar progress, printers, preview.

#include "app/shell.h"
#include "output/office/outputport.h"

#include <QPointer>
#include <functional>

class QLabel;
class QPrinter;
class QProgressBar;
class QStatusBar;

namespace pavrel {

class Office;

struct StatusWidgets
{
    QStatusBar* bar = nullptr;
    QLabel* panel1 = nullptr;
    QProgressBar* gauge = nullptr;
    QLabel* panel3 = nullptr;
    std::function<void()> refreshStatusLine;
};

class QtOutputPort : public OutputPort
{
public:
    QtOutputPort(Shell& shell, StatusWidgets status, QWidget* window);

    void setOffice(Office* office) { m_office = office; }

    void setStatusText(const QString& text) override;
    void progressStart() override;
    void progressValue(int percent) override;
    void progressEnd() override;
    void refreshStatusLine() override;
    PrintResult print(const OfficeDocument& document, const PrintJob& job, QString* error) override;
    void showPreview(std::shared_ptr<const OfficeDocument> document, const QString& title) override;

    // Prints on a printer the user has set up (the preview's print button).
    static bool printOn(const OfficeDocument& document, QPrinter& printer, int fromPage, int toPage);

    Shell& shell() { return m_shell; }
    Office* office() const { return m_office; }

private:
    Shell& m_shell;
    StatusWidgets m_status;
    QPointer<QWidget> m_window;
    Office* m_office = nullptr;
};

} // namespace pavrel
