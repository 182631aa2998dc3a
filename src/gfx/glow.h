#pragma once

#include <cstdint>

namespace Engine {
class iXML;
}

/**
 * The pulsing highlight that draws the player's eye to a widget or a tower:
 * everything drawn between begin and end gets a colour added that pulses
 * with 0.5 + 0.5 sin(phase). It works through texture stage 1 (current plus
 * the texture factor), so the renderer's queue is drawn before every change.
 */
class cGlow {
public:
    /** The colour factors and pulse speed every glow of the game uses. */
    static constexpr float kGameRed = 0.5f;
    static constexpr float kGameGreen = 0.9f;
    static constexpr float kGameBlue = 0.5f;
    static constexpr float kDefaultSpeed = 3.0f;

    /** Factors 0..1 of the added colour; inactive, phase 0, speed 3 radians per second. */
    cGlow(float r, float g, float b);
    /** Factors from "color" (hex colour, the game's factors without it), speed from "speed" (3 without it). */
    explicit cGlow(const Engine::iXML& node);
    /** As setActive(false). */
    virtual ~cGlow();

    /** On restarts the pulse at phase 0; off while on also takes the highlight off the device. Same state: nothing. */
    void setActive(bool on);
    bool isActive() const { return m_active; }
    /** Advances the pulse while active. */
    void update(float dt);
    /** While active: draws the queue, then adds the pulsing colour to what is drawn next. */
    void begin();
    /** While active: draws the queue, then stops adding the colour. */
    void end();

    /** Factors 0..1 of the added colour from the next begin on. */
    void setColor(float r, float g, float b)
    {
        m_r = r;
        m_g = g;
        m_b = b;
    }

    float getPhase() const { return m_phase; }
    float getSpeed() const { return m_speed; }
    /** The texture factor begin sets now: alpha 255, each channel factor x pulse x 255 truncated. */
    std::uint32_t currentFactor() const;

private:
    void disableStage();

    bool m_active = false;
    float m_phase = 0.0f;
    float m_speed = kDefaultSpeed;
    float m_r;
    float m_g;
    float m_b;

public:
    cGlow(const cGlow&) = delete;
    cGlow& operator=(const cGlow&) = delete;
};
