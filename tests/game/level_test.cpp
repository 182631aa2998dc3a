// Level files: the frame offset, the build grid and mask, paths and their
// satellites, crossroads, extra tower places and the stop point, finish
// rewards, the level sound, and what a restart reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "file/profiler.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/missionmanager.h"
#include "game/units/path.h"
#include "game/world_fixture.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "profile.h"
#include "sound/soundhooks.h"
#include "sound/soundmanager.h"

namespace {

using Engine::cVector2;

// The one world entry points at game/level.xml, so selectWorld(0) reaches it; at 1024 x 768 with
// 64-pixel cells the grid is 16 x 12, the 192 bytes the mask tests rely on.
const std::string kWorlds = R"(<r world_size="1024,768"><cell rect="0,0,66,66" frames="5" cell_size="64"/>
  <point rect="0,0,2,2"/>
  <worlds><world world_number="4" path="game/level.xml"><title string="Four"/></world></worlds></r>)";

// An empty background leaves a mission with no ground of its own, as the no-background test needs.
std::string mission(const std::string& attributes, const std::string& background)
{
    return "<mission " + attributes + ">" + background + "</mission>";
}

// Missions keep their order here, which is the index that load and loadLevel count; root
// attributes such as the level sound go on the level element.
std::string missionsLevel(const std::vector<std::string>& missions, const std::string& rootAttributes = "")
{
    std::string text = "<level " + rootAttributes + ">";
    for (const std::string& m : missions)
        text += m;
    return text + "</level>";
}

// A straight road from left to right at height y.
std::string road(int id, int y, int points = 4)
{
    // Point i sits at x = 300·i, so the default four points reach x = 900; a lower count makes the
    // short roads whose loading the path test checks.
    std::string text = "<path id=\"" + std::to_string(id) + "\">";
    for (int i = 0; i < points; ++i)
        text += "<p point=\"" + std::to_string(i * 300) + "," + std::to_string(y) + "\"/>";
    return text + "</path>";
}

// Each test loads against this fixture's game and construction manager, and reads the stop point
// and crossroads back from m_constructions after a load.
class Levels : public worldtest::WorldFiles {
protected:
    void SetUp() override
    {
        WorldFiles::SetUp();
        // The default worlds file; the grid test overwrites it before every load.
        writeData("game/worlds.xml", kWorlds);
        // The manager is attached before g_game is set, so the game is complete when it is
        // published.
        m_game.m_constructionsManager = &m_constructions;
        g_game = &m_game;
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so g_game never outlives the m_game member it points
        // at.
        g_game = nullptr;
        WorldFiles::TearDown();
    }

    // Failures here are only EXPECTs, so the world is returned anyway and the caller's own checks
    // still run.
    cWorld& load(const std::string& levelText, int missionIndex = 0)
    {
        writeData("game/level.xml", levelText);
        cWorld& world = start();
        EXPECT_TRUE(world.selectWorld(0, false));
        EXPECT_TRUE(world.loadLevel(missionIndex));
        return world;
    }

    cGame m_game;
    cConstructionsManager m_constructions;
};

