// Hero tower lists: the build from the current world's entry, the extra-slot
// text and its buttons, the purchase of an extra slot, drops on the deck and
// insertions into the collection, the replacement after a drag, the caption,
// the selection rules, move targets and the floated slot.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "gui/text.h"
#include "gfx/glow.h"
#include "herolists_fixture.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/animatedtext.h"
#include "ui/extradeckslots.h"
#include "ui/shopextendedview.h"
#include "ui/floatedslot.h"
#include "ui/herocollection.h"
#include "ui/herodeck.h"

namespace {

using namespace herolists_test;

class HeroLists : public ListsTest {
protected:
    // Null when the item is not an extra-slot button; the tests rely on this to tell slots from
    // buttons.
    cAdditionalSlotInHeroDeck* extraButton(std::int32_t index) const
    {
        return dynamic_cast<cAdditionalSlotInHeroDeck*>(m_list->getList()->getItem(index));
    }
    cListSlot* slot(std::int32_t index) const { return dynamic_cast<cListSlot*>(m_list->getList()->getItem(index)); }
    // Appends each id at the end of the collection, so collect({0, 1}) puts ids 0 and 1 at indexes
    // 0 and 1.
    void collect(std::initializer_list<int> ids)
    {
        for (const int id : ids)
            m_state->insertCollectionHeroTower(static_cast<unsigned>(m_state->getCollectionSize()), cHeroTowerProperties(id));
    }
    std::int32_t collectionId(unsigned i) { return m_state->getCollectionHeroTower(i)->m_id; }
};

TEST_F(HeroLists, WithoutAnEntryForTheCurrentWorldEveryAnswerIsNeutral)
{
    // World 1's entry holds only kind buttons and no list, so neither kind of list builds one.
    m_state->m_currentWorld = 1;
    g_worldNumbers = {0, 7};
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        cTowersListControl& list = kind == 0 ? static_cast<cTowersListControl&>(make<cHeroDeck>(listNode(5, 2)))
                                             : static_cast<cTowersListControl&>(make<cHeroCollection>(listNode(5, 2)));
        // displaced starts as 2, so the check below shows that a refused drop leaves it untouched.
        cHeroTowerProperties displaced(2);
        EXPECT_EQ(list.getList(), nullptr);
        EXPECT_EQ(list.getDragState(), 4);
        EXPECT_EQ(list.getSelectedIndex(), -1);
        // Even a forced drop is refused when no list was built.
        list.setForceDrop(true);
        EXPECT_FALSE(list.dropTower({70, 60}, cHeroTowerProperties(1), displaced));
        EXPECT_EQ(displaced.m_id, 2);
        EXPECT_EQ(list.getMoveTargetIndex(), -1);
        EXPECT_EQ(list.getSlotCenter(0), cVector2());
        EXPECT_EQ(list.createFloatedSlot(), nullptr);
        // The remaining calls run against a list that was never built; the test only needs them to
        // return.
        list.replaceDraggedTower(true, cHeroTowerProperties());
        list.update(0.016f);
        list.render();
    }
    // No deck wrote extra-slot text for a world that has no list.
    EXPECT_EQ(additional(), "");
}

// Past the free entries of the text, the k-th free slot lies past its end, so
// that no two extra slot buttons ever name one entry.
TEST_F(HeroLists, TheExtraSlotTextIsReadEntryByEntry)
{
    struct Case {
        const char* text;
        std::int32_t bought;
        std::int32_t free0, free1;
    } const cases[] = {
        {"", 0, 0, 1},         {"0 0 0 ", 0, 0, 1},  {"1 0 0 ", 1, 1, 2},  {"1 1 0 0 ", 2, 2, 3},
        {"1 0 1 ", 2, 1, 3},   {"1 1 1", 3, 3, 4},   {"1x0 1", 1, 1, 3},   {"10 0 ", 0, 3, 4},
        {"2 0 ", 0, 1, 2},
    };
    // Trace of "2 0 ": entry 0 reads neither bought nor free, so bought is 0 and the first free
    // entry is 1; the text holds two entries, so the second free entry lies past its end at 2. For
    // "1 0 1 ", the only free entry is 1, and the next lies past the end at 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setAdditional(c.text);
        EXPECT_EQ(countBoughtSlots(), c.bought);
        EXPECT_EQ(findFreeAdditionalSlot(0), c.free0);
        EXPECT_EQ(cHeroDeck::findFreeAdditionalSlot(1), c.free1);
    }
    setAdditional("1 1 0 1 ");
    // The argument limits the count to the leading entries: in "1 1 0 1 ", the first two entries
    // and the first three both hold two bought.
    EXPECT_EQ(countBoughtSlots(2), 2);
    EXPECT_EQ(countBoughtSlots(3), 2);
}

