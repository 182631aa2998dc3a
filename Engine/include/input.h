#pragma once

#include <cstdint>
#include <string>

#include "singleton.h"

namespace Platform {
struct CursorImpl;
}

namespace Engine {

class cVector2;

/**
 * Input codes: one per key or button edge, per axis, and the any-event code.
 * Keyboard codes are key codes (see keynames.h), released as they are,
 * pressed plus 256.
 */
enum InputCode : uint32_t {
    kInputKeyReleased = 0,
    kInputKeyPressed = 256,
    kInputMouseReleased = 512,
    kInputMousePressed = 520,
    kInputMouseX = 528,
    kInputMouseY = 529,
    kInputMouseWheel = 530,
    kInputJoystickReleased = 1024,
    kInputJoystickPressed = 1056,
    kInputJoystickAxis = 1088,
    kInputJoystickHat = 1096,
    kInputAnyEvent = 1100,
    kInputCodeCount = 1101,
};

/**
 * Keyboard, mouse and joystick: turns device events into handler calls once
 * per frame (update), queues the window's typed characters and key-down
 * messages until then, and answers state queries. Handlers are kept per
 * (function, instance) pair: registering the same pair twice keeps one entry.
 */
class iInput : public cSingleton<iInput> {
public:
    using KeyHandler = bool (*)(void* instance);
    using CharHandler = bool (*)(uint16_t unit, void* instance);
    using RawKeyHandler = bool (*)(uint32_t virtualKey, void* instance);
    /** Called with the axis code and its value. */
    using AxisHandler = bool (*)(uint32_t code, int32_t value, void* instance);
    using CursorHandle = Platform::CursorImpl*;

    ~iInput() override = default;

    /** Adds the handler to the code's set (0 to 1100); a null function is ignored. */
    virtual void addKeyHandler(uint32_t code, KeyHandler function, void* instance) = 0;
    /** Removes that entry from the code's set; a null function is ignored. */
    virtual void removeKeyHandler(uint32_t code, KeyHandler function, void* instance) = 0;
    virtual void clearKeyHandlers(uint32_t code) = 0;
    virtual void clearAllKeyHandlers() = 0;
    /** Character handlers get every queued UTF-16 unit, in typing order. */
    virtual void addCharHandler(CharHandler function, void* instance) = 0;
    virtual void clearCharHandlers() = 0;
    virtual void removeCharHandler(CharHandler function, void* instance) = 0;
    /** Without effect: passes the name, then the three values on. */
    virtual void reservedConfigure(int32_t a, int32_t b, int32_t c, const std::string& name);
    /** Without effect. */
    virtual void reservedSetValues(int32_t a, int32_t b, int32_t c) = 0;
    /** Without effect: an empty text. */
    virtual const std::wstring& reservedGetName() = 0;
    /** Without effect. */
    virtual void reservedSetName(const std::string& name) = 0;
    /** Mouse-axis handlers get X (528), Y (529) and wheel (530) movement, each only when not 0. */
    virtual void addMouseAxisHandler(AxisHandler function, void* instance) = 0;
    virtual void removeMouseAxisHandler(AxisHandler function, void* instance) = 0;
    /** Raw key handlers get the virtual-key code of every queued key-down message. */
    virtual void addRawKeyHandler(RawKeyHandler function, void* instance) = 0;
    virtual void removeRawKeyHandler(RawKeyHandler function, void* instance) = 0;
    virtual void clearRawKeyHandlers() = 0;
    /** Joystick-axis handlers get every axis (1088 to 1095) each frame, hats (1096 to 1099) when not centred. */
    virtual void addJoystickAxisHandler(AxisHandler function, void* instance) = 0;
    virtual void removeJoystickAxisHandler(AxisHandler function, void* instance) = 0;
    /** Queues a typed UTF-16 unit for the next update; beyond 1024 waiting units it is dropped. */
    virtual void queueChar(uint16_t unit) = 0;
    /** Queues a key-down message's virtual-key code; beyond 1024 waiting codes it is dropped. */
    virtual void queueRawKey(uint32_t virtualKey) = 0;
    /** The next update runs the left button's press handlers, then its release handlers. */
    virtual void requestClick() = 0;
    /** The next update tells the mouse-axis handlers that the wheel is at 0. */
    virtual void requestWheelReset() = 0;
    /** The frame's poll: queued characters and keys, device events, requests, axes. */
    virtual void update() = 0;
    /** Whether the key (key code 0 to 255) is held; the state is read once per frame. */
    virtual bool isKeyDown(uint32_t keyCode) = 0;
    /** Whether a key-down message was queued before the latest update. */
    virtual bool isActive() { return false; }
    /** The key's readable name; empty for codes without one. */
    virtual const std::string& getKeyName(uint32_t keyCode) = 0;
    virtual bool isMouseExclusive() = 0;
    virtual void setMouseExclusive(bool exclusive) = 0;
    virtual bool hasJoystick() = 0;
    /** Whether the latest mouse-button event was the left button's press. */
    virtual bool isLeftButtonDown() = 0;
    /** Makes the cursor current when it differs from the one set; null hides the pointer. */
    virtual void setCursor(CursorHandle cursor) = 0;
    /** Gives back the cursor that was current when the service started. */
    virtual void restoreCursor() = 0;
    virtual CursorHandle getCursor() = 0;
    virtual bool isJoystickExclusive() = 0;
    virtual void setJoystickExclusive(bool exclusive) = 0;
    /**
     * The pointer in virtual screen pixels while the left button is down:
     * false unless index is 0 and the button is down; true without writing
     * when out is null.
     */
    virtual bool getTouchPosition(uint32_t index, cVector2* out) = 0;
    virtual void clearLeftButtonDown() = 0;
    /** Without effect. */
    virtual void reservedValues38(int32_t a, int32_t b, int32_t c) = 0;
    /** Without effect. */
    virtual void reservedValues39(int32_t a, int32_t b, int32_t c) = 0;
};

} // namespace Engine
