// The supplies table, the counts the player owns in the profile and the
// shop prices of the supplies control.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "dialogs_fixture.h"
#include "menus/tutorialmanager.h"
#include "trace.h"
#include "ui/suppliescontrol.h"

using namespace dialogs_test;

namespace {

// The trace listener collects every trace line for the test, and TearDown removes it so no later
// trace writes into a destroyed fixture.
class Supplies : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Engine::setTraceListener(&Supplies::onTrace, this);
    }
    void TearDown() override
    {
        Engine::setTraceListener(nullptr, nullptr);
        DialogTest::TearDown();
    }
    static void onTrace(const std::string& line, void* self) { static_cast<Supplies*>(self)->traces.push_back(line); }

    std::vector<std::string> traces;
};

TEST_F(Supplies, TheTableNamesTypesAndTheirProfileKeys)
{
    const std::vector<const char*> names = {"auto_repair",     "resurrection", "security_strike", "god_hand",      "freeze",
                                            "level_up_to_max", "newby_chest",  "warrior_chest",   "veteran_chest", "elite_chest"};
    // Types 0 to 9 map to their names both ways, and each type's profile key is 28 plus the type.
    // Lookup by name needs the exact spelling and length, and any other string gives 10.
    for (std::int32_t type = 0; type < 10; ++type) {
        EXPECT_STREQ(getSupplyName(type), names[static_cast<std::size_t>(type)]);
        EXPECT_EQ(getSupplyType(names[static_cast<std::size_t>(type)]), type);
        EXPECT_EQ(supplyProfileKey(type), 28 + type);
    }
    EXPECT_EQ(getSupplyName(-1), nullptr);
    EXPECT_EQ(getSupplyName(10), nullptr);
    for (const char* other : {"Freeze", "", "freez", "freeze ", "FREEZE"})
        EXPECT_EQ(getSupplyType(other), 10) << '"' << other << '"';
    EXPECT_EQ(getSupplyType(std::string_view("freeze\0x", 8)), 10) << "the whole length counts";

    // Keys 28 to 33 map back to types 0 to 5. Every other key in this list, above or below that
    // range, gives 6.
    const std::vector<std::pair<std::int32_t, std::int32_t>> keys = {{28, 0}, {31, 3}, {33, 5}, {34, 6}, {37, 6}, {27, 6}, {-1, 6}};
    for (const auto& [key, type] : keys)
        EXPECT_EQ(supplyTypeOfProfileKey(key), type) << key;
}

// A type outside 0 to 9 gets key 58 and an error trace. It reads as 0 and not held, and adding to
// it or resetting it changes no profile int.
TEST_F(Supplies, ATypeOutsideTheTableHasNoKeyAndTouchesNoProfileValue)
{
    world->useGameState();
    Engine::cProfile::setInt("freeze", 4);
    const auto before = Engine::cProfile::s_intValues;
    for (std::int32_t type : {10, -1}) {
        traces.clear();
        EXPECT_EQ(supplyProfileKey(type), 58);
        EXPECT_EQ(traces, (std::vector<std::string>{"ERROR: suppliesType2Const - no has Supplies:" + std::to_string(type)}));
        EXPECT_EQ(getSupplyCount(type), 0);
        EXPECT_FALSE(hasSupplyCount(type));
        addSupplyCount(type, 5);
        resetSupply(type);
    }
    EXPECT_EQ(Engine::cProfile::s_intValues, before);
}

