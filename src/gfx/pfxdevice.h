#pragma once

#include <cstdint>
#include <memory>

#include "pfxparticles/PfxGraphics.h"
#include "platform/gpu_device.h"

/**
 * The particle kit's graphics device on the game's GPU device. Particle
 * batches share the device with gfxRenderer's sprite queue, so every state
 * change goes through the renderer's caches and the sprite queue is drawn
 * before each particle batch: both keep the order in which they were issued.
 */
namespace PfxParticles {

/** A write-only vertex buffer in the managed pool. */
class CVertexBuffer_D3D8 final : public PfxGraphics::IVertexBuffer2 {
public:
    CVertexBuffer_D3D8(std::unique_ptr<Platform::gpu::iVertexBuffer> buffer, std::uint32_t format, std::uint32_t vertexSize);

    /** Managed buffers survive a device reset. */
    std::int32_t Invalidate() override { return 0; }
    std::int32_t Restore() override { return 0; }
    /** Copies count bytes to the byte offset; every write locks only its own range, so discard is not needed. */
    std::int32_t CopyData(const void* data, std::uint32_t offset, std::uint32_t count, bool discard) override;

    Platform::gpu::iVertexBuffer* getBuffer() const { return m_buffer.get(); }
    /** The kit's vertex-format bits. */
    std::uint32_t getFormat() const { return m_format; }
    std::uint32_t getVertexSize() const { return m_vertexSize; }

private:
    std::unique_ptr<Platform::gpu::iVertexBuffer> m_buffer;
    std::uint32_t m_format;
    std::uint32_t m_vertexSize;
};

/** 16-bit indices in the managed pool. */
class CIndexBuffer_D3D8 final : public PfxGraphics::IIndexBuffer {
public:
    explicit CIndexBuffer_D3D8(std::unique_ptr<Platform::gpu::iIndexBuffer> buffer);

    std::int32_t Invalidate() override { return 0; }
    std::int32_t Restore() override { return 0; }
    /** Maps the whole buffer; the pointer is also kept for GetBuffer. */
    std::int32_t Lock(void** data) override;
    std::int32_t Unlock() override;
    /** The locked indices, null while unlocked. */
    void* GetBuffer() override { return m_locked; }

    Platform::gpu::iIndexBuffer* getBuffer() const { return m_buffer.get(); }

private:
    std::unique_ptr<Platform::gpu::iIndexBuffer> m_buffer;
    void* m_locked = nullptr;
    std::uint32_t m_size;
};

/** A texture in the managed pool. */
class CTexture_D3D8 final : public PfxGraphics::ITexture {
public:
    explicit CTexture_D3D8(std::unique_ptr<Platform::gpu::iTexture> texture) : m_texture(std::move(texture)) {}

    std::int32_t Invalidate() override { return 0; }
    std::int32_t Restore() override { return 0; }

    Platform::gpu::iTexture* getTexture() const { return m_texture.get(); }

private:
    std::unique_ptr<Platform::gpu::iTexture> m_texture;
};

class CGraphicsDevice_D3D8 final : public PfxGraphics::IDevice {
public:
    /**
     * Builds the quad index buffer for `batchSize` quads on the device (not
     * owned). Throws CPfxGraphicsException "Can't create quad index buffer"
     * with the device's result when it cannot.
     */
    CGraphicsDevice_D3D8(Platform::gpu::iDevice* device, std::int32_t batchSize);
    ~CGraphicsDevice_D3D8() override;

    /** State 0 switches alpha blending; the kit sets nothing else the game needs. */
    std::int32_t SetRenderState(std::uint32_t state, std::uint32_t value) override;
    /** The kit's factors 0..8; a pair with a value outside them changes nothing. */
    std::int32_t SetBlendFunc(std::uint32_t source, std::uint32_t destination) override;
    std::int32_t CreateVertexBuffer2(PfxGraphics::IVertexBuffer2** out, std::uint32_t vertexCount, std::uint32_t vertexSize,
                                     std::uint32_t format, std::uint32_t flags) override;
    /** An index buffer for `quadCount` quads (six indices each). */
    std::int32_t CreateIndexBuffer(PfxGraphics::IIndexBuffer** out, std::uint32_t quadCount, std::uint32_t flags) override;
    /** An A8R8G8B8 texture of decoded pixels; an undecoded image file fails. */
    std::int32_t CreateTexture(PfxGraphics::ITexture** out, PfxGraphics::CBitmap* bitmap, std::uint32_t flags) override;
    std::int32_t CreateBitmap(PfxGraphics::CBitmap** out, void* data, std::uint32_t width, std::uint32_t height,
                              std::uint32_t format) override;
    /** Particles are drawn in world space, so the matrix is not needed. */
    void SetMatrix(const float matrix[12]) override;
    std::int32_t SetTexture(std::uint32_t stage, PfxGraphics::ITexture* texture) override;
    /** Quads [firstQuad, firstQuad + quadCount) of the buffer; nothing at all for 0 quads. */
    std::int32_t RenderQuads2(PfxGraphics::IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount,
                              std::uint32_t flags) override;
    /** Colours are packed A, R, G, B from the top byte, as the device reads them. */
    std::int32_t GetColorOrder() override { return 0; }

    /** The device's vertex format of the kit's format bits. */
    static std::uint32_t mapVertexFormat(std::uint32_t bits);
    /** The device's blend factor of a kit factor 0..8 (as gfxRenderer numbers them). */
    static std::int32_t mapBlend(std::uint32_t factor);

    CGraphicsDevice_D3D8(const CGraphicsDevice_D3D8&) = delete;
    CGraphicsDevice_D3D8& operator=(const CGraphicsDevice_D3D8&) = delete;

private:
    std::unique_ptr<CIndexBuffer_D3D8> m_quadIndices;
    Platform::gpu::iDevice* m_device;
    std::uint32_t m_quadCapacity = 0;
};

} // namespace PfxParticles
