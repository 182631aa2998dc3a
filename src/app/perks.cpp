/*
 * Holds the perks table: a map from world number to a map from perk name to PerkInfo, filled from
 * the document of kPerksFile. Each getter goes through find, and find goes through findWorld. An
 * unknown world resolves to the shared empty map, so a lookup needs no separate world check. A
 * perk that is not found gives null or 0. PerkInfo owns its icons through unique_ptr, so it can be
 * moved but not copied.
 */
#include "app/perks.h"

#include <utility>

#include "gfx/animation2.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

cPerks* g_perks = nullptr;

// Defined here, where this file's includes see gfxAnimation2, because unique_ptr's destructor and
// move assignment need the complete type.
cPerks::PerkInfo::PerkInfo() = default;
cPerks::PerkInfo::~PerkInfo() = default;
cPerks::PerkInfo::PerkInfo(PerkInfo&&) noexcept = default;
cPerks::PerkInfo& cPerks::PerkInfo::operator=(PerkInfo&&) noexcept = default;

namespace {

// All six icons are created from the same node, each from its own named entry, along with the
// three numbers.
cPerks::PerkInfo readPerk(const Engine::iXML& node)
{
    cPerks::PerkInfo perk;
    perk.gameIcon = std::make_unique<gfxAnimation2>(&node, "icon_game");
    perk.heroIcon = std::make_unique<gfxAnimation2>(&node, "icon_hero");
    perk.shopIcon = std::make_unique<gfxAnimation2>(&node, "icon_shop");
    perk.rankIcon = std::make_unique<gfxAnimation2>(&node, "icon_rank");
    perk.mediumRankIcon = std::make_unique<gfxAnimation2>(&node, "icon_rank_medium");
    perk.bigRankIcon = std::make_unique<gfxAnimation2>(&node, "icon_rank_big");
    readTableNumber(node, L"chanse", perk.chanse);
    readTableNumber(node, L"value", perk.value);
    readTableNumber(node, L"price", perk.price);
    return perk;
}

} // namespace

cPerks::cPerks(cLoadWarnings* warnings) { load(getTableDocument(kPerksFile), warnings); }

cPerks::~cPerks() = default;

void cPerks::load(const Engine::iXML* root, cLoadWarnings* warnings)
{
    // A null root or a document without "worlds" leaves the table as it was.
    Engine::iXML* worlds = nullptr;
    if (root == nullptr || !root->getChild("worlds", worlds) || worlds == nullptr)
        return;
    // The worlds are walked by count, skipping null children; the perks below are walked until
    // getChildAt fails.
    for (size_t i = 0, n = worlds->getNamedCount(); i < n; ++i) {
        Engine::iXML* world = nullptr;
        if (!worlds->getChildAt(i, world) || world == nullptr)
            continue;
        std::uint32_t number = 0;
        readTableNumber(*world, L"world_number", number);
        PerkMap perks;
        Engine::iXML* element = nullptr;
        for (size_t j = 0; world->getChildAt(j, element); ++j) {
            if (element == nullptr)
                continue;
            const std::string name = toString(element->getAttribute(L"name"));
            // A duplicate name inside one world is warned about and skipped, so the first perk of
            // that name stays.
            if (perks.count(name) != 0) {
                reportLoadWarning(warnings, element, "(WW) Perk '" + name + "' already loaded");
                continue;
            }
            perks.emplace(name, readPerk(*element));
        }
        // try_emplace keeps a world number already in the table, so a later world with the same
        // number, or a second load of it, is dropped without a warning.
        m_perksByWorld.try_emplace(number, std::move(perks));
    }
}

const cPerks::PerkInfo* cPerks::find(const char* name, const std::uint32_t& world) const
{
    // A null name yields null rather than building a string from it.
    if (name == nullptr)
        return nullptr;
    const PerkMap& perks = findWorld(world);
    const auto it = perks.find(name);
    return it != perks.end() ? &it->second : nullptr;
}

gfxAnimation2* cPerks::getGameIcon(const char* name, const std::uint32_t& world) const
{
    const PerkInfo* perk = find(name, world);
    return perk != nullptr ? perk->gameIcon.get() : nullptr;
}

gfxAnimation2* cPerks::getHeroIcon(const char* name, const std::uint32_t& world) const
{
    const PerkInfo* perk = find(name, world);
    return perk != nullptr ? perk->heroIcon.get() : nullptr;
}

gfxAnimation2* cPerks::getShopIcon(const char* name, const std::uint32_t& world) const
{
    const PerkInfo* perk = find(name, world);
    return perk != nullptr ? perk->shopIcon.get() : nullptr;
}

gfxAnimation2* cPerks::getRankIcon(const char* name, const std::uint32_t& world, unsigned size) const
{
    const PerkInfo* perk = find(name, world);
    if (perk == nullptr)
        return nullptr;
    switch (size) {
    case 0:
        return perk->rankIcon.get();
    case 1:
        return perk->mediumRankIcon.get();
    case 2:
        return perk->bigRankIcon.get();
    default:
        return nullptr;
    }
}

std::uint32_t cPerks::getChance(const char* name, const std::uint32_t& world) const
{
    const PerkInfo* perk = find(name, world);
    return perk != nullptr ? perk->chanse : 0;
}

std::uint32_t cPerks::getValue(const char* name, const std::uint32_t& world) const
{
    const PerkInfo* perk = find(name, world);
    return perk != nullptr ? perk->value : 0;
}

std::uint32_t cPerks::getPrice(const char* name, const std::uint32_t& world) const
{
    const PerkInfo* perk = find(name, world);
    return perk != nullptr ? perk->price : 0;
}

const cPerks::PerkMap& cPerks::findWorld(const std::uint32_t& world) const
{
    const auto it = m_perksByWorld.find(world);
    // Both branches return references to members, which stay valid as long as the table does.
    return it != m_perksByWorld.end() ? it->second : m_emptyPerks;
}
