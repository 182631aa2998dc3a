// Strip animations: keys read from XML and frames laid out along the texture's rows.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "drawables_fixture.h"
#include "gfx/animation2.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"

using namespace Platform::gpu;

namespace {

class Animation2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("strip.raw", rawImage(256, 256, [](int, int) { return 0xFFFFFFFFu; }));
    }
    void TearDown() override
    {
        // The texture registry singleton is emptied first so no texture survives into the next
        // test, then the resources and the scope go in reverse order of their creation.
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
    }

    // The attributes are wrapped in an empty anim element and read by the node constructor.
    std::unique_ptr<gfxAnimation2> load(const std::string& attributes)
    {
        const Engine::cXML node = parseXml("<anim " + attributes + "/>");
        return std::make_unique<gfxAnimation2>(node);
    }

    static gfxRect rectOf(const gfxAnimation2& a)
    {
        gfxRect r;
        a.getRect(r);
        return r;
    }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
};

TEST_F(Animation2, FramesFollowTheStripAcrossRows)
{
    auto a = load(R"(texture="strip.raw" rect="128,0,64,64" frames="6" fps="10" mode="2")");
    EXPECT_EQ(a->getFrameCount(), 6);
    EXPECT_EQ(a->getMode(), 2u);
    EXPECT_EQ(a->getCurrentFrame(), 0);

    // With 64-wide frames starting at x 128 on a 256-wide texture, frame 1 sits at 192. Frame 2
    // would reach 256, so it wraps to x 0 on the row below at y 64, and frame 5 lands at (192,
    // 64). Indexes wrap modulo six: 6 gives 0, and both -1 and -7 give 5.
    struct Case {
        int index;
        int frame;
        float x, y;
    } cases[] = {
        {0, 0, 128, 0}, {1, 1, 192, 0}, {2, 2, 0, 64}, {5, 5, 192, 64}, {6, 0, 128, 0}, {-1, 5, 192, 64}, {-7, 5, 192, 64},
    };
    for (const Case& c : cases) {
        a->setFrame(c.index);
        EXPECT_EQ(a->getCurrentFrame(), c.frame) << c.index;
        const gfxRect r = rectOf(*a);
        EXPECT_EQ(r.x, c.x) << c.index;
        EXPECT_EQ(r.y, c.y) << c.index;
        EXPECT_EQ(r.width, 64.0f) << c.index;
    }

    // The shown frame is what is drawn.
    a->setFrame(2);
    a->drawAt(10, 10);
    scope->renderer->flush();
    const auto quads = recordedQuads(device->calls());
    ASSERT_EQ(quads.size(), 1u);
    // The first vertex's u is the rectangle's x of 0, inset by 0.49 texels and divided by the 256
    // texture width; v does the same for row 64.
    EXPECT_FLOAT_EQ(quads[0][0].u, 0.49f / 256.0f);
    EXPECT_FLOAT_EQ(quads[0][0].v, (64.0f + 0.49f) / 256.0f);
}

TEST_F(Animation2, FromAChildAndWithoutOne)
{
    const Engine::cXML parent = parseXml(R"(<perk><icon_rank texture="strip.raw" rect="0,0,32,32" frames="3"/></perk>)");
    // This constructor reads the named child of the parent element.
    const gfxAnimation2 rank(&parent, "icon_rank");
    EXPECT_TRUE(rank.hasTexture());
    EXPECT_EQ(rank.getFrameCount(), 3);
    EXPECT_EQ(rank.getWidth(), 32);

    // With no such child, the animation keeps one frame and no texture, and setFrame(4) stays at
    // frame 0.
    gfxAnimation2 missing(&parent, "icon_rank_big");
    EXPECT_FALSE(missing.hasTexture());
    EXPECT_EQ(missing.getFrameCount(), 1);
    missing.setFrame(4);
    EXPECT_EQ(missing.getCurrentFrame(), 0);
}

