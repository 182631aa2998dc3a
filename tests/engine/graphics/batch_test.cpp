// The renderer's sprite and mesh batch over the recording device.

#include "graphics/cgraphics.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics_fakes.h"
#include "meshfile/meshfile.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/resourcemanager.h"
#include "resource/shader.h"
#include "vsasm/vsasm.h"

namespace {

namespace gpu = Platform::gpu;
using Engine::cSpriteRecord;
using Engine::cSpriteVertex;
using gpu::CallKind;

// Builds a sprite record from two opposite corners, stored as (x1,y1), (x2,y1), (x1,y2), (x2,y2)
// in corners 0 to 3, every corner with the one colour, which defaults to 0xFFFFFFFF.
cSpriteRecord quad(float x1, float y1, float x2, float y2, uint32_t color = 0xFFFFFFFF)
{
    cSpriteRecord r;
    r.corners[0] = {x1, y1, color};
    r.corners[1] = {x2, y1, color};
    r.corners[2] = {x1, y2, color};
    r.corners[3] = {x2, y2, color};
    return r;
}

// Reads a recorded draw's vertex bytes back as sprite vertices: the count is the byte size divided
// by the vertex size, so a tail shorter than one vertex is left out, and the raw copy relies on
// cSpriteVertex having the layout the batch wrote.
std::vector<cSpriteVertex> verticesOf(const gpu::RecordedCall& call)
{
    std::vector<cSpriteVertex> out(call.vertices.size() / sizeof(cSpriteVertex));
    std::memcpy(out.data(), call.vertices.data(), out.size() * sizeof(cSpriteVertex));
    return out;
}

// Assembles a vs.1.1 program that transforms v0 by the matrix in c0 to c3 and passes v5 on as the
// colour and v7 as the first texture coordinate; a failed assembly is reported with the
// assembler's text, but the bytes of whatever tokens were produced are still returned.
std::vector<uint8_t> shaderBytes()
{
    std::vector<uint32_t> tokens;
    std::string error;
    EXPECT_TRUE(vsasm::assemble("vs.1.1\nm4x4 oPos, v0, c0\nmov oD0, v5\nmov oT0, v7\n", tokens, error)) << error;
    return vsasm::toBytes(tokens);
}

// A 10 by 10 square with its corners in the same order as quad and the triangles (0,1,2) and
// (1,3,2); only the skinned format gets bones, two identity ones, matching the two tracks the
// animation test gives.
meshfile::Mesh quadMesh(uint32_t format)
{
    meshfile::Mesh m;
    m.format = format;
    m.vertices.resize(4);
    const float corners[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    for (int i = 0; i < 4; ++i) {
        m.vertices[i].position[0] = corners[i][0];
        m.vertices[i].position[1] = corners[i][1];
    }
    m.indices = {0, 1, 2, 1, 3, 2};
    if (format == Engine::kMeshSkinned)
        m.bones = {meshfile::kIdentity, meshfile::kIdentity};
    return m;
}

// Runs the mesh through the file encoder and the engine's loader from memory, so each mesh test
// also covers the load path; the caller owns the result.
std::unique_ptr<Engine::iMesh> loadMesh(const meshfile::Mesh& m)
{
    const std::vector<uint8_t> bytes = meshfile::encodeMesh(m);
    return std::unique_ptr<Engine::iMesh>(Engine::createMeshFromMemory("quad.mesh", bytes.data(), bytes.size()));
}

class BatchTest : public ::testing::Test {
protected:
    // Builds the renderer over a fake host bound to `host`, makes two 4 by 4 A8R8G8B8 managed
    // textures on its device, then clears the recorded calls so each test sees only what it
    // causes; remake calls this again after dropping the old renderer.
    void SetUp() override
    {
        g = std::make_unique<Engine::cGraphics>(std::make_unique<graphicstest::cFakeHost>(host));
        for (auto& t : textures)
            g->m_device->createTexture(4, 4, 1, 0, gpu::Format::A8R8G8B8, gpu::Pool::Managed, t);
        host.device->clearCalls();
    }
    // The texture access is static on cGraphics, so it is cleared here to keep the one set by the
    // named-texture test out of every later test.
    void TearDown() override { Engine::cGraphics::setTextureAccess({}); }
    /** A new renderer for changed settings or constants; textures go before their device. */
    void remake(const std::function<void()>& configure)
    {
        for (auto& t : textures)
            t.reset();
        g.reset(); // writes the video settings back
        // Runs after the old renderer is gone, so the settings it writes back on destruction
        // cannot overwrite these edits, and before SetUp builds the new one.
        configure();
        SetUp();
    }

    // Pointers to the recorded draw calls in recorded order, with every other call kind skipped.
    std::vector<const gpu::RecordedCall*> draws() const
    {
        std::vector<const gpu::RecordedCall*> out;
        for (const auto& call : host.device->calls())
            if (call.kind == CallKind::Draw)
                out.push_back(&call);
        return out;
    }
    std::vector<std::string> calls(CallKind kind) const { return host.device->callTexts(kind); }

    graphicstest::cHostState host;
    graphicstest::cFakeSettings settings;
    graphicstest::cFakeConstants constants;
    std::unique_ptr<Engine::cGraphics> g;
    // Declared after g, so they are destroyed before it; host is declared before g, so the fake
    // host's reference to it stays valid while g is destroyed.
    std::unique_ptr<gpu::iTexture> textures[2];
};

TEST_F(BatchTest, SpritesWithEqualStateShareOneDrawAndAChangeOpensTheNext)
{
    // The first two sprites match in texture and flags and make one entry of two quads, 8 vertices
    // and 4 triangles; the third changes the texture, so the second entry starts at vertex 8 and
    // index 12 (two quads of 6 indices). In the recorded texts textures[0] shows as #3 and
    // textures[1] as #4.
    g->restoreDevice();
    g->addDeviceSprite(quad(0, 0, 10, 10), textures[0].get(), 1, 1, 0);
    g->addDeviceSprite(quad(20, 0, 30, 10), textures[0].get(), 1, 1, 0);
    g->addDeviceSprite(quad(40, 0, 50, 10), textures[1].get(), 1, 1, 0);
    g->render();

    const auto& batch = g->getBatch();
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch.front().vertexCount, 8u);
    EXPECT_EQ(batch.front().triangleCount, 4u);
    EXPECT_EQ(batch.back().firstVertex, 8u);
    EXPECT_EQ(batch.back().startIndex, 12u);
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NE(d[0]->text.find("drawIndexedPrimitive TriangleList prims 4 tex0 #3"), std::string::npos) << d[0]->text;
    EXPECT_NE(d[1]->text.find("prims 2 tex0 #4"), std::string::npos) << d[1]->text;
    // The second sprite's quad: its two triangles refer to vertices 4 to 7.
    EXPECT_EQ(std::vector<uint16_t>(d[0]->indices.begin() + 6, d[0]->indices.end()), (std::vector<uint16_t>{4, 6, 5, 5, 6, 7}));
}

TEST_F(BatchTest, FlagsShaderConstantsAndMeshesEachSplitTheBatch)
{
    const std::vector<uint8_t> code = shaderBytes();
    Engine::cShader shader("s.vsh", code.data(), code.size());
    ASSERT_NE(shader.getHandle(), 0u);
    const float value[4] = {1, 2, 3, 4};
    Engine::cShaderConstantList constantsA{{4, value, 1}};
    Engine::cShaderConstantList constantsB{{5, value, 1}};
    auto mesh = loadMesh(quadMesh(Engine::kMeshPositionTexture));
    Engine::cMeshInstance instance;
    instance.mesh = mesh.get();

    enum Change { None, Flags, Shader, Constants, Mesh };
    // Each case pairs the change made around the second sprite with the expected entry count: no
    // change keeps one entry, and a mesh between the sprites gives three, sprite, mesh, sprite.
    const std::pair<Change, size_t> cases[] = {{None, 1}, {Flags, 2}, {Shader, 2}, {Constants, 2}, {Mesh, 3}};
    for (const auto& [change, entries] : cases) {
        SCOPED_TRACE(static_cast<int>(change));
        // Each pass opens its own frame; the counts of later passes show that a render leaves no
        // entries behind for the next pass.
        g->restoreDevice();
        cSpriteRecord first = quad(0, 0, 10, 10);
        cSpriteRecord second = quad(20, 0, 30, 10);
        uint32_t secondFlags = 0;
        if (change == Flags)
            secondFlags = Engine::kFlagLinear;
        if (change == Shader) {
            // setShader adopts this added reference instead of taking its own, and the record
            // releases it after the render, which is why the count ends at 1.
            shader.addRef();
            second.setShader(&shader);
        }
        if (change == Constants) {
            // Two distinct lists with the same single value, differing only in start register, are
            // enough to split.
            first.constants = &constantsA;
            second.constants = &constantsB;
        }
        g->addDeviceSprite(first, textures[0].get(), 1, 1, 0);
        if (change == Mesh)
            g->addMesh(&instance, 0);
        g->addDeviceSprite(second, textures[0].get(), 1, 1, secondFlags);
        g->render();
        EXPECT_EQ(g->getBatch().size(), entries);
    }
    // The records gave their references back.
    EXPECT_EQ(shader.getRefCount(), 1);
}

TEST_F(BatchTest, ShaderEntriesSendTheViewProjectionAndTheirConstants)
{
    const std::vector<uint8_t> code = shaderBytes();
    Engine::cShader shader("s.vsh", code.data(), code.size());
    const float value[8] = {};
    // By the expected calls, the view-projection goes into registers 0 to 3, the first entry sends
    // its two registers of zeros from register 4, and the entry with no data at register 9 sends
    // nothing.
    Engine::cShaderConstantList list{{4, value, 2}, {9, nullptr, 1}};
    cSpriteRecord sprite = quad(0, 0, 10, 10);
    shader.addRef();
    sprite.setShader(&shader);
    sprite.constants = &list;
    g->restoreDevice();
    g->addDeviceSprite(sprite, nullptr, 1, 1, 0);
    g->render();
    EXPECT_EQ(calls(CallKind::ShaderConstant), (std::vector<std::string>{"shaderConstant 0 4", "shaderConstant 4 2"}));
    // The shader is set for the draw and the sprite format comes back after the batch.
    const auto shaders = calls(CallKind::VertexShader);
    ASSERT_GE(shaders.size(), 2u);
    EXPECT_EQ(shaders.back(), "vertexShader 0x142");
}

TEST_F(BatchTest, GridSpriteVerticesInAWindowAndInFullScreen)
{
    struct Case {
        bool fullscreen;
        float x, y; // where the corner (10, 20) lands
    };
    // In a window a corner only moves by -0.5, so (10, 20) lands at (9.5, 19.5); in full screen it
    // is scaled by 1.8 and x moves by 240: 10 * 1.8 + 240 = 258 and 20 * 1.8 = 36.
    for (const Case c : {Case{false, 9.5f, 19.5f}, Case{true, 258.0f, 36.0f}}) {
        SCOPED_TRACE(c.fullscreen);
        remake([&] { settings.values["graphics/fullscreen"] = c.fullscreen ? "1" : "0"; });
        cSpriteRecord sprite;
        sprite.corners[0] = {10, 20, 0xFF000000};
        sprite.corners[1] = {50, 20, 0xFFFF0000};
        sprite.corners[2] = {10, 60, 0xFF00FF00};
        sprite.corners[3] = {70, 80, 0xFF0000FF};
        // 2 by 2 cells give 3 by 3 = 9 vertices in rows of three and 2 * 2 * 2 = 8 triangles, so
        // 24 indices; vertex 4 is the centre, vertex 5 the middle of the right edge, vertex 8 the
        // last corner.
        sprite.gridSize = 2;
        sprite.u0 = 0.0f;
        sprite.u1 = 1.0f;
        g->restoreDevice();
        // The last two numbers scale the texture coordinates: the last corner gets u 1 * 0.5 = 0.5
        // and v 0.25, and vertex 5, halfway down, gets v 0.125.
        g->addDeviceSprite(sprite, textures[0].get(), 0.5f, 0.25f, 0);
        EXPECT_EQ(g->getVerticesWritten(), 9u);
        EXPECT_EQ(g->getIndicesWritten(), 24u);
        g->render();
        ASSERT_EQ(g->getBatch().size(), 1u);
        EXPECT_EQ(g->getBatch().front().triangleCount, 8u);
        const auto d = draws();
        ASSERT_FALSE(d.empty());
        const auto v = verticesOf(*d[0]);
        ASSERT_GE(v.size(), 9u);
        EXPECT_FLOAT_EQ(v[0].x, c.x);
        EXPECT_FLOAT_EQ(v[0].y, c.y);
        // The centre: the average of the corners, before the shift of the mode.
        const float cx = c.fullscreen ? 35.0f * 1.8f + 240.0f : 35.0f - 0.5f;
        const float cy = c.fullscreen ? 45.0f * 1.8f : 45.0f - 0.5f;
        // x averages to (10 + 50 + 10 + 70) / 4 = 35 and y to (20 + 20 + 60 + 80) / 4 = 45, which
        // then move as the corners do.
        EXPECT_NEAR(v[4].x, cx, 1e-3f);
        EXPECT_NEAR(v[4].y, cy, 1e-3f);
        // Each channel of the centre colour averages the corners with rounding: red (0 + 255 + 0 +
        // 0) / 4 = 63.75 becomes 0x40, green and blue likewise, and alpha stays 0xFF.
        EXPECT_EQ(v[4].color, 0xFF404040u);
        EXPECT_FLOAT_EQ(v[8].u, 0.5f);
        EXPECT_FLOAT_EQ(v[8].v, 0.25f);
        EXPECT_FLOAT_EQ(v[5].u, 0.5f);
        EXPECT_FLOAT_EQ(v[5].v, 0.125f);
    }
}

TEST_F(BatchTest, AFullBatchIsDrawnBeforeMoreIsWrittenAndOversizedSpritesAreDropped)
{
    // Six quads into room for four: the fifth finds the buffers full, so the first four are drawn
    // as 8 triangles and writing starts over; after the sixth, two quads, 8 vertices, are written.
    g->reserveSprites(4); // 16 vertices, 24 indices
    g->restoreDevice();
    for (int i = 0; i < 6; ++i)
        g->addDeviceSprite(quad(10.0f * i, 0, 10.0f * i + 5, 5), textures[0].get(), 1, 1, 0);
    EXPECT_EQ(g->getVerticesWritten(), 8u);
    // A 4 x 4 grid needs 25 vertices: it cannot fit at all and leaves the batch as it was.
    cSpriteRecord big = quad(0, 0, 100, 100);
    big.gridSize = 4;
    g->addDeviceSprite(big, textures[0].get(), 1, 1, 0);
    EXPECT_EQ(g->getVerticesWritten(), 8u);
    g->render();

    // The two remaining quads make the second draw of 4 triangles, and its first vertex is the
    // fifth sprite's x of 40 moved by -0.5.
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NE(d[0]->text.find("prims 8"), std::string::npos) << d[0]->text;
    EXPECT_NE(d[1]->text.find("prims 4"), std::string::npos) << d[1]->text;
    // The fifth sprite starts the refilled buffers.
    EXPECT_FLOAT_EQ(verticesOf(*d[1])[0].x, 39.5f);
    // One clear and one scene: the early draw happens inside the frame's scene.
    EXPECT_EQ(calls(CallKind::Clear).size(), 1u);
    EXPECT_EQ(calls(CallKind::Scene), (std::vector<std::string>{"beginScene", "endScene"}));
    const auto& all = host.device->calls();
    // Position of the first call of a kind, or the list's size if there is none; the clear must
    // come before the first draw even though the batch drew early.
    const auto kindAt = [&](CallKind kind) {
        return std::find_if(all.begin(), all.end(), [kind](const gpu::RecordedCall& c) { return c.kind == kind; }) - all.begin();
    };
    EXPECT_LT(kindAt(CallKind::Clear), kindAt(CallKind::Draw));
}

TEST_F(BatchTest, IndicesNeverPassTheSixteenBitRange)
{
    // 16384 quads take 65536 vertices, all a 16-bit index reaches (0 to 65535), and fill the first
    // draw with 32768 triangles; the 16385th starts again at vertex 0, leaving 4 vertices written.
    // The reserve is above that, so the buffer size is not what splits.
    g->reserveSprites(16400); // more vertices than a 16-bit index reaches
    g->restoreDevice();
    for (int i = 0; i < 16385; ++i)
        g->addDeviceSprite(quad(0, 0, 1, 1), nullptr, 1, 1, 0);
    EXPECT_EQ(g->getVerticesWritten(), 4u);
    g->render();
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NE(d[0]->text.find("prims 32768"), std::string::npos) << d[0]->text;
}

TEST_F(BatchTest, SpritesOutsideTheFrameAndWithoutCellsAreDropped)
{
    // Added before restoreDevice opens the frame, so it is not written.
    g->addDeviceSprite(quad(0, 0, 1, 1), nullptr, 1, 1, 0);
    g->restoreDevice();
    EXPECT_EQ(g->getVerticesWritten(), 0u);
    cSpriteRecord empty = quad(0, 0, 1, 1);
    // A grid size of 0 has no cells and writes nothing.
    empty.gridSize = 0;
    g->addDeviceSprite(empty, nullptr, 1, 1, 0);
    EXPECT_EQ(g->getVerticesWritten(), 0u);
    // The empty name gives a sprite with no texture; it makes the single draw, recorded with tex0
    // null.
    g->addSpriteByName(quad(0, 0, 1, 1), "", 0); // untextured
    g->render();
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0]->text.find("tex0 null"), std::string::npos);
}

