/*
 * Creates GPU resources for cGraphics: index and vertex buffers, a vertex shader with a fixed
 * stream layout and textures, and reads alpha and colour masks from files. The buffer and texture
 * helpers reset their output first, so with no device the caller gets an empty pointer. A buffer
 * request in the Default pool that runs out of video memory is tried once more in the Managed
 * pool. Texture decoding and mask reading are passed on to free functions.
 */
#include "graphics/cgraphics.h"

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "graphics/imagetexture.h"
#include "image.h"

namespace Engine {

namespace gpu = Platform::gpu;

bool cGraphics::isSupportedImage(const void* bytes, int32_t size) const { return Engine::isSupportedImage(bytes, size); }

void cGraphics::createIndexBuffer(uint32_t count, std::unique_ptr<gpu::iIndexBuffer>& out, gpu::Pool pool)
{
    out.reset();
    if (!m_device)
        return;
    // Indices are 16-bit, so the byte size is count * 2: 600 indices ask for 1200 bytes.
    const gpu::Result r = m_device->createIndexBuffer(count * 2, gpu::UsageWriteOnly, gpu::IndexFormat::Index16, pool, out);
    // Only an out-of-video-memory result in the Default pool is retried, in the Managed pool; any
    // other result, or any other pool, keeps the first attempt's outcome.
    if (r == gpu::Result::OutOfVideoMemory && pool == gpu::Pool::Default)
        m_device->createIndexBuffer(count * 2, gpu::UsageWriteOnly, gpu::IndexFormat::Index16, gpu::Pool::Managed, out);
}

void cGraphics::createVertexBuffer(uint32_t count, uint32_t size, uint32_t fvf, std::unique_ptr<gpu::iVertexBuffer>& out, gpu::Pool pool)
{
    out.reset();
    if (!m_device)
        return;
    // The byte size is count vertices of size bytes each: 400 vertices of 24 bytes ask for 9600
    // bytes.
    const gpu::Result r = m_device->createVertexBuffer(count * size, gpu::UsageWriteOnly, fvf, pool, out);
    if (r == gpu::Result::OutOfVideoMemory && pool == gpu::Pool::Default)
        m_device->createVertexBuffer(count * size, gpu::UsageWriteOnly, fvf, gpu::Pool::Managed, out);
}

void cGraphics::createVertexShader(const uint32_t* function, const void*, uint32_t& handle)
{
    // handle stays 0 when there is no device, no function or the creation fails, and
    // deleteVertexShader treats 0 as nothing to delete.
    handle = 0;
    if (!m_device || function == nullptr)
        return;
    // Stream 0: v0 position (three floats), v5 packed colour, v7 texture coordinates (two floats).
    static const uint32_t declaration[] = {0x20000000, 0x40020000, 0x40040005, 0x40010007, 0xFFFFFFFF};
    uint32_t created = 0;
    // The handle is written only when creation reports Ok.
    if (m_device->createVertexShader(declaration, function, created, 0) == gpu::Result::Ok)
        handle = created;
}

void cGraphics::deleteVertexShader(const uint32_t* handle)
{
    if (m_device && handle != nullptr && *handle != 0)
        m_device->deleteVertexShader(*handle);
}

void cGraphics::createTexture(const uint8_t* data, uint32_t size, std::unique_ptr<gpu::iTexture>& out, gpu::Pool pool,
                              uint32_t& imageWidth, uint32_t& imageHeight, uint32_t width, uint32_t height)
{
    // Reset first, so with no device out is empty and imageWidth and imageHeight keep the caller's
    // values.
    out.reset();
    if (m_device)
        createDeviceTexture(*m_device, data, size, out, pool, imageWidth, imageHeight, width, height);
}

void cGraphics::getAlphaMask(const std::string& fileName, AlphaMask& mask) { readAlphaMask(fileName, mask); }

void cGraphics::getColorMask(const std::string& fileName, std::vector<cColor>& colors, int32_t& width, int32_t& height)
{
    // One mask at a time, on the window thread: a call from within the file
    // read of another is a caller's fault, caught here in debug builds.
    [[maybe_unused]] static bool used = false;
    assert(!used);
    // The destructor clears the flag on every way out of the function, including an exception from
    // readColorMask, so the next call does not trip the assert.
    struct cUseGuard {
        cUseGuard() { used = true; }
        ~cUseGuard() { used = false; }
        cUseGuard(const cUseGuard&) = delete;
        cUseGuard& operator=(const cUseGuard&) = delete;
    } guard;
    readColorMask(fileName, colors, width, height);
}

} // namespace Engine
