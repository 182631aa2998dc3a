// The message centre over the real event manager: messages of every kind
// come and go with their events, "no_messages" shows when none is left, a
// message is read once it is fully in view, and the centre's button shakes
// its swings, with the message count turning along, under a driven frame time.
#include <cmath>
#include <string>

#include "events_fixture.h"
#include "gfx/sprite.h"
#include "gui/button.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/text.h"
#include "menus/eventactions.h"
#include "menus/eventkinds.h"
#include "menus/messagecenter.h"
#include "menus/sharewithfriends.h"
#include "xmldocument.h"

using namespace eventstest;

namespace {

// Fixture that writes the message centre's layout and then starts the program with a player. The
// list "messages_list" is 200 x 100 at (0, 100), stacks its items vertically 40 apart and has a
// slider. The section "messages" holds a layout for the gift of stars and then whatever
// messageLayouts() adds, so derived fixtures can bring in more kinds.
class MessageCentre : public EventFiles {
protected:
    void SetUp() override
    {
        // The base setup runs first, then the layout is written, then the program and the player
        // start, in that order.
        EventFiles::SetUp();
        writeData(cMessageCenter::kFileName,
                  R"(<m><center><union tag="close"/><union tag="no_messages"/>)"
                  R"(<messages_list position="0 100" extents="200 100" item_offset="40" vertical="1"><slider/></messages_list></center>)"
                  R"(<messages><recieve_stars size="200 40" hotspot="0 0"><union tag="description"/></recieve_stars>)" +
                      messageLayouts() + "</messages></m>");
        startProgram();
        createPlayer();
        // Applies the changes queued while the program and player started, so each test begins
        // with nothing pending.
        events().flushEventChanges();
    }

    /** Message layouts besides the gift of stars, in the section "messages". */
    virtual std::string messageLayouts() const { return {}; }

    // Queues the event as added and flushes at once, so a centre that already exists sees it
    // before the call returns. The pointer is handed back for the test to use later.
    template <class Event>
    Event* announce(Event* event)
    {
        events().queueEventChange(event, cEventManager::kChangeAdded);
        events().flushEventChanges();
        return event;
    }

