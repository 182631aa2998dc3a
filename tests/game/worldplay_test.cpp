// The world during a mission: the build grid and its places, the cell
// layers, base hits, the auto-repair countdown, the aircraft warning, the
// anti-tank lesson and the world's part of the mid-mission save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/box.h"
#include "game/mission_fixture.h"
#include "game/towers/towerbase.h"
#include "game/towersbar.h"
#include "gfx/animation2.h"
#include "gfx/renderer.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/effects_fixture.h"
#include "gfx/glow.h"

namespace {

using namespace missiontest;
using Engine::cVector2;

// One trooper on path 1, the wave most tests use.
const std::string kOneWave = wave(R"(<e enemy_id="trooper" path_id="1"/>)");

/** A mask of 16 x 12 cells, all of value v, with some cells set. */
std::string mask(std::uint8_t v, const std::vector<std::pair<int, std::uint8_t>>& cells)
{
    // 192 = 16 * 12 bytes, one per cell row by row, so cell index 17 is column 1 of row 1.
    std::string bytes(192, static_cast<char>(v));
    for (const auto& [index, value] : cells)
        bytes[static_cast<size_t>(index)] = static_cast<char>(value);
    return bytes;
}

class WorldPlay : public MissionFiles {
protected:
    // The tower goes straight into the mission's towers, so the world sees its cell or place as
    // taken.
    void addTower(float x, float y)
    {
        // A tower of no description: only its place matters here.
        auto* tower = new cTowerBase(nullptr, 2, nullptr);
        tower->setPosition(cVector2(x, y));
        m_towers->addTower(tower);
    }

