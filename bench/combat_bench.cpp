// Paths and the other hot spots of combat. Enemies look up positions every
// step, but the path searches below run whenever a unit changes route
// (troopers' detours, pushed hedgehogs), a bridge is recorded or an obstacle
// is placed. The enemy manager steps every unit each play step, and every gun
// searches the units for a target in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "common/source_dir.h"
#include "crtrand.h"
#include "engine/xml/memfiles.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/healthbar.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/engineer.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/aircraftbase.h"
#include "game/units/enemybase.h"
#include "game/weapons/cannon.h"
#include "game/units/enemymanager.h"
#include "game/units/collisionobject.h"
#include "game/units/path.h"
#include "game/world.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "game/linked_data.h"
#include "soak/combat_mission.h"

namespace {

using Engine::cVector2;

// A winding road across a 1280 x 960 level, as long as a real one.
constexpr cVector2 kRoad[] = {{-40, 820}, {120, 700}, {260, 760}, {420, 620}, {380, 430}, {520, 300},
                              {700, 360}, {860, 520}, {1000, 440}, {980, 240}, {1120, 140}, {1320, 180}};

std::unique_ptr<cPath> makeRoad(cVector2 offset = {})
{
    auto path = std::make_unique<cPath>(static_cast<unsigned>(std::size(kRoad)));
    for (const cVector2& p : kRoad)
        path->addBasePoint(p + offset);
    path->build();
    return path;
}

void BM_BuildTwelvePointPath(benchmark::State& state)
{
    for (auto _ : state) {
        const auto path = makeRoad();
        benchmark::DoNotOptimize(path->getPointCount());
    }
}
BENCHMARK(BM_BuildTwelvePointPath);

// A full scan: bridges, constructions placed on the road, level loading.
void BM_FindNearestPoint(benchmark::State& state)
{
    const auto path = makeRoad();
    cVector2 query(700, 380);
    for (auto _ : state) {
        benchmark::DoNotOptimize(path->findNearestPoint(query.x, query.y));
        query.x += 0.25f;
        if (query.x > 1000)
            query.x = 400;
    }
    state.counters["samples"] = path->getPointCount();
}
BENCHMARK(BM_FindNearestPoint);

// The local walk a unit makes when it changes to a neighbouring route.
void BM_FindNearestPointFrom(benchmark::State& state)
{
    const auto path = makeRoad();
    const auto detour = makeRoad({14, -22}); // an alternative lane beside it
    const unsigned n = path->getPointCount();
    unsigned i = 0;
    for (auto _ : state) {
        cVector2 from;
        path->getPoint(i, from);
        benchmark::DoNotOptimize(detour->findNearestPointFrom(from.x, from.y, i));
        i = (i + 37) % n;
    }
}
BENCHMARK(BM_FindNearestPointFrom);

// ---------------------------------------------------------------- enemies

// The winding road as a level, with soldiers, tanks and bikes to walk it.
std::string levelText()
{
    std::string points;
    for (const cVector2& p : kRoad)
        points += "<p point=\"" + std::to_string(p.x) + "," + std::to_string(p.y) + "\"/>";
    return "<level><m lives=\"1000\"><background><background rect=\"0,0,1280,960\"/><pathes><path id=\"0\">" + points +
           "</path></pathes></background></m></level>";
}

const char* const kUnits = R"(<f><units>
  <soldier internal_id="0" kind="0" speed="40" health="100" wreck_name="wreck"><base rect="0,0,26,20"/></soldier>
  <bike internal_id="1" kind="3" speed="90" health="70" track_name="track"><base rect="0,0,44,22"/></bike>
  <tank internal_id="2" kind="1" speed="50" health="240" track_name="track"><base rect="0,0,50,36"/></tank>
</units></f>)";

/**
 * Gives a field's game its world and new wrecks, constructions and enemies
 * managers: the game owns them from then on and deletes them in its own
 * unloading order. The enemies manager is returned.
 */
cEnemyManager* giveParts(cGame& game, cWorld* world)
{
    game.adoptParts();
    game.m_world = world;
    game.m_constructionsManager = new cConstructionsManager();
    game.m_dissolvingManager = new cDissolvingManager();
    g_game = &game;
    return game.m_enemyManager = new cEnemyManager(world, nullptr);
}

/** A mission on the winding road with `count` units spread along it. */
class cEnemyField {
public:
    explicit cEnemyField(int count) : m_count(count)
    {
        m_files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        m_files.add(cWorld::kWorldsFile, R"(<w world_size="1280,960"><worlds><world world_number="0" path="level.xml" units_path="units.xml"/></worlds></w>)");
        m_files.add("level.xml", levelText());
        m_files.add("units.xml", kUnits);
        m_files.add(cDissolvingManager::kFileName, R"(<d max_count="80"><wreck rect="0,0,8,8"/><track rect="0,0,4,4" timeout="2"/></d>)");
        m_resources = std::make_unique<Engine::cResourceManager>();
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        m_world = new cWorld();
        m_world->selectWorld(0, false);
        m_world->loadLevel(0);
        m_enemies = giveParts(*m_game, m_world);
        Engine::crtSrand(5);
        refill();
    }
    ~cEnemyField()
    {
        m_game.reset(); // the parts go in the game's own unloading order
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
    }
    cEnemyField(const cEnemyField&) = delete;
    cEnemyField& operator=(const cEnemyField&) = delete;

