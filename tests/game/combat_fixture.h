#pragma once
// Towers that shoot, over the towers' fixture: a towers table and tower
// descriptions with guns, a bullets file of the test's own, the muzzle flash
// and the bullets' effects, and the mission's bullets and interceptors
// managers beside the towers and enemies.

#include <memory>
#include <string>

#include "app/towershierarchy.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/tower_fixture.h"
#include "game/weapons/gun.h"

namespace combattest {

using Engine::cVector2;

// Every tower hits every class but the nest, to which tanks (class 2) are
// immune; experience is plenty so that none caps the damage dealt.
inline const char* const kHierarchy = R"(<h><worlds><world world_number="0">
  <towers sell_coefficient="0.75" repair_coefficient="0.5" hero_tower_price_coefficient="1.5">
    <tower_a tower_name="nest" sub_levels="2" price="60,20,20" experience="100000,100000,100000" health="100,150,150"
             attack_speed="2,2,2" attack_radius="200,200,200" hit_coefficient_0="1,1,0,1,1,1,1,1"
             hit_coefficient_1="1,1,0,1,1,1,1,1" hit_coefficient_2="1,1,0,1,1,1,1,1"/>
    <tower_b tower_name="radar" price="80,80,80" experience="10,20,20" health="100,100,100" attack_radius="300,300,300"/>
    <tower_c tower_name="twin" price="100,50,50" experience="100000,100000,100000" health="100,120,120"
             attack_speed="1,1,1" attack_radius="400,400,400"/>
    <tower_d tower_name="mortar" price="90,50,50" experience="10,20,20" health="100,120,120" attack_speed="1,1,1"
             attack_radius="400,400,400"/>
  </towers></world></worlds></h>)";

// The nest: one gun with a flash; the twin: two plain guns; the radar: the
// control tower's sweeping gun; the mortar: a gun that leads its target.
inline const char* const kTowers = R"(<t><worlds><world world_number="0" tower_max_test_radius="40">
  <burn><stage threshold="0.5" effect="tower_burn"/></burn>
  <towers>
    <tower_a><nest show_reload="1"><platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/>
      <guns><gun rect="0,0,30,10" hotspot="10,5" position="20,4" bullet_name="shell" fire_name="flash"/></guns></nest></tower_a>
    <tower_b><radar><platform rect="0,0,40,40" platform_size="2"/>
      <guns><gun rect="0,0,20,20" hotspot="10,10" rotation_speed="90" big_sector="90" small_sector="90"/></guns></radar></tower_b>
    <tower_c><twin><platform rect="0,0,40,40" hotspot="20,20" platform_size="2"/>
      <guns><gun rect="0,0,30,10" hotspot="10,5" position="20,0" bullet_name="shell" rotation_speed="360"/>
            <gun rect="0,0,30,10" hotspot="10,5" position="20,0" bullet_name="shell" rotation_speed="360"/></guns></twin></tower_c>
    <tower_d><mortar><platform rect="0,0,40,40" platform_size="2"/>
      <guns><gun rect="0,0,30,10" bullet_name="shell" forestalling="40"/></guns></mortar></tower_d>
  </towers></world></worlds></t>)";

