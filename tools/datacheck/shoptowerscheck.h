#pragma once

#include <string>
#include <vector>

namespace Engine {
class iXML;
}

namespace DataCheck {

/**
 * Checks the shop's towers column against the towers tables, the effects and
 * the units. Each world entry needs a "tab_button"; only worlds 0 to 2 may
 * have tower pages (their tree achievements are 15 to 17), and their number
 * must be their index in the game configuration, since the shop keys the
 * bought sub-levels by index and the tables by number. A world has no more
 * pages than towers; every node of a page's tower needs its icon child; the
 * "particles" names are effects of "particles/particles.xml"; every
 * "enemy_id" is a unit of the world's units file. No "price_shop" value of
 * "game/towers_hierarchy.xml" may be negative (their count is the towers
 * tables' rule). `file` names the layout in the problem lines.
 */
std::vector<std::string> checkShopTowersColumn(const std::string& file, const Engine::iXML& column);

} // namespace DataCheck
