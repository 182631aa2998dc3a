#pragma once
// Towers on a small level of the test's own, over the enemies' fixture: a
// build mask (row 0 closed, row 1 small platforms, the rest any), an extra
// tower place, a towers table and tower descriptions of world 0, the tower
// bars, counted game sounds and the tower effects, a game state with the
// tables loaded, and the towers manager of the running mission.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "file.h"
#include "game/enemy_fixture.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "menus/tutorialmanager.h"

namespace towertest {

using Engine::cVector2;

// Nest: health 100 and 150, experience 10 and 20, price 60 (repair value 30,
// sell value 45 at sub-level 0), two branches (the second an engineer). Gun:
// the type that ends the anti-tank lesson.
inline const char* const kHierarchy = R"(<h><worlds><world world_number="0">
  <towers sell_coefficient="0.75" repair_coefficient="0.5" hero_tower_price_coefficient="1.5">
    <tower_a tower_name="nest" icon_name="perk_nest" sub_levels="2" price="60,20,20" experience="10,20,20" health="100,150,150" attack_radius="100,110,110">
      <branch_0 tower_name="twin" sub_levels="2" price="40,40,40" experience="50,60,60" health="200,220,220"/>
      <branch_1 tower_name="sniper" sub_levels="2" price="45,45,45" experience="50,60,60" health="180,200,200"/>
    </tower_a>
    <tower_b tower_name="radar" price="80,80,80" experience="10,20,20" health="100,100,100"/>
    <tower_c tower_name="gun" price="100,50,50" experience="10,20,20" health="100,120,120"/>
    <tower_d tower_name="mortar" price="90,50,50" experience="10,20,20" health="100,120,120"/>
  </towers></world></worlds></h>)";

// Platforms of 40 x 40 (a self radius of 20 unless given); the nest's head,
// the gun on a big platform; three tags for the engineer's test.
inline const char* const kTowers = R"(<t><worlds><world world_number="0" tower_max_test_radius="40" floating_tower_delta_ipad="0,-80">
  <burn><stage threshold="0.5" effect="tower_burn"/></burn>
  <towers>
    <tower_a>
      <nest tag="nest" show_reload="1"><platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/><head rect="0,0,10,10" hotspot="5,5"/></nest>
      <twin self_radius="24"><platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/></twin>
      <sniper tag="engineer"><platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/></sniper>
      <exact tag="engineer"><platform rect="0,0,40,40" platform_size="1"/></exact>
      <plural tag="engineers"><platform rect="0,0,40,40" platform_size="1"/></plural>
      <capital tag="Engineer"><platform rect="0,0,40,40" platform_size="1"/></capital>
    </tower_a>
    <tower_b><radar><platform rect="0,0,40,40" platform_size="2"/></radar></tower_b>
    <tower_c><gun><platform rect="0,0,40,40" hotspot="20,20" platform_size="2"/></gun></tower_c>
    <tower_d><mortar><platform rect="0,0,40,40" platform_size="2"/></mortar></tower_d>
  </towers></world></worlds></t>)";

inline const char* const kHealthBars = R"(<h><enemy><bar_back rect="0,0,20,4" hotspot="0,0"/><bar_fore rect="0,4,20,4"/></enemy>
  <fire_speed delta="0,20"><bar_back rect="0,0,20,4"/><bar_fore rect="0,4,20,4"/></fire_speed>
  <tower health_delta="0,-24"><bar_back rect="0,0,20,4"/><bar_fore rect="0,4,20,4"/><icon_upgrade rect="0,0,8,8"/></tower>
  <experience experience_delta="0,-30"><bar_back rect="0,0,20,4"/><bar_fore rect="0,4,20,4"/></experience></h>)";

/** Bytes written by a save, read back by a load. */
class cBuffer final : public Engine::iFile {
public:
    cBuffer() = default;
    explicit cBuffer(std::string data) : bytes(std::move(data)) {}
    int32_t getSize() override { return static_cast<int32_t>(bytes.size()); }
    int32_t seek(int32_t, uint32_t) override { return -1; }
    int32_t read(void* out, uint32_t count) override
    {
        const size_t n = std::min<size_t>(count, bytes.size() - at);
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return static_cast<int32_t>(n);
    }
    int32_t write(const void* in, uint32_t count) override
    {
        bytes.append(static_cast<const char*>(in), count);
        return static_cast<int32_t>(count);
    }
    void close() override {}
    std::string bytes;
    size_t at = 0;
};

