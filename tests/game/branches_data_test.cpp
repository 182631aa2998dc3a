// Every branch of every tower kind a player buys in the shop, doing in a
// mission of the data set what it was bought for. Each test writes a player
// who bought the branch (with every level on the way), builds the tower
// beside the roads of a real mission and takes it up its tree the way its
// panel offers, then plays seeded waves with nothing else on the field: the
// twin machine-gun nest fires in bursts and sends shot-down aircraft on a
// crash strike, the sniper post hits harder than its bullets, the airfield
// control keeps three planes and fights, the heavy gun slows vehicles, the
// rocket battery lands its salvo, the flame tower sets troopers burning, the
// shotgun bunker fires buckshot and leaves wire where troopers fall, the
// howitzer leaves hedgehogs where vehicles fall, the rail gun pierces a
// file, and Frostmarch's wire and sapper engineers put up their obstacles.
// A kill effect left to chance is looked for over a few fixed seeds.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/profilekeys.h"
#include "game/bullets/bulletkinds.h"
#include "game/constructions/construction.h"
#include "game/data_mission_fixture.h"
#include "game/interceptors/interceptor.h"
#include "game/towers/engineer.h"
#include "game/units/aircraftbase.h"
#include "game/units/airmaneuvers.h"
#include "game/weapons/katysha.h"
#include "menus/tutorialmanager.h"
#include "ui/emitter.h"

namespace {

using namespace datamission;
using playertest::kAllSubLevels;
using playertest::sPlayer;

// World 0's towers, and world 1's engineer.
constexpr std::int32_t kRifleNest = 0;
constexpr std::int32_t kRadarPost = 1;
constexpr std::int32_t kFieldGun = 2;
constexpr std::int32_t kMortarPit = 3;
constexpr std::int32_t kFieldEngineer = 0;

constexpr std::uint32_t kSeed = 4242;
const std::initializer_list<std::uint32_t> kSeeds = {11, 22, 33, 44, 55, 66};

/** A player who bought the branch of the tower whole in the shop, every level on the way too. */
sPlayer buyer(std::int32_t world, std::int32_t tower, const std::string& path)
{
    sPlayer player;
    player.upgrades.push_back({world, tower, path, kAllSubLevels});
    return player;
}

class TowerBranches : public DataMission {
protected:
    /** The places beside the road at the fractions of its way. */
    std::vector<cVector2> along(std::int32_t roadId, std::initializer_list<float> fractions, float offset = 55.0f) const
    {
        std::vector<cVector2> places;
        for (float fraction : fractions)
            places.push_back(besideRoad(road(roadId), fraction, offset));
        return places;
    }

    /** The bullets in flight that the towers fired. */
    std::vector<const cBulletBase*> towerBullets(const std::vector<cTowerBase*>& towers) const
    {
        std::vector<const cBulletBase*> fired;
        for (const auto& bullet : m_bullets->getBullets())
            if (std::find(towers.begin(), towers.end(), bullet->getOwner()) != towers.end())
                fired.push_back(bullet.get());
        return fired;
    }

    /** The health each enemy lost since the last call (units that left are forgotten). */
    std::map<const cEnemyBase*, float> healthLost()
    {
        std::map<const cEnemyBase*, float> lost, now;
        for (const cEnemyBase* enemy : m_enemies->getEnemies()) {
            now[enemy] = enemy->getHealth();
            const auto before = m_health.find(enemy);
            if (before != m_health.end() && before->second > enemy->getHealth())
                lost[enemy] = before->second - enemy->getHealth();
        }
        m_health = std::move(now);
        return lost;
    }

    /** Obstacles on the field that no engineer put up: left where a unit died. */
    int obstaclesFromTheDead(std::uint32_t type) const
    {
        int count = 0;
        for (const auto& construction : m_constructions->getConstructions())
            count += construction->getEngineer() == nullptr && construction->getType() == type ? 1 : 0;
        return count;
    }

