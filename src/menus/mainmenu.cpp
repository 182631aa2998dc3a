#include "menus/mainmenu.h"

#include "app/gamestate.h"
#include "app/pointer.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

cMainMenu* g_mainMenu = nullptr;
std::int32_t g_performanceLevel = 1;

cMainMenu::cMainMenu() { readPrecacheSection("main_menu"); }

cMainMenu::~cMainMenu() = default;

void cMainMenu::precache()
{
    setLoadAllAtOnce(true);
    collectResources();
}

bool cMainMenu::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    m_logo = std::make_unique<gfxSprite>(document, "logo");
    m_logoText2 = std::make_unique<gfxFont>(document, "logo_text2");
    m_buttons = std::make_unique<guiManager>();
    Engine::iXML* options = nullptr;
    if (document != nullptr && document->getChild("btnoptions", options) && options != nullptr)
        m_buttons->addObject(new guiButtonEx(kOptionsButtonId, *options));
    if (document != nullptr)
        resources->releaseResource(kFileName);
    return true;
}

void cMainMenu::unloadResources()
{
    cResourceLoader::unloadResources();
    m_logo.reset();
    m_logoText2.reset();
    m_buttons.reset();
}

// A first start has no player profile yet: the default one is opened and
// the game state set up for it, so that the progress is kept from the start.
void cMainMenu::createDefaultProfile()
{
    new Engine::cProfile(kDefaultProfileName);
    if (g_gameState != nullptr) {
        g_gameState->resetUserProfile();
        g_gameState->load();
    }
}

std::int32_t cMainMenu::update(float dt)
{
    if (Engine::cProfile::s_instance == nullptr)
        createDefaultProfile();
    // A press on a button is taken by it, so it does not start the play as well.
    if (m_buttons && m_buttons->update(dt) == kOptionsButtonId)
        return 1;
    return isPointerPressedOnce(0) && isPointerDownUnconsumed(0) ? 2 : 0;
}

void cMainMenu::draw()
{
    // This screen has no background picture of its own yet.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_logo)
        m_logo->drawSelf();
    if (m_logoText2)
        m_logoText2->draw();
    if (m_buttons)
        m_buttons->render();
}