TEST_F(HeroLists, TheDeckCreatesTheTextAndCountsBoughtSlotsInUse)
{
    // The number of extra entries is total minus in use; for example, 5 and 2 give the three
    // entries of "0 0 0 ". Slots in use add the bought entries, and each remaining entry becomes a
    // button, so "two bought" gives 4 slots and 2 buttons out of 6.
    struct Case {
        const char* name;
        std::string before;
        int total, inUse;
        std::string after;
        std::int32_t slotsInUse, buttons;
    } const cases[] = {
        {"a new profile", "", 5, 2, "0 0 0 ", 2, 3},
        {"two bought", "1 1 0 0 ", 6, 2, "1 1 0 0 ", 4, 2},
        {"every slot in use", "", 3, 3, "", 3, 0},
        {"in use above the total", "", 2, 4, "", 4, 0},
        {"a damaged text", "1x1 ", 5, 2, "1x1 0 ", 3, 2},
        {"written by a layout with fewer extra slots", "1 0 ", 5, 2, "1 0 0 ", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAdditional(c.before);
        cHeroDeck& deck = make<cHeroDeck>(listNode(c.total, c.inUse));
        EXPECT_EQ(additional(), c.after);
        EXPECT_EQ(deck.getSlotsInUse(), c.slotsInUse);
        ASSERT_NE(deck.getList(), nullptr);
        // Items are the slots in use first, followed by one button per unbought entry.
        EXPECT_EQ(deck.getList()->getItemCount(), c.slotsInUse + c.buttons);
        for (std::int32_t i = 0; i < c.slotsInUse; ++i)
            EXPECT_NE(dynamic_cast<cHeroDeckTowerSlot*>(slot(i)), nullptr) << i;
        for (std::int32_t k = 0; k < c.buttons; ++k) {
            ASSERT_NE(extraButton(c.slotsInUse + k), nullptr) << k;
            // Button ids continue after the slots, counting from 1: with 2 slots in use, the
            // buttons are 3, 4 and 5.
            EXPECT_EQ(extraButton(c.slotsInUse + k)->getId(), c.slotsInUse + 1 + k);
        }
    }
}

TEST_F(HeroLists, OnlyTheNextExtraSlotIsForSale)
{
    setAdditional("1 1 0 0 ");
    // Six total, two in use and two bought: items 4 and 5 name entries 2 and 3, priced at 7 stars
    // and 9 coins.
    make<cHeroDeck>(listNode(6, 2, R"(<s price_stars="1"/><s price_stars="2"/><s price_stars="7"/><s price_coins="9"/>)"));
    cAdditionalSlotInHeroDeck* next = extraButton(4);
    cAdditionalSlotInHeroDeck* later = extraButton(5);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(later, nullptr);
    // Entry 2 equals the number bought, so it alone is for sale and shows its price; entry 3 stays
    // locked with an empty caption.
    EXPECT_EQ(next->getExtraSlotIndex(), 2);
    EXPECT_EQ(next->getState(), cAdditionalSlotInHeroDeck::kStars);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(next->getCaption(0)->getText(), L"7");
    EXPECT_EQ(later->getExtraSlotIndex(), 3);
    EXPECT_EQ(later->getState(), cAdditionalSlotInHeroDeck::kLocked);
    EXPECT_FALSE(later->isEnabled());
    EXPECT_EQ(later->getCaption(0)->getText(), L"");

    // Bought out of order: the next free entry is not the number bought, so nothing is for sale.
    setAdditional("1 0 1 ");
    // Entries 0 and 2 are bought, so the count is 2 while the first free entry is 1; because the
    // two differ, the button at item 4 is locked.
    make<cHeroDeck>(listNode(5, 2));
    ASSERT_NE(extraButton(4), nullptr);
    EXPECT_EQ(extraButton(4)->getExtraSlotIndex(), 1);
    EXPECT_EQ(extraButton(4)->getState(), cAdditionalSlotInHeroDeck::kLocked);
}

// A profile whose text another layout wrote with fewer entries: two bought of
// four, and a deck of five extra slots. Its buttons name the entries 2, 3 and
// 4, and only the next one (2) is for sale; an entry the text does not hold is
// never for sale.
TEST_F(HeroLists, EveryExtraSlotButtonNamesItsOwnEntry)
{
    setAdditional("1 1 0 0 ");
    make<cHeroDeck>(listNode(8, 3, R"(<s price_stars="1"/><s price_stars="2"/><s price_stars="3"/><s price_stars="4"/><s price_stars="5"/>)"));
    // Eight total and three in use make five extra entries, so the four-entry text is padded with
    // one free entry; with two bought, five slots come before the buttons at items 5, 6 and 7.
    EXPECT_EQ(additional(), "1 1 0 0 0 ");
    std::vector<std::int32_t> indexes, forSale;
    for (std::int32_t id = 5; id <= 7; ++id) {
        cAdditionalSlotInHeroDeck* button = extraButton(id);
        ASSERT_NE(button, nullptr) << id;
        indexes.push_back(button->getExtraSlotIndex());
        if (button->getState() != cAdditionalSlotInHeroDeck::kLocked)
            forSale.push_back(button->getExtraSlotIndex());
    }
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(forSale, std::vector<std::int32_t>{2});

    setAdditional("1 1 ");
    EXPECT_FALSE(isAdditionalSlotForSale(2, 2)) << "the text holds no entry 2";
    // As asserted here, a held index equal to the second argument is for sale even though entry 1
    // reads bought, while an index that differs from it is not.
    EXPECT_TRUE(isAdditionalSlotForSale(1, 1));
    EXPECT_FALSE(isAdditionalSlotForSale(1, 2));
}

TEST_F(HeroLists, ThePricesChooseTheStateAndTheCaption)
{
    struct Case {
        const char* prices;
        std::int32_t state;
        const wchar_t* caption;
    } const cases[] = {
        {R"(<s price_stars="10"/>)", 0, L"10"},
        {R"(<s price_coins="30"/>)", 1, L"30"},
        {R"(<s price_stars="20" price_coins="40"/>)", 1, L"40"},
        {R"(<s/>)", 0, L"0"},
        {"", 0, L"0"},
    };
    // Stars alone give state 0 and the stars price. Any coins price gives state 1 and shows the
    // coins, even alongside stars. With no price, or no entry at all, the state is 0 and the
    // caption reads 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prices);
        setAdditional("");
        make<cHeroDeck>(listNode(3, 2, c.prices));
        ASSERT_NE(extraButton(2), nullptr);
        EXPECT_EQ(extraButton(2)->getState(), c.state);
        EXPECT_EQ(extraButton(2)->getCaption(0)->getText(), c.caption);
    }
}

