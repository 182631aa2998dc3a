#pragma once

#include <cstdint>
#include <vector>

#include "matrix.h"
#include "platform/gpu_types.h"

namespace Engine {

class cAnimation;
class cShader;
class cTexture;
class iMesh;

/** Registers of vertex-shader constants sent before a sprite entry is drawn. */
struct cShaderConstant {
    uint32_t reg = 0;
    const void* data = nullptr; ///< count x four floats; null sends nothing
    uint32_t count = 0;
};
using cShaderConstantList = std::vector<cShaderConstant>;

/** One corner of a sprite: virtual-screen position and packed ARGB colour. */
struct cSpriteCorner {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0xFFFFFFFF;
};

/**
 * One textured, coloured quadrilateral for the renderer's batch, drawn as
 * gridSize x gridSize cells. Corners are top left, top right, bottom left,
 * bottom right. The record owns one reference on its shader: it is released
 * when the record goes or takes another shader, and a copy takes its own.
 */
struct cSpriteRecord {
    cSpriteCorner corners[4];
    uint32_t gridSize = 1;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    /** Sent with the entry's shader; compared by address when sprites are merged into one draw. */
    const cShaderConstantList* constants = nullptr;

    cSpriteRecord() = default;
    cSpriteRecord(const cSpriteRecord& other);
    cSpriteRecord& operator=(const cSpriteRecord& other);
    ~cSpriteRecord();

    /** Adopts the caller's reference on the shader (null: the fixed sprite format) and releases the old one. */
    void setShader(cShader* shader);
    cShader* getShader() const { return m_shader; }

private:
    cShader* m_shader = nullptr;
};

/**
 * A mesh drawn by the renderer's batch. It refers to the mesh, animation and
 * texture without owning them: whoever queues it keeps them alive until the
 * frame is rendered.
 */
struct cMeshInstance {
    iMesh* mesh = nullptr;
    cAnimation* animation = nullptr;
    cTexture* texture = nullptr;
    /** Time handed to the animation. */
    float frame = 0.0f;
    cMatrix4 world;
    Platform::gpu::Material material{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 7.0f};
    bool lit = false;
    /** Index of the renderer's light configuration used when lit. */
    uint32_t lightConfig = 0;
    /** Second pose per bone, blended in by blendWeight when that is above 0. */
    std::vector<cMatrix4> poses;
    float blendWeight = 0.0f;
    /** The colour the owning control keeps with the instance; the batch does not use it. */
    uint32_t color = 0xFFFFFFFF;
};

} // namespace Engine
