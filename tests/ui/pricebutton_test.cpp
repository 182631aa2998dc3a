// Price buttons over a recording device: the price text, the money check,
// the top-centre point, the upgrade button's icon and price back, and the
// supply button's counter.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "dialogs_fixture.h"
#include "gfx/animation2.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "gfx/glow.h"
#include "trace.h"
#include "ui/pricebutton.h"
#include "xmldocument.h"

using namespace dialogs_test;

namespace {

/** Out (red) and disabled (blue) images at (100, 100), 64 x 32; the extra elements join them. */
std::string buttonNode(const std::string& name, const std::string& extra, const std::string& imageKeys = "")
{
    // Builds a button node under the given name with out and disabled images; imageKeys are
    // written into both image elements, so hotspot and anchor apply to either state.
    return "<root><" + name + R"(><button><out texture="ui.raw" rect="0,0,64,32" position="100 100" )" + imageKeys +
           R"(/><disabled texture="ui.raw" rect="128,0,64,32" position="100 100" )" + imageKeys + "/></button>" + extra + "</" + name +
           "></root>";
}

std::string price(const std::string& before, const std::string& after)
{
    // A price text at (5, 6) from the button image, with alignment 1 both ways; string_before and
    // string_after wrap the number.
    return R"(<price font="test.fnt" texture="font.raw" position="5 6" align="1" align_vertical="1" string_before=")" + before +
           R"(" string_after=")" + after + R"("/>)";
}

// The smallest x and y over one quad's vertices.
struct Corner {
    float x, y;
};

class PriceButtons : public DialogTest {
protected:
    /** The top-left corner of every quad the object draws, in order. */
    template <class W>
    std::vector<Corner> corners(W& widget)
    {
        // Clears the recorded calls first so only this render counts, then flushes so the batched
        // quads reach the device.
        device->clearCalls();
        widget.render();
        world->renderer().flush();
        std::vector<Corner> out;
        for (const auto& quad : recordedQuads(device->calls())) {
            // Starts far above any screen coordinate, so the first vertex always replaces it.
            Corner c{1e9f, 1e9f};
            for (const gfxVertex& v : quad) {
                c.x = std::min(c.x, v.x);
                c.y = std::min(c.y, v.y);
            }
            out.push_back(c);
        }
        return out;
    }
    static bool drawsAt(const std::vector<Corner>& corners, float x, float y)
    {
        // Allows one pixel of slack in each axis.
        return std::any_of(corners.begin(), corners.end(), [&](const Corner& c) { return std::abs(c.x - x) <= 1.0f && std::abs(c.y - y) <= 1.0f; });
    }
    /** A frame of the pointer; what the widget's own update returned. */
    std::int32_t widgetFrame(guiObject& widget, bool down, float x, float y)
    {
        // The snapshot is refreshed before the widget's update so that the update sees this
        // frame's pointer and not the last one.
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        return widget.update(0.016f);
    }
};

TEST_F(PriceButtons, ThePriceShowsBetweenTheTranslatedTexts)
{
    struct Case {
        const char* before;
        const char* after;
        std::int32_t price;
        std::int32_t stored;
        std::wstring text;
    };
    // Only "cost " is translated; the empty strings and " c" pass through as written.
    strings->table[L"cost "] = L"buy ";
    // A negative price is stored as 0 and printed as 0; large prices print as plain digits with no
    // grouping, as the 1234567 case shows.
    const std::vector<Case> cases = {
        {"cost ", " c", -5, 0, L"buy 0 c"},
        {"cost ", " c", 0, 0, L"buy 0 c"},
        {"", "", 150, 150, L"150"},
        {"", "", 1234567, 1234567, L"1234567"},
    };
    for (const Case& c : cases) {
        const Engine::cXML doc = document(buttonNode("btn", price(c.before, c.after)));
        cPriceButton button(7, &doc, "btn");
        button.setPrice(c.price);
        EXPECT_EQ(button.getPrice(), c.stored) << c.price;
        ASSERT_NE(button.getPriceFont(), nullptr);
        EXPECT_EQ(button.getPriceFont()->getString(), c.text) << c.price;
    }
}

