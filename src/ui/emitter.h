#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/effect.h"
#include "pfxparticles/PfxInterfaces.h"
#include "ui/matrix.h"

/**
 * One running effect: a particle emitter of the kit, the placement of the
 * whole effect, where new particles appear, and the restart rules of its
 * entry (plays, pause between plays, random start delay).
 */
class cEmitter : public gfxEffect {
public:
    /**
     * Takes the particle emitter over. `point` (x, y, or null for none) is
     * where particles are emitted; an external emitter is listed in
     * g_extEmitters by its creator and leaves the list when deleted.
     */
    cEmitter(PfxParticles::IPfxParticleEmitter* emitter, const float* point, bool external, std::string name, bool accelerated,
             bool ignoreGamePause);
    ~cEmitter() override;

    /** Advances the effect by dt seconds (scaled by the play's pace, at most 0.3 s); whether it is still alive. */
    virtual bool update(float dt);
    /** Starts a new play: no particles, time 0 and a second of grace. */
    void reset() override;
    /** Draws every particle for a negative budget, else about `budget` of each layer, picked at random. */
    void render(std::int32_t budget) override;
    virtual void hook() {}

    /** Moves the whole drawn effect, particles already emitted included. */
    void setPosition(const float* xy) override;
    /** Turns the whole drawn effect, radians. */
    void setAngle(float angle);
    /** Moves where new particles appear (null: emit at the emitter's own position). */
    void setOffset(const float* xy) override;
    /** Added to the emission angle, radians. */
    void setDirection(float angle);
    /** Plays (-1 endless), pause between plays in whole seconds, and whether the pause is random below it. */
    void setLoop(std::int32_t loop, float period, bool random);

    /** 0 playing, 1 waiting to restart, kPhaseHeld held until the next reset. */
    void setPhase(std::int32_t phase) override { m_phase = phase; }
    std::int32_t getPhase() const override { return m_phase; }

    bool isAlive() const;
    std::int32_t getNumParticles() const override;
    bool isAccelerated() const { return m_accelerated; }
    bool ignoresGamePause() const { return m_ignoreGamePause; }
    const std::string& getName() const override { return m_name; }
    PfxParticles::IPfxParticleEmitter* getParticleEmitter() const { return m_emitter.get(); }

private:
    /** The wait before a restart: the period, or a random whole number of seconds below it. */
    float restartDelay() const;

    std::unique_ptr<PfxParticles::IPfxParticleEmitter> m_emitter;
    std::int32_t m_external;
    /** 0 playing, 1 waiting to restart, kPhaseHeld held. */
    std::int32_t m_phase = 0;
    float m_time = 0.0f;
    /** Playing: grace before the end of a play is looked for; waiting: time left. */
    float m_timer = 1.0f;
    bool m_random = false;
    std::int32_t m_loop = 1;
    std::int32_t m_period = 0;
    std::unique_ptr<cMatrix> m_transform;
    std::optional<std::array<float, 2>> m_point;
    std::string m_name;
    bool m_accelerated;
    bool m_ignoreGamePause;
};

/** Effects whose owners draw and delete them; the effects manager only steps them. Not owned. */
extern std::vector<cEmitter*> g_extEmitters;

/** Takes the emitter out of g_extEmitters (the last entry fills its place); nothing when absent. */
void unregisterEmitter(cEmitter* emitter);
