#pragma once

#include <string>
#include <vector>

namespace Engine {
class iXML;
}

namespace DataCheck {

/**
 * The rules of the mission start view's layout, one reason per problem: the
 * children the view uses by tag ("accept" with one caption entry for the
 * prompted label, "close", the three prompts and the two captions), and for
 * each of its two panels ("enemies_types" with kinds 0 .. 3, "supplies" with
 * 0 .. 5): the orders with a known kind in every entry, "positions" whose
 * every entry holds one "pos_k" per order entry, an icon under "icons" for
 * every kind an order names and the count text's description.
 */
std::vector<std::string> checkMissionGoalsLayout(const Engine::iXML& view);

/** The layout file "game/mission_goals_view.xml" through the resource manager. */
std::vector<std::string> checkMissionGoalsView();

/**
 * Every mission of a level document: "money_finish" with four numbers,
 * "supplies_start" with six and "enemies_count_by_type" with four, each read
 * as the start view reads them.
 */
std::vector<std::string> checkMissionGoalsLists(const Engine::iXML& level);

} // namespace DataCheck
