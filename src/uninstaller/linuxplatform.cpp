/*
 * Carries out the uninstall platform on Linux: folders come from QStandardPaths, and per-user keys
 * live in an INI-like text file whose bracketed section names are key paths. readStore loads that
 * file as lines, capped at one mebibyte; readUserString scans those lines for a value under a
 * matching section, and deleteUserKey drops a section with its subsections and then rewrites or
 * removes the file. Shortcut and folder removal never follow symlinks, and isWithin compares
 * canonical paths.
 */
#include "uninstaller/linuxplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace uninstaller {

namespace {

// The store holds a handful of lines; a bigger file is not ours to rewrite.
constexpr qint64 kMaxStoreSize = qint64{1024} * 1024;

// "[Key\Path]" gives "Key\Path"; other lines give nullopt.
std::optional<QString> sectionName(const QString& line)
{
    // Trimming lets indented headers count; "[]" gives an empty name.
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

// Registry names ignore case.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString LinuxPlatform::userStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/pavrel-registry.ini");
}

QString LinuxPlatform::folderPath(ShellFolder folder)
{
    // Qt follows XDG_DATA_HOME for the applications folder and user-dirs.dirs for the desktop
    // (falling back to ~/Desktop).
    switch (folder) {
    case ShellFolder::Programs:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case ShellFolder::DesktopDirectory:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }
    // Reached only for a value outside the listed cases; the caller then gets an empty path.
    return {};
}

std::optional<QStringList> LinuxPlatform::readStore()
{
    QFile file(userStorePath());
    // The size is checked before reading, and the read takes at most one byte past the limit, so a
    // file that grows between the two checks is still refused.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStoreSize)
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxStoreSize + 1);
    if (bytes.size() > kMaxStoreSize)
        return std::nullopt;
    QString text = QString::fromUtf8(bytes);
    // CRLF becomes LF; without dropping the last element, a trailing newline would add an empty
    // final line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

QString LinuxPlatform::readUserString(const QString& keyPath, const QString& valueName)
{
    const std::optional<QStringList> lines = readStore();
    if (!lines)
        return {};
    bool inKey = false;
    for (const QString& line : *lines) {
        // A header switches inKey on or off for the lines below it; e.g. "[A\B]" then "Name = x"
        // with keyPath "a\b" and valueName "name" returns "x".
        if (const std::optional<QString> name = sectionName(line)) {
            inKey = sameName(*name, keyPath);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines with no '=' or a leading '='; the first matching line wins, and the
        // value may itself contain '='.
        if (inKey && eq > 0 && sameName(line.left(eq).trimmed(), valueName))
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

void LinuxPlatform::deleteUserKey(const QString& parentKeyPath, const QString& subKey)
{
    const std::optional<QStringList> lines = readStore();
    if (!lines)
        return;
    // E.g. parent "Soft" and subKey "App" drop "[Soft\App]" and "[Soft\App\Sub]" but keep
    // "[Soft\Apple]", because below ends in a backslash.
    const QString key = parentKeyPath + QLatin1Char('\\') + subKey;
    const QString below = key + QLatin1Char('\\');

    QStringList kept;
    bool dropping = false;
    bool changed = false;
    bool anythingLeft = false;
    for (const QString& line : *lines) {
        if (const std::optional<QString> name = sectionName(line))
            dropping = sameName(*name, key) || name->startsWith(below, Qt::CaseInsensitive);
        if (dropping) {
            changed = true;
            continue;
        }
        kept.append(line);
        anythingLeft = anythingLeft || !line.trimmed().isEmpty();
    }
    if (!changed)
        return;
    // When only blank lines remain, the file itself is removed instead of being left empty.
    if (!anythingLeft) {
        QFile::remove(userStorePath());
        return;
    }
    // Other entries share the file: rewrite it whole or not at all.
    QSaveFile out(userStorePath());
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write((kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    out.commit();
}

void LinuxPlatform::deleteShortcut(const QString& lnkPath)
{
    QString path = lnkPath;
    // The suffix test ignores case: "Menu.LNK" and plain "Menu" both become "Menu.desktop".
    if (path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        path.chop(4);
    path += QLatin1String(".desktop");
    // A link is removed itself, never what it points to; a folder of that name is left alone.
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
}

void LinuxPlatform::removeEmptyFolder(const QString& path)
{
    // rmdir(2): only an empty folder goes, never a link.
    if (!QFileInfo(path).isSymLink())
        QDir().rmdir(path);
}

bool LinuxPlatform::isWithin(const QString& root, const QString& path)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing root or path is
    // never within.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonicalPath.isEmpty())
        return false;
    // The added slash keeps "/opt/app2" from counting as inside "/opt/app".
    return canonicalPath == canonicalRoot || canonicalPath.startsWith(canonicalRoot + QLatin1Char('/'));
}

} // namespace uninstaller
