#include "ui/background.h"

#include "gfx/xmlvalues.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "vector2.h"
#include "xml.h"

cBackground::cBackground() = default;

cBackground::~cBackground()
{
    clear();
}

void cBackground::load(const Engine::iXML* node, const float* parentPosition, bool force)
{
    clear();
    Engine::iXML* particles = nullptr;
    cExplodingManager* effects = getExplodingManager();
    if (node == nullptr || effects == nullptr || !node->getChild("particles", particles) || particles == nullptr)
        return;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; particles->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        std::string name;
        gfxReadString(*entry, L"name", name);
        if (name.empty())
            continue;
        const float origin[2] = {0.0f, 0.0f};
        std::unique_ptr<cEmitter> emitter(effects->createEffectIfVisible(name.c_str(), origin, force));
        if (!emitter)
            continue;
        Engine::cVector2 position;
        gfxReadVector(*entry, L"position", position);
        if (parentPosition != nullptr)
            position = position + Engine::cVector2(parentPosition[0], parentPosition[1]);
        const float placed[2] = {position.x, position.y};
        emitter->setPosition(placed);

        std::string key;
        gfxReadString(*entry, L"id", key);
        if (key.empty())
            key = name;
        if (m_effects.count(key) != 0)
            key += std::to_string(m_effects.size());
        // A key that still collides replaces the earlier effect, which goes with it.
        m_effects[key] = std::move(emitter);
    }
}

void cBackground::render()
{
    for (auto& entry : m_effects)
        entry.second->render(-1);
}

void cBackground::update(float) {}

void cBackground::clear()
{
    m_effects.clear();
}

cEmitter* cBackground::getEmitter(const std::string& key) const
{
    const auto it = m_effects.find(key);
    return it != m_effects.end() ? it->second.get() : nullptr;
}
