// A heavy mission of the game's own data, played by the game object as the
// program plays it: the last mission of the first world with its waves
// replaced by dense ones on all three roads, towers of all four types on the
// build grid, the speed-up on (x 6), one update of 1/60 s per frame on the
// recording device, one thread. The counter "sim_s" is simulated seconds per
// real second; the frame is measured with and without drawing. Explosions,
// sounds and weather are left out: their managers are not made here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "common/source_dir.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "profile.h"

namespace {

constexpr std::int32_t kWidth = 1024, kHeight = 768;
constexpr std::int32_t kMission = 3;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSpeedUp = 6;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Twelve waves, each sending infantry, bikes, tanks and aircraft down all three roads at once. */
std::string denseWaves()
{
    struct Entry {
        const char* id;
        int count;
        float delta;
    };
    const Entry entries[] = {{"rifleman", 24, 0.4f}, {"scout_bike", 8, 1.0f},  {"light_tank", 6, 1.5f},
                             {"heavy_tank", 3, 3.0f}, {"supply_truck", 3, 2.5f}, {"fighter", 3, 2.0f}, {"bomber", 2, 3.0f}};
    std::string waves = "<waves>";
    for (int w = 0; w < 12; ++w) {
        waves += "<wave><enemies>";
        for (int road = 0; road < 3; ++road)
            for (const Entry& e : entries)
                waves += "<enemy enemy_id=\"" + std::string(e.id) + "\" path_id=\"" + std::to_string(road) + "\" count=\"" +
                         std::to_string(e.count) + "\" start_time=\"" + std::to_string(road) + "\" delta_time=\"" + std::to_string(e.delta) +
                         "\"/>";
        waves += "</enemies></wave>";
    }
    return waves + "</waves>";
}

/** The data set's first world with its last mission made heavy: dense waves, lives to spare. */
std::string heavyLevel(std::string level)
{
    std::size_t mission = 0;
    for (int i = 0; i <= kMission; ++i)
        mission = level.find("<mission ", i == 0 ? 0 : mission + 1);
    const std::size_t begin = level.find("<waves>", mission), end = level.find("</waves>", mission);
    if (mission == std::string::npos || begin == std::string::npos || end == std::string::npos)
        return level;
    level.replace(begin, end + 8 - begin, denseWaves());
    const std::size_t lives = level.find("lives=\"", mission);
    level.replace(lives, level.find('"', lives + 7) + 1 - lives, "lives=\"1000000\"");
    return level;
}

/** The data set in memory with the heavy level, a player, and the mission screen loaded on the heavy mission. */
class cHeavyMission {
public:
    cHeavyMission()
        : m_device(Platform::gpu::createRecordingDevice(kWidth, kHeight)), m_scope(m_device.get(), kWidth, kHeight, 20000),
          m_resources(*m_device)
    {
        const std::filesystem::path data = testpaths::sourceDir() / "data";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".wav" || entry.path().extension() == ".ogg")
                continue;
            const std::string name = std::filesystem::relative(entry.path(), data).generic_string();
            const std::string bytes = readFile(entry.path());
            m_resources.addFile(name, name == "game/levels/world_0.xml" ? heavyLevel(bytes) : bytes);
        }
        TexturesRegistry::destroyInstance();
        g_rendererReady = true;
        g_loadState = 1;
        m_profile = std::make_unique<Engine::cProfile>("Player");
        m_profile->setSaveSuppressed(true);
        m_state = std::make_unique<cGameState>();
        cEnemyManager::forgetUnitsTable();
        loadTowersHierarchies();
        m_state->m_currentWorld = 0;
        m_state->m_currentMission = kMission;
        g_gameScreen = new cGame();
        g_gameScreen->precache();
        g_gameScreen->loadPending();
        placeTowers();
        run();
    }
    ~cHeavyMission()
    {
        delete g_gameScreen;
        g_gameScreen = nullptr;
        g_towersHierarchies.clear();
        cEnemyManager::forgetUnitsTable();
        m_state.reset();
        m_profile.reset();
        Engine::cProfile::clearValues();
        g_loadState = 0;
        g_rendererReady = false;
        TexturesRegistry::destroyInstance();
    }
    cHeavyMission(const cHeavyMission&) = delete;
    cHeavyMission& operator=(const cHeavyMission&) = delete;

    /** Loads the mission again and places its towers. */
    void load()
    {
        g_gameScreen->loadMission(kMission);
        placeTowers();
    }
    /** The same, then plays it a while at the speed-up. */
    void reload()
    {
        load();
        run();
    }
    /** One frame's update; a mission that ended is loaded again outside the timing. */
    void update(benchmark::State& state)
    {
        g_gameScreen->update(kFrame);
        // The first mission's lessons pause the game, as a fresh player's
        // would; the bench plays on at once, as a player would.
        if (g_gameState->m_paused)
            resume();
        if (g_gameScreen->m_state != cGame::kPlaying && g_gameScreen->m_state != cGame::kWaveCleared) {
            state.PauseTiming();
            reload();
            state.ResumeTiming();
        }
    }
    void render()
    {
        gfxRenderer* renderer = m_scope.renderer;
        renderer->beginFrame();
        g_gameScreen->render();
        renderer->endFrame();
        m_device->clearCalls();
    }
    std::size_t enemyCount() const { return g_gameScreen->m_enemyManager->getEnemies().size(); }
    std::size_t towerCount() const { return g_gameScreen->m_towersManager->getTowers().size(); }

