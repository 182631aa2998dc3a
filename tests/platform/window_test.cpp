/*
 * Tests the window layer on a real SDL window: the message queue and its quit ordering, system
 * events turned into messages, synchronous sending and destruction, the window icon, and finding a
 * running copy by class name and desktop. The fixture creates one window whose handler records
 * every message into g_received before default handling. It drains the queue after creating and
 * after destroying it. Tests that destroy the window themselves set the handle to null so TearDown
 * does not destroy it again.
 */
#include "platform/window.h"

#include <SDL.h>
#include <cstdlib>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/instance.h"

namespace {

using Platform::InstanceCheck;
using Platform::Message;
using Platform::MessageType;

// Global because the handler is a plain function with no context of its own; SetUp clears it
// before each window is made.
std::vector<Message> g_received;

intptr_t recordingProc(Platform::WindowHandle window, const Message& message)
{
    g_received.push_back(message);
    // Forwarding to defWindowProc keeps the default handling in place after each message is
    // recorded.
    return Platform::defWindowProc(window, message);
}

// The process id keeps the name apart from other test processes running at the same time, since
// the name is what a second start looks for.
std::string uniqueClassName() { return "braxwell_platform_test_" + std::to_string(getpid()); }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        Platform::WindowDesc desc;
        desc.title = "test";
        desc.className = uniqueClassName();
        desc.proc = &recordingProc;
        window = Platform::createWindow(desc);
        ASSERT_NE(window, nullptr);
        drain();
    }
    void TearDown() override
    {
        Platform::destroyWindow(window);
        drain();
    }
    // Removes every waiting message without dispatching it, so drained messages never reach
    // recordingProc.
    static void drain()
    {
        Message m;
        while (Platform::peekMessage(m)) {
        }
    }

    Platform::WindowHandle window = nullptr;
};

TEST_F(WindowTest, WaitingMessagesComeBeforeQuitAndReachTheHandler)
{
    Message key;
    key.window = window;
    key.type = MessageType::KeyDown;
    key.param = 42;
    // Quit is posted first yet read last: it comes only after every other waiting message, and
    // carries the 3 given here as its param.
    Platform::postQuit(3);
    Platform::postMessage(key);

    Message m;
    ASSERT_TRUE(Platform::peekMessage(m));
    EXPECT_EQ(m.type, MessageType::KeyDown);
    Platform::dispatchMessage(m);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].param, 42u);

    ASSERT_TRUE(Platform::peekMessage(m));
    EXPECT_EQ(m.type, MessageType::Quit);
    EXPECT_EQ(m.param, 3u);
    Platform::dispatchMessage(m); // quit never reaches a handler
    EXPECT_EQ(g_received.size(), 1u);
    EXPECT_FALSE(Platform::peekMessage(m));
}

TEST_F(WindowTest, SystemEventsArriveAsMessagesForTheWindow)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = 0; // no window id: the main window takes it
    // The event goes into SDL's own queue for peekMessage to read and translate; the loop checks
    // every message because others may come first.
    SDL_PushEvent(&e);
    Message m;
    bool closed = false;
    while (Platform::peekMessage(m))
        closed = closed || (m.type == MessageType::Close && m.window == window);
    EXPECT_TRUE(closed);
}

TEST_F(WindowTest, SendMessageCallsTheHandlerAtOnceAndDestroyIsSent)
{
    Message close;
    close.type = MessageType::Close;
    Platform::sendMessage(window, close);
    ASSERT_EQ(g_received.size(), 1u);
    // close.window was never set: sendMessage fills in the target and calls the handler at once,
    // not through the queue.
    EXPECT_EQ(g_received[0].window, window);

    // Destroying sends Destroy to the handler before returning, which makes the second recorded
    // message.
    Platform::destroyWindow(window);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[1].type, MessageType::Destroy);
    EXPECT_EQ(Platform::sendMessage(window, close), 0); // a destroyed handle is ignored
    EXPECT_EQ(g_received.size(), 2u);
    window = nullptr;
}

