// Tab controls and their pages, template dialogs through the dialogs manager,
// and scissors widgets, over the widgets' fixture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui/dialogsmanager.h"
#include "gfx/renderer.h"
#include "gui/button.h"
#include "gui/image.h"
#include "gui/scissors.h"
#include "gui/tabbedcontrol.h"
#include "gui/templatedialog.h"
#include "widgets_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A global, because the release listener is a plain function and cannot capture the fixture. SetUp
// clears it for each test.
std::vector<std::string> g_tabsLog;

// Logs the id of the released content button.
void onContentReleased(guiObject* button) { g_tabsLog.push_back("content " + std::to_string(button->getId())); }

class cRecordingSlot final : public iSlot<unsigned int> {
public:
    explicit cRecordingSlot(std::vector<unsigned int>& calls) : m_calls(calls) {}
    // Records the index of the page that was active before the change.
    void operator()(unsigned int previous) override { m_calls.push_back(previous); }

private:
    std::vector<unsigned int>& m_calls;
};

/** A page: a tab at (x, 0) whose state 0 is red and 1 green, and a content button at the content point. */
std::string pageXml(int tabX, int contentX, int contentY, const std::string& attributes = R"(size="800 600" hotspot="0 0")")
{
    // Builds an image element from the 64 x 32 cell whose left edge is `left`. The tab uses 0 for
    // state 0 and 64 for state 1, and the content button uses 128.
    auto face = [](int left, int x, int y) {
        return R"(<out texture="ui.raw" rect=")" + std::to_string(left) + R"(,0,64,32" position=")" + std::to_string(x) + " " +
               std::to_string(y) + R"("/>)";
    };
    return "<root><page " + attributes + R"(><button_ex tag="tab_button"><button><group group_id="0">)" + face(0, tabX, 0) +
           R"(</group><group group_id="1">)" + face(64, tabX, 0) + R"(</group></button></button_ex>)" +
           R"(<button tag="content"><button>)" + face(128, contentX, contentY) + "</button></button></page></root>";
}

class Tabs : public WidgetTest {
protected:
    // The control is built without a node. Its three pages have tabs at x 0, 100 and 200 along the
    // top and content buttons at (100, 300), (300, 300) and (500, 300). The listener is attached
    // before page 0 is selected by pointer, yet that selection leaves `calls` empty.
    void SetUp() override
    {
        WidgetTest::SetUp();
        g_tabsLog.clear();
        control = std::make_unique<cTabbedControlBase>(1, nullptr);
        const char* names[] = {"towers", "supplies", "collections"};
        for (int i = 0; i < 3; ++i)
            addPage(names[i], pageXml(100 * i, 100 + 200 * i, 300));
        control->setTabChangedListener(std::make_unique<cRecordingSlot>(calls));
        control->selectPageByPointer(control->getPage(0));
    }
    void TearDown() override
    {
        // The control is destroyed before the base fixture tears down.
        control.reset();
        WidgetTest::TearDown();
    }

    cTabbedControlPageBase* addPage(const std::string& name, const std::string& xml)
    {
        // Page ids are 10 plus the current page count, so the pages get 10, 11 and 12.
        auto page = std::make_unique<cTabbedControlPageBase>(10 + static_cast<std::int32_t>(control->getPageCount()), control.get(), name);
        const Engine::cXML doc = document(xml);
        Engine::iXML* node = nullptr;
        doc.getChild("page", node);
        page->load(node);
        page->addActionListener("content", "release", &onContentReleased, 0);
        cTabbedControlPageBase* raw = page.get();
        // The control takes the page by unique_ptr, and the fixture keeps the raw pointer.
        control->addPage(std::move(page));
        return raw;
    }

    // A click is a press frame followed by a release frame, and each frame updates the control.
    void click(float x, float y)
    {
        for (bool down : {true, false}) {
            input->down = down;
            input->position = {x, y};
            updatePointerSnapshot();
            control->update(0.016f);
        }
    }

    std::vector<std::int32_t> tabStates() const
    {
        std::vector<std::int32_t> states;
        for (std::size_t i = 0; i < control->getPageCount(); ++i)
            states.push_back(dynamic_cast<guiButton*>(control->getPage(i)->getTabButton())->getState());
        return states;
    }

