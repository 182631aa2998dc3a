/*
 * Turns the platform's buffered keyboard, mouse and joystick events into calls to handlers
 * registered per input code, and adds per-frame character, raw-key and axis deliveries. Each
 * update runs in three steps. It first hands out the characters and raw keys queued since the last
 * update. It then reads the three devices' event buffers into one pending list of key handlers and
 * calls that list. Last, it reports mouse and joystick axes from state snapshots. Handlers live in
 * ordered sets keyed by function and instance, and each delivery walks a copy so that callbacks
 * may change registrations.
 */
#include "input/cinput.h"

#include <algorithm>

#include "input/inputerror.h"
#include "platform/input.h"
#include "startparams.h"
#include "vector2.h"

namespace Engine {

namespace {

using Platform::InputResult;

// The text of each device read, stored in the shared error text when that read reports the input
// lost.
constexpr const char* kKeyboardRead =
    "m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_keyboard_buffer, &event_count, 0)";
constexpr const char* kMouseRead =
    "m_mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_mouse_buffer, &event_count, 0)";
constexpr const char* kJoystickEventsRead = "m_joystick->GetDeviceData(m_joystick_buffer, &event_count)";
constexpr const char* kJoystickStateRead = "m_joystick->GetDeviceData(joystick_state, &joystick_state)";

// The range set on the joystick's axes, both when it opens and in resetJoystick.
constexpr int32_t kJoystickMin = -32768;
// The upper end is one past the raw maximum, so full deflection reads the same both ways.
constexpr int32_t kJoystickMax = 32768;

// The pressed bit in an event's data decides press or release; an event without it counts as a
// release.
bool pressed(const Platform::InputEvent& event) { return (event.data & Platform::kInputPressed) != 0; }

// The swap trades the primary and secondary buttons' codes, press and release alike.
uint32_t swapButtons(uint32_t code)
{
    // Codes other than the first two buttons' press and release pass through unchanged; e.g.
    // kInputMousePressed becomes kInputMousePressed + 1.
    switch (code) {
    case kInputMouseReleased: return kInputMouseReleased + 1;
    case kInputMouseReleased + 1: return kInputMouseReleased;
    case kInputMousePressed: return kInputMousePressed + 1;
    case kInputMousePressed + 1: return kInputMousePressed;
    default: return code;
    }
}

} // namespace

// The handler table holds one set per code below kInputCodeCount, which is why each per-code call
// checks the code first.
cInput::cInput(const EngineStartParams& params) : m_window(params.m_window), m_key_handlers(kInputCodeCount)
{
    // The cursor in use at start is kept so that the destructor and restoreCursor can put it back.
    m_default_cursor = Platform::currentCursor();
    buildKeyNames(m_key_names);

    m_keyboard = Platform::openInputDevice(Platform::InputDeviceKind::keyboard, m_window);
    Platform::setInputBufferSize(m_keyboard, kBufferSize);

    m_mouse = Platform::openInputDevice(Platform::InputDeviceKind::mouse, m_window);
    Platform::setInputBufferSize(m_mouse, kBufferSize);

    // A missing joystick leaves m_joystick null; hasJoystick reports that, and both joystick reads
    // return early on it.
    m_joystick = Platform::openInputDevice(Platform::InputDeviceKind::joystick, m_window);
    if (m_joystick != nullptr) {
        Platform::setInputBufferSize(m_joystick, kBufferSize);
        Platform::setJoystickRange(m_joystick, kJoystickMin, kJoystickMax);
    }
    // Reserved ahead so that appending in the first polls need not grow the list.
    m_pending.reserve(64);
}

cInput::~cInput()
{
    Platform::closeInputDevice(m_keyboard);
    Platform::closeInputDevice(m_mouse);
    Platform::closeInputDevice(m_joystick);
    // The start-up cursor comes back whatever cursor setCursor left in place.
    Platform::setCurrentCursor(m_default_cursor);
}

// Codes outside the table are ignored rather than written past its end.
void cInput::addKeyHandler(uint32_t code, KeyHandler function, void* instance)
{
    if (code < kInputCodeCount)
        addHandler(m_key_handlers[code], function, instance);
}

void cInput::removeKeyHandler(uint32_t code, KeyHandler function, void* instance)
{
    if (code < kInputCodeCount)
        removeHandler(m_key_handlers[code], function, instance);
}

void cInput::clearKeyHandlers(uint32_t code)
{
    if (code < kInputCodeCount)
        m_key_handlers[code].clear();
}

// Each set is emptied but the table keeps its size, so every code stays addressable.
void cInput::clearAllKeyHandlers()
{
    for (KeySet& set : m_key_handlers)
        set.clear();
}

void cInput::addCharHandler(CharHandler function, void* instance) { addHandler(m_char_handlers, function, instance); }

void cInput::removeCharHandler(CharHandler function, void* instance)
{
    removeHandler(m_char_handlers, function, instance);
}

// Every call returns the same empty name; the reserved setters keep nothing.
const std::wstring& cInput::reservedGetName()
{
    static const std::wstring empty;
    return empty;
}

void cInput::addMouseAxisHandler(AxisHandler function, void* instance)
{
    addHandler(m_mouse_axis_handlers, function, instance);
}

void cInput::removeMouseAxisHandler(AxisHandler function, void* instance)
{
    removeHandler(m_mouse_axis_handlers, function, instance);
}

void cInput::addRawKeyHandler(RawKeyHandler function, void* instance)
{
    addHandler(m_raw_key_handlers, function, instance);
}

void cInput::removeRawKeyHandler(RawKeyHandler function, void* instance)
{
    removeHandler(m_raw_key_handlers, function, instance);
}

void cInput::addJoystickAxisHandler(AxisHandler function, void* instance)
{
    addHandler(m_joystick_axis_handlers, function, instance);
}

void cInput::removeJoystickAxisHandler(AxisHandler function, void* instance)
{
    removeHandler(m_joystick_axis_handlers, function, instance);
}

void cInput::queueChar(uint16_t unit)
{
    // Characters past kQueueSize in one frame are dropped; the queue empties at the next update's
    // dispatch.
    if (m_char_count < kQueueSize)
        m_char_queue[m_char_count++] = unit;
}

void cInput::queueRawKey(uint32_t virtualKey)
{
    // The flag is set even when the queue is full, so isActive still reads true after the next
    // update.
    m_key_queued = true;
    if (m_raw_key_count < kQueueSize)
        m_raw_key_queue[m_raw_key_count++] = virtualKey;
}

// The handlers are called from copies of their sets, so that one may add or
// remove handlers (itself included) without breaking the walk.
void cInput::dispatchQueues()
{
    if (m_char_count > 0 && !m_char_handlers.empty()) {
        const CharSet handlers = m_char_handlers;
        // Each queued unit goes to every handler before the next unit, keeping the queue's order.
        for (uint32_t i = 0; i < m_char_count; ++i) {
            for (const auto& h : handlers)
                h.m_callback(m_char_queue[i], h.m_instance);
        }
    }
    // The count resets even with no handlers, so input queued while nobody listens is discarded,
    // not kept for a later handler.
    m_char_count = 0;

    if (m_raw_key_count > 0 && !m_raw_key_handlers.empty()) {
        const RawKeySet handlers = m_raw_key_handlers;
        for (uint32_t i = 0; i < m_raw_key_count; ++i) {
            for (const auto& h : handlers)
                h.m_callback(m_raw_key_queue[i], h.m_instance);
        }
    }
    m_raw_key_count = 0;
}

void cInput::appendPending(uint32_t code)
{
    // The code must be below kInputCodeCount, since the table is indexed without a check here.
    const KeySet& set = m_key_handlers[code];
    m_pending.insert(m_pending.end(), set.begin(), set.end());
}

// An overflowed buffer still holds events, so it counts as usable. A lost device is written to the
// error text. Any other failure skips this poll.
bool cInput::usable(InputResult result, Platform::InputDeviceHandle device, const char* call)
{
    switch (result) {
    case InputResult::ok:
    case InputResult::bufferOverflow:
        return true;
    case InputResult::inputLost:
        reportInputError(result, call);
        return false;
    case InputResult::notAcquired:
        // The data comes with a later poll; while the window is in the
        // background the platform refuses this.
        Platform::acquireInputDevice(device);
        return false;
    default:
        return false;
    }
}

void cInput::readKeyboardEvents()
{
    // count goes in as the buffer's capacity and comes back as the number of events read.
    uint32_t count = kBufferSize;
    if (!usable(Platform::readInputEvents(m_keyboard, m_keyboard_buffer.data(), count), m_keyboard, kKeyboardRead))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        const Platform::InputEvent& event = m_keyboard_buffer[i];
        // Each event adds its own code's handlers and then the any-event handlers, so an any-event
        // handler runs once per event.
        appendPending(event.offset + (pressed(event) ? kInputKeyPressed : kInputKeyReleased));
        appendPending(kInputAnyEvent);
    }
}

