#pragma once
// The uninstaller on a freedesktop system: the Programs folder is the XDG applications folder,
// the desktop is the XDG desktop folder, a shortcut "X.lnk" is the launcher "X.desktop", and the
// per-user uninstall entries live in an INI file in the XDG config folder, one section per key.

#include "uninstaller/uninstallplatform.h"

#include <QStringList>

#include <optional>

namespace uninstaller {

// The box is left to the program (it needs widgets); everything else is here.
class LinuxPlatform : public UninstallPlatform
{
public:
    // "$XDG_CONFIG_HOME/pavrel-registry.ini"
    static QString userStorePath();

    QString folderPath(ShellFolder folder) override;
    QString readUserString(const QString& keyPath, const QString& valueName) override;
    void deleteUserKey(const QString& parentKeyPath, const QString& subKey) override;
    void deleteShortcut(const QString& lnkPath) override;
    void removeEmptyFolder(const QString& path) override;
    bool isWithin(const QString& root, const QString& path) override;

private:
    // Lines of the store; nullopt when it is missing, too large or unreadable.
    static std::optional<QStringList> readStore();
};

} // namespace uninstaller
