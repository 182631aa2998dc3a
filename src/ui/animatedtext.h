#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/text.h"

class cGlow;

/**
 * A number text that runs towards a new value over "speed" seconds instead
 * of jumping to it (money counters, results), with a glow that can be
 * switched on. The shown number is the running value rounded up.
 */
class cAnimatedText : public guiText {
public:
    cAnimatedText(std::int32_t id, const Engine::iXML& node);
    /** Without the child: speed 1 and no glow. */
    cAnimatedText(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cAnimatedText() override;

    void render() override;
    /** Steps the glow and the run; returns the id. */
    std::int32_t update(float dt) override;
    /** The running value, truncated, has reached the target. */
    bool isAnimationDone() override;

    /** Immediately: shown at once. Otherwise a new target starts a run from the shown value; the same target changes nothing. */
    virtual void setValue(std::int32_t value, bool immediately);
    virtual void copyPosition(Engine::cVector2& out) const { out = getPosition(); }
    virtual void setGlowActive(bool on);
    void setGlowColor(float r, float g, float b);

    float getCurrent() const { return m_current; }
    std::int32_t getTarget() const { return m_target; }
    float getSpeed() const { return m_speed; }

private:
    void readSpeed(const Engine::iXML& node);
    void refreshText();

    float m_speed = 1.0f;
    float m_rate = 0.0f;
    float m_current = 0.0f;
    std::int32_t m_target = 0;
    std::unique_ptr<cGlow> m_glow;
};