// Reading a count needs no game state, but hasSupplyCount is false without one. It also needs a
// stored value other than -1, so 0 counts as held.
TEST_F(Supplies, ACountIsHeldWhenStoredAndNotMinusOne)
{
    Engine::cProfile::setInt("godhands", 2);
    EXPECT_FALSE(hasSupplyCount(3)) << "no game state";
    EXPECT_EQ(getSupplyCount(3), 2) << "the count itself needs none";
    world->useGameState();
    EXPECT_TRUE(hasSupplyCount(3));
    EXPECT_FALSE(hasSupplyCount(4)) << "nothing stored";
    Engine::cProfile::setInt("freeze", -1);
    EXPECT_FALSE(hasSupplyCount(4)) << "a stored -1 is absent";
    EXPECT_EQ(getSupplyCount(4), -1);
    Engine::cProfile::setInt("freeze", 0);
    EXPECT_TRUE(hasSupplyCount(4));
}

// Adding to a missing count starts from 0: adding 3 gives 3, and then adding -1 gives 2.
TEST_F(Supplies, AddingCountsAMissingValueAsZero)
{
    addSupplyCount(6, 3);
    EXPECT_EQ(Engine::cProfile::getInt("newby_chest", -9), 3);
    addSupplyCount(6, -1);
    EXPECT_EQ(getSupplyCount(6), 2);
}

// A reset always zeroes the count. Only with a game state does it also enable tutorial 9 and have
// the game state save, which writes stars and sets bit 9 in tutorial_available.
TEST_F(Supplies, AResetEnablesTheSuppliesTutorialZeroesTheCountAndSaves)
{
    Engine::cProfile::setInt("ressurections", 5);
    resetSupply(1);
    EXPECT_EQ(Engine::cProfile::getInt("ressurections", -1), 0);
    EXPECT_FALSE(Engine::cProfile::hasInt("stars")) << "no game state: nothing saved";

    world->useGameState();
    ASSERT_FALSE(getTutorialManager()->isEnabled(9));
    Engine::cProfile::setInt("autorepairs", 3);
    resetSupply(0);
    EXPECT_EQ(Engine::cProfile::getInt("autorepairs", -1), 0);
    EXPECT_TRUE(getTutorialManager()->isEnabled(9));
    EXPECT_TRUE(Engine::cProfile::hasInt("stars")) << "the game state saved its values";
    EXPECT_NE(Engine::cProfile::getInt("tutorial_available", 0) & (1 << 9), 0) << "with the tutorial's new mask";
}

// Twelve entries are written with prices of ten times their index, except entry 3, which has no
// price_buy and reads 0. Only the first ten are used, in type order, and one trace reports the 12
// entries.
TEST_F(Supplies, TheControlReadsTenPricesInTypeOrder)
{
    std::string entries;
    for (int i = 0; i < 12; ++i)
        entries += i == 3 ? "<supply/>" : "<supply price_buy=\"" + std::to_string(i * 10) + "\"/>";
    addFile(cSuppliesControl::kFileName, "<supplies>" + entries + "</supplies>");
    cSuppliesControl control;
    std::vector<std::int32_t> prices;
    for (std::int32_t type = 0; type < 10; ++type)
        prices.push_back(control.getPrice(type));
    EXPECT_EQ(prices, (std::vector<std::int32_t>{0, 10, 20, 0, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(), [](const std::string& t) { return t.find("12 entries") != std::string::npos; }), 1)
        << "the two entries past the ten types are reported";

    // getPrice returns a writable reference. For a type outside 0 to 9 a write does not stick and
    // the next read is 0, while a write for type 2 is kept.
    control.getPrice(10) = 55;
    EXPECT_EQ(control.getPrice(10), 0) << "no type 10";
    EXPECT_EQ(control.getPrice(-1), 0);
    control.getPrice(2) = 25;
    EXPECT_EQ(control.getPrice(2), 25);
}

TEST_F(Supplies, WithoutItsFileTheControlHasNoPrices)
{
    g_suppliesControl = new cSuppliesControl();
    for (std::int32_t type = 0; type < 10; ++type)
        EXPECT_EQ(g_suppliesControl->getPrice(type), 0);
    // Deleting the control clears the global pointer that refers to it.
    delete g_suppliesControl;
    EXPECT_EQ(g_suppliesControl, nullptr);
}

} // namespace
