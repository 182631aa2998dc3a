// The engineer tower on the towers' fixture (road 0 along y 100 from x 0 to
// 900, the stop point at the extra tower place 600,40): its stock, reload,
// interval and placed limit, the throw frame, the place choice with its
// fallback, free places and their spacing, level changes, a sale and a
// screen unload while a construction is still in its hands.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/constructions/barbwire.h"
#include "game/constructions/hedgehog.h"
#include "game/tower_fixture.h"
#include "game/towers/engineer.h"
#include "game/units/path.h"
#include "gfx/animation2.h"

namespace {

using Engine::cVector2;

// The sapper throws hedgehogs (2, 2 and then 1 at once, a new one every 3 s,
// one per second); its branch, the wirer, throws wire; the bad ones test the
// description's faults.
const char* const kHierarchy = R"(<h><worlds><world world_number="0">
  <towers sell_coefficient="0.75" repair_coefficient="0.5" hero_tower_price_coefficient="1.5">
    <tower_a tower_name="sapper" sub_levels="3" price="60,20,20" experience="1000,1000,1000" health="100,100,100"
             attack_speed="1,1,1" attack_radius="150,150,150" hit_coefficient_0="1,1,2,1,1,1,1,1"
             hit_coefficient_1="1,1,2,1,1,1,1,1" hit_coefficient_2="1,1,2,1,1,1,1,1">
      <branch_0 tower_name="wirer" sub_levels="3" price="40,40,40" experience="1000,1000,1000" health="100,100,100"
                attack_speed="1,1,1" attack_radius="150,150,150" hit_coefficient_0="1,1,1,1,1,1,1,1"/>
      <branch_1 tower_name="framed" sub_levels="3" price="40,40,40" experience="1000,1000,1000" health="100,100,100"
                attack_speed="1,1,1" attack_radius="150,150,150"/>
    </tower_a>
    <tower_b tower_name="radar" price="80,80,80" experience="10,20,20" health="100,100,100"/>
    <tower_c tower_name="gun" price="100,50,50" experience="10,20,20" health="100,120,120"/>
    <tower_d tower_name="mortar" price="90,50,50" experience="10,20,20" health="100,120,120"/>
  </towers></world></worlds></h>)";

const char* const kTowers = R"(<t><worlds><world world_number="0" tower_max_test_radius="40">
  <burn><stage threshold="0.5" effect="tower_burn"/></burn>
  <towers>
    <tower_a>
      <sapper tag="engineer" type="hedgehog" max_constructions="2,2,1" reload_time="3,3,3" throw_sound="throw">
        <platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/>
        <construction hp="100" self_radius="12" deployment_sound="landed"><sprite rect="0,0,24,24" hotspot="12,12"/></construction>
      </sapper>
      <wirer tag="engineer" type="barb_wire" max_constructions="3" throw_sound="throw">
        <platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/>
        <construction damage="0.5"><sprite rect="0,0,40,20" hotspot="20,10"/></construction>
      </wirer>
      <framed tag="engineer" type="hedgehog" throw_sound="throw">
        <platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/>
        <animation rect="0,0,20,20" frames="8" fps="10" throw_frame="5"/>
        <construction><sprite rect="0,0,24,24" hotspot="12,12"/></construction>
      </framed>
    </tower_a>
    <tower_b><radar><platform rect="0,0,40,40" platform_size="2"/></radar></tower_b>
    <tower_c><gun><platform rect="0,0,40,40" hotspot="20,20" platform_size="2"/></gun></tower_c>
    <tower_d><mortar><platform rect="0,0,40,40" platform_size="2"/></mortar></tower_d>
  </towers></world></worlds></t>)";

/** Beside the road, its places between x 188 and 412. */
const cVector2 kBeside(300.0f, 200.0f);

class Engineers : public towertest::Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        auto& files = m_effects->files;
        files.add(kTowersHierarchyFile, kHierarchy);
        files.add(cTowersManager::kFileName, kTowers);
        std::string sounds = files.files.at(test::cMemFileManager::key("sounds/soundmanager.xml"));
        std::string more;
        for (const char* name : {"throw", "landed", "sell_tower", "explode_unit_ground"})
            more += std::string("<sound name=\"") + name + "\" filename=\"sounds/beep.wav\" max_count=\"100\"/>";
        sounds.insert(sounds.find("</sounds>"), more);
        files.add("sounds/soundmanager.xml", sounds);
        cEngineer::setConstructionRadius(cEngineer::kDefaultConstructionRadius);
        startTowers();
        // The level was loaded before the constructions manager existed.
        m_constructions->setStopPoint(towertest::kExtraPlace);
    }

    cNode* branch(unsigned index) const { return root(0)->getChild(index); }

    cEngineer* engineer(cVector2 at = kBeside, cNode* node = nullptr)
    {
        return dynamic_cast<cEngineer*>(add(0, at, node));
    }

    /** n fixed steps of the engineer alone; canFire as given. */
    static void run(cEngineer& tower, int n, bool canFire = true)
    {
        for (int i = 0; i < n; ++i)
            tower.update(cGame::kPlayStep, canFire);
    }

    size_t constructionCount() const { return m_constructions->getConstructions().size(); }
};

