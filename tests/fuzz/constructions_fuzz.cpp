// Construction descriptions: any text read as the description of a hedgehog
// and of barbed wire makes constructions that stand on a road, are pushed by
// a tank, wear, are crushed, found, drawn and cleared, without crashing or
// poisoning the push step with a value that is not a number.
//
// Input: the description's text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/xml/memfiles.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/world.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

namespace {

// One world, number 0, whose level and units are read from "level.xml" and "units.xml", the names
// cSetup gives those texts.
const char* const kWorlds = R"(<r world_size="1024,768"><worlds><world world_number="0" path="level.xml" units_path="units.xml"/></worlds></r>)";
// One tank with internal id 2, the id both spawns below ask for.
const char* const kUnits = R"(<u><units><tank internal_id="2" kind="1" speed="40" health="300"><base rect="0,0,40,24"/></tank></units></u>)";
// Road 0 runs rightward near y=100 and road 1 runs downward at x=450, each with a satellite path
// 40 units to its side. The bridge spans x 200 to 300 on road 0, and the crossroads sits where the
// roads meet.
const char* const kLevel = R"(<level><m lives="3"><background><background rect="0,0,1024,768"/><pathes>
  <path id="0"><p point="0,100"/><p point="300,100"/><p point="600,110"/><p point="900,100"/></path>
  <path id="1"><p point="450,-50"/><p point="450,200"/><p point="450,450"/><p point="450,700"/></path></pathes>
  <satellite_pathes><s id="10" satellite_of="0"><p point="0,140"/><p point="300,140"/><p point="600,150"/><p point="900,140"/></s>
  <s id="11" satellite_of="1"><p point="490,-50"/><p point="490,200"/><p point="490,450"/><p point="490,700"/></s></satellite_pathes>
  <bridges><b enter_pos="200,100" exit_pos="300,100"/></bridges>
  <crossroads><c position="450,105" radius="30"/></crossroads></background></m></level>)";

// The game is declared last, so it is destroyed first, before the world, constructions, dissolving
// manager and enemy manager it points at.
struct cSetup {
    test::cMemFileManager files;
    Engine::cResourceManager resources;
    std::unique_ptr<cWorld> world;
    cConstructionsManager constructions;
    std::unique_ptr<cDissolvingManager> dissolving;
    std::unique_ptr<cEnemyManager> enemies;
    cGame game;

    cSetup()
    {
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, kWorlds);
        files.add("level.xml", kLevel);
        files.add("units.xml", kUnits);
        files.add(cDissolvingManager::kFileName, R"(<d max_count="3"><wreck rect="0,0,4,4"/></d>)");
        new cGameConfig(nullptr);
        // The files must be registered before this point, since the world list, the world and the
        // mission read them from the in-memory file manager.
        cWorld::loadWorldList();
        world = std::make_unique<cWorld>();
        world->selectWorld(0, false);
        dissolving = std::make_unique<cDissolvingManager>();
        game.m_world = world.get();
        game.m_constructionsManager = &constructions;
        game.m_dissolvingManager = dissolving.get();
        g_game = &game;
        enemies = std::make_unique<cEnemyManager>(world.get(), nullptr);
        game.m_enemyManager = enemies.get();
        game.loadMission(0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The setup is built on the first input and shared by every later one, so each input must
    // leave it empty again (see the end of this function).
    static cSetup setup;
    std::unique_ptr<Engine::cXML> description;
    // Text that cannot be parsed throws here, and that input is skipped.
    try {
        description = std::make_unique<Engine::cXML>(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        return 0;
    }
    cPath* road = setup.world->findPath(0);
    cPath* crossing = setup.world->findPath(1);
    // A missing road means the fixed level failed to load, not that the input is bad; aborting
    // reports it as a crash.
    if (road == nullptr || crossing == nullptr)
        std::abort();
    cConstructionsManager& constructions = setup.constructions;
    // Both roads get obstacles: road 0 has wire at x 100 and 250 around a hedgehog at 150, and
    // road 1 has a hedgehog 60 units above the crossroads.
    constructions.addConstruction(std::make_unique<cHedgehog>(*description, Engine::cVector2(150, 100), nullptr, road));
    constructions.addConstruction(std::make_unique<cBarbWire>(*description, Engine::cVector2(100, 100), nullptr, road));
    constructions.addConstruction(std::make_unique<cHedgehog>(*description, Engine::cVector2(450, 60), nullptr, crossing));
    constructions.addConstruction(std::make_unique<cBarbWire>(*description, Engine::cVector2(250, 100), nullptr, road));
    // One tank starts at the head of each road.
    setup.enemies->spawnEnemy(2, 0xFFFFFFFFu, 0, 0.0f);
    setup.enemies->spawnEnemy(2, 0xFFFFFFFFu, 1, 0.0f);
    // 300 steps of 1/60 s make 5 seconds, and at speed 40 a tank covers about 200 units, reaching
    // the hedgehog at x 150 on road 0.
    for (int step = 0; step < 300; ++step) {
        setup.enemies->update(1.0f / 60.0f);
        constructions.update(1.0f / 60.0f);
        // The hedgehogs are checked after every step, so a speed that is not a number aborts at
        // the step that made it.
        for (const auto& construction : constructions.getConstructions()) {
            if (const auto* hedgehog = dynamic_cast<const cHedgehog*>(construction.get());
                hedgehog != nullptr && (std::isnan(hedgehog->getSpeed()) || std::isnan(hedgehog->getPushSpeed())))
                std::abort();
        }
    }
    // This searches at the first hedgehog's starting point.
    constructions.findConstructionAt(150, 100, 5, 3, 0);
    constructions.draw(true);
    constructions.draw(false);
    // Units go first, then constructions, so the shared setup holds nothing from this input when
    // the next one starts.
    setup.enemies->clear();
    constructions.removeAll();
    return 0;
}
