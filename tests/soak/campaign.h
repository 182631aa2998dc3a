#pragma once
// The shipped campaign played from a new profile by a scripted player,
// headless and seeded: the mission screen over the data set (cDataServices),
// a real profile in the per-user folder, the game's own code for everything
// a player does. Before each mission the player spends its stars in the
// shop's towers column and opens the mission's start view (which hands out
// the start supplies); in the mission it builds the towers the profile has
// on the tower places that cover the roads best, speeds up, upgrades,
// repairs and sells as money allows and uses the supplies it holds. Each
// mission is also left once through the in-game menu (the screen unloads,
// and the mission resumes from its save when the player comes back) and
// restarted once through the in-game menu. A won mission goes on through
// the hero collection, the mission-over panel's next-mission button, the
// shop and the start view, as a player's would.
//
// Everything a player clicks is clicked: a press on a point of the widget
// in one frame and its release in the next, the mission screen updated at
// 60 frames a second of simulated time and drawn now and then.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/apphelpers.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "common/refusing_disk.h"
#include "game/ingamemenu.h"
#include "game/missionover.h"
#include "game/towers/engineer.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar.h"
#include "game/units/path.h"
#include "gui/manager.h"
#include "menus/missiongoals.h"
#include "menus/tutorialmanager.h"
#include "resource/resourcemanager.h"
#include "soak/combat_mission.h"
#include "ui/dialog.h"
#include "ui/floatedtower.h"
#include "ui/noticedialog.h"
#include "ui/notification.h"
#include "ui/shoppagetower.h"
#include "ui/shoppagetowersub.h"

namespace campaign {

using Engine::cVector2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kWidth = 1024;
constexpr std::int32_t kHeight = 768;
/** Frames between two looks of the player at the battle. */
constexpr int kThinkEvery = 12;
/** A mission still running after this many frames (half an hour) is held by something: a fault. */
constexpr int kMostFrames = 60 * 60 * 30;

/** What one mission of the campaign came to. */
struct sMissionReport {
    std::int32_t world = 0;
    std::int32_t mission = 0;
    bool won = false;
    std::int32_t lives = 0;
    /** Seconds of battle, the speed-up counted. */
    float simulated = 0.0f;
    std::int32_t starsBefore = 0;
    std::int32_t levelsBought = 0;
    std::int32_t built = 0;
    std::int32_t upgraded = 0;
    std::int32_t repaired = 0;
    std::int32_t sold = 0;
    std::int32_t supplies = 0;
    std::int32_t left = 0;
    std::int32_t restarted = 0;
    /** Notices of a write the disk refused, in all and over the end of the mission. */
    std::int32_t notices = 0;
    std::int32_t noticesAtEnd = 0;
};

struct sOptions {
    std::uint32_t seed = 1;
    /**
     * The world the player starts in. The worlds before it count as won
     * without a medal, so that no star of theirs helps: the least a player
     * who reached this world has.
     */
    std::int32_t firstWorld = 0;
    /** Leave and resume in every wave, and restart once half the waves are over (the long form). */
    bool leaveEveryWave = false;
    /** Frames between two drawings of the mission screen. */
    int drawEvery = 20;
    /**
     * The disk refuses every write of a file whose path ends with this
     * (empty: none) and takes every other. The player then neither leaves
     * nor restarts a mission, and closes each notice of it as it shows.
     */
    std::string refusedWrites;
    /** The window loses the focus once in every wave and gets it back: the application saves the game each time. */
    bool switchAwayEveryWave = false;
};

/** The engine's services, a new profile and the mission screen; everything goes again at the end. */
class cCampaign {
public:
    cCampaign(const std::string& base, const sOptions& options)
        : m_options(options), m_services(base, kWidth, kHeight, 20000), m_random(options.seed)
    {
        if (!options.refusedWrites.empty())
            m_disk = std::make_unique<testing_io::cRefusingDisk>(testing_io::cRefusingDisk::eStage::Rename, ENOSPC,
                                                                 options.refusedWrites);
        Engine::iInput::s_instance = &m_input;
        clearPointerCache();
        TexturesRegistry::destroyInstance();
        g_rendererReady = true;
        g_loadState = 1;
        // A first start: the main menu opens the profile of the default name.
        new Engine::cProfile("Player");
        g_gameState->resetUserProfile();
        g_gameState->load();
        cEnemyManager::forgetUnitsTable();
        Engine::crtSrand(options.seed);
        PfxParticles::SeedParticleRandom(options.seed);
        g_gameScreen = new cGame();
    }
    ~cCampaign()
    {
        if (g_game != nullptr)
            g_gameScreen->unloadResources();
        delete g_gameScreen;
        g_gameScreen = nullptr;
        delete Engine::cProfile::s_instance;
        g_loadState = 0;
        g_rendererReady = false;
        TexturesRegistry::destroyInstance();
        clearPointerCache();
        Engine::iInput::s_instance = nullptr;
    }
    cCampaign(const cCampaign&) = delete;
    cCampaign& operator=(const cCampaign&) = delete;

