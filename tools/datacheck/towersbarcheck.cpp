/*
 * Checks two GUI files through the resource manager: the towers bar layout against the configured
 * worlds, and the tower info panel for its range and buttons. configuredWorlds reads the game
 * configuration's world numbers. checkTowersBar looks up each of them in the bar's "worlds" list
 * through worldEntry and hands that world's "slots" to checkSlots. Each public check gets its XML
 * from getXML, releases it before returning, and returns problem lines that carry no file name.
 */
#include "towersbarcheck.h"

#include <set>

#include "app/apphelpers.h"
#include "filemanager.h"
#include "game/gameconfig.h"
#include "game/parse.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar.h"
#include "narrowstring.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "xml.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

/** Degrees off the horizontal from which a pull out of the bar must take the tower. */
constexpr float kShallowestPull = 30.0f;

/** The world numbers of the game configuration, in record order. */
std::vector<int> configuredWorlds()
{
    std::vector<int> numbers;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // An unindexed configuration gives no worlds, so checkTowersBar then checks none.
    if (!Engine::iFileManager::s_instance->isIndexed(cGameConfig::kFileName))
        return numbers;
    const iXML* root = resources->getXML(cGameConfig::kFileName);
    iXML* worlds = nullptr;
    if (root != nullptr && root->getChild("worlds", worlds) && worlds != nullptr) {
        iXML* world = nullptr;
        for (size_t i = 0; worlds->getChildAt(i, world); ++i)
            if (world != nullptr)
                numbers.push_back(Engine::xmlValueInt(world->getAttribute(L"world_number")));
    }
    resources->releaseResource(cGameConfig::kFileName);
    return numbers;
}

const iXML* worldEntry(const iXML& root, int number)
{
    const iXML* worlds = xmlChild(&root, "worlds");
    iXML* entry = nullptr;
    // The first entry whose world_number matches wins; later entries with the same number are
    // never looked at.
    for (size_t i = 0; worlds != nullptr && worlds->getChildAt(i, entry); ++i)
        if (entry != nullptr && Engine::xmlValueInt(entry->getAttribute(L"world_number")) == number)
            return entry;
    return nullptr;
}

void checkSlots(const iXML& slots, const std::string& where, std::vector<std::string>& problems)
{
    // getNamedCount is compared with kTowerSlots, and the loop below looks at no more than that
    // many slots.
    if (slots.getNamedCount() < static_cast<size_t>(cTowersBarV1::kTowerSlots))
        problems.push_back(where + ": fewer than four tower slots");
    iXML* slot = nullptr;
    for (size_t i = 0; i < static_cast<size_t>(cTowersBarV1::kTowerSlots) && slots.getChildAt(i, slot); ++i) {
        const iXML* out = xmlChild(xmlChild(slot, "button"), "out");
        const std::string texture = out != nullptr ? toString(out->getAttribute(L"texture")) : std::string();
        // A slot without button/out, or without a texture attribute, is reported with an empty
        // name.
        if (texture.empty() || !Engine::iFileManager::s_instance->isIndexed(texture))
            problems.push_back(where + "/slot[" + std::to_string(i) + "]: no image \"" + texture + "\"");
    }
}

} // namespace

std::vector<std::string> checkTowersBar()
{
    std::vector<std::string> problems;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const iXML* root = resources->getXML(cTowersBarV1::kFileName);
    if (root == nullptr)
        return {"the file does not load"};
    for (const char* name : {"vertical_horizontal_drag_and_drop_base", "left_slots_moving", "right_slots_moving"})
        if (xmlChild(root, name) == nullptr)
            problems.push_back(std::string("no \"") + name + "\"");
    // A mouse pulls a tower out of the bar at a shallow angle as often as
    // straight up: a pull this far off the horizontal must take the tower.
    if (const iXML* gesture = xmlChild(root, "vertical_horizontal_drag_and_drop_base")) {
        // These starting values stand unless parseFloat sets them, and they fail the test below.
        float start = 45.0f, end = 135.0f;
        parseFloat(start, gesture->getAttribute(L"sector_start"));
        parseFloat(end, gesture->getAttribute(L"sector_end"));
        // With kShallowestPull at 30, the sector must start at or below 30 and end at or above
        // 150: 20 to 160 passes, 45 to 135 fails.
        if (!(start <= kShallowestPull && end >= 180.0f - kShallowestPull))
            problems.push_back("vertical_horizontal_drag_and_drop_base: the sector " + std::to_string(static_cast<int>(start)) + " to " +
                               std::to_string(static_cast<int>(end)) + " degrees lets a pull " +
                               std::to_string(static_cast<int>(kShallowestPull)) +
                               " degrees off the horizontal slide the bar instead of taking the tower");
    }
    std::set<int> seen;
    for (const int number : configuredWorlds()) {
        // A world number configured twice is checked and reported once.
        if (!seen.insert(number).second)
            continue;
        const std::string where = "worlds/world " + std::to_string(number);
        const iXML* entry = worldEntry(*root, number);
        if (entry == nullptr) {
            problems.push_back(where + ": no entry");
            continue;
        }
        if (const iXML* slots = xmlChild(entry, "slots"))
            checkSlots(*slots, where + "/slots", problems);
        else
            problems.push_back(where + ": no \"slots\"");
    }
    // Released only after every lookup into root is done.
    resources->releaseResource(cTowersBarV1::kFileName);
    return problems;
}

std::vector<std::string> checkTowerInfo()
{
    std::vector<std::string> problems;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const iXML* root = resources->getXML(cTowerInfo::kFileName);
    if (root == nullptr)
        return {"the file does not load"};
    const iXML* range = Engine::xmlChild(root, "range");
    float diameter = 0.0f;
    if (range == nullptr)
        problems.emplace_back("no \"range\"");
    else if (!parseFloat(diameter, range->getAttribute(L"diameter")) || !(diameter > 0.0f))
        problems.emplace_back("\"range\" has no \"diameter\" above 0");
    if (const iXML* gui = Engine::xmlChild(root, "gui")) {
        // Each listed button must be a direct child of "gui"; each missing one gets its own line.
        for (const char* name : {"btnupgrade_l", "btnupgrade_c", "btnupgrade_r", "btnupgrade_l_st", "btnupgrade_c_st",
                                 "btnupgrade_up", "btnupgrade_r_st", "btnrepair", "btnsell", "btnresp", "btn_level_up_max"})
            if (Engine::xmlChild(gui, name) == nullptr)
                problems.push_back(std::string("gui: no \"") + name + "\"");
    } else {
        problems.emplace_back("no \"gui\"");
    }
    resources->releaseResource(cTowerInfo::kFileName);
    return problems;
}

} // namespace DataCheck
