// Real pixels of the towers bar's hero slots from the game's own data, at
// 800 x 600: a hero with its icon and frame beside one at its root; in
// collection mode the empty slot and the three faces of the extra slots
// (stars, coins, locked); a hero dragged over a slot.
#include <memory>
#include <string>

#include "app/perks.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "common/fake_input.h"
#include "game/dataframe_fixture.h"
#include "game/towers/towerbase.h"
#include "game/towersbar.h"
#include "gui/manager.h"
#include "menus/tutorialmanager.h"
#include "ui/heroslots.h"
#include "ui/towerheroslot.h"

using namespace dataframe;
using Engine::cVector2;

namespace {

class HeroSlotsFrame : public DataFrame {
protected:
    void SetUp() override
    {
        DataFrame::SetUp();
        g_screenWidth = static_cast<std::int32_t>(kW);
        g_screenHeight = static_cast<std::int32_t>(kH);
        Engine::iInput::s_instance = &input;
        g_perks = new cPerks();
        state->setMoney(1000);
        state->getTutorialManager()->setEnabledMask(0);
    }
    void TearDown() override
    {
        bar.reset();
        delete g_perks;
        g_perks = nullptr;
        Engine::iInput::s_instance = nullptr;
        DataFrame::TearDown();
    }
    /** The bar over the deck and the profile's bought extra slots, its panels settled. */
    void makeBar(const std::string& bought, bool collection)
    {
        Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), bought);
        bar = std::make_unique<cTowersBarV1>();
        bar->refreshSlots();
        bar->setHeroMode(collection);
        for (int i = 0; i < 40; ++i) {
            updatePointerSnapshot();
            bar->update(0.05f, nullptr);
        }
    }
    /** The top-left corner of the i-th place of the hero row (from 1). */
    cVector2 place(int i) const
    {
        cVector2 first;
        bar->getHeroSlots().getSlotWidget(1)->getScreenPosition(first);
        return first + bar->getHeroSlots().m_iconsDelta * static_cast<float>(i - 1);
    }
    Rgb pixel(const Frame& frame, int i, int x, int y) const
    {
        const cVector2 p = place(i);
        return at(frame, static_cast<int>(p.x) + x, static_cast<int>(p.y) + y);
    }
    Frame drawBar() { return drawInFrame([&] { bar->draw(); }, 0xFF3C7828u); }

    static bool isGold(const Rgb& c) { return c.r > 180 && c.g > 120 && c.b < 130 && c.r > c.b + 80; }
    static bool isLightGold(const Rgb& c) { return c.r > 230 && c.g > 190 && c.b < 180; }
    static bool isLightGrey(const Rgb& c) { return c.r > 130 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12; }

    cFakeInput input;
    std::unique_ptr<cTowersBarV1> bar;
};

TEST_F(HeroSlotsFrame, AnUpgradedHeroWearsItsIconAndFrameAndTheRowSkipsTheEmptySlot)
{
    cHeroTowerProperties upgraded(0, 0.0f, 1, 0);
    upgraded.m_levels = "0";
    state->replaceHeroTower(1, upgraded);
    state->replaceHeroTower(3, cHeroTowerProperties(1));
    makeBar("", false);
    const Frame frame = drawBar();
    saveShot(frame);
    const cHeroSlots& slots = bar->getHeroSlots();
    ASSERT_NE(slots.getSlotWidget(3), nullptr);
    EXPECT_FALSE(slots.getSlotWidget(2)->isVisible());
    cVector2 third;
    slots.getSlotWidget(3)->getScreenPosition(third);
    EXPECT_EQ(third, place(2)) << "the empty slot leaves no gap";
    EXPECT_GT(place(1).y, 480.0f) << "along the bottom";
    // The frame's light gold band, 2 pixels into it: the frame stands 16 pixels in from the slot's left edge.
    EXPECT_TRUE(isLightGold(pixel(frame, 1, 18, 28))) << "the upgraded hero's frame";
    EXPECT_FALSE(isLightGold(pixel(frame, 2, 18, 28))) << "a hero at its root has no frame";
}

TEST_F(HeroSlotsFrame, CollectionModeShowsTheEmptySlotAndTheExtraSlotsFaces)
{
    state->replaceHeroTower(1, cHeroTowerProperties(0));
    makeBar("", true);
    const Frame none = drawBar();
    saveShot(none);
    ASSERT_EQ(bar->getHeroSlots().getWidgets().getObjects().size(), 7u);
    // The empty slot 2: its faint plus in the middle of a dark tile.
    EXPECT_GT(pixel(none, 2, 36, 36).r, pixel(none, 2, 18, 18).r + 30);
    // Extra slot 0 for stars: a star above the price; slot 1 locked: a padlock.
    EXPECT_TRUE(isGold(pixel(none, 4, 36, 21))) << "the star";
    EXPECT_FALSE(isGold(pixel(none, 4, 36, 31))) << "below the star's lower points";
    EXPECT_TRUE(isLightGrey(pixel(none, 5, 28, 40))) << "the padlock";

    bar.reset();
    makeBar("1 0 0 0 ", true);
    const Frame one = drawBar();
    // Extra slot 1, for stars too, now follows the four slots in use.
    EXPECT_TRUE(isGold(pixel(one, 5, 36, 21))) << "the star";
    EXPECT_TRUE(isLightGrey(pixel(one, 6, 28, 40))) << "slot 2 locked";
}

TEST_F(HeroSlotsFrame, AHeroDraggedOverASlotShowsOnlyItsOwnPlate)
{
    cHeroTowerProperties upgraded(0, 0.0f, 1, 0);
    upgraded.m_levels = "0";
    state->replaceHeroTower(1, upgraded);
    makeBar("", true);
    const Frame before = drawBar();
    cTowerBase dragged(nullptr, 1, nullptr);
    dragged.getHeroProperties() = cHeroTowerProperties(1);
    const cVector2 over = place(1) + cVector2(36.0f, 36.0f);
    ASSERT_TRUE(bar->getHeroSlots().showDragOverSlot(&dragged, over));
    const Frame highlighted = drawBar();
    const cVector2 p = place(1);
    EXPECT_GT(changedIn(before, highlighted, static_cast<int>(p.x), static_cast<int>(p.y), 72, 72), 1000) << "another plate";
    EXPECT_FALSE(isLightGold(pixel(highlighted, 1, 18, 28))) << "neither the hero's icon nor its frame";
    const cVector2 q = place(2);
    EXPECT_EQ(changedIn(before, highlighted, static_cast<int>(q.x), static_cast<int>(q.y), 72, 72), 0) << "the other slots stay";
    bar->getHeroSlots().showDragOverSlot(&dragged, cVector2(400.0f, 100.0f));
    EXPECT_EQ(changedIn(before, drawBar(), 0, 0, kW, kH), 0) << "moved off: as before";
}

} // namespace
