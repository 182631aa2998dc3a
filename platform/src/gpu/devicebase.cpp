/*
 * Keeps the whole state of a fixed-function drawing device in one base class. Each setter checks
 * its arguments, stores the value and, for most states, calls the matching backend hook
 * (onRenderState, onTransform, onDraw and so on) only when the value actually changes. Textures
 * and buffers share a cDeviceLink with the device: the device clears the link's pointer when it
 * dies, and a resource that outlives it then skips every call into it, while a resource destroyed
 * first asks the device to forget any binding that still points at it. A texture holds a CPU copy
 * of its pixels from a lock until its unlock, unless it keeps one or has no device. reset runs the
 * backend's onReset and then applyDefaults, which pushes every state through its hook.
 */
#include "devicebase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::gpu {

namespace {

// Turns the enum into an index for kRenderStates, kStageNames, m_renderStates and m_stageStates.
constexpr std::uint32_t idx(RenderState s) { return static_cast<std::uint32_t>(s); }
constexpr std::uint32_t idx(StageState s) { return static_cast<std::uint32_t>(s); }

// One render state's row: its name for renderStateName, the value applyDefaults gives it, and the
// largest value validState accepts.
struct StateInfo {
    const char* name;
    std::uint32_t defaultValue;
    std::uint32_t maxValue;   // 0xFFFFFFFF: any value
};

// maxValue for states whose every 32-bit value is accepted, such as the stencil masks and
// references, TextureFactor and Ambient.
constexpr std::uint32_t kAny = 0xFFFFFFFF;

// Indexed by RenderState; defaults are those of a freshly created device with a depth-stencil buffer.
constexpr StateInfo kRenderStates[] = {
    {"ZEnable", 1, 1},
    {"FillMode", value(FillMode::Solid), value(FillMode::Solid)},
    {"ZWriteEnable", 1, 1},
    {"AlphaTestEnable", 0, 1},
    {"SrcBlend", value(Blend::One), value(Blend::SrcAlphaSat)},
    {"DestBlend", value(Blend::Zero), value(Blend::SrcAlphaSat)},
    {"CullMode", value(Cull::CounterClockwise), value(Cull::CounterClockwise)},
    {"ZFunc", value(Compare::LessEqual), value(Compare::Always)},
    {"AlphaRef", 0, 255},
    {"AlphaFunc", value(Compare::Always), value(Compare::Always)},
    {"DitherEnable", 0, 1},
    {"AlphaBlendEnable", 0, 1},
    {"StencilEnable", 0, 1},
    {"StencilFail", value(StencilOp::Keep), value(StencilOp::Decrement)},
    {"StencilZFail", value(StencilOp::Keep), value(StencilOp::Decrement)},
    {"StencilPass", value(StencilOp::Keep), value(StencilOp::Decrement)},
    {"StencilFunc", value(Compare::Always), value(Compare::Always)},
    {"StencilRef", 0, kAny},
    {"StencilMask", 0xFFFFFFFF, kAny},
    {"StencilWriteMask", 0xFFFFFFFF, kAny},
    {"TextureFactor", 0xFFFFFFFF, kAny},
    {"Lighting", 1, 1},
    {"Ambient", 0, kAny},
    {"VertexBlend", value(VertexBlend::Disable), value(VertexBlend::Weights3)},
    {"IndexedVertexBlendEnable", 0, 1},
    {"ColorWriteEnable", ColorWriteAll, ColorWriteAll},
    {"BlendOp", value(BlendOp::Add), value(BlendOp::Max)},
};
// Adding a RenderState without a row here fails to compile instead of reading past the table.
static_assert(std::size(kRenderStates) == idx(RenderState::Count));

// Names only, in StageState order: the stage defaults depend on the stage number and come from
// stageDefault.
constexpr const char* kStageNames[] = {"ColorOp",  "ColorArg1", "ColorArg2", "AlphaOp",   "AlphaArg1", "AlphaArg2",
                                       "TexCoordIndex", "AddressU", "AddressV", "MagFilter", "MinFilter", "MipFilter"};
static_assert(std::size(kStageNames) == idx(StageState::Count));

// An argument is a source selector in the ArgSelectMask bits plus the optional flags ArgComplement
// and ArgAlphaReplicate; any other bit, or a selector past ArgTextureFactor, is refused.
bool validArg(std::uint32_t v)
{
    return (v & ~(ArgSelectMask | ArgComplement | ArgAlphaReplicate)) == 0 && (v & ArgSelectMask) <= ArgTextureFactor;
}

// Accepts View, Projection and the kWorldMatrixCount consecutive world slots that start at
// Transform::World; transform() relies on this check before it indexes m_world.
bool isTransform(Transform t)
{
    const auto v = static_cast<std::uint32_t>(t);
    return v == value(Transform::View) || v == value(Transform::Projection) ||
           (v >= value(Transform::World) && v < value(Transform::World) + kWorldMatrixCount);
}

} // namespace

