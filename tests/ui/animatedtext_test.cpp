// Animated number texts (the run, the rounded-up display, immediate values)
// and the page marker's row of dots.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/animation2.h"
#include "gui/text_fixture.h"
#include "ui/animatedtext.h"
#include "gfx/glow.h"
#include "ui/pagemarker.h"

namespace {

// Shares the text-widget host and adds a 64 x 16 all-white "dots.raw", the strip picture that
// every page-marker layout in this file points at.
class AnimatedTexts : public TextWidgets {
protected:
    void SetUp() override
    {
        TextWidgets::SetUp();
        resources->addFile("dots.raw", rawImage(64, 16, [](int, int) { return 0xFFFFFFFFu; }));
    }

    // Builds an animated number from a "number" node whose text starts at "0". With the default
    // speed of 1, a run covers its whole distance in one second, which the expected values below
    // rely on.
    std::unique_ptr<cAnimatedText> makeText(const std::string& attributes = R"(speed="1")")
    {
        const Engine::cXML doc = document("number", std::string(R"(localized="0" string="0" )") + attributes);
        return std::make_unique<cAnimatedText>(1, &doc, "number");
    }

    /** Quads the marker drew: left edge and whether the strip showed frame 0. */
    std::vector<std::pair<float, bool>> dots(cPageMarker& marker)
    {
        // Clearing first keeps quads from earlier renders out of the list, and the flush hands
        // batched quads to the recording device before they are read.
        device->clearCalls();
        marker.render();
        scope->renderer->flush();
        std::vector<std::pair<float, bool>> out;
        for (const auto& quad : recordedQuads(device->calls()))
            out.emplace_back(quad[0].x, quad[0].u < 8.0f / 64.0f);
        return out;
    }
};

TEST_F(AnimatedTexts, ARunShowsTheRunningValueRoundedUp)
{
    auto text = makeText();
    ASSERT_NE(text->getGlow(), nullptr);
    EXPECT_FALSE(text->getGlow()->isActive());
    text->setValue(100, false);
    EXPECT_EQ(text->getRate(), 100.0f);
    EXPECT_EQ(text->getText(), L"0") << "the next updates refresh the text";
    // The rate is the distance times the speed: from 0 to 100 at speed 1 it is 100 per second, so
    // a quarter second reaches 25.
    EXPECT_EQ(text->update(0.25f), 1);
    EXPECT_EQ(text->getText(), L"25");
    EXPECT_FALSE(text->isAnimationDone());
    // 25 + 0.242 x 100 = 49.2, which the text shows rounded up as 50.
    text->update(0.242f);
    EXPECT_FLOAT_EQ(text->getCurrent(), 49.2f);
    EXPECT_EQ(text->getText(), L"50");
    // Three more quarter seconds would pass 124.2, but the value stops on 100 and the rate drops
    // to 0.
    for (int i = 0; i < 3; ++i)
        text->update(0.25f);
    EXPECT_EQ(text->getCurrent(), 100.0f) << "the run ends on its target";
    EXPECT_EQ(text->getRate(), 0.0f);
    EXPECT_EQ(text->getText(), L"100");
    EXPECT_TRUE(text->isAnimationDone());

    // Down again: 60 per second from 100 to 40.
    text->setValue(40, false);
    EXPECT_EQ(text->getRate(), -60.0f);
    // 100 - 0.5 x 60 = 70; the next 0.6 s would go to 34 and is held at 40.
    text->update(0.5f);
    EXPECT_EQ(text->getText(), L"70");
    text->update(0.6f);
    EXPECT_EQ(text->getCurrent(), 40.0f);
    EXPECT_EQ(text->getText(), L"40");
}

TEST_F(AnimatedTexts, RoundsUpAndKeepsARunGoingOnTheSameTarget)
{
    auto text = makeText();
    text->setValue(100, false);
    // 0.992 s at 100 per second gives 99.2, so the text already reads 100 while the run is still
    // unfinished.
    text->update(0.992f);
    EXPECT_FLOAT_EQ(text->getCurrent(), 99.2f);
    EXPECT_EQ(text->getText(), L"100") << "99.2 shows as 100";
    EXPECT_FALSE(text->isAnimationDone());

    auto second = makeText();
    second->setValue(100, false);
    second->update(0.5f);
    // Halfway, at 50, a second call with the same target keeps the rate of 100 instead of
    // recomputing 50 per second, so the next half second ends exactly on 100.
    second->setValue(100, false);
    EXPECT_EQ(second->getRate(), 100.0f) << "the same target does not restart the run from the shown value";
    second->update(0.5f);
    EXPECT_EQ(second->getCurrent(), 100.0f);
}

TEST_F(AnimatedTexts, ImmediateValuesAndRunsThatCannotRun)
{
    auto text = makeText();
    text->setValue(7, true);
    EXPECT_EQ(text->getText(), L"7");
    EXPECT_TRUE(text->isAnimationDone());
    EXPECT_EQ(text->getRate(), 0.0f);

    // A speed of zero or below cannot move the value, so setValue puts the target straight into
    // the text and marks the run done.
    for (const char* speed : {R"(speed="0")", R"(speed="-2")"}) {
        SCOPED_TRACE(speed);
        auto still = makeText(speed);
        still->setValue(12, false);
        EXPECT_EQ(still->getText(), L"12");
        EXPECT_TRUE(still->isAnimationDone());
    }
}

TEST_F(AnimatedTexts, WithoutItsNodeThereIsNoGlowAndTheDefaultSpeed)
{
    const Engine::cXML doc = document("number", R"(localized="0")");
    // The tag names no node in the document, so the widget falls back to no glow and speed 1. The
    // glow setters and render below run with no glow to act on, and the 3 still arrives after one
    // second.
    cAnimatedText text(1, &doc, "absent");
    EXPECT_EQ(text.getGlow(), nullptr);
    EXPECT_EQ(text.getSpeed(), 1.0f);
    text.setGlowActive(true);
    text.setGlowColor(1.0f, 0.0f, 0.0f);
    text.setValue(3, false);
    text.update(1.0f);
    text.render();
    EXPECT_TRUE(text.isAnimationDone());

    auto glowing = makeText(R"(speed="2" position="30 40")");
    EXPECT_EQ(glowing->getSpeed(), 2.0f);
    glowing->setGlowActive(true);
    glowing->setGlowColor(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(glowing->getGlow()->currentFactor(), 0xFF7F0000u) << "colour factors times the pulse 0.5 at phase 0";
    Engine::cVector2 position;
    glowing->copyPosition(position);
    EXPECT_EQ(position, Engine::cVector2(30, 40));
}

// ---- the page marker ----------------------------------------------------------------

/** A marker whose dot strip (10 x 10 frames, hotspot at the middle) sits at the given position. */
std::string markerXml(const std::string& positionY, const std::string& position)
{
    // delta is the distance between neighbouring dots, and hotspot "5 5" puts each 10 x 10 dot on
    // its centre; together they set every x expected below.
    return R"(<root><page_marker position_y=")" + positionY + R"(" delta="30">
  <marker texture="dots.raw" rect="0,0,10,10" frames="2" hotspot="5 5" position=")" +
           position + R"("/></page_marker></root>)";
}

TEST_F(AnimatedTexts, ThePageMarkerDrawsOneDotAPageTheCurrentOneApart)
{
    const Engine::cXML doc = parseXml(markerXml("0", "400 500"));
    cPageMarker marker(&doc);
    EXPECT_EQ(marker.getCentre(), Engine::cVector2(400, 500));
    marker.setPageCount(3);
    // Three dots centred on x = 400 and 30 apart have centres 370, 400 and 430; minus the
    // hotspot's 5, their left edges are 365, 395 and 425. Page 0 shows frame 0.
    EXPECT_EQ(dots(marker), (std::vector<std::pair<float, bool>>{{365, true}, {395, false}, {425, false}}));
    marker.setCurrentPage(1);
    EXPECT_EQ(dots(marker), (std::vector<std::pair<float, bool>>{{365, false}, {395, true}, {425, false}}));
    marker.setPageCount(1);
    EXPECT_TRUE(dots(marker).empty()) << "one page draws nothing";
    marker.setPageCount(0);
    EXPECT_TRUE(dots(marker).empty());
}

TEST_F(AnimatedTexts, APageMarkerRowWithoutItsOwnHeightIsCentredOnTheWindow)
{
    const Engine::cXML placed = parseXml(markerXml("550", "0 0"));
    // With position "0 0", the centre takes x = (800 + 30) / 2 = 415 from the 800-wide window and
    // y from position_y; a non-zero position is kept as given.
    EXPECT_EQ(cPageMarker(&placed).getCentre(), Engine::cVector2((800.0f + 30.0f) / 2.0f, 550.0f));
    const Engine::cXML own = parseXml(markerXml("550", "100 20"));
    EXPECT_EQ(cPageMarker(&own).getCentre(), Engine::cVector2(100, 20)) << "a strip with a height of its own stays";

    // With no page_marker node there is no strip, and even four pages draw nothing.
    const Engine::cXML empty = parseXml("<root/>");
    cPageMarker none(&empty);
    EXPECT_EQ(none.getMarker(), nullptr);
    none.setPageCount(4);
    EXPECT_TRUE(dots(none).empty());
}

} // namespace
