#include "gfx/shellstandins.h"

#include <array>
#include <cstddef>
#include <map>

namespace {

// One consumed flag per index 0..9; flagIndex clamps other indexes, so -3 uses flag 0 and 12 uses
// flag 9.
constexpr int kConsumedFlags = 10;

struct PointerState {
    bool enabled = true;
    bool down = false;
    Engine::cVector2 pos;
    std::array<bool, kConsumedFlags> consumed{};
    // Per index queried so far: its down-and-unconsumed state at the last frame start, and whether
    // that state changed then.
    std::map<int, bool> lastPressed;
    std::map<int, bool> pressedOnce;
    PfxParticles::IPfxParticleLibrary* particles = nullptr;
};

PointerState& state()
{
    // A function-local static, so the state exists from the first call in any order of use.
    static PointerState s;
    return s;
}

int flagIndex(int index) { return index < 0 ? 0 : (index >= kConsumedFlags ? kConsumedFlags - 1 : index); }

} // namespace

bool isPointerDown(int index, Engine::cVector2* pos)
{
    const PointerState& s = state();
    // Only index 0 can ever report down; a disabled pointer reports up for every index.
    if (!s.enabled || index != 0 || !s.down)
        return false;
    if (pos != nullptr)
        *pos = s.pos;
    return true;
}

void consumePointer(int index) { state().consumed[static_cast<std::size_t>(flagIndex(index))] = true; }

bool isPointerDownUnconsumed(int index, Engine::cVector2* pos)
{
    // The consumed flag is checked first, so a consumed pointer leaves pos untouched.
    return !state().consumed[static_cast<std::size_t>(flagIndex(index))] && isPointerDown(index, pos);
}

bool isPointerPressedOnce(int index)
{
    PointerState& s = state();
    const bool now = isPointerDownUnconsumed(index);
    const auto it = s.lastPressed.find(index);
    // The first query only registers the index; it takes part in the edge tracking from the next
    // standinBeginPointerFrame on.
    if (it == s.lastPressed.end()) {
        s.lastPressed[index] = now;
        s.pressedOnce[index] = false;
        return false;
    }
    // Answers the flag computed at frame start, so it stays the same for every query in the frame
    // and is also true on the frame the pointer goes up.
    return s.pressedOnce[index];
}

void standinSetPointer(bool down, const Engine::cVector2& pos)
{
    state().down = down;
    // An up pointer keeps its last down position.
    if (down)
        state().pos = pos;
}

void standinBeginPointerFrame()
{
    PointerState& s = state();
    // Cleared before the loop so the new state ignores last frame's consumption; consumption this
    // frame cannot affect the flags computed here.
    s.consumed.fill(false);
    for (auto& [index, last] : s.lastPressed) {
        const bool now = isPointerDownUnconsumed(index);
        s.pressedOnce[index] = now != last;
        last = now;
    }
}

void standinEnablePointer(bool enabled) { state().enabled = enabled; }

PfxParticles::IPfxParticleLibrary* getEffectsParticleLibrary() { return state().particles; }

void standinSetEffectsParticleLibrary(PfxParticles::IPfxParticleLibrary* library) { state().particles = library; }

TexturesRegistry* TexturesRegistry::getInstance()
{
    static TexturesRegistry registry;
    return &registry;
}

const TexturesRegistry::Entry* TexturesRegistry::find(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it != m_entries.end() ? &it->second : nullptr;
}

void TexturesRegistry::resolveTexture(std::string& name) const
{
    const Entry* e = find(name);
    if (e == nullptr)
        return;
    if (m_highResolution && !e->second.texture.empty())
        name = e->second.texture;
    else if (!e->first.texture.empty())
        name = e->first.texture;
}

void TexturesRegistry::resolveRect(const std::string& name, gfxRect& rect) const
{
    const Entry* e = find(name);
    if (e == nullptr)
        return;
    // Chosen by texture non-emptiness, exactly as resolveTexture chooses, so the rectangle belongs
    // to the texture picked.
    if (m_highResolution && !e->second.texture.empty())
        rect = e->second.rect;
    else if (!e->first.texture.empty())
        rect = e->first.rect;
}

void TexturesRegistry::resolveFont(const std::string& name, std::string& out) const
{
    const Entry* e = find(name);
    if (e == nullptr)
        return;
    if (m_highResolution && !e->second.font.empty())
        out = e->second.font;
    else if (!e->first.font.empty())
        out = e->first.font;
}