    // Same steps as announce() for a gift of the given number of stars.
    cRecieveStarsEventInfo* gift(int stars)
    {
        auto* event = new cRecieveStarsEventInfo(stars);
        events().queueEventChange(event, cEventManager::kChangeAdded);
        events().flushEventChanges();
        return event;
    }
};

TEST_F(MessageCentre, MessagesFollowTheirEventsAndNoMessagesShowsWhenNoneIsLeft)
{
    // The centre is built before any gift, so it has to pick up the new message through the event
    // change and not at construction.
    cMessageCenter centre;
    EXPECT_TRUE(centre.getChild("no_messages")->isVisible());
    cRecieveStarsEventInfo* first = gift(5);
    EXPECT_EQ(centre.getMessages().size(), 1u);
    EXPECT_EQ(centre.getPendingCount(), 1);
    EXPECT_FALSE(centre.getChild("no_messages")->isVisible());

    // Completing the gift is checked only after the flush that applies it: the message, its list
    // item and the pending count all go, and "no_messages" shows again.
    first->complete();
    events().flushEventChanges();
    EXPECT_TRUE(centre.getMessages().empty());
    EXPECT_EQ(centre.getList()->getItemCount(), 0);
    EXPECT_EQ(centre.getPendingCount(), 0);
    EXPECT_TRUE(centre.getChild("no_messages")->isVisible());
}

// Four gifts go into a list whose view is 100 high with items 40 apart: their tops are at 0, 40,
// 80 and 120 and their bottoms at 40, 80, 120 and 160. Only the first two bottoms stay within 100,
// so only gifts 1 and 2 become read and two stay unread.
TEST_F(MessageCentre, OnlyMessagesFullyInViewBecomeRead)
{
    cMessageCenter centre;
    cRecieveStarsEventInfo* gifts[] = {gift(1), gift(2), gift(3), gift(4)};
    ASSERT_EQ(centre.getMessages().size(), 4u);
    EXPECT_EQ(centre.countUnread(), 4);
    // A zero frame time: whether a message becomes read here depends only on where it sits in the
    // view.
    centre.update(0.0f);
    events().flushEventChanges();
    // The view is 100 high and a message 40, placed by its top-left corner: two fit, the others wait for the scroll.
    EXPECT_TRUE(gifts[0]->isOld());
    EXPECT_TRUE(gifts[1]->isOld());
    EXPECT_FALSE(gifts[2]->isOld());
    EXPECT_FALSE(gifts[3]->isOld());
    EXPECT_EQ(centre.countUnread(), 2);
}

/** Layouts for the profile's free-money offer, a promotion's message and the share offer. */
class MessageKinds : public MessageCentre {
protected:
    // The tag "start_bonus_action" carries the action "bonus_action", which the test reads back
    // from the event.
    std::string messageLayouts() const override
    {
        return R"(<daily_gift size="200 40"/><start_bonus_action action="bonus_action" size="200 40"/><shareWithFriends size="200 40"/>)";
    }
    // Linear search that matches each message's id against the event's id, cast to a 32-bit int;
    // returns null when no message matches.
    static cMessage* messageOf(const cMessageCenter& centre, const cEventInfo& event)
    {
        for (cMessage* message : centre.getMessages())
            if (message->getId() == static_cast<std::int32_t>(event.getId()))
                return message;
        return nullptr;
    }
};

TEST_F(MessageKinds, EveryKindListedGetsItsMessageAndHandlerAndLosesItWithItsEvent)
{
    // The profile's default events already exist when the centre is built, so the single message
    // found right after construction is the offer's.
    cMessageCenter centre;
    // The profile's default events: the offer "daily_gift" and two achievements, which never make messages.
    auto* offer = dynamic_cast<cFreeMoneyEventInfo*>(events().findEventByName("daily_gift"));
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(centre.getMessages().size(), 1u);
    cMessage* offerMessage = messageOf(centre, *offer);
    ASSERT_NE(offerMessage, nullptr);
    EXPECT_EQ(offerMessage->getCommandHandler(), nullptr) << "no action of the table serves this offer";
    EXPECT_FALSE(offerMessage->isUnread()) << "a message without a handler counts as read";

    auto* promotion = announce(new cSimpleMessageEventInfo("start_bonus_action"));
    cMessage* promotionMessage = messageOf(centre, *promotion);
    ASSERT_NE(promotionMessage, nullptr);
    EXPECT_NE(dynamic_cast<const cActionForStartBonusActionEvent*>(promotionMessage->getCommandHandler()), nullptr);
    EXPECT_EQ(promotion->getAction(), "bonus_action") << "read from its entry";
    EXPECT_TRUE(promotionMessage->isUnread());
    EXPECT_EQ(centre.getPendingCount(), 0) << "only gifts of stars and share offers are pending";

    // The share offer gets the share dialog action as its handler and raises the pending count to
    // 1; the star gift then raises it to 2.
    auto* share = announce(new cShareWithFriendsEvent());
    cMessage* shareMessage = messageOf(centre, *share);
    ASSERT_NE(shareMessage, nullptr);
    EXPECT_NE(dynamic_cast<const cOpenShareDialogAction*>(shareMessage->getCommandHandler()), nullptr);
    EXPECT_EQ(centre.getPendingCount(), 1);

    cRecieveStarsEventInfo* stars = gift(7);
    ASSERT_NE(messageOf(centre, *stars), nullptr);
    EXPECT_EQ(centre.getPendingCount(), 2);
    EXPECT_EQ(centre.getMessages().size(), 4u);
    EXPECT_FALSE(centre.getChild("no_messages")->isVisible());

    // Three events leave in two ways, two through completion and one through an explicit removal
    // change, and a single flush applies all three.
    offer->complete();
    promotion->complete();
    events().queueEventChange(share, cEventManager::kChangeRemoved);
    events().flushEventChanges();
    EXPECT_EQ(centre.getMessages().size(), 1u) << "only the gift of stars is left";
    EXPECT_EQ(centre.getPendingCount(), 1);
    stars->complete();
    events().flushEventChanges();
    EXPECT_TRUE(centre.getMessages().empty());
    EXPECT_EQ(centre.getPendingCount(), 0);
    EXPECT_TRUE(centre.getChild("no_messages")->isVisible());

    // Half an hour later the offer is made again, and listed once.
    advance(1801.0);
    events().update(0.0f);
    events().flushEventChanges();
    ASSERT_FALSE(offer->isDone());
    ASSERT_EQ(centre.getMessages().size(), 1u);
    EXPECT_EQ(centre.getMessages().front()->getId(), static_cast<std::int32_t>(offer->getId()));
}

TEST_F(MessageKinds, AMessageOfADoneEventOrAnEventWithoutLayoutIsNotListed)
{
    // The completed event is never queued as added, and "no_such_message" matches no layout tag in
    // "messages", so neither one adds a message.
    cMessageCenter centre;
    auto* done = new cSimpleMessageEventInfo("start_bonus_action");
    done->complete();
    events().flushEventChanges();
    announce(new cSimpleMessageEventInfo("no_such_message"));
    EXPECT_EQ(centre.getMessages().size(), 1u) << "the default offer's alone";
}

// While the button shakes, the message count turns with it about the button's
// place, and both come back to rest when the shake is over.
TEST_F(MessageCentre, TheMessageCountSwingsWithTheButtonAndComesBackToRest)
{
    cMessageCenter centre;
    gift(1);
    // The count sits 30 to the right of the button at (100, 50), so it moves on a circle of radius
    // 30 around the button. At angle 0 it is back at (130, 50).
    const std::string text = R"(<b shake_time="1" shake_cooldown="2" max_shake_angle="10" shakes_count="2">)"
                             R"(<union tag="button" position="100 50"/><union tag="all_messages_count" position="130 50"/></b>)";
    const Engine::cXML node(text.data(), text.size());
    cMessageCenterButton button(7, node);
    button.setMessageCenter(&centre);
    const guiObject* count = button.getChild("all_messages_count");
    bool swung = false;
    // 320 frames of 0.01 s make 3.2 s of frame time, which is more than shake_cooldown plus
    // shake_time (2 + 1).
    for (int frame = 0; frame < 320; ++frame) {
        button.update(0.01f);
        // The shake angle is in degrees and is turned into radians for cos and sin.
        const float radians = button.getShakeAngle() * 3.14159265f / 180.0f;
        EXPECT_NEAR(count->getPosition().x, 100.0f + 30.0f * std::cos(radians), 1e-3f) << "frame " << frame;
        EXPECT_NEAR(count->getPosition().y, 50.0f + 30.0f * std::sin(radians), 1e-3f) << "frame " << frame;
        // A swing counts only if the count leaves its resting height by more than 1, so a button
        // that never shakes fails this test.
        swung = swung || std::fabs(count->getPosition().y - 50.0f) > 1.0f;
    }
    EXPECT_TRUE(swung);
    EXPECT_EQ(button.getShakeAngle(), 0.0f);
    EXPECT_EQ(count->getPosition(), Engine::cVector2(130.0f, 50.0f)) << "exactly where it rested";

    // A count drawn as a picture turns its picture by the button's angle too.
    const std::string pictured = R"(<b shake_time="1" shake_cooldown="2" max_shake_angle="10" shakes_count="2">)"
                                 R"(<button_ex tag="button"/><button_ex tag="all_messages_count"/></b>)";
    const Engine::cXML pictureNode(pictured.data(), pictured.size());
    cMessageCenterButton second(8, pictureNode);
    second.setMessageCenter(&centre);
    const auto* buttonImage = dynamic_cast<const guiButton*>(second.getChild("button"));
    const auto* countImage = dynamic_cast<const guiButton*>(second.getChild("all_messages_count"));
    ASSERT_NE(buttonImage, nullptr);
    ASSERT_NE(countImage, nullptr);
    bool turned = false;
    for (int frame = 0; frame < 320; ++frame) {
        second.update(0.01f);
        EXPECT_EQ(countImage->getAngle(), buttonImage->getAngle()) << "frame " << frame;
        turned = turned || countImage->getAngle() != 0.0f;
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(countImage->getAngle(), 0.0f);
}

TEST_F(MessageCentre, TheButtonShakesItsSwingsAfterEveryCoolDown)
{
    cMessageCenter centre;
    gift(1);
    // Each row pairs the shake attributes with the number of turns expected at frame 305, which is
    // 3.06 s into the run.
    struct {
        const char* settings;
        int turns;
    } const cases[] = {
        {R"(shake_time="1" shake_cooldown="2" max_shake_angle="10" shakes_count="2")", 4},
        {R"(shake_time="0" shake_cooldown="2" max_shake_angle="10" shakes_count="2")", 0},
        {R"(shake_time="1" shake_cooldown="2" max_shake_angle="10" shakes_count="0")", 0},
        {R"(shake_time="-1" shake_cooldown="2" max_shake_angle="10" shakes_count="3")", 0},
    };
    for (const auto& row : cases) {
        const std::string text = std::string("<b ") + row.settings + R"(><union tag="button"/></b>)";
        const Engine::cXML node(text.data(), text.size());
        cMessageCenterButton button(7, node);
        button.setMessageCenter(&centre);
        int turnsInFirstShake = -1;
        for (int frame = 0; frame < 320; ++frame) {
            // update() returns the id given to the constructor on every frame, whether or not the
            // button shakes.
            EXPECT_EQ(button.update(0.01f), 7);
            if (frame == 305)
                turnsInFirstShake = button.getTurns();
        }
        EXPECT_EQ(turnsInFirstShake, row.turns) << row.settings;
        EXPECT_EQ(button.getShakeAngle(), 0.0f) << "still again after the shake";
    }
}

// The message's content: texts that are given replace the layout's, and each
// icon that is given goes to its image, which owns it from then on; a null
// icon leaves the image's own sprite in place.
TEST_F(MessageCentre, SetContentGivesTheTextsAndTheIconsToTheirChildren)
{
    // Three texts and two images; the images start with their own sprites, which are saved so the
    // first call can be checked against them.
    const std::string layout = R"(<m><text tag="title"/><text tag="description"/><text tag="process"/>)"
                               R"(<image tag="sender_icon"/><image tag="message_icon"/></m>)";
    const Engine::cXML node(layout.data(), layout.size());
    cMessage message(3);
    message.load(&node);
    auto* sender = dynamic_cast<guiImage*>(message.getChild("sender_icon"));
    auto* icon = dynamic_cast<guiImage*>(message.getChild("message_icon"));
    ASSERT_NE(sender, nullptr);
    ASSERT_NE(icon, nullptr);
    gfxSprite* const senderBefore = sender->getSprite();
    gfxSprite* const iconBefore = icon->getSprite();

    // The description is left empty and both icons are null, so only the title and the process
    // text change.
    message.setContent(L"Title", L"", L"Step", nullptr, nullptr);
    EXPECT_EQ(dynamic_cast<guiText*>(message.getChild("title"))->getText(), L"Title");
    EXPECT_EQ(dynamic_cast<guiText*>(message.getChild("process"))->getText(), L"Step");
    EXPECT_EQ(sender->getSprite(), senderBefore) << "no icon given: the image keeps its own";
    EXPECT_EQ(icon->getSprite(), iconBefore);

    // Both sprites are created with new and are not deleted here.
    auto* senderIcon = new gfxSprite();
    auto* messageIcon = new gfxSprite();
    message.setContent(L"", L"", L"", senderIcon, messageIcon);
    EXPECT_EQ(sender->getSprite(), senderIcon);
    EXPECT_EQ(icon->getSprite(), messageIcon);
    EXPECT_EQ(dynamic_cast<guiText*>(message.getChild("title"))->getText(), L"Title") << "an empty text leaves the child as it was";
}

} // namespace
