#pragma once

#include <cstdint>
#include <map>
#include <string>

/**
 * @file
 * The achievement table: achievement id (0 to 25) to its current name. The
 * names key the items of "common/notifications.xml", the engine's achievement
 * store and the achievement events. The start-up fills it once, before the
 * event manager exists.
 */

/** Id to current name; empty until loadAchievementNames has run. */
extern std::map<std::int32_t, std::string> g_achievementNames;

/** Empties the table and sets its 26 entries. */
void loadAchievementNames();
