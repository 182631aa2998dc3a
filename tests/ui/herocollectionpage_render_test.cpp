// Real pixels of the shop's hero page as the data set lays it out on an
// 800 x 600 screen: both lists with a dragged hero above them on its kind
// background, and an empty floated slot that shows only its empty icon.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "config/cstringmanager.h"
#include "game/world.h"
#include "gfx/realdata_frame.h"
#include "menus/tutorialmanager.h"
#include "platform/gpu.h"
#include "profile.h"
#include "ui/floatedslot.h"
#include "ui/herocollection.h"
#include "ui/herocollectionpage.h"
#include "ui/herodeck.h"
#include "ui/herodeckmanager.h"
#include "xml.h"
#include "xmldocument.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

// The row width of the captured frame, which at() uses to index pixels.
constexpr std::uint32_t kCollectionW = 800;

using realdata::readSourceFile;

/** The "collections" column of the shop's layout, as its own document. */
std::string heroColumn()
{
    // Cuts the collections column out of the real layout: from its opening tag to the first
    // "</shop_column>" after it, plus that tag's 14 characters, so the closing tag is kept.
    const std::string layout = readSourceFile("data/shop_extended/shop_extended_view.xml");
    const std::size_t begin = layout.find(R"(<shop_column type="collections")");
    const std::size_t end = layout.find("</shop_column>", begin);
    // If either tag is missing, the page gets an empty column instead.
    if (begin == std::string::npos || end == std::string::npos)
        return "<shop_column/>";
    return layout.substr(begin, end + 14 - begin);
}

using realdata::Rgb;

class HeroPageFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp as soon as opening the data files fails.
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "game/textures/hero_lists.png", "textures/shop.png", "sys/strings.xml"}));
        strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
        Engine::cProfile::clearValues();
        // The fake input is installed as the global input instance; frame() later sets its state.
        Engine::iInput::s_instance = &input;
        clearPointerCache();
        g_worldNumbers = {0, 1};
        state = std::make_unique<cGameState>();
        state->m_currentWorld = 0;
        state->getTutorialManager()->setEnabledMask(0);
    }
    void TearDown() override
    {
        // The page is released before the node it was loaded from, and both go before the game
        // state. The data files close last.
        page.reset();
        node.reset();
        state.reset();
        g_worldNumbers.clear();
        clearPointerCache();
        Engine::iInput::s_instance = nullptr;
        Engine::cProfile::clearValues();
        strings.reset();
        closeData();
    }

    void loadPage()
    {
        const std::string xml = heroColumn();
        node = std::make_unique<Engine::cXML>(xml.c_str(), xml.size());
        // The page is built with id 1 and no parent, loaded from the cut-out column, then made
        // active.
        page = std::make_unique<cHeroTowersCollectionPage>(1, nullptr, "collections");
        page->load(node.get());
        page->setPageActive(true);
    }
    void frame(bool down, cVector2 at)
    {
        input.down = down;
        input.position = at;
        // The pointer snapshot is refreshed from the fake input before the page's update, which
        // runs with a step of 0.016.
        updatePointerSnapshot();
        page->update(0.016f);
    }
    template <class Draw>
    void drawFrame(Draw&& draw)
    {
        ASSERT_EQ(drawInFrame(draw, pixels), Result::Ok);
    }
    // Coordinates are truncated to whole pixels before the lookup.
    Rgb at(cVector2 p) const { return realdata::rgbAt(pixels, kCollectionW, static_cast<int>(p.x), static_cast<int>(p.y)); }
    /** The centre of a list's item i: the list's top-left plus the item's place and half a slot. */
    static cVector2 item(const cTowersListControl& list, int i) { return list.getSlotCenter(i); }

    cFakeInput input;
    std::unique_ptr<Engine::cStringManager> strings;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<Engine::cXML> node;
    std::unique_ptr<cHeroTowersCollectionPage> page;
    std::vector<std::uint32_t> pixels;
};

TEST_F(HeroPageFrame, ADraggedHeroIsDrawnAboveBothLists)
{
    // The collection holds heroes 0 and 1, with 2 slots counted. Deck slot 1 gets hero 2.
    state->insertCollectionHeroTower(0, cHeroTowerProperties(0));
    state->insertCollectionHeroTower(1, cHeroTowerProperties(1));
    Engine::cProfile::setInt("hero_towers_in_collection_additional", 2);
    state->replaceHeroTower(1, cHeroTowerProperties(2));
    loadPage();
    ASSERT_EQ(page->getCollection()->getList()->getItemCount(), 2);
    const cVector2 from = item(*page->getCollection(), 0);
    const cVector2 over = item(*page->getDeck(), 0);
    // Two idle frames come first. Then the pointer presses collection item 0, pulls 14 down, and
    // stays pressed over deck item 0, so the frame is drawn mid-drag.
    frame(false, {});
    frame(false, {});
    frame(true, from);
    frame(true, from + cVector2(0, 14));
    frame(true, over);
    ASSERT_TRUE(page->getDeckManager()->getDraggedFromCollection());
    drawFrame([&] { page->render(); });

    // The kinds' colours show in the tiles' lower right corners, beside their towers.
    const cVector2 corner(24, 24);
    // Each sample is taken 24 px right of and below a tile's centre, in the corner where the kind
    // colour shows.
    const Rgb blue = at(item(*page->getCollection(), 1) + corner);
    EXPECT_GT(blue.b, blue.r + 60) << "the collection's second hero, kind 1";
    const Rgb dragged = at(over + corner);
    EXPECT_GT(dragged.r, dragged.g + 40) << "the dragged hero's red kind background covers the deck's green hero";
    EXPECT_GT(dragged.r, 180) << "in the lighter floated colour";
    // The empty deck slot is sampled 24 px left of its centre instead.
    const Rgb empty = at(item(*page->getDeck(), 1) + cVector2(-24, 0));
    EXPECT_LT(empty.r, 110) << "the deck's empty slot";
    const Rgb source = at(from + corner);
    EXPECT_GT(source.r, source.g + 60) << "the dragged hero still stands in the collection";
}

TEST_F(HeroPageFrame, AnEmptyFloatedSlotShowsOnlyItsEmptyIcon)
{
    loadPage();
    // The floated slot's node lies at hero_deck/worlds/world/floated_slot inside the column.
    const Engine::iXML* floated = Engine::xmlChild(
        Engine::xmlChild(Engine::xmlChild(Engine::xmlChild(node.get(), "hero_deck"), "worlds"), "world"), "floated_slot");
    ASSERT_NE(floated, nullptr);
    cCollectionPageFloatedSlot slot(floated);
    cHeroTowerProperties none;
    // A default hero together with the deck's empty icon leaves the slot with no current
    // background, as the assert checks.
    slot.setTower(&none);
    slot.setBackground(page->getDeck()->getFloatedSlotEmptyIcon());
    slot.setPosition(400, 300);
    ASSERT_EQ(slot.getCurrentBackground(), nullptr);
    drawFrame([&] { slot.render(); });

    // (380, 290) lies 20 px left of and 10 px above the slot's position. (300, 300), 100 px to the
    // left, must stay black.
    const Rgb ghost = at({380, 290});
    EXPECT_GT(ghost.r, 40) << "the empty icon";
    EXPECT_LT(std::abs(ghost.r - ghost.b), 20) << "grey, no kind colour";
    const Rgb plus = at({400, 300});
    EXPECT_GT(plus.r, ghost.r + 20) << "with its plus";
    EXPECT_EQ(at({300, 300}).r, 0) << "nothing else";
}

} // namespace