TEST_F(Animation2, NoTextureOrNoFramesNeverDividesByZero)
{
    // Without a texture there are no rows to wrap onto: frames run on to the right.
    auto bare = load(R"(rect="0,0,64,64" frames="8")");
    // Frame 7 lands at 7 x 64 = 448.
    bare->setFrame(7);
    EXPECT_EQ(rectOf(*bare).x, 448.0f);
    EXPECT_EQ(rectOf(*bare).y, 0.0f);

    auto none = load(R"(texture="strip.raw" rect="0,0,64,64" frames="0")");
    // With zero frames, setFrame leaves frame 0 and keeps the rectangle at its base.
    none->setFrame(3);
    EXPECT_EQ(none->getCurrentFrame(), 0);
    EXPECT_EQ(rectOf(*none).x, 0.0f);
}

} // namespace

namespace {

TEST_F(Animation2, ATextureNarrowerThanAFrameHasOneColumn)
{
    resources->addFile("narrow.raw", rawImage(48, 256, [](int, int) { return 0xFFFFFFFFu; }));
    // The 48-pixel texture has no room for a second 64-wide frame beside the first, so every frame
    // starts a new row: x stays 0 and y grows by 64 per frame.
    auto a = load(R"(texture="narrow.raw" rect="0,0,64,64" frames="3")");
    for (int frame : {0, 1, 2}) {
        a->setFrame(frame);
        EXPECT_EQ(rectOf(*a).x, 0.0f) << frame;
        EXPECT_EQ(rectOf(*a).y, 64.0f * static_cast<float>(frame)) << frame;
    }
}

TEST_F(Animation2, ABaseOffTheLeftEdgeFillsTheFirstRowFurther)
{
    // Starting at -64, the first row takes frames at -64, 0, 64, 128 and 192, five in all; frame 5
    // would reach 256, so it wraps to x 0, y 64.
    auto a = load(R"(texture="strip.raw" rect="-64,0,64,64" frames="7")");
    struct Case {
        int frame;
        float x, y;
    } cases[] = {{0, -64, 0}, {4, 192, 0}, {5, 0, 64}, {6, 64, 64}};
    for (const Case& c : cases) {
        a->setFrame(c.frame);
        EXPECT_EQ(rectOf(*a).x, c.x) << c.frame;
        EXPECT_EQ(rectOf(*a).y, c.y) << c.frame;
    }
}

/** A strip named through an atlas: its rows wrap inside the sub-texture, not across the atlas image. */
TEST(Animation2Atlas, RowsWrapInsideTheSubTexture)
{
    std::unique_ptr<iRecordingDevice> device = createRecordingDevice(800, 600);
    cRendererScope scope(device.get(), 800, 600);
    test::cMemFileManager files;
    files.add("atlases.xml", R"(<atlases><a Path="atlas/ui.raw" Map="atlas/ui.xml"/></atlases>)");
    // The atlas maps ui/strip.png to the 128 x 128 region at (64, 32) of one 256 x 256 image.
    files.add("atlas/ui.xml", R"(<map><t Name="ui/strip.png" Pos="64,32" Size="128,128"/></map>)");
    files.add("atlas/ui.raw", rawImage(256, 256, [](int, int) { return 0xFFFFFFFFu; }));
    Engine::cResourceManager manager;
    Engine::registerTextureKind(manager);
    cTestTextureCreator creator(*device);

    // The rectangle is in atlas coordinates, and frames step 32 from x 96. Frame 3 would reach
    // 192, the sub-texture's right edge, so it wraps to the sub-texture's left edge at 64 on the
    // next row, y 64.
    const Engine::cXML node = parseXml(R"(<anim texture="ui/strip.png" rect="96,32,32,32" frames="6"/>)");
    gfxAnimation2 a(node);
    ASSERT_TRUE(a.hasTexture());
    struct Case {
        int frame;
        float x, y;
    } cases[] = {{0, 96, 32}, {2, 160, 32}, {3, 64, 64}, {5, 128, 64}, {-1, 128, 64}};
    for (const Case& c : cases) {
        a.setFrame(c.frame);
        gfxRect r;
        a.getRect(r);
        EXPECT_EQ(r.x, c.x) << c.frame;
        EXPECT_EQ(r.y, c.y) << c.frame;
    }
    // With no fixture here, the test empties the texture registry itself.
    TexturesRegistry::destroyInstance();
}

} // namespace
