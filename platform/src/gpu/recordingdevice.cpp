/*
 * Records a log of GPU device calls as text instead of drawing. cRecordingDevice gets its state
 * handling from cDeviceBase by forwarding each iDevice call to it, and overrides the base's on*
 * hooks so that each state change, creation, clear, scene, reset and present appends a
 * RecordedCall to m_calls. Draw records also keep copies of the index and vertex bytes. Resources
 * get numbers in creation order, so texts name them as "#n" rather than by address. The m_quiet
 * flag hides the calls made while defaults are applied, both at construction and during a reset.
 * failNextCreations can make the next creations fail on purpose.
 */
#include "platform/gpu_recording.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>

#include "devicebase.h"
#include "platform/gpu_shader.h"

namespace Platform::gpu {

// Returns the text of every recorded call, in the order the calls were made.
std::vector<std::string> iRecordingDevice::callTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedCall& c : calls())
        texts.push_back(c.text);
    return texts;
}

// Same as the overload above, but keeps only the calls of one kind. For example, CallKind::Draw
// gives just the draw lines.
std::vector<std::string> iRecordingDevice::callTexts(CallKind kind) const
{
    std::vector<std::string> texts;
    for (const RecordedCall& c : calls())
        if (c.kind == kind)
            texts.push_back(c.text);
    return texts;
}

namespace {

// Upper-case hex with no padding, for example 255 -> "0xFF". Used for shader handles, the current
// shader value and clear colours.
std::string hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// Any transform other than View and Projection is named by its offset from World, so World + 2
// prints as "World2".
std::string transformName(Transform t)
{
    if (t == Transform::View)
        return "View";
    if (t == Transform::Projection)
        return "Projection";
    std::string name = "World";
    name += std::to_string(value(t) - value(Transform::World));
    return name;
}

// Uses private inheritance, so cDeviceBase's interface is not exposed. Every public iDevice method
// is written out and forwarded to the base, and the recording happens in the hook overrides below.
class cRecordingDevice final : public iRecordingDevice, private cDeviceBase {
public:
    cRecordingDevice(std::uint32_t width, std::uint32_t height) : cDeviceBase(width, height)
    {
        // Quiet while applyDefaults runs, so the initial state adds nothing to m_calls. A new
        // device therefore starts with an empty log.
        m_quiet = true;
        applyDefaults();
        m_quiet = false;
    }

    const std::vector<RecordedCall>& calls() const override { return m_calls; }
    void clearCalls() override { m_calls.clear(); }
    // Arms the next `count` texture, vertex-buffer or index-buffer creations to fail with
    // `result`. The count is shared by all three kinds, and a count of 0 switches refusal off.
    void failNextCreations(std::uint32_t count, Result result) override
    {
        m_refusals = count;
        m_refusal = result;
    }

