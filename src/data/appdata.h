#pragma once
#include "data/records.h"
#include "settings/settings.h"
namespace pavrel {
class AppData
{
public:
    Settings cfg;
    bool IsModified = false;
};
} // namespace pavrel