// An out-of-range value gives "?" instead of reading past the table.
const char* renderStateName(RenderState s) { return idx(s) < idx(RenderState::Count) ? kRenderStates[idx(s)].name : "?"; }
const char* stageStateName(StageState s) { return idx(s) < idx(StageState::Count) ? kStageNames[idx(s)] : "?"; }

// The table order must follow Primitive's numbering from 0.
const char* primitiveName(Primitive p)
{
    static constexpr const char* names[] = {"PointList", "LineList", "LineStrip", "TriangleList", "TriangleStrip", "TriangleFan"};
    return value(p) < std::size(names) ? names[value(p)] : "?";
}

// Any value not listed, such as an integer cast to Result, gives "Unknown".
const char* resultName(Result r)
{
    switch (r) {
    case Result::Ok: return "Ok";
    case Result::InvalidCall: return "InvalidCall";
    case Result::OutOfVideoMemory: return "OutOfVideoMemory";
    case Result::DeviceLost: return "DeviceLost";
    case Result::DeviceNotReset: return "DeviceNotReset";
    case Result::Unsupported: return "Unsupported";
    }
    return "Unknown";
}

// Zero marks a format that textures cannot use: createTexture refuses it, and lockRect sizes the
// CPU copy from this value.
std::uint32_t bytesPerPixel(Format f)
{
    switch (f) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8: return 4;
    case Format::R5G6B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4: return 2;
    case Format::A8: return 1;
    case Format::Unknown: break;
    }
    return 0;
}

// How many vertices (or indices) a primitive count needs: lists take a fixed number per primitive,
// while strips and fans share all but the first ones. For example, 4 triangles take 12 vertices as
// a list and 6 as a strip or fan, and a line strip of 4 segments takes 5.
std::uint32_t vertexCountOf(Primitive type, std::uint32_t count)
{
    // Zero primitives need no vertices, not the 1 or 2 that a strip formula would give.
    if (count == 0)
        return 0;
    switch (type) {
    case Primitive::PointList: return count;
    case Primitive::LineList: return count * 2;
    case Primitive::LineStrip: return count + 1;
    case Primitive::TriangleList: return count * 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return count + 2;
    }
    return 0;
}

// Bytes per vertex of a flexible vertex format: the position layout picked by FvfPositionMask,
// then the optional normal, point size and two colours, then 8 bytes per texture-coordinate set.
// For example, FvfXyz | FvfDiffuse with one set gives 12 + 4 + 8 = 24. A result of zero means the
// format is invalid, and createVertexBuffer, setVertexShader and drawChecked treat it so.
std::uint32_t fvfStride(std::uint32_t fvf)
{
    std::uint32_t size = 0;
    switch (fvf & FvfPositionMask) {
    case FvfXyz: size = 12; break;
    case FvfXyzRhw: size = 16; break;
    case FvfXyzB1: size = 16; break;
    case FvfXyzB2: size = 20; break;
    case FvfXyzB3: size = 24; break;
    case FvfXyzB4: size = 28; break;
    case FvfXyzB5: size = 32; break;
    // No recognised position layout: the format is invalid.
    default: return 0;
    }
    if (fvf & FvfNormal) size += 12;
    if (fvf & FvfPointSize) size += 4;
    if (fvf & FvfDiffuse) size += 4;
    if (fvf & FvfSpecular) size += 4;
    // The set count sits in its own bit field; a count above 8 makes the format invalid.
    const std::uint32_t sets = (fvf & FvfTexCountMask) >> FvfTexCountShift;
    if (sets > 8)
        return 0;
    return size + sets * 8;
}

// ---- resources ----

cTextureBase::cTextureBase(std::shared_ptr<cDeviceLink> link, TextureDesc desc)
    : m_link(std::move(link)), m_desc(desc)
{
    // The CPU copy is made by the first lock (zeros, or what the backend holds).
}

// A texture destroyed before its device unbinds itself from every stage, so no stage keeps a
// dangling pointer. When the device is already gone, the link holds null and nothing is called.
cTextureBase::~cTextureBase()
{
    if (m_link->device != nullptr)
        m_link->device->forget(static_cast<iTexture*>(this));
}