// A texture resource as the texture kind hands it out; the batch reads it through the plug.
class cFakeTexture final : public Engine::cResource {
public:
    cFakeTexture(const std::string& name, gpu::iTexture* texture) : cResource(name), m_texture(texture) {}
    int32_t getType() const override { return Engine::kResourceTexture; }
    // The device texture of every resource this kind makes; not owned, it is the fixture's
    // textures[1].
    gpu::iTexture* m_texture;
};

class cFakeTextureKind final : public Engine::iResourceKind {
public:
    explicit cFakeTextureKind(gpu::iTexture* texture) : m_texture(texture) {}
    // Every name gets a new fake resource over the same device texture the kind was made with.
    Engine::iResource* create(const std::string& name) const override { return new cFakeTexture(name, m_texture); }
    // Hands the resource out as a void pointer to the cFakeTexture; fake casts back through void,
    // so it can only read pointers that came from here.
    void* face(Engine::iResource* resource) const override { return static_cast<cFakeTexture*>(resource); }

private:
    gpu::iTexture* m_texture;
};

// Undoes the cast in face: the cTexture pointer is never used as a cTexture, only turned back into
// the fake it was made from.
const cFakeTexture* fake(const Engine::cTexture* t) { return static_cast<const cFakeTexture*>(static_cast<const void*>(t)); }

