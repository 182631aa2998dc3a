#pragma once

namespace PfxParticles {
class IPfxParticleLibrary;
}
class cEmitter;

/**
 * The game's particle-effects manager: it owns the particle library through
 * which every effect of the game is started, stepped and drawn.
 */
class cExplodingManager {
public:
    cExplodingManager() = default;
    virtual ~cExplodingManager() = default;

    /** Draws the particle quads the library still holds in its batch. */
    void flushQuads();
    /**
     * Starts an effect of the effect list that the caller owns, draws and
     * deletes; null when the list has no effect of that name (no list is
     * read yet, so every name is unknown).
     */
    cEmitter* createEffectIfVisible(const char* name, const float* point = nullptr, bool force = false);

protected:
    PfxParticles::IPfxParticleLibrary* m_library = nullptr;

public:
    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;
};

/** The one effects manager; null until the application creates it. */
extern cExplodingManager* g_explodingManager;

/** g_explodingManager. */
cExplodingManager* getExplodingManager();