    /** The cells one layer call draws: quad corner and frame, sorted. */
    std::vector<std::tuple<int, int, int>> drawnCells(cWorld& world, bool first)
    {
        // The recorded calls are cleared first so that only this layer's quads are read; the flush
        // pushes its queued quads to the device.
        m_device->clearCalls();
        world.drawLayer(first);
        gfxRenderer::getInstance()->flush();
        std::vector<std::tuple<int, int, int>> cells;
        for (const auto& quad : recordedQuads(m_device->calls())) {
            EXPECT_FLOAT_EQ(quad[1].x - quad[0].x, 64.0f) << "a cell shows 64 of its 66 pixels";
            // Frames step by the 66-pixel slots of the strip; anything else shows as -1.
            const float left = quad[0].u * 340.0f - 0.49f;
            // A quad's left edge in the strip is rounded to the nearest slot and must fall on that
            // slot's edge: 198 gives slot 3 and frame 3, while 100 rounds to slot 2 but lies 32
            // off, so it reads as -1.
            const int slot = static_cast<int>(std::lround(left / 66.0f));
            const int frame = std::fabs(left - static_cast<float>(slot * 66)) < 0.01f ? slot : -1;
            cells.emplace_back(static_cast<int>(std::lround(quad[0].x)), static_cast<int>(std::lround(quad[0].y)), frame);
        }
        // Sorting makes the comparison independent of the order the cells are drawn in.
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

TEST_F(WorldPlay, PointsFindTheirCellOrTheirPlace)
{
    // Index 17 (column 1, row 1) holds 2, index 15 (the last column of row 0) holds 1, and index
    // 72 (column 8, row 4) holds 1; the two places sit at 500,300 and off the grid at -100,-100.
    writeData("game/level.mask", mask(0, {{17, 2}, {15, 1}, {72, 1}}));
    cWorld& world = startMission(level(kOneWave, R"(<p position="500,300"/><p position="-100,-100"/>)"));
    // These asserts keep the cases' arithmetic valid: column = x / 64 from origin 0, with 16
    // columns per row.
    ASSERT_EQ(world.getGridOrigin().x, 0.0f);
    ASSERT_EQ(world.getColumns(), 16);
    struct Case {
        cVector2 point;
        int value;
        cVector2 snapped;
    } const cases[] = {
        {{100, 70}, 2, {96, 96}},           // column 1, row 1: index 17
        {{-10, 5}, 0, {32, 32}},            // left of the origin: cut toward zero
        {{1023.5f, 10}, 1, {992, 32}},      // the last column
        {{1024, 10}, 0, {1056, 32}},        // the grid's far edge is outside
        {{10, 768}, 0, {32, 800}},
        {{531.9f, 300}, 1, {500, 300}},     // within half a cell of the place on both axes
        {{532, 300}, 1, {544, 288}},        // half a cell off on one axis: the cell (index 72)
        {{500, 268.5f}, 1, {500, 300}},
        {{500, 332}, 0, {480, 352}},
        {{-90, -80}, 1, {-100, -100}},      // a place outside the grid
    };
    // A point strictly within 32 of a place on both axes answers 1 and snaps to the place;
    // otherwise it snaps to its cell's centre, even outside the grid, as (1024, 10) goes to column
    // 16 at x = 1056.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(world.canBuildAt(c.point), c.value);
        cVector2 point = c.point;
        world.snapToTowerPlace(point);
        EXPECT_EQ(point.x, c.snapped.x);
        EXPECT_EQ(point.y, c.snapped.y);
    }
}

TEST_F(WorldPlay, CellCentresGoRowByRowThenThePlaces)
{
    // Value 2 sits at indexes 40, 3 and 17 in that order, and value 1 at index 5.
    writeData("game/level.mask", mask(0, {{40, 2}, {3, 2}, {17, 2}, {5, 1}}));
    cWorld& world = startMission(level(kOneWave, R"(<p position="500,300"/><p position="10,20"/>)"));
    // The pre-filled point is replaced, not appended to: the result holds exactly the matching
    // centres.
    std::vector<cVector2> centres{{1, 1}};
    world.getCellCentres(2, centres);
    // Value 2 cells come in index order, 3, 17 and 40, which gives (224, 32), (96, 96) and (544,
    // 160), and no places follow them.
    const std::vector<cVector2> two{{224, 32}, {96, 96}, {544, 160}};
    ASSERT_EQ(centres.size(), two.size());
    for (size_t i = 0; i < two.size(); ++i) {
        EXPECT_EQ(centres[i].x, two[i].x) << i;
        EXPECT_EQ(centres[i].y, two[i].y) << i;
    }
    world.getCellCentres(1, centres);
    // Cell 5 comes first, then each place offset by 32 on both axes, in file order: 500,300 gives
    // 532,332 and 10,20 gives 42,52.
    const std::vector<cVector2> one{{352, 32}, {532, 332}, {42, 52}};
    ASSERT_EQ(centres.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(centres[i].x, one[i].x) << i;
        EXPECT_EQ(centres[i].y, one[i].y) << i;
    }
}

TEST_F(WorldPlay, CellFramesFollowThePlacedTypeAndTheTowers)
{
    // Row 0: free cells of values 0, 1, 2; row 1: the same, each with a tower; the rest is never drawn.
    writeData("game/level.mask", mask(3, {{0, 0}, {1, 1}, {2, 2}, {16, 0}, {17, 1}, {18, 2}}));
    // Towers stand on the centres of row 1's cells 0 to 2 and on the place at 800,500; the place
    // at 600,500 stays free.
    cWorld& world = startMission(level(kOneWave, R"(<p position="600,500"/><p position="800,500"/>)"));
    for (const float x : {32.0f, 96.0f, 160.0f})
        addTower(x, 96.0f);
    addTower(800.0f, 500.0f);
    using tCells = std::vector<std::tuple<int, int, int>>;
    struct Case {
        std::int32_t placing;
        bool first;
        tCells cells;
    } const cases[] = {
        {0, true, {{64, 0, 3}, {64, 64, 3}, {128, 0, 4}, {128, 64, 4}}},
        {0, false, {}},
        {1, true, {{0, 64, 0}, {64, 64, 1}, {128, 64, 2}}},
        {1, false, {{0, 0, 0}, {64, 0, 1}, {128, 0, 2}, {568, 468, 1}}},
        {2, true, {{0, 64, 0}, {64, 64, 0}, {128, 64, 2}}},
        {2, false, {{0, 0, 0}, {64, 0, 0}, {128, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "placing " << c.placing << (c.first ? ", first call" : ", second call"));
        world.m_placementType = c.placing;
        EXPECT_EQ(drawnCells(world, c.first), c.cells);
    }
}

TEST_F(WorldPlay, BaseHitsShowOnTheBoxUntilItExplodes)
{
    for (const char* name : {"box_hit", "box_exploding"}) {
        effects_test::Recipe recipe;
        recipe.name = name;
        recipe.burst = 4;
        writeData(std::string("particles/") + name + ".pfx", effects_test::bytesOf(PfxWriter::write(effects_test::effectOf(recipe))));
    }
    writeData("particles/particles.xml", R"(<effects><particles>
      <effect name="box_hit" filename="particles/box_hit.pfx"/><effect name="box_exploding" filename="particles/box_exploding.pfx"/>
    </particles></effects>)");
    cWorld& world = startMission(level(kOneWave));
    cExplodingManager effects;
    // The local manager is installed as the global and set back to nullptr before the test ends,
    // while it still exists.
    g_explodingManager = &effects;
    // Across the cases, the first call draws occupied cells and the second free cells and free
    // places, whose quads start 32 before the place (600,500 gives 568,468). The occupied place is
    // never drawn, value 3 cells never show, and with nothing placed only values 1 and 2 show, as
    // frames 3 and 4, and only in the first call.
    struct Case {
        std::int32_t lives;
        const char* effect;
        float level;
    } const cases[] = {{3, "box_hit", 0.25f}, {12, "box_hit", 1.0f}, {6, "box_hit", 0.5f}, {0, "box_exploding", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        m_state->m_lives = c.lives;
        effects.clear();
        m_traces.clear();
        world.onBaseHit();
        ASSERT_EQ(effects.getEmitterCount(), 1);
        // The statistics trace the emitters' names, which `traced` counts.
        effects.logStatistics();
        EXPECT_EQ(traced(c.effect), 1);
        EXPECT_EQ(missions().getBox().getDamageLevel(), c.level);
    }
    effects.clear();
    g_explodingManager = nullptr;
}

TEST_F(WorldPlay, TheAutoRepairSupplyRunsOutAtTheSecondWaveStartAfterItsUse)
{
    // Ten waves, so a countdown can be capped by the number of waves left.
    std::string waves;
    for (int i = 0; i < 10; ++i)
        waves += kOneWave;
    cWorld& world = startMission(level(waves));
    ASSERT_EQ(world.getWaveCount(), 10u);
    EXPECT_FALSE(world.isSupplyCounting());
    // A reset gives 2 here, counts down by one at the next wave start, and at the start after that
    // turns to -1 and expires.
    world.startWave(3);
    world.resetSupplyCountdown();
    EXPECT_EQ(world.getSupplyCountdown(), 2);
    world.startWave(4);
    EXPECT_EQ(world.getSupplyCountdown(), 1);
    EXPECT_FALSE(world.takeSupplyExpired());
    world.startWave(5);
    EXPECT_EQ(world.getSupplyCountdown(), -1);
    EXPECT_TRUE(world.isSupplyCounting());
    EXPECT_TRUE(world.takeSupplyExpired());
    EXPECT_FALSE(world.takeSupplyExpired()) << "reported once";
    EXPECT_FALSE(world.isSupplyCounting());

    // The reset is capped by the waves left, counting the current one: wave 8 of indexes 0 to 9
    // gives 2, and wave 9 gives 1.
    world.startWave(8);
    world.resetSupplyCountdown();
    EXPECT_EQ(world.getSupplyCountdown(), 2) << "two waves left";
    world.startWave(9);
    world.resetSupplyCountdown();
    EXPECT_EQ(world.getSupplyCountdown(), 1) << "the last wave: it runs to the mission's end";

    world.startWave(2);
    world.resetSupplyCountdown();
    // Loading a level ends a running countdown with -1 and leaves its expiry to be taken.
    ASSERT_TRUE(world.loadLevel(0));
    EXPECT_EQ(world.getSupplyCountdown(), -1) << "a new level ends it";
    EXPECT_TRUE(world.takeSupplyExpired());
}

TEST_F(WorldPlay, AWaveStartWarnsOfAircraftInTheNextWave)
{
    const std::string plane = wave(R"(<e enemy_id="plane" path_id="1"/>)");
    cWorld& world = startMission(level(kOneWave + plane + plane + kOneWave));
    const std::string warning = "(WW) Sound name 'wave_start_aircraft' not found.";
    // Planes are in waves 1 and 2, so the warning is traced when waves 0 and 1 start, and not
    // after wave 2, whose next wave has troopers, or wave 3, which has none after it.
    const int expected[] = {1, 2, 2, 2};
    for (std::uint32_t n = 0; n < 4; ++n) {
        world.startWave(n);
        EXPECT_EQ(traced(warning), expected[n]) << "wave " << n;
    }
}

TEST_F(WorldPlay, TheAntitankLessonPausesGlowsOpensTheTowerSlotsAndEnds)
{
    // A single tank, which starts the anti-tank lesson on its first update.
    cWorld& world = startMission(level(wave(R"(<e enemy_id="tank" path_id="1" count="1"/>)")));
    cTowersBarV1 bar;
    // The bar lives on the stack; the game's pointer is cleared before the bar goes out of scope.
    m_game->m_towersBar = &bar;
    world.startWave(0);
    world.update(0.1f);
    cTutorialManager& tutorials = *m_state->getTutorialManager();
    cTutorial* step = tutorials.findStep(1);
    ASSERT_NE(step, nullptr) << "the tank started the lesson";
    EXPECT_EQ(step->getProgress(), 1);
    // Exactly 5 seconds do not advance the step; the next 0.1 brings it to 5.1, which does.
    step->update(5.0f);
    world.update(0.1f);
    EXPECT_EQ(step->getProgress(), 1) << "5 seconds are not above 5";
    EXPECT_FALSE(world.getGlow().isActive());

    step->update(0.1f);
    m_state->m_speedUp = true;
    world.update(0.1f);
    EXPECT_EQ(step->getProgress(), 2);
    EXPECT_EQ(step->getTime(), 0.0f);
    EXPECT_TRUE(world.getGlow().isActive());
    EXPECT_FLOAT_EQ(world.getGlow().getPhase(), 0.75f * cGlow::kDefaultSpeed);
    EXPECT_TRUE(m_state->m_paused);
    EXPECT_FALSE(m_state->m_speedUp) << "a pause ends the speed-up";
    EXPECT_EQ(bar.getLeftPanel().getPendingState(), cSlidingPanel::kClosing) << "the hero slots close";
    EXPECT_EQ(bar.getRightPanel().getPendingState(), cSlidingPanel::kOpening) << "the tower slots open";

    // A paused game holds the step's time at 0, so the 30 seconds counted after the pause start
    // from zero.
    step->update(40.0f);
    EXPECT_EQ(step->getTime(), 0.0f) << "the lesson's time stands while the game is paused";
    m_state->m_paused = false;
    // The second stage follows the same rule: 30 seconds do not end it, and 30.1 does.
    step->update(30.0f);
    world.update(0.1f);
    EXPECT_EQ(step->getProgress(), 2);
    step->update(0.1f);
    world.update(0.1f);
    EXPECT_EQ(step->getProgress(), 3);
    EXPECT_FALSE(world.getGlow().isActive());
    EXPECT_TRUE(tutorials.isCompleted(1));
    tutorials.update(0.0f);
    EXPECT_EQ(tutorials.findStep(1), nullptr) << "the finished step goes";

    m_game->m_towersBar = nullptr;
    tutorials.clearSteps();
    tutorials.load();
    // The lesson is restarted by hand at progress 1 to show the step advances with no towers bar
    // set.
    cTutorial* again = tutorials.start(1);
    ASSERT_NE(again, nullptr);
    again->setProgress(1);
    again->update(5.5f);
    world.update(0.1f);
    EXPECT_EQ(again->getProgress(), 2) << "without a towers bar too";
}

TEST_F(WorldPlay, SaveAndLoadGiveBackTheCountdownAndTheBox)
{
    cWorld& world = startMission(level(kOneWave + kOneWave + kOneWave));
    world.startWave(0);
    world.resetSupplyCountdown();
    m_state->m_lives = 3;
    world.onBaseHit();
    cBuffer saved;
    // The world's part of the save is 8 bytes; a null buffer is also accepted.
    world.save(&saved);
    EXPECT_EQ(saved.bytes.size(), 8u);
    world.save(nullptr);

    // A fresh mission starts its countdown at 0, not -1.
    cWorld& fresh = startMission(level(kOneWave));
    EXPECT_EQ(fresh.getSupplyCountdown(), 0);
    fresh.loadState(&saved);
    EXPECT_EQ(fresh.getSupplyCountdown(), 2);
    EXPECT_EQ(missions().getBox().getDamageLevel(), 0.25f);
    fresh.loadState(nullptr);
    EXPECT_EQ(fresh.getSupplyCountdown(), 2);
}

TEST_F(WorldPlay, TheDefeatTintCoversTheGroundAndTheBase)
{
    cWorld& world = startMission(level(kOneWave));
    // The tint reaches both the ground and the base; clearing it restores opaque white on the
    // ground and the ruins.
    world.setTint(true);
    EXPECT_EQ(world.getBackground()->getColor(), 0xFF804020u);
    EXPECT_EQ(missions().getBox().getBoxAnimation()->getColor(), 0xFF804020u);
    world.setTint(false);
    EXPECT_EQ(world.getBackground()->getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(missions().getBox().getRuins()->getColor(), 0xFFFFFFFFu);
}

} // namespace
