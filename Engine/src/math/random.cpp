/*
 * Random numbers drawn from crtRand. Each function first reseeds with crtSrand when its seed is
 * positive, so a seed of zero or below continues the current sequence, and the same positive seed
 * starts the same sequence again.
 */
#include "mathutil.h"

#include "crtrand.h"

#include "safeguards.h"

namespace Engine {

namespace {

constexpr float kRandMax = static_cast<float>(kCrtRandMax);

void reseedIfAsked(int32_t seed)
{
    if (seed > 0)
        crtSrand(static_cast<uint32_t>(seed));
}

void reseedIfAsked(float seed)
{
    // The float seed is truncated: 2.9 seeds 2, and a seed such as 0.5 passes the test but seeds
    // 0.
    if (seed > 0.0f)
        crtSrand(static_cast<uint32_t>(static_cast<int32_t>(seed)));
}

} // namespace

int32_t randomInt(int32_t min, int32_t max, int32_t seed)
{
    reseedIfAsked(seed);
    // Equal bounds would divide by zero; they draw from a range of one value.
    const int64_t span = max == min ? 1 : static_cast<int64_t>(max) - min;
    // The span is computed in 64 bits so max - min cannot overflow. The remainder lies in [0,
    // span), so max itself is never returned: randomInt(1, 4, 0) gives 1, 2 or 3.
    return static_cast<int32_t>(crtRand() % span + min);
}

float randomFloat(float min, float max, float seed)
{
    reseedIfAsked(seed);
    // A draw of 0 gives min, and a draw of kCrtRandMax gives max.
    return static_cast<float>(crtRand()) * (max - min) / kRandMax + min;
}

int32_t randomRaw(int32_t seed)
{
    reseedIfAsked(seed);
    return crtRand();
}

float randomUnit(float seed)
{
    reseedIfAsked(seed);
    return static_cast<float>(crtRand()) / kRandMax;
}

float randomSigned(float seed)
{
    reseedIfAsked(seed);
    return static_cast<float>(crtRand()) * 2.0f / kRandMax - 1.0f;
}

cVector2 cVector2::randomPointInRect(float left, float top, float right, float bottom)
{
    cVector2 v;
    // A seed of 0 means no reseeding, so both coordinates continue the current sequence.
    v.x = randomFloat(left, right, 0.0f);
    v.y = randomFloat(top, bottom, 0.0f);
    return v;
}

} // namespace Engine
