/*
 * Runs the game's sprite queue as one lazily made singleton. addQuad appends the four vertices of
 * each quad to a CPU array, grouped into batches that share a texture, blend pair and filter flag,
 * and flush draws a batch with drawIndexedPrimitiveUP over a fixed index pattern. The renderer
 * caches the bound textures, alpha blending and the blend pair, so repeated settings skip the
 * device. resetDevice must run before anything is queued, because it allocates the arrays and sets
 * the default state. Queued sprites and particle quads are flushed before the projection changes,
 * and endFrame draws whatever remains.
 */
#include "gfx/renderer.h"

#include <algorithm>
#include <new>

#include "gfx/developermode.h"
#include "gfx/effect.h"
#include "gfx/graphicssource.h"
#include "mathutil.h"
#include "timer.h"
#include "trace.h"

using namespace Platform::gpu;

// The virtual screen size. resetDevice and beginFrame update it, and g_screenSizeChanged stays at
// 1 for the single frame in which beginFrame saw the size change.
std::int32_t g_screenWidth = 960;
std::int32_t g_screenHeight = 640;
std::uint8_t g_screenSizeChanged = 0;

gfxRenderer* gfxRenderer::s_instance = nullptr;

namespace {

void checkResult(Result r, const char* call)
{
    if (failed(r))
        Engine::trace("[EE] Call %s with error %d", call, static_cast<int>(r));
}

// Scales a 0..1 channel to 0..255, truncates it and places it at `shift`. For example, 0.5 gives
// 127, and 1.0 at shift 24 gives 0xFF000000.
std::uint32_t packChannel(float c, int shift) { return (static_cast<std::uint32_t>(static_cast<std::int32_t>(c * 255.0f)) & 0xFFu) << shift; }

// Callers and data name blend factors from 1 (zero) up; the device counts from 0.
std::uint32_t deviceBlend(std::int32_t factor) { return static_cast<std::uint32_t>(factor - 1); }

} // namespace

gfxRenderer* gfxRenderer::getInstance()
{
    // When there is no graphics source, the renderer gets a null device, and each device call
    // below then checks for null and does nothing.
    if (s_instance == nullptr) {
        const gfxGraphicsSource* source = gfxGetGraphicsSource();
        s_instance = new gfxRenderer(source != nullptr ? source->getDevice() : nullptr);
    }
    return s_instance;
}

void gfxRenderer::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

gfxDeveloperMode* gfxRenderer::getDeveloperMode() { return getInstance()->m_developerMode.get(); }

gfxRenderer::gfxRenderer(iDevice* device) : m_device(device), m_developerMode(std::make_unique<gfxDeveloperMode>())
{
    // The renderer passes itself as the listener's context, and onTextureDeleted casts the context
    // back to it.
    Engine::setTextureDeleteListener(&gfxRenderer::onTextureDeleted, this);
}

