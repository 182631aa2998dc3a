#include "app/creation.h"

#include <cstdint>
#include <exception>
#include <string>

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/app.h"
#include "app/apphelpers.h"
#include "gui/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/perks.h"
#include "app/profilekeys.h"
#include "app/purchases.h"
#include "app/splash.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "gfx/renderer.h"
#include "graphics.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"
#include "menus/reminder.h"
#include "menus/selectionmanager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/addstarsdialog.h"
#include "ui/explodingmanager.h"
#include "ui/progressbar.h"
#include "ui/shopextendedview.h"
#include "ui/suppliescontrol.h"
#include "ui/tooltip.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kQuadCapacity = 20000;
constexpr std::int32_t kLastStep = 15;
constexpr const char* kNotificationsFile = "common/notifications.xml";

std::int32_t g_creationStep = 0;

template <class T>
void deleteGlobal(T*& global)
{
    delete global;
    global = nullptr;
}

// The old object goes first: some constructors register themselves only
// while their global is free, and some destructors clear it.
template <class T>
void recreate(T*& global)
{
    deleteGlobal(global);
    global = new T();
}

std::string describeError()
{
    try {
        throw;
    } catch (const char* text) {
        return text != nullptr ? text : "unknown error";
    } catch (const std::string& text) {
        return text;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

void loadAchievementsList()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = resources != nullptr ? resources->getXML(kNotificationsFile) : nullptr;
    if (Engine::cAchievementsSystem* achievements = Engine::getAchievementsSystem())
        achievements->load(document);
    releaseXml(document);
}

// On a first start there is no profile to read: the fresh state stands.
void createGameState()
{
    recreate(g_gameState);
    if (!isProfilesFileMissing())
        g_gameState->load();
}

void createTables()
{
    recreate(g_gameSoundManager);
    loadTowersHierarchies();
    recreate(g_perks);
}

// Returns true after the last step.
bool runStep(std::int32_t step)
{
    switch (step) {
    case 0:
        loadAchievementNames();
        g_eventManager = new cEventManager();
        break;
    case 1:
        loadAchievementsList();
        break;
    case 2:
        createGameState();
        break;
    case 3:
        deleteGlobal(g_reminder);
        g_reminder = createReminder();
        break;
    case 4:
        recreate(g_addStarsDialog);
        recreate(g_suppliesControl);
        break;
    case 5:
        recreate(g_purchases);
        break;
    case 7:
        recreate(g_explodingManager);
        break;
    case 8:
        recreate(g_mainMenu);
        break;
    case 9:
        recreate(g_selectionManager);
        break;
    case 10:
        recreate(g_gameScreen);
        break;
    case 11:
        recreate(g_shopExtendedView);
        break;
    case 12:
        recreate(g_options);
        g_messageView = nullptr;
        break;
    case 14:
        createTables();
        break;
    case kLastStep:
        recreate(g_toolTip);
        recreate(g_dialogsManager);
        return true;
    default:
        // Steps 5, 6 and 13 create objects this program does not have yet, or nothing.
        break;
    }
    return false;
}

bool resetDevice()
{
    std::int32_t width = 1024, height = 768;
    if (const Engine::iGraphics* graphics = Engine::iGraphics::s_instance) {
        width = static_cast<std::int32_t>(graphics->getWidth());
        height = static_cast<std::int32_t>(graphics->getHeight());
    }
    Engine::trace("Screen size %d x %d", width, height);
    return gfxRenderer::getInstance()->resetDevice(kQuadCapacity, width, height);
}

} // namespace

bool prepareRenderer() { return resetDevice(); }

bool resetRenderer()
{
    gfxRenderer::destroyInstance();
    resetDevice();
    return true;
}

void initScreens()
{
    g_rendererReady = resetDevice();
    // The splash's loader takes the progress bar when it is built.
    recreate(g_progressBar);
    recreate(g_splash);
    setMode(0, true);
}

bool createScreens()
{
    const std::int32_t step = g_creationStep++;
    // The event manager comes first and lives until the process ends: when it exists, everything does.
    if (step == 0 && g_eventManager != nullptr) {
        g_creationStep = 0;
        return true;
    }
    bool last = step >= kLastStep;
    try {
        last = runStep(step) || last;
    } catch (...) {
        // A missing object is skipped by everything that uses it; the other steps still run.
        Engine::trace("(EE) Creation step %d failed: %s", step, describeError().c_str());
    }
    if (last)
        g_creationStep = 0;
    return last;
}
