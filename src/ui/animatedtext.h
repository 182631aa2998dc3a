#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/text.h"
#include "vector2.h"

class cGlow;

namespace Engine {
class iXML;
}

/**
 * A number text that runs to a new value instead of jumping to it: a run
 * takes "speed" seconds whatever its length, and the number shown is the
 * running value rounded up. A glow around it can be switched on.
 */
class cAnimatedText : public guiText {
public:
    /** The text and "speed" from the node, with an inactive glow. */
    cAnimatedText(std::int32_t id, const Engine::iXML& node);
    /** The same from the parent's child of that name; without it speed 1 and no glow. */
    cAnimatedText(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cAnimatedText() override;

    /** The text inside the glow. */
    void render() override;
    /** Steps the glow and the run; the text follows the running value. Returns the id. */
    std::int32_t update(float dt) override;
    /** The running value, truncated, is the target. */
    bool isAnimationDone() override;

    /**
     * Immediately (or with a speed of 0 or less, which cannot run) the value
     * shows at once. Otherwise a new value starts a run from the value shown;
     * the value already aimed at changes nothing.
     */
    virtual void setValue(std::int32_t value, bool immediately);
    /** The text's position into out. */
    virtual void copyPosition(Engine::cVector2& out) const;
    virtual void setGlowActive(bool on);

    /** The glow's colour factors. */
    void setGlowColor(float r, float g, float b);
    /**
     * On, the text is drawn in the alert colour instead of its own, so that
     * a red glow added to it reads as red; off gives it its own colour back.
     */
    void setAlert(bool on);
    bool isAlert() const { return m_alert; }

    /** A dark red: the red glow swings it from dark to bright. */
    static constexpr std::uint32_t kAlertColor = 0xFF801818u;

    float getSpeed() const { return m_speed; }
    float getRate() const { return m_rate; }
    float getCurrent() const { return m_current; }
    std::int32_t getTarget() const { return m_target; }
    /** Null for a text built without its node. */
    cGlow* getGlow() const { return m_glow.get(); }

private:
    void readSpeed(const Engine::iXML& node);
    /** ceil(current) as the text's value. */
    void refreshText();

    float m_speed = 1.0f;
    float m_rate = 0.0f;
    float m_current = 0.0f;
    std::int32_t m_target = 0;
    std::unique_ptr<cGlow> m_glow;
    bool m_alert = false;
    std::uint32_t m_ownColor = 0xFFFFFFFFu;
};
