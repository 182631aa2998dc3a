// The fatal-error report and its helpers: the "error" log, the box with the
// shared error text, the callback, then the quit; and the soft assertion.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../config/config_fixture.h"
#include "config/clogmanager.h"
#include "desktop.h"
#include "engine.h"
#include "platform/services.h"
#include "platform/window.h"
#include "trace.h"

namespace {

std::vector<std::string> g_events;

void recordBox(const std::string& caption, const std::string& text) { g_events.push_back("box " + caption + ": " + text); }
void firstCallback() { g_events.push_back("first callback"); }
void storedCallback() { g_events.push_back("stored callback"); }

/** Drains the waiting messages; true when the quit message was among them. */
bool takeQuit()
{
    bool quit = false;
    Platform::Message m;
    while (Platform::peekMessage(m))
        quit = quit || m.type == Platform::MessageType::Quit;
    return quit;
}

/** An engine whose pump records that it ran and whether it took the quit message. */
class cPumpingEngine final : public Engine::iEngine {
public:
    void pumpMessages() override { g_events.push_back(takeQuit() ? "pump took quit" : "pump found no quit"); }
    Platform::WindowHandle getWindowHandle() const override { return nullptr; }
    void* getInstanceHandle() const override { return nullptr; }
    bool isInternetConnected() override { return false; }
};

/**
 * Stands in for the program's log manager while it lives: that one keeps the
 * "error" log open in the folder of the run that opened it first, which a
 * repeated run has already removed.
 */
class cOwnLogManager {
public:
    cOwnLogManager() : m_program(Engine::iLogManager::s_instance)
    {
        Engine::iLogManager::s_instance = nullptr;
        m_own.emplace();
    }
    ~cOwnLogManager()
    {
        m_own.reset();
        Engine::iLogManager::s_instance = m_program;
    }
    cOwnLogManager(const cOwnLogManager&) = delete;
    cOwnLogManager& operator=(const cOwnLogManager&) = delete;

private:
    Engine::iLogManager* m_program;
    std::optional<Engine::cLogManager> m_own;
};

class FatalErrorTest : public configtest::ConfigTest {
protected:
    cOwnLogManager m_logs;

    void SetUp() override
    {
        ConfigTest::SetUp();
        g_events.clear();
        takeQuit();
        Platform::setErrorBoxSink(&recordBox);
    }
    void TearDown() override
    {
        Platform::setErrorBoxSink(nullptr);
        Engine::setFatalErrorCallback(nullptr);
        Engine::getPlatformString().clear();
        takeQuit();
        ConfigTest::TearDown();
    }
};

// The log manager keeps a log open once it opened it: the report without a
// per-user folder comes first.
TEST_F(FatalErrorTest, LogsTheMessageShowsTheSharedTextCallsBackThenQuits)
{
    // No per-user folder: the log cannot be opened, and the player still gets the box and the quit.
    Engine::getPlatformString() = "XML error: no element found, filename: sys/broken.xml";
    Engine::showFatalError("cannot go on", 7, &firstCallback);
    EXPECT_EQ(g_events, (std::vector<std::string>{"box Error: XML error: no element found, filename: sys/broken.xml",
                                                  "first callback"}));
    EXPECT_TRUE(takeQuit());

    // With the engine: its pump takes the quit message, and the loop that called
    // into the frame finds one of its own afterwards.
    start();
    g_events.clear();
    Engine::setFatalErrorCallback(&storedCallback);
    Engine::getPlatformString().clear();
    {
        cPumpingEngine engine;
        Engine::fatalError("the second report", 0);
        EXPECT_TRUE(takeQuit());
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"box Error: ", "stored callback", "pump took quit"}))
        << "the box shows the shared text, not the message";
    const std::string log = configtest::readBytes(userPath("error.log"));
    EXPECT_NE(log.find("]\tthe second report\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot go on"), std::string::npos) << log;

    g_events.clear();
    Engine::showFatalError("no callback", 0, nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"box Error: "}));
    EXPECT_NE(configtest::readBytes(userPath("error.log")).find("]\tno callback\n"), std::string::npos);
    EXPECT_TRUE(takeQuit());
}

TEST(SoftAssert, TracesOnlyAFalseCondition)
{
    std::vector<std::string> lines;
    Engine::setTraceListener([](const std::string& line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
                             &lines);
    Engine::softAssert(true, "count > 0", "towers.cpp", 12);
    Engine::softAssert(false, "count > 0", "towers.cpp", 12);
    Engine::softAssert(false, nullptr, nullptr, 3);
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Assert('count > 0') at towers.cpp:12", "Assert('') at :3"}));
}

} // namespace
