// Perks table: per-world perks with their icons and numbers, first
// definitions winning, lookups outside the table.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/perks.h"
#include "gfx/texturesregistry.h"
#include "gfx/animation2.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"

namespace {

// World 0 defines fire twice and ice with no numbers or icons. A second world 0 adds late, and
// world 3 has its own fire. The rank icons are 16, 24 and 32 high with three frames each, and the
// game icon has two frames.
const std::string kPerks = R"(<root><worlds>
  <world world_number="0">
    <perk name="fire" chanse="10" value="20" price="30">
      <icon_game texture="perks.raw" rect="0,0,32,32" frames="2"/>
      <icon_hero texture="perks.raw" rect="32,0,32,32"/>
      <icon_shop texture="perks.raw" rect="64,0,32,32"/>
      <icon_rank texture="perks.raw" rect="0,32,16,16" frames="3"/>
      <icon_rank_medium texture="perks.raw" rect="0,48,24,24" frames="3"/>
      <icon_rank_big texture="perks.raw" rect="0,72,32,32" frames="3"/>
    </perk>
    <perk name="fire" chanse="99" value="99" price="99"/>
    <perk name="ice"/>
  </world>
  <world world_number="0"><perk name="late" chanse="1"/></world>
  <world world_number="3"><perk name="fire" chanse="5"/></world>
</worlds></root>)";

// Each test gets a recording GPU device and a renderer scope at 800 by 600. TearDown destroys the
// table before the textures registry and the resources, and destroys the scope last.
class Perks : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
    }
    void TearDown() override
    {
        perks.reset();
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
    }

    // A fresh data folder and resource manager each time, so that nothing read before is cached.
    void loadFile(const char* text)
    {
        perks.reset();
        resources.reset();
        // A 128 by 128 all-white image serves as perks.raw. A null text leaves the perks file out,
        // which is the missing-file case.
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("perks.raw", rawImage(128, 128, [](int, int) { return 0xFFFFFFFFu; }));
        if (text != nullptr)
            resources->addFile(kPerksFile, text);
        // The table reads the file as it is built and adds load warnings to the fixture's list;
        // that list is not cleared between calls.
        perks = std::make_unique<cPerks>(&warnings);
    }
    void loadFile(const std::string& text) { loadFile(text.c_str()); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    cLoadWarnings warnings;
    std::unique_ptr<cPerks> perks;
};

TEST_F(Perks, FirstPerkOfANameAndFirstWorldOfANumberWin)
{
    loadFile(kPerks);
    EXPECT_EQ(perks->getChance("fire", 0), 10u);
    EXPECT_EQ(perks->getValue("fire", 0), 20u);
    EXPECT_EQ(perks->getPrice("fire", 0), 30u);
    // Only the second fire warns, and the warning points at its element, whose chanse is 99. The
    // later world 0 adds nothing, so late reads 0 and world 0 holds just fire and ice.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].message, "(WW) Perk 'fire' already loaded");
    ASSERT_NE(warnings[0].element, nullptr);
    EXPECT_EQ(warnings[0].element->getAttribute(L"chanse"), L"99");
    // The second world 0 is dropped silently.
    EXPECT_EQ(perks->findWorld(0).size(), 2u);
    EXPECT_EQ(perks->getChance("late", 0), 0u);
    EXPECT_EQ(perks->getChance("fire", 3), 5u);
}

TEST_F(Perks, LookupsOutsideTheTableAnswerNullOrZero)
{
    loadFile(kPerks);
    // World 7 is absent, frost is undefined and a null name is accepted: icons come back null and
    // numbers 0.
    const std::uint32_t unknown = 7;
    EXPECT_TRUE(perks->findWorld(unknown).empty());
    EXPECT_EQ(perks->getGameIcon("fire", unknown), nullptr);
    EXPECT_EQ(perks->getRankIcon("fire", unknown, 0), nullptr);
    EXPECT_EQ(perks->getChance("fire", unknown), 0u);
    // "ice" exists in world 0 only.
    EXPECT_EQ(perks->getHeroIcon("ice", 3), nullptr);
    EXPECT_EQ(perks->getShopIcon("frost", 0), nullptr);
    EXPECT_EQ(perks->getGameIcon(nullptr, 0), nullptr);
    EXPECT_EQ(perks->getPrice(nullptr, 0), 0u);
    // A perk without numbers reads 0 for each.
    EXPECT_EQ(perks->getChance("ice", 0), 0u);
    EXPECT_EQ(perks->getValue("ice", 0), 0u);
    EXPECT_EQ(perks->getPrice("ice", 0), 0u);
}

TEST_F(Perks, IconsOfAPerkAndItsThreeRankSizes)
{
    loadFile(kPerks);
    const gfxAnimation2* game = perks->getGameIcon("fire", 0);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->hasTexture());
    EXPECT_EQ(game->getFrameCount(), 2);
    gfxRect rect;
    perks->getHeroIcon("fire", 0)->getRect(rect);
    EXPECT_EQ(rect.x, 32.0f);
    perks->getShopIcon("fire", 0)->getRect(rect);
    EXPECT_EQ(rect.x, 64.0f);

    // Rank sizes 0, 1 and 2 map to icon_rank, icon_rank_medium and icon_rank_big, told apart here
    // by height; size 3 gives null.
    const int heights[] = {16, 24, 32};
    for (unsigned size = 0; size < 3; ++size) {
        gfxAnimation2* rank = perks->getRankIcon("fire", 0, size);
        ASSERT_NE(rank, nullptr) << size;
        EXPECT_EQ(rank->getHeight(), heights[size]) << size;
        EXPECT_EQ(rank->getFrameCount(), 3) << size;
    }
    EXPECT_EQ(perks->getRankIcon("fire", 0, 3), nullptr);

    // A perk whose icons are missing still has icon objects, without texture.
    const gfxAnimation2* bare = perks->getRankIcon("ice", 0, 2);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->hasTexture());
}

TEST_F(Perks, AMissingOrBrokenFileGivesAnEmptyTable)
{
    // A missing file, an unclosed document and a document with no worlds element each leave the
    // table empty.
    loadFile(nullptr);
    EXPECT_TRUE(perks->findWorld(0).empty());
    EXPECT_EQ(perks->getGameIcon("fire", 0), nullptr);

    loadFile("<root><worlds><world><perk name=\"fire\" chanse=\"1\"/></world>");
    EXPECT_TRUE(perks->findWorld(0).empty());

    loadFile("<root><world_list/></root>");
    EXPECT_TRUE(perks->findWorld(0).empty());
}

TEST(PerksLoad, NullDocumentAndNoResourceManagerGiveAnEmptyTable)
{
    // A default-built table given a null document stays empty.
    cPerks perks;
    perks.load(nullptr);
    EXPECT_TRUE(perks.findWorld(0).empty());
}

} // namespace