void cInput::deliverMouseCode(uint32_t code)
{
    // The left button reads down after the left press code and up after any other code delivered
    // here.
    m_left_button_down = code == kInputMousePressed;
    appendPending(code);
    appendPending(kInputAnyEvent);
}

void cInput::eventPoint(const Platform::InputEvent& event, int& x, int& y) const
{
    if (event.hasPoint) {
        x = event.pointX;
        y = event.pointY;
    } else {
        Platform::getCursorClientPosition(m_window, x, y);
    }
}

// The game reads the pointer once a frame, and a press or release may come
// between two frames after the pointer moved. So a frame with the left press
// reads the button held where it went down, and a release away from where
// the held button last read waits one frame, in which the button reads held
// where it went up: a drag starts and ends where it did, however quick.
void cInput::readMouseEvents()
{
    // Cleared each poll, so an edge point lasts only the frame that set it.
    m_edge_point = false;
    if (!m_mouse_waiting.empty()) {
        // Alone in its frame: a press read now would meet the waiting release.
        const std::vector<uint32_t> waiting = std::move(m_mouse_waiting);
        // The moved-from vector's state is unspecified, so it is cleared before later reads append
        // to it.
        m_mouse_waiting.clear();
        for (const uint32_t code : waiting)
            deliverMouseCode(code);
        return;
    }
    uint32_t count = kBufferSize;
    const InputResult result = Platform::readInputEvents(m_mouse, m_mouse_buffer.data(), count);
    // The swap setting is asked only when events arrived and the device was not lost.
    const bool swapped = result != InputResult::inputLost && count > 0 && Platform::mouseButtonsSwapped();
    if (!usable(result, m_mouse, kMouseRead))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        const Platform::InputEvent& event = m_mouse_buffer[i];
        // Only button offsets pass; pointer and wheel movement reach handlers through
        // readMouseState.
        if (event.offset < Platform::kMouseOffsetButtons ||
            event.offset >= Platform::kMouseOffsetButtons + Platform::kMouseButtonCount)
            continue;
        // Button n's release code is kInputMouseReleased + n, and a press shifts it to the press
        // codes; e.g. a press of button 1 gives kInputMousePressed + 1.
        uint32_t code = kInputMouseReleased + (event.offset - Platform::kMouseOffsetButtons);
        if (pressed(event))
            code += kInputMousePressed - kInputMouseReleased;
        if (swapped)
            code = swapButtons(code);
        // Once a release waits, every later code in this batch waits behind it, so the order
        // holds.
        if (!m_mouse_waiting.empty()) {
            m_mouse_waiting.push_back(code);
            continue;
        }
        int x = 0;
        int y = 0;
        eventPoint(event, x, y);
        const bool leftPress = code == kInputMousePressed;
        // E.g. held at (10, 10) and released at (14, 10): the release counts as moved and waits.
        const bool movedRelease = code == kInputMouseReleased && m_left_button_down && (x != m_held_x || y != m_held_y);
        if (leftPress || movedRelease) {
            m_edge_point = true;
            m_edge_x = x;
            m_edge_y = y;
        }
        if (movedRelease)
            m_mouse_waiting.push_back(code);
        else
            deliverMouseCode(code);
    }
    // With the button up there is no held position to keep.
    if (!m_left_button_down)
        return;
    // The held position follows this frame's edge if it had one, else the pointer now; the next
    // moved-release test compares against it.
    if (m_edge_point) {
        m_held_x = m_edge_x;
        m_held_y = m_edge_y;
    } else {
        Platform::getCursorClientPosition(m_window, m_held_x, m_held_y);
    }
}

