/*
 * Runs the world-and-mission selection screen as a resource loader. Once the base loader finishes,
 * loadPending builds the widgets, the backgrounds, both selectors and the click sound from one
 * layout document, then shows the entry selector the shell chose. Update turns input from the
 * shown selector and the back and shop buttons into requests for the shell. unloadResources tears
 * the content down and saves the game. The layout document is held from load to unload because the
 * selectors read it, and m_selector records which of the two selectors is currently loaded.
 */
#include "menus/selectionmanager.h"

#include "app/app.h"
#include "app/gamestate.h"
#include "filemanager.h"
#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "mathutil.h"
#include "menus/mainmenu.h"
#include "menus/missionselector.h"
#include "menus/worldselector.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "sound/soundresource.h"
#include "trace.h"
#include "ui/background.h"
#include "ui/dialog.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

cSelectionManager* g_selectionManager = nullptr;

cSelectionManager::cSelectionManager() { readPrecacheSection("selectionmanager"); }

cSelectionManager::~cSelectionManager()
{
    m_particleBackground.reset();
    m_missionSelector.reset();
    m_worldSelector.reset();
    m_background.reset();
    m_widgets.reset();
}

void cSelectionManager::precache()
{
    // Fast machines load the screen in one frame, without the progress bar.
    if (Engine::getFloatMax() > kFastPlatform && g_performanceLevel >= 1)
        setLoadAllAtOnce(true);
    collectResources();
}

bool cSelectionManager::loadPending()
{
    // While the base is still loading this returns false and leaves the screen unbuilt.
    if (!cResourceLoader::loadPending())
        return false;
    if (cExplodingManager* effects = getExplodingManager()) {
        effects->clear();
        effects->createEffect("mission_selector_expl");
    }
    // Each load starts with no shown selector and a fresh widget manager, so setSelector below
    // sees a change unless the entry selector is itself kNoSelector.
    m_selector = kNoSelector;
    m_widgets = std::make_unique<guiManager>();
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The layout is read once per load and unload cycle, and only when the file manager indexes
    // it. A C string thrown by getXML is traced and the resource released, which leaves m_document
    // null.
    if (m_document == nullptr && resources != nullptr && files != nullptr && files->isIndexed(kFileName)) {
        try {
            m_document = resources->getXML(kFileName);
        } catch (const char* error) {
            Engine::trace("(EE) cSelectionManager: %s: %s", kFileName, error != nullptr ? error : "");
            resources->releaseResource(kFileName);
        }
    }
    // Without a layout the screen keeps empty widgets and no selectors, and m_selector stays at
    // kNoSelector, so update and draw touch neither selector.
    if (m_document != nullptr) {
        buildScreen(*m_document);
        setSelector(m_entrySelector);
    } else {
        Engine::trace("(EE) cSelectionManager: the layout %s is missing.", kFileName);
    }
    setWhereIs(1, 0);
    return true;
}

void cSelectionManager::buildScreen(const Engine::iXML& document)
{
    const float origin[2] = {0.0f, 0.0f};
    m_particleBackground = std::make_unique<cBackground>();
    m_particleBackground->load(&document, origin, true);
    m_widgets->addObject(new guiButtonEx(kButtonBack, &document, "btnback"));
    m_widgets->addObject(new guiButtonEx(kButtonShop, &document, "btnshop"));
    m_worldSelector = std::make_unique<cWorldSelector>(&document);
    m_missionSelector = std::make_unique<cMissionSelector>(&document);
    m_background = std::make_unique<gfxSprite>(&document, "background");
    Engine::iXML* sounds = nullptr;
    // The click sound is optional: only a non-empty "click" attribute on a "sounds" child loads
    // it. Its name is kept, narrowed character by character, so releaseContent can release it by
    // name.
    if (document.getChild("sounds", sounds) && sounds != nullptr) {
        const std::wstring& name = sounds->getAttribute(L"click");
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        if (!name.empty() && resources != nullptr) {
            m_clickSoundName.assign(name.begin(), name.end());
            m_clickSound = resources->getSound(m_clickSoundName);
        }
    }
}

