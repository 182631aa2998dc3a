#pragma once
// Enemies on a small level of the test's own: an in-memory data folder with a
// units file, straight roads, the dissolve and health-bar looks, game sounds
// (on OpenAL's null output, every one counted, so each play leaves an
// instance) and one effect; the resource manager, a recording GPU device, the
// effects manager, the game state and the mission's objects around the enemy
// manager, with every trace line of the test.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audiotest.h"
#include "common/fake_input.h"
#include "crtrand.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "trace.h"
#include "ui/effects_fixture.h"
#include "ui/floatingtext.h"
#include "xmldocument.h"

namespace enemytest {

// Types by internal id: 0 soldier, 1 bike (motorcycle), 2 tank, 3 gunner
// (shoots every third), 4 ghost (costs no life), 5 truck (carries two
// soldiers), 6 plane, 7 walker (a soldier of the last class).
inline const char* const kUnits = R"(<units_file><units>
  <soldier internal_id="0" kind="0" speed="60" health="100" money="10" health_delta="0,-12" freeze_color="FF0000FF"
           wreck_name="wreck" parts_name="parts"><base rect="0,0,16,12" hotspot="8,6"/></soldier>
  <bike internal_id="1" kind="3" speed="120" health="50" money="5" track_name="track" track_delta="11"><base rect="0,0,20,10" hotspot="10,5"/></bike>
  <tank internal_id="2" kind="1" speed="30" health="400" money="20" pressure="2.5" track_name="track" wreck_name="wreck"><base rect="0,0,40,24" hotspot="20,12"/></tank>
  <gunner internal_id="3" kind="0" speed="60" shoot_period="3"><base rect="0,0,16,12"/></gunner>
  <ghost internal_id="4" kind="0" speed="60" without_damage="1"><base rect="0,0,16,12"/></ghost>
  <truck internal_id="5" kind="1" speed="30" health="200" money="7"><base rect="0,0,40,20"/>
    <troop_carrier count="2" contain_id="soldier" delta_time="1"><base_destroyed><frame rect="0,0,40,20"/></base_destroyed></troop_carrier></truck>
  <plane internal_id="6" kind="2" speed="100"><base rect="0,0,30,30"/></plane>
  <walker internal_id="7" kind="0" speed="60" health="100" path_deviation="0"><base rect="0,0,16,12"/></walker>
  <stray internal_id="-1" kind="1"><base rect="0,0,16,12"/></stray>
  <giant internal_id="8" kind="1"><base rect="0,0,16,12"/></giant>
</units></units_file>)";

// A straight road at height y from x0 to x1, four base points.
inline std::string road(int id, int y, int x0, int x1)
{
    std::string text = "<path id=\"" + std::to_string(id) + "\">";
    for (int i = 0; i < 4; ++i)
        text += "<p point=\"" + std::to_string(x0 + (x1 - x0) * i / 3) + "," + std::to_string(y) + "\"/>";
    return text + "</path>";
}

// Road 0: long (about 1800 samples); road 1: short (about 120 samples);
// road 2: with a bridge over x 200 to 300; road 3: all its points on one spot,
// so it has a single sample.
inline std::string level()
{
    return R"(<level><mission lives="5" money_start="0"><background box_exploding_pos="500,700">
      <background rect="0,0,1024,768"/><pathes>)" +
           road(0, 100, 0, 900) + road(1, 300, 0, 60) + road(2, 500, 0, 600) +
           R"(<path id="3"><p point="700,700"/><p point="700,700"/><p point="700,700"/></path></pathes>
      <bridges><b rect="0,0,4,4" enter_pos="200,500" exit_pos="300,500"/></bridges></background></mission></level>)";
}

/** Every sound the enemies play, counted, so that each play keeps an instance. */
inline std::string soundsFile()
{
    std::string text = "<sounds_file><sounds>";
    for (const char* name : {"lost_life", "feast2_lost_life", "ras_god_killsolders", "ras_god_technika", "ras_god_loose",
                             "explode_unit_soldier", "explode_unit_soldier_bonus0", "explode_unit_ground",
                             "explode_unit_tank_light_bonus", "explode_unit_moto_bonus", "explode_unit_truck_bonus",
                             "explode_unit_air", "explode_unit_bomber_bonus", "unit_soldier_step", "unit_tank_light_engine",
                             "unit_tank_heavy_engine", "unit_sau_engine", "unit_machine_engine_2", "unit_moto_engine",
                             "unit_aircraft_engine_1"})
        text += std::string("<sound name=\"") + name + "\" filename=\"sounds/beep.wav\" max_count=\"100\"/>";
    return text + "</sounds></sounds_file>";
}

inline Engine::cXML parseText(const std::string& text) { return Engine::cXML(text.data(), text.size()); }