// Hands out the CPU copy of the whole single-level texture, one lock at a time. The copy is built
// here on demand: a 64 x 32 A8R8G8B8 texture gets 64 * 32 * 4 = 8192 bytes.
Result cTextureBase::lockRect(LockedRect& out, std::uint32_t flags)
{
    if (m_locked)
        return Result::InvalidCall;
    if (m_pixels.empty()) {
        m_pixels.resize(std::size_t{m_desc.width} * m_desc.height * bytesPerPixel(m_desc.format));
        // A lock that discards overwrites everything: nothing to read back.
        if ((flags & LockDiscard) == 0 && m_link->device != nullptr)
            fetchPixels(m_pixels);
    }
    m_locked = true;
    // Remembered so that unlockRect knows whether the backend needs the pixels back.
    m_readOnly = (flags & LockReadOnly) != 0;
    // The same row spacing that loadFromMemory uses when it writes the copy.
    out.pitch = static_cast<std::int32_t>(pitch());
    out.bits = m_pixels.data();
    return Result::Ok;
}

// After a writable unlock the backend receives the pixels through onUnlock. The copy is then
// dropped by releaseCpuCopy, unless the texture keeps one or has lost its device.
Result cTextureBase::unlockRect()
{
    if (!m_locked)
        return Result::InvalidCall;
    m_locked = false;
    if (!m_readOnly && m_link->device != nullptr)
        onUnlock();
    releaseCpuCopy();
    return Result::Ok;
}

// Fills the whole texture from caller rows spaced pitch bytes apart; pitch must cover at least one
// texture row. With no CPU copy, the backend is first offered the bits directly (uploadFrom with
// false). When it declines, the rows go through a discarding lock into the copy and reach the
// backend on unlock.
Result cTextureBase::loadFromMemory(const void* bits, std::uint32_t pitch)
{
    if (m_locked || bits == nullptr || pitch < this->pitch())
        return Result::InvalidCall;
    if (m_pixels.empty() && m_link->device != nullptr && uploadFrom(bits, pitch, false))
        return Result::Ok;
    LockedRect locked{};
    if (const Result result = lockRect(locked, LockDiscard); result != Result::Ok)
        return result;
    const std::size_t row = this->pitch();
    // Only the row's own bytes are copied, so any padding the caller has beyond them is skipped.
    for (std::uint32_t y = 0; y < m_desc.height; ++y)
        std::memcpy(m_pixels.data() + y * row, static_cast<const std::uint8_t*>(bits) + std::size_t{y} * pitch, row);
    return unlockRect();
}

// Differs from loadFromMemory only in passing true to uploadFrom, with a buffer that is not const;
// when the backend declines, the pixels are copied just as loadFromMemory copies them.
Result cTextureBase::takeFromMemory(void* bits, std::uint32_t pitch)
{
    if (m_locked || bits == nullptr || pitch < this->pitch())
        return Result::InvalidCall;
    if (m_pixels.empty() && m_link->device != nullptr && uploadFrom(bits, pitch, true))
        return Result::Ok;
    return loadFromMemory(bits, pitch);
}

// Swapping with an empty vector frees the storage, which clear would keep. The next lock then
// rebuilds the copy from the backend.
void cTextureBase::releaseCpuCopy()
{
    // Without its device the texture's pixels exist only here.
    if (!keepsCpuCopy() && !m_locked && m_link->device != nullptr)
        std::vector<std::uint8_t>().swap(m_pixels);
}

// Gives a pointer into the buffer's bytes; offset and size must lie inside the buffer, and locks
// do not nest. The offset is tested first, so size > total - offset cannot underflow, and the sum
// offset + size is never formed, so it cannot wrap: with 100 bytes, offset 90 and size 20 are
// refused.
Result cBufferStore::lock(std::uint32_t offset, std::uint32_t size, void** data)
{
    if (data == nullptr || m_locked || offset > m_bytes.size() || size > m_bytes.size() - offset)
        return Result::InvalidCall;
    m_locked = true;
    *data = m_bytes.data() + offset;
    return Result::Ok;
}

// An unlock without a lock is refused.
Result cBufferStore::unlock()
{
    if (!m_locked)
        return Result::InvalidCall;
    m_locked = false;
    return Result::Ok;
}

// As with textures, a buffer destroyed first clears any stream or index binding that points at it.
template <class Interface>
tDeviceBuffer<Interface>::~tDeviceBuffer()
{
    if (m_link->device != nullptr)
        m_link->device->forget(static_cast<Interface*>(this));
}

// The destructor is defined only in this file, so both buffer kinds are instantiated here.
template class tDeviceBuffer<iVertexBuffer>;
template class tDeviceBuffer<iIndexBuffer>;

// ---- device ----

