// Hero slots: what a slot shows for no tower, an empty record, a tower at its
// root and one up its upgrade tree; the icons' anchors; the floated tower's
// place under the map's zoom.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/herotowerproperties.h"
#include "app/perks.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "gfx/animation2.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "platform/gpu_recording.h"
#include "ui/floatedtower.h"
#include "ui/towerheroslotbase.h"

namespace {

// World 0's gun: root "root"; branch 0 "left" (whose branch 0 is "deep"), branch 1 "right".
const char* const kTowers = R"(<world><towers>
  <gun icon_name="root"><a icon_name="left"><aa icon_name="deep"/></a><b icon_name="right"/></gun>
</towers></world>)";

// Every perk's medium rank strip has 3 frames of 20 x 20; the hero icons are 32 x 32.
std::string perk(const std::string& name, int row)
{
    // Each perk gets its own 40-pixel row of the icons image, so no two rects overlap. Row 3
    // ("right") gives y 120: its hero icon is at 64,120 and its three 20-wide rank frames run
    // across x 0 to 60.
    const std::string y = std::to_string(row * 40);
    return R"(<perk name=")" + name + R"("><icon_hero texture="icons.raw" rect="64,)" + y + R"(,32,32"/>
      <icon_rank_medium texture="icons.raw" rect="0,)" + y + R"(,20,20" frames="3"/></perk>)";
}

// Each test starts with one slot over a recording device, which keeps draw calls as data. The
// expected corners below put the hero icon and its frame 40 right of the slot and the rank 50
// below it.
class HeroSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device and renderer scope are built before the resources, and every file is
        // registered before anything below loads it.
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("icons.raw", rawImage(128, 256, [](int, int) { return 0xFFFFFFFFu; }));
        // The slot's own file supplies its frame: a two-frame animation read from the top-right
        // corner of the same white image.
        resources->addFile(cTowerHeroSlotBase::kFileName,
                           R"(<root><icon_game_frame texture="icons.raw" rect="96,0,32,32" frames="2"/></root>)");
        const Engine::cXML world = parseXml(kTowers);
        // Index 0 is world 0, the only world built here and the only one in the perk table, which
        // is why a tower of world 3 finds nothing.
        g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&world);
        perks = std::make_unique<cPerks>();
        const Engine::cXML table =
            parseXml("<root><worlds><world world_number=\"0\">" + perk("root", 0) + perk("left", 1) + perk("deep", 2) + perk("right", 3) +
                     "</world></worlds></root>");
        perks->load(&table);
        // The slot finds perks through this global; TearDown clears it before the table it points
        // to is destroyed.
        g_perks = perks.get();
        const Engine::cXML empty = parseXml(R"(<root><slot texture="icons.raw" rect="0,192,64,64"/></root>)");
        background = std::make_unique<gfxSprite>(&empty, "slot");
        slot = std::make_unique<cTowerHeroSlotBase>(1, Engine::cVector2(40, 0), Engine::cVector2(0, 50));
        slot->setBackground(background.get());
        // Every expected corner below is measured from this point, (100, 100).
        slot->setPosition(100, 100);
    }
    // Teardown runs in reverse order: the slot goes before the background it was handed a raw
    // pointer to, and each global is cleared before what it points to is destroyed.
    void TearDown() override
    {
        slot.reset();
        background.reset();
        g_perks = nullptr;
        perks.reset();
        g_towersHierarchies.clear();
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
    }

    /** The top-left corner of every quad the slot drew. */
    std::vector<Engine::cVector2> drawn()
    {
        // Old calls are cleared so that only this render counts, and the flush pushes batched
        // quads to the device before they are read.
        device->clearCalls();
        slot->render();
        scope->renderer->flush();
        std::vector<Engine::cVector2> corners;
        for (const auto& quad : recordedQuads(device->calls()))
            corners.emplace_back(quad[0].x, quad[0].y);
        return corners;
    }

    // These are the same lookups the slot should make, so pointer equality in the tests means the
    // slot picked the table's own animation.
    gfxAnimation2* rankIcon(const char* name) const { return perks->getRankIcon(name, 0, 1); }
    gfxAnimation2* heroIcon(const char* name) const { return perks->getHeroIcon(name, 0); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<cPerks> perks;
    std::unique_ptr<gfxSprite> background;
    std::unique_ptr<cTowerHeroSlotBase> slot;
};

