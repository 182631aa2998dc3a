/*
 * Turns image file bytes into GPU textures and into mask data. A file is read whole through the
 * file manager and decoded into a cImage by decodeTextureImage. That image is then either handed
 * to the device, with the cImage emptied as its pixels go, or sampled pixel by pixel into an alpha
 * mask or a row-major colour array. createDeviceTexture either decodes given bytes or, without
 * data, makes a zeroed ARGB texture of the asked size. A mask that fails to decode is traced and
 * leaves the caller's outputs as they were.
 */
#include "graphics/imagetexture.h"

#include <cstring>
#include <string>

#include "file.h"
#include "file/profiler.h"
#include "filemanager.h"
#include "platform/clock.h"
#include "trace.h"

namespace Engine {

using Platform::gpu::iTexture;

namespace {

// The whole file through the file manager; false when the name is not indexed.
bool readWholeFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    iFileManager* files = iFileManager::instance();
    if (files == nullptr)
        return false;
    uint32_t access = kFileRead;
    std::unique_ptr<iFile> file(files->open(name, access));
    if (!file)
        return false;
    // A negative size is read as empty. After the read, the vector is cut to the bytes actually
    // got, so a short or failed read still returns true with fewer or no bytes.
    const int32_t size = file->getSize();
    bytes.resize(size > 0 ? size_t(size) : 0);
    const int32_t got = bytes.empty() ? 0 : file->read(bytes.data(), uint32_t(bytes.size()));
    bytes.resize(got > 0 ? size_t(got) : 0);
    return true;
}

bool isPvr(const std::vector<uint8_t>& bytes)
{
    // The PVR test needs at least 48 bytes, because the tag is compared at offset 44.
    return bytes.size() >= 48 && std::memcmp(bytes.data() + 44, "PVR!", 4) == 0;
}

// A mask file's pixels, or false with the reason traced.
bool decodeMask(const std::string& name, const std::vector<uint8_t>& bytes, cImage& image)
{
    std::string reason;
    // A PVR file is refused before any decode is tried. Otherwise decodeTextureImage writes the
    // reason only when it fails.
    if (isPvr(bytes))
        reason = "a PVR image cannot serve as a mask";
    else if (decodeTextureImage(bytes.data(), bytes.size(), image, &reason))
        return true;
    trace("(EE) Mask '%s' could not be decoded: %s", name.c_str(), reason.c_str());
    return false;
}

} // namespace

Platform::gpu::Format deviceFormat(ePixelFormat format)
{
    // Every format not listed, including unknown ones, falls to A8R8G8B8.
    switch (format) {
    case ePixelFormat::R5G6B5: return Platform::gpu::Format::R5G6B5;
    case ePixelFormat::A4R4G4B4: return Platform::gpu::Format::A4R4G4B4;
    case ePixelFormat::A1R5G5B5: return Platform::gpu::Format::A1R5G5B5;
    default: return Platform::gpu::Format::A8R8G8B8;
    }
}

bool createImageTexture(Platform::gpu::iDevice& device, cImage& image, std::unique_ptr<iTexture>& texture)
{
    texture.reset();
    // The texture was reset first, so a refused size leaves the caller holding no texture.
    if (image.width <= 0 || image.height <= 0)
        return false;
    std::unique_ptr<iTexture> created;
    if (device.createTexture(uint32_t(image.width), uint32_t(image.height), 1, 0, deviceFormat(image.format),
                             Platform::gpu::Pool::Managed, created) != Platform::gpu::Result::Ok || !created)
        return false;
    // Straight from the decoded pixels, which go as the device's copy fills:
    // a large picture is not held whole twice, nor three times through a
    // lock's copy.
    const bool sent = created->takeFromMemory(image.pixels.data(), image.pitch) == Platform::gpu::Result::Ok;
    // The image is emptied whether or not the upload succeeded, so the caller's cImage is always
    // cleared once a texture was created.
    image = cImage();
    if (!sent)
        return false;
    texture = std::move(created);
    return true;
}

