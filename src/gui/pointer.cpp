/*
 * Keeps file-local pointer state over the engine input: an on/off flag, one consumed flag per
 * index, and a map of tracked indexes with their last state and whether it changed. isPointerDown
 * starts tracking an index the first time it sees it. updatePointerSnapshot, at the start of a
 * frame, clears the consumed flags and recomputes each tracked index's change, which
 * isPointerPressedOnce then reports.
 */
#include "gui/pointer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>

#include "input.h"

namespace {

constexpr std::uint32_t kConsumedFlags = 10;

struct cPointerCacheEntry {
    bool state = false;
    bool changed = false;
};

bool g_pointerInputEnabled = true;
std::array<bool, kConsumedFlags> g_pointerConsumed{};
std::map<std::uint32_t, cPointerCacheEntry> g_pointerCache;

// Indexes are clamped, so 9 and every larger index share the last flag.
bool& consumedFlag(std::uint32_t index) { return g_pointerConsumed[std::min(index, kConsumedFlags - 1)]; }

} // namespace

void consumePointer(std::uint32_t index) { consumedFlag(index) = true; }

bool isPointerConsumed(std::uint32_t index) { return consumedFlag(index); }

bool isPointerDown(std::uint32_t index, Engine::cVector2* pos)
{
    if (!g_pointerInputEnabled)
        return false;
    Engine::iInput* input = Engine::iInput::s_instance;
    const bool down = input != nullptr && input->getTouchPosition(index, pos);
    // An index first seen here is stored with its change set, so isPointerPressedOnce answers true
    // for it until the next snapshot.
    if (g_pointerCache.find(index) == g_pointerCache.end())
        g_pointerCache[index] = {down, true};
    return down;
}

bool isPointerDownUnconsumed(std::uint32_t index, Engine::cVector2* pos)
{
    return isPointerDown(index, pos) && !consumedFlag(index);
}

bool isPointerPressedOnce(std::uint32_t index)
{
    if (!g_pointerInputEnabled)
        return false;
    if (const auto it = g_pointerCache.find(index); it != g_pointerCache.end())
        return it->second.changed;
    // isPointerDown inserts an entry with its change set first; this line overwrites it with no
    // change, so this first query answers false.
    const bool state = isPointerDown(index, nullptr) && !consumedFlag(index);
    g_pointerCache[index] = {state, false};
    return false;
}

bool getPointerState()
{
    Engine::iInput* input = Engine::iInput::s_instance;
    return g_pointerInputEnabled && input != nullptr && input->isLeftButtonDown();
}

void setPointerInputEnabled(bool enabled) { g_pointerInputEnabled = enabled; }

void updatePointerSnapshot()
{
    g_pointerConsumed.fill(false);
    // With input off, the consumed flags are still cleared but tracked entries keep their last
    // values.
    if (!g_pointerInputEnabled)
        return;
    for (auto& [index, entry] : g_pointerCache) {
        // The consumed flags were just cleared, so this is the plain down state at snapshot time.
        const bool now = isPointerDown(index, nullptr) && !consumedFlag(index);
        entry.changed = now != entry.state;
        entry.state = now;
    }
}

void clearPointerCache() { g_pointerCache.clear(); }