    /** Spawns units over the first half of the road until there are `count`. */
    void refill()
    {
        const float half = static_cast<float>(m_world->findPath(0)->getPointCount()) * 0.5f;
        while (static_cast<int>(m_enemies->getEnemyCount()) < m_count) {
            const int n = m_spawned++;
            m_enemies->spawnEnemy(n % 3, 0xFFFFFFFFu, 0, static_cast<float>(n * 37 % 1000) / 1000.0f * half);
        }
    }
    cEnemyManager& enemies() { return *m_enemies; }
    cPath& road() { return *m_world->findPath(0); }

private:
    int m_count;
    int m_spawned = 0;
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    // The parts belong to the game.
    cWorld* m_world = nullptr;
    std::unique_ptr<cGame> m_game = std::make_unique<cGame>();
    cEnemyManager* m_enemies = nullptr;
};

// One play step of 500 units: walking, tracks, engine sounds, removals at the base.
void BM_EnemiesStep(benchmark::State& state)
{
    cEnemyField field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.enemies().update(cGame::kPlayStep);
        if (static_cast<int>(field.enemies().getEnemyCount()) < state.range(0)) {
            state.PauseTiming();
            field.refill();
            state.ResumeTiming();
        }
    }
    state.counters["units"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EnemiesStep)->Arg(500);

// 50 guns along the road each search the 500 units once in a play step.
void BM_FindTargetFrom50Points(benchmark::State& state)
{
    cEnemyField field(500);
    const Engine::cXML tower = [] {
        const std::string text = R"(<t hit_coefficient_0="1,0.5,1,1,1,1,0,0"/>)";
        return Engine::cXML(text.data(), text.size());
    }();
    const cNode node(&tower, nullptr, 0, 0.5f, 0.5f);
    std::vector<cVector2> guns;
    const unsigned samples = field.road().getPointCount();
    for (unsigned i = 0; i < 50; ++i) {
        cVector2 at;
        field.road().getPoint(i * samples / 50, at);
        guns.push_back(at + cVector2(30.0f, -25.0f));
    }
    const std::vector<cEnemyBase*> taken;
    for (auto _ : state) {
        for (const cVector2& gun : guns)
            benchmark::DoNotOptimize(field.enemies().findTarget(gun, 160.0f, 20.0f, &node, 0, taken));
    }
    state.counters["searches"] = benchmark::Counter(50.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindTargetFrom50Points);

// ---------------------------------------------------------------- convoys

// Four roads, two across and two down, each with a trail beside it, crossing
// at four crossroads; `count` vehicles queued on them, most pushing in groups.
std::string convoyLevelText()
{
    auto line = [](const char* element, const std::string& attributes, cVector2 a, cVector2 b) {
        std::string text = std::string("<") + element + " " + attributes + ">";
        for (int i = 0; i < 4; ++i) {
            const cVector2 p = a + (b - a) * (static_cast<float>(i) / 3.0f);
            text += "<p point=\"" + std::to_string(p.x) + "," + std::to_string(p.y) + "\"/>";
        }
        return text + "</" + element + ">";
    };
    std::string text = "<level><m lives=\"1000\"><background><background rect=\"0,0,1280,960\"/><pathes>";
    text += line("path", "id=\"0\"", {-100, 320}, {1380, 320}) + line("path", "id=\"1\"", {-100, 640}, {1380, 640});
    text += line("path", "id=\"2\"", {420, -100}, {420, 1060}) + line("path", "id=\"3\"", {860, -100}, {860, 1060});
    text += "</pathes><satellite_pathes>";
    text += line("satellite", "id=\"10\" satellite_of=\"0\"", {0, 360}, {1280, 360});
    text += line("satellite", "id=\"11\" satellite_of=\"1\"", {0, 680}, {1280, 680});
    text += line("satellite", "id=\"12\" satellite_of=\"2\"", {460, 0}, {460, 960});
    text += line("satellite", "id=\"13\" satellite_of=\"3\"", {900, 0}, {900, 960});
    text += "</satellite_pathes><crossroads>";
    for (const char* at : {"420,320", "860,320", "420,640", "860,640"})
        text += std::string("<c position=\"") + at + "\" radius=\"40\"/>";
    return text + "</crossroads></background></m></level>";
}

const char* const kVehicles = R"(<f><units>
  <bike internal_id="1" kind="3" speed="90" health="70" pressure="0.5"><base rect="0,0,44,22"/></bike>
  <tank internal_id="2" kind="1" speed="50" health="240"><base rect="0,0,50,36"/></tank>
  <heavy internal_id="3" kind="1" speed="30" health="600" pressure="2"><base rect="0,0,54,40"/></heavy>
</units></f>)";