// Stock 2, an interval of 1 s and 3 s to make one: two throws a little more
// than a second apart, then a full stock waits for a construction to go.
TEST_F(Engineers, StockIntervalReloadAndThePlacedLimit)
{
    cEngineer* sapper = engineer();
    ASSERT_NE(sapper, nullptr);
    EXPECT_EQ(sapper->getKind(), cEngineer::kKindHedgehog);
    EXPECT_EQ(sapper->getStock(), 2u);
    EXPECT_FLOAT_EQ(sapper->getReloadProgress(), 1.0f);
    run(*sapper, 60);
    EXPECT_EQ(constructionCount(), 0u) << "exactly 1 s is not more than the interval";
    run(*sapper, 1);
    ASSERT_EQ(constructionCount(), 1u);
    EXPECT_EQ(sapper->getPlaced(), 1u);
    EXPECT_EQ(sapper->getStock(), 1u);
    EXPECT_EQ(plays("throw"), 1u) << "without an animation the construction leaves at once";
    EXPECT_TRUE(m_constructions->getConstructions().front()->isFlying());
    run(*sapper, 61);
    EXPECT_EQ(constructionCount(), 2u);
    EXPECT_EQ(sapper->getStock(), 0u);
    run(*sapper, 60 * 7);
    EXPECT_EQ(constructionCount(), 2u) << "two standing: no third";
    EXPECT_EQ(sapper->getStock(), 2u) << "refilled, one every 3 s";

    m_constructions->removeConstruction(m_constructions->getConstructions().front().get());
    EXPECT_EQ(sapper->getPlaced(), 1u);
    run(*sapper, 1);
    EXPECT_EQ(constructionCount(), 2u);
    EXPECT_EQ(sapper->getStock(), 1u);
}

// No place in reach spends nothing; a pause (no fire) runs nothing; the
// mission over (not playing, not between waves) throws nothing.
TEST_F(Engineers, NoPlaceNoFireNoPlay)
{
    cEngineer* far = engineer(cVector2(300.0f, 600.0f));
    EXPECT_TRUE(far->getPlaces().front().places.empty());
    run(*far, 120);
    EXPECT_EQ(far->getStock(), 2u);
    EXPECT_GT(far->getThrowTimer(), 1.9f) << "it throws at the first step a place is found";

    cEngineer* paused = engineer();
    run(*paused, 120, false);
    EXPECT_EQ(paused->getThrowTimer(), 0.0f);
    EXPECT_EQ(constructionCount(), 0u);

    m_game.m_state = cGame::kLost;
    run(*paused, 120);
    EXPECT_EQ(constructionCount(), 0u);
    m_game.m_state = cGame::kWaveCleared;
    run(*paused, 1);
    EXPECT_EQ(constructionCount(), 1u);
}

// Throw frame 5 at 10 frames a second: the hedgehog stays in its hands,
// invisible, until the figure shows frame 5; the figure turns to the throw.
TEST_F(Engineers, TheThrowFrameReleasesTheConstruction)
{
    cEngineer* framed = engineer(kBeside, branch(1));
    ASSERT_NE(framed->getAnimation(), nullptr);
    EXPECT_EQ(framed->getAnimation()->getFrameCount(), 8);
    EXPECT_EQ(framed->getThrowFrame(), 5u);
    run(*framed, 61);
    cEngineeringConstruction* held = framed->getInFlight();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isVisible());
    EXPECT_EQ(plays("throw"), 0u);
    const cVector2 d = held->getPosition() - framed->getPosition();
    EXPECT_NEAR(framed->getThrowAngle(), std::atan2(d.y, d.x), 1e-5f);
    run(*framed, 28);
    EXPECT_EQ(framed->getInFlight(), held) << "frame 4";
    run(*framed, 3);
    EXPECT_EQ(framed->getInFlight(), nullptr);
    EXPECT_TRUE(held->isVisible());
    EXPECT_TRUE(held->isFlying());
    EXPECT_EQ(plays("throw"), 1u);
}

