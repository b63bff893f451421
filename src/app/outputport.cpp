/*
 * Adapts the office layer's output port to the main window: status text and a progress gauge in
 * the status bar, printing on an installed printer, and opening the preview window. While a
 * document is built, the gauge takes the place of the third status panel and hands it back at the
 * end, so progressStart and progressEnd are meant to be called as a pair. print chooses the
 * printer named by the job, or else the default, or else the first installed one, and writes the
 * failing printer's name into error when one is given.
 */
#include "app/outputport.h"

#include "app/previewwindow.h"
#include "output/office/render.h"

#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QStatusBar>

namespace pavrel {

QtOutputPort::QtOutputPort(Shell& shell, StatusWidgets status, QWidget* window)
    : m_shell(shell), m_status(std::move(status)), m_window(window)
{
}

void QtOutputPort::setStatusText(const QString& text)
{
    m_status.panel1->setText(text);
    // repaint paints at once, so the text shows even while the caller keeps the event loop busy.
    m_status.panel1->repaint();
}

void QtOutputPort::progressStart()
{
    // Updates are paused so that swapping the panel for the gauge is painted in one step; the
    // gauge takes the panel's width so the bar does not shift.
    m_status.bar->setUpdatesEnabled(false);
    m_status.gauge->setRange(0, 100);
    m_status.gauge->setValue(0);
    m_status.gauge->setFixedWidth(m_status.panel3->width());
    m_status.gauge->show();
    m_status.panel3->hide();
    m_status.bar->setUpdatesEnabled(true);
}

void QtOutputPort::progressValue(int percent)
{
    // The document is built without returning to the event loop; the gauge paints at once.
    m_status.gauge->setValue(percent);
}

void QtOutputPort::progressEnd()
{
    m_status.gauge->hide();
    m_status.panel3->show();
}

void QtOutputPort::refreshStatusLine()
{
    if (m_status.refreshStatusLine)
        m_status.refreshStatusLine();
}

bool QtOutputPort::printOn(const OfficeDocument& document, QPrinter& printer, int fromPage, int toPage)
{
    printer.setFullPage(true);
    return renderDocument(document, printer, fromPage, toPage);
}

PrintResult QtOutputPort::print(const OfficeDocument& document, const PrintJob& job, QString* error)
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (installed.isEmpty())
        return PrintResult::NoPrinter;
    QPrinterInfo info = job.printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(job.printer);
    // Only an unnamed job falls back to the first installed printer; a named printer that is
    // missing is not replaced and fails below.
    if (info.isNull() && job.printer.isEmpty())
        info = QPrinterInfo::printerInfo(installed.first());
    if (info.isNull()) {
        if (error)
            *error = job.printer;
        return PrintResult::Failed;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(job.copies);
    printer.setDocName(QStringLiteral("Pavrel"));
    if (!printOn(document, printer, job.fromPage, job.toPage)) {
        if (error)
            *error = info.printerName();
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

void QtOutputPort::showPreview(std::shared_ptr<const OfficeDocument> document, const QString& title)
{
    // The preview is parented to the main window and frees itself on close, so no pointer to it is
    // kept here.
    auto* preview = new PreviewWindow(std::move(document), title, *this, m_window);
    preview->show();
    preview->raise();
    preview->activateWindow();
}

} // namespace pavrel