TEST_F(PriceButtons, WithoutItsPriceChildOrNodeTheButtonStoresThePriceAndDraws)
{
    const Engine::cXML doc = document(buttonNode("btn", ""));
    cPriceButton plain(7, &doc, "btn");
    // Even without a price child the clamp of -3 to 0 holds.
    plain.setPrice(-3);
    EXPECT_EQ(plain.getPrice(), 0);
    EXPECT_EQ(plain.getPriceFont(), nullptr);
    EXPECT_EQ(corners(plain).size(), 1u) << "the image alone";

    // The document has no "nothing" node, so this button has no images; the glow, the price and
    // update still run, and render draws nothing.
    cPriceButton missing(8, &doc, "nothing");
    missing.setGlowActive(true);
    missing.setPrice(5);
    EXPECT_TRUE(corners(missing).empty());
    missing.update(0.1f);
}

TEST_F(PriceButtons, TheMoneyCheckEnablesTheButtonWhenTheMoneyCoversThePrice)
{
    const Engine::cXML doc = document(buttonNode("btn", price("", "")));
    cPriceButton button(7, &doc, "btn");
    button.setPrice(100);
    button.setEnabledFlag(false);
    // The enabled flag is re-evaluated only while the button draws, which is why each check below
    // renders through corners() first.
    corners(button);
    EXPECT_FALSE(button.isEnabled()) << "no check: the flag stays";
    button.setCheckMoney(true);
    corners(button);
    EXPECT_FALSE(button.isEnabled()) << "no game state: the flag stays";

    cGameState& state = world->useGameState();
    // A price of 100 against 100 of money enables the button and shows the out image; 99 disables
    // it and shows the disabled image.
    state.setMoney(100);
    corners(button);
    EXPECT_TRUE(button.isEnabled()) << "money equal to the price";
    EXPECT_EQ(button.getCurrentImage(), button.getOutImage());
    state.setMoney(99);
    corners(button);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.getCurrentImage(), button.getDisabledImage());
}

TEST_F(PriceButtons, ThePriceIsDrawnFromTheAnchoredImagePositionInsideTheGlow)
{
    const Engine::cXML doc = document(buttonNode("btn", price("", "")));
    cPriceButton button(7, &doc, "btn");
    // The image at (100, 100) plus the offset (10, 20) puts the image corner at (110, 120). The
    // price pen sits at (115, 126), and the glyph tops 16 pixels higher at y 110.
    button.setOffset(10, 20);
    button.setPrice(42);
    const std::vector<Corner> drawn = corners(button);
    ASSERT_EQ(drawn.size(), 3u) << "the image and two digits";
    EXPECT_TRUE(drawsAt(drawn, 110, 120));
    // The pen at the font's own position from the image; the test font's glyphs rise 16 pixels above it.
    EXPECT_TRUE(drawsAt(drawn, 115, 126 - 16));

    button.setGlowActive(true);
    EXPECT_TRUE(button.getPriceGlow().isActive());
    button.update(0.5f);
    // After 0.5 s the phase has grown by 0.5 times the default speed from zero.
    EXPECT_FLOAT_EQ(button.getPriceGlow().getPhase(), 0.5f * cGlow::kDefaultSpeed);
    device->clearCalls();
    button.render();
    const auto texts = device->callTexts(Platform::gpu::CallKind::StageState);
    EXPECT_FALSE(texts.empty()) << "the glow sets its stage around the drawing";
    // The glow is switched off again once the check is done.
    button.setGlowActive(false);
}

TEST_F(PriceButtons, TheTopCentreFollowsHotspotAnchorAndOffset)
{
    const Engine::cXML doc = document(buttonNode("btn", "", R"(hotspot="10 4" anchor="2")"));
    cPriceButton button(7, &doc, "btn");
    button.setOffset(5, 6);
    Engine::cVector2 point{-1, -1};
    // x: 800 - 122 + 5 = 683; y: 600 - 96 + 6 = 510. The 32 is half the image's 64-pixel width.
    button.getTopCenter(point);
    // (100 - 10 + 32, 100 - 4) from the bottom-right corner of 800 x 600, then the offset.
    EXPECT_EQ(point, (Engine::cVector2{800 - 122 + 5, 600 - 96 + 6}));

    const Engine::cXML empty = document("<root/>");
    cPriceButton none(8, &empty, "btn");
    point = {-1, -1};
    none.getTopCenter(point);
    // With no image the point is left as passed in.
    EXPECT_EQ(point, (Engine::cVector2{-1, -1})) << "no current image";
}

