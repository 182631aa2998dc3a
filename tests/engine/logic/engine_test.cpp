#include "logic/mainengine.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "close_request_stub.h"
#include "desktop.h"
#include "logic.h"
#include "logic/services.h"
#include "timer.h"

namespace {

std::vector<std::string> g_events;
int g_frames = 0;
bool g_initCalled = false;
bool g_shutdownSawLogic = false;

void recordService(const char* name, bool created)
{
    g_events.push_back(std::string(created ? "+" : "-") + name);
}

bool initGame(void* context)
{
    g_initCalled = context == &g_frames;
    Engine::iLogic::s_instance->setUpdateHandler([](float step) {
        EXPECT_GT(step, 0.0f);
        if (++g_frames == 3)
            Engine::postQuit();
    });
    return true;
}

bool shutdownGame(void*)
{
    g_shutdownSawLogic = Engine::iLogic::s_instance != nullptr;
    return false;
}

EngineStartParams testParams()
{
    EngineStartParams params("", nullptr, &initGame, &shutdownGame, &g_frames, nullptr);
    params.m_single_instance = false;
    return params;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        g_frames = 0;
        g_initCalled = false;
        g_shutdownSawLogic = false;
        resetCloseRequests();
        // A destroyed window leaves its quit message behind, as on any desktop.
        Platform::Message leftover;
        while (Platform::peekMessage(leftover)) {
        }
        Engine::setServiceObserver(&recordService);
    }
    void TearDown() override { Engine::setServiceObserver(nullptr); }
};

TEST_F(EngineTest, ServicesAreCreatedAndDeletedInTheirOrder)
{
    EngineStartParams params = testParams();
    {
        Engine::cEngine engine(params);
        EXPECT_EQ(Engine::iEngine::s_instance, &engine);
        EXPECT_NE(Engine::iTime::s_instance, nullptr);
        EXPECT_NE(Engine::iLogic::s_instance, nullptr);
        ASSERT_NE(engine.getWindowHandle(), nullptr);
        EXPECT_EQ(params.m_window, engine.getWindowHandle()); // written back into the record
        EXPECT_EQ(engine.getClassName(), L"braxwell_engine_object_tests");
        EXPECT_EQ(g_events, (std::vector<std::string>{"+main window", "+renderer", "+timer", "+logic"}));
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"-logic", "-timer", "-renderer", "-main window"}));
    EXPECT_EQ(Engine::iEngine::s_instance, nullptr);
    EXPECT_EQ(Engine::iTime::s_instance, nullptr);
    EXPECT_EQ(Engine::iLogic::s_instance, nullptr);
}

TEST_F(EngineTest, SecondEngineIsRefused)
{
    EngineStartParams params = testParams();
    Engine::cEngine engine(params);
    EngineStartParams second = testParams();
    try {
        Engine::cEngine other(second);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    EXPECT_EQ(Engine::iEngine::s_instance, &engine);
    EXPECT_EQ(second.m_window, nullptr);
}

TEST_F(EngineTest, RunCallsInitRunsFramesUntilQuitThenShutdown)
{
    EngineStartParams params = testParams();
    Engine::cEngine engine(params);
    EXPECT_FALSE(engine.runMainLoop()); // the shutdown callback's result
    EXPECT_TRUE(g_initCalled);
    EXPECT_EQ(g_frames, 3);
    EXPECT_TRUE(g_shutdownSawLogic);
}

TEST_F(EngineTest, LogicQuitAsksTheGameThroughTheWindow)
{
    EngineStartParams params = testParams();
    Engine::cEngine engine(params);
    Engine::iLogic::s_instance->quit();
    EXPECT_EQ(closeRequests(), 1);
}

TEST_F(EngineTest, StartAndShutdownWithoutCallbacksSucceed)
{
    EngineStartParams params("", nullptr, nullptr, nullptr, nullptr, nullptr);
    params.m_single_instance = false;
    Engine::cEngine engine(params);
    EXPECT_TRUE(engine.start());
    EXPECT_TRUE(engine.shutdown());
}

} // namespace
