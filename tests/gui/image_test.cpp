// Image widgets: the nine-slice panel's pieces and tiles, the background
// fade, strip animations and images without their element.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "gui/image.h"
#include "gui/tiledimage.h"
#include "widgets_fixture.h"

namespace {

// Starts inverted, with left and top far above and right and bottom far below any vertex, so the
// first vertex replaces all four; with no quads the bounds stay inverted.
struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

// Folds every vertex of every recorded quad into one box, so the tests check where the whole
// drawing lands without relying on the quads' order.
Bounds boundsOf(const std::vector<std::vector<gfxVertex>>& quads)
{
    Bounds b;
    for (const auto& quad : quads)
        for (const gfxVertex& v : quad) {
            b.left = std::min(b.left, v.x);
            b.top = std::min(b.top, v.y);
            b.right = std::max(b.right, v.x);
            b.bottom = std::max(b.bottom, v.y);
        }
    return b;
}

// getRect fills an out-parameter, so this wraps it in a value that the tests can compare field by
// field.
gfxRect rectOf(const gfxSprite& sprite)
{
    gfxRect r;
    sprite.getRect(r);
    return r;
}

// Registers two all-white raw textures: a 30 x 30 panel that cuts into three by three tiles of 10,
// and a 30 x 10 band that is one tile high.
class Images : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        world->files.add("panel.raw", rawImage(30, 30, [](int, int) { return 0xFFFFFFFFu; }));
        world->files.add("band.raw", rawImage(30, 10, [](int, int) { return 0xFFFFFFFFu; }));
    }

    // Wraps the attribute text in a panel element and adds the panel with id 1 to the manager, so
    // that drawn() records its quads.
    guiTiledImage* addPanel(const std::string& keys)
    {
        const Engine::cXML node = document("<panel " + keys + "/>");
        auto* panel = new guiTiledImage(1, node);
        manager.addObject(panel);
        return panel;
    }
};

// With tiles of 10, the extents 100 x 50 leave 100 - 2 * 10 = 80 across, which is 8 tiles, and 50
// - 20 = 30 down, which is 3 tiles, between the corners. The quads are then 4 corners, 8 each for
// top and bottom, 3 each for left and right, and 8 * 3 for the centre: 50 in all, spanning (20,
// 30) to (120, 80).
TEST_F(Images, APanelRepeatsItsEdgesAndCentreToFillItsExtents)
{
    guiTiledImage* panel = addPanel(R"(texture="panel.raw" rect="0,0,30,30" tile_size="10 10" extents="100 50" position="20 30")");
    EXPECT_EQ(panel->getTilesAcross(), 8u);
    EXPECT_EQ(panel->getTilesDown(), 3u);
    struct Piece {
        guiTiledImage::ePiece piece;
        float x, y, w, h;
    } pieces[] = {
        {guiTiledImage::TopLeft, 0, 0, 10, 10},    {guiTiledImage::Top, 10, 0, 10, 10},
        {guiTiledImage::TopRight, 20, 0, 10, 10},  {guiTiledImage::Centre, 10, 10, 10, 10},
        {guiTiledImage::BottomLeft, 0, 20, 10, 10}, {guiTiledImage::BottomRight, 20, 20, 10, 10},
    };
    for (const Piece& p : pieces) {
        const gfxRect r = rectOf(panel->getPiece(p.piece));
        EXPECT_EQ(r.x, p.x) << p.piece;
        EXPECT_EQ(r.y, p.y) << p.piece;
        EXPECT_EQ(r.width, p.w) << p.piece;
        EXPECT_EQ(r.height, p.h) << p.piece;
    }
    const auto quads = recordedQuads(drawn());
    EXPECT_EQ(quads.size(), 4u + 2u * 8u + 2u * 3u + 8u * 3u);
    const Bounds b = boundsOf(quads);
    EXPECT_EQ(b.left, 20.0f);
    EXPECT_EQ(b.top, 30.0f);
    EXPECT_EQ(b.right, 120.0f);
    EXPECT_EQ(b.bottom, 80.0f);
}

