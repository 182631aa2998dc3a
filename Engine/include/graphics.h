#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "color.h"
#include "matrix.h"
#include "platform/gpu_device.h"
#include "rect.h"
#include "singleton.h"
#include "vector2.h"

namespace Engine {

class cTexture;
struct cSpriteRecord;
struct cMeshInstance;

/** One vertex of the sprite format: position, packed ARGB colour, texture coordinates (24 bytes). */
struct cSpriteVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(cSpriteVertex) == 24, "the sprite vertex stride is 24 bytes");

/** Alpha mask of an image: one column of bits per pixel column. */
using AlphaMask = std::vector<std::vector<bool>>;

/**
 * The renderer: display mode, the virtual screen and its conversions, the
 * engine's own frame and the sprite batch. The game draws on `m_device` of
 * the implementation and calls `present` once per frame.
 */
class iGraphics : public cSingleton<iGraphics> {
public:
    ~iGraphics() override = default;

    /** Opens the engine's own frame: shows the previous one, locks the sprite buffers, empties the batch. */
    virtual void restoreDevice() = 0;
    /** Closes the engine's frame: clears, draws the batch, the border bars and the overlay text. */
    virtual void render() = 0;
    /** Shows the frame; handles a lost device and carries out a pending window update. */
    virtual void present() = 0;
    /** Display pixels per virtual pixel (1 in a window). */
    virtual float getScale() const = 0;
    virtual bool isFullscreen() const = 0;
    /** Bytes the texture resources reported through the texture-memory counter. */
    virtual uint32_t getTextureMemory() const = 0;
    /** Height of the virtual screen. */
    virtual int32_t getHeight() const = 0;
    /** Width of the virtual screen. */
    virtual int32_t getWidth() const = 0;
    /** Asks the next present to reset the device with the mode the settings now hold. */
    virtual void requestWindowUpdate(bool request) = 0;
    virtual bool isWindowUpdateRequested() const = 0;
    /** Sprites the batch buffers hold. */
    virtual uint32_t getSpriteCapacity() const = 0;
    /** Re-creates the batch buffers for the given number of sprites. */
    virtual void reserveSprites(uint32_t sprites) = 0;
    /** Does nothing: no screenshot is written. */
    virtual void saveScreenshot(const std::wstring& fileName, cRect rect) = 0;
    /** Queues a mesh into the batch of the open frame. */
    virtual void addMesh(cMeshInstance* mesh, uint32_t flags) = 0;
    /** Adds one sprite to the batch of the open frame; ignored while no frame is open. */
    virtual void addSprite(const cSpriteRecord& sprite, cTexture* texture, uint32_t flags) = 0;
    /** As addSprite with the texture of that name (an empty name draws untextured). */
    virtual void addSpriteByName(const cSpriteRecord& sprite, const std::string& textureName, uint32_t flags) = 0;
    /** Appends the text and a line feed to the overlay of the engine's frame. */
    virtual void addDebugText(const std::wstring& text) = 0;
    /** Left, top, right, bottom in screen pixels; unchanged when the window cannot be read. */
    virtual void getWindowRect(float rect[4]) const = 0;
    /** Wireframe fill; the batch then draws without textures. */
    virtual void setWireframe(bool on) = 0;
    /** Ignores its argument. */
    virtual void setOptionFlag(bool on) = 0;
    /** A flag nothing writes (false). */
    virtual bool getOptionFlag() const = 0;
    /** Bits of the image's pixels whose alpha is above 0.001; the mask is unchanged when the image cannot be read. */
    virtual void getAlphaMask(const std::string& fileName, AlphaMask& mask) = 0;
    /** The image's pixels as float colours, rows from the top; outputs unchanged when it cannot be read. */
    virtual void getColorMask(const std::string& fileName, std::vector<cColor>& colors, int32_t& width, int32_t& height) = 0;
    virtual const cMatrix4& getViewMatrix() const = 0;
    /** Whether a framed window of the configured size fits the usable desktop area. */
    virtual bool isModeSupported() const = 0;
    /** Client-area pixels to virtual coordinates. */
    virtual void screenToVirtual(const cVector2& in, cVector2& out) const = 0;
    /** Virtual coordinates to screen pixels. */
    virtual void virtualToScreen(const cVector2& in, cVector2& out) const = 0;
    virtual int32_t getOrientation() const { return m_orientation; }
    virtual void setOrientation(int32_t orientation) { m_orientation = orientation; }
    /** Virtual screen to display pixels (identity in a window). */
    virtual const cMatrix4& getScreenMatrix() const = 0;
    virtual const cMatrix4& getProjectionMatrix() const = 0;
    /** Whether the bytes start like an image the texture kind can decode. */
    virtual bool isSupportedImage(const void* bytes, int32_t size) const = 0;

protected:
    int32_t m_orientation = 0;
};

/**
 * Size in pixels of the current display mode: the display's in full screen,
 * the virtual screen's in a window. False, the outputs unchanged, while the
 * engine's renderer does not exist.
 */
bool getScreenSize(int32_t& width, int32_t& height);

/**
 * Creates device buffers, vertex shaders and textures for the resources.
 * Nothing is returned: the caller finds a null output when creation failed.
 */
class iGraphResourceCreator : public cSingleton<iGraphResourceCreator> {
public:
    ~iGraphResourceCreator() override = default;

    /** An index buffer of `count` 16-bit indices; out of video memory in the default pool retries in the managed pool. */
    virtual void createIndexBuffer(uint32_t count, std::unique_ptr<Platform::gpu::iIndexBuffer>& out, Platform::gpu::Pool pool) = 0;
    /** A vertex buffer of count x size bytes in the given vertex format; same retry. */
    virtual void createVertexBuffer(uint32_t count, uint32_t size, uint32_t fvf, std::unique_ptr<Platform::gpu::iVertexBuffer>& out,
                                    Platform::gpu::Pool pool) = 0;
    /** A vertex shader from compiled tokens with the sprite declaration; handle 0 when the device refuses it. */
    virtual void createVertexShader(const uint32_t* function, const void* unused, uint32_t& handle) = 0;
    /**
     * With image bytes: the decoded image in a managed texture, its size in
     * imageWidth/imageHeight. Without: a width x height A8R8G8B8 texture in the
     * given pool, filled with zero.
     */
    virtual void createTexture(const uint8_t* data, uint32_t size, std::unique_ptr<Platform::gpu::iTexture>& out, Platform::gpu::Pool pool,
                               uint32_t& imageWidth, uint32_t& imageHeight, uint32_t width, uint32_t height) = 0;
    /** Deletes the vertex shader of that handle (null or 0: nothing). */
    virtual void deleteVertexShader(const uint32_t* handle) = 0;
};

} // namespace Engine
