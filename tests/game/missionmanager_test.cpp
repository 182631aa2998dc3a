// The mission manager's placed objects and the base box with its fire
// stages, saved and read back; the constructions manager's registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/gamestate.h"
#include "game/box.h"
#include "game/constructions/constructionsmanager.h"
#include "game/missionmanager.h"
#include "game/units/collisionobject.h"
#include "game/world_fixture.h"
#include "gfx/animation2.h"
#include "gfx/renderer.h"
#include "ui/burn.h"
#include "xmldocument.h"

namespace {

using Engine::cVector2;

// The stages are deliberately listed out of threshold order. The manager sorts them to 0.25, 0.5,
// 0.75, which become stage indices 0, 1 and 2.
const char* const kGame = R"(<game><burn_box>
  <stage threshold="0.75" effect="small"/><stage threshold="0.25" effect="big"/><stage threshold="0.5" effect="medium"/>
</burn_box></game>)";

// There are three templates, the first offset by 1,1 and the third animated. Placement id 4 takes
// template 4 mod 3 = 1, and a placement without an id takes template 0.
const char* const kBackground = R"(<background>
  <objectslist><a rect="0,0,8,8" position="1,1"/><a rect="8,0,8,8"/><a rect="16,0,8,8" frames="3" fps="10"/></objectslist>
  <objects><o id="4" position="10,20"/><o position="30,40"/></objects>
  <base><ruins rect="0,0,16,16" position="50,60"/><box rect="16,0,16,16" position="50,60"/></base>
</background>)";

// Bytes written by the manager's save, read back by another manager.
class cBuffer final : public Engine::iFile {
public:
    // The buffer reports its size but cannot seek, so reads are sequential from the position held
    // in at.
    int32_t getSize() override { return static_cast<int32_t>(bytes.size()); }
    int32_t seek(int32_t, uint32_t) override { return -1; }
    int32_t read(void* out, uint32_t count) override
    {
        // A read is clamped to what is left in the buffer. A short buffer therefore returns fewer
        // bytes, and at never passes the buffer's size.
        const size_t n = std::min<size_t>(count, bytes.size() - at);
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return static_cast<int32_t>(n);
    }
    int32_t write(const void* in, uint32_t count) override
    {
        // Writes always append and leave the read position alone, so a buffer that was just saved
        // reads back from its start.
        bytes.append(static_cast<const char*>(in), count);
        return static_cast<int32_t>(count);
    }
    void close() override {}
    std::string bytes;
    size_t at = 0;
};

// Counts quads in draw calls only. The vertex data is measured in bytes, and each quad is four
// gfxVertex records, so 8 vertices' worth of bytes counts as 2 quads.
size_t recordedQuadsOf(const Platform::gpu::iRecordingDevice& device)
{
    size_t quads = 0;
    for (const auto& call : device.calls())
        if (call.kind == Platform::gpu::CallKind::Draw)
            quads += call.vertices.size() / (4 * sizeof(gfxVertex));
    return quads;
}

class MissionManager : public worldtest::WorldFiles {
protected:
    void SetUp() override
    {
        // The game data holds the burn stages, and the worlds list is empty.
        WorldFiles::SetUp();
        writeData("game/game.xml", kGame);
        writeData("game/worlds.xml", "<r/>");
        start();
    }
};

TEST_F(MissionManager, PlacementsTakeTheirTemplateModuloTheCount)
{
    cMissionManager manager;
    const Engine::cXML background(kBackground, std::strlen(kBackground));
    // The offset 100,200 moves both placements and templates: placement 10,20 becomes 110,220,
    // template 0 moves from 1 to 101, and the ruins from 50 to 150.
    manager.loadObjects(background, cVector2(100, 200));
    ASSERT_EQ(manager.getObjectTemplates().size(), 3u);
    ASSERT_EQ(manager.getPlacements().size(), 2u);
    EXPECT_EQ(manager.getTemplateOf(manager.getPlacements()[0]), manager.getObjectTemplates()[1].get()) << "id 4 of 3 templates";
    EXPECT_EQ(manager.getTemplateOf(manager.getPlacements()[1]), manager.getObjectTemplates()[0].get()) << "no id is template 0";
    EXPECT_EQ(manager.getPlacements()[0].m_x, 110.0f);
    EXPECT_EQ(manager.getPlacements()[0].m_y, 220.0f);
    EXPECT_EQ(manager.getObjectTemplates()[0]->getPosition().x, 101.0f) << "templates move by the offset";
    EXPECT_TRUE(manager.getObjectTemplates()[2]->isPlaying());
    ASSERT_NE(manager.getBox().getRuins(), nullptr);
    EXPECT_EQ(manager.getBox().getRuins()->getPosition().x, 150.0f);
    EXPECT_EQ(manager.getBox().getBurn().getStage(), -1) << "an intact box does not burn";

    // A second load replaces the earlier objects. The one placement left has no templates to
    // choose from, so its template is null.
    const std::string noTemplates = R"(<background><objects><o id="2"/></objects></background>)";
    manager.loadObjects(Engine::cXML(noTemplates.data(), noTemplates.size()), cVector2());
    ASSERT_EQ(manager.getPlacements().size(), 1u);
    EXPECT_EQ(manager.getTemplateOf(manager.getPlacements()[0]), nullptr);
    // Drawing and flushing must cope with a placement that has no template.
    manager.setColor(0xFF808080u);
    manager.draw();
    gfxRenderer::getInstance()->flush();
}

