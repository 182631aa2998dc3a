/*
 * Sets up the combat fixture for control towers that carry interceptors. SetUp rewrites the
 * fixture's hierarchy, towers, sounds and effects texts in memory, then files an interceptors
 * document that flight and interceptorsFile build as text. overridden swaps or adds attributes
 * inside a single opening tag, which is how a caller changes one key of the radar's entry or of
 * its plane. radar adds a tower whose interceptor the manager holds, while loose builds one that
 * the caller owns. flyUntil steps a single plane and play steps the whole game, both at
 * cGame::kPlayStep.
 */
#pragma once
// Control towers with their interceptors, over the combat fixture: the radar
// keeps 1, 3 and 2 planes at its sub-levels; its branch "airbase" is
// configured like it and the branch "beacon" is not. The interceptors of the
// test: 100 health, a reload of 2 s, a patrol circle of 70, a chase band
// around 50, a glide of 40 and a main cannon firing "shell".

#include <memory>
#include <string>
#include <vector>

#include "game/combat_fixture.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/interceptors/serializabletween.h"
#include "game/towers/controltower.h"
#include "game/units/aircraftbase.h"
#include "gfx/animation2.h"

namespace interceptortest {

using Engine::cVector2;

// The attributes of `overrides` (key="value" ...) take the place of the same keys in `element`.
inline std::string overridden(std::string element, const std::string& overrides)
{
    // Walks each '=' of `overrides`. The key runs back to the previous space or newline, or to the
    // start; the value sits between the quotes after the '='. For `health="0,0,0"` the key becomes
    // ` health="` and the value `0,0,0`, and the search resumes at the closing quote.
    std::size_t at = 0;
    while ((at = overrides.find('=', at)) != std::string::npos) {
        const std::size_t keyStart = overrides.find_last_of(" \n", at) == std::string::npos
                                         ? 0
                                         : overrides.find_last_of(" \n", at) + 1;
        // The leading space makes the key match only a whole attribute name, so ` radius="` cannot
        // match inside ` battle_radius="`.
        const std::string key = " " + overrides.substr(keyStart, at - keyStart) + "=\"";
        const std::size_t valueEnd = overrides.find('"', at + 2);
        const std::string value = overrides.substr(at + 2, valueEnd - at - 2);
        const std::size_t old = element.find(key);
        if (old != std::string::npos) {
            const std::size_t oldEnd = element.find('"', old + key.size());
            element.replace(old + key.size(), oldEnd - old - key.size(), value);
        } else {
            // A key the tag lacks goes in just before the first '>'. For example, `explode_chance`
            // on `<radar ... explosion_sound="crash">` becomes that tag's last attribute.
            element.insert(element.find('>'), key + value + "\"");
        }
        at = valueEnd;
    }
    return element;
}

inline std::string flight(const std::string& extra = "")
{
    // Only the opening tag passes through overridden; the cannons and aircraft are appended
    // afterwards, so an override never reaches a cannon's `rect` or `attack_radius`.
    return overridden(R"(<interceptor rect="0,0,20,20" hotspot="10,10" health="100,100,100" reload_time="2,2,2"
      rotation_speed_deg="60" acceleration_patrolling_speed="40" rotation_to_target_speed_deg="150,150,150"
      acceleration_to_target_speed_deg="100,100,100" battle_radius="0,50" battle_speed_deg="90"
      acceleration_to_battle_speed_deg="60" battle_distance="50" self_radius="10" explode_on_distance="40,40,40"
      falling_speed="100,100,100" acceleration_falling_speed="60,60,60" approach_radius="60,0" scale_max="1"
      scale_min="0.5">)", extra) + R"(<cannons><cannon type="0" bullet_name="shell" aiming_type="radius" rotation_speed="360"
      attack_radius="110,110,110" attack_speed="2,2,2" rect="0,0,8,2"/><cannon type="7" rect="0,0,8,2"/>
      <cannon type="1" bullet_name="shell" aiming_type="radius" attack_radius="120,120,120" rect="0,0,8,2"/></cannons>
      <aircraft altitude="30" altitude_lower="15"/></interceptor>)";
}

inline std::string interceptorsFile(const std::string& radarKeys = "", const std::string& radarFlight = "")
{
    const std::string strike = R"( explode_damage="1,1,1" explode_on_distance="250,250,250" falling_sound="fall"
      explosion_sound="crash")";
    // Both sets of keys apply to the radar's entry alone; the airbase entry always gets the plain
    // flight().
    return "<i><worlds><world world_number=\"0\">" + overridden("<radar" + strike + ">", radarKeys) +
           flight(radarFlight) + "</radar><airbase" + strike + ">" + flight() + "</airbase></world></worlds></i>";
}

