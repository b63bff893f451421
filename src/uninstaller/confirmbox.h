#pragma once
// The confirmation box of the uninstaller.

#include <QString>

#include <memory>

class QMessageBox;

namespace uninstaller {

// Error icon, buttons Yes and No; closing the box counts as No.
std::unique_ptr<QMessageBox> makeConfirmBox(const QString& caption, const QString& text);

} // namespace uninstaller