// The offset is half the overhang of the background over the 1024 x 768 world: (1280 − 1024)/2 =
// 128 and (960 − 768)/2 = 96; the box position and path points are shifted by it.
TEST_F(Levels, OffsetCentresTheFrameInTheBackground)
{
    struct Case {
        const char* background;
        cVector2 offset;
        int width, height;
    } const cases[] = {
        {R"(<background rect="0,0,1024,768"/>)", {0, 0}, 1024, 768},
        {R"(<background rect="0,0,1280,960"/>)", {128, 96}, 1280, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        cWorld& world = load(missionsLevel({mission("lives=\"3\"", "<background box_exploding_pos=\"10,20\">" + std::string(c.background)
                                                              + "<pathes>" + road(1, 0) + "</pathes></background>")}));
        cVector2 offset;
        world.getLevelOffset(offset);
        EXPECT_EQ(offset.x, c.offset.x);
        EXPECT_EQ(offset.y, c.offset.y);
        EXPECT_EQ(world.getLevelWidth(), c.width);
        EXPECT_EQ(world.getLevelHeight(), c.height);
        EXPECT_EQ(world.getBoxExplodingPos().x, 10 + c.offset.x);
        cVector2 first;
        ASSERT_TRUE(world.findPath(1)->getPoint(0, first));
        EXPECT_FLOAT_EQ(first.x, c.offset.x) << "the frame point (0, 0) lies at the offset";
        EXPECT_FLOAT_EQ(first.y, c.offset.y);
    }
}

// Columns and rows round the background up to whole cells and the overhang is split: 1000/64 gives
// 16 columns, 1024 − 1000 = 24, origin x −12; 700/64 gives 11 rows, 704 − 700 = 4, origin y −2.
// Without cell_size the grid is empty and its origin is the frame offset, 128,96.
TEST_F(Levels, GridIsCentredOnTheFrame)
{
    struct Case {
        const char* worlds;
        const char* background;
        int columns, rows;
        cVector2 origin;
    } const cases[] = {
        {R"(<r world_size="1024,768"><cell rect="0,0,66,66" cell_size="64"/><worlds><world world_number="4" path="game/level.xml"/></worlds></r>)",
         R"(rect="0,0,1024,768")", 16, 12, {0, 0}},
        {R"(<r world_size="800,600"><cell rect="0,0,66,66" cell_size="64"/><worlds><world world_number="4" path="game/level.xml"/></worlds></r>)",
         R"(rect="0,0,1000,700")", 16, 11, {-12, -2}},
        {R"(<r world_size="1024,768"><cell rect="0,0,42,42" cell_size="40"/><worlds><world world_number="4" path="game/level.xml"/></worlds></r>)",
         R"(rect="0,0,1024,768")", 26, 20, {-8, -16}},
        {R"(<r world_size="1024,768"><cell rect="0,0,1280,960"/><worlds><world world_number="4" path="game/level.xml"/></worlds></r>)",
         R"(rect="0,0,1280,960")", 0, 0, {128, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worlds);
        writeData("game/worlds.xml", c.worlds);
        const cWorld& world = load(missionsLevel({mission("", "<background><background " + std::string(c.background) + "/></background>")}));
        EXPECT_EQ(world.getColumns(), c.columns);
        EXPECT_EQ(world.getRows(), c.rows);
        EXPECT_EQ(world.getGridOrigin().x, c.origin.x);
        EXPECT_EQ(world.getGridOrigin().y, c.origin.y);
        EXPECT_EQ(world.getMask().size(), static_cast<size_t>(c.columns * c.rows));
    }
}

TEST_F(Levels, MaskIsTakenOnlyAtTheGridSize)
{
    // 192 = 16 x 12 bytes, with distinct first and last bytes so a mask that was taken differs
    // from the zero-filled one left when a file is refused.
    std::string bytes(192, '\0');
    bytes[0] = 2;
    bytes[191] = 1;
    writeData("game/good.mask", bytes);
    // Dropping the first byte leaves 191, one short of the grid.
    writeData("game/short.mask", bytes.substr(1));
    struct Case {
        const char* mask;
        std::uint8_t first, last;
        const char* trace;
    } const cases[] = {
        {"game/good.mask", 2, 1, ""},
        {"game/short.mask", 0, 0, "(WW) Mask 'game/short.mask' holds 191 bytes, 16 x 12 expected."},
        {"../base/data/game/good.mask", 0, 0, "(EE) Refused file name '../base/data/game/good.mask'"},
        {"game/none.mask", 0, 0, "File 'game/none.mask' not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const cWorld& world = load(missionsLevel({mission("", R"(<background mask=")" + std::string(c.mask) + R"("><background rect="0,0,1024,768"/></background>)")}));
        // Every refusal still leaves a full-size mask, so the size is asserted before front and
        // back are read.
        ASSERT_EQ(world.getMask().size(), 192u);
        EXPECT_EQ(world.getMask().front(), c.first);
        EXPECT_EQ(world.getMask().back(), c.last);
        // An empty trace marks the accepted case, which has no trace to check.
        if (*c.trace != '\0') {
            EXPECT_EQ(traced(c.trace), 1);
        }
    }
}

TEST_F(Levels, FinishRewardsSplitAndSubtract)
{
    const cWorld& world = load(missionsLevel({mission(R"(money_start="40" lives="7" money_finish="5,3,2")", "")}));
    // Tiers 5,3,2 add up from the last: range 2 gives 2, range 3 gives 3 + 2 = 5, range 4 gives
    // 10; ranges 0 and 1 give nothing.
    const int byRange[5] = {0, 0, 2, 5, 10};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(world.getFinishReward(r), byRange[r]) << r;
    EXPECT_EQ(world.getReplayReward(), 0);
    EXPECT_EQ(world.getDefeatReward(), 0);
    EXPECT_EQ(world.getMaxFinishReward(), 10);
    EXPECT_EQ(world.getMaxLives(), 7);
    // Loading also writes the mission's starting lives to the profile.
    EXPECT_EQ(Engine::cProfile::getInt("mission_lives_start", -1), 7);

    struct Split {
        int amount;
        int out[3];
    } const splits[] = {{6, {0, 1, 5}}, {20, {2, 3, 5}}, {0, {0, 0, 0}}};
    for (const Split& s : splits) {
        // Preset to −1 so a slot the call did not write would show.
        int out[3] = {-1, -1, -1};
        world.splitFinishReward(out, s.amount);
        EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>(s.out, s.out + 3)) << s.amount;
    }
    const int in[3] = {0, 1, 5};
    int out[3] = {-1, -1, -1};
    // Subtraction takes from slot 0 upward: 3 from {0,1,5} empties slot 1 and takes the other 2
    // from slot 2.
    cWorld::subtractFinishReward(out, in, 3);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0, 0, 3}));
    cWorld::subtractFinishReward(out, in, 9);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0, 0, 0})) << "the last tier is floored at 0";

    // With five values the fourth and fifth are the replay and defeat rewards, which the
    // three-value mission left at 0.
    const cWorld& all = load(missionsLevel({mission(R"(money_finish="1 2 3 4 5")", "")}));
    EXPECT_EQ(all.getReplayReward(), 4);
    EXPECT_EQ(all.getDefeatReward(), 5);
    EXPECT_EQ(all.getFinishReward(1), 4);
}

