// Real pixels on an offscreen GL device: barbed wire under a bridge is drawn
// in the constructions' first pass and covered by the bridge, wire on the
// bridge in the second pass over it; a worn hedgehog carries the game's own
// health bar, filled to what it has left.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battlefield_frame.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/units/path.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "platform/gpu.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

constexpr std::uint32_t kW = 256, kH = 160;
constexpr std::uint32_t kWireBlue = 0xFF2040E0u;
constexpr std::uint32_t kHedgehogBrown = 0xFF604020u;

std::unique_ptr<cPath> straight(cVector2 from, cVector2 to)
{
    auto path = std::make_unique<cPath>(4);
    for (int i = 0; i < 4; ++i)
        path->addBasePoint(from + (to - from) * (static_cast<float>(i) / 3.0f));
    path->build();
    return path;
}

struct Rgb {
    int r, g, b;
};

class ConstructionsRender : public BattlefieldFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDrawables({"game/textures/battle.png", "game/healthbar.xml",
                                               "gui/white.png"}, kW, kH));
        resources->addFile("test/wire.raw", rawImage(40, 20, [](int, int) { return kWireBlue; }));
        resources->addFile("test/hedgehog.raw", rawImage(24, 24, [](int, int) { return kHedgehogBrown; }));
        // Road 0 crosses the bridge from x 68 to 188 at y 80; road 1 runs under it at x 128.
        road0 = straight(cVector2(-40, 80), cVector2(300, 80));
        road1 = straight(cVector2(128, -40), cVector2(128, 200));
        road0->addBridge(68, 80, 188, 80);
        road1->addBridge(68, 80, 188, 80);
        constructions = std::make_unique<cConstructionsManager>();
        beginFrame();
    }
    void TearDown() override
    {
        constructions.reset();
        road1.reset();
        road0.reset();
        closeFrame();
    }

    Rgb at(int x, int y) const
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    std::unique_ptr<cPath> road0;
    std::unique_ptr<cPath> road1;
    std::unique_ptr<cConstructionsManager> constructions;
};

TEST_F(ConstructionsRender, WireByBridgeLevelAndAWornHedgehogsBar)
{
    const Engine::cXML wireNode = parseXml(R"(<c><sprite texture="test/wire.raw" rect="0,0,40,20" hotspot="20,10"/></c>)");
    const Engine::cXML hedgehogNode = parseXml(R"(<c hp="500"><sprite texture="test/hedgehog.raw" rect="0,0,24,24" hotspot="12,12"/></c>)");
    auto* below = constructions->addConstruction(std::make_unique<cBarbWire>(wireNode, cVector2(128, 90), nullptr, road1.get()));
    auto* above = constructions->addConstruction(std::make_unique<cBarbWire>(wireNode, cVector2(100, 80), nullptr, road0.get()));
    ASSERT_TRUE(below->isOffBridge());
    ASSERT_FALSE(above->isOffBridge());
    auto* worn = static_cast<cHedgehog*>(
        constructions->addConstruction(std::make_unique<cHedgehog>(hedgehogNode, cVector2(220, 120), nullptr, road0.get())));
    worn->setPushSpeed(250.0f);
    constructions->update(1.0f);
    worn->setPushSpeed(0.0f);
    ASSERT_EQ(worn->getHealthPercent(), 50.0f);

    const Engine::cXML bridgeNode = parseXml(R"(<b texture="gui/white.png" rect="0,0,8,8" hotspot="4,4"/>)");
    gfxSprite bridge(bridgeNode);
    constructions->draw(true);
    bridge.draw(128.0f, 80.0f, 0.0f, 14.0f, 3.0f); // 112 x 24, the road's width
    constructions->draw(false);
    readFrame();

    const Rgb covered = at(128, 84), poking = at(128, 96), over = at(100, 80);
    EXPECT_GT(covered.r + covered.g + covered.b, 3 * 240) << "the bridge covers the wire below it";
    EXPECT_GT(poking.b, 180) << "below the bridge's edge the lower wire shows";
    EXPECT_LT(poking.r, 80);
    EXPECT_GT(over.b, 180) << "the wire on the bridge is drawn over it";
    EXPECT_LT(over.r + over.g, 160);
    const Rgb body = at(220, 120);
    EXPECT_NEAR(body.r, 0x60, 8);

    // The bar hangs at (20, -30) from the hedgehog: its left half filled, its right half the dark back.
    const Rgb filled = at(231, 93), empty = at(249, 93);
    EXPECT_GT(filled.r, 150);
    EXPECT_LT(filled.g, 110);
    EXPECT_LT(empty.r + empty.g + empty.b, 150);
}

} // namespace
