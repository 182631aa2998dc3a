// Bullets and their kill effects, the towers' and the units' weapons, the
// units' parts and the control towers' interceptors from a player's own
// files: the input holds "game/bullets.xml", then after lines "#--"
// "game/towers.xml", "game/units/world_0.xml", the towers table
// "game/towers_hierarchy.xml" (its kill chances among them), the obstacles
// the dead leave, "game/towers_world_0.xml", and "game/interceptors.xml".
// The data set's first mission loads over them; a tower of every node of
// the towers table stands beside the road (the control towers with their
// interceptors), a unit of every id walks (or flies) into their fire and
// shoots back, shells fly, hit, burn and kill, interceptors chase the
// aircraft, and the dead leave their parts. Nothing may crash or hang,
// whatever the files say.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/towershierarchy.h"
#include "fuzz/dataset_harness.h"
#include "game/bullets/bulletsmanager.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/towers/towersmanager.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"

namespace {

constexpr int kSteps = 600;

void fight(savetest::sMission& mission)
{
    const std::vector<cPath*>& paths = mission.world.getPaths();
    if (paths.empty())
        return;
    cPath& road = *paths.front();
    Engine::cVector2 middle;
    road.getPoint(road.getPointCount() / 2, middle);
    // A tower of every node of the table beside the road, every one
    // experienced; its level set as a purchase sets it, which sends a
    // control tower's interceptors up.
    fuzz::buildEveryTower(mission, {middle.x - 300.0f, middle.y + 50.0f}, 30.0f, [](cTowerBase& tower) {
        tower.addExperience(1000.0f);
        tower.setLevel(tower.getLevel());
    });
    const float start = static_cast<float>(road.getPointCount()) / 3.0f;
    for (std::int32_t id = 0; id < 8; ++id)
        mission.enemies->spawnEnemy(id, 0xFFFFFFFFu, road.getId(), start + static_cast<float>(id));
    fuzz::show(mission);
    mission.game.setPaused(false);
    for (int step = 0; step < kSteps; ++step) {
        mission.game.playStep(cGame::kPlayStep);
        if (step % 60 == 59)
            for (cEnemyBase* unit : mission.enemies->getEnemies())
                unit->onHit(unit->getMaxHealth() * 0.4f, unit->getPosition(), step / 60 % 3);
    }
    mission.game.render();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size,
                             fuzz::inputs::kCombat,
                             [](fuzz::cDataSet&) {
                                 loadTowersHierarchies();
                                 cEnemyManager::forgetUnitsTable();
                                 {
                                     savetest::sMission mission;
                                     if (mission.load(0, 0))
                                         fight(mission);
                                 }
                                 cEnemyManager::forgetUnitsTable();
                             });
}
