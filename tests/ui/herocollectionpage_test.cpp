// The hero page: drags between the collection and the deck through pointer
// frames, the "move" button, the page's gates, the lesson of the page and
// the towers bar of a mission behind the shop.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/towersbar_fixture.h"
#include "game/towersbar.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "herolists_fixture.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/floatedslot.h"
#include "ui/herocollection.h"
#include "ui/herocollectionpage.h"
#include "ui/herodeck.h"
#include "ui/herodeckmanager.h"
#include "ui/heroslots.h"
#include "ui/towerheroslot.h"
#include "ui/tooltip.h"

namespace {

using namespace herolists_test;

// The id of the page's lesson in the tutorial manager, used both to enable it and to look it up.
constexpr std::uint32_t kLesson = 12;

// Turns a listNode document into a named list. The first "<hero_list>" (11 characters) and the
// last "</hero_list>" (12 characters) become the tag. The first `<list position="50 40"` (22
// characters) gets the new position. So renamed(n, "hero_deck", "50 300") yields a hero_deck list
// placed at (50, 300).
std::string renamed(std::string node, const std::string& tag, const std::string& position)
{
    node.replace(node.find("<hero_list>"), 11, "<" + tag + ">");
    node.replace(node.rfind("</hero_list>"), 12, "</" + tag + ">");
    // Only the list's own place: the first of its kind in the node.
    node.replace(node.find("<list position=\"50 40\""), 22, "<list position=\"" + position + "\"");
    return node;
}

std::string moveButton()
{
    // A "move" button that starts in state 1. Groups 0 and 1 take images at x 0 and x 64 on row
    // 192, share the disabled image at (192, 192), and all sit at (600, 200).
    std::string s = R"(<button_ex tag="move"><button state="1">)";
    for (int state = 0; state < 2; ++state)
        s += R"(<group group_id=")" + std::to_string(state) + R"("><out texture="ui.raw" rect=")" + std::to_string(state * 64) +
             R"(,192,64,32" position="600 200"/><disabled texture="ui.raw" rect="192,192,64,32" position="600 200"/></group>)";
    return s + "</button></button_ex>";
}

/** The collection at (50, 40) and the deck (two slots in use, four in all) at (50, 300), each item 60 apart. */
std::string pageNode(bool withMove = true)
{
    // The move button comes first when asked for, then the collection from listNode(8, 0) and the
    // deck from listNode(4, 2).
    return "<shop_column>" + (withMove ? moveButton() : std::string()) + renamed(listNode(8, 0), "hero_collection", "50 40") +
           renamed(listNode(4, 2), "hero_deck", "50 300") + "</shop_column>";
}

const std::string kTooltip =
    R"(<tooltip required_timeout="2"><tips><tip text="aa"/><tip text="bb"/></tips></tooltip>)";

