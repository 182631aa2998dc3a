/*
 * Checks how Platform::translateEvent turns single SDL events into platform messages. Keys become
 * key or system-key messages, sometimes followed by a control character. Typed UTF-8 text becomes
 * UTF-16 Char units. Window and quit events become activation, close and system commands, and
 * mouse buttons and the wheel become positioned or scaled messages. Each test builds a zeroed
 * SDL_Event, sets only the fields it needs, and compares what gets appended with the expected
 * list.
 */
#include "events.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vkeys.h"

namespace {

using Platform::Message;
using Platform::MessageType;

// Keeps only the type and param of a message, the two fields most cases compare; repeat, position
// and wheel delta are checked on full messages where a test needs them.
struct Expected {
    MessageType type;
    uint32_t param;
};

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    // Value-initialising zeroes every field the case does not set, so none carries leftover bytes
    // into the translation.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

std::vector<Expected> translate(const SDL_Event& e)
{
    // A fresh vector on each call, so got holds only what this one event produced, in order.
    std::vector<Message> out;
    Platform::translateEvent(e, nullptr, out);
    std::vector<Expected> got;
    for (const Message& m : out)
        got.push_back({m.type, m.param});
    return got;
}

// Needed by EXPECT_EQ on vectors of Expected, which compares them element by element.
bool operator==(const Expected& a, const Expected& b) { return a.type == b.type && a.param == b.param; }

// Lets googletest print a failing case as {type, param}, with the enum shown as its integer.
void PrintTo(const Expected& e, std::ostream* os) { *os << "{" << static_cast<int>(e.type) << ", " << e.param << "}"; }

TEST(EventTranslation, KeysBecomeKeyMessagesAndControlCharacters)
{
    using enum MessageType;
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<Expected> messages;
    };
    // The letter cases show the mapping: q is 16 letters after a, so vkA + 16. With either Ctrl
    // key a letter also yields its alphabet position as a character: a = 1, n = 14, z = 26. Alt
    // held, Alt itself and F10 give system-key messages and no character, while digits count from
    // vk0 or, on the keypad, from vkNumpad0.
    const Case cases[] = {
        {"letter", key(SDL_KEYDOWN, SDLK_q), {{KeyDown, Platform::vkA + 16}}},
        {"release", key(SDL_KEYUP, SDLK_q), {{KeyUp, Platform::vkA + 16}}},
        {"escape", key(SDL_KEYDOWN, SDLK_ESCAPE), {{KeyDown, Platform::vkEscape}, {Char, 27}}},
        {"backspace", key(SDL_KEYDOWN, SDLK_BACKSPACE), {{KeyDown, Platform::vkBack}, {Char, 8}}},
        {"tab", key(SDL_KEYDOWN, SDLK_TAB), {{KeyDown, Platform::vkTab}, {Char, 9}}},
        {"enter", key(SDL_KEYDOWN, SDLK_RETURN), {{KeyDown, Platform::vkReturn}, {Char, 13}}},
        {"keypad enter", key(SDL_KEYDOWN, SDLK_KP_ENTER), {{KeyDown, Platform::vkReturn}, {Char, 13}}},
        {"ctrl+a", key(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL), {{KeyDown, Platform::vkA}, {Char, 1}}},
        {"ctrl+n", key(SDL_KEYDOWN, SDLK_n, KMOD_RCTRL), {{KeyDown, Platform::vkA + 13}, {Char, 14}}},
        {"ctrl+z", key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL), {{KeyDown, Platform::vkA + 25}, {Char, 26}}},
        {"alt+enter", key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), {{SysKeyDown, Platform::vkReturn}}},
        {"alt alone", key(SDL_KEYDOWN, SDLK_LALT), {{SysKeyDown, Platform::vkMenu}}},
        {"alt released", key(SDL_KEYUP, SDLK_RALT), {{SysKeyUp, Platform::vkMenu}}},
        {"f10", key(SDL_KEYDOWN, SDLK_F10), {{SysKeyDown, Platform::vkF10}}},
        {"digit", key(SDL_KEYDOWN, SDLK_7), {{KeyDown, Platform::vk0 + 7}}},
        {"keypad digit", key(SDL_KEYDOWN, SDLK_KP_3), {{KeyDown, Platform::vkNumpad0 + 3}}},
        {"print screen", key(SDL_KEYUP, SDLK_PRINTSCREEN), {{KeyUp, Platform::vkSnapshot}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translate(c.event), c.messages) << c.what;
}

TEST(EventTranslation, AutoRepeatRepeatsKeyAndCharacter)
{
    std::vector<Message> out;
    // The repeat flag set on the SDL event is carried to both the key message and the backspace
    // character that follows it.
    Platform::translateEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, true), nullptr, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].repeat);
    EXPECT_TRUE(out[1].repeat);
}

TEST(EventTranslation, TypedTextBecomesUtf16Units)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a é € U+1F600
    std::vector<Expected> expected;
    // The last character lies above U+FFFF, so it comes out as the surrogate pair 0xD83D, 0xDE00;
    // the others are one unit each.
    for (uint32_t unit : {0x61u, 0xE9u, 0x20ACu, 0xD83Du, 0xDE00u})
        expected.push_back({MessageType::Char, unit});
    EXPECT_EQ(translate(e), expected);

    // The literal is split after \xFF because a hex escape would otherwise take the b as a further
    // hex digit.
    std::strcpy(e.text.text, "\x01\xFF" "b\xC3"); // control character, bad and cut bytes skipped
    EXPECT_EQ(translate(e), (std::vector<Expected>{{MessageType::Char, 'b'}}));
}

TEST(EventTranslation, WindowEventsBecomeActivationAndSystemCommands)
{
    using enum MessageType;
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), (std::vector<Expected>{{Activate, Platform::activateActive}}));
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), (std::vector<Expected>{{Activate, Platform::activateInactive}}));
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), (std::vector<Expected>{{SysCommand, Platform::sysMinimise}}));
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_RESTORED)), (std::vector<Expected>{{SysCommand, Platform::sysRestore}}));
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_MAXIMIZED)), (std::vector<Expected>{{SysCommand, Platform::sysMaximise}}));
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_CLOSE)), (std::vector<Expected>{{Close, 0}}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A termination signal ends the program without asking: no one may be there to answer.
    EXPECT_EQ(translate(quit), (std::vector<Expected>{{Quit, 0}}));
    // Moving the window produces no message at all.
    EXPECT_TRUE(translate(windowEvent(SDL_WINDOWEVENT_MOVED)).empty());
}

TEST(EventTranslation, MouseButtonsAndWheel)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    std::vector<Message> out;
    Platform::translateEvent(e, nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::MouseDown);
    EXPECT_EQ(out[0].param, Platform::mouseRight);
    EXPECT_EQ(out[0].x, 12);
    EXPECT_EQ(out[0].y, 34);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    out.clear();
    Platform::translateEvent(wheel, nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    // Each wheel step counts 120, so y = -2 gives -240; a flipped direction negates it, giving 240
    // for the same y.
    EXPECT_EQ(out[0].delta, -240);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    out.clear();
    Platform::translateEvent(wheel, nullptr, out);
    EXPECT_EQ(out.at(0).delta, 240);
}

} // namespace
