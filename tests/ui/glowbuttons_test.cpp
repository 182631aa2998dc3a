// Glowing buttons on the recording device, the mail button and the mail
// results, and the sharing buttons with their profile helpers.
#include <algorithm>
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs_fixture.h"
#include "menus/eventinfo.h"
#include "menus/eventmanager.h"
#include "reports.h"
#include "gfx/glow.h"
#include "ui/glowbutton.h"
#include "ui/glowcheckbox.h"
#include "ui/mailbutton.h"
#include "ui/sharebuttons.h"
#include "xmldocument.h"

using namespace dialogs_test;
using Platform::gpu::CallKind;

namespace {

/** A 64 x 32 button at (100, 100) with the given anchor. */
std::string buttonDoc(const std::string& extra = "", int anchor = 0)
{
    // Builds a document whose "btn" node holds a button with a base image (rect 0,0,64,32) and a
    // group 1 image (rect 64,0,64,32), both at (100, 100). Only the base image carries the anchor.
    // The extra text goes after the button, inside "btn". For example, buttonDoc("<message/>", 2)
    // gives a button anchored with 2 followed by a message node.
    return R"(<root><btn><button><out texture="ui.raw" rect="0,0,64,32" position="100 100" anchor=")" + std::to_string(anchor) +
           R"("/><group group_id="1"><out texture="ui.raw" rect="64,0,64,32" position="100 100"/></group></button>)" + extra +
           "</btn></root>";
}

class GlowButtons : public DialogTest {
protected:
    /** Draws and the glow's own states (texture factor, stage 1) of one render of the widget. */
    std::vector<std::string> renderCalls(guiObject& widget)
    {
        // Clearing first keeps calls from set-up or from earlier renders out of the list.
        device->clearCalls();
        widget.render();
        // The renderer is flushed before the calls are read, so quads it queued during this render
        // are recorded as draws as well.
        world->renderer().flush();
        std::vector<std::string> out;
        // Each draw becomes "draw". Other calls are kept only when their text starts with one of
        // the two prefixes, since rfind at position 0 is a prefix test. All other state changes
        // are dropped, so the result compares as a plain sequence.
        for (const auto& c : device->calls())
            if (c.kind == CallKind::Draw)
                out.push_back("draw");
            else if (c.text.rfind("stageState 1 ", 0) == 0 || c.text.rfind("renderState TextureFactor", 0) == 0)
                out.push_back(c.text);
        return out;
    }
};

// Checks a widget's two recordings. Inactive, it must be exactly one draw. Active, it must hold at
// least three entries: stage 1's ColorOp set to Add before the single draw, and set to 0 as the
// very last entry.
template <class W>
void checkGlowAroundTheBase(W& widget, const std::vector<std::string>& off, const std::vector<std::string>& on)
{
    ASSERT_EQ(off, std::vector<std::string>{"draw"}) << "inactive: the base's quad alone";
    // The glow is switched off before the assertions, because a failing ASSERT returns at once and
    // would otherwise leave the widget glowing.
    widget.setGlowActive(false);
    ASSERT_GE(on.size(), 3u);
    // The expected text carries the numeric value of TextureOp::Add, which is how the device
    // records it.
    const std::string add = "stageState 1 ColorOp " + std::to_string(Platform::gpu::value(Platform::gpu::TextureOp::Add));
    const auto draw = std::find(on.begin(), on.end(), "draw");
    ASSERT_NE(draw, on.end());
    // Only the entries before the draw are searched, so an Add that is set after the base's quad
    // does not pass.
    EXPECT_NE(std::find(on.begin(), draw, add), draw) << "stage 1 adds the factor before the base's quad";
    EXPECT_EQ(std::count(on.begin(), on.end(), "draw"), 1);
    EXPECT_EQ(on.back(), "stageState 1 ColorOp 0") << "the stage is switched off after the base";
}

TEST_F(GlowButtons, TheGlowWrapsTheBasesQuadsOnlyWhileActive)
{
    const Engine::cXML doc = document(buttonDoc());
    cGlowButton button(7, &doc, "btn");
    const auto offButton = renderCalls(button);
    button.setGlowActive(true);
    checkGlowAroundTheBase(button, offButton, renderCalls(button));

    cGlowCheckBox box(8, &doc, "btn");
    const auto offBox = renderCalls(box);
    box.setGlowActive(true);
    checkGlowAroundTheBase(box, offBox, renderCalls(box));
    // isGlowActive reads false because the checker switched the box's glow off.
    EXPECT_FALSE(box.isGlowActive());
}

