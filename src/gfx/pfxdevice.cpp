/*
 * Wraps the game's GPU device in the particle kit's device interface, so that particle batches
 * draw on the same device as gfxRenderer's sprite queue. Vertex, index and texture objects each
 * own one managed-pool device resource, and the device downcasts the kit's interface pointers back
 * to these classes when it draws. The device builds one shared quad index buffer when it is
 * constructed, and RenderQuads2 draws every batch through it. Any call that changes alpha
 * blending, blending factors or the bound texture, and every draw, first flushes the renderer's
 * sprite queue, so sprites queued earlier are drawn earlier.
 */
#include "gfx/pfxdevice.h"

#include <cstring>
#include <limits>
#include <new>

#include "gfx/renderer.h"

using namespace Platform::gpu;

namespace PfxParticles {

namespace {

// Passes a device result to the kit as a plain integer; negative values are failures, which the
// constructor relies on.
std::int32_t code(Result r) { return static_cast<std::int32_t>(r); }

// The failure reported when there is no device result to pass on, such as a missing device or bad
// arguments.
constexpr std::int32_t kFailed = static_cast<std::int32_t>(Result::InvalidCall);

} // namespace

// ---------------------------------------------------------------- buffers and textures

CVertexBuffer_D3D8::CVertexBuffer_D3D8(std::unique_ptr<iVertexBuffer> buffer, std::uint32_t format, std::uint32_t vertexSize)
    : m_buffer(std::move(buffer)), m_format(format), m_vertexSize(vertexSize)
{
}

// Locks exactly the bytes [offset, offset + count), so `discard` is ignored. A failed lock returns
// before anything is copied. A failed unlock is reported even though the copy already happened.
std::int32_t CVertexBuffer_D3D8::CopyData(const void* data, std::uint32_t offset, std::uint32_t count, bool)
{
    void* target = nullptr;
    const Result locked = m_buffer->lock(offset, count, &target, 0);
    if (failed(locked))
        return code(locked);
    std::memcpy(target, data, count);
    const Result unlocked = m_buffer->unlock();
    return failed(unlocked) ? code(unlocked) : 0;
}

// m_size reads the descriptor of m_buffer, which works only because m_buffer is declared, and so
// initialised, before m_size.
CIndexBuffer_D3D8::CIndexBuffer_D3D8(std::unique_ptr<iIndexBuffer> buffer) : m_buffer(std::move(buffer)), m_size(m_buffer->getDesc().size) {}

std::int32_t CIndexBuffer_D3D8::Lock(void** data)
{
    // Always maps the full buffer. On failure both the kept pointer and *data are null, so
    // GetBuffer never returns a stale mapping.
    const Result r = m_buffer->lock(0, m_size, &m_locked, 0);
    if (failed(r))
        m_locked = nullptr;
    if (data != nullptr)
        *data = m_locked;
    return code(r);
}

std::int32_t CIndexBuffer_D3D8::Unlock()
{
    // The pointer is cleared only after a successful unlock, so after a failed unlock GetBuffer
    // still reports the mapping.
    const Result r = m_buffer->unlock();
    if (!failed(r))
        m_locked = nullptr;
    return code(r);
}

// ---------------------------------------------------------------- device

CGraphicsDevice_D3D8::CGraphicsDevice_D3D8(iDevice* device, std::int32_t batchSize) : m_device(device)
{
    // A negative batch size gives 0 quads, which is an empty index buffer and a capacity of 0.
    const auto quads = static_cast<std::uint32_t>(batchSize > 0 ? batchSize : 0);
    PfxGraphics::IIndexBuffer* created = nullptr;
    // Goes through the kit-facing CreateIndexBuffer, so its limit of 16384 quads also applies to
    // the batch size.
    const std::int32_t r = CreateIndexBuffer(&created, quads, 0);
    if (r < 0 || created == nullptr)
        throw PfxGraphics::CPfxGraphicsException(r < 0 ? r : kFailed, "Can't create quad index buffer");
    m_quadIndices.reset(static_cast<CIndexBuffer_D3D8*>(created));
    void* locked = nullptr;
    const std::int32_t l = m_quadIndices->Lock(&locked);
    if (l < 0 || locked == nullptr)
        throw PfxGraphics::CPfxGraphicsException(l < 0 ? l : kFailed, "Can't create quad index buffer");
    // The kit writes each quad's corners around its outline: two triangles share the diagonal 0-2.
    auto* indices = static_cast<std::uint16_t*>(locked);
    // Writes six indices per quad from that quad's base vertex. For example, quad 1 has b = 4 and
    // gets 4, 6, 7, 4, 5, 6.
    for (std::uint32_t q = 0; q < quads; ++q) {
        const auto b = static_cast<std::uint16_t>(4 * q);
        const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3),
                                       b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)};
        std::memcpy(indices + 6 * q, quad, sizeof(quad));
    }
    m_quadIndices->Unlock();
    // RenderQuads2 refuses any draw with more quads than this value.
    m_quadCapacity = quads;
}

