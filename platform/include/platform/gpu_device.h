#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu_types.h"

namespace Platform::gpu {

/**
 * A texture with one level. Owned by its creator through unique_ptr; a
 * texture that is destroyed while bound is unbound from every stage.
 */
class iTexture {
public:
    virtual ~iTexture() = default;
    virtual TextureDesc getDesc() const = 0;
    /** Maps the pixels (rows top-down at out.pitch). LockReadOnly skips the upload on unlock. */
    virtual Result lockRect(LockedRect& out, std::uint32_t flags) = 0;
    /** Ends a lock; the pixels take effect from the next draw. */
    virtual Result unlockRect() = 0;
    /**
     * Replaces all the pixels with `bits` (rows top-down at `pitch` bytes, in the
     * texture's format), as a discarding lock, a copy and an unlock would, but
     * without a second copy of the pixels on the way. InvalidCall while locked.
     */
    virtual Result loadFromMemory(const void* bits, std::uint32_t pitch) = 0;
    /**
     * As loadFromMemory, for pixels the caller drops right after: the memory
     * of the rows already sent may go back to the system on the way, so that
     * a large picture and the driver's copy of it never stand whole side by
     * side. The caller's pixels are undefined afterwards.
     */
    virtual Result takeFromMemory(void* bits, std::uint32_t pitch) { return loadFromMemory(bits, pitch); }
};

/** Vertex data of one flexible vertex format. */
class iVertexBuffer {
public:
    virtual ~iVertexBuffer() = default;
    virtual BufferDesc getDesc() const = 0;
    /** Maps bytes [offset, offset + size) (size 0: to the end). LockDiscard leaves the contents undefined. */
    virtual Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    virtual Result unlock() = 0;
};

/** 16-bit indices. */
class iIndexBuffer {
public:
    virtual ~iIndexBuffer() = default;
    virtual BufferDesc getDesc() const = 0;
    virtual Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    virtual Result unlock() = 0;
};

/**
 * The drawing device: fixed-function transforms, render and texture-stage
 * states, textures and buffers, immediate and buffered draws. States keep a
 * shadow table: a set that does not change the value is not sent on, and
 * the getters answer from the table. The device draws exactly what it is
 * given, in order. Pixel centres sit on integer coordinates and depth runs
 * from 0 to 1. Every call returns Result::Ok or a failure; an invalid
 * argument changes nothing.
 */
class iDevice {
public:
    virtual ~iDevice() = default;

    /** Ok, or DeviceLost / DeviceNotReset while the device cannot draw. */
    virtual Result testCooperativeLevel() = 0;
    /** Applies new present parameters and returns every state to its default. */
    virtual Result reset(const PresentParameters& params) = 0;
    /** Shows the back buffer. */
    virtual Result present() = 0;
    virtual Result beginScene() = 0;
    virtual Result endScene() = 0;
    /** Back-buffer size in pixels. */
    virtual void getBackBufferSize(std::uint32_t& width, std::uint32_t& height) const = 0;

    /** Clears the viewport, or the given rectangles clipped to it (count 0: whole viewport). */
    virtual Result clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    virtual Result setViewport(const Viewport& viewport) = 0;
    virtual Result getViewport(Viewport& out) const = 0;

    virtual Result setTransform(Transform which, const Matrix& matrix) = 0;
    virtual Result getTransform(Transform which, Matrix& out) const = 0;

    virtual Result setRenderState(RenderState state, std::uint32_t value) = 0;
    virtual Result getRenderState(RenderState state, std::uint32_t& out) const = 0;
    virtual Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) = 0;
    virtual Result getTextureStageState(std::uint32_t stage, StageState state, std::uint32_t& out) const = 0;
    /** Binds a texture (null: none; a null texture reads as opaque white). */
    virtual Result setTexture(std::uint32_t stage, iTexture* texture) = 0;
    virtual Result getTexture(std::uint32_t stage, iTexture*& out) const = 0;

    virtual Result setMaterial(const Material& material) = 0;
    virtual Result getMaterial(Material& out) const = 0;
    /**
     * A light of lit draws, which are lit per vertex: emissive + material
     * ambient x (ambient state + the lights' ambient) + diffuse (the vertex
     * colour, else the material's) x the lights' diffuse x N.L, with no
     * specular highlight. Point and spot lights give nothing beyond their
     * range and weaken by 1 / (a0 + a1 d + a2 d^2) (all three 0: not at
     * all); a spot light is full inside its inner cone theta, dark outside
     * its outer cone phi, and between them falls off as
     * ((rho - cos(phi/2)) / (cos(theta/2) - cos(phi/2)))^falloff.
     */
    virtual Result setLight(std::uint32_t index, const Light& light) = 0;
    virtual Result getLight(std::uint32_t index, Light& out) const = 0;
    virtual Result lightEnable(std::uint32_t index, bool enable) = 0;

    virtual Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage, Format format, Pool pool,
                                 std::unique_ptr<iTexture>& out) = 0;
    virtual Result createVertexBuffer(std::uint32_t bytes, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                                      std::unique_ptr<iVertexBuffer>& out) = 0;
    virtual Result createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format, Pool pool,
                                     std::unique_ptr<iIndexBuffer>& out) = 0;

    /** Sets a vertex format (even values) or a handle from createVertexShader (odd values). */
    virtual Result setVertexShader(std::uint32_t fvfOrHandle) = 0;
    virtual Result getVertexShader(std::uint32_t& out) const = 0;
    /** Creates a vertex shader from a declaration and compiled vs.1.1 tokens. */
    virtual Result createVertexShader(const std::uint32_t* declaration, const std::uint32_t* function, std::uint32_t& handle,
                                      std::uint32_t usage) = 0;
    virtual Result deleteVertexShader(std::uint32_t handle) = 0;
    /** Sets count registers of four floats from register first. */
    virtual Result setVertexShaderConstant(std::uint32_t first, const void* data, std::uint32_t count) = 0;

    /** Binds the vertex stream (only stream 0 exists). */
    virtual Result setStreamSource(std::uint32_t stream, iVertexBuffer* buffer, std::uint32_t stride) = 0;
    /** Binds the index buffer; indices are relative to baseVertex. */
    virtual Result setIndices(iIndexBuffer* buffer, std::uint32_t baseVertex) = 0;

    virtual Result drawPrimitive(Primitive type, std::uint32_t startVertex, std::uint32_t primitiveCount) = 0;
    virtual Result drawIndexedPrimitive(Primitive type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t startIndex,
                                        std::uint32_t primitiveCount) = 0;
    /** Draws from memory; afterwards no vertex stream is bound. */
    virtual Result drawPrimitiveUP(Primitive type, std::uint32_t primitiveCount, const void* vertices, std::uint32_t stride) = 0;
    /** Draws indexed from memory; afterwards no vertex stream and no index buffer are bound. */
    virtual Result drawIndexedPrimitiveUP(Primitive type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                          const void* indices, IndexFormat format, const void* vertices, std::uint32_t stride) = 0;

    /**
     * Reads the back buffer as packed ARGB, rows top-down (tests and
     * screenshots). Read before present.
     */
    virtual Result readBackBuffer(std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) = 0;

    /** Test hook: makes testCooperativeLevel report `result` (Ok restores). */
    virtual void simulateDeviceState(Result result) = 0;
};

/** Vertices of `count` primitives of `type` (0 when the count is 0). */
std::uint32_t vertexCountOf(Primitive type, std::uint32_t count);
/** Bytes per vertex of a flexible vertex format (0 for an invalid one). */
std::uint32_t fvfStride(std::uint32_t fvf);

} // namespace Platform::gpu