class cConvoyField {
public:
    explicit cConvoyField(int count)
    {
        m_files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        m_files.add(cWorld::kWorldsFile, R"(<w world_size="1280,960"><worlds><world world_number="0" path="level.xml" units_path="units.xml"/></worlds></w>)");
        m_files.add("level.xml", convoyLevelText());
        m_files.add("units.xml", kVehicles);
        m_files.add(cDissolvingManager::kFileName, R"(<d max_count="8"><wreck rect="0,0,8,8"/></d>)");
        m_resources = std::make_unique<Engine::cResourceManager>();
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        m_world = new cWorld();
        m_world->selectWorld(0, false);
        m_enemies = giveParts(*m_game, m_world);
        m_game->loadMission(0);
        Engine::crtSrand(9);
        // A queue along each road: the vehicles touch and push in groups.
        const int perRoad = (count + 3) / 4;
        for (int i = 0; i < count; ++i) {
            const auto samples = static_cast<float>(m_world->findPath(i % 4)->getPointCount());
            m_enemies->spawnEnemy(1 + i % 3, 0xFFFFFFFFu, i % 4, static_cast<float>(i / 4) * (samples - 200.0f) / static_cast<float>(perRoad));
        }
        // The merges of the first steps done, and the groups they emptied gone.
        for (int i = 0; i < 3; ++i) {
            m_enemies->update(cGame::kPlayStep);
            m_game->m_constructionsManager->update(cGame::kPlayStep);
        }
    }
    ~cConvoyField()
    {
        m_game.reset(); // the parts go in the game's own unloading order
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
    }
    cConvoyField(const cConvoyField&) = delete;
    cConvoyField& operator=(const cConvoyField&) = delete;

    cEnemyManager& enemies() { return *m_enemies; }
    cConstructionsManager& constructions() { return *m_game->m_constructionsManager; }
    cWorld& world() { return *m_world; }

private:
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    // The parts belong to the game.
    cWorld* m_world = nullptr;
    std::unique_ptr<cGame> m_game = std::make_unique<cGame>();
    cEnemyManager* m_enemies = nullptr;
};

// The wave spawner's and the troopers' question: is anything near this point?
void BM_FindObjectsNear(benchmark::State& state)
{
    cConvoyField field(400);
    std::vector<cVector2> points;
    for (const cPath* path : field.world().getPaths())
        for (unsigned i = 0; i < path->getPointCount(); i += 97) {
            cVector2 at;
            path->getPoint(i, at);
            points.push_back(at);
        }
    std::size_t n = 0;
    for (auto _ : state) {
        const cVector2& at = points[n++ % points.size()];
        benchmark::DoNotOptimize(field.constructions().findObjectsNear(at.x, at.y, 7.0f, nullptr, true));
    }
    state.counters["objects"] = static_cast<double>(field.constructions().getColliders().size());
}
BENCHMARK(BM_FindObjectsNear);

// Every vehicle's collision step of one play step: the leaders look for a group ahead.
void BM_CheckCollisions(benchmark::State& state)
{
    cConvoyField field(400);
    const std::vector<cEnemyBase*> units = field.enemies().getEnemies();
    std::vector<std::pair<iCollisionObject*, cVector2>> vehicles;
    for (cEnemyBase* unit : units)
        vehicles.emplace_back(getCollisionPart(unit), cVector2(std::cos(unit->getAngle()), std::sin(unit->getAngle())));
    for (auto _ : state) {
        for (const auto& [vehicle, heading] : vehicles)
            benchmark::DoNotOptimize(field.constructions().checkCollisions(vehicle, heading.x, heading.y));
    }
    state.counters["groups"] = static_cast<double>(field.constructions().getPushGroups().size());
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckCollisions);

// One play step of 400 queued vehicles: their steps, crossroads, pushes and
// merges. The queues drive off the roads' ends, so they are set up again
// every two seconds of play.
void BM_ConvoysStep(benchmark::State& state)
{
    auto field = std::make_unique<cConvoyField>(400);
    int steps = 0;
    for (auto _ : state) {
        field->enemies().update(cGame::kPlayStep);
        field->constructions().update(cGame::kPlayStep);
        if (++steps % 120 == 0) {
            state.PauseTiming();
            field.reset();
            field = std::make_unique<cConvoyField>(400);
            state.ResumeTiming();
        }
    }
    state.counters["vehicles"] = 400;
}
BENCHMARK(BM_ConvoysStep);

// ---------------------------------------------------------------- battle

// A heavy mission: 400 units kept on four copies of the winding road, 40 twin
// guns beside them firing salvos of two, about 300 rounds in flight. One
// iteration is one play step of the whole game: towers, enemies, bullets.
const char* const kBattleHierarchy = R"(<h><worlds><world world_number="0">
  <towers sell_coefficient="0.75" repair_coefficient="0.5" hero_tower_price_coefficient="1.5">
    <tower_a tower_name="twin" price="10,10,10" experience="100000,100000,100000" health="100,100,100"
             attack_speed="11,11,11" attack_radius="220,220,220" hit_coefficient_0="1,1,1,1,1,1,1,1"
             hit_coefficient_1="1,1,1,1,1,1,1,1" hit_coefficient_2="1,1,1,1,1,1,1,1" crit_chance="0.1,0.1,0.1"/>
    <tower_b tower_name="radar" price="10,10,10" experience="100000,100000,100000" health="1e9,1e9,1e9" planes="3,3,3"
             attack_speed="1,1,1" attack_radius="260,260,260" hit_coefficient_0="1,1,1,1,1,1,1,1"/>
    <tower_c tower_name="twin" price="10,10,10" experience="1,1,1" health="100,100,100"/>
    <tower_d tower_name="twin" price="10,10,10" experience="1,1,1" health="100,100,100"/>
  </towers></world></worlds></h>)";