TEST_F(BatchTest, NamedTexturesAreTakenFromTheManagerAndGivenBack)
{
    Engine::cResourceManager manager;
    manager.registerKind(Engine::kResourceTexture, std::make_unique<cFakeTextureKind>(textures[1].get()));
    Engine::cBatchTextureAccess access;
    // The plug the batch reads textures through: the device texture comes from the fake, both
    // extents are fixed at 0.5 and 0.75, and release hands a reference back to the resource.
    access.deviceTexture = [](const Engine::cTexture* t) { return fake(t)->m_texture; };
    access.extents = [](const Engine::cTexture*, float& u, float& v) {
        u = 0.5f;
        v = 0.75f;
    };
    access.release = [](Engine::cTexture* t) { const_cast<cFakeTexture*>(fake(t))->release(); };
    Engine::cGraphics::setTextureAccess(access);

    g->restoreDevice();
    // Both names resolve through the kind to textures[1], shown as #4, so the two sprites share
    // one draw of 4 triangles.
    g->addSpriteByName(quad(0, 0, 10, 10), "ui/Button.png", 0);
    g->addSpriteByName(quad(0, 0, 10, 10), "ui/button.png", 0);
    g->render();
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0]->text.find("prims 4 tex0 #4"), std::string::npos) << d[0]->text;
    const auto v = verticesOf(*d[0]);
    // Vertex 3, the bottom-right corner, carries the full extents as its texture coordinates.
    EXPECT_FLOAT_EQ(v[3].u, 0.5f);
    EXPECT_FLOAT_EQ(v[3].v, 0.75f);
    const auto* held = dynamic_cast<cFakeTexture*>(manager.findResource("ui/button.png"));
    ASSERT_NE(held, nullptr);
    // No references left: each one the batch took was given back through access.release after the
    // render.
    EXPECT_EQ(held->getRefCount(), 0);
}

