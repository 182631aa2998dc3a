// The towers bar driven by pointer frames: panels and their buttons by the
// hero deck, pulling a tower out, sideways drags, hero mode, a change of
// screen size, the anti-tank glow and the slots' money check.
#include <gtest/gtest.h>

#include "game/game.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "towersbar_fixture.h"
#include "gfx/glow.h"
#include "ui/heroslots.h"
#include "ui/towerheroslot.h"
#include "ui/towerslot.h"

namespace {

using namespace towersbar_test;

// The right panel opens at (500, 500), and the first slot's 40 x 40 button sits 10 across and 55
// down from it, covering 510..550 by 555..595. This point falls inside that button.
const cVector2 kSlot0(520, 570);
// The right button is placed 40 to the left of the open right panel and is 32 x 32, covering
// 460..492 by 500..532. This point falls inside it.
const cVector2 kRightButton(470, 510);

// Ids in the right manager start at 1 for the first slot, so id n is the slot at index n - 1. The
// glow test below uses id 3 for index 2.
cTowerSlot& slot(const cTowersBarV1& bar, int id) { return *dynamic_cast<cTowerSlot*>(bar.getRightManager().getObject(id)); }

TEST_F(Bar, WithoutHeroesTheTowersPanelIsOpenAndTheHeroPanelHidden)
{
    cTowersBarV1& bar = makeBar();
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kClosed);
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kOpen);
    EXPECT_EQ(bar.getRightPanel().getPosition(), cVector2(500, 500));
    bar.draw();
    EXPECT_FALSE(bar.getLeftButton()->isVisible());
    EXPECT_FALSE(bar.getLeftBack()->isVisible());
    EXPECT_EQ(slot(bar, 1).getPrice(), 50) << "element 0 of the first tower's prices";
    EXPECT_EQ(slot(bar, 4).getPrice(), 80);
    // The layout lists five tips, but the bar keeps only four of them.
    EXPECT_EQ(bar.getTips().size(), 4u) << "at most four tips";
    // The pull tests below depend on this threshold: a pull of 15 takes nothing, while pulls of 30
    // and 40 take a tower.
    EXPECT_FLOAT_EQ(bar.getPullDistance(), 20.0f);
}

TEST_F(Bar, ASingleHeroShowsOnTheClosedPanelAndItsButtonDoesNothing)
{
    cTowersBarV1& bar = makeBar(1);
    bar.draw();
    EXPECT_TRUE(bar.getLeftButton()->isVisible());
    step(true, kRightButton);
    step(false);
    settle();
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kClosed) << "the right button closed its open panel";
    // The closed right panel rests at (750, 500), so this point is (720, 510), which lies inside
    // its button at 710..742.
    step(true, bar.getRightPanel().getPosition() + cVector2(-30, 10));
    step(false);
    settle();
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kOpen) << "and opened it again";
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kClosed);
    EXPECT_EQ(bar.getLeftPanel().getPosition(), cVector2(70, 500)) << "start + icon spacing - visible offset";
    // The left button is placed 210 across its panel and is 32 wide. Offsetting by 220 across and
    // 10 down hits the middle of it.
    const cVector2 leftButton = bar.getLeftPanel().getPosition() + cVector2(220, 10);
    step(true, leftButton);
    step(false);
    settle();
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kClosed) << "inert";
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kOpen);
}

TEST_F(Bar, ADeckWrittenBackAfterTheLastUpdateStillShowsItsHeroWhole)
{
    cTowersBarV1& bar = makeBar(1);
    settle();
    const cVector2 single = bar.getLeftPanel().getPosition();
    // The hero is built from its slot: the deck is empty while the mission runs.
    const cHeroTowerProperties hero = *m_state->getHeroTower(1);
    m_state->replaceHeroTower(1, cHeroTowerProperties());
    bar.refreshSlots();
    bar.getHeroSlots().rebuildSlots();
    settle();
    ASSERT_NE(bar.getLeftPanel().getPosition(), single) << "the panel follows the empty deck";
    // The mission ends, the bar updates no more, and the deck is written back with its hero.
    m_state->replaceHeroTower(1, hero);
    bar.refreshSlots();
    // No settle follows this call. With no more updates coming, storeHeroSlots alone has to put
    // the panel back where it was.
    bar.storeHeroSlots(true);
    EXPECT_EQ(bar.getLeftPanel().getPosition(), single);
    const guiObject* slot = bar.getHeroSlots().getSlotWidget(1);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isVisible());
    Engine::cVector2 at;
    dynamic_cast<const cTowerHeroSlot*>(slot)->getScreenPosition(at);
    EXPECT_GE(at.x, 0.0f) << "the hero's slot stands whole on the screen";
}