// Given counts of 5 and 2 leave the last column 100 - 10 - 5 * 10 = 40 wide and the last row 50 -
// 10 - 2 * 10 = 20 high, so the panel still covers exactly 100 x 50.
TEST_F(Images, GivenCountsMakeTheRightColumnAndBottomRowFillTheRest)
{
    guiTiledImage* panel = addPanel(R"(texture="panel.raw" rect="0,0,30,30" tile_size="10 10" tiles_count="5 2" extents="100 50")");
    EXPECT_EQ(panel->getTilesAcross(), 5u);
    EXPECT_EQ(panel->getTilesDown(), 2u);
    EXPECT_EQ(rectOf(panel->getPiece(guiTiledImage::Right)).width, 40.0f);
    EXPECT_EQ(rectOf(panel->getPiece(guiTiledImage::Bottom)).height, 20.0f);
    const Bounds b = boundsOf(recordedQuads(drawn()));
    EXPECT_EQ(b.right - b.left, 100.0f);
    EXPECT_EQ(b.bottom - b.top, 50.0f);
}

// The band has only one row of tiles, so every piece is cut from y 0. Top gets no height, and the
// 50 pixels are filled by 50 / 10 = 5 rows.
TEST_F(Images, ATextureOneTileHighGivesEveryRowItsTop)
{
    guiTiledImage* panel = addPanel(R"(texture="band.raw" rect="0,0,30,10" tile_size="10 10" extents="100 50")");
    for (auto piece : {guiTiledImage::TopLeft, guiTiledImage::Left, guiTiledImage::BottomLeft, guiTiledImage::Centre})
        EXPECT_EQ(rectOf(panel->getPiece(piece)).y, 0.0f) << piece;
    EXPECT_EQ(rectOf(panel->getPiece(guiTiledImage::Centre)).height, 10.0f);
    EXPECT_EQ(rectOf(panel->getPiece(guiTiledImage::Top)).height, 0.0f);
    EXPECT_EQ(panel->getTilesDown(), 5u);
    const Bounds b = boundsOf(recordedQuads(drawn()));
    EXPECT_EQ(b.bottom - b.top, 50.0f);
}

TEST_F(Images, NoTileSizeGivesNoComputedTiles)
{
    // The three cases are no tile size, a zero tile size, and negative extents; each of them must
    // give zero counts.
    for (const char* keys : {R"(texture="panel.raw" rect="0,0,30,30" extents="100 50")",
                             R"(texture="panel.raw" rect="0,0,30,30" tile_size="0 0" extents="-100 -50")",
                             R"(texture="panel.raw" rect="0,0,30,30" tile_size="10 10" extents="-100 -50")"}) {
        SCOPED_TRACE(keys);
        guiTiledImage* panel = addPanel(keys);
        EXPECT_EQ(panel->getTilesAcross(), 0u);
        EXPECT_EQ(panel->getTilesDown(), 0u);
        // Empties the manager, so each case's panel is checked alone.
        manager.clear();
    }
}

