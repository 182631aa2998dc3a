#include "menus/selectionmanager.h"

#include "app/pointer.h"
#include "gfx/font.h"
#include "gfx/renderer.h"
#include "mathutil.h"
#include "menus/mainmenu.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

cSelectionManager* g_selectionManager = nullptr;

cSelectionManager::cSelectionManager() { readPrecacheSection("selectionmanager"); }

cSelectionManager::~cSelectionManager() = default;

void cSelectionManager::precache()
{
    // Fast machines load the screen in one frame, without the progress bar.
    if (Engine::getFloatMax() > kFastPlatform && g_performanceLevel >= 1)
        setLoadAllAtOnce(true);
    collectResources();
}

bool cSelectionManager::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    m_caption = std::make_unique<gfxFont>(document, "caption");
    if (document != nullptr)
        resources->releaseResource(kFileName);
    return true;
}

void cSelectionManager::unloadResources()
{
    cResourceLoader::unloadResources();
    m_caption.reset();
}

std::int32_t cSelectionManager::update(float dt)
{
    (void)dt;
    return isPointerPressedOnce(0) && isPointerDownUnconsumed(0) ? 3 : 0;
}

void cSelectionManager::draw()
{
    // This screen has no background picture of its own yet.
    gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_caption)
        m_caption->draw();
}
