// Sprites: XML loading, texture mapping, drawing with anchors, scale and rotation, hit tests.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawables_fixture.h"
#include "gfx/font.h"
#include "gfx/texturesregistry.h"
#include "gfx/sprite.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "trace.h"
#include "ui/radialprogressbar.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

class Sprite : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        // ui.raw is a 256 x 128 all-white image; the sprites below take their texture coordinates
        // from it.
        resources->addFile("ui.raw", rawImage(256, 128, [](int, int) { return 0xFFFFFFFFu; }));
    }
    void TearDown() override
    {
        // The texture registry goes before the resources it may hold textures from, and the
        // renderer goes last.
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
    }

    std::unique_ptr<gfxSprite> load(const std::string& attributes)
    {
        // The attributes are wrapped in one sprite element, and the sprite is built through its
        // XML constructor.
        const Engine::cXML node = parseXml("<sprite " + attributes + "/>");
        return std::make_unique<gfxSprite>(node);
    }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
};

TEST_F(Sprite, LoadsEveryKeyAndMapsTheRectangleWithAnInset)
{
    // rect is x y width height, here a 32 x 16 region at (64, 32) of the 256 x 128 texture.
    auto s = load(R"(texture="ui.raw" rect="64 32 32 16" position="10,20" hotspot="3 4" anchor="2" alpha="0.5" flip_h="1" use_filter="1")");
    EXPECT_EQ(s->getPosition().x, 10.0f);
    EXPECT_EQ(s->getPosition().y, 20.0f);
    EXPECT_EQ(s->getHotspot().x, 3);
    EXPECT_EQ(s->getHotspot().y, 4);
    EXPECT_EQ(s->getAnchor(), 2);
    EXPECT_TRUE(s->getUseFilter());
    EXPECT_TRUE(s->hasTexture());
    EXPECT_EQ(s->getWidth(), 32);
    EXPECT_EQ(s->getHeight(), 16);
    // White with the "alpha" value: 0.5 packs to 128.
    EXPECT_EQ(s->getColor(), 0x80FFFFFFu);
    const gfxQuad& q = s->getQuad();
    // flip_h exchanges left and right.
    EXPECT_FLOAT_EQ(q.vertices[0].u, (96.0f - 0.49f) / 256.0f);
    EXPECT_FLOAT_EQ(q.vertices[1].u, (64.0f + 0.49f) / 256.0f);
    EXPECT_FLOAT_EQ(q.vertices[0].v, (32.0f + 0.49f) / 128.0f);
    EXPECT_FLOAT_EQ(q.vertices[3].v, (48.0f - 0.49f) / 128.0f);
    EXPECT_EQ(q.texture, s->getTexture());
}

TEST_F(Sprite, ColourTextKeepsOrReplacesTheAlpha)
{
    struct Case {
        const char* attributes;
        std::uint32_t color;
        float alpha;
    } cases[] = {
        {R"(color="FF0000")", 0xFFFF0000u, 1.0f},
        {R"(alpha="0.25" color="00FF00")", 0x4000FF00u, 64.0f / 255.0f},
        {R"(alpha="0.25" color="800000FF")", 0x800000FFu, 128.0f / 255.0f},
        {"", 0xFFFFFFFFu, 1.0f},
    };
    // A six-digit colour keeps the alpha already set (1 by default, or 0.25 packed to 0x40), while
    // an eight-digit one replaces it. getAlpha reads the packed byte back, so 0.25 returns 64/255.
    for (const Case& c : cases) {
        auto s = load(c.attributes);
        EXPECT_EQ(s->getColor(), c.color) << c.attributes;
        EXPECT_FLOAT_EQ(s->getAlpha(), c.alpha) << c.attributes;
    }
    auto s = load(R"(color="336699")");
    s->setAlpha(0.5f);
    // setAlpha(0.5) packs to 0x7F, whereas the XML alpha of 0.5 packed to 0x80.
    EXPECT_EQ(s->getColor(), 0x7F336699u);
}

