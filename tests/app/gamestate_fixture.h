#pragma once
// The game state over real profile files: a temporary data folder with the
// game's data files and a temporary per-user folder, a real file manager and
// resource manager, and "program restarts" that drop every object and index
// the folders again.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "engine/profile/profile_fixture.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "profile.h"
#include "resource/resourcemanager.h"

namespace gamestatetest {

inline const char* const kComplexity = R"(<complexity>
  <easy factor_health="1" factor_hit_power="1" factor_speed_attack="1" factor_speed_move="1"/>
  <hard factor_health="1.5" factor_hit_power="1.25" factor_speed_attack="1.1" factor_speed_move="1.2"/>
</complexity>)";

inline const char* const kScoreRanges = R"(<ranges>
  <range value_min="0" value_max="0"/>
  <range value_min="1" value_max="1"/>
  <range value_min="2" value_max="2"/>
  <range value_min="3" value_max="3"/>
  <range value_min="4" value_max="4"/>
</ranges>)";

inline const char* const kGameConfigs = R"(<game_configs><worlds>
  <world world_number="0" mission_count="3" is_coming_soon="0"/>
  <world world_number="1" mission_count="2"/>
</worlds></game_configs>)";

inline const char* const kWorlds = R"(<worlds_file><worlds>
  <world world_number="1" path="game/levels/world_1.xml"/>
  <world world_number="0" path="game/levels/world_0.xml"/>
</worlds></worlds_file>)";

inline const char* const kFourMissions = "<level><mission/><mission/><mission/><mission/></level>";

class GameStateFiles : public profiletest::ProfileFiles {
protected:
    void SetUp() override
    {
        ProfileFiles::SetUp();
        writeData("game/complexity.xml", kComplexity);
        writeData("game/mission_score_ranges.xml", kScoreRanges);
        writeData("game/game_configs.xml", kGameConfigs);
        writeData("game/worlds.xml", kWorlds);
        writeData("game/levels/world_0.xml", kFourMissions);
        writeData("game/levels/world_1.xml", kFourMissions);
    }

    void TearDown() override
    {
        stopProgram();
        ProfileFiles::TearDown();
    }

    void writeData(const std::string& name, const std::string& text) { writeBytes(m_root / "base/data" / name, text); }

    /** The game state as the start-up makes it, loaded when a profile list exists. */
    void startProgram()
    {
        startFiles();
        m_resources = std::make_unique<Engine::cResourceManager>();
        m_gameState = std::make_unique<cGameState>();
        if (!isProfilesFileMissing())
            m_gameState->load();
    }

    /** As at shutdown: the game state saves, then everything goes. */
    void stopProgram()
    {
        if (m_gameState)
            m_gameState->saveGame();
        m_gameState.reset();
        delete Engine::cProfile::s_instance;
        delete g_gameConfig;
        m_resources.reset();
        g_worldCount = 0;
        g_worldNumbers.clear();
        g_worldHoliday.clear();
        g_worldWeather.clear();
        Engine::cProfile::clearValues();
    }

    void restartProgram()
    {
        stopProgram();
        startProgram();
    }

    /** A first start's profile as the main menu makes it. */
    Engine::cProfile* createPlayer(const char* name = "Player")
    {
        new Engine::cProfile(name);
        m_gameState->resetUserProfile();
        m_gameState->load();
        return Engine::cProfile::s_instance;
    }

    cGameState& state() { return *m_gameState; }

    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cGameState> m_gameState;
};

} // namespace gamestatetest
