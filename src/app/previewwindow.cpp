/*
 * Shows a finished office document page by page in its own window, with zoom, printing and saving.
 * PageView paints the current page as a white sheet with a shadow, scaling the document's point
 * units by zoom × logical DPI / 72. It sizes itself to the page plus a gap so the scroll area can
 * scroll it. The window keeps the page index and the zoom; every change goes through showPage or
 * setZoom, which clamp the value and refit the view. Printing and saving use the port's shell for
 * messages, settings and the file chooser.
 */
#include "app/previewwindow.h"

#include "app/outputport.h"
#include "common/messages.h"
#include "output/office/office.h"
#include "output/office/render.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// Zoom stays between a quarter and four times paper size; each step multiplies or divides by 1.25,
// so two steps in from 1 reach 1.5625.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4;
constexpr double kZoomStep = 1.25;
constexpr int kPageGap = 16; // pixels around the page

} // namespace

class PreviewWindow::PageView : public QWidget
{
public:
    explicit PageView(PreviewWindow& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("Preview_Page"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(pal);
    }

    // A point is 1/72 inch: at zoom 1 and 96 DPI one point is about 1.333 pixels, so a 595-point
    // page width takes about 793 pixels.
    double pixelsPerPoint() const { return m_owner.m_zoom * logicalDpiX() / 72.0; }

    QSize pageSizePixels() const
    {
        const QSizeF pts = m_owner.m_document->pageSizePoints(m_owner.m_page);
        return (pts * pixelsPerPoint()).toSize();
    }

    void refit()
    {
        // The fixed size is the page plus kPageGap on every side; it is the area the scroll area
        // scrolls over.
        setFixedSize(pageSizePixels() + QSize(2 * kPageGap, 2 * kPageGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect page(QPoint(kPageGap, kPageGap), pageSizePixels());
        // The dark rectangle, offset by 3 pixels, is drawn first so that the white page covers all
        // of it except a shadow edge.
        p.fillRect(page.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.fillRect(page, Qt::white);
        p.translate(page.topLeft());
        const double s = pixelsPerPoint();
        p.scale(s, s);
        m_owner.m_document->paintPage(p, m_owner.m_page);
    }

private:
    PreviewWindow& m_owner;
};

PreviewWindow::PreviewWindow(std::shared_ptr<const OfficeDocument> document, const QString& title, QtOutputPort& port,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(std::move(document)), m_title(title), m_port(port)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    // WA_DeleteOnClose frees the window when it closes, because the port creates it with new and
    // keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    const Language& lang = m_port.shell().lang;
    setWindowTitle(title.isEmpty() ? lang.UiText(previewtext::Title)
                                   : lang.UiText(previewtext::Title) + QStringLiteral(" - ") + title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Preview_Tools"));
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 4, 4, 4);
    m_prev = tool("Preview_Prev", previewtext::Previous, bar);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("Preview_PageLabel"));
    m_next = tool("Preview_Next", previewtext::Next, bar);
    auto* zoomOut = tool("Preview_ZoomOut", previewtext::ZoomOut, bar);
    auto* zoomIn = tool("Preview_ZoomIn", previewtext::ZoomIn, bar);
    auto* fit = tool("Preview_FitWidth", previewtext::FitWidth, bar);
    auto* print = tool("Preview_Print", previewtext::Print, bar);
    auto* save = tool("Preview_Save", previewtext::Save, bar);
    auto* pdf = tool("Preview_SavePdf", previewtext::SavePdf, bar);
    auto* close = tool("Preview_Close", previewtext::Close, bar);
    for (QWidget* w : std::initializer_list<QWidget*>{m_prev, m_pageLabel, m_next})
        bl->addWidget(w);
    bl->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{zoomOut, zoomIn, fit})
        bl->addWidget(w);
    bl->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{print, save, pdf})
        bl->addWidget(w);
    // A report's own format is PDF: one button for it is enough.
    save->setHidden(m_document->nativeSuffix() == QLatin1String("pdf"));
    bl->addStretch(1);
    bl->addWidget(close);
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Preview_Scroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the page view; the horizontal centring set above keeps a
    // page narrower than the viewport in the middle.
    m_view = new PageView(*this, m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    connect(m_prev, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { setZoom(m_zoom * kZoomStep); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { setZoom(m_zoom / kZoomStep); });
    connect(fit, &QToolButton::clicked, this, &PreviewWindow::fitWidth);
    connect(print, &QToolButton::clicked, this, &PreviewWindow::printDocument);
    connect(save, &QToolButton::clicked, this, &PreviewWindow::saveNative);
    connect(pdf, &QToolButton::clicked, this, &PreviewWindow::savePdf);
    connect(close, &QToolButton::clicked, this, &QWidget::close);

    resize(900, 1000);
    // refit has to run once here, because showPage(0) returns early on page 0 and setZoom has not
    // been called yet.
    m_view->refit();
    updateState();
}

QToolButton* PreviewWindow::tool(const char* name, int line, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(m_port.shell().lang.UiText(line));
    b->setToolTip(b->text());
    b->setAutoRaise(true);
    return b;
}

void PreviewWindow::updateState()
{
    const Language& lang = m_port.shell().lang;
    const int count = m_document->pageCount();
    // Builds the label from the Page and Of language lines; m_page is 0-based, so page index 1 is
    // shown as 2.
    m_pageLabel->setText(QStringLiteral("%1 %2 %3 %4")
                             .arg(lang.UiText(previewtext::Page))
                             .arg(m_page + 1)
                             .arg(lang.UiText(previewtext::Of))
                             .arg(count));
    m_prev->setEnabled(m_page > 0);
    // With one page both buttons are disabled; with no pages count is 0 and Next stays disabled.
    m_next->setEnabled(m_page + 1 < count);
}

void PreviewWindow::showPage(int page)
{
    // Clamped to the existing pages: on page 0 of 5, showPage(-1) stays at 0 and returns early,
    // and showPage(9) goes to 4.
    const int target = qBound(0, page, m_document->pageCount() - 1);
    if (target == m_page)
        return;
    m_page = target;
    m_view->refit();
    m_scroll->verticalScrollBar()->setValue(0);
    updateState();
}

void PreviewWindow::setZoom(double zoom)
{
    // An out-of-range value is clamped, e.g. 5 becomes 4; the view is refit even when the zoom did
    // not change.
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    m_view->refit();
}

void PreviewWindow::fitWidth()
{
    // Finds the zoom at which the page width fills the viewport minus both gaps: a 595-point page
    // at 96 DPI is about 793 pixels, so a 900-pixel viewport gives (900 − 32) / 793 ≈ 1.09. A zero
    // width is skipped so nothing is divided by zero.
    const double room = m_scroll->viewport()->width() - 2 * kPageGap;
    const double width = m_document->pageSizePoints(m_page).width() * m_view->logicalDpiX() / 72.0;
    if (width > 0)
        setZoom(room / width);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Page Up/Down and +/− do the same as the tool buttons; any other key is passed to the base
    // class, which leaves it to the parent.
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        break;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        break;
    case Qt::Key_Plus:
        setZoom(m_zoom * kZoomStep);
        break;
    case Qt::Key_Minus:
        setZoom(m_zoom / kZoomStep);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PreviewWindow::printDocument()
{
    Shell& shell = m_port.shell();
    // With no installed printer the print dialog is not opened at all; a notice is shown instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ShowNotice(shell.ui, shell.lang, shell.lang.UiText(officetext::NoPrinter), false);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The stored printer name and copy count preset the dialog; a count below 1 becomes 1, and the
    // range starts as every page.
    const QString name = shell.data.cfg.PrinterName.trimmed();
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setCopyCount(qMax(1, int(shell.data.cfg.PrintCopies)));
    printer.setFromTo(1, m_document->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(shell.lang.UiText(previewtext::Print));
    dialog.setMinMax(1, m_document->pageCount());
    if (shell.execDialog(dialog) != QDialog::Accepted)
        return;
    // From 1 to 0 is passed when neither a page range nor the current page was chosen; the current
    // page is m_page + 1 because the dialog counts from 1.
    int from = 1, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page + 1;
    }
    if (!QtOutputPort::printOn(*m_document, printer, from, to))
        ShowNotice(shell.ui, shell.lang, shell.lang.UiText(officetext::NotPrinted), true);
}

bool PreviewWindow::saveAs(const QString& suffix, const QString& filterName)
{
    Shell& shell = m_port.shell();
    const QString startDir = m_port.office() ? m_port.office()->documentsDir() : QString();
    const QString proposed =
        (m_title.isEmpty() ? shell.lang.UiText(officetext::Document) : m_title) + QLatin1Char('.') + suffix;
    // The filter is written as name|*.suffix, e.g. PDF|*.pdf; the proposed file name is the title,
    // or the Document line when there is no title.
    const auto chosen = shell.ui.chooseSaveFile(shell.lang.UiText(previewtext::Save),
                                                filterName + QStringLiteral("|*.") + suffix, startDir, proposed);
    // A cancelled or empty choice saves nothing and returns false.
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // The suffix is added unless the name already ends with it in any letter case, so menu.PDF is
    // kept and menu becomes menu.pdf.
    if (!path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        path += QLatin1Char('.') + suffix;
    QString error;
    // PDF goes through saveAsPdf with the title; any other suffix uses the document's own save.
    const bool ok = suffix == QLatin1String("pdf") ? saveAsPdf(*m_document, path, m_title, &error)
                                                   : m_document->saveNative(path, &error);
    if (!ok)
        ShowNotice(shell.ui, shell.lang, shell.lang.UiText(officetext::NotSaved) + QStringLiteral(": ") + error, true);
    return ok;
}

void PreviewWindow::saveNative()
{
    const QString suffix = m_document->nativeSuffix();
    // The upper-cased native suffix names the filter, e.g. xlsx gives XLSX|*.xlsx.
    saveAs(suffix, suffix.toUpper());
}

void PreviewWindow::savePdf()
{
    saveAs(QStringLiteral("pdf"), QStringLiteral("PDF"));
}

} // namespace pavrel
