#pragma once

// Stand-in for the renderer's batch records until they are part of the
// engine: the same names and fields, without the shader reference.

#include <cstdint>
#include <vector>

#include "matrix.h"
#include "platform/gpu_types.h"

namespace Engine {

class cAnimation;
class cTexture;
class iMesh;

struct cSpriteCorner {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0xFFFFFFFF;
};

struct cSpriteRecord {
    cSpriteCorner corners[4];
    uint32_t gridSize = 1;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    const void* constants = nullptr;
};

struct cMeshInstance {
    iMesh* mesh = nullptr;
    cAnimation* animation = nullptr;
    cTexture* texture = nullptr;
    float frame = 0.0f;
    cMatrix4 world;
    Platform::gpu::Material material{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 7.0f};
    bool lit = false;
    uint32_t lightConfig = 0;
    std::vector<cMatrix4> poses;
    float blendWeight = 0.0f;
    uint32_t color = 0xFFFFFFFF;
};

} // namespace Engine
