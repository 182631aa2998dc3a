/*
 * Runs a mission screen's lifecycle and its HUD. loadPending builds the HUD from the layout
 * document, creates the owned parts and starts the mission. deleteParts tears the parts down in
 * dependency order, called from unloadResources or the destructor. g_game points at this game
 * while its parts exist. Pause and speed-up are kept between the HUD check boxes and the game
 * state, and the check box wins when it exists. The layout's rates feed convertCurrency.
 */
#include "game/game.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/array.h"
#include "app/gamestate.h"
#include "editor/editorhost.h"
#include "game/bullets/bulletsmanager.h"
#include "game/collectherotowers.h"
#include "game/constructions/constructionsmanager.h"
#include "game/datadocument.h"
#include "game/ingamemenu.h"
#include "game/missionover.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "game/statistic.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/units/enemymanager.h"
#include "game/waveinfoeffect.h"
#include "game/wavemarkers.h"
#include "game/wavetrails.h"
#include "game/world.h"
#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "filemanager.h"
#include "mathutil.h"
#include "narrowstring.h"
#include "profile.h"
#include "menus/mainmenu.h"
#include "menus/sharewithfriends.h"
#include "menus/tutorialmanager.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/floatingtext.h"
#include "ui/glowcheckbox.h"
#include "ui/notification.h"
#include "ui/tooltip.h"
#include "xml.h"

#include "safeguards.h"

// Conversion rates, overwritten from the layout's attributes. convertCurrency refuses any rate
// that is not positive and finite.
float g_coinsToStars = 4.0f;
float g_starsToMoney = 10.0f;
bool g_openShopRequested = false;
cGame* g_game = nullptr;
cGame* g_gameScreen = nullptr;
float g_playStepScale = 1.0f;

namespace {

// Tutorial kinds that a loaded mission offers: the first steps, the tower
// slots and the speed-up.
constexpr std::uint32_t kTutorialsAtLoad[] = {0, 2, 11};

// Nulls the pointer after deleting, so a second deleteParts never deletes the same part twice.
template <class T>
void deletePart(T*& part)
{
    delete part;
    part = nullptr;
}

} // namespace

cGame::cGame() { readPrecacheSection("game"); }

cGame::~cGame()
{
    // m_ownsParts is true only between createParts and deleteParts, so the destructor does not
    // repeat an unload's deletion.
    if (m_ownsParts)
        deleteParts();
    dropWaveMarkers();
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
    // Nothing below runs until the base loader reports true.
    if (!cResourceLoader::loadPending())
        return false;
    if (g_gameState != nullptr)
        g_gameState->m_hudBlocked = false;
    m_state = kPlaying;
    m_exitRequest = kExitNone;
    m_hud = std::make_unique<guiManager>();
    m_editorHost = cEditorHost::createWhenEnabled();
    // The layout is read before createParts because the camera is built from the zoom values
    // readZoom sets.
    readLayout();
    m_effects = getExplodingManager();
    if (m_effects != nullptr)
        m_effects->clear();
    m_notifications = getNotifications();
    if (m_notifications != nullptr)
        m_notifications->clearQueue();
    createParts();
    // g_game already points here while startMission runs.
    g_game = this;
    const std::int32_t world = g_gameState != nullptr ? g_gameState->m_currentWorld : 0;
    const std::int32_t mission = g_gameState != nullptr ? g_gameState->m_currentMission : 0;
    Engine::trace(" --- Mission load: world %d, mission %d", world, mission);
    if (!startMission(world, mission))
        Engine::trace("(EE) The mission %d of the world %d cannot be started.", mission, world);
    if (cTutorialManager* tutorials = getTutorialManager())
        for (const std::uint32_t kind : kTutorialsAtLoad)
            tutorials->start(kind);
    playMusic(nullptr);
    return true;
}

