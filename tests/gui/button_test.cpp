// Push buttons under a widget manager: what runs on each pointer frame, the
// click sound, listeners, state groups, the pressed fallback, captions and
// the particle effect.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gfx/sprite.h"
#include "gui/button.h"
#include "gui/buttonex.h"
#include "gui/text.h"
#include "sound/soundresource.h"
#include "widgets_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Every listener below appends its action's name here. The fixture clears it in SetUp and the
// tests clear it between frames, so each check sees only the calls of one step.
std::vector<std::string> g_log;

// The widget argument is ignored: the log records which action fired, not on which button.
void onPress(guiObject*) { g_log.push_back("press"); }
void onRelease(guiObject*) { g_log.push_back("release"); }
void onUnhover(guiObject*) { g_log.push_back("unhover"); }

/** A button at (100, 100), 64 x 32, out from the red column, pressed from the green one, disabled from the blue one. */
const char* const kButton = R"(<root><btn>
  <button><out texture="ui.raw" rect="0,0,64,32" position="100 100"/>
          <pressed texture="ui.raw" rect="64,0,64,32" position="100 100"/>
          <disabled texture="ui.raw" rect="128,0,64,32" position="100 100"/></button>
  <sounds click="sounds/click.wav"/>
</btn></root>)";

// Each test builds buttons in the widget manager of WidgetTest and drives them with frame(down, x,
// y), one pointer frame per call.
class Buttons : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Cleared after the base setup, so calls left by an earlier test never count.
        g_log.clear();
    }

    /** A button of the document's "btn" in the manager, listening to all three actions. */
    guiButton* addButton(const std::string& text = kButton, std::int32_t id = 7)
    {
        const Engine::cXML doc = document(text);
        // Handed to the manager by addObject below; the test keeps only the raw pointer and never
        // deletes it.
        auto* button = new guiButton(id, &doc, "btn");
        // The same three callbacks go on every button, all with data 0, so the log names the
        // actions in the order the button fires them.
        for (auto [type, callback] : {std::pair{"press", &onPress}, {"release", &onRelease}, {"unhover", &onUnhover}})
            button->addActionListener(type, callback, 0);
        manager.addObject(button);
        return button;
    }

    /** Sources the pool can still start; each click's sound holds one while it plays. */
    std::size_t freeSources()
    {
        // Each created sound stays in held, playing, until return, so every success claims a
        // further source.
        std::vector<std::unique_ptr<Engine::cSound>> held;
        Engine::cSoundResource* data = Engine::iResourceManager::s_instance->getSound("sounds/click.wav");
        // The bound lets the loop try one sound more than the pool's size: once every source is
        // taken, the next create or play fails and ends it.
        while (held.size() <= Engine::cSoundManager::kMaxSources) {
            held.emplace_back(sounds->createSound(data, true));
            // A null sound or a failed play stops the count; that last entry is the one not
            // counted.
            if (!held.back() || !held.back()->play())
                break;
        }
        // Releases the resource got above, matching the getSound call.
        Engine::iResourceManager::s_instance->releaseResource("sounds/click.wav");
        // Minus the failed try: with five free sources, six sounds are made, the sixth fails, and
        // the result is 5.
        return held.size() - 1;
    }
};