TEST_F(HeroLists, ABuyPaysAndTheNextUpdateRefillsWithoutASelection)
{
    struct Case {
        const char* name;
        const char* prices;
        bool stars;
        std::int32_t balance;
        bool bought;
    } const cases[] = {
        {"stars, exactly the price", R"(<s price_stars="10"/>)", true, 10, true},
        {"stars, one short", R"(<s price_stars="10"/>)", true, 9, false},
        {"coins, exactly the price", R"(<s price_coins="30"/>)", false, 30, true},
        {"coins, one short", R"(<s price_coins="30"/>)", false, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAdditional("");
        // Lesson 4 is loaded, enabled by its bit alone, started and moved to progress 1, where a
        // stars purchase completes it.
        m_state->getTutorialManager()->load();
        m_state->getTutorialManager()->setEnabledMask(1u << 4);
        ASSERT_NE(m_state->getTutorialManager()->start(4), nullptr);
        m_state->getTutorialManager()->findStep(4)->setProgress(1);
        // Only the currency of this case's price is funded, so paying exactly the price leaves a
        // zero balance.
        c.stars ? m_state->setStars(c.balance) : m_state->setCoins(c.balance);
        // The two empty entries pad the text to three entries, so 2 slots and 3 buttons make 5
        // items.
        cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2, std::string(c.prices) + "<s/><s/>"));
        deck.update(0.016f);
        // The first update clears any selection, so slot 1 is selected after it, to see whether
        // the purchase resets it.
        deck.setSelectedIndex(1);
        cAdditionalSlotInHeroDeck* button = extraButton(2);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(deck.getList()->getItemCount(), 5);
        // Button 2 names entry 0, the one for sale; releasing it attempts the purchase.
        onAdditionalSlotReleased(button);
        EXPECT_EQ(c.stars ? m_state->getStars() : m_state->getCoins(), c.bought ? 0 : c.balance);
        EXPECT_EQ(additional(), c.bought ? "1 0 0 " : "0 0 0 ");
        EXPECT_EQ(deck.getSlotsInUse(), c.bought ? 3 : 2);
        EXPECT_EQ(deck.getNeedsRefill(), c.bought);
        // A failed purchase leaves no reset pending; a successful one defers it to the refill at
        // the next update, which drops the selection.
        EXPECT_EQ(deck.isSelectionResetDone(), !c.bought);
        EXPECT_EQ(m_state->getTutorialManager()->isCompleted(4), c.bought && c.stars);
        EXPECT_EQ(deck.getList()->getItemCount(), 5) << "the button lives until the next update";

        // The refill turns item 2 into a slot, so 3 slots and 2 buttons still make 5 items.
        deck.update(0.016f);
        EXPECT_FALSE(deck.getNeedsRefill());
        EXPECT_EQ(deck.getList()->getItemCount(), 5);
        EXPECT_EQ(deck.getSelectedIndex(), c.bought ? -1 : 1);
        if (c.bought) {
            ASSERT_NE(dynamic_cast<cHeroDeckTowerSlot*>(slot(2)), nullptr) << "the bought slot is an ordinary deck slot";
            EXPECT_EQ(slot(2)->getTower()->m_id, -1);
            // The first button now names entry 1, which equals the number bought and so is for
            // sale.
            EXPECT_EQ(extraButton(3)->getExtraSlotIndex(), 1);
            EXPECT_NE(extraButton(3)->getState(), cAdditionalSlotInHeroDeck::kLocked);
        }
    }
}

