/*
 * Feeds SDL events into the platform input layer and reads them back from its keyboard, mouse and
 * joystick devices, both as buffered events through readInputEvents and as snapshots through the
 * read*State calls. The fixture opens the three devices in enum order, so a kind cast to an index
 * picks its own handle. It grants the window focus first, because acquiring fails without it. Each
 * read empties what its device had buffered, except that a release whose press has not yet been
 * read waits for the following read.
 */
#include <SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/inputfeed.h"
#include "systemfeed.h"

namespace {

using Platform::InputDeviceKind;

class SystemFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::attachTestJoystick(true);
        focus(true);
        for (auto kind : {InputDeviceKind::keyboard, InputDeviceKind::mouse, InputDeviceKind::joystick}) {
            devices.push_back(Platform::openInputDevice(kind, nullptr));
            ASSERT_TRUE(Platform::acquireInputDevice(devices.back()));
        }
    }
    void TearDown() override
    {
        for (auto* d : devices)
            Platform::closeInputDevice(d);
        Platform::attachTestJoystick(false);
        // TearDown ends unfocused, so each SetUp starts by granting the focus again.
        focus(false);
    }

    static void focus(bool focused)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Platform::feedSystemEvent(e);
    }

    std::vector<Platform::InputEvent> take(InputDeviceKind kind)
    {
        // Reads at most 16 events: count goes in as the room available and comes back as the
        // number written, and the vector is cut to that size.
        std::vector<Platform::InputEvent> events(16);
        uint32_t count = 16;
        Platform::readInputEvents(devices[static_cast<size_t>(kind)], events.data(), count);
        events.resize(count);
        return events;
    }

    std::vector<Platform::InputDeviceHandle> devices;
};

// Feeds one key event; repeat marks an auto-repeated key down.
void key(SDL_Scancode scancode, bool down, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    Platform::feedSystemEvent(e);
}

TEST_F(SystemFeedTest, KeysArriveAsKeyCodesWithoutAutoRepeat)
{
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, true, true);
    key(SDL_SCANCODE_RCTRL, true);
    key(SDL_SCANCODE_ESCAPE, false);
    auto events = take(InputDeviceKind::keyboard);
    // The auto-repeated Esc down is dropped, and Esc's release waits because its press had not yet
    // been read.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].offset, 0x01u);
    EXPECT_EQ(events[0].data, Platform::kInputPressed);
    EXPECT_EQ(events[1].offset, 0x9Du);
    EXPECT_LT(events[0].sequence, events[1].sequence);
    events = take(InputDeviceKind::keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].offset, 0x01u);
    EXPECT_EQ(events[0].data, 0u);

    uint8_t keys[256];
    ASSERT_EQ(Platform::readKeyboardState(devices[0], keys), Platform::InputResult::ok);
    // The snapshot follows the events read so far: Right Ctrl is still held, and Esc reads
    // released once its release has been read.
    EXPECT_EQ(keys[0x9D], Platform::kInputPressed);
    EXPECT_EQ(keys[0x01], 0);
}

TEST_F(SystemFeedTest, MouseButtonsAndWheelNotches)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    Platform::feedSystemEvent(e);
    e.button.button = SDL_BUTTON_X2;
    Platform::feedSystemEvent(e);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Platform::feedSystemEvent(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Platform::feedSystemEvent(wheel);

    const auto events = take(InputDeviceKind::mouse);
    ASSERT_EQ(events.size(), 4u);
    // Button offsets count from kMouseOffsetButtons: the right button is +1 and X2 is +4.
    EXPECT_EQ(events[0].offset, Platform::kMouseOffsetButtons + 1);
    EXPECT_EQ(events[1].offset, Platform::kMouseOffsetButtons + 4);
    EXPECT_EQ(events[2].offset, Platform::kMouseOffsetWheel);
    // Wheel data is 120 per notch: y = 2 gives 240, and a flipped y = 1 gives -120.
    EXPECT_EQ(static_cast<int32_t>(events[2].data), 240);
    EXPECT_EQ(static_cast<int32_t>(events[3].data), -120);

    Platform::MouseState state;
    ASSERT_EQ(Platform::readMouseState(devices[1], state), Platform::InputResult::ok);
    // The state's wheel is the sum over the read: 240 - 120 = 120.
    EXPECT_EQ(state.wheel, 120);
    EXPECT_EQ(state.buttons[1], Platform::kInputPressed);
}

// Feeds one press or release of the SDL button numbered which.
void button(uint8_t which, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    Platform::feedSystemEvent(e);
}

