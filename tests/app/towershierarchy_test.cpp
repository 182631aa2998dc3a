// Towers tables: node values and prices, tree shape, unlocked sub-levels from
// the profile and the per-world table map.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "engine/xml/memfiles.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

namespace {

// Builds a document from the text's bytes and length.
Engine::cXML parse(const std::string& text) { return Engine::cXML(text.data(), text.size()); }

template <class T, unsigned N>
std::vector<T> hierarchyValues(const cArray<T, N>& array)
{
    // Copies all N entries, so comparisons also see the defaults, not only the values given.
    std::vector<T> out;
    for (unsigned i = 0; i < N; ++i)
        out.push_back(array[i]);
    return out;
}

// The table of a world element holding `towers`.
std::unique_ptr<cTowersHierarchy> table(const std::string& towers, cLoadWarnings* warnings = nullptr)
{
    // The parsed world lives only for this call, so the returned table must not need it
    // afterwards; the test that reads warnings parses its own document instead.
    const Engine::cXML world = parse("<world>" + towers + "</world>");
    return std::make_unique<cTowersHierarchy>(&world, warnings);
}

// One node built from its attributes, as the root of a tower.
std::unique_ptr<cNode> node(const std::string& attributes)
{
    const Engine::cXML element = parse("<node " + attributes + "/>");
    // No parent and depth 0 make the node a tower root.
    return std::make_unique<cNode>(&element, nullptr, 0, 1.0f, 1.0f);
}

TEST(TowersNode, SellAndRepairPricesFollowWhatWasSpentAlongThePath)
{
    // Prices add up along the sub-levels to 10, 30 and 60, so selling at 0.5 gives 5, 15, 30 and
    // repairing at 0.75 gives 7.5, 22.5, 45.
    auto t = table(R"(<towers sell_coefficient="0.5" repair_coefficient="0.75">
        <gun price="10,20,30"><upgrade price="100"/></gun></towers>)");
    const cNode* root = t->getTower(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(hierarchyValues(root->m_sellPrice), (std::vector<int>{5, 15, 30}));
    EXPECT_EQ(hierarchyValues(root->m_repairPrice), (std::vector<int>{7, 22, 45})); // 7.5, 22.5, 45 truncated

    // The root's last sub-level is 1 (no "sub_levels"), so 30 was spent before the child.
    const cNode* child = root->getChild(0);
    ASSERT_NE(child, nullptr);
    // 100 added to the 30 gives 130; with a single price, index 2 gives the same total.
    EXPECT_EQ(child->getTotalPrice(0), 130);
    EXPECT_EQ(child->getTotalPrice(2), 130);
    // 130 x 0.5 = 65 and 130 x 0.75 = 97.5, cut to 97.
    EXPECT_EQ(child->m_sellPrice[0], 65);
    EXPECT_EQ(child->m_repairPrice[0], 97); // 97.5
    // A negative index gives the first price; indices past 2 wrap, so index 4 adds 10 and 20 again
    // after the full 60.
    EXPECT_EQ(root->getTotalPrice(-1), 10);
    EXPECT_EQ(root->getTotalPrice(4), 10 + 20 + 30 + 10 + 20);
    EXPECT_EQ(child->m_depth, 1);
    EXPECT_EQ(child->m_parent, root);
}

TEST(TowersNode, HeroTowerPriceIsRoundedUp)
{
    auto t = table(R"(<towers hero_tower_price_coefficient="1.5"><a price="5"/><b price="4"/></towers>)");
    // 5 x 1.5 = 7.5 rounds up to 8 and 4 x 1.5 = 6 is exact; index 2 is past the two towers and
    // gives 0.
    EXPECT_EQ(t->getHeroTowerPrice(0), 8); // 7.5
    EXPECT_EQ(t->getHeroTowerPrice(1), 6);
    EXPECT_EQ(t->getHeroTowerPrice(2), 0);
    EXPECT_EQ(t->getTower(2), nullptr);

    // Without the attribute the coefficient is 1, so the price is the tower's own.
    auto plain = table(R"(<towers><a price="5"/></towers>)");
    EXPECT_EQ(plain->m_heroTowerPriceCoefficient, 1.0f);
    EXPECT_EQ(plain->getHeroTowerPrice(0), 5);
}

TEST(TowersNode, SubLevelsGiveTheLastSubLevel)
{
    // The last sub-level is sub_levels - 1, with 2 taken when the attribute is missing or not a
    // number.
    EXPECT_EQ(node("")->getLastSubLevel(), 1);
    EXPECT_EQ(node(R"(sub_levels="3")")->getLastSubLevel(), 2);
    EXPECT_EQ(node(R"(sub_levels="1")")->getLastSubLevel(), 0);
    EXPECT_EQ(node(R"(sub_levels="many")")->getLastSubLevel(), 1);
}

TEST(TowersNode, DefaultsOfAnElementWithoutValues)
{
    auto n = node(R"(tower_name="gun" icon_name="perk_gun")");
    EXPECT_EQ(n->tower_name, "gun");
    EXPECT_EQ(n->icon_name, "perk_gun");
    // Read from an element, the multipliers default to 1 for each of 3 sub-levels, and the hit and
    // explosion coefficients hold 24 entries, 8 kinds for each of 3 sub-levels.
    EXPECT_EQ(hierarchyValues(n->slow), std::vector<float>(3, 1.0f));
    EXPECT_EQ(hierarchyValues(n->slow_probability), std::vector<float>(3, 1.0f));
    EXPECT_EQ(hierarchyValues(n->defense), std::vector<float>(3, 1.0f));
    EXPECT_EQ(hierarchyValues(n->defense_probability), std::vector<float>(3, 1.0f));
    EXPECT_EQ(hierarchyValues(n->slow_unit_id), std::vector<unsigned>(8, 1));
    EXPECT_EQ(hierarchyValues(n->wire_chance_unit_id), std::vector<unsigned>(8, 0));
    EXPECT_EQ(hierarchyValues(n->m_hitCoefficients), std::vector<float>(24, 1.0f));
    EXPECT_EQ(hierarchyValues(n->m_explosionCoefficients), std::vector<float>(24, 1.0f));
    EXPECT_EQ(hierarchyValues(n->attack_radius), std::vector<float>(3, 0.0f));
    // -1 leaves every sub-level locked until the profile sets a value.
    EXPECT_EQ(n->m_maxSubLevel, -1);
    EXPECT_EQ(n->m_levelButtonId, 0);
    EXPECT_EQ(n->getChild(0), nullptr);
    EXPECT_EQ(n->getChild(7), nullptr);

    // Without an element the arrays stay zero, so the 1.0 defaults come from reading an element.
    const cNode empty(nullptr, nullptr, 3, 1.0f, 1.0f);
    EXPECT_EQ(empty.m_depth, 3);
    EXPECT_EQ(hierarchyValues(empty.slow), std::vector<float>(3, 0.0f));
}

TEST(TowersNode, ListsKeepTheirDefaultsWhereTheyStop)
{
    // A short list leaves later entries at their defaults; an empty entry stops the reading, so
    // the 120 after it is lost; values beyond the three entries are dropped.
    EXPECT_EQ(hierarchyValues(node(R"(attack_radius="100 120")")->attack_radius), (std::vector<float>{100, 120, 0}));
    EXPECT_EQ(hierarchyValues(node(R"(attack_radius="100,,120")")->attack_radius), (std::vector<float>{100, 0, 0}));
    EXPECT_EQ(hierarchyValues(node(R"(explode_on_distance="1,2,3,4" planes="2")")->explode_on_distance), (std::vector<int>{1, 2, 3}));
}

TEST(TowersNode, SlowOnlyTheKindsItNames)
{
    // slow_unit_id sets only kinds 0 and 1; kinds 2 to 7 keep 1, which lets the slow apply to
    // them.
    auto n = node(R"(slow="0.5,0.4,0.3" slow_time="2,3,4" slow_unit_id="0,1")");
    EXPECT_EQ(hierarchyValues(n->slow_unit_id), (std::vector<unsigned>{0, 1, 1, 1, 1, 1, 1, 1}));
    float slow = -1, time = -1, probability = -1;
    // Kind 0 is switched off, so the result is no slow: factor 1, time 0, probability 0.
    n->getSlow(0, 1, slow, time, probability);
    EXPECT_EQ(slow, 1.0f);
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(probability, 0.0f);
    // Kind 1 applies: sub-level 1 takes 0.4 and 3 s, and the unset probability keeps 1.
    n->getSlow(1, 1, slow, time, probability);
    EXPECT_EQ(slow, 0.4f);
    EXPECT_EQ(time, 3.0f);
    EXPECT_EQ(probability, 1.0f);
    n->getSlow(8, 2, slow, time, probability); // kind 8 is kind 0 again
    EXPECT_EQ(slow, 1.0f);

    // defense_time gives only one value, so sub-level 1 keeps the default time 0.
    auto d = node(R"(defense="0.8,0.7" defense_time="5")");
    d->getDefense(3, 1, slow, time, probability);
    EXPECT_EQ(slow, 0.7f);
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(probability, 1.0f);
}

TEST(TowersNode, CoefficientsPerSubLevelAndKind)
{
    // hit_coefficient_N sets sub-level N's list, one value per kind from kind 0; kinds left unset
    // stay 1.
    auto n = node(R"(hit_coefficient_0="0.5" hit_coefficient_1="2" explosion_coefficient_1="3,4")");
    EXPECT_EQ(n->getHitCoefficient(1, 0), 2.0f);
    for (unsigned kind = 1; kind < 8; ++kind)
        EXPECT_EQ(n->getHitCoefficient(1, kind), 1.0f) << kind;
    // Level 3 wraps to sub-level 0.
    EXPECT_EQ(n->getHitCoefficient(3, 0), 0.5f);
    EXPECT_EQ(n->getHitCoefficient(0, 8), 2.0f); // element 8: sub-level 1, kind 0

    cArray<float, 8> out;
    // Sub-level 1's eight kinds: the two given values, then the default 1.
    n->getExplosionCoefficients(1, out);
    EXPECT_EQ(hierarchyValues(out), (std::vector<float>{3, 4, 1, 1, 1, 1, 1, 1}));
}

TEST(TowersNode, ExperienceToEnterALevelComesFromTheLevelBefore)
{
    auto t = table(R"(<towers><gun sub_levels="3" experience="10,20,30"><up experience="40,50"/></gun></towers>)");
    const cNode* root = t->getTower(0);
    const cNode* child = root->getChild(0);
    // Entering a sub-level takes the experience stored for the one before it, so level 0 needs 0
    // and level 2 needs level 1's 20; getExperienceAt reads level 2's own 30.
    EXPECT_EQ(root->getExperience(0), 0.0f);
    EXPECT_EQ(root->getExperience(2), 20.0f);
    EXPECT_EQ(root->getExperienceAt(2), 30.0f);
    EXPECT_EQ(child->getExperience(0), 30.0f); // the parent's last sub-level
    // For level 2 the child takes its own level 1 value, 50.
    EXPECT_EQ(child->getExperience(2), 50.0f);
}

TEST(TowersTree, ChildrenComeInElementNameOrder)
{
    // The document gives b first, but children are sorted by element name.
    auto t = table(R"(<towers><gun><b tower_name="b"/><a tower_name="a"/></gun></towers>)");
    const cNode* root = t->getTower(0);
    EXPECT_EQ(root->getChild(0)->tower_name, "a");
    EXPECT_EQ(root->getChild(1)->tower_name, "b");
}

TEST(TowersTree, AtMostFourTowersAndTwoBranchesWithAWarning)
{
    // The warnings point into the document, which therefore stays.
    const Engine::cXML world = parse(R"(<world><towers>
        <t1 tower_name="1"><c tower_name="c"/><a tower_name="a"/><b tower_name="b"/></t1>
        <t2 tower_name="2"/><t3 tower_name="3"/><t4 tower_name="4"/><t5 tower_name="5"/></towers></world>)");
    cLoadWarnings warnings;
    auto t = std::make_unique<cTowersHierarchy>(&world, &warnings);
    // t5 is dropped; of t1's children c, a and b, name order keeps a and b and drops c.
    ASSERT_EQ(t->m_towers.size(), 4u);
    EXPECT_EQ(t->getTower(3)->tower_name, "4");
    const cNode* root = t->getTower(0);
    EXPECT_EQ(root->getChild(0)->tower_name, "a");
    EXPECT_EQ(root->getChild(1)->tower_name, "b");
    // Five towers pass silently; three branches do not.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].message, "(WW) Too many nodes in towers_hierarchy.xml");
    // The warning points at the element whose children overflowed, t1.
    ASSERT_NE(warnings[0].element, nullptr);
    EXPECT_EQ(warnings[0].element->getAttribute(L"tower_name"), L"1");
}

TEST(TowersTree, AWorldWithoutTowersIsAnEmptyTable)
{
    auto t = table("<other/>");
    EXPECT_TRUE(t->m_towers.empty());
    EXPECT_EQ(t->m_heroTowerPriceCoefficient, 1.0f);
    // A null world also gives an empty table.
    const cTowersHierarchy none(nullptr);
    EXPECT_TRUE(none.m_towers.empty());
}

// The data file in memory, the resource manager over it, and the tables
// emptied afterwards.
class TowersFile : public ::testing::Test {
protected:
    void TearDown() override { g_towersHierarchies.clear(); }

    // A new resource manager, so that the next read sees the new text.
    void write(const char* text)
    {
        resources.reset();
        // The worlds are listed by index with numbers 0, 1, 2 and 5; the current world's index
        // maps to its number through this list.
        files.add("game/game_configs.xml", R"(<c><worlds><w world_number="0"/><w world_number="1"/><w world_number="2"/>)"
                                           R"(<w world_number="5"/></worlds></c>)");
        files.add("game/worlds.xml", "<r><worlds><w/><w/><w/><w/></worlds></r>");
        // A null text removes the towers file, so loading finds none.
        if (text != nullptr)
            files.add(kTowersHierarchyFile, text);
        else
            files.files.erase(kTowersHierarchyFile);
        resources = std::make_unique<Engine::cResourceManager>();
    }
    void write(const std::string& text) { write(text.c_str()); }

    test::cMemFileManager files;
    std::unique_ptr<Engine::cResourceManager> resources;
};

// World 1 appears twice, and the last world has neither a number nor towers.
const std::string kTwoWorlds = R"(<root><worlds>
  <w world_number="1"><towers sell_coefficient="0.5">
    <gun price="10">
      <a price="20"><a2/></a>
      <b price="30"/>
    </gun>
    <mortar/>
    <rocket/>
  </towers></w>
  <w world_number="2"><towers><gun/></towers></w>
  <w world_number="1"><towers><only/></towers></w>
  <w><nothing/></w>
</worlds></root>)";

TEST_F(TowersFile, FirstTableOfAWorldNumberStays)
{
    write(kTwoWorlds);
    loadTowersHierarchies();
    // Worlds 0, 1 and 2 have tables; the second world 1 is ignored.
    ASSERT_EQ(g_towersHierarchies.size(), 3u);
    ASSERT_NE(getTowersHierarchy(1), nullptr);
    EXPECT_EQ(getTowersHierarchy(1)->m_towers.size(), 3u);
    // 10 x 0.5 from this world's sell_coefficient.
    EXPECT_EQ(getTowersHierarchy(1)->getTower(0)->m_sellPrice[0], 5);
    EXPECT_EQ(getTowersHierarchy(2)->m_towers.size(), 1u);
    // A world without "world_number" is world 0, and without "towers" empty.
    ASSERT_NE(getTowersHierarchy(0), nullptr);
    EXPECT_TRUE(getTowersHierarchy(0)->m_towers.empty());
    EXPECT_EQ(getTowersHierarchy(3), nullptr);
}

TEST_F(TowersFile, MaxSubLevelsComeFromTheProfileInPreOrder)
{
    write(kTwoWorlds);
    // A profile exists during the load; without one the roots keep -1, as the next test shows.
    const Engine::cProfile profile("");
    const cGameState state;
    // Tower 0 of world 1: gun (0), a (1), a2 (2), b (3).
    Engine::cProfile::setInt("world_1_tower_0_level_1_max_sublevel", 2);
    Engine::cProfile::setInt("world_1_tower_0_level_2_max_sublevel", 3);
    Engine::cProfile::setInt("world_1_tower_1_level_0_max_sublevel", 0);
    Engine::cProfile::setInt("world_1_tower_2_level_0_max_sublevel", -4);
    Engine::cProfile::setInt("world_2_tower_0_level_0_max_sublevel", 3);
    loadTowersHierarchies();

    const cTowersHierarchy* world1 = getTowersHierarchy(1);
    const cNode* gun = world1->getTower(0);
    EXPECT_EQ(gun->m_maxSubLevel, 1);                          // a root without a value
    EXPECT_EQ(gun->getChild(0)->m_maxSubLevel, 2);             // a
    EXPECT_EQ(gun->getChild(0)->getChild(0)->m_maxSubLevel, 3); // a2
    EXPECT_EQ(gun->getChild(1)->m_maxSubLevel, -1);            // b: a child without a value
    EXPECT_EQ(world1->getTower(1)->m_maxSubLevel, 0);          // a stored 0 stays
    EXPECT_EQ(world1->getTower(2)->m_maxSubLevel, 1);          // a negative root value becomes 1
    EXPECT_EQ(getTowersHierarchy(2)->getTower(0)->m_maxSubLevel, 3);
}

TEST_F(TowersFile, WithoutAProfileNothingIsUnlockedAndThereIsNoCurrentTable)
{
    write(kTwoWorlds);
    // No profile object exists during this load.
    loadTowersHierarchies();
    EXPECT_EQ(getTowersHierarchy(1)->getTower(0)->m_maxSubLevel, -1);
    // No cGameState exists, so there is no current world to map.
    EXPECT_EQ(getCurrentTowersHierarchy(), nullptr);
}

TEST_F(TowersFile, CurrentTableFollowsTheCurrentWorld)
{
    write(kTwoWorlds);
    cGameState state;
    loadTowersHierarchies();
    // World index 2 is world number 2 in the configuration; index 3 is number 5, which has no table.
    state.m_currentWorld = 2;
    EXPECT_EQ(getCurrentTowersHierarchy(), getTowersHierarchy(2));
    state.m_currentWorld = 3;
    EXPECT_EQ(getCurrentTowersHierarchy(), nullptr);
}

TEST_F(TowersFile, AMissingBrokenOrEmptyFileLeavesNoTables)
{
    // A missing file, an unclosed document, a root without worlds, and an empty worlds list.
    const char* documents[] = {nullptr, "<root><worlds><w world_number=\"1\"><towers><gun/></towers></w>", "<root/>",
                               "<root><worlds/></root>"};
    for (const char* text : documents) {
        // Tables from a good file are loaded first, so each case shows that a failed reload clears
        // them rather than keeping the old ones.
        write(kTwoWorlds);
        loadTowersHierarchies();
        ASSERT_FALSE(g_towersHierarchies.empty());
        write(text);
        loadTowersHierarchies();
        EXPECT_TRUE(g_towersHierarchies.empty()) << (text != nullptr ? text : "missing file");
    }
}

} // namespace