private:
    /** Four towers of each of the world's four types on the first free heavy cells. */
    void placeTowers()
    {
        cGame& game = *g_gameScreen;
        std::vector<Engine::cVector2> cells;
        game.m_world->getCellCentres(2, cells);
        std::size_t next = 0;
        for (std::int32_t type = 0; type < 4; ++type)
            for (int i = 0; i < 4 && next < cells.size(); ++i, ++next) {
                cNode* node = getTowersHierarchy(0)->getTower(static_cast<unsigned>(type));
                if (cTowerBase* tower = game.m_towersManager->createTower(type, node, 0, &cells[next], false))
                    game.m_towersManager->addTower(tower);
            }
    }
    static void resume()
    {
        g_gameScreen->setPaused(false);
        g_gameState->m_speedUp = true;
        g_gameState->m_speedUpFactor = kSpeedUp;
    }
    void run()
    {
        resume();
        // The first waves' enemies are on the roads before measuring.
        for (int i = 0; i < 300; ++i) {
            g_gameScreen->update(kFrame);
            if (g_gameState->m_paused)
                resume();
        }
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    cRendererScope m_scope;
    cDrawableResources m_resources;
    std::unique_ptr<Engine::cProfile> m_profile;
    std::unique_ptr<cGameState> m_state;
};

void BM_HeavyMissionLoad(benchmark::State& state)
{
    cHeavyMission mission;
    for (auto _ : state)
        mission.load();
}
BENCHMARK(BM_HeavyMissionLoad)->Unit(benchmark::kMillisecond);

void BM_HeavyMissionUpdate(benchmark::State& state)
{
    cHeavyMission mission;
    const bool draw = state.range(0) != 0;
    std::size_t enemies = 0;
    for (auto _ : state) {
        mission.update(state);
        if (draw)
            mission.render();
        enemies += mission.enemyCount();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["sim_s"] = benchmark::Counter(frames * kFrame * kSpeedUp, benchmark::Counter::kIsRate);
    state.counters["enemies"] = static_cast<double>(enemies) / std::max(frames, 1.0);
    state.counters["towers"] = static_cast<double>(mission.towerCount());
    state.counters["wave"] = static_cast<double>(g_gameScreen->m_world->getCurrentWave() + 1);
}
BENCHMARK(BM_HeavyMissionUpdate)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
