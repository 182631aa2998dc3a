// Real pixels of a whole mission frame at 800 x 600 from the game's own data,
// loaded by the mission screen as a start does: a tower on its cell, the
// overlay over the battle, the HUD and the towers bar on top, and a
// two-digit wave number both in the HUD counter and large in the middle.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/dataframe_fixture.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/waveinfoeffect.h"
#include "game/world.h"
#include "gfx/sprite.h"
#include "gui/manager.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialpointer.h"
#include "xmldocument.h"

using namespace dataframe;
using Engine::cVector2;

namespace {

class MissionFrame : public DataFrame {
protected:
    void TearDown() override
    {
        delete g_gameScreen;
        g_gameScreen = nullptr;
        g_appMode = -1;
        DataFrame::TearDown();
    }
    /** The app's frame of the mission screen. */
    Frame drawFrame() { return DataFrame::drawFrame([] { onRender(); }); }
    /** Mission 0 of world 0 loaded by the mission screen as a start does, with 500 gold. */
    cGame& loadMission()
    {
        g_gameScreen = new cGame();
        state->setMoney(500);
        g_gameScreen->precache();
        EXPECT_TRUE(g_gameScreen->loadPending());
        g_appMode = 3;
        EXPECT_NE(g_gameScreen->m_world, nullptr);
        EXPECT_NE(g_gameScreen->m_towersManager, nullptr);
        return *g_gameScreen;
    }
    /** The screen point of a level point, through the mission's camera. */
    static cVector2 onScreen(cVector2 point)
    {
        g_gameScreen->m_panZoom->worldToScreen(point);
        return point;
    }
};

TEST_F(MissionFrame, ATowerOnItsCellUnderTheOverlayWithTheHudBarAndWaveTwelveOnTop)
{
    cGame& game = loadMission();
    ASSERT_NE(game.m_world, nullptr);
    ASSERT_NE(game.m_panZoom, nullptr);
    ASSERT_NE(game.m_towersManager, nullptr);
    ASSERT_NE(game.m_towersBar, nullptr);
    // The pause caption pulses; the HUD rests in its resting frame.
    game.getHud()->setVisible(cGame::kHudPauseTitle, false);
    const Frame bare = drawFrame();

    // A buildable cell well inside the screen, away from the HUD and the bar.
    std::vector<cVector2> cells;
    game.m_world->getCellCentres(2, cells);
    ASSERT_FALSE(cells.empty());
    const auto inside = std::find_if(cells.begin(), cells.end(), [](const cVector2& c) {
        const cVector2 s = onScreen(c);
        return s.x > 120 && s.x < 680 && s.y > 140 && s.y < 420;
    });
    ASSERT_NE(inside, cells.end()) << "a buildable cell in the middle of the screen";
    const cVector2 cell = *inside;
    cNode* node = getTowersHierarchy(0)->getTower(0);
    ASSERT_NE(node, nullptr);
    cTowerBase* tower = game.m_towersManager->createTower(0, node, 0, &cell, false);
    ASSERT_NE(tower, nullptr);
    game.m_towersManager->addTower(tower);
    const Frame built = drawFrame();

    const cVector2 s = onScreen(cell);
    const int half = static_cast<int>(game.m_panZoom->getZoom() * static_cast<float>(game.m_world->getCellSize()) / 2.0f);
    const int onCell = changedIn(bare, built, static_cast<int>(s.x) - half, static_cast<int>(s.y) - half, 2 * half, 2 * half);
    EXPECT_GT(onCell, half * half) << "the tower covers much of its cell";
    const int everywhere = changedIn(bare, built, 0, 0, kW, kH);
    EXPECT_LT(everywhere - onCell, onCell / 2) << "and little outside it";

    // The overlay lies over the battle: without it the battle shows
    // otherwise. The HUD and the bar lie over the overlay: where they cover
    // the battle, the overlay changes little (only their soft rims let it
    // through; drawn below it, every one of their pixels would change).
    gfxSprite* overlay = game.getOverlay();
    ASSERT_NE(overlay, nullptr);
    overlay->setAlpha(0.0f);
    const Frame noOverlay = drawFrame();
    overlay->setAlpha(1.0f);
    // It darkens the edges and the bands along the top and the bottom.
    EXPECT_GT(changedIn(built, noOverlay, 0, 0, 60, kH), 60 * static_cast<int>(kH) / 2) << "the overlay shades the battle";
    EXPECT_LT(at(built, 5, 300).r + at(built, 5, 300).g, at(noOverlay, 5, 300).r + at(noOverlay, 5, 300).g) << "darker";
    state->m_hudBlocked = true;
    const Frame noHud = drawFrame();
    state->m_hudBlocked = false;
    cTowersBarV1* bar = game.m_towersBar;
    game.m_towersBar = nullptr;
    const Frame noBar = drawFrame();
    game.m_towersBar = bar;
    const auto coveredShare = [&](const Frame& without, const char* what) {
        int covered = 0, kept = 0;
        for (int y = 0; y < static_cast<int>(kH); ++y)
            for (int x = 0; x < static_cast<int>(kW); ++x)
                if (at(built, x, y).distanceTo(at(without, x, y)) > 40) {
                    ++covered;
                    kept += at(built, x, y).distanceTo(at(noOverlay, x, y)) <= 12 ? 1 : 0;
                }
        EXPECT_GT(covered, 2000) << what << " shows";
        EXPECT_GT(kept, covered / 2) << what << " lies over the overlay";
    };
    coveredShare(noHud, "the HUD");
    coveredShare(noBar, "the towers bar");

    // Wave 12 of 15 in the counter and large in the middle, holding.
    game.getStatistic()->setWave(12, 15);
    cWaveInfoEffect* effect = game.getWaveInfoEffect();
    ASSERT_NE(effect, nullptr);
    effect->start(12);
    for (int i = 0; i < 200 && effect->getState() != cWaveInfoEffect::kHolding; ++i)
        effect->update(1.0f / 60.0f);
    ASSERT_EQ(effect->getState(), cWaveInfoEffect::kHolding);
    const Frame wave = drawFrame();
    saveShot(wave);
    EXPECT_GT(changedIn(built, wave, 370, 10, 200, 40), 100) << "the counter reads 12/15";

    // The large digits: what the number changed around the middle, its
    // extent two scaled digits wide and centred on the screen.
    int left = kW, right = -1, upper = kH, lower = -1;
    for (int y = 150; y < 450; ++y)
        for (int x = 200; x < 600; ++x)
            if (at(wave, x, y).distanceTo(at(built, x, y)) > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                upper = std::min(upper, y);
                lower = std::max(lower, y);
            }
    ASSERT_GE(right, left) << "the wave number shows";
    const int expectedWidth = static_cast<int>(2.0f * static_cast<float>(effect->getDigit(1)->getWidth()) * effect->getScale());
    EXPECT_NEAR(right - left, expectedWidth, 10) << "two digits wide";
    EXPECT_NEAR((left + right) / 2, 400, 4) << "centred across";
    EXPECT_NEAR((upper + lower) / 2, 300, 6) << "centred down";
}

// The first mission's lesson drops the world's first tower on a level point:
// a tower carried out of the bar and let go there is built, as the player
// who copies the hand sees it.
TEST_F(MissionFrame, TheFirstTowerLessonDropsItsTowerWhereTheGameBuildsIt)
{
    cGame& game = loadMission();
    ASSERT_NE(game.m_world, nullptr);
    ASSERT_NE(game.m_towersManager, nullptr);
    std::vector<cVector2> points;
    game.m_world->getPathPoints(cTutorialTowerDeployment::kLessonPath, points);
    cTowersManager& towers = *game.m_towersManager;
    // The first tower out of the bar, carried to the point and let go there.
    const auto dropAt = [&](const cVector2& target) {
        std::int32_t type = 0, bought = 1, world = 0;
        towers.createTowerFromBar(type, bought, world);
        towers.buildTower(true, target, 1.0f / 60.0f);
        towers.buildTower(false, target, 1.0f / 60.0f);
    };

    const Engine::cXML lessons(cTutorialManager::kFileName);
    const cVector2 target = cTutorialTowerDeployment(&lessons).levelTarget(points);
    dropAt(target);
    ASSERT_EQ(towers.getTowers().size(), 1u) << "a tower let go at " << target.x << "," << target.y << " is built";
    const cVector2 built = towers.getTowers().front()->getPosition();
    const float half = static_cast<float>(game.m_world->getCellSize()) / 2.0f;
    EXPECT_LE(std::abs(built.x - target.x), half);
    EXPECT_LE(std::abs(built.y - target.y), half) << "on the cell the hand points at";

    // A lesson that points at a point of its path points at the road, where nothing is built.
    const char* const onTheRoad = R"(<t><tower_deployment slot="4"/></t>)";
    const Engine::cXML roadLesson(onTheRoad, std::char_traits<char>::length(onTheRoad));
    const cVector2 roadPoint = cTutorialTowerDeployment(&roadLesson).levelTarget(points);
    ASSERT_EQ(roadPoint, points.at(3));
    dropAt(roadPoint);
    EXPECT_EQ(towers.getTowers().size(), 1u) << "nothing is built on the road";
}

} // namespace