    // iDevice, forwarded to the shared implementation.
    Result testCooperativeLevel() override { return cDeviceBase::testCooperativeLevel(); }
    // onReset turns m_quiet on, and the flag stays on until the base reset returns. It is cleared
    // here after that, so the state the base sets up during the reset is not logged.
    Result reset(const PresentParameters& p) override
    {
        const Result r = cDeviceBase::reset(p);
        m_quiet = false;
        return r;
    }
    Result present() override { return cDeviceBase::present(); }
    Result beginScene() override { return cDeviceBase::beginScene(); }
    Result endScene() override { return cDeviceBase::endScene(); }
    void getBackBufferSize(std::uint32_t& w, std::uint32_t& h) const override { cDeviceBase::getBackBufferSize(w, h); }
    Result clear(std::uint32_t n, const Rect* r, std::uint32_t f, std::uint32_t c, float z, std::uint32_t s) override
    {
        return cDeviceBase::clear(n, r, f, c, z, s);
    }
    Result setViewport(const Viewport& v) override { return cDeviceBase::setViewport(v); }
    Result getViewport(Viewport& v) const override { return cDeviceBase::getViewport(v); }
    Result setTransform(Transform t, const Matrix& m) override { return cDeviceBase::setTransform(t, m); }
    Result getTransform(Transform t, Matrix& m) const override { return cDeviceBase::getTransform(t, m); }
    Result setRenderState(RenderState s, std::uint32_t v) override { return cDeviceBase::setRenderState(s, v); }
    Result getRenderState(RenderState s, std::uint32_t& v) const override { return cDeviceBase::getRenderState(s, v); }
    Result setTextureStageState(std::uint32_t st, StageState s, std::uint32_t v) override { return cDeviceBase::setTextureStageState(st, s, v); }
    Result getTextureStageState(std::uint32_t st, StageState s, std::uint32_t& v) const override
    {
        return cDeviceBase::getTextureStageState(st, s, v);
    }
    Result setTexture(std::uint32_t s, iTexture* t) override { return cDeviceBase::setTexture(s, t); }
    Result getTexture(std::uint32_t s, iTexture*& t) const override { return cDeviceBase::getTexture(s, t); }
    Result setMaterial(const Material& m) override { return cDeviceBase::setMaterial(m); }
    Result getMaterial(Material& m) const override { return cDeviceBase::getMaterial(m); }
    Result setLight(std::uint32_t i, const Light& l) override { return cDeviceBase::setLight(i, l); }
    Result getLight(std::uint32_t i, Light& l) const override { return cDeviceBase::getLight(i, l); }
    Result lightEnable(std::uint32_t i, bool e) override { return cDeviceBase::lightEnable(i, e); }
    Result createTexture(std::uint32_t w, std::uint32_t h, std::uint32_t l, std::uint32_t u, Format f, Pool p,
                         std::unique_ptr<iTexture>& out) override
    {
        // A refused creation returns the stored result before the base is reached. So no onCreate
        // happens and no id is used up.
        if (refuseCreation("texture", p, out))
            return m_refusal;
        return cDeviceBase::createTexture(w, h, l, u, f, p, out);
    }
    Result createVertexBuffer(std::uint32_t b, std::uint32_t u, std::uint32_t f, Pool p, std::unique_ptr<iVertexBuffer>& out) override
    {
        if (refuseCreation("vertexBuffer", p, out))
            return m_refusal;
        return cDeviceBase::createVertexBuffer(b, u, f, p, out);
    }
    Result createIndexBuffer(std::uint32_t b, std::uint32_t u, IndexFormat f, Pool p, std::unique_ptr<iIndexBuffer>& out) override
    {
        if (refuseCreation("indexBuffer", p, out))
            return m_refusal;
        return cDeviceBase::createIndexBuffer(b, u, f, p, out);
    }
    Result setVertexShader(std::uint32_t v) override { return cDeviceBase::setVertexShader(v); }
    Result getVertexShader(std::uint32_t& v) const override { return cDeviceBase::getVertexShader(v); }
    Result createVertexShader(const std::uint32_t* d, const std::uint32_t* f, std::uint32_t& h, std::uint32_t) override
    {
        // The handle is zeroed first, so every failure below leaves it at 0.
        h = 0;
        if (d == nullptr || f == nullptr)
            return Result::InvalidCall;
        // The same checks as the GL device, so that a shader it would refuse is refused here too.
        std::vector<vs::DeclElement> elements;
        std::uint32_t vertexSize = 0;
        std::string program, error;
        if (!vs::parseDeclaration(d, elements, vertexSize, error))
            return Result::InvalidCall;
        const std::size_t length = vs::tokenStreamLength(f, vs::kMaxShaderTokens);
        if (length == 0 || !vs::translate(f, length, program, error))
            return Result::Unsupported;
        // Handles are odd numbers that start at 1 and go up by 2 (1, 3, 5, ...). They are kept in
        // the base's shaderHandles list, and only the handle is stored, not the translated
        // program.
        h = m_nextHandle;
        m_nextHandle += 2;
        shaderHandles().push_back(h);
        record(CallKind::Create, "create vertexShader " + hex(h));
        return Result::Ok;
    }
    // Fails with InvalidCall for a handle that is not in the list, for example one that was
    // already deleted. If the deleted shader is the current one, the base setter puts kFvfSprite
    // back in its place.
    Result deleteVertexShader(std::uint32_t h) override
    {
        auto& handles = shaderHandles();
        const auto it = std::find(handles.begin(), handles.end(), h);
        if (it == handles.end())
            return Result::InvalidCall;
        handles.erase(it);
        if (vertexShader() == h)
            cDeviceBase::setVertexShader(kFvfSprite);
        return Result::Ok;
    }
    Result setVertexShaderConstant(std::uint32_t f, const void* d, std::uint32_t n) override
    {
        return cDeviceBase::setVertexShaderConstant(f, d, n);
    }
    Result setStreamSource(std::uint32_t s, iVertexBuffer* b, std::uint32_t st) override { return cDeviceBase::setStreamSource(s, b, st); }
    Result setIndices(iIndexBuffer* b, std::uint32_t base) override { return cDeviceBase::setIndices(b, base); }
    Result drawPrimitive(Primitive t, std::uint32_t s, std::uint32_t n) override { return cDeviceBase::drawPrimitive(t, s, n); }
    Result drawIndexedPrimitive(Primitive t, std::uint32_t mi, std::uint32_t vc, std::uint32_t si, std::uint32_t n) override
    {
        return cDeviceBase::drawIndexedPrimitive(t, mi, vc, si, n);
    }
    Result drawPrimitiveUP(Primitive t, std::uint32_t n, const void* v, std::uint32_t s) override
    {
        return cDeviceBase::drawPrimitiveUP(t, n, v, s);
    }
    Result drawIndexedPrimitiveUP(Primitive t, std::uint32_t mi, std::uint32_t vc, std::uint32_t n, const void* i, IndexFormat f,
                                  const void* v, std::uint32_t s) override
    {
        return cDeviceBase::drawIndexedPrimitiveUP(t, mi, vc, n, i, f, v, s);
    }
    // There is no framebuffer in this device, so reading back the back buffer is reported as
    // unsupported.
    Result readBackBuffer(std::uint32_t*, std::uint32_t, std::uint32_t) override { return Result::Unsupported; }
    void simulateDeviceState(Result r) override { cDeviceBase::simulateDeviceState(r); }

private:
    // Each record goes through this function, except draws, which onDraw pushes itself after its
    // own m_quiet check.
    void record(CallKind kind, std::string text)
    {
        if (!m_quiet)
            m_calls.push_back({kind, std::move(text), {}, {}});
    }

