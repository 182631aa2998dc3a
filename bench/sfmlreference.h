#pragma once

// Benchmark-only: the same sprites through SFML's graphics module, a second
// peer beside SDL's renderer. Built only when SFML is found at configure time;
// no SFML types cross this header.

#include <memory>

#include "../platform/src/gpu/sdlreference.h"

namespace bench {

class cSfmlSpriteRenderer {
public:
    /**
     * A render texture of the given size and a 32x32 texture, drawn with one sf::Sprite as SFML's own programs do;
     * throws std::runtime_error (SFML's context needs an X display: run under xvfb-run).
     * sameHeap: the heap thresholds the platform sets for its own windows, as for the SDL reference.
     */
    cSfmlSpriteRenderer(int width, int height, bool sameHeap);
    ~cSfmlSpriteRenderer();
    /** Clears, draws every sprite, and waits for the frame to finish by reading back one pixel. */
    void drawFrame(const Platform::gpu::reference::Sprite* sprites, std::size_t count);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace bench
