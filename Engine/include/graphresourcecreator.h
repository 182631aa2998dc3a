#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu_device.h"
#include "singleton.h"

namespace Engine {

/**
 * How resources create their device objects, and the renderer's texture-memory
 * counter. The renderer implements it on its device; none of the operations
 * returns a result: the caller finds a null output when creation failed.
 */
class iGraphResourceCreator : public cSingleton<iGraphResourceCreator> {
public:
    ~iGraphResourceCreator() override = default;

    /**
     * With image bytes (`size` points at their count): decodes them and creates a
     * managed texture of the image's exact size, writing the image's width and
     * height; unrecognised data leaves `texture` null. Without bytes: a zero-filled
     * A8R8G8B8 texture of width × height in the given pool.
     */
    virtual void createTexture(const uint8_t* data, const uint32_t* size, std::unique_ptr<Platform::gpu::iTexture>& texture,
                               Platform::gpu::Pool pool, int32_t& imageWidth, int32_t& imageHeight, uint32_t width,
                               uint32_t height) = 0;

    /** Texture memory in bytes: what textures added and have not yet subtracted. */
    virtual uint32_t getTextureMemory() const = 0;
    virtual void addTextureMemory(uint32_t bytes) = 0;
    virtual void subtractTextureMemory(uint32_t bytes) = 0;
};

} // namespace Engine
