/*
 * Covers the game state's construction, its balances, world scores, score ranges, hero deck and
 * collection, and a few global helpers. The constructor claims g_gameState when it is free and
 * reads the difficulty rows and score ranges through cCachedXml, which returns each document to
 * the resource manager when it leaves scope. It then replaces the game configuration, loads the
 * world list, creates the tutorial manager and registers the new-profile handler. Every balance
 * change goes through storeBalance, so a stored balance stays between 0 and INT32_MAX.
 * readScoreRanges always leaves at least five ranges, so the range lookups stay inside the vector.
 */
#include "app/gamestate.h"

#include <algorithm>

#include "app/profilekeys.h"
#include "filemanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "gfx/xmlvalues.h"
#include "menus/eventinfo.h"
#include "menus/eventmanager.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/notification.h"
#include "xml.h"

cGameState* g_gameState = nullptr;

namespace {

// The one balance rule: a result below 1 stores 0; success unless negative.
bool storeBalance(int32_t& balance, int64_t result)
{
    // For example, -5 stores 0 and answers false, 0 stores 0 and answers true, and 3000000000
    // stores INT32_MAX.
    balance = result < 1 ? 0 : static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
    return result >= 0;
}

// An XML document of the resource manager, handed back when the reader is done.
class cCachedXml final {
public:
    explicit cCachedXml(const char* name) : m_name(name)
    {
        // Without a resource manager the root stays null, and every reader sees no document.
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            m_root = resources->getXML(name);
    }
    ~cCachedXml()
    {
        // Only a document that was actually obtained is handed back.
        if (m_root != nullptr)
            Engine::iResourceManager::s_instance->releaseResource(m_name);
    }
    Engine::iXML* root() const { return m_root; }

    // Copying is forbidden, so each document is released once.
    cCachedXml(const cCachedXml&) = delete;
    cCachedXml& operator=(const cCachedXml&) = delete;

private:
    const char* m_name;
    Engine::iXML* m_root = nullptr;
};

} // namespace

cGameState::cGameState()
{
    // The first game state keeps the global, and a later one does not replace it.
    if (g_gameState == nullptr)
        g_gameState = this;
    m_notifications = std::make_unique<cNotification>();

    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // A file that is not indexed is only traced, and both factor rows keep their zero values.
    if (files != nullptr && files->isIndexed(kComplexityFile)) {
        const cCachedXml complexity(kComplexityFile);
        Engine::iXML* row = nullptr;
        if (complexity.root() != nullptr && complexity.root()->getChild("easy", row) && row != nullptr)
            readComplexityFactors(*row, m_easyFactors);
        // The reset keeps the easy node from being read as the hard row when "hard" is absent.
        row = nullptr;
        if (complexity.root() != nullptr && complexity.root()->getChild("hard", row) && row != nullptr)
            readComplexityFactors(*row, m_hardFactors);
    } else {
        Engine::trace("(EE) %s is missing: every difficulty factor is 0.", kComplexityFile);
    }
    readScoreRanges();

    delete g_gameConfig;
    new cGameConfig(this);
    cWorld::loadWorldList();
    m_tutorial = std::make_unique<cTutorialManager>();
    // Registered last, once g_gameState may already point to this object.
    Engine::cProfile::setNewProfileHandler(&onNewProfile);
}

// Members go in reverse order: score ranges, world scores, the tutorial
// manager, the notice board, then the collection and the deck. The game
// configuration outlives the game state.
cGameState::~cGameState()
{
    // A game state that never claimed the global leaves it alone.
    if (g_gameState == this)
        g_gameState = nullptr;
}

void cGameState::readScoreRanges()
{
    const cCachedXml ranges(kScoreRangesFile);
    if (ranges.root() != nullptr) {
        // One slot per child; an unreadable child keeps the {0, 0} default instead of -1.
        m_scoreRanges.assign(ranges.root()->getNamedCount(), sScoreRange{});
        for (size_t i = 0; i < m_scoreRanges.size(); ++i) {
            Engine::iXML* node = nullptr;
            if (!ranges.root()->getChildAt(i, node) || node == nullptr)
                continue;
            // An absent attribute stays -1.
            sScoreRange range{-1, -1};
            gfxReadInt(*node, L"value_min", range.value_min);
            gfxReadInt(*node, L"value_max", range.value_max);
            m_scoreRanges[i] = range;
        }
    }
    // The index and the widths read five ranges: the missing ones read as
    // ranges without attributes.
    if (m_scoreRanges.size() < kScoreRangeCount) {
        Engine::trace("(WW) %s holds %d score ranges of %d.", kScoreRangesFile, static_cast<int>(m_scoreRanges.size()),
                      kScoreRangeCount);
        m_scoreRanges.resize(kScoreRangeCount, sScoreRange{-1, -1});
    }
}

void cGameState::readComplexityFactors(const Engine::iXML& node, float row[4])
{
    gfxReadFloat(node, L"factor_health", row[0]);
    gfxReadFloat(node, L"factor_hit_power", row[1]);
    gfxReadFloat(node, L"factor_speed_attack", row[2]);
    gfxReadFloat(node, L"factor_speed_move", row[3]);
}

bool cGameState::setMoney(int value) { return storeBalance(m_money, value); }

bool cGameState::setStars(int value) { return storeBalance(m_stars, value); }

bool cGameState::setCoins(int value) { return storeBalance(m_coins, value); }

// The sum is done in 64 bits, so INT32_MAX stars plus 1 is capped and does not wrap to a negative
// value.
bool cGameState::changeStars(const int& amount) { return storeBalance(m_stars, int64_t{m_stars} + amount); }

bool cGameState::changeCoins(const int& amount) { return storeBalance(m_coins, int64_t{m_coins} + amount); }

