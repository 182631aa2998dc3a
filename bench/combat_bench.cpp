// Paths and the other hot spots of combat. Enemies look up positions every
// step, but the path searches below run whenever a unit changes route
// (troopers' detours, pushed hedgehogs), a bridge is recorded or an obstacle
// is placed. The enemy manager steps every unit each play step, and every gun
// searches the units for a target in it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/towershierarchy.h"
#include "crtrand.h"
#include "engine/xml/memfiles.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/collisionobject.h"
#include "game/units/path.h"
#include "game/world.h"
#include "resource/resourcemanager.h"
#include "xmldocument.h"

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
        m_world = std::make_unique<cWorld>();
        m_world->selectWorld(0, false);
        m_world->loadLevel(0);
        m_dissolving = std::make_unique<cDissolvingManager>();
        m_game.m_world = m_world.get();
        m_game.m_constructionsManager = &m_constructions;
        m_game.m_dissolvingManager = m_dissolving.get();
        g_game = &m_game;
        m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
        m_game.m_enemyManager = m_enemies.get();
        Engine::crtSrand(5);
        refill();
    }
    ~cEnemyField()
    {
        m_game.m_enemyManager = nullptr;
        m_enemies.reset();
        g_game = nullptr;
        m_dissolving.reset();
        m_world.reset();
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
    std::unique_ptr<cWorld> m_world;
    cConstructionsManager m_constructions;
    std::unique_ptr<cDissolvingManager> m_dissolving;
    cGame m_game;
    std::unique_ptr<cEnemyManager> m_enemies;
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
        m_world = std::make_unique<cWorld>();
        m_world->selectWorld(0, false);
        m_dissolving = std::make_unique<cDissolvingManager>();
        m_game.m_world = m_world.get();
        m_game.m_constructionsManager = &m_constructions;
        m_game.m_dissolvingManager = m_dissolving.get();
        g_game = &m_game;
        m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
        m_game.m_enemyManager = m_enemies.get();
        m_game.loadMission(0);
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
            m_constructions.update(cGame::kPlayStep);
        }
    }
    ~cConvoyField()
    {
        m_game.m_enemyManager = nullptr;
        m_enemies.reset();
        m_constructions.removeAll();
        g_game = nullptr;
        m_dissolving.reset();
        m_world.reset();
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
    }
    cConvoyField(const cConvoyField&) = delete;
    cConvoyField& operator=(const cConvoyField&) = delete;

    cEnemyManager& enemies() { return *m_enemies; }
    cConstructionsManager& constructions() { return m_constructions; }
    cWorld& world() { return *m_world; }

private:
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cWorld> m_world;
    cConstructionsManager m_constructions;
    std::unique_ptr<cDissolvingManager> m_dissolving;
    cGame m_game;
    std::unique_ptr<cEnemyManager> m_enemies;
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

} // namespace
