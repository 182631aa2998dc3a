/*
 * Keeps the ten supply prices and the helpers that map a supply type to its name and to the
 * profile key of the count owned. The constructor reads the prices through the resource manager
 * and then releases the file. The free functions keep counts in the profile, where a missing value
 * or -1 means the supply is not yet available. Types outside 0..9 get a null name, a scratch price
 * of 0, or a key index with no key behind it.
 */
#include "ui/suppliescontrol.h"

#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/xmlvalues.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cSuppliesControl* g_suppliesControl = nullptr;

namespace {

// Indexed by type; getSupplyType searches it by exact name.
constexpr const char* kSupplyNames[cSuppliesControl::kTypeCount] = {
    "auto_repair", "resurrection", "security_strike", "god_hand", "freeze",
    "level_up_to_max", "newby_chest", "warrior_chest", "veteran_chest", "elite_chest",
};

// Counts sit at consecutive key indices, so type t uses kFirstSupplyKey + t; the mission supplies
// end at kKeyLevelUpToMax.
constexpr std::int32_t kFirstSupplyKey = kKeyAutorepairs;
constexpr std::int32_t kLastMissionSupplyKey = kKeyLevelUpToMax;
// The tutorial kind that introduces the supplies.
constexpr std::uint32_t kSuppliesTutorial = 9;

bool isSupplyType(std::int32_t type) { return type >= 0 && type < cSuppliesControl::kTypeCount; }

/** The profile key of the type's count; null (after the trace) for a type without one. */
const char* supplyKey(std::int32_t type) { return getProfileKey(supplyProfileKey(type)); }

} // namespace

cSuppliesControl::cSuppliesControl()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    // Without a resource manager or the file, every price stays 0.
    if (document == nullptr)
        return;
    loadPrices(*document);
    resources->releaseResource(kFileName);
}

cSuppliesControl::~cSuppliesControl()
{
    // The global is cleared only when it points at this object.
    if (g_suppliesControl == this)
        g_suppliesControl = nullptr;
}

void cSuppliesControl::loadPrices(const Engine::iXML& document)
{
    const std::size_t count = document.getNamedCount();
    // Extra entries are only traced; the loop below stops at kTypeCount, or earlier for a shorter
    // file.
    if (count > static_cast<std::size_t>(kTypeCount))
        Engine::trace("(WW) cSuppliesControl: %zu entries, the ones past the %d supply types are ignored.", count, kTypeCount);
    for (std::int32_t i = 0; i < kTypeCount && static_cast<std::size_t>(i) < count; ++i) {
        Engine::iXML* entry = nullptr;
        if (document.getChildAt(static_cast<std::size_t>(i), entry) && entry != nullptr)
            gfxReadInt(*entry, L"price_buy", m_prices[i]);
    }
}

std::int32_t& cSuppliesControl::getPrice(std::int32_t type)
{
    if (isSupplyType(type))
        return m_prices[type];
    // A caller may write through the reference: what it writes is dropped at the next call.
    m_noPrice = 0;
    return m_noPrice;
}

const char* getSupplyName(std::int32_t type) { return isSupplyType(type) ? kSupplyNames[type] : nullptr; }

std::int32_t getSupplyType(std::string_view name)
{
    for (std::int32_t type = 0; type < cSuppliesControl::kTypeCount; ++type)
        if (name == kSupplyNames[type])
            return type;
    // kTypeCount signals no match, and every other helper here treats it as out of range.
    return cSuppliesControl::kTypeCount;
}

std::int32_t supplyProfileKey(std::int32_t type)
{
    if (isSupplyType(type))
        return kFirstSupplyKey + type;
    Engine::trace("ERROR: suppliesType2Const - no has Supplies:%d", type);
    // kProfileKeyCount lies past the key table, so supplyKey gets null for it.
    return kProfileKeyCount;
}

std::int32_t supplyTypeOfProfileKey(std::int32_t keyIndex)
{
    if (keyIndex >= kFirstSupplyKey && keyIndex <= kLastMissionSupplyKey)
        return keyIndex - kFirstSupplyKey;
    // Keys outside the mission range, the chest keys included, all map to type 6.
    return 6;
}

std::int32_t getSupplyCount(std::int32_t type)
{
    const char* key = supplyKey(type);
    return key != nullptr ? Engine::cProfile::getInt(key, 0) : 0;
}

bool hasSupplyCount(std::int32_t type)
{
    if (g_gameState == nullptr)
        return false;
    const char* key = supplyKey(type);
    // -1 is the default asked for, so a key never written and a stored -1 both mean not available,
    // while a stored 0 means available with none left.
    return key != nullptr && Engine::cProfile::getInt(key, -1) != -1;
}

void addSupplyCount(std::int32_t type, std::int32_t amount)
{
    if (const char* key = supplyKey(type))
        cGameState::incrementProfileInt(key, amount);
}

void resetSupply(std::int32_t type)
{
    const char* key = supplyKey(type);
    if (key == nullptr)
        return;
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->setEnabled(kSuppliesTutorial, true);
    // Storing 0 makes hasSupplyCount true for the type from now on.
    Engine::cProfile::setInt(key, 0);
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}
