// Progress bars cut to their value, the run of an animated bar, the progress
// button's held effect, and the drag-direction tracker's decisions.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gfx/sprite.h"
#include "gui/draganddropbase.h"
#include "gui/progressbase.h"
#include "gui/progressbutton.h"
#include "ui/emitter.h"
#include "widgets_fixture.h"

namespace {

/** A bar 200 x 20 and a frame, a run of `speed` seconds. */
std::string barXml(const std::string& speed = "1")
{
    // The progress element's rect is 200 wide, so a bar cut to 100 percent measures 200 and one at
    // 50 percent measures 100. The speed attribute is the run length in seconds.
    return R"(<root><bar speed=")" + speed + R"(">
  <progress texture="ui.raw" rect="0,0,200,20" position="10 10"/>
  <frame texture="ui.raw" rect="0,32,210,30" position="5 5"/>
</bar></root>)";
}

/** Counts the rectangles set on it. */
class cCountingSprite final : public gfxSprite {
public:
    using gfxSprite::gfxSprite;
    // Counts every rectangle set on the sprite before passing it on, so a test can tell whether
    // the bar was cut again.
    void setRect(const gfxRect& rect) override
    {
        ++sets;
        gfxSprite::setRect(rect);
    }
    int sets = 0;
};

/** An animated bar whose bar sprite counts its cuts. */
class cCountedProgress final : public cAnimatedProgress {
public:
    // The node must hold a "progress" child. The counting sprite is built from that child and put
    // in place of the loaded bar sprite.
    explicit cCountedProgress(const Engine::iXML& node)
    {
        load(&node);
        const Engine::iXML* progress = nullptr;
        Engine::iXML* child = nullptr;
        if (node.getChild("progress", child))
            progress = child;
        auto bar = std::make_unique<cCountingSprite>(*progress);
        counter = bar.get();
        m_bar = std::move(bar);
        // Cuts the bar again because the new sprite has not been cut yet; load cut the sprite it
        // replaced.
        cutBar();
        // Resets the count so the initial cut is not counted in any test.
        counter->sets = 0;
    }
    cCountingSprite* counter = nullptr;
};

class Progress : public WidgetTest {
protected:
    std::unique_ptr<cCountedProgress> makeBar(const std::string& speed = "1")
    {
        const Engine::cXML doc = document(barXml(speed));
        Engine::iXML* node = nullptr;
        EXPECT_TRUE(doc.getChild("bar", node));
        return std::make_unique<cCountedProgress>(*node);
    }
    // Reads the rect currently set on the bar sprite, which is the width the value cut it to.
    static float cutWidth(const cProgressBase& bar)
    {
        gfxRect rect;
        bar.getBar()->getRect(rect);
        return rect.width;
    }
};

// Before setShown(true), setProgress changes neither the value nor the sprite. Once the bar is
// shown, 150 clamps to 100 and cuts the full 200 pixels.
TEST_F(Progress, TheBarIsCutToTheValueOnceShown)
{
    auto bar = makeBar();
    EXPECT_TRUE(bar->isLoaded());
    EXPECT_EQ(cutWidth(*bar), 0.0f) << "loaded at 0 percent";
    bar->setProgress(50.0f);
    EXPECT_EQ(bar->counter->sets, 0) << "nothing before it is shown";
    EXPECT_EQ(bar->getValue(), 0.0f);

    bar->setShown(true);
    bar->setProgress(150.0f);
    EXPECT_EQ(bar->getValue(), 100.0f);
    EXPECT_EQ(cutWidth(*bar), 200.0f);
    EXPECT_EQ(bar->getBarWidth(), 200.0f);

    bar->counter->sets = 0;
    bar->setProgress(50.0f);
    bar->setProgress(50.0f);
    // The first 50 cuts once, to 200 * 50 / 100 = 100 pixels. The repeated 50 is skipped.
    EXPECT_EQ(bar->counter->sets, 1) << "an unchanged value below 100 is not cut again";
    EXPECT_EQ(cutWidth(*bar), 100.0f);
    bar->setProgress(100.0f);
    bar->setProgress(100.0f);
    // One cut for the 50, then one for each of the two calls at 100: 1 + 2 = 3.
    EXPECT_EQ(bar->counter->sets, 3) << "100 is cut every time";
}