    /** Over the seeds, a fresh start of the mission each: the first seed whose waves show `seen`, or 0. */
    std::uint32_t firstSeedShowing(std::int32_t world, std::int32_t mission, std::initializer_list<std::int32_t> waves,
                                   const std::function<void()>& build, const std::function<bool()>& seen)
    {
        for (const std::uint32_t seed : kSeeds) {
            startMission(world, mission);
            build();
            bool shown = false;
            for (const std::int32_t wave : waves)
                if (!shown)
                    playWave(wave, seed, [&] { return shown = shown || seen(); });
            if (shown)
                return seed;
        }
        return 0;
    }

    std::map<const cEnemyBase*, float> m_health;
};

// What the fixture writes is what the game reads back: the game state's
// balances and heroes, and the shop's levels numbered as its tree buttons are.
TEST_F(TowerBranches, APlayerIsReadBackAsTheShopAndTheGameLeftIt)
{
    sPlayer player;
    player.stars = 7;
    player.coins = 3;
    player.deck[1] = playertest::hero(kRifleNest, "0", 1, 500.0f);
    player.collection.push_back(playertest::hero(kMortarPit, "", 0, 10.0f));
    player.upgrades.push_back({0, kMortarPit, "10", 2});
    player.extraSlots = {true, false, false};
    player.supplies["ressurections"] = 2;
    player.missions.push_back({0, 0, 4, 3});
    startPlayer(player);
    EXPECT_EQ(m_state->getStars(), 7);
    EXPECT_EQ(m_state->getCoins(), 3);
    ASSERT_NE(m_state->getHeroTower(1), nullptr);
    EXPECT_EQ(*m_state->getHeroTower(1), player.deck[1]);
    ASSERT_EQ(m_state->getCollectionSize(), 1u);
    EXPECT_EQ(*m_state->getCollectionHeroTower(0), player.collection[0]);
    // The mortar pit's tree: the pit, the flame tower, the shotgun bunker, the howitzer, the rail gun.
    const std::int32_t levels[] = {3, 0, -1, 3, 2};
    for (std::int32_t level = 0; level < 5; ++level)
        EXPECT_EQ(Engine::cProfile::getInt(formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, 0, kMortarPit, level), -1), levels[level])
            << "level " << level;
    EXPECT_EQ(getTowersHierarchy(0)->getTower(kMortarPit)->getChild(1)->getChild(0)->m_maxSubLevel, 2);
    EXPECT_EQ(Engine::cProfile::getString(getProfileKey(kKeyHeroTowersAdditional), ""), "1 0 0 ");
    EXPECT_EQ(Engine::cProfile::getInt("ressurections", 0), 2);
    EXPECT_EQ(Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionState, 0, 0), 0), 4);
    EXPECT_EQ(Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionState, 0, 1), 0), 1) << "the next mission opened";
    EXPECT_EQ(Engine::cProfile::getInt(formatProfileKey1(kKeyWorldStars, 0), 0), 3);
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyNotFirstTimeGameStarted), 0), 1);
    EXPECT_TRUE(m_state->getTutorialManager()->isCompleted(cTutorialManager::kKinds - 1));
}

// The shop is the only way up a tree: the panel offers what the player bought.
TEST_F(TowerBranches, APanelOffersOnlyWhatThePlayerBought)
{
    sPlayer player = buyer(0, kRifleNest, "0");
    startPlayer(player);
    startMission(0, 0);
    const cVector2 place = besideRoad(road(0), 0.3f);
    cTowerBase* twin = upgradeAlong(build(kRifleNest, place), "0", 0);
    ASSERT_NE(twin, nullptr) << "the first branch bought";
    EXPECT_EQ(twin->getNode()->tower_name, "twin_mg_nest");
    EXPECT_EQ(upgradeAlong(build(kRifleNest, besideRoad(road(0), 0.6f)), "1", 0), nullptr) << "the second branch, not bought";
    EXPECT_EQ(upgradeAlong(build(kFieldGun, besideRoad(road(0), 0.5f)), "", 1), nullptr) << "a rank of a tower not bought";
}