class HeroPage : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // The tooltip layout, with required_timeout 2 and two tips, is served under cToolTip's
        // file name.
        world->files.add(cToolTip::kFileName, kTooltip);
        setAdditional("");
        reset();
    }
    /** Two collected heroes; the deck holds hero 2 and one empty slot. */
    void reset()
    {
        // The collection is emptied from the front, then holds heroes 0 and 1 with two slots
        // counted. Deck slot 1 gets hero 2 and slot 2 a default hero, which deckId reads as -1.
        while (m_state->getCollectionSize() > 0)
            m_state->removeCollectionHeroTower(0);
        m_state->insertCollectionHeroTower(0, cHeroTowerProperties(0));
        m_state->insertCollectionHeroTower(1, cHeroTowerProperties(1));
        setCollectionAdditional(2);
        m_state->replaceHeroTower(1, cHeroTowerProperties(2));
        m_state->replaceHeroTower(2, cHeroTowerProperties());
        build();
    }
    void TearDown() override
    {
        // The global tooltip is cleared before the tip it points to, and the page is released
        // before its node.
        g_toolTip = nullptr;
        m_tip.reset();
        m_page.reset();
        m_pageNode.reset();
        ListsTest::TearDown();
    }
    void build(bool withMove = true)
    {
        // The old page is released before the node it was loaded from is replaced.
        m_page.reset();
        const std::string xml = pageNode(withMove);
        m_pageNode = std::make_unique<Engine::cXML>(xml.c_str(), xml.size());
        m_page = std::make_unique<cHeroTowersCollectionPage>(1, nullptr, "collections");
        m_page->load(m_pageNode.get());
        m_page->setPageActive(true);
        idle();
    }
    void frame(bool down, cVector2 at)
    {
        input->down = down;
        input->position = at;
        updatePointerSnapshot();
        m_page->update(0.016f);
    }
    /** Two frames without the pointer: the lists' first-update reset is behind. */
    void idle()
    {
        frame(false, {0, 0});
        frame(false, {0, 0});
    }
    /** Press, pull out of the list, move to the target, hold there, release. */
    void drag(cVector2 from, cVector2 to)
    {
        frame(true, from);
        // The second frame pulls 14 px toward the other list: up when pressing the deck (y above
        // 200), down when pressing the collection. The target is then held for two frames before
        // the release.
        frame(true, from + cVector2(0, from.y > 200 ? -14.0f : 14.0f));
        frame(true, to);
        frame(true, to);
        frame(false, to);
    }
    void click(cVector2 at)
    {
        frame(true, at);
        frame(false, at);
    }
    // Item centres are the list's x of 50, plus 20, plus 60 per item. So collection item 1 is at
    // (130, 60) and deck item 0 at (70, 320). Deck item i maps to state slot i + 1, as the cases
    // show by checking deckId(1) after a drop on deckItem(0).
    static cVector2 collectionItem(int i) { return {70.0f + 60.0f * static_cast<float>(i), 60}; }
    static cVector2 deckItem(int i) { return {70.0f + 60.0f * static_cast<float>(i), 320}; }
    cHeroDeck& deck() const { return *m_page->getDeck(); }
    cHeroCollection& collection() const { return *m_page->getCollection(); }
    guiButtonEx* move() const { return dynamic_cast<guiButtonEx*>(m_page->getChild("move")); }
    bool moveEnabled() const { return move()->isEnabled(); }
    // Calls the page's static release handler with the button directly, with no pointer frames.
    void pressMove() const { cHeroTowersCollectionPage::onMoveReleased(move()); }
    std::int32_t deckId(std::int32_t slot) const { return m_state->getHeroTower(slot)->m_id; }
    std::vector<std::int32_t> collectionIds() const
    {
        std::vector<std::int32_t> ids;
        // Ids are read from the game state in collection order.
        for (unsigned i = 0; i < m_state->getCollectionSize(); ++i)
            ids.push_back(m_state->getCollectionHeroTower(i)->m_id);
        return ids;
    }
    cTutorial* lesson() const { return m_state->getTutorialManager()->findStep(kLesson); }

    std::unique_ptr<Engine::cXML> m_pageNode;
    std::unique_ptr<cHeroTowersCollectionPage> m_page;
    std::unique_ptr<cToolTip> m_tip;
};

TEST_F(HeroPage, LoadBuildsBothListsAndHandsThemToTheManager)
{
    ASSERT_NE(m_page->getCollection(), nullptr);
    ASSERT_NE(m_page->getDeck(), nullptr);
    EXPECT_EQ(m_page->getDeckManager()->getDeck(), m_page->getDeck());
    EXPECT_EQ(m_page->getDeckManager()->getCollection(), m_page->getCollection());
    EXPECT_EQ(collection().getList()->getItemCount(), 2);
    EXPECT_EQ(deck().getList()->getItemCount(), 4) << "two slots in use and two for sale";
    EXPECT_EQ(collection().getList()->getPosition(), cVector2(50, 40));
    EXPECT_EQ(deck().getList()->getPosition(), cVector2(50, 300));
}

