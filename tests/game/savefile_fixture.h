#pragma once
// The data set under a temporary per-user folder, with a current profile:
// missions of data/ loaded by the game object with real towers, enemies and
// a towers bar, their mid-mission saves written and read through the real
// file manager.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "file.h"
#include "file/cfilemanager.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/linked_data.h"
#include "game/towers/dissolvingmanager.h"
#include "game/towers/towerbase.h"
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

namespace savetest {

inline std::int32_t intAt(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return static_cast<std::int32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

/** One mission loaded by a game object of its own, as a mission start loads it. */
struct sMission {
    cWorld world;
    cDissolvingManager dissolving;
    cGame game;
    std::unique_ptr<cConstructionsManager> constructions = std::make_unique<cConstructionsManager>();
    std::unique_ptr<cEnemyManager> enemies;
    std::unique_ptr<cBulletsManager> bullets = std::make_unique<cBulletsManager>();
    std::unique_ptr<cInterceptorsManager> interceptors = std::make_unique<cInterceptorsManager>();
    std::unique_ptr<cTowersManager> towers;
    std::unique_ptr<cTowersBarV1> bar;

    sMission()
    {
        enemies = std::make_unique<cEnemyManager>(&world, nullptr);
        towers = std::make_unique<cTowersManager>(&world, nullptr);
        game.m_world = &world;
        game.m_constructionsManager = constructions.get();
        game.m_dissolvingManager = &dissolving;
        game.m_enemyManager = enemies.get();
        game.m_bulletsManager = bullets.get();
        game.m_interceptorsManager = interceptors.get();
        game.m_towersManager = towers.get();
        g_game = &game;
    }
    ~sMission()
    {
        // Bullets go before the units and towers they aim at.
        game.m_towersBar = nullptr;
        bar.reset();
        game.m_bulletsManager = nullptr;
        bullets.reset();
        game.m_towersManager = nullptr;
        towers.reset();
        game.m_enemyManager = nullptr;
        enemies.reset();
        game.m_constructionsManager = nullptr;
        constructions.reset();
        game.m_interceptorsManager = nullptr;
        g_game = nullptr;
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
        bar = std::make_unique<cTowersBarV1>();
        game.m_towersBar = bar.get();
        return game.loadMission(mission);
    }

    /** A tower of the type on the node reached by the branches, at the point. */
    cTowerBase* addTower(std::int32_t type, const std::vector<int>& branches, Engine::cVector2 at)
    {
        const std::int32_t worldNumber = world.getWorldNumberSelected();
        cNode* node = getTowersHierarchy(worldNumber)->getTower(static_cast<unsigned>(type));
        cHeroTowerProperties record(type);
        record.m_world = static_cast<std::uint32_t>(worldNumber);
        for (size_t i = 0; i < branches.size(); ++i) {
            node = node->getChild(static_cast<unsigned>(branches[i]));
            record.setLevel(static_cast<unsigned>(i), static_cast<unsigned char>(branches[i]));
        }
        record.m_depth = static_cast<std::int32_t>(branches.size());
        cTowerBase* tower = towers->createTower(type, node, worldNumber, &at, false);
        if (tower == nullptr)
            return nullptr;
        tower->applyProperties(record);
        towers->addTower(tower);
        return tower;
    }
};

class SaveData : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = std::make_unique<datatest::cLinkedData>();
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_oldXdg = old;
        setenv("XDG_DATA_HOME", (m_data->base() / "xdg").c_str(), 1);
        m_device = Platform::gpu::createRecordingDevice(1024, 768);
        m_renderer = std::make_unique<cRendererScope>(m_device.get(), 1024, 768);
        m_files = std::make_unique<Engine::cFileManager>(toWString(m_data->base().string()), "pack");
        startServices();
    }
    void TearDown() override
    {
        stopServices();
        m_files.reset();
        m_renderer.reset();
        m_device.reset();
        Engine::cProfile::clearValues();
        if (m_oldXdg.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        m_data.reset();
    }

    /** The resource cache and everything that holds its resources: sounds, effects, the profile, the game state and the tables. */
    void startServices()
    {
        m_resources = std::make_unique<Engine::cResourceManager>();
        Engine::registerSoundKind();
        Engine::registerModelKinds(*m_resources);
        PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
        Engine::setResourceDevice(m_device.get());
        m_sounds = std::make_unique<Engine::cSoundManager>();
        m_gameSounds = std::make_unique<cGameSoundManager>();
        m_effects = std::make_unique<cExplodingManager>();
        g_explodingManager = m_effects.get();
        m_profile = std::make_unique<Engine::cProfile>("Player");
        m_profile->setSaveSuppressed(true);
        m_state = std::make_unique<cGameState>();
        cEnemyManager::forgetUnitsTable();
        loadTowersHierarchies();
    }
    void stopServices()
    {
        g_towersHierarchies.clear();
        cEnemyManager::forgetUnitsTable();
        m_state.reset();
        m_profile.reset();
        g_explodingManager = nullptr;
        m_effects.reset();
        m_gameSounds.reset();
        m_sounds.reset();
        Engine::setResourceDevice(nullptr);
        PfxParticles::SetPfxImageDecoder(nullptr);
        m_resources.reset();
    }

    /** The save's content as the file layer hands it back. */
    std::vector<std::uint8_t> saveBytes() const
    {
        std::uint32_t access = Engine::kFileRead;
        std::unique_ptr<Engine::iFile> file(m_files->open(cGame::getSavePath(), access));
        if (!file)
            return {};
        std::vector<std::uint8_t> bytes(static_cast<size_t>(file->getSize()));
        file->read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }
    /** Replaces the save with these bytes, through the file layer. */
    void writeSaveBytes(const std::vector<std::uint8_t>& bytes) const
    {
        std::unique_ptr<Engine::iFile> file(m_files->openForWrite(cGame::getSavePath(), true));
        file->write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        file->close();
    }
    /** Starts a wave as play does, so that the save is written. */
    static void startWaveWritingSave(sMission& mission, std::int32_t wave)
    {
        g_gameState->m_restoring = false;
        ASSERT_TRUE(mission.game.startWave(wave));
    }

    std::unique_ptr<datatest::cLinkedData> m_data;
    std::string m_oldXdg;
    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    std::unique_ptr<cRendererScope> m_renderer;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<Engine::cSoundManager> m_sounds;
    std::unique_ptr<cGameSoundManager> m_gameSounds;
    std::unique_ptr<cExplodingManager> m_effects;
    std::unique_ptr<Engine::cProfile> m_profile;
    std::unique_ptr<cGameState> m_state;
};

} // namespace savetest