cDeviceBase::cDeviceBase(std::uint32_t width, std::uint32_t height)
    : m_link(std::make_shared<cDeviceLink>()), m_width(width), m_height(height), m_constants(kShaderConstantCount * 4, 0.0f)
{
    // Resources created from now on share this link and reach the device through it.
    m_link->device = this;
}

// Resources that outlive the device see null here and from then on skip forget, fetches and
// uploads.
cDeviceBase::~cDeviceBase() { m_link->device = nullptr; }

// Drops every binding that points at a resource about to be destroyed, through the normal setters,
// so the backend hears of each change. The pointers are compared as void* because textures and
// buffers arrive as different interface types.
void cDeviceBase::forget(const void* resource)
{
    for (std::uint32_t s = 0; s < kStageCount; ++s)
        if (m_textures[s] != nullptr && static_cast<const void*>(m_textures[s]) == resource)
            setTexture(s, nullptr);
    if (m_stream != nullptr && static_cast<const void*>(m_stream) == resource)
        setStreamSource(0, nullptr, 0);
    if (m_indices != nullptr && static_cast<const void*>(m_indices) == resource)
        setIndices(nullptr, 0);
}

// Only stores the size: the current viewport is left alone, but applyDefaults builds its
// full-surface viewport from it and setViewport checks against it.
void cDeviceBase::setBackBufferSize(std::uint32_t width, std::uint32_t height)
{
    m_width = width;
    m_height = height;
}

void cDeviceBase::getBackBufferSize(std::uint32_t& width, std::uint32_t& height) const
{
    width = m_width;
    height = m_height;
}