// A stars price the balance does not cover makes the shop's star counter
// pulse; a paid one does not.
TEST_F(HeroLists, AnExtraSlotShortOfStarsPulsesTheShopsStarCounter)
{
    const std::string layout =
        R"(<shop><shop_back size="800,600" hotspot="0,0"><info_stars font="test.fnt" texture="font.raw" position="400 20"/></shop_back></shop>)";
    const Engine::cXML shopXml(layout.data(), layout.size());
    cShopExtendedView shop;
    shop.load(&shopXml);
    ASSERT_NE(shop.getChild("info_stars"), nullptr);
    // Installs the shop view globally for the rest of the test and clears the global pointer when
    // the test ends.
    struct Installed {
        explicit Installed(cShopExtendedView& view) { g_shopExtendedView = &view; }
        ~Installed() { g_shopExtendedView = nullptr; }
    } installed(shop);
    // A balance of 10 covers the 10-star price; 9 falls one short.
    for (const std::int32_t balance : {10, 9}) {
        SCOPED_TRACE(balance);
        setAdditional("");
        m_state->setStars(balance);
        cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2, R"(<s price_stars="10"/><s/><s/>)"));
        deck.update(0.016f);
        onAdditionalSlotReleased(extraButton(2));
        EXPECT_EQ(shop.getAttentionPulse().isRunning(), balance < 10);
        if (balance < 10) {
            EXPECT_EQ(shop.getAttentionPulse().getTarget(), shop.getChild("info_stars"));
        }
    }
}

TEST_F(HeroLists, ALockedButtonOrNoDeckBuysNothing)
{
    setAdditional("");
    m_state->setStars(100);
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    // Item 3 names entry 1, which is locked while nothing is bought, and item 2 is given no deck;
    // 100 stars would cover either price, yet nothing changes.
    extraButton(3)->buy(&deck);
    extraButton(2)->buy(nullptr);
    EXPECT_EQ(m_state->getStars(), 100);
    EXPECT_EQ(additional(), "0 0 0 ");
    EXPECT_EQ(deck.getSlotsInUse(), 2);
    EXPECT_FALSE(deck.getNeedsRefill());
}

