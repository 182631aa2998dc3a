#pragma once

#include <cstdint>
#include <vector>

/** The level of the running mission, and the tables of every world that the menus read before a mission exists. */
class cWorld {
public:
    /**
     * The "holiday_world" number of the world at that index (0 for an
     * ordinary world); an index past the table reads the last world, and an
     * empty table gives 0.
     */
    static std::uint32_t isHolidayWorld(std::int32_t worldIndex);
};

/** "holiday_world" of each world index; non-zero for a holiday world. */
extern std::vector<std::uint32_t> g_worldHoliday;