TEST_F(Sprite, HighResolutionRectangleDrawsAtTheXmlSize)
{
    resources->addFile("textures.xml", std::string(R"(<textures><t name="button" texture1="ui.raw" rect1="0 0 64 32")"
                                                   R"( texture2="ui.raw" rect2="0 0 128 64"/></textures>)"));
    scope->graphics.scale = 2.0f;
    ASSERT_TRUE(TexturesRegistry::getInstance()->isHighResolution());
    // "button" has a 64 x 32 rectangle for texture1 and a 128 x 64 one for texture2. At graphics
    // scale 2 the registry is high resolution and the sprite uses the 128 x 64 region, drawing it
    // at scale 0.5 so it appears 64 x 32.
    auto s = load(R"(texture="button" rect="0 0 64 32")");
    EXPECT_EQ(s->getWidth(), 128);
    EXPECT_FLOAT_EQ(s->getScale().x, 0.5f);
    EXPECT_FLOAT_EQ(s->getScale().y, 0.5f);
    EXPECT_EQ(s->getScaledWidth(), 64);
    EXPECT_EQ(s->getScaledHeight(), 32);
    EXPECT_TRUE(s->hasTexture());
}

TEST_F(Sprite, DrawPlacesTheHotspotAnchorsScalesAndRotates)
{
    auto s = load(R"(texture="ui.raw" rect="0 0 40 20" hotspot="10 5")");
    s->drawAt(100, 50);
    const gfxQuad& q = s->getQuad();
    // The hotspot (10, 5) is subtracted from (100, 50), so the quad spans (90, 45) to (130, 65).
    EXPECT_EQ(q.vertices[0].x, 90.0f);
    EXPECT_EQ(q.vertices[0].y, 45.0f);
    EXPECT_EQ(q.vertices[3].x, 130.0f);
    EXPECT_EQ(q.vertices[3].y, 65.0f);

    // scaleY 0 scales both axes.
    s->draw(100, 50, 0.0f, 2.0f, 0.0f);
    // At scale 2 the hotspot offset doubles as well: (100 - 20, 50 - 10) = (80, 40) to (100 + 60,
    // 50 + 30) = (160, 80).
    EXPECT_EQ(q.vertices[0].x, 80.0f);
    EXPECT_EQ(q.vertices[0].y, 40.0f);
    EXPECT_EQ(q.vertices[3].x, 160.0f);
    EXPECT_EQ(q.vertices[3].y, 80.0f);

    // A quarter turn about the hotspot: the top-right corner (+30, -5) goes to (+5, +30).
    s->draw(100, 50, static_cast<float>(M_PI / 2), 1.0f, 0.0f);
    EXPECT_NEAR(q.vertices[1].x, 105.0f, 1e-4);
    EXPECT_NEAR(q.vertices[1].y, 80.0f, 1e-4);

    // Anchor 4 on an odd width uses the truncated half (512), plus the view offset.
    g_screenWidth = 1025;
    g_screenHeight = 600;
    scope->renderer->setViewOffset(7, 0);
    s->setAnchor(4);
    s->drawAt(0, 0);
    // The sprite is placed at half the screen size, 1025 / 2 = 512 and 600 / 2 = 300, then shifted
    // by the view offset 7 and by the hotspot.
    EXPECT_EQ(q.vertices[0].x, 512.0f + 7.0f - 10.0f);
    EXPECT_EQ(q.vertices[0].y, 300.0f - 5.0f);
    scope->renderer->flush();
    // The four draw calls above each queued one quad.
    EXPECT_EQ(recordedQuads(device->calls()).size(), 4u);
}

TEST_F(Sprite, ZeroSizedSpriteQueuesNothing)
{
    gfxSprite empty(nullptr, "missing");
    // Neither a sprite naming a missing texture nor one with a texture but no rectangle has a
    // size, so neither queues a quad.
    empty.drawAt(1, 1);
    auto noRect = load(R"(texture="ui.raw")");
    noRect->drawAt(1, 1);
    device->clearCalls();
    scope->renderer->flush();
    EXPECT_TRUE(device->callTexts(CallKind::Draw).empty());
}

