/*
 * Decodes texture bytes and creates a device texture of the same size on its own recording device,
 * so callers get the image's real width and height. Destruction also tears down the renderer and
 * textures registry instances.
 */
#include "decodedtextures.h"

#include "gfx/renderer.h"
#include "gfx/texturesregistry.h"
#include "image.h"

namespace DataCheck {

cDecodedTextures::cDecodedTextures() : m_device(Platform::gpu::createRecordingDevice(1024, 768)) {}

cDecodedTextures::~cDecodedTextures()
{
    gfxRenderer::destroyInstance();
    TexturesRegistry::destroyInstance();
}

void cDecodedTextures::createTexture(const uint8_t* data, uint32_t size, std::unique_ptr<Platform::gpu::iTexture>& out, Platform::gpu::Pool,
                                     uint32_t& imageWidth, uint32_t& imageHeight, uint32_t, uint32_t)
{
    Engine::cImage image;
    if (data == nullptr || !Engine::decodeTextureImage(data, size, image))
        return;
    const auto w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
    // The image sizes are written only when both decoding and texture creation succeed; otherwise
    // they keep the caller's values.
    if (m_device->createTexture(w, h, 1, 0, Platform::gpu::Format::A8R8G8B8, Platform::gpu::Pool::Managed, out) != Platform::gpu::Result::Ok)
        return;
    imageWidth = w;
    imageHeight = h;
}

} // namespace DataCheck