// Stage 0 modulates the texture with the current colour and takes the texture's alpha; every later
// stage starts disabled. Each stage reads the coordinate set numbered like itself, so stage 2
// defaults to set 2.
std::uint32_t cDeviceBase::stageDefault(std::uint32_t stage, StageState state)
{
    switch (state) {
    case StageState::ColorOp: return value(stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
    case StageState::AlphaOp: return value(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
    case StageState::ColorArg1:
    case StageState::AlphaArg1: return ArgTexture;
    case StageState::ColorArg2:
    case StageState::AlphaArg2: return ArgCurrent;
    case StageState::TexCoordIndex: return stage;
    case StageState::AddressU:
    case StageState::AddressV: return value(Address::Wrap);
    case StageState::MagFilter:
    case StageState::MinFilter: return value(Filter::Point);
    case StageState::MipFilter: return value(Filter::None);
    case StageState::Count: break;
    }
    return 0;
}

// Sets every piece of state to its starting value and calls each hook unconditionally, so the
// backend receives each value even where it equals the stored one. Bound textures, the stream and
// the indices are dropped, and the viewport covers the whole back buffer with depth 0 to 1.
void cDeviceBase::applyDefaults()
{
    for (std::uint32_t i = 0; i < idx(RenderState::Count); ++i) {
        m_renderStates[i] = kRenderStates[i].defaultValue;
        onRenderState(static_cast<RenderState>(i), m_renderStates[i]);
    }
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        for (std::uint32_t i = 0; i < idx(StageState::Count); ++i) {
            m_stageStates[s][i] = stageDefault(s, static_cast<StageState>(i));
            onStageState(s, static_cast<StageState>(i), m_stageStates[s][i]);
        }
        m_textures[s] = nullptr;
        onTexture(s, nullptr);
    }
    m_view = m_projection = Matrix::identity();
    m_world.fill(Matrix::identity());
    onTransform(Transform::View);
    onTransform(Transform::Projection);
    for (std::uint32_t i = 0; i < kWorldMatrixCount; ++i)
        onTransform(worldMatrix(i));
    m_viewport = {0, 0, m_width, m_height, 0.0f, 1.0f};
    onViewport();
    m_material = {{1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};
    onMaterial();
    for (std::uint32_t i = 0; i < kLightCount; ++i) {
        // Every light slot starts as the same directional light, disabled.
        m_lights[i] = Light{LightType::Directional, {1, 1, 1, 0}, {}, {}, {}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0};
        m_lightEnabled[i] = false;
        onLight(i);
        onLightEnable(i);
    }
    // Zero means no shader or format is set; drawChecked refuses to draw until one is.
    m_vertexShader = 0;
    onVertexShader();
    m_stream = nullptr;
    m_stride = 0;
    onStreamSource();
    m_indices = nullptr;
    m_baseVertex = 0;
    onIndices();
}

// Only a successful backend reset clears the simulated loss and any open scene and reapplies the
// defaults. On failure the stored state stays as it was.
Result cDeviceBase::reset(const PresentParameters& params)
{
    const Result r = onReset(params);
    if (failed(r))
        return r;
    m_simulated = Result::Ok;
    m_inScene = false;
    applyDefaults();
    return Result::Ok;
}

// Refused inside a scene. While m_simulated holds a failure, every present reports DeviceLost
// without reaching the backend, until reset clears it.
Result cDeviceBase::present()
{
    if (m_inScene)
        return Result::InvalidCall;
    if (failed(m_simulated))
        return Result::DeviceLost;
    return onPresent();
}

// Scenes do not nest; a second beginScene is refused until endScene.
Result cDeviceBase::beginScene()
{
    if (m_inScene)
        return Result::InvalidCall;
    m_inScene = true;
    onScene(true);
    return Result::Ok;
}

Result cDeviceBase::endScene()
{
    if (!m_inScene)
        return Result::InvalidCall;
    m_inScene = false;
    onScene(false);
    return Result::Ok;
}

// Clears the viewport, or the given rectangles cut down to it. flags must name at least one known
// target, and z must lie in 0..1 when the depth buffer is cleared; NaN fails that test too.
// Rectangles left empty after clipping are skipped: with a 640 x 480 viewport at 0,0,
// (600,400)-(700,500) becomes (600,400)-(640,480).
Result cDeviceBase::clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    if (flags == 0 || (flags & ~(ClearTarget | ClearZBuffer | ClearStencil)) != 0 || (count > 0 && rects == nullptr) ||
        (flags & ClearZBuffer && !(z >= 0.0f && z <= 1.0f)))
        return Result::InvalidCall;
    // Rect holds end coordinates, so x2 is the viewport's x plus its width.
    const Rect view{static_cast<std::int32_t>(m_viewport.x), static_cast<std::int32_t>(m_viewport.y),
                    static_cast<std::int32_t>(m_viewport.x + m_viewport.width), static_cast<std::int32_t>(m_viewport.y + m_viewport.height)};
    if (count == 0) {
        onClear(view, flags, color, z, stencil);
        return Result::Ok;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const Rect r{std::max(rects[i].x1, view.x1), std::max(rects[i].y1, view.y1), std::min(rects[i].x2, view.x2),
                     std::min(rects[i].y2, view.y2)};
        if (r.x1 < r.x2 && r.y1 < r.y2)
            onClear(r, flags, color, z, stencil);
    }
    return Result::Ok;
}

// The viewport must be non-empty, fit inside the back buffer, and keep both depth bounds within
// 0..1. x is tested before width > m_width - x, so the subtraction cannot underflow: with a width
// of 800, x 700 with width 200 is refused, because 200 > 100.
Result cDeviceBase::setViewport(const Viewport& v)
{
    if (v.width == 0 || v.height == 0 || v.x > m_width || v.y > m_height || v.width > m_width - v.x || v.height > m_height - v.y ||
        !(v.minZ >= 0.0f && v.minZ <= 1.0f) || !(v.maxZ >= 0.0f && v.maxZ <= 1.0f))
        return Result::InvalidCall;
    if (!(v == m_viewport)) {
        m_viewport = v;
        onViewport();
    }
    return Result::Ok;
}

Result cDeviceBase::getViewport(Viewport& out) const
{
    out = m_viewport;
    return Result::Ok;
}

// Returns a reference to the stored slot. Callers check with isTransform first, because any other
// value would index m_world out of range.
const Matrix& cDeviceBase::transform(Transform t) const
{
    if (t == Transform::View)
        return m_view;
    if (t == Transform::Projection)
        return m_projection;
    return m_world[value(t) - value(Transform::World)];
}

Result cDeviceBase::setTransform(Transform which, const Matrix& matrix)
{
    if (!isTransform(which))
        return Result::InvalidCall;
    // transform() hands out a const reference for the getters; casting it back lets the setter
    // reuse the same slot lookup.
    Matrix& target = const_cast<Matrix&>(transform(which));
    if (!(target == matrix)) {
        target = matrix;
        onTransform(which);
    }
    return Result::Ok;
}

Result cDeviceBase::getTransform(Transform which, Matrix& out) const
{
    if (!isTransform(which))
        return Result::InvalidCall;
    out = transform(which);
    return Result::Ok;
}

// States outside the table are refused. Otherwise the value must not exceed the row's maxValue:
// ZEnable takes only 0 or 1, while StencilRef takes anything.
bool cDeviceBase::validState(RenderState state, std::uint32_t v)
{
    const std::uint32_t i = idx(state);
    if (i >= idx(RenderState::Count))
        return false;
    const std::uint32_t maxValue = kRenderStates[i].maxValue;
    return maxValue == kAny || v <= maxValue;
}

Result cDeviceBase::setRenderState(RenderState state, std::uint32_t v)
{
    if (!validState(state, v))
        return Result::InvalidCall;
    std::uint32_t& current = m_renderStates[idx(state)];
    if (current != v) {
        current = v;
        onRenderState(state, v);
    }
    return Result::Ok;
}

Result cDeviceBase::getRenderState(RenderState state, std::uint32_t& out) const
{
    if (idx(state) >= idx(RenderState::Count))
        return Result::InvalidCall;
    out = m_renderStates[idx(state)];
    return Result::Ok;
}

// Each range is checked against one enum value, so every value numbered at or below that one
// passes.
bool cDeviceBase::validStageState(StageState state, std::uint32_t v)
{
    switch (state) {
    case StageState::ColorOp:
    case StageState::AlphaOp: return v <= value(TextureOp::BlendCurrentAlpha);
    case StageState::ColorArg1:
    case StageState::ColorArg2:
    case StageState::AlphaArg1:
    case StageState::AlphaArg2: return validArg(v);
    case StageState::TexCoordIndex: return v < 8;
    case StageState::AddressU:
    case StageState::AddressV: return v <= value(Address::Clamp);
    case StageState::MagFilter:
    case StageState::MinFilter:
    case StageState::MipFilter: return v <= value(Filter::Anisotropic);
    case StageState::Count: break;
    }
    return false;
}

Result cDeviceBase::setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t v)
{
    if (stage >= kStageCount || !validStageState(state, v))
        return Result::InvalidCall;
    std::uint32_t& current = m_stageStates[stage][idx(state)];
    if (current != v) {
        current = v;
        onStageState(stage, state, v);
    }
    return Result::Ok;
}

