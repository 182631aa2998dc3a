#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/quad.h"
#include "vector2.h"

class gfxDeveloperMode;

/** Virtual screen size published by the renderer (960 x 640 before the first frame). */
extern std::int32_t g_screenWidth;
extern std::int32_t g_screenHeight;
/** Set for the one frame in which the screen size changed. */
extern std::uint8_t g_screenSizeChanged;

/**
 * The drawing back end of the game's 2D layer: a queue of textured quads
 * drawn as one indexed triangle list per run of equal state, cached device
 * states, the orthographic projection of the camera's view offset and scale,
 * stencil clipping and the frame rate.
 */
class gfxRenderer final {
public:
    /** Sprite vertex format: position, diffuse, one texture coordinate set. */
    static constexpr std::uint32_t kQuadFvf = 322;
    /** 16-bit indices reach this many vertices, so no batch holds more. */
    static constexpr std::int32_t kMaxBatchVertices = 65536;

    /** The renderer, created on first use over the graphics source's device. */
    static gfxRenderer* getInstance();
    static void destroyInstance();
    /** The overlay owned by the renderer (creating the renderer first). */
    static gfxDeveloperMode* getDeveloperMode();

    /** Allocates the queue for `capacity` quads, publishes the size (-1 keeps it), sets the base states and clears. */
    bool resetDevice(std::int32_t capacity, std::int32_t width, std::int32_t height);
    /** Empties the queue, picks up a changed screen size and begins the scene. */
    bool beginFrame();
    /** Draws what is queued, measures the frame rate, unbinds the texture and ends the scene. */
    void endFrame();
    /** Clears the target to the colour (components 0..1). */
    void clear(float r, float g, float b, float a);

    /** Queues a quad; a change of texture, blend pair or filter flag first draws the queue. */
    void addQuad(const gfxQuad& quad);
    /** Draws the queue (nothing when it is empty). */
    void flush();
    /**
     * Draws from memory. With indices `count` is the number of indices,
     * without it the number of primitives. Nothing happens for a count of 0.
     */
    void drawPrimitive(std::int32_t type, std::int32_t count, std::int32_t stride, const void* vb, const std::uint16_t* ib);

    /** Cached binds and states: a value equal to the cache makes no device call. */
    void setTexture(Platform::gpu::iTexture* texture, std::int32_t stage);
    void setAlphaBlend(bool enable);
    void setBlendFunc(std::int32_t src, std::int32_t dst);
    /** The vertex format of the next drawPrimitive. */
    void setVertexFormat(std::uint32_t fvf) { m_vertexFormat = fvf; }

    /** Restricts drawing to the rectangle (left, top, right, bottom in virtual pixels); null switches clipping off. */
    void setClipRect(const float* rect);

    void setViewOffset(float x, float y) { m_viewOffset = {x, y}; }
    const Engine::cVector2& getViewOffset() const { return m_viewOffset; }
    /** Virtual pixels per screen unit; must not be 0. */
    void setViewScale(float scale) { m_viewScale = scale; }
    float getViewScale() const { return m_viewScale; }
    /** Rebuilds the projection when the view offset or scale changed since the last one. */
    void applyProjection();
    /** An orthographic projection of the given corners (flushes first). */
    void setProjection(const Engine::cVector2& topLeft, const Engine::cVector2& bottomRight);

    float getFps() const { return m_fps; }
    Platform::gpu::iDevice* getDevice() const { return m_device; }

    ~gfxRenderer();

private:
    explicit gfxRenderer(Platform::gpu::iDevice* device);

    void drawIndexed(std::int32_t type, std::int32_t indexCount, std::int32_t vertexCount, std::int32_t stride, const void* vb,
                     const std::uint16_t* ib);
    void flushParticles();
    static void onTextureDeleted(const gfxTexture* texture, void* context);
    void setOrtho(float left, float right, float bottom, float top);
    void setRenderState(std::uint32_t state, std::uint32_t value);

    static gfxRenderer* s_instance;

    Platform::gpu::iTexture* m_boundTexture[2] = {nullptr, nullptr};
    std::int32_t m_appliedSrc = -1;
    std::int32_t m_appliedDst = -1;
    std::uint32_t m_vertexFormat = 0;
    std::uint32_t m_appliedVertexFormat = 0;
    bool m_alphaBlend = false;
    gfxTexture* m_pendingTexture = nullptr;
    std::int32_t m_pendingSrc = -1;
    std::int32_t m_pendingDst = -1;
    std::uint8_t m_pendingFilter = 0;
    float m_appliedProjection[3] = {0.0f, 0.0f, 0.0f};
    Engine::cVector2 m_viewOffset;
    float m_viewScale = 1.0f;
    // Zeroed by calloc, which leaves fresh pages untouched: the queue is sized
    // for the largest frame, and a screen that draws less never faults the
    // rest in (start-up and resident memory both pay for every page touched).
    struct FreeDeleter {
        void operator()(gfxVertex* vertices) const { std::free(vertices); }
    };
    std::unique_ptr<gfxVertex[], FreeDeleter> m_vertices;
    std::int32_t m_vertexCapacity = 0;
    std::int32_t m_vertexCount = 0;
    Platform::gpu::iDevice* m_device = nullptr;
    std::vector<std::uint16_t> m_indices;
    std::int32_t m_indexCount = 0;
    std::unique_ptr<gfxDeveloperMode> m_developerMode;
    std::int32_t m_frames = 0;
    float m_lastMeasurement = 0.0f;
    float m_fps = 21.0f;
    std::uint8_t m_stencilRef = 1;

public:
    gfxRenderer(const gfxRenderer&) = delete;
    gfxRenderer& operator=(const gfxRenderer&) = delete;
};