TEST_F(Sprite, HitTestsExcludeTheRightAndBottomEdges)
{
    // The sprite covers x 90..110 and y 45..55, its position minus the hotspot.
    auto s = load(R"(texture="ui.raw" rect="0 0 20 10" position="100 50" hotspot="10 5")");
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{90, 45, true}, {109.9f, 54.9f, true}, {110, 50, false}, {100, 55, false}, {89.9f, 50, false}};
    for (const Case& c : cases)
        EXPECT_EQ(s->hitTest({c.x, c.y}, {0, 0}), c.inside) << c.x << "," << c.y;
    // The second argument shifts the sprite, here to x 110..130, which contains 125.
    EXPECT_TRUE(s->hitTest({125, 50}, {20, 0}));
    // Scaled by 2 (sy 0 means sx): 40 x 20 from the same corner.
    EXPECT_TRUE(s->hitTestScaled({129, 64}, 2.0f, 0.0f));
    EXPECT_FALSE(s->hitTestScaled({130, 50}, 2.0f, 0.0f));
    // An anchored position is converted first: anchor 1 measures x from the right edge.
    s->setAnchor(1);
    EXPECT_TRUE(s->hitTest({700, 50}, {0, 0}));
    Engine::cRect bounds;
    // getBoundsAt places the hotspot at the given point, so at the origin the bounds are -10..10
    // by -5..5.
    s->getBoundsAt({0, 0}, bounds);
    EXPECT_EQ(bounds, Engine::rectFromRect(-10, -5, 10, 5));
}

TEST_F(Sprite, SizesBeyondWhatTheRendererDrawsAreHeldWhereThePictureIsRead)
{
    // Data may hold any number: a size no texture can have is held at the
    // largest side the renderer draws, keeping its sign, and the warning
    // names the picture; an animation frame's rectangle is held the same way.
    struct Case {
        const char* attributes;
        std::int32_t width, height, scaledWidth;
        const char* warning;
    } cases[] = {
        {R"(texture="ui.raw" rect="0 0 1e30 40")", 8192, 40, 8192,
         "(WW) gfxSprite: the picture 'ui.raw' is 1e+30 x 40 pixels, more than the 8192 a side the renderer draws; held at 8192 x 40."},
        {R"(texture="ui.raw" rect="0 0 8192 -3000000000")", 8192, -8192, 8192,
         "(WW) gfxSprite: the picture 'ui.raw' is 8192 x -3e+09 pixels, more than the 8192 a side the renderer draws; held at 8192 x -8192."},
        {R"(rect="0 0 20 8193")", 20, 8192, 20,
         "(WW) gfxSprite: the picture without texture is 20 x 8193 pixels, more than the 8192 a side the renderer draws; held at 20 x 8192."},
        {R"(texture="ui.raw" rect="0 0 8192 8192")", 8192, 8192, 8192, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::vector<std::string> lines;
        // The listener collects every trace line written while this case's sprite is loaded, and
        // it is removed right after.
        Engine::setTraceListener([](const std::string& line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
                                 &lines);
        auto s = load(c.attributes);
        Engine::setTraceListener(nullptr, nullptr);
        EXPECT_EQ(s->getWidth(), c.width);
        EXPECT_EQ(s->getHeight(), c.height);
        EXPECT_EQ(s->getScaledWidth(), c.scaledWidth);
        if (c.warning != nullptr)
            EXPECT_THAT(lines, ::testing::Contains(std::string(c.warning)));
        else
            EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("gfxSprite"))));
    }
    auto wide = load(R"(rect="0 0 1e30 1e30" position="0 0")");
    // A rectangle held at 8192 still covers points near the origin, whether scaled or not.
    EXPECT_TRUE(wide->hitTest({5, 5}, {0, 0}));
    EXPECT_TRUE(wide->hitTestScaled({5, 5}, 4.0f, 0.0f));
    gfxSprite set;
    // setRect applies the same limit as loading: 3e9 becomes 8192.
    set.setRect({0.0f, 0.0f, 3e9f, 16.0f, false});
    EXPECT_EQ(set.getWidth(), 8192);
    // A hotspot at the int limit puts the corner past it: nothing near the origin is hit.
    auto far = load(R"(rect="0 0 20 10" position="0 0" hotspot="-2147483648 0")");
    EXPECT_FALSE(far->hitTest({5, 5}, {0, 0}));
    EXPECT_FALSE(far->hitTestScaled({5, 5}, 1e30f, 0.0f));
}