    /** While refusals are asked for, takes one: nothing is created. */
    template <class Resource>
    bool refuseCreation(const char* kind, Pool pool, std::unique_ptr<Resource>& out)
    {
        // Returns false when no refusals are armed, so the caller goes on to create the resource.
        // Otherwise it uses up one refusal, empties `out` and logs the refusal.
        if (m_refusals == 0)
            return false;
        --m_refusals;
        out.reset();
        // Indexed by the Pool value. A pool past the end of the table prints "?" instead of
        // reading outside the array, for example "refuse texture Managed" versus "refuse texture
        // ?".
        static const char* const kPools[] = {"Default", "Managed", "SystemMemory"};
        const auto index = static_cast<std::size_t>(pool);
        record(CallKind::Create, std::string("refuse ") + kind + " " + (index < std::size(kPools) ? kPools[index] : "?"));
        return true;
    }

    // Turns a resource pointer into its log name: "null" for nullptr, "?" for a pointer that
    // onCreate never saw, otherwise "#" followed by its creation number.
    std::string name(const void* resource) const
    {
        if (resource == nullptr)
            return "null";
        const auto it = m_ids.find(resource);
        if (it == m_ids.end())
            return "?";
        std::string text = "#";
        text += std::to_string(it->second);
        return text;
    }

