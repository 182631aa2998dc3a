// Unions built from XML over the widgets' fixture: their own keys, the ids
// and tags of their children, anchors resolved against the union's box, the
// layout that follows the screen, drawing only on screen, and the
// configurable union's command handler.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gfx/renderer.h"
#include "gui/button.h"
#include "gui/configurableunion.h"
#include "gui/guifactory.h"
#include "gui/union.h"
#include "gui/commandhandler.h"
#include "widgets_fixture.h"

using ::testing::ElementsAre;

namespace {

/** A widget that counts its updates and draws. */
class cCountingWidget final : public guiObject {
public:
    // Each counting widget takes the id it is given; the tests pass the union's next free child id
    // so it cannot clash with ids the union has already handed out.
    explicit cCountingWidget(std::int32_t id) : guiObject(id) {}
    void render() override { ++draws; }
    // Counts every update and returns the widget's own id each time, whatever the pointer is
    // doing.
    std::int32_t update(float) override
    {
        ++updates;
        return m_id;
    }
    // The position is only stored here, so the union's layout can set it and read it back without
    // any drawing.
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override { m_position = {x, y}; }
    void reload() override {}

    // Compared in the off-screen and hidden tests; each one expects exactly one update per step
    // whether or not the union was drawn.
    int updates = 0;
    // Rises only when the union actually renders this child, so it must match the number of draws
    // the device recorded.
    int draws = 0;

private:
    Engine::cVector2 m_position;
};

// Appends one line to the test's log for each call, so the order of execute and refresh calls can
// be checked; only a reference is kept, so the log must outlive the handler.
class cRecordingHandler final : public cCommandHandler {
public:
    explicit cRecordingHandler(std::vector<std::string>& log) : m_log(log) {}
    void execute(const std::string& command) override { m_log.push_back("execute " + command); }
    void refreshView(float) override { m_log.push_back("refresh"); }

private:
    std::vector<std::string>& m_log;
};

/** An image of the widget texture's red column, 64 x 32. */
std::string image(const std::string& attributes = "", const std::string& element = "image")
{
    // For example, image(R"(tag="second")") gives <image texture="ui.raw" rect="0,0,64,32"
    // tag="second"/>, and image("", "out") gives the same face as an out element.
    return "<" + element + R"( texture="ui.raw" rect="0,0,64,32" )" + attributes + "/>";
}

/** A 64 x 32 button at (x, y), out from the red column. */
std::string button(const std::string& tag, int x, int y)
{
    // The outer element carries the tag the union files the child under; the inner button element
    // holds the single out face at (x, y).
    return R"(<button tag=")" + tag + R"("><button><out texture="ui.raw" rect="0,0,64,32" position=")" + std::to_string(x) + " " +
           std::to_string(y) + R"("/></button></button>)";
}

class Unions : public WidgetTest {
protected:
    /** Loads the union from a "u" element with the attributes and children. */
    template <class U>
    static std::unique_ptr<U> loadInto(std::unique_ptr<U> into, const std::string& attributes, const std::string& children)
    {
        // The u element is wrapped in a root so that getChild can find it by name.
        const Engine::cXML doc = document("<root><u " + attributes + ">" + children + "</u></root>");
        Engine::iXML* node = nullptr;
        doc.getChild("u", node);
        // The union reads its own attributes and builds its children from this one node.
        into->load(node);
        return into;
    }
    static std::unique_ptr<guiUnion> load(const std::string& attributes, const std::string& children = "")
    {
        // Plain unions always get id 5; the configurable test passes its own instance with id 42.
        return loadInto(std::make_unique<guiUnion>(5), attributes, children);
    }

    /** One update of the widget with the pointer in that state. */
    std::int32_t step(guiObject& widget, bool down, float x, float y)
    {
        input->down = down;
        input->position = {x, y};
        // The snapshot is refreshed after the fake input changes, so the update that follows sees
        // this pointer state.
        updatePointerSnapshot();
        return widget.update(0.016f);
    }

    /** The draws the widget's render sends to the device. */
    std::size_t drawCount(guiObject& widget)
    {
        // The device's calls are cleared first, so only this render's draws are counted.
        device->clearCalls();
        widget.render();
        // Draws are flushed before counting so that batched quads reach the device.
        world->renderer().flush();
        return device->callTexts(Platform::gpu::CallKind::Draw).size();
    }
};

