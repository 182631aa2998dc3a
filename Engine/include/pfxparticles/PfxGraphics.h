#pragma once

#include <cstdint>

#include "pfxparticles/PfxException.h"

/**
 * What the particle kit asks of a graphics device. The game implements these;
 * every operation returns a 32-bit status, negative meaning failure.
 */
namespace PfxParticles::PfxGraphics {

/** Vertex format bits. */
constexpr uint32_t kFvfXyz = 0x1;
constexpr uint32_t kFvfXyzRhw = 0x4;
constexpr uint32_t kFvfDiffuse = 0x8;
constexpr uint32_t kFvfTex1 = 0x10000;
constexpr uint32_t kFvfTex2 = 0x20000;
constexpr uint32_t kFvfTex3 = 0x40000;
constexpr uint32_t kFvfTex4 = 0x80000;

/** Blend factors of SetBlendFunc. */
enum EBlend : uint32_t {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_DESTCOLOR = 2,
    BLEND_INVDESTCOLOR = 3,
    BLEND_SRCALPHA = 4,
    BLEND_INVSRCALPHA = 5,
    BLEND_DESTALPHA = 6,
    BLEND_INVDESTALPHA = 7,
    BLEND_SRCALPHASAT = 8,
};

/** Render state 0 switches alpha blending. */
constexpr uint32_t kRenderStateAlphaBlend = 0;

/** Base of every object a device hands out. */
class IDeviceObject {
public:
    /** Called before the device is reset; the kit never calls it. */
    virtual int32_t Invalidate() { return 0; }
    /** Called after a device loss to bring the object back. */
    virtual int32_t Restore() { return 0; }

protected:
    ~IDeviceObject() = default;
};

/** Vertex buffer of the older device form. */
class IVertexBuffer : public IDeviceObject {
public:
    /** Copies count bytes of data at byte offset; discard when written from its start. */
    virtual int32_t CopyData(const void* data, uint32_t offset, uint32_t count, bool discard) = 0;
    virtual ~IVertexBuffer() = default;
};

/** Vertex buffer the kit writes particles and meshes into. */
class IVertexBuffer2 : public IDeviceObject {
public:
    /** Copies count bytes of data at byte offset; discard when written from its start. */
    virtual int32_t CopyData(const void* data, uint32_t offset, uint32_t count, bool discard) = 0;
    virtual ~IVertexBuffer2() = default;
};

/** Wraps an older-form buffer made by the default CreateVertexBuffer2. Owns it. */
class CVertexBuffer2Adaptor final : public IVertexBuffer2 {
public:
    explicit CVertexBuffer2Adaptor(IVertexBuffer* inner) : m_pInner(inner) {}
    ~CVertexBuffer2Adaptor() override { delete m_pInner; }
    int32_t Invalidate() override { return m_pInner ? m_pInner->Invalidate() : 0; }
    int32_t Restore() override { return m_pInner ? m_pInner->Restore() : 0; }
    int32_t CopyData(const void* data, uint32_t offset, uint32_t count, bool discard) override
    {
        return m_pInner ? m_pInner->CopyData(data, offset, count, discard) : -1;
    }
    IVertexBuffer* GetInner() const { return m_pInner; }

    CVertexBuffer2Adaptor(const CVertexBuffer2Adaptor&) = delete;
    CVertexBuffer2Adaptor& operator=(const CVertexBuffer2Adaptor&) = delete;

private:
    IVertexBuffer* m_pInner;
};

/** A device texture. */
class ITexture : public IDeviceObject {
public:
    virtual ~ITexture() = default;
    /** Adds nothing by default; a device may report two counts of its own. */
    virtual void GetStats(uint32_t* first, uint32_t* second)
    {
        (void)first;
        (void)second;
    }
};

/** Index buffer; the kit does not use it itself, the device may. */
class IIndexBuffer : public IDeviceObject {
public:
    /** Gives write access to the indices. */
    virtual int32_t Lock(void** data) = 0;
    /** Ends the write access of Lock. */
    virtual int32_t Unlock() = 0;
    /** The device's own buffer object. */
    virtual void* GetBuffer() = 0;
    virtual ~IIndexBuffer() = default;
};

/** Bitmap formats. */
constexpr uint32_t kBitmapPixels = 0;    ///< decoded 32-bit pixels, width x height
constexpr uint32_t kBitmapImageFile = 1; ///< an undecoded image file, width = byte count

/** Image data on its way to a texture. */
class CBitmap {
public:
    CBitmap(void* data, uint32_t width, uint32_t height, uint32_t format)
        : m_pData(data), m_nWidth(width), m_nHeight(height), m_nFormat(format)
    {
    }
    virtual ~CBitmap() = default;

    void* m_pData;
    uint32_t m_nWidth;  ///< pixels, or the byte count of an image file
    uint32_t m_nHeight;
    uint32_t m_nFormat; ///< kBitmapPixels or kBitmapImageFile
};

/** The graphics device the kit draws through. */
class IDevice {
public:
    /** State 0 switches alpha blending (value 1 on); other states may be ignored. */
    virtual int32_t SetRenderState(uint32_t state, uint32_t value) = 0;
    /** Source and destination blend factors (EBlend). */
    virtual int32_t SetBlendFunc(uint32_t source, uint32_t destination) = 0;
    /** Older form; the default reports that it is missing and fails. */
    virtual int32_t CreateVertexBuffer(IVertexBuffer** out, uint32_t vertexCount, uint32_t vertexSize,
                                       uint32_t format, uint32_t flags);
    /** Stores a usable buffer in out. The default wraps CreateVertexBuffer in an adaptor. */
    virtual int32_t CreateVertexBuffer2(IVertexBuffer2** out, uint32_t vertexCount, uint32_t vertexSize,
                                        uint32_t format, uint32_t flags);
    /** Not called by the kit; the default fails. */
    virtual int32_t CreateIndexBuffer(IIndexBuffer** out, uint32_t indexCount, uint32_t flags);
    /** Makes a texture that no longer needs the bitmap. */
    virtual int32_t CreateTexture(ITexture** out, CBitmap* bitmap, uint32_t flags) = 0;
    /** Wraps decoded pixels (taking the block over) or an undecoded image file. */
    virtual int32_t CreateBitmap(CBitmap** out, void* data, uint32_t widthOrBytes, uint32_t height,
                                 uint32_t format) = 0;
    /** A 3x4 world matrix, row by row. */
    virtual void SetMatrix(const float matrix[12]) = 0;
    /** Binds a texture (null allowed) for the next draw. */
    virtual int32_t SetTexture(uint32_t stage, ITexture* texture) = 0;
    /** Older form; the default reports that it is missing and fails. */
    virtual int32_t RenderQuads(IVertexBuffer* buffer, uint32_t firstQuad, uint32_t quadCount, uint32_t flags);
    /** Draws quadCount quads of four vertices each. The default forwards to RenderQuads. */
    virtual int32_t RenderQuads2(IVertexBuffer2* buffer, uint32_t firstQuad, uint32_t quadCount, uint32_t flags);
    /** 0: colours packed A, R, G, B from the top byte down; otherwise A, B, G, R. */
    virtual int32_t GetColorOrder() = 0;
    virtual ~IDevice() = default;
};

} // namespace PfxParticles::PfxGraphics