TEST_F(HeroLists, TheStarsButtonGlowsOnlyAtTheLessonsFirstProgress)
{
    setAdditional("");
    make<cHeroDeck>(listNode(5, 2));
    cAdditionalSlotInHeroDeck* button = extraButton(2);
    button->update(0.016f);
    EXPECT_FALSE(button->getGlow().isActive());
    // Bit 4 enables lesson 4 alone; the fixture's mask of 0 kept it from starting before this
    // point.
    m_state->getTutorialManager()->setEnabledMask(1u << 4);
    cTutorial* step = m_state->getTutorialManager()->start(4);
    ASSERT_NE(step, nullptr);
    step->setProgress(1);
    button->update(0.016f);
    EXPECT_TRUE(button->getGlow().isActive());
    step->setProgress(2);
    button->update(0.016f);
    EXPECT_FALSE(button->getGlow().isActive());
}

TEST_F(HeroLists, TheDeckTakesADropOnlyOnASlotInUse)
{
    setAdditional("");
    // Deck position 1 is item 0; with two in use, item 1 is an empty slot and item 2 is the first
    // button.
    m_state->replaceHeroTower(1, cHeroTowerProperties(0));
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    cHeroTowerProperties displaced(3);
    // An offset of 26 lies past the drop distance of 25; the 20 used below lies within it.
    EXPECT_FALSE(deck.dropTower(centre(1) + cVector2(26, 0), cHeroTowerProperties(2), displaced)) << "beyond the drop distance";
    EXPECT_FALSE(deck.dropTower(centre(2), cHeroTowerProperties(2), displaced)) << "an extra-slot button";
    EXPECT_EQ(displaced.m_id, 3);

    // Dropping on the empty slot hands back its empty tower, id -1, and stores the new tower at
    // deck position 2.
    EXPECT_TRUE(deck.dropTower(centre(1) + cVector2(20, 0), cHeroTowerProperties(2), displaced));
    EXPECT_EQ(displaced.m_id, -1);
    EXPECT_EQ(m_state->getHeroTower(2)->m_id, 2);
    EXPECT_EQ(slot(1)->getTower()->m_id, 2) << "refilled at once";
    EXPECT_EQ(slot(1)->getCurrentKindButton(), slot(1)->getKindButton(2));

    EXPECT_TRUE(deck.dropTower(centre(0), cHeroTowerProperties(1), displaced));
    EXPECT_EQ(displaced.m_id, 0) << "the displaced tower comes back";
    EXPECT_EQ(m_state->getHeroTower(1)->m_id, 1);
}