bool cGameState::addStars(int amount)
{
    if (g_gameState == nullptr)
        return false;
    const bool result = g_gameState->changeStars(amount);
    Engine::trace("(II) Stars added: %d", amount);
    // The game is saved even when the change answered false.
    g_gameState->saveGame();
    return result;
}

bool cGameState::addCurrency(const int& type, const int& amount)
{
    if (g_gameState == nullptr)
        return false;
    if (type == 1)
        return g_gameState->changeStars(amount);
    if (type == 2)
        return g_gameState->changeCoins(amount);
    return false;
}

void cGameState::setPaused(bool paused) { m_paused = paused; }

int cGameState::getWorldScore(unsigned worldNumber)
{
    // Refused numbers read 0 without growing the list.
    if (worldNumber >= static_cast<unsigned>(kMaxStoredCount))
        return 0;
    // Asking for world 3 with nothing stored grows the list to four zeros.
    if (worldNumber >= m_worldScores.size())
        m_worldScores.resize(worldNumber + 1, 0);
    return m_worldScores[worldNumber];
}

void cGameState::setWorldScore(unsigned worldNumber, int score)
{
    if (worldNumber >= static_cast<unsigned>(kMaxStoredCount)) {
        Engine::trace("(WW) World number %u refused for a score.", worldNumber);
        return;
    }
    if (worldNumber >= m_worldScores.size())
        m_worldScores.resize(worldNumber + 1, 0);
    m_worldScores[worldNumber] = score;
}

int cGameState::getScoreRangeIndex(int score) const
{
    // With value_max 100, 200, 300, 400 and 500, a score of 250 gives 2 and a score of 900 gives
    // 4. Padded ranges (value_max -1) match only scores of -1 or less.
    for (int i = 0; i < kScoreRangeCount; ++i) {
        if (m_scoreRanges[static_cast<size_t>(i)].value_max >= score)
            return i;
    }
    return kScoreRangeCount - 1;
}

void cGameState::getScoreRangeSizes(int out[3]) const
{
    // Range 1 with value_min 101 and value_max 200 has width 100.
    out[0] = m_scoreRanges[1].value_max - m_scoreRanges[1].value_min + 1;
    out[1] = m_scoreRanges[2].value_max - m_scoreRanges[2].value_min + 1;
    out[2] = m_scoreRanges[3].value_max - m_scoreRanges[3].value_min + 2;
}

cHeroTowerProperties* cGameState::getHeroTower(int slotId)
{
    // try_emplace gives a new slot id a default record, so the pointer is never null, and it stays
    // valid while the map grows.
    return &m_heroDeck.try_emplace(slotId).first->second;
}

cHeroTowerProperties cGameState::replaceHeroTower(int slotId, const cHeroTowerProperties& record)
{
    // operator[] creates a missing slot, in which case a default record is returned as the
    // previous one.
    cHeroTowerProperties& slot = m_heroDeck[slotId];
    cHeroTowerProperties previous = slot;
    slot = record;
    return previous;
}

int cGameState::countAssignedHeroTowers() const
{
    return static_cast<int>(std::count_if(m_heroDeck.begin(), m_heroDeck.end(),
                                          [](const auto& entry) { return entry.second.m_id != -1; }));
}

cHeroTowerProperties* cGameState::getCollectionHeroTower(unsigned index)
{
    return index < m_heroCollection.size() ? &m_heroCollection[index] : nullptr;
}

void cGameState::insertCollectionHeroTower(unsigned index, const cHeroTowerProperties& record)
{
    // An index equal to the size appends the record; a larger index is ignored.
    if (index <= m_heroCollection.size())
        m_heroCollection.insert(m_heroCollection.begin() + index, record);
}

void cGameState::removeCollectionHeroTower(const unsigned& index)
{
    if (index < m_heroCollection.size())
        m_heroCollection.erase(m_heroCollection.begin() + index);
}

void cGameState::limitByWorldMissionsCount(int worldNumber, int& value) const
{
    // -1 means the profile stores no count for the world, and the value then stays as it is.
    const int count = Engine::cProfile::getInt(formatProfileKey1(kKeyWorldMissionsCount, worldNumber), -1);
    if (count != -1)
        value = std::min(value, count);
}

bool cGameState::isWorldComingSoon(unsigned worldIndex) const
{
    return g_gameConfig != nullptr && g_gameConfig->isComingSoon(worldIndex);
}

int cGameState::getWorldsCount() { return g_gameConfig != nullptr ? g_gameConfig->getRecordCount() : 0; }

cTowersBarV1* cGameState::getTowersBar() { return g_game != nullptr ? g_game->m_towersBar : nullptr; }

cNotification* getNotifications() { return g_gameState != nullptr ? g_gameState->getNotifications() : nullptr; }

cTutorialManager* getTutorialManager() { return g_gameState != nullptr ? g_gameState->getTutorialManager() : nullptr; }

// Subscribing and telling a friend also finish the events of the same name.
void handleDialogResult(int kind, int value)
{
    // Only kind 2 is handled, and values outside 1 to 3 are ignored.
    if (kind != 2)
        return;
    const char* report = nullptr;
    const char* eventName = nullptr;
    switch (value) {
    case 1: report = "mail_subscribe"; eventName = "subscribe"; break;
    case 2: report = "mail_tellafriend"; eventName = "tellafriend"; break;
    // Support is only reported, because it has no matching event.
    case 3: report = "mail_support"; break;
    default: return;
    }
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent(report);
    if (eventName == nullptr || g_eventManager == nullptr)
        return;
    if (cEventInfo* event = g_eventManager->findEventByName(eventName))
        event->complete();
}
