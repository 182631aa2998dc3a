#pragma once
// The world list's globals, which a test's own world list fills.
#include "game/world.h"

/** The world list's globals as a program starts: the next test reads its own list. */
inline void forgetWorldList()
{
    g_worldCount = 0;
    g_worldNumbers.clear();
    g_worldHoliday.clear();
    g_worldWeather.clear();
    g_worldSizeLoaded = false;
    g_worldSize[0] = 1024;
    g_worldSize[1] = 768;
}
