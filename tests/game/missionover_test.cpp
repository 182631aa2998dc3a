// The mission-over panel on fixed frames over the dialogs' fixture: the
// pour of the lives into the three medal tiers with score ranges 5, 5 and 6
// wide, the star awards, the skip, the defeat streak, the share bonus, the
// anchoring of flight points and the medal fill.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "game/flyingeffect.h"
#include "game/medalobject.h"
#include "game/missionover.h"
#include "gfx/sprite.h"
#include "gui/image.h"
#include "gui/object.h"
#include "ui/animatedtext.h"
#include "ui/dialogs_fixture.h"

using namespace dialogs_test;

namespace {

// Five ranges, the first holding only zero; the tests below expect tier capacities of 5, 5 and 6
// from them, so 5 + 5 + 6 = 16 lives are just enough to fill all three medals.
const char* const kOverRanges = R"(<r><range value_min="0" value_max="0"/><range value_min="1" value_max="5"/>
  <range value_min="6" value_max="10"/><range value_min="11" value_max="15"/><range value_min="16" value_max="20"/></r>)";

// Each image is a 64 x 32 cut of ui.raw at (x, 40); column 0 is used for the medal backs and
// column 1 for the medals themselves, so the cut starts at 0 or 64.
std::string image(const std::string& name, int x, int column = 0)
{
    return "<" + name + R"( texture="ui.raw" rect=")" + std::to_string(column * 64) + R"(,0,64,32" position=")" + std::to_string(x) + R"(,40"/>)";
}

// An animated counter drawn with the test font, moving toward its target at speed 0.1.
std::string counter(const std::string& name, int x, int y)
{
    return "<" + name + R"( font="test.fnt" texture="font.raw" position=")" + std::to_string(x) + "," + std::to_string(y) + R"(" speed="0.1"/>)";
}

// A curved flight through three positions, from (0, 0) over (50, -40) to (100, 0), lasting half a
// second.
std::string flight(const std::string& name)
{
    return "<" + name + R"( name="sparkle" not_straight_line="1" flying_time="0.5"><start_position position="0,0"/>)"
           + R"(<middle_position position="50,-40"/><finish_position position="100,0"/></)" + name + ">";
}

// The mission-selector button sits at (200, 200), which is why the clicks at (210, 210) below land
// on it; button comes from the dialogs fixture.
std::string panelLayout()
{
    return "<dialog>" + std::string(R"(<animation_effect time_for_medal="0.5" waiting_time="0.2"/>)") + counter("aware", 200, 150)
           + button("btnleft", 0, 200) + button("btnright", 100, 200) + button("btnmissionselector", 200, 200)
           + flight("flying_heart_effect") + flight("fake_flying_heart_effect") + flight("award_increment_effect")
           + image("first_medal_back", 0) + image("second_medal_back", 100) + image("third_medal_back", 200)
           + counter("first_stars", 0, 100) + counter("second_stars", 100, 100) + counter("third_stars", 200, 100)
           + image("first_medal", 0, 1) + image("second_medal", 100, 1) + image("third_medal", 200, 1) + counter("lives", 10, 10)
           + R"(<title font="test.fnt" texture="font.raw"><victory string="won"/><defeat string="lost"/></title></dialog>)";
}

// The reward adds before minus after for each tier: {3, 3, 4} to {0, 0, 2} adds 3 + 3 + 2 = 8.
cMissionResult result(int lives, int previousState, std::array<int, 3> before, std::array<int, 3> after)
{
    cMissionResult r;
    r.lives = lives;
    r.previousState = previousState;
    r.missionNumber = 1;
    for (size_t i = 0; i < 3; ++i) {
        r.starsLeft[i] = before[i];
        r.starsLeftAfter[i] = after[i];
        r.starsReward += before[i] - after[i];
    }
    return r;
}

class MissionOverPanel : public DialogTest {
protected:
    // The score ranges go in before the game state is switched on, and the layout before the panel
    // is made; the panel must report itself active as soon as it is built.
    void SetUp() override
    {
        DialogTest::SetUp();
        addFile(cGameState::kScoreRangesFile, kOverRanges);
        world->useGameState();
        addFile(cMissionOver::kFileName, panelLayout());
        panel = std::make_unique<cMissionOver>();
        ASSERT_TRUE(panel->isActive());
    }
    void TearDown() override
    {
        // The panel is destroyed before the fixture's own teardown, while the world it was built
        // in still exists.
        panel.reset();
        DialogTest::TearDown();
    }

