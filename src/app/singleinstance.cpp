#include "app/singleinstance.h"

#include "app/appconfig.h"
#include "common/uiport.h"

#include <QDir>

namespace pavrel {

std::unique_ptr<QLockFile> acquireSingleInstance(UiPort& ui, const QString& lockDir)
{
    const QString dir = lockDir.isEmpty() ? QDir::tempPath() : lockDir;
    auto lock = std::make_unique<QLockFile>(
        QDir(dir).filePath(QString::fromLatin1(appconfig::kInstanceName) + QStringLiteral(".lock")));
    // Never stale by age: only a lock whose process has died is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    const QString blanks(15, QLatin1Char(' '));
    ui.messageBox(QString::fromLatin1(appconfig::kTitle), blanks + QStringLiteral("Программа уже запущена") + blanks + QLatin1Char('\r'),
                  MsgButtons::Ok, 0);
    return nullptr;
}

} // namespace pavrel
