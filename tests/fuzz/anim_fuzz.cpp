// The animation reader on arbitrary bytes: it may refuse them, never crash or
// hang; an accepted animation evaluates at any time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "resource/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        Engine::cAnimation animation("fuzz.anim", data, size);
        const std::vector<Engine::cMatrix4> poses(3, Engine::cMatrix4::scaling(2.0f));
        for (float t : {0.0f, 0.5f, -3.25f, 1e9f})
            animation.evaluate(t, &poses);
        for (uint32_t i = 0; i < animation.getTrackCount(); ++i)
            (void)animation.getCurrentFrame(i);
    } catch (const char*) {
    }
    return 0;
}
