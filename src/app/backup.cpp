/*
 * Builds a one-line progress summary from the profile and hands it to the engine's backup hook.
 * buildBackupSummary reads the worlds file through the resource manager and adds up each world's
 * mission scores through worldScore. It releases every document it borrowed before it returns.
 * runBackup compares the new summary with g_lastBackupSummary, so an unchanged summary is sent
 * again only when forced. An empty summary (no game state, no resource manager or no worlds list)
 * is compared and sent like any other.
 */
#include "app/backup.h"

#include <algorithm>
#include <cstdint>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "engine.h"
#include "game/world.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

bool g_backupEnabled = true;
std::string g_lastBackupSummary;

namespace {

// The sum of the stored mission scores of one world, over the missions of its
// level file that the profile counts as playable.
int64_t worldScore(Engine::iResourceManager& resources, const Engine::iXML& worldNode, int worldIndex)
{
    // A world node without a path adds nothing to the total.
    const std::string levelPath = toString(worldNode.getAttribute(L"path"));
    if (levelPath.empty())
        return 0;
    const Engine::iXML* level = resources.getXML(levelPath);
    if (level == nullptr)
        return 0;
    int missions = static_cast<int>(level->getNamedCount());
    // The mission count is taken before the release, and level is not touched after it.
    resources.releaseResource(levelPath);
    const int number = cWorld::getWorldNumber(worldIndex);
    // The file's count can only shrink here: with 12 missions in the file and 10 stored in the
    // profile, only the scores of missions 0 to 9 are added.
    g_gameState->limitByWorldMissionsCount(number, missions);
    int64_t total = 0;
    for (int j = 0; j < missions; ++j)
        total += Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionScore, number, j), 0);
    return total;
}

} // namespace

bool isBackupEnabled() { return g_backupEnabled; }

std::string buildBackupSummary()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (g_gameState == nullptr || resources == nullptr)
        return std::string();
    const Engine::iXML* document = resources->getXML(cWorld::kWorldsFile);
    Engine::iXML* worlds = nullptr;
    if (document == nullptr || !document->getChild("worlds", worlds) || worlds == nullptr) {
        if (document != nullptr)
            resources->releaseResource(cWorld::kWorldsFile);
        return std::string();
    }
    // The loop is bounded by both the list's children and the configured world count, whichever is
    // smaller.
    const int count = std::min(static_cast<int>(worlds->getNamedCount()), cGameState::getWorldsCount());
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (const Engine::iXML* node = cWorld::findWorldNode(document, i))
            total += worldScore(*resources, *node, i);
    }
    // The world nodes come from document, so it is released only after the loop.
    resources->releaseResource(cWorld::kWorldsFile);
    const int finished = Engine::cProfile::getInt(getProfileKey(kKeyFinishMissionsCount), 0);
    // For example, 7 finished missions and a total of 5400 give "Missions: 7, Score: 5400".
    const std::string summary = "Missions: " + std::to_string(finished) + ", Score: " + std::to_string(total);
    Engine::trace("Backup %s", summary.c_str());
    return summary;
}

void runBackup(bool force)
{
    if (!g_backupEnabled)
        return;
    const std::string summary = buildBackupSummary();
    if (!force && summary == g_lastBackupSummary)
        return;
    // The summary is recorded before the engine is looked up, so without an engine it still counts
    // as sent.
    g_lastBackupSummary = summary;
    Engine::trace("runBackup %s", summary.c_str());
    if (Engine::iEngine* engine = Engine::iEngine::s_instance)
        engine->backup(summary);
}