CGraphicsDevice_D3D8::~CGraphicsDevice_D3D8() = default;

// Position takes pretransformed coordinates in preference to plain ones when both bits are set.
// Each texture bit ORs its own constant into the result.
std::uint32_t CGraphicsDevice_D3D8::mapVertexFormat(std::uint32_t bits)
{
    std::uint32_t fvf = 0;
    if (bits & PfxGraphics::kFvfXyzRhw)
        fvf |= FvfXyzRhw;
    else if (bits & PfxGraphics::kFvfXyz)
        fvf |= FvfXyz;
    if (bits & PfxGraphics::kFvfDiffuse)
        fvf |= FvfDiffuse;
    if (bits & PfxGraphics::kFvfTex1)
        fvf |= 0x100;
    if (bits & PfxGraphics::kFvfTex2)
        fvf |= 0x200;
    if (bits & PfxGraphics::kFvfTex3)
        fvf |= 0x300;
    if (bits & PfxGraphics::kFvfTex4)
        fvf |= 0x400;
    return fvf;
}

std::int32_t CGraphicsDevice_D3D8::mapBlend(std::uint32_t factor)
{
    // zero, one, dest colour, inverse dest colour, src alpha, inverse src alpha,
    // dest alpha, inverse dest alpha, saturated src alpha.
    static constexpr std::int32_t kTable[9] = {1, 2, 9, 10, 5, 6, 7, 8, 11};
    // Any factor of 9 or more gives -1. SetBlendFunc never passes such a factor, because it
    // rejects values above 8 first.
    return factor < 9 ? kTable[factor] : -1;
}

std::int32_t CGraphicsDevice_D3D8::SetRenderState(std::uint32_t state, std::uint32_t value)
{
    // Only the alpha-blend state reaches the renderer. The queue is flushed first, so sprites
    // queued earlier keep the blending they were queued under. Every other state returns 0 without
    // changing anything.
    if (state == PfxGraphics::kRenderStateAlphaBlend) {
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->flush();
        renderer->setAlphaBlend(value != 0);
    }
    return 0;
}

std::int32_t CGraphicsDevice_D3D8::SetBlendFunc(std::uint32_t source, std::uint32_t destination)
{
    // An out-of-range pair is ignored, yet the call still returns success.
    if (source > 8 || destination > 8)
        return 0;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    // Converts to the renderer's 1-based numbering, which the renderer then lowers by one for the
    // device. For example, kit factor 4 becomes 5 here and reaches the device as 4.
    renderer->setBlendFunc(mapBlend(source), mapBlend(destination));
    return 0;
}

std::int32_t CGraphicsDevice_D3D8::CreateVertexBuffer2(PfxGraphics::IVertexBuffer2** out, std::uint32_t vertexCount,
                                                       std::uint32_t vertexSize, std::uint32_t format, std::uint32_t)
{
    *out = nullptr;
    // The size is multiplied in 64 bits, so an oversized request fails instead of wrapping around.
    // For example, 100000 vertices of 48 bytes is 4800000 bytes, well within range.
    const std::uint64_t bytes = std::uint64_t{vertexCount} * vertexSize;
    if (m_device == nullptr || bytes > std::numeric_limits<std::uint32_t>::max())
        return kFailed;
    std::unique_ptr<iVertexBuffer> buffer;
    const Result r = m_device->createVertexBuffer(static_cast<std::uint32_t>(bytes), UsageWriteOnly, mapVertexFormat(format),
                                                  Pool::Managed, buffer);
    if (failed(r))
        return code(r);
    *out = new CVertexBuffer_D3D8(std::move(buffer), format, vertexSize);
    return 0;
}