class Enemies : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::setTraceListener(&Enemies::collect, this);
        m_device = Platform::gpu::createRecordingDevice(1024, 768);
        m_effects = std::make_unique<effects_test::cEffectsWorld>(m_device.get(), 1024, 768);
        auto& files = m_effects->files;
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0" mission_count="1"/></worlds></c>)");
        files.add("game/units.xml", kUnits);
        files.add("game/level.xml", level());
        files.add("game/dissolvings.xml", R"(<d max_count="4"><track rect="0,0,4,4" timeout="0.5"/><wreck rect="0,0,8,8"/></d>)");
        files.add("game/healthbar.xml", R"(<h><enemy><bar_back rect="0,0,20,4" hotspot="0,0"/><bar_fore rect="0,4,20,4"/></enemy></h>)");
        files.add("sounds/soundmanager.xml", soundsFile());
        const audiotest::Bytes beep = audiotest::tone(20);
        files.add("sounds/beep.wav", std::string(beep.begin(), beep.end()));
        effects_test::Recipe burst;
        burst.burst = 4;
        burst.lifeTicks = 10.0f;
        m_effects->addEffect("particles/burst.pfx", burst);
        m_effects->addList(R"(<effect name="exploding_soldier" filename="particles/burst.pfx"/>)");
        setHoliday(0);
    }

    void TearDown() override
    {
        stop();
        m_effects.reset();
        Engine::setTraceListener(nullptr, nullptr);
    }

    void setHoliday(int number)
    {
        m_effects->files.add(cWorld::kWorldsFile, R"(<w><worlds><world world_number="0" path="game/level.xml" units_path="game/units.xml" holiday_world=")" +
                                                      std::to_string(number) + R"("/></worlds></w>)");
    }

    /** The services, the game state, the level and the mission's managers, as a mission start makes them. */
    void start()
    {
        m_effects->start();
        Engine::registerSoundKind();
        m_sounds = std::make_unique<Engine::cSoundManager>();
        m_gameSounds = std::make_unique<cGameSoundManager>();
        m_effects->useGameState();
        cEnemyManager::forgetUnitsTable();
        cEnemyBase::resetShootCounters();
        m_world = std::make_unique<cWorld>();
        ASSERT_TRUE(m_world->selectWorld(0, false));
        ASSERT_TRUE(m_world->loadLevel(0));
        m_constructions = std::make_unique<cConstructionsManager>();
        m_dissolving = std::make_unique<cDissolvingManager>();
        m_floating = std::make_unique<cFloatingText>();
        m_game.m_world = m_world.get();
        m_game.m_constructionsManager = m_constructions.get();
        m_game.m_dissolvingManager = m_dissolving.get();
        m_game.m_floatingText = m_floating.get();
        g_game = &m_game;
        newManager();
        Engine::crtSrand(1);
        m_traces.clear();
    }

    /** A new mission's enemy manager in place of the old one. */
    void newManager()
    {
        m_game.m_enemyManager = nullptr;
        m_enemies.reset();
        m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
        m_game.m_enemyManager = m_enemies.get();
    }

    void stop()
    {
        m_game.m_enemyManager = nullptr;
        m_enemies.reset();
        g_game = nullptr;
        m_floating.reset();
        m_dissolving.reset();
        m_constructions.reset();
        m_world.reset();
        cEnemyManager::forgetUnitsTable();
        m_gameSounds.reset();
        m_sounds.reset();
        Engine::cProfile::clearValues();
    }

    cEnemyBase* spawn(int unitId, int pathId = 0, float distance = 0.0f)
    {
        return m_enemies->spawnEnemy(unitId, 0xFFFFFFFFu, pathId, distance);
    }

    /** Steps the manager n fixed steps of 1/60 s. */
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            m_enemies->update(cGame::kPlayStep);
    }

    /** How many times the game sound played since the start (each play keeps its instance). */
    size_t plays(const char* name) const
    {
        const cGameSound* sound = m_gameSounds->getSound(name);
        return sound != nullptr ? sound->getInstanceCount() : 0;
    }

    int traced(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_traces)
            count += line.starts_with(text) ? 1 : 0;
        return count;
    }

    cGameState& state() { return *g_gameState; }

    static void collect(const std::string& line, void* self) { static_cast<Enemies*>(self)->m_traces.push_back(line); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    std::unique_ptr<effects_test::cEffectsWorld> m_effects;
    std::unique_ptr<Engine::cSoundManager> m_sounds;
    std::unique_ptr<cGameSoundManager> m_gameSounds;
    std::unique_ptr<cWorld> m_world;
    std::unique_ptr<cConstructionsManager> m_constructions;
    std::unique_ptr<cDissolvingManager> m_dissolving;
    std::unique_ptr<cFloatingText> m_floating;
    std::unique_ptr<cEnemyManager> m_enemies;
    cGame m_game;
    cFakeInput m_input;
    std::vector<std::string> m_traces;
};

} // namespace enemytest
