#pragma once
// A running mission over real files: the world with a level of the test's
// own, the game state with its difficulty rows, the game object with its
// enemy, constructions and towers managers, wave markers and game sounds,
// a texture maker on the recording device, and the traces of the test.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "file.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/missionmanager.h"
#include "game/towers/towersmanager.h"
#include "game/units/collisionobject.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/wavemarkers.h"
#include "game/world_fixture.h"
#include "gfx/drawables_fixture.h"

namespace missiontest {

/** Five 66-pixel cell frames on a 340-pixel strip; frame f is coloured f + 1 in red. */
inline std::string cellStrip()
{
    return rawImage(340, 66, [](int x, int) { return 0xFF000000u | (static_cast<std::uint32_t>(x / 66 + 1) << 16); });
}

inline const char* const kWorlds = R"(<r world_size="1024,768" game_over_color="FF804020">
  <cell texture="game/cells.raw" rect="0,0,66,66" frames="5" cell_size="64"/>
  <worlds><world world_number="4" path="game/level.xml" units_path="game/units.xml"><title string="Four"/></world></worlds></r>)";

// Ids out of order, a kind that no enemy class plays (7), an id past the table (9).
inline const char* const kUnits = R"(<f><units>
  <trooper internal_id="0" kind="0"/><bike internal_id="1" kind="3"/><tank internal_id="2" kind="1" speed="300"/>
  <plane internal_id="6" kind="2"/><odd internal_id="5" kind="7"/><stray internal_id="9" kind="0"/>
</units></f>)";

inline const char* const kComplexity = R"(<c>
  <easy factor_health="1" factor_hit_power="1" factor_speed_attack="1" factor_speed_move="1"/>
  <hard factor_health="2" factor_hit_power="1.5" factor_speed_attack="1.25" factor_speed_move="0.5"/>
</c>)";

/** A straight road from left to right at height y. */
inline std::string road(int id, int y)
{
    std::string text = "<path id=\"" + std::to_string(id) + "\">";
    for (int i = 0; i < 4; ++i)
        text += "<p point=\"" + std::to_string(i * 300) + "," + std::to_string(y) + "\"/>";
    return text + "</path>";
}

/** A wave of the entries (the "enemies" elements' contents). */
inline std::string wave(const std::string& entries) { return "<wave><enemies>" + entries + "</enemies></wave>"; }

/** One mission on a 1024 x 768 ground with roads 1 and 2, the mask file, extra places and the waves. */
inline std::string level(const std::string& waves, const std::string& places = R"(<p position="600,500"/>)")
{
    return "<level><mission lives=\"12\"><background mask=\"game/level.mask\" box_exploding_pos=\"900,700\">"
           "<background rect=\"0,0,1024,768\"/><base><ruins rect=\"0,0,8,8\"/><box rect=\"0,0,8,8\"/></base><pathes>"
           + road(1, 100) + road(2, 300) + "</pathes><extra_tower_places>" + places + "</extra_tower_places></background><waves>"
           + waves + "</waves></mission></level>";
}

/** Something standing on a road. */
class cObstacle final : public iCollisionObject {
public:
    cObstacle(Engine::cVector2 at, float radius) : m_at(at), m_radius(radius) {}
    float getSelfRadius() const override { return m_radius; }
    Engine::cVector2 getPosition() const override { return m_at; }
    float getDistance() const override { return 0.0f; }
    cPath* getPath() const override { return nullptr; }
    void moveToPath(cPath*) override {}
    bool isMoving() const override { return false; }
    void setSpeed(float) override {}
    float getSpeed() const override { return 0.0f; }
    float getBaseSpeed() const override { return 0.0f; }
    bool isOffBridge() const override { return true; }
    int32_t getCollisionType() const override { return kCollisionHedgehog; }
    int32_t getCrossroadId() const override { return 0; }
    void setCrossroadId(int32_t) override {}

private:
    Engine::cVector2 m_at;
    float m_radius;
};

/** Bytes written by a save, read back by a load. */
class cBuffer final : public Engine::iFile {
public:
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

class MissionFiles : public worldtest::WorldFiles {
protected:
    void SetUp() override
    {
        WorldFiles::SetUp();
        m_textures = std::make_unique<cTestTextureCreator>(*m_device);
        writeData("game/worlds.xml", kWorlds);
        writeData("game/units.xml", kUnits);
        writeData("game/complexity.xml", kComplexity);
        writeData("game/cells.raw", cellStrip());
        writeData("game/level.mask", std::string(192, '\0'));
    }
    void TearDown() override
    {
        stopMission();
        WorldFiles::TearDown();
        m_textures.reset();
        cEnemyManager::forgetUnitsTable();
    }

    /** Loads mission 0 of the level text as a mission start does; difficulty 0 easy, 1 hard. */
    cWorld& startMission(const std::string& levelText, std::int32_t difficulty = 0)
    {
        stopMission();
        writeData("game/level.xml", levelText);
        cWorld& world = start();
        m_state = std::make_unique<cGameState>();
        m_state->m_complexity = difficulty;
        m_sounds = std::make_unique<cGameSoundManager>();
        m_constructions = std::make_unique<cConstructionsManager>();
        m_towers = std::make_unique<cTowersManager>(&world, nullptr);
        m_markers = std::make_unique<cWaveMarkers>(&world, nullptr);
        cEnemyManager::forgetUnitsTable();
        m_enemies = std::make_unique<cEnemyManager>(&world, nullptr);
        m_game = std::make_unique<cGame>();
        m_game->m_world = &world;
        m_game->m_constructionsManager = m_constructions.get();
        m_game->m_towersManager = m_towers.get();
        m_game->m_waveMarkers = m_markers.get();
        m_game->m_enemyManager = m_enemies.get();
        g_game = m_game.get();
        EXPECT_TRUE(world.selectWorld(0, false));
        EXPECT_TRUE(world.loadLevel(0));
        m_traces.clear();
        return world;
    }

    void stopMission()
    {
        g_game = nullptr;
        m_game.reset();
        m_enemies.reset();
        m_markers.reset();
        m_towers.reset();
        m_constructions.reset();
        m_sounds.reset();
        m_state.reset();
    }

    cMissionManager& missions() const { return *m_world->getMissionManager(); }
    const cWaveEntry& entry(size_t wave, size_t index) const { return missions().getWaves().at(wave)->getEntries().at(index); }
    size_t enemyCount() const { return m_enemies->getEnemies().size(); }

    std::unique_ptr<cTestTextureCreator> m_textures;
    std::unique_ptr<cGameState> m_state;
    std::unique_ptr<cGameSoundManager> m_sounds;
    std::unique_ptr<cConstructionsManager> m_constructions;
    std::unique_ptr<cTowersManager> m_towers;
    std::unique_ptr<cWaveMarkers> m_markers;
    std::unique_ptr<cEnemyManager> m_enemies;
    std::unique_ptr<cGame> m_game;
};

} // namespace missiontest