TEST_F(BatchTest, AnimatedMeshLoadsItsBonesIntoTheWorldMatricesAndBlendsSecondPoses)
{
    auto mesh = loadMesh(quadMesh(Engine::kMeshSkinned));
    meshfile::Animation anim;
    anim.length = 2.0f;
    meshfile::Track track;
    meshfile::Key key;
    key.matrix[12] = 6.0f; // a translation of 6 in x
    track.keys = {key};
    // Two tracks for the mesh's two bones, each a single key that moves x by 6, over an animation
    // 2 long.
    anim.tracks = {track, track};
    const std::vector<uint8_t> bytes = meshfile::encodeAnimation(anim);
    Engine::cAnimation animation("a.anim", bytes.data(), bytes.size());

    Engine::cMeshInstance instance;
    instance.mesh = mesh.get();
    instance.animation = &animation;
    instance.world = Engine::cMatrix4::translation(Engine::cVector3(100, 0, 0));
    Engine::cMatrix4 pose = Engine::cMatrix4::translation(Engine::cVector3(0, 10, 0));
    instance.poses = {pose};
    instance.blendWeight = 0.5f;

    g->restoreDevice();
    g->addMesh(&instance, 0);
    g->render();

    gpu::Matrix world0{}, world1{};
    g->m_device->getTransform(gpu::worldMatrix(0), world0); // the sprite world is back: identity
    EXPECT_EQ(world0, gpu::Matrix::identity());
    // Bone 1 gets the key's shift of 6 on top of the instance's world shift of 100, so x is 106,
    // and y stays 0 although the pose moves y by 10.
    g->m_device->getTransform(gpu::worldMatrix(1), world1);
    EXPECT_FLOAT_EQ(world1.m[3][0], 106.0f);
    EXPECT_FLOAT_EQ(world1.m[3][1], 0.0f);
    const auto transforms = calls(CallKind::Transform);
    EXPECT_NE(std::find(transforms.begin(), transforms.end(), "transform World1"), transforms.end());
    const auto states = calls(CallKind::RenderState);
    const std::vector<std::string> blend = {"renderState IndexedVertexBlendEnable 1", "renderState VertexBlend 3",
                                            "renderState DitherEnable 1", "renderState DitherEnable 0", "renderState VertexBlend 0",
                                            "renderState IndexedVertexBlendEnable 0"};
    std::vector<std::string> seen;
    // Keeps only the blend and dither states in recorded order by prefix match (rfind at 0), so
    // other states between them do not matter; the expected list shows each one switched on for
    // the mesh and off again after.
    for (const auto& s : states)
        for (const char* name : {"renderState IndexedVertexBlendEnable ", "renderState VertexBlend ", "renderState DitherEnable "})
            if (s.rfind(name, 0) == 0)
                seen.push_back(s);
    EXPECT_EQ(seen, blend);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0]->text.find("drawIndexedPrimitive TriangleList prims 2"), std::string::npos) << d[0]->text;
}

