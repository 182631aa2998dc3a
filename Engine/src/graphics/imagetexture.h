#pragma once
// Device textures made from decoded images, and the two image queries that
// read an image file's pixels (alpha and colour masks). The renderer's
// resource creation and image queries are built on these.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "color.h"
#include "graphics.h"
#include "image.h"
#include "platform/gpu_device.h"

namespace Engine {

/** The device format of an image's pixel layout. */
Platform::gpu::Format deviceFormat(ePixelFormat format);

/**
 * A managed texture of the image's exact size and format, its rows moved in
 * at the texture's pitch: once the device has them the image is left empty.
 * False, with `texture` null, when the device refuses.
 */
bool createImageTexture(Platform::gpu::iDevice& device, cImage& image, std::unique_ptr<Platform::gpu::iTexture>& texture);

/**
 * Recognises and decodes image bytes (as `decodeTextureImage`), writes the
 * image's size and creates its texture. Unrecognised or broken data creates
 * nothing and leaves the sizes as they were.
 */
bool decodeTextureImage(Platform::gpu::iDevice& device, const uint8_t* bytes, size_t size,
                        std::unique_ptr<Platform::gpu::iTexture>& texture, uint32_t& imageWidth, uint32_t& imageHeight);

/**
 * Texture creation for the resources. With image bytes: `decodeTextureImage`
 * on the device (always a managed texture), timed into the file-access
 * profiler. Without bytes: a zero-filled A8R8G8B8 texture of width × height in
 * `pool`, retried in the managed pool when the default pool is out of video
 * memory; a failure leaves `texture` null and is reported in the platform text.
 */
void createDeviceTexture(Platform::gpu::iDevice& device, const uint8_t* data, uint32_t size,
                         std::unique_ptr<Platform::gpu::iTexture>& texture, Platform::gpu::Pool pool, uint32_t& imageWidth,
                         uint32_t& imageHeight, uint32_t width, uint32_t height);

/**
 * The alpha mask of an image file read through the file manager. A name that
 * is not indexed, a PVR file (48 bytes or more, "PVR!" at 44) or data that does
 * not decode leaves the mask unchanged.
 */
void readAlphaMask(const std::string& name, AlphaMask& mask);

/**
 * The pixels of an image file as float colours, row after row, with the
 * image's size. Files shorter than 48 bytes, PVR files, names that are not
 * indexed and data that does not decode leave every output unchanged.
 */
void readColorMask(const std::string& name, std::vector<cColor>& colours, int32_t& width, int32_t& height);

} // namespace Engine
