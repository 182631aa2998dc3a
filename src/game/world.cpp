#include "game/world.h"

#include <algorithm>

std::vector<std::uint32_t> g_worldHoliday;

std::uint32_t cWorld::isHolidayWorld(std::int32_t worldIndex)
{
    if (g_worldHoliday.empty())
        return 0;
    // Compared unsigned, so a negative index reads the last world too.
    const std::size_t index = std::min<std::size_t>(static_cast<std::uint32_t>(worldIndex), g_worldHoliday.size() - 1);
    return g_worldHoliday[index];
}