using Corners = std::vector<Engine::cVector2>;

TEST_F(HeroSlots, AnEmptySlotShowsItsBackgroundOnly)
{
    // Before any tower is set, the background is the only quad, drawn at the slot's position.
    EXPECT_EQ(drawn(), (Corners{{100, 100}}));
    slot->setTower(nullptr);
    EXPECT_EQ(slot->getTower(), nullptr);

    // Id -1 is not in world 0's tree, so the tower is stored but gives no icons, and the slot
    // draws as if empty.
    cHeroTowerProperties none(-1, 0.0f, 2, 1);
    slot->setTower(&none);
    EXPECT_EQ(slot->getTower(), &none);
    EXPECT_EQ(slot->getRankIcon(), nullptr);
    EXPECT_EQ(slot->getHeroIcon(), nullptr);
    EXPECT_EQ(drawn(), (Corners{{100, 100}}));
}

TEST_F(HeroSlots, ATowerAtItsRootShowsItsRankOnly)
{
    // Depth 0 stops at the root; the last argument, 2, comes back as the rank icon's current
    // frame.
    cHeroTowerProperties tower(0, 0.0f, 0, 2);
    slot->setTower(&tower);
    EXPECT_EQ(slot->getRankIcon(), rankIcon("root"));
    EXPECT_EQ(slot->getHeroIcon(), heroIcon("root"));
    ASSERT_NE(slot->getFrame(), nullptr);
    EXPECT_EQ(drawn(), (Corners{{100, 150}})) << "no background, no hero icon and no frame";
    EXPECT_EQ(rankIcon("root")->getCurrentFrame(), 2) << "the rank is the icon's frame";
    EXPECT_EQ(rankIcon("root")->getColor(), 0xFFFFFFFFu);
}

// Each character of the levels string picks a branch by its digit, for as many characters as the
// depth. As the cases show, '/' and a missing character both act as 0, so depth 2 with "" reaches
// "deep" through "left".
TEST_F(HeroSlots, LevelDigitsWalkTheUpgradeTree)
{
    struct Case {
        std::int32_t depth;
        const char* levels;
        const char* reached;
    } const cases[] = {
        {1, "0", "left"}, {1, "1", "right"}, {1, "/", "left"}, {2, "0", "deep"}, {2, "/0", "deep"}, {2, "", "deep"},
    };
    // The same slot takes each case in turn, so every setTower must replace the icons of the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.depth << " levels '" << c.levels << "'");
        cHeroTowerProperties tower(0, 0.0f, c.depth, 0);
        tower.m_levels = c.levels;
        slot->setTower(&tower);
        EXPECT_EQ(slot->getRankIcon(), rankIcon(c.reached));
        EXPECT_EQ(slot->getHeroIcon(), heroIcon(c.reached));
        // Rank, then the hero icon with its frame over it.
        EXPECT_EQ(drawn(), (Corners{{100, 150}, {140, 100}, {140, 100}}));
    }
}

