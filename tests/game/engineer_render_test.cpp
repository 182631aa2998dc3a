// Real pixels of the data set's engineer art on an offscreen GL device: the
// hedgehog engineer's post with its figure standing on it, and a hedgehog it
// threw drawn at its flight position, grown while it flies, then lying on
// its place once it landed.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/towershierarchy.h"
#include "game/battlefield_frame.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/game.h"
#include "game/towers/engineer.h"
#include "game/towers/towersmanager.h"
#include "game/units/path.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"
#include "xml.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

constexpr std::uint32_t kW = 256, kH = 160;
const cVector2 kPost(60.0f, 120.0f);
const cVector2 kPlace(200.0f, 40.0f);

/** The data's tables with the engineers' world as the only world 0. */
std::string asWorld0(std::string text)
{
    for (std::size_t at = text.find("world_number=\"0\""); at != std::string::npos; at = text.find("world_number=\"0\"", at))
        text.replace(at, 16, "world_number=\"9\"");
    for (std::size_t at = text.find("world_number=\"1\""); at != std::string::npos; at = text.find("world_number=\"1\"", at))
        text.replace(at, 16, "world_number=\"0\"");
    return text;
}

std::unique_ptr<cPath> straight(cVector2 from, cVector2 to)
{
    auto path = std::make_unique<cPath>(4);
    for (int i = 0; i < 4; ++i)
        path->addBasePoint(from + (to - from) * (static_cast<float>(i) / 3.0f));
    path->build();
    return path;
}

class EngineerRender : public BattlefieldFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openEffects({"game/textures/towers.png", "game/healthbar.xml", "game/textures/battle.png"}, kW, kH));
        auto& files = effects->files;
        towersText = asWorld0(readSourceFile("data/game/towers.xml"));
        files.add("game/towers.xml", towersText);
        files.add("game/towers_hierarchy.xml", asWorld0(readSourceFile("data/game/towers_hierarchy.xml")));
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, R"(<w><worlds><world world_number="0"/></worlds></w>)");
        effects->start();
        effects->useGameState();
        loadTowersHierarchies();
        g_game = &game;
        constructions = std::make_unique<cConstructionsManager>();
        game.m_constructionsManager = constructions.get();
        towers = std::make_unique<cTowersManager>(nullptr, nullptr);
        game.m_towersManager = towers.get();
        road = straight(cVector2(0, 40), cVector2(256, 40));
    }
    void TearDown() override
    {
        game.m_constructionsManager = nullptr;
        constructions.reset();
        game.m_towersManager = nullptr;
        towers.reset();
        road.reset();
        g_game = nullptr;
        g_towersHierarchies.clear();
        forgetWorldList();
        closeFrame();
    }

    /** The hedgehog engineer's construction description, as the data gives it. */
    Engine::cXML constructionDescription() const
    {
        const std::size_t node = towersText.find("<field_engineer ");
        const std::size_t from = towersText.find("<construction ", node);
        const std::size_t to = towersText.find("</construction>", from) + std::string("</construction>").size();
        const std::string text = towersText.substr(from, to - from);
        return Engine::cXML(text.data(), text.size());
    }

    void drawFrame()
    {
        beginFrame();
        towers->draw();
        towers->drawLayers();
        constructions->draw(true);
        constructions->draw(false);
        readFrame();
    }
    /** Pixels within the square around the point that are far from the grass. */
    int marked(cVector2 centre, int half) const
    {
        int count = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) {
                const float px = centre.x + static_cast<float>(x), py = centre.y + static_cast<float>(y);
                if (px < 0 || py < 0 || px >= kW || py >= kH)
                    continue;
                const Rgb c = at(px, py);
                count += std::abs(c.r - 0x3C) + std::abs(c.g - 0x78) + std::abs(c.b - 0x28) > 60 ? 1 : 0;
            }
        return count;
    }

    cGame game;
    std::unique_ptr<cConstructionsManager> constructions;
    std::unique_ptr<cTowersManager> towers;
    std::unique_ptr<cPath> road;
    std::string towersText;
};

TEST_F(EngineerRender, ThePostItsFigureAndAHedgehogInFlightThenLanded)
{
    cTowerBase* tower = towers->createTower(0, getTowersHierarchy(0)->getTower(0), 0, &kPost, false);
    ASSERT_NE(tower, nullptr);
    towers->addTower(tower);
    auto* engineer = dynamic_cast<cEngineer*>(tower);
    ASSERT_NE(engineer, nullptr) << "the world's first small tower is an engineer";
    ASSERT_NE(engineer->getAnimation(), nullptr);

    const Engine::cXML description = constructionDescription();
    auto* hedgehog = constructions->addConstruction(std::make_unique<cHedgehog>(description, kPlace, engineer, road.get()));
    drawFrame();
    EXPECT_EQ(marked(kPlace, 16), 0) << "a construction in the engineer's hands is not drawn";
    // The figure's helmet, with the player's blue mark, stands over the post's middle.
    const Rgb mark = at(kPost.x, kPost.y);
    EXPECT_GT(mark.b, mark.r) << "the figure's blue mark";

    hedgehog->launch();
    // A little past half the flight (about 161 units at 100 a second): high in the air, as large as it gets.
    for (int i = 0; i < 55 && hedgehog->isFlying(); ++i)
        constructions->update(1.0f / 60.0f);
    ASSERT_TRUE(hedgehog->isFlying());
    EXPECT_GT(hedgehog->getScale(), 1.6f);
    drawFrame();
    EXPECT_EQ(marked(kPlace, 14), 0) << "nothing lies on the place while the hedgehog flies";
    // Halfway between the post and the place, drawn at almost twice its 28-pixel size.
    const cVector2 middle = kPost + (kPlace - kPost) * 0.52f;
    const int inFlight = marked(middle, 24);
    EXPECT_GT(inFlight, 150) << "the flying hedgehog";

    for (int i = 0; i < 200 && hedgehog->isFlying(); ++i)
        constructions->update(1.0f / 60.0f);
    ASSERT_FALSE(hedgehog->isFlying());
    drawFrame();
    const int landed = marked(kPlace, 16);
    EXPECT_GT(landed, 60) << "the hedgehog lies on its place";
    EXPECT_GT(inFlight, landed * 5 / 2) << "it flew at almost twice its size, so about four times the area";
    EXPECT_EQ(marked(middle, 10), 0) << "and no longer in the air";
}

} // namespace
