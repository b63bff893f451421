#pragma once

#include <QLockFile>
#include <memory>

namespace pavrel {

class UiPort;

// Takes the program-wide lock in the temp folder. A lock left by a dead copy is taken over.
// When another copy runs, shows "Программа уже запущена" and returns nullptr.
std::unique_ptr<QLockFile> acquireSingleInstance(UiPort& ui, const QString& lockDir = {});

} // namespace pavrel
