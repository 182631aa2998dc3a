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

#include "app/towershierarchy.h"
#include "file.h"
#include "game/data_services.h"
#include "game/towers/towerbase.h"

namespace savetest {

inline std::int32_t intAt(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return static_cast<std::int32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

/** A mission as a mission start loads it, with a tower of any node at hand. */
struct sMission : datatest::sMission {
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
        m_data = std::make_unique<datatest::cLinkedDataHome>();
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
        m_data.reset();
    }

    /** The resource cache and everything that holds its resources: sounds, effects, the profile, the game state and the tables. */
    void startServices()
    {
        m_services = std::make_unique<datatest::cResourceServices>(*m_device);
        m_resources = &m_services->resources();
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
        m_resources = nullptr;
        m_services.reset();
    }

    /** The files as the program's start makes them: the folders scanned, then what interrupted writes left removed. */
    void startFiles()
    {
        m_files.reset();
        m_files = std::make_unique<Engine::cFileManager>(toWString(m_data->base().string()), "pack");
        m_files->removeStaleTemporaries();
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
        ASSERT_TRUE(file->commit());
    }
    /** Starts a wave as play does, so that the save is written. */
    static void startWaveWritingSave(sMission& mission, std::int32_t wave)
    {
        g_gameState->m_restoring = false;
        ASSERT_TRUE(mission.game.startWave(wave));
    }

    std::unique_ptr<datatest::cLinkedDataHome> m_data;
    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    std::unique_ptr<cRendererScope> m_renderer;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<datatest::cResourceServices> m_services;
    Engine::cResourceManager* m_resources = nullptr;
    std::unique_ptr<Engine::cProfile> m_profile;
    std::unique_ptr<cGameState> m_state;
};

} // namespace savetest
