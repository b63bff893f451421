#include "uninstaller/uninstall.h"

#include <QRegularExpression>
#include <QStringList>

namespace uninstaller {

namespace {

// Qt paths use '/' on every system.
QString withSeparator(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString confirmationText()
{
    return QStringLiteral("Удалить Pavrel 2.10?") + QString(17, QLatin1Char(' '));
}

QString confirmationCaption()
{
    return QStringLiteral("Внимание ");
}

bool isPlainFolderName(const QString& value)
{
    if (value.startsWith(QLatin1Char('/')) || value.startsWith(QLatin1Char('\\')) || value.contains(QChar(0)) ||
        value.contains(QRegularExpression(QStringLiteral("^[A-Za-z]:"))))
        return false;
    const QStringList parts = value.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

void runUninstaller(UninstallPlatform& platform)
{
    if (!platform.askYesNo(confirmationCaption(), confirmationText()))
        return;

    const QString product = QLatin1String(kProductName);
    const QString productKey = QLatin1String(kUninstallParentKey) + QLatin1Char('\\') + product;

    // The folder value comes from outside: only a plain name below the Programs folder is followed,
    // and an empty or unknown Programs folder is never replaced by the working directory.
    const QString programs = platform.folderPath(ShellFolder::Programs);
    const QString folderName = platform.readUserString(productKey, QLatin1String(kFolderValueName));
    if (!programs.isEmpty() && isPlainFolderName(folderName)) {
        const QString folder = withSeparator(programs) + folderName;
        if (platform.isWithin(programs, folder)) {
            const QString inFolder = withSeparator(folder);
            platform.deleteShortcut(inFolder + product + QLatin1String(".lnk"));
            platform.deleteShortcut(inFolder + QLatin1String("Uninstall_") + product + QLatin1String(".lnk"));
            platform.deleteShortcut(inFolder + QLatin1String("Help Pavrel 2.10.lnk"));
            // Without a folder name this is the Programs folder itself, which stays.
            if (!folderName.isEmpty())
                platform.removeEmptyFolder(folder);
        }
    }

    const QString desktop = platform.folderPath(ShellFolder::DesktopDirectory);
    if (!desktop.isEmpty())
        platform.deleteShortcut(withSeparator(desktop) + QLatin1String("Pavrel 2.10.lnk"));

    platform.deleteUserKey(QLatin1String(kUninstallParentKey), product);
}

} // namespace uninstaller
