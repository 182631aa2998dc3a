// The worlds file: the world tables, world selection, the world's
// construction from "game/worlds.xml", mission counts and icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world_fixture.h"
#include "gfx/animation2.h"

namespace {

using worldtest::WorldFiles;

// Five entries for three configured worlds (4, 2, 7), in another order; world 2 has no entry.
const char* const kFiveEntries = R"(<r game_over_color="80FF0000"><worlds>
  <world world_number="7" path="game/w7.xml" weather_name="snow" holiday_world="3"><title string="Seven"/></world>
  <world world_number="9" path="game/w9.xml"/>
  <world world_number="4" path="game/w4.xml" weather_name="rain"/>
  <world world_number="1" path="game/w1.xml"/>
  <world world_number="8" path="game/w8.xml"/>
</worlds></r>)";

// Three missions, of which only the first has an icon, with two frames and its index shown; the
// tests write it as world 4's level file.
const char* const kLevelWithIcons = R"(<level>
  <mission><mission_icon texture="icons.raw" rect="0,0,8,8" frames="2" need_show_index="1"/></mission>
  <mission/>
  <mission/>
</level>)";

class Worlds : public WorldFiles {};

TEST_F(Worlds, TablesFollowTheConfigurationWhateverTheEntriesOrder)
{
    writeData("game/worlds.xml", kFiveEntries);
    start();
    // The tables follow the configuration's three records in their order; the worlds file's
    // entries only fill holiday and weather, matched by number, and its entries 9, 1 and 8 are
    // dropped.
    EXPECT_EQ(g_worldCount, 3);
    EXPECT_EQ(g_worldNumbers, (std::vector<int32_t>{4, 2, 7}));
    EXPECT_EQ(g_worldHoliday, (std::vector<uint32_t>{0, 0, 3})) << "world 2 has no entry";
    EXPECT_EQ(g_worldWeather, (std::vector<std::string>{"rain", "", "snow"}));

    // Indexes past the end give the last world's number (3 and 99 both give 7), and a negative
    // index gives -1.
    struct Case {
        int index;
        int number;
    } const numbers[] = {{0, 4}, {2, 7}, {3, 7}, {99, 7}, {-1, -1}};
    for (const Case& c : numbers)
        EXPECT_EQ(cWorld::getWorldNumber(c.index), c.number) << c.index;
    EXPECT_EQ(cWorld::getWorldIndex(7), 2);
    EXPECT_EQ(cWorld::getWorldIndex(9), -1) << "an entry of the file that no record names";
    EXPECT_EQ(cWorld::getWeatherName(3), "");
    // The document is taken from the resource manager and released after the lookups.
    const Engine::iXML* document = m_resources->getXML(cWorld::kWorldsFile);
    EXPECT_NE(cWorld::findWorldNode(document, 2), nullptr);
    // The argument is a table index: index 2 is world 7, which has an entry, and index 1 is world
    // 2, which has none.
    EXPECT_EQ(cWorld::findWorldNode(document, 1), nullptr) << "world 2 has no entry";
    EXPECT_EQ(cWorld::findWorldNode(document, -1), nullptr);
    m_resources->releaseResource(cWorld::kWorldsFile);

    cWorld& world = *m_world;
    // The game_over_color attribute is read as a hexadecimal ARGB value.
    EXPECT_EQ(world.getGameOverColor(), 0x80FF0000u);
    // The world number is set directly so the next-world lookup is tested without selecting a
    // world.
    world.m_worldNumber = 7;
    EXPECT_EQ(world.getNextWorldNumber(), -1) << "the last world has no next";
    world.m_worldNumber = 2;
    EXPECT_EQ(world.getNextWorldNumber(), 7);
    world.m_worldNumber = 9;
    // Number 9 is in the file but not in the configuration, so it counts as unknown.
    EXPECT_EQ(world.getNextWorldNumber(), 4) << "an unknown world goes to the first";
}

TEST_F(Worlds, EmptyTablesAnswerNoWorld)
{
    // A file without a worlds element leaves the tables empty, even though the configuration names
    // three worlds.
    writeData("game/worlds.xml", "<r/>");
    cWorld& world = start();
    EXPECT_EQ(cWorld::getWorldNumber(0), -1);
    EXPECT_EQ(cWorld::isHolidayWorld(0), 0u);
    EXPECT_FALSE(world.selectWorld(0, false));
    // A failed selection traces exactly one line.
    EXPECT_EQ(traced("World index 0 not found."), 1);
    EXPECT_EQ(world.getMissionCount(), 0);
    EXPECT_FALSE(world.loadLevel(0)) << "no level file is open";
    // Without the attribute, the game over colour is opaque white.
    EXPECT_EQ(world.getGameOverColor(), 0xFFFFFFFFu);
    EXPECT_EQ(world.getCell(), nullptr);
    EXPECT_EQ(world.getCellSize(), 0);
}