const char* const kBattleTowers = R"(<t><worlds><world world_number="0" tower_max_test_radius="40">
  <burn><stage threshold="0.5" effect="tower_burn"/></burn>
  <towers><tower_a><twin><platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/>
    <guns><gun rect="0,0,30,10" hotspot="10,5" position="20,0" bullet_name="round" rotation_speed="360"
               bullet_count_per_time="2,2,2" next_bullet_delay="0.05,0.05,0.05"/></guns></twin></tower_a>
  <tower_b><radar><platform rect="0,0,56,56" hotspot="28,28" platform_size="2"/>
    <guns><gun rect="0,0,30,34" rotation_speed="60" big_sector="180" small_sector="60"/></guns>
    <flag rect="0,0,18,26" hotspot="2,24" position="-19,-17" frames="4" fps="8"/></radar></tower_b></towers>
</world></worlds></t>)";
// The control towers' interceptors: a patrol of 70, a chase band around 50,
// both cannons firing rounds, a fall of their own.
const char* const kBattleInterceptors = R"(<i><worlds><world world_number="0"><radar explode_damage="1,1,1"
    explode_chance="0.5,0.5,0.5" antitank_chance="0.2,0.2,0.2">
  <interceptor rect="0,0,48,46" hotspot="24,23" health="100,100,100" reload_time="3,3,3" rotation_speed_deg="60"
    acceleration_patrolling_speed="40" rotation_to_target_speed_deg="150,150,150" acceleration_to_target_speed_deg="120,120,120"
    battle_radius="0,50" battle_speed_deg="90" acceleration_to_battle_speed_deg="60" battle_distance="50" dist_between="30"
    self_radius="12" explode_on_distance="60,60,60" falling_speed="100,100,100" acceleration_falling_speed="60,60,60"
    approach_radius="60,0" scale_max="1" scale_min="0.45">
    <cannons><cannon type="0" rect="0,0,12,4" hotspot="4,2" position="10,-4" bullet_name="round" aiming_type="radius"
                     rotation_speed="360" attack_radius="110,110,110" attack_speed="2.5,2.5,2.5" bullet_count_per_time="3,3,3"
                     next_bullet_delay="0.1,0.1,0.1"/>
             <cannon type="1" rect="0,0,12,4" hotspot="4,2" position="10,4" bullet_name="round" aiming_type="radius"
                     rotation_speed="240" attack_radius="120,120,120" attack_speed="1,1,1"/></cannons>
    <aircraft altitude="34" altitude_lower="18"/></interceptor></radar></world></worlds></i>)";
const char* const kBattleBullets = R"(<bullets>
  <round range="12,12,12" power="2,2,2" speed="300,300,300"><bullet rect="0,0,8,4" hotspot="4,2"/></round>
</bullets>)";

const char* const kBattleBars = R"(<h><enemy><bar_back rect="0,0,26,6"/><bar_fore rect="0,6,26,6"/></enemy>
  <tower health_delta="0,-42" icon_rank_delta="-34,-43"><bar_back rect="0,0,30,6"/><bar_fore rect="0,6,30,6"/>
    <icon_upgrade rect="0,12,14,14"/></tower>
  <experience experience_delta="0,-35"><bar_back rect="0,0,30,5"/><bar_fore rect="0,6,30,5"/></experience></h>)";

std::string battleLevelText()
{
    std::string paths;
    for (int road = 0; road < 4; ++road) {
        paths += "<path id=\"" + std::to_string(road) + "\">";
        for (const cVector2& p : kRoad)
            paths += "<p point=\"" + std::to_string(p.x + 40.0f * road) + "," + std::to_string(p.y - 60.0f * road) + "\"/>";
        paths += "</path>";
    }
    return "<level><m lives=\"100000\"><background><background rect=\"0,0,1280,960\"/><pathes>" + paths +
           "</pathes></background></m></level>";
}

// Units that fire back at the towers: a rifleman and a tank with turning
// turrets, a bike's fixed gun held to its sector, a self-propelled gun that
// lobs at anything in range.
const char* const kArmedUnits = R"(<f><units>
  <soldier internal_id="0" kind="0" speed="40" health="100" wreck_name="wreck" time_stop_before_shoot="0.4"><base rect="0,0,26,20"/>
    <cannons><cannon rect="0,0,18,6" hotspot="5,3" bullet_name="round" aiming_type="radius" attack_radius="110,110,110"
                     attack_speed="0.7,0.7,0.7" rotation_speed="200"/></cannons></soldier>
  <bike internal_id="1" kind="3" speed="90" health="70" track_name="track"><base rect="0,0,44,22"/>
    <cannons><cannon rect="0,0,12,4" hotspot="4,2" bullet_name="round" aiming_type="sector" attack_radius="100,100,100"
                     attack_speed="1.2,1.2,1.2" half_attack_sector="30,30,30"/></cannons></bike>
  <tank internal_id="2" kind="1" speed="50" health="240" track_name="track" time_stop_before_shoot="0.8"><base rect="0,0,50,36"/>
    <cannons><cannon rect="0,0,38,22" hotspot="13,11" bullet_name="round" aiming_type="radius" attack_radius="140,140,140"
                     attack_speed="0.45,0.45,0.45" rotation_speed="60"/></cannons></tank>
  <gun internal_id="4" kind="1" speed="36" health="420" track_name="track" time_stop_before_shoot="1.5"><base rect="0,0,58,40"/>
    <cannons><cannon rect="0,0,56,24" hotspot="16,12" bullet_name="round" aiming_type="sau" attack_radius="190,190,190"
                     attack_speed="0.25,0.25,0.25"/></cannons></gun>
