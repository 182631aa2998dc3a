// The game configuration's world records and the world list built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "resource/resourcemanager.h"
#include "xml.h"

namespace {

// Each test builds the configuration from an in-memory file; make keeps no pointer to it, and the
// object is deleted through g_gameConfig, here and in the loop below.
class GameConfig : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete g_gameConfig;
        // loadWorldList fills these world globals, so they are emptied for the next test.
        g_worldCount = 0;
        g_worldNumbers.clear();
        g_worldHoliday.clear();
        g_worldWeather.clear();
    }
    cGameConfig& make(const std::string& text)
    {
        // The file is added first, since the constructor reads it.
        files.add(cGameConfig::kFileName, text);
        return *new cGameConfig(nullptr);
    }

    test::cMemFileManager files;
    Engine::cResourceManager resources;
};

TEST_F(GameConfig, LookupsClampToTheLastRecord)
{
    const cGameConfig& config = make(R"(<c><worlds>
      <world world_number="4" mission_count="6" is_coming_soon="0"/>
      <world world_number="2" mission_count="-1"/>
      <world world_number="9" is_coming_soon="2"/></worlds></c>)");
    ASSERT_EQ(config.getRecordCount(), 3);
    EXPECT_EQ(config.getWorldNumber(0), 4);
    // Index 7 is past the three records, so the last record answers: 9.
    EXPECT_EQ(config.getWorldNumber(7), 9);
    // -1 cast to uint32_t is 4294967295, which also clamps to the last record.
    EXPECT_EQ(config.getWorldNumber(static_cast<uint32_t>(-1)), 9);
    EXPECT_EQ(config.getMissionCount(1), -1);
    EXPECT_EQ(config.getMissionCount(2), -1) << "an absent attribute keeps the record before's value";
    EXPECT_FALSE(config.isComingSoon(1));
    EXPECT_TRUE(config.isComingSoon(2)) << "any value but 0 is coming soon";
    // While one configuration lives, constructing a second throws a const char*.
    EXPECT_THROW(cGameConfig second(nullptr), const char*);
}

TEST_F(GameConfig, NoRecordsAnswerZeroAndFalse)
{
    // An empty root, an empty worlds list and unparsable text all give zero records.
    for (const char* text : {"<c/>", "<c><worlds/></c>", "not xml"}) {
        const cGameConfig& config = make(text);
        EXPECT_EQ(config.getRecordCount(), 0) << text;
        EXPECT_FALSE(config.isComingSoon(0));
        EXPECT_EQ(config.getMissionCount(0), 0);
        EXPECT_EQ(config.getWorldNumber(3), 0);
        delete g_gameConfig;
        resources.releaseUnused();
    }
}

TEST_F(GameConfig, WorldListFollowsTheRecordsAndFindsEntriesByNumber)
{
    make(R"(<c><worlds><w world_number="5"/><w world_number="3"/><w world_number="7"/></worlds></c>)");
    files.add(cWorld::kWorldsFile, R"(<r><worlds>
      <world world_number="3" path="a.xml" weather_name="rain" holiday_world="1"/>
      <world world_number="7" path="c.xml" weather_name="snow"/>
      <world world_number="5" path="b.xml"/>
      <world world_number="8" path="d.xml"/>
      <world world_number="9" path="e.xml"/></worlds></r>)");
    // The list takes the configuration's order 5, 3, 7; worlds 8 and 9 in the worlds file are left
    // out, and a missing weather or holiday gives "" or 0.
    cWorld::loadWorldList();
    EXPECT_EQ(g_worldCount, 3);
    EXPECT_EQ(g_worldNumbers, (std::vector<int32_t>{5, 3, 7}));
    EXPECT_EQ(g_worldWeather, (std::vector<std::string>{"", "rain", "snow"}));
    EXPECT_EQ(g_worldHoliday, (std::vector<uint32_t>{0, 1, 0}));
    // Index 9 is past the three entries and clamps to the last, 7.
    EXPECT_EQ(cWorld::getWorldNumber(9), 7);
    EXPECT_EQ(cWorld::getWorldNumber(-1), -1) << "a negative index is no world";

    const Engine::iXML* document = resources.getXML(cWorld::kWorldsFile);
    // Index 1 is world number 3, whose node has path a.xml.
    const Engine::iXML* node = cWorld::findWorldNode(document, 1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getAttribute(L"path"), L"a.xml");
    EXPECT_EQ(cWorld::findWorldNode(nullptr, 1), nullptr);

    // With the number table empty, no index maps to a world.
    g_worldNumbers.clear();
    EXPECT_EQ(cWorld::findWorldNode(document, 0), nullptr);
    EXPECT_EQ(cWorld::getWorldNumber(0), -1) << "an empty table has no number";
}

} // namespace
