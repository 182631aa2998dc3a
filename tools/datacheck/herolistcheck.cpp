/*
 * Checks the hero tower lists of the mission start view and the extended shop, and whether the
 * hero deck's three layouts agree. checkFile loads a layout through the resource manager, reads
 * the world numbers of the game configuration, and walks the tree with checkNamed, which hands
 * each list node to checkHeroListNode. That function finds each world's entry with worldEntry and
 * applies checkEntry to it. checkShopHeroLists also checks the shop's collections column, testing
 * its floated slots with a texture loader. checkHeroDeckAgreement compares the towers bar, shop
 * and start view decks through readDeck and describe, and each getXML here is paired with a
 * releaseResource of the same name.
 */
#include "herolistcheck.h"

#include <set>
#include <utility>

#include "filemanager.h"
#include "image.h"
#include "resource/bytereader.h"
#include "game/gameconfig.h"
#include "game/parse.h"
#include "game/towersbar.h"
#include "resource/resourcemanager.h"
#include "vector2.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

// Scans the children of the node's "worlds" in order and returns the first whose "world_number"
// reads as the given number. It returns nullptr when there is no "worlds" child or no match, and
// the loop ends at the first index getChildAt refuses.
const iXML* worldEntry(const iXML& node, int number)
{
    const iXML* worlds = xmlChild(&node, "worlds");
    iXML* entry = nullptr;
    for (size_t i = 0; worlds != nullptr && worlds->getChildAt(i, entry); ++i)
        if (entry != nullptr && Engine::xmlValueInt(entry->getAttribute(L"world_number")) == number)
            return entry;
    return nullptr;
}

/** The attribute read as the lists read it; false when absent or unreadable. */
bool readNumber(const iXML* node, const wchar_t* name, std::int32_t& out)
{
    return node != nullptr && parseInt(out, node->getAttribute(name));
}

// Appends one reason per broken rule, each prefixed with where. The rules are independent, so one
// entry can yield several reasons. Only the deck part at the end stops early, when there is no
// slot button to price.
void checkEntry(const iXML& entry, const std::string& where, bool deck, std::vector<std::string>& problems)
{
    const iXML* slots = xmlChild(&entry, "slots");
    if (slots == nullptr || slots->getChildCount() < 4)
        problems.push_back(where + "/slots: fewer than four kind buttons");
    std::int32_t total = 0, inUse = 0;
    const iXML* settings = xmlChild(&entry, "slots_settings");
    // Both numbers must be read before their range is tested, so the else branch runs only when
    // both were read.
    if (settings == nullptr || !readNumber(settings, L"slots_total", total) || !readNumber(settings, L"slots_in_use", inUse))
        problems.push_back(where + "/slots_settings: no \"slots_total\" and \"slots_in_use\"");
    else if (inUse < 0 || inUse > total)
        problems.push_back(where + "/slots_settings: \"slots_in_use\" outside 0 .. \"slots_total\"");
    float distance = 0.0f;
    const iXML* list = xmlChild(&entry, "list");
    // The negated comparison also rejects a NaN, not only zero and negative distances.
    if (list == nullptr || !parseFloat(distance, list->getAttribute(L"distance_to_drop")) || !(distance > 0.0f))
        problems.push_back(where + "/list: no positive \"distance_to_drop\"");
    // A list is built with its slider; without one it warns and scrolls nothing.
    if (list != nullptr && xmlChild(list, "slider") == nullptr)
        problems.push_back(where + "/list: no \"slider\"");
    Engine::cVector2 size;
    const iXML* proto = xmlChild(&entry, "tower_icon_proto");
    // Both sides must be positive, so a 0 x 40 slot fails just as a 40 x 0 one does.
    if (proto == nullptr || !parseVector(size, proto->getAttribute(L"slot_size")) || !(size.x > 0.0f) || !(size.y > 0.0f))
        problems.push_back(where + "/tower_icon_proto: no positive \"slot_size\"");
    // A collection sells no slots, so its entry ends here; only decks go on to the extra slot
    // checks.
    if (!deck)
        return;
    const iXML* additional = xmlChild(&entry, "additional_slot");
    if (additional == nullptr || xmlChild(additional, "slot") == nullptr) {
        problems.push_back(where + "/additional_slot: no \"slot\" button");
        return;
    }
    // The prices are the children of additional_slot/slots_settings/additional_slots; when that
    // node is not found the count is 0.
    const iXML* prices = xmlChild(xmlChild(additional, "slots_settings"), "additional_slots");
    const auto count = prices != nullptr ? static_cast<std::int32_t>(prices->getChildCount()) : 0;
    // Requires at least one price per slot not owned from the start: with slots_total 6 and
    // slots_in_use 4, two price children are needed, and more also pass.
    if (count < total - inUse)
        problems.push_back(where + "/additional_slot: fewer prices than extra slots");
}