</units></f>)";

// Fighters and bombers with both cannons, a propeller each and a shadow.
const char* const kAircraftUnits = R"(<f><units>
  <fighter internal_id="6" kind="2" speed="120" health="140" scale_min="0.5" scale_max="1" dist_between="60"
           battle_speed_deg="40" acceleration_to_battle_speed_deg="12" aim_slow_coefficient="0.7" falling_speed="1.2"
           acceleration_falling_speed="0.6" approach_radius="60,0" wreck_name="wreck"><base rect="0,0,56,54" hotspot="28,27"/>
    <cannons><cannon type="0" rect="0,0,12,4" hotspot="4,2" position="8,-10" bullet_name="round" aiming_type="sector"
                     attack_radius="120,120,120" attack_speed="2,2,2" half_attack_sector="20,20,20"
                     bullet_count_per_time="3,3,3" next_bullet_delay="0.12,0.12,0.12"/>
             <cannon type="1" rect="0,0,12,4" hotspot="4,2" position="8,10" bullet_name="round" aiming_type="sector"
                     attack_radius="140,140,140" attack_speed="1,1,1" half_attack_sector="25,25,25"/></cannons>
    <animations><part rect="0,0,8,24" hotspot="4,12" position="24,0" frames="4" fps="30"/></animations>
    <aircraft altitude="40" altitude_lower="20" shadow_color="50000000"/></fighter>
  <bomber internal_id="7" kind="2" speed="70" health="380" scale_min="0.5" scale_max="1" dist_between="80"
          battle_speed_deg="28" acceleration_to_battle_speed_deg="8" falling_speed="1.2" acceleration_falling_speed="0.6"
          approach_radius="80,0" wreck_name="wreck"><base rect="0,0,84,86" hotspot="42,43"/>
    <cannons><cannon type="0" rect="0,0,12,4" hotspot="4,2" position="-30,0" bullet_name="round" aiming_type="radius"
                     attack_radius="120,120,120" attack_speed="1.5,1.5,1.5" rotation_speed="120"/>
             <cannon type="1" rect="0,0,10,7" hotspot="5,3" bullet_name="round" aiming_type="sau" attack_radius="90,90,90"
                     attack_speed="0.35,0.35,0.35" bullet_count_per_time="2,2,2" next_bullet_delay="0.4,0.4,0.4"/></cannons>
    <animations><part rect="0,0,8,24" hotspot="4,12" position="13,-17" frames="4" fps="30"/>
                <part rect="0,0,8,24" hotspot="4,12" position="13,17" frames="4" fps="30"/></animations>
    <aircraft altitude="40" altitude_lower="20" shadow_color="50000000"/></bomber>
</units></f>)";

/** What a battle field holds: its units file, the unit ids spawned in turn and how many are kept. */
struct sBattleSetup {
    const char* units = kUnits;
    std::vector<int> ids = {0, 1, 2};
    unsigned count = 400;
    /** Towers that outlast any run, for units that fire back. */
    bool sturdyTowers = false;
    /** Three control towers on each road, each keeping three interceptors, in place of the gun towers. */
    bool controlTowers = false;
};

std::string battleHierarchy(bool sturdy)
{
    std::string text = kBattleHierarchy;
    const std::string weak = "health=\"100,100,100\"";
    if (sturdy)
        text.replace(text.find(weak), weak.size(), "health=\"1e9,1e9,1e9\"");
    return text;
}

class cBattleField {
public:
    explicit cBattleField(sBattleSetup setup = {}) : m_setup(std::move(setup))
    {
        m_files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        m_files.add(cWorld::kWorldsFile, R"(<w world_size="1280,960"><worlds><world world_number="0" path="level.xml" units_path="units.xml"/></worlds></w>)");
        m_files.add("level.xml", battleLevelText());
        m_files.add("units.xml", m_setup.units);
        m_files.add(cDissolvingManager::kFileName, R"(<d max_count="80"><wreck rect="0,0,8,8"/><track rect="0,0,4,4" timeout="2"/></d>)");
        m_files.add(kTowersHierarchyFile, battleHierarchy(m_setup.sturdyTowers));
        m_files.add(cTowersManager::kFileName, kBattleTowers);
        m_files.add(cBulletsManager::kFileName, kBattleBullets);
        m_files.add(cHealthBar::kFileName, kBattleBars);
        m_files.add(cInterceptorsManager::kFileName, kBattleInterceptors);
        m_resources = std::make_unique<Engine::cResourceManager>();
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        m_state = std::make_unique<cGameState>();
        loadTowersHierarchies();
        m_world = new cWorld();
        m_world->selectWorld(0, false);
        m_world->loadLevel(0);
        m_enemies = giveParts(*m_game, m_world);
        m_bullets = new cBulletsManager(); // it reads its file when made
        m_game->m_bulletsManager = m_bullets;
        m_interceptors = new cInterceptorsManager(); // it reads its file, for the game state's world
        m_game->m_interceptorsManager = m_interceptors;
        m_towers = new cTowersManager(m_world, nullptr);
        m_game->m_towersManager = m_towers;
        Engine::crtSrand(7);
        placeTowers();
        refill();
    }
    ~cBattleField()
    {
        m_game.reset(); // the parts go in the game's own unloading order
        g_towersHierarchies.clear();
        cEnemyManager::forgetUnitsTable();
        m_state.reset();
        delete g_gameConfig;
    }
    cBattleField(const cBattleField&) = delete;
    cBattleField& operator=(const cBattleField&) = delete;

