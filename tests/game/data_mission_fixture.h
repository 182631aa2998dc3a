#pragma once
// A mission of the game's own data set played without a window by a player
// written through the game's own profile code: the data set's services as
// the save tests set them up, the constants that name the profiles folder,
// the game state loaded from the player's profile (so the towers tables
// carry what the player bought in the shop), and one mission as a mission
// start loads it. Towers are built beside the roads and taken up their trees
// the way the tower panel lets a player take them; waves are played by the
// game's own play step with the shared generators seeded.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "common/player_profile.h"
#include "config/cconstants.h"
#include "crtrand.h"
#include "game/missionmanager.h"
#include "game/savefile_fixture.h"
#include "game/towers/towerinfo.h"
#include "game/units/path.h"

namespace datamission {

using Engine::cVector2;

class DataMission : public savetest::SaveData {
protected:
    /** Steps of 1/60 s a wave may take at most (four minutes of play). */
    static constexpr int kMaxWaveSteps = 60 * 240;

    void SetUp() override
    {
        SaveData::SetUp();
        m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    }

    void TearDown() override
    {
        stopMission();
        SaveData::TearDown();
        m_constants.reset();
    }

    /** Writes the player, then starts as the program does: the game state loads the current player. */
    void startPlayer(const playertest::sPlayer& player)
    {
        m_state.reset();
        m_profile.reset();
        g_towersHierarchies.clear();
        playertest::writePlayer(player);
        m_state = std::make_unique<cGameState>();
        cEnemyManager::forgetUnitsTable();
        m_state->load();
        m_profile.reset(Engine::cProfile::s_instance);
        m_profile->setSaveSuppressed(true);
    }

    /** Mission `mission` of the world (its number, which is its index in the data set), unpaused, no tower yet. */
    void startMission(std::int32_t world, std::int32_t mission)
    {
        stopMission();
        m_mission = std::make_unique<savetest::sMission>();
        ASSERT_TRUE(m_mission->load(world, mission));
        // A mission loads paused.
        m_mission->game.setPaused(false);
        m_world = &m_mission->world;
        m_game = &m_mission->game;
        m_towers = m_mission->towers;
        m_enemies = m_mission->enemies;
        m_bullets = m_mission->bullets;
        m_constructions = m_mission->constructions;
        m_interceptors = m_mission->interceptors;
    }

    void stopMission() { m_mission.reset(); }

    /** A point `offset` units to the left of the road, the fraction of the way along it. */
    static cVector2 besideRoad(const cPath& path, float fraction, float offset = 55.0f)
    {
        const unsigned count = path.getPointCount();
        const auto i = static_cast<unsigned>(static_cast<float>(count) * fraction);
        cVector2 at, next;
        path.getPoint(i, at);
        path.getPoint(std::min(i + 1, count - 1), next);
        const cVector2 along = next - at;
        const float length = std::max(std::sqrt(along.x * along.x + along.y * along.y), 1e-3f);
        return {at.x - along.y / length * offset, at.y + along.x / length * offset};
    }

    /** The mission's road of that id. */
    cPath& road(std::int32_t id) const
    {
        for (cPath* path : m_world->getPaths())
            if (path->getId() == id)
                return *path;
        ADD_FAILURE() << "no road " << id;
        return *m_world->getPaths().front();
    }

    /** A new tower of the type at the place, as the towers bar builds one. */
    cTowerBase* build(std::int32_t type, const cVector2& place)
    {
        const cTowersHierarchy* table = getTowersHierarchy(m_world->getWorldNumberSelected());
        cNode* root = table != nullptr ? table->getTower(static_cast<unsigned>(type)) : nullptr;
        cTowerBase* tower = m_towers->createTower(type, root, m_world->getWorldNumberSelected(), &place, false);
        if (tower != nullptr)
            m_towers->addTower(tower);
        return tower;
    }