// A damaged layout's counts, given or computed from a tiny tile over a huge
// extent, are held at the cap, so that drawing the panel stays quick.
TEST_F(Images, HugeTileCountsAreHeldAtTheCap)
{
    // In the third case a given count of 0 across is computed from the 1e8 extent, and both that
    // count and the given 70000 down end up at the cap.
    const std::uint32_t cap = guiTiledImage::kMaxTiles;
    struct Case {
        const char* keys;
        std::uint32_t across, down;
    };
    const Case cases[] = {
        {R"(texture="panel.raw" rect="0,0,30,30" tile_size="10 10" tiles_count="2000000000 3" extents="100 50")", cap, 3},
        {R"(texture="panel.raw" rect="0,0,30,30" tile_size="1 1" extents="1e9 1e9")", cap, cap},
        {R"(texture="panel.raw" rect="0,0,30,30" tile_size="10 10" tiles_count="0 70000" extents="1e8 50")", cap, cap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        guiTiledImage* panel = addPanel(c.keys);
        EXPECT_EQ(panel->getTilesAcross(), c.across);
        EXPECT_EQ(panel->getTilesDown(), c.down);
        const std::size_t quads = recordedQuads(drawn()).size();
        // The same sum as in the first test, with the cap standing in for every count.
        EXPECT_LE(quads, static_cast<std::size_t>(4 + 2 * cap + 2 * cap + cap * cap));
        manager.clear();
    }
}

// The fade takes 0.2 s: 0.1 s gives an alpha of 0.5, and 0.2 s gives full alpha with getFade back
// at 0. After the hide, getFade reports 2, and a second update of 0.15 s overshoots, so the alpha
// is held at 0.
TEST_F(Images, ABackgroundFadesInAndOutInAFifthOfASecond)
{
    const Engine::cXML doc = document(R"(<root><bg texture="ui.raw" rect="0,0,64,64"/></root>)");
    guiImageBackground bg(1, &doc, "bg");
    bg.onShow();
    EXPECT_EQ(bg.getSprite()->getAlpha(), 0.0f);
    bg.update(0.1f);
    EXPECT_FLOAT_EQ(bg.getSprite()->getAlpha(), 0.5f);
    bg.update(0.1f);
    EXPECT_FLOAT_EQ(bg.getAlpha(), 1.0f);
    EXPECT_EQ(bg.getFade(), 0);

    // Shown and hidden in one frame: the hide wins and fades out from full alpha.
    bg.onShow();
    bg.onHide();
    EXPECT_EQ(bg.getFade(), 2);
    EXPECT_EQ(bg.getSprite()->getAlpha(), 1.0f);
    bg.update(0.1f);
    EXPECT_FLOAT_EQ(bg.getAlpha(), 0.5f);
    bg.update(0.15f);
    EXPECT_EQ(bg.getSprite()->getAlpha(), 0.0f);
    EXPECT_EQ(bg.getFade(), 0);
}

// At 10 fps each frame lasts 0.1 s, and six updates of 0.016 s (0.096 s) stay on frame 0. The
// seventh reaches 0.112 s and moves to frame 1, whose 64-wide cell starts at x 64.
TEST_F(Images, AnAnimationPlaysAndAMissingElementDrawsNothing)
{
    const Engine::cXML doc = document(R"(<root><anim texture="ui.raw" rect="0,0,64,64" frames="4" fps="10"/></root>)");
    auto* animation = new guiAnimation(1, &doc, "anim");
    manager.addObject(animation);
    frame(false, 500, 500);
    frame(false, 500, 500);
    frame(false, 500, 500);
    frame(false, 500, 500);
    frame(false, 500, 500);
    frame(false, 500, 500);
    frame(false, 500, 500); // seven frames of 0.016 s pass one tenth
    // Checks that the sprite really is a strip animation; the assert stops the test before a null
    // pointer would be dereferenced.
    const auto* strip = dynamic_cast<const gfxAnimation2*>(animation->getSprite());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getCurrentFrame(), 1);
    EXPECT_EQ(rectOf(*strip).x, 64.0f);

    manager.clear();
    manager.addObject(new guiImage(2, &doc, "missing"));
    manager.addObject(new guiAnimation(3, &doc, "missing"));
    // For an image and an animation built from an element that is not there, the position set
    // stays at 0, while the colour is kept.
    for (std::int32_t id : {2, 3}) {
        guiObject* image = manager.getObject(id);
        image->setPosition(5, 6);
        image->setColor(0x80FFFFFFu);
        EXPECT_EQ(image->getPosition().x, 0.0f);
        EXPECT_EQ(image->getColor(), 0x80FFFFFFu);
    }
    frame(false, 500, 500);
    EXPECT_TRUE(drawn().empty());
}

} // namespace