/** The world numbers of the game configuration. */
std::vector<int> configuredWorlds()
{
    // Returns the numbers in file order with duplicates kept; checkHeroListNode removes the
    // duplicates later.
    std::vector<int> numbers;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // A data set without the game configuration yields no worlds, so the lists are then checked
    // for world 0 alone.
    if (!Engine::iFileManager::s_instance->isIndexed(cGameConfig::kFileName))
        return numbers;
    const iXML* worlds = xmlChild(resources->getXML(cGameConfig::kFileName), "worlds");
    iXML* world = nullptr;
    for (size_t i = 0; worlds != nullptr && worlds->getChildAt(i, world); ++i)
        if (world != nullptr)
            numbers.push_back(Engine::xmlValueInt(world->getAttribute(L"world_number")));
    // The release sits only on the path that acquired the file; the early return above never
    // called getXML.
    resources->releaseResource(cGameConfig::kFileName);
    return numbers;
}

/** Checks every element of one of the names below the node, with its path in the reasons. */
void checkNamed(const iXML& node, const std::string& path, const std::vector<int>& worlds, std::vector<std::string>& problems)
{
    // Each child is named through getChildAt. A hero list node is checked as a whole and not
    // descended into, while any other element is walked with its name added to the path. For a
    // root holding shop/hero_deck, a missing world 0 gives "shop/hero_deck/worlds/0: no entry".
    iXML* child = nullptr;
    std::string name;
    for (size_t i = 0; node.getChildAt(i, child, &name); ++i) {
        if (child == nullptr)
            continue;
        // The root is passed an empty path, so first-level names carry no leading slash.
        const std::string where = path.empty() ? name : path + "/" + name;
        if (name == "heroes_deck" || name == "hero_deck" || name == "hero_collection") {
            // Both decks show the extra slots at their prices; a collection sells none.
            for (const std::string& reason : checkHeroListNode(*child, worlds, name != "hero_collection"))
                problems.push_back(where + "/" + reason);
            continue;
        }
        checkNamed(*child, where, worlds, problems);
    }
}

std::vector<std::string> checkFile(const char* fileName)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // A file that does not load gives a single reason and is not walked.
    const iXML* root = resources->getXML(fileName);
    if (root == nullptr)
        return {"the file does not load"};
    std::vector<std::string> problems;
    // The configured worlds are read once per file and shared by every list found in it.
    checkNamed(*root, std::string(), configuredWorlds(), problems);
    resources->releaseResource(fileName);
    return problems;
}

} // namespace

std::vector<std::string> checkStartViewHeroList() { return checkFile("game/mission_goals_view.xml"); }

namespace {

// True when the "button" child of the move element holds a "group" whose "group_id" reads as the
// state; a missing "button" gives false.
bool hasButtonState(const iXML& move, int state)
{
    const iXML* button = xmlChild(&move, "button");
    iXML* child = nullptr;
    std::string name;
    for (size_t i = 0; button != nullptr && button->getChildAt(i, child, &name); ++i)
        if (child != nullptr && name == "group" && Engine::xmlValueInt(child->getAttribute(L"group_id")) == state)
            return true;
    return false;
}

void checkFloatedSlots(const iXML& list, const std::string& where, const std::function<bool(const std::string&)>& textureLoads,
                       std::vector<std::string>& problems)
{
    // Each world entry of the list is checked on its own, and the reason path names the list and
    // the world, as in "hero_deck/worlds/2/floated_slot".
    const iXML* worlds = xmlChild(&list, "worlds");
    iXML* entry = nullptr;
    for (size_t i = 0; worlds != nullptr && worlds->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        const std::string at = where + "/worlds/" + std::to_string(Engine::xmlValueInt(entry->getAttribute(L"world_number"))) + "/floated_slot";
        const iXML* slots = xmlChild(xmlChild(entry, "floated_slot"), "slots");
        // Fewer than four backgrounds skips the texture checks for that world.
        if (slots == nullptr || slots->getChildCount() < 4) {
            problems.push_back(at + ": fewer than four kind backgrounds under \"slots\"");
            continue;
        }
        iXML* background = nullptr;
        // Only the first four backgrounds are tested, one per kind; a null child or an empty
        // "texture" counts as one that does not load.
        for (size_t k = 0; k < 4 && slots->getChildAt(k, background); ++k) {
            const std::string texture = background != nullptr ? Engine::xmlValueString(background->getAttribute(L"texture")) : std::string();
            if (texture.empty() || !textureLoads(texture))
                problems.push_back(at + "/slots: background " + std::to_string(k) + " has no texture that loads");
        }
    }
}

/** The "collections" column of the shop's layout, wherever it sits. */
const iXML* findHeroColumn(const iXML& node)
{
    // Searches depth first in child order: a node's own children are searched before its next
    // sibling, and the first match is returned.
    iXML* child = nullptr;
    std::string name;
    for (size_t i = 0; node.getChildAt(i, child, &name); ++i) {
        if (child == nullptr)
            continue;
        if (name == "shop_column" && Engine::xmlValueString(child->getAttribute(L"type")) == "collections")
            return child;
        if (const iXML* found = findHeroColumn(*child))
            return found;
    }
    return nullptr;
}

bool textureFileLoads(const std::string& name)
{
    // True only when the whole file reads and decodes as a texture; the decoded image is dropped.
    std::vector<uint8_t> bytes;
    Engine::cImage image;
    return Engine::readWholeFile(name, bytes) && Engine::decodeTextureImage(bytes.data(), bytes.size(), image);
}

} // namespace

