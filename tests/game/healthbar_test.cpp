// The bars over the battlefield on the recording device: which bars an enemy
// and a tower show, how far their fore parts reach, and what a blocked HUD
// hides. Every bar is 20 pixels wide, each kind at its own height above
// the tower (health 24, experience 30, top-level experience 40).

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/healthbar.h"
#include "game/tower_fixture.h"
#include "gfx/drawables_fixture.h"
#include "gfx/renderer.h"

using namespace towertest;

namespace {

// Bar sprites read under cHealthBar's file name: every back and fore is 20 by 4 pixels of
// bars.raw, the upgrade icon 8 by 8, and each delta sets its bar's height over the tower.
const char* const kBars = R"(<h><enemy><bar_back texture="bars.raw" rect="0,0,20,4"/><bar_fore texture="bars.raw" rect="0,4,20,4"/></enemy>
  <fire_speed delta="0,20"><bar_back texture="bars.raw" rect="0,0,20,4"/><bar_fore texture="bars.raw" rect="0,4,20,4"/></fire_speed>
  <tower health_delta="0,-24"><bar_back texture="bars.raw" rect="0,0,20,4"/><bar_fore texture="bars.raw" rect="0,4,20,4"/>
    <icon_upgrade texture="bars.raw" rect="0,8,8,8"/></tower>
  <experience experience_delta="0,-30"><bar_back texture="bars.raw" rect="0,0,20,4"/><bar_fore texture="bars.raw" rect="0,4,20,4"/></experience>
  <experience_max experience_delta="0,-40"><bar_back texture="bars.raw" rect="0,0,20,4"/><bar_fore texture="bars.raw" rect="0,4,20,4"/></experience_max></h>)";

// The point towers are placed at; drawn measures heights up from it.
const cVector2 kAt(200.0f, 300.0f);

class HealthBars : public Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        // An all-white 32 by 16 image, large enough for every rect in kBars.
        m_effects->files.add("bars.raw", rawImage(32, 16, [](int, int) { return 0xFFFFFFFFu; }));
        // Both files must exist before startTowers and before the cHealthBar below is made, since
        // it reads its sprites from this file.
        m_effects->files.add(cHealthBar::kFileName, kBars);
        startTowers();
        bars = std::make_unique<cHealthBar>();
        // Drops what setup drew, so drawn sees only the quads a test draws.
        m_device->clearCalls();
    }
    void TearDown() override
    {
        // Unblocks the HUD so a later test does not start blocked; guarded because the game state
        // may already be gone.
        if (g_gameState != nullptr)
            g_gameState->m_hudBlocked = false;
        bars.reset();
        Towers::TearDown();
    }

    /** Quad widths by the height of their top above the point (rounded), after a flush. */
    std::map<int, std::vector<float>> drawn(cVector2 at = kAt)
    {
        // Flushes so queued quads reach the recording device before they are read.
        gfxRenderer::getInstance()->flush();
        std::map<int, std::vector<float>> out;
        for (const auto& quad : recordedQuads(m_device->calls()))
            out[static_cast<int>(std::lround(at.y - quad[0].y))].push_back(quad[1].x - quad[0].x);
        // Clears the record, so each call sees only what was drawn since the one before.
        m_device->clearCalls();
        return out;
    }

    std::unique_ptr<cHealthBar> bars;
};

TEST_F(HealthBars, AnEnemyShowsItsBarOnlyBelowFullHealth)
{
    cEnemyBase* enemy = spawn(0);
    ASSERT_NE(enemy, nullptr);
    const cVector2 at = enemy->getPosition();
    bars->drawEnemy(enemy);
    // At full health nothing is drawn.
    EXPECT_TRUE(drawn(at).empty());
    // A 60-point hit leaves 40 %, so the fore is 20 × 0.4 = 8 pixels over the 20-pixel back.
    enemy->onHit(60.0f, cVector2(), 0);
    ASSERT_EQ(enemy->getHealthPercent(), 40);
    bars->drawEnemy(enemy);
    const auto quads = drawn(at);
    ASSERT_EQ(quads.count(12), 1u);
    EXPECT_EQ(quads.at(12), (std::vector<float>{20.0f, 8.0f})) << "the back, then the fore at 40 %";
    // A null enemy draws nothing.
    bars->drawEnemy(nullptr);
    EXPECT_TRUE(drawn(at).empty());
}

