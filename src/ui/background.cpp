/*
 * Keeps a background's particle effects in a map keyed by string and owning them. load rebuilds
 * the map from the "particles" entries and render draws them in key order. clear or the destructor
 * deletes them all, while update does nothing.
 */
#include "ui/background.h"

#include "gfx/xmlvalues.h"
#include "ui/emitter.h"
#include "gui/particleeffect.h"
#include "xml.h"

#include "safeguards.h"

cBackground::cBackground() = default;

cBackground::~cBackground() { clear(); }

void cBackground::load(const Engine::iXML* node, const float* parentPosition, bool force)
{
    // Every load starts from an empty set, so a node without "particles" leaves the background
    // with no effects.
    clear();
    Engine::iXML* particles = nullptr;
    if (node == nullptr || !node->getChild("particles", particles) || particles == nullptr)
        return;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; particles->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        auto effect = std::make_unique<cParticleEffect>(0, *entry, parentPosition, force);
        // An effect without an emitter is skipped, and its unique_ptr deletes it at the end of
        // this iteration.
        if (effect->getEmitter() == nullptr)
            continue;
        std::string key;
        gfxReadString(*entry, L"id", key);
        if (key.empty())
            key = effect->getEmitter()->getName();
        // With "a" and "b" already held, a second "a" becomes "a2".
        if (m_effects.count(key) != 0)
            key += std::to_string(m_effects.size());
        // A key that still collides replaces the earlier effect, which is deleted with its emitter.
        m_effects[key] = std::move(effect);
    }
}

void cBackground::render()
{
    for (const auto& entry : m_effects)
        entry.second->render();
}

void cBackground::update(float) {}

void cBackground::clear() { m_effects.clear(); }

cParticleEffect* cBackground::getEffect(const std::string& key) const
{
    const auto it = m_effects.find(key);
    return it != m_effects.end() ? it->second.get() : nullptr;
}

gfxEffect* cBackground::getEmitter(const std::string& key) const
{
    const cParticleEffect* effect = getEffect(key);
    return effect != nullptr ? effect->getEmitter() : nullptr;
}
