// An input service whose pointer the test sets: getTouchPosition answers for
// index 0 while `down` is set, at `position`.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "input.h"
#include "vector2.h"

// Most members are no-ops or fixed answers; tests steer it only through down, active, position,
// keys and charHandlers.
class cFakeInput final : public Engine::iInput {
public:
    bool down = false;
    /** What isActive reports. */
    bool active = false;
    Engine::cVector2 position;
    /** The key codes isKeyDown reports held. */
    std::set<uint32_t> keys;
    // Registered character handlers in registration order, each function and instance pair at most
    // once.
    std::vector<std::pair<CharHandler, void*>> charHandlers;

    void addKeyHandler(uint32_t, KeyHandler, void*) override {}
    void removeKeyHandler(uint32_t, KeyHandler, void*) override {}
    void clearKeyHandlers(uint32_t) override {}
    void clearAllKeyHandlers() override {}
    void addCharHandler(CharHandler function, void* instance) override
    {
        // A pair already present is ignored, so queueChar calls each handler once per unit.
        for (const auto& h : charHandlers)
            if (h.first == function && h.second == instance)
                return;
        charHandlers.emplace_back(function, instance);
    }
    void clearCharHandlers() override { charHandlers.clear(); }
    void removeCharHandler(CharHandler function, void* instance) override
    {
        // Removes every matching pair; removing a pair that was never added does nothing.
        std::erase_if(charHandlers, [&](const auto& h) { return h.first == function && h.second == instance; });
    }
    void reservedSetValues(int32_t, int32_t, int32_t) override {}
    // Returns references to empty members that live as long as the fake.
    const std::wstring& reservedGetName() override { return m_name; }
    void reservedSetName(const std::string&) override {}
    void addMouseAxisHandler(AxisHandler, void*) override {}
    void removeMouseAxisHandler(AxisHandler, void*) override {}
    void addRawKeyHandler(RawKeyHandler, void*) override {}
    void removeRawKeyHandler(RawKeyHandler, void*) override {}
    void clearRawKeyHandlers() override {}
    void addJoystickAxisHandler(AxisHandler, void*) override {}
    void removeJoystickAxisHandler(AxisHandler, void*) override {}
    void queueChar(uint16_t unit) override
    {
        // Walks a copy of the list, so a handler that adds or removes handlers during the call
        // cannot break the loop; a handler added this way is not called for this unit.
        for (const auto& h : std::vector(charHandlers))
            h.first(unit, h.second);
    }
    void queueRawKey(uint32_t) override {}
    void requestClick() override {}
    void requestWheelReset() override {}
    void update() override {}
    bool isKeyDown(uint32_t code) override { return keys.count(code) != 0; }
    const std::string& getKeyName(uint32_t) override { return m_key; }
    bool isMouseExclusive() override { return false; }
    void setMouseExclusive(bool) override {}
    bool hasJoystick() override { return false; }
    bool isLeftButtonDown() override { return down; }
    bool isActive() override { return active; }
    void setCursor(CursorHandle) override {}
    void restoreCursor() override {}
    CursorHandle getCursor() override { return nullptr; }
    bool isJoystickExclusive() override { return false; }
    void setJoystickExclusive(bool) override {}
    bool getTouchPosition(uint32_t index, Engine::cVector2* out) override
    {
        // Only one pointer exists: index 0, and only while the button is down.
        if (index != 0 || !down)
            return false;
        // A null out still gets true, so callers can ask whether the pointer is down without
        // reading its position.
        if (out != nullptr)
            *out = position;
        return true;
    }
    // Clearing down also makes getTouchPosition return false.
    void clearLeftButtonDown() override { down = false; }
    void reservedValues38(int32_t, int32_t, int32_t) override {}
    void reservedValues39(int32_t, int32_t, int32_t) override {}

private:
    std::wstring m_name;
    std::string m_key;
};