TEST_F(GlowButtons, UpdateReturnsTheBasesIdThenStepsTheGlow)
{
    const Engine::cXML doc = document(buttonDoc());
    cGlowButton button(7, &doc, "btn");
    cGlowCheckBox box(8, &doc, "btn");
    button.setGlowActive(true);
    box.setGlowActive(true);
    // update returns the id given to the constructor, 7 and 8. Each widget's own glow phase
    // advances by the step times cGlow::kDefaultSpeed; one step of 0.5 gives 0.5 * kDefaultSpeed.
    EXPECT_EQ(button.update(0.5f), 7);
    EXPECT_EQ(box.update(0.25f), 8);
    EXPECT_FLOAT_EQ(button.getButtonGlow().getPhase(), 0.5f * cGlow::kDefaultSpeed);
    EXPECT_FLOAT_EQ(box.getButtonGlow().getPhase(), 0.25f * cGlow::kDefaultSpeed);
    EXPECT_FLOAT_EQ(button.getGlow().getPhase(), 0.0f) << "the base's own glow stays off";
    button.setGlowActive(false);
    box.setGlowActive(false);
}

TEST_F(GlowButtons, TheScreenPositionIsTheAnchoredImagePositionPlusTheOffset)
{
    // With anchor 2, the expected position counts the image's (100, 100) back from the screen's
    // right and bottom edges, then adds the offset. On a screen 800 wide, x would be 800 - 100 +
    // 10 = 710.
    const Engine::cXML anchored = document(buttonDoc("", 2));
    cGlowButton button(7, &anchored, "btn");
    cGlowCheckBox box(8, &anchored, "btn");
    // The offset is set through the guiObject base for both widget kinds.
    for (guiObject* widget : {static_cast<guiObject*>(&button), static_cast<guiObject*>(&box)})
        widget->setOffset(10, 20);
    Engine::cVector2 out{-1, -1};
    button.getScreenPosition(out);
    const float w = static_cast<float>(g_screenWidth), h = static_cast<float>(g_screenHeight);
    EXPECT_FLOAT_EQ(out.x, w - 100 + 10);
    EXPECT_FLOAT_EQ(out.y, h - 100 + 20);
    out = {-1, -1};
    box.getScreenPosition(out);
    // Only x is checked for the box; it must match the button's.
    EXPECT_FLOAT_EQ(out.x, w - 100 + 10);

    // The bare button gets a "btn" node with no button inside, and the box gets a child name that
    // is not in the document. Neither has an image, and the test expects getScreenPosition to
    // leave out untouched, so (-1, -2) must survive both calls.
    const Engine::cXML empty = document("<root><btn/></root>");
    cGlowButton bare(9, &empty, "btn");
    cGlowCheckBox bareBox(10, &empty, "nothing");
    out = {-1, -2};
    bare.getScreenPosition(out);
    bareBox.getScreenPosition(out);
    EXPECT_FLOAT_EQ(out.x, -1);
    EXPECT_FLOAT_EQ(out.y, -2);
}

// ---- mail ------------------------------------------------------------------

/** Clicks the widget: hovered, a press, a release; what the release reported. */
bool clickOn(guiObject& widget)
{
    // Hover is set first so the press and the release land on the widget.
    widget.setHover(true);
    widget.onMouseButton(true);
    return widget.onMouseButton(false);
}

TEST_F(GlowButtons, AMailButtonKeepsItsMessageFileAndClicksAsAButton)
{
    // The message node's message_file attribute is kept exactly as written, while the button part
    // still loads its image.
    const Engine::cXML withMessage = document(buttonDoc(R"(<message message_file="mail/subscribe.txt"/>)"));
    cMailButton mail(3, &withMessage, "btn");
    EXPECT_EQ(mail.getMessageFile(), "mail/subscribe.txt");
    EXPECT_NE(mail.getCurrentImage(), nullptr) << "the button part is loaded once, by the base";

    const Engine::cXML plainDoc = document(buttonDoc());
    Engine::iXML* node = nullptr;
    ASSERT_TRUE(plainDoc.getChild("btn", node));
    // This constructor takes the "btn" node itself. With no message node, the file reads as the
    // empty string.
    cMailButton plain(4, *node);
    EXPECT_EQ(plain.getMessageFile(), "");
    EXPECT_TRUE(clickOn(plain));
    plain.setHover(false);
    plain.onMouseButton(true);
    EXPECT_FALSE(plain.onMouseButton(false)) << "not over the button: no click";
}

// A report delegate that records only the names passed to logEvent. Every other hook ignores its
// arguments, so the log holds simple events alone.
class cGlowRecordingReports final : public Engine::iReportDelegate {
public:
    std::vector<std::string> log;
    void logEvent(const char* name) override { log.push_back(name); }
    void logEventFlag(const char*, va_list) override {}
    void logEventWithParams(const char*, va_list) override {}
    void beginTimedEvent(const char*) override {}
    void beginTimedEventWithParams(const char*, va_list) override {}
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char*, va_list) override {}
};

