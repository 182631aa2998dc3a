// The small dialogs: the not-enough dialog's numbers and buttons, the
// add-stars announcement that loads its layout when shown and drops it when
// hidden, the payment choice, and the buy-hero offer on both sides of its
// price.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "dialogs_fixture.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "ui/addstarsdialog.h"
#include "ui/buyherodlg.h"
#include "ui/selectpaymentmethod.h"
#include "ui/starsdialog.h"

using namespace dialogs_test;

namespace {

/** A not-enough layout: left (10, 150), right (210, 150), the centred right (110, 150) and the buy-stars button. */
std::string starsLayout(const std::string& string, bool buyStars = true, bool left = true)
{
    std::string layout = "<dialog>" + text("text", string) + button("btnright", 210, 150);
    if (left)
        layout += button("btnleft", 10, 150);
    if (buyStars)
        layout += button("btnbuystars", 10, 100) + button("btnrightcenter", 110, 150, 1);
    return layout + "</dialog>";
}

class SimpleDialogs : public DialogTest {
protected:
    // A missing or non-text widget gives "(none)", so the comparison fails with a readable value
    // rather than crashing.
    std::wstring textOf(const cDialog& dialog, std::int32_t id = 100) const
    {
        const auto* widget = dynamic_cast<guiText*>(dialog.getObject(id));
        return widget != nullptr ? widget->getText() : L"(none)";
    }
    static bool visible(const cDialog& dialog, std::int32_t id)
    {
        const guiObject* widget = dialog.getObject(id);
        return widget != nullptr && widget->isVisible();
    }
};

// With 150 needed and 120 held, the text takes the held amount first. Because the layout has
// btnbuystars, the left button is hidden and the centred button takes id 2 at (110, 150),
// replacing the layout's right button at (210, 150).
TEST_F(SimpleDialogs, NotEnoughShowsTheBalanceThenThePriceAndOffersOnlyTheCentredButton)
{
    addFile("game/confirmation_nocoins.xml", starsLayout("have %d need %d"));
    cStarsDialog dialog("game/confirmation_nocoins.xml", 150, 120);
    cCalls calls;
    dialog.setCallback(&cCalls::left, &calls);
    dialog.setCallback2(&cCalls::right, &calls);
    dialog.show(true);
    EXPECT_EQ(textOf(dialog), L"have 120 need 150");
    EXPECT_FALSE(visible(dialog, 1)) << "the left button is hidden";
    EXPECT_FALSE(visible(dialog, 101)) << "the buy-stars button never shows";
    ASSERT_TRUE(visible(dialog, 2));
    EXPECT_EQ(dialog.getObject(2)->getPosition(), (Engine::cVector2{110.0f, 150.0f})) << "the right button is the centred one";
    EXPECT_FALSE(click(dialog, 220, 160)) << "the layout's right button is gone";
    EXPECT_FALSE(click(dialog, 20, 160)) << "a hidden left button takes no click";

    // A back request acts as a press of id 2, so it runs the second callback. A later click on the
    // centred button at (120, 160) runs it again.
    EXPECT_TRUE(backFrame(dialog));
    EXPECT_EQ(dialog.getResult(), 2);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"right"})) << "a back request presses the centred button";
    EXPECT_TRUE(click(dialog, 120, 160));
    EXPECT_EQ(calls.log.size(), 2u);
}

// Whether there are enough stars (200 against 150) or the gift dialog has 0 and 0, the layout's
// left button and its right button at (210, 150) stay. The buy-stars button still stays hidden.
TEST_F(SimpleDialogs, EnoughKeepsBothButtonsOfTheLayout)
{
    struct Case {
        const char* file;
        std::int32_t price, available;
    };
    addFile("game/confirmation_nostars.xml", starsLayout("have %d need %d"));
    addFile("common/gift_msg.xml", starsLayout("gift %d %d"));
    for (const Case& c : {Case{"game/confirmation_nostars.xml", 150, 200}, Case{"common/gift_msg.xml", 0, 0}}) {
        cStarsDialog dialog(c.file, c.price, c.available);
        EXPECT_TRUE(visible(dialog, 1)) << c.file;
        ASSERT_TRUE(visible(dialog, 2)) << c.file;
        EXPECT_EQ(dialog.getObject(2)->getPosition(), (Engine::cVector2{210.0f, 150.0f})) << c.file;
        EXPECT_FALSE(visible(dialog, 101)) << c.file;
    }
}

TEST_F(SimpleDialogs, OnlyTheFirstTwoNumberFieldsAreFilled)
{
    // Only the first two %d are filled, with the held amount and then the price. A third %d, and
    // %s or %n, stay as written.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"only %d", L"only 120"},
        {"none", L"none"},
        {"%d %d %d", L"120 150 %d"},
        {"%s %n", L"%s %n"},
    };
    int n = 0;
    for (const auto& [string, expected] : cases) {
        const std::string file = "dlg/stars" + std::to_string(n++) + ".xml";
        addFile(file, starsLayout(string, false));
        const cStarsDialog dialog(file.c_str(), 150, 120);
        EXPECT_EQ(textOf(dialog), expected) << string;
        // Without btnbuystars in the layout, even a shortfall (120 against 150) keeps the left
        // button.
        EXPECT_TRUE(visible(dialog, 1)) << "without btnbuystars the layout's buttons stay";
    }
}

