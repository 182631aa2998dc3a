// Bonus buttons in fixed steps (delay, flight, sound, hiding) and their check
// box's second image set; pack buttons: images, click sound, counter,
// tutorial hint, drawing and the locked check box.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "dialogs_fixture.h"
#include "game/gamesounds.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "sound/soundresource.h"
#include "ui/bonusbutton.h"
#include "ui/packbutton.h"
#include "ui/radialprogressbar.h"
#include "ui/tooltip.h"
#include "xmldocument.h"

using namespace dialogs_test;

namespace {

// The button sits at (100, 100), waits 0.5 s, then flies for 1 s to (300, 200) while growing to
// twice its size. out2 is the second image set that a checked check box uses.
const char* const kBonus = R"(<root><bonus delay="0.5" fly_time="1" to_scale="2" to_pos="300 200">
  <button><out texture="ui.raw" rect="0,0,64,32" position="100 100"/>
          <out2 texture="ui.raw" rect="64,0,64,32" position="100 100"/></button>
</bonus></root>)";

/** Out (red), pressed (green), disabled (blue) and back (yellow) at (100, 100); the extras join the element. */
std::string packDoc(const std::string& extra, const std::string& images = "", const std::string& state = "0")
{
    // The extras follow the button inside the pack element, and state goes on the button element.
    return R"(<root><pack deep="3"><button state=")" + state + R"(">
      <out texture="ui.raw" rect="0,0,64,32" position="100 100"/>
      <pressed texture="ui.raw" rect="64,0,64,32" position="100 100"/>
      <disabled texture="ui.raw" rect="128,0,64,32" position="100 100"/>
      <back texture="ui.raw" rect="192,0,64,32" position="100 100"/>)" +
           images + "</button>" + extra + "</pack></root>";
}

// Colours given as six hex digits come back with full alpha, 0xFFFF0000 and 0xFF00FF00. "3" is the
// text shown before any counter replaces it.
const std::string kCaption = R"(<caption font="test.fnt" texture="font.raw" string="3" position="5 6" color="FF0000" add_color="00FF00"/>)";

// The fly sound has five files, and its next index counts how many times it has played.
class BonusButtons : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        std::string files;
        for (int i = 0; i < 5; ++i)
            files += R"(<f filename="sounds/click.wav"/>)";
        addFile("sounds/soundmanager.xml", R"(<r><sounds><s name="zvezda_fly">)" + files + "</s></sounds></r>");
        gameSounds = std::make_unique<cGameSoundManager>();
    }
    void TearDown() override
    {
        gameSounds.reset();
        DialogTest::TearDown();
    }
    std::unique_ptr<cGameSoundManager> gameSounds;
};