TEST_F(Unions, OwnKeysHotspotAndAutocenter)
{
    const struct {
        const char* attributes;
        float hotspotX, hotspotY;
        std::int32_t anchor;
        float x, y;
    } cases[] = {
        {R"(size="101 51" position="7 9")", 50, 25, 0, 7, 9},
        {R"(size="-101 51")", -50, 25, 0, 0, 0},
        {R"(size="101 51" hotspot="3 4" anchor="6")", 3, 4, 6, 0, 0},
        {R"(size="100 50" position="7 9" anchor="2" autocenter="1")", 50, 25, 4, 0, 0},
    };
    for (const auto& c : cases) {
        const auto u = load(c.attributes);
        // The hotspot is half the size, cut toward zero: 101 / 2 gives 50, 51 / 2 gives 25, and
        // -101 / 2 gives -50. An explicit hotspot replaces the halving.
        EXPECT_EQ(u->getHalfSize(), Engine::cVector2(c.hotspotX, c.hotspotY)) << c.attributes;
        EXPECT_EQ(u->getAnchor(), c.anchor) << c.attributes;
        // With autocenter the position stays (0, 0) and anchor 2 becomes 4.
        EXPECT_EQ(u->getPosition(), Engine::cVector2(c.x, c.y)) << c.attributes;
    }
    const auto centred = load(R"(size="100 50" autocenter="1")");
    // The origin is the screen centre minus the hotspot: 400 - 50 = 350 and 300 - 25 = 275.
    EXPECT_EQ(centred->getOrigin(), Engine::cVector2(350, 275)) << "centred on the 800 x 600 screen";
}

TEST_F(Unions, ChildrenAreNumberedByElementNameAndFoundByTag)
{
    // Document order: text, image, unknown, button, image; the kinds come by name.
    const auto u = load(R"(size="400 300")", R"(<text string="ab" font="test.fnt" texture="font.raw"/>)" + image() +
                                                 R"(<aaa/>)" + button("ok cancel", 0, 0) + image(R"(tag="second")"));
    // Ids follow the element names' order (button, image, text), not the document order. The two
    // images keep their document order between them, and an untagged image takes its element name
    // as its tag.
    EXPECT_THAT(u->getTags(), ElementsAre(std::pair{1, std::string("ok")}, std::pair{2, std::string("image")},
                                          std::pair{3, std::string("second")}, std::pair{4, std::string("text")}));
    EXPECT_EQ(u->getChildId("ok"), 1) << "the tag's first word";
    EXPECT_NE(dynamic_cast<guiButton*>(u->getChild("ok")), nullptr);
    EXPECT_EQ(u->getChild("text")->getId(), 4);
    EXPECT_EQ(u->getChildId("aaa"), 0) << "an unknown element creates nothing and takes no id";
    // Only the first word of a tag is stored, so the full string finds nothing.
    EXPECT_EQ(u->getChild("ok cancel"), nullptr);
    // An id that no child has gives an empty name.
    EXPECT_EQ(u->getChildName(9), "");
    // The next id is one past the highest given: the four children took 1 to 4.
    EXPECT_EQ(u->getNextChildId(), 5);

    const auto twins = load("", image() + image());
    EXPECT_EQ(twins->getChildId("image"), 1) << "the smaller id of a shared tag";
    EXPECT_EQ(twins->getChild("image")->getId(), 1);

    // removeChild hands the child back to the caller, which the unique_ptr on the next line takes.
    guiObject* removed = twins->removeChild(1);
    ASSERT_NE(removed, nullptr);
    std::unique_ptr<guiObject> owned(removed);
    EXPECT_EQ(twins->getChild("image")->getId(), 2) << "the other twin answers once the first is removed";
    // Only the remaining twin is left in the union's manager.
    EXPECT_EQ(twins->getManager()->getObjects().size(), 1u);
}

TEST_F(Unions, AnchoredChildrenAreResolvedOnceAgainstTheUnionsBox)
{
    const std::string anchored = image(R"(position="10 10" anchor="2")");
    const auto relative = load(R"(size="200 100" position="20 30")", anchored);
    guiObject* child = relative->getChild("image");
    // Anchor 2 is resolved inside the 200 x 100 box: 200 - 10 = 190 and 100 - 10 = 90.
    EXPECT_EQ(child->getPosition(), Engine::cVector2(190, 90)) << "measured from the union's top-left corner";
    // The anchor is cleared once it has been applied, so it is not applied a second time.
    EXPECT_EQ(child->getAnchor(), 0);
    // Union origin (20 - 100, 30 - 50) = (-80, -20), with the hotspot being half of 200 x 100.
    EXPECT_EQ(child->getOffset(), Engine::cVector2(-80, -20)) << "the union's origin: position minus the hotspot";

    const auto onScreen = load(R"(size="200 100" all_children_relative="0")", anchored);
    child = onScreen->getChild("image");
    EXPECT_EQ(child->getPosition(), Engine::cVector2(10, 10)) << "kept as read";
    EXPECT_EQ(child->getAnchor(), 2) << "still anchored against the screen";
    EXPECT_FALSE(child->isAnchorRelativeParent());
    EXPECT_EQ(child->getOffset(), Engine::cVector2(0, 0));
}

TEST_F(Unions, AScreenSizeChangeReLaysOutOnTheNextRender)
{
    // Autocenter on 800 x 600 puts the union's origin at ((800 - 200) / 2, (600 - 100) / 2) =
    // (300, 250), which becomes the child's offset.
    const auto u = load(R"(size="200 100" autocenter="1")", image());
    guiObject* child = u->getChild("image");
    EXPECT_EQ(child->getOffset(), Engine::cVector2(300, 250));
    g_screenWidth = 1000;
    EXPECT_EQ(child->getOffset(), Engine::cVector2(300, 250)) << "nothing moves before the render";
    u->render();
    // After the render, the layout uses the new width: (1000 - 200) / 2 = 400.
    EXPECT_EQ(child->getOffset(), Engine::cVector2(400, 250));
}