TEST_F(Bar, APressAndReleaseOnASlotTakesNothing)
{
    cTowersBarV1& bar = makeBar();
    // A result of -1 means no tower was taken. A press alone only starts tracking.
    EXPECT_EQ(step(true, kSlot0), -1);
    EXPECT_TRUE(bar.isPressTracked());
    EXPECT_FALSE(bar.isIdle());
    EXPECT_EQ(step(false), -1);
    EXPECT_FALSE(bar.isPressTracked());
    EXPECT_TRUE(bar.isIdle());
    EXPECT_EQ(bar.getBarState(), cTowersBarV1::kShown);
}

TEST_F(Bar, APullWithinTheHideLengthTakesNothing)
{
    cTowersBarV1& bar = makeBar();
    step(true, kSlot0);
    EXPECT_EQ(step(true, kSlot0 + cVector2(0, -15)), -1) << "a pull, but 15 is not beyond 20";
    EXPECT_TRUE(bar.isPressTracked());
    EXPECT_EQ(step(false), -1);
    EXPECT_EQ(bar.getBarState(), cTowersBarV1::kShown);
}

TEST_F(Bar, APullBeyondTheHideLengthTakesTheTowerOnceAndSlidesTheBarAway)
{
    cTowersBarV1& bar = makeBar();
    // The value is set to -3 first, so a 0 read after the press can only have been written by the
    // press.
    m_state->m_lastPress = -3;
    // Moving 50 across reaches x = 570, which is on the second slot's button (560..600).
    step(true, kSlot0 + cVector2(50, 0));
    EXPECT_EQ(m_state->m_lastPress, 0);
    bool isHero = true;
    EXPECT_EQ(step(true, kSlot0 + cVector2(50, -30), &isHero), 1) << "the second slot";
    EXPECT_FALSE(isHero);
    EXPECT_EQ(bar.m_buildValue, 0) << "the world's number";
    // The bar slides at 300 units a second, so each 0.1 s step moves it 30: 30, 60, 90, then it is
    // held at the layout's hide_delta of 100.
    const float offsets[] = {30, 60, 90, 100, 100};
    for (const float offset : offsets) {
        EXPECT_EQ(step(true, kSlot0 + cVector2(50, -30)), -1) << "once";
        EXPECT_FLOAT_EQ(bar.getVerticalOffset(), offset);
        // The right button's offset moves down with the bar by the same amount.
        EXPECT_FLOAT_EQ(bar.getRightButton()->getOffset().y, 500.0f + offset);
    }
    EXPECT_EQ(bar.getBarState(), cTowersBarV1::kHidden);
    step(false);
    EXPECT_EQ(bar.getBarState(), cTowersBarV1::kShowing);
    // Sliding back from 100 at 30 a step takes four steps, since 100 / 30 is about 3.3.
    for (int i = 0; i < 4; ++i)
        step(false);
    EXPECT_EQ(bar.getBarState(), cTowersBarV1::kShown);
    EXPECT_FLOAT_EQ(bar.getRightButton()->getOffset().y, 500.0f);
}

TEST_F(Bar, TheTakenTowersPanelOpensAgain)
{
    cTowersBarV1& bar = makeBar(2);
    // With heroes in the deck, the hero panel opens and the towers panel starts closed.
    ASSERT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kClosed) << "heroes: the hero panel is open";
    bar.getRightPanel().requestOpen();
    bar.getLeftPanel().requestClose();
    settle();
    step(true, kSlot0);
    EXPECT_EQ(step(true, kSlot0 + cVector2(0, -40)), 0);
    // These requests are made after the tower is taken, yet the towers panel still ends up open.
    bar.getLeftPanel().requestOpen();
    bar.getRightPanel().requestClose();
    settle();
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kOpen) << "the towers panel";
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kClosed);

    // A hero slot's press: the hero panel opens again.
    step(true, cVector2(300, 300));
    // These two calls set up a hero-slot press at (300, 300) without any hero widget there. Moving
    // 40 up then goes past the pull threshold and returns id 7.
    bar.m_pressedIsHero = true;
    bar.startPress(7);
    bool isHero = false;
    EXPECT_EQ(step(true, cVector2(300, 260), &isHero), 7);
    EXPECT_TRUE(isHero);
    settle();
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kOpen);
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kClosed);
}