TEST_F(Sprite, FlipWithUnchangedFlagsLeavesTheMapping)
{
    auto s = load(R"(texture="ui.raw" rect="0 0 32 32")");
    s->setTexture(s->getTexture()); // whole texture, no inset
    s->getTexture()->addRef();      // setTexture took no reference of its own
    s->setFlip(false, false);
    // setTexture maps the whole texture without inset, so u starts at 0.
    EXPECT_EQ(s->getQuad().vertices[0].u, 0.0f);
    s->setFlip(true, false);
    // A changed flip rebuilds the mapping from the 32 x 32 rectangle with the 0.49 inset. The
    // first flag exchanges top and bottom, so vertex 0 takes the bottom edge's v.
    EXPECT_FLOAT_EQ(s->getQuad().vertices[0].v, (32.0f - 0.49f) / 128.0f);
    EXPECT_FLOAT_EQ(s->getQuad().vertices[0].u, 0.49f / 256.0f);
    s->getTexture()->release();
}

TEST_F(Sprite, CloneSharesTheTextureUntilTheLastCopyGoes)
{
    auto s = load(R"(texture="ui.raw" rect="0 0 8 8" position="5 6" hotspot="1 2" color="80112233")");
    Engine::cTexture* texture = s->getTexture();
    auto copy = s->clone();
    // The clone takes a second reference to the shared texture and copies the colour and hotspot.
    EXPECT_EQ(static_cast<Engine::cResource*>(texture)->getRefCount(), 2);
    EXPECT_EQ(copy->getColor(), 0x80112233u);
    EXPECT_EQ(copy->getHotspot().y, 2);
    s.reset();
    EXPECT_EQ(static_cast<Engine::cResource*>(texture)->getRefCount(), 1);
    EXPECT_TRUE(copy->hasTexture());
    copy.reset();
    // Once the last copy goes, the texture's count reaches zero and the manager no longer holds
    // "ui.raw".
    EXPECT_EQ(resources->manager().findResource("ui.raw"), nullptr);
}

} // namespace

// A damaged or shadowed layout may name a file the cache holds as another
// kind of resource: every drawable that takes a texture from a layout draws
// untextured then, and the game goes on.
TEST_F(Sprite, ATextureNameHeldAsAnotherKindLeavesEachDrawableUntextured)
{
    resources->addFile("shared.xml", std::string("<doc/>"));
    // shared.xml is cached as an XML resource before any drawable asks for it as a texture.
    ASSERT_NE(resources->manager().getXML("shared.xml"), nullptr);
    const Engine::cXML node = parseXml(R"(<n texture="shared.xml" rect="0 0 8 8"/>)");
    std::unique_ptr<gfxSprite> sprite;
    EXPECT_NO_THROW(sprite = std::make_unique<gfxSprite>(node));
    EXPECT_FALSE(sprite->hasTexture());
    std::unique_ptr<gfxFont> font;
    EXPECT_NO_THROW(font = std::make_unique<gfxFont>(node));
    EXPECT_EQ(font->getTexture(), nullptr);
    std::unique_ptr<cRadialProgressBar> bar;
    EXPECT_NO_THROW(bar = std::make_unique<cRadialProgressBar>(1, node));
    // The bar renders without its texture and without throwing.
    EXPECT_NO_THROW(bar->render());
}

// Loading the texture a drawable already holds keeps one reference: the
// texture goes with the last drawable.
TEST_F(Sprite, ReloadingTheSameTextureKeepsOneReference)
{
    const Engine::cXML node = parseXml(R"(<n texture="ui.raw" rect="0 0 8 8"/>)");
    {
        gfxFont font(node);
        cRadialProgressBar bar(1, node);
        ASSERT_NE(font.getTexture(), nullptr);
        // Each reload names the texture the drawable already holds, three times over for both the
        // font and the bar.
        for (int i = 0; i < 3; ++i) {
            font.loadSettings(node);
            bar.load(node);
        }
    }
    // Once both drawables are gone, nothing holds "ui.raw", so no reload added a reference of its
    // own.
    EXPECT_EQ(resources->manager().findResource("ui.raw"), nullptr) << "no reference was left behind";
}