// A touchpad tap or a key tap is over before the frame reads the devices:
// the press comes out of one read and the release out of the next, and the
// state reads held in between.
TEST_F(SystemFeedTest, APressAndReleaseBetweenTwoReadsComeOutOfTwoReads)
{
    key(SDL_SCANCODE_SPACE, true);
    key(SDL_SCANCODE_SPACE, false);
    button(SDL_BUTTON_LEFT, true);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 3;
    Platform::feedSystemEvent(motion);
    button(SDL_BUTTON_LEFT, false);

    uint8_t keys[256];
    Platform::MouseState mouse;
    const uint32_t space = 0x39;
    // The left button sits at button offset 0.
    const uint32_t left = Platform::kMouseOffsetButtons;
    auto events = take(InputDeviceKind::keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].offset, space);
    EXPECT_EQ(events[0].data, Platform::kInputPressed);
    ASSERT_EQ(Platform::readKeyboardState(devices[0], keys), Platform::InputResult::ok);
    EXPECT_EQ(keys[space], Platform::kInputPressed);
    events = take(InputDeviceKind::mouse);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].offset, left);
    EXPECT_EQ(events[0].data, Platform::kInputPressed);
    // The motion, fed between the left press and release, comes out with the press, while the left
    // release waits.
    EXPECT_EQ(events[1].offset, Platform::kMouseOffsetX);
    ASSERT_EQ(Platform::readMouseState(devices[1], mouse), Platform::InputResult::ok);
    EXPECT_EQ(mouse.buttons[0], Platform::kInputPressed);
    // The snapshot's x is the relative motion fed, 3.
    EXPECT_EQ(mouse.x, 3);

    events = take(InputDeviceKind::keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, 0u);
    ASSERT_EQ(Platform::readKeyboardState(devices[0], keys), Platform::InputResult::ok);
    // The second read gives the held releases, and the snapshots now read released.
    EXPECT_EQ(keys[space], 0);
    events = take(InputDeviceKind::mouse);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].offset, left);
    EXPECT_EQ(events[0].data, 0u);
    ASSERT_EQ(Platform::readMouseState(devices[1], mouse), Platform::InputResult::ok);
    EXPECT_EQ(mouse.buttons[0], 0);

    // Nothing is left for a third read.
    EXPECT_TRUE(take(InputDeviceKind::keyboard).empty());
    EXPECT_TRUE(take(InputDeviceKind::mouse).empty());
}

TEST_F(SystemFeedTest, JoystickAxesStretchToTheRangeAndHatsBecomeAngles)
{
    // With the range set to -32768..32768, the raw extremes stretch to it: 32767 reads 32768 and
    // -32768 stays as it is.
    Platform::setJoystickRange(devices[2], -32768, 32768);
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = 1;
    e.jaxis.value = 32767;
    Platform::feedSystemEvent(e);
    e.jaxis.axis = 2;
    e.jaxis.value = -32768;
    Platform::feedSystemEvent(e);
    SDL_Event hat{};
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.hat = 3;
    hat.jhat.value = SDL_HAT_LEFTDOWN;
    Platform::feedSystemEvent(hat);

    Platform::JoystickState state;
    ASSERT_EQ(Platform::readJoystickState(devices[2], state), Platform::InputResult::ok);
    // Axis 0 got no event and reads 0, the middle of the range.
    EXPECT_EQ(state.axes[0], 0);
    EXPECT_EQ(state.axes[1], 32768);
    EXPECT_EQ(state.axes[2], -32768);
    // SDL's left-down hat reads 22500 in hundredths of a degree, and hat 0, never moved, reads
    // kHatCentred.
    EXPECT_EQ(state.hats[3], 22500u);
    EXPECT_EQ(state.hats[0], Platform::kHatCentred);
}

TEST_F(SystemFeedTest, LosingTheFocusTakesTheDevicesAway)
{
    key(SDL_SCANCODE_A, true);
    focus(false);
    uint32_t count = 16;
    Platform::InputEvent events[16];
    // The first read after the focus is lost reports inputLost and later reads report notAcquired;
    // reacquiring fails until the focus returns.
    EXPECT_EQ(Platform::readInputEvents(devices[0], events, count), Platform::InputResult::inputLost);
    EXPECT_EQ(Platform::readInputEvents(devices[0], events, count), Platform::InputResult::notAcquired);
    EXPECT_FALSE(Platform::acquireInputDevice(devices[0]));
    focus(true);
    EXPECT_TRUE(Platform::acquireInputDevice(devices[0]));
    count = 16;
    EXPECT_EQ(Platform::readInputEvents(devices[0], events, count), Platform::InputResult::ok);
    // The A press buffered before the loss is gone after reacquiring.
    EXPECT_EQ(count, 0u);
}

TEST_F(SystemFeedTest, AFullBufferReportsOverflowAndKeepsTheOldest)
{
    Platform::setInputBufferSize(devices[0], 2);
    key(SDL_SCANCODE_A, true);
    key(SDL_SCANCODE_A, false);
    key(SDL_SCANCODE_B, true);
    Platform::InputEvent events[4];
    uint32_t count = 4;
    // With room for two, A's press and release are kept and B's press is dropped. The read returns
    // only the press, because the release of a key pressed since the last read waits.
    EXPECT_EQ(Platform::readInputEvents(devices[0], events, count), Platform::InputResult::bufferOverflow);
    ASSERT_EQ(count, 1u);
    count = 4;
    EXPECT_EQ(Platform::readInputEvents(devices[0], events, count), Platform::InputResult::ok);
    ASSERT_EQ(count, 1u);
    // The held release comes out of the second read with ok.
    EXPECT_EQ(events[0].offset, 0x1Eu);
    EXPECT_EQ(events[0].data, 0u);
    count = 4;
    EXPECT_EQ(Platform::readInputEvents(devices[0], events, count), Platform::InputResult::ok);
    // B's press was never buffered, so nothing remains.
    EXPECT_EQ(count, 0u);
}

} // namespace
