// The game state in the current player profile: defaults of a new profile,
// load, save and replacing a profile.
#include <algorithm>
#include <cmath>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "filemanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "menus/eventmanager.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "sound/musicdefault.h"
#include "sound/soundmanager.h"
#include "trace.h"
#include "ui/extradeckslots.h"
#include "ui/heroslots.h"
#include "ui/notification.h"
#include "ui/tooltip.h"

using Engine::cProfile;

namespace {

// A count read from a profile: below 0 reads as 0, above the limit is cut.
int readCount(const char* key)
{
    const int count = cProfile::getInt(key, 0);
    if (count < 0)
        return 0;
    if (count > cGameState::kMaxStoredCount) {
        Engine::trace("(WW) Profile value %s = %d cut to %d.", key, count, cGameState::kMaxStoredCount);
        return cGameState::kMaxStoredCount;
    }
    return count;
}

// The volumes must lie in 0..1; a stored value outside is brought back in.
float readVolume(const char* key)
{
    const float volume = cProfile::getFloat(key, kDefaultVolume);
    if (std::isnan(volume))
        return kDefaultVolume;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

// The record of a stored text form; an absent or broken text leaves the empty record.
cHeroTowerProperties readHeroRecord(const std::string& key)
{
    cHeroTowerProperties record;
    if (cProfile::hasString(key))
        record.fromString(cProfile::getString(key, std::string()).c_str());
    return record;
}

std::string valuesFilePath(const cProfile& profile)
{
    std::string path = cProfile::getProfilesFolder() + profile.getCurrentProfileId() + ".xml";
    for (char& c : path) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return path;
}

} // namespace

// The engine calls this before a profile's stored values are read, so the
// defaults stand for whatever a stored profile lacks. The new profile's
// mission counts per world are among them.
void onNewProfile()
{
    if (g_gameState != nullptr)
        g_gameState->createNewProfile();
}

cProfile* cGameState::openProfile()
{
    if (cProfile* profile = cProfile::s_instance)
        return profile;
    const std::string user = cProfile::readCurrentUser();
    if (user.empty())
        return nullptr;
    auto* profile = new cProfile(user.c_str());
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    try {
        if (files != nullptr && !files->isIndexed(valuesFilePath(*profile)))
            profile->save();
    } catch (const char* error) {
        Engine::trace("(EE) %s", error);
    }
    // A values file stored plain comes from an earlier version; its
    // compensation offer is switched off, so nothing is asked here.
    return profile;
}

void cGameState::load()
{
    openProfile();
    cGame::dropPendingSave();
    // The tables hold each tower's unlocked sub-levels, which are the profile's.
    loadTowersHierarchies();
    if (g_eventManager != nullptr)
        g_eventManager->loadSavedEvents();
    Engine::musicSetVolume(readVolume(kProfileMusic));
    if (Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance)
        sounds->setVolume(readVolume(kProfileSound));

    setStars(cProfile::getInt(kProfileStars, 0));
    setCoins(cProfile::getInt(kProfileCoins, 0));
    m_currentWorld = cProfile::getInt(kProfileLastWorld, 0);
    m_currentMission = cProfile::getInt(kProfileLastMission, 0);
    // Only two factor rows exist.
    m_complexity = std::clamp(cProfile::getInt(kProfileComplexity, 0), 0, 1);
    loadWorldScores();
    loadHeroDeck();
    loadHeroCollection();
    loadProgressFlags();
    Engine::trace(" --- Profile has been loaded.");
}

void cGameState::loadWorldScores()
{
    const int count = readCount(getProfileKey(kKeyWorldsScoreCount));
    for (int i = 0; i < count; ++i)
        setWorldScore(static_cast<unsigned>(i), cProfile::getInt(formatProfileKey1(kKeyWorldScore, i), 0));
}

// Decks stored by older versions count slot ids from 0: an id 0 shifts it and
// every later entry up by one.
void cGameState::loadHeroDeck()
{
    const int count = readCount(getProfileKey(kKeyHeroTowersCount));
    m_heroDeck.clear();
    int shift = 0;
    for (int i = 0; i < count; ++i) {
        const cHeroTowerProperties record = readHeroRecord(formatProfileKey1(kKeyHeroTowerSlot, i));
        const int id = cProfile::getInt(formatProfileKey1(kKeyHeroTowerSlotId, i), 0);
        if (id == 0)
            shift = 1;
        replaceHeroTower(id + shift, record);
    }
}

void cGameState::loadHeroCollection()
{
    const int count = readCount(getProfileKey(kKeyHeroTowersInCollection));
    m_heroCollection.clear();
    for (int i = 0; i < count; ++i)
        m_heroCollection.push_back(readHeroRecord(formatProfileKey1(kKeyHeroTowersInCollectionSlot, i)));
}

void cGameState::saveGame()
{
    Engine::trace("--- SaveGame ---");
    // The fields hold a player's progress only while that player's profile is
    // open: opening the current player here would start the fields anew
    // (the new-profile defaults come before the stored values) and write
    // them over that player's progress. Without a profile nothing is written.
    cProfile* profile = cProfile::s_instance;
    cProfile::setInt(kProfileStars, m_stars);
    cProfile::setInt(kProfileCoins, m_coins);
    cProfile::setInt(kProfileLastWorld, m_currentWorld);
    cProfile::setInt(kProfileLastMission, m_currentMission);
    cProfile::setInt(kProfileComplexity, m_complexity);

    cProfile::setInt(getProfileKey(kKeyWorldsScoreCount), static_cast<int32_t>(m_worldScores.size()));
    for (size_t i = 0; i < m_worldScores.size(); ++i)
        cProfile::setInt(formatProfileKey1(kKeyWorldScore, static_cast<int>(i)), m_worldScores[i]);

    // A hero built during the mission leaves the live deck; should the
    // program end before the mission does, the player finds the deck as the
    // mission began (or as the hero collection last changed it).
    if (g_game != nullptr && g_game->m_towersBar != nullptr && g_game->m_towersBar->getHeroSlots().hasSnapshot())
        saveHeroSlotRecords(g_game->m_towersBar->getHeroSlots().getSlotRecords());
    else
        saveHeroDeck();
    cProfile::setInt(getProfileKey(kKeyHeroTowersInCollection), static_cast<int32_t>(m_heroCollection.size()));
    for (size_t i = 0; i < m_heroCollection.size(); ++i)
        cProfile::setString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, static_cast<int>(i)),
                            m_heroCollection[i].toString());

    m_notifications->save();
    m_tutorial->save();
    if (profile != nullptr && profile->save())
        m_lessonsWritten = m_tutorial->getCompletedMask();
}

