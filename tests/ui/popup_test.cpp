// The notice board's pop-ups frame by frame: slide in, hold, slide out, one
// after the other, over a recording device.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/renderer.h"
#include "gui/manager.h"
#include "gui/object.h"
#include "gui/text.h"
#include "gui/text_fixture.h"
#include "ui/notification.h"
#include "ui/notificationback.h"

namespace {

// Steps of 1/8 s and a speed of 80 px/s: 10 px a frame, exactly.
constexpr float kDt = 0.125f;

std::string boardXml(const std::string& rootAttributes, const std::string& background, const std::string& items)
{
    return "<notifications " + rootAttributes + ">" + background + items + "</notifications>";
}

const std::string kBackground = R"(<background deep="1"><left rect="0 0 10 20"/><middle rect="0 0 20 20"/><right rect="0 0 10 20"/></background>)";
const std::string kItems = R"(<items>
  <item name="NOTIFICATION_BUY_STARS"><pop_up width="300"><image rect="0 0 16 16"/><title font="test.fnt" texture="font.raw" string="a"/><message font="test.fnt" texture="font.raw"/></pop_up></item>
  <item name="NOTIFICATION_BUY_COINS"><pop_up><title font="test.fnt" texture="font.raw" string="b"/></pop_up></item>
  <item name="NOTIFICATION_RECIEVE_X_STARS"><pop_up width="100"><message font="test.fnt" texture="font.raw"/></pop_up></item>
</items>)";
const std::string kSlide = R"(speed="0 80" start="0 -50" target="0 10")";

class Popups : public TextWidgets {
protected:
    void TearDown() override
    {
        m_board.reset();
        TextWidgets::TearDown();
    }

    /** Drops the board and the document the resource manager keeps cached for it. */
    void dropBoard()
    {
        m_board.reset();
        if (Engine::iResource* document = resources->manager().findResource(cNotification::kFileName))
            delete document;
    }

    /** A board over the document. */
    cNotification& makeBoard(const std::string& xml)
    {
        dropBoard();
        resources->addFile(cNotification::kFileName, xml);
        m_board = std::make_unique<cNotification>();
        return *m_board;
    }

    void notice(int id, cNotificationTextFiller filler = nullptr, std::intptr_t argument = 0)
    {
        cNotificationRequest request;
        request.id = id;
        request.textFiller = filler;
        request.argument = argument;
        m_board->completeAchievement(request);
    }

    /** The states of the next frames, one letter each: I idle, S sliding in, H holding, O sliding out. */
    std::string run(int frames)
    {
        std::string states;
        for (int i = 0; i < frames; ++i) {
            m_board->update(kDt);
            states += "ISHO"[m_board->getState()];
        }
        return states;
    }

    float offsetX() const { return m_board->getManager().getObjects().front()->getOffset().x; }

    std::unique_ptr<cNotification> m_board;
};

TEST_F(Popups, SlideInHoldSlideOutThenTheNextNotice)
{
    // Hold 1 s (8 frames) when given, 2 s (16 frames) when absent.
    for (const bool idleGiven : {true, false}) {
        makeBoard(boardXml(kSlide + (idleGiven ? R"( idle_time="1")" : ""), kBackground, kItems));
        notice(28);
        notice(29);
        const std::string hold(idleGiven ? 8 : 16, 'H');
        const std::string one = "SSSSS" + hold + "OOOOOO";
        EXPECT_EQ(run(static_cast<int>(2 * one.size() + 2)), one + "I" + one + "I") << idleGiven;
        EXPECT_FLOAT_EQ(m_board->getPopupPosition().y, -50.0f);
    }
}