std::vector<std::string> checkHeroColumn(const iXML& column, const std::function<bool(const std::string&)>& textureLoads)
{
    std::vector<std::string> problems;
    const iXML* move = nullptr;
    iXML* child = nullptr;
    std::string name;
    // The loop does not stop at a match, so when there are several "move" buttons the last one is
    // checked.
    for (size_t i = 0; column.getChildAt(i, child, &name); ++i)
        if (child != nullptr && name == "button_ex" && Engine::xmlValueString(child->getAttribute(L"tag")) == "move")
            move = child;
    if (move == nullptr)
        problems.push_back("move: no \"button_ex\" tagged \"move\"");
    else
        for (const int state : {0, 1})
            if (!hasButtonState(*move, state))
                problems.push_back("move: no button state " + std::to_string(state));
    // Both lists must be direct children of the column, and their reasons start with the list's
    // name.
    for (const char* list : {"hero_collection", "hero_deck"}) {
        if (const iXML* node = xmlChild(&column, list))
            checkFloatedSlots(*node, list, textureLoads, problems);
        else
            problems.push_back(std::string(list) + ": missing");
    }
    return problems;
}

std::vector<std::string> checkShopHeroLists()
{
    // The general hero list rules run first through checkFile, which loads and releases the file
    // itself; the file is then loaded again for the column.
    std::vector<std::string> problems = checkFile("shop_extended/shop_extended_view.xml");
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const iXML* root = resources->getXML("shop_extended/shop_extended_view.xml");
    // checkFile has already reported a file that does not load.
    if (root == nullptr)
        return problems;
    if (const iXML* column = findHeroColumn(*root)) {
        for (const std::string& reason : checkHeroColumn(*column, &textureFileLoads))
            problems.push_back("collections/" + reason);
    } else {
        problems.push_back("no \"collections\" column");
    }
    resources->releaseResource("shop_extended/shop_extended_view.xml");
    return problems;
}

namespace {

/** One layout's view of a world's hero deck: its slot count, slots owned from the start and extra slots' prices. */
struct sDeckLayout {
    // -1 marks a count that was not read, so two unread counts compare equal.
    std::int32_t total = -1;
    std::int32_t inUse = -1;
    // Distinguishes a list with no "additional_slots" node from one that has the node but no
    // prices.
    bool hasPrices = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> prices; // stars, coins
};

// Counts come from settings and prices from priceSettings. For the towers bar both are the same
// node; for a list the prices sit under additional_slot/slots_settings. Prices keep child order,
// and each pair starts at 0 stars and 0 coins before its attributes are read.
sDeckLayout readDeck(const iXML* settings, const iXML* priceSettings)
{
    sDeckLayout deck;
    if (settings != nullptr) {
        readNumber(settings, L"slots_total", deck.total);
        readNumber(settings, L"slots_in_use", deck.inUse);
    }
    const iXML* prices = xmlChild(priceSettings, "additional_slots");
    deck.hasPrices = prices != nullptr;
    iXML* price = nullptr;
    for (size_t i = 0; prices != nullptr && prices->getChildAt(i, price); ++i) {
        std::int32_t stars = 0, coins = 0;
        readNumber(price, L"price_stars", stars);
        readNumber(price, L"price_coins", coins);
        deck.prices.emplace_back(stars, coins);
    }
    return deck;
}

/** The first element of that name at or below the node. */
const iXML* findNamed(const iXML& node, const std::string& wanted)
{
    // Uses the same depth-first order as findHeroColumn, matching on the element name alone.
    iXML* child = nullptr;
    std::string name;
    for (size_t i = 0; node.getChildAt(i, child, &name); ++i) {
        if (child == nullptr)
            continue;
        if (name == wanted)
            return child;
        if (const iXML* found = findNamed(*child, wanted))
            return found;
    }
    return nullptr;
}

// Builds the layout's text for a reason: counts always, prices only when the node exists. A priced
// slot shows its coins when they are not 0, else its stars. For example, total 5, in use 3 and
// prices (0, 100) and (20, 0) give "5 slots, 3 from the start, extra slots at 100 coins 20 stars".
std::string describe(const sDeckLayout& deck)
{
    std::string text = std::to_string(deck.total) + " slots, " + std::to_string(deck.inUse) + " from the start";
    if (!deck.hasPrices)
        return text;
    if (deck.prices.empty())
        return text + ", no extra slot priced";
    text += ", extra slots at";
    for (const auto& [stars, coins] : deck.prices)
        text.append(" ").append(coins != 0 ? std::to_string(coins) + " coins" : std::to_string(stars) + " stars");
    return text;
}

} // namespace