    /** Where the scripted player met what no player should; empty when all went well. */
    const std::vector<std::string>& faults() const { return m_faults; }

    /**
     * Plays the campaign from its first mission, in order, until `count`
     * missions are over or one is lost. The report of each mission played.
     */
    std::vector<sMissionReport> play(int count)
    {
        std::vector<sMissionReport> reports;
        for (int world = 0; world < m_options.firstWorld; ++world)
            passWorld(world);
        g_gameState->m_currentWorld = m_options.firstWorld;
        g_gameState->m_currentMission = 0;
        bool loaded = false;
        for (int i = 0; i < count; ++i) {
            sMissionReport report;
            report.world = cWorld::getWorldNumber(g_gameState->m_currentWorld);
            report.mission = g_gameState->m_currentMission;
            report.starsBefore = g_gameState->getStars();
            report.levelsBought = visitShop();
            openStartView();
            if (!loaded) {
                // The selection's start view accepted: the mission screen loads.
                enterMissionScreen();
                loaded = true;
            } else {
                // The shop's continue: back to the mission the last one's next button loaded.
                g_gameScreen->updateSupplyButtons();
                if (g_gameScreen->m_towersBar != nullptr)
                    g_gameScreen->m_towersBar->rebuild();
            }
            if (g_game == nullptr) {
                fault("the mission screen did not load");
                break;
            }
            playMission(report);
            reports.push_back(report);
            if (!report.won || i + 1 == count)
                break;
            if (m_lastRequest == cGame::kExitMissionSelection) {
                // The world's last mission leads to the selection: the next open mission is chosen there.
                g_gameScreen->unloadResources();
                loaded = false;
                if (!chooseOpenMission())
                    break;
            } else if (m_lastRequest != cGame::kExitShopNextMission || g_game == nullptr) {
                fault("the won mission led nowhere");
                break;
            }
        }
        return reports;
    }

private:
    // ---------------------------------------------------------------- frames

    /** One frame of the application for the mission screen: the pointer, the update, now and then the drawing. */
    std::int32_t frame()
    {
        // What the application's update runs around the screen in mode 3.
        g_explodingManager->update(kFrame);
        updatePointerSnapshot();
        cTutorialManager* tutorials = getTutorialManager();
        if (tutorials != nullptr)
            tutorials->update(kFrame);
        cNotification* notifications = getNotifications();
        if (notifications != nullptr)
            notifications->update(kFrame);
        g_gameSoundManager->update(kFrame);
        const std::int32_t request = g_gameScreen->update(kFrame);
        if (++m_frames % m_options.drawEvery == 0) {
            gfxRenderer& renderer = m_services.renderer();
            renderer.beginFrame();
            g_gameScreen->render();
            if (tutorials != nullptr)
                tutorials->draw();
            if (notifications != nullptr)
                notifications->render();
            renderer.flush();
            renderer.endFrame();
        }
        m_services.device().clearCalls();
        return request;
    }

    /**
     * The middle of what the widget's hit test takes on a 2-pixel grid over
     * the screen: a pressed button's picture may sit a little lower, and the
     * release must still fall on it.
     */
    static bool pointOn(guiObject& widget, cVector2& at)
    {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (int y = 1; y < kHeight; y += 2)
            for (int x = 1; x < kWidth; x += 2) {
                const cVector2 point(static_cast<float>(x), static_cast<float>(y));
                if (!widget.hitTest(point))
                    continue;
                left = std::min(left, point.x);
                right = std::max(right, point.x);
                top = std::min(top, point.y);
                bottom = std::max(bottom, point.y);
            }
        at = cVector2((left + right) * 0.5f, (top + bottom) * 0.5f);
        return right >= left && widget.hitTest(at);
    }

