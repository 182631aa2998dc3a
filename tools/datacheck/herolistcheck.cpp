#include "herolistcheck.h"

#include <set>

#include "filemanager.h"
#include "game/gameconfig.h"
#include "game/parse.h"
#include "resource/resourcemanager.h"
#include "vector2.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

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

void checkEntry(const iXML& entry, const std::string& where, bool deck, std::vector<std::string>& problems)
{
    const iXML* slots = xmlChild(&entry, "slots");
    if (slots == nullptr || slots->getChildCount() < 4)
        problems.push_back(where + "/slots: fewer than four kind buttons");
    std::int32_t total = 0, inUse = 0;
    const iXML* settings = xmlChild(&entry, "slots_settings");
    if (settings == nullptr || !readNumber(settings, L"slots_total", total) || !readNumber(settings, L"slots_in_use", inUse))
        problems.push_back(where + "/slots_settings: no \"slots_total\" and \"slots_in_use\"");
    else if (inUse < 0 || inUse > total)
        problems.push_back(where + "/slots_settings: \"slots_in_use\" outside 0 .. \"slots_total\"");
    float distance = 0.0f;
    const iXML* list = xmlChild(&entry, "list");
    if (list == nullptr || !parseFloat(distance, list->getAttribute(L"distance_to_drop")) || !(distance > 0.0f))
        problems.push_back(where + "/list: no positive \"distance_to_drop\"");
    Engine::cVector2 size;
    const iXML* proto = xmlChild(&entry, "tower_icon_proto");
    if (proto == nullptr || !parseVector(size, proto->getAttribute(L"slot_size")) || !(size.x > 0.0f) || !(size.y > 0.0f))
        problems.push_back(where + "/tower_icon_proto: no positive \"slot_size\"");
    if (!deck)
        return;
    const iXML* additional = xmlChild(&entry, "additional_slot");
    if (additional == nullptr || xmlChild(additional, "slot") == nullptr) {
        problems.push_back(where + "/additional_slot: no \"slot\" button");
        return;
    }
    const iXML* prices = xmlChild(xmlChild(additional, "slots_settings"), "additional_slots");
    const auto count = prices != nullptr ? static_cast<std::int32_t>(prices->getChildCount()) : 0;
    if (count < total - inUse)
        problems.push_back(where + "/additional_slot: fewer prices than extra slots");
}

/** The world numbers of the game configuration. */
std::vector<int> configuredWorlds()
{
    std::vector<int> numbers;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (!Engine::iFileManager::s_instance->isIndexed(cGameConfig::kFileName))
        return numbers;
    const iXML* worlds = xmlChild(resources->getXML(cGameConfig::kFileName), "worlds");
    iXML* world = nullptr;
    for (size_t i = 0; worlds != nullptr && worlds->getChildAt(i, world); ++i)
        if (world != nullptr)
            numbers.push_back(Engine::xmlValueInt(world->getAttribute(L"world_number")));
    resources->releaseResource(cGameConfig::kFileName);
    return numbers;
}

/** Checks every element of one of the names below the node, with its path in the reasons. */
void checkNamed(const iXML& node, const std::string& path, const std::vector<int>& worlds, std::vector<std::string>& problems)
{
    iXML* child = nullptr;
    std::string name;
    for (size_t i = 0; node.getChildAt(i, child, &name); ++i) {
        if (child == nullptr)
            continue;
        const std::string where = path.empty() ? name : path + "/" + name;
        if (name == "heroes_deck" || name == "hero_deck" || name == "hero_collection") {
            for (const std::string& reason : checkHeroListNode(*child, worlds, name == "hero_deck"))
                problems.push_back(where + "/" + reason);
            continue;
        }
        checkNamed(*child, where, worlds, problems);
    }
}

std::vector<std::string> checkFile(const char* fileName)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const iXML* root = resources->getXML(fileName);
    if (root == nullptr)
        return {"the file does not load"};
    std::vector<std::string> problems;
    checkNamed(*root, std::string(), configuredWorlds(), problems);
    resources->releaseResource(fileName);
    return problems;
}

} // namespace

std::vector<std::string> checkStartViewHeroList() { return checkFile("game/mission_goals_view.xml"); }

std::vector<std::string> checkShopHeroLists() { return checkFile("shop_extended/shop_extended_view.xml"); }

std::vector<std::string> checkHeroListNode(const iXML& node, const std::vector<int>& heroWorlds, bool deck)
{
    std::vector<std::string> problems;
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