TEST_F(Progress, ARunTakesSpeedSecondsAndStopsOnItsTarget)
{
    auto bar = makeBar("2");
    bar->setShown(true);
    bar->setValue(100.0f, false);
    // The rate is the distance over the speed: 100 / 2 = 50 percent per second.
    EXPECT_EQ(bar->getRate(), 50.0f);
    for (int i = 0; i < 7; ++i)
        bar->update(0.25f);
    // Seven steps of 0.25 s are 1.75 s, and 50 * 1.75 = 87.5.
    EXPECT_EQ(bar->getCurrent(), 87.5f);
    EXPECT_NE(bar->getRate(), 0.0f);
    bar->update(0.25f);
    // The eighth step would pass 100, so current stops on the target and the rate drops to 0.
    EXPECT_EQ(bar->getCurrent(), 100.0f);
    EXPECT_EQ(bar->getRate(), 0.0f);
    EXPECT_EQ(bar->getValue(), 100.0f);
    bar->update(0.25f);
    EXPECT_EQ(bar->getCurrent(), 100.0f);

    // The run starts from the value shown, rounded up.
    bar->setValue(0.5f, true);
    bar->setValue(100.0f, false);
    // The run starts from 0.5 rounded up to 1, so the rate is (100 - 1) / 2 = 49.5.
    EXPECT_EQ(bar->getRate(), 99.0f / 2.0f);
    // The same target again does not restart the run.
    bar->update(0.5f);
    bar->setValue(100.0f, false);
    EXPECT_EQ(bar->getRate(), 99.0f / 2.0f);
    // Current still advances from the unrounded 0.5: 0.5 + 49.5 * 0.5 = 25.25.
    EXPECT_FLOAT_EQ(bar->getCurrent(), 0.5f + 99.0f / 4.0f);
}

TEST_F(Progress, ABarThatCannotRunShowsTheValueAtOnce)
{
    // A speed of zero or below gives no run. The value is applied at once and cut to 200 * 40 /
    // 100 = 80 pixels.
    for (const char* speed : {"0", "-1"}) {
        SCOPED_TRACE(speed);
        auto bar = makeBar(speed);
        bar->setShown(true);
        bar->setValue(40.0f, false);
        EXPECT_EQ(bar->getCurrent(), 40.0f);
        EXPECT_EQ(bar->getRate(), 0.0f);
        EXPECT_EQ(cutWidth(*bar), 80.0f);
    }
}

// ---- the progress button -------------------------------------------------------

const char* const kProgressButton = R"(<root><pb>
  <button><out texture="ui.raw" rect="0,0,64,32" position="100 100"/></button>
  <progress_control speed="1">
    <progress texture="ui.raw" rect="0,0,200,20" position="10 200"/>
    <frame texture="ui.raw" rect="0,32,210,30" position="5 195"/>
  </progress_control>
  <update_particle name="sparkle" position="10 210"/>
</pb></root>)";

TEST_F(Progress, TheButtonsEffectIsHeldUntilTheValueChanges)
{
    const Engine::cXML doc = document(kProgressButton);
    // The button has id 3, and both of its floats are 40, so the bar has nothing to run.
    guiProgressButton button(3, &doc, "pb", 40.0f, 40.0f);
    ASSERT_NE(button.getEmitter(), nullptr);
    EXPECT_EQ(button.getEmitter()->getPhase(), cEmitter::kPhaseHeld);
    EXPECT_TRUE(button.getProgress().isShown());
    EXPECT_EQ(button.getProgress().getCurrent(), 40.0f) << "the bar starts at the target";

    // Held: the effects manager steps it, but it neither emits nor restarts, and it is not drawn.
    for (int i = 0; i < 100; ++i)
        world->manager->update(0.1f);
    // 100 manager steps of 0.1 s add up to ten seconds, and the held emitter stays in its held
    // phase.
    EXPECT_EQ(button.getEmitter()->getPhase(), cEmitter::kPhaseHeld);
    EXPECT_EQ(button.getEmitter()->getNumParticles(), 0);
    // update returns 3, the id the button was built with.
    EXPECT_EQ(button.update(0.1f), 3);
    EXPECT_TRUE(button.isAnimationDone());
    EXPECT_EQ(button.getEmitter()->getPhase(), cEmitter::kPhaseHeld);

    // A new value: the bar runs from the old one and the effect plays from where the bar ends.
    button.setTarget(90.0f);
    EXPECT_FALSE(button.isAnimationDone());
    button.update(0.5f);
    EXPECT_TRUE(button.isAnimationDone());
    EXPECT_EQ(button.getEmitter()->getPhase(), 0);
    // The run from 40 to 90 at speed 1 has a rate of 50, so after 0.5 s current is 40 + 25 = 65.
    // The bar is 65 percent of 200, which is 130 pixels. isAnimationDone is already true at this
    // point.
    EXPECT_FLOAT_EQ(button.getProgress().getCurrent(), 65.0f);
    EXPECT_FLOAT_EQ(button.getProgress().getBarWidth(), 130.0f);
    // One manager step is enough for the emitter to emit particles now that it has left its held
    // phase.
    world->manager->update(0.1f);
    EXPECT_GT(button.getEmitter()->getNumParticles(), 0);
    // A second button with id 4 stays held. Its draw-call count serves as the baseline that the
    // playing effect must exceed.
    const std::size_t heldDraws = [&] {
        guiProgressButton quiet(4, &doc, "pb", 40.0f, 40.0f);
        // Its picture is decoded on its first draw: that upload is not the effect's.
        quiet.render();
        world->renderer().flush();
        // Clears the calls from the first render so the baseline counts only the steady draw.
        device->clearCalls();
        quiet.render();
        world->renderer().flush();
        world->manager->flushQuads();
        return device->calls().size();
    }();
    device->clearCalls();
    button.render();
    world->renderer().flush();
    world->manager->flushQuads();
    EXPECT_GT(device->calls().size(), heldDraws) << "the playing effect is drawn";
}