    std::unique_ptr<cTabbedControlBase> control;
    std::vector<unsigned int> calls;
};

TEST_F(Tabs, SelectingByNameTellsTheListenerAndAClickOnATabDoesNot)
{
    ASSERT_EQ(control->getActivePage(), 0);
    EXPECT_THAT(tabStates(), ElementsAre(1, 0, 0));

    control->selectPage("supplies");
    EXPECT_EQ(control->getActivePage(), 1);
    EXPECT_THAT(calls, ElementsAre(0u)) << "the page active before";
    EXPECT_THAT(tabStates(), ElementsAre(0, 1, 0));

    // (10, 10) lies inside the towers tab, which covers x 0..64 and y 0..32.
    click(10, 10); // the towers tab
    EXPECT_EQ(control->getActivePage(), 0);
    EXPECT_THAT(calls, ElementsAre(0u)) << "a tab click is silent";
    EXPECT_THAT(tabStates(), ElementsAre(1, 0, 0));

    control->selectPage("nowhere");
    // An unknown name leaves no page active, yet the change is still reported with previous index
    // 0.
    EXPECT_EQ(control->getActivePage(), -1);
    control->selectPage("collections");
    // The third call reports the previous index -1, seen through the unsigned slot type.
    EXPECT_THAT(calls, ElementsAre(0u, 0u, static_cast<unsigned int>(-1)));
}

TEST_F(Tabs, AnInactivePageDrawsAndUpdatesOnlyItsTab)
{
    device->clearCalls();
    control->render();
    world->renderer().flush();
    // Three tab quads plus one content quad, for the only active page.
    EXPECT_EQ(recordedQuads(device->calls()).size(), 4u) << "three tabs and the towers' content";

    // The collections' content at (500, 300) is on an inactive page, so the click logs nothing.
    click(510, 310); // the collections' content, hidden
    click(110, 310); // the towers' content
    EXPECT_THAT(g_tabsLog, ElementsAre("content 1")) << "the content button comes before the tab by name";
    EXPECT_EQ(control->getActivePage(), 0);

    cTabbedControlPageBase* collections = control->getPage(2);
    collections->setPageEnabled(false);
    EXPECT_FALSE(collections->getChild("content")->isEnabled());
    EXPECT_TRUE(collections->getTabButton()->isEnabled()) << "a disabled page can still be selected";
    // (210, 10) hits the collections tab at x 200..264, and the tab still selects the disabled
    // page.
    click(210, 10);
    EXPECT_EQ(control->getActivePage(), 2);
    g_tabsLog.clear();
    click(510, 310);
    EXPECT_THAT(g_tabsLog, IsEmpty()) << "its content is disabled";
}

TEST_F(Tabs, APageWithoutATabOrControlIgnoresTabsAndTabsFollowTheirPage)
{
    cTabbedControlPageBase loose(20, nullptr, "loose");
    const Engine::cXML doc = document(pageXml(0, 100, 300, R"(size="200 100" autocenter="1")"));
    Engine::iXML* node = nullptr;
    doc.getChild("page", node);
    loose.load(node);
    loose.select();
    EXPECT_FALSE(loose.isActive());
    EXPECT_EQ(loose.getChild("tab_button"), nullptr) << "the tab lives in the page's tab manager";
    EXPECT_NE(loose.getTabButton(), nullptr);
    // Autocentring the 200 x 100 page on the 800 x 600 screen gives ((800 - 200) / 2, (600 - 100)
    // / 2) = (300, 250).
    EXPECT_EQ(loose.getTabButton()->getOffset(), Engine::cVector2(300, 250));
    g_screenWidth = 1000;
    loose.render();
    // After the width changes, render recentres the tab: (1000 - 200) / 2 = 400.
    EXPECT_EQ(loose.getTabButton()->getOffset(), Engine::cVector2(400, 250)) << "an inactive page's tab follows the screen";

    // A page that is never loaded has tab id 0, and its update returns 0.
    cTabbedControlPageBase bare(21, control.get(), "bare");
    bare.setPageActive(true);
    EXPECT_EQ(bare.getTabButtonId(), 0);
    EXPECT_EQ(bare.update(0.016f), 0);
}

