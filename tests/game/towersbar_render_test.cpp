// Real pixels of the towers bar of the game's own data, on its own at
// 800 x 600: its four priced plates, the one the money does not cover greyed,
// and the whole bar lowered while a tower is pulled out of it.
#include <memory>

#include "gui/pointer.h"
#include "common/fake_input.h"
#include "game/dataframe_fixture.h"
#include "game/towersbar.h"
#include "gui/manager.h"
#include "ui/towerslot.h"

using namespace dataframe;
using Engine::cVector2;

namespace {

class TowersBarFrame : public DataFrame {
protected:
    void SetUp() override
    {
        DataFrame::SetUp();
        g_screenWidth = static_cast<std::int32_t>(kW);
        g_screenHeight = static_cast<std::int32_t>(kH);
        Engine::iInput::s_instance = &input;
        state->setMoney(100);
        bar = std::make_unique<cTowersBarV1>();
        settle();
    }
    void TearDown() override
    {
        bar.reset();
        Engine::iInput::s_instance = nullptr;
        DataFrame::TearDown();
    }
    /** One play step with the pointer down at the point, or released. */
    std::int32_t step(bool down, cVector2 point = cVector2())
    {
        input.down = down;
        if (down)
            input.position = point;
        updatePointerSnapshot();
        return bar->update(0.05f, nullptr);
    }
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            step(false);
    }
    cTowerSlot* slot(int index) const { return dynamic_cast<cTowerSlot*>(bar->getRightManager().getObject(index + 1)); }
    /** The top-left corner of a slot's 72 x 72 plate. */
    cVector2 corner(int index) const
    {
        cVector2 top;
        bar->getSlotControl(index, top);
        return top - cVector2(36.0f, 0.0f);
    }
    Frame drawBar() { return drawInFrame([&] { bar->draw(); }, 0xFF3C7828u); }
    /** The mean colour spread (max - min channel) of a slot's plate. */
    static double spread(const Frame& frame, cVector2 corner)
    {
        double sum = 0;
        for (int y = 4; y < 56; ++y)
            for (int x = 4; x < 68; ++x) {
                const Rgb c = at(frame, static_cast<int>(corner.x) + x, static_cast<int>(corner.y) + y);
                sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            }
        return sum / (52.0 * 64.0);
    }

    cFakeInput input;
    std::unique_ptr<cTowersBarV1> bar;
};

TEST_F(TowersBarFrame, PricedPlatesOneGreyedWhileTheMoneyIsShort)
{
    ASSERT_EQ(bar->getBarState(), cTowersBarV1::kShown);
    const int prices[] = {45, 110, 80, 90};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(slot(i), nullptr) << i;
        EXPECT_EQ(slot(i)->getPrice(), prices[i]) << "the world's table prices slot " << i;
        EXPECT_GT(corner(i).y, 440.0f) << "along the bottom";
        EXPECT_LT(corner(i).y + 72.0f, 600.0f);
    }
    const Frame shortOfMoney = drawBar();
    saveShot(shortOfMoney);
    state->setMoney(1000);
    const Frame rich = drawBar();
    for (int i = 0; i < 4; ++i) {
        const cVector2 c = corner(i);
        const int changed = changedIn(shortOfMoney, rich, static_cast<int>(c.x), static_cast<int>(c.y), 72, 96);
        if (i == 1) {
            EXPECT_GT(changed, 1000) << "110 is more than the money: the slot is drawn otherwise";
            EXPECT_LT(spread(shortOfMoney, c), spread(rich, c) * 0.6) << "greyed";
        } else {
            EXPECT_EQ(changed, 0) << "slot " << i << " is affordable either way";
        }
    }

    // The price on its plate: without it the plate's area is drawn otherwise.
    for (int i = 0; i < 4; ++i)
        slot(i)->m_showPrice = false;
    const Frame noPrices = drawBar();
    for (int i = 0; i < 4; ++i) {
        const cVector2 c = corner(i);
        EXPECT_GT(changedIn(rich, noPrices, static_cast<int>(c.x) + 8, static_cast<int>(c.y) + 60, 56, 28), 100) << "price of slot " << i;
    }
}

TEST_F(TowersBarFrame, APulledTowerLowersTheBarByItsHideDelta)
{
    state->setMoney(1000);
    const Frame shown = drawBar();
    const Frame grass = drawInFrame([] {}, 0xFF3C7828u);
    const cVector2 from = corner(0) + cVector2(36.0f, 30.0f);
    step(true, from);
    std::int32_t taken = -1;
    for (int i = 0; i < 4 && taken == -1; ++i)
        taken = step(true, from - cVector2(0.0f, 20.0f * static_cast<float>(i + 1)));
    EXPECT_EQ(taken, 0) << "the first slot's tower";
    // Held, the bar slides down at 300 units a second: part way, every row
    // of it shows that much lower.
    while (bar->getVerticalOffset() < 40.0f)
        step(true, from - cVector2(0.0f, 80.0f));
    const float offset = bar->getVerticalOffset();
    EXPECT_FLOAT_EQ(offset, 45.0f) << "three steps of 0.05 s";
    const int d = static_cast<int>(offset);
    const Frame sliding = drawBar();
    int top = 0;
    while (top < static_cast<int>(kH) && changedIn(shown, grass, 0, top, kW, 1) == 0)
        ++top;
    EXPECT_NEAR(top, 600 - 96, 2) << "the bar's 96 pixels along the bottom";
    for (int y = top; y + d < static_cast<int>(kH); ++y) {
        int moved = 0;
        for (int x = 0; x < static_cast<int>(kW); ++x)
            moved += at(shown, x, y).distanceTo(at(sliding, x, y + d)) <= 12 ? 1 : 0;
        EXPECT_GT(moved, static_cast<int>(kW) - 8) << "row " << y << " shows " << d << " pixels lower";
    }
    EXPECT_EQ(changedIn(sliding, grass, 0, 0, kW, top + d), 0) << "nothing left above it";

    // At "hide_delta" (110) the 96 pixels of the bar are below the screen's edge.
    for (int i = 0; i < 20; ++i)
        step(true, from - cVector2(0.0f, 80.0f));
    ASSERT_FLOAT_EQ(bar->getVerticalOffset(), bar->getHideDelta());
    ASSERT_FLOAT_EQ(bar->getHideDelta(), 110.0f);
    const Frame lowered = drawBar();
    EXPECT_EQ(changedIn(lowered, grass, 0, 0, kW, kH), 0) << "the bar is out of sight";

    step(false);
    for (int i = 0; i < 20; ++i)
        step(false);
    EXPECT_EQ(changedIn(shown, drawBar(), 0, 0, kW, kH), 0) << "back in place after the release";
}

} // namespace