TEST_F(HeroLists, TheCollectionInsertsAtTheNearestItem)
{
    // An empty collection takes a drop at index 0.
    cHeroCollection& empty = make<cHeroCollection>(listNode(5, 0));
    cHeroTowerProperties displaced;
    // (100, 60) lies inside the list's 600 x 60 area at (50, 40), so the empty collection inserts
    // at index 0.
    EXPECT_TRUE(empty.dropTower({100, 60}, cHeroTowerProperties(3), displaced));
    EXPECT_EQ(m_state->getCollectionSize(), 1u);
    // Collection slots are slots_in_use plus this profile count; the insert raises the count from
    // 0 to 1, giving 0 + 1 slots.
    EXPECT_EQ(collectionAdditional(), 1);
    EXPECT_EQ(empty.getSlotsInUse(), 1);
    EXPECT_TRUE(empty.getNeedsRefill());
    // The item is built only at the update.
    empty.update(0.016f);
    EXPECT_EQ(empty.getList()->getItemCount(), 1);

    struct Case {
        const char* name;
        float dx;
        std::int32_t at;
    } const cases[] = {{"left of the centre", -5, 1}, {"right of the centre", 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state->removeCollectionHeroTower(0);
        setCollectionAdditional(0);
        collect({0, 1, 2});
        cHeroCollection& list = make<cHeroCollection>(listNode(5, 3));
        // Items sit 60 apart; a drop 5 left of item 1's centre goes before it, at index 1, and a
        // drop 5 right of it goes after it, at index 2.
        EXPECT_TRUE(list.dropTower(centre(1) + cVector2(c.dx, 0), cHeroTowerProperties(3), displaced));
        EXPECT_EQ(collectionId(static_cast<unsigned>(c.at)), 3);
        EXPECT_EQ(list.getSelectedIndex(), c.at);
        EXPECT_EQ(list.getSlotsInUse(), 4);
        // Empties the collection, so each case builds from its own three towers.
        for (int i = 0; i < 4; ++i)
            m_state->removeCollectionHeroTower(0);
    }
}

TEST_F(HeroLists, OutsideTheCollectionOnlyAForcedDropIsTaken)
{
    collect({0, 1});
    cHeroCollection& list = make<cHeroCollection>(listNode(5, 2));
    cHeroTowerProperties displaced;
    // (700, 300) lies outside the list, which spans x 50 to 650 and y 40 to 100.
    EXPECT_FALSE(list.dropTower({700, 300}, cHeroTowerProperties(3), displaced));
    EXPECT_EQ(m_state->getCollectionSize(), 2u);
    list.setForceDrop(true);
    // The drop uses up the force flag, and the tower goes after the nearest item, which is the
    // last one at index 1.
    EXPECT_TRUE(list.dropTower({700, 300}, cHeroTowerProperties(3), displaced));
    EXPECT_FALSE(list.getForceDrop());
    EXPECT_EQ(collectionId(2), 3) << "after the nearest item, the last";
}

TEST_F(HeroLists, AReplacementSwapsOrShrinksTheCollection)
{
    collect({0, 1, 2});
    setCollectionAdditional(1);
    cHeroCollection& list = make<cHeroCollection>(listNode(5, 2));
    // Three towers with count 1 and slots_in_use 2 give 3 slots.
    ASSERT_EQ(list.getSlotsInUse(), 3);
    list.setSelectedIndex(1);
    // With a tower, the selected entry is swapped in place and the selection is cleared.
    list.replaceDraggedTower(true, cHeroTowerProperties(3));
    EXPECT_EQ(collectionId(1), 3) << "swapped";
    EXPECT_EQ(m_state->getCollectionSize(), 3u);
    EXPECT_EQ(list.getSelectedIndex(), -1);

    list.setSelectedIndex(0);
    // Empty properties remove the selected entry and lower the count by one, from 1 to 0.
    list.replaceDraggedTower(true, cHeroTowerProperties());
    EXPECT_EQ(m_state->getCollectionSize(), 2u);
    EXPECT_EQ(collectionAdditional(), 0);
    EXPECT_EQ(list.getSlotsInUse(), 2);
    EXPECT_EQ(list.getList()->getItemCount(), 2);

    // At 0 the count of slots stays and the refill stops at the missing entry.
    list.setSelectedIndex(0);
    list.replaceDraggedTower(true, cHeroTowerProperties());
    EXPECT_EQ(collectionAdditional(), 0);
    EXPECT_EQ(list.getSlotsInUse(), 2);
    // From 0 the count stays at 0, so the slots stay at 2 while only one tower is left to build an
    // item from.
    EXPECT_EQ(list.getList()->getItemCount(), 1);
}

TEST_F(HeroLists, AReplacementRefillsTheDeck)
{
    setAdditional("");
    m_state->replaceHeroTower(1, cHeroTowerProperties(0));
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    deck.setSelectedIndex(0);
    // The selected item 0 is deck position 1, which takes tower 3; the selection is then cleared.
    deck.replaceDraggedTower(true, cHeroTowerProperties(3));
    EXPECT_EQ(m_state->getHeroTower(1)->m_id, 3);
    EXPECT_EQ(slot(0)->getTower()->m_id, 3);
    EXPECT_EQ(deck.getSelectedIndex(), -1);
    deck.replaceDraggedTower(true, cHeroTowerProperties(2));
    EXPECT_EQ(m_state->getHeroTower(1)->m_id, 3) << "no selection, no slot";
}

TEST_F(HeroLists, TheCaptionCountsTheSlotsAtEveryRefill)
{
    collect({0, 1});
    cHeroCollection& list = make<cHeroCollection>(listNode(5, 2));
    ASSERT_NE(list.getCaption(), nullptr);
    // Only the first %d is filled, with the slots in use; the second stays as written.
    EXPECT_EQ(list.getCaption()->getText(), L"Slots 2 of %d");
    cHeroTowerProperties displaced;
    list.setForceDrop(true);
    // The forced drop at item 0 adds a tower and a slot; the caption changes only at the refill in
    // the next update.
    ASSERT_TRUE(list.dropTower(centre(0), cHeroTowerProperties(1), displaced));
    list.update(0.016f);
    EXPECT_EQ(list.getCaption()->getText(), L"Slots 3 of %d");
}

TEST_F(HeroLists, ANegativeCollectionCountLeavesNoSlots)
{
    collect({0, 1});
    // Two in use plus -5 is negative, which gives 0 slots, no items and 0 in the caption.
    setCollectionAdditional(-5);
    cHeroCollection& list = make<cHeroCollection>(listNode(5, 2));
    EXPECT_EQ(list.getSlotsInUse(), 0);
    EXPECT_EQ(list.getList()->getItemCount(), 0);
    EXPECT_EQ(list.getCaption()->getText(), L"Slots 0 of %d");
}

TEST_F(HeroLists, PressingAKindButtonSelectsItsSlot)
{
    setAdditional("");
    m_state->replaceHeroTower(1, cHeroTowerProperties(0));
    m_state->replaceHeroTower(2, cHeroTowerProperties(1));
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    // Set on the inner list; the list's first update clears it.
    deck.getList()->setSelectedIndex(0);
    step(false, {0, 0});
    EXPECT_EQ(deck.getSelectedIndex(), -1) << "the first update clears the selection";

    step(true, centre(1));
    EXPECT_EQ(deck.getSelectedIndex(), 1) << "a press selects at once";
    step(false, centre(1));
    EXPECT_EQ(deck.getSelectedIndex(), 1) << "a completed click leaves it selected";

    // Item 3 is an extra-slot button, since the 2 slots come first.
    deck.setSelectedIndex(3);
    step(false, {0, 0});
    EXPECT_EQ(deck.getSelectedIndex(), -1) << "an extra-slot button is never left selected";
}

// Only a press that ends in a click on its own slot keeps the slot selected;
// the selection goes at the update after any other release.
TEST_F(HeroLists, APressReleasedOffItsSlotLetsGoOfTheSelection)
{
    setAdditional("");
    m_state->replaceHeroTower(1, cHeroTowerProperties(0));
    m_state->replaceHeroTower(2, cHeroTowerProperties(1));
    // The pointer is released where it was last held, as on a touch screen.
    const struct {
        const char* name;
        std::vector<cVector2> held; // after the press on slot 1, relative to it
        std::int32_t selected;
    } cases[] = {
        {"released on the slot", {}, 1},
        {"moved a little on the slot", {{3, 2}}, 1},
        {"slid off below the list", {{0, 150}}, -1},
        {"slid onto the other slot", {{-60, 0}}, -1},
        {"slid onto the empty list", {{200, 0}}, -1},
    };
    // An offset of -60 moves onto slot 0, since items sit 60 apart; {0, 150} leaves the list's
    // 60-high area.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
        // The first update clears any selection, as in the test above.
        step(false, {0, 0});
        const cVector2 slot = centre(1);
        step(true, slot);
        ASSERT_EQ(deck.getSelectedIndex(), 1);
        cVector2 at = slot;
        for (const cVector2& d : c.held)
            step(true, at = slot + d);
        step(false, at);
        // The selection is judged at the update after the release frame.
        step(false, {0, 0});
        EXPECT_EQ(deck.getSelectedIndex(), c.selected);
    }

    // A selection made by a click stays through presses elsewhere in the list.
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    step(false, {0, 0});
    step(true, centre(0));
    step(false, centre(0));
    // An offset of 300 stays inside the list's 600-wide area but passes its last item.
    step(true, centre(0) + cVector2(300, 0));
    step(false, centre(0) + cVector2(300, 0));
    step(false, {0, 0});
    EXPECT_EQ(deck.getSelectedIndex(), 0);
}

