/*
 * Emulates buffered keyboard, mouse and joystick devices over one shared record of what the
 * hardware holds. Each feed function updates that record and, while the window has focus, appends
 * a timestamped, globally sequenced event to every acquired device of the matching kind. A reader
 * opens a handle and acquires it, which works only while focused. It then drains events with
 * readInputEvents or polls the immediate state. Losing focus unacquires every device, marks it
 * lost so its next read reports inputLost once, and releases all held keys and buttons. The first
 * open starts the system source and the last close stops it.
 */
#include <algorithm>
#include <bitset>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/inputfeed.h"
#include "source.h"

namespace Platform {

struct InputDeviceImpl {
    InputDeviceKind kind = InputDeviceKind::keyboard;
    bool acquired = false;
    bool lost = false;
    bool exclusive = false;
    // Set when push drops an event because the queue is full; the next readInputEvents reports it
    // once and clears it.
    bool overflow = false;
    // True only when this handle opened the system joystick, so closing it must release that
    // joystick.
    bool systemJoystick = false;
    // Queue limit; setInputBufferSize never lets it fall below 1.
    uint32_t capacity = 1024;
    std::deque<InputEvent> events;
    // Output range for joystick axes; setJoystickRange only accepts a minimum below the maximum.
    int32_t rangeMin = -32768;
    int32_t rangeMax = 32767;
    // Motion and wheel summed since the last readMouseState; unacquiring or losing focus resets
    // them to zero.
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    /** Each key's or button's value as the reader last took it from the events. */
    uint8_t delivered[256] = {};
};

namespace {

// What the hardware holds now, whoever reads it.
struct InputCore {
    // Every feed of keys, buttons, motion, wheel, axes and hats is ignored while this is false.
    bool focused = false;
    bool swapped = false;
    // Lets a joystick open without a system joystick behind it.
    bool testJoystick = false;
    // When set, edges from feedMouseButton carry the fed pointer position.
    bool testPointer = false;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    bool sourceRunning = false;
    uint8_t keys[256] = {};
    uint8_t mouseButtons[kMouseButtonCount] = {};
    int32_t axes[kJoystickAxisCount] = {};
    uint32_t hats[kJoystickHatCount] = {};
    uint8_t joystickButtons[kJoystickButtonCount] = {};
    // Incremented before each pushed event across all devices, so events from different devices
    // can be put in one order.
    uint32_t sequence = 0;
    // Owns each device: openInputDevice allocates it and closeInputDevice erases and deletes it.
    std::vector<InputDeviceImpl*> devices;
};

// Function-local static, built on first use and shared by every device and feed.
InputCore& core()
{
    static InputCore state;
    return state;
}

// The key or button an event's offset names, or -1 for axes, motion, wheel and hats.
int buttonIndex(InputDeviceKind kind, uint32_t offset)
{
    // Keyboard offsets 0..255 are the key itself. Mouse and joystick offsets are shifted by their
    // buttons' base, so kMouseOffsetButtons + 2 gives button 2.
    switch (kind) {
    case InputDeviceKind::keyboard: return offset < 256 ? static_cast<int>(offset) : -1;
    case InputDeviceKind::mouse:
        return offset >= kMouseOffsetButtons && offset < kMouseOffsetButtons + kMouseButtonCount
                   ? static_cast<int>(offset - kMouseOffsetButtons)
                   : -1;
    case InputDeviceKind::joystick:
        return offset >= kJoystickOffsetButtons && offset < kJoystickOffsetButtons + kJoystickButtonCount
                   ? static_cast<int>(offset - kJoystickOffsetButtons)
                   : -1;
    }
    // Reached only for a kind value outside the three listed.
    return -1;
}

// What the hardware holds now for the device's keys or buttons.
const uint8_t* heldNow(InputDeviceKind kind)
{
    switch (kind) {
    case InputDeviceKind::keyboard: return core().keys;
    case InputDeviceKind::mouse: return core().mouseButtons;
    case InputDeviceKind::joystick: return core().joystickButtons;
    }
    return core().keys;
}

// Byte count of the array heldNow returns for the same kind; callers copy exactly this many.
size_t heldCount(InputDeviceKind kind)
{
    switch (kind) {
    case InputDeviceKind::keyboard: return sizeof(InputCore::keys);
    case InputDeviceKind::mouse: return kMouseButtonCount;
    case InputDeviceKind::joystick: return kJoystickButtonCount;
    }
    return 0;
}

// The immediate state as the reader may see it: a key whose press it has
// taken stays held until it has taken the release too, so a tap shorter than
// a frame is seen held for the frame its press arrives in.
void shownState(const InputDeviceImpl& device, uint8_t* out)
{
    // Example: a key is pressed and released before a read. The hardware shows it up, and the
    // first read takes only the press, leaving the release queued. The queued release then sees a
    // delivered press here, so the key shows held until the release is read. The output buffer
    // must hold heldCount bytes.
    std::memcpy(out, heldNow(device.kind), heldCount(device.kind));
    for (const InputEvent& event : device.events) {
        const int button = buttonIndex(device.kind, event.offset);
        if (button >= 0 && (device.delivered[button] & kInputPressed) != 0)
            out[button] = kInputPressed;
    }
}

// Only handles still in the open list count; null and closed handles make the public calls fail or
// do nothing.
bool isOpen(InputDeviceHandle device)
{
    const auto& devices = core().devices;
    return device != nullptr && std::find(devices.begin(), devices.end(), device) != devices.end();
}

// A full queue refuses the new event and keeps the older ones. The timestamp comes from
// tickCountMs and the sequence is global. The optional point is a two-element x, y array.
void push(InputDeviceImpl& device, uint32_t offset, uint32_t data, const int32_t* point = nullptr)
{
    if (device.events.size() >= device.capacity) {
        device.overflow = true;
        return;
    }
    InputEvent event;
    event.offset = offset;
    event.data = data;
    event.timeStamp = tickCountMs();
    event.sequence = ++core().sequence;
    if (point != nullptr) {
        event.hasPoint = true;
        event.pointX = point[0];
        event.pointY = point[1];
    }
    device.events.push_back(event);
}

// Devices that are open but not acquired get no events.
template <class Fn>
void forAcquired(InputDeviceKind kind, Fn fn)
{
    for (InputDeviceImpl* device : core().devices) {
        if (device->kind == kind && device->acquired)
            fn(*device);
    }
}

// A button's edge keeps where the pointer stood: a frame may read the
// pointer only after it moved on.
void pushMouseButton(uint32_t button, bool pressed, const int32_t* point)
{
    // The hardware record changes even with no device acquired, but only while focused. Button
    // numbers at or above kMouseButtonCount are dropped.
    InputCore& state = core();
    if (!state.focused || button >= kMouseButtonCount)
        return;
    const uint8_t value = pressed ? kInputPressed : 0;
    state.mouseButtons[button] = value;
    forAcquired(InputDeviceKind::mouse, [&](InputDeviceImpl& d) { push(d, kMouseOffsetButtons + button, value, point); });
}

// Only an exclusive mouse touches capture; it holds the pointer exactly while acquired.
void updatePointerCapture(const InputDeviceImpl& mouse)
{
    if (mouse.kind == InputDeviceKind::mouse && mouse.exclusive)
        InputSource::capturePointer(mouse.acquired);
}

// Raw positions span -32768..32767 around 0; each half is stretched onto its
// side of the device's range, so the ends reach the range's ends exactly.
int32_t scaleAxis(const InputDeviceImpl& device, int32_t raw)
{
    // Sums and products are done in 64 bits so wide ranges cannot overflow. Example with range
    // 0..65535: centre is 32767, raw -32768 gives 0 and raw 32767 gives 65535. With the default
    // range the centre is 0, since -1/2 truncates to 0.
    const int64_t centre = (static_cast<int64_t>(device.rangeMin) + device.rangeMax) / 2;
    if (raw == 0)
        return static_cast<int32_t>(centre);
    if (raw < 0)
        return static_cast<int32_t>(centre + (centre - device.rangeMin) * raw / 32768);
    return static_cast<int32_t>(centre + (device.rangeMax - centre) * std::min(raw, 32767) / 32767);
}

// Lost is reported to one read only; later reads say notAcquired until the device is acquired
// again.
InputResult readCheck(InputDeviceImpl& device)
{
    if (device.lost) {
        device.lost = false;
        return InputResult::inputLost;
    }
    return device.acquired ? InputResult::ok : InputResult::notAcquired;
}

// Unlike unacquireInputDevice, this marks the device lost so its reader learns the focus took it.
void takeAway(InputDeviceImpl& device)
{
    if (device.acquired) {
        device.acquired = false;
        device.lost = true;
        updatePointerCapture(device);
    }
    device.events.clear();
    device.overflow = false;
    device.dx = device.dy = device.wheel = 0;
}

} // namespace

// If the video subsystem is not ready the source does not start, yet keyboard and mouse handles
// are still created. A joystick needs the system joystick unless a test joystick is attached. When
// that fails and nothing else is open, the source is stopped again and null is returned.
InputDeviceHandle openInputDevice(InputDeviceKind kind, WindowHandle)
{
    InputCore& state = core();
    if (state.devices.empty())
        state.sourceRunning = InputSource::start();
    bool systemJoystick = false;
    if (kind == InputDeviceKind::joystick && !state.testJoystick) {
        systemJoystick = state.sourceRunning && InputSource::openJoystick();
        if (!systemJoystick) {
            if (state.devices.empty())
                InputSource::stop();
            return nullptr;
        }
    }
    auto* device = new InputDeviceImpl;
    device->kind = kind;
    device->systemJoystick = systemJoystick;
    state.devices.push_back(device);
    return device;
}

void closeInputDevice(InputDeviceHandle device)
{
    if (!isOpen(device))
        return;
    InputCore& state = core();
    // Unacquiring first releases any pointer capture this mouse holds.
    unacquireInputDevice(device);
    if (device->systemJoystick)
        InputSource::closeJoystick();
    state.devices.erase(std::find(state.devices.begin(), state.devices.end(), device));
    delete device;
    if (state.devices.empty()) {
        InputSource::stop();
        state.sourceRunning = false;
    }
}

// Fails without focus. Calling it on an acquired device changes nothing and returns true.
bool acquireInputDevice(InputDeviceHandle device)
{
    if (!isOpen(device) || !core().focused)
        return false;
    if (!device->acquired) {
        device->acquired = true;
        device->lost = false;
        // Seeds the delivered values from the hardware, so a key already held counts as a taken
        // press until its release is read.
        std::memcpy(device->delivered, heldNow(device->kind), heldCount(device->kind));
        updatePointerCapture(*device);
    }
    return true;
}

// Clears the queue, overflow and motion even when not acquired, and does not mark the device lost.
bool unacquireInputDevice(InputDeviceHandle device)
{
    if (!isOpen(device))
        return false;
    if (device->acquired) {
        device->acquired = false;
        updatePointerCapture(*device);
    }
    device->events.clear();
    device->overflow = false;
    device->dx = device->dy = device->wheel = 0;
    return true;
}

void setInputDeviceExclusive(InputDeviceHandle device, bool exclusive)
{
    if (!isOpen(device) || device->exclusive == exclusive)
        return;
    // The capture must be dropped before the flag goes false, because updatePointerCapture
    // afterwards ignores non-exclusive devices.
    if (device->kind == InputDeviceKind::mouse && device->acquired && device->exclusive)
        InputSource::capturePointer(false);
    device->exclusive = exclusive;
    updatePointerCapture(*device);
}

// Zero becomes 1; events already queued beyond a smaller limit stay, and only new pushes are
// refused.
void setInputBufferSize(InputDeviceHandle device, uint32_t events)
{
    if (isOpen(device))
        device->capacity = std::max<uint32_t>(events, 1);
}

void setJoystickRange(InputDeviceHandle device, int32_t minimum, int32_t maximum)
{
    if (isOpen(device) && minimum < maximum) {
        device->rangeMin = minimum;
        device->rangeMax = maximum;
    }
}

// On entry, count is the room in events; on return it is the number taken. It is 0 on any failure.
InputResult readInputEvents(InputDeviceHandle device, InputEvent* events, uint32_t& count)
{
    const uint32_t wanted = count;
    count = 0;
    if (!isOpen(device))
        return InputResult::failed;
    const InputResult check = readCheck(*device);
    if (check != InputResult::ok)
        return check;
    // A second edge of one key or button waits for the next read: the press
    // of a tap shorter than a frame counts in this frame, its release in the
    // next. Discarding (events null) takes everything.
    std::bitset<256> changed;
    // Example with the queue holding press A, release A, press B: the first read returns only
    // press A and stops at release A. The next read returns release A and press B.
    while (count < wanted && !device->events.empty()) {
        const InputEvent& next = device->events.front();
        if (const int button = buttonIndex(device->kind, next.offset); button >= 0) {
            if (events != nullptr && changed.test(static_cast<size_t>(button)))
                break;
            changed.set(static_cast<size_t>(button));
            device->delivered[button] = static_cast<uint8_t>(next.data & kInputPressed);
        }
        if (events != nullptr)
            events[count] = next;
        device->events.pop_front();
        ++count;
    }
    const bool overflow = device->overflow;
    device->overflow = false;
    // Overflow is reported even when events were returned, so count stays valid with
    // bufferOverflow.
    return overflow ? InputResult::bufferOverflow : InputResult::ok;
}

InputResult readKeyboardState(InputDeviceHandle device, uint8_t (&keys)[256])
{
    if (!isOpen(device) || device->kind != InputDeviceKind::keyboard)
        return InputResult::failed;
    const InputResult check = readCheck(*device);
    // On any result but ok the caller's array is left untouched.
    if (check == InputResult::ok)
        shownState(*device, keys);
    return check;
}

InputResult readMouseState(InputDeviceHandle device, MouseState& out)
{
    if (!isOpen(device) || device->kind != InputDeviceKind::mouse)
        return InputResult::failed;
    const InputResult check = readCheck(*device);
    if (check != InputResult::ok)
        return check;
    // Motion is relative and covers everything since the previous read, after which it starts
    // again from zero.
    out.x = device->dx;
    out.y = device->dy;
    out.wheel = device->wheel;
    device->dx = device->dy = device->wheel = 0;
    shownState(*device, out.buttons);
    return check;
}

InputResult readJoystickState(InputDeviceHandle device, JoystickState& out)
{
    if (!isOpen(device) || device->kind != InputDeviceKind::joystick)
        return InputResult::failed;
    const InputResult check = readCheck(*device);
    if (check != InputResult::ok)
        return check;
    const InputCore& state = core();
    for (uint32_t i = 0; i < kJoystickAxisCount; ++i)
        out.axes[i] = scaleAxis(*device, state.axes[i]);
    for (uint32_t i = 0; i < kJoystickHatCount; ++i)
        out.hats[i] = hatAngle(state.hats[i]);
    shownState(*device, out.buttons);
    return check;
}

bool mouseButtonsSwapped() { return core().swapped; }

void feedInputFocus(bool focused)
{
    InputCore& state = core();
    state.focused = focused;
    if (focused)
        return;
    // The devices go with the focus, and what was held is released.
    for (InputDeviceImpl* device : state.devices)
        takeAway(*device);
    // Axes and hats keep their last values; only keys and buttons are released.
    std::memset(state.keys, 0, sizeof state.keys);
    std::memset(state.mouseButtons, 0, sizeof state.mouseButtons);
    std::memset(state.joystickButtons, 0, sizeof state.joystickButtons);
}

void feedKey(uint32_t keyCode, bool pressed)
{
    InputCore& state = core();
    // Key codes run 0..255, matching the keys array and keyboard offsets.
    if (!state.focused || keyCode > 255)
        return;
    const uint8_t value = pressed ? kInputPressed : 0;
    state.keys[keyCode] = value;
    forAcquired(InputDeviceKind::keyboard, [&](InputDeviceImpl& d) { push(d, keyCode, value); });
}

void feedMouseButton(uint32_t button, bool pressed)
{
    const InputCore& state = core();
    const int32_t point[2] = {state.pointerX, state.pointerY};
    // The point is attached only when a test pointer is attached; otherwise the event has no
    // position.
    pushMouseButton(button, pressed, state.testPointer ? point : nullptr);
}

void feedMouseButtonAt(uint32_t button, bool pressed, int32_t x, int32_t y)
{
    const int32_t point[2] = {x, y};
    pushMouseButton(button, pressed, point);
}

void feedMouseMotion(int32_t dx, int32_t dy)
{
    if (!core().focused)
        return;
    // The sums grow on every call, but an event is pushed only for an axis that moved. Negative
    // deltas are stored in data as their two's-complement bits.
    forAcquired(InputDeviceKind::mouse, [&](InputDeviceImpl& d) {
        d.dx += dx;
        d.dy += dy;
        if (dx != 0)
            push(d, kMouseOffsetX, static_cast<uint32_t>(dx));
        if (dy != 0)
            push(d, kMouseOffsetY, static_cast<uint32_t>(dy));
    });
}

void feedMouseWheel(int32_t notches)
{
    if (!core().focused || notches == 0)
        return;
    // Each notch counts 120, so two notches down give -240.
    const int32_t delta = notches * 120;
    forAcquired(InputDeviceKind::mouse, [&](InputDeviceImpl& d) {
        d.wheel += delta;
        push(d, kMouseOffsetWheel, static_cast<uint32_t>(delta));
    });
}

void feedMouseButtonsSwapped(bool swapped) { core().swapped = swapped; }

void attachTestJoystick(bool attached) { core().testJoystick = attached; }

void attachTestPointer(bool attached) { core().testPointer = attached; }

// Stored whatever the focus, for feedMouseButton and testPointerPosition.
void feedPointerPosition(int32_t x, int32_t y)
{
    core().pointerX = x;
    core().pointerY = y;
}

bool InputSource::testPointerPosition(int& x, int& y)
{
    const InputCore& state = core();
    if (!state.testPointer)
        return false;
    x = state.pointerX;
    y = state.pointerY;
    return true;
}

void feedJoystickAxis(uint32_t axis, int32_t position)
{
    InputCore& state = core();
    if (!state.focused || axis >= kJoystickAxisCount)
        return;
    state.axes[axis] = std::clamp(position, -32768, 32767);
    forAcquired(InputDeviceKind::joystick, [&](InputDeviceImpl& d) {
        // Each device scales with its own range, so two joysticks can receive different data for
        // one movement.
        push(d, kJoystickOffsetAxes + 4 * axis, static_cast<uint32_t>(scaleAxis(d, state.axes[axis])));
    });
}

void feedJoystickHat(uint32_t hat, uint32_t directions)
{
    InputCore& state = core();
    if (!state.focused || hat >= kJoystickHatCount)
        return;
    // The raw directions are kept and turned into an angle both for the event and at each read.
    state.hats[hat] = directions;
    forAcquired(InputDeviceKind::joystick,
                [&](InputDeviceImpl& d) { push(d, kJoystickOffsetHats + 4 * hat, hatAngle(directions)); });
}

void feedJoystickButton(uint32_t button, bool pressed)
{
    InputCore& state = core();
    if (!state.focused || button >= kJoystickButtonCount)
        return;
    const uint8_t value = pressed ? kInputPressed : 0;
    state.joystickButtons[button] = value;
    forAcquired(InputDeviceKind::joystick,
                [&](InputDeviceImpl& d) { push(d, kJoystickOffsetButtons + button, value); });
}

uint32_t hatAngle(uint32_t directions)
{
    const bool up = (directions & hatUp) != 0;
    const bool right = (directions & hatRight) != 0;
    const bool down = (directions & hatDown) != 0;
    const bool left = (directions & hatLeft) != 0;
    // Opposite directions cancel; what remains picks one of eight angles.
    const int vertical = (up ? 1 : 0) - (down ? 1 : 0);
    const int horizontal = (right ? 1 : 0) - (left ? 1 : 0);
    static constexpr uint32_t kAngles[3][3] = {
        // horizontal: left, none, right
        {22500, 18000, 13500}, // down
        {27000, kHatCentred, 9000},
        {31500, 0, 4500}, // up
    };
    // Angles run clockwise from up, 9000 per quarter turn. Example: up with right gives row 2,
    // column 2, which is 4500. Up, down and left gives row 1, column 0, which is 27000. Nothing
    // pressed, or all four, gives kHatCentred.
    return kAngles[vertical + 1][horizontal + 1];
}

} // namespace Platform
