#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu_device.h"

namespace Platform::gpu {

class cDeviceBase;

/** Lets resources reach their device while it lives (it may die first). */
struct cDeviceLink {
    cDeviceBase* device = nullptr;
};

/** A draw after validation: pointers and counts the backend can trust. */
struct DrawCall {
    Primitive type;
    std::uint32_t primitiveCount;
    std::uint32_t elementCount;       ///< vertices (non-indexed) or indices to read
    const std::uint8_t* vertices;     ///< vertex 0 of the addressable range
    std::uint32_t vertexLimit;        ///< vertices addressable from `vertices`
    std::uint32_t stride;
    std::uint32_t fvf;
    const std::uint16_t* indices;     ///< null for non-indexed draws
    const char* name;                 ///< the entry point, for records
};

/**
 * A texture's pixels while they are locked, with the lock bookkeeping; backends
 * upload on unlock. A backend that holds the pixels itself lets the CPU copy
 * go after each upload and hands the pixels back to the next lock that reads.
 */
class cTextureBase : public iTexture {
public:
    cTextureBase(std::shared_ptr<cDeviceLink> link, TextureDesc desc);
    ~cTextureBase() override;
    TextureDesc getDesc() const override { return m_desc; }
    Result lockRect(LockedRect& out, std::uint32_t flags) override;
    Result unlockRect() override;
    Result loadFromMemory(const void* bits, std::uint32_t pitch) override;
    Result takeFromMemory(void* bits, std::uint32_t pitch) override;
    std::uint32_t pitch() const { return m_desc.width * bytesPerPixel(m_desc.format); }
    /** The CPU copy: empty between locks when the backend keeps none. */
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

protected:
    const std::shared_ptr<cDeviceLink>& link() const { return m_link; }
    /** Called after a writing lock ends. */
    virtual void onUnlock() {}
    /** False when the backend holds the pixels itself: the CPU copy then lives only from a lock to its unlock. */
    virtual bool keepsCpuCopy() const { return true; }
    /** Fills the CPU copy from the backend's own pixels, for a lock that reads. */
    virtual void fetchPixels(std::vector<std::uint8_t>&) {}
    /**
     * Sends the caller's pixels straight to the backend; false when it has no
     * such way. With `release` the pages of the rows sent may be given back to
     * the system on the way (the caller no longer needs them).
     */
    virtual bool uploadFrom(const void*, std::uint32_t, bool /*release*/) { return false; }
    /** Frees the CPU copy unless the backend needs it kept. */
    void releaseCpuCopy();

private:
    std::shared_ptr<cDeviceLink> m_link;
    TextureDesc m_desc;
    std::vector<std::uint8_t> m_pixels;
    bool m_locked = false;
    bool m_readOnly = false;

    cTextureBase(const cTextureBase&) = delete;
    cTextureBase& operator=(const cTextureBase&) = delete;
};

/** Byte storage shared by vertex and index buffers. */
class cBufferStore {
public:
    explicit cBufferStore(std::uint32_t size) : m_bytes(size) {}
    Result lock(std::uint32_t offset, std::uint32_t size, void** data);
    Result unlock();
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

private:
    std::vector<std::uint8_t> m_bytes;
    bool m_locked = false;
};

/** A vertex or an index buffer: CPU storage the device reads at draw time. */
template <class Interface>
class tDeviceBuffer final : public Interface {
public:
    tDeviceBuffer(std::shared_ptr<cDeviceLink> link, BufferDesc desc) : m_link(std::move(link)), m_desc(desc), m_store(desc.size) {}
    /** Tells a device that still exists to unbind the buffer. */
    ~tDeviceBuffer() override;
    BufferDesc getDesc() const override { return m_desc; }
    Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) override { return m_store.lock(offset, size, data); }
    Result unlock() override { return m_store.unlock(); }
    const cBufferStore& store() const { return m_store; }

private:
    std::shared_ptr<cDeviceLink> m_link;
    BufferDesc m_desc;
    cBufferStore m_store;
};

using cVertexBuffer = tDeviceBuffer<iVertexBuffer>;
using cIndexBuffer = tDeviceBuffer<iIndexBuffer>;

/**
 * The device-independent half of a device: argument checks, the shadow
 * tables, defaults, bindings and draw validation. Backends see only real
 * changes (through the on... hooks) and validated draws.
 */
class cDeviceBase : public iDevice {
public:
    cDeviceBase(std::uint32_t width, std::uint32_t height);
    ~cDeviceBase() override;

    Result testCooperativeLevel() override { return m_simulated; }
    Result reset(const PresentParameters& params) override;
    Result present() override;
    Result beginScene() override;
    Result endScene() override;
    void getBackBufferSize(std::uint32_t& width, std::uint32_t& height) const override;

