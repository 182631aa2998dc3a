// Controls over real texture resources: the renderer on the recording device
// creates the textures, so sizes, atlas flags and device textures are the real ones.

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/imagefixtures.h"
#include "engine/xml/memfiles.h"
#include "graphics/cgraphics.h"
#include "graphics_fakes.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "ui/control.h"
#include "ui/fakes.h"
#include "ui/scavenger.h"
#include "xmldocument.h"

using Engine::cControl;
using fixtures::Bytes;

namespace {

std::string png(uint32_t width, uint32_t height)
{
    const Bytes bytes = fixtures::makePng(width, height, fixtures::kRgba, fixtures::fill(width, height, {10, 20, 30, 255}));
    return std::string(bytes.begin(), bytes.end());
}

struct cTexCoords {
    float u0, v0, u1, v1;
};

void expectCoords(const Engine::cSpriteRecord& sprite, const cTexCoords& want, const char* what)
{
    EXPECT_FLOAT_EQ(sprite.u0, want.u0) << what;
    EXPECT_FLOAT_EQ(sprite.v0, want.v0) << what;
    EXPECT_FLOAT_EQ(sprite.u1, want.u1) << what;
    EXPECT_FLOAT_EQ(sprite.v1, want.v1) << what;
}

class ControlTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 4 x 2 atlas whose right half is one sub-texture; an 8 x 4 strip of two listed frames.
        m_files.add("atlases.xml", R"(<atlases><a Path="atlas/ui.png" Map="atlas/ui.xml"/></atlases>)");
        m_files.add("atlas/ui.xml", R"(<map><t Name="UI\Pair.png" Pos="2,0" Size="2,2"/></map>)");
        m_files.add("atlas/ui.png", png(4, 2));
        m_files.add("strip.png", png(8, 4));
        m_files.add("strip.xml", R"(<anim frame_size="4,4" texture="strip.png" count="2">
                                      <a rect="0,0,4,4" frame_offset="0,0"/>
                                      <b rect="4,2,8,4" frame_offset="1,0"/>
                                    </anim>)");
        m_manager = std::make_unique<Engine::cResourceManager>();
    }
    void TearDown() override
    {
        for (Engine::cView* root : m_roots)
            Engine::cScavenger::discard(root);
        Engine::cScavenger::free();
        m_manager.reset();
    }

    cControl* make(const char* text)
    {
        const Engine::cXML node(text, std::strlen(text));
        auto* control = new cControl(nullptr);
        control->load(&node);
        m_roots.push_back(control);
        return control;
    }

    std::vector<const Platform::gpu::RecordedCall*> drawFrame()
    {
        m_host.device->clearCalls();
        m_graphics->restoreDevice();
        cControl::forEachView(&cControl::draw);
        m_graphics->render();
        std::vector<const Platform::gpu::RecordedCall*> out;
        for (const auto& call : m_host.device->calls())
            if (call.kind == Platform::gpu::CallKind::Draw)
                out.push_back(&call);
        return out;
    }

    uitest::cFakeTime m_time;
    test::cMemFileManager m_files;
    graphicstest::cHostState m_host;
    std::unique_ptr<Engine::cGraphics> m_graphics =
        std::make_unique<Engine::cGraphics>(std::make_unique<graphicstest::cFakeHost>(m_host));
    std::unique_ptr<Engine::cResourceManager> m_manager;
    std::vector<Engine::cView*> m_roots;
};