    /**
     * A press on the widget in one frame and its release in the next; the
     * requests of both frames (the last that is not 0). False when the
     * widget shows nowhere on the screen.
     */
    bool click(guiObject* widget, std::int32_t& request)
    {
        cVector2 at;
        if (widget == nullptr || !widget->isVisible() || !pointOn(*widget, at))
            return false;
        m_input.position = at;
        m_input.down = true;
        const std::int32_t pressed = frame();
        m_input.down = false;
        const std::int32_t released = frame();
        request = released != cGame::kExitNone ? released : pressed;
        return true;
    }
    bool click(guiObject* widget)
    {
        std::int32_t ignored = 0;
        return click(widget, ignored);
    }

    /** A key held for one frame. */
    void pressKey(std::uint32_t code)
    {
        m_input.keys.insert(code);
        frame();
        m_input.keys.erase(code);
    }

    void fault(const std::string& what)
    {
        m_faults.push_back("world " + std::to_string(g_gameState->m_currentWorld) + ", mission " +
                           std::to_string(g_gameState->m_currentMission) + ": " + what);
    }

    std::uint32_t next(std::uint32_t below) { return (m_random = m_random * 1103515245u + 12345u) / 65536u % below; }

    // ---------------------------------------------------------------- between missions

    /** Mode 3 entered: the mission screen precaches and loads the current mission (or its save). */
    void enterMissionScreen()
    {
        g_gameScreen->precache();
        if (!g_gameScreen->loadPending())
            fault("the mission screen did not load");
        m_services.device().clearCalls();
    }

    /** The start view of the current mission, as the selection and the shop's continue open it; accepted. */
    void openStartView()
    {
        cMissionGoalsView view;
        int world = g_gameState->m_currentWorld;
        int mission = g_gameState->m_currentMission;
        if (!view.hasChild("accept")) {
            fault("the start view has no layout");
            return;
        }
        view.setMission(world, mission);
        view.show();
        view.update(kFrame);
    }

    /**
     * The shop's towers column of the current world from the shop's own
     * layout: levels bought one at a time, round the tower types in the
     * order of their use against this campaign's armies, while stars last.
     */
    int visitShop()
    {
        constexpr const char* kLayout = "shop_extended/shop_extended_view.xml";
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        Engine::iXML* root = resources->getXML(kLayout);
        const Engine::iXML* column = findTowersColumn(root);
        const Engine::iXML* entry = column != nullptr ? getCurrentWorldInfo(column) : nullptr;
        int bought = 0;
        if (entry == nullptr) {
            fault("the shop has no towers column for the world");
        } else {
            cPageTower page(entry, cVector2());
            static constexpr std::uint32_t kOrder[] = {2, 0, 3, 1};
            for (bool any = true; any;) {
                any = false;
                for (std::uint32_t type : kOrder) {
                    if (type >= page.getPageCount())
                        continue;
                    page.show(type, true);
                    if (cPageTowerSub* sub = page.getCurrentPage(); sub != nullptr && sub->buyUpgrade()) {
                        any = true;
                        ++bought;
                    }
                }
            }
        }
        if (root != nullptr)
            resources->releaseResource(kLayout);
        return bought;
    }

    static const Engine::iXML* findTowersColumn(const Engine::iXML* root)
    {
        Engine::iXML* back = nullptr;
        Engine::iXML* tabs = nullptr;
        if (root == nullptr || !root->getChild("shop_back", back) || !back->getChild("tab_control", tabs))
            return nullptr;
        Engine::iXML* column = nullptr;
        for (std::size_t i = 0; tabs->getChildAt(i, column); ++i)
            if (column->getAttribute(L"type") == L"towers")
                return column;
        return nullptr;
    }

