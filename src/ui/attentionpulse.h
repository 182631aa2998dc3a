#pragma once

class cAnimatedText;

/**
 * The short red pulse of a balance counter that tells the player a purchase
 * lacks currency: the counter glows red and runs its count faster while the
 * pulse lasts.
 */
class cAttentionPulse {
public:
    static constexpr float kDefaultSeconds = 0.7f;
    static constexpr float kExtraSpeed = 4.1f;

    /** Starts on the counter (not owned), replacing a running pulse. */
    void start(float seconds, cAnimatedText* target);
    /** True while flashing; in the step that runs out the glow goes off and the pulse becomes idle. */
    bool update(float dt);
    /** The glow goes off; idle. */
    void stop();

    bool isRunning() const { return m_target != nullptr; }
    cAnimatedText* getTarget() const { return m_target; }
    float getTimeLeft() const { return m_timeLeft; }

private:
    float m_timeLeft = 0.0f;
    cAnimatedText* m_target = nullptr;
};