TEST_F(Popups, PositionFollowsTheSlideAndThePanelIsCentred)
{
    makeBoard(boardXml(kSlide + R"( idle_time="1")", kBackground, kItems));
    notice(28);
    m_board->update(kDt);
    EXPECT_FLOAT_EQ(m_board->getPopupPosition().y, -40.0f);
    run(5);
    EXPECT_EQ(m_board->getState(), cNotification::kHolding);
    EXPECT_FLOAT_EQ(m_board->getPopupPosition().y, 10.0f);
    // Width 300: the left edge 150 px left of the screen's middle (800 / 2).
    EXPECT_FLOAT_EQ(offsetX(), 250.0f);
    auto* back = dynamic_cast<cNotificationBack*>(m_board->getManager().getObject(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getMiddleCount(), 14) << "(300 - 10 - 10) / 20";
}

TEST_F(Popups, APopUpWithoutWidthIsFourHundredWideAboutAnOddScreenMiddle)
{
    makeBoard(boardXml(kSlide, kBackground, kItems));
    g_screenWidth = 801;
    notice(29);
    m_board->update(kDt);
    // The screen width is halved as an integer: 400, and the panel starts at -200.
    EXPECT_FLOAT_EQ(offsetX(), 200.0f);
    EXPECT_FLOAT_EQ(m_board->getPopupPosition().x, -200.0f);
}

TEST_F(Popups, TheFillerWritesTheMessageOnEveryFrameThePopUpIsUp)
{
    makeBoard(boardXml(kSlide + R"( idle_time="0.5")", kBackground, kItems));
    static std::vector<guiText*> seen;
    seen.clear();
    notice(32, [](guiText* message, std::intptr_t amount) {
        seen.push_back(message);
        if (message != nullptr)
            message->setText(std::to_wstring(amount));
    }, 15);
    const std::string states = run(20);
    EXPECT_EQ(states, "SSSSSHHHHOOOOOOIIIII");
    // One call in every frame that begins with the pop-up up, the frame that ends its slide-out included.
    ASSERT_EQ(seen.size(), 16u);
    for (guiText* message : seen)
        EXPECT_EQ(message, seen.front());
    ASSERT_NE(seen.front(), nullptr);
    EXPECT_EQ(seen.front()->getId(), 3) << "the message widget";
    EXPECT_EQ(seen.front()->getText(), L"15");
}

TEST_F(Popups, ANoticeWithoutItemIsDroppedAndTheNextTriedOnTheNextFrame)
{
    makeBoard(boardXml(kSlide, kBackground, kItems));
    notice(27); // no item of that name
    notice(40); // no name at all
    notice(28);
    EXPECT_EQ(run(3), "IIS");
    EXPECT_TRUE(m_board->getQueue().empty());
}

TEST_F(Popups, ASlideThatCannotReachItsGoalEndsAtOnce)
{
    const char* slides[] = {R"(speed="0 0" start="0 -50" target="0 10")", R"(speed="0 -80" start="0 -50" target="0 10")",
                            R"(speed="0 -80" start="0 10" target="0 10")", R"(speed="0 80" start="0 10" target="0 -50")"};
    for (const char* slide : slides) {
        makeBoard(boardXml(std::string(slide) + R"( idle_time="0.25")", kBackground, kItems));
        notice(28);
        notice(29);
        // Each pop-up: its first frame reaches the goal, two frames of hold, one frame back.
        EXPECT_EQ(run(9), "HHOIHHOII") << slide;
    }
}

TEST_F(Popups, WithoutTheFileItsItemsOrItsBackgroundNothingIsShownOrDrawn)
{
    const std::string boards[] = {"", boardXml(kSlide, kBackground, ""), boardXml(kSlide, "", kItems)};
    for (const std::string& xml : boards) {
        if (xml.empty()) {
            dropBoard();
            m_board = std::make_unique<cNotification>();
        } else {
            makeBoard(xml);
        }
        notice(28);
        notice(29);
        EXPECT_EQ(run(3), "III") << xml;
        EXPECT_TRUE(m_board->getQueue().empty());
        device->clearCalls();
        m_board->render();
        scope->renderer->flush();
        EXPECT_TRUE(recordedQuads(device->calls()).empty());
    }
}

TEST_F(Popups, AHoldingPopUpDrawsItsPanelAndTexts)
{
    makeBoard(boardXml(kSlide + R"( idle_time="1")", kBackground, kItems));
    notice(28);
    run(7);
    device->clearCalls();
    m_board->render();
    scope->renderer->flush();
    // Panel: left, 14 middles, right; the image; the title's one glyph.
    EXPECT_EQ(recordedQuads(device->calls()).size(), 18u);
}

} // namespace
