#pragma once
// Stands in for the renderer's resource creator until the renderer exists:
// texture creation on a given device and the texture-memory counter, nothing more.

#include "graphresourcecreator.h"
#include "imagetexture.h"

namespace Engine {

class cStandInResourceCreator final : public iGraphResourceCreator {
public:
    explicit cStandInResourceCreator(Platform::gpu::iDevice& device) : m_device(device) {}

    void createTexture(const uint8_t* data, const uint32_t* size, std::unique_ptr<Platform::gpu::iTexture>& texture,
                       Platform::gpu::Pool pool, int32_t& imageWidth, int32_t& imageHeight, uint32_t width, uint32_t height) override
    {
        createDeviceTexture(m_device, data, size, texture, pool, imageWidth, imageHeight, width, height);
    }
    uint32_t getTextureMemory() const override { return m_textureMemory; }
    void addTextureMemory(uint32_t bytes) override { m_textureMemory += bytes; }
    void subtractTextureMemory(uint32_t bytes) override { m_textureMemory -= bytes; }

private:
    Platform::gpu::iDevice& m_device;
    uint32_t m_textureMemory = 0;
};

} // namespace Engine
