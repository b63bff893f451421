#pragma once
// The uninstaller's one job: after a confirmation, remove the shortcuts, the Start-menu folder
// and the uninstall entry. Program and data files stay.

#include "uninstaller/uninstallplatform.h"

namespace uninstaller {

// The names an installer writes; the only contract with it.
inline constexpr auto kProductName = "Pavrel 2.10";
inline constexpr auto kUninstallParentKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr auto kFolderValueName = "Nazva_Papki";

QString confirmationText();    // "Удалить Pavrel 2.10?" and 17 blanks
QString confirmationCaption(); // "Внимание "

// Whether the folder value is a path below the Programs folder: not absolute, no "." or "..".
bool isPlainFolderName(const QString& value);

// Runs the whole removal. Every failure is ignored; nothing is reported.
void runUninstaller(UninstallPlatform& platform);

} // namespace uninstaller