void cInput::readJoystickEvents()
{
    if (!hasJoystick())
        return;
    uint32_t count = kBufferSize;
    if (!usable(Platform::readInputEvents(m_joystick, m_joystick_buffer.data(), count), m_joystick,
                kJoystickEventsRead))
        return;
    // Only buttons come from the event buffer; axes and hats come from the snapshot in
    // readJoystickState.
    for (uint32_t i = 0; i < count; ++i) {
        const Platform::InputEvent& event = m_joystick_buffer[i];
        if (event.offset < Platform::kJoystickOffsetButtons ||
            event.offset >= Platform::kJoystickOffsetButtons + Platform::kJoystickButtonCount)
            continue;
        const uint32_t button = event.offset - Platform::kJoystickOffsetButtons;
        // Button b maps to kInputJoystickPressed + b or kInputJoystickReleased + b.
        appendPending((pressed(event) ? kInputJoystickPressed : kInputJoystickReleased) + button);
        appendPending(kInputAnyEvent);
    }
}

void cInput::readMouseState()
{
    Platform::MouseState state;
    if (!usable(Platform::readMouseState(m_mouse, state), m_mouse, kMouseRead))
        return;
    const AxisSet handlers = m_mouse_axis_handlers;
    // Each non-zero component goes to every mouse axis handler; zero components are not sent.
    for (const auto& h : handlers) {
        if (state.x != 0)
            h.m_callback(kInputMouseX, state.x, h.m_instance);
        if (state.y != 0)
            h.m_callback(kInputMouseY, state.y, h.m_instance);
        if (state.wheel != 0)
            h.m_callback(kInputMouseWheel, state.wheel, h.m_instance);
    }
}

