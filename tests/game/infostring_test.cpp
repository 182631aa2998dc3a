// The dot-matrix banner over the widgets' fixture: its text from the mask's
// symbols, the slide in, hold and slide out, and a mask file shorter than
// the font.

#include <string>

#include <gtest/gtest.h>

#include "game/infostring.h"
#include "gfx/renderer.h"
#include "ui/dialogs_fixture.h"

using namespace dialogs_test;

namespace {

// Symbols of 2 x 2 dots: "0" a full block, "7" its top row, "A" its left column.
const char* const kLayout = R"(<i><dot texture="ui.raw" rect="0,0,4,4" dots_delta="5" amplitude="2"/>
  <font width="2" height="2" symbols="07A" file="game/mask.bin"/></i>)";
// Twelve bytes: three symbols of 2 × 2 dots each, as the font line asks (2 × 2 × 3).
const std::string kMask("\0\0\0\0\0\1\0\0\1\1\0\1", 12);

class InfoString : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Every test gets this layout, but each adds its own mask file, so the short-mask test can
        // give fewer bytes.
        addFile(cInfoString::kFileName, kLayout);
    }
};

TEST_F(InfoString, TextKeepsOnlyTheMasksSymbols)
{
    addFile("game/mask.bin", kMask);
    cInfoString banner;
    banner.showNumber(7);
    EXPECT_EQ(banner.getText(), "07");
    // The format yields "A?0-77"; '?' and '-' are not among the symbols "07A", so they are dropped
    // and "A077" is left.
    banner.show("%s-%d", "A?0", 77);
    EXPECT_EQ(banner.getText(), "A077") << "unknown characters leave no gap";
    ASSERT_EQ(banner.getSymbols().size(), 4u);
    // Compares addresses: the first symbol's column points into the banner's own mask, not into a
    // copy of it.
    EXPECT_EQ(banner.getSymbols()[0].m_column, banner.getMask().data() + 4);
}

TEST_F(InfoString, SlidesInHoldsASecondAndLeavesToTheLeft)
{
    addFile("game/mask.bin", kMask);
    cInfoString banner;
    banner.show("07");
    const float width = static_cast<float>(g_screenWidth);
    // For "07" the banner is two symbols of two columns each, spaced 5 apart (dots_delta), so 20
    // wide; centred, x is (width − 20) / 2.
    const float centre = (width - 2 * 2 * 5.0f) * 0.5f;
    EXPECT_FLOAT_EQ(banner.getX(), width);
    banner.update(0.1f);
    EXPECT_FLOAT_EQ(banner.getX(), width - 90.0f);
    int frames = 0;
    while (banner.getPhase() == 0 && ++frames < 1000)
        banner.update(0.1f);
    EXPECT_FLOAT_EQ(banner.getX(), centre);
    // Nine steps make 0.9 s, still inside the one-second hold; the 0.11 s after it brings the
    // total to 1.01 s, which is phase 2.
    for (int i = 0; i < 9; ++i)
        banner.update(0.1f);
    EXPECT_EQ(banner.getPhase(), 1);
    banner.update(0.11f);
    EXPECT_EQ(banner.getPhase(), 2);
    frames = 0;
    while (banner.isActive() && ++frames < 1000) {
        banner.update(0.1f);
        banner.render();
    }
    EXPECT_FALSE(banner.isActive());
    // x + 20 ≤ 5: the right edge of the four 5-spaced columns is at most 5 past the screen's left
    // edge.
    EXPECT_LE(banner.getX() + 4 * 5.0f, 5.0f) << "inactive only once the last column left";
    gfxRenderer::getInstance()->flush();
}

TEST_F(InfoString, AShortMaskFillsWhatItHolds)
{
    addFile("game/mask.bin", kMask.substr(0, 5));
    cInfoString banner;
    // The mask keeps the font's full 12 bytes even though the file gave only 5.
    ASSERT_EQ(banner.getMask().size(), 12u);
    EXPECT_EQ(banner.getMask()[4], 0);
    EXPECT_EQ(banner.getMask()[5], 1) << "past the file: no lit dot";
    banner.show("A");
    banner.render();
    EXPECT_TRUE(banner.isActive());
}

TEST_F(InfoString, ABrokenFontShowsNothing)
{
    addFile(cInfoString::kFileName, R"(<i><dot texture="ui.raw" rect="0,0,4,4"/><font width="-3" height="2" symbols="07"/></i>)");
    cInfoString banner;
    EXPECT_TRUE(banner.getMask().empty());
    banner.show("07");
    EXPECT_EQ(banner.getText(), "");
    banner.render();
}

} // namespace
