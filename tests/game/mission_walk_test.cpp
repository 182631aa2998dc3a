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
#include "game/data_services.h"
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
        const datatest::cDataServices services(m_data.base(), 1024, 768);
        const datatest::cDataGameState gameState;
        cGameState* const state = &gameState.state();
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
            run.lostLifeSounds = g_gameSoundManager->getSound("lost_life")->getInstanceCount();
            game.m_enemyManager = nullptr;
            enemies.reset();
            g_game = nullptr;
        }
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

    /** The data set, linked anew for each test. */
    const datatest::cLinkedDataHome m_data;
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