TEST_F(Bar, ASidewaysDragOfTheHeroBackOpensItsPanelWithinItsEnds)
{
    cTowersBarV1& bar = makeBar(2);
    bar.getRightPanel().requestOpen();
    bar.getLeftPanel().requestClose();
    settle();
    // The open target is 0 plus two icon spacings of 60, plus 10 from the visible offset, which
    // gives 130.
    ASSERT_EQ(bar.getLeftPanel().getPosition(), cVector2(0, 500));
    ASSERT_EQ(bar.getLeftPanel().getTarget(), cVector2(130, 500));
    step(true, cVector2(50, 520));
    step(true, cVector2(80, 522));
    // The pointer moves 60 across and only 2 down, which is well inside the 45..135 degree sector
    // for a sideways drag. The panel moves the same 60.
    step(true, cVector2(110, 522));
    EXPECT_TRUE(bar.isDraggingLeft());
    EXPECT_FLOAT_EQ(bar.getLeftPanel().getPosition().x, 60.0f) << "moved by the pointer";
    EXPECT_EQ(bar.getLeftPanel().getPendingState(), cSlidingPanel::kOpening);
    // A total travel of 150 would take the panel past its target of 130. It stays at 60 rather
    // than stopping at 130.
    step(true, cVector2(200, 522));
    EXPECT_FLOAT_EQ(bar.getLeftPanel().getPosition().x, 60.0f) << "never past its target";
    EXPECT_NE(bar.getRightPanel().getState(), cSlidingPanel::kOpen) << "the towers panel gives way";
    step(false);
    // Once released, the panel moves on at 400 units a second. A 0.1 s step adds 40, so 60 becomes
    // 100.
    EXPECT_FLOAT_EQ(bar.getLeftPanel().getPosition().x, 100.0f) << "runs on from where it was left";
    settle();
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kOpen);
    EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kClosed);
}

TEST_F(Bar, MoreThanSevenHeroesMoveTheTowersPanelsStart)
{
    EXPECT_FLOAT_EQ(makeBar(7).getRightPanel().getStart().x, 750.0f);
    // The eighth hero pushes the towers panel's start right by one icon spacing, 60.
    EXPECT_FLOAT_EQ(makeBar(8).getRightPanel().getStart().x, 810.0f);
}

TEST_F(Bar, HeroModeShowsEverySlotIgnoresTowerSlotsAndEndsWithDone)
{
    // The profile and save file are there so that finishing hero mode has a save to delete, which
    // is checked at the end.
    Engine::cProfile profile("Player");
    const std::string save = cGame::getSavePath();
    ASSERT_FALSE(save.empty());
    addFile(save, "save");
    cTowersBarV1& bar = makeBar();
    // This counts the device calls made by one draw and flush. Leaving out the towers panel has to
    // make the count smaller.
    const auto draws = [&] {
        device->clearCalls();
        bar.draw();
        world->renderer().flush();
        return device->calls().size();
    };
    const size_t normal = draws();
    bar.setHeroMode(true);
    EXPECT_TRUE(m_state->m_hudBlocked);
    EXPECT_EQ(bar.getLeftPanel().getState(), cSlidingPanel::kOpen);
    // All ten slots are shown: 0 plus ten spacings of 60, plus 10 from the visible offset, gives
    // 610.
    EXPECT_EQ(bar.getLeftPanel().getPosition(), cVector2(610, 500)) << "all ten slots";
    EXPECT_FALSE(bar.getLeftButton()->isEnabled());
    EXPECT_LT(draws(), normal + 2) << "the towers panel is not drawn";
    step(true, kSlot0);
    EXPECT_FALSE(bar.isPressTracked()) << "tower slots are ignored";
    step(false);
    // Clearing this first means the true read after Done can only have been set by Done.
    m_state->m_restoring = false;
    // This point is inside the done button, which the layout places at 300,100 with a size of 64 x
    // 32.
    step(true, cVector2(320, 110));
    step(false);
    EXPECT_FALSE(bar.isHeroMode());
    EXPECT_FALSE(m_state->m_hudBlocked);
    EXPECT_TRUE(m_state->m_restoring);
    EXPECT_FALSE(world->files.isIndexed(save)) << "the save is gone";
    EXPECT_TRUE(bar.getLeftButton()->isEnabled());
}