void cGame::readLayout()
{
    const Engine::iXML* document = openDataDocument(kFileName);
    if (document == nullptr)
        return;
    readRates(*document);
    buildHud(*document);
    readZoom(*document);
    m_overlay = std::make_unique<gfxSprite>(document, "overlay");
    Engine::iXML* floating = nullptr;
    if (document->getChild("floating", floating))
        m_floatingText = new cFloatingText(*floating);
    // Released only after the HUD, overlay and floating text have been built from the document.
    releaseDataDocument(kFileName);
}

void cGame::readRates(const Engine::iXML& document)
{
    parseFloat(g_coinsToStars, document.getAttribute(L"coins_to_stars"));
    parseFloat(g_starsToMoney, document.getAttribute(L"stars_to_money"));
}

void cGame::readZoom(const Engine::iXML& document)
{
    Engine::iXML* zoom = nullptr;
    if (!document.getChild("zoom", zoom))
        return;
    // Values are parsed into copies, so a refused pair leaves both camera zooms unchanged.
    float largest = m_largestZoom;
    float initial = m_initialZoom;
    parseFloat(largest, zoom->getAttribute(L"zoom_in_factor"));
    parseFloat(initial, zoom->getAttribute(L"zoom_initial"));
    // The camera divides by its zoom: a zoom that is not a positive number is refused.
    if (!(largest > 0.0f) || !(initial > 0.0f) || !std::isfinite(largest) || !std::isfinite(initial)) {
        Engine::trace("(EE) %s: the zoom must be positive; the camera keeps %g and %g.", kFileName,
                      static_cast<double>(m_largestZoom), static_cast<double>(m_initialZoom));
        return;
    }
    m_largestZoom = largest;
    m_initialZoom = initial;
}

void cGame::buildHud(const Engine::iXML& document)
{
    m_hud->addObject(new guiButtonEx(kHudBack, &document, "btnback"));
    m_hud->addObject(new guiTextUrgent(kHudPauseTitle, &document, "btnpausetitle"));
    m_hud->addObject(new cGlowCheckBox(kHudPause, &document, "btnpause"));
    m_hud->addObject(new cGlowCheckBox(kHudSpeedUp, &document, "btnspeedup"));
    // The pause title starts hidden; applyPauseState shows it while the game is paused.
    m_hud->setVisible(kHudPauseTitle, false);
}

void cGame::createParts()
{
    m_ownsParts = true;
    m_towersBar = new cTowersBarV1();
    m_dissolvingManager = new cDissolvingManager();
    m_bulletsManager = new cBulletsManager();
    m_interceptorsManager = new cInterceptorsManager();
    m_waveInfoEffect = std::make_unique<cWaveInfoEffect>();
    m_statistic = std::make_unique<cStatistic>();
    // Resetting first destroys the old panel before its replacement is constructed.
    m_missionOver.reset();
    m_missionOver = std::make_unique<cMissionOver>();
    m_missionOver->setCallback(&cGame::onRestartConfirmed, this);
    m_missionOver->setCallback2(&cGame::onNextMission, this);
    m_missionOver->setMissionSelectorCallback(&cGame::onMissionSelector, this);
    m_collectHeroTowers = std::make_unique<cCollectHeroTowers>();
    m_inGameMenu = std::make_unique<cInGameMenu>();
    m_inGameMenu->setCallback(&cGame::showExitConfirmation, this);
    m_inGameMenu->setCallback2(&cGame::onContinue, this);
    m_inGameMenu->setRestartCallback(&cGame::showRestartConfirmation, this);
    m_inGameMenu->setMissionCallback(&cGame::showMissionConfirmation, this);
    m_inGameMenu->setShopCallback(&cGame::onShop, this);
    m_inGameMenu->setOptionsCallback(&cGame::onOptions, this);
    // The share entry is offered only when a share event exists.
    if (findShareWithFriendsEvent() != nullptr)
        m_inGameMenu->setShareCallback(&openShareOfferCallback, nullptr);
    // The level comes first: the camera takes it, and the towers manager takes both the level and
    // the camera.
    m_world = new cWorld();
    m_panZoom = new cPanZoom(m_world, m_largestZoom, m_initialZoom);
    m_towersManager = new cTowersManager(m_world, m_panZoom);
}