TEST_F(MissionManager, ASavedDamageLevelSetsItsFireStage)
{
    cMissionManager saved;
    // Three stages are read from the game data, whatever the order they were listed in.
    ASSERT_EQ(saved.getBox().getBurn().getStages().size(), 3u);
    EXPECT_EQ(saved.getBox().getBurn().getStages()[0].effect, "big") << "stages sorted by threshold";
    saved.setBoxHealth(0.5f);
    cBuffer file;
    saved.save(&file);
    // The save holds only the box health: exactly four bytes.
    ASSERT_EQ(file.bytes, std::string("\x00\x00\x00\x3f", 4)) << "a little-endian float";

    cMissionManager fresh;
    // A new manager's box starts undamaged at 1.0.
    EXPECT_EQ(fresh.getBox().getDamageLevel(), 1.0f);
    // The buffer's read position is still 0, so load reads back the same four bytes.
    fresh.load(&file);
    EXPECT_EQ(fresh.getBox().getDamageLevel(), 0.5f);
    EXPECT_EQ(fresh.getBox().getBurn().getStage(), 2) << "0.5 burns with the 0.75 stage";

    cBuffer shortFile;
    // Two bytes are fewer than a whole float, and the level stays at 0.5.
    shortFile.bytes = "\x01\x02";
    fresh.load(&shortFile);
    EXPECT_EQ(fresh.getBox().getDamageLevel(), 0.5f) << "a short save changes nothing";

    struct Case {
        float level;
        int stage;
    } const stages[] = {{0.9f, -1}, {0.6f, 2}, {0.2f, 0}, {0.25f, 1}, {0.8f, -1}};
    for (const Case& c : stages) {
        fresh.setBoxHealth(c.level);
        EXPECT_EQ(fresh.getBox().getBurn().getStage(), c.stage) << c.level;
    }
}

TEST_F(MissionManager, TheBoxShowsRuinsOnceTheLivesAreOut)
{
    cGameState state;
    cMissionManager manager;
    const Engine::cXML background(kBackground, std::strlen(kBackground));
    manager.loadObjects(background, cVector2());
    // With lives left and with none, the box draws exactly one quad each time.
    for (int lives : {3, 0}) {
        state.m_lives = lives;
        // Clearing the recorded calls before each draw limits the count to this draw alone.
        m_device->clearCalls();
        manager.getBox().draw();
        gfxRenderer::getInstance()->flush();
        const auto quads = recordedQuadsOf(*m_device);
        ASSERT_EQ(quads, 1u) << lives;
    }
}

// A collider with a fixed position and radius that never moves or follows a path.
class cStandingObstacle final : public iCollisionObject {
public:
    cStandingObstacle(float x, float y, float radius) : m_position(x, y), m_radius(radius) {}
    float getSelfRadius() const override { return m_radius; }
    cVector2 getPosition() const override { return m_position; }
    float getDistance() const override { return 0.0f; }
    cPath* getPath() const override { return nullptr; }
    void moveToPath(cPath*) override {}
    bool isMoving() const override { return false; }
    void setSpeed(float) override {}
    float getSpeed() const override { return 0.0f; }
    float getBaseSpeed() const override { return 0.0f; }
    bool isOffBridge() const override { return true; }
    int32_t getCollisionType() const override { return kCollisionVehicle; }
    int32_t getCrossroadId() const override { return 0; }
    void setCrossroadId(int32_t) override {}

private:
    cVector2 m_position;
    float m_radius;
};

TEST(ConstructionsManager, FindsObjectsWhoseReachCoversThePoint)
{
    cConstructionsManager manager;
    // The three obstacles sit at distances 10, 20 and about 141 from the origin, with radii 10.5,
    // 20 and 5.
    cStandingObstacle touching(10, 0, 10.5f), atReach(0, 20, 20.0f), far(100, 100, 5.0f);
    for (cStandingObstacle* o : {&touching, &atReach, &far})
        manager.addCollider(o);
    // A query radius of 0 finds only touching, since 10 < 10.5. atReach is left out, since 20 is
    // not below 20.
    EXPECT_EQ(manager.findObjectsNear(0, 0, 0, nullptr, false), (std::vector<iCollisionObject*>{&touching}))
        << "r 0 still finds an object whose own radius reaches; exactly at the reach is not found";
    // With radius 1 the reaches become 11.5 and 21, so both near obstacles are found.
    EXPECT_EQ(manager.findObjectsNear(0, 0, 1, nullptr, false).size(), 2u);
    EXPECT_EQ(manager.findObjectsNear(0, 0, 1, &touching, false), (std::vector<iCollisionObject*>{&atReach}));
    EXPECT_EQ(manager.findObjectsNear(0, 0, 500, nullptr, true).size(), 1u);
    manager.removeCollider(&touching);
    EXPECT_EQ(manager.getColliders().size(), 2u);
    // Ids come from a counter, not from the arguments: the second crossroad gets 2, not 4 or 5.
    manager.addCrossroad(1, 2, 3);
    manager.addCrossroad(4, 5, 6);
    EXPECT_EQ(manager.getCrossroads()[1]->getId(), 2);
    manager.deleteCrossroads();
    manager.addCrossroad(1, 2, 3);
    EXPECT_EQ(manager.getCrossroads()[0]->getId(), 1) << "ids start again after deletion";
}

} // namespace
