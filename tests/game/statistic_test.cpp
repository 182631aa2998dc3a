// The mission's counters and the big wave number over files of the test's own.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/mission_fixture.h"
#include "game/statistic.h"
#include "game/waveinfoeffect.h"
#include "gfx/sprite.h"
#include "ui/animatedtext.h"

using namespace missiontest;

namespace {

// Money and lives get a count speed of 0.5. Only the wave text gets the delta that the last-wave
// test expects.
const char* const kStatistic = R"(<statistic>
  <money string_before="Gold " position="16,30" speed="0.5"/>
  <lives string_before="Lives " position="190,30" speed="0.5"/>
  <wave string_before="Wave " position="370,30" delta="-20,4"/>
</statistic>)";

/** Digits 0 to 9 from the cell strip; "3" twice, the second one wider. */
std::string digits(const std::string& prefs)
{
    // The prefs are placed ahead of the digit list, so a test can change the effect's settings and
    // keep the same digits.
    std::string text = "<digits_effect>" + prefs + "<digits>";
    for (int d = 0; d < 10; ++d)
        text += R"(<digit name=")" + std::to_string(d) + R"(" texture="game/cells.raw" rect="0,0,20,30"/>)";
    text += R"(<digit name="3" texture="game/cells.raw" rect="0,0,40,30"/>)";
    return text + "</digits></digits_effect>";
}

// Both data files are written before the mission starts. The test that deletes the statistic file
// starts the mission again afterwards.
class Counters : public MissionFiles {
protected:
    void SetUp() override
    {
        MissionFiles::SetUp();
        writeData(cStatistic::kFileName, kStatistic);
        writeData(cWaveInfoEffect::kFileName, digits(""));
        startMission(level(wave("")));
    }
};

} // namespace

TEST_F(Counters, MoneyCountsOverItsSpeedLivesJump)
{
    cStatistic statistic;
    m_state->setMoney(100);
    m_state->m_lives = 20;
    statistic.reset();
    ASSERT_NE(statistic.getMoneyText(), nullptr);
    EXPECT_EQ(statistic.getMoneyText()->getText(), L"Gold 100");

    for (const int money : {40, 160}) {
        SCOPED_TRACE(money);
        // The count starts from the previous target: 100 to 40 on the first pass and 40 to 160 on
        // the second, giving midpoints of 70 and 100.
        const int from = statistic.getMoneyText()->getTarget();
        m_state->setMoney(money);
        m_state->m_lives -= 3;
        statistic.update(0.25f);
        EXPECT_EQ(statistic.getLivesText()->getText(), L"Lives " + std::to_wstring(m_state->m_lives)) << "lives jump";
        const float halfway = statistic.getMoneyText()->getCurrent();
        EXPECT_NEAR(halfway, (from + money) / 2.0f, 1.0f) << "half the count after half its speed";
        // With 0.25 s already gone, another 0.3 s runs past the 0.5 s speed, so the text shows the
        // final amount.
        statistic.update(0.3f);
        EXPECT_EQ(statistic.getMoneyText()->getText(), L"Gold " + std::to_wstring(money));
    }
}

TEST_F(Counters, TheWaveReadsCurrentOfTotalAndTheLastOneIsShifted)
{
    cStatistic statistic;
    ASSERT_NE(statistic.getWaveInfo(), nullptr);
    statistic.setWave(3, 10);
    EXPECT_EQ(statistic.getWaveInfo()->getText(), L"Wave 3/10");
    EXPECT_FALSE(statistic.getWaveInfo()->isLastWave());
    statistic.setWave(10, 10);
    EXPECT_TRUE(statistic.getWaveInfo()->isLastWave());
    EXPECT_EQ(statistic.getWaveInfo()->getDelta().x, -20.0f);
}

// Passes only if every call still returns once the texts are missing.
TEST_F(Counters, WithoutItsFileTheStatisticDoesNothing)
{
    std::filesystem::remove(m_root / "base/data" / cStatistic::kFileName);
    startMission(level(wave("")));
    cStatistic statistic;
    EXPECT_EQ(statistic.getMoneyText(), nullptr);
    statistic.reset();
    statistic.setWave(1, 2);
    statistic.update(0.1f);
    statistic.render();
}

TEST_F(Counters, TheWaveNumberFadesInHoldsAndFadesOut)
{
    cWaveInfoEffect effect;
    // The second "3" is 40 wide. Its width of 20 shows that the first definition is kept.
    EXPECT_EQ(effect.getDigit(3)->getWidth(), 20) << "a duplicate digit keeps its first sprite";
    effect.start(12);
    EXPECT_EQ(effect.getText(), "12");
    float t = 0.0f;
    const float dt = 0.001f;
    // Small steps measure when growing ends; the alpha tracks the elapsed time up to that point.
    while (effect.getState() == cWaveInfoEffect::kGrowing && t < 5.0f) {
        effect.update(dt);
        t += dt;
    }
    EXPECT_NEAR(t, 0.5236f, 0.002f) << "the scale reaches 1 at phase pi/6";
    EXPECT_NEAR(effect.getAlpha(), 0.5236f, 0.002f);
    effect.update(1.5f);
    EXPECT_EQ(effect.getState(), cWaveInfoEffect::kFading);
    EXPECT_FLOAT_EQ(effect.getScale(), 2.0f) << "the scale stops at the factor";
    effect.start(3);
    EXPECT_EQ(effect.getState(), cWaveInfoEffect::kGrowing);
    EXPECT_EQ(effect.getAlpha(), 0.0f) << "a start anew begins from nothing";
    effect.update(5.0f);
    effect.update(5.0f);
    effect.update(5.0f);
    EXPECT_EQ(effect.getState(), cWaveInfoEffect::kIdle);
}

TEST_F(Counters, AScaleFactorBelowOneNeverEndsTheFadeIn)
{
    // With a factor of 0.8, the scale never reaches 1, so 10 s of updates leave the effect still
    // growing.
    writeData(cWaveInfoEffect::kFileName, digits(R"(<prefs scale_factor="0.8"/>)"));
    startMission(level(wave("")));
    cWaveInfoEffect effect;
    effect.start(1);
    for (int i = 0; i < 100; ++i)
        effect.update(0.1f);
    EXPECT_EQ(effect.getState(), cWaveInfoEffect::kGrowing);
}
