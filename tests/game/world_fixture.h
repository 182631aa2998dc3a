#pragma once
// Worlds and levels over real files: a temporary data folder read by the
// real file manager (so the file counters count), the resource manager, a
// recording GPU device behind the renderer, the game configuration and the
// world tables, and every trace line of the test.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/profile/profile_fixture.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/world.h"
#include "game/world_list.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "trace.h"

namespace worldtest {

/** Three records: worlds 4, 2 and 7, in that order. */
inline const char* const kThreeConfigs = R"(<c><worlds>
  <world world_number="4" mission_count="3"/>
  <world world_number="2" mission_count="3"/>
  <world world_number="7" mission_count="3"/>
</worlds></c>)";

class WorldFiles : public profiletest::ProfileFiles {
protected:
    void SetUp() override
    {
        ProfileFiles::SetUp();
        m_device = Platform::gpu::createRecordingDevice(1024, 768);
        m_renderer = std::make_unique<cRendererScope>(m_device.get(), 1024, 768);
        Engine::setTraceListener(&WorldFiles::collect, this);
        writeData("game/game_configs.xml", kThreeConfigs);
    }

    void TearDown() override
    {
        stop();
        Engine::setTraceListener(nullptr, nullptr);
        m_renderer.reset();
        ProfileFiles::TearDown();
    }

    void writeData(const std::string& name, const std::string& bytes) { writeBytes(m_root / "base/data" / name, bytes); }

    /** The files started anew, the configuration and world tables read, and a world made. */
    cWorld& start()
    {
        stop();
        startFiles();
        m_resources = std::make_unique<Engine::cResourceManager>();
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        m_world = std::make_unique<cWorld>();
        m_traces.clear();
        return *m_world;
    }

    void stop()
    {
        m_world.reset();
        delete g_gameConfig;
        m_resources.reset();
        forgetWorldList();
        cWorld::clearMissionIcons();
        Engine::cProfile::clearValues();
    }

    /** How many traced lines begin with the text. */
    int traced(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_traces)
            count += line.starts_with(text) ? 1 : 0;
        return count;
    }

    static void collect(const std::string& line, void* self) { static_cast<WorldFiles*>(self)->m_traces.push_back(line); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> m_device;
    std::unique_ptr<cRendererScope> m_renderer;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cWorld> m_world;
    std::vector<std::string> m_traces;
};

} // namespace worldtest
