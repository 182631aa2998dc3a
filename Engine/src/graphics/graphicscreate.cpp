#include "graphics/cgraphics.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "file.h"
#include "filemanager.h"
#include "platform/clock.h"
#include "trace.h"

namespace Engine {

namespace gpu = Platform::gpu;

namespace {

cImageCodec g_codec;

void reportDeviceError(gpu::Result result, const char* call)
{
    getPlatformString() = std::string("Direct3D function call failed\n") + call + "\n" + gpu::resultName(result);
}

// The whole file through the file manager; false when it is not indexed or cannot be read.
bool readWholeFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    iFileManager* files = iFileManager::s_instance;
    if (files == nullptr)
        return false;
    uint32_t access = kFileRead;
    std::unique_ptr<iFile> file(files->open(name, access));
    if (!file)
        return false;
    const int32_t size = file->getSize();
    bool ok = size >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = size == 0 || file->read(bytes.data(), static_cast<uint32_t>(size)) == size;
    }
    file->close();
    return ok;
}

bool isPvr(const std::vector<uint8_t>& bytes) { return bytes.size() >= 48 && std::memcmp(bytes.data() + 44, "PVR!", 4) == 0; }

// Reads every pixel of an A8R8G8B8 texture as packed ARGB, rows from the top.
bool readPixels(gpu::iTexture& texture, std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height)
{
    const gpu::TextureDesc desc = texture.getDesc();
    if (desc.format != gpu::Format::A8R8G8B8)
        return false;
    gpu::LockedRect locked{};
    if (texture.lockRect(locked, gpu::LockReadOnly) != gpu::Result::Ok || locked.bits == nullptr)
        return false;
    width = desc.width;
    height = desc.height;
    pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                    static_cast<size_t>(width) * 4);
    texture.unlockRect();
    return true;
}

} // namespace

void cGraphics::setImageCodec(const cImageCodec& codec) { g_codec = codec; }

bool cGraphics::isSupportedImage(const void* bytes, int32_t size) const
{
    return g_codec.isSupported != nullptr && bytes != nullptr && g_codec.isSupported(bytes, size);
}

void cGraphics::createIndexBuffer(uint32_t count, std::unique_ptr<gpu::iIndexBuffer>& out, gpu::Pool pool)
{
    out.reset();
    if (!m_device)
        return;
    const gpu::Result r = m_device->createIndexBuffer(count * 2, gpu::UsageWriteOnly, gpu::IndexFormat::Index16, pool, out);
    if (r == gpu::Result::OutOfVideoMemory && pool == gpu::Pool::Default)
        m_device->createIndexBuffer(count * 2, gpu::UsageWriteOnly, gpu::IndexFormat::Index16, gpu::Pool::Managed, out);
}

void cGraphics::createVertexBuffer(uint32_t count, uint32_t size, uint32_t fvf, std::unique_ptr<gpu::iVertexBuffer>& out, gpu::Pool pool)
{
    out.reset();
    if (!m_device)
        return;
    const gpu::Result r = m_device->createVertexBuffer(count * size, gpu::UsageWriteOnly, fvf, pool, out);
    if (r == gpu::Result::OutOfVideoMemory && pool == gpu::Pool::Default)
        m_device->createVertexBuffer(count * size, gpu::UsageWriteOnly, fvf, gpu::Pool::Managed, out);
}

void cGraphics::createVertexShader(const uint32_t* function, const void*, uint32_t& handle)
{
    handle = 0;
    if (!m_device || function == nullptr)
        return;
    // Stream 0: v0 position (three floats), v5 packed colour, v7 texture coordinates (two floats).
    static const uint32_t declaration[] = {0x20000000, 0x40020000, 0x40040005, 0x40010007, 0xFFFFFFFF};
    uint32_t created = 0;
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
    out.reset();
    if (!m_device)
        return;
    if (data != nullptr) {
        // Decoded images always go to the managed pool, whatever was asked.
        if (g_codec.decode != nullptr)
            g_codec.decode(*m_device, data, size, out, imageWidth, imageHeight);
        return;
    }
    gpu::Result r = m_device->createTexture(width, height, 1, 0, gpu::Format::A8R8G8B8, pool, out);
    if (r == gpu::Result::OutOfVideoMemory && pool == gpu::Pool::Default)
        r = m_device->createTexture(width, height, 1, 0, gpu::Format::A8R8G8B8, gpu::Pool::Managed, out);
    if (gpu::failed(r) || !out) {
        reportDeviceError(r, "CreateTexture(...)");
        out.reset();
        return;
    }
    gpu::LockedRect locked{};
    if (out->lockRect(locked, 0) == gpu::Result::Ok && locked.bits != nullptr) {
        std::memset(locked.bits, 0, static_cast<size_t>(locked.pitch) * height);
        out->unlockRect();
    }
}

void cGraphics::getAlphaMask(const std::string& fileName, AlphaMask& mask)
{
    std::vector<uint8_t> bytes;
    if (!m_device || !readWholeFile(fileName, bytes) || isPvr(bytes) || g_codec.decode == nullptr)
        return;
    std::unique_ptr<gpu::iTexture> texture;
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    if (!g_codec.decode(*m_device, bytes.data(), bytes.size(), texture, imageWidth, imageHeight) || !texture)
        return;
    bytes.clear();
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!readPixels(*texture, pixels, width, height))
        return;
    // The mask covers the image; the texture's row length steps through the pixels.
    mask.resize(imageWidth);
    for (auto& column : mask)
        column.resize(imageHeight, false);
    for (uint32_t y = 0; y < imageHeight && y < height; ++y)
        for (uint32_t x = 0; x < imageWidth && x < width; ++x)
            mask[x][y] = colorFromArgb(pixels[static_cast<size_t>(y) * width + x]).a > 0.001f;
}

void cGraphics::getColorMask(const std::string& fileName, std::vector<cColor>& colors, int32_t& width, int32_t& height)
{
    std::vector<uint8_t> bytes;
    if (!m_device || !readWholeFile(fileName, bytes))
        return;
    if (bytes.size() < 48) {
        trace("[cGraphics::getColorMask] ERROR. Bad size file.");
        return;
    }
    if (isPvr(bytes) || g_codec.decode == nullptr)
        return;
    // JNG and every other image go through the same decoders.
    std::unique_ptr<gpu::iTexture> texture;
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    if (!g_codec.decode(*m_device, bytes.data(), bytes.size(), texture, imageWidth, imageHeight) || !texture)
        return;
    std::vector<uint32_t> pixels;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    if (!readPixels(*texture, pixels, textureWidth, textureHeight))
        return;
    width = static_cast<int32_t>(imageWidth);
    height = static_cast<int32_t>(imageHeight);
    colors.assign(static_cast<size_t>(imageWidth) * imageHeight, cColor());
    for (uint32_t y = 0; y < imageHeight && y < textureHeight; ++y)
        for (uint32_t x = 0; x < imageWidth && x < textureWidth; ++x)
            colors[static_cast<size_t>(y) * imageWidth + x] = colorFromArgb(pixels[static_cast<size_t>(y) * textureWidth + x]);
}

} // namespace Engine
