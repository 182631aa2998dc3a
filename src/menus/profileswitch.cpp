#include "menus/profileswitch.h"

#include <cwctype>
#include <locale.h>
#include <vector>

#include "app/gamestate.h"
#include "menus/mainmenu.h"
#include "profile.h"
#include "textconv.h"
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

// Case folding must not depend on the locale the player happens to run
// under: the C locale folds only ASCII letters.
locale_t unicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

wchar_t lowerCase(wchar_t c)
{
    if (const locale_t locale = unicodeLocale())
        return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale));
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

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

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerCase(a[i]) != lowerCase(b[i]))
            return false;
    return true;
}

// The players on disk, whether or not a profile is open (a first start, or
// a list that could not be read), and those of the open profile's list,
// which may hold a change the disk refused.
std::string findPlayer(const std::string& name)
{
    std::vector<std::string> names;
    Engine::cProfile::readPlayerNames(names);
    if (const Engine::cProfile* profile = Engine::cProfile::s_instance)
        profile->getProfileNames(names);
    const std::wstring wide = toWString(name);
    for (const std::string& listed : names) {
        if (sameNameIgnoringCase(toWString(listed), wide))
            return listed;
    }
    return std::string();
}

ePlayerCreation createPlayer(const std::string& name, std::int32_t complexity)
{
    if (!name.empty() && !findPlayer(name).empty())
        return ePlayerCreation::Exists;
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
    // Another copy of the game may have made a player of that name since the
    // look above: that player is left as it is.
    if (!Engine::cProfile::s_instance->isNewPlayer()) {
        reopenPrevious(previous);
        return ePlayerCreation::Exists;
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