TEST_F(Bar, AResizeLaysThePanelsOutAgainAndClosesThem)
{
    // makeBar replaces m_bar on each pass, so each mode starts from a new bar.
    for (const bool heroMode : {false, true}) {
        cTowersBarV1& bar = makeBar(2);
        bar.setHeroMode(heroMode);
        g_screenWidth = 1000;
        g_screenHeight = 700;
        g_screenSizeChanged = 1;
        bar.draw();
        g_screenSizeChanged = 0;
        EXPECT_EQ(bar.getRightPanel().getState(), cSlidingPanel::kClosed) << heroMode;
        // The closed right panel keeps its place relative to the edges: 50 in from the right and
        // 100 up from the bottom, so (750, 500) at 800 x 600 becomes (950, 600) at 1000 x 700.
        EXPECT_EQ(bar.getRightPanel().getPosition(), cVector2(950, 600)) << heroMode;
        EXPECT_EQ(bar.getLeftPanel().getState(), heroMode ? cSlidingPanel::kOpen : cSlidingPanel::kClosed) << heroMode;
        EXPECT_FLOAT_EQ(bar.getLeftPanel().getPosition().y, 600.0f) << heroMode;
        // Hero mode and the screen size are put back so the next pass starts the same way SetUp
        // does.
        bar.setHeroMode(false);
        g_screenWidth = 800;
        g_screenHeight = 600;
    }
}

// The lesson's step is the third slot's (id 3, index 2).
TEST_F(Bar, TheThirdSlotGlowsWhileTheAntitankLessonIsAtProgressTwo)
{
    cTowersBarV1& bar = makeBar();
    cTutorial* lesson = m_state->getTutorialManager()->start(1);
    ASSERT_NE(lesson, nullptr);
    for (const int progress : {1, 2, 3}) {
        lesson->setProgress(progress);
        step(false);
        EXPECT_EQ(slot(bar, 3).getPriceGlow().isActive(), progress == 2) << progress;
        EXPECT_FALSE(slot(bar, 2).getPriceGlow().isActive());
    }
    cVector2 top;
    bar.getSlotControl(2, top);
    // The panel at 500 plus the third slot's 110 plus half its width of 40 gives 630. The top is
    // 500 + 55.
    EXPECT_EQ(top, cVector2(630, 555)) << "the third slot's top centre";
}

TEST_F(Bar, ASlotPricedFiftyTakesAPressFromFiftyOnly)
{
    cTowersBarV1& bar = makeBar();
    for (const int money : {49, 50}) {
        // The first slot's price is 50, the first element of the table's "50,1,1". Money of 49
        // cannot start a press on it.
        m_state->setMoney(money);
        step(true, kSlot0);
        EXPECT_EQ(bar.isPressTracked(), money == 50) << money;
        step(false);
    }
}

// The form from a parent's child reads the slot's plates only when the child is there.
TEST_F(Bar, ATowerSlotFromAChildHasItsPlatesOnlyWhenTheChildExists)
{
    // The child has a price_sprite and a price_disabled entry, but no price_sprite_disabled.
    const std::string xml = "<b><s><button><out texture=\"ui.raw\" rect=\"0,0,40,40\"/></button>"
                            "<price_sprite texture=\"ui.raw\" rect=\"64,0,30,10\"/><price_disabled/></s></b>";
    const Engine::cXML node(xml.c_str(), xml.size());
    const cTowerSlot present(1, &node, "s");
    EXPECT_NE(present.getPriceSprite(), nullptr);
    EXPECT_NE(present.getPriceDisabledFont(), nullptr);
    EXPECT_EQ(present.getPriceSpriteDisabled(), nullptr);
    const cTowerSlot absent(2, &node, "missing");
    EXPECT_EQ(absent.getPriceSprite(), nullptr);
    EXPECT_EQ(absent.getPriceDisabledFont(), nullptr);
    // When the child is missing, the plates stay null and the price is still shown.
    EXPECT_TRUE(absent.m_showPrice);
}

} // namespace