void cGameState::saveLessonsDone()
{
    if (m_tutorial->getCompletedMask() != m_lessonsWritten)
        saveGame();
}

// The deck as it stands, outside a mission.
void cGameState::saveHeroDeck() const
{
    cProfile::setInt(getProfileKey(kKeyHeroTowersCount), static_cast<int32_t>(m_heroDeck.size()));
    int i = 0;
    for (const auto& [slotId, record] : m_heroDeck) {
        cProfile::setInt(formatProfileKey1(kKeyHeroTowerSlotId, i), slotId);
        cProfile::setString(formatProfileKey1(kKeyHeroTowerSlot, i), record.toString());
        ++i;
    }
}

// The count is that of the records written, so that no stale entry of a
// larger deck is read back.
void cGameState::saveHeroSlotRecords(const std::vector<cHeroTowerProperties>& records)
{
    const auto count = static_cast<int>(records.size());
    for (int i = 0; i < count; ++i) {
        cProfile::setInt(formatProfileKey1(kKeyHeroTowerSlotId, i), i + 1);
        cProfile::setString(formatProfileKey1(kKeyHeroTowerSlot, i), records[static_cast<size_t>(i)].toString());
    }
    cProfile::setInt(getProfileKey(kKeyHeroTowersCount), count);
}

