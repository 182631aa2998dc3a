// Real pixels of the game's own dialog and button data: the not-enough-coins
// dialog centred on a 1024 x 768 screen with its text and its one remaining
// button, and a price button whose glow lights it up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "gfx/realdata_frame.h"
#include "platform/gpu.h"
#include "gfx/glow.h"
#include "ui/pricebutton.h"
#include "ui/starsdialog.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 1024, kH = 768;

using realdata::Rgb;

class DialogFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "textures/dialog.png", "gui/widgets.png",
                                          "game/confirmation_nocoins.xml", "sys/strings.xml"}, kW, kH));
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
    }
    void TearDown() override
    {
        strings.reset();
        closeData();
    }

    template <class Draw>
    void drawFrame(Draw&& draw)
    {
        ASSERT_EQ(drawInFrame(draw, pixels), Result::Ok);
    }
    Rgb at(int x, int y) const { return realdata::rgbAt(pixels, kW, x, y); }
    /** The dialog's button faces: gold, red and green well above blue. */
    bool isButtonFace(int x, int y) const
    {
        const Rgb c = at(x, y);
        return c.r > 150 && c.g > 110 && c.b < 100;
    }
    /** The olive panel: green leads, and it is neither black nor gold. */
    bool isPanel(int x, int y) const
    {
        const Rgb c = at(x, y);
        return c.g > 40 && c.g >= c.r && c.r > c.b && c.r < 150;
    }
    /** Pixels of the light text colour inside the rectangle. */
    int textPixels(int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb c = at(x, y);
                n += c.r > 180 && c.g > 170 && c.b > 110 ? 1 : 0;
            }
        return n;
    }

    std::unique_ptr<Engine::cStringManager> strings;
    std::vector<std::uint32_t> pixels;
};

// The 400 x 200 panel centred: its origin at (312, 284).
TEST_F(DialogFrame, NotEnoughCoinsIsCentredWithItsTextAndOnlyTheCentredButton)
{
    cStarsDialog dialog("game/confirmation_nocoins.xml", 150, 120);
    ASSERT_TRUE(dialog.isActive());
    dialog.show(true);
    drawFrame([&] { dialog.render(); });

    EXPECT_EQ(at(300, 274).g, 0) << "outside the panel";
    EXPECT_TRUE(isPanel(330, 300));
    EXPECT_TRUE(isPanel(700, 470));
    EXPECT_EQ(at(730, 500).g, 0);
    const Rgb coin = at(512, 320);
    EXPECT_GT(coin.r, 180) << "the coin above the text";
    EXPECT_LT(coin.b, 120);
    EXPECT_GT(textPixels(352, 346, 672, 410), 100) << "both lines of the text";
    EXPECT_TRUE(isButtonFace(455, 446)) << "the centred button, left of its caption";
    EXPECT_TRUE(isButtonFace(570, 446));
    EXPECT_TRUE(isPanel(380, 446)) << "no left button";
    EXPECT_TRUE(isPanel(650, 446)) << "the layout's right button gave way";
}

TEST_F(DialogFrame, AGlowingPriceButtonIsLitUpWithItsPrice)
{
    const Engine::cXML doc = parseXml(R"(<root>
      <plain><button><out texture="textures/dialog.png" rect="0,208,140,44" position="100,300"/></button>
        <price font="fonts/sans_20.fnt" texture="fonts/sans_20.png" position="70,30" align="0" color="FF202010"/></plain>
      <lit><button><out texture="textures/dialog.png" rect="0,208,140,44" position="300,300"/></button>
        <price font="fonts/sans_20.fnt" texture="fonts/sans_20.png" position="70,30" align="0" color="FF202010"/></lit>
    </root>)");
    cPriceButton plain(1, &doc, "plain");
    cPriceButton lit(2, &doc, "lit");
    plain.setPrice(250);
    lit.setPrice(250);
    lit.setGlowActive(true);
    lit.update(1.5707964f / cGlow::kDefaultSpeed); // the pulse at its height
    drawFrame([&] {
        plain.render();
        lit.render();
    });

    const Rgb face = at(110, 310);
    const Rgb glowing = at(310, 310);
    EXPECT_GE(glowing.g, std::min(255, face.g + 150)) << "green rises most";
    EXPECT_GE(glowing.r, std::min(255, face.r + 60));
    // The dark price digits in the middle of each face, lit too under the glow.
    int dark = 0, litDigits = 0;
    for (int y = 310; y < 340; ++y)
        for (int x = 150; x < 190; ++x) {
            dark += at(x, y).g < 60 ? 1 : 0;
            litDigits += at(x + 200, y).g < 60 ? 1 : 0;
        }
    EXPECT_GT(dark, 20) << "the price is drawn over the face";
    EXPECT_LT(litDigits, dark) << "the glow adds to the digits as well";
}

} // namespace