    // The hooks from here on are called by cDeviceBase once it has accepted a change. Each one
    // formats the current value or argument into a single line, and record drops the line while
    // m_quiet is set.
    void onRenderState(RenderState s, std::uint32_t v) override
    {
        record(CallKind::RenderState, std::string("renderState ") + renderStateName(s) + " " + std::to_string(v));
    }
    void onStageState(std::uint32_t stage, StageState s, std::uint32_t v) override
    {
        record(CallKind::StageState, "stageState " + std::to_string(stage) + " " + stageStateName(s) + " " + std::to_string(v));
    }
    void onTexture(std::uint32_t stage, iTexture* t) override
    {
        record(CallKind::Texture, "texture " + std::to_string(stage) + " " + name(t));
    }
    void onTransform(Transform t) override { record(CallKind::Transform, "transform " + transformName(t)); }
    void onViewport() override
    {
        const Viewport& v = viewport();
        record(CallKind::Viewport, "viewport " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.width) + " " +
                                       std::to_string(v.height));
    }
    void onMaterial() override { record(CallKind::Material, "material"); }
    void onLight(std::uint32_t i) override { record(CallKind::Light, "light " + std::to_string(i)); }
    void onLightEnable(std::uint32_t i) override
    {
        record(CallKind::LightEnable, "lightEnable " + std::to_string(i) + " " + std::to_string(lightEnabled(i)));
    }
    void onVertexShader() override { record(CallKind::VertexShader, "vertexShader " + hex(vertexShader())); }
    void onShaderConstants(std::uint32_t first, std::uint32_t count) override
    {
        record(CallKind::ShaderConstant, "shaderConstant " + std::to_string(first) + " " + std::to_string(count));
    }
    void onStreamSource() override
    {
        record(CallKind::StreamSource, "streamSource " + name(streamBuffer()) + " " + std::to_string(streamStride()));
    }
    void onIndices() override { record(CallKind::Indices, "indices " + name(indexBuffer()) + " " + std::to_string(baseVertex())); }
    void onScene(bool begin) override { record(CallKind::Scene, begin ? "beginScene" : "endScene"); }
    // Presenting only appends a record and reports success, because this device has nothing to
    // show.
    Result onPresent() override
    {
        record(CallKind::Present, "present");
        return Result::Ok;
    }
    Result onReset(const PresentParameters& p) override
    {
        record(CallKind::Reset, "reset");
        // A zero width or height in the parameters keeps the current back-buffer size. Only a
        // request with both sizes non-zero resizes it.
        if (p.backBufferWidth != 0 && p.backBufferHeight != 0)
            setBackBufferSize(p.backBufferWidth, p.backBufferHeight);
        m_quiet = true; // the defaults that follow are implied by the reset
        return Result::Ok;
    }
    void onClear(const Rect& r, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override
    {
        record(CallKind::Clear, "clear " + std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " +
                                    std::to_string(r.y2) + " flags " + std::to_string(flags) + " color " + hex(color) + " z " +
                                    std::to_string(z) + " stencil " + std::to_string(stencil));
    }
    Result onDraw(const DrawCall& d) override
    {
        // Checks m_quiet itself because it pushes straight to m_calls instead of going through
        // record.
        if (m_quiet)
            return Result::Ok;
        RecordedCall call{CallKind::Draw,
                          std::string(d.name) + " " + primitiveName(d.type) + " prims " + std::to_string(d.primitiveCount) + " tex0 " +
                              name(boundTexture(0)) + " tex1 " + name(boundTexture(1)),
                          {},
                          {}};
        // Without indices, elementCount is taken as the vertex count. With indices, the vertices
        // referenced are 0 up to the largest index. For example, indices {0,2,1,2,3,0} give a
        // largest index of 3 and so 4 vertices.
        std::uint32_t vertexCount = d.elementCount;
        if (d.indices != nullptr) {
            call.indices.assign(d.indices, d.indices + d.elementCount);
            vertexCount = call.indices.empty() ? 0 : *std::max_element(call.indices.begin(), call.indices.end()) + 1u;
        }
        // Copies vertexCount × stride bytes from the draw's vertex pointer. With 4 vertices and a
        // stride of 24, that is 96 bytes.
        call.vertices.assign(d.vertices, d.vertices + std::size_t{vertexCount} * d.stride);
        m_calls.push_back(std::move(call));
        return Result::Ok;
    }
    // Textures are plain cTextureBase objects tied to link(), with no GL storage behind them.
    std::unique_ptr<cTextureBase> makeTexture(TextureDesc desc) override { return std::make_unique<cTextureBase>(link(), desc); }
    void onCreate(const char* kind, const void* resource) override
    {
        // Ids start at 1, since the counter is incremented before use. If a new resource turns up
        // at an address already in the map, the new id replaces the old one.
        m_ids[resource] = ++m_nextId;
        record(CallKind::Create, std::string("create ") + kind + " " + name(resource));
    }

    // The recorded log, in call order. It only grows until clearCalls.
    std::vector<RecordedCall> m_calls;
    // Maps a resource address to the number it was given at creation.
    std::unordered_map<const void*, int> m_ids;
    int m_nextId = 0;
    // The next vertex-shader handle. Stepping by 2 keeps the handles odd.
    std::uint32_t m_nextHandle = 1;
    // While true, calls are not logged. It is set during construction and from onReset until
    // reset() returns.
    bool m_quiet = false;
    // How many more creations to refuse, and the Result to return when refusing.
    std::uint32_t m_refusals = 0;
    Result m_refusal = Result::Ok;
};

} // namespace

// The only way to make a recording device. The concrete class stays inside this file.
std::unique_ptr<iRecordingDevice> createRecordingDevice(std::uint32_t width, std::uint32_t height)
{
    return std::make_unique<cRecordingDevice>(width, height);
}

} // namespace Platform::gpu
