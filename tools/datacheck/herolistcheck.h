#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class iXML;
}

namespace DataCheck {

/**
 * The rules of a hero tower list node (the shop's hero deck and collection,
 * the mission start view's hero strip), one reason per problem: an entry
 * under "worlds" for world 0 and for every world a hero can come from, each
 * with four kind buttons under "slots", "slots_settings" whose slots in use
 * lie between 0 and the total, a "list" with a positive "distance_to_drop"
 * and its "slider", and a "tower_icon_proto" with a positive "slot_size". A
 * deck (the shop's or the start view's, which shows the same offers) also
 * needs an "additional_slot" with a "slot" button and one price child per
 * extra slot.
 */
std::vector<std::string> checkHeroListNode(const Engine::iXML& node, const std::vector<int>& heroWorlds, bool deck);

/**
 * The rules of the shop's "collections" column, one reason per problem: a
 * "move" button with button states 0 and 1, both "hero_collection" and
 * "hero_deck", and in every world entry of either list a "floated_slot" whose
 * "slots" holds four backgrounds with a texture that loads.
 */
std::vector<std::string> checkHeroColumn(const Engine::iXML& column, const std::function<bool(const std::string&)>& textureLoads);

/**
 * Every hero list node of the mission start view ("heroes_deck") and of the
 * extended shop ("hero_deck", "hero_collection"), checked against the worlds
 * of the game configuration. Needs the file and resource managers.
 */
std::vector<std::string> checkStartViewHeroList();
std::vector<std::string> checkShopHeroLists();

/**
 * The one hero deck as its three layouts give it: for every world of the
 * towers bar's hero slots ("game/towers_bar_v1.xml"), the shop's
 * "hero_deck" and the mission start view's "heroes_deck" hold the same
 * "slots_total" and "slots_in_use", and a list that prices its extra slots
 * prices them as the bar does (they share the profile string of bought
 * slots). One reason per disagreeing list.
 */
std::vector<std::string> checkHeroDeckLayouts(const Engine::iXML& bar, const Engine::iXML& shop, const Engine::iXML& startView);
/** The same over the data set's three files; nothing when the shop or the start view is missing. */
std::vector<std::string> checkHeroDeckAgreement();

} // namespace DataCheck
