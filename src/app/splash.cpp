#include "app/splash.h"

#include "app/creation.h"
#include "app/pointer.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

cSplash* g_splash = nullptr;

cSplash::cSplash() = default;

cSplash::~cSplash() = default;

void cSplash::precache()
{
    setLoadAllAtOnce(true);
    collectResources();
}

bool cSplash::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    const Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    Engine::iXML* entry = nullptr;
    if (document != nullptr && document->getChildAt(0, entry) && entry != nullptr)
        m_sprite = std::make_unique<gfxSprite>(*entry);
    if (document != nullptr)
        resources->releaseResource(kFileName);
    return true;
}

bool cSplash::update(float dt)
{
    if (!m_done && isPointerPressedOnce(0) && isPointerDownUnconsumed(0)) {
        while (!createScreens()) {
        }
        m_screensReady = true;
        m_done = true;
    }
    if (!m_done) {
        m_elapsed += dt;
        if (!m_screensReady)
            m_screensReady = createScreens();
        m_done = m_screensReady && m_elapsed >= kShowTime;
    }
    return m_finished;
}

void cSplash::draw()
{
    if (m_sprite)
        m_sprite->drawSelf();
    m_finished = m_done;
}