// Every case starts from reset(): collection {0, 1}, slot 1 holding hero 2, slot 2 empty, two
// slots counted. "Onto an occupied slot" drags hero 1 onto slot 1: slot 1 becomes 1 and hero 2
// joins the collection as {0, 2}. A deck hero dropped on either side of the gap between items 0
// and 1 lands between them as {0, 2, 1}, which raises the count to 3.
TEST_F(HeroPage, DragsBetweenTheLists)
{
    struct Case {
        const char* name;
        cVector2 from;
        cVector2 to;
        std::vector<std::int32_t> collection;
        std::int32_t slot1;
        std::int32_t slot2;
        std::int32_t collectionAdditional;
    } const cases[] = {
        {"collection to the empty deck slot", collectionItem(0), deckItem(1), {1}, 2, 0, 1},
        {"collection onto an occupied slot swaps", collectionItem(1), deckItem(0), {0, 2}, 1, -1, 2},
        {"deck to the collection, right of an item's centre", deckItem(0), collectionItem(0) + cVector2(8, 0), {0, 2, 1}, -1, -1, 3},
        {"deck to the collection, left of an item's centre", deckItem(0), collectionItem(1) - cVector2(8, 0), {0, 2, 1}, -1, -1, 3},
        {"deck onto the deck", deckItem(0), deckItem(1), {0, 1}, 2, -1, 2},
        {"collection off both lists", collectionItem(0), {400, 200}, {0, 1}, 2, -1, 2},
        {"an empty deck slot into the collection", deckItem(1), collectionItem(1), {0, 1}, 2, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        drag(c.from, c.to);
        frame(false, {0, 0}); // the collection refills on its next update
        EXPECT_EQ(collectionIds(), c.collection);
        EXPECT_EQ(deckId(1), c.slot1);
        EXPECT_EQ(deckId(2), c.slot2);
        EXPECT_EQ(collectionAdditional(), c.collectionAdditional);
        EXPECT_EQ(collection().getSlotsInUse(), c.collectionAdditional);
        EXPECT_EQ(collection().getList()->getItemCount(), static_cast<std::int32_t>(c.collection.size()));
        EXPECT_FALSE(m_page->getDeckManager()->getDraggedFromDeck()) << "no slot is left behind";
        EXPECT_FALSE(m_page->getDeckManager()->getDraggedFromCollection());
    }
}

// A drag quicker than the frames: the frame after the press already finds
// the pointer over the other list, far off the pressed item. It counts as a
// drag out of the list all the same, as a hand that moved through the item's
// edge would, and lands where it is let go.
TEST_F(HeroPage, ADragSeenOnlyAtItsEndsCounts)
{
    struct Case {
        const char* name;
        cVector2 from;
        cVector2 to;
        std::int32_t slot2;
        std::vector<std::int32_t> collection;
    } const cases[] = {
        {"collection to the empty deck slot", collectionItem(0), deckItem(1), 0, {1}},
        {"deck to the collection", deckItem(0), collectionItem(1) + cVector2(8, 0), -1, {0, 1, 2}},
    };
    // In the second case, dropped right of item 1's centre, hero 2 goes after both items: {0, 1,
    // 2}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The press frame is followed at once by the target frame, then the release and one idle
        // frame for the refill.
        frame(true, c.from);
        frame(true, c.to);
        frame(false, c.to);
        frame(false, {0, 0});
        EXPECT_EQ(deckId(2), c.slot2);
        EXPECT_EQ(collectionIds(), c.collection);
    }
    // A press at the item's edge that leaves the item before it has moved the
    // list's distance is no drag out of the list, as before.
    reset();
    frame(true, collectionItem(0) + cVector2(0, -18));
    frame(true, collectionItem(0) + cVector2(0, -60));
    EXPECT_FALSE(m_page->getDeckManager()->getDraggedFromCollection());
    frame(false, collectionItem(0) + cVector2(0, -60));
}

TEST_F(HeroPage, TheDraggedSlotFollowsThePointerAndFreezesTheOtherList)
{
    frame(true, collectionItem(0));
    frame(true, collectionItem(0) + cVector2(0, 14));
    const auto& dragged = m_page->getDeckManager()->getDraggedFromCollection();
    ASSERT_TRUE(dragged);
    // The slot follows the pointer exactly, sitting at (70, 74) after the 14 px pull, and shows
    // kind background 0.
    EXPECT_EQ(dragged->getPosition(), collectionItem(0) + cVector2(0, 14));
    EXPECT_EQ(dragged->getCurrentBackground(), dragged->getKindBackground(0));
    // Holding the pointer over deck item 1 for two frames selects it.
    frame(true, deckItem(1));
    frame(true, deckItem(1));
    EXPECT_EQ(deck().getSelectedIndex(), 1) << "the deck shows where the tower lands";
    // The deck's own update would refill it at once; frozen, it still waits.
    deck().setNeedsRefill(true);
    frame(true, {600, 500});
    EXPECT_TRUE(deck().getNeedsRefill()) << "the deck is not updated during the drag";
    frame(true, deckItem(1));
    frame(false, deckItem(1));
    // Dropped on deck item 1, hero 0 fills slot 2.
    EXPECT_EQ(deckId(2), 0);
}