TEST_F(BatchTest, DeviceStatesAreRestoredAfterTheBatch)
{
    // One light in the configuration, of type 3, for the lit mesh to switch on.
    remake([&] {
        constants.values["lightConfig/count"] = "1";
        constants.values["lights0/count"] = "1";
        constants.values["lights0/light_0_type"] = "3";
    });
    auto mesh = loadMesh(quadMesh(Engine::kMeshPositionNormalTexture));
    Engine::cMeshInstance instance;
    instance.mesh = mesh.get();
    instance.lit = true;

    using RS = gpu::RenderState;
    std::map<int, uint32_t> before;
    // Snapshot, taken before restoreDevice, of every render state and every state of stage 0;
    // operator[] makes each entry at 0 for the getter to fill.
    for (uint32_t s = 0; s < static_cast<uint32_t>(RS::Count); ++s)
        g->m_device->getRenderState(static_cast<RS>(s), before[static_cast<int>(s)]);
    std::map<int, uint32_t> stagesBefore;
    for (uint32_t s = 0; s < static_cast<uint32_t>(gpu::StageState::Count); ++s)
        g->m_device->getTextureStageState(0, static_cast<gpu::StageState>(s), stagesBefore[static_cast<int>(s)]);

    g->restoreDevice();
    // Each draw carries flags the batch turns into device states; the checks below want every one
    // of them back at its earlier value once render returns.
    g->addDeviceSprite(quad(0, 0, 10, 10), textures[0].get(), 1, 1, Engine::kFlagStencilWrite | Engine::kFlagAlphaRefHigh);
    g->addMesh(&instance, Engine::kFlagStencilTest | Engine::kFlagLinear);
    g->addDeviceSprite(quad(0, 0, 10, 10), textures[1].get(), 1, 1,
                       Engine::kFlagMultiply | Engine::kFlagNoBlend | Engine::kFlagMirror | Engine::kFlagAnisotropic);
    g->render();
    ASSERT_EQ(draws().size(), 4u); // the stencil pass, the sprite, the mesh, the last sprite

    for (const auto& [state, value] : before) {
        uint32_t now = 0;
        g->m_device->getRenderState(static_cast<RS>(state), now);
        EXPECT_EQ(now, value) << "render state " << state;
    }
    for (const auto& [state, value] : stagesBefore) {
        uint32_t now = 0;
        g->m_device->getTextureStageState(0, static_cast<gpu::StageState>(state), now);
        EXPECT_EQ(now, value) << "stage state " << state;
    }
    // After the batch no texture stays bound to stage 0.
    gpu::iTexture* bound = nullptr;
    g->m_device->getTexture(0, bound);
    EXPECT_EQ(bound, nullptr);
    gpu::Material material{};
    g->m_device->getMaterial(material);
    EXPECT_EQ(material.power, 7.0f);
    // The lit mesh switched its configuration's light on.
    EXPECT_NE(calls(CallKind::LightEnable), std::vector<std::string>{});
}

} // namespace

