/*
 * Turns SDL events into the platform's window messages. Keys become virtual-key codes, with system
 * variants for Alt and F10; text input becomes UTF-16 Char messages; mouse, wheel, focus, size and
 * close events get their own types. translateEvent dispatches each event to a helper that appends
 * to out, so one event may yield no message, one or several.
 */
#include "events.h"

#include "platform/vkeys.h"

namespace Platform {

namespace {

// Pairs an SDL keycode with its virtual-key code. Both Shifts, both Ctrls, both Alts and both
// Enters share one code each.
struct KeyEntry {
    SDL_Keycode key;
    uint32_t vk;
};

constexpr KeyEntry kKeys[] = {
    {SDLK_BACKSPACE, vkBack}, {SDLK_TAB, vkTab}, {SDLK_RETURN, vkReturn}, {SDLK_KP_ENTER, vkReturn},
    {SDLK_LSHIFT, vkShift}, {SDLK_RSHIFT, vkShift}, {SDLK_LCTRL, vkControl}, {SDLK_RCTRL, vkControl},
    {SDLK_LALT, vkMenu}, {SDLK_RALT, vkMenu}, {SDLK_PAUSE, vkPause}, {SDLK_CAPSLOCK, vkCapital},
    {SDLK_ESCAPE, vkEscape}, {SDLK_SPACE, vkSpace}, {SDLK_PAGEUP, vkPrior}, {SDLK_PAGEDOWN, vkNext},
    {SDLK_END, vkEnd}, {SDLK_HOME, vkHome}, {SDLK_LEFT, vkLeft}, {SDLK_UP, vkUp},
    {SDLK_RIGHT, vkRight}, {SDLK_DOWN, vkDown}, {SDLK_PRINTSCREEN, vkSnapshot}, {SDLK_INSERT, vkInsert},
    {SDLK_DELETE, vkDelete}, {SDLK_LGUI, vkLWin}, {SDLK_RGUI, vkRWin}, {SDLK_APPLICATION, vkApps},
    {SDLK_KP_MULTIPLY, vkMultiply}, {SDLK_KP_PLUS, vkAdd}, {SDLK_KP_MINUS, vkSubtract},
    {SDLK_KP_PERIOD, vkDecimal}, {SDLK_KP_DIVIDE, vkDivide}, {SDLK_NUMLOCKCLEAR, vkNumLock},
    {SDLK_SCROLLLOCK, vkScroll}, {SDLK_SEMICOLON, vkOem1}, {SDLK_EQUALS, vkOemPlus},
    {SDLK_COMMA, vkOemComma}, {SDLK_MINUS, vkOemMinus}, {SDLK_PERIOD, vkOemPeriod},
    {SDLK_SLASH, vkOem2}, {SDLK_BACKQUOTE, vkOem3}, {SDLK_LEFTBRACKET, vkOem4},
    {SDLK_BACKSLASH, vkOem5}, {SDLK_RIGHTBRACKET, vkOem6}, {SDLK_QUOTE, vkOem7},
};

// virtualKeyFromSdl walks this in order, so entry i maps to vkNumpad0 + i.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// Fills only window, type and param; callers set coordinates, delta or repeat afterwards.
Message make(WindowHandle window, MessageType type, uint32_t param = 0)
{
    Message m;
    m.window = window;
    m.type = type;
    m.param = param;
    return m;
}

bool isAltKey(SDL_Keycode key) { return key == SDLK_LALT || key == SDLK_RALT; }

// Typed control characters that text input never reports: Backspace, Tab,
// Enter, Escape and Ctrl+letter. Alt combinations type nothing.
uint32_t controlUnit(const SDL_Keysym& sym)
{
    if ((sym.mod & KMOD_ALT) != 0)
        return 0;
    // Ctrl plus a letter gives the letter's place in the alphabet: Ctrl+A is 1 and Ctrl+Z is 26.
    // Ctrl+Alt was already refused above.
    if ((sym.mod & KMOD_CTRL) != 0 && sym.sym >= SDLK_a && sym.sym <= SDLK_z)
        return static_cast<uint32_t>(sym.sym - SDLK_a + 1);
    switch (sym.sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

void translateKey(const SDL_KeyboardEvent& key, bool down, WindowHandle window, std::vector<Message>& out)
{
    // Any key held with Alt, an Alt key itself and F10 are system keys, so they travel as
    // SysKeyDown or SysKeyUp.
    const bool system = (key.keysym.mod & KMOD_ALT) != 0 || isAltKey(key.keysym.sym) || key.keysym.sym == SDLK_F10;
    MessageType type;
    if (down)
        type = system ? MessageType::SysKeyDown : MessageType::KeyDown;
    else
        type = system ? MessageType::SysKeyUp : MessageType::KeyUp;
    Message m = make(window, type, virtualKeyFromSdl(key.keysym.sym));
    m.repeat = key.repeat != 0;
    out.push_back(m);
    if (down) {
        // Only presses add a Char, placed right after the key message and with the same repeat
        // flag; Ctrl+C down gives KeyDown, then Char 3.
        if (const uint32_t unit = controlUnit(key.keysym); unit != 0) {
            Message c = make(window, MessageType::Char, unit);
            c.repeat = m.repeat;
            out.push_back(c);
        }
    }
}

void translateWindowEvent(const SDL_WindowEvent& ev, WindowHandle window, std::vector<Message>& out)
{
    switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back(make(window, MessageType::Activate, activateActive));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back(make(window, MessageType::Activate, activateInactive));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        out.push_back(make(window, MessageType::SysCommand, sysMinimise));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        out.push_back(make(window, MessageType::SysCommand, sysRestore));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        out.push_back(make(window, MessageType::SysCommand, sysMaximise));
        break;
    // data1 and data2 carry the new width and height.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        Message m = make(window, MessageType::Size);
        m.x = ev.data1;
        m.y = ev.data2;
        out.push_back(m);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back(make(window, MessageType::Close));
        break;
    // Other window events, moves and exposures among them, produce no message.
    default:
        break;
    }
}

uint32_t mouseButton(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_RIGHT: return mouseRight;
    case SDL_BUTTON_MIDDLE: return mouseMiddle;
    case SDL_BUTTON_X1: return mouseX1;
    case SDL_BUTTON_X2: return mouseX2;
    // The left button, and any button not listed, maps to mouseLeft.
    default: return mouseLeft;
    }
}

} // namespace

uint32_t virtualKeyFromSdl(SDL_Keycode key)
{
    // Letters, digits and F1 to F12 map by offset, so SDLK_c gives vkA + 2. Other keys go through
    // the tables, and 0 means no code.
    if (key >= SDLK_a && key <= SDLK_z)
        return vkA + static_cast<uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return vk0 + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vkF1 + static_cast<uint32_t>(key - SDLK_F1);
    for (uint32_t i = 0; i < 10; ++i) {
        if (kKeypadDigits[i] == key)
            return vkNumpad0 + i;
    }
    for (const KeyEntry& e : kKeys) {
        if (e.key == key)
            return e.vk;
    }
    return 0;
}

void appendTextChars(const char* utf8, WindowHandle window, std::vector<Message>& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    // Each pass reads one UTF-8 sequence: the lead byte gives the payload bits and the count of
    // continuation bytes. A stray continuation byte or invalid lead byte is skipped alone.
    while (*p != 0) {
        uint32_t cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1Fu; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0Fu; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07u; extra = 3; }
        else { ++p; continue; }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p) {
            // A missing continuation byte ends the sequence without consuming that byte, so it is
            // read again as the next lead.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3Fu);
        }
        // Malformed sequences, control characters, DEL, surrogate code points and values beyond
        // U+10FFFF are dropped.
        if (!ok || cp < 0x20 || cp == 0x7F || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        // Code points above U+FFFF become a surrogate pair; U+1F600 gives 0xD83D, then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(make(window, MessageType::Char, 0xD800 + (cp >> 10)));
            out.push_back(make(window, MessageType::Char, 0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(make(window, MessageType::Char, cp));
        }
    }
}

void translateEvent(const SDL_Event& event, WindowHandle window, std::vector<Message>& out)
{
    switch (event.type) {
    case SDL_QUIT:
        // With quit-on-last-window-close off, only a termination signal (or
        // the session ending) gets here. Nobody is at the window to answer a
        // confirmation, so the program ends as after a confirmed exit.
        out.push_back(make(window, MessageType::Quit));
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event.window, window, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key, event.type == SDL_KEYDOWN, window, out);
        break;
    case SDL_TEXTINPUT:
        appendTextChars(event.text.text, window, out);
        break;
    case SDL_MOUSEMOTION: {
        Message m = make(window, MessageType::MouseMove);
        m.x = event.motion.x;
        m.y = event.motion.y;
        out.push_back(m);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Message m = make(window, event.type == SDL_MOUSEBUTTONDOWN ? MessageType::MouseDown : MessageType::MouseUp,
                         mouseButton(event.button.button));
        m.x = event.button.x;
        m.y = event.button.y;
        out.push_back(m);
        break;
    }
    case SDL_MOUSEWHEEL: {
        Message m = make(window, MessageType::MouseWheel);
        int notches = event.wheel.y;
        // A flipped wheel reports reversed values, so negating restores the physical direction.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        // Scrolling that is only horizontal leaves notches at 0 and produces no message.
        if (notches == 0)
            break;
        // Each notch counts 120 in delta, so a y of -2 gives -240.
        m.delta = notches * 120;
        // The position is the pointer's current one, as SDL reports it.
        SDL_GetMouseState(&m.x, &m.y);
        out.push_back(m);
        break;
    }
    default:
        break;
    }
}

} // namespace Platform
