#include "game/towers/dissolvingmanager.h"

#include <algorithm>
#include <limits>

#include "filemanager.h"
#include "game/parse.h"
#include "gfx/sprite.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cDissolvingManager::cDissolvingManager()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager answers a missing file with an empty document.
    if (resources != nullptr && files != nullptr && files->isIndexed(kFileName))
        m_document = resources->getXML(kFileName);
    if (m_document == nullptr) {
        Engine::trace("(EE) file '%s' not found", kFileName);
        return;
    }
    parseUInt(m_maxCount, m_document->getAttribute(L"max_count"));
    // The pool grows only as far as pictures are added; a huge "max_count" reserves nothing up front.
    m_pool.reserve(std::min<std::uint32_t>(m_maxCount, 256));
}

cDissolvingManager::~cDissolvingManager()
{
    m_pool.clear();
    m_cache.clear();
    if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

// A name is looked up once: without a document or a description it is
// cached without a sprite, so later adds of it cost one map lookup.
const cDissolvingManager::sDescription& cDissolvingManager::describe(const std::string& name)
{
    if (const auto it = m_cache.find(name); it != m_cache.end())
        return it->second;
    sDescription description;
    Engine::iXML* node = nullptr;
    if (m_document != nullptr && m_document->getChild(name, node) && node != nullptr) {
        description.sprite = std::make_unique<gfxSprite>(*node);
        float timeout = kDefaultTimeout;
        parseFloat(timeout, node->getAttribute(L"timeout"));
        // A picture that never fades would hold its place in the pool for the
        // rest of the program; one without a positive time ends at once.
        description.fadeRate = timeout > 0.0f ? 1.0f / timeout : std::numeric_limits<float>::infinity();
    }
    return m_cache.emplace(name, std::move(description)).first->second;
}

void cDissolvingManager::add(const Engine::cVector2& position, float angle, const std::string& name)
{
    if (m_pool.size() >= m_maxCount)
        return;
    const sDescription& description = describe(name);
    if (!description.sprite)
        return;
    m_pool.push_back({1.0f, description.sprite.get(), description.fadeRate, position.x, position.y, angle});
}

void cDissolvingManager::update(float dt)
{
    size_t i = 0;
    while (i < m_pool.size()) {
        sEntry& entry = m_pool[i];
        entry.life -= entry.fadeRate * dt;
        if (entry.life > 0.0f) {
            ++i;
            continue;
        }
        entry = m_pool.back();
        m_pool.pop_back();
    }
}

void cDissolvingManager::draw()
{
    for (const sEntry& entry : m_pool) {
        entry.sprite->setAlpha(entry.life);
        entry.sprite->draw(entry.x, entry.y, entry.angle, 1.0f, 1.0f);
    }
}