gfxRenderer::~gfxRenderer()
{
    // Unregisters only while this renderer is still the listener, and clears the singleton only if
    // it points here.
    if (Engine::getTextureDeleteListenerContext() == this)
        Engine::setTextureDeleteListener(nullptr, nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void gfxRenderer::onTextureDeleted(const gfxTexture* texture, void* context)
{
    // The queue names its texture without owning it: a drawable that goes
    // between queueing its quads and the flush takes the texture with it, so
    // what it queued is drawn now, while the texture still exists.
    auto* self = static_cast<gfxRenderer*>(context);
    if (texture == self->m_pendingTexture) {
        self->flush();
        self->m_pendingTexture = nullptr;
    }
    // A new texture may come to the same address: the bind cache must not take it for this one.
    if (iTexture* device = gfxHeldDeviceTexture(texture))
        for (std::int32_t stage = 0; stage < 2; ++stage)
            if (self->m_boundTexture[stage] == device)
                self->setTexture(nullptr, stage);
}

// Goes straight to the device, with none of the caching that setAlphaBlend and setBlendFunc add on
// top.
void gfxRenderer::setRenderState(std::uint32_t state, std::uint32_t value)
{
    if (m_device != nullptr)
        m_device->setRenderState(static_cast<RenderState>(state), value);
}

bool gfxRenderer::resetDevice(std::int32_t capacity, std::int32_t width, std::int32_t height)
{
    // One quad at least, so that a queued quad always has room.
    const std::int32_t quads = std::max<std::int32_t>(capacity, 1);
    // The vertex array is zero-filled, and replacing it drops anything still queued without
    // drawing it.
    m_vertices.reset(static_cast<gfxVertex*>(std::calloc(static_cast<std::size_t>(quads) * 4, sizeof(gfxVertex))));
    if (!m_vertices)
        throw std::bad_alloc();
    m_vertexCapacity = quads * 4;
    // Batches never pass the 16-bit index range, so indices past it are never read.
    const std::int32_t indexedQuads = std::min(quads, kMaxBatchVertices / 4);
    m_indices.resize(static_cast<std::size_t>(indexedQuads) * 6);
    // Quad q uses the base b = 4q with triangles (b, b+1, b+2) and (b+1, b+2, b+3), which is
    // top-left, top-right, bottom-left and then top-right, bottom-left, bottom-right in gfxQuad's
    // order. For example, quad 2 gives 8, 9, 10, 9, 10, 11.
    for (std::int32_t q = 0; q < indexedQuads; ++q) {
        const auto b = static_cast<std::uint16_t>(q * 4);
        std::uint16_t* idx = &m_indices[static_cast<std::size_t>(q) * 6];
        idx[0] = b;
        idx[1] = static_cast<std::uint16_t>(b + 1);
        idx[2] = static_cast<std::uint16_t>(b + 2);
        idx[3] = static_cast<std::uint16_t>(b + 1);
        idx[4] = static_cast<std::uint16_t>(b + 2);
        idx[5] = static_cast<std::uint16_t>(b + 3);
    }
    m_vertexCount = 0;
    m_indexCount = 0;
    // A value of -1 keeps the current width or height.
    if (width != -1)
        g_screenWidth = width;
    if (height != -1)
        g_screenHeight = height;
    setRenderState(value(RenderState::Lighting), 0);
    setRenderState(value(RenderState::CullMode), value(Cull::None));
    setAlphaBlend(true);
    setBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
    // Alpha 1 with black packs to 0xFF000000.
    clear(0.0f, 0.0f, 0.0f, 1.0f);
    m_developerMode->setActive(true);
    return true;
}

bool gfxRenderer::beginFrame()
{
    // Quads still queued from before are dropped, not drawn.
    m_vertexCount = 0;
    m_indexCount = 0;
    if (const gfxGraphicsSource* source = gfxGetGraphicsSource()) {
        const std::int32_t w = source->getWidth(), h = source->getHeight();
        if (w != g_screenWidth || h != g_screenHeight) {
            g_screenWidth = w;
            g_screenHeight = h;
            g_screenSizeChanged = 1;
        }
    }
    if (m_device != nullptr)
        m_device->beginScene();
    return true;
}

void gfxRenderer::endFrame()
{
    flush();
    ++m_frames;
    // Without a time source the time reads as 0.
    const Engine::iTime* time = Engine::iTime::instance();
    const float t = time != nullptr ? time->getTime() : 0.0f;
    if (t - m_lastMeasurement >= 1.0f) {
        // Averages over at least one second. For example, 62 frames in 1.02 seconds gives about
        // 60.8.
        m_fps = static_cast<float>(m_frames) / (t - m_lastMeasurement);
        m_lastMeasurement = t;
        m_frames = 0;
    }
    flush();
    // Unbinding stage 0 on the device and in the cache means the first texture bound in the next
    // frame always reaches the device.
    if (m_boundTexture[0] != nullptr) {
        m_boundTexture[0] = nullptr;
        if (m_device != nullptr)
            checkResult(m_device->setTexture(0, nullptr), "m_device->SetTexture(_stage, _tex)");
    }
    if (m_device != nullptr)
        m_device->endScene();
    g_screenSizeChanged = 0;
}

void gfxRenderer::clear(float r, float g, float b, float a)
{
    const std::uint32_t color = packChannel(a, 24) | packChannel(r, 16) | packChannel(g, 8) | packChannel(b, 0);
    if (m_device != nullptr)
        m_device->clear(0, nullptr, ClearTarget, color, 0.0f, 0);
}

void gfxRenderer::flushParticles()
{
    // Draws the queued particle quads, so they keep their place ahead of later sprites or
    // projection changes.
    gfxFlushEffectQuads();
}

void gfxRenderer::addQuad(const gfxQuad& quad)
{
    // Pending particle quads are drawn first, so they stay beneath sprites queued after them.
    flushParticles();
    const std::int32_t capacity = m_vertexCapacity;
    if (capacity < 4)
        return; // no queue before resetDevice
    // A batch ends when its key changes or the array nears full. With a capacity of 40, a count of
    // 32 already flushes (32 + 8 >= 40), so one batch holds at most 32 vertices.
    if (quad.texture != m_pendingTexture || quad.srcBlend != m_pendingSrc || quad.dstBlend != m_pendingDst ||
        quad.useFilter != m_pendingFilter || m_vertexCount + 8 >= capacity || m_vertexCount + 4 > kMaxBatchVertices) {
        flush();
        m_pendingTexture = quad.texture;
        m_pendingSrc = quad.srcBlend;
        m_pendingDst = quad.dstBlend;
        m_pendingFilter = quad.useFilter;
    }
    std::copy(quad.vertices, quad.vertices + 4, m_vertices.get() + m_vertexCount);
    m_vertexCount += 4;
    m_indexCount += 6;
}

void gfxRenderer::flush()
{
    // An empty queue draws nothing and leaves all state unchanged.
    if (m_indexCount <= 0)
        return;
    // This is null both for a quad without a texture, which is then drawn untextured, and for a
    // texture whose pixels are not ready yet.
    iTexture* const texture = gfxDeviceTexture(m_pendingTexture);
    if (texture == nullptr && m_pendingTexture != nullptr && m_pendingTexture->isUndecodable()) {
        // Its quads were laid out over the size its header promised: a box of
        // the vertex colour would show where the picture failed.
        m_vertexCount = 0;
        m_indexCount = 0;
        return;
    }
    setTexture(texture, 0);
    setAlphaBlend(true);
    setBlendFunc(m_pendingSrc, m_pendingDst);
    if (m_device != nullptr) {
        m_device->setTextureStageState(0, StageState::MagFilter, value(Filter::Linear));
        m_device->setTextureStageState(0, StageState::MinFilter, value(Filter::Linear));
    }
    // Setting the quad format here replaces whatever format a particle batch or a drawPrimitive
    // caller left on the device.
    m_vertexFormat = kQuadFvf;
    drawIndexed(value(Primitive::TriangleList), m_indexCount, m_vertexCount, sizeof(gfxVertex), m_vertices.get(), m_indices.data());
    m_vertexCount = 0;
    m_indexCount = 0;
}

// Draws indexCount / 3 triangles starting from vertex 0; for example, 60 indices draw 20
// triangles. A failure is only traced.
void gfxRenderer::drawIndexed(std::int32_t type, std::int32_t indexCount, std::int32_t vertexCount, std::int32_t stride, const void* vb,
                              const std::uint16_t* ib)
{
    if (m_device == nullptr)
        return;
    m_device->setVertexShader(m_vertexFormat);
    m_appliedVertexFormat = m_vertexFormat;
    const Result r = m_device->drawIndexedPrimitiveUP(static_cast<Primitive>(type), 0, static_cast<std::uint32_t>(vertexCount),
                                                      static_cast<std::uint32_t>(indexCount / 3), ib, IndexFormat::Index16, vb,
                                                      static_cast<std::uint32_t>(stride));
    checkResult(r, "m_device->DrawIndexedPrimitiveUP((D3DPRIMITIVETYPE)_type, 0, _vertices, _count / 3, _ib, D3DFMT_INDEX16, _vb, _stride)");
}

// With an index array, count is the number of indices; without one, count goes to the device as
// the primitive count.
void gfxRenderer::drawPrimitive(std::int32_t type, std::int32_t count, std::int32_t stride, const void* vb, const std::uint16_t* ib)
{
    if (count <= 0 || m_device == nullptr)
        return;
    if (ib != nullptr) {
        // A caller's own index array: the vertices used reach its largest index.
        const std::uint16_t top = *std::max_element(ib, ib + count);
        drawIndexed(type, count, top + 1, stride, vb, ib);
        return;
    }
    m_device->setVertexShader(m_vertexFormat);
    m_appliedVertexFormat = m_vertexFormat;
    const Result r = m_device->drawPrimitiveUP(static_cast<Primitive>(type), static_cast<std::uint32_t>(count), vb,
                                               static_cast<std::uint32_t>(stride));
    checkResult(r, "m_device->DrawPrimitiveUP((D3DPRIMITIVETYPE)_type, _count,_vb, _stride)");
}

void gfxRenderer::setTexture(iTexture* texture, std::int32_t stage)
{
    // Only stages 0 and 1 exist here: stage 3 maps to 1 and stage 2 maps to 0.
    const std::int32_t s = stage & 1;
    // The same texture already bound on this stage costs no device call.
    if (m_boundTexture[s] == texture)
        return;
    m_boundTexture[s] = texture;
    if (m_device != nullptr)
        checkResult(m_device->setTexture(static_cast<std::uint32_t>(s), texture), "m_device->SetTexture(_stage, _tex)");
}

void gfxRenderer::setAlphaBlend(bool enable)
{
    if (m_alphaBlend == enable)
        return;
    m_alphaBlend = enable;
    setRenderState(value(RenderState::AlphaBlendEnable), enable ? 1 : 0);
}

void gfxRenderer::setBlendFunc(std::int32_t src, std::int32_t dst)
{
    // Takes factors in the 1-based numbering, so kBlendSrcAlpha (5) reaches the device as 4.
    if (src == m_appliedSrc && dst == m_appliedDst)
        return;
    m_appliedSrc = src;
    m_appliedDst = dst;
    setRenderState(value(RenderState::SrcBlend), deviceBlend(src));
    setRenderState(value(RenderState::DestBlend), deviceBlend(dst));
}

void gfxRenderer::setOrtho(float left, float right, float bottom, float top)
{
    // The depth range runs from -8000 to 8000.
    const Matrix m = Matrix::orthoOffCenter(left, right, bottom, top, -8000.0f, 8000.0f);
    if (m_device != nullptr)
        m_device->setTransform(Transform::Projection, m);
}

void gfxRenderer::applyProjection()
{
    // An unchanged offset and scale returns before anything is flushed.
    if (m_viewScale == m_appliedProjection[2] && m_viewOffset.x == m_appliedProjection[0] && m_viewOffset.y == m_appliedProjection[1])
        return;
    m_appliedProjection[0] = m_viewOffset.x;
    m_appliedProjection[1] = m_viewOffset.y;
    m_appliedProjection[2] = m_viewScale;
    const float k = 1.0f / m_viewScale;
    const auto w = static_cast<float>(g_screenWidth), h = static_cast<float>(g_screenHeight);
    const gfxGraphicsSource* source = gfxGetGraphicsSource();
    const bool turned = source != nullptr && source->getOrientation() != 0;
    // The view covers the screen divided by the scale, starting from the offset. For example, 960
    // by 640 at scale 2 with a zero offset gives left 0, right 480, top 0, bottom 320. A turned
    // display swaps the two axes.
    float left = m_viewOffset.x, right = w * k + m_viewOffset.x, bottom = h * k + m_viewOffset.y, top = m_viewOffset.y;
    if (turned) {
        left = m_viewOffset.y;
        right = h * k + m_viewOffset.y;
        bottom = w * k + m_viewOffset.x;
        top = m_viewOffset.x;
    }
    // Queued sprites and particles are drawn under the old projection before the new one is set.
    flush();
    flushParticles();
    setOrtho(left, right, bottom, top);
}

void gfxRenderer::setProjection(const Engine::cVector2& topLeft, const Engine::cVector2& bottomRight)
{
    flush();
    flushParticles();
    // Passes bottomRight.y as the bottom edge and topLeft.y as the top edge.
    setOrtho(topLeft.x, bottomRight.x, bottomRight.y, topLeft.y);
}

void gfxRenderer::setClipRect(const float* rect)
{
    // A null rect turns the stencil test off, which removes the clip.
    if (rect == nullptr) {
        setRenderState(value(RenderState::StencilEnable), 0);
        return;
    }
    setRenderState(value(RenderState::StencilEnable), 1);
    // Once the reference value has reached 255, the whole stencil is cleared to 0 and the count
    // restarts at 1.
    if (m_stencilRef == 255) {
        if (m_device != nullptr)
            m_device->clear(0, nullptr, ClearStencil, 0, 0.0f, 0);
        m_stencilRef = 1;
    }
    // Virtual pixels to display pixels: multiplied before dividing, so the
    // virtual screen's edge lands exactly on the display's (1066 of 1920 / 1066
    // is 1920, where 1066 times a rounded 1920 / 1066 falls short of it).
    float modeWidth = 1.0f, modeHeight = 1.0f, width = 1.0f, height = 1.0f;
    if (const gfxGraphicsSource* source = gfxGetGraphicsSource(); source != nullptr && source->getWidth() > 0 && source->getHeight() > 0) {
        modeWidth = static_cast<float>(source->getModeWidth());
        modeHeight = static_cast<float>(source->getModeHeight());
        width = static_cast<float>(source->getWidth());
        height = static_cast<float>(source->getHeight());
    }
    // Elements 0 and 2 are scaled by the mode width and elements 1 and 3 by the mode height. For
    // example, 480 with a mode width of 1920 over a width of 960 gives 960.
    const auto toDevice = [](float v, float mode, float size) { return Engine::truncateToInt(v * mode / size); };
    const Rect device{toDevice(rect[0], modeWidth, width), toDevice(rect[1], modeHeight, height), toDevice(rect[2], modeWidth, width),
                      toDevice(rect[3], modeHeight, height)};
    // Only the rectangle is cleared to the current reference value. The Equal test then passes
    // only pixels inside it, and Keep leaves the stencil unchanged while drawing.
    if (m_device != nullptr)
        m_device->clear(1, &device, ClearStencil, 0, 0.0f, m_stencilRef);
    setRenderState(value(RenderState::StencilRef), m_stencilRef);
    setRenderState(value(RenderState::StencilFunc), value(Compare::Equal));
    setRenderState(value(RenderState::StencilPass), value(StencilOp::Keep));
    // Each later clip gets a new value, so areas marked by earlier clips fail the test.
    ++m_stencilRef;
}
