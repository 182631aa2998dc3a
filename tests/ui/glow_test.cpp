// The glow highlight on the recording device: which states it sets, when, and with what factor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "gfx/glow.h"
#include "xmldocument.h"

using namespace Platform::gpu;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Updating by kHalfPi / speed brings the phase to the top of the pulse.
constexpr float kHalfPi = 1.5707964f;

class Glow : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        // Drops the calls made while the renderer was set up, so each test sees only its own
        // calls.
        device->clearCalls();
    }
    void TearDown() override
    {
        scope.reset();
        device.reset();
    }

    // Keeps render-state, stage-state and draw calls in the order they were issued, with each draw
    // reduced to the word draw.
    std::vector<std::string> states() const
    {
        std::vector<std::string> out;
        for (const auto& c : device->calls())
            if (c.kind == CallKind::RenderState || c.kind == CallKind::StageState || c.kind == CallKind::Draw)
                out.push_back(c.kind == CallKind::Draw ? "draw" : c.text);
        return out;
    }
    std::uint32_t stage1ColorOp() const
    {
        // 99 is left if the query writes nothing, so a failed read stays distinguishable.
        std::uint32_t op = 99;
        device->getTextureStageState(1, StageState::ColorOp, op);
        return op;
    }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
};

// An inactive glow ignores update, so the phase stays 0. Its begin and end neither draw the queued
// quad nor set any state.
TEST_F(Glow, InactiveBeginAndEndTouchNothing)
{
    cGlow glow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
    scope->renderer->addQuad(makeQuad(0, 0, 10, 10));
    glow.update(1.0f);
    glow.begin();
    glow.end();
    EXPECT_THAT(device->calls(), IsEmpty());
    EXPECT_FLOAT_EQ(glow.getPhase(), 0.0f);
}

TEST_F(Glow, BeginDrawsTheQueueThenAddsTheFactorOnStageOne)
{
    cGlow glow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
    glow.setActive(true);
    scope->renderer->addQuad(makeQuad(0, 0, 10, 10));
    device->clearCalls();
    glow.begin();
    // Alpha 255; red, green, blue 63, 114, 63 (0.5 x 0.5 x 255 = 63.75 truncated).
    EXPECT_EQ(glow.currentFactor(), 0xFF3F723Fu);
    // The queued quad is drawn first, without the glow.
    const auto calls = states();
    ASSERT_GE(calls.size(), 5u);
    // The four glow states are the last calls, preceded by the draw of the queued quad.
    EXPECT_EQ(calls[calls.size() - 5], "draw");
    EXPECT_THAT(std::vector<std::string>(calls.end() - 4, calls.end()),
                ElementsAre("renderState TextureFactor " + std::to_string(0xFF3F723Fu), "stageState 1 ColorArg1 1",
                            "stageState 1 ColorArg2 3", "stageState 1 ColorOp " + std::to_string(value(TextureOp::Add))));

    scope->renderer->addQuad(makeQuad(0, 0, 10, 10));
    device->clearCalls();
    // end first draws what was queued under the glow, then sets stage one's colour op to 0.
    glow.end();
    EXPECT_THAT(states(), ElementsAre("draw", "stageState 1 ColorOp 0"));
}

TEST_F(Glow, FactorFollowsThePhase)
{
    cGlow glow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
    glow.setActive(true);
    // The phase grows by speed x time, here reaching pi/2. Each channel is then about twice its
    // phase-0 value: 63 becomes 127 and 114 becomes 229.
    glow.update(kHalfPi / cGlow::kDefaultSpeed);
    EXPECT_NEAR(glow.getPhase(), kHalfPi, 1e-6f);
    EXPECT_EQ(glow.currentFactor(), 0xFF7FE57Fu); // 127, 229, 127
    glow.begin();
    std::uint32_t factor = 0;
    device->getRenderState(RenderState::TextureFactor, factor);
    EXPECT_EQ(factor, 0xFF7FE57Fu);
    glow.end();

    // Out-of-range factors saturate instead of wrapping into the next channel.
    cGlow wild(2.0f, -1.0f, 1.0f);
    wild.setActive(true);
    wild.update(kHalfPi / cGlow::kDefaultSpeed);
    EXPECT_EQ(wild.currentFactor(), 0xFFFF00FFu);
}

TEST_F(Glow, SwitchingOnTwiceKeepsThePhaseAndOffMidDrawDisablesTheStage)
{
    cGlow glow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
    glow.setActive(true);
    // 0.1 s gives phase 0.3 at the default speed, and the second setActive(true) leaves it there.
    glow.update(0.1f);
    glow.setActive(true);
    EXPECT_NEAR(glow.getPhase(), 0.3f, 1e-6f);

    glow.begin();
    ASSERT_EQ(stage1ColorOp(), value(TextureOp::Add));
    // Switching off between begin and end disables stage one at once, so the later end has nothing
    // to undo and issues no calls.
    glow.setActive(false);
    EXPECT_FALSE(glow.isActive());
    EXPECT_EQ(stage1ColorOp(), value(TextureOp::Disable));
    device->clearCalls();
    glow.end();
    EXPECT_THAT(device->calls(), IsEmpty());

    // On again: the pulse starts over.
    glow.setActive(true);
    EXPECT_FLOAT_EQ(glow.getPhase(), 0.0f);
}

// The glow is destroyed between begin and end, and its destructor leaves stage one disabled.
TEST_F(Glow, DestroyingAnActiveGlowTakesItOffTheDevice)
{
    {
        cGlow glow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
        glow.setActive(true);
        glow.begin();
    }
    EXPECT_EQ(stage1ColorOp(), value(TextureOp::Disable));
}

TEST_F(Glow, ReadsItsColourAndSpeedFromXml)
{
    // A colour given as six hex digits plus a speed. At phase pi/2, pure red gives full red and
    // zero green and blue.
    const std::string text = R"(<glow color="FF0000" speed="6"/>)";
    const Engine::cXML node(text.data(), text.size());
    cGlow glow(node);
    EXPECT_FLOAT_EQ(glow.getSpeed(), 6.0f);
    glow.setActive(true);
    glow.update(kHalfPi / 6.0f);
    EXPECT_EQ(glow.currentFactor(), 0xFFFF0000u);

    const std::string bare = "<glow/>";
    const Engine::cXML none(bare.data(), bare.size());
    // An empty node falls back to the default speed and to the same colour as the game constants,
    // giving the phase-0 factor seen earlier.
    cGlow plain(none);
    EXPECT_FLOAT_EQ(plain.getSpeed(), cGlow::kDefaultSpeed);
    plain.setActive(true);
    EXPECT_EQ(plain.currentFactor(), 0xFF3F723Fu);
}

} // namespace