Result cDeviceBase::getTextureStageState(std::uint32_t stage, StageState state, std::uint32_t& out) const
{
    if (stage >= kStageCount || idx(state) >= idx(StageState::Count))
        return Result::InvalidCall;
    out = m_stageStates[stage][idx(state)];
    return Result::Ok;
}

// Only the pointer is kept, not ownership; the texture's destructor clears it through forget.
Result cDeviceBase::setTexture(std::uint32_t stage, iTexture* texture)
{
    if (stage >= kStageCount)
        return Result::InvalidCall;
    if (m_textures[stage] != texture) {
        m_textures[stage] = texture;
        onTexture(stage, texture);
    }
    return Result::Ok;
}

Result cDeviceBase::getTexture(std::uint32_t stage, iTexture*& out) const
{
    if (stage >= kStageCount)
        return Result::InvalidCall;
    out = m_textures[stage];
    return Result::Ok;
}

Result cDeviceBase::setMaterial(const Material& material)
{
    if (!(material == m_material)) {
        m_material = material;
        onMaterial();
    }
    return Result::Ok;
}

Result cDeviceBase::getMaterial(Material& out) const
{
    out = m_material;
    return Result::Ok;
}

// The light type must lie between Point and Directional in LightType's numbering.
Result cDeviceBase::setLight(std::uint32_t index, const Light& light)
{
    const auto type = value(light.type);
    if (index >= kLightCount || type < value(LightType::Point) || type > value(LightType::Directional))
        return Result::InvalidCall;
    if (!(light == m_lights[index])) {
        m_lights[index] = light;
        onLight(index);
    }
    return Result::Ok;
}

Result cDeviceBase::getLight(std::uint32_t index, Light& out) const
{
    if (index >= kLightCount)
        return Result::InvalidCall;
    out = m_lights[index];
    return Result::Ok;
}

Result cDeviceBase::lightEnable(std::uint32_t index, bool enable)
{
    if (index >= kLightCount)
        return Result::InvalidCall;
    if (m_lightEnabled[index] != enable) {
        m_lightEnabled[index] = enable;
        onLightEnable(index);
    }
    return Result::Ok;
}

Result cDeviceBase::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t, Format format, Pool,
                                  std::unique_ptr<iTexture>& out)
{
    // out is emptied first, so a refused call never leaves an older object in it.
    out.reset();
    // Only single-level textures exist here; 8192 keeps width * height * 4 well inside 32 bits.
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || levels > 1 || bytesPerPixel(format) == 0)
        return Result::InvalidCall;
    // Every pool behaves as the managed pool: nothing is lost on reset.
    auto texture = makeTexture(TextureDesc{format, Pool::Managed, width, height});
    // A null from the backend's makeTexture is reported as out of video memory.
    if (!texture)
        return Result::OutOfVideoMemory;
    onCreate("texture", texture.get());
    out = std::move(texture);
    return Result::Ok;
}