void cGame::unloadResources()
{
    cResourceLoader::unloadResources();
    if (m_ownsParts)
        deleteParts();
    if (g_game == this)
        g_game = nullptr;
    if (g_gameState != nullptr)
        g_gameState->saveGame();
    // Leaving the mission is a save point for a save the disk refused.
    writePendingSave();
}

void cGame::deleteParts()
{
    // The editor holds the level and the camera: it goes before them.
    m_editorHost.reset();
    deletePart(m_floatingText);
    deletePart(m_towersBar);
    deletePart(m_dissolvingManager);
    deletePart(m_bulletsManager);
    m_waveInfoEffect.reset();
    m_statistic.reset();
    m_collectHeroTowers.reset();
    m_inGameMenu.reset();
    // Everything that follows the level's paths or stands on it goes before
    // the level: a mission left mid-wave (the in-game menu skips the end of
    // the mission) still has vehicles pushing hedgehogs, and splitting their
    // groups hands the hedgehogs the paths again. Interceptors go before the
    // towers they refer to and the aircraft they release; the enemies leave
    // the constructions' registry as they go.
    deletePart(m_interceptorsManager);
    deletePart(m_enemyManager);
    deletePart(m_constructionsManager);
    deletePart(m_towersManager);
    dropWaveMarkers();
    m_waveTrails.reset();
    deletePart(m_world);
    deletePart(m_panZoom);
    m_hud.reset();
    m_modalDialog.reset();
    m_completionDialog.reset();
    m_ownsParts = false;
}

// ---------------------------------------------------------------- HUD

cGlowCheckBox* cGame::hudCheckBox(std::int32_t id) const
{
    // dynamic_cast gives null when the id holds another kind of widget, so callers then behave as
    // if there were no HUD.
    return m_hud ? dynamic_cast<cGlowCheckBox*>(m_hud->getObject(id)) : nullptr;
}

void cGame::setSpeedUp(bool on)
{
    if (cGlowCheckBox* speedUp = hudCheckBox(kHudSpeedUp)) {
        // The flag stored is what the box reports after setState, not the requested value.
        speedUp->setState(on ? 1 : 0);
        on = speedUp->isChecked();
    }
    if (g_gameState != nullptr)
        g_gameState->m_speedUp = on;
}

void cGame::setPaused(bool paused)
{
    // With a pause box, only the box changes here and applyPauseState copies its state to the game
    // state; without one, the game state is set directly.
    if (cGlowCheckBox* pause = hudCheckBox(kHudPause))
        pause->setState(paused ? 1 : 0);
    else if (g_gameState != nullptr)
        g_gameState->setPaused(paused);
    // Pausing always switches speed-up off.
    if (applyPauseState())
        setSpeedUp(false);
}

bool cGame::applyPauseState()
{
    if (g_gameState == nullptr)
        return false;
    // Without a HUD (no "game/game.xml") the game state's flag is the pause.
    const cGlowCheckBox* pause = hudCheckBox(kHudPause);
    const bool paused = pause != nullptr ? pause->isChecked() : g_gameState->m_paused;
    g_gameState->setPaused(paused);
    if (m_hud) {
        m_hud->setVisible(kHudPauseTitle, paused);
        if (paused)
            if (guiObject* title = m_hud->getObject(kHudPauseTitle))
                title->reset();
    }
    // Enemy sounds stop on pause, while the constructions update their sound on both pause and
    // resume.
    if (paused && m_enemyManager != nullptr)
        m_enemyManager->stopSounds();
    if (m_constructionsManager != nullptr)
        m_constructionsManager->updateSound();
    return paused;
}

