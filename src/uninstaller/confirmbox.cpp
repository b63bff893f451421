/*
 * Builds the uninstaller's yes/no confirmation box with a critical icon, Yes as default and Escape
 * as No; the caller owns and shows it.
 */
#include "uninstaller/confirmbox.h"

#include <QMessageBox>

namespace uninstaller {

std::unique_ptr<QMessageBox> makeConfirmBox(const QString& caption, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

} // namespace uninstaller