std::vector<std::string> checkHeroDeckLayouts(const iXML& bar, const iXML& shop, const iXML& startView)
{
    std::vector<std::string> problems;
    // Each file is searched once for its deck anywhere in the tree, and that one node serves every
    // world.
    const iXML* shopDeck = findNamed(shop, "hero_deck");
    const iXML* viewDeck = findNamed(startView, "heroes_deck");
    const iXML* worlds = xmlChild(&bar, "worlds");
    iXML* entry = nullptr;
    for (size_t i = 0; worlds != nullptr && worlds->getChildAt(i, entry); ++i) {
        const iXML* hero = xmlChild(entry, "hero");
        // Worlds of the bar without a "hero" element have no hero deck to compare.
        if (hero == nullptr)
            continue;
        const int number = Engine::xmlValueInt(entry->getAttribute(L"world_number"));
        const iXML* barSettings = xmlChild(hero, "slots_settings");
        const sDeckLayout reference = readDeck(barSettings, barSettings);
        const std::string where = "worlds/" + std::to_string(number) + ": the towers bar's hero slots (" + describe(reference) + ")";
        const struct {
            const char* name;
            const iXML* list;
        } others[] = {{"the shop's hero deck", shopDeck}, {"the mission start view's hero deck", viewDeck}};
        for (const auto& other : others) {
            // A list whose deck was not found in its file is skipped, just as a missing world is.
            const iXML* otherEntry = other.list != nullptr ? worldEntry(*other.list, number) : nullptr;
            if (otherEntry == nullptr)
                continue; // the list's own rules report a missing world
            const sDeckLayout deck = readDeck(xmlChild(otherEntry, "slots_settings"),
                                              xmlChild(xmlChild(otherEntry, "additional_slot"), "slots_settings"));
            const bool sameCount = deck.total == reference.total && deck.inUse == reference.inUse;
            // A list that sells no slot needs no prices; one that does sells them at the bar's prices.
            const bool samePrices = !deck.hasPrices || deck.prices == reference.prices;
            // Each disagreeing list gives its own reason, so one world can yield two. The price
            // lists must match pair by pair, in order.
            if (!sameCount || !samePrices)
                problems.push_back(where + " and " + other.name + " (" + describe(deck) +
                                   ") differ: they share one profile string of bought slots, so they need one count and one price list");
        }
    }
    return problems;
}

std::vector<std::string> checkHeroDeckAgreement()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const char* shopName = "shop_extended/shop_extended_view.xml";
    const char* viewName = "game/mission_goals_view.xml";
    // Only the shop and start view are tested for presence here. If any of the three files fails
    // to load, the comparison is skipped and nothing is reported.
    if (!files->isIndexed(shopName) || !files->isIndexed(viewName))
        return {};
    const iXML* bar = resources->getXML(cTowersBarV1::kFileName);
    const iXML* shop = resources->getXML(shopName);
    const iXML* view = resources->getXML(viewName);
    std::vector<std::string> problems;
    if (bar != nullptr && shop != nullptr && view != nullptr)
        problems = checkHeroDeckLayouts(*bar, *shop, *view);
    // Each of the three names is released once after the comparison.
    for (const char* name : {cTowersBarV1::kFileName, shopName, viewName})
        resources->releaseResource(name);
    return problems;
}

std::vector<std::string> checkHeroListNode(const iXML& node, const std::vector<int>& heroWorlds, bool deck)
{
    std::vector<std::string> problems;
    // The set drops duplicate world numbers and orders them, and world 0 is always checked: for
    // heroWorlds {3, 1, 3} the entries for worlds 0, 1 and 3 are required.
    std::set<int> worlds(heroWorlds.begin(), heroWorlds.end());
    worlds.insert(0);
    for (const int number : worlds) {
        const std::string where = "worlds/" + std::to_string(number);
        const iXML* entry = worldEntry(node, number);
        if (entry == nullptr)
            problems.push_back(where + ": no entry");
        else
            checkEntry(*entry, where, deck, problems);
    }
    return problems;
}

} // namespace DataCheck
