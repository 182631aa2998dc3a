/*
 * Tests the pointer snapshot. updatePointerSnapshot starts a new frame, which ends consumption and
 * moves press and release tracking on. consumePointer marks an index for the rest of the frame,
 * and the queries read the button through the fake input. The fixture clears the cache and enables
 * input both before and after each test, so tracked indexes and the enabled flag do not carry
 * over.
 */
#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "common/fake_input.h"

namespace {

class PointerSnapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPointerCache();
        setPointerInputEnabled(true);
        updatePointerSnapshot();
    }
    void TearDown() override
    {
        clearPointerCache();
        setPointerInputEnabled(true);
        updatePointerSnapshot();
    }
    // Sets the fake button, then takes the snapshot that the next queries see.
    void frame(bool down)
    {
        input.down = down;
        updatePointerSnapshot();
    }

    cFakeInput input;
};

TEST_F(PointerSnapshot, HighIndexesShareTheLastConsumedFlag)
{
    // Index 12 sets the flag shared by every index from 9 up, while 8 keeps its own; the next
    // snapshot clears it.
    consumePointer(12);
    EXPECT_TRUE(isPointerConsumed(9));
    EXPECT_TRUE(isPointerConsumed(40));
    EXPECT_FALSE(isPointerConsumed(8));
    updatePointerSnapshot();
    EXPECT_FALSE(isPointerConsumed(9));
}

TEST_F(PointerSnapshot, ConsumedPointerIsDownButNotUnconsumedForTheRestOfTheFrame)
{
    input.down = true;
    input.position = {120, 45};
    Engine::cVector2 pos;
    EXPECT_TRUE(isPointerDownUnconsumed(0, &pos));
    EXPECT_EQ(pos, Engine::cVector2(120, 45));
    consumePointer(0);
    EXPECT_TRUE(isPointerDown(0));
    EXPECT_FALSE(isPointerDownUnconsumed(0));
    updatePointerSnapshot();
    EXPECT_TRUE(isPointerDownUnconsumed(0));
}

TEST_F(PointerSnapshot, PressAndReleaseAreEachReportedInExactlyOneFrame)
{
    input.down = true;
    // The first query starts tracking: false even though the button is down.
    EXPECT_FALSE(isPointerPressedOnce(0));
    // Once tracking has started, only frames where the button changes report true: first the
    // release, then the press.
    frame(true);
    EXPECT_FALSE(isPointerPressedOnce(0));
    frame(false);
    EXPECT_TRUE(isPointerPressedOnce(0)) << "release";
    frame(false);
    EXPECT_FALSE(isPointerPressedOnce(0));
    frame(true);
    EXPECT_TRUE(isPointerPressedOnce(0)) << "press";
    frame(true);
    EXPECT_FALSE(isPointerPressedOnce(0));
}

// isPointerDown starts tracking an index as changed; isPointerPressedOnce as unchanged.
TEST_F(PointerSnapshot, AnIndexFirstAskedThroughIsPointerDownReportsAChange)
{
    input.down = true;
    EXPECT_TRUE(isPointerDown(0));
    EXPECT_TRUE(isPointerPressedOnce(0)) << "entered as changed";
    frame(true);
    EXPECT_FALSE(isPointerPressedOnce(0));

    input.down = false;
    EXPECT_FALSE(isPointerDown(1));
    EXPECT_TRUE(isPointerPressedOnce(1)) << "changed even while up";
    frame(false);
    EXPECT_FALSE(isPointerPressedOnce(1));
}

TEST_F(PointerSnapshot, DisabledInputAnswersFalse)
{
    input.down = true;
    // With input disabled, every query reads false even though the fake button is down.
    setPointerInputEnabled(false);
    EXPECT_FALSE(isPointerDown(0));
    EXPECT_FALSE(isPointerDownUnconsumed(0));
    EXPECT_FALSE(isPointerPressedOnce(0));
    EXPECT_FALSE(getPointerState());
    setPointerInputEnabled(true);
    EXPECT_TRUE(getPointerState());
}

} // namespace