TEST_F(HeroLists, MoveTargetsAndSlotCentres)
{
    setAdditional("");
    m_state->replaceHeroTower(1, cHeroTowerProperties(0));
    // Three in use with position 1 filled: item 0 holds a tower, and the first empty slot, item 1,
    // is the move target.
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 3));
    EXPECT_EQ(deck.getMoveTargetIndex(), 1);
    // (70, 60) is the list's origin (50, 40) plus half a 40 x 40 slot; an index past the items
    // gives a zero vector.
    EXPECT_EQ(deck.getSlotCenter(-1), cVector2(70, 60));
    EXPECT_EQ(deck.getSlotCenter(1), centre(1));
    EXPECT_EQ(deck.getSlotCenter(9), cVector2());
    m_state->replaceHeroTower(2, cHeroTowerProperties(1));
    m_state->replaceHeroTower(3, cHeroTowerProperties(2));
    // fillSlots rebuilds the slots at once, without waiting for an update.
    deck.fillSlots();
    EXPECT_EQ(deck.getMoveTargetIndex(), -1) << "every slot in use holds a tower";

    collect({0, 1});
    cHeroCollection& list = make<cHeroCollection>(listNode(5, 2));
    EXPECT_EQ(list.getMoveTargetIndex(), 1);
}

TEST_F(HeroLists, KindsOutsideTheFourAndWorldsWithoutAnEntry)
{
    setAdditional("");
    // Kind 5 lies outside the four kind buttons; lost belongs to world 7, which has no entry.
    cHeroTowerProperties stranger(5);
    cHeroTowerProperties lost(1);
    lost.m_world = 7;
    m_state->replaceHeroTower(1, stranger);
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    ASSERT_NE(slot(0), nullptr);
    EXPECT_EQ(slot(0)->getCurrentKindButton(), nullptr) << "kind 5 has no kind button";
    EXPECT_TRUE(slot(0)->hitTest(centre(0))) << "it is hit as an empty slot";
    EXPECT_EQ(deck.getList()->getItemCount(), 5);

    // Position 2 is item 1; the refill keeps item 0 and builds nothing from there on.
    m_state->replaceHeroTower(2, lost);
    deck.fillSlots();
    EXPECT_EQ(deck.getList()->getItemCount(), 1) << "the refill stops at a world without an entry";

    collect({1});
    // Collection index 1 holds the world 7 tower; unlike the deck, the collection still builds its
    // item, but with no kind button and no back.
    m_state->insertCollectionHeroTower(1, lost);
    cHeroCollection& list = make<cHeroCollection>(listNode(5, 2));
    ASSERT_EQ(list.getList()->getItemCount(), 2);
    auto* kept = dynamic_cast<cHeroCollectionTowerSlot*>(slot(1));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getCurrentKindButton(), nullptr);
    EXPECT_EQ(kept->getBack(), nullptr);
    EXPECT_NE(dynamic_cast<cHeroCollectionTowerSlot*>(slot(0))->getBack(), nullptr);
}

