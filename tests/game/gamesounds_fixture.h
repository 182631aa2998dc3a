// Game sounds over a real audio output (whichever OpenAL output the test's
// process selects): an in-memory data folder with short synthesised tones,
// the resource manager making sound resources of them, the engine's sound
// manager, and every trace line of the test.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audiotest.h"
#include "engine/xml/memfiles.h"
#include "game/gamesounds.h"
#include "resource/resourcemanager.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "trace.h"

namespace soundtest {

inline std::string bytes(const audiotest::Bytes& data) { return std::string(data.begin(), data.end()); }

class GameSoundsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::setTraceListener(&GameSoundsFixture::collect, this);
        m_sound = std::make_unique<Engine::cSoundManager>();
        ASSERT_TRUE(m_sound->isInitialized()) << "the audio output did not open";
        m_resources = std::make_unique<Engine::cResourceManager>();
        Engine::registerSoundKind();
    }
    void TearDown() override
    {
        // Instances and files go before the buffers' device does.
        m_gameSounds.reset();
        m_resources.reset();
        m_sound.reset();
        Engine::setTraceListener(nullptr, nullptr);
    }

    void addFile(const std::string& name, const audiotest::Bytes& data) { m_files.add(name, bytes(data)); }
    /** Reads "sounds/soundmanager.xml" holding these sound elements. */
    cGameSoundManager& load(const std::string& sounds)
    {
        m_files.add(cGameSoundManager::kSoundsFile, "<soundmanager><sounds>" + sounds + "</sounds></soundmanager>");
        m_gameSounds = std::make_unique<cGameSoundManager>();
        return *m_gameSounds;
    }

    /**
     * Frames of the engine's sound manager until the condition holds; false
     * after a minute, which only a hang reaches (the output mixes on a thread
     * of its own, which a loaded machine may hold back).
     */
    bool runUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < limit) {
            m_sound->update(0.005f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    /** How many traced lines begin with the text. */
    int traced(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_traces)
            count += line.starts_with(text) ? 1 : 0;
        return count;
    }

    static void collect(const std::string& line, void* self) { static_cast<GameSoundsFixture*>(self)->m_traces.push_back(line); }

    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cSoundManager> m_sound;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<cGameSoundManager> m_gameSounds;
    std::vector<std::string> m_traces;
};

} // namespace soundtest