/** 16 x 12 cells of 64: row 0 closed, row 1 small platforms only, the rest any. */
inline std::string mask()
{
    std::string bytes(192, '\x02');
    for (int i = 0; i < 16; ++i) {
        bytes[static_cast<size_t>(i)] = '\0';
        bytes[static_cast<size_t>(16 + i)] = '\x01';
    }
    return bytes;
}

/** The centre of a cell of the grid. */
inline cVector2 cell(int column, int row) { return cVector2(column * 64.0f + 32.0f, row * 64.0f + 32.0f); }

/** The extra tower place: in row 0, whose cells are closed. */
inline const cVector2 kExtraPlace(600.0f, 40.0f);

inline std::string towerLevel()
{
    return R"(<level><mission lives="5" money_start="0"><background mask="game/level.mask" box_exploding_pos="500,700">
      <background rect="0,0,1024,768"/><pathes>)" +
           enemytest::road(0, 100, 0, 900) + R"(</pathes><extra_tower_places><p position="600,40"/></extra_tower_places>
      </background></mission></level>)";
}

class Towers : public enemytest::Enemies {
protected:
    void SetUp() override
    {
        Enemies::SetUp();
        auto& files = m_effects->files;
        files.add(cWorld::kWorldsFile, R"(<w><cell rect="0,0,66,66" frames="5" cell_size="64"/><worlds>
            <world world_number="0" path="game/level.xml" units_path="game/units.xml"/></worlds></w>)");
        files.add("game/level.xml", towerLevel());
        files.add("game/level.mask", mask());
        files.add(kTowersHierarchyFile, kHierarchy);
        files.add(cTowersManager::kFileName, kTowers);
        files.add("game/healthbar.xml", kHealthBars);
        // A pull is a move of 10 or more within 45 degrees of straight up or down.
        files.add("game/towers_bar_v1.xml", R"(<b><vertical_horizontal_drag_and_drop_base sector_start="45"
            sector_end="135" distance_to_change_list_state="10"/><tip hide_length="5"/></b>)");
        std::string sounds = enemytest::soundsFile();
        std::string towerSounds;
        for (const char* name : {"ready_to_upgrade", "build_tower", "ras_autorepear", "autorepair_tower", "explode_tower",
                                 "upgrade_tower", "repair_tower", "sell_tower", "ras_voskrecshenie"})
            towerSounds += std::string("<sound name=\"") + name + "\" filename=\"sounds/beep.wav\" max_count=\"100\"/>";
        sounds.insert(sounds.find("</sounds>"), towerSounds);
        files.add("sounds/soundmanager.xml", sounds);
        effects_test::Recipe burst;
        burst.burst = 4;
        burst.lifeTicks = 1000.0f;
        m_effects->addEffect("particles/burst.pfx", burst);
        std::string list;
        for (const char* name : {"hit_tower", "explode_tower", "autorepair_tower", "tower_burn"})
            list += std::string("<effect name=\"") + name + "\" filename=\"particles/burst.pfx\"/>";
        m_effects->addList(list);
    }

    void TearDown() override
    {
        stopTowers();
        Enemies::TearDown();
    }

    /** The mission as Enemies::start makes it, with the towers tables and a towers manager. */
    void startTowers()
    {
        start();
        loadTowersHierarchies();
        m_towers = std::make_unique<cTowersManager>(m_world.get(), nullptr);
        m_game.m_towersManager = m_towers.get();
        m_traces.clear();
    }

    void stopTowers()
    {
        m_game.m_towersManager = nullptr;
        m_towers.reset();
        g_towersHierarchies.clear();
    }

    cNode* root(int type) const { return getTowersHierarchy(0)->getTower(static_cast<unsigned>(type)); }

    /** A new tower of the type's root (or the node), at the point, not listed. */
    cTowerBase* make(int type, cVector2 at = cVector2(), cNode* node = nullptr)
    {
        return m_towers->createTower(type, node != nullptr ? node : root(type), 0, &at, false);
    }

    /** A new tower listed live. */
    cTowerBase* add(int type, cVector2 at = cVector2(), cNode* node = nullptr)
    {
        cTowerBase* tower = make(type, at, node);
        m_towers->addTower(tower);
        return tower;
    }

    /** Owned effects of the effects manager running now. */
    int effects() const { return m_effects->manager->getEmitterCount(); }

    std::unique_ptr<cTowersManager> m_towers;
};

} // namespace towertest