    void start(const cMissionResult& r)
    {
        // The result is given before the panel is shown.
        panel->showResult(r);
        panel->show(true);
    }
    /** Frames without the pointer until the sequence is final; false when it never gets there. */
    bool runToEnd(int limit = 3000)
    {
        // Each frame leaves the pointer up at (500, 500), away from every button, so only time
        // drives the sequence.
        for (int i = 0; i < limit && panel->getState() != cMissionOver::kFinalState; ++i)
            dialogFrame(*panel, false, 500, 500);
        return panel->getState() == cMissionOver::kFinalState;
    }
    bool runToState(int state, int limit = 3000)
    {
        for (int i = 0; i < limit && panel->getState() != state; ++i)
            dialogFrame(*panel, false, 500, 500);
        return panel->getState() == state;
    }
    std::array<bool, 3> medals() const
    {
        return {panel->getMedal(0)->m_visible, panel->getMedal(1)->m_visible, panel->getMedal(2)->m_visible};
    }
    // The target the award counter is heading to, not the value it has reached on screen.
    int awardShown() const { return panel->getAwardText()->getTarget(); }

    std::unique_ptr<cMissionOver> panel;
};

TEST_F(MissionOverPanel, TierCapacitiesComeFromTheScoreRanges)
{
    EXPECT_EQ(panel->getTierCapacity(0), 5);
    EXPECT_EQ(panel->getTierCapacity(1), 5);
    EXPECT_EQ(panel->getTierCapacity(2), 6);
}

