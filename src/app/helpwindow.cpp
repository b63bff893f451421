/*
 * Builds the help dialog: a text browser filled from helpHtml for the given language, above a
 * right-aligned Close button that accepts the dialog. The title and the button text come from the
 * language's interface lines.
 */
#include "app/helpwindow.h"

#include "lang/language.h"
#include "lang/uilines.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace pavrel {

HelpWindow::HelpWindow(const Language& language, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(language.UiText(lines::HelpTitle));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    // With link opening off, clicking a link does not replace the page; handling links is left to
    // whoever takes the browser through browser().
    m_browser->setOpenLinks(false);
    m_browser->setHtml(helpHtml(language));
    layout->addWidget(m_browser, 1);
    auto* row = new QHBoxLayout;
    auto* close = new QPushButton(language.UiText(lines::Close), this);
    close->setObjectName(QStringLiteral("Button_Close"));
    // Being the default button, Close also answers the Enter key.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
}

} // namespace pavrel