namespace {

// The stencil pass of a mesh covers what the mesh covers: its culling and depth
// states apply, its lighting and material do not.
TEST_F(BatchTest, MeshStencilPassKeepsCullAndDepthButNotLightOrMaterial)
{
    remake([&] {
        constants.values["lightConfig/count"] = "1";
        constants.values["lights0/count"] = "1";
    });
    auto mesh = loadMesh(quadMesh(Engine::kMeshPositionNormalTexture));
    Engine::cMeshInstance instance;
    instance.mesh = mesh.get();
    instance.lit = true;
    instance.material.power = 3.0f;

    g->restoreDevice();
    g->addMesh(&instance, Engine::kFlagStencilWrite);
    // Cleared after addMesh, so the list holds only what render records.
    host.device->clearCalls();
    g->render();
    ASSERT_EQ(draws().size(), 2u); // the stencil pass, then the mesh itself

    std::vector<std::string> beforeFirstDraw;
    // Everything recorded before the first draw is the setup of the stencil pass.
    for (const auto& call : host.device->calls()) {
        if (call.kind == CallKind::Draw)
            break;
        beforeFirstDraw.push_back(call.text);
    }
    const auto has = [&](const std::string& text) {
        return std::find(beforeFirstDraw.begin(), beforeFirstDraw.end(), text) != beforeFirstDraw.end();
    };
    EXPECT_TRUE(has("renderState CullMode " + std::to_string(gpu::value(gpu::Cull::CounterClockwise))));
    EXPECT_TRUE(has("renderState ZEnable 1"));
    EXPECT_TRUE(has("renderState ZWriteEnable 1"));
    EXPECT_TRUE(has("renderState ZFunc " + std::to_string(gpu::value(gpu::Compare::Greater))));
    EXPECT_FALSE(has("renderState Lighting 1"));
    // has compares whole texts, so this checks that no call recorded as just "material" comes
    // before the first draw.
    EXPECT_FALSE(has("material"));
    // The mesh's own draw then lights it with its material.
    EXPECT_NE(calls(CallKind::Material), std::vector<std::string>{});
    EXPECT_NE(calls(CallKind::LightEnable), std::vector<std::string>{});
}

} // namespace