void cInput::readJoystickState()
{
    if (!hasJoystick())
        return;
    Platform::JoystickState state;
    if (!usable(Platform::readJoystickState(m_joystick, state), m_joystick, kJoystickStateRead))
        return;
    const AxisSet handlers = m_joystick_axis_handlers;
    for (const auto& h : handlers) {
        // Every axis is sent each poll, even at rest, while a hat is sent only when it is off
        // centre.
        for (uint32_t axis = 0; axis < Platform::kJoystickAxisCount; ++axis)
            h.m_callback(kInputJoystickAxis + axis, state.axes[axis], h.m_instance);
        for (uint32_t hat = 0; hat < Platform::kJoystickHatCount; ++hat) {
            if (state.hats[hat] != Platform::kHatCentred)
                h.m_callback(kInputJoystickHat + hat, static_cast<int32_t>(state.hats[hat]), h.m_instance);
        }
    }
}

void cInput::update()
{
    // Queued characters and raw keys reach handlers before this frame's device events.
    dispatchQueues();
    // isActive reports whether a raw key was queued between the previous update and this one.
    m_key_active = m_key_queued;
    m_key_queued = false;

    m_pending.clear();
    readKeyboardEvents();
    readMouseEvents();
    readJoystickEvents();
    if (m_click_requested) {
        m_click_requested = false;
        // A requested click goes through appendPending only, after the real events, so
        // m_left_button_down is not touched.
        appendPending(kInputMousePressed);
        appendPending(kInputMouseReleased);
    }
    // The list is complete before the first call: handlers that change the
    // sets change only later polls.
    for (const auto& h : m_pending)
        h.m_callback(h.m_instance);

    if (m_wheel_reset_requested) {
        m_wheel_reset_requested = false;
        // The zero wheel value reaches mouse axis handlers before this frame's real mouse state.
        const AxisSet handlers = m_mouse_axis_handlers;
        for (const auto& h : handlers)
            h.m_callback(kInputMouseWheel, 0, h.m_instance);
    }
    readMouseState();
    readJoystickState();
    // The first isKeyDown after this update takes a new snapshot.
    m_key_state_valid = false;
}

Platform::InputResult cInput::refreshKeyState()
{
    // Zeroing first means a failed read leaves every key up; the snapshot counts as fresh whatever
    // the result.
    std::fill(std::begin(m_key_state), std::end(m_key_state), 0);
    const InputResult result = Platform::readKeyboardState(m_keyboard, m_key_state);
    m_key_state_valid = true;
    return result;
}

