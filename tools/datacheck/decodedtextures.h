#pragma once

#include <cstdint>
#include <memory>

#include "graphics.h"
#include "platform/gpu_recording.h"

namespace DataCheck {

/**
 * Textures decoded onto a recording device while it lives, as the
 * renderer's resource creator would make them: sprites and fonts then know
 * their sizes, and an image that does not decode leaves no device texture.
 * The renderer and the textures registry made meanwhile go with it.
 */
class cDecodedTextures final : public Engine::iGraphResourceCreator {
public:
    cDecodedTextures();
    ~cDecodedTextures() override;

    void createIndexBuffer(uint32_t, std::unique_ptr<Platform::gpu::iIndexBuffer>&, Platform::gpu::Pool) override {}
    void createVertexBuffer(uint32_t, uint32_t, uint32_t, std::unique_ptr<Platform::gpu::iVertexBuffer>&, Platform::gpu::Pool) override {}
    void createVertexShader(const uint32_t*, const void*, uint32_t& handle) override { handle = 0; }
    void deleteVertexShader(const uint32_t*) override {}
    void createTexture(const uint8_t* data, uint32_t size, std::unique_ptr<Platform::gpu::iTexture>& out, Platform::gpu::Pool,
                       uint32_t& imageWidth, uint32_t& imageHeight, uint32_t, uint32_t) override;

    cDecodedTextures(const cDecodedTextures&) = delete;
    cDecodedTextures& operator=(const cDecodedTextures&) = delete;

private:
    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
};

} // namespace DataCheck