    /**
     * The profile of a player who won every mission of the world without a
     * medal (no stars), as the game's victories write it: each mission
     * played, and the next world unlocked with its first mission open.
     */
    static void passWorld(int world)
    {
        constexpr std::int32_t kPlayed = 5;
        const int number = cWorld::getWorldNumber(world);
        const int missions = g_gameConfig != nullptr ? g_gameConfig->getMissionCount(static_cast<std::uint32_t>(world)) : 0;
        for (int mission = 0; mission < missions; ++mission)
            Engine::cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, number, mission), kPlayed);
        if (world + 1 >= cGameState::getWorldsCount())
            return;
        const int next = cWorld::getWorldNumber(world + 1);
        Engine::cProfile::setInt(getProfileKey(kKeyUnlockedWorlds), next + 1);
        Engine::cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, next, 0), 1);
        g_gameState->saveGame();
    }

    /** In the selection, the first mission of the worlds in order that is open and not played yet; false when none is. */
    bool chooseOpenMission()
    {
        for (int world = 0; world < cGameState::getWorldsCount(); ++world) {
            const int number = cWorld::getWorldNumber(world);
            const int missions = g_gameConfig != nullptr ? g_gameConfig->getMissionCount(static_cast<std::uint32_t>(world)) : 0;
            for (int mission = 0; mission < missions; ++mission)
                if (Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionState, number, mission), 0) == 1) {
                    g_gameState->m_currentWorld = world;
                    g_gameState->m_currentMission = mission;
                    return true;
                }
        }
        fault("no open mission is left in the selection");
        return false;
    }

    // ---------------------------------------------------------------- the mission

    void playMission(sMissionReport& report)
    {
        cGame& game = *g_gameScreen;
        const std::uint32_t waves = game.m_world->getWaveCount();
        const std::uint32_t restartWave = m_options.leaveEveryWave ? waves / 2 : 0;
        const std::uint32_t leaveWave = waves / 2;
        const bool leaveAndRestart = m_options.refusedWrites.empty();
        m_sold = false;
        m_notices = 0;
        m_noticesAtEnd = 0;
        m_lastLives = g_gameState->m_lives;
        startPlaying(report);
        int inWave = 0;
        std::uint32_t wave = game.m_world->getCurrentWave();
        std::uint32_t lastLeftWave = waves;
        for (int frames = 0; frames < kMostFrames; ++frames) {
            if (game.m_state == cGame::kWon || game.m_state == cGame::kLost)
                break;
            if (closeNotice())
                continue;
            if (game.m_state == cGame::kPlaying && !g_gameState->m_paused)
                report.simulated += kFrame * (g_gameState->m_speedUp ? static_cast<float>(g_gameState->m_speedUpFactor) : 1.0f);
            // A lesson of the tutorial pauses the battle: the player reads it and plays on.
            if (game.m_state == cGame::kPlaying && g_gameState->m_paused)
                resume();
            const std::uint32_t now = game.m_world->getCurrentWave();
            inWave = now == wave ? inWave + 1 : 0;
            wave = now;
            if (inWave == 90 && leaveAndRestart && report.restarted == 0 && wave == restartWave) {
                restartThroughMenu(report);
                continue;
            }
            const bool leave = m_options.leaveEveryWave ? lastLeftWave != wave : (report.left == 0 && wave == leaveWave);
            if (inWave == 120 && leaveAndRestart && leave && wave > 0) {
                lastLeftWave = wave;
                leaveAndResume(report);
                continue;
            }
            if (inWave == 60 && m_options.switchAwayEveryWave) {
                onPause(true);
                onPause(false);
            }
            if (frames % kThinkEvery == 0)
                think(report);
            frame();
        }
        report.lives = g_gameState->m_lives;
        if (game.m_state == cGame::kWon) {
            report.won = true;
            finishVictory();
        } else if (game.m_state == cGame::kLost) {
            finishDefeat();
        } else {
            // What holds the mission: the enemies left on the field.
            std::string left;
            for (const cEnemyBase* unit : game.m_enemyManager->getEnemies())
                left += " " + std::to_string(unit->getClassIndex()) + "@" + std::to_string(static_cast<int>(unit->getDistance()));
            fault("the mission did not end; wave " + std::to_string(game.m_world->getCurrentWave() + 1) + ", enemies (class@distance):" + left);
        }
        report.notices = m_notices;
        report.noticesAtEnd = m_noticesAtEnd;
    }

    /** A notice of the disk's refusal on the mission screen, counted and closed with its button as a player would. */
    bool closeNotice()
    {
        cGame& game = *g_gameScreen;
        auto* notice = dynamic_cast<cNoticeDialog*>(game.getModalDialog());
        if (notice == nullptr)
            return false;
        ++m_notices;
        if (game.m_state == cGame::kWon || game.m_state == cGame::kLost || game.m_state == cGame::kMissionOver)
            ++m_noticesAtEnd;
        if (!click(notice->getObject(1)))
            fault("the notice has no button to close it");
        return true;
    }

    /** The mission loaded (paused, its first wave begun): towers first, then the battle runs at the speed-up. */
    void startPlaying(sMissionReport& report)
    {
        // Each load makes the level anew: the survey of the last one is gone with it.
        m_surveyed = -1;
        m_lastLives = g_gameState->m_lives;
        think(report);
        resume();
    }

    /** The speed-up key: the battle runs unpaused at the speed-up. */
    void resume()
    {
        pressKey(cGame::kKey2);
        if (g_gameState->m_paused)
            g_gameScreen->setPaused(false);
    }

    /** The HUD's back button, then a button of the in-game menu, then the confirmation's yes. */
    std::int32_t throughInGameMenu(std::int32_t button)
    {
        cGame& game = *g_gameScreen;
        std::int32_t request = 0;
        if (!click(game.getHud() != nullptr ? game.getHud()->getObject(cGame::kHudBack) : nullptr, request) ||
            game.m_state != cGame::kInGameMenu) {
            fault("the back button did not open the in-game menu");
            return 0;
        }
        cInGameMenu* menu = game.getInGameMenu();
        if (!click(menu != nullptr ? menu->getObject(button) : nullptr, request) || game.getModalDialog() == nullptr) {
            fault("the in-game menu's button asked nothing");
            return 0;
        }
        if (!click(game.getModalDialog()->getObject(1), request))
            fault("the confirmation has no yes");
        for (int i = 0; i < 10 && request == cGame::kExitNone && game.getModalDialog() == nullptr && game.m_state == cGame::kInGameMenu; ++i)
            request = frame();
        return request;
    }

    /** Left through the in-game menu: the screen unloads; the player comes back through the start view and resumes. */
    void leaveAndResume(sMissionReport& report)
    {
        const std::int32_t request = throughInGameMenu(cInGameMenu::kMissionId);
        if (request != cGame::kExitMissionSelection) {
            fault("leaving the mission asked for " + std::to_string(request));
            return;
        }
        ++report.left;
        // The application leaves mode 3: the mission screen unloads.
        g_gameScreen->unloadResources();
        if (!cGame::hasSaveFile())
            fault("no save to resume the mission from");
        openStartView();
        enterMissionScreen();
        startPlaying(report);
    }

    void restartThroughMenu(sMissionReport& report)
    {
        throughInGameMenu(cInGameMenu::kRestartId);
        if (g_gameScreen->m_state != cGame::kPlaying || g_gameScreen->m_world->getCurrentWave() != 0) {
            fault("the restart did not start the mission again");
            return;
        }
        ++report.restarted;
        startPlaying(report);
    }

    /** The hero collection ends with its done button; the result shows; the next mission's button. */
    void finishVictory()
    {
        cGame& game = *g_gameScreen;
        m_lastRequest = cGame::kExitNone;
        for (int i = 0; i < 600 && game.m_state == cGame::kWon; ++i) {
            if (closeNotice())
                continue;
            if (game.getModalDialog() != nullptr) {
                click(game.getModalDialog()->getObject(1));
                continue;
            }
            if (game.m_towersBar != nullptr && game.m_towersBar->isIdle())
                click(game.m_towersBar->getLeftManager().getObject(cTowersBarV1::kDoneId));
            else
                frame();
        }
        if (game.m_state != cGame::kMissionOver) {
            fault("the victory did not reach the result");
            return;
        }
        leaveResult(2);
    }

    void finishDefeat()
    {
        cGame& game = *g_gameScreen;
        for (int i = 0; i < 600 && game.m_state == cGame::kLost; ++i)
            if (!closeNotice())
                frame();
        if (game.m_state == cGame::kMissionOver)
            leaveResult(cMissionOver::kMissionSelectorId);
    }

    /** Once the result panel has played out, its button; the request the game hands on. */
    void leaveResult(std::int32_t button)
    {
        cGame& game = *g_gameScreen;
        cMissionOver* panel = game.getMissionOver();
        for (int i = 0; i < 60 * 20 && panel != nullptr && panel->getState() != cMissionOver::kFinalState; ++i)
            if (!closeNotice())
                frame();
        std::int32_t request = cGame::kExitNone;
        if (panel == nullptr || !click(panel->getObject(button), request)) {
            fault("the result panel has no button " + std::to_string(button));
            return;
        }
        // The last mission: the completion dialog's button leads to the selection.
        for (int i = 0; i < 120 && request == cGame::kExitNone; ++i) {
            if (cDialog* done = game.getCompletionDialog())
                click(done->getObject(1), request);
            else
                request = frame();
        }
        m_lastRequest = request;
    }

    // ---------------------------------------------------------------- the battle

    /** One look at the battle: supplies, repairs, upgrades, a sale, new towers. */
    void think(sMissionReport& report)
    {
        cGame& game = *g_gameScreen;
        if (game.m_state != cGame::kPlaying || game.m_towersManager == nullptr)
            return;
        useSupplies(report);
        repairTowers(report);
        upgradeTowers(report);
        sellOnce(report);
        while (buildTower(report)) {
        }
        m_lastLives = g_gameState->m_lives;
    }

    void useSupplies(sMissionReport& report)
    {
        cGame& game = *g_gameScreen;
        const std::size_t enemies = game.m_enemyManager != nullptr ? game.m_enemyManager->getEnemyCount() : 0;
        const auto use = [&](std::int32_t item, std::int32_t button) {
            if (cGame::getItemCount(item) <= 0)
                return;
            game.onSupplyButton(button);
            ++report.supplies;
        };
        // A life lost with the field still full: the strike around the base.
        if (g_gameState->m_lives < m_lastLives && enemies >= 4)
            use(cGame::kItemSecurityStrike, cGame::kHudSecurityStrike);
        if (enemies >= 16 && game.m_supplyTimers[cGame::kFreezeTimer].remaining <= 0.0f)
            use(cGame::kItemFreeze, cGame::kHudFreeze);
        if (g_gameState->m_lives <= 10 && enemies >= 6 && game.m_supplyTimers[cGame::kGodHandTimer].remaining <= 0.0f)
            use(cGame::kItemGodHand, cGame::kHudGodHand);
        int damaged = 0;
        for (const auto& tower : game.m_towersManager->getTowers())
            damaged += tower->getHealthPercent() < 50 ? 1 : 0;
        if (damaged >= 2 && !game.m_towersManager->isAutorepair())
            use(cGame::kItemAutorepair, cGame::kHudAutorepair);
    }

    void repairTowers(sMissionReport& report)
    {
        cTowersManager& towers = *g_gameScreen->m_towersManager;
        for (const auto& tower : towers.getTowers())
            if (tower->getHealthPercent() < 60 && tower->getRepairPrice() > 0 && g_gameState->getMoney() >= tower->getRepairPrice()) {
                towers.repairTower(tower.get());
                ++report.repaired;
            }
    }

    void upgradeTowers(sMissionReport& report)
    {
        cTowersManager& towers = *g_gameScreen->m_towersManager;
        std::vector<cTowerBase*> ready;
        for (const auto& tower : towers.getTowers())
            if (tower->canUpgrade())
                ready.push_back(tower.get());
        for (cTowerBase* tower : ready) {
            // Into a branch: the one the shop opened, either when both are open.
            const cNode* node = tower->getNode();
            bool first = true;
            if (tower->getLevel() >= node->getLastSubLevel()) {
                const cNode* a = node->getChild(0);
                const cNode* b = node->getChild(1);
                const bool openA = a != nullptr && a->m_maxSubLevel >= 1;
                const bool openB = b != nullptr && b->m_maxSubLevel >= 1;
                first = openA && (!openB || next(2) == 0);
            }
            bool inStars = false;
            const std::int32_t price = tower->getUpgradePrice(first ? 0 : 1, inStars);
            if (inStars || g_gameState->getMoney() < price)
                continue;
            towers.performUpgrade(tower, first);
            ++report.upgraded;
        }
    }

    /** Once the last wave has sent everything: the tower that covers least is sold. */
    void sellOnce(sMissionReport& report)
    {
        cGame& game = *g_gameScreen;
        const cMissionManager* missions = game.m_world->getMissionManager();
        if (m_sold || missions == nullptr || !missions->isWaveAllSent() || game.m_world->getCurrentWave() + 1 < game.m_world->getWaveCount())
            return;
        cTowersManager& towers = *game.m_towersManager;
        cTowerBase* weakest = nullptr;
        int least = 0;
        for (const auto& tower : towers.getTowers()) {
            const int covered = coverage(tower->getPosition(), tower->getNode()->attack_radius[0]);
            if (weakest == nullptr || covered < least) {
                weakest = tower.get();
                least = covered;
            }
        }
        if (weakest == nullptr || towers.getTowers().size() < 3)
            return;
        m_sold = true;
        towers.getTowerInfo().setTower(weakest);
        towers.sellTower();
        ++report.sold;
    }

    /** Road samples within the reach of the point: what a tower there would cover. */
    static int coverage(const cPath& path, const cVector2& at, float reach)
    {
        int covered = 0;
        for (unsigned i = 0; i < path.getPointCount(); i += 4) {
            cVector2 point;
            path.getPoint(i, point);
            const cVector2 d = point - at;
            covered += d.x * d.x + d.y * d.y <= reach * reach ? 1 : 0;
        }
        return covered;
    }
    int coverage(const cVector2& at, float reach) const
    {
        int covered = 0;
        for (const cPath* path : g_gameScreen->m_world->getPaths())
            covered += coverage(*path, at, reach);
        return covered;
    }

    /** A tower place and, per tower type and road, the share of the road a tower of the type there reaches. */
    struct sPlace {
        cVector2 at;
        std::uint32_t size = 0;
        std::array<std::vector<float>, 4> reach;
    };

    /**
     * The level as the player sizes it up once a mission is loaded: the free
     * places of both sizes, what each tower type would reach from them, the
     * platform each type needs and the roads the waves use.
     */
    void surveyField()
    {
        cGame& game = *g_gameScreen;
        const cWorld& world = *game.m_world;
        m_surveyed = 1;
        m_roads = world.getPaths();
        const cTowersHierarchy* table = getTowersHierarchy(world.getWorldNumberSelected());
        for (std::int32_t type = 0; type < 4; ++type) {
            m_platform[static_cast<std::size_t>(type)] = 0;
            cNode* node = table != nullptr ? table->getTower(static_cast<unsigned>(type)) : nullptr;
            const cVector2 nowhere;
            std::unique_ptr<cTowerBase> probe(node != nullptr ? game.m_towersManager->createTower(type, node, world.getWorldNumberSelected(), &nowhere, false) : nullptr);
            if (probe) {
                m_platform[static_cast<std::size_t>(type)] = probe->getPlatformSize();
                m_engineer[static_cast<std::size_t>(type)] = dynamic_cast<const cEngineer*>(probe.get()) != nullptr;
            }
        }
        m_places.clear();
        std::vector<cVector2> cells;
        for (std::uint8_t size = 1; size <= 2; ++size) {
            world.getCellCentres(size, cells);
            for (cVector2 at : cells) {
                world.snapToTowerPlace(at);
                sPlace place;
                place.at = at;
                place.size = world.canBuildAt(at);
                for (std::int32_t type = 0; type < 4; ++type) {
                    const cNode* node = table != nullptr ? table->getTower(static_cast<unsigned>(type)) : nullptr;
                    for (const cPath* road : m_roads) {
                        const float samples = static_cast<float>(std::max(1u, road->getPointCount() / 4));
                        place.reach[static_cast<std::size_t>(type)].push_back(
                            node != nullptr ? static_cast<float>(coverage(*road, at, node->attack_radius[0])) / samples : 0.0f);
                    }
                }
                m_places.push_back(place);
            }
        }
    }

    /** Per road, per unit class, how much of the waves still to come takes it; a tank counts for more than a rifleman. */
    std::vector<std::array<float, 8>> threats() const
    {
        static constexpr float kToughness[8] = {1.0f, 1.3f, 4.0f, 10.0f, 7.0f, 3.5f, 2.5f, 7.0f};
        std::vector<std::array<float, 8>> threat(m_roads.size(), std::array<float, 8>{});
        const cWorld& world = *g_gameScreen->m_world;
        const cMissionManager* missions = world.getMissionManager();
        if (missions == nullptr)
            return threat;
        const auto& waves = missions->getWaves();
        // What is still to come of the wave on the field and the next one
        // (its markers show it) counts in full, the waves after less.
        const std::size_t current = world.getCurrentWave();
        for (std::size_t w = current; w < waves.size(); ++w)
            for (const cWaveEntry& entry : waves[w]->getEntries()) {
                if (entry.m_unitId < 0 || entry.m_unitId > 7)
                    continue;
                const float weight = w <= current + 1 ? 1.0f : 0.3f;
                const std::int32_t count = w == current ? entry.m_remainingCount : std::max(entry.m_loadedCount, 1);
                for (std::size_t r = 0; r < m_roads.size(); ++r)
                    if (m_roads[r]->getId() == entry.m_pathId)
                        threat[r][static_cast<std::size_t>(entry.m_unitId)] +=
                            weight * static_cast<float>(count) * kToughness[entry.m_unitId];
            }
        return threat;
    }

    /**
     * The next tower the player buys: of the types the money buys and the
     * free places, the one whose reach over the roads, against the classes
     * the standing towers answer least, is worth most for its price. Type
     * -1: none.
     */
    std::int32_t plan(cVector2& where, std::int32_t& price) const
    {
        float value = 0.0f;
        return plan(where, price, value, g_gameState->getMoney());
    }

    std::int32_t plan(cVector2& where, std::int32_t& price, float& bestValue, std::int32_t money) const
    {
        cGame& game = *g_gameScreen;
        const cTowersHierarchy* table = getTowersHierarchy(game.m_world->getWorldNumberSelected());
        if (table == nullptr)
            return -1;
        const std::vector<std::array<float, 8>> threat = threats();
        std::array<float, 8> answered{};
        std::array<int, 4> engineers{};
        for (const auto& tower : game.m_towersManager->getTowers()) {
            const auto type = static_cast<std::size_t>(tower->getType());
            if (type < 4 && m_engineer[type]) {
                ++engineers[type];
                continue;
            }
            for (unsigned c = 0; c < 8; ++c)
                answered[c] += tower->getNode()->getHitCoefficient(tower->getLevel(), c);
        }
        std::int32_t best = -1;
        bestValue = 0.0f;
        for (const sPlace& place : m_places) {
            if (!game.m_towersManager->canPlaceAt(place.at, nullptr))
                continue;
            for (std::int32_t type = 0; type < 4; ++type) {
                const std::uint32_t size = m_platform[static_cast<std::size_t>(type)];
                const cNode* node = table->getTower(static_cast<unsigned>(type));
                if (node == nullptr || size == 0 || place.size < size || node->price[0] > money)
                    continue;
                // Engineers fire at nothing: they only hold vehicles up, and two are plenty.
                const bool engineer = m_engineer[static_cast<std::size_t>(type)];
                if (engineer && engineers[static_cast<std::size_t>(type)] >= 2)
                    continue;
                float value = 0.0f;
                for (std::size_t r = 0; r < m_roads.size(); ++r)
                    for (unsigned c = engineer ? 1u : 0u; c < (engineer ? 6u : 8u); ++c)
                        value += place.reach[static_cast<std::size_t>(type)][r] * threat[r][c] * node->getHitCoefficient(0, c) /
                                 (1.0f + answered[c]) * (engineer ? 0.3f : 1.0f);
                value /= static_cast<float>(std::max(node->price[0], 1));
                if (value > bestValue) {
                    bestValue = value;
                    best = type;
                    where = place.at;
                    price = node->price[0];
                }
            }
        }
        return best;
    }

    /** The planned tower, once the money buys it: taken from the bar and dropped on its place; false when none was built. */
    bool buildTower(sMissionReport& report)
    {
        cGame& game = *g_gameScreen;
        cTowersManager& towers = *game.m_towersManager;
        if (m_surveyed < 0)
            surveyField();
        cVector2 place;
        std::int32_t price = 0;
        std::int32_t type = plan(place, price);
        if (type < 0 || price > g_gameState->getMoney())
            return false;
        std::int32_t kind = 1;
        std::int32_t number = game.m_world->getWorldNumberSelected();
        towers.createTowerFromBar(type, kind, number);
        cTowerBase* floated = towers.getFloatedTower().getObject();
        if (floated == nullptr)
            return false;
        // The tower is dropped where the player lets go of it.
        floated->setPosition(place);
        const std::size_t before = towers.getTowers().size();
        towers.buildTower(false, place, 0.0f);
        if (towers.getTowers().size() == before) {
            fault("a tower was refused on a free place");
            return false;
        }
        ++report.built;
        return true;
    }

    sOptions m_options;
    /** Refuses what the options say until the campaign has gone. */
    std::unique_ptr<testing_io::cRefusingDisk> m_disk;
    cFakeInput m_input;
    combatsoak::cDataServices m_services;
    combatsoak::cDataGameState m_state;
    std::uint32_t m_random;
    int m_frames = 0;
    std::int32_t m_lastRequest = 0;
    std::int32_t m_lastLives = 0;
    bool m_sold = false;
    std::int32_t m_notices = 0;
    std::int32_t m_noticesAtEnd = 0;
    /** Whether the loaded level was surveyed (-1 not yet). */
    std::int32_t m_surveyed = -1;
    std::vector<sPlace> m_places;
    std::vector<cPath*> m_roads;
    std::array<std::uint32_t, 4> m_platform{};
    std::array<bool, 4> m_engineer{};
    std::vector<std::string> m_faults;
};

} // namespace campaign
