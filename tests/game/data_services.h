#pragma once
// The headless tests, soaks and benchmarks that play the game's own data set
// set it up the same way: the data set linked under a per-user folder of its
// own, the engine's services over it on a recording device, the game state
// with the towers tables, and a mission loaded by a game object with every
// combat manager. Each piece takes down what it set up, in the order the
// game's globals need.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "file/cfilemanager.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/linked_data.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gfx/gfx_fixture.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "textconv.h"
#include "ui/explodingmanager.h"

namespace datatest {

/**
 * The data set linked into a temporary folder, whose per-user folder is the
 * program's (XDG_DATA_HOME) for as long as this object lives.
 */
class cLinkedDataHome {
public:
    cLinkedDataHome()
    {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            m_hadHome = true;
            m_oldHome = old;
        }
        setenv("XDG_DATA_HOME", (m_data.base() / "xdg").c_str(), 1);
    }
    ~cLinkedDataHome()
    {
        if (m_hadHome)
            setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    cLinkedDataHome(const cLinkedDataHome&) = delete;
    cLinkedDataHome& operator=(const cLinkedDataHome&) = delete;

    const std::filesystem::path& base() const { return m_data.base(); }

private:
    cLinkedData m_data;
    bool m_hadHome = false;
    std::string m_oldHome;
};

/**
 * The resource cache and the services that hold its resources: sounds, game
 * sounds and the effects manager, their resources made on the device.
 */
class cResourceServices {
public:
    explicit cResourceServices(Platform::gpu::iRecordingDevice& device)
        : m_resources(std::make_unique<Engine::cResourceManager>())
    {
        Engine::registerSoundKind();
        Engine::registerModelKinds(*m_resources);
        PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
        Engine::setResourceDevice(&device);
        m_sounds = std::make_unique<Engine::cSoundManager>();
        m_gameSounds = std::make_unique<cGameSoundManager>();
        m_effects = std::make_unique<cExplodingManager>();
        g_explodingManager = m_effects.get();
    }
    ~cResourceServices()
    {
        g_explodingManager = nullptr;
        m_effects.reset();
        m_gameSounds.reset();
        m_sounds.reset();
        Engine::setResourceDevice(nullptr);
        PfxParticles::SetPfxImageDecoder(nullptr);
        m_resources.reset();
    }
    cResourceServices(const cResourceServices&) = delete;
    cResourceServices& operator=(const cResourceServices&) = delete;

    Engine::cResourceManager& resources() const { return *m_resources; }

private:
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<Engine::cSoundManager> m_sounds;
    std::unique_ptr<cGameSoundManager> m_gameSounds;
    std::unique_ptr<cExplodingManager> m_effects;
};

/**
 * The engine's services over the data folder (its own per-user folder inside
 * it), on a recording device of the size: files and the resource services.
 */
class cDataServices {
public:
    cDataServices(const std::filesystem::path& base, std::int32_t width, std::int32_t height, std::int32_t quads = 1000)
        : m_device(Platform::gpu::createRecordingDevice(width, height)), m_renderer(m_device.get(), width, height, quads),
          m_files(toWString(base.string()), "pack"), m_services(*m_device)
    {
    }
    ~cDataServices() { Engine::cProfile::clearValues(); }
    cDataServices(const cDataServices&) = delete;
    cDataServices& operator=(const cDataServices&) = delete;

    Platform::gpu::iRecordingDevice& device() const { return *m_device; }
    gfxRenderer& renderer() const { return *m_renderer.renderer; }

private:
    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    cRendererScope m_renderer;
    Engine::cFileManager m_files;
    cResourceServices m_services;
};

/**
 * The game state over the data folder, and the towers tables once loaded. The game state
 * makes the game configuration, which outlives it: it goes too when there was
 * none before.
 */
class cDataGameState {
public:
    cDataGameState() : m_ownsGameConfig(g_gameConfig == nullptr), m_state(std::make_unique<cGameState>()) {}
    ~cDataGameState()
    {
        cEnemyManager::forgetUnitsTable();
        g_towersHierarchies.clear();
        m_state.reset();
        if (m_ownsGameConfig) {
            delete g_gameConfig;
            g_gameConfig = nullptr;
        }
    }
    cDataGameState(const cDataGameState&) = delete;
    cDataGameState& operator=(const cDataGameState&) = delete;

    cGameState& state() const { return *m_state; }

private:
    bool m_ownsGameConfig;
    std::unique_ptr<cGameState> m_state;
};

/**
 * One mission loaded by a game object of its own, as a mission start loads
 * it. The game owns the parts and deletes them in its own unloading order;
 * the members name them.
 */
struct sMission {
    cGame game;
    cWorld& world = *(game.m_world = new cWorld());
    cDissolvingManager& dissolving = *(game.m_dissolvingManager = new cDissolvingManager());
    cConstructionsManager*& constructions = game.m_constructionsManager;
    cEnemyManager*& enemies = game.m_enemyManager;
    cBulletsManager*& bullets = game.m_bulletsManager;
    cInterceptorsManager*& interceptors = game.m_interceptorsManager;
    cTowersManager*& towers = game.m_towersManager;
    cTowersBarV1*& bar = game.m_towersBar;

    sMission()
    {
        game.adoptParts();
        constructions = new cConstructionsManager();
        enemies = new cEnemyManager(&world, nullptr);
        bullets = new cBulletsManager();
        interceptors = new cInterceptorsManager();
        towers = new cTowersManager(&world, nullptr);
        g_game = &game;
    }
    sMission(const sMission&) = delete;
    sMission& operator=(const sMission&) = delete;

    /** Selects the world, makes the towers bar and loads the mission: a save that matches is restored. */
    bool load(std::int32_t worldIndex, std::int32_t mission)
    {
        if (!world.selectWorld(worldIndex, false))
            return false;
        g_gameState->m_currentWorld = worldIndex;
        g_gameState->m_currentMission = mission;
        delete bar;
        bar = new cTowersBarV1();
        return game.loadMission(mission);
    }
};

} // namespace datatest
