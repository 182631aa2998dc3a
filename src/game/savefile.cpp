#include "game/game.h"

#include "filemanager.h"
#include "narrowstring.h"
#include "profile.h"
#include "trace.h"

#include "safeguards.h"

std::string cGame::getSavePath()
{
    const Engine::cProfile* profile = Engine::cProfile::s_instance;
    if (profile == nullptr)
        return {};
    try {
        std::string path = Engine::cProfile::getProfilesFolder() + profile->getCurrentProfileId() + ".save";
        return stringToLower(path);
    } catch (const char* error) {
        // A current user missing from the index has no save of its own.
        Engine::trace("(WW) cGame::getSavePath: %s", error != nullptr ? error : "");
        return {};
    }
}

bool cGame::hasSaveFile()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const std::string path = getSavePath();
    return files != nullptr && !path.empty() && files->isIndexed(path);
}

void cGame::removeSaveFile()
{
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const std::string path = getSavePath();
    if (files != nullptr && !path.empty())
        files->deleteUserFile(path);
}
