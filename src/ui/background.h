#pragma once

#include <map>
#include <memory>
#include <string>

namespace Engine {
class iXML;
}
class cEmitter;

/**
 * The animated particle effects of a screen or level background, read from
 * the "particles" child of its node and keyed by their "id" (or effect
 * name). The effects manager steps them; this set draws and frees them.
 */
class cBackground {
public:
    cBackground();
    ~cBackground();

    /**
     * Replaces the set by the entries of the node's "particles" child, each
     * placed at its "position" plus the parent position. An entry whose
     * effect does not start (unknown name, or too slow a frame rate unless
     * forced) is left out.
     */
    virtual void load(const Engine::iXML* node, const float* parentPosition, bool force);
    virtual void render();
    /** Nothing: the effects manager steps the effects. */
    virtual void update(float dt);
    virtual void clear();

    /** The effect of that key, or null. */
    cEmitter* getEmitter(const std::string& key) const;
    size_t getEffectCount() const { return m_effects.size(); }

    cBackground(const cBackground&) = delete;
    cBackground& operator=(const cBackground&) = delete;

private:
    std::map<std::string, std::unique_ptr<cEmitter>> m_effects;
};