// With btnbuystars but no btnleft, there is no widget for id 1 to hide. The centred button still
// answers a back request.
TEST_F(SimpleDialogs, ABuyStarsLayoutWithoutALeftButtonIsSafe)
{
    addFile("dlg/noleft.xml", starsLayout("%d/%d", true, false));
    cStarsDialog dialog("dlg/noleft.xml", 10, 0);
    EXPECT_EQ(dialog.getObject(1), nullptr);
    EXPECT_TRUE(visible(dialog, 2));
    dialog.show(true);
    EXPECT_TRUE(backFrame(dialog));
    EXPECT_EQ(dialog.getResult(), 2);
}

// The buy-stars button's id, 101, becomes the result and runs the same first callback as the left
// button.
TEST_F(SimpleDialogs, TheBuyStarsIdRunsTheLeftCallbackToo)
{
    addFile("dlg/buy.xml", starsLayout("%d/%d"));
    cStarsDialog dialog("dlg/buy.xml", 10, 20);
    cCalls calls;
    dialog.setCallback(&cCalls::left, &calls);
    dialog.show(true);
    // Never visible in play; shown here to reach its id.
    dialog.getObject(101)->setVisibleFlag(true);
    EXPECT_TRUE(click(dialog, 20, 110));
    EXPECT_EQ(dialog.getResult(), 101);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"left"}));
}

TEST_F(SimpleDialogs, TheAddStarsTextIsNeverUsedAsAFormat)
{
    // Only the first %d is replaced by the stars count. Every other part of the text is copied as
    // it stands.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"%s %n %d", L"%s %n 7"},
        {"got %d stars %d", L"got 7 stars %d"},
        {"no number", L"no number"},
    };
    int n = 0;
    for (const auto& [string, expected] : cases) {
        addFile(cAddStarsDialog::kFileName, "<dialog>" + text("text", string) + button("btnleft", 10, 150) + "</dialog>");
        // A new resource manager for each case: the cache would hand out the first layout.
        world->start();
        // The texture kind is registered on the newly started resource manager before the dialog
        // loads its layout from it.
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        cAddStarsDialog dialog;
        dialog.setStars(7);
        dialog.show(true);
        EXPECT_EQ(textOf(dialog), expected) << n++;
    }
}

// Nothing is loaded at construction; the layout is read on the first show. With a 200 by 200 box
// centred, the origin lands at (300, 200). The left button at (10, 150) then sits at (310, 350),
// which the click at (310, 360) hits.
TEST_F(SimpleDialogs, AddStarsLoadsWhenShownAndFreesItsWidgetsWhenClosed)
{
    addFile(cAddStarsDialog::kFileName, R"(<dialog autocenter="1" bounding_box="200 200">)" + text("text", "got %d") +
                                            button("btnleft", 10, 150) + "</dialog>");
    cAddStarsDialog dialog;
    EXPECT_EQ(dialog.getManager(), nullptr) << "nothing is read before the first showing";
    dialog.setStars(5);
    dialog.show(true);
    ASSERT_TRUE(dialog.isLoaded());
    EXPECT_EQ(textOf(dialog), L"got 5");
    EXPECT_EQ(dialog.getText()->getOffset(), (Engine::cVector2{300.0f, 200.0f})) << "the text takes the centred origin";

    // An idle frame with no input is not handled by the dialog.
    EXPECT_FALSE(dialogFrame(dialog, false, 0, 0));
    EXPECT_TRUE(click(dialog, 310, 360));
    EXPECT_FALSE(dialog.isShown());
    // Closing drops the layout, the manager, the text and the right button. A render with the
    // screen-size flag set does not reload them while the dialog is hidden.
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_EQ(dialog.getManager(), nullptr);
    EXPECT_EQ(dialog.getText(), nullptr);
    EXPECT_FALSE(dialog.hasRightButton());
    g_screenSizeChanged = 1;
    dialog.render();
    g_screenSizeChanged = 0;
    EXPECT_FALSE(dialogFrame(dialog, false, 0, 0));

    // Each show reloads if needed and formats the count set at that moment, so a second show with
    // 11 replaces 9.
    dialog.setStars(9);
    dialog.show(true);
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_EQ(textOf(dialog), L"got 9");
    dialog.setStars(11);
    dialog.show(true);
    EXPECT_EQ(textOf(dialog), L"got 11") << "every showing formats the current number";
    // Without a right button in the layout, a back request simply closes the dialog and unloads it
    // again.
    EXPECT_TRUE(backFrame(dialog)) << "no right button: a back request closes it";
    EXPECT_FALSE(dialog.isLoaded());
}