// update returns the button's id, 4, from the first step on.
TEST_F(BonusButtons, AfterItsDelayTheButtonFliesToItsTargetPlaysOnceAndHides)
{
    const Engine::cXML doc = document(kBonus);
    cBonusButton bonus(4, &doc, "bonus");
    const cGameSound& sound = *gameSounds->getSound("zvezda_fly");
    ASSERT_EQ(sound.getFileCount(), 5u);
    // Steps of a quarter second: two frames of waiting, the delay runs out in
    // the third, which is the flight's first.
    EXPECT_EQ(bonus.update(0.25f), 4);
    bonus.update(0.25f);
    EXPECT_FLOAT_EQ(bonus.getPosition().x, 100.0f) << "still waiting";
    EXPECT_FALSE(bonus.isSoundPlayed());
    // The third step flies 0.25 of the one-second flight: x = 100 + 0.25 * 200 = 150 and scale = 1
    // + 0.25 * (2 - 1) = 1.25.
    bonus.update(0.25f);
    EXPECT_FLOAT_EQ(bonus.getPosition().x, 150.0f) << "a quarter of the way";
    EXPECT_FLOAT_EQ(bonus.getScale(), 1.25f);
    EXPECT_EQ(sound.getNextIndex(), 1u) << "played once";
    for (int i = 0; i < 2; ++i)
        bonus.update(0.25f);
    EXPECT_TRUE(bonus.isVisible());
    // The sixth step completes the flight: position and scale land on the target, and the button
    // hides.
    bonus.update(0.25f);
    EXPECT_FLOAT_EQ(bonus.getFlightPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(bonus.getFlightPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(bonus.getPosition().y, 200.0f) << "the images moved with it";
    EXPECT_FLOAT_EQ(bonus.getScale(), 2.0f);
    EXPECT_FALSE(bonus.isVisible()) << "hidden on arrival";
    EXPECT_EQ(sound.getNextIndex(), 1u) << "never again during the flight";
    bonus.update(0.25f);
    EXPECT_FLOAT_EQ(bonus.getPosition().x, 300.0f) << "a hidden button stays";
}

TEST_F(BonusButtons, ALongLastStepLandsOnTheTargetAndTheImageIsDrawnScaled)
{
    const Engine::cXML doc = document(kBonus);
    cBonusButton bonus(4, &doc, "bonus");
    // A single 0.75 step both ends the delay and counts in full toward the flight, as the expected
    // x shows: 100 + 0.75 * 200 = 250.
    bonus.update(0.75f);
    EXPECT_FLOAT_EQ(bonus.getPosition().x, 250.0f) << "delay and three quarters of the flight in one frame";
    // A 2 s step would carry far past the end, but the flight is held at the target.
    bonus.update(2.0f);
    EXPECT_FLOAT_EQ(bonus.getPosition().x, 300.0f) << "no overshoot";
    EXPECT_FLOAT_EQ(bonus.getScale(), 2.0f);

    const Engine::cXML still = document(kBonus);
    cBonusButton drawn(5, &still, "bonus");
    drawn.update(0.75f); // scale 1.75
    device->clearCalls();
    drawn.render();
    world->renderer().flush();
    const auto quads = recordedQuads(device->calls());
    ASSERT_EQ(quads.size(), 1u);
    float left = 1e9f, right = -1e9f;
    for (const gfxVertex& v : quads[0]) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
    }
    // The quad's width is the 64-pixel image times the scale reached: 64 * 1.75 = 112.
    EXPECT_NEAR(right - left, 64.0f * 1.75f, 0.01f);
}

TEST_F(BonusButtons, TheCheckBoxSwapsToItsSecondSetWhileCheckedAndBack)
{
    const Engine::cXML doc = document(kBonus);
    cBonusCheckBox box(6, &doc, "bonus");
    gfxSprite* first = box.getOutImage();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(box.getState());
    // Checking swaps in the second set; its u of 0.25 is where out2's rect starts.
    box.setState(true);
    EXPECT_NE(box.getOutImage(), first);
    EXPECT_EQ(box.getCurrentImage(), box.getOutImage());
    EXPECT_NEAR(box.getCurrentImage()->getQuad().vertices[0].u, 0.25f, 0.01f) << "the second set's column";
    // With hover set first, a press and release counts as a click: the release returns true and
    // unchecks the box.
    box.setHover(true);
    box.onMouseButton(true);
    EXPECT_TRUE(box.onMouseButton(false));
    EXPECT_FALSE(box.getState()) << "the click toggled it";
    EXPECT_EQ(box.getOutImage(), first);

    // The 8-character "<button>" is replaced so the same document starts checked.
    const Engine::cXML checked = document(std::string(kBonus).replace(std::string(kBonus).find("<button>"), 8, R"(<button state="1">)"));
    cBonusCheckBox on(7, &checked, "bonus");
    EXPECT_TRUE(on.getState());
    EXPECT_NE(on.getCurrentImage(), nullptr) << "\"state\" is the box's, the images stay group 0's";
}

// ---- pack buttons ------------------------------------------------------------

class PackButtons : public DialogTest {
protected:
    void TearDown() override
    {
        // Tests point the tooltip global at a local object, so it is cleared before the base
        // fixture tears down.
        g_toolTip = nullptr;
        DialogTest::TearDown();
    }
    // Counts free sources by playing the click sound until one cannot be created or started, or
    // the cap plus one is reached. The - 1 drops the last entry, which is the one that failed when
    // the loop broke early. All are released when held goes out of scope.
    std::size_t freeSources()
    {
        std::vector<std::unique_ptr<Engine::cSound>> held;
        Engine::cSoundResource* data = Engine::iResourceManager::s_instance->getSound("sounds/click.wav");
        while (held.size() <= Engine::cSoundManager::kMaxSources) {
            held.emplace_back(sounds->createSound(data, true));
            if (!held.back() || !held.back()->play())
                break;
        }
        Engine::iResourceManager::s_instance->releaseResource("sounds/click.wav");
        return held.size() - 1;
    }
};

TEST_F(PackButtons, TheImageFollowsDisabledThenHoveredAndPressedElseOut)
{
    // full has every image and outOnly has only out, to show the fallback.
    const Engine::cXML full = document(packDoc(""));
    const Engine::cXML outOnly = document(R"(<root><pack><button><out texture="ui.raw" rect="0,0,64,32"/></button></pack></root>)");
    cPackButton pack(1, &full, "pack");
    cPackButton bare(2, &outOnly, "pack");
    EXPECT_FLOAT_EQ(pack.getDeep(), 3.0f);
    // Disabled wins over everything; pressed shows only when the button is hovered and held down;
    // every other mix shows out.
    const struct {
        bool enabled, hover, pressed;
        const char* full;
    } cases[] = {
        {false, true, true, "disabled"}, {true, true, true, "pressed"}, {true, true, false, "out"},
        {true, false, true, "out"},      {true, false, false, "out"},
    };
    for (const auto& c : cases) {
        for (cPackButton* b : {&pack, &bare}) {
            b->setEnabledFlag(c.enabled);
            b->setHover(c.hover);
            b->onMouseButton(c.pressed);
            b->setHover(c.hover);
        }
        const std::string name = c.full;
        gfxSprite* expected = name == "disabled" ? pack.getDisabledImage() : name == "pressed" ? pack.getPressedImage() : pack.getOutImage();
        EXPECT_EQ(pack.getCurrentImage(), expected) << c.full;
        EXPECT_EQ(bare.getCurrentImage(), bare.getOutImage()) << "missing images fall back to out: " << c.full;
    }
    // A document without the element leaves the button with no image and position 0: no point hits
    // it, render is called with no image, and update still returns its id, 3.
    const Engine::cXML none = document("<root/>");
    cPackButton empty(3, &none, "pack");
    EXPECT_EQ(empty.getCurrentImage(), nullptr);
    EXPECT_FLOAT_EQ(empty.getPosition().x, 0.0f);
    EXPECT_FALSE(empty.hitTest({0, 0}));
    empty.render();
    EXPECT_EQ(empty.update(0.1f), 3);
}

TEST_F(PackButtons, AReleaseWhileHoveredClicksAndPlaysTheClickSound)
{
    const Engine::cXML doc = document(packDoc(R"(<sounds click="sounds/click.wav"/>)"));
    cPackButton pack(1, &doc, "pack");
    // The offset moves the 64-wide image from x 100..164 to 110..174, so 115 is inside and 105 is
    // not.
    pack.setOffset(10, 0);
    EXPECT_TRUE(pack.hitTest({115, 110}));
    EXPECT_FALSE(pack.hitTest({105, 110})) << "the offset moves the image";
    // Sources are counted only when audio started; a click that is still playing holds one of
    // them.
    const bool audio = sounds->isInitialized();
    const std::size_t idle = audio ? freeSources() : 0;

    pack.setHover(true);
    // The press only arms the button and returns false; the release while hovered returns true.
    EXPECT_FALSE(pack.onMouseButton(true));
    EXPECT_TRUE(pack.isPressed());
    EXPECT_TRUE(pack.onMouseButton(false));
    EXPECT_FALSE(pack.isPressed());
    EXPECT_EQ(pack.getCurrentImage(), pack.getOutImage());
    if (audio) {
        EXPECT_EQ(freeSources(), idle - 1) << "the click sound plays";
    }

    // Pressed, then hovered off: the release does not click.
    pack.onMouseButton(true);
    pack.setHover(false);
    EXPECT_FALSE(pack.onMouseButton(false)) << "released away from it";
    pack.reset();
    EXPECT_FALSE(pack.isHovered());
}

TEST_F(PackButtons, TheCounterShowsTheSupplyCountOnTheOnlyCaption)
{
    const Engine::cXML doc = document(packDoc(kCaption));
    cPackButton pack(1, &doc, "pack");
    ASSERT_EQ(pack.getCaptionCount(), 1u);
    EXPECT_EQ(pack.getCaptionColor(), 0xFFFF0000u);
    EXPECT_EQ(pack.getAddColor(), 0xFF00FF00u);
    // These profile values let the counter's source be read off the text: key 28 shows 28, the
    // autorepairs count, and key 31 shows 4, the godhands count.
    Engine::cProfile::setInt("autorepairs", 28);
    Engine::cProfile::setInt("godhands", 4);
    // Without a game state, the XML's "3" is kept.
    pack.refreshCounter(28);
    EXPECT_EQ(pack.getCaption(0)->getText(), L"3") << "no game state";

    world->useGameState();
    pack.refreshCounter(28);
    EXPECT_EQ(pack.getCaption(0)->getText(), L"28");
    // Keys 27 and 34 leave the text untouched.
    for (std::int32_t key : {27, 34})
        pack.refreshCounter(key);
    EXPECT_EQ(pack.getCaption(0)->getText(), L"28") << "no supply key";
    pack.setEnabledFlag(false);
    pack.refreshCounter(31);
    EXPECT_EQ(pack.getCaption(0)->getText(), L"4");
    pack.refreshCounter(28);
    EXPECT_EQ(pack.getCaption(0)->getText(), L"") << "a disabled button shows nothing for key 28";

    // A caption with a nested one gives two captions. The counter writes only when there is just
    // one, so "a" and "b" remain.
    const std::string two = R"(<caption font="test.fnt" texture="font.raw" string="a"><more font="test.fnt" texture="font.raw" string="b"/></caption>)";
    const Engine::cXML twoDoc = document(packDoc(two));
    cPackButton twice(2, &twoDoc, "pack");
    ASSERT_EQ(twice.getCaptionCount(), 2u);
    twice.refreshCounter(28);
    EXPECT_EQ(twice.getCaption(0)->getText(), L"a");
    EXPECT_EQ(twice.getCaption(1)->getText(), L"b");
}

TEST_F(PackButtons, ACountStartsTheTutorialAndAsksOneSidewaysHint)
{
    std::string tips;
    for (int i = 0; i < 9; ++i)
        tips += R"(<tip text="t"/>)";
    addFile(cToolTip::kFileName, "<tooltip><tips>" + tips + "</tips></tooltip>");
    cToolTip tip;
    g_toolTip = &tip;
    world->useGameState();
    cTutorialManager* tutorial = getTutorialManager();
    ASSERT_NE(tutorial, nullptr);

    // In a copy of the caption, "3" with its quotes (3 characters) becomes "0"; with a count of
    // zero the tutorial does not start.
    const Engine::cXML zero = document(packDoc(std::string(kCaption).replace(kCaption.find("\"3\""), 3, "\"0\"")));
    cPackButton none(1, &zero, "pack");
    none.update(0.1f);
    EXPECT_FALSE(tutorial->isActive(cPackButton::kTutorialKind)) << "no count, no tutorial";

    const Engine::cXML doc = document(packDoc(kCaption, "", "0"));
    cPackButton pack(2, &doc, "pack");
    pack.setOffset(10, 0);
    // With a count, the first update starts tutorial step 8 and queues one sideways hint at x 110
    // (the button's 100 plus its offset of 10), halfway down the screen.
    EXPECT_EQ(pack.update(0.1f), 2);
    ASSERT_NE(tutorial->findStep(8), nullptr);
    EXPECT_EQ(tutorial->findStep(8)->getProgress(), 1);
    ASSERT_EQ(tip.getQueue().size(), 1u);
    EXPECT_EQ(tip.getQueue().front().id, 8);
    EXPECT_EQ(tip.getQueue().front().sideways, 1);
    EXPECT_FLOAT_EQ(tip.getQueue().front().position.x, 110.0f);
    EXPECT_FLOAT_EQ(tip.getQueue().front().position.y, static_cast<float>(g_screenHeight) / 2.0f);
    // The step's progress is already 1, so a second update asks for no further hint.
    pack.update(0.1f);
    EXPECT_EQ(tip.getQueue().size(), 1u) << "the step's progress is 1 now: no second hint";
}

TEST_F(PackButtons, WithoutATooltipTheTutorialStillRuns)
{
    world->useGameState();
    const Engine::cXML doc = document(packDoc(kCaption));
    cPackButton pack(2, &doc, "pack");
    // With no tooltip, the step still advances to 1.
    pack.update(0.1f);
    ASSERT_NE(getTutorialManager()->findStep(8), nullptr);
    EXPECT_EQ(getTutorialManager()->findStep(8)->getProgress(), 1);
}

TEST_F(PackButtons, TheBackAndProgressComeFirstEffectsAndIconsAsTheStateSays)
{
    // A progress bar, a plus icon and a lock icon are added after the caption.
    const std::string extra = kCaption + R"(<progress texture="ui.raw" rect="192,0,64,64" position="132 116" size="64 64"/>)" +
                              R"(<icon_plus texture="ui.raw" rect="64,0,8,8" position="0 0"/><icon_lock texture="ui.raw" rect="128,0,8,8" position="4 4"/>)";
    const Engine::cXML doc = document(packDoc(extra));
    cPackButton pack(1, &doc, "pack");
    ASSERT_NE(pack.getProgressBar(), nullptr);
    pack.setProgress(0.5f);
    auto draws = [&] {
        device->clearCalls();
        pack.render();
        world->renderer().flush();
        return recordedQuads(device->calls()).size();
    };
    const std::size_t plain = draws(); // the image and one glyph
    EXPECT_EQ(plain, 2u);
    // The back and the bar are drawn only when the back is shown, and the bar's fan takes more
    // than one quad.
    pack.setShowBack(true);
    const std::size_t withBack = draws();
    EXPECT_GT(withBack, plain + 1) << "the back's quad and the bar's fan";
    pack.setShowPlus(true);
    pack.setLocked(true);
    EXPECT_EQ(draws(), withBack + 2) << "the plus and lock icons";
    // With the glow on, rendering records stage-state calls; the glow is switched off again
    // afterwards.
    pack.setGlowActive(true);
    pack.update(0.1f);
    device->clearCalls();
    pack.render();
    EXPECT_FALSE(device->callTexts(Platform::gpu::CallKind::StageState).empty()) << "drawn inside the glow";
    pack.setGlowActive(false);
}

TEST_F(PackButtons, ALockedCheckBoxKeepsItsSet)
{
    const std::string second = R"(<out2 texture="ui.raw" rect="192,0,64,32" position="100 100"/>)";
    const Engine::cXML doc = document(packDoc("", second));
    cPackCheckBox box(1, &doc, "pack");
    gfxSprite* first = box.getOutImage();
    // While locked, the state changes but the image set does not.
    box.setLocked(true);
    box.setState(true);
    EXPECT_TRUE(box.getState());
    EXPECT_EQ(box.getOutImage(), first) << "locked: the set stays";
    box.setLocked(false);
    box.setState(true);
    EXPECT_NE(box.getOutImage(), first);
    EXPECT_EQ(box.getCurrentImage(), box.getOutImage());

    box.setHover(true);
    box.onMouseButton(true);
    EXPECT_TRUE(box.onMouseButton(false));
    EXPECT_FALSE(box.getState());
    EXPECT_EQ(box.getOutImage(), first) << "the click toggled it back";

    const Engine::cXML on = document(packDoc("", second, "1"));
    cPackCheckBox checked(2, &on, "pack");
    EXPECT_TRUE(checked.getState());
    // Starting checked selects the second set, whose rect begins at u 0.75.
    EXPECT_NEAR(checked.getCurrentImage()->getQuad().vertices[0].u, 0.75f, 0.01f);
}

} // namespace