// The window keeps the last icon it accepted; a malformed one is refused
// with a reason and leaves the icon as it was.
TEST_F(WindowTest, TheWindowCarriesTheIconItWasGivenAndRefusesMalformedOnes)
{
    Platform::WindowIcon carried;
    EXPECT_FALSE(Platform::getWindowIcon(window, carried)) << "no icon until one is given";

    Platform::WindowIcon icon;
    // Three by two needs exactly six ARGB pixels, one 32-bit value each.
    icon.width = 3;
    icon.height = 2;
    icon.argb = {0xFF102030u, 0x80FFFFFFu, 0x00000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    std::string error;
    ASSERT_TRUE(Platform::setWindowIcon(window, icon, &error)) << error;
    ASSERT_TRUE(Platform::getWindowIcon(window, carried));
    EXPECT_EQ(carried.width, 3);
    EXPECT_EQ(carried.height, 2);
    EXPECT_EQ(carried.argb, icon.argb);

    const auto withSize = [](int width, int height, size_t pixels) {
        Platform::WindowIcon bad;
        bad.width = width;
        bad.height = height;
        bad.argb.assign(pixels, 0xFF445566u);
        return bad;
    };
    // The pixel count must equal width times height: 4 x 4 needs 16, so 15 and 17 fail. -2 x -2
    // with 4 pixels fails even though the product matches, so the sign is checked on its own.
    const struct {
        const char* what;
        Platform::WindowIcon icon;
    } refused[] = {
        {"empty", Platform::WindowIcon{}},
        {"too wide", withSize(Platform::kMaxWindowIconSide + 1, 1, Platform::kMaxWindowIconSide + 1)},
        {"negative", withSize(-2, -2, 4)},
        {"pixels short", withSize(4, 4, 15)},
        {"pixels over", withSize(4, 4, 17)},
    };
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(Platform::setWindowIcon(window, c.icon, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        ASSERT_TRUE(Platform::getWindowIcon(window, carried)) << c.what;
        EXPECT_EQ(carried.argb, icon.argb) << c.what << ": the icon stays";
    }

    // A side of exactly kMaxWindowIconSide is accepted, where one more was refused above.
    icon.width = Platform::kMaxWindowIconSide;
    icon.height = 1;
    icon.argb.assign(Platform::kMaxWindowIconSide, 0xFFABCDEFu);
    EXPECT_TRUE(Platform::setWindowIcon(window, icon)) << "the largest side";
    ASSERT_TRUE(Platform::getWindowIcon(window, carried));
    EXPECT_EQ(carried.width, Platform::kMaxWindowIconSide);

    // After destruction both calls fail for the stale handle, though it held an icon.
    Platform::destroyWindow(window);
    EXPECT_FALSE(Platform::setWindowIcon(window, icon, &error));
    EXPECT_FALSE(Platform::getWindowIcon(window, carried));
    window = nullptr;
}

TEST_F(WindowTest, SecondStartReachesTheRunningWindowOnlyWhileItExists)
{
    EXPECT_EQ(Platform::activateRunningInstance(uniqueClassName()), InstanceCheck::Activated);
    // Only the exact class name is found; another name or an empty one reports NotRunning even
    // while this window exists.
    EXPECT_EQ(Platform::activateRunningInstance(uniqueClassName() + "_other"), InstanceCheck::NotRunning);
    EXPECT_EQ(Platform::activateRunningInstance(""), InstanceCheck::NotRunning);
    drain(); // the running copy takes the request without failing

    // Once the window is gone the name is free again, so the same check reports NotRunning.
    Platform::destroyWindow(window);
    window = nullptr;
    EXPECT_EQ(Platform::activateRunningInstance(uniqueClassName()), InstanceCheck::NotRunning);
}

TEST_F(WindowTest, TheSameClassNameCannotBeTakenTwice)
{
    // A second window of the same name still works, but the first keeps the name.
    Platform::WindowDesc desc;
    desc.className = uniqueClassName();
    // The second window is made while the name is already held; destroying it leaves the first
    // window's hold, so the check still finds a running copy.
    Platform::WindowHandle second = Platform::createWindow(desc);
    ASSERT_NE(second, nullptr);
    Platform::destroyWindow(second);
    EXPECT_EQ(Platform::activateRunningInstance(uniqueClassName()), InstanceCheck::Activated);
}

// A copy on another display runs beside the first: the running copy is
// found only from the same desktop, however its display is spelled.
TEST_F(WindowTest, ARunningCopyIsFoundOnlyFromItsOwnDesktop)
{
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    set("DISPLAY", ":7.0");
    set("WAYLAND_DISPLAY", nullptr);
    // The window is made while DISPLAY is :7.0 and no Wayland display is set, so the cases below
    // look for desktop :7.
    Platform::WindowDesc desc;
    desc.className = uniqueClassName() + "_desktop";
    Platform::WindowHandle seventh = Platform::createWindow(desc);
    ASSERT_NE(seventh, nullptr);

    // Spellings of display 7 with any screen number or the unix: prefix find the window. :70 shows
    // the number is compared whole. Another host or no display does not match, and adding a
    // Wayland display names a different desktop.
    const struct {
        const char* display;
        const char* wayland;
        bool found;
    } cases[] = {
        {":7.0", nullptr, true}, {":7", nullptr, true}, {"unix:7.1", nullptr, true},
        {":8", nullptr, false}, {":70", nullptr, false}, {"otherhost:7", nullptr, false},
        {nullptr, nullptr, false}, {":7", "wayland-0", false},
    };
    for (const auto& c : cases) {
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(Platform::activateRunningInstance(desc.className) == InstanceCheck::Activated, c.found)
            << (c.display != nullptr ? c.display : "(no display)") << " " << (c.wayland != nullptr ? c.wayland : "");
    }
    set("DISPLAY", display ? display->c_str() : nullptr);
    set("WAYLAND_DISPLAY", wayland ? wayland->c_str() : nullptr);
    Platform::destroyWindow(seventh);
}

TEST(Desktop, NamesOneDisplayAlikeHoweverItIsSpelled)
{
    // The screen number after the dot and a unix: prefix are dropped and a host is kept. An empty
    // Wayland name counts as none, and with both displays set the name joins them with a space.
    const struct {
        const char* display;
        const char* wayland;
        const char* name;
    } cases[] = {
        {":0", nullptr, ":0"}, {":0.0", nullptr, ":0"}, {"unix:0.1", nullptr, ":0"}, {":1", "", ":1"},
        {"host.example:2.0", nullptr, "host.example:2"}, {"localhost:10.0", nullptr, "localhost:10"},
        {nullptr, "wayland-0", "wayland-0"}, {":0", "wayland-1", ":0 wayland-1"}, {nullptr, nullptr, ""}, {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::desktopName(c.display, c.wayland), c.name) << (c.display != nullptr ? c.display : "(null)");
}

} // namespace