// ---- upgrade button --------------------------------------------------------

const std::string kPriceBack = R"(<price_back><button>
    <out texture="ui.raw" rect="192,0,32,16" position="16 40"/>
    <disabled texture="ui.raw" rect="64,0,32,16" position="16 40"/></button></price_back>)";

// Collects the release listener's calls; SetUp empties it before every upgrade test.
std::vector<std::string> g_clicks;
void onPriceBackRelease(guiObject*) { g_clicks.push_back("price back"); }

class UpgradeButtons : public PriceButtons {
protected:
    void SetUp() override
    {
        PriceButtons::SetUp();
        g_clicks.clear();
        // A 64 x 16 white texture for the icon's two 32-pixel frames; the icon sits at (-8, -4)
        // from the button image.
        world->files.add("icon.raw", rawImage(64, 16, [](int, int) { return 0xFFFFFFFFu; }));
        icon = std::make_unique<gfxAnimation2>(document(R"(<icon texture="icon.raw" rect="0,0,32,16" position="-8 -4" frames="2"/>)"));
    }
    void TearDown() override
    {
        // The icon is released before the base fixture tears down the world that its texture came
        // from.
        icon.reset();
        PriceButtons::TearDown();
    }
    std::unique_ptr<gfxAnimation2> icon;
};

TEST_F(UpgradeButtons, AClickOnThePriceBackIsAClickOnTheUpgrade)
{
    const Engine::cXML doc = document(buttonNode("up", price("", "") + kPriceBack));
    cUpgradeButton button(12, &doc, "up");
    EXPECT_FALSE(button.isCheckingMoney());
    ASSERT_NE(button.getPriceBack(), nullptr);
    button.getPriceBack()->addActionListener("release", &onPriceBackRelease, 0);
    // The price back is placed while drawing: the button image's (100, 100) plus its own (16, 40)
    // gives (116, 140). hitTest then counts that area as well as the button image.
    corners(button); // places the price back at (116, 140)
    EXPECT_TRUE(button.hitTest({120, 145})) << "the price back belongs to the button";
    EXPECT_TRUE(button.hitTest({110, 110}));
    EXPECT_FALSE(button.hitTest({300, 300}));

    widgetFrame(button, true, 120, 145);
    // A press and then a release over the price back returns the upgrade's id 12 and fires the
    // price back's release listener once.
    EXPECT_EQ(widgetFrame(button, false, 120, 145), 12);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"price back"}));
}

TEST_F(UpgradeButtons, ADisabledUpgradeShowsTheDisabledIconAndPriceBackUnderTheButton)
{
    const Engine::cXML doc = document(buttonNode("up", price("", "") + kPriceBack));
    cUpgradeButton button(12, &doc, "up");
    button.setPerkIcon(icon.get());
    button.setPrice(7);
    std::vector<Corner> drawn = corners(button);
    EXPECT_EQ(icon->getCurrentFrame(), 0);
    ASSERT_EQ(drawn.size(), 4u) << "icon, button, price back, one digit";
    // The icon at (-8, -4) from (100, 100) gives (92, 96).
    EXPECT_NEAR(drawn[0].x, 92, 1) << "the icon comes first, under the button";
    EXPECT_NEAR(drawn[0].y, 96, 1);
    EXPECT_NEAR(drawn[1].x, 100, 1);
    EXPECT_NEAR(drawn[2].x, 116, 1);
    EXPECT_NEAR(drawn[2].y, 140, 1);

    button.setEnabledFlag(false);
    // After disabling, the next draw shows icon frame 1 and the price back's disabled image.
    button.updateImage();
    corners(button);
    EXPECT_EQ(icon->getCurrentFrame(), 1);
    EXPECT_FALSE(button.getPriceBack()->isEnabled());
    EXPECT_EQ(button.getPriceBack()->getCurrentImage(), button.getPriceBack()->getDisabledImage());

    button.setEnabledFlag(true);
    // Re-enabling and drawing again restores frame 0 without a call to updateImage.
    corners(button);
    EXPECT_EQ(icon->getCurrentFrame(), 0);
    EXPECT_TRUE(button.getPriceBack()->isEnabled());
}