TEST_F(HealthBars, ATowerShowsHealthOnlyWhileDamagedAndRepairable)
{
    cTowerBase* tower = add(0, kAt);
    bars->drawTower(tower, true);
    auto quads = drawn();
    EXPECT_EQ(quads.count(24), 0u) << "full health: none, even selected";
    tower->onHit(1.5f, cVector2(), 0);
    ASSERT_LT(tower->getHealthPercent(), 100);
    // The 1.5-point hit damages the tower but leaves nothing to repair, so no bar shows.
    ASSERT_EQ(tower->getRepairPrice(), 0);
    bars->drawTower(tower, false);
    EXPECT_TRUE(drawn().empty()) << "damaged, but nothing to repair";
    // The two hits add up to 50; a fore of 10 of 20 pixels shows half health.
    tower->onHit(48.5f, cVector2(), 0);
    bars->drawTower(tower, false);
    quads = drawn();
    ASSERT_EQ(quads.count(24), 1u);
    EXPECT_EQ(quads.at(24), (std::vector<float>{20.0f, 10.0f}));
}

TEST_F(HealthBars, ExperienceLookFollowsTheLevelAndNeverOverfills)
{
    struct Case {
        const char* name;
        bool branch;
        int level;
        float experience;
        int height;
        float fore;
    };
    const Case cases[] = {
        {"sub-level 0, 4 of 10", false, 0, 4.0f, 30, 8.0f},
        {"past the next level: full", false, 0, 1000.0f, 30, 20.0f},
        {"sub-level 1, half way from 10 to 20", false, 1, 15.0f, 30, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made by make and owned by this loop, one tower a case; branch is false in every case, so
        // no child node is passed.
        std::unique_ptr<cTowerBase> tower(make(0, kAt, c.branch ? root(0)->getChild(0) : nullptr));
        tower->setLevel(c.level);
        ASSERT_EQ(tower->getLevel(), c.level);
        tower->addExperience(c.experience);
        bars->drawTower(tower.get(), false);
        // Without selection, no experience bar.
        EXPECT_EQ(drawn().count(c.height), 0u) << "unselected: no experience";
        bars->drawTower(tower.get(), true);
        const auto quads = drawn();
        ASSERT_EQ(quads.count(c.height), 1u);
        ASSERT_EQ(quads.at(c.height).size(), 2u);
        // Worked: 4 of 10 gives 8 pixels; 1000 is capped at the full 20; 15, half way from 10 to
        // 20, gives 10.
        EXPECT_FLOAT_EQ(quads.at(c.height)[1], c.fore);
    }
}

TEST_F(HealthBars, ABlockedHudHidesIconsAndHealthButHeroesShowExperience)
{
    cTowerBase* tower = add(0, kAt);
    // An id of -1 marks the tower as no hero here; the id of 3 below makes it one.
    tower->getHeroProperties().m_id = -1;
    // A 50-point hit makes the health bar show at 24.
    tower->onHit(50.0f, cVector2(), 0);
    bars->drawTower(tower, false);
    auto quads = drawn();
    EXPECT_EQ(quads.count(24), 1u);
    g_gameState->m_hudBlocked = true;
    bars->drawTower(tower, false);
    EXPECT_TRUE(drawn().empty()) << "not a hero: nothing";
    tower->getHeroProperties().m_id = 3;
    bars->drawTower(tower, false);
    quads = drawn();
    // Only one height is drawn: the experience bar at 30, shown for a hero even when unselected.
    EXPECT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads.count(30), 1u) << "a hero shows its experience";
}

TEST_F(HealthBars, UpgradeIconPositionIsTheTopBarsLeftEndAtItsMiddle)
{
    cVector2 at;
    bars->getUpgradeIconPos(at);
    // Half the 20-pixel bar to the left of the centre.
    EXPECT_FLOAT_EQ(at.x, -10.0f);
    // The topmost bar, experience_max, sits 40 up and is 4 pixels tall, so its middle is 40 − 4/2
    // = 38 up.
    EXPECT_FLOAT_EQ(at.y, -38.0f);
}

TEST_F(HealthBars, ABarWithoutItsSpritesDrawsNothing)
{
    const cBarSprites empty;
    // Default sprites with nothing loaded; drawing them at half fill records no quads.
    cHealthBar::drawBar(empty, kAt, 0.5f);
    EXPECT_TRUE(drawn().empty());
}

} // namespace
