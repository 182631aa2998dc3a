// Level files and build masks: any level text and mask bytes select and load
// every mission (at most eight) or are refused, without crashing; the waves
// of each loaded mission then run a few play steps, and the build grid
// answers for a few points.
//
// Input: a 16-bit little-endian mask length, that many mask bytes, then the
// level file's text.
#include <cstdint>
#include <string>

#include "engine/xml/memfiles.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "resource/resourcemanager.h"

namespace {

const char* const kWorlds = R"(<r world_size="1024,768"><cell rect="0,0,66,66" frames="5" cell_size="64"/>
  <point rect="0,0,2,2"/><worlds><world world_number="0" path="level.xml" units_path="units.xml"><title string="Fuzz"/></world></worlds></r>)";

const char* const kUnits = R"(<f><units><trooper internal_id="0" kind="0"/><bike internal_id="1" kind="3"/>
  <tank internal_id="2" kind="1"/><plane internal_id="6" kind="2"/><odd internal_id="5" kind="7"/></units></f>)";

struct cSetup {
    test::cMemFileManager files;
    Engine::cResourceManager resources;

    cSetup()
    {
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, kWorlds);
        files.add("game/game.xml", R"(<g><burn_box><s threshold="0.5" effect="fire"/></burn_box></g>)");
        files.add("units.xml", kUnits);
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cSetup setup;
    if (size < 2)
        return 0;
    const size_t maskSize = std::min<size_t>(static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8, size - 2);
    setup.files.add("level.mask", std::string(reinterpret_cast<const char*>(data + 2), maskSize));
    setup.files.add("level.xml", std::string(reinterpret_cast<const char*>(data + 2 + maskSize), size - 2 - maskSize));
    // A world per input: it frees the level documents its reload retires.
    cWorld world;
    cConstructionsManager constructions;
    cEnemyManager enemies(&world, nullptr);
    cGame game;
    game.m_world = &world;
    game.m_constructionsManager = &constructions;
    game.m_enemyManager = &enemies;
    g_game = &game;
    world.selectWorld(0, false);
    world.reloadLevel();
    const int missions = std::min(world.getMissionCount(), 8);
    for (int n = -1; n <= missions; ++n) {
        if (!world.loadLevel(n))
            continue;
        for (std::uint32_t wave = 0; wave < std::min(world.getWaveCount(), 4u); ++wave) {
            world.startWave(wave);
            for (int step = 0; step < 8; ++step)
                world.update(0.5f);
            tWavePathGroups groups;
            world.collectWavePathGroups(groups);
            enemies.clear();
        }
        std::vector<Engine::cVector2> centres;
        world.getCellCentres(1, centres);
        for (const Engine::cVector2& point : {Engine::cVector2(-1e30f, 5.0f), Engine::cVector2(100.0f, 70.0f), Engine::cVector2(1e30f, 1e30f)}) {
            Engine::cVector2 snapped = point;
            world.snapToTowerPlace(snapped);
            world.canBuildAt(point);
        }
    }
    g_game = nullptr;
    return 0;
}