TEST_F(HeroPage, TheMoveButtonFollowsTheLastSelection)
{
    click(deckItem(0));
    // State 0 follows a deck selection, state 1 a collection selection.
    EXPECT_EQ(move()->getState(), 0);
    EXPECT_TRUE(moveEnabled());
    click(collectionItem(1));
    EXPECT_EQ(move()->getState(), 1);
    EXPECT_EQ(deck().getSelectedIndex(), -1) << "the collection's selection clears the deck's";
    EXPECT_TRUE(moveEnabled()) << "the deck has a free slot";

    // A deck selection and a press on the collection in one frame: the deck
    // goes first and clears the collection, whose press then wins.
    click(deckItem(0));
    ASSERT_EQ(move()->getState(), 0);
    frame(true, collectionItem(0));
    EXPECT_EQ(move()->getState(), 1);
    EXPECT_EQ(deck().getSelectedIndex(), -1);
    EXPECT_EQ(collection().getSelectedIndex(), 0);

    // Pulled away from the slot and released there: no click, so the selection goes and "move" with it.
    frame(true, {600, 500});
    frame(false, {600, 500});
    frame(false, {0, 0});
    EXPECT_EQ(collection().getSelectedIndex(), -1);
    EXPECT_FALSE(moveEnabled()) << "nothing selected";
}

TEST_F(HeroPage, AFullDeckDisablesAMoveFromTheCollection)
{
    // Filling slot 2 with hero 3 leaves the deck with no free slot. The page is rebuilt so it
    // loads that full deck.
    m_state->replaceHeroTower(2, cHeroTowerProperties(3));
    build();
    click(collectionItem(0));
    EXPECT_FALSE(moveEnabled());
    // A deck selection enables move again.
    click(deckItem(1));
    EXPECT_TRUE(moveEnabled());
}

TEST_F(HeroPage, MoveTakesTheSelectedTowerAcross)
{
    // One frame after enabling the lesson lets the page start it. Its progress is kept for
    // comparison after the moves.
    m_state->getTutorialManager()->setEnabled(kLesson, true);
    frame(false, {0, 0});
    ASSERT_NE(lesson(), nullptr);
    const std::int32_t progress = lesson()->getProgress();

    click(collectionItem(1));
    // Hero 1 goes into slot 2, the first empty slot, and the slot count drops from 2 to 1.
    pressMove();
    EXPECT_EQ(deckId(2), 1) << "into the first empty slot";
    EXPECT_EQ(collectionIds(), std::vector<std::int32_t>({0}));
    EXPECT_EQ(collectionAdditional(), 1);

    idle();
    click(deckItem(0));
    ASSERT_EQ(deck().getSelectedIndex(), 0);
    // Before the move from the deck, a floated slot can be made and the collection's move target
    // is index 0.
    ASSERT_NE(deck().createFloatedSlot(), nullptr);
    ASSERT_EQ(collection().getMoveTargetIndex(), 0);
    pressMove();
    EXPECT_EQ(deckId(1), -1);
    ASSERT_EQ(collectionIds().size(), 2u);
    // The moved hero 2 is expected at index 0 of the two-item collection, and neither list may
    // keep a forced drop.
    EXPECT_EQ(collectionIds()[0], 2) << "at the collection's last item";
    EXPECT_FALSE(collection().getForceDrop());
    EXPECT_FALSE(deck().getForceDrop());
    EXPECT_EQ(lesson()->getProgress(), progress) << "a move does not advance the lesson";

    // An empty deck slot still makes a floated slot, but moves nowhere.
    collection().setSelectedIndex(-1);
    deck().setSelectedIndex(0);
    const std::shared_ptr<cFloatedSlot> empty = deck().createFloatedSlot();
    ASSERT_NE(empty, nullptr);
    m_page->getDeckManager()->moveSelected(&deck(), &collection(), empty);
    pressMove();
    EXPECT_EQ(collectionIds().size(), 2u);
    EXPECT_EQ(collectionAdditional(), 2);
    EXPECT_EQ(deckId(1), -1);
    EXPECT_EQ(deckId(2), 1);
}

TEST_F(HeroPage, GatesStopEveryInput)
{
    // The page is switched off first, so neither the drag nor the lesson's start may take effect.
    m_page->setPageActive(false);
    m_state->getTutorialManager()->setEnabled(kLesson, true);
    drag(collectionItem(0), deckItem(1));
    EXPECT_EQ(deckId(2), -1) << "an inactive page takes no drag";
    EXPECT_EQ(lesson(), nullptr) << "nor starts its lesson";

    // Each pass re-activates the page and shows move again, so each locked value is judged alone.
    // The update must return 0, move must be hidden, and a drag must change nothing.
    for (const std::int32_t locked : {1, 2, 3}) {
        SCOPED_TRACE(locked);
        m_page->setPageActive(true);
        m_page->setChildVisible("move", true);
        Engine::cProfile::setInt(getProfileKey(kKeyPageCollectionsLockedState), locked);
        input->down = false;
        updatePointerSnapshot();
        EXPECT_EQ(m_page->update(0.016f), 0);
        EXPECT_FALSE(move()->isVisible());
        drag(collectionItem(0), deckItem(1));
        EXPECT_EQ(deckId(2), -1);
        EXPECT_EQ(collectionIds().size(), 2u);
    }
}

