#include "app/creation.h"

#include <cstdint>

#include "app/achievementnames.h"
#include "app/app.h"
#include "app/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/modes.h"
#include "app/splash.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "graphics.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"
#include "menus/selectionmanager.h"
#include "trace.h"
#include "xml.h"
#include "ui/explodingmanager.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kQuadCapacity = 20000;
constexpr std::int32_t kLastStep = 15;

std::int32_t g_creationStep = 0;

template <class T>
void replaceGlobal(T*& global, T* object)
{
    delete global;
    global = object;
}

// Without a particle device the game runs without effects.
void createEffectsManager()
{
    try {
        replaceGlobal(g_explodingManager, new cExplodingManager());
    } catch (...) {
        Engine::trace("(EE) The effects manager could not be created: the game runs without effects.");
    }
}

} // namespace

void initScreens()
{
    std::int32_t width = 1024, height = 768;
    if (const Engine::iGraphics* graphics = Engine::iGraphics::s_instance) {
        width = graphics->getWidth();
        height = graphics->getHeight();
    }
    Engine::trace("Screen size %d x %d", width, height);
    g_rendererReady = gfxRenderer::getInstance()->resetDevice(kQuadCapacity, width, height);
    // The splash's loader takes the progress bar when it is built.
    replaceGlobal(g_progressBar, new cProgressBar());
    replaceGlobal(g_splash, new cSplash());
    setMode(0, true);
}

bool createScreens()
{
    const std::int32_t step = g_creationStep++;
    switch (step) {
    case 0:
        // The event manager comes first and lives until the process ends: when it exists, everything does.
        if (g_eventManager != nullptr) {
            g_creationStep = 0;
            return true;
        }
        loadAchievementNames();
        g_eventManager = new cEventManager();
        break;
    case 7:
        createEffectsManager();
        break;
    case 8:
        replaceGlobal(g_mainMenu, new cMainMenu());
        break;
    case 9:
        replaceGlobal(g_selectionManager, new cSelectionManager());
        break;
    case 10:
        replaceGlobal(g_gameScreen, new cGame());
        break;
    case kLastStep:
        replaceGlobal(g_toolTip, new cToolTip());
        replaceGlobal(g_dialogsManager, new cDialogsManager());
        g_creationStep = 0;
        return true;
    default:
        break;
    }
    return false;
}

Engine::iXML* getWorldInfo(const Engine::iXML* node, const int& worldNumber)
{
    Engine::iXML* worlds = nullptr;
    if (node == nullptr || g_gameState == nullptr || !node->getChild("worlds", worlds) || worlds == nullptr)
        return nullptr;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; worlds->getChildAt(i, entry); ++i) {
        std::int32_t number = 0;
        if (entry != nullptr && gfxReadInt(*entry, L"world_number", number) && number == worldNumber)
            return entry;
    }
    return nullptr;
}

Engine::iXML* getCurrentWorldInfo(const Engine::iXML* node)
{
    if (g_gameState == nullptr)
        return nullptr;
    return getWorldInfo(node, cWorld::getWorldNumber(g_gameState->m_currentWorld));
}
