#pragma once

class cAnimatedText;

/**
 * Flashes a balance counter red for a moment when a purchase lacks its
 * currency: the counter turns red, glows and runs faster while the pulse
 * lasts. The counter belongs to its dialog; whoever deletes it stops the
 * pulse first.
 */
class cAttentionPulse {
public:
    /** Flashes the target for that long, replacing a running pulse. */
    void start(float seconds, cAnimatedText* target);
    /** Advances the pulse; true while it still flashes. The glow goes off when it ends. */
    bool update(float dt);
    /** The glow off, idle. */
    void stop();

    bool isRunning() const { return m_target != nullptr; }
    cAnimatedText* getTarget() const { return m_target; }
    float getTimeLeft() const { return m_timeLeft; }

private:
    static constexpr float kExtraPace = 4.1f;

    float m_timeLeft = 0.0f;
    cAnimatedText* m_target = nullptr;
};
