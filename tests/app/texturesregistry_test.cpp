/*
 * Checks how the textures registry maps a texture name to its normal or high-resolution file,
 * rectangle and font, read from a textures.xml held in memory. Each case runs under a graphics
 * scale given as the test parameter. SetUp installs the test graphics with that scale and then
 * destroys the registry, so the next getInstance builds a fresh one that reads the file under the
 * new scale. TearDown destroys the registry again before removing the graphics source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "gfx/gfx_fixture.h"
#include "resource/resourcemanager.h"

namespace {

// Rectangles are written with commas, semicolons or spaces between the numbers, and "dup" appears
// twice to show which entry wins.
const char* kTextures = R"(<textures>
  <t name="both" texture1="a.png" rect1="1,2,3,4" texture2="a@2x.png" rect2="10;20;64;32" font1="f1" font2="f2"/>
  <t name="normal_only" texture1="n.png" rect1="5 6 7 8" font1="nf"/>
  <t name="hd_no_rect" texture1="n.png" rect1="5 6 7 8" texture2="h.png"/>
  <t name="neither" rect1="9 9 9 9"/>
  <t name="dup" texture1="first.png"/>
  <t name="dup" texture1="second.png"/>
</textures>)";

class Textures : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override
    {
        files.add("textures.xml", kTextures);
        graphics.scale = GetParam();
        gfxSetGraphicsSource(&graphics);
        TexturesRegistry::destroyInstance();
    }
    void TearDown() override
    {
        TexturesRegistry::destroyInstance();
        gfxSetGraphicsSource(nullptr);
    }
    bool high() const { return GetParam() > 1.9f; }

    test::cMemFileManager files;
    Engine::cResourceManager resources;
    cTestGraphics graphics;
};

TEST_P(Textures, ResolvesNamesRectanglesAndFonts)
{
    TexturesRegistry* r = TexturesRegistry::getInstance();
    EXPECT_EQ(r->isHighResolution(), high());

    struct Case {
        const char* name;
        const char* normal;
        const char* highRes;
    };
    // A name with no entry, or an entry with no texture, stays as given; at high scale a missing
    // texture2 falls back to texture1; the later "dup" entry replaces the earlier one.
    const Case textures[] = {
        {"both", "a.png", "a@2x.png"},       {"normal_only", "n.png", "n.png"}, {"hd_no_rect", "n.png", "h.png"},
        {"neither", "neither", "neither"},   {"absent", "absent", "absent"},    {"dup", "second.png", "second.png"},
    };
    for (const Case& c : textures) {
        std::string name = c.name;
        r->resolveTexture(name);
        EXPECT_EQ(name, high() ? c.highRes : c.normal) << c.name;
    }

    gfxRect rect;
    r->resolveRect("both", rect);
    if (high()) {
        EXPECT_EQ(rect.x, 10);
        EXPECT_EQ(rect.y, 20);
        EXPECT_EQ(rect.width, 64);
        EXPECT_EQ(rect.height, 32);
    } else {
        EXPECT_EQ(rect.x, 1);
        EXPECT_EQ(rect.height, 4);
    }
    EXPECT_TRUE(rect.empty) << "rectangles read from the file keep the empty flag";

    // High resolution takes rect2 from the texture fields even when it was never given.
    gfxRect chosen{3, 3, 3, 3, false};
    r->resolveRect("hd_no_rect", chosen);
    // At normal scale rect1's width of 7 is used.
    EXPECT_EQ(chosen.width, high() ? 0.0f : 7.0f);

    gfxRect untouched{3, 3, 3, 3, false};
    // An entry without any texture leaves the rectangle as passed, even though it has rect1.
    r->resolveRect("neither", untouched);
    EXPECT_EQ(untouched.x, 3);
    EXPECT_FALSE(untouched.empty);

    std::string font = "keep";
    r->resolveFont("both", font);
    EXPECT_EQ(font, high() ? "f2" : "f1");
    font = "keep";
    // normal_only has only font1, so both scales get "nf"; a name not in the file leaves the font
    // unchanged.
    r->resolveFont("normal_only", font);
    EXPECT_EQ(font, "nf");
    font = "keep";
    r->resolveFont("absent", font);
    EXPECT_EQ(font, "keep");
}

// Exactly 1.9 is the normal set; only a larger scale takes the high-resolution
// one, down to the next float above it.
INSTANTIATE_TEST_SUITE_P(Scales, Textures, ::testing::Values(1.0f, 1.9f, std::nextafter(1.9f, 2.0f), 1.91f, 2.0f));

TEST(TexturesRegistryFile, MissingFileLeavesEveryNameAsItIs)
{
    // No textures.xml is added here, so the registry that getInstance builds has no entries.
    test::cMemFileManager files;
    Engine::cResourceManager resources;
    TexturesRegistry::destroyInstance();
    std::string name = "both";
    TexturesRegistry::getInstance()->resolveTexture(name);
    EXPECT_EQ(name, "both");
    TexturesRegistry::destroyInstance();
}

} // namespace
