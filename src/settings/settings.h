#pragma once
#include "settings/fonts.h"
namespace pavrel {
struct Settings
{
    bool SoundsOn = true;
    quint8 RoundMode = 1;
};
} // namespace pavrel