bool decodeTextureImage(Platform::gpu::iDevice& device, const uint8_t* bytes, size_t size, std::unique_ptr<iTexture>& texture,
                        uint32_t& imageWidth, uint32_t& imageHeight)
{
    cImage image;
    // On a failed decode, imageWidth and imageHeight keep their old values.
    if (!decodeTextureImage(bytes, size, image)) {
        texture.reset();
        return false;
    }
    imageWidth = uint32_t(image.width);
    imageHeight = uint32_t(image.height);
    return createImageTexture(device, image, texture);
}

void createDeviceTexture(Platform::gpu::iDevice& device, const uint8_t* data, uint32_t size, std::unique_ptr<iTexture>& texture,
                         Platform::gpu::Pool pool, uint32_t& imageWidth, uint32_t& imageHeight, uint32_t width, uint32_t height)
{
    using Platform::gpu::Result;
    texture.reset();
    // Only the decode path adds to the profiler's resource time and count.
    const uint32_t start = Platform::tickCountMs();
    if (data != nullptr) {
        // Decoded images always go to the managed pool, whatever was asked.
        decodeTextureImage(device, data, size, texture, imageWidth, imageHeight);
        g_fileProfiler.getResourceTime += Platform::tickCountMs() - start;
        ++g_fileProfiler.getResourceCount;
        return;
    }
    const auto format = Platform::gpu::Format::A8R8G8B8;
    Result result = device.createTexture(width, height, 1, 0, format, pool, texture);
    // Only an out-of-video-memory failure in the default pool is retried, and then in the managed
    // pool.
    if (result == Result::OutOfVideoMemory && pool == Platform::gpu::Pool::Default)
        result = device.createTexture(width, height, 1, 0, format, Platform::gpu::Pool::Managed, texture);
    if (result != Result::Ok || !texture) {
        // The error text is kept for the platform and no texture is returned.
        getPlatformString() = std::string("Direct3D function call failed\nCreateTexture(...)\n") + Platform::gpu::resultName(result);
        texture.reset();
        return;
    }
    // Every byte is written: nothing to read back from the device first.
    Platform::gpu::LockedRect locked{};
    // If the lock fails, the texture is still returned, but it is not cleared.
    if (texture->lockRect(locked, Platform::gpu::LockDiscard) != Result::Ok || locked.bits == nullptr)
        return;
    // pitch times height clears each row's padding too, not just width times four bytes.
    std::memset(locked.bits, 0, size_t(locked.pitch) * height);
    texture->unlockRect();
}

void readAlphaMask(const std::string& name, AlphaMask& mask)
{
    std::vector<uint8_t> bytes;
    cImage image;
    if (!readWholeFile(name, bytes) || !decodeMask(name, bytes, image))
        return;
    // The mask is indexed [x][y]. A pixel counts as set when its alpha is above 0.001, so only a
    // fully transparent pixel is unset.
    mask.resize(size_t(image.width));
    for (auto& column : mask)
        column.resize(size_t(image.height), false);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            mask[size_t(x)][size_t(y)] = colorFromArgb(pixelArgb(image, x, y)).a > 0.001f;
}

void readColorMask(const std::string& name, std::vector<cColor>& colours, int32_t& width, int32_t& height)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(name, bytes))
        return;
    // Files under 48 bytes are refused here before decoding. readAlphaMask has no such check.
    if (bytes.size() < 48) {
        trace("[cGraphics::getColorMask] ERROR. Bad size file.");
        return;
    }
    cImage image;
    if (!decodeMask(name, bytes, image))
        return;
    width = image.width;
    height = image.height;
    // Colours are row-major: with width 4, pixel x=1, y=2 lands at index 2*4+1 = 9.
    colours.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            colours[size_t(y) * size_t(width) + size_t(x)] = colorFromArgb(pixelArgb(image, x, y));
}

} // namespace Engine
