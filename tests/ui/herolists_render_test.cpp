// Real pixels of the hero lists in the data set's own art: a deck with two
// heroes, an empty slot and two extra-slot buttons (one for sale, one
// locked), and a collection whose slots stand on their backs under a caption.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "game/world.h"
#include "gfx/realdata_frame.h"
#include "menus/tutorialmanager.h"
#include "platform/gpu.h"
#include "profile.h"
#include "ui/herocollection.h"
#include "ui/herodeck.h"

using namespace Platform::gpu;

namespace {

// Row width that rgbAt uses for every pixel read of the frame.
constexpr std::uint32_t kW = 800;

// Attribute text spliced into every image tag, so each sprite is cut from the one hero-lists
// texture.
const char* const kArt = R"( texture="game/textures/hero_lists.png")";
const char* const kFont = R"( font="fonts/sans_20.fnt" texture="fonts/sans_20.png")";

// Builds a self-closed tag with rect "x,y,w,h" and appends extra verbatim, so extra must begin
// with a space; for example image("slot", 256, 0, 64, 64) cuts the 64 x 64 square at (256, 0).
std::string image(const char* tag, int x, int y, int w, int h, const std::string& extra = "")
{
    return std::string("<") + tag + kArt + " rect=\"" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h) + "\"" + extra + "/>";
}

/** World 0's entry of a list at y: items 80 apart from x 100, slots 64 x 64. */
std::string listNode(int y, int total, int inUse)
{
    // Four kind buttons: kind i is the 64-wide column at x i * 64 on the texture's top row.
    std::string kinds = "<slots>";
    for (int i = 0; i < 4; ++i)
        kinds += "<k><button>" + image("out", i * 64, 0, 64, 64, R"( position="0 0")") + "</button></k>";
    kinds += "</slots>";
    std::string groups;
    // Extra-slot button states 0 to 2: state s is cut at x 320 + s * 64 on row 128, and its
    // disabled image reuses the same rect.
    for (int state = 0; state < 3; ++state)
        groups += "<group group_id=\"" + std::to_string(state) + "\">" + image("out", 320 + state * 64, 128, 64, 64, R"( position="0 0")") +
                  image("disabled", 320 + state * 64, 128, 64, 64, R"( position="0 0")") + "</group>";
    // A horizontal list at (100, y) whose items sit 80 apart, so item i's tile starts near 100 +
    // 80 i; the slider parts are 4 x 4 cuts that stay out of the way.
    const std::string list = R"(<list position="100 )" + std::to_string(y) +
                             R"(" vertical="0" extents="640 110" item_offset="80" distance_to_drop="30"><slider><bg)" + kArt +
                             R"( rect="0,0,4,4" position="0 90"/><button position="0 90" length="300"><out)" + kArt +
                             R"( rect="0,0,4,4" position="0 90"/></button></slider></list>)";
    // The back is 72 x 72 at -4 -4, so it rims the 64 x 64 slot by 4 pixels on every side; the
    // caption sits 40 above the list, and the two extra slots cost 10 and 20 stars.
    return R"(<n><worlds><world world_number="0"><slots_settings slots_total=")" + std::to_string(total) + R"(" slots_in_use=")" +
           std::to_string(inUse) + R"("/>)" + list + R"(<tower_icon_proto slot_size="64,64">)" + image("slot", 256, 0, 64, 64) +
           "</tower_icon_proto>" + kinds + image("back", 320, 0, 72, 72, R"( position="-4 -4")") + "<caption" + kFont +
           R"( string="Heroes: %d" position="100 )" + std::to_string(y - 40) + R"("/><additional_slot><slot><button state="0">)" + groups +
           "</button><caption" + kFont + R"( string="" position="32 74"/></slot><slots_settings><additional_slots>)" +
           R"(<s price_stars="10"/><s price_stars="20"/></additional_slots></slots_settings></additional_slot></world></worlds></n>)";
}

using realdata::Rgb;

class HeroListsFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        // If a file cannot be opened, this assertion ends SetUp and gtest does not run the test
        // body.
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "game/textures/hero_lists.png", "sys/strings.xml"}));
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
        // The profile starts empty, so the deck writes its extra-slot text afresh with nothing
        // bought.
        Engine::cProfile::clearValues();
        // Only world 0 is known, matching the single world entry that listNode writes.
        g_worldNumbers = {0};
        state = std::make_unique<cGameState>();
        state->m_currentWorld = 0;
        // Mask 0 enables no lesson, so none can start during the drawing.
        state->getTutorialManager()->setEnabledMask(0);
    }
    // Releases in the reverse order of SetUp, and clears the profile again so that values written
    // here do not reach the next test.
    void TearDown() override
    {
        state.reset();
        g_worldNumbers.clear();
        Engine::cProfile::clearValues();
        strings.reset();
        closeData();
    }

    template <class Draw>
    void drawFrame(Draw&& draw)
    {
        // Renders the callable into pixels; any result other than Ok fails the test here.
        ASSERT_EQ(drawInFrame(draw, pixels), Result::Ok);
    }
    Rgb at(int x, int y) const { return realdata::rgbAt(pixels, kW, x, y); }
    /** Light text pixels inside the rectangle. */
    int lightPixels(int left, int top, int right, int bottom) const
    {
        // Counts the pixels whose three channels all exceed 170.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb c = at(x, y);
                n += c.r > 170 && c.g > 170 && c.b > 170 ? 1 : 0;
            }
        return n;
    }
    /** The left of item i's tile: the list's origin 100 plus i x 80, less the layout's one pixel. */
    static int left(int i) { return 99 + 80 * i; }

    std::unique_ptr<Engine::cStringManager> strings;
    std::unique_ptr<cGameState> state;
    std::vector<std::uint32_t> pixels;
};