TEST_F(Levels, StopPointComesFromThePlaceNearestToAPath)
{
    // Only the second place is near a road, 40 below road 1; the first is 150 from both roads.
    const std::string places = R"(<extra_tower_places><p position="600,150"/><p position="450,40"/></extra_tower_places>)";
    const cWorld& world = load(missionsLevel({mission("", "<background><background rect=\"0,0,1024,768\"/><pathes>" + road(1, 0) + road(2, 300)
                                                      + "</pathes>" + places + "</background>")}));
    ASSERT_EQ(world.getExtraTowerPlaces().size(), 2u);
    unsigned sample = 0;
    // The 1e6 limit is wide enough for every road here; sample receives the index of the nearest
    // sample on the returned path.
    const cPath* nearest = world.findNearestPath(450, 40, sample, 1e6f);
    ASSERT_EQ(nearest, world.findPath(1));
    cVector2 expected;
    // The stop point lies 35 samples back along the road from the nearest one.
    ASSERT_TRUE(nearest->getPoint(sample - 35, expected));
    EXPECT_EQ(m_constructions.getStopPoint().x, expected.x);
    EXPECT_EQ(m_constructions.getStopPoint().y, expected.y);
    EXPECT_EQ(world.findNearestPath(450, 40, sample, 30.0f), nullptr) << "nothing strictly nearer than 30";
    EXPECT_EQ(world.findNearestPath(450, 40, sample, 40.0f), nullptr) << "exactly 40 away is not nearer";
}