void cGameState::createNewProfile()
{
    m_money = m_stars = m_coins = m_lives = 0;
    m_currentWorld = m_currentMission = m_currentWave = 0;
    m_worldScores.clear();
    m_speedUpFactor = 6;
    m_speedUp = m_paused = m_hudBlocked = false;
    m_lastPress = 0;
    m_complexity = 0;
    m_heroDeck.clear();
    m_heroCollection.clear();
    // The engine makes a profile object for every player made or chosen:
    // the pop-ups still to come announce the previous player's progress.
    m_notifications->clearAll();

    cProfile::setInt(kProfileStars, 0);
    cProfile::setInt(getProfileKey(kKeyUnlockedWorlds), 1);
    cProfile::setInt(kProfileLastWorld, 0);
    cProfile::setInt(kProfileLastMission, 0);
    cProfile::setInt(getProfileKey(kKeyHeroTowersCount), 0);
    cProfile::setInt(getProfileKey(kKeyHeroTowersInCollection), 0);
    cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "towers");
    for (const int key : {kKeyEnemySoldiersDiedFromFire, kKeySecurityStrikeUsedCount, kKeyPageUpgradesLockedState,
                          kKeyPageSuppliesLockedState, kKeyPageBaseUpgradesLockedState,
                          kKeyPageCollectionsLockedState, kKeyTutorialAvailable})
        cProfile::setInt(getProfileKey(key), 0);
    cProfile::setInt(getProfileKey(kKeyAdsDisabled), 1);
    writeWorldMissionCounts();

    loadProgressFlags();
    Engine::trace(" --- New profile has been created.");
}

// The lessons and the hints a player has seen belong to that player: a
// profile switched to or created must not keep the previous one's.
void cGameState::loadProgressFlags()
{
    m_tutorial->load();
    m_lessonsWritten = m_tutorial->getCompletedMask();
    if (g_toolTip != nullptr)
        g_toolTip->loadShownFlags();
}

void cGameState::writeWorldMissionCounts() const
{
    if (g_gameConfig == nullptr)
        return;
    for (int r = 0; r < g_gameConfig->getRecordCount(); ++r) {
        const int number = cWorld::getWorldNumber(r);
        // Without a world list no record has a number to file its count under.
        if (number < 0)
            continue;
        cProfile::setInt(formatProfileKey1(kKeyWorldMissionsCount, number),
                         g_gameConfig->getMissionCount(static_cast<uint32_t>(r)));
    }
}

bool cGameState::resetUserProfile(std::int32_t complexity)
{
    // The list never goes to disk without the player, between the deletion
    // and the new opening; the old files go once the list names the new ones.
    cProfile::cListHold hold;
    cProfile* profile = cProfile::s_instance;
    if (profile == nullptr)
        profile = new cProfile("user");
    const std::string name = profile->getCurrentUser();
    profile->deleteProfile(name.c_str());
    delete profile;
    profile = new cProfile(name.c_str());
    createNewProfile();
    // The first values written hold the difficulty: a program ended before
    // the next save leaves the player as it was chosen.
    m_complexity = complexity;
    cProfile::setInt(kProfileComplexity, complexity);
    if (g_eventManager != nullptr) {
        g_eventManager->removeAllEvents();
        g_eventManager->loadDefaultEvents();
    }
    profile->save();
    return hold.end();
}

void cGameState::incrementProfileInt(const std::string& key, int delta)
{
    cProfile::setInt(key, cProfile::getInt(key, 0) + delta);
}

void cGameState::setAdditionalSlotBought(const unsigned& index, const unsigned& count)
{
    const char* key = getProfileKey(kKeyHeroTowersAdditional);
    std::string flags = cProfile::getString(key, std::string());
    if (flags.empty()) {
        for (unsigned i = 0; i < count; ++i)
            flags += "0 ";
    }
    // A slot already paid for is recorded even when the text is too short for
    // it; an index past every deck's slots names no slot.
    if (index < static_cast<unsigned>(kMostExtraSlots)) {
        if (flags.size() % 2 != 0)
            flags += ' ';
        while (flags.size() / 2 <= index)
            flags += "0 ";
        flags[2 * static_cast<size_t>(index)] = '1';
    }
    cProfile::setString(key, flags);
}
