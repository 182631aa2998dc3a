// The supplies the towers use during a mission.
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "profile.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kFirstItem = 28;
constexpr std::int32_t kLastItem = 33;
constexpr std::int32_t kItemResurrection = 29;

// The range is inclusive: 28 to 33, six items.
bool isItem(std::int32_t item) { return item >= kFirstItem && item <= kLastItem; }

} // namespace

std::int32_t cGame::getItemCount(const std::int32_t& item)
{
    if (!isItem(item) || g_gameState == nullptr)
        return 0;
    // Each item's count is stored in the profile, with 0 when the key is unset.
    return Engine::cProfile::getInt(getProfileKey(item), 0);
}

void cGame::useResurrection()
{
    // The sound plays even when there is no game state.
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("ras_voskrecshenie", false);
    if (g_gameState == nullptr)
        return;
    // One is taken from the stored count and the game is saved at once.
    cGameState::incrementProfileInt(getProfileKey(kItemResurrection), -1);
    g_gameState->saveGame();
}