TEST_F(ControlTextures, AtlasSubTextureFramesCutTheSubTextureAndReachTheBatch)
{
    cControl* pair = make(R"(<c Visible="1" Picture="UI/Pair.png" anim_columns="2" frames_count="2" position="50,40" size="20,10"/>)");
    Engine::cTexture* atlas = pair->getTexture();
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->getDeviceTexture(), nullptr);
    EXPECT_TRUE(atlas->isFromAtlas());
    EXPECT_EQ(pair->getAtlasInfo().atlasIndex, 0);
    EXPECT_EQ(pair->getAtlasInfo().x, 2.0f);

    // Two frames side by side in the sub-texture: x 2..4 of 4 texels, all of its 2 rows.
    expectCoords(pair->getSprite(), {0.5f, 0.0f, 0.75f, 1.0f}, "frame 0");
    pair->setFrame(1);
    expectCoords(pair->getSprite(), {0.75f, 0.0f, 1.0f, 1.0f}, "frame 1");

    // The atlas asked for by its own path, after a sub-texture flagged it, is the whole texture.
    cControl* whole = make(R"(<c Visible="1" deep="1" Picture="atlas/ui.png" position="10,10" size="4,4"/>)");
    EXPECT_EQ(whole->getTexture(), atlas);
    EXPECT_EQ(whole->getAtlasInfo().atlasIndex, -1);
    expectCoords(whole->getSprite(), {0.0f, 0.0f, 1.0f, 1.0f}, "whole atlas");

    // Both sprites share the atlas's device texture: one draw, with the sub-texture's coordinates.
    const auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0]->text.find("prims 4 tex0 #"), std::string::npos) << draws[0]->text;
    std::vector<Engine::cSpriteVertex> v(draws[0]->vertices.size() / sizeof(Engine::cSpriteVertex));
    ASSERT_EQ(v.size(), 8u);
    std::memcpy(v.data(), draws[0]->vertices.data(), v.size() * sizeof(Engine::cSpriteVertex));
    EXPECT_FLOAT_EQ(v[0].u, 0.75f);
    EXPECT_FLOAT_EQ(v[3].u, 1.0f);
    EXPECT_FLOAT_EQ(v[0].x, 39.5f);
    EXPECT_FLOAT_EQ(v[3].y, 44.5f);
    EXPECT_EQ(atlas->getRefCount(), 2); // one per control
}

TEST_F(ControlTextures, TextureCoordinatesAreTexelsOverTheTextureSize)
{
    // Listed frames: each rectangle over 8 x 4 texels, corners scaled by size / frame size.
    cControl* listed = make(R"(<c Visible="1" AnimXML="strip.xml" position="100,100" size="8,8" anim_length="2"/>)");
    ASSERT_EQ(listed->getTexture()->getTextureWidth(), 8);
    expectCoords(listed->getSprite(), {0.0f, 0.0f, 0.5f, 1.0f}, "listed frame 0");
    listed->setFrame(1);
    const Engine::cSpriteRecord& second = listed->getSprite();
    expectCoords(second, {0.5f, 0.5f, 1.0f, 1.0f}, "listed frame 1");
    // Frame 1 is 4 x 2 texels shifted 1 texel left of the centre, drawn twice as large.
    EXPECT_FLOAT_EQ(second.corners[0].x, 100.0f - 6.0f);
    EXPECT_FLOAT_EQ(second.corners[0].y, 100.0f - 2.0f);
    EXPECT_FLOAT_EQ(second.corners[3].x, 100.0f + 2.0f);

    // A grid over a whole texture does not depend on its size; mirroring swaps the edges.
    cControl* grid = make(R"(<c Visible="1" Picture="strip.png" anim_columns="2" anim_rows="2" frames_count="4" InverceX="1"/>)");
    grid->setFrame(3);
    expectCoords(grid->getSprite(), {1.0f, 0.5f, 0.5f, 1.0f}, "grid frame 3 mirrored");

    // A texture that could not be loaded has no size: its coordinates stay finite.
    m_files.add("broken.xml", R"(<anim frame_size="4,4" texture="missing.png" count="1"><a rect="0,0,4,4"/></anim>)");
    cControl* broken = make(R"(<c Visible="1" AnimXML="broken.xml"/>)");
    ASSERT_NE(broken->getTexture(), nullptr);
    EXPECT_EQ(broken->getTexture()->getTextureWidth(), 0);
    EXPECT_TRUE(std::isfinite(broken->getSprite().u1));
}

TEST_F(ControlTextures, ATextureSetDirectlyIsNoSubTextureAndAnAtlasNameIs)
{
    const std::string bytes = png(2, 2);
    Engine::cTexture direct(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(direct.getDeviceTexture(), nullptr);
    Engine::cState state;
    state.setTexture(&direct);
    EXPECT_EQ(state.getTexture(), &direct);
    EXPECT_EQ(direct.getRefCount(), 2);
    EXPECT_FALSE(state.isAtlasSubTexture());

    state.setTexture("ui/pair.png");
    EXPECT_EQ(direct.getRefCount(), 1);
    EXPECT_TRUE(state.isAtlasSubTexture());
    EXPECT_EQ(state.getAtlasInfo().width, 2.0f);
    EXPECT_EQ(state.getTextureName(), "atlas/ui.png");
    state.setTexture(std::string());
    EXPECT_EQ(state.getTexture(), nullptr);
    EXPECT_FALSE(state.isAtlasSubTexture());
}

} // namespace