// The button covers x 100 to 164 and y 100 to 132, so (110, 110) and (112, 111) are on it and (10,
// 10), (300, 110) and (310, 110) are off. A click is reported only when both press and release
// happen on it.
TEST_F(Buttons, PointerFramesRunListenersAndReportTheClick)
{
    struct Frame {
        bool down;
        float x, y;
        std::int32_t clicked;
        std::vector<std::string> log;
        const char* image; ///< "out" or "pressed"
    };
    // Each frame gives the pointer state fed in, the id frame() must return (0 for no click), the
    // listener calls it must cause and the image shown afterwards.
    struct Flow {
        const char* name;
        std::vector<Frame> frames;
    } flows[] = {
        {"press and release",
         {{false, 10, 10, 0, {"unhover"}, "out"},
          {true, 110, 110, 0, {"press"}, "pressed"},
          {true, 112, 111, 0, {}, "pressed"},
          {false, 112, 111, 7, {"release", "unhover"}, "out"}}},
        {"press, drag off, release",
         {{true, 110, 110, 0, {"press"}, "pressed"},
          {true, 300, 110, 0, {"unhover"}, "out"},
          {true, 310, 110, 0, {"unhover"}, "out"},
          {false, 310, 110, 0, {"unhover", "unhover"}, "out"}}},
        {"press elsewhere, move on, release",
         {{true, 10, 10, 0, {"unhover"}, "out"},
          {true, 110, 110, 0, {}, "out"},
          {false, 110, 110, 0, {"unhover"}, "out"}}},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        // Clearing the manager leaves only the fresh button, so no earlier flow's button or hover
        // state carries over.
        manager.clear();
        guiButton* button = addButton();
        // An idle frame far from the button settles its hover state; whatever that frame logs is
        // cleared before the flow starts.
        frame(false, 500, 500);
        g_log.clear();
        for (std::size_t i = 0; i < flow.frames.size(); ++i) {
            const Frame& f = flow.frames[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(frame(f.down, f.x, f.y), f.clicked);
            EXPECT_EQ(g_log, f.log);
            // The expected sprite is fetched from the button itself, so the check compares the
            // same sprite objects, not look-alike images.
            const gfxSprite* expected = std::string(f.image) == "out" ? button->getOutImage() : button->getPressedImage();
            EXPECT_EQ(button->getCurrentImage(), expected);
            g_log.clear();
        }
    }
}

TEST_F(Buttons, TheClickSoundPlaysOncePerClick)
{
    // Without an audio device no source can be started, so the counts below would mean nothing.
    if (!sounds->isInitialized())
        GTEST_SKIP() << "no audio output";
    addButton();
    frame(false, 500, 500);
    // Taken after an idle frame, so it is the baseline with no click sound playing.
    const std::size_t idle = freeSources();
    // Three or more keeps idle - clicks above zero for both clicks below, so each click's taken
    // source can be seen.
    ASSERT_GE(idle, 3u);
    // Pressing alone and dragging off before the release make no sound.
    frame(true, 110, 110);
    frame(true, 300, 110);
    frame(false, 300, 110);
    // No click, no sound: the free count is unchanged.
    EXPECT_EQ(freeSources(), idle);
    for (std::size_t clicks = 1; clicks <= 2; ++clicks) {
        frame(true, 110, 110);
        EXPECT_EQ(frame(false, 110, 110), 7);
        // Earlier clicks' sounds still hold their sources, so after n clicks n fewer are free.
        EXPECT_EQ(freeSources(), idle - clicks);
    }
}

TEST_F(Buttons, ListenersAreKeptOncePerCallbackAndType)
{
    const Engine::cXML doc = document(kButton);
    guiButton* button = new guiButton(7, &doc, "btn");
    manager.addObject(button);
    int owner = 0;
    // Only the address is used, as a data value that is nonzero and differs from the 99 passed
    // next.
    const auto data = reinterpret_cast<std::intptr_t>(&owner);
    button->addActionListener("release", &onRelease, data);
    // Same type and callback again: this registration, with data 99, is not kept.
    button->addActionListener("release", &onRelease, 99);
    // Registered with a null callback; the click below still logs just one release.
    button->addActionListener("release", nullptr, 5);
    // getData finds nothing for "click", and onPress is not called on the click below.
    button->addActionListener("click", &onPress, 5);
    EXPECT_EQ(button->getData("release", &onRelease), data) << "the first registration stays";
    // A callback asked for under a type it was not registered for gives 0.
    EXPECT_EQ(button->getData("press", &onRelease), 0);
    EXPECT_EQ(button->getData("click", &onPress), 0);
    frame(true, 110, 110);
    frame(false, 110, 110);
    // Exactly one entry: the repeated registration did not double the call.
    EXPECT_THAT(g_log, ElementsAre("release"));

    // Removing by type and callback is enough; after it the same click logs nothing.
    button->removeActionListener("release", &onRelease);
    g_log.clear();
    frame(true, 110, 110);
    frame(false, 110, 110);
    EXPECT_THAT(g_log, IsEmpty());
}

TEST_F(Buttons, AMissingGroupChangesTheStateButNotTheImages)
{
    // The state attribute selects group 1 at load; neither group is group 5.
    const char* text = R"(<root><btn><button state="1">
      <group group_id="0"><out texture="ui.raw" rect="0,0,64,32"/></group>
      <group group_id="1"><out texture="ui.raw" rect="64,0,64,32"/></group>
    </button></btn></root>)";
    const Engine::cXML doc = document(text);
    guiButton plain(1, &doc, "btn");
    guiButtonEx extended(2, &doc, "btn");
    ASSERT_EQ(plain.getState(), 1);
    ASSERT_EQ(extended.getState(), 1);
    const gfxSprite* plainImage = plain.getCurrentImage();
    const gfxSprite* extendedImage = extended.getCurrentImage();

    // Whatever setState traces goes to stderr; capturing it lets the test read it.
    testing::internal::CaptureStderr();
    plain.setState(5);
    const std::string plainTrace = testing::internal::GetCapturedStderr();
    // The plain button takes the unknown state anyway and keeps showing group 1's image.
    EXPECT_EQ(plain.getState(), 5);
    EXPECT_EQ(plain.getCurrentImage(), plainImage);

    testing::internal::CaptureStderr();
    extended.setState(5);
    const std::string extendedTrace = testing::internal::GetCapturedStderr();
    // The extended button refuses it: the state stays 1 and no setState trace is written.
    EXPECT_EQ(extended.getState(), 1);
    EXPECT_EQ(extended.getCurrentImage(), extendedImage);

    EXPECT_THAT(extendedTrace, Not(HasSubstr("setState")));
    // The warning is checked only when something was printed, so the test holds whether or not
    // such traces are on.
    if (!plainTrace.empty()) {
        EXPECT_THAT(plainTrace, HasSubstr("(WW:guiButton::setState) it == m_groups.end()"));
    }

    // Back to a known group: its images.
    plain.setState(0);
    gfxRect r;
    plain.getCurrentImage()->getRect(r);
    // Group 0's out image starts its rect at x 0 and group 1's at x 64, so x 0 shows the switch
    // back worked.
    EXPECT_EQ(r.x, 0.0f);
}

