#include "menus/profileswitch.h"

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

void refreshMainMenuProfileName()
{
    if (g_mainMenu != nullptr)
        g_mainMenu->refreshProfileName();
}
