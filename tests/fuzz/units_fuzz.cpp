// Units files and the pictures they leave: any text read as a world's units
// makes units of every id that walk, take hits (ordinary, wire and fire),
// release their troops and reach the base, or refuses them; the tracks they
// leave and the wrecks of the dead are described by any text read as
// "game/dissolvings.xml", and fade out. Nothing may crash.
//
// Input: the units file's text, then after a line "#--" the dissolvings'.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "fuzz/parts.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/target.h"
#include "game/world.h"
#include "resource/resourcemanager.h"

namespace {

const char* const kWorlds = R"(<r world_size="1024,768"><worlds><world world_number="0" path="level.xml" units_path="units.xml"/></worlds></r>)";
const char* const kLevel = R"(<level><m lives="3"><background><background rect="0,0,1024,768"/><pathes>
  <path id="0"><p point="0,100"/><p point="30,100"/><p point="60,110"/><p point="90,100"/></path>
  <path id="1"><p point="5,5"/><p point="5,5"/><p point="5,5"/></path></pathes>
  <bridges><b enter_pos="20,100" exit_pos="50,105"/></bridges></background></m></level>)";

// The files every input shares; the world list is read once.
struct cFiles {
    test::cMemFileManager files;

    cFiles()
    {
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, kWorlds);
        files.add("level.xml", kLevel);
        Engine::cResourceManager resources;
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
    }
};

// A document keeps the text it was first read with for as long as its cache
// lives: every input gets a cache of its own, and the mission over it.
struct cMission {
    Engine::cResourceManager resources;
    std::unique_ptr<cWorld> world = std::make_unique<cWorld>();
    cConstructionsManager constructions;
    std::unique_ptr<cDissolvingManager> dissolving;
    cGame game;

    cMission()
    {
        cEnemyManager::forgetUnitsTable();
        world->selectWorld(0, false);
        world->loadLevel(0);
        dissolving = std::make_unique<cDissolvingManager>();
        game.m_world = world.get();
        game.m_constructionsManager = &constructions;
        game.m_dissolvingManager = dissolving.get();
        g_game = &game;
    }
    ~cMission()
    {
        g_game = nullptr;
        // The table points into this cache's document.
        cEnemyManager::forgetUnitsTable();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cFiles shared;
    const std::vector<std::string> parts = fuzzparts::split(data, size, 2);
    shared.files.add("units.xml", parts[0]);
    shared.files.add(cDissolvingManager::kFileName, parts[1]);
    cMission setup;
    auto enemies = std::make_unique<cEnemyManager>(setup.world.get(), nullptr);
    setup.game.m_enemyManager = enemies.get();
    for (std::int32_t id = -1; id <= 8; ++id)
        for (std::int32_t path : {0, 1, 7})
            if (cEnemyBase* unit = enemies->spawnEnemy(id, 0xFF808080u, path, 0.0f)) {
                cEnemyModifiers modifiers;
                modifiers.m_health = 1.5f;
                unit->applyModifiers(modifiers);
                unit->applyDefense(0.5f, 1.0f);
                unit->applySlow(0.5f, 1.0f);
                unit->setBurning(0.2f, 3.0f);
            }
    enemies->setFreezeMode(true);
    for (int step = 0; step < 240 && enemies->getEnemyCount() > 0; ++step) {
        if (step % 20 == 0)
            for (cEnemyBase* unit : enemies->getEnemies())
                unit->onHit(step < 100 ? 25.0f : 1000.0f, Engine::cVector2(), step % 3);
        enemies->update(1.0f / 60.0f);
        setup.dissolving->update(1.0f / 60.0f);
    }
    enemies->drawBelowBridges();
    enemies->drawAboveBridges();
    enemies->drawHealthBars();
    setup.dissolving->draw();
    setup.game.m_enemyManager = nullptr;
    enemies.reset();
    setup.dissolving->clear();
    return 0;
}