TEST_F(HeroListsFrame, TheDeckShowsItsHeroesAnEmptySlotAndTheExtraSlots)
{
    // Deck positions 1 and 2 fill items 0 and 1 with kinds 0 and 2; with total 5 and 3 in use,
    // item 2 stays an empty slot, and items 3 and 4 are the extra slots priced 10 and 20 stars.
    state->replaceHeroTower(1, cHeroTowerProperties(0));
    state->replaceHeroTower(2, cHeroTowerProperties(2));
    const std::string xml = listNode(100, 5, 3);
    const Engine::cXML node(xml.c_str(), xml.size());
    cHeroDeck deck;
    deck.buildSlots(&node);
    ASSERT_EQ(deck.getList()->getItemCount(), 5);
    drawFrame([&] { deck.render(); });

    // A hero's tile shows its tower in the middle and its kind's colour in the lower right corner.
    const int y = 100 + 32;
    // y is the tile's vertical middle, the top at 100 plus half of 64; the offset +56, +24 lands
    // in the lower right corner, where the kind button shows.
    const Rgb red = at(left(0) + 56, y + 24), green = at(left(1) + 56, y + 24), empty = at(left(2) + 8, y);
    const Rgb stars = at(left(3) + 8, y + 20), locked = at(left(4) + 8, y + 20);
    EXPECT_GT(red.r, red.g + 60) << "kind 0's red button";
    EXPECT_GT(green.g, green.r + 40) << "kind 2's green button";
    // Three rows above the middle lies the tower image; its summed channel distance from the
    // button's colour must exceed 60.
    const Rgb tower = at(left(0) + 27, y - 3);
    EXPECT_GT(std::abs(tower.r - red.r) + std::abs(tower.g - red.g) + std::abs(tower.b - red.b), 60) << "the tower on kind 0's button";
    EXPECT_LT(empty.r, 110) << "the empty slot's dark tile";
    EXPECT_GT(at(left(2) + 32, y).r, empty.r + 30) << "with its plus";
    EXPECT_GT(stars.r, stars.b + 40) << "the gold button for stars";
    EXPECT_LT(std::abs(locked.r - locked.b), 16) << "the grey locked button";
    // Rows y + 34 to y + 70 lie below the 64-pixel tile, where the price caption at 32 74 is
    // drawn; only the button for sale, entry 0 at 10 stars, shows a price.
    EXPECT_GT(lightPixels(left(3), y + 34, left(3) + 64, y + 70), 20) << "the price below the button for sale";
    EXPECT_EQ(lightPixels(left(4), y + 34, left(4) + 64, y + 70), 0) << "no price below the locked one";
    // left(5) is 499, past the fifth item; a zero green channel there shows that nothing was
    // drawn.
    EXPECT_EQ(at(left(5) + 8, y).g, 0) << "nothing past the last button";
}

TEST_F(HeroListsFrame, TheCollectionStandsOnItsBacksUnderItsCaption)
{
    state->insertCollectionHeroTower(0, cHeroTowerProperties(1));
    state->insertCollectionHeroTower(1, cHeroTowerProperties(3));
    const std::string xml = listNode(300, 5, 2);
    const Engine::cXML node(xml.c_str(), xml.size());
    cHeroCollection collection;
    // The collection builds one item per tower, 2 here, and no extra-slot buttons even though the
    // total is 5.
    collection.buildSlots(&node);
    ASSERT_EQ(collection.getList()->getItemCount(), 2);
    drawFrame([&] { collection.render(); });

    const int y = 300 + 32;
    // y + 34 is 366, two rows below the slot's bottom edge at 364 and inside the back's 4-pixel
    // rim.
    const Rgb blue = at(left(0) + 56, y + 24), gold = at(left(1) + 56, y + 24), back = at(left(0) + 32, y + 34);
    EXPECT_GT(blue.b, blue.r + 60) << "kind 1's blue button";
    EXPECT_GT(gold.r, gold.b + 60) << "kind 3's gold button";
    EXPECT_GT(back.r, back.b + 20) << "the brown back under the slot";
    EXPECT_GT(back.r, 50);
    EXPECT_EQ(at(left(2) + 8, y).r, 0) << "no third slot";
    // The caption stands at (100, 260), 40 above the list; the rectangle from 40 to 200 across and
    // 235 to 265 down encloses its text.
    EXPECT_GT(lightPixels(40, 235, 200, 265), 40) << "the caption";
}

} // namespace