TEST_F(Levels, WithoutPlacesTheOldBoxPlaceServes)
{
    // The old attribute gets the 128,96 offset of a 1280 x 960 background: 100 + 128 = 228 and 200
    // + 96 = 296.
    const cWorld& world = load(missionsLevel({mission("", R"(<background tower_place_on_box="100,200"><background rect="0,0,1280,960"/></background>)")}));
    EXPECT_EQ(traced("(WW) Obsolete attribute, see task #10948 for details!"), 1);
    ASSERT_EQ(world.getExtraTowerPlaces().size(), 1u);
    EXPECT_EQ(world.getExtraTowerPlaces()[0].x, 228.0f);
    EXPECT_EQ(world.getExtraTowerPlaces()[0].y, 296.0f);
}

TEST_F(Levels, PathsWithoutSamplesAndOrphanSatellitesAreDropped)
{
    // Road 2 (two points) and satellite 12 (one point) are dropped; satellite 10 then follows a
    // dropped path and 13 names no path, so only 11 stays attached, to road 1, and the road
    // without id is kept.
    const std::string paths = "<pathes>" + road(1, 0) + road(2, 300, 2) + road(3, 500, 3) + "<path><p point=\"0,600\"/><p point=\"300,600\"/><p point=\"600,600\"/></path></pathes>"
                              + R"(<satellite_pathes><path id="10" satellite_of="2"><p point="0,310"/><p point="300,310"/><p point="600,310"/></path>
                                   <path id="11" satellite_of="1"><p point="0,10"/><p point="300,10"/><p point="600,10"/></path>
                                   <path id="12" satellite_of="1"><p point="0,20"/></path>
                                   <path id="13"><p point="0,30"/><p point="300,30"/><p point="600,30"/></path></satellite_pathes>)"
                              + R"(<crossroads><c position="5,6" radius="20"/><c position="7,8"/></crossroads>)";
    const cWorld& world = load(missionsLevel({mission("", "<background><background rect=\"0,0,1024,768\"/>" + paths + "</background>")}));
    EXPECT_EQ(traced("** Path should contain 4 or more base points!"), 2) << "path 2 and satellite 12";
    ASSERT_EQ(world.getPaths().size(), 3u);
    EXPECT_EQ(world.findPath(2), nullptr);
    EXPECT_EQ(traced("(EE) Path id 2 not found."), 1);
    EXPECT_NE(world.findPath(3), nullptr) << "three points build";
    EXPECT_NE(world.findPathSilent(-1), nullptr) << "a path without \"id\" keeps -1";
    ASSERT_EQ(world.findPath(1)->getSatellites().size(), 1u);
    EXPECT_EQ(world.findPath(1)->getSatellites()[0]->getId(), 11);
    for (const cPath* path : world.getPaths())
        EXPECT_GT(path->getPointCount(), 0u);
    unsigned sample = 0;
    // (150, 300) lies on road 2's line, and every kept road is at least 200 away from it.
    EXPECT_EQ(world.findNearestPath(150, 300, sample, 50.0f), nullptr) << "the dropped path is never found";

    // Crossroads are numbered from 1 in file order, and one without a radius gets 0.
    ASSERT_EQ(m_constructions.getCrossroads().size(), 2u);
    EXPECT_EQ(m_constructions.getCrossroads()[1]->getId(), 2);
    EXPECT_EQ(m_constructions.getCrossroads()[0]->getRadius(), 20.0f);
    EXPECT_EQ(m_constructions.getCrossroads()[1]->getRadius(), 0.0f);
}

// Records which sounds the manager is asked for; none has data.
class cSoundNames final : public Engine::iSoundLookup {
public:
    // Logs each name and returns no data, so the test sees the request without needing any sound
    // file.
    Engine::iSoundData* getSound(const std::string& name) override
    {
        names.push_back(name);
        return nullptr;
    }
    std::vector<std::string> names;
};

