// The message centre over the real event manager: messages come and go with
// their events, "no_messages" shows when none is left, a message is read once
// it is fully in view, and the centre's button shakes its swings under a
// driven frame time.
#include <string>

#include "events_fixture.h"
#include "gui/list.h"
#include "menus/eventkinds.h"
#include "menus/messagecenter.h"
#include "xmldocument.h"

using namespace eventstest;

namespace {

class MessageCentre : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        writeData(cMessageCenter::kFileName,
                  R"(<m><center><union tag="close"/><union tag="no_messages"/>)"
                  R"(<messages_list position="0 100" extents="200 100" item_offset="40" vertical="1"><slider/></messages_list></center>)"
                  R"(<messages><recieve_stars size="200 40" hotspot="0 0"><union tag="description"/></recieve_stars></messages></m>)");
        startProgram();
        createPlayer();
        events().flushEventChanges();
    }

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
    cMessageCenter centre;
    EXPECT_TRUE(centre.getChild("no_messages")->isVisible());
    cRecieveStarsEventInfo* first = gift(5);
    EXPECT_EQ(centre.getMessages().size(), 1u);
    EXPECT_EQ(centre.getPendingCount(), 1);
    EXPECT_FALSE(centre.getChild("no_messages")->isVisible());

    first->complete();
    events().flushEventChanges();
    EXPECT_TRUE(centre.getMessages().empty());
    EXPECT_EQ(centre.getList()->getItemCount(), 0);
    EXPECT_EQ(centre.getPendingCount(), 0);
    EXPECT_TRUE(centre.getChild("no_messages")->isVisible());
}

TEST_F(MessageCentre, OnlyMessagesFullyInViewBecomeRead)
{
    cMessageCenter centre;
    cRecieveStarsEventInfo* gifts[] = {gift(1), gift(2), gift(3), gift(4)};
    ASSERT_EQ(centre.getMessages().size(), 4u);
    EXPECT_EQ(centre.countUnread(), 4);
    centre.update(0.0f);
    events().flushEventChanges();
    // The view is 100 high and a message 40, placed by its top-left corner: two fit, the others wait for the scroll.
    EXPECT_TRUE(gifts[0]->isOld());
    EXPECT_TRUE(gifts[1]->isOld());
    EXPECT_FALSE(gifts[2]->isOld());
    EXPECT_FALSE(gifts[3]->isOld());
    EXPECT_EQ(centre.countUnread(), 2);
}

TEST_F(MessageCentre, TheButtonShakesItsSwingsAfterEveryCoolDown)
{
    cMessageCenter centre;
    gift(1);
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
            EXPECT_EQ(button.update(0.01f), 7);
            if (frame == 305)
                turnsInFirstShake = button.getTurns();
        }
        EXPECT_EQ(turnsInFirstShake, row.turns) << row.settings;
        EXPECT_EQ(button.getShakeAngle(), 0.0f) << "still again after the shake";
    }
}

} // namespace
