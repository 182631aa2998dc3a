#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/cinput.h"
#include "platform/inputfeed.h"
#include "startparams.h"

/** What the test handlers were called with, in call order. */
inline std::vector<std::string>& inputLog()
{
    static std::vector<std::string> entries;
    return entries;
}

// Builds the input service over the platform's devices with a test joystick,
// the window focused and every device acquired; handlers write into a log.
class InputTest : public ::testing::Test {
protected:
    struct Tag {
        std::string name;
    };

    void SetUp() override
    {
        log().clear();
        Platform::attachTestJoystick(true);
        Platform::feedMouseButtonsSwapped(false);
        Platform::feedInputFocus(true);
        input = std::make_unique<Engine::cInput>(params);
        ASSERT_TRUE(input->acquireDevices());
    }

    void TearDown() override
    {
        input.reset();
        Platform::attachTestJoystick(false);
        Platform::attachTestPointer(false);
        Platform::feedInputFocus(false);
    }

    static std::vector<std::string>& log() { return inputLog(); }

    static bool record(void* instance)
    {
        log().push_back(static_cast<Tag*>(instance)->name);
        return true;
    }

    static bool recordAxis(uint32_t code, int32_t value, void*)
    {
        log().push_back(std::to_string(code) + "=" + std::to_string(value));
        return true;
    }

    Tag* tag(const std::string& name)
    {
        tags.push_back(std::make_unique<Tag>(Tag{name}));
        return tags.back().get();
    }

    void onKey(uint32_t code, const std::string& name) { input->addKeyHandler(code, &record, tag(name)); }

    /** Polls and hands back what the handlers logged. */
    std::vector<std::string> poll()
    {
        log().clear();
        input->update();
        return log();
    }

    EngineStartParams params{"", nullptr, nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<Engine::cInput> input;
    std::vector<std::unique_ptr<Tag>> tags;
};

using Strings = std::vector<std::string>;