    Result clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    Result setViewport(const Viewport& viewport) override;
    Result getViewport(Viewport& out) const override;
    Result setTransform(Transform which, const Matrix& matrix) override;
    Result getTransform(Transform which, Matrix& out) const override;
    Result setRenderState(RenderState state, std::uint32_t value) override;
    Result getRenderState(RenderState state, std::uint32_t& out) const override;
    Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) override;
    Result getTextureStageState(std::uint32_t stage, StageState state, std::uint32_t& out) const override;
    Result setTexture(std::uint32_t stage, iTexture* texture) override;
    Result getTexture(std::uint32_t stage, iTexture*& out) const override;
    Result setMaterial(const Material& material) override;
    Result getMaterial(Material& out) const override;
    Result setLight(std::uint32_t index, const Light& light) override;
    Result getLight(std::uint32_t index, Light& out) const override;
    Result lightEnable(std::uint32_t index, bool enable) override;

    Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage, Format format, Pool pool,
                         std::unique_ptr<iTexture>& out) override;
    Result createVertexBuffer(std::uint32_t bytes, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                              std::unique_ptr<iVertexBuffer>& out) override;
    Result createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format, Pool pool,
                             std::unique_ptr<iIndexBuffer>& out) override;

    Result setVertexShader(std::uint32_t fvfOrHandle) override;
    Result getVertexShader(std::uint32_t& out) const override;
    Result setVertexShaderConstant(std::uint32_t first, const void* data, std::uint32_t count) override;
    Result setStreamSource(std::uint32_t stream, iVertexBuffer* buffer, std::uint32_t stride) override;
    Result setIndices(iIndexBuffer* buffer, std::uint32_t baseVertex) override;

    Result drawPrimitive(Primitive type, std::uint32_t startVertex, std::uint32_t primitiveCount) override;
    Result drawIndexedPrimitive(Primitive type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t startIndex,
                                std::uint32_t primitiveCount) override;
    Result drawPrimitiveUP(Primitive type, std::uint32_t primitiveCount, const void* vertices, std::uint32_t stride) override;
    Result drawIndexedPrimitiveUP(Primitive type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                  const void* indices, IndexFormat format, const void* vertices, std::uint32_t stride) override;

    void simulateDeviceState(Result result) override { m_simulated = result; }

    /** A resource is going away: drop every binding of it. */
    void forget(const void* resource);

protected:
    // Hooks for real changes; the shadow tables already hold the new value.
    virtual void onRenderState(RenderState, std::uint32_t) {}
    virtual void onStageState(std::uint32_t, StageState, std::uint32_t) {}
    virtual void onTexture(std::uint32_t, iTexture*) {}
    virtual void onTransform(Transform) {}
    virtual void onViewport() {}
    virtual void onMaterial() {}
    virtual void onLight(std::uint32_t) {}
    virtual void onLightEnable(std::uint32_t) {}
    virtual void onVertexShader() {}
    virtual void onShaderConstants(std::uint32_t, std::uint32_t) {}
    virtual void onStreamSource() {}
    virtual void onIndices() {}
    virtual void onScene(bool) {}
    virtual Result onPresent() = 0;
    virtual Result onReset(const PresentParameters&) = 0;
    virtual void onClear(const Rect& clipped, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    virtual Result onDraw(const DrawCall& draw) = 0;
    virtual std::unique_ptr<cTextureBase> makeTexture(TextureDesc desc) = 0;
    virtual void onCreate(const char*, const void*) {}

    /** Sets every state to its default and tells the backend about each. */
    void applyDefaults();
    void setBackBufferSize(std::uint32_t width, std::uint32_t height);

    const std::shared_ptr<cDeviceLink>& link() const { return m_link; }
    std::uint32_t renderState(RenderState s) const { return m_renderStates[static_cast<std::uint32_t>(s)]; }
    std::uint32_t stageState(std::uint32_t stage, StageState s) const { return m_stageStates[stage][static_cast<std::uint32_t>(s)]; }
    iTexture* boundTexture(std::uint32_t stage) const { return m_textures[stage]; }
    const Matrix& transform(Transform t) const;
    const Viewport& viewport() const { return m_viewport; }
    const Material& material() const { return m_material; }
    const Light& light(std::uint32_t i) const { return m_lights[i]; }
    bool lightEnabled(std::uint32_t i) const { return m_lightEnabled[i]; }
    std::uint32_t vertexShader() const { return m_vertexShader; }
    const float* shaderConstants() const { return m_constants.data(); }
    iVertexBuffer* streamBuffer() const { return m_stream; }
    std::uint32_t streamStride() const { return m_stride; }
    iIndexBuffer* indexBuffer() const { return m_indices; }
    std::uint32_t baseVertex() const { return m_baseVertex; }
    /** Odd vertex-shader values are handles; the backend owns what they mean. */
    std::vector<std::uint32_t>& shaderHandles() { return m_shaderHandles; }

private:
    Result drawChecked(const DrawCall& draw);
    static bool validState(RenderState state, std::uint32_t value);
    static bool validStageState(StageState state, std::uint32_t value);
    static std::uint32_t stageDefault(std::uint32_t stage, StageState state);

    std::shared_ptr<cDeviceLink> m_link;
    std::uint32_t m_width, m_height;
    Result m_simulated = Result::Ok;
    bool m_inScene = false;
    std::array<std::uint32_t, static_cast<std::size_t>(RenderState::Count)> m_renderStates{};
    std::array<std::array<std::uint32_t, static_cast<std::size_t>(StageState::Count)>, kStageCount> m_stageStates{};
    std::array<iTexture*, kStageCount> m_textures{};
    Matrix m_view, m_projection;
    std::array<Matrix, kWorldMatrixCount> m_world;
    Viewport m_viewport{};
    Material m_material{};
    std::array<Light, kLightCount> m_lights{};
    std::array<bool, kLightCount> m_lightEnabled{};
    std::uint32_t m_vertexShader = 0;
    std::vector<std::uint32_t> m_shaderHandles;
    std::vector<float> m_constants;
    iVertexBuffer* m_stream = nullptr;
    std::uint32_t m_stride = 0;
    iIndexBuffer* m_indices = nullptr;
    std::uint32_t m_baseVertex = 0;
};

/** Names for records and error texts. */
const char* renderStateName(RenderState s);
const char* stageStateName(StageState s);
const char* primitiveName(Primitive p);

} // namespace Platform::gpu