// "shell" flies 600 units a second; the others serve the damage rules.
inline const char* const kBullets = R"(<bullets>
  <shell range="10,10,10" power="20,30,40" speed="600,600,600"><bullet rect="0,0,8,4" hotspot="4,2"/></shell>
  <point range="0,0,0" power="100,100,100" speed="600,600,600"><bullet rect="0,0,8,4"/></point>
  <wide range="13,13,13" power="100,100,100" speed="600,600,600"><bullet rect="0,0,8,4"/></wide>
  <steep range="13,13,13" power="100,100,100" speed="600,600,600" range_power_loss="1.5"><bullet rect="0,0,8,4"/></steep>
  <still range="10,10,10" power="100,100,100" speed="0,0,0"><bullet rect="0,0,8,4"/></still>
  <loud range="1,1,1" power="1,1,1" speed="600,600,600"><sound name="shot" name_end="boom"/><bullet rect="0,0,8,4"/></loud>
  <late range="1,1,1" power="1,1,1" speed="600,600,600"><sound name="shot" sound_at_end="1"/><bullet rect="0,0,8,4"/></late>
  <mute range="1,1,1" power="1,1,1" speed="600,600,600"><sound sound_at_end="1" name_end=""/><bullet rect="0,0,8,4"/></mute>
  <arc range="1,1,1" power="1,1,1" speed="600,600,600"><bullet rect="0,0,8,4" scale_min="1" scale_max="2" rotate_speed="3"/></arc>
  <flame_jet range="12,12,12" power="6,6,6" speed="320,320,320"><flame/><bullet rect="0,0,8,4"/></flame_jet>
  <blank range="1,1,1" power="1,1,1" speed="1,1,1"/>
</bullets>)";

class Combat : public towertest::Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        auto& files = m_effects->files;
        files.add(kTowersHierarchyFile, kHierarchy);
        files.add(cTowersManager::kFileName, kTowers);
        files.add(cBulletsManager::kFileName, kBullets);
        // The ghost: a unit of no size standing still on its path.
        std::string units = enemytest::kUnits;
        const std::string ghost = R"(<ghost internal_id="4" kind="0" speed="60" without_damage="1">)";
        units.replace(units.find(ghost), ghost.size(),
                      R"(<ghost internal_id="4" kind="0" speed="60" without_damage="1" self_radius="0" path_deviation="0" health="100">)");
        files.add("game/units.xml", units);
        std::string sounds = files.files.at(test::cMemFileManager::key("sounds/soundmanager.xml"));
        std::string more;
        for (const char* name : {"shot", "boom"})
            more += std::string("<sound name=\"") + name + "\" filename=\"sounds/beep.wav\" max_count=\"100\"/>";
        sounds.insert(sounds.find("</sounds>"), more);
        files.add("sounds/soundmanager.xml", sounds);
        effects_test::Recipe flash;
        flash.burst = 3;
        flash.lifeTicks = 5.0f;
        m_effects->addEffect("particles/flash.pfx", flash);
        std::string list;
        for (const char* name : {"hit_tower", "explode_tower", "autorepair_tower", "tower_burn", "hit_soldier_critical",
                                 "tower_death_shot"})
            list += std::string("<effect name=\"") + name + "\" filename=\"particles/burst.pfx\"/>";
        list += R"(<effect name="flash" filename="particles/flash.pfx"/>)";
        m_effects->addList(list);
    }

    void TearDown() override
    {
        stopCombat();
        Towers::TearDown();
    }

    /** The mission with its towers, bullets and interceptors managers. */
    void startCombat()
    {
        startTowers();
        m_bullets = std::make_unique<cBulletsManager>();
        m_game.m_bulletsManager = m_bullets.get();
        m_interceptors = std::make_unique<cInterceptorsManager>();
        m_game.m_interceptorsManager = m_interceptors.get();
        m_traces.clear();
    }

    void stopCombat()
    {
        m_game.m_interceptorsManager = nullptr;
        m_interceptors.reset();
        m_game.m_bulletsManager = nullptr;
        m_bullets.reset();
    }

    /** A walker (class 7, no path deviation) on road 0 at the sample. */
    cEnemyBase* walker(float distance = 0.0f) { return spawn(7, 0, distance); }

    /** A node of the test's own: `attributes` of one towers-table element. */
    std::unique_ptr<cNode> node(const std::string& attributes)
    {
        const std::string text = "<n " + attributes + "/>";
        m_nodeXml = std::make_unique<Engine::cXML>(text.data(), text.size());
        return std::make_unique<cNode>(m_nodeXml.get(), nullptr, 0, 0.5f, 0.5f);
    }

    std::unique_ptr<cBulletsManager> m_bullets;
    std::unique_ptr<cInterceptorsManager> m_interceptors;
    std::unique_ptr<Engine::cXML> m_nodeXml;
};

} // namespace combattest