// A construction in its hands leaves when the engineer is sold; the
// constructions stand on and report to nobody.
TEST_F(Engineers, ASaleLeavesTheConstructionsReportingToNobody)
{
    cEngineer* framed = engineer(kBeside, branch(1));
    run(*framed, 61);
    cEngineeringConstruction* held = framed->getInFlight();
    ASSERT_NE(held, nullptr);
    m_towers->discardTower(framed);
    EXPECT_TRUE(held->isVisible());
    EXPECT_EQ(plays("throw"), 1u);
    EXPECT_EQ(held->getEngineer(), nullptr);
    // A new engineer, possibly at the freed address, is told nothing of it.
    cEngineer* next = engineer(kBeside, branch(1));
    run(*next, 61);
    EXPECT_EQ(next->getPlaced(), 1u);
    m_constructions->removeConstruction(held);
    EXPECT_EQ(next->getPlaced(), 1u);
    held = next->getInFlight();
    ASSERT_NE(held, nullptr);
    held->addDealtDamage(50.0f);
    held->transferExperience();
    EXPECT_FLOAT_EQ(next->getExperience(), 50.0f);
}

// The constructions manager goes first at a screen unload: an engineer with
// a construction in its hands forgets it (ASan sees any use after).
TEST_F(Engineers, AScreenUnloadMidThrow)
{
    cEngineer* framed = engineer(kBeside, branch(1));
    run(*framed, 61);
    ASSERT_NE(framed->getInFlight(), nullptr);
    m_game.m_constructionsManager = nullptr;
    m_constructions.reset();
    EXPECT_EQ(framed->getInFlight(), nullptr);
    EXPECT_EQ(framed->getPlaced(), 0u);
    m_game.m_towersManager = nullptr;
    m_towers.reset();
}

// Places lie one diameter apart between the entry margin and the stop point,
// inside the radius; a bad radius keeps the shared one.
TEST_F(Engineers, PlacesAndTheirSpacing)
{
    cEngineer* sapper = engineer();
    EXPECT_FLOAT_EQ(cEngineer::getConstructionRadius(), 12.0f);
    const auto& places = sapper->getPlaces();
    ASSERT_EQ(places.size(), 1u);
    const auto& list = places.front().places;
    ASSERT_GE(list.size(), 3u);
    const std::uint32_t count = places.front().path->getPointCount();
    const auto spacing = static_cast<std::uint32_t>(24.0f * cEngineer::kSampleFactor) + 1u;
    for (size_t i = 0; i < list.size(); ++i) {
        const cVector2 d = cVector2(list[i].x, list[i].y) - kBeside;
        EXPECT_LT(d.length(), 150.0f);
        EXPECT_LE(list[i].remaining, count);
        if (i > 0) {
            EXPECT_EQ(list[i - 1].remaining - list[i].remaining, spacing);
        }
    }

    cEngineer* beforeStop = engineer(cVector2(600.0f, 200.0f));
    const std::uint32_t stopSample = beforeStop->getPlaces().front().path->findNearestPoint(600.0f, 40.0f);
    for (const cConstructionPlace& place : beforeStop->getPlaces().front().places)
        EXPECT_GT(place.remaining, count - stopSample) << "nothing at or past the stop point";

    for (const char* radius : {"0", "-5", "nan", "inf"}) {
        const std::string text = std::string(R"(<world><towers><tower_a><sapper tag="engineer" type="hedgehog">)") +
                                 R"(<platform rect="0,0,40,40" platform_size="1"/><construction self_radius=")" + radius +
                                 R"("><sprite rect="0,0,24,24"/></construction></sapper></tower_a></towers></world>)";
        const Engine::cXML world(text.data(), text.size());
        cEngineer::setConstructionRadius(30.0f);
        m_traces.clear();
        cEngineer bad(&world, 0, root(0));
        bad.setPosition(kBeside);
        EXPECT_FLOAT_EQ(cEngineer::getConstructionRadius(), 30.0f) << radius;
        EXPECT_FALSE(bad.getPlaces().front().places.empty()) << radius;
        EXPECT_EQ(traced("(WW) Construction \"self_radius\""), 1) << radius;
    }
}

