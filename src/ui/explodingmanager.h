#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/emitter.h"

namespace PfxParticles {
class IPfxFile;
class IPfxParticleLibrary;
class CGraphicsDevice_D3D8;
} // namespace PfxParticles
class PfxBitmapsFileLoader;

/** One entry of the effect list. */
struct cParticleInfo {
    /** Loaded at the first start of the entry. */
    std::unique_ptr<PfxParticles::IPfxFile> m_file;
    /** Where the effect starts when the caller gives no point. */
    float m_position[2] = {0.0f, 0.0f};
    /** Draw-time offset of the effect's quads. */
    float m_offset[2] = {0.0f, 0.0f};
    /** Plays; -1 endless. */
    std::int32_t m_loop = 1;
    /** Pause before each restart (whole seconds are used). */
    float m_period = 0.0f;
    /** Start and restart after a random whole number of seconds below the period. */
    bool m_random = false;
    std::string m_name;
    std::string m_filename;
    bool m_withoutAcceleration = false;
    bool m_ignoreGamePause = false;

    cParticleInfo();
    ~cParticleInfo();
    cParticleInfo(const cParticleInfo&) = delete;
    cParticleInfo& operator=(const cParticleInfo&) = delete;
};

/**
 * Every particle effect of the game is started by name here. The manager
 * owns the particle library with its device and bitmaps loader, reads the
 * effect list ("particles/particles.xml", or the simplified one on slow
 * machines), loads each effect file the first time it is used, and steps
 * every running effect. Effects started with createEffect are its own: it
 * draws and deletes them. Those of createEffectIfVisible belong to the
 * caller, who draws and deletes them; the manager only steps them.
 */
class cExplodingManager {
public:
    /** Creates the library on gfxRenderer's device and reads the effect list. */
    cExplodingManager();
    virtual ~cExplodingManager();

    /** Starts an effect the manager draws and deletes; null when there is none of that name or it cannot load. */
    cEmitter* createEffect(const char* name, const float* point = nullptr, bool force = false);
    /** Starts an effect the caller owns; unless forced, none starts below 20 frames per second. */
    cEmitter* createEffectIfVisible(const char* name, const float* point = nullptr, bool force = false);
    /** Steps every effect by the frame's seconds (the game's speed-up and pause applied); deletes the owned ones that ended. */
    void update(float dt);
    /** Draws the owned effects. */
    void render();
    /** Draws the particle quads the library still holds in its batch. */
    void flushQuads();
    /** Makes the loaded effects' textures again. */
    void restoreTextures();
    /** Deletes every owned effect. */
    void clear();
    /** Deletes an owned effect; nothing for any other. */
    void deleteEmitter(cEmitter* emitter);
    /** Traces the names of the running effects. */
    void logStatistics();

    /** Owned effects running. */
    std::int32_t getEmitterCount() const { return static_cast<std::int32_t>(m_emitters.size()); }
    /** The list's "max_particles" (-1 when absent); nothing enforces it. */
    std::int32_t getMaxParticles() const { return m_maxParticles; }

    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;

protected:
    /** For managers that bring their own library: nothing is created or read. */
    struct cBare {};
    explicit cExplodingManager(cBare);

    /** A random entry of the name (a holiday world's "feast<N>_" variants first); null when none. */
    cParticleInfo* findParticle(const char* name);
    /** Loads the entry's file when needed and starts its first emitter; null when it cannot. */
    cEmitter* spawnEmitter(cParticleInfo& entry, const float* point, bool owned);
    void loadLibrary();

    PfxParticles::IPfxParticleLibrary* m_library = nullptr;
    std::unique_ptr<PfxParticles::CGraphicsDevice_D3D8> m_device;
    std::vector<std::unique_ptr<cEmitter>> m_emitters;
    std::unique_ptr<PfxBitmapsFileLoader> m_bitmapsLoader;
    std::int32_t m_maxParticles = -1;
    /** By name (byte order); entries of one name in the order they were read. */
    std::multimap<std::string, std::unique_ptr<cParticleInfo>, std::less<>> m_particles;

private:
    cEmitter* startEffect(const char* name, const float* point, bool owned);
    bool loadFile(cParticleInfo& entry);
};

/** The one effects manager; null until the application creates it. */
extern cExplodingManager* g_explodingManager;

/** g_explodingManager. */
cExplodingManager* getExplodingManager();

/** Starts a one-shot, unowned effect at (x, y) when the effects manager exists. */
void playEffectAt(const char* name, float x, float y);
