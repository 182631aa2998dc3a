// The difficulty rows, the score ranges and the towers tables with their
// sub-levels from a player's own files: the input holds
// "game/complexity.xml", then after a line "#--" "game/towers_hierarchy.xml",
// then "game/mission_score_ranges.xml". A new game state reads them; every
// node of every world's table answers for every sub-level and enemy kind,
// the data set's first mission loads with their factors, a tower of every
// node is built and raised through its sub-levels, priced, upgraded and
// fought with, and scores find their ranges. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/array.h"
#include "app/towershierarchy.h"
#include "fuzz/dataset_harness.h"
#include "game/towers/towerbase.h"

namespace {

constexpr std::int32_t kWorlds = 2;

void askNode(const cNode& node)
{
    for (int level = -1; level <= 3; ++level) {
        node.getPrice(level);
        node.getTotalPrice(level);
        node.getExperience(level);
        for (unsigned kind = 0; kind < 9; ++kind) {
            float a = 0.0f, b = 0.0f, c = 0.0f;
            node.getSlow(kind, level, a, b, c);
            node.getDefense(kind, level, a, b, c);
            node.getHitCoefficient(level, kind);
        }
        cArray<float, 8> explosion;
        node.getExplosionCoefficients(level, explosion);
    }
    for (unsigned i = 0; i < 3; ++i)
        if (const cNode* child = node.getChild(i))
            askNode(*child);
}

void buildEvery(savetest::sMission& mission)
{
    fuzz::buildEveryTower(mission, {100.0f, 200.0f}, 30.0f, [](cTowerBase& tower) {
        for (std::int32_t level = 0; level <= tower.getNode()->getLastSubLevel() && level < 8; ++level) {
            tower.setLevel(level);
            tower.refreshStats();
            bool inStars = false;
            for (std::int32_t child = -1; child < 3; ++child)
                tower.getUpgradePrice(child, inStars);
            tower.getSellPrice();
            tower.getRepairPrice();
        }
    });
    mission.game.setPaused(false);
    for (int step = 0; step < 60; ++step)
        mission.game.playStep(cGame::kPlayStep);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kGameTables,
                             [](fuzz::cDataSet& dataSet) {
                                 dataSet.renewState();
                                 fuzz::show(dataSet.state());
                                 loadTowersHierarchies();
                                 for (std::int32_t world = 0; world < kWorlds; ++world)
                                     if (cTowersHierarchy* table = getTowersHierarchy(world)) {
                                         table->loadMaxSubLevels(world);
                                         for (unsigned type = 0; type < 5; ++type) {
                                             table->getHeroTowerPrice(type);
                                             if (const cNode* root = table->getTower(type))
                                                 askNode(*root);
                                         }
                                     }
                                 int sizes[3] = {};
                                 dataSet.state().getScoreRangeSizes(sizes);
                                 for (int score : {-5, 0, 1, 50, 100, 1000000})
                                     dataSet.state().getScoreRangeIndex(score);
                                 savetest::sMission mission;
                                 if (mission.load(0, 0))
                                     buildEvery(mission);
                             });
}