    /**
     * Takes the tower up its tree as its panel lets a player: it gathers the
     * experience of each level and, with the gold to pay, buys the next one
     * the panel offers, through the branches of `path` (digits, the first
     * branch 0) to `subLevel` of the last. Returns the tower it became, or
     * null when the panel offered no way on.
     */
    cTowerBase* upgradeAlong(cTowerBase* tower, const std::string& path, std::int32_t subLevel)
    {
        std::size_t depth = 0;
        while (tower != nullptr) {
            const cNode* node = tower->getNode();
            const bool atBranch = tower->getLevel() >= node->getLastSubLevel();
            if (depth == path.size() && (atBranch || tower->getLevel() >= subLevel))
                return tower->getLevel() == subLevel ? tower : nullptr;
            tower->addExperience(tower->getLevelExperience());
            cTowerInfo& panel = m_towers->getTowerInfo();
            panel.setTower(tower);
            const std::int32_t offer = tower->canUpgrade() ? panel.getChoiceMask() : 0;
            panel.setTower(nullptr);
            const bool first = depth < path.size() && path[depth] == '0';
            // The panel's bits: 1 the one next level, 2 and 4 the first branch, 8 and 16 the second.
            const std::int32_t wanted = !atBranch ? 1 : first ? (2 | 4) : (8 | 16);
            if ((offer & wanted) == 0 && !(atBranch && offer == 1))
                return nullptr;
            const std::size_t index = indexOf(tower);
            const std::int32_t level = tower->getLevel();
            m_state->setMoney(100000);
            m_towers->performUpgrade(tower, first);
            cTowerBase* next = std::next(m_towers->getTowers().begin(), static_cast<std::ptrdiff_t>(index))->get();
            if (next == tower && next->getLevel() == level)
                return nullptr;
            tower = next;
            if (atBranch)
                ++depth;
        }
        return nullptr;
    }

    /** Builds the tower at each place and takes it to `subLevel` of its branch `path`. */
    std::vector<cTowerBase*> buildBranch(std::int32_t type, const std::string& path, std::int32_t subLevel,
                                         const std::vector<cVector2>& places)
    {
        std::vector<cTowerBase*> built;
        for (const cVector2& place : places) {
            cTowerBase* tower = upgradeAlong(build(type, place), path, subLevel);
            EXPECT_NE(tower, nullptr) << "the panel did not offer branch '" << path << "' of tower " << type;
            if (tower != nullptr)
                built.push_back(tower);
        }
        return built;
    }

    /**
     * Plays the wave (its index) with the shared generators seeded: step by
     * step, `observe` after each, until the wave has sent everything and the
     * field is clear, or `observe` answers true. The base never falls. The
     * steps played.
     */
    int playWave(std::int32_t wave, std::uint32_t seed, const std::function<bool()>& observe)
    {
        Engine::crtSrand(seed);
        PfxParticles::SeedParticleRandom(seed);
        m_world->startWave(static_cast<std::uint32_t>(wave));
        const cMissionManager& missions = *m_world->getMissionManager();
        int step = 0;
        for (; step < kMaxWaveSteps; ++step) {
            m_state->m_lives = 999;
            // A lesson pauses the game for the player; the test plays on.
            if (m_state->m_paused)
                m_game->setPaused(false);
            m_game->playStep(cGame::kPlayStep);
            g_explodingManager->update(cGame::kPlayStep);
            if (observe && observe())
                break;
            if (step > 60 && missions.isWaveAllSent() && m_enemies->getEnemyCount() == 0)
                break;
        }
        return step;
    }

    std::size_t indexOf(const cTowerBase* tower) const
    {
        const auto& towers = m_towers->getTowers();
        const auto at = std::find_if(towers.begin(), towers.end(), [tower](const auto& t) { return t.get() == tower; });
        return static_cast<std::size_t>(std::distance(towers.begin(), at));
    }

    std::unique_ptr<Engine::cConstants> m_constants;
    std::unique_ptr<savetest::sMission> m_mission;
    cWorld* m_world = nullptr;
    cGame* m_game = nullptr;
    cTowersManager* m_towers = nullptr;
    cEnemyManager* m_enemies = nullptr;
    cBulletsManager* m_bullets = nullptr;
    cConstructionsManager* m_constructions = nullptr;
    cInterceptorsManager* m_interceptors = nullptr;
};

} // namespace datamission