TEST_F(HeroLists, TheSelectedTowerMakesAFloatedSlot)
{
    setAdditional("");
    m_state->replaceHeroTower(1, cHeroTowerProperties(1));
    cHeroTowerProperties other(2);
    // World 1's entry has no floated_slot node, so this tower gets no floated slot.
    other.m_world = 1;
    m_state->replaceHeroTower(2, other);
    cHeroDeck& deck = make<cHeroDeck>(listNode(5, 2));
    deck.setSelectedIndex(0);
    std::unique_ptr<cCollectionPageFloatedSlot> floated = deck.createFloatedSlot();
    ASSERT_NE(floated, nullptr);
    EXPECT_EQ(floated->getTower()->m_id, 1);
    // Kind 1 selects its own background from the floated_slot node, while the empty icon is the
    // one the deck holds.
    EXPECT_EQ(floated->getCurrentBackground(), floated->getKindBackground(1));
    EXPECT_EQ(floated->getBackground(), deck.getFloatedSlotEmptyIcon());
    deck.setSelectedIndex(1);
    EXPECT_EQ(deck.createFloatedSlot(), nullptr) << "world 1 has no floated slot";
    deck.setSelectedIndex(2);
    EXPECT_EQ(deck.createFloatedSlot(), nullptr) << "an extra-slot button";

    // A floated slot built with no node has no kind backgrounds, so kind 6 finds none.
    cCollectionPageFloatedSlot unknown(nullptr);
    cHeroTowerProperties stranger(6);
    unknown.setTower(&stranger);
    EXPECT_EQ(unknown.getCurrentBackground(), nullptr);
}

TEST_F(HeroLists, ADeckWithoutSlotsReportsNoShare)
{
    setAdditional("");
    // With a total of 0, the list is built but holds no item.
    cHeroDeck& deck = make<cHeroDeck>(listNode(0, 0));
    EXPECT_EQ(deck.getSlotsTotal(), 0);
    EXPECT_EQ(deck.getList()->getItemCount(), 0);
}

} // namespace