std::int32_t CGraphicsDevice_D3D8::CreateIndexBuffer(PfxGraphics::IIndexBuffer** out, std::uint32_t quadCount, std::uint32_t)
{
    *out = nullptr;
    // Each quad needs six 16-bit indices, which is 12 bytes.
    const std::uint64_t bytes = std::uint64_t{quadCount} * 12;
    // 16-bit indices reach 16384 quads.
    if (m_device == nullptr || quadCount > 16384)
        return kFailed;
    std::unique_ptr<iIndexBuffer> buffer;
    const Result r = m_device->createIndexBuffer(static_cast<std::uint32_t>(bytes), UsageWriteOnly, IndexFormat::Index16, Pool::Managed, buffer);
    if (failed(r))
        return code(r);
    *out = new CIndexBuffer_D3D8(std::move(buffer));
    return 0;
}

std::int32_t CGraphicsDevice_D3D8::CreateTexture(PfxGraphics::ITexture** out, PfxGraphics::CBitmap* bitmap, std::uint32_t)
{
    // Only decoded pixels can be uploaded; the game's library decodes embedded images itself.
    if (m_device == nullptr || bitmap == nullptr || bitmap->m_nFormat != PfxGraphics::kBitmapPixels || bitmap->m_pData == nullptr ||
        bitmap->m_nWidth == 0 || bitmap->m_nHeight == 0)
        return kFailed;
    const std::uint32_t width = bitmap->m_nWidth, height = bitmap->m_nHeight;
    std::unique_ptr<iTexture> texture;
    const Result r = m_device->createTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, texture);
    if (failed(r))
        return code(r);
    // The row pitch is four bytes per A8R8G8B8 pixel. If the upload fails, the new texture is
    // released when `texture` goes out of scope.
    const Result loaded = texture->loadFromMemory(bitmap->m_pData, width * 4);
    if (failed(loaded))
        return code(loaded);
    *out = new CTexture_D3D8(std::move(texture));
    // On success, returns the upload's own non-failing result.
    return code(loaded);
}

std::int32_t CGraphicsDevice_D3D8::CreateBitmap(PfxGraphics::CBitmap** out, void* data, std::uint32_t width, std::uint32_t height,
                                                std::uint32_t format)
{
    *out = new (std::nothrow) PfxGraphics::CBitmap(data, width, height, format);
    return 0;
}

void CGraphicsDevice_D3D8::SetMatrix(const float*) {}

// Flushes before binding, so queued sprites draw with their own texture. The cast requires that a
// non-null texture was made by CreateTexture.
std::int32_t CGraphicsDevice_D3D8::SetTexture(std::uint32_t stage, PfxGraphics::ITexture* texture)
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    const auto* own = static_cast<CTexture_D3D8*>(texture);
    renderer->setTexture(own != nullptr ? own->getTexture() : nullptr, static_cast<std::int32_t>(stage));
    return 0;
}

std::int32_t CGraphicsDevice_D3D8::RenderQuads2(PfxGraphics::IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount,
                                                std::uint32_t)
{
    // Zero quads returns before the sprite queue is flushed or any device state is touched.
    if (quadCount == 0)
        return 0;
    // The index buffer holds the pattern of one batch; more quads would read past it.
    if (buffer == nullptr || m_device == nullptr || quadCount > m_quadCapacity)
        return kFailed;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    const auto* vertices = static_cast<CVertexBuffer_D3D8*>(buffer);
    m_device->setStreamSource(0, vertices->getBuffer(), vertices->getVertexSize());
    const std::uint32_t fvf = mapVertexFormat(vertices->getFormat());
    renderer->setVertexFormat(fvf);
    m_device->setVertexShader(fvf);
    // The base vertex index of 4 * firstQuad lets the shared pattern, which starts at quad 0,
    // address the requested quads. For example, firstQuad 10 and quadCount 3 give base vertex 40,
    // 12 vertices and 6 triangles.
    m_device->setIndices(m_quadIndices->getBuffer(), 4 * firstQuad);
    m_device->drawIndexedPrimitive(Primitive::TriangleList, 0, 4 * quadCount, 0, 2 * quadCount);
    return 0;
}

} // namespace PfxParticles
