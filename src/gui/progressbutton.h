#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/button.h"
#include "vector2.h"

class cAnimatedProgress;
class gfxEffect;

namespace Engine {
class iXML;
}

/**
 * A button that carries an animated progress bar and a particle effect at
 * the bar's end. The effect is held (it neither emits nor restarts) until a
 * value change: then the bar runs from the value it showed to the new one and
 * the effect plays once from where the bar ends. No screen builds one yet.
 */
class guiProgressButton : public guiButton {
public:
    /**
     * The button from the parent's child of that name, then its bar and
     * effect from the same child; the bar starts at `target`.
     */
    guiProgressButton(std::int32_t id, const Engine::iXML* parent, const std::string& child, float current, float target);
    /** The effect goes (leaving the effects manager's list), then the bar. */
    ~guiProgressButton() override;

    /** The button, the bar, then the effect unless it is held. */
    void render() override;
    /** The button, then a pending value change, the bar's run and the effect's restart, while visible. Returns the button's id. */
    std::int32_t update(float dt) override;
    /** The value shown is the target. */
    bool isAnimationDone() override;
    /**
     * The bar from "progress_control" (shown, at the target at once) and the
     * effect from "update_particle" ("name", "position" converted by a non-zero
     * "anchor"), held until the first value change.
     */
    void load(const Engine::iXML& node) override;

    /** When the value changed: the bar jumps to the old value and runs to the new one, and the effect will restart. */
    virtual void startAnimation();

    /** The value the bar moves to; the next update starts the run. */
    void setTarget(float target) { m_target = target; }
    float getCurrent() const { return m_current; }
    float getTarget() const { return m_target; }
    cAnimatedProgress& getProgress() const { return *m_progress; }
    gfxEffect* getEmitter() const { return m_emitter.get(); }
    const Engine::cVector2& getParticlePosition() const { return m_particlePosition; }

private:
    void loadParticle(const Engine::iXML& node);

    std::unique_ptr<cAnimatedProgress> m_progress;
    float m_current;
    float m_target;
    bool m_changed = false;
    std::unique_ptr<gfxEffect> m_emitter;
    Engine::cVector2 m_particlePosition;
};