TEST_F(Levels, TheLevelSoundIsForTheFirstMissionOnly)
{
    cSoundNames lookup;
    Engine::cSoundManager sounds(&lookup);
    if (!sounds.isInitialized())
        GTEST_SKIP() << "no audio output";
    // Mission 2 is loaded first to show the level sound waits for mission 0; index 3 is past the
    // three missions.
    cWorld& world = load(missionsLevel({mission("", ""), mission("", ""), mission("", "")}, R"(sound="sounds/level.wav")"), 2);
    EXPECT_TRUE(lookup.names.empty()) << "mission 2 plays no sound";
    ASSERT_TRUE(world.loadLevel(0));
    EXPECT_EQ(lookup.names, (std::vector<std::string>{"sounds/level.wav"}));
    EXPECT_FALSE(world.loadLevel(3)) << "no such mission";
}

TEST_F(Levels, AMissionWithoutBackgroundKeepsTheGround)
{
    const std::string ground = "<background><background rect=\"0,0,1280,960\"/><pathes>" + road(1, 0) + "</pathes></background>";
    writeData("game/level.xml", missionsLevel({mission("lives=\"4\"", ""), mission("", ground), mission("lives=\"9\"", "")}));
    cWorld& world = start();
    ASSERT_TRUE(world.selectWorld(0, false));
    ASSERT_TRUE(world.loadLevel(0));
    // Mission 0 has no background, so the level takes the 1024 x 768 world size and a zero offset.
    EXPECT_EQ(world.getBackground(), nullptr);
    EXPECT_EQ(world.getLevelWidth(), 1024);
    EXPECT_EQ(world.getLevelHeight(), 768);
    // Seeded at 5,5 so the check shows getLevelOffset writes zeros rather than leaving the value.
    cVector2 offset(5, 5);
    world.getLevelOffset(offset);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    m_device->clearCalls();
    world.drawBackground();
    // Flushing sends anything queued to the device before its calls are checked.
    gfxRenderer::getInstance()->flush();
    EXPECT_TRUE(m_device->calls().empty()) << "nothing to draw";

    ASSERT_TRUE(world.loadLevel(1));
    ASSERT_TRUE(world.loadLevel(2));
    // Mission 1 brought a 1280-wide ground with one road; mission 2 has none and keeps it, while
    // its own lives attribute still applies.
    ASSERT_NE(world.getBackground(), nullptr) << "the previous ground stays";
    EXPECT_EQ(world.getLevelWidth(), 1280);
    EXPECT_EQ(world.getPaths().size(), 1u);
    EXPECT_EQ(world.getMaxLives(), 9);
    EXPECT_NE(world.getMissionManager(), nullptr);
}

TEST_F(Levels, ARestartReadsOnlyTheMask)
{
    // 192 bytes of 1, the size of the 16 x 12 grid, so the mask is taken.
    writeData("game/level.mask", std::string(192, '\1'));
    writeData("game/level.xml", missionsLevel({mission("", R"(<background mask="game/level.mask"><background rect="0,0,1024,768"/>
        <objectslist><o rect="0,0,8,8"/></objectslist><objects><o id="0" position="1,2"/></objects>
        <base><ruins rect="0,0,8,8"/><box rect="0,0,8,8"/></base></background>)")}));
    cWorld& world = start();
    ASSERT_TRUE(world.selectWorld(0, false));
    ASSERT_TRUE(world.loadLevel(0));
    // The profiler is reset after the first load, so only the second load's file opens are
    // counted.
    Engine::resetFileProfiler();
    ASSERT_TRUE(world.selectWorld(0, false));
    ASSERT_TRUE(world.loadLevel(0));
    EXPECT_EQ(Engine::g_fileProfiler.openCount, 1u) << "the mask, and no XML file";
    // A mask byte of 1 shows the mask was read again on the restart.
    EXPECT_EQ(world.getMask()[5], 1);
}

} // namespace