TEST_F(Progress, AHiddenButtonKeepsItsValueChangeForLater)
{
    const Engine::cXML doc = document(kProgressButton);
    guiProgressButton button(3, &doc, "pb", 10.0f, 20.0f);
    button.setVisibleFlag(false);
    // While the button is hidden, the update leaves the value change pending.
    button.update(0.1f);
    EXPECT_FALSE(button.isAnimationDone());
    button.setVisibleFlag(true);
    button.update(0.0f);
    EXPECT_TRUE(button.isAnimationDone());
    EXPECT_EQ(button.getProgress().getCurrent(), 10.0f) << "the bar jumped back to the old value to run from it";
    EXPECT_EQ(button.getProgress().getTarget(), 20.0f);
}

// ---- the drag-direction tracker -------------------------------------------------

class DragDirection : public WidgetTest {
protected:
    // Each step sets the fake pointer, refreshes the snapshot the tracker reads, and then advances
    // the tracker by one 16 ms frame. The snapshot must be refreshed before the update, or the
    // tracker would see the previous frame's pointer.
    void pointer(bool down, float x, float y)
    {
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        tracker->update(0.016f);
    }
    // The tracker is built with the given sector bounds and a change distance of 20 pixels.
    void make(const char* start, const char* end)
    {
        const Engine::cXML doc = document(std::string(R"(<root><bar sector_start=")") + start + R"(" sector_end=")" + end +
                                          R"(" distance_to_change_list_state="20"/></root>)");
        Engine::iXML* node = nullptr;
        ASSERT_TRUE(doc.getChild("bar", node));
        // A fresh tracker is made for each case, so no state carries over from the previous one.
        tracker = std::make_unique<cVerticalHorizontalDragAdnDropBase>(node);
    }
    std::unique_ptr<cVerticalHorizontalDragAdnDropBase> tracker;
};

// Every drag starts from a press at (100, 100). A 30-pixel vertical move gives state 2, and a
// 30-pixel horizontal move gives state 1. A 10-pixel move, below the distance of 20, gives 0, as
// does no move at all. Both sectors give the same results. A release resets the state to 0 and the
// point to the zero vector.
TEST_F(DragDirection, DragsAreDecidedBySectorAndDistance)
{
    struct Case {
        float x, y;
        std::int32_t state;
    } const cases[] = {{100, 70, 2}, {100, 130, 2}, {130, 100, 1}, {70, 100, 1}, {110, 100, 0}, {100, 100, 0}};
    for (const auto& sector : {std::pair{"45", "135"}, std::pair{"225", "315"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << sector.first << ".." << sector.second << " to " << c.x << ", " << c.y);
            make(sector.first, sector.second);
            pointer(true, 100, 100);
            EXPECT_EQ(tracker->getPoint(), Engine::cVector2(100, 100));
            pointer(true, c.x, c.y);
            EXPECT_EQ(tracker->getState(), c.state);
            pointer(false, 0, 0);
            EXPECT_EQ(tracker->getState(), 0);
            EXPECT_EQ(tracker->getPoint(), Engine::cVector2());
        }
    }
}

TEST_F(DragDirection, TheFirstMovementCoversEverythingSinceThePress)
{
    make("45", "135");
    pointer(true, 100, 100);
    pointer(true, 100, 70);
    ASSERT_EQ(tracker->getState(), 2);
    pointer(true, 104, 60);
    // The first movement after the decision is measured from the press: (104 - 100, 60 - 100) =
    // (4, -40).
    EXPECT_EQ(tracker->getMovement(), Engine::cVector2(4, -40));
    pointer(true, 104, 50);
    // Later movements are measured frame to frame: 50 - 60 = -10.
    EXPECT_EQ(tracker->getMovement(), Engine::cVector2(0, -10));

    // Without a node, the sector end and the change distance both stay 0.
    cVerticalHorizontalDragAdnDropBase none(nullptr);
    EXPECT_EQ(none.getSectorEnd(), 0.0f);
    EXPECT_EQ(none.getDistanceToChangeListState(), 0.0f);
}

} // namespace