namespace {

void highlight(cGlowCheckBox* button, std::int32_t hint, bool on)
{
    if (button == nullptr)
        return;
    button->setGlowActive(on);
    // The tooltip shows only when the glow is switched on.
    if (!on || g_toolTip == nullptr)
        return;
    Engine::cVector2 at;
    button->getScreenPosition(at);
    g_toolTip->show(&hint, &at, false, false);
}

} // namespace

void cGame::highlightPauseButton(bool on)
{
    highlight(hudCheckBox(kHudPause), kPauseHint, on);
}

void cGame::highlightSpeedupButton(bool on)
{
    highlight(hudCheckBox(kHudSpeedUp), kSpeedUpHint, on);
}

bool cGame::isDialogShown() const
{
    // Either panel counts only while shown; the dialogs count whenever they exist.
    return (m_missionOver && m_missionOver->isShown()) || (m_inGameMenu && m_inGameMenu->isShown()) || m_modalDialog
           || m_completionDialog;
}

std::vector<iTarget*> cGame::getTargets(std::int32_t kind) const
{
    std::vector<iTarget*> targets;
    // Kind 2 gives the towers and kind 3 the interceptors' targets. Any other kind, or a missing
    // manager, gives an empty list.
    if (kind == 2 && m_towersManager != nullptr) {
        for (const auto& tower : m_towersManager->getTowers())
            targets.push_back(tower.get());
    } else if (kind == 3 && m_interceptorsManager != nullptr) {
        m_interceptorsManager->collectTargets(targets);
    }
    return targets;
}

void cGame::storeHeroSlots()
{
    // Only the records: the widgets are rebuilt when a mission restarts.
    if (m_towersBar != nullptr)
        m_towersBar->storeHeroSlots(false);
}

void cGame::pauseOnDeactivate()
{
    // A floating tower is cancelled even when the HUD is blocked.
    if (m_towersManager != nullptr)
        m_towersManager->cancelFloatingTower();
    if (g_gameState == nullptr || g_gameState->m_hudBlocked)
        return;
    if (cGlowCheckBox* pause = hudCheckBox(kHudPause))
        pause->setState(1);
    applyPauseState();
    setSpeedUp(false);
}

std::int32_t cGame::convertCurrency(const std::int32_t& from, const std::int32_t& to, const std::int32_t& amount)
{
    // Currency codes are 0 money, 1 stars, 2 coins. Only neighbouring pairs (coins and stars,
    // stars and money) have a rate; every other pair gives -1.
    constexpr std::int32_t kMoney = 0;
    constexpr std::int32_t kStars = 1;
    constexpr std::int32_t kCoins = 2;
    const auto value = static_cast<float>(amount);
    // A rate that is not above 0 would divide by zero or turn every price negative.
    const bool coinsRated = g_coinsToStars > 0.0f && std::isfinite(g_coinsToStars);
    const bool starsRated = g_starsToMoney > 0.0f && std::isfinite(g_starsToMoney);
    // Any conversion involving coins needs the coin rate, and any involving money needs the star
    // rate.
    if ((from == kCoins || to == kCoins) && !coinsRated)
        return -1;
    if ((from == kMoney || to == kMoney) && !starsRated)
        return -1;
    // For example, 3 coins at rate 4 give ceil(12) = 12 stars, and 5 stars converted back to coins
    // give ceil(1.25) = 2.
    if (from == kCoins && to == kStars)
        return Engine::truncateToInt(std::ceil(value * g_coinsToStars));
    if (from == kStars && to == kMoney)
        return Engine::truncateToInt(std::ceil(value * g_starsToMoney));
    // Dividing rounds up and never gives less than 1, so even 0 stars cost one coin.
    if (from == kStars && to == kCoins)
        return std::max(Engine::truncateToInt(std::ceil(value / g_coinsToStars)), 1);
    if (from == kMoney && to == kStars)
        return std::max(Engine::truncateToInt(std::ceil(value / g_starsToMoney)), 1);
    return -1;
}