// An fvf of 0 makes a buffer without a declared format; any other value must have a non-zero
// stride. The usage argument and the requested pool are ignored.
Result cDeviceBase::createVertexBuffer(std::uint32_t bytes, std::uint32_t, std::uint32_t fvf, Pool, std::unique_ptr<iVertexBuffer>& out)
{
    out.reset();
    if (bytes == 0 || (fvf != 0 && fvfStride(fvf) == 0))
        return Result::InvalidCall;
    auto buffer = std::make_unique<cVertexBuffer>(m_link, BufferDesc{bytes, fvf, Pool::Managed});
    onCreate("vertexBuffer", buffer.get());
    out = std::move(buffer);
    return Result::Ok;
}

Result cDeviceBase::createIndexBuffer(std::uint32_t bytes, std::uint32_t, IndexFormat format, Pool, std::unique_ptr<iIndexBuffer>& out)
{
    out.reset();
    // Only 16-bit indices exist; drawIndexedPrimitive reads the buffer as uint16_t.
    if (bytes == 0 || format != IndexFormat::Index16)
        return Result::InvalidCall;
    auto buffer = std::make_unique<cIndexBuffer>(m_link, BufferDesc{bytes, 0, Pool::Managed});
    onCreate("indexBuffer", buffer.get());
    out = std::move(buffer);
    return Result::Ok;
}

// Odd values are shader handles and must appear in m_shaderHandles; even values are taken as
// vertex formats and must have a non-zero stride.
Result cDeviceBase::setVertexShader(std::uint32_t v)
{
    const bool handle = (v & 1) != 0;
    if (handle ? std::find(m_shaderHandles.begin(), m_shaderHandles.end(), v) == m_shaderHandles.end() : fvfStride(v) == 0)
        return Result::InvalidCall;
    if (v != m_vertexShader) {
        m_vertexShader = v;
        onVertexShader();
    }
    return Result::Ok;
}

Result cDeviceBase::getVertexShader(std::uint32_t& out) const
{
    out = m_vertexShader;
    return Result::Ok;
}

// Each constant is four floats, and the count constants from first must fit within
// kShaderConstantCount. onShaderConstants is called even when the values are unchanged.
Result cDeviceBase::setVertexShaderConstant(std::uint32_t first, const void* data, std::uint32_t count)
{
    if (data == nullptr || first >= kShaderConstantCount || count > kShaderConstantCount - first)
        return Result::InvalidCall;
    std::memcpy(m_constants.data() + std::size_t{first} * 4, data, std::size_t{count} * 4 * sizeof(float));
    onShaderConstants(first, count);
    return Result::Ok;
}

// Only stream 0 exists. Unbinding stores stride 0, whatever stride was passed.
Result cDeviceBase::setStreamSource(std::uint32_t stream, iVertexBuffer* buffer, std::uint32_t stride)
{
    if (stream != 0 || (buffer != nullptr && stride == 0))
        return Result::InvalidCall;
    if (buffer != m_stream || stride != m_stride) {
        m_stream = buffer;
        m_stride = buffer != nullptr ? stride : 0;
        onStreamSource();
    }
    return Result::Ok;
}

// No checks here: a null buffer unbinds, and baseVertex is checked against the vertex count only
// when drawing.
Result cDeviceBase::setIndices(iIndexBuffer* buffer, std::uint32_t baseVertex)
{
    if (buffer != m_indices || baseVertex != m_baseVertex) {
        m_indices = buffer;
        m_baseVertex = baseVertex;
        onIndices();
    }
    return Result::Ok;
}

// The common gate for the four draw calls. A format (even value) needs a stride of at least its
// fvfStride, while shader handles skip that test. Indexed draws check each index against
// vertexLimit; plain draws check their vertex count against it.
Result cDeviceBase::drawChecked(const DrawCall& draw)
{
    if (vertexShader() == 0 || value(draw.type) > value(Primitive::TriangleFan))
        return Result::InvalidCall;
    if ((vertexShader() & 1) == 0 && draw.stride < fvfStride(vertexShader()))
        return Result::InvalidCall;
    // Every index must address a vertex the caller handed over: the backend reads them blindly.
    if (draw.indices != nullptr) {
        for (std::uint32_t i = 0; i < draw.elementCount; ++i)
            if (draw.indices[i] >= draw.vertexLimit)
                return Result::InvalidCall;
    } else if (draw.elementCount > draw.vertexLimit) {
        return Result::InvalidCall;
    }
    // Zero primitives pass the checks but draw nothing.
    if (draw.primitiveCount == 0)
        return Result::Ok;
    if (failed(m_simulated))
        return Result::Ok; // a lost device drops its drawing
    return onDraw(draw);
}