    /** Ten towers along each road, off to one side (or three control towers with their squadrons). */
    void placeTowers()
    {
        if (m_setup.controlTowers) {
            for (int road = 0; road < 4; ++road) {
                const cPath& path = *m_world->findPath(road);
                for (unsigned i = 0; i < 3; ++i) {
                    cVector2 at;
                    path.getPoint((2 * i + 1) * path.getPointCount() / 6, at);
                    const cVector2 place = at + cVector2(40.0f, 40.0f);
                    cTowerBase* tower = m_towers->createTower(1, getTowersHierarchy(0)->getTower(1), 0, &place, false);
                    m_towers->addTower(tower);
                    tower->setLevel(0);
                }
            }
            return;
        }
        for (int road = 0; road < 4; ++road) {
            const cPath& path = *m_world->findPath(road);
            for (unsigned i = 0; i < 10; ++i) {
                cVector2 at;
                path.getPoint((2 * i + 1) * path.getPointCount() / 20, at);
                const cVector2 place = at + cVector2(35.0f, 30.0f);
                m_towers->addTower(m_towers->createTower(0, getTowersHierarchy(0)->getTower(0), 0, &place, false));
            }
        }
    }
    /** Spawns units over the roads' first halves until there are as many as set, round the four roads. */
    void refill()
    {
        while (m_enemies->getEnemyCount() < m_setup.count) {
            const int n = m_spawned++;
            const int road = n % 4;
            const float half = static_cast<float>(m_world->findPath(road)->getPointCount()) * 0.5f;
            const int id = m_setup.ids[static_cast<size_t>(n) % m_setup.ids.size()];
            m_enemies->spawnEnemy(id, 0xFFFFFFFFu, road, static_cast<float>(n * 37 % 1000) / 1000.0f * half);
        }
    }
    cGame& game() { return *m_game; }
    cBulletsManager& bullets() { return *m_bullets; }
    cInterceptorsManager& interceptors() { return *m_interceptors; }
    cPath* road(int id) { return m_world->findPath(id); }

private:
    sBattleSetup m_setup;
    int m_spawned = 0;
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cGameState> m_state;
    // The parts belong to the game.
    cWorld* m_world = nullptr;
    cBulletsManager* m_bullets = nullptr;
    cInterceptorsManager* m_interceptors = nullptr;
    std::unique_ptr<cGame> m_game = std::make_unique<cGame>();
    cEnemyManager* m_enemies = nullptr;
    cTowersManager* m_towers = nullptr;
};

// Two seconds of play (the guns turn and the first rounds fly), then one
// play step an iteration, the field refilled outside the timing; afterStep()
// looks at the field after each timed step.
template <class tAfterStep>
void playTimedSteps(benchmark::State& state, cBattleField& field, tAfterStep&& afterStep)
{
    for (int i = 0; i < 120; ++i) {
        field.game().playStep(cGame::kPlayStep);
        field.refill();
    }
    for (auto _ : state) {
        field.game().playStep(cGame::kPlayStep);
        afterStep();
        state.PauseTiming();
        field.refill();
        state.ResumeTiming();
    }
}

// One play step of the heavy mission; "sim_s_per_s" is simulated seconds per
// real second, the median of five rounds the figure to quote.
void BM_HeavyBattleStep(benchmark::State& state)
{
    cBattleField field;
    double bullets = 0.0;
    playTimedSteps(state, field, [&] { bullets += static_cast<double>(field.bullets().getBullets().size()); });
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cGame::kPlayStep,
                                                       benchmark::Counter::kIsRate);
    state.counters["bullets"] = bullets / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_HeavyBattleStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The heavy mission with units that fire back: 400 armed units stop, turn
// their turrets and fire salvos at the 40 towers, which outlast the run.
void BM_ArmedBattleStep(benchmark::State& state)
{
    cBattleField field({kArmedUnits, {0, 1, 2, 4}, 400, true});
    double bullets = 0.0;
    playTimedSteps(state, field, [&] { bullets += static_cast<double>(field.bullets().getBullets().size()); });
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cGame::kPlayStep,
                                                       benchmark::Counter::kIsRate);
    state.counters["bullets"] = bullets / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_ArmedBattleStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The heavy mission grown or shrunk: `units` units on the same four roads
