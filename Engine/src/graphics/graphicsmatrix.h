/*
 * Converts 4 x 4 matrices element by element between the engine's cMatrix4 and the device matrix
 * type, in both directions with the same row and column order, and transposes a cMatrix4.
 */
#pragma once

#include "matrix.h"
#include "platform/gpu_types.h"

namespace Engine {

inline Platform::gpu::Matrix toDevice(const cMatrix4& m)
{
    Platform::gpu::Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[r][c];
    return out;
}

inline cMatrix4 fromDevice(const Platform::gpu::Matrix& m)
{
    cMatrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[r][c];
    return out;
}

inline cMatrix4 transposed(const cMatrix4& m)
{
    cMatrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[c][r];
    return out;
}

} // namespace Engine
