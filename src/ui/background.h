#pragma once

#include <map>
#include <memory>
#include <string>

namespace Engine {
class iXML;
}
class gfxEffect;
class cParticleEffect;

/**
 * The animated particle effects of a screen or level background, read from
 * the "particles" child of its node and keyed by their "id" (or effect
 * name), each a particle-effect widget placed by its own keys. The effects
 * manager steps them; this set draws and deletes them.
 */
class cBackground {
public:
    cBackground();
    virtual ~cBackground();

    /**
     * Replaces the set by the entries of the node's "particles" child, each
     * placed at its "position" plus the parent position (x, y; may be null).
     * An entry whose effect does not start (unknown name, or too slow a frame
     * rate unless forced) is left out. A key already taken gets the number of
     * effects held so far appended; one that still collides replaces (and
     * deletes) the earlier effect.
     */
    virtual void load(const Engine::iXML* node, const float* parentPosition, bool force);
    /** Every effect, in key order. */
    virtual void render();
    /** Nothing: the effects manager steps the effects. */
    virtual void update(float dt);
    /** Deletes every effect. */
    virtual void clear();

    /** The emitter of the effect of that key, or null. */
    gfxEffect* getEmitter(const std::string& key) const;
    cParticleEffect* getEffect(const std::string& key) const;
    size_t getEffectCount() const { return m_effects.size(); }

    cBackground(const cBackground&) = delete;
    cBackground& operator=(const cBackground&) = delete;

private:
    std::map<std::string, std::unique_ptr<cParticleEffect>> m_effects;
};