TEST_F(TowerBranches, TheTwinMachineGunNestFiresInBursts)
{
    startPlayer(buyer(0, kRifleNest, "0"));
    startMission(0, 0);
    const std::vector<cTowerBase*> nests = buildBranch(kRifleNest, "0", 0, along(0, {0.3f, 0.6f}));
    ASSERT_EQ(nests.size(), 2u);
    EXPECT_EQ(nests[0]->getNode()->tower_name, "twin_mg_nest");
    std::size_t burst = 0;
    playWave(0, kSeed, [&] {
        for (cTowerBase* nest : nests)
            burst = std::max(burst, towerBullets({nest}).size());
        return false;
    });
    EXPECT_GE(burst, 2u) << "one nest's bullets in flight at once";
    EXPECT_GT(m_state->m_enemiesKilled, 0);
}

TEST_F(TowerBranches, TheTwinNestSendsShotDownAircraftOnACrashStrike)
{
    startPlayer(buyer(0, kRifleNest, "0"));
    const std::uint32_t seed = firstSeedShowing(
        0, 2, {2, 4}, [&] { buildBranch(kRifleNest, "0", 2, along(2, {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}, 45.0f)); },
        [&] {
            for (const cEnemyBase* unit : m_enemies->getEnemies())
                if (const auto* plane = dynamic_cast<const cAircraftBase*>(unit))
                    if (plane->getState() == cAircraftBase::kStateFall && plane->getCrashStrike().m_explode)
                        return true;
            return false;
        });
    EXPECT_NE(seed, 0u) << "no fighter shot down by the nests went on a crash strike";
}

TEST_F(TowerBranches, TheSniperPostHitsHarderThanItsBullets)
{
    startPlayer(buyer(0, kRifleNest, "1"));
    startMission(0, 1);
    const std::vector<cTowerBase*> posts = buildBranch(kRifleNest, "1", 2, along(0, {0.5f}));
    ASSERT_EQ(posts.size(), 1u);
    const cNode& node = *posts[0]->getNode();
    EXPECT_EQ(node.tower_name, "sniper_post");
    float power = 0.0f;
    float strongest = 0.0f;
    playWave(2, kSeed, [&] {
        for (const cBulletBase* bullet : towerBullets(posts))
            power = std::max(power, bullet->getPower());
        for (const auto& [enemy, lost] : healthLost()) {
            const float plain = node.getHitCoefficient(posts[0]->getLevel(), static_cast<unsigned>(enemy->getClassIndex())) * power;
            if (plain > 0.0f)
                strongest = std::max(strongest, lost / plain);
        }
        return false;
    });
    ASSERT_GT(power, 0.0f) << "the post fired";
    EXPECT_GT(strongest, 1.5f) << "no critical hit and no instant kill among the post's hits";
}

// At its second rank it keeps three planes, one more than the radar post ever has.
TEST_F(TowerBranches, TheAirfieldControlKeepsThreePlanesAndFightsTheFighters)
{
    startPlayer(buyer(0, kRadarPost, "0"));
    startMission(0, 2);
    const std::vector<cTowerBase*> airfields = buildBranch(kRadarPost, "0", 1, along(2, {0.35f, 0.65f}, 60.0f));
    ASSERT_EQ(airfields.size(), 2u);
    EXPECT_EQ(airfields[0]->getNode()->tower_name, "airfield_control");
    std::size_t planes = 0;
    int dogfightSteps = 0;
    std::set<const void*> falling;
    playWave(2, kSeed, [&] {
        planes = std::max(planes, m_interceptors->getCount());
        for (const cInterceptor* plane : m_interceptors->getAll())
            dogfightSteps += plane->getState() == cInterceptor::kStateAttack ? 1 : 0;
        for (const cEnemyBase* unit : m_enemies->getEnemies())
            if (const auto* plane = dynamic_cast<const cAircraftBase*>(unit); plane != nullptr && plane->getState() == cAircraftBase::kStateFall)
                falling.insert(plane);
        return false;
    });
    EXPECT_EQ(planes, 6u) << "three planes for each airfield control";
    EXPECT_GT(dogfightSteps, 0);
    EXPECT_FALSE(falling.empty()) << "the planes shoot fighters down";
}

