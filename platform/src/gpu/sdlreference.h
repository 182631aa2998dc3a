#pragma once

// Benchmark-only: the same quads through SDL's own accelerated renderer, for comparison.
// Built into the benchmark, not into the platform library; no SDL types cross this header.

#include <cstdint>
#include <memory>

namespace Platform::gpu::reference {

struct Sprite {
    float x, y, size, angleDegrees;
    std::uint32_t tint; ///< packed ARGB
};

class cSdlSpriteRenderer {
public:
    /**
     * A hidden window of the given size with an accelerated SDL renderer and a 32x32 texture; throws std::runtime_error.
     * sameHeap gives the process the heap thresholds the platform's own windows set (a like-for-like comparison);
     * without it SDL runs on the C library's defaults, as any program of its own would.
     */
    cSdlSpriteRenderer(int width, int height, bool sameHeap);
    ~cSdlSpriteRenderer();
    /** Clears, draws every sprite with SDL_RenderCopyEx, presents and waits for the frame to finish. */
    void drawFrame(const Sprite* sprites, std::size_t count);
    const char* rendererName() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform::gpu::reference