TEST_F(Worlds, SelectionReopensOnlyWhenForcedAndRefusesBadIndexes)
{
    writeData("game/worlds.xml", kFiveEntries);
    writeData("game/w4.xml", kLevelWithIcons);
    cWorld& world = start();
    // Index 0 is world 4, whose level file has three missions and no title, which traces one
    // warning.
    ASSERT_TRUE(world.selectWorld(0, false));
    EXPECT_EQ(world.m_worldNumber, 4);
    EXPECT_EQ(world.getMissionCount(), 3);
    EXPECT_EQ(traced("(WW) World title not set."), 1);
    // The warning count shows that the second, unforced selection did not reopen the world.
    EXPECT_TRUE(world.selectWorld(0, false));
    EXPECT_EQ(traced("(WW) World title not set."), 1) << "the same index without force changes nothing";
    EXPECT_TRUE(world.selectWorld(0, true));
    EXPECT_EQ(traced("(WW) World title not set."), 2);

    // The selection still succeeds when the level file is missing: the title comes from the worlds
    // entry, with no level document and no missions.
    EXPECT_TRUE(world.selectWorld(2, false)) << "world 7's level file does not exist";
    EXPECT_EQ(world.getTitle(), L"Seven");
    EXPECT_EQ(world.getLevelXml(), nullptr);
    EXPECT_EQ(world.getMissionCount(), 0);

    // Index 3 is refused even though `getWorldNumber` maps indexes past the end to the last world.
    for (int bad : {3, -1}) {
        EXPECT_FALSE(world.selectWorld(bad, false)) << bad;
        EXPECT_EQ(traced("World index " + std::to_string(bad) + " not found."), 1);
    }
    EXPECT_EQ(world.m_worldNumber, -1) << "a negative index has no number";
}

TEST_F(Worlds, ReloadReadsTheChangedLevelFile)
{
    writeData("game/worlds.xml", kFiveEntries);
    writeData("game/w4.xml", kLevelWithIcons);
    cWorld& world = start();
    ASSERT_TRUE(world.selectWorld(0, false));
    // The file on disk changes, but the forced selection below still reads the cached document.
    writeData("game/w4.xml", "<level><a/></level>");
    world.selectWorld(0, true);
    EXPECT_EQ(world.getMissionCount(), 3) << "the cached document stays";
    // Only `reloadLevel` reads the file again, and the new file's single child gives a count of 1.
    world.reloadLevel();
    EXPECT_EQ(world.getMissionCount(), 1);
}

TEST_F(Worlds, CellSpriteLosesTwoPixelsAndScalesToTheCellSize)
{
    struct Case {
        const char* worlds;
        int cellSize;
        int width;
        float scale;
        int frameWidth;
    } const cases[] = {
        {R"(<r world_size="1024,768"><cell rect="0,0,66,66" frames="5" cell_size="64"/><worlds/></r>)", 64, 64, 1.0f, 1024},
        {R"(<r world_size="800,600"><cell rect="0,0,34,34" cell_size="64"/><worlds/></r>)", 64, 32, 2.0f, 0},
        {R"(<r><cell rect="0,0,66,66"/><worlds/></r>)", 0, 64, 0.0f, 0},
    };
    // The sprite is 2 pixels narrower than its rect (66 gives 64, 34 gives 32), the scale is
    // cell_size divided by that width (64/64 = 1, 64/32 = 2), and without cell_size both the size
    // and the scale are 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worlds);
        writeData("game/worlds.xml", c.worlds);
        cWorld& world = start();
        ASSERT_NE(world.getCell(), nullptr);
        EXPECT_EQ(world.getCell()->getWidth(), c.width);
        EXPECT_EQ(world.getCell()->getHeight(), c.width);
        EXPECT_EQ(world.getCellSize(), c.cellSize);
        EXPECT_FLOAT_EQ(world.getCellScale(), c.scale);
        EXPECT_EQ(world.getFrameWidth(), c.frameWidth) << "no background: the frame is 1024 wide only for that world size";
    }
    // Read again after the last case, whose file has no world_size attribute.
    cWorld::loadWorldSize();
    EXPECT_EQ(g_worldSize[0], 0) << "a file without \"world_size\" gives 0 x 0";
    EXPECT_EQ(g_worldSize[1], 0);
}

TEST_F(Worlds, MissionIconsAreKeptUntilCleared)
{
    writeData("game/worlds.xml", kFiveEntries);
    writeData("game/w4.xml", kLevelWithIcons);
    start();
    // The arguments are a world index and a mission index; the reference points at the kept entry.
    const auto& first = cWorld::loadMissionIcon(0, 0);
    ASSERT_NE(first->m_icon, nullptr);
    EXPECT_TRUE(first->m_needShowIndex);
    EXPECT_EQ(first->m_icon->getFrameCount(), 2);
    // Mission 1 has no icon, 5 is past the three missions, and -1 is negative; each gives an empty
    // entry.
    for (int mission : {1, 5, -1}) {
        const auto& none = cWorld::loadMissionIcon(0, mission);
        EXPECT_EQ(none->m_icon, nullptr) << mission;
        EXPECT_FALSE(none->m_needShowIndex);
    }
    EXPECT_EQ(cWorld::loadMissionIcon(1, 0)->m_icon, nullptr) << "world 2 has no entry";
    // Five calls give five entries: every call keeps an entry, the empty ones too.
    EXPECT_EQ(g_missionIconConfigs.size(), 5u);
    m_world.reset();
    // The icon list is cleared without calling `clearMissionIcons`.
    EXPECT_TRUE(g_missionIconConfigs.empty()) << "a world's destruction empties the list";
}

} // namespace