// against the same 40 towers, with units that fire back or not. A simulation
// whose cost grows with its units alone keeps "cpu_s_per_unit_step", the CPU
// time of a play step over the units in it, level across the sizes.
void BM_BattleScale(benchmark::State& state)
{
    const auto units = static_cast<unsigned>(state.range(0));
    const bool returnFire = state.range(1) != 0;
    cBattleField field(returnFire ? sBattleSetup{kArmedUnits, {0, 1, 2, 4}, units, true} : sBattleSetup{kUnits, {0, 1, 2}, units});
    playTimedSteps(state, field, [] {});
    state.counters["cpu_s_per_unit_step"] =
        benchmark::Counter(static_cast<double>(units), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cGame::kPlayStep,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleScale)
    ->ArgNames({"units", "return_fire"})
    ->ArgsProduct({{100, 400, 1600, 3200, 6400}, {0, 1}})
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The air war: 100 fighters and bombers over the four roads against 12
// control towers, each keeping 3 interceptors that take off, chase, dogfight,
// fall and are replaced. One iteration is one play step of the whole game.
void BM_AirWarStep(benchmark::State& state)
{
    sBattleSetup setup{kAircraftUnits, {6, 7}, 100, true};
    setup.controlTowers = true;
    cBattleField field(setup);
    for (int i = 0; i < 60 * 8; ++i) { // the squadrons are up and the first dogfights begin
        field.game().playStep(cGame::kPlayStep);
        field.refill();
    }
    double interceptors = 0.0;
    for (auto _ : state) {
        field.game().playStep(cGame::kPlayStep);
        interceptors += static_cast<double>(field.interceptors().getCount());
        state.PauseTiming();
        field.refill();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cGame::kPlayStep,
                                                       benchmark::Counter::kIsRate);
    state.counters["interceptors"] = interceptors / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["aircraft"] = static_cast<double>(field.game().m_enemyManager->getEnemyCount());
}
BENCHMARK(BM_AirWarStep)->Unit(benchmark::kMicrosecond);

// Every armed unit's tower search of one play step: 400 cannons, each
// against the 40 towers, from where the unit stands.
void BM_FindTowerTarget(benchmark::State& state)
{
    cBattleField field({kArmedUnits, {0, 1, 2, 4}, 400, true});
    field.game().playStep(cGame::kPlayStep); // the cannons take their places
    std::vector<std::pair<cEnemyBase*, const cCannon*>> shooters;
    for (cEnemyBase* unit : field.game().m_enemyManager->getEnemies())
        if (!unit->getCannons().empty())
            shooters.emplace_back(unit, unit->getCannons().front().get());
    // The search itself: a cannon's memo would answer the same question at once.
    const cTowersManager& towers = *field.game().m_towersManager;
    int found = 0;
    for (auto _ : state) {
        for (const auto& [unit, cannon] : shooters)
            found += towers.findTowerTarget(unit->getPosition(), 140.0f, cannon->getRotation(), cannon->getHalfAttackSector()) != nullptr
                         ? 1
                         : 0;
    }
    state.counters["searches"] = benchmark::Counter(static_cast<double>(shooters.size()) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["found_share"] =
        static_cast<double>(found) / static_cast<double>(std::max<std::size_t>(1, shooters.size() * state.iterations()));
}
BENCHMARK(BM_FindTowerTarget);

// 200 fighters and bombers over the four roads: their flight, shadows,
// propellers and cannons, the towers shooting them down, their falls and
// crashes. One iteration is one play step of the whole game.
void BM_AircraftStep(benchmark::State& state)
{
    cBattleField field({kAircraftUnits, {6, 7}, 200, true});
    playTimedSteps(state, field, [] {});
    state.counters["aircraft"] = 200;
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cGame::kPlayStep,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AircraftStep)->Unit(benchmark::kMicrosecond);

// The worst fall estimate: a falling aircraft with no speed circles its far
// crash point, so the simulation runs to its bound.
void BM_EstimateFallTimeAtTheBound(benchmark::State& state)
{
    cBattleField field({kAircraftUnits, {6, 7}, 0, true});
    const std::string text = R"(<p kind="2" speed="60" falling_speed="0" acceleration_falling_speed="1000" scale_min="0.5"
                                   scale_max="1"><base rect="0,0,30,30"/></p>)";
    const Engine::cXML description(text.data(), text.size());
    cAircraftBase unit(description, 6);
    unit.load(0xFFFFFFFFu);
    unit.setPath(field.road(0), 10.0f);
    unit.update(cGame::kPlayStep);
    cCrashStrike far;
    far.m_point = cVector2(1200, 900);
    unit.setCrashStrike(far);
    unit.onHit(1e6f, cVector2(), 0);
    unit.update(cGame::kPlayStep); // the fall begins
    unit.update(cGame::kPlayStep); // its speed ramp is down to 0
    if (unit.estimateFallTime() < cAircraftBase::kFallTimeBound) {
        state.SkipWithError("the fall ends before the bound");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(unit.estimateFallTime());
    state.counters["simulated_s"] = cAircraftBase::kFallTimeBound;
}
BENCHMARK(BM_EstimateFallTimeAtTheBound)->Unit(benchmark::kMicrosecond);

// A round's arrival among 400 units: the area damage walks them all.
void BM_ApplyDamageAmong400(benchmark::State& state)
{
    cBattleField field;
    const cTowerBase* tower = field.game().m_towersManager->getTowers().front().get();
    cVector2 at;
    field.game().m_world->findPath(0)->getPoint(40, at);
    cBulletBase* round = field.bullets().createBullet("round", at, at, tower->getNode(), 0, nullptr);
    if (round == nullptr) {
        state.SkipWithError("no \"round\" bullet");
        return;
    }
    for (auto _ : state) {
        round->applyDamage();
        state.PauseTiming();
        field.refill();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyDamageAmong400);

// A simulated minute of the data set's own mission with every kind at once:
// all eight unit classes, a tower of every node of the table (the launcher's
// salvos, shotgun blasts, rail-gun shots, flames, control towers), enemy
// flames, fireballs and bombs, kill effects and obstacles; the soak's script.
void BM_DataMissionMinute(benchmark::State& state)
{
    setenv("BRAX_SOURCE_DIR", testpaths::sourceDir().c_str(), 1);
    // The per-user folder is the linked data's for this benchmark only, and
    // the mission takes down all it set up: the benchmarks after it find the
    // process as it was.
    const combatsoak::cLinkedDataHome data;
    combatsoak::cCombatMission mission(data.base(), 20260);
    if (!mission.isReady()) {
        state.SkipWithError("the data set's mission did not load");
        return;
    }
    combatsoak::sSoak run;
    int index = 0;
    for (auto _ : state)
        for (int i = 0; i < combatsoak::kStepsPerMinute; ++i)
            mission.battle().step(index++, run);
    state.counters["problems"] = run.problems;
}
BENCHMARK(BM_DataMissionMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// One frame of bars over the heavy mission: 400 damaged units and 40 damaged
// towers, one of them selected, drawn into a recording device's batch.
void BM_HealthBarsFrame(benchmark::State& state)
{
    const auto device = Platform::gpu::createRecordingDevice(1280, 960);
    cRendererScope scope(device.get(), 1280, 960, 4000);
    cBattleField field;
    cHealthBar bars;
    const std::vector<cEnemyBase*> enemies = field.game().m_enemyManager->getEnemies();
    for (cEnemyBase* enemy : enemies)
        enemy->onHit(5.0f, cVector2(), 0);
    for (const auto& tower : field.game().m_towersManager->getTowers())
        tower->onHit(30.0f, cVector2(), 0);
    for (auto _ : state) {
        for (cEnemyBase* enemy : enemies)
            bars.drawEnemy(enemy);
        bool selected = true;
        for (const auto& tower : field.game().m_towersManager->getTowers()) {
            bars.drawTower(tower.get(), selected);
            selected = false;
        }
        gfxRenderer::getInstance()->flush();
        state.PauseTiming();
        device->clearCalls();
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(enemies.size());
}
BENCHMARK(BM_HealthBarsFrame)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- engineers

const char* const kEngineerEntry = R"(<world world_number="0"><burn/><towers><tower_a>
  <sapper tag="engineer" type="barb_wire_hedgehog" max_constructions="3,3,3">
    <platform rect="0,0,40,40" hotspot="20,20" platform_size="1"/>
    <construction self_radius="14"><sprite rect="0,0,24,24" hotspot="12,12"/></construction>
  </sapper>
</tower_a></towers></world>)";
const char* const kEngineerNode = R"(<tower_a tower_name="sapper" sub_levels="3" price="50,50,50" experience="100,100,100"
  health="100,100,100" attack_speed="1,1,1" attack_radius="2000,2000,2000"/>)";

// Before every throw an engineer asks, for each place of the roads within its
// reach, whether a construction, a vehicle or the stop point takes it: here
// an engineer reaching all four roads of the convoys' level (its places two
// construction radii apart), with 400 vehicles and `count` wire and
// hedgehogs lying on the roads.
void BM_RefreshPlaces(benchmark::State& state)
{
    cConvoyField field(400);
    const Engine::cXML entry(kEngineerEntry, std::strlen(kEngineerEntry));
    const Engine::cXML nodeXml(kEngineerNode, std::strlen(kEngineerNode));
    cNode node(&nodeXml, nullptr, 0, 0.5f, 0.5f);
    cEngineer engineer(&entry, 0, &node);
    // Past the roads' ends: every road holds places all along it.
    field.constructions().setStopPoint(cVector2(1500, 1200));
    engineer.setPosition(cVector2(640, 480));
    const char* const wireText = R"(<c><sprite rect="0,0,40,12" hotspot="20,6"/></c>)";
    const Engine::cXML wire(wireText, std::strlen(wireText));
    Engine::crtSrand(5);
    const std::vector<cPath*>& paths = field.world().getPaths();
    for (int i = 0; i < state.range(0); ++i) {
        cPath* path = paths[static_cast<std::size_t>(i) % paths.size()];
        cVector2 at;
        path->getPoint(static_cast<unsigned>(Engine::crtRand()) % path->getPointCount(), at);
        field.constructions().addConstruction(std::make_unique<cBarbWire>(wire, at, nullptr, path));
    }
    std::size_t places = 0;
    for (const cPathPlaces& list : engineer.getPlaces())
        places += list.places.size();
    for (auto _ : state) {
        engineer.refreshPlaces();
        benchmark::DoNotOptimize(engineer.getPlaces().data());
    }
    state.counters["places"] = static_cast<double>(places);
    state.counters["constructions"] = static_cast<double>(field.constructions().getConstructions().size());
    field.constructions().removeAll();
}
BENCHMARK(BM_RefreshPlaces)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);
