/*
 * Checks the main window procedure by sending it built messages with no window. Deactivation
 * pauses the frame driver through its pause handler, and activation clears both pause and
 * suspension. Minimise suspends; restore or maximise resumes. Close asks the game through a
 * counting stub, and destroy posts the quit message. The procedure reaches the fixture's cLogic
 * through iLogic::s_instance, as clearing it in the last test shows.
 */
#include "logic/mainwindow.h"

#include <vector>

#include <gtest/gtest.h>

#include "close_request_stub.h"
#include "logic/framedriver.h"
#include "platform/vkeys.h"
#include "platform/window.h"
#include "sound/soundmanager.h"

namespace {

using Platform::Message;
using Platform::MessageType;

std::vector<bool> g_pauses;

Message message(MessageType type, uint32_t param = 0)
{
    Message m;
    m.type = type;
    m.param = param;
    return m;
}

// Takes what the layer has queued (no window exists, so only posted messages).
bool quitPosted()
{
    Message m;
    // Stops at the first quit message and leaves any later ones queued.
    while (Platform::peekMessage(m)) {
        if (m.type == MessageType::Quit)
            return true;
    }
    return false;
}

class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no recorded pauses, a zero close count and an empty queue, so a
        // quit left by an earlier test cannot satisfy quitPosted.
        g_pauses.clear();
        resetCloseRequests();
        quitPosted();
        logic.setPauseHandler([](bool p) { g_pauses.push_back(p); });
    }
    intptr_t send(MessageType type, uint32_t param = 0)
    {
        // A null window handle, so the procedure can only act on the frame driver, the sound and
        // the message queue.
        return Engine::mainWindowProc(nullptr, message(type, param));
    }

    Engine::cLogic logic;
};

TEST_F(WindowProcTest, ActivationDrivesPausedAndSuspended)
{
    struct Case {
        MessageType type;
        uint32_t param;
        bool paused;
    };
    // Every inactive form pauses, and the pause handler is told exactly once, with true.
    const Case deactivations[] = {
        {MessageType::Activate, Platform::activateInactive, true},
        {MessageType::Activate, Platform::activateInactiveMinimised, true},
        {MessageType::ActivateApp, 0, true},
    };
    for (const Case& c : deactivations) {
        logic.setPaused(false);
        g_pauses.clear();
        send(c.type, c.param);
        EXPECT_TRUE(logic.isPaused());
        EXPECT_EQ(g_pauses, std::vector<bool>{true});
    }

    // Each active form clears pause and suspension alike, even when both were set beforehand.
    const Case activations[] = {
        {MessageType::Activate, Platform::activateActive, false},
        {MessageType::Activate, Platform::activateClick, false},
        {MessageType::ActivateApp, 1, false},
    };
    for (const Case& c : activations) {
        logic.setPaused(true);
        logic.setSuspended(true);
        send(c.type, c.param);
        EXPECT_FALSE(logic.isPaused());
        EXPECT_FALSE(logic.isSuspended());
    }

    logic.setPaused(true);
    g_pauses.clear();
    send(MessageType::Activate, 77); // an activation state nobody knows: left alone
    EXPECT_TRUE(logic.isPaused());
    EXPECT_TRUE(g_pauses.empty());
}

TEST_F(WindowProcTest, MinimiseSuspendsAndRestoreOrMaximiseResumes)
{
    // Suspension tells no handler and leaves pause untouched.
    send(MessageType::SysCommand, Platform::sysMinimise);
    EXPECT_TRUE(logic.isSuspended());
    EXPECT_FALSE(logic.isPaused()); // minimising alone does not pause
    EXPECT_TRUE(g_pauses.empty());
    send(MessageType::SysCommand, Platform::sysRestore);
    EXPECT_FALSE(logic.isSuspended());

    send(MessageType::SysCommand, Platform::sysMinimise);
    send(MessageType::SysCommand, Platform::sysMaximise);
    EXPECT_FALSE(logic.isSuspended());

    // Other system commands return 0 and leave suspension as it was.
    EXPECT_EQ(send(MessageType::SysCommand, Platform::sysKeyMenu), 0);
    EXPECT_FALSE(logic.isSuspended());
}

TEST_F(WindowProcTest, SoundPausesWithTheFocusAndResumesWithIt)
{
    // Needs a real audio device, so the test is skipped where none opens.
    Engine::cSoundManager sound;
    if (!sound.isInitialized())
        GTEST_SKIP() << "no audio device";
    struct Case {
        MessageType type;
        uint32_t param;
        bool paused;
    };
    // The sound follows the focus: deactivation pauses it, and activation, restore or maximise
    // resumes it.
    const Case steps[] = {
        {MessageType::Activate, Platform::activateInactive, true},
        {MessageType::Activate, Platform::activateActive, false},
        {MessageType::ActivateApp, 0, true},
        {MessageType::ActivateApp, 1, false},
        {MessageType::Activate, Platform::activateInactive, true},
        {MessageType::SysCommand, Platform::sysRestore, false},
        {MessageType::Activate, Platform::activateInactive, true},
        {MessageType::SysCommand, Platform::sysMaximise, false},
    };
    for (const Case& c : steps) {
        send(c.type, c.param);
        EXPECT_EQ(sound.isPaused(), c.paused) << static_cast<int>(c.type) << " " << c.param;
    }
}

TEST_F(WindowProcTest, CloseAsksTheGameAndDestroyPostsQuit)
{
    EXPECT_EQ(send(MessageType::Close), 0);
    EXPECT_EQ(closeRequests(), 1);
    EXPECT_FALSE(quitPosted()); // the game decides; the window procedure does not quit

    send(MessageType::Destroy);
    EXPECT_TRUE(quitPosted());
    EXPECT_EQ(closeRequests(), 1);
}

TEST_F(WindowProcTest, KeysAndCharactersLeaveTheFrameStatesAlone)
{
    // Each type carries vkReturn as its parameter, and none may touch pause, suspension or the
    // close count.
    for (MessageType type : {MessageType::KeyDown, MessageType::Char, MessageType::SysKeyDown, MessageType::MouseMove})
        EXPECT_EQ(send(type, Platform::vkReturn), 0);
    EXPECT_FALSE(logic.isPaused());
    EXPECT_FALSE(logic.isSuspended());
    EXPECT_EQ(closeRequests(), 0);
}

TEST_F(WindowProcTest, WithoutLogicMessagesAreHarmless)
{
    // Saved and restored, so later tests still reach the frame driver.
    Engine::iLogic* saved = Engine::iLogic::s_instance;
    Engine::iLogic::s_instance = nullptr;
    send(MessageType::Activate, Platform::activateInactive);
    send(MessageType::SysCommand, Platform::sysMinimise);
    send(MessageType::SysCommand, Platform::sysMaximise);
    Engine::iLogic::s_instance = saved;
    EXPECT_TRUE(g_pauses.empty());
}

} // namespace
