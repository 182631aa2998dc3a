#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu_device.h"
#include "resource/resource.h"

namespace Engine {

class iResourceManager;

/**
 * The texture resource (kind 0): one image file decoded into one device
 * texture, with the sizes drawing code needs to map image pixels to texture
 * coordinates. A file that cannot be read or decoded leaves an empty texture:
 * no device texture, sizes 0, extents 1.
 */
class cTexture final : public cResource {
public:
    /** Loads the named file at once (the resource manager's constructor). */
    explicit cTexture(const std::string& name);
    /** Holds an existing device texture; no name, sizes 0. */
    explicit cTexture(std::unique_ptr<Platform::gpu::iTexture> texture);
    /** Creates the device texture from image bytes; no name. */
    cTexture(const uint8_t* bytes, uint32_t size);
    /** Gives the texture's memory back to the renderer's counter. */
    ~cTexture() override;

    int32_t getType() const override { return kResourceTexture; }
    /** Releases the device texture; sizes, extents and the memory counter stay. */
    void unload() override;
    /** Loads the file of the texture's own name again. */
    void reload() override;

    /** Reads the named file through the file manager and creates the device texture from it. */
    void load(const std::string& name);
    /** Creates the device texture from image bytes and fills the sizes and extents. */
    void createFromMemory(const uint8_t* bytes, uint32_t size);

    Platform::gpu::iTexture* getDeviceTexture() const { return m_texture.get(); }
    /** Image width / texture width: the largest u that holds image pixels. */
    float getUExtent() const { return m_uExtent; }
    float getVExtent() const { return m_vExtent; }
    float getHalfTexelU() const { return m_halfTexelU; }
    float getHalfTexelV() const { return m_halfTexelV; }
    int32_t getTextureWidth() const { return m_textureWidth; }
    int32_t getTextureHeight() const { return m_textureHeight; }
    int32_t getImageWidth() const { return m_imageWidth; }
    int32_t getImageHeight() const { return m_imageHeight; }
    /** Set when a sub-texture request of an atlas resolved to this texture. */
    bool isFromAtlas() const { return m_fromAtlas; }
    void setFromAtlas(bool value) { m_fromAtlas = value; }

private:
    uint32_t memoryBytes() const;

    std::unique_ptr<Platform::gpu::iTexture> m_texture;
    float m_uExtent = 1.0f;
    float m_vExtent = 1.0f;
    float m_halfTexelU = 0.0f;
    float m_halfTexelV = 0.0f;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    bool m_fromAtlas = false;
};

/**
 * Told of every texture about to be deleted, while it still holds its device
 * texture: a renderer that queued quads with it draws them first. One
 * listener at a time; null removes it.
 */
using TextureDeleteListener = void (*)(const cTexture* texture, void* context);
void setTextureDeleteListener(TextureDeleteListener listener, void* context);
/** The installed listener's context (null when none is installed). */
void* getTextureDeleteListenerContext();

/** Makes kind 0 of the resource manager build cTexture objects. */
void registerTextureKind(iResourceManager& manager);

} // namespace Engine