// A place touched by a construction, by a vehicle or hedgehog, or within the
// radius of the stop point is not free.
TEST_F(Engineers, FreePlaces)
{
    cEngineer* sapper = engineer(cVector2(550.0f, 200.0f));
    sapper->refreshPlaces();
    auto freeCount = [&] {
        int n = 0;
        for (const cConstructionPlace& place : sapper->getPlaces().front().places)
            n += place.free ? 1 : 0;
        return n;
    };
    const auto& list = sapper->getPlaces().front().places;
    const int all = freeCount();
    ASSERT_GE(all, 3);
    const cConstructionPlace first = list.front();
    spawn(2, 0, static_cast<float>(sapper->getPlaces().front().path->getPointCount() - first.remaining));
    sapper->refreshPlaces();
    EXPECT_FALSE(list.front().free) << "a tank stands on it";
    EXPECT_EQ(freeCount(), all - 1);
    m_enemies->clear();
    const cConstructionPlace second = list[1];
    const char* const text = R"(<c><sprite rect="0,0,4,4" hotspot="2,2"/></c>)";
    Engine::cXML description(text, std::strlen(text));
    auto wire = std::make_unique<cBarbWire>(description, cVector2(second.x, second.y + 11.0f), nullptr,
                                            sapper->getPlaces().front().path);
    m_constructions->addConstruction(std::move(wire));
    sapper->refreshPlaces();
    EXPECT_TRUE(list.front().free);
    EXPECT_FALSE(list[1].free) << "wire within the radius";
}

// Places at remaining 40 and 60 ahead of an enemy at 70: 60. Each kind
// fights its own enemies; with none, the free place farthest from the base.
TEST_F(Engineers, TheChoiceAndTheFallback)
{
    cPath* path = m_world->findPath(0);
    const std::uint32_t count = path->getPointCount();
    auto at = [&](std::uint32_t remaining) { return static_cast<float>(count - remaining); };
    tConstructionPlaces places{{path, {{1, 1, 90, true}, {2, 2, 60, true}, {3, 3, 40, true}, {4, 4, 20, false}}}};
    cVector2 point;
    float angle = 5.0f;
    EXPECT_EQ(m_enemies->pickConstructionPlace(point, angle, false, places), path) << "no enemy: the fallback";
    EXPECT_EQ(point, cVector2(1, 1));
    EXPECT_FLOAT_EQ(angle, path->getAngleAt(count - 90));

    spawn(6, 0, at(50));   // a plane: never fought
    spawn(0, 0, at(50));   // a soldier: only wire fights it
    spawn(2, 0, at(70)); // a tank at remaining 70
    EXPECT_EQ(m_enemies->pickConstructionPlace(point, angle, false, places), path);
    EXPECT_EQ(point, cVector2(2, 2)) << "ahead of the tank, farthest from the base";
    EXPECT_EQ(m_enemies->pickConstructionPlace(point, angle, true, places), path);
    EXPECT_EQ(point, cVector2(3, 3)) << "wire goes ahead of the soldier at 50";

    places.front().places[2].free = false;
    EXPECT_EQ(m_enemies->pickConstructionPlace(point, angle, true, places), path);
    EXPECT_EQ(point, cVector2(1, 1)) << "nothing free ahead of the soldier: the fallback";
    for (cConstructionPlace& place : places.front().places)
        place.free = false;
    EXPECT_EQ(m_enemies->pickConstructionPlace(point, angle, false, places), nullptr);
}

// A lower count at the next level cannot make a huge stock; a higher one
// gives the difference at once.
TEST_F(Engineers, LevelChangesMoveTheStock)
{
    cEngineer* sapper = engineer();
    sapper->setLevel(1);
    EXPECT_EQ(sapper->getStock(), 2u);
    run(*sapper, 61);
    run(*sapper, 61);
    ASSERT_EQ(sapper->getStock(), 0u);
    sapper->setLevel(2);
    EXPECT_EQ(sapper->getStock(), 0u) << "1 - 2 stays at 0";
    EXPECT_EQ(sapper->getMaxConstructions(), 1u);
    sapper->setLevel(0);
    EXPECT_EQ(sapper->getStock(), 1u);

    cEngineer* wirer = engineer(cVector2(300.0f, 20.0f), branch(0));
    EXPECT_EQ(wirer->getKind(), cEngineer::kKindBarbWire);
    EXPECT_EQ(wirer->getStock(), 3u) << "a child starts with its own level-0 stock";
    EXPECT_EQ(wirer->getMaxConstructions(), 3u);
    EXPECT_FLOAT_EQ(wirer->getReloadTime(), 1.0f);
    wirer->setLevel(1);
    EXPECT_EQ(wirer->getStock(), 1u) << "one number: later levels keep the default 1";
}

} // namespace
