// The engine's own input service over the platform's devices, in place of a
// fake, for tests that care how edges fall into frames: the test feeds what
// the system reports between two frames (pointer moves, button edges), and
// each frame polls the service as the frame driver does. The test pointer
// stands in for the system's, in client pixels. While it lives it is the
// input service; the one it stood in for comes back when it goes.
#pragma once

#include <cstdint>
#include <memory>

#include "input/cinput.h"
#include "platform/inputfeed.h"
#include "startparams.h"

class cDeviceInput {
public:
    cDeviceInput() : m_replaced(Engine::iInput::s_instance)
    {
        Engine::iInput::s_instance = nullptr;
        Platform::feedInputFocus(true);
        Platform::feedMouseButtonsSwapped(false);
        Platform::attachTestPointer(true);
        m_service = std::make_unique<Engine::cInput>(m_params);
        m_service->acquireDevices();
    }
    ~cDeviceInput()
    {
        m_service.reset();
        Platform::attachTestPointer(false);
        Platform::feedInputFocus(false);
        Engine::iInput::s_instance = m_replaced;
    }

    /** The pointer moves to the client point. */
    void moveTo(std::int32_t x, std::int32_t y) { Platform::feedPointerPosition(x, y); }
    /** The left button goes down (true) or up where the pointer stands. */
    void left(bool down) { Platform::feedMouseButton(0, down); }
    /** The frame driver's poll: what arrived since the last one becomes this frame's input. */
    void poll() { m_service->update(); }

    Engine::cInput& service() { return *m_service; }

    cDeviceInput(const cDeviceInput&) = delete;
    cDeviceInput& operator=(const cDeviceInput&) = delete;

private:
    Engine::iInput* m_replaced;
    EngineStartParams m_params{"", nullptr, nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<Engine::cInput> m_service;
};