class Squadron : public combattest::Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        auto& files = m_effects->files;
        std::string hierarchy = combattest::kHierarchy;
        const std::string radar =
            R"(<tower_b tower_name="radar" price="80,80,80" experience="10,20,20" health="100,100,100" attack_radius="300,300,300"/>)";
        // find must locate the exact radar line of combattest::kHierarchy. If that text changes,
        // find yields npos and std::string::replace throws std::out_of_range, which fails SetUp.
        hierarchy.replace(hierarchy.find(radar), radar.size(),
                          R"(<tower_b tower_name="radar" sub_levels="3" planes="1,3,2" price="80,80,80" experience="10,20,20"
               health="100,100,100" attack_radius="300,300,300" hit_coefficient_0="1,1,1,1,1,1,1,1">
              <branch_0 tower_name="airbase" sub_levels="3" planes="3,3,3" price="80,80,80" experience="10,20,20"
               health="100,100,100" attack_radius="300,300,300"/>
              <branch_1 tower_name="beacon" planes="2,2,2" price="80,80,80" experience="10,20,20" health="100,100,100"
               attack_radius="300,300,300"/></tower_b>)");
        files.add(kTowersHierarchyFile, hierarchy);
        std::string towers = combattest::kTowers;
        const std::string end = "</radar></tower_b>";
        towers.replace(towers.find(end), end.size(), R"(<flag rect="0,0,10,10" position="-10,-12" frames="2" fps="4"/></radar>
          <airbase aiming_effect_aim_name="radar_aim"><platform rect="0,0,40,40" platform_size="2"/></airbase>
          <beacon><platform rect="0,0,40,40" platform_size="2"/></beacon></tower_b>)");
        const std::string radarOpen = "<radar>";
        // This runs after the closing-tag edit. That edit adds no `<radar>` text, so this find
        // still lands on the radar's own opening tag.
        towers.replace(towers.find(radarOpen), radarOpen.size(), R"(<radar aiming_effect_aim_name="radar_aim">)");
        files.add(cTowersManager::kFileName, towers);
        files.add(cInterceptorsManager::kFileName, interceptorsFile());
        std::string sounds = files.files.at(test::cMemFileManager::key("sounds/soundmanager.xml"));
        std::string more;
        for (const char* name : {"fall", "crash"})
            more += std::string("<sound name=\"") + name + "\" filename=\"sounds/beep.wav\" max_count=\"100\"/>";
        // Registers "fall" and "crash", the falling_sound and explosion_sound named in both
        // strikes of interceptorsFile, just before the closing </sounds>.
        sounds.insert(sounds.find("</sounds>"), more);
        files.add("sounds/soundmanager.xml", sounds);
        std::string list;
        for (const char* name : {"hit_tower", "explode_tower", "autorepair_tower", "tower_burn", "hit_soldier_critical",
                                 "tower_death_shot", "enemy_smoke", "hit_air", "parts_fighter", "exploding_technics",
                                 "aircraft_hit_ground", "radar_aim"})
            list += std::string("<effect name=\"") + name + "\" filename=\"particles/burst.pfx\"/>";
        // The effects list includes "radar_aim", the aim effect named by the radar and airbase
        // entries of the towers text.
        list += R"(<effect name="flash" filename="particles/flash.pfx"/>)";
        m_effects->addList(list);
    }

    /** A control tower on the level with the first interceptor its build gives it. */
    cControlTower* radar(cVector2 at = cVector2(300.0f, 300.0f), cNode* node = nullptr)
    {
        auto* tower = dynamic_cast<cControlTower*>(add(1, at, node));
        EXPECT_NE(tower, nullptr);
        const bool reload = false;
        m_interceptors->addInterceptor(tower, reload);
        return tower;
    }

    std::vector<cInterceptor*> of(const cTowerBase* tower) const { return m_interceptors->getInterceptorsOf(tower); }

    /** An interceptor of no manager, for the flight's own checks. */
    std::unique_ptr<cInterceptor> loose(cTowerBase* tower, bool reload = false)
    {
        // reload points at this function's own parameter; the caller's unique_ptr owns the plane.
        return std::make_unique<cInterceptor>(m_interceptors->findEntry(tower), tower, &reload);
    }

    /** The same of the radar's entry with keys of the entry and of its plane taking the place of the test's. */
    std::unique_ptr<cInterceptor> loose(cTowerBase* tower, const std::string& entryKeys, const std::string& planeKeys)
    {
        const std::string text = interceptorsFile(entryKeys, planeKeys);
        // Kept in m_document, since the entry pointer handed to the plane points into it; each
        // call replaces the previous document.
        m_document = std::make_unique<Engine::cXML>(text.data(), text.size());
        const Engine::iXML* entry =
            Engine::xmlChild(Engine::xmlChild(Engine::xmlChild(m_document.get(), "worlds"), "world"), "radar");
        EXPECT_NE(entry, nullptr);
        const bool reload = false;
        return std::make_unique<cInterceptor>(entry, tower, &reload);
    }

    /** Steps the interceptor until it is in the state; false past the bound. */
    static bool flyUntil(cInterceptor& plane, std::int32_t state, int bound, int* taken = nullptr)
    {
        for (int i = 0; i < bound; ++i) {
            // The check comes before each step. A plane already in the state gives taken 0, a
            // state reached only by the last of the bound steps is reported false, and a state
            // still pending does not count.
            if (plane.getState() == state && plane.getPendingState() == 0) {
                if (taken != nullptr)
                    *taken = i;
                return true;
            }
            plane.update(cGame::kPlayStep);
        }
        return false;
    }

    cAircraftBase* aircraft(float distance = 200.0f)
    {
        auto* unit = dynamic_cast<cAircraftBase*>(spawn(6, 0, distance));
        EXPECT_NE(unit, nullptr);
        return unit;
    }

    /** Steps the whole mission as the game does. */
    void play(int steps)
    {
        for (int i = 0; i < steps; ++i)
            m_game.playStep(cGame::kPlayStep);
    }

    // Held by the fixture so the document read by the keyed loose outlives that call.
    std::unique_ptr<Engine::cXML> m_document;
};

} // namespace interceptortest