TEST_F(GlowButtons, MailResultsAreReportedAndCompleteTheirEvents)
{
    cGlowRecordingReports reports;
    // A fresh report system, with the recorder registered as "recorder", receives what
    // dispatchMailResult reports.
    Engine::setReportSystem(new Engine::cReportSystem());
    Engine::getReportSystem()->addDelegate("recorder", &reports);
    cEventManager events;
    // The global event manager points at this local one, and a simple-message event named
    // "subscribe" is queued as added. This gives the "subscribe" result an event to complete.
    g_eventManager = &events;
    auto* subscribe = new cEventInfo(cEventInfo::kSimpleMessage, "subscribe");
    events.queueEventChange(subscribe, cEventManager::kChangeAdded);

    // Each known action is expected to be reported as "mail_" plus its name, while "unsubscribe"
    // and the empty action report nothing. The log is cleared for each case so every case compares
    // alone.
    const struct {
        const char* action;
        std::vector<std::string> reported;
    } cases[] = {
        {"subscribe", {"mail_subscribe"}},
        {"tellafriend", {"mail_tellafriend"}},
        {"support", {"mail_support"}},
        {"unsubscribe", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        reports.log.clear();
        dispatchMailResult(c.action);
        EXPECT_EQ(reports.log, c.reported) << c.action;
    }
    EXPECT_TRUE(subscribe->isDone()) << "the \"subscribe\" event is completed";

    // The global is cleared before the local manager goes out of scope. The report is still
    // expected without a manager.
    g_eventManager = nullptr;
    reports.log.clear();
    dispatchMailResult("subscribe");
    EXPECT_EQ(reports.log, std::vector<std::string>{"mail_subscribe"}) << "without events the report still goes";
    // The report system is cleared before the recorder on the stack is destroyed, so no later
    // report reaches it.
    Engine::setReportSystem(nullptr);
}

// ---- sharing ---------------------------------------------------------------

TEST_F(GlowButtons, ShareButtonsKeepTheLinkAndTheTranslatedBody)
{
    // The body attribute is a key into the string table, so "share_body" reads back as "Come and
    // play".
    strings->table[L"share_body"] = L"Come and play";
    const Engine::cXML doc = document(buttonDoc(R"(<message url="https://example.org/game" body="share_body"/>)"));
    {
        cFacebookButton facebook(1, &doc, "btn");
        cTwitterButton twitter(2, &doc, "btn");
        EXPECT_EQ(facebook.getUrl(), "https://example.org/game");
        EXPECT_EQ(facebook.getBody(), "Come and play");
        EXPECT_EQ(twitter.getBody(), "Come and play");
        EXPECT_EQ(g_facebookButton, &facebook);
        EXPECT_EQ(g_twitterButton, &twitter);
        EXPECT_NE(facebook.getCurrentImage(), nullptr);
    }
    EXPECT_EQ(g_facebookButton, nullptr);
    EXPECT_EQ(g_twitterButton, nullptr);

    // Without a message node, both url and body are empty strings.
    const Engine::cXML bare = document(buttonDoc());
    cFacebookButton facebook(1, &bare, "btn");
    EXPECT_EQ(facebook.getUrl(), "");
    EXPECT_EQ(facebook.getBody(), "");
}

TEST_F(GlowButtons, TheFacebookButtonAlwaysClicksAndTheTwitterButtonNeverDoes)
{
    const Engine::cXML doc = document(buttonDoc());
    cFacebookButton facebook(1, &doc, "btn");
    // With hover off, the Facebook button still reports true for a press and for a release. Its
    // update returns its id, 1.
    facebook.setHover(false);
    EXPECT_TRUE(facebook.onMouseButton(true)) << "a press";
    EXPECT_TRUE(facebook.onMouseButton(false)) << "a release away from it";
    EXPECT_TRUE(clickOn(facebook));
    EXPECT_EQ(facebook.update(0.1f), 1);

    cTwitterButton twitter(2, &doc, "btn");
    // The Twitter button reports false on each of three full clicks. Its state stays 0 and it
    // never reads as checked, while update still returns its id, 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(clickOn(twitter));
    EXPECT_EQ(twitter.getState(), 0) << "the box part never toggles";
    EXPECT_FALSE(twitter.isChecked());
    EXPECT_EQ(twitter.update(0.1f), 2);
}

TEST_F(GlowButtons, TheShareHelpersReadTheProfileFlags)
{
    // Each helper reads one integer profile key. Absent or 0 means open (true); 1 means not open.
    const struct {
        const char* key;
        bool (*open)();
    } helpers[] = {{"is_facebooked", &isFacebookLikeOpen}, {"is_facebook_posted", &isFacebookPostOpen}, {"is_twitted", &isTwitterPostOpen}};
    for (const auto& h : helpers) {
        // The profile is cleared for each helper, so a key set in one pass cannot affect the next.
        Engine::cProfile::clearValues();
        EXPECT_TRUE(h.open()) << h.key << " absent";
        Engine::cProfile::setInt(h.key, 0);
        EXPECT_TRUE(h.open()) << h.key << " 0";
        Engine::cProfile::setInt(h.key, 1);
        EXPECT_FALSE(h.open()) << h.key << " 1";
    }

    cGlowRecordingReports reports;
    Engine::setReportSystem(new Engine::cReportSystem());
    Engine::getReportSystem()->addDelegate("recorder", &reports);
    // reportTwitterPost is expected to log exactly one event through the recorder, "post_twitter".
    reportTwitterPost();
    EXPECT_EQ(reports.log, std::vector<std::string>{"post_twitter"});
    Engine::setReportSystem(nullptr);
}

} // namespace