class TemplateDialogs : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Installs the local manager globally, since open and close reach it through
        // g_dialogsManager. TearDown removes it again before the manager is destroyed.
        g_dialogsManager = &dialogs;
    }
    void TearDown() override
    {
        g_dialogsManager = nullptr;
        WidgetTest::TearDown();
    }

    cDialogsManager dialogs;
};

TEST_F(TemplateDialogs, ANewDialogIsHiddenAndOpenAndCloseGoThroughTheDialogsManager)
{
    cTemplateDialog dialog;
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isEnabled());
    const Engine::cXML doc = document(R"(<root><dialog fullscreen="1" size="200 100"><image texture="ui.raw" rect="0,0,64,32"/></dialog></root>)");
    Engine::iXML* node = nullptr;
    doc.getChild("dialog", node);
    dialog.load(node);
    EXPECT_TRUE(dialog.isFullscreen());
    EXPECT_TRUE(dialog.hasChild("image"));

    dialog.open();
    // open registers the dialog with the manager, shows and enables it, and makes the manager
    // report fullscreen.
    EXPECT_TRUE(dialogs.isOpen(&dialog));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(dialogs.isFullscreen());
    // close undoes all of that.
    dialog.close();
    EXPECT_FALSE(dialogs.isOpen(&dialog));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_FALSE(dialogs.isFullscreen());
}

using Scissors = WidgetTest;

TEST_F(Scissors, ScissorsClipWhatIsDrawnAfterThemUpToTheNextOnes)
{
    const struct {
        const char* attributes;
        float offsetX, offsetY;
        bool screenAnchored;
        const char* clear;
    } cases[] = {
        {R"(position="10 20" scissors_size="200 100")", 5, 5, false, "clear 15 25 215 125"},
        {R"(position="10.7 20.2" scissors_size="200.9 100.5")", 0.6f, 0, false, "clear 11 20 211 120"},
        {R"(position="210 20" scissors_size="200 100" anchor="1")", 0, 0, false, "clear 210 20 410 120"},
        {R"(position="210 20" scissors_size="200 100" anchor="1")", 0, 0, true, "clear 590 20 790 120"},
    };
    for (const auto& c : cases) {
        manager.clear();
        const Engine::cXML doc =
            document(std::string(R"(<root><image texture="ui.raw" rect="0,0,64,32" deep="1"/><clip deep="2" )") + c.attributes +
                     R"(/><end deep="4" scissors_size="0 0"/></root>)");
        Engine::iXML *image = nullptr, *clip = nullptr, *end = nullptr;
        doc.getChild("image", image);
        doc.getChild("clip", clip);
        doc.getChild("end", end);
        // The deep values order the drawing: the image at 1, the scissors at 2, the inside image
        // at 3, and the ending scissors at 4.
        manager.addObject(new guiImage(1, *image));
        auto* scissors = new cGuiScissors(2, clip);
        scissors->setOffset(c.offsetX, c.offsetY);
        scissors->setAnchorRelativeParent(!c.screenAnchored);
        manager.addObject(scissors);
        auto* inside = new guiImage(3, *image);
        inside->setDeep(3);
        manager.addObject(inside);
        // A scissors element of size 0 x 0 ends the clipping started at depth 2.
        manager.addObject(new cGuiScissors(4, end));

        device->clearCalls();
        manager.render();
        world->renderer().flush();
        std::vector<std::string> seen;
        for (const auto& call : device->calls()) {
            // Keeps only draws, clears cut before their flags, and stencil-enable changes.
            if (call.kind == Platform::gpu::CallKind::Draw)
                seen.push_back("draw");
            else if (call.kind == Platform::gpu::CallKind::Clear)
                seen.push_back(call.text.substr(0, call.text.find(" flags")));
            else if (call.text.find("StencilEnable") != std::string::npos)
                seen.push_back(call.text);
        }
        // The image before the scissors is drawn unclipped. The stencil is then enabled and its
        // rect cleared, the inside image is drawn, and the ending scissors disable the stencil.
        EXPECT_THAT(seen, ElementsAre("draw", "renderState StencilEnable 1", c.clear, "draw", "renderState StencilEnable 0"))
            << c.attributes;
    }
}

} // namespace