TEST_F(TowerBranches, TheHeavyGunSlowsVehicles)
{
    startPlayer(buyer(0, kFieldGun, "0"));
    startMission(0, 1);
    std::vector<cTowerBase*> guns = buildBranch(kFieldGun, "0", 0, along(0, {0.3f, 0.5f}));
    for (cTowerBase* gun : buildBranch(kFieldGun, "0", 0, along(1, {0.3f, 0.5f})))
        guns.push_back(gun);
    ASSERT_EQ(guns.size(), 4u);
    const cNode& node = *guns[0]->getNode();
    EXPECT_EQ(node.tower_name, "heavy_gun");
    float slow = 0.0f, time = 0.0f, probability = 0.0f;
    node.getSlow(1, 0, slow, time, probability);
    ASSERT_LT(slow, 1.0f);
    std::map<const cEnemyBase*, float> distance;
    bool slowed = false;
    // Tanks and trucks, nothing on foot.
    playWave(2, kSeed, [&] {
        for (const cEnemyBase* unit : m_enemies->getEnemies()) {
            const auto before = distance.find(unit);
            const float free = unit->getCurrentSpeed() * cGame::kPlayStep;
            if (unit->getKind() != 0 && before != distance.end() && free > 0.0f &&
                std::fabs((unit->getDistance() - before->second) / free - slow) < 0.01f)
                slowed = true;
            distance[unit] = unit->getDistance();
        }
        return slowed;
    });
    EXPECT_TRUE(slowed) << "no vehicle moved at the gun's slow factor " << slow;
}

TEST_F(TowerBranches, TheRocketBatteryLandsItsSalvo)
{
    startPlayer(buyer(0, kFieldGun, "1"));
    startMission(0, 0);
    const std::vector<cTowerBase*> batteries = buildBranch(kFieldGun, "1", 0, along(0, {0.4f}, 70.0f));
    ASSERT_EQ(batteries.size(), 1u);
    EXPECT_EQ(batteries[0]->getNode()->tower_name, "rocket_battery");
    const auto* launcher = dynamic_cast<const cKatysha*>(batteries[0]->getGuns().at(0).get());
    ASSERT_NE(launcher, nullptr);
    std::size_t inFlight = 0;
    bool landed = false;
    playWave(2, kSeed, [&] {
        const std::size_t rockets = towerBullets(batteries).size();
        inFlight = std::max(inFlight, rockets);
        // Rockets hurt where they land: nothing else on the field does.
        if (!healthLost().empty() && inFlight > 0)
            landed = true;
        return landed && rockets == 0 && inFlight >= static_cast<std::size_t>(launcher->getShells());
    });
    EXPECT_GE(inFlight, static_cast<std::size_t>(launcher->getShells())) << "a salvo's shells fly together";
    EXPECT_TRUE(landed) << "the rockets hurt no unit where they came down";
}

TEST_F(TowerBranches, TheFlameTowerSetsTroopersBurning)
{
    startPlayer(buyer(0, kMortarPit, "0"));
    startMission(0, 0);
    const std::vector<cTowerBase*> flames = buildBranch(kMortarPit, "0", 0, along(0, {0.3f}, 40.0f));
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_EQ(flames[0]->getNode()->tower_name, "flame_tower");
    bool burning = false;
    playWave(0, kSeed, [&] {
        // Only fire lights a trooper.
        for (const cEnemyBase* unit : m_enemies->getEnemies())
            if (unit->getKind() == 0 && unit->getFireEmitter() != nullptr && unit->getFireEmitter()->isAlive())
                burning = true;
        return burning;
    });
    EXPECT_TRUE(burning);
}

TEST_F(TowerBranches, TheShotgunBunkerFiresBuckshotAndLeavesWireWhereTroopersFall)
{
    startPlayer(buyer(0, kMortarPit, "00"));
    bool buckshot = false;
    std::vector<cTowerBase*> bunkers;
    const std::uint32_t seed = firstSeedShowing(
        0, 0, {2}, [&] { bunkers = buildBranch(kMortarPit, "00", 2, along(0, {0.25f, 0.5f, 0.75f}, 40.0f)); },
        [&] {
            for (const cBulletBase* bullet : towerBullets(bunkers))
                buckshot = buckshot || dynamic_cast<const cBulletShotgun*>(bullet) != nullptr;
            return buckshot && obstaclesFromTheDead(kConstructionWire) > 0;
        });
    ASSERT_FALSE(bunkers.empty());
    EXPECT_EQ(bunkers[0]->getNode()->tower_name, "shotgun_bunker");
    EXPECT_TRUE(buckshot);
    EXPECT_NE(seed, 0u) << "no trooper killed by the bunkers left wire";
}

