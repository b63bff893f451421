#pragma once
// What the uninstaller needs from the system; the algorithm sees nothing else.

#include <QString>

namespace uninstaller {

// Shell folder ids of the user's Start-menu programs folder and desktop directory.
enum class ShellFolder { Programs = 2, DesktopDirectory = 16 };

class UninstallPlatform
{
public:
    virtual ~UninstallPlatform() = default;

    // Modal box with the error icon and the buttons Yes and No; true only when Yes was pressed.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;
    // Path of a special folder; empty when the system has none.
    virtual QString folderPath(ShellFolder folder) = 0;
    // A string value of the per-user store; a missing key or value reads as empty.
    virtual QString readUserString(const QString& keyPath, const QString& valueName) = 0;
    // Deletes `subKey` below `parentKeyPath` with everything below it. Failures are ignored.
    virtual void deleteUserKey(const QString& parentKeyPath, const QString& subKey) = 0;
    // Deletes the shortcut named by its ".lnk" path. Failures are ignored.
    virtual void deleteShortcut(const QString& lnkPath) = 0;
    // Removes a folder only when it is empty. Failures are ignored.
    virtual void removeEmptyFolder(const QString& path) = 0;
    // Whether `path` is `root` or lies below it once links are resolved; false when either is missing.
    virtual bool isWithin(const QString& root, const QString& path) = 0;
};

} // namespace uninstaller