TEST_F(SimpleDialogs, AddStarsWithoutItsLayoutStaysUnloadedAndTriesAgain)
{
    // A show with no layout file still marks the dialog shown but leaves it unloaded. Render and
    // back requests then do nothing.
    cAddStarsDialog dialog;
    dialog.show(true);
    EXPECT_TRUE(dialog.isShown());
    EXPECT_FALSE(dialog.isLoaded());
    dialog.render();
    EXPECT_FALSE(backFrame(dialog));
    dialog.show(false);

    // The next show tries the file again and loads it. No count was set, so %d becomes 0.
    addFile(cAddStarsDialog::kFileName, "<dialog>" + text("text", "%d") + "</dialog>");
    dialog.show(true);
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_EQ(textOf(dialog), L"0");
}

TEST_F(SimpleDialogs, ThePaymentChoiceReportsTheClickedMethod)
{
    // With a 400 by 200 box centred, the origin is (200, 200). A click at (320, 220) lands on the
    // card button at (110, 10), giving result 101, and (220, 220) lands on the SMS button, giving
    // 100.
    addFile(cSelectPaymentMethod::kFileName, R"(<dialog autocenter="1" bounding_box="400 200">)" + button("btn_pay_by_SMS", 10, 10) +
                                                 button("btn_pay_by_CARD", 110, 10) + button("btnright", 210, 10) + "</dialog>");
    cSelectPaymentMethod dialog;
    ASSERT_NE(dialog.getSmsButton(), nullptr);
    EXPECT_EQ(dialog.getObject(100), dialog.getSmsButton());
    EXPECT_EQ(dialog.getObject(101), dialog.getCardButton());
    dialog.show(true);
    EXPECT_TRUE(click(dialog, 200 + 120, 200 + 20));
    EXPECT_EQ(dialog.getResult(), 101);
    EXPECT_TRUE(click(dialog, 200 + 20, 200 + 20));
    EXPECT_EQ(dialog.getResult(), 100);
    EXPECT_TRUE(backFrame(dialog));
    EXPECT_EQ(dialog.getResult(), 2);
}

// The layout's texts are data, never formats: a "%s" or "%n" stays as it is.
TEST_F(SimpleDialogs, TheBuyHeroOfferFollowsTheStarsAgainstThePrice)
{
    // Both cases use a price of 40. Holding 40 is enough, so equality counts as enough, while 39
    // falls short.
    const std::string xml = "<dialog>" + button("btnleft", 10, 150) + button("btnright", 210, 150) + button("btncenter", 110, 100) +
                            button("btnrightcenter", 110, 150, 1) + button("btnclose", 300, 0) +
                            text("description", "Buy for %d of your %d stars? %s%n") + text("insufficient", "%d stars needed %d") +
                            "</dialog>";
    const Engine::cXML node(xml.c_str(), xml.size());
    cGameState& state = world->useGameState();
    struct Case {
        std::int32_t stars;
        bool enough;
        const wchar_t* text;
    } const cases[] = {
        {40, true, L"Buy for 40 of your 40 stars? %s%n"},
        {39, false, L"40 stars needed %d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        state.setStars(c.stars);
        cBuyHeroDlg dialog(&node);
        dialog.setPrice(40);
        dialog.show(true);
        EXPECT_EQ((c.enough ? dialog.getDescriptionText() : dialog.getInsufficientText())->getText(), c.text);
        EXPECT_EQ(dialog.getDescriptionText()->isVisible(), c.enough);
        EXPECT_EQ(dialog.getLeftButton()->isVisible(), c.enough);
        EXPECT_EQ(dialog.getRightButton()->isVisible(), c.enough);
        // With too few stars, the description, left and right buttons give way to the insufficient
        // text and the centred right button. The centre and close buttons stay hidden either way.
        EXPECT_EQ(dialog.getInsufficientText()->isVisible(), !c.enough);
        EXPECT_EQ(dialog.getRightCenterButton()->isVisible(), !c.enough);
        EXPECT_FALSE(dialog.getCenterButton()->isVisible());
        EXPECT_FALSE(dialog.getCloseButton()->isVisible());
        cCalls calls;
        dialog.setCallback(&cCalls::left, &calls);
        dialog.setCallback2(&cCalls::right, &calls);
        // With enough stars the left button at (20, 160) runs the first callback. Otherwise the
        // centred button at (120, 160) runs the second.
        EXPECT_TRUE(c.enough ? click(dialog, 20, 160) : click(dialog, 120, 160));
        EXPECT_EQ(calls.log, (std::vector<std::string>{c.enough ? "left" : "right"}));
    }
    // Built from a null node, the dialog has no widgets and a price of 0.
    const cBuyHeroDlg empty(nullptr);
    EXPECT_EQ(empty.getDescriptionText(), nullptr);
    EXPECT_EQ(empty.getPrice(), 0);
}

} // namespace
