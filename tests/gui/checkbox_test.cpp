// Extended buttons and check boxes: the toggle on a click, the state the
// click's listeners see, groups a box lacks, and the layers of each state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "widgets_fixture.h"

namespace {

// Each release listener call stores the box's state at that moment, so a test can tell whether the
// toggle ran before or after it.
std::vector<std::int32_t> g_seenStates;

// The cast holds only because this listener is registered on check boxes alone.
void rememberState(guiObject* widget) { g_seenStates.push_back(static_cast<guiCheckBox*>(widget)->getState()); }

/** Groups 0 (red) and 1 (green) at (100, 100), 64 x 32; the box starts in `state`. */
std::string checkBoxText(const std::string& state, bool withGroupOne = true)
{
    // Both groups share one position, so a click at (110, 110) hits either group's image.
    std::string text = R"(<root><box><button state=")" + state + R"(">
      <group group_id="0"><out texture="ui.raw" rect="0,0,64,32" position="100 100"/></group>)";
    if (withGroupOne)
        text += R"(<group group_id="1"><out texture="ui.raw" rect="64,0,64,32" position="100 100"/></group>)";
    return text + "</button></box></root>";
}

class CheckBoxes : public WidgetTest {
protected:
    guiCheckBox* addBox(const std::string& text)
    {
        const Engine::cXML doc = document(text);
        // The box has id 3, the value a click on it reports.
        auto* box = new guiCheckBox(3, &doc, "box");
        box->addActionListener("release", &rememberState, 0);
        manager.addObject(box);
        // Cleared after construction, so only states seen by the test's clicks are kept.
        g_seenStates.clear();
        return box;
    }
    // A press and a release at the same point on the box; the result is the id the release frame
    // reports.
    std::int32_t click()
    {
        frame(true, 110, 110);
        return frame(false, 110, 110);
    }
};

// The listener sees the state before the click, and the box then shows the group of the new state:
// 0 goes to 1, 1 to 0, and a box stored as 5 reads -1 and goes to 0.
TEST_F(CheckBoxes, AClickTogglesAfterItsListenersRan)
{
    struct Case {
        const char* stored; ///< the "state" read (5 selects no group: nothing is selected)
        std::int32_t before;
        std::int32_t after;
    } cases[] = {{"0", 0, 1}, {"1", 1, 0}, {"5", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        manager.clear();
        guiCheckBox* box = addBox(checkBoxText(c.stored));
        ASSERT_EQ(box->getState(), c.before);
        // A box in state -1 has no image and so no hit area, so the else branch calls the box
        // directly.
        if (box->getCurrentImage() != nullptr) {
            EXPECT_EQ(click(), 3) << "the click is still reported";
        } else {
            // Nothing selected shows no image to hit: the button calls of a click, as the manager makes them.
            box->setHover(true);
            box->onMouseButton(true);
            // A release over a hovered, pressed box returns true: the click.
            EXPECT_TRUE(box->onMouseButton(false));
        }
        EXPECT_EQ(g_seenStates, std::vector<std::int32_t>{c.before});
        EXPECT_EQ(box->getState(), c.after);
        EXPECT_EQ(box->isChecked(), c.after != 0);
        // The shown image follows the new state: group 1's out for 1, group 0's for 0.
        EXPECT_EQ(box->getCurrentImage(), box->getGroups().at(static_cast<std::uint32_t>(c.after)).out.get());
    }
}

// Only group 0 exists, so there is no group 1 to toggle to: the click is still reported, but
// state, check and image stay.
TEST_F(CheckBoxes, WithoutGroupOneABoxNeverToggles)
{
    guiCheckBox* box = addBox(checkBoxText("0", false));
    const gfxSprite* shown = box->getCurrentImage();
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(click(), 3);
        EXPECT_EQ(box->getState(), 0);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->getCurrentImage(), shown);
    }
}

TEST_F(CheckBoxes, LayersUnderOutAreShiftedWhilePressed)
{
    // Three 4 x 4 layers, children of out, at x 30, 10 and 20 in document order, all at y 1.
    const Engine::cXML doc = document(R"(<root><btn><button>
      <out texture="ui.raw" rect="0,0,64,32" position="100 100">
        <c texture="ui.raw" rect="192,0,4,4" position="30 1"/>
        <a texture="ui.raw" rect="192,0,4,4" position="10 1"/>
        <b texture="ui.raw" rect="192,0,4,4" position="20 1"/>
      </out>
    </button></btn></root>)");
    // Handed to the manager, which draws it in the frames below.
    auto* button = new guiButtonEx(4, &doc, "btn");
    manager.addObject(button);
    frame(false, 500, 500);

    auto layerPositions = [&] {
        std::vector<Engine::cVector2> at;
        for (const gfxSprite* layer : button->getLayers())
            at.push_back(layer->getPosition());
        return at;
    };
    // Name order: a, b, c.
    ASSERT_EQ(button->getLayers().size(), 3u);
    EXPECT_EQ(layerPositions()[0].x, 10.0f);
    EXPECT_EQ(layerPositions()[2].x, 30.0f);
    EXPECT_EQ(layerPositions()[0].y, 1.0f);

    frame(true, 110, 110);
    ASSERT_EQ(button->getCurrentImage(), button->getPressedImage());
    ASSERT_EQ(button->getLayers().size(), 3u);
    EXPECT_EQ(layerPositions()[1].x, 20.0f);
    // 1 + 2 = 3 while pressed.
    EXPECT_EQ(layerPositions()[1].y, 3.0f) << "shifted by the pressed offset (0, 2)";

    // Layers are drawn relative to the main image: the first quad is the (shifted) image, then a, b, c.
    const auto quads = recordedQuads(drawn());
    ASSERT_EQ(quads.size(), 4u);
    // While pressed the image sits at 100 + 2; layer a's quad is at 100 + 10 across and 102 + 3
    // down, its shifted position added to the shifted image's.
    EXPECT_EQ(quads[0][0].y, 102.0f);
    EXPECT_EQ(quads[1][0].x, 110.0f);
    EXPECT_EQ(quads[1][0].y, 105.0f);

    frame(false, 110, 110);
    // The release puts the layer back at y 1.
    EXPECT_EQ(layerPositions()[1].y, 1.0f);
}

TEST_F(CheckBoxes, AChildReadTwiceGivesTheSameButtonAsItsNode)
{
    const Engine::cXML doc = document(checkBoxText("1"));
    Engine::iXML* node = nullptr;
    ASSERT_TRUE(doc.getChild("box", node));
    guiCheckBox byName(1, &doc, "box");
    // Built from the node, the box gets no pressed offset, unlike the one built by name; state,
    // group count and shown rect still match.
    guiCheckBox byNode(2, *node);
    EXPECT_EQ(byName.getState(), 1);
    EXPECT_EQ(byNode.getState(), 1);
    EXPECT_EQ(byName.getGroups().size(), byNode.getGroups().size());
    EXPECT_EQ(byName.getPressedOffset().y, 2.0f);
    EXPECT_EQ(byNode.getPressedOffset().y, 0.0f);
    gfxRect a, b;
    byName.getCurrentImage()->getRect(a);
    byNode.getCurrentImage()->getRect(b);
    EXPECT_EQ(a.x, b.x);
}

} // namespace
