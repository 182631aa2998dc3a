// Real pixels of the small bars of the game's own data over a loaded mission:
// an enemy's health bar at 40 %, and a damaged, selected hero tower's health
// and experience bars with its rank icon.
#include <memory>

#include "app/herotowerproperties.h"
#include "app/perks.h"
#include "game/dataframe_fixture.h"
#include "game/game.h"
#include "game/healthbar.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "game/world.h"

using namespace dataframe;
using Engine::cVector2;

namespace {

constexpr std::uint32_t kGrass = 0xFF3C7828u;

class BarsFrame : public DataFrame {
protected:
    void SetUp() override
    {
        DataFrame::SetUp();
        g_perks = new cPerks();
        g_gameScreen = new cGame();
        g_gameScreen->precache();
        ASSERT_TRUE(g_gameScreen->loadPending());
        ASSERT_NE(g_gameScreen->m_enemyManager, nullptr);
        ASSERT_NE(g_gameScreen->m_towersManager, nullptr);
    }
    void TearDown() override
    {
        bars.reset();
        delete g_gameScreen;
        g_gameScreen = nullptr;
        delete g_perks;
        g_perks = nullptr;
        DataFrame::TearDown();
    }

    /**
     * Where along the bar, from its left end, the fill ends: the first pixel
     * of its middle row that shows the empty bar after one that shows the
     * full bar. The rows are compared with the same bar drawn full and drawn
     * empty; the filter mixes the pixel at the cut.
     */
    int filledWidth(const Frame& shown, const cBarSprites& look, cVector2 p, int height)
    {
        const Frame full = drawInFrame([&] { cHealthBar::drawBar(look, p, 1.0f); }, kGrass);
        const Frame empty = drawInFrame([&] { cHealthBar::drawBar(look, p, 0.0f); }, kGrass);
        const int width = static_cast<int>(look.m_full.width);
        const int left = static_cast<int>(p.x) - width / 2, y = static_cast<int>(p.y) + height / 2;
        int cut = -1, mixed = 0;
        bool seenFull = false;
        for (int x = left; x < left + width; ++x) {
            const bool isFull = at(shown, x, y).distanceTo(at(full, x, y)) <= 6;
            const bool isEmpty = at(shown, x, y).distanceTo(at(empty, x, y)) <= 6;
            mixed += !isFull && !isEmpty ? 1 : 0;
            seenFull = seenFull || (isFull && !isEmpty);
            if (cut < 0 && seenFull && isEmpty && !isFull)
                cut = x - left;
        }
        EXPECT_LE(mixed, 2) << "the bar's own colours but at the cut";
        return cut;
    }

    std::unique_ptr<cHealthBar> bars;
};

TEST_F(BarsFrame, AnEnemyAtFortyPercentAndASelectedHeroTower)
{
    cGame& game = *g_gameScreen;
    // A tank half way along the first road, inside the 800 x 600 frame.
    cEnemyBase* tank = game.m_enemyManager->spawnEnemy(cEnemyManager::getUnitIds().at("light_tank"), 0xFFFFFFFFu, 0, 0.0f);
    ASSERT_NE(tank, nullptr);
    cPath* road = tank->getPath();
    ASSERT_NE(road, nullptr);
    tank->setPath(road, static_cast<float>(road->findNearestPoint(300.0f, 300.0f)));
    const Frame fullHealth = drawInFrame([&] { game.m_enemyManager->drawHealthBars(); }, kGrass);
    EXPECT_EQ(changedIn(fullHealth, drawInFrame([] {}, kGrass), 0, 0, kW, kH), 0) << "no bar at full health";

    tank->onHit(tank->getMaxHealth() * 0.6f, cVector2(), kHitOrdinary);
    ASSERT_NEAR(tank->getHealth() / tank->getMaxHealth(), 0.4f, 1e-3f);
    const Frame hurt = drawInFrame(
        [&] {
            game.m_enemyManager->drawAboveBridges();
            game.m_enemyManager->drawHealthBars();
        },
        kGrass);
    saveShot(hurt);
    const cVector2 hull = tank->getPosition();
    ASSERT_TRUE(hull.x > 40 && hull.x < 760 && hull.y > 60 && hull.y < 560) << hull.x << ", " << hull.y;
    const cVector2 barAt = hull + tank->getHealthBarOffset();
    EXPECT_LT(barAt.y, hull.y) << "over the enemy";
    bars = std::make_unique<cHealthBar>();
    const cBarSprites& enemyLook = bars->getEnemyBar();
    ASSERT_EQ(enemyLook.m_full.width, 26u);
    EXPECT_NEAR(filledWidth(hurt, enemyLook, barAt, 6), 26 * 0.4, 1.0) << "40 % of the bar";

    // A hero rifle nest with half of its first level's experience (60 of
    // 120), at 70 % health, selected.
    const cVector2 place(520.0f, 300.0f);
    cNode* node = getTowersHierarchy(0)->getTower(0);
    cTowerBase* tower = game.m_towersManager->createTower(0, node, 0, &place, false);
    ASSERT_NE(tower, nullptr);
    cHeroTowerProperties hero(3, 60.0f);
    hero.m_world = 0;
    tower->applyProperties(hero);
    game.m_towersManager->addTower(tower);
    tower->onHit(tower->getFullHealth() * 0.3f, place, kHitOrdinary);
    ASSERT_EQ(tower->getHealthPercent(), 70);
    ASSERT_GT(tower->getRepairPrice(), 0);
    const Frame selected = drawInFrame([&] { bars->drawTower(tower, true); }, kGrass);
    saveShot(selected);
    const cVector2 towerAt = tower->getPosition();
    EXPECT_NEAR(filledWidth(selected, bars->getTowerBar(), towerAt + cVector2(0, -42), 6), 30 * 0.7, 1.0) << "health 70 %";
    EXPECT_NEAR(filledWidth(selected, bars->getExperienceBar(), towerAt + cVector2(0, -35), 5), 30 * 0.5, 1.0) << "experience 50 %";
    const Frame unselected = drawInFrame([&] { bars->drawTower(tower, false); }, kGrass);
    EXPECT_GT(changedIn(selected, unselected, static_cast<int>(towerAt.x) - 15, static_cast<int>(towerAt.y) - 35, 30, 5), 60)
        << "the experience bar only while selected";
    // The rank icon to the upper left of the tower.
    const Frame bare = drawInFrame([] {}, kGrass);
    EXPECT_GT(changedIn(unselected, bare, static_cast<int>(towerAt.x) - 60, static_cast<int>(towerAt.y) - 70, 40, 40), 50)
        << "the hero's rank icon";
}

} // namespace
