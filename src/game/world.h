#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class iXML;
}

/**
 * The level of the running mission, and the world tables that the menus read
 * before any mission exists. A world has an index (its place among the game
 * configuration's records) and a number (that record's "world_number");
 * profile keys and level files go by number.
 */
class cWorld {
public:
    static constexpr const char* kWorldsFile = "game/worlds.xml";

    /** Fills the world tables from "game/worlds.xml" and the game configuration. */
    static void loadWorldList();
    /** The entry under "worlds" of the document whose "world_number" is that of
        the world index; null without a document, "worlds", a world table or a match. */
    static Engine::iXML* findWorldNode(const Engine::iXML* document, const int& worldIndex);
    /** The number of the world index; an index past the end (or negative) gives the
        last world's number, an empty table -1. */
    static int getWorldNumber(const int& worldIndex);
    /** The world's holiday number (0 for none); the index is clamped to the table, an empty table gives 0. */
    static std::uint32_t isHolidayWorld(std::int32_t worldIndex);
};

/** Number of playable worlds. */
extern int32_t g_worldCount;
/** World number of each world index. */
extern std::vector<int32_t> g_worldNumbers;
/** "holiday_world" of each world index. */
extern std::vector<uint32_t> g_worldHoliday;
/** "weather_name" of each world index. */
extern std::vector<std::string> g_worldWeather;
