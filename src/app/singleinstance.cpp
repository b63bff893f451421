/*
 * Keeps one running copy per user with a QLockFile. singleInstanceLockPath picks the per-user
 * runtime folder, or the temp folder with a user tag in the file name. acquireSingleInstance tries
 * the lock once without waiting and tells the user when another copy holds it. The caller must
 * keep the returned lock alive while the program runs, since destroying a QLockFile releases it.
 */
#include "app/singleinstance.h"

#include "app/appconfig.h"
#include "common/uiport.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace pavrel {

namespace {

QString lockName()
{
    return QString::fromLatin1(appconfig::kInstanceName) + QStringLiteral(".lock");
}

// On Unix the tag is the numeric user id. Elsewhere it is the USERNAME variable with both kinds of
// slash turned into underscores so it stays one file name, or "user" when that is empty.
QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    user.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return user.isEmpty() ? QStringLiteral("user") : user;
#endif
}

} // namespace

QString singleInstanceLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is used only when it is set and really is a directory. No user tag is
    // added there, because that folder belongs to one user.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(lockName());
    return QDir(QDir::tempPath())
        .filePath(QString::fromLatin1(appconfig::kInstanceName) + QLatin1Char('-') + userTag() +
                  QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> acquireSingleInstance(UiPort& ui, const QString& lockDir)
{
    const QString path = lockDir.isEmpty() ? singleInstanceLockPath() : QDir(lockDir).filePath(lockName());
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age: only a lock whose process has died is taken over.
    lock->setStaleLockTime(0);
    // A timeout of 0 means one attempt with no waiting, so a second start reports at once.
    if (lock->tryLock(0))
        return lock;
    const QString blanks(15, QLatin1Char(' '));
    ui.messageBox(QString::fromLatin1(appconfig::kTitle),
                  blanks + QStringLiteral("Программа уже запущена") + blanks + QLatin1Char('\r'), MsgButtons::Ok, 0);
    return nullptr;
}

} // namespace pavrel