TEST_F(Buttons, APressedImageFallsBackToTheOutImageShifted)
{
    const std::string out = R"(<out texture="ui.raw" rect="0,0,64,32" position="100 100"/>)";
    struct Case {
        const char* name;
        std::string table;
        bool byName;
        // The out image's (100, 100) plus the pressed offset: (0, 2) when built by parent and
        // name, (0, 0) from the node, (3, 4) when pressed_offset gives it.
        Engine::cVector2 pressedAt;
    } cases[] = {
        {"by parent and name", "<button>" + out + "</button>", true, {100, 102}},
        {"from the node", "<button>" + out + "</button>", false, {100, 100}},
        {"offset given", R"(<button pressed_offset="3 4">)" + out + "</button>", true, {103, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::cXML doc = document("<root><btn>" + c.table + "</btn></root>");
        Engine::iXML* node = nullptr;
        ASSERT_TRUE(doc.getChild("btn", node));
        // byName picks the constructor taking the document and child name; the other is given the
        // "btn" node itself.
        const auto made = c.byName ? std::make_unique<guiButton>(1, &doc, "btn") : std::make_unique<guiButton>(1, node);
        guiButton& button = *made;
        ASSERT_NE(button.getPressedImage(), nullptr);
        // A sprite of its own, not the out image again, so it can sit at a different position.
        ASSERT_NE(button.getPressedImage(), button.getOutImage());
        EXPECT_EQ(button.getPressedImage()->getPosition().x, c.pressedAt.x);
        EXPECT_EQ(button.getPressedImage()->getPosition().y, c.pressedAt.y);
        gfxRect r;
        button.getPressedImage()->getRect(r);
        // The same 64-wide rect as the out image it is made from.
        EXPECT_EQ(r.width, 64.0f);

        // Moving the button keeps the pressed image at its offset.
        button.setPosition(10, 20);
        EXPECT_EQ(button.getOutImage()->getPosition().y, 20.0f);
        // After the move the pressed image keeps its offset from the out image: by name, 20 + 2 =
        // 22.
        EXPECT_EQ(button.getPressedImage()->getPosition().y, 20.0f + button.getPressedOffset().y);
    }
}

TEST_F(Buttons, ATableOfGroupsOnlyShowsGroupZero)
{
    // The "button" element itself has no images: its empty group gives way to group 0.
    const Engine::cXML doc = document(R"(<root><btn><button>
      <group group_id="0"><out texture="ui.raw" rect="0,0,64,32"/></group>
      <group group_id="1"><out texture="ui.raw" rect="64,0,64,32"/></group>
    </button></btn></root>)");
    guiButton button(1, &doc, "btn");
    ASSERT_NE(button.getCurrentImage(), nullptr);
    // The button shows group 0's own out sprite, not group 1's.
    EXPECT_EQ(button.getCurrentImage(), button.getGroups().at(0).out.get());
}

TEST_F(Buttons, WithoutATableThereIsNothingToDrawOrHit)
{
    // The "btn" element has only a deep attribute and no button child, so there is no image table.
    const Engine::cXML doc = document("<root><btn deep=\"2\"/></root>");
    guiButton button(1, &doc, "btn");
    EXPECT_EQ(button.getState(), 0);
    EXPECT_EQ(button.getCurrentImage(), nullptr);
    // With no image there is no area to test the point against, even at the origin.
    EXPECT_FALSE(button.hitTest({0, 0}));
    EXPECT_EQ(button.getDeep(), 2.0f);
    // A name with no element at all still builds a button: state 0 and the pressed offset (0, 2).
    guiButton missing(2, &doc, "nothing");
    EXPECT_EQ(missing.getState(), 0);
    EXPECT_EQ(missing.getPressedOffset().y, 2.0f);
}

TEST_F(Buttons, CaptionsComeFromTheCaptionAndItsChildrenInNameOrder)
{
    // The fake table maps "ok" to "yes"; the children set localized="0" and keep their text.
    strings->table[L"ok"] = L"yes";
    const Engine::cXML doc = document(R"(<root><btn>
      <button><out texture="ui.raw" rect="0,0,64,32" position="100 100"/></button>
      <caption font="test.fnt" texture="font.raw" string="ok" position="5 6">
        <z font="test.fnt" texture="font.raw" string="zz" localized="0"/>
        <a font="test.fnt" texture="font.raw" string="aa" localized="0"/>
      </caption></btn></root>)");
    guiButton button(1, &doc, "btn");
    // The caption itself comes first, then its children sorted by element name, a before z, not in
    // document order.
    ASSERT_EQ(button.getCaptionCount(), 3u);
    EXPECT_EQ(button.getCaption(0)->getText(), L"yes") << "captions translate through the string table";
    EXPECT_EQ(button.getCaption(1)->getText(), L"aa");
    EXPECT_EQ(button.getCaption(2)->getText(), L"zz");
    // Index 3 is past the last of three captions; the captions checked below are unchanged by it.
    button.setCaption(L"b", 1);
    button.setCaption(L"c", 3);
    EXPECT_EQ(button.getCaption(1)->getText(), L"b");
    EXPECT_EQ(button.getCaption(2)->getText(), L"zz");
}

TEST_F(Buttons, NoParticleIsDrawnOverTheDisabledImage)
{
    std::string text = kButton;
    // The particle element goes inside "btn", just before the sounds element.
    text.insert(text.find("<sounds"), R"(<particle name="sparkle" delta="32 16"/>)");
    guiButton* button = addButton(text);
    ASSERT_NE(button->getParticle(), nullptr);
    // One update of the effects world lets the effect emit, so there are particles to draw.
    world->manager->update(0.1f);
    ASSERT_GT(button->getParticle()->getNumParticles(), 0);

    // Enabled, the drawn list holds the out image and the particles.
    const std::size_t enabled = drawn().size();
    manager.setEnabled(7, false);
    // updateImage makes the button pick its disabled image before the next draw.
    button->updateImage();
    ASSERT_EQ(button->getCurrentImage(), button->getDisabledImage());
    const std::size_t disabled = drawn().size();
    EXPECT_EQ(disabled, 1u) << "the disabled image alone";
    EXPECT_GT(enabled, disabled);
}

} // namespace