TEST_F(UpgradeButtons, WithoutItsNodeTheUpgradeHasNoPriceBackAndDrawsNothing)
{
    const Engine::cXML doc = document("<root/>");
    cUpgradeButton button(12, &doc, "up");
    button.setPerkIcon(icon.get());
    EXPECT_EQ(button.getPriceBack(), nullptr);
    EXPECT_TRUE(corners(button).empty());
    EXPECT_FALSE(button.hitTest({0, 0}));
    // The update still returns the id 12 with nothing to hit.
    EXPECT_EQ(widgetFrame(button, true, 0, 0), 12);
}

TEST_F(UpgradeButtons, AStarsVariantWithoutAPriceBackHasNoneAndWarnsNothing)
{
    std::vector<std::string> traced;
    // The listener writes each traced line into the vector passed as its context pointer; it is
    // cleared right after construction, so only the constructor's lines are kept.
    Engine::setTraceListener([](const std::string& line, void* into) { static_cast<std::vector<std::string>*>(into)->push_back(line); },
                             &traced);
    const Engine::cXML doc = document(buttonNode("up_st", price("", "")));
    cUpgradeButton button(12, &doc, "up_st");
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_EQ(button.getPriceBack(), nullptr);
    for (const std::string& line : traced)
        EXPECT_EQ(line.find("(WW"), std::string::npos) << line;
    button.setPrice(7);
    // Without a price back only two quads are drawn.
    EXPECT_EQ(corners(button).size(), 2u) << "the button and its one digit";
    EXPECT_TRUE(button.hitTest({110, 110}));
}

// ---- supply button ---------------------------------------------------------

TEST_F(PriceButtons, TheCounterShowsTheProfileCountOfAMissionSupply)
{
    const Engine::cXML doc = document(buttonNode("btnresp", price("", "") + R"(<counter font="test.fnt" texture="font.raw" position="2 3"/>)"));
    cSupplyButtonWithCounter button(5, &doc, "btnresp");
    ASSERT_NE(button.getCounter(), nullptr);
    Engine::cProfile::setInt("ressurections", 5);
    Engine::cProfile::setInt("autorepairs", 8);
    Engine::cProfile::setInt("newby_chest", 9);
    // The counter stays empty while there is no game state, even for a key whose profile value is
    // set.
    button.refreshCounter(29);
    EXPECT_EQ(button.getCounter()->getString(), L"") << "no game state";

    world->useGameState();
    // Keys 27 and 34 leave the counter unchanged and empty.
    for (std::int32_t key : {27, 34})
        button.refreshCounter(key);
    EXPECT_EQ(button.getCounter()->getString(), L"") << "27 and 34 are no mission supplies";
    button.refreshCounter(33);
    EXPECT_EQ(button.getCounter()->getString(), L"0") << "nothing stored";
    // Key 33 has no stored value and reads 0. Key 29 reads 5, the value set under "ressurections".
    button.refreshCounter(29);
    EXPECT_EQ(button.getCounter()->getString(), L"5");
    EXPECT_EQ(corners(button).size(), 2u) << "the image and the counter";

    const Engine::cXML bare = document(buttonNode("btnresp", ""));
    cSupplyButtonWithCounter plain(5, &bare, "btnresp");
    EXPECT_EQ(plain.getCounter(), nullptr);
    // Without a counter child there is no counter, and refreshCounter still runs.
    plain.refreshCounter(29);
    cSupplyButtonWithCounter missing(6, &bare, "btn_level_up_max");
    EXPECT_EQ(missing.getCounter(), nullptr);
}

} // namespace