TEST_F(TowerBranches, TheHowitzerLeavesHedgehogsWhereVehiclesFall)
{
    startPlayer(buyer(0, kMortarPit, "1"));
    std::vector<cTowerBase*> howitzers;
    const std::uint32_t seed = firstSeedShowing(
        0, 2, {1}, [&] { howitzers = buildBranch(kMortarPit, "1", 2, along(0, {0.3f, 0.6f})); },
        [&] { return obstaclesFromTheDead(kConstructionObstacle) > 0; });
    ASSERT_FALSE(howitzers.empty());
    EXPECT_EQ(howitzers[0]->getNode()->tower_name, "howitzer");
    EXPECT_NE(seed, 0u) << "no vehicle killed by the howitzers left a hedgehog";
}

// A slug hurts units further apart than any blast of its own reaches.
TEST_F(TowerBranches, TheRailGunPiercesAFile)
{
    startPlayer(buyer(0, kMortarPit, "10"));
    startMission(0, 0);
    const std::vector<cTowerBase*> rails = buildBranch(kMortarPit, "10", 0, along(0, {0.5f}));
    ASSERT_EQ(rails.size(), 1u);
    EXPECT_EQ(rails[0]->getNode()->tower_name, "rail_gun");
    float blast = 0.0f;
    float widest = 0.0f;
    playWave(2, kSeed, [&] {
        for (const cBulletBase* bullet : towerBullets(rails))
            blast = std::max(blast, bullet->getRange());
        const auto hurt = healthLost();
        for (const auto& [a, lostA] : hurt)
            for (const auto& [b, lostB] : hurt) {
                const cVector2 apart = a->getPosition() - b->getPosition();
                const float reach = 2.0f * (blast + std::max(a->getSelfRadius(), b->getSelfRadius()));
                widest = std::max(widest, std::sqrt(apart.x * apart.x + apart.y * apart.y) - reach);
            }
        return widest > 0.0f;
    });
    EXPECT_GT(widest, 0.0f) << "no slug hurt two units further apart than its blast reaches";
}

TEST_F(TowerBranches, TheWireEngineerStringsWireAndTheSapperThrowsBarbedHedgehogs)
{
    sPlayer player = buyer(1, kFieldEngineer, "0");
    player.upgrades.push_back({1, kFieldEngineer, "1", kAllSubLevels});
    startPlayer(player);
    startMission(1, 0);
    const std::vector<cTowerBase*> wire = buildBranch(kFieldEngineer, "0", 0, along(0, {0.3f}, 45.0f));
    const std::vector<cTowerBase*> sappers = buildBranch(kFieldEngineer, "1", 0, along(1, {0.3f}, 45.0f));
    ASSERT_EQ(wire.size(), 1u);
    ASSERT_EQ(sappers.size(), 1u);
    EXPECT_EQ(wire[0]->getNode()->tower_name, "wire_engineer");
    EXPECT_EQ(sappers[0]->getNode()->tower_name, "sapper_post");
    std::set<std::uint32_t> wireTypes, sapperTypes;
    playWave(0, kSeed, [&] {
        for (const auto& construction : m_constructions->getConstructions()) {
            if (construction->getEngineer() == wire[0])
                wireTypes.insert(construction->getType());
            if (construction->getEngineer() == sappers[0])
                sapperTypes.insert(construction->getType());
        }
        return false;
    });
    EXPECT_EQ(wireTypes, std::set<std::uint32_t>{kConstructionWire});
    EXPECT_EQ(sapperTypes, std::set<std::uint32_t>{kConstructionWire | kConstructionObstacle});
}

} // namespace
