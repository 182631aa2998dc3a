#include "menus/profileswitch.h"

#include "app/gamestate.h"
#include "menus/mainmenu.h"
#include "profile.h"
#include "trace.h"

#include "safeguards.h"

bool replaceCurrentProfile(const std::string& name)
{
    delete Engine::cProfile::s_instance;
    if (name.empty())
        return false;
    try {
        new Engine::cProfile(name.c_str());
    } catch (const char* error) {
        Engine::trace("(EE) The profile '%s' could not be opened: %s", name.c_str(), error != nullptr ? error : "");
    } catch (...) {
        Engine::trace("(EE) The profile '%s' could not be opened.", name.c_str());
    }
    return Engine::cProfile::s_instance != nullptr;
}

namespace {

// The previous player comes back as the list on disk has it; without one,
// no profile is open and the game asks for a player again.
void reopenPrevious(const std::string& previous)
{
    if (previous.empty()) {
        delete Engine::cProfile::s_instance;
        return;
    }
    if (replaceCurrentProfile(previous) && g_gameState != nullptr)
        g_gameState->load();
}

} // namespace

ePlayerCreation createPlayer(const std::string& name, std::int32_t complexity)
{
    // The list names the new player only once its values are on disk, and
    // the previous player stays current until then.
    Engine::cProfile::cListHold hold;
    const Engine::cProfile* profile = Engine::cProfile::s_instance;
    const std::string previous = profile != nullptr ? profile->getCurrentUser() : std::string();
    if (name.empty() || !replaceCurrentProfile(name)) {
        // Never leave the player without the profile they had.
        if (!previous.empty())
            replaceCurrentProfile(previous);
        return ePlayerCreation::NotOpened;
    }
    if (g_gameState != nullptr) {
        g_gameState->resetUserProfile(complexity);
        g_gameState->load();
        g_gameState->m_complexity = complexity;
        g_gameState->saveGame();
    }
    if (hold.end())
        return ePlayerCreation::Created;
    // No list names the new player: it is undone, and its files with it,
    // so that the players shown are the players on disk.
    if (Engine::cProfile* created = Engine::cProfile::s_instance)
        created->discardUnlistedProfile();
    Engine::trace("(EE) The player '%s' was not created: the player list could not be written.", name.c_str());
    reopenPrevious(previous);
    return ePlayerCreation::NotWritten;
}

void refreshMainMenuProfileName()
{
    if (g_mainMenu != nullptr)
        g_mainMenu->refreshProfileName();
}
