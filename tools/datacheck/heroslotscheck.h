#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks what the towers bar's hero slots read:
 * - every "hero" entry of "game/towers_bar_v1.xml": its "slot" and
 *   "slot_additional"; under "slots_settings" 0 <= "slots_in_use" <=
 *   "slots_total", and exactly one "additional_slots" entry (of one tag) per
 *   extra slot, each with a whole "price_stars" or "price_coins" above 0;
 *   the world's "slots" with the four price buttons of the hero types;
 * - the three purchase confirmations, built as the game builds them: their
 *   "buy_btn" and "close_btn", and a translated "caption" holding each of its
 *   placeholders once ("%dp" and "%da", or "%cur");
 * - "game/slot_availability_view.xml": "close_btn" and "level_txt".
 * A data set without the towers bar is not checked. Returns one
 * "file: fault" line per problem; the file and resource managers must exist.
 */
std::vector<std::string> checkHeroSlotsData(Engine::iFileManager& files);

} // namespace DataCheck
