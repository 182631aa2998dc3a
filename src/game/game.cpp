#include "game/game.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/array.h"
#include "app/gamestate.h"
#include "game/bullets/bulletsmanager.h"
#include "game/towers/towerbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "filemanager.h"
#include "mathutil.h"
#include "narrowstring.h"
#include "profile.h"
#include "menus/mainmenu.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

float g_coinsToStars = 4.0f;
float g_starsToMoney = 10.0f;
cGame* g_game = nullptr;
cGame* g_gameScreen = nullptr;
float g_playStepScale = 1.0f;

void cGame::setPaused(bool paused)
{
    if (g_gameState == nullptr)
        return;
    g_gameState->setPaused(paused);
    if (paused)
        g_gameState->m_speedUp = false;
    if (m_constructionsManager != nullptr)
        m_constructionsManager->updateSound();
}

bool cGame::loadMission(std::int32_t missionIndex)
{
    // Enemies and constructions hold the level's paths (pushed hedgehogs are
    // handed them again when their group is pushed): they go before the
    // level that frees those paths. Shells still flying belong to the old
    // battle.
    if (m_bulletsManager != nullptr)
        m_bulletsManager->clear();
    if (m_enemyManager != nullptr)
        m_enemyManager->clear();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->removeAll();
    return m_world != nullptr && m_world->loadLevel(missionIndex);
}

void cGame::endMission(std::int32_t /*result*/)
{
    if (m_bulletsManager != nullptr)
        m_bulletsManager->clear();
    if (m_enemyManager != nullptr)
        m_enemyManager->clear();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->removeAll();
}

cGame::cGame() { readPrecacheSection("game"); }

std::int32_t cGame::convertCurrency(const std::int32_t& from, const std::int32_t& to, const std::int32_t& amount)
{
    constexpr std::int32_t kMoney = 0;
    constexpr std::int32_t kStars = 1;
    constexpr std::int32_t kCoins = 2;
    const auto value = static_cast<float>(amount);
    if (from == kCoins && to == kStars)
        return cArrayTruncate(std::ceil(value * g_coinsToStars));
    if (from == kStars && to == kMoney)
        return cArrayTruncate(std::ceil(value * g_starsToMoney));
    if (from == kStars && to == kCoins)
        return std::max(cArrayTruncate(std::ceil(value / g_coinsToStars)), 1);
    if (from == kMoney && to == kStars)
        return std::max(cArrayTruncate(std::ceil(value / g_starsToMoney)), 1);
    return -1;
}

cGame::~cGame()
{
    if (g_game == this)
        g_game = nullptr;
}

void cGame::precache()
{
    // Fast machines load the mission in one frame, without the progress bar.
    if (Engine::getFloatMax() > kFastPlatform && g_performanceLevel >= 1)
        setLoadAllAtOnce(true);
    collectResources();
}

bool cGame::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    m_caption = std::make_unique<gfxFont>(document, "caption");
    if (document != nullptr)
        resources->releaseResource(kFileName);
    g_game = this;
    return true;
}

void cGame::unloadResources()
{
    cResourceLoader::unloadResources();
    m_caption.reset();
    if (g_game == this)
        g_game = nullptr;
}

std::int32_t cGame::update(float dt)
{
    (void)dt;
    if (g_backRequested) {
        g_backRequested = false;
        m_exitRequest = kExitMissionSelection;
    }
    const std::int32_t request = m_exitRequest;
    m_exitRequest = kExitNone;
    return request;
}

void cGame::render()
{
    // This screen has no background picture of its own yet.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_caption)
        m_caption->draw();
    if (g_game != this)
        return;
    // The battle's layers, from the ground up.
    if (m_world != nullptr)
        m_world->drawBackground();
    if (m_dissolvingManager != nullptr)
        m_dissolvingManager->draw();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->draw(true);
    if (m_enemyManager != nullptr)
        m_enemyManager->drawBelowBridges();
    if (m_world != nullptr) {
        m_world->drawLayer(true);
        m_world->drawLayer(false);
    }
    if (m_constructionsManager != nullptr)
        m_constructionsManager->draw(false);
    if (m_enemyManager != nullptr) {
        m_enemyManager->drawAboveBridges();
        m_enemyManager->drawHealthBars();
    }
}

void cGame::pauseOnDeactivate()
{
    if (m_towersManager != nullptr)
        m_towersManager->cancelFloatingTower();
}

void cGame::playTowers(float slice)
{
    if (m_towersManager == nullptr)
        return;
    if (g_gameState != nullptr && g_gameState->m_lives < 1) {
        if (m_world != nullptr)
            m_towersManager->destroyTowersAt(m_world->getExtraTowerPlaces());
        return;
    }
    if (m_towersBar != nullptr) {
        bool isHero = false;
        std::int32_t type = m_towersBar->update(slice, &isHero);
        if (type != -1) {
            std::int32_t kind = isHero ? 2 : 1;
            m_towersManager->createTowerFromBar(type, kind, m_towersBar->m_buildValue);
        }
    }
    m_towersManager->handleInput(slice);
}

void cGame::playStep(float step)
{
    g_playStepScale = step / kPlayStep;
    while (step > 0.0f) {
        float slice = step;
        if (step > kPlayStep) {
            slice = kPlayStep;
            step -= kPlayStep;
        } else {
            step = 0.0f;
        }
        playTowers(slice);
        if (g_gameState != nullptr && g_gameState->m_paused)
            continue;
        if (m_dissolvingManager != nullptr)
            m_dissolvingManager->update(slice);
        if (m_enemyManager != nullptr)
            m_enemyManager->update(slice);
        if (m_bulletsManager != nullptr)
            m_bulletsManager->update(slice);
        if (m_constructionsManager != nullptr)
            m_constructionsManager->update(slice);
        if (m_world != nullptr)
            m_world->update(slice);
    }
    g_playStepScale = 1.0f;
}

std::vector<iTarget*> cGame::getTargets(std::int32_t kind) const
{
    constexpr std::int32_t kTowers = 2;
    std::vector<iTarget*> targets;
    if (kind == kTowers && m_towersManager != nullptr)
        for (const auto& tower : m_towersManager->getTowers())
            targets.push_back(tower.get());
    return targets;
}