bool cInput::isKeyDown(uint32_t keyCode)
{
    if (!m_key_state_valid)
        refreshKeyState();
    // Codes of 256 or more read as up.
    return keyCode < 256 && (m_key_state[keyCode] & Platform::kInputPressed) != 0;
}

const std::string& cInput::getKeyName(uint32_t keyCode)
{
    static const std::string none;
    // Unknown codes get a shared empty name, and nothing is inserted into the map.
    const auto it = m_key_names.find(static_cast<int32_t>(keyCode));
    return it != m_key_names.end() ? it->second : none;
}

void cInput::setMouseExclusive(bool exclusive)
{
    // Asking for the mode already in use does nothing. Otherwise the device is let go, switched
    // and acquired again.
    if (exclusive == m_mouse_exclusive)
        return;
    m_mouse_exclusive = exclusive;
    Platform::unacquireInputDevice(m_mouse);
    Platform::setInputDeviceExclusive(m_mouse, exclusive);
    Platform::acquireInputDevice(m_mouse);
}

void cInput::setJoystickExclusive(bool exclusive)
{
    if (!hasJoystick() || exclusive == m_joystick_exclusive)
        return;
    m_joystick_exclusive = exclusive;
    Platform::unacquireInputDevice(m_joystick);
    Platform::setInputDeviceExclusive(m_joystick, exclusive);
    Platform::acquireInputDevice(m_joystick);
}

void cInput::setCursor(CursorHandle cursor)
{
    // Setting the cursor already in use makes no platform call.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    Platform::setCurrentCursor(cursor);
}

void cInput::restoreCursor()
{
    m_cursor = m_default_cursor;
    Platform::setCurrentCursor(m_cursor);
}

bool cInput::getTouchPosition(uint32_t index, cVector2* out)
{
    // Only index 0 exists, and only while the left button is down. A null out only asks whether
    // that touch exists.
    if (index != 0 || !m_left_button_down)
        return false;
    if (out == nullptr)
        return true;
    int x = m_edge_x;
    int y = m_edge_y;
    // The edge point is used in frames that have one, so a quick press reads where it went down.
    if (!m_edge_point)
        Platform::getCursorClientPosition(m_window, x, y);
    // E.g. x = 301 at scale 2 gives 150.5, which truncates to 150.
    const float factor = 1.0f / inputScale();
    *out = cVector2(static_cast<float>(static_cast<int32_t>(static_cast<float>(x) * factor)),
                    static_cast<float>(static_cast<int32_t>(static_cast<float>(y) * factor)));
    return true;
}

bool cInput::acquireDevices()
{
    // Each device is tried even after one fails; the result is true only if all succeeded.
    bool ok = Platform::acquireInputDevice(m_keyboard);
    ok = Platform::acquireInputDevice(m_mouse) && ok;
    if (m_joystick != nullptr)
        ok = Platform::acquireInputDevice(m_joystick) && ok;
    // Clicks that waited while the window was away must not land now.
    uint32_t all = UINT32_MAX;
    Platform::readInputEvents(m_mouse, nullptr, all);
    return ok;
}

bool cInput::unacquireDevices()
{
    bool ok = Platform::unacquireInputDevice(m_keyboard);
    ok = Platform::unacquireInputDevice(m_mouse) && ok;
    if (m_joystick != nullptr)
        ok = Platform::unacquireInputDevice(m_joystick) && ok;
    return ok;
}

bool cInput::resetMouse()
{
    // Unacquires first, as setMouseExclusive does, before the settings change; the result is
    // whether the mouse could be acquired again.
    Platform::unacquireInputDevice(m_mouse);
    Platform::setInputDeviceExclusive(m_mouse, false);
    Platform::setInputBufferSize(m_mouse, kBufferSize);
    return Platform::acquireInputDevice(m_mouse);
}

bool cInput::resetJoystick()
{
    if (m_joystick == nullptr)
        return false;
    Platform::unacquireInputDevice(m_joystick);
    Platform::setInputDeviceExclusive(m_joystick, false);
    Platform::setInputBufferSize(m_joystick, kBufferSize);
    Platform::setJoystickRange(m_joystick, kJoystickMin, kJoystickMax);
    return Platform::acquireInputDevice(m_joystick);
}

} // namespace Engine