TEST_F(HeroPage, TheLessonPointsAtMoveAndADragCompletesIt)
{
    // The tooltip is installed globally so the lesson's hint has a queue to go to.
    m_tip = std::make_unique<cToolTip>();
    g_toolTip = m_tip.get();
    m_state->getTutorialManager()->setEnabled(kLesson, true);
    frame(false, {0, 0});
    ASSERT_NE(lesson(), nullptr);
    // One frame after enabling, the lesson stands at progress 2 with one queued tip, id 1, placed
    // at the move button's position plus its offset.
    EXPECT_EQ(lesson()->getProgress(), 2);
    ASSERT_EQ(m_tip->getQueue().size(), 1u);
    EXPECT_EQ(m_tip->getQueue().front().id, 1);
    EXPECT_EQ(m_tip->getQueue().front().position, move()->getPosition() + move()->getOffset());

    // A drop off both lists is refused and keeps progress at 2. A drop into the deck raises it to
    // 3.
    drag(collectionItem(0), {400, 200});
    EXPECT_EQ(lesson()->getProgress(), 2) << "a refused drop";
    drag(collectionItem(0), deckItem(1));
    EXPECT_EQ(lesson()->getProgress(), 3);
}

TEST_F(HeroPage, WithoutMoveTheHintGoesToTheOriginAndNothingBreaks)
{
    m_tip = std::make_unique<cToolTip>();
    g_toolTip = m_tip.get();
    m_state->getTutorialManager()->setEnabled(kLesson, true);
    // The page is rebuilt without the button after the lesson is enabled. The hint is then queued
    // at (0, 0), and the drag still puts hero 0 in slot 2.
    build(false);
    ASSERT_EQ(m_tip->getQueue().size(), 1u);
    EXPECT_EQ(m_tip->getQueue().front().position, cVector2());
    drag(collectionItem(0), deckItem(1));
    EXPECT_EQ(deckId(2), 0);
}

TEST_F(HeroPage, TheBarOfAMissionBehindTheShopShowsTheNewDeckAtOnce)
{
    // The bar's layout and a towers table for hierarchy 0 are registered, and a game holding the
    // bar becomes the global game. This lets the test see the bar respond to deck changes on the
    // page.
    addFile(cTowersBarV1::kFileName, towersbar_test::layout());
    const Engine::cXML table(towersbar_test::kTable, std::char_traits<char>::length(towersbar_test::kTable));
    g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&table);
    auto bar = std::make_unique<cTowersBarV1>();
    cGame game;
    game.m_towersBar = bar.get();
    g_game = &game;
    const cTowerHeroSlot* before = bar->getHeroSlots().getSlotWidget(2);
    // Before the drag, slot 2 of the bar has no widget, no tower, or the empty id -1.
    EXPECT_TRUE(before == nullptr || before->getTower() == nullptr || before->getTower()->m_id == -1);

    drag(collectionItem(0), deckItem(1));
    const cTowerHeroSlot* filled = bar->getHeroSlots().getSlotWidget(2);
    ASSERT_NE(filled, nullptr) << "rebuilt in the frame of the drop";
    ASSERT_NE(filled->getTower(), nullptr);
    EXPECT_EQ(filled->getTower()->m_id, 0);

    // Selecting deck item 1 and pressing move sends hero 0 back out, which leaves the bar's slot
    // at -1.
    click(deckItem(1));
    pressMove();
    ASSERT_NE(bar->getHeroSlots().getSlotWidget(2), nullptr);
    EXPECT_EQ(bar->getHeroSlots().getSlotWidget(2)->getTower()->m_id, -1) << "moved back out of the deck";

    // The globals are cleared before the objects they point to are destroyed, and the bar is
    // released before the hierarchies are cleared.
    g_game = nullptr;
    game.m_towersBar = nullptr;
    bar.reset();
    g_towersHierarchies.clear();
}

} // namespace
