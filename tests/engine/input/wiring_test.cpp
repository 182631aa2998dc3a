/*
 * Checks how the engine's window procedure and logic wire window messages and activation into the
 * input service. send passes a message straight to mainWindowProc with no window, and
 * cLogic::update runs a frame that reads input as poll does.
 */
#include "app/app.h"
#include "input_fixture.h"
#include "logic/framedriver.h"
#include "logic/mainwindow.h"
#include "platform/vkeys.h"
#include "platform/window.h"

namespace {

using Platform::Message;
using Platform::MessageType;

class InputWiringTest : public InputTest {
protected:
    void send(MessageType type, uint32_t param)
    {
        Message m;
        m.type = type;
        m.param = param;
        Engine::mainWindowProc(nullptr, m);
    }
};

TEST_F(InputWiringTest, EscapeTypedIntoTheWindowRaisesTheGamesBackRequest)
{
    Engine::cLogic logic;
    ASSERT_TRUE(appInit(nullptr));
    // The frame handlers would start the application and clear the request at
    // the end of the frame; only the character wiring is looked at here.
    logic.setRenderHandler(nullptr);
    logic.setUpdateHandler(nullptr);
    const struct {
        uint32_t unit;
        bool back;
    } cases[] = {{27, true}, {'a', false}, {14, true}, {13, false}};
    for (const auto& c : cases) {
        send(MessageType::KeyDown, Platform::vkEscape);
        send(MessageType::Char, c.unit);
        logic.update();
        EXPECT_EQ(isBackRequested(), c.back) << c.unit;
        EXPECT_TRUE(input->isActive());
    }
    ASSERT_TRUE(appShutdown(nullptr));
    send(MessageType::Char, 27);
    send(MessageType::Char, 'b');
    logic.update();
    EXPECT_FALSE(isBackRequested()); // one handler entry: the last unit decides
}

TEST_F(InputWiringTest, ActivationAcquiresAndDropsWaitingClicks)
{
    Engine::cLogic logic;
    onKey(Engine::kInputMousePressed, "left down");
    onKey(Engine::kInputKeyPressed + 0x1E, "A down");

    send(MessageType::Activate, Platform::activateInactive);
    Platform::feedMouseButton(0, true);
    Platform::feedKey(0x1E, true);
    // Whatever was logged while inactive is dropped, so only the frame after activation is
    // checked.
    log().clear();
    send(MessageType::Activate, Platform::activateActive);
    Platform::feedKey(0x1E, true);
    Platform::feedMouseButton(0, false);
    logic.update();
    // Activation drops the click that was waiting from before it, so only the key press reaches a
    // handler.
    EXPECT_EQ(log(), Strings{"A down"});
}

TEST_F(InputWiringTest, LogicTakesItsKeysAndGivesThemBack)
{
    {
        Engine::cLogic logic;
        onKey(Engine::kInputKeyReleased + 0xB7, "print screen");
        Platform::feedKey(0xB7, true);
        Platform::feedKey(0xB7, false);
        logic.update();
        // The release, fed in the same frame as its press, comes out of the second update.
        logic.update();
        EXPECT_EQ(log(), Strings{"print screen"});
    }
    // Its handlers are gone with it; ours stays.
    Platform::feedKey(0xB7, true);
    Platform::feedKey(0xB7, false);
    // The logic's handlers went away with it, and ours still fires one frame after the press.
    EXPECT_EQ(poll(), Strings{});
    EXPECT_EQ(poll(), Strings{"print screen"});
}

} // namespace
