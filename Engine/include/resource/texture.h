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
 *
 * A named texture whose file declares its size in its header is decoded only
 * when it is first drawn or locked (getDeviceTexture) or a screen's precache
 * asks for it (decode): its sizes, extents and memory are known at once, so
 * a picture no screen shows yet costs no decoding. Pixels that turn out
 * damaged then leave the texture empty, as if it had failed to load.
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

    /**
     * Reads the named file through the file manager and creates the device
     * texture from it; a texture never decoded before only reads the size
     * from the file's header and waits for its first use.
     */
    void load(const std::string& name);
    /** Decodes the pixels of a texture that waits for its first use; nothing for any other. */
    void decode();
    /** Creates the device texture from image bytes and fills the sizes and extents. */
    void createFromMemory(const uint8_t* bytes, uint32_t size);

    /** The device texture, decoded first when it waited for its first use (null when it cannot be made). */
    Platform::gpu::iTexture* getDeviceTexture() const
    {
        // Resources are always created mutable; decoding on first use is what a reader expects of it.
        if (m_deferred)
            const_cast<cTexture*>(this)->decode();
        return m_texture.get();
    }
    /** The device texture as it stands, without decoding one that waits. */
    Platform::gpu::iTexture* getHeldDeviceTexture() const { return m_texture.get(); }
    /** Whether the pixels still wait for the first use. */
    bool isDeferred() const { return m_deferred; }
    /** Whether the pixels waited for their first use and then did not decode: such a picture draws nothing. */
    bool isUndecodable() const { return m_undecodable; }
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
    void setSizes(int32_t imageWidth, int32_t imageHeight, int32_t textureWidth, int32_t textureHeight);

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
    bool m_deferred = false;
    bool m_undecodable = false;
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