TEST_F(MissionOverPanel, PoursLivesIntoMedalsAndCountsTheAward)
{
    struct Case {
        const char* name;
        cMissionResult record;
        std::array<bool, 3> medals;
    };
    // Lives and stars per case: 16 lives fill tiers of 5, 5 and 6, while 15 leave the third tier
    // one short.
    const Case cases[] = {
        {"defeat: no medal, the star award still shows", result(0, 1, {3, 0, 0}, {2, 0, 0}), {false, false, false}},
        {"just enough lives for all three", result(16, 1, {3, 3, 4}, {0, 0, 0}), {true, true, true}},
        {"one life short: the last tier poured partly", result(15, 1, {3, 3, 4}, {0, 0, 2}), {true, true, false}},
        {"a medal from an earlier run is passed over", result(7, 2, {0, 3, 4}, {0, 1, 4}), {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.record);
        // Only previousState 2 shows the first medal before any frame has run.
        EXPECT_EQ(panel->getMedal(0)->m_visible, c.record.previousState == 2);
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(medals(), c.medals);
        EXPECT_EQ(panel->getAward(), c.record.starsReward);
        EXPECT_EQ(awardShown(), c.record.starsReward);
        // The lives counter always drains to zero, whether the lives went into medals or not.
        EXPECT_EQ(panel->getLivesText()->getTarget(), 0);
        EXPECT_EQ(panel->isDefeat(), c.record.lives == 0);
    }
}

TEST_F(MissionOverPanel, AClickMidPourGivesTheFinalPicture)
{
    const cMissionResult r = result(15, 1, {3, 3, 4}, {0, 0, 2});
    start(r);
    // State 2 is mid-pour; a press and release then must bring the final state within five frames.
    ASSERT_TRUE(runToState(2));
    dialogFrame(*panel, true, 500, 500);
    dialogFrame(*panel, false, 500, 500);
    ASSERT_TRUE(runToEnd(5));
    EXPECT_EQ(panel->getAward(), r.starsReward);
    EXPECT_EQ(awardShown(), r.starsReward);
    EXPECT_EQ(medals(), (std::array<bool, 3>{true, true, false}));
    EXPECT_TRUE(panel->isShown());
}

TEST_F(MissionOverPanel, MissionSelectorActsOnlyOnceTheResultStands)
{
    cCalls calls;
    panel->setMissionSelectorCallback(&cCalls::left, &calls);
    start(result(0, 1, {3, 0, 0}, {3, 0, 0}));
    // In state 1 the selector click is refused and the callback log stays empty until the final
    // state.
    ASSERT_TRUE(runToState(1));
    EXPECT_FALSE(click(*panel, 210, 210)) << "ignored before the end";
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(calls.log.empty());
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(click(*panel, 210, 210));
    EXPECT_EQ(calls.log, std::vector<std::string>{"left"});
    EXPECT_FALSE(panel->isShown());
}

TEST_F(MissionOverPanel, DefeatStreak)
{
    // Each play reads the profile's defeat counter after the run, or -1 if it was never written.
    auto play = [&](int lives, int mission) {
        cMissionResult r = result(lives, 1, {0, 0, 0}, {0, 0, 0});
        r.missionNumber = mission;
        start(r);
        EXPECT_TRUE(runToEnd());
        return Engine::cProfile::getInt("continuos_defeat_count", -1);
    };
    // Two defeats count 1 and 2, a win resets the count to 0, and a defeat on another mission
    // starts again at 1.
    EXPECT_EQ(play(0, 3), 1);
    EXPECT_EQ(play(0, 3), 2);
    EXPECT_EQ(play(5, 3), 0);
    EXPECT_EQ(play(0, 3), 1);
    EXPECT_EQ(play(0, 4), 1) << "another mission starts again";
    EXPECT_EQ(Engine::cProfile::getInt("prev_mission", -1), 4);
}

TEST_F(MissionOverPanel, ShareBonusAndItsFloor)
{
    // Reward and the expected bonus: rewards of 0 and 19 both give 1, 25 gives 2 and 39 gives 3.
    const std::pair<int, int> cases[] = {{0, 1}, {19, 1}, {25, 2}, {39, 3}};
    for (const auto& [reward, bonus] : cases) {
        cMissionResult r = result(5, 1, {0, 0, 0}, {0, 0, 0});
        r.starsReward = reward;
        panel->showResult(r);
        EXPECT_EQ(g_shareBonus, bonus) << reward;
    }
    // The last result shown had a reward of 39, so sharing adds a bonus of 3 stars, and only once.
    const int stars = g_gameState->getStars();
    EXPECT_TRUE(panel->shareTwitter());
    EXPECT_FALSE(panel->shareTwitter()) << "once per result";
    EXPECT_EQ(g_gameState->getStars(), stars + 3);
    EXPECT_EQ(panel->getAward(), 3);
}

TEST_F(MissionOverPanel, MedalFillRisesFromTheBottomWithTheFifthPower)
{
    start(result(16, 1, {3, 3, 4}, {0, 0, 0}));
    ASSERT_TRUE(runToState(2));
    auto* back = dynamic_cast<guiImage*>(panel->getManager()->getObject(cMissionOver::kFirstMedalBackId));
    ASSERT_NE(back, nullptr);
    // A fill of 0.5 raised to the fifth power is 0.03125; of 32 rows that leaves 1 visible row,
    // cut from y = 31 and moved down 31 from the back's y of 40.
    panel->setMedalFill(0.5f);
    gfxRect rect;
    back->getSprite()->getRect(rect);
    EXPECT_FLOAT_EQ(rect.height, 32.0f / 32.0f);
    EXPECT_FLOAT_EQ(rect.y, 31.0f);
    EXPECT_FLOAT_EQ(back->getPosition().y, 40.0f + 31.0f);
}

TEST(MissionOverReason, ByLivesAndPreviousState)
{
    // Zero lives always reads as a defeat; otherwise previousState 2, 3 and 4 give "1", "2" and
    // "3", while 1 and 5 both give "0".
    const std::pair<cMissionResult, const char*> cases[] = {
        {result(0, 3, {}, {}), "defeat"}, {result(4, 1, {}, {}), "0"}, {result(4, 5, {}, {}), "0"},
        {result(4, 2, {}, {}), "1"},      {result(4, 3, {}, {}), "2"}, {result(4, 4, {}, {}), "3"},
    };
    for (const auto& [record, reason] : cases)
        EXPECT_EQ(cMissionOver::resultReason(record), reason) << record.previousState;
}

TEST_F(MissionOverPanel, AnchorModesHalveTheScreenAsIntegers)
{
    // Odd sizes show that halving truncates: 1025 / 2 = 512 and 10 + 512 = 522, 769 / 2 = 384 and
    // 20 + 384 = 404; the far edges give 1015 and 749.
    const std::int32_t width = g_screenWidth, height = g_screenHeight;
    g_screenWidth = 1025;
    g_screenHeight = 769;
    const Engine::cVector2 p{10.0f, 20.0f};
    const Engine::cVector2 expected[9] = {{10, 20}, {1015, 20}, {1015, 749}, {10, 749}, {522, 404},
                                          {522, 20}, {1015, 404}, {522, 749}, {10, 404}};
    for (int mode = 0; mode < 9; ++mode) {
        const Engine::cVector2 q = anchorPoint(p, mode);
        EXPECT_FLOAT_EQ(q.x, expected[mode].x) << mode;
        EXPECT_FLOAT_EQ(q.y, expected[mode].y) << mode;
    }
    // Mode 9 lies past the nine modes and leaves the point where it was.
    EXPECT_FLOAT_EQ(anchorPoint(p, 9).x, 10.0f);
    // The real screen size is put back so later tests see it unchanged.
    g_screenWidth = width;
    g_screenHeight = height;
}

} // namespace
