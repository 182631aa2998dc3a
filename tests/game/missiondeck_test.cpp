// The hero deck through a mission of the data set: a hero built from its
// slot leaves the live deck, but the player's profile holds the deck the
// mission began with whatever ends the mission, a kill included (a kill
// keeps what the last save wrote).
#include <functional>
#include <string>

#include "app/gamestate.h"
#include "game/savefile_fixture.h"
#include "profile.h"

using namespace savetest;

namespace {

TEST_F(SaveData, AHeroBuiltInAMissionIsInTheSavedDeckWhateverEndsIt)
{
    cHeroTowerProperties hero(0, 400.0f, 0, 2);
    const std::string kept = hero.toString();
    const struct {
        const char* what;
        std::function<void(sMission&)> end;
    } cases[] = {
        {"any save while it runs", [](sMission&) { g_gameState->saveGame(); }},
        {"the defeat", [](sMission& m) {
             g_gameState->m_lives = 0;
             m.game.playStep(cGame::kPlayStep);
             ASSERT_EQ(m.game.m_state, cGame::kLost);
         }},
        {"the defeat's result", [](sMission& m) {
             g_gameState->m_lives = 0;
             m.game.playStep(cGame::kPlayStep);
             cGame::showResult(&m.game);
         }},
        {"leaving", [](sMission& m) {
             cGame::quitToMainMenu(&m.game);
             g_gameState->saveGame();
         }},
        {"a restart", [](sMission& m) {
             cGame::restartMission(&m.game, true);
             g_gameState->saveGame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::cProfile::clearValues();
        g_gameState->replaceHeroTower(1, hero);
        sMission mission;
        ASSERT_TRUE(mission.load(0, 1));
        // Built from its slot: the towers manager empties the deck slot.
        g_gameState->replaceHeroTower(1, cHeroTowerProperties());
        c.end(mission);
        EXPECT_EQ(Engine::cProfile::getInt("hero_tower_0_slot_id", 0), 1);
        EXPECT_EQ(Engine::cProfile::getString("hero_tower_0_slot", ""), kept);
    }
}

} // namespace
