/*
 * Drives the input service through the fixture's fake platform feed. Each test registers handlers
 * that append to a shared log, feeds key, button, pointer, wheel and joystick events, then calls
 * poll, which returns what the handlers logged, in order. State queries such as isKeyDown,
 * isLeftButtonDown and getTouchPosition are checked between polls, and each is read once per
 * frame. The tests pin down frame timing: a press and release that land between two frames are
 * spread over two polls, so a reader that looks once a frame still sees both.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/graphics_fakes.h"
#include "graphics/cgraphics.h"
#include "input_fixture.h"
#include "vector2.h"

namespace {

using Engine::kInputAnyEvent;
using Engine::kInputKeyPressed;
using Engine::kInputMousePressed;
using Engine::kInputMouseReleased;

constexpr uint32_t kKeyA = 0x1E;
constexpr uint32_t kKeyB = 0x30;
constexpr uint32_t kKeyEsc = 0x01;

// A tap shorter than a frame is a press in one frame and a release in the
// next, so what reads the state once a frame sees it too.
TEST_F(InputTest, KeyPressedAndReleasedInOneFrameSpansTwoFrames)
{
    onKey(kInputKeyPressed + kKeyA, "A down");
    onKey(kKeyA, "A up");
    onKey(kInputAnyEvent, "any");
    Platform::feedKey(kKeyA, true);
    Platform::feedKey(kKeyA, false);
    EXPECT_EQ(poll(), (Strings{"A down", "any"}));
    EXPECT_TRUE(input->isKeyDown(kKeyA));
    EXPECT_EQ(poll(), (Strings{"A up", "any"}));
    EXPECT_FALSE(input->isKeyDown(kKeyA));
    // A third poll finds nothing left, so the held-back release is delivered only once.
    EXPECT_EQ(poll(), Strings{});
}

TEST_F(InputTest, ClickWithinOneFrameHoldsTheButtonForOneFrame)
{
    onKey(kInputMousePressed, "left down");
    onKey(kInputMouseReleased, "left up");
    Platform::feedMouseButton(0, true);
    Platform::feedMouseButton(0, false);
    // Only the press fires in this poll, and getTouchPosition answers true even with a null
    // output, since the button counts as held for this frame.
    EXPECT_EQ(poll(), Strings{"left down"});
    EXPECT_TRUE(input->isLeftButtonDown());
    EXPECT_TRUE(input->getTouchPosition(0, nullptr));
    EXPECT_EQ(poll(), Strings{"left up"});
    EXPECT_FALSE(input->isLeftButtonDown());
}

// A drag quicker than the frames: its press and release come between two
// frames, each after the pointer moved on. The frame with the press reads
// the button held where it went down; the release waits one frame, in which
// the button reads held where it went up. So what reads the pointer once a
// frame sees the drag start and end where they did. Without a move, and for
// a click within one frame, the release is not held back.
TEST_F(InputTest, AQuickDragReadsHeldWhereItStartedAndWhereItEnded)
{
    onKey(kInputMousePressed, "left down");
    onKey(kInputMouseReleased, "left up");
    onKey(kInputMouseReleased + 1, "right up");
    Platform::attachTestPointer(true);
    Platform::feedPointerPosition(100, 200);
    Platform::feedMouseButton(0, true);
    Platform::feedPointerPosition(300, 400);
    Platform::feedMouseButton(0, false);
    Platform::feedPointerPosition(500, 550);
    Platform::feedMouseButton(1, true);
    Platform::feedMouseButton(1, false);
    // Only the left press comes out of the first poll, though both buttons were pressed and
    // released before it.
    EXPECT_EQ(poll(), Strings{"left down"});
    Engine::cVector2 at;
    ASSERT_TRUE(input->getTouchPosition(0, &at));
    EXPECT_EQ(at, Engine::cVector2(100.0f, 200.0f)) << "held where it went down";
    EXPECT_EQ(poll(), Strings{}) << "the release waits";
    ASSERT_TRUE(input->getTouchPosition(0, &at));
    EXPECT_EQ(at, Engine::cVector2(300.0f, 400.0f)) << "held where it went up";
    EXPECT_EQ(poll(), (Strings{"left up"})) << "then the release, alone in its frame";
    EXPECT_FALSE(input->isLeftButtonDown());
    // The right button's press and release were fed after the held left release, and its release
    // arrives a poll later still, as a click within one frame does.
    EXPECT_EQ(poll(), (Strings{"right up"})) << "the buttons that came after it keep their order";

    // Released where the button was last read: no wait.
    Platform::feedMouseButton(0, true);
    // The pointer last stood at 500, 550, so this press reads there, and its release in the next
    // poll needs no held frame.
    EXPECT_EQ(poll(), Strings{"left down"});
    ASSERT_TRUE(input->getTouchPosition(0, &at));
    EXPECT_EQ(at, Engine::cVector2(500.0f, 550.0f));
    Platform::feedMouseButton(0, false);
    EXPECT_EQ(poll(), Strings{"left up"});
    // A click within one frame, without a move.
    Platform::feedMouseButton(0, true);
    Platform::feedMouseButton(0, false);
    EXPECT_EQ(poll(), Strings{"left down"});
    EXPECT_EQ(poll(), Strings{"left up"});
}

TEST_F(InputTest, HandlerSetsKeepOneEntryPerFunctionAndInstance)
{
    // The same function with the same instance is kept once, a second instance is a separate
    // entry, and the entry with a null function logs nothing; otherwise record would show more
    // than two calls.
    Tag* first = tag("first");
    input->addKeyHandler(kInputKeyPressed + kKeyA, &record, first);
    input->addKeyHandler(kInputKeyPressed + kKeyA, &record, first);
    input->addKeyHandler(kInputKeyPressed + kKeyA, &record, tag("second"));
    input->addKeyHandler(kInputKeyPressed + kKeyA, nullptr, first);
    Platform::feedKey(kKeyA, true);
    Strings calls = poll();
    // Sorted because the test does not rely on the order in which the entries of one code are
    // called.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Strings{"first", "second"}));

    // Removal matches both function and instance, so the entry for second stays; the release is
    // polled away before the next press.
    input->removeKeyHandler(kInputKeyPressed + kKeyA, &record, first);
    Platform::feedKey(kKeyA, false);
    poll();
    Platform::feedKey(kKeyA, true);
    EXPECT_EQ(poll(), Strings{"second"});

    // Codes beyond the table are ignored.
    input->addKeyHandler(Engine::kInputCodeCount, &record, first);
    input->removeKeyHandler(Engine::kInputCodeCount + 5, &record, first);
    input->clearKeyHandlers(0xFFFFFFFFu);
    EXPECT_FALSE(input->isKeyDown(256));

    // With every set emptied, neither a release nor a press logs anything.
    input->clearAllKeyHandlers();
    Platform::feedKey(kKeyA, false);
    EXPECT_EQ(poll(), Strings{});
    Platform::feedKey(kKeyA, true);
    EXPECT_EQ(poll(), Strings{});
}

// Removes itself and registers a handler for the same code: neither change
// may show before the next poll.
Engine::cInput* g_changing = nullptr;
// Added by changingHandler during a poll, so it can only be called from the following poll on.
bool lateHandler(void*)
{
    inputLog().push_back("late");
    return true;
}
// Removes its own entry for A's press and adds lateHandler there while the service is still
// calling the handlers of that poll.
bool changingHandler(void*)
{
    inputLog().push_back("changing");
    g_changing->removeKeyHandler(kInputKeyPressed + kKeyA, &changingHandler, nullptr);
    g_changing->addKeyHandler(kInputKeyPressed + kKeyA, &lateHandler, nullptr);
    return true;
}

TEST_F(InputTest, HandlerChangesTakeEffectNextPoll)
{
    g_changing = input.get();
    input->addKeyHandler(kInputKeyPressed + kKeyA, &changingHandler, nullptr);
    input->addKeyHandler(kInputKeyPressed + kKeyB, &changingHandler, nullptr);
    Platform::feedKey(kKeyA, true);
    Platform::feedKey(kKeyB, true);
    // B's entry still calls changingHandler in the same poll after A's entry has removed it from
    // A, and lateHandler is not called yet. The second call adds lateHandler again, which stays
    // one entry.
    EXPECT_EQ(poll(), (Strings{"changing", "changing"}));
    Platform::feedKey(kKeyA, false);
    Platform::feedKey(kKeyB, false);
    EXPECT_EQ(poll(), Strings{});
    Platform::feedKey(kKeyA, true);
    // Only lateHandler answers A now, and only once, because both additions share the same
    // function and instance.
    EXPECT_EQ(poll(), Strings{"late"});
}

TEST_F(InputTest, ClickRequestRunsAfterTheDeviceEvents)
{
    onKey(kInputKeyPressed + kKeyEsc, "Esc down");
    onKey(kInputMousePressed + 1, "right down");
    onKey(kInputMousePressed, "left down");
    onKey(kInputMouseReleased, "left up");
    Platform::feedKey(kKeyEsc, true);
    Platform::feedMouseButton(1, true);
    input->requestClick();
    // Device events come first, in the order they were fed; the requested click is appended as a
    // left press and release in the same poll.
    EXPECT_EQ(poll(), (Strings{"Esc down", "right down", "left down", "left up"}));
    // The requested click leaves no button held after the poll, and nothing is left over for the
    // next one.
    EXPECT_FALSE(input->isLeftButtonDown());
    EXPECT_EQ(poll(), Strings{});
}

TEST_F(InputTest, LeftAndRightPressedTogether)
{
    onKey(kInputMousePressed, "left down");
    onKey(kInputMousePressed + 1, "right down");
    Platform::feedMouseButton(0, true);
    EXPECT_EQ(poll(), Strings{"left down"});
    EXPECT_TRUE(input->isLeftButtonDown());

    // Any button event but a left press clears the flag, though the left button is still held.
    Platform::feedMouseButton(1, true);
    EXPECT_EQ(poll(), Strings{"right down"});
    EXPECT_FALSE(input->isLeftButtonDown());

    Platform::feedMouseButton(0, false);
    Platform::feedMouseButton(1, false);
    poll();
    Platform::feedMouseButton(0, true);
    Platform::feedMouseButton(1, true);
    // Both presses land in one frame: the left press sets the flag and the right press after it
    // clears it again, so the flag reads false.
    EXPECT_EQ(poll(), (Strings{"left down", "right down"}));
    EXPECT_FALSE(input->isLeftButtonDown());
}

TEST_F(InputTest, SwappedButtonsTradeCodes)
{
    Platform::feedMouseButtonsSwapped(true);
    for (uint32_t code : {512u, 513u, 520u, 521u, 522u})
        onKey(code, std::to_string(code));
    Platform::feedMouseButton(0, true);
    // With swapped buttons, button 0 fires code 521 and leaves the left-button flag clear, while
    // button 1 fires 520 and sets it. The flag follows the code delivered, not the physical
    // button.
    EXPECT_EQ(poll(), Strings{"521"});
    EXPECT_FALSE(input->isLeftButtonDown());
    Platform::feedMouseButton(1, true);
    EXPECT_EQ(poll(), Strings{"520"});
    EXPECT_TRUE(input->isLeftButtonDown());
    Platform::feedMouseButton(0, false);
    Platform::feedMouseButton(1, false);
    Platform::feedMouseButton(2, true);
    // The releases and the third button arrive in fed order: button 0's release under 513, button
    // 1's under 512, then button 2's press under 522.
    EXPECT_EQ(poll(), (Strings{"513", "512", "522"}));
}

TEST_F(InputTest, MouseAxesCarryMovementAndWheelOnlyWhenNotZero)
{
    input->addMouseAxisHandler(&recordAxis, nullptr);
    // With no movement, no axis handler call is made.
    EXPECT_EQ(poll(), Strings{});

    Platform::feedMouseWheel(1);
    // One wheel notch reads 120 on axis 530.
    EXPECT_EQ(poll(), Strings{"530=120"});
    Platform::feedMouseWheel(-1);
    Platform::feedMouseWheel(-2);
    // Notches within one frame add up: (-1 + -2) x 120 = -360, logged once.
    EXPECT_EQ(poll(), Strings{"530=-360"});

    Platform::feedMouseMotion(3, 0);
    Platform::feedMouseMotion(2, -7);
    // Motion adds up per axis over the frame: x is 3 + 2 = 5, and y is 0 + -7 = -7.
    EXPECT_EQ(poll(), (Strings{"528=5", "529=-7"}));

    input->requestWheelReset();
    // A wheel reset request reports the wheel as 0 once, in the next poll only.
    EXPECT_EQ(poll(), Strings{"530=0"});
    EXPECT_EQ(poll(), Strings{});
}

TEST_F(InputTest, JoystickAxesEveryPollHatsWhenNotCentred)
{
    ASSERT_TRUE(input->hasJoystick());
    input->addJoystickAxisHandler(&recordAxis, nullptr);
    Platform::feedJoystickAxis(0, -32768);
    Platform::feedJoystickAxis(1, 32767);
    Platform::feedJoystickAxis(7, -16384);
    const Strings centred = {"1088=-32768", "1089=32768", "1090=0", "1091=0",
                             "1092=0",      "1093=0",     "1094=0", "1095=-16384"};
    // Every joystick axis is reported on each poll, moved or not: axes 0 to 7 under 1088 to 1095,
    // unfed ones at 0, and a raw 32767 read as 32768.
    EXPECT_EQ(poll(), centred);
    // A second poll with nothing fed repeats the same eight values.
    EXPECT_EQ(poll(), centred);

    struct Case {
        uint32_t directions;
        int32_t angle;
    };
    // Angles are in hundredths of a degree, clockwise from up, in steps of 4500 for each of the
    // eight directions.
    const Case hats[] = {
        {Platform::hatUp, 0},
        {Platform::hatUp | Platform::hatRight, 4500},
        {Platform::hatRight, 9000},
        {Platform::hatDown | Platform::hatRight, 13500},
        {Platform::hatDown, 18000},
        {Platform::hatDown | Platform::hatLeft, 22500},
        {Platform::hatLeft, 27000},
        {Platform::hatUp | Platform::hatLeft, 31500},
    };
    for (const Case& c : hats) {
        Platform::feedJoystickHat(2, c.directions);
        Strings expected = centred;
        // Hat 2 is reported under 1098 after the axes, and only while it is off centre.
        expected.push_back("1098=" + std::to_string(c.angle));
        EXPECT_EQ(poll(), expected) << c.directions;
    }
    Platform::feedJoystickHat(2, Platform::hatCentred);
    // Back at centre, the hat drops out and only the axes remain.
    EXPECT_EQ(poll(), centred);
}

TEST_F(InputTest, JoystickButtonsAreKeyEvents)
{
    onKey(Engine::kInputJoystickPressed + 3, "3 down");
    onKey(Engine::kInputJoystickReleased + 3, "3 up");
    onKey(Engine::kInputJoystickPressed + 31, "31 down");
    onKey(kInputAnyEvent, "any");
    Platform::feedJoystickButton(3, true);
    Platform::feedJoystickButton(31, true);
    Platform::feedJoystickButton(3, false);
    // Each joystick button event is followed by the any-event handler, as a key's would be. Button
    // 3's release waits a poll because its press came in the same frame.
    EXPECT_EQ(poll(), (Strings{"3 down", "any", "31 down", "any"}));
    EXPECT_EQ(poll(), (Strings{"3 up", "any"}));
}

TEST_F(InputTest, NothingArrivesWhileUnfocused)
{
    onKey(kInputAnyEvent, "any");
    input->addMouseAxisHandler(&recordAxis, nullptr);
    Platform::feedKey(kKeyA, true);
    Platform::feedMouseButton(0, true);
    // Losing the focus takes what was buffered too.
    Platform::feedInputFocus(false);
    // Once unacquired, events fed while unfocused are dropped, and acquireDevices fails until the
    // focus returns.
    input->unacquireDevices();
    Platform::feedKey(kKeyEsc, true);
    Platform::feedMouseButton(1, true);
    Platform::feedMouseWheel(1);
    Platform::feedJoystickButton(0, true);
    EXPECT_FALSE(input->acquireDevices());
    // Neither the buffered A press and left press nor anything fed since reaches a handler, and
    // both state queries read released.
    EXPECT_EQ(poll(), Strings{});
    EXPECT_FALSE(input->isKeyDown(kKeyA));
    EXPECT_FALSE(input->isLeftButtonDown());

    // Back in focus, the first poll acquires the devices and delivers nothing.
    Platform::feedInputFocus(true);
    EXPECT_EQ(poll(), Strings{});
    Platform::feedKey(kKeyA, true);
    Platform::feedMouseWheel(1);
    // The key's event reaches the any-event handler before the wheel reaches the axis handler.
    EXPECT_EQ(poll(), (Strings{"any", "530=120"}));
}

TEST_F(InputTest, AcquiringDropsWaitingMouseEventsOnly)
{
    onKey(kInputAnyEvent, "any");
    onKey(kInputKeyPressed + kKeyA, "A down");
    Platform::feedKey(kKeyA, true);
    Platform::feedMouseButton(0, true);
    // Acquiring while focused succeeds and empties only the mouse queue, so the left press never
    // arrives while the A press does.
    EXPECT_TRUE(input->acquireDevices());
    EXPECT_EQ(poll(), (Strings{"A down", "any"}));
    EXPECT_FALSE(input->isLeftButtonDown());
}

TEST_F(InputTest, KeyStateIsReadOncePerFrame)
{
    Platform::feedKey(kKeyA, true);
    // Before any poll, the first query takes the key state and holds it, so the later release
    // still reads as held.
    EXPECT_TRUE(input->isKeyDown(kKeyA));
    EXPECT_FALSE(input->isKeyDown(kKeyEsc));
    Platform::feedKey(kKeyA, false);
    EXPECT_TRUE(input->isKeyDown(kKeyA));
    // The press is read in this poll, the release in the next.
    poll();
    EXPECT_TRUE(input->isKeyDown(kKeyA));
    poll();
    EXPECT_FALSE(input->isKeyDown(kKeyA));

    // A frame that starts with the keyboard away answers false throughout.
    Platform::feedKey(kKeyA, true);
    poll();
    input->unacquireDevices();
    // Unacquired mid-frame, the query reads false, and reacquiring does not change the answer
    // until the next poll reads the devices again.
    EXPECT_FALSE(input->isKeyDown(kKeyA));
    input->acquireDevices();
    EXPECT_FALSE(input->isKeyDown(kKeyA));
    poll();
    EXPECT_TRUE(input->isKeyDown(kKeyA));
}

// Char handler that logs each delivered unit in decimal, so 'a' appears as "c97".
bool recordChar(uint16_t unit, void*)
{
    inputLog().push_back("c" + std::to_string(unit));
    return true;
}
// Raw-key handler that logs the key value in decimal, so 0x1B appears as "k27".
bool recordRawKey(uint32_t vk, void*)
{
    inputLog().push_back("k" + std::to_string(vk));
    return true;
}

TEST_F(InputTest, QueuedCharactersAndRawKeys)
{
    // Without handlers the queues are emptied all the same.
    input->queueChar('x');
    input->queueRawKey(0x41);
    EXPECT_EQ(poll(), Strings{});
    // isActive reads true after a poll that found queued input, even when no handler took it.
    EXPECT_TRUE(input->isActive());

    input->addCharHandler(&recordChar, nullptr);
    input->addRawKeyHandler(&recordRawKey, nullptr);
    EXPECT_EQ(poll(), Strings{});
    // A poll that finds both queues empty leaves isActive false.
    EXPECT_FALSE(input->isActive());

    input->queueChar('a');
    input->queueRawKey(0x1B);
    input->queueChar(27);
    // Characters come before raw keys within a poll, whatever order they were queued in.
    EXPECT_EQ(poll(), (Strings{"c97", "c27", "k27"}));
    EXPECT_TRUE(input->isActive());

    for (uint32_t i = 0; i < 1025; ++i)
        input->queueChar(static_cast<uint16_t>(i));
    const Strings delivered = poll();
    // The character queue holds 1024 units: of 1025 queued, the oldest 1024 are delivered and the
    // last one is lost.
    ASSERT_EQ(delivered.size(), 1024u);
    EXPECT_EQ(delivered.front(), "c0");
    EXPECT_EQ(delivered.back(), "c1023");

    input->removeCharHandler(&recordChar, nullptr);
    input->queueChar('a');
    // Once removed, the char handler gets nothing, even though a character was queued.
    EXPECT_EQ(poll(), Strings{});
}

TEST_F(InputTest, TouchPositionOnlyForTheFirstPointerWhileTheLeftButtonIsDown)
{
    Engine::cVector2 out(-1.0f, -1.0f);
    // Before any press there is no touch, and the output is left untouched.
    EXPECT_FALSE(input->getTouchPosition(0, &out));
    Platform::feedMouseButton(0, true);
    poll();
    // Only pointer 0 is served: asking for pointer 1 answers false and leaves out.x at -1.
    EXPECT_FALSE(input->getTouchPosition(1, &out));
    EXPECT_EQ(out.x, -1.0f);
    EXPECT_TRUE(input->getTouchPosition(0, nullptr));
    EXPECT_TRUE(input->getTouchPosition(0, &out));
    input->clearLeftButtonDown();
    // clearLeftButtonDown ends the touch at once, without waiting for a poll.
    EXPECT_FALSE(input->getTouchPosition(0, nullptr));
}

// In full screen the virtual screen keeps the configured height and takes the
// display's aspect: client pixels divided by the scale, not the 4:3 fit.
TEST_F(InputTest, TouchPositionInFullScreenIsClientPixelsOverTheScale)
{
    graphicstest::cHostState host;
    graphicstest::cFakeSettings settings;
    settings.values["graphics/fullscreen"] = "1";
    Engine::cGraphics graphics(std::make_unique<graphicstest::cFakeHost>(host));
    // The fake host yields a scale of 1.8 and a width of 1066 in full screen.
    ASSERT_FLOAT_EQ(graphics.getScale(), 1.8f);
    ASSERT_EQ(graphics.getWidth(), 1066);

    Platform::attachTestPointer(true);
    Platform::feedMouseButton(0, true);
    // The press's own frame reads where it went down; the next ones follow the pointer.
    poll();
    poll();
    const struct {
        int32_t x, y;
        float vx, vy;
    } cases[] = {{240, 0, 133, 0}, {1919, 1079, 1066, 599}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        Platform::feedPointerPosition(c.x, c.y);
        Engine::cVector2 out;
        ASSERT_TRUE(input->getTouchPosition(0, &out));
        EXPECT_EQ(out.x, c.vx) << c.x;
        EXPECT_EQ(out.y, c.vy) << c.y;
    }
}

TEST_F(InputTest, SecondServiceIsRefused)
{
    // The constructor throws a C string when an instance already exists, and the first instance
    // stays registered.
    EXPECT_THROW(Engine::cInput second(params), const char*);
    EXPECT_EQ(Engine::iInput::s_instance, input.get());
}

} // namespace