// A damaged record (a digit past the two branches, or more levels than the
// tree is deep) still shows its tower as far as the path went.
TEST_F(HeroSlots, APathThatLeavesTheTreeStopsAtTheLastNodeFound)
{
    // The walk stops where a branch is missing. "12" goes to "right" by 1 and finds no branch 2
    // under it. "000" reaches "deep" in two steps and has nothing for a third. "2" and "9" fail on
    // the first step and leave the root.
    struct Case {
        std::int32_t depth;
        const char* levels;
        const char* reached;
    } const cases[] = {{2, "2", "root"}, {1, "9", "root"}, {2, "12", "right"}, {3, "000", "deep"}, {2, "11", "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.depth << " levels '" << c.levels << "'");
        cHeroTowerProperties tower(0, 0.0f, c.depth, 0);
        tower.m_levels = c.levels;
        slot->setTower(&tower);
        EXPECT_EQ(slot->getRankIcon(), rankIcon(c.reached));
        EXPECT_EQ(slot->getHeroIcon(), heroIcon(c.reached));
    }
}

TEST_F(HeroSlots, ATowerMissingFromItsTableShowsNoIcons)
{
    // A known tower is set first, so the nulls below show that setTower drops the icons it had
    // rather than keeping them.
    cHeroTowerProperties first(0, 0.0f, 0, 0);
    slot->setTower(&first);
    ASSERT_NE(slot->getRankIcon(), nullptr);
    // Only id 0 is in world 0's table; 1, 7 and -5 are not.
    for (std::int32_t id : {1, 7, -5}) {
        cHeroTowerProperties missing(id, 0.0f, 1, 0);
        slot->setTower(&missing);
        EXPECT_EQ(slot->getRankIcon(), nullptr) << id;
    }
    // The id is the same 0, but world 3 has neither a tree nor a perk table here.
    cHeroTowerProperties otherWorld(0, 0.0f, 0, 0);
    otherWorld.m_world = 3;
    slot->setTower(&otherWorld);
    EXPECT_EQ(slot->getRankIcon(), nullptr);
}

TEST_F(HeroSlots, IconsAreAnchoredByTheBackgroundAndTheRankIconsOwnAnchorIsKept)
{
    // Depth 1 with "1" reaches "right", so rankIcon("right") is the animation the slot draws.
    cHeroTowerProperties tower(0, 0.0f, 1, 0);
    tower.m_levels = "1";
    slot->setTower(&tower);
    // A distinct anchor on the rank icon makes it visible whether drawing leaves it changed.
    rankIcon("right")->setAnchor(2);
    slot->setAnchor(4);
    // The slot passes its anchor on to the background. Worked through: the rank's (100, 150) plus
    // the screen centre (400, 300) gives (500, 450), and the hero icon's (140, 100) gives (540,
    // 400).
    EXPECT_EQ(background->getAnchor(), 4);
    // Centre anchor: every point is measured from the middle of the 800 x 600 screen.
    EXPECT_EQ(drawn(), (Corners{{500, 450}, {540, 400}, {540, 400}}));
    EXPECT_EQ(rankIcon("right")->getAnchor(), 2) << "restored after drawing at the converted point";

    // Without a background the anchor is only stored and the icons draw where their deltas say.
    cTowerHeroSlotBase bare(2, Engine::cVector2(40, 0), Engine::cVector2(0, 50));
    // This second slot has no background, so the anchor is kept but not applied and the rank lands
    // at its plain delta: (10, 10) + (0, 50) = (10, 60).
    bare.setAnchor(4);
    EXPECT_EQ(bare.getAnchor(), 4);
    bare.setPosition(10, 10);
    bare.setTower(&tower);
    // drawn() renders only the fixture's slot, so this one is rendered and read by hand.
    device->clearCalls();
    bare.render();
    scope->renderer->flush();
    const auto quads = recordedQuads(device->calls());
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0][0].x, 10.0f);
    EXPECT_EQ(quads[0][0].y, 60.0f);
}

// ---- the floated tower ------------------------------------------------------------

/** Logs what the holder does with it. */
class cFakeTower final : public cTowerBase {
public:
    // The base is built with null and zero arguments. The log is held by reference, so it must
    // outlive the tower, whose destructor writes to it.
    explicit cFakeTower(std::vector<std::string>& log) : cTowerBase(nullptr, 0, nullptr), m_log(log) {}
    ~cFakeTower() override { m_log.push_back("deleted"); }
    void draw(float scale) override { m_log.push_back("draw " + std::to_string(scale)); }
    void drawLayer(std::int32_t layer, float scale) override { m_log.push_back("layer " + std::to_string(layer) + " " + std::to_string(scale)); }
    bool update(float dt, bool canFire) override
    {
        m_log.push_back("update " + std::to_string(dt) + (canFire ? " fire" : " hold"));
        return false;
    }

private:
    std::vector<std::string>& m_log;
};