// Draws from the bound stream, which assumes the buffer is this layer's cVertexBuffer. vertices
// counts whole strides in the buffer: 100 bytes at stride 24 give 4. A bound stream always has a
// non-zero stride, so the division is defined.
Result cDeviceBase::drawPrimitive(Primitive type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    auto* vb = static_cast<cVertexBuffer*>(m_stream);
    if (vb == nullptr)
        return Result::InvalidCall;
    const std::uint32_t vertices = vb->store().size() / m_stride;
    if (startVertex > vertices)
        return Result::InvalidCall;
    return drawChecked({type, primitiveCount, vertexCountOf(type, primitiveCount), vb->store().data() + std::size_t{startVertex} * m_stride,
                        vertices - startVertex, m_stride, m_vertexShader, nullptr, "drawPrimitive"});
}

// Indices come from the bound index buffer, starting at startIndex, and count from m_baseVertex.
// The index range must fit inside the buffer. The vertex limit is the smaller of the vertices left
// after the base vertex and minIndex + vertexCount, worked out in 64 bits so the sum cannot wrap:
// with 50 vertices, base 10, minIndex 0 and vertexCount 60, the limit is 40, and any index of 40
// or more refuses the draw.
Result cDeviceBase::drawIndexedPrimitive(Primitive type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t startIndex,
                                         std::uint32_t primitiveCount)
{
    auto* vb = static_cast<cVertexBuffer*>(m_stream);
    auto* ib = static_cast<cIndexBuffer*>(m_indices);
    if (vb == nullptr || ib == nullptr)
        return Result::InvalidCall;
    const std::uint32_t vertices = vb->store().size() / m_stride;
    const std::uint32_t indexCount = vertexCountOf(type, primitiveCount);
    // Two bytes per index; an odd trailing byte is ignored.
    const std::uint32_t indices = ib->store().size() / 2;
    if (m_baseVertex > vertices || startIndex > indices || indexCount > indices - startIndex)
        return Result::InvalidCall;
    // The indices are read from the buffer's bytes, which are 2-aligned by construction.
    const auto* first = reinterpret_cast<const std::uint16_t*>(ib->store().data()) + startIndex;
    const std::uint32_t limit = std::min<std::uint64_t>(vertices - m_baseVertex, std::uint64_t{minIndex} + vertexCount);
    return drawChecked({type, primitiveCount, indexCount, vb->store().data() + std::size_t{m_baseVertex} * m_stride, limit, m_stride,
                        m_vertexShader, first, "drawIndexedPrimitive"});
}

// Draws from caller memory. The vertex limit equals the count the primitives need, so the only
// check is the per-format stride test in drawChecked.
Result cDeviceBase::drawPrimitiveUP(Primitive type, std::uint32_t primitiveCount, const void* vertices, std::uint32_t stride)
{
    if (vertices == nullptr || stride == 0)
        return Result::InvalidCall;
    const std::uint32_t count = vertexCountOf(type, primitiveCount);
    const Result r = drawChecked({type, primitiveCount, count, static_cast<const std::uint8_t*>(vertices), count, stride, m_vertexShader,
                                  nullptr, "drawPrimitiveUP"});
    // The stream binding is cleared afterwards, whatever the result, so no earlier buffer remains
    // bound.
    setStreamSource(0, nullptr, 0);
    return r;
}

Result cDeviceBase::drawIndexedPrimitiveUP(Primitive type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                           const void* indices, IndexFormat format, const void* vertices, std::uint32_t stride)
{
    if (vertices == nullptr || indices == nullptr || stride == 0 || format != IndexFormat::Index16)
        return Result::InvalidCall;
    // minIndex + vertexCount is clamped to 32 bits instead of wrapping. There is no buffer size to
    // check against, so the caller's range is taken as given.
    const std::uint32_t limit = static_cast<std::uint32_t>(std::min<std::uint64_t>(0xFFFFFFFFu, std::uint64_t{minIndex} + vertexCount));
    const Result r = drawChecked({type, primitiveCount, vertexCountOf(type, primitiveCount), static_cast<const std::uint8_t*>(vertices), limit,
                                  stride, m_vertexShader, static_cast<const std::uint16_t*>(indices), "drawIndexedPrimitiveUP"});
    // Both bindings are cleared afterwards, as in drawPrimitiveUP.
    setStreamSource(0, nullptr, 0);
    setIndices(nullptr, 0);
    return r;
}

} // namespace Platform::gpu
