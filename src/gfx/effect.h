#pragma once

#include <cstdint>
#include <string>

/**
 * @file
 * A running particle effect as the drawing code and the widgets see it, and
 * the two services of the effects manager they call. The manager lives
 * above them and installs its services when it is made, so that sprites,
 * the renderer and buttons can carry effects without knowing the manager.
 */

/** One running effect; the effects layer implements it. Deleting it also takes it off the manager's lists. */
class gfxEffect {
public:
    /** A phase in which the effect neither emits nor restarts: it waits for its owner's reset. */
    static constexpr std::int32_t kPhaseHeld = 2;

    gfxEffect() = default;
    virtual ~gfxEffect() = default;

    /** Starts a new play. */
    virtual void reset() = 0;
    /** Draws every particle for a negative budget, else about `budget` of each layer. */
    virtual void render(std::int32_t budget) = 0;
    /** Moves the whole drawn effect, particles already emitted included. */
    virtual void setPosition(const float* xy) = 0;
    /** Moves where new particles appear (null: at the effect's own position). */
    virtual void setOffset(const float* xy) = 0;
    /** 0 playing, 1 waiting to restart, kPhaseHeld held until the next reset. */
    virtual void setPhase(std::int32_t phase) = 0;
    virtual std::int32_t getPhase() const = 0;
    /** Particles alive now. */
    virtual std::int32_t getNumParticles() const = 0;
    /** The effect list's name of the effect. */
    virtual const std::string& getName() const = 0;

    gfxEffect(const gfxEffect&) = delete;
    gfxEffect& operator=(const gfxEffect&) = delete;
};

/** What the effects manager offers the code below it. Either may be null: no manager, no effects. */
struct gfxEffectService {
    /** Starts an effect the caller owns and draws (the manager only steps it); null when it cannot start. */
    gfxEffect* (*startOwned)(const char* name, const float* point, bool force) = nullptr;
    /** Draws the particle quads the manager still holds in its batch. */
    void (*flushQuads)() = nullptr;
};

/** Installs the manager's services (a default service takes them away). */
void gfxSetEffectService(const gfxEffectService& service);
/** startOwned of the installed service; null without one. */
gfxEffect* gfxStartOwnedEffect(const char* name, const float* point, bool force = false);
/** flushQuads of the installed service; nothing without one. */
void gfxFlushEffectQuads();