// The camera zooms by 2 here: the node's -80 offset, divided by 2, puts a tower moved to (300,
// 400) at (300, 360).
TEST(FloatedTower, FollowsThePointerShiftedByTheOffsetOverTheZoom)
{
    // It is declared first, so it outlives the holder and any tower still held when the test ends.
    std::vector<std::string> log;
    const Engine::cXML node = parseXml(R"(<node floating_tower_delta_ipad="0 -80"/>)");
    cPanZoom camera(nullptr, 4.0f, 2.0f);
    cFloatedTower holder(&node, &camera);
    // With nothing held, moving and drawing have nothing to act on, and release returns null.
    holder.moveTo(0.1f, {1, 1});
    holder.draw();
    EXPECT_EQ(holder.release(true, true), nullptr) << "nothing held";

    auto* tower = new cFakeTower(log);
    tower->setPosition({7, 8});
    // The holder takes the tower with kind 2; (7, 8) is the place a restoring release returns it
    // to.
    holder.setObject(tower, 2);
    // The move also updates the tower with the step's time and without leave to fire, logged as
    // "update 0.500000 hold".
    holder.moveTo(0.5f, {300, 400});
    EXPECT_EQ(tower->getPosition(), Engine::cVector2(300, 360));
    EXPECT_EQ(holder.getLastPosition(), Engine::cVector2(300, 400));
    // One draw logs a draw and layer 5, both at scale 1; the draw after setShown(false) logs
    // nothing.
    holder.draw();
    holder.setShown(false);
    holder.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"update 0.500000 hold", "draw 1.000000", "layer 5 1.000000"}));

    // Looking at it leaves it held; restoring puts it back where it was handed over.
    EXPECT_EQ(holder.release(false, false), tower);
    EXPECT_EQ(tower->getPosition(), Engine::cVector2(300, 360));
    // Restoring moves the tower back to (7, 8) but still leaves it held, with its kind.
    EXPECT_EQ(holder.release(false, true), tower);
    EXPECT_EQ(tower->getPosition(), Engine::cVector2(7, 8));
    EXPECT_EQ(holder.getObject(), tower);
    EXPECT_EQ(holder.getKind(), 2);
    // Taking the tower hands ownership to the caller and resets the holder to no object and kind
    // 0.
    std::unique_ptr<cTowerBase> taken(holder.release(true, false));
    EXPECT_EQ(taken.get(), tower);
    EXPECT_EQ(holder.getObject(), nullptr);
    EXPECT_EQ(holder.getKind(), 0);
    taken.reset();
    EXPECT_EQ(log.back(), "deleted");

    // A new tower replaces (and deletes) the one held.
    log.clear();
    // The second setObject deletes the first tower, so exactly one "deleted" is logged; the second
    // tower stays held.
    holder.setObject(new cFakeTower(log), 1);
    holder.setObject(new cFakeTower(log), 1);
    EXPECT_EQ(log, std::vector<std::string>{"deleted"});
}

// A camera zoom that is not a positive number (the editor's zoom as given)
// leaves the offset as it is instead of sending the tower to infinity.
TEST(FloatedTower, AZoomThatIsNotPositiveTakesTheOffsetAsItIs)
{
    std::vector<std::string> log;
    const Engine::cXML node = parseXml(R"(<node floating_tower_delta_ipad="0 -80"/>)");
    cPanZoom camera(nullptr, 4.0f, 2.0f);
    cFloatedTower holder(&node, &camera);
    auto* tower = new cFakeTower(log);
    holder.setObject(tower, 2);
    // Each of these zooms leaves the -80 unscaled, giving 400 - 80 = 320. Infinity is included
    // because dividing by it would shift by zero and leave y at 400.
    for (const float zoom : {0.0f, -2.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(zoom);
        camera.setZoom(zoom);
        holder.moveTo(0.1f, {300, 400});
        EXPECT_EQ(tower->getPosition(), Engine::cVector2(300, 320));
    }
}

} // namespace