void cSelectionManager::setSelector(std::int32_t selector)
{
    // Setting the selector already shown does nothing, so nothing is unloaded and reloaded.
    if (selector == m_selector)
        return;
    if (m_selector == kWorlds && m_worldSelector)
        m_worldSelector->unload();
    else if (m_selector == kMissions && m_missionSelector)
        m_missionSelector->unload();
    m_selector = selector;
    // The missions load the world chosen in the world selector. Any other value, or a missing
    // selector, ends at kNoSelector; for example, setSelector(5) from kWorlds unloads the worlds
    // and shows nothing.
    if (m_selector == kWorlds && m_worldSelector)
        m_worldSelector->load();
    else if (m_selector == kMissions && m_missionSelector && m_worldSelector)
        m_missionSelector->load(m_worldSelector->getSelectedWorld());
    else
        m_selector = kNoSelector;
    if (m_selector == kWorlds)
        Engine::trace(" --- Selection: worlds");
    else if (m_selector == kMissions)
        Engine::trace(" --- Selection: missions of world %d", m_missionSelector->getWorld());
}

std::int32_t cSelectionManager::update(float dt)
{
    // A world picked (the selector's update returns 1) plays the click and switches to the
    // missions in the same frame. A mission picked returns kStartMission at once, before the
    // widgets are polled.
    if (m_selector == kWorlds && m_worldSelector->update(dt) == 1) {
        if (m_clickSound != nullptr)
            if (Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance)
                sounds->playOnce(m_clickSound);
        setSelector(kMissions);
    } else if (m_selector == kMissions && m_missionSelector->update(dt) == 1) {
        return kStartMission;
    }
    // While the mission selector shows a modal, neither the buttons nor a pending back request are
    // looked at.
    if (m_selector == kMissions && m_missionSelector->hasModal())
        return kStay;
    std::int32_t id = m_widgets ? m_widgets->update(dt) : 0;
    // A pending global back request counts as the back button only when no widget was clicked this
    // frame, and it is consumed.
    if (id == 0 && g_backRequested) {
        g_backRequested = false;
        id = kButtonBack;
    }
    // Back steps from the missions to the worlds and stays on this screen; from the worlds, or
    // with no selector, it asks for the main menu.
    if (id == kButtonBack) {
        if (m_selector == kMissions) {
            setSelector(kWorlds);
            return kStay;
        }
        return kMainMenu;
    }
    return id == kButtonShop ? kShop : kStay;
}

void cSelectionManager::draw()
{
    if (m_background)
        m_background->drawSelf();
    if (m_particleBackground)
        m_particleBackground->render();
    if (cExplodingManager* effects = getExplodingManager())
        effects->render();
    if (m_widgets) {
        // The shop button is shown only while the missions are.
        m_widgets->setVisible(kButtonShop, m_selector == kMissions);
        m_widgets->render();
    }
    if (m_selector == kWorlds)
        m_worldSelector->draw();
    else if (m_selector == kMissions)
        m_missionSelector->draw();
}

void cSelectionManager::unloadResources()
{
    // The base unloads first, then the screen's own content, and the game state is saved last when
    // it exists.
    cResourceLoader::unloadResources();
    releaseContent();
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}

void cSelectionManager::releaseContent()
{
    // Every step checks for null, so this also runs after a load that found no layout, or twice in
    // a row.
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (m_clickSound != nullptr && resources != nullptr)
        resources->releaseResource(m_clickSoundName);
    m_clickSound = nullptr;
    m_clickSoundName.clear();
    m_selector = kNoSelector;
    if (m_worldSelector)
        m_worldSelector->unload();
    if (m_missionSelector)
        m_missionSelector->unload();
    m_particleBackground.reset();
    m_widgets.reset();
    m_background.reset();
    // The selectors read the document: they go before it.
    m_missionSelector.reset();
    m_worldSelector.reset();
    if (m_document != nullptr && resources != nullptr)
        resources->releaseResource(kFileName);
    m_document = nullptr;
}