TEST_F(Unions, AUnionOffTheScreenDrawsNothingButStillUpdates)
{
    const struct {
        const char* position;
        std::size_t draws;
    } cases[] = {{"-201 0", 0}, {"-200 0", 1}, {"801 0", 0}, {"800 600", 1}, {"0 -101", 0}};
    for (const auto& c : cases) {
        const auto u = load(std::string(R"(size="200 100" hotspot="0 0" position=")") + c.position + "\"", image());
        // The test keeps only a raw pointer and never frees it; the counter is handed to the union
        // by addChild.
        auto* counter = new cCountingWidget(u->getNextChildId());
        u->addChild(counter, "counter");
        // The single draw is the image's, because the counting widget sends nothing to the device.
        EXPECT_EQ(drawCount(*u), c.draws) << c.position;
        EXPECT_EQ(counter->draws, static_cast<int>(c.draws)) << c.position;
        step(*u, false, 0, 0);
        EXPECT_EQ(counter->updates, 1) << c.position;
    }
}

TEST_F(Unions, AHiddenOrDisabledUnionUpdatesNothing)
{
    auto u = load(R"(size="200 100")");
    auto* counter = new cCountingWidget(u->getNextChildId());
    u->addChild(counter, "counter");
    // Deactivating clears both visibility and the enabled state, so the first step below must not
    // reach the child.
    u->setActive(false);
    EXPECT_FALSE(u->isVisible());
    EXPECT_FALSE(u->isEnabled());
    step(*u, false, 0, 0);
    u->setActive(true);
    step(*u, false, 0, 0);
    EXPECT_EQ(counter->updates, 1);
}

TEST_F(Unions, AConfigurableUnionSendsTheClickedTagToItsHandlerAndReportsItself)
{
    std::vector<std::string> log;
    auto* handler = new cRecordingHandler(log);
    // The handler is handed over as a unique_ptr; the test keeps a raw pointer that stays valid
    // while the union lives. The log is declared first, so it outlives both.
    auto u = loadInto(std::make_unique<cConfigurableGuiUnion>(42, std::unique_ptr<cCommandHandler>(handler), nullptr),
                      R"(size="400 300" hotspot="0 0")", button("ok", 100, 100) + button("cancel", 200, 100));
    EXPECT_EQ(handler->getButton(), u.get()) << "bound when handed over";
    EXPECT_EQ(u->getCommandHandler(), handler);

    // Press over "ok", release over it, one idle frame.
    const std::int32_t results[] = {step(*u, true, 110, 110), step(*u, false, 110, 110), step(*u, false, 110, 110)};
    // Pressing gives 0 and releasing over ok gives the union's own id, 42, not the button's; the
    // idle frame gives 0.
    EXPECT_THAT(results, ElementsAre(0, 42, 0));
    // Every update refreshes the handler's view. On the release frame the clicked tag is executed
    // before that frame's refresh.
    EXPECT_THAT(log, ElementsAre("refresh", "execute ok", "refresh", "refresh"));

    // Handing the union a handler that points elsewhere binds it; the old one goes.
    log.clear();
    auto second = std::make_unique<cRecordingHandler>(log);
    cRecordingHandler* raw = second.get();
    u->setCommandHandler(std::move(second));
    EXPECT_EQ(raw->getButton(), u.get());
    // A handler that binds itself to a union becomes its handler.
    std::vector<std::string> otherLog;
    auto other = std::make_unique<cConfigurableGuiUnion>(7, nullptr, nullptr);
    auto* self = new cRecordingHandler(otherLog);
    // Passing false binds the handler to the other union; the union then reports it as its
    // handler.
    self->setButton(other.get(), false);
    EXPECT_EQ(other->getCommandHandler(), self);
}

TEST_F(Unions, TheFactoryKnowsExactlyTheStandardKinds)
{
    const Engine::cXML doc = document("<root>" + image() + "</root>");
    Engine::iXML* node = nullptr;
    doc.getChild("image", node);
    cGuiFactoryForUnion factory;
    // These eleven names each create a widget carrying the id passed in; the single image node
    // serves as the source for every kind.
    for (const char* name : {"image", "_image_background", "tiled_image", "button", "button_ex", "text", "union",
                             "configurable_union", "list", "text_urgent", "particle_effect"}) {
        std::unique_ptr<guiObject> made(factory.create(3, node, name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->getId(), 3) << name;
    }
    // Names must match exactly: case, a trailing space and unknown kinds all give null.
    for (const char* name : {"", "Image", "image ", "scissors", "slider"})
        EXPECT_EQ(std::unique_ptr<guiObject>(factory.create(3, node, name)), nullptr) << name;
    // Without a node even a known kind creates nothing.
    EXPECT_EQ(std::unique_ptr<guiObject>(factory.create(3, nullptr, "image")), nullptr);
}

} // namespace
