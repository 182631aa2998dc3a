// The data set's first mission without a window: its waves, started one after
// the other and spawned by the world in the game's play steps, walk the
// level's roads to the base, each arrival costing a life (while any is left)
// with the "lost_life" sound; two runs with the same seeds go step for step
// alike.
//
// The data folder is the repository's data/, linked into a temporary folder
// with every game sound counted.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "app/gamestate.h"
#include "crtrand.h"
#include "file/cfilemanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/linked_data.h"
#include "game/missionmanager.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gfx/gfx_fixture.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "textconv.h"
#include "ui/explodingmanager.h"


namespace {

/** More lives than the mission's units: every unit reaches the base without a defeat. */
constexpr std::int32_t kLives = 40;

/** What one run saw: each step's digest, and the totals. */
struct sRun {
    std::vector<std::string> steps;
    int sent = 0;
    int arrivals = 0;
    int lifeErrors = 0;
    std::int32_t livesAtEnd = 0;
    size_t lostLifeSounds = 0;
};

class DataMission : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = std::make_unique<datatest::cLinkedData>();
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_oldXdg = old;
        setenv("XDG_DATA_HOME", (m_data->base() / "xdg").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_oldXdg.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        m_data.reset();
    }

    static std::string digest(const cEnemyManager& enemies, std::int32_t lives)
    {
        std::string text = std::to_string(lives);
        for (const cEnemyBase* unit : enemies.getEnemies()) {
            const Engine::cVector2 at = unit->getPosition();
            text += " " + std::to_string(unit->getClassIndex()) + ":" + std::to_string(at.x) + "," + std::to_string(at.y);
        }
        return text;
    }

    /** One whole run of the mission with the services made anew. */
    sRun play(std::uint32_t seed, std::uint32_t particleSeed)
    {
        auto device = Platform::gpu::createRecordingDevice(1024, 768);
        cRendererScope renderer(device.get(), 1024, 768);
        Engine::cFileManager files(toWString(m_data->base().string()), "pack");
        auto resources = std::make_unique<Engine::cResourceManager>();
        Engine::registerSoundKind();
        Engine::registerModelKinds(*resources);
        PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
        Engine::setResourceDevice(device.get());
        auto sounds = std::make_unique<Engine::cSoundManager>();
        auto gameSounds = std::make_unique<cGameSoundManager>();
        auto effects = std::make_unique<cExplodingManager>();
        g_explodingManager = effects.get();
        auto state = std::make_unique<cGameState>();
        cEnemyManager::forgetUnitsTable();

        sRun run;
        {
            cWorld world;
            EXPECT_TRUE(world.selectWorld(0, false));
            EXPECT_TRUE(world.loadLevel(0));
            // Lives to spare: a defeat would stop the battle before the last wave.
            state->m_lives = kLives;
            cConstructionsManager constructions;
            cDissolvingManager dissolving;
            cGame game;
            game.m_world = &world;
            game.m_constructionsManager = &constructions;
            game.m_dissolvingManager = &dissolving;
            g_game = &game;
            auto enemies = std::make_unique<cEnemyManager>(&world, nullptr);
            game.m_enemyManager = enemies.get();
            Engine::crtSrand(seed);
            PfxParticles::SeedParticleRandom(particleSeed);
            walkWaves(world, *enemies, run);
            run.livesAtEnd = state->m_lives;
            run.lostLifeSounds = gameSounds->getSound("lost_life")->getInstanceCount();
            game.m_enemyManager = nullptr;
            enemies.reset();
            g_game = nullptr;
        }
        cEnemyManager::forgetUnitsTable();
        state.reset();
        g_explodingManager = nullptr;
        effects.reset();
        gameSounds.reset();
        sounds.reset();
        Engine::setResourceDevice(nullptr);
        PfxParticles::SetPfxImageDecoder(nullptr);
        resources.reset();
        Engine::cProfile::clearValues();
        return run;
    }

    /** Each wave from its start until it has sent everything and the field is empty, in fixed play steps. */
    void walkWaves(cWorld& world, cEnemyManager& enemies, sRun& run)
    {
        constexpr float kStep = cGame::kPlayStep;
        const cMissionManager& missions = *world.getMissionManager();
        EXPECT_EQ(world.getWaveCount(), 3u);
        for (std::uint32_t wave = 0; wave < world.getWaveCount(); ++wave) {
            world.startWave(wave);
            for (const cWaveEntry& entry : missions.getWaves()[wave]->getEntries())
                run.sent += entry.m_loadedCount;
            int step = 0;
            for (; step < 60 * 600 && !(missions.isWaveAllSent() && enemies.getEnemyCount() == 0); ++step) {
                const std::int32_t livesBefore = g_gameState->m_lives;
                const size_t heardBefore = g_gameSoundManager->getSound("lost_life")->getInstanceCount();
                g_game->playStep(kStep);
                g_explodingManager->update(kStep);
                const auto arrived = static_cast<int>(g_gameSoundManager->getSound("lost_life")->getInstanceCount() - heardBefore);
                run.arrivals += arrived;
                // Each arrival takes one life while any is left.
                if (livesBefore - g_gameState->m_lives != std::min(arrived, livesBefore))
                    ++run.lifeErrors;
                run.steps.push_back(digest(enemies, g_gameState->m_lives));
            }
            EXPECT_LT(step, 60 * 600) << "wave " << wave << " ends";
        }
    }

    std::unique_ptr<datatest::cLinkedData> m_data;
    std::string m_oldXdg;
};

TEST_F(DataMission, WavesReachTheBaseAndRunsWithTheSameSeedsMatch)
{
    const sRun first = play(1234, 99);
    EXPECT_EQ(first.sent, 6 + 11 + 15);
    EXPECT_EQ(first.arrivals, first.sent) << "nothing stops them: every unit reaches the base";
    EXPECT_EQ(first.lostLifeSounds, static_cast<size_t>(first.arrivals));
    EXPECT_EQ(first.lifeErrors, 0);
    EXPECT_EQ(first.livesAtEnd, kLives - first.arrivals);

    const sRun second = play(1234, 99);
    ASSERT_EQ(second.steps.size(), first.steps.size());
    EXPECT_TRUE(second.steps == first.steps);

    // The digest sees the seed: another one deviates the troopers otherwise.
    const sRun other = play(4321, 99);
    EXPECT_FALSE(other.steps == first.steps);
}

} // namespace
