#pragma once
// The program's own short help, shown when the help file cannot be opened.

#include <QDialog>

class QTextBrowser;

namespace pavrel {

class Language;

class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    HelpWindow(const Language& language, QWidget* parent);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace pavrel
