#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input.h"
#include "input/handlerset.h"
#include "keynames.h"
#include "platform/input.h"
#include "platform/window.h"

struct EngineStartParams;

namespace Engine {

/** The input service over the platform's keyboard, mouse and first joystick. */
class cInput final : public iInput {
public:
    /** Opens the devices for the record's main window; none is acquired yet. */
    explicit cInput(const EngineStartParams& params);
    ~cInput() override;

    void addKeyHandler(uint32_t code, KeyHandler function, void* instance) override;
    void removeKeyHandler(uint32_t code, KeyHandler function, void* instance) override;
    void clearKeyHandlers(uint32_t code) override;
    void clearAllKeyHandlers() override;
    void addCharHandler(CharHandler function, void* instance) override;
    void clearCharHandlers() override { m_char_handlers.clear(); }
    void removeCharHandler(CharHandler function, void* instance) override;
    void reservedSetValues(int32_t, int32_t, int32_t) override {}
    const std::wstring& reservedGetName() override;
    void reservedSetName(const std::string&) override {}
    void addMouseAxisHandler(AxisHandler function, void* instance) override;
    void removeMouseAxisHandler(AxisHandler function, void* instance) override;
    void addRawKeyHandler(RawKeyHandler function, void* instance) override;
    void removeRawKeyHandler(RawKeyHandler function, void* instance) override;
    void clearRawKeyHandlers() override { m_raw_key_handlers.clear(); }
    void addJoystickAxisHandler(AxisHandler function, void* instance) override;
    void removeJoystickAxisHandler(AxisHandler function, void* instance) override;
    void queueChar(uint16_t unit) override;
    void queueRawKey(uint32_t virtualKey) override;
    void requestClick() override { m_click_requested = true; }
    void requestWheelReset() override { m_wheel_reset_requested = true; }
    void update() override;
    bool isKeyDown(uint32_t keyCode) override;
    bool isActive() override { return m_key_active; }
    const std::string& getKeyName(uint32_t keyCode) override;
    bool isMouseExclusive() override { return m_mouse_exclusive; }
    void setMouseExclusive(bool exclusive) override;
    bool hasJoystick() override { return m_joystick != nullptr; }
    bool isLeftButtonDown() override { return m_left_button_down; }
    void setCursor(CursorHandle cursor) override;
    void restoreCursor() override;
    CursorHandle getCursor() override { return m_cursor; }
    bool isJoystickExclusive() override { return m_joystick_exclusive; }
    void setJoystickExclusive(bool exclusive) override;
    bool getTouchPosition(uint32_t index, cVector2* out) override;
    void clearLeftButtonDown() override { m_left_button_down = false; }
    void reservedValues38(int32_t, int32_t, int32_t) override {}
    void reservedValues39(int32_t, int32_t, int32_t) override {}

    /** Acquires every device and drops the mouse events that waited; true when no acquire failed. */
    bool acquireDevices();
    /** True when no device refused to let go. */
    bool unacquireDevices();
    /** Takes the keyboard snapshot now and reports how the read went. */
    Platform::InputResult refreshKeyState();
    /** Re-creates the mouse's settings (non-exclusive, 1024 events) and acquires it. */
    bool resetMouse();
    /** The same for the joystick, with its axis range; false without a joystick. */
    bool resetJoystick();

    cInput(const cInput&) = delete;
    cInput& operator=(const cInput&) = delete;

private:
    static constexpr uint32_t kQueueSize = 1024;
    static constexpr uint32_t kBufferSize = 1024;

    using KeySet = cHandlerSet<KeyHandler>;
    using CharSet = cHandlerSet<CharHandler>;
    using RawKeySet = cHandlerSet<RawKeyHandler>;
    using AxisSet = cHandlerSet<AxisHandler>;

    void dispatchQueues();
    void appendPending(uint32_t code);
    void readKeyboardEvents();
    void readMouseEvents();
    /** Hands a mouse button's code to the handlers; the left button's state follows it. */
    void deliverMouseCode(uint32_t code);
    /** Where the pointer stood at the event: its own point, else the pointer's position now. */
    void eventPoint(const Platform::InputEvent& event, int& x, int& y) const;
    void readJoystickEvents();
    void readMouseState();
    void readJoystickState();
    bool usable(Platform::InputResult result, Platform::InputDeviceHandle device, const char* call);

    bool m_key_active = false;
    bool m_key_queued = false;
    Platform::WindowHandle m_window = nullptr;
    Platform::InputDeviceHandle m_keyboard = nullptr;
    Platform::InputDeviceHandle m_mouse = nullptr;
    Platform::InputDeviceHandle m_joystick = nullptr;
    std::array<Platform::InputEvent, kBufferSize> m_keyboard_buffer{};
    std::array<Platform::InputEvent, kBufferSize> m_mouse_buffer{};
    std::array<Platform::InputEvent, kBufferSize> m_joystick_buffer{};
    std::array<uint16_t, kQueueSize> m_char_queue{};
    uint32_t m_char_count = 0;
    std::array<uint32_t, kQueueSize> m_raw_key_queue{};
    uint32_t m_raw_key_count = 0;
    std::vector<KeySet> m_key_handlers;
    AxisSet m_mouse_axis_handlers;
    CharSet m_char_handlers;
    RawKeySet m_raw_key_handlers;
    AxisSet m_joystick_axis_handlers;
    uint8_t m_key_state[256] = {};
    bool m_key_state_valid = false;
    KeyNameMap m_key_names;
    bool m_mouse_exclusive = false;
    bool m_joystick_exclusive = false;
    bool m_left_button_down = false;
    /** Client position where the held left button read in the latest frame. */
    int m_held_x = 0;
    int m_held_y = 0;
    /**
     * Set for a frame whose held left button reads where an edge happened
     * (its press, or the release that waits) rather than where the pointer is.
     */
    bool m_edge_point = false;
    int m_edge_x = 0;
    int m_edge_y = 0;
    /**
     * Mouse button codes read but not yet handed out: a left release that
     * came after the pointer moved waits one frame, with what followed it.
     */
    std::vector<uint32_t> m_mouse_waiting;
    CursorHandle m_cursor = nullptr;
    CursorHandle m_default_cursor = nullptr;
    bool m_click_requested = false;
    bool m_wheel_reset_requested = false;
    std::vector<cHandler<KeyHandler>> m_pending;
};

} // namespace Engine
