#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/tableload.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;

/**
 * The hero-tower perks of every world: per world number and perk name, the
 * six icons a perk is shown with and three numbers. Looked up by a towers
 * table node's "icon_name". The icons stay the table's; callers draw them and
 * never delete them.
 */
class cPerks {
public:
    struct PerkInfo {
        std::unique_ptr<gfxAnimation2> gameIcon;
        std::unique_ptr<gfxAnimation2> heroIcon;
        std::unique_ptr<gfxAnimation2> shopIcon;
        std::unique_ptr<gfxAnimation2> rankIcon;
        std::unique_ptr<gfxAnimation2> mediumRankIcon;
        std::unique_ptr<gfxAnimation2> bigRankIcon;
        std::uint32_t chanse = 0;
        std::uint32_t value = 0;
        std::uint32_t price = 0;

        PerkInfo();
        ~PerkInfo();
        PerkInfo(PerkInfo&&) noexcept;
        PerkInfo& operator=(PerkInfo&&) noexcept;
    };
    using PerkMap = std::map<std::string, PerkInfo>;

    /** Reads "common/perks.xml" through the resource manager; a missing or broken file gives an empty table. */
    explicit cPerks(cLoadWarnings* warnings = nullptr);
    virtual ~cPerks();

    /** Adds the worlds of a perks document's root (nothing for null); the first perk of a name and the first world of a number win. */
    void load(const Engine::iXML* root, cLoadWarnings* warnings = nullptr);

    /** The icons of a perk, or null when the world or the name is not in the table. */
    gfxAnimation2* getGameIcon(const char* name, const std::uint32_t& world) const;
    gfxAnimation2* getHeroIcon(const char* name, const std::uint32_t& world) const;
    gfxAnimation2* getShopIcon(const char* name, const std::uint32_t& world) const;
    /** Size 0 the rank icon, 1 the medium and 2 the big one; null for any other size. */
    gfxAnimation2* getRankIcon(const char* name, const std::uint32_t& world, unsigned size) const;
    /** The perk's numbers, or 0 when it is not in the table. */
    std::uint32_t getChance(const char* name, const std::uint32_t& world) const;
    std::uint32_t getValue(const char* name, const std::uint32_t& world) const;
    std::uint32_t getPrice(const char* name, const std::uint32_t& world) const;
    /** The perks of a world; an empty map for a world the table does not hold. */
    const PerkMap& findWorld(const std::uint32_t& world) const;

    cPerks(const cPerks&) = delete;
    cPerks& operator=(const cPerks&) = delete;

private:
    const PerkInfo* find(const char* name, const std::uint32_t& world) const;

    std::map<std::uint32_t, PerkMap> m_perksByWorld;
    PerkMap m_emptyPerks;
};

/** The data file of the perks table. */
inline constexpr const char* kPerksFile = "common/perks.xml";

/** The one perks table: created during start-up, deleted by the shutdown; null outside. */
extern cPerks* g_perks;
