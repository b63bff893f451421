#pragma once

#include <QLockFile>
#include <memory>

namespace pavrel {

class UiPort;

// Where the lock of this user's copy lives: the per-user runtime folder (XDG_RUNTIME_DIR), or a
// name carrying the user's id in the temp folder when that is not set. So one copy per user:
// another user of the same machine is not refused.
QString singleInstanceLockPath();

// Takes the lock (in lockDir when given). A lock left by a dead copy is taken over.
// When another copy runs, shows "Программа уже запущена" and returns nullptr.
std::unique_ptr<QLockFile> acquireSingleInstance(UiPort& ui, const QString& lockDir = {});

} // namespace pavrel
