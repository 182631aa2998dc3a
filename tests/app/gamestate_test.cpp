// The game state's values: balances, score ranges, world scores, deck and collection.
#include <functional>
#include <vector>

#include "app/gamestate_fixture.h"
#include "menus/tutorialmanager.h"
#include "xmldocument.h"
#include "ui/notification.h"

using namespace gamestatetest;

namespace {

// Runs the base fixture's setup before startProgram, so every test below begins with a constructed
// game state reachable through state().
class GameState : public GameStateFiles {
protected:
    void SetUp() override
    {
        GameStateFiles::SetUp();
        startProgram();
    }
};

TEST_F(GameState, ConstructionReadsTheDataAndOwnsItsHelpers)
{
    EXPECT_EQ(g_gameState, &state());
    EXPECT_NE(getNotifications(), nullptr);
    EXPECT_NE(getTutorialManager(), nullptr);
    // These factor values come from the default difficulty data; the factor test further down
    // overwrites that file and shows rows falling back to zero.
    EXPECT_EQ(state().m_easyFactors[3], 1.0f);
    EXPECT_EQ(state().m_hardFactors[0], 1.5f);
    EXPECT_EQ(state().m_hardFactors[3], 1.2f);
    EXPECT_TRUE(state().m_restoring);
    ASSERT_NE(g_gameConfig, nullptr);
    EXPECT_EQ(cGameState::getWorldsCount(), 2);
    // The world list follows the configuration's records.
    EXPECT_EQ(g_worldNumbers, (std::vector<int32_t>{0, 1}));

    // Destroying the owned game state must clear the global pointer and both helpers, while
    // g_gameConfig survives it.
    m_gameState.reset();
    EXPECT_EQ(g_gameState, nullptr);
    EXPECT_EQ(getNotifications(), nullptr);
    EXPECT_EQ(getTutorialManager(), nullptr);
    EXPECT_NE(g_gameConfig, nullptr) << "the configuration outlives the game state";
}

TEST_F(GameState, BalancesFloorAtZeroAndReportNegativeResults)
{
    // Each case resets all three balances to start, runs change, then checks the returned flag and
    // the one balance that the member pointer selects.
    struct Case {
        const char* what;
        int start;
        std::function<bool(cGameState&)> change;
        int expected;
        bool result;
        int (cGameState::*balance)() const;
    };
    const auto stars = &cGameState::getStars;
    const auto coins = &cGameState::getCoins;
    const auto money = &cGameState::getMoney;
    // Currency type 1 moves stars and 2 moves coins, while 0 and 3 change nothing and return
    // false. A result below zero floors at 0 and returns false, so "stars -11 of 10" ends at 0,
    // not -1. 2147483600 + 1000 would pass 2147483647, so that case expects the balance to clamp
    // at the int maximum with a true result.
    const std::vector<Case> cases = {
        {"set stars -5", 10, [](cGameState& g) { return g.setStars(-5); }, 0, false, stars},
        {"set stars 0", 10, [](cGameState& g) { return g.setStars(0); }, 0, true, stars},
        {"set money 1", 0, [](cGameState& g) { return g.setMoney(1); }, 1, true, money},
        {"set money -1", 5, [](cGameState& g) { return g.setMoney(-1); }, 0, false, money},
        {"stars -10 of 10", 10, [](cGameState&) { return cGameState::addCurrency(1, -10); }, 0, true, stars},
        {"stars -11 of 10", 10, [](cGameState&) { return cGameState::addCurrency(1, -11); }, 0, false, stars},
        {"coins +5", 10, [](cGameState&) { return cGameState::addCurrency(2, 5); }, 15, true, coins},
        {"coins -10 of 10", 10, [](cGameState& g) { return g.changeCoins(-10); }, 0, true, coins},
        {"unknown type", 10, [](cGameState&) { return cGameState::addCurrency(3, 5); }, 10, false, stars},
        {"unknown type, coins", 10, [](cGameState&) { return cGameState::addCurrency(0, -50); }, 10, false, coins},
        {"no overflow", 2147483600, [](cGameState& g) { return g.changeStars(1000); }, 2147483647, true, stars},
    };
    // All three balances are set each pass so one case's change cannot leak into the next case's
    // start value.
    for (const Case& c : cases) {
        state().setStars(c.start);
        state().setCoins(c.start);
        state().setMoney(c.start);
        EXPECT_EQ(c.change(state()), c.result) << c.what;
        EXPECT_EQ((state().*c.balance)(), c.expected) << c.what;
    }
}

TEST_F(GameState, AddStarsSavesTheProfile)
{
    // A player must exist so that addStars has a profile to save into; restartProgram then reloads
    // 15 from it rather than from memory.
    createPlayer();
    state().setStars(10);
    EXPECT_TRUE(cGameState::addStars(5));
    EXPECT_EQ(state().getStars(), 15);
    restartProgram();
    EXPECT_EQ(state().getStars(), 15);
}

TEST_F(GameState, ScoreRangeIndexAndWidths)
{
    // Pairs of score and expected range index: under the default ranges a negative score lands in
    // range 0 and anything past the last range lands in range 4.
    const std::vector<std::pair<int, int>> indexes = {{-3, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& [score, index] : indexes)
        EXPECT_EQ(state().getScoreRangeIndex(score), index) << score;
    int widths[3] = {};
    state().getScoreRangeSizes(widths);
    EXPECT_EQ(widths[0], 1);
    EXPECT_EQ(widths[1], 1);
    EXPECT_EQ(widths[2], 2) << "the third width counts one more";

    // The ranges are listed out of order: the a elements (0–0, 1–5) come first, then b (6–10,
    // 11–15), then c, which has no value_min.
    writeData("game/mission_score_ranges.xml", R"(<r>
      <b value_min="6" value_max="10"/><b value_min="11" value_max="15"/>
      <a value_min="0" value_max="0"/><a value_min="1" value_max="5"/><c value_max="20"/></r>)");
    restartProgram();
    // Children come by element name, then in document order.
    ASSERT_EQ(state().getScoreRanges().size(), 5u);
    EXPECT_EQ(state().getScoreRanges()[1].value_max, 5);
    EXPECT_EQ(state().getScoreRanges()[4].value_min, -1) << "an absent attribute reads -1";
    // 7 falls in 6–10 at index 2, 15 in 11–15 at index 3, and 99 is past every range, so it takes
    // the last index, 4.
    EXPECT_EQ(state().getScoreRangeIndex(7), 2);
    EXPECT_EQ(state().getScoreRangeIndex(15), 3);
    EXPECT_EQ(state().getScoreRangeIndex(99), 4);
    state().getScoreRangeSizes(widths);
    // Ranges 1–5, 6–10 and 11–15 counted inclusively give 5, 5 and 5; the third width adds one,
    // giving 6.
    EXPECT_EQ(widths[0], 5);
    EXPECT_EQ(widths[1], 5);
    EXPECT_EQ(widths[2], 6);
}

TEST_F(GameState, FewerThanFiveScoreRangesArePadded)
{
    // Both a two-range file and an empty root are padded to five entries.
    for (const char* ranges : {R"(<r><a value_min="0" value_max="2"/><a value_min="3" value_max="8"/></r>)", "<r/>"}) {
        writeData("game/mission_score_ranges.xml", ranges);
        restartProgram();
        ASSERT_EQ(state().getScoreRanges().size(), 5u) << ranges;
        EXPECT_EQ(state().getScoreRanges()[4].value_max, -1);
        EXPECT_EQ(state().getScoreRangeIndex(100), 4);
        int widths[3] = {};
        state().getScoreRangeSizes(widths);
        // The third range is padded here, and {-1, -1} counts 1 inclusively, plus one, giving 2.
        EXPECT_EQ(widths[2], 2) << "a padded range is {-1, -1}";
    }
}

TEST_F(GameState, MissingDifficultyRowsStayZeroAndAbsentFactorsKeepTheirValue)
{
    // Only an easy row is given, so every hard factor and every easy factor without a usable value
    // reads 0 after the reload.
    writeData("game/complexity.xml", R"(<c><easy factor_health="2" factor_speed_move=""/></c>)");
    restartProgram();
    EXPECT_EQ(state().m_easyFactors[0], 2.0f);
    EXPECT_EQ(state().m_easyFactors[3], 0.0f);
    EXPECT_EQ(state().m_hardFactors[0], 0.0f);

    // Prefilling with 7 shows which entries readComplexityFactors writes: only the one whose
    // attribute is present changes, and the others keep 7.
    float row[4] = {7, 7, 7, 7};
    Engine::cXML node;
    node.setAttribute(L"factor_hit_power", L"0.5");
    cGameState::readComplexityFactors(node, row);
    EXPECT_EQ(row[0], 7.0f);
    EXPECT_EQ(row[1], 0.5f);
}

TEST_F(GameState, WorldScoresGrowWithZerosUpToTheLimit)
{
    // Reading a world past the end grows the stored list with zeros, here to four entries; setting
    // world 5 then grows it to six.
    EXPECT_EQ(state().getWorldScore(3), 0);
    EXPECT_EQ(state().getWorldScores(), (std::vector<int32_t>{0, 0, 0, 0}));
    state().setWorldScore(5, 70);
    EXPECT_EQ(state().getWorldScores().size(), 6u);
    EXPECT_EQ(state().getWorldScore(5), 70);

    // Reading at kMaxStoredCount returns 0 without growing the list, and a set beyond the limit
    // leaves the size at 6.
    EXPECT_EQ(state().getWorldScore(cGameState::kMaxStoredCount), 0);
    state().setWorldScore(4000000000u, 1);
    EXPECT_EQ(state().getWorldScores().size(), 6u) << "a world number past the limit is refused";
}

TEST_F(GameState, DeckSlotsAreCreatedOnDemand)
{
    // Asking for slot 7 on an empty deck creates just that one slot, which holds the empty record
    // with id -1, so it is not counted as assigned.
    cHeroTowerProperties* slot = state().getHeroTower(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_id, -1);
    EXPECT_EQ(state().getHeroDeck().size(), 1u);
    EXPECT_EQ(state().countAssignedHeroTowers(), 0);

    const cHeroTowerProperties hero(2, 10.0f, 1, 2);
    // replaceHeroTower returns the record it displaced: first the empty record, then the hero
    // stored by the previous call.
    EXPECT_EQ(state().replaceHeroTower(1, hero).m_id, -1) << "an empty slot gives the empty record";
    EXPECT_EQ(state().replaceHeroTower(1, cHeroTowerProperties(3)), hero);
    state().replaceHeroTower(2, hero);
    EXPECT_EQ(state().countAssignedHeroTowers(), 2);
    EXPECT_EQ(state().getHeroTower(1)->m_id, 3);
}

TEST_F(GameState, CollectionInsertsWithinItsSizeOnly)
{
    const cHeroTowerProperties a(0), b(1), c(2);
    // Trace: [a], then [a, c] (index 1 equals the count), then [a, b, c]; index 4 is past the
    // count of 3 and is ignored.
    state().insertCollectionHeroTower(0, a);
    state().insertCollectionHeroTower(1, c); // index = count appends
    state().insertCollectionHeroTower(1, b);
    state().insertCollectionHeroTower(4, a); // count + 1: nothing
    ASSERT_EQ(state().getCollectionSize(), 3u);
    EXPECT_EQ(state().getCollectionHeroTower(1)->m_id, 1);
    EXPECT_EQ(state().getCollectionHeroTower(2)->m_id, 2);
    EXPECT_EQ(state().getCollectionHeroTower(3), nullptr);

    // Removing at an index equal to the size does nothing; removing at 0 shifts b to the front.
    state().removeCollectionHeroTower(3);
    EXPECT_EQ(state().getCollectionSize(), 3u);
    state().removeCollectionHeroTower(0);
    EXPECT_EQ(state().getCollectionHeroTower(0)->m_id, 1);
}

TEST_F(GameState, WorldMissionsCountLimitsOnlyWhenStored)
{
    int value = 10;
    // Without the profile key the value stays 10; once the key holds 4 it lowers 10 to 4, but it
    // never raises the smaller value 2.
    state().limitByWorldMissionsCount(7, value);
    EXPECT_EQ(value, 10);
    Engine::cProfile::setInt("world_7_missions_count", 4);
    state().limitByWorldMissionsCount(7, value);
    EXPECT_EQ(value, 4);
    value = 2;
    state().limitByWorldMissionsCount(7, value);
    EXPECT_EQ(value, 2);
}

} // namespace
