// The hero slots of the towers bar over the bar's fixture: their counts from
// the layout and the profile, the row they build, picking a hero, a hero
// dragged over them, the mid-mission save and the purchase of extra slots.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/profilekeys.h"
#include "game/towers/towerbase.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "game/memorystream.h"
#include "menus/tutorialmanager.h"
#include "towersbar_fixture.h"
#include "ui/buyheroslotsdlg.h"
#include "ui/buystarsbutton.h"
#include "ui/heroslots.h"
#include "ui/herotowerslotadditional.h"
#include "ui/towerheroslot.h"

namespace {

using namespace towersbar_test;

// Builds one state group of an extra slot button: the group id is the state, and the column picks
// the idle image's left edge at column times 64, so column 2 gives "128,0,40,40", the same
// rectangle as the disabled image.
std::string buttonGroup(int id, int column)
{
    return R"(<group group_id=")" + std::to_string(id) + R"("><out texture="ui.raw" rect=")" + std::to_string(column * 64) +
           R"(,0,40,40" position="0,0"/><disabled texture="ui.raw" rect="128,0,40,40" position="0,0"/></group>)";
}

/** World 0: slots 40 x 40 from (300, 500) leftwards by 60; three extra slots priced by the entries. */
std::string heroLayout(const std::string& settings, bool hero = true)
{
    // Four slot entries, each with a single button, go under the bar's slots node with deep set to
    // 3.
    std::string prices;
    for (int i = 0; i < 4; ++i)
        prices += R"(<slot><button><out texture="ui.raw" rect="0,0,40,40" position="0,0"/></button></slot>)";
    // The caller's settings are spliced in just before the hero node closes, so each test picks
    // its own totals and prices while the start position, the leftward step of 60 and the three
    // button groups stay fixed.
    const std::string heroNode =
        R"(<hero start_pos="300,500" icons_delta="60,0" visible_offset="-10,0" anchor="0">
          <slot texture="ui.raw" rect="0,64,40,40"/>
          <slot_additional><button state="0">)" +
        buttonGroup(0, 0) + buttonGroup(1, 1) + buttonGroup(2, 2) + R"(</button></slot_additional>)" + settings + "</hero>";
    // With hero false the world has no hero node at all; the counts test expects one slot in total
    // and one in use from that.
    return "<b><worlds><world world_number=\"0\">" + (hero ? heroNode : std::string()) + "<slots deep=\"3\">" + prices +
           "</slots></world></worlds></b>";
}

// A tower table with three entries, a to c, so types 0 to 2 have a tower and type 3 has none.
const char* const kThreeTowers = R"(<world><towers><a price="50"/><b price="60"/><c price="70"/></towers></world>)";

// Five slots with two free gives three extra slots: the first costs 10 stars, the second 30 coins
// and the third both 20 stars and 40 coins. A new profile then gets one "0 " entry per extra slot.
const std::string kFiveSlots = R"(<slots_settings slots_total="5" slots_in_use="2"><additional_slots>
    <s price_stars="10"/><s price_coins="30"/><s price_stars="20" price_coins="40"/></additional_slots></slots_settings>)";

// A dialog with one button and a caption tagged "caption"; the caption carries the placeholders
// that the buying dialogs fill in.
std::string confirmation(const std::string& caption)
{
    return R"(<d size="200,100">)" + dialogs_test::button("button", 0, 0) + R"(<text tag="caption" font="test.fnt" texture="font.raw" string=")" +
           caption + R"(" position="0 0"/></d>)";
}


// Hero slots built straight from a layout text over the bar's fixture, with the three buying
// dialogs' files registered and the profile's extra slot entries read and written directly.
class HeroSlotsTest : public Bar {
protected:
    void SetUp() override
    {
        Bar::SetUp();
        // The stars caption has "%dp" twice; only the first is filled, which the caption test
        // checks by expecting the trailing "%dp" to survive.
        addFile(cBuyHeroSlotsByStars::kFileName, confirmation("Pay %dp of your %da stars? %dp"));
        addFile(cBuyHeroSlotsByCoins::kFileName, confirmation("Pay %dp of your %da coins?"));
        addFile(cNotEnoughDlg::kFileName, confirmation("You have %cur stars."));
    }
    void TearDown() override
    {
        // The slots are released before the bar's fixture tears down its own state.
        m_slots.reset();
        Bar::TearDown();
    }

    // The old slots go before the layout they were built from is replaced, because the slots are
    // given the layout by pointer.
    cHeroSlots& make(const std::string& xml)
    {
        m_slots.reset();
        m_layout = std::make_unique<Engine::cXML>(xml.c_str(), xml.size());
        m_slots = std::make_unique<cHeroSlots>(m_layout.get());
        return *m_slots;
    }
    // The profile's extra slot entries, space-separated, one per extra slot, "1" meaning bought.
    static std::string additional() { return Engine::cProfile::getString(getProfileKey(kKeyHeroTowersAdditional), std::string()); }
    static void setAdditional(const std::string& entries) { Engine::cProfile::setString(getProfileKey(kKeyHeroTowersAdditional), entries); }
    // Each listed slot gets hero type i modulo 4, so slot 4 gets type 0 and slot 1 gets type 1;
    // the deck tests below rely on that.
    void fill(std::initializer_list<int> slots)
    {
        for (const int i : slots)
            m_state->replaceHeroTower(i, cHeroTowerProperties(i % 4));
    }
    // One frame of pointer input: the fake input is set, the pointer snapshot is taken from it,
    // and the slots update once. The result is the slot picked, or -1 when none is.
    std::int32_t frame(cHeroSlots& slots, bool down, cVector2 at)
    {
        input->down = down;
        input->position = at;
        updatePointerSnapshot();
        return slots.update(0.016f);
    }

    std::unique_ptr<Engine::cXML> m_layout;
    std::unique_ptr<cHeroSlots> m_slots;
};

// Each case sets the profile first, because the slots read and rewrite the entries while being
// built.
TEST_F(HeroSlotsTest, TheLayoutAndTheProfileGiveTheCounts)
{
    struct Case {
        const char* name;
        std::string xml;
        std::string before;
        std::int32_t total, inUse;
        std::string after;
    } const cases[] = {
        {"no hero", heroLayout("", false), "", 1, 1, ""},
        {"no settings", heroLayout(""), "", 1, 1, ""},
        {"a new profile", heroLayout(kFiveSlots), "", 5, 2, "0 0 0 "},
        {"one bought", heroLayout(kFiveSlots), "1 0 0 ", 5, 3, "1 0 0 "},
        {"more bought than the layout holds", heroLayout(kFiveSlots), "1 1 1 1 1 1 ", 5, 5, "1 1 1 1 1 1 "},
        {"a total below the base", heroLayout(R"(<slots_settings slots_total="0" slots_in_use="2"/>)"), "", 2, 2, ""},
        {"no slot at all", heroLayout(R"(<slots_settings slots_total="0" slots_in_use="0"/>)"), "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAdditional(c.before);
        const cHeroSlots& slots = make(c.xml);
        EXPECT_EQ(slots.m_slotsTotal, c.total);
        EXPECT_EQ(slots.m_slotsInUse, c.inUse);
        // Whatever the layout and profile say, the slots in use never outnumber the slot records.
        EXPECT_LE(slots.m_slotsInUse, static_cast<std::int32_t>(slots.getSlotRecords().size()));
        EXPECT_EQ(additional(), c.after);
    }
}

// Only the first extra slot not yet bought is enabled; every later one is in state 2 and disabled.
// Each bought entry moves the slot for sale one place along.
TEST_F(HeroSlotsTest, TheNextExtraSlotIsTheOnlyOneForSale)
{
    struct Case {
        std::string entries;
        std::vector<std::int32_t> states; // of the buttons after the slots in use
    } const cases[] = {
        {"0 0 0 ", {0, 2, 2}},
        {"1 0 0 ", {1, 2}},
        {"1 1 0 ", {1}},
    };
    // A blocked HUD puts the slots in collection mode, where every slot up to the total is a
    // widget.
    m_state->m_hudBlocked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        setAdditional(c.entries);
        const cHeroSlots& slots = make(heroLayout(kFiveSlots));
        const auto& objects = slots.getWidgets().getObjects();
        ASSERT_EQ(objects.size(), 5u) << "every slot in collection mode";
        for (std::size_t k = 0; k < c.states.size(); ++k) {
            // Widgets count from 1, so the first extra slot sits just after the slots in use.
            auto* button = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getWidgets().getObject(slots.m_slotsInUse + 1 + static_cast<int>(k)));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getState(), c.states[k]) << k;
            EXPECT_EQ(button->isEnabled(), c.states[k] != 2) << k;
        }
    }
    // The index grows by one for each step, so step 5 maps to 7, past the end of a three-entry
    // text.
    EXPECT_EQ(cHeroSlots::getAdditionalSlotIndex(0), 2);
    EXPECT_EQ(cHeroSlots::getAdditionalSlotIndex(5), 7) << "past the free entries: past the text's end";
}

// One bought entry makes three slots in use, with heroes only in 1 and 3.
TEST_F(HeroSlotsTest, TheRowEndsAtTheStartAndSkipsEmptySlots)
{
    setAdditional("1 0 0 ");
    fill({1, 3});
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    ASSERT_EQ(slots.m_slotsInUse, 3);
    // The row is laid out leftwards from the start position, and the hidden slot 2 takes no place:
    // slot 3 sits at 300 and slot 1 at 300 minus 60.
    EXPECT_EQ(slots.getSlotWidget(1)->getPosition(), cVector2(240, 500));
    EXPECT_EQ(slots.getSlotWidget(3)->getPosition(), cVector2(300, 500));
    EXPECT_FALSE(slots.getSlotWidget(2)->isVisible()) << "kept but hidden";
    // A slot's shown price button is the one matching its hero's type, here type 1.
    EXPECT_EQ(slots.getSlotWidget(1)->getPriceButton(), slots.getSlotWidget(1)->getPriceButtonOfType(1));
    EXPECT_EQ(slots.getSlotWidget(2)->getPriceButton(), nullptr);

    m_state->m_hudBlocked = true;
    slots.rebuildSlots();
    // In collection mode all five are laid out, so slot 1 moves to 300 minus 4 times 60, which is
    // 60.
    EXPECT_EQ(slots.getSlotWidget(1)->getPosition(), cVector2(60, 500)) << "all five slots shown";
    EXPECT_TRUE(slots.getSlotWidget(2)->isVisible());
    EXPECT_EQ(slots.getWidgets().getObject(5)->getPosition(), cVector2(300, 500));
    cVector2 first;
    slots.getFirstSlotPosition(first);
    EXPECT_EQ(first, cVector2(60, 500));
}

// Types 7 and -3 are outside the four types and show no price button.
TEST_F(HeroSlotsTest, AHeroOutsideTheFourTypesOrItsTableShowsAnEmptySlot)
{
    m_state->replaceHeroTower(1, cHeroTowerProperties(7));
    m_state->replaceHeroTower(2, cHeroTowerProperties(-3));
    m_state->replaceHeroTower(3, cHeroTowerProperties(2));
    // Type 3 has its price button but no tower in the table: it shows nothing either.
    const Engine::cXML three(kThreeTowers, std::strlen(kThreeTowers));
    // The world's tower table is replaced by the three-tower one, so type 3 keeps its button but
    // has no tower to show.
    g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&three);
    m_state->replaceHeroTower(4, cHeroTowerProperties(3));
    const cHeroSlots& slots = make(heroLayout(R"(<slots_settings slots_total="4" slots_in_use="4"/>)"));
    EXPECT_EQ(slots.getSlotWidget(1)->getPriceButton(), nullptr);
    EXPECT_EQ(slots.getSlotWidget(2)->getPriceButton(), nullptr);
    EXPECT_EQ(slots.getSlotWidget(3)->getPriceButton(), slots.getSlotWidget(3)->getPriceButtonOfType(2));
    ASSERT_NE(slots.getSlotWidget(4)->getPriceButtonOfType(3), nullptr);
    EXPECT_EQ(slots.getSlotWidget(4)->getPriceButton(), nullptr);
}

// A hero from world 4 has no bar entry, so slot 2 has no widget and the row stops there. Slot 3
// gets none either, though its hero is from world 0.
TEST_F(HeroSlotsTest, AMissingSlotsEntryStopsTheRow)
{
    cHeroTowerProperties elsewhere(1);
    elsewhere.m_world = 4;
    m_state->replaceHeroTower(1, cHeroTowerProperties(0));
    m_state->replaceHeroTower(2, elsewhere);
    m_state->replaceHeroTower(3, cHeroTowerProperties(2));
    const cHeroSlots& slots = make(heroLayout(R"(<slots_settings slots_total="3" slots_in_use="3"/>)"));
    EXPECT_NE(slots.getSlotWidget(1), nullptr);
    EXPECT_EQ(slots.getSlotWidget(2), nullptr) << "no bar entry for world 4";
    EXPECT_EQ(slots.getSlotWidget(3), nullptr);
    // The filled count still counts all three heroes, the one without a widget included.
    EXPECT_EQ(slots.getFilledSlotsCount(), 3);
}

// A press picks a hero only with input accepted, no dialog open and enough money. Each press is
// followed by a release, so the next press starts fresh.
TEST_F(HeroSlotsTest, APressPicksAHeroOnlyThroughTheGates)
{
    fill({1, 2});
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    const cVector2 second = slots.getSlotWidget(2)->getPosition() + cVector2(5, 5);
    EXPECT_EQ(frame(slots, true, second), -1) << "input off";
    frame(slots, false, second);

    slots.m_acceptsInput = true;
    EXPECT_EQ(frame(slots, true, second), 2);
    // The hint slot is set to the picked hero's world, and the hint position is the pressed
    // slot's, at the row's start.
    EXPECT_EQ(slots.getHintSlot(), 0) << "the hero's world";
    EXPECT_EQ(m_state->m_lastPress, -2);
    cVector2 at;
    slots.getHintPosition(at);
    EXPECT_EQ(at, cVector2(300, 500));
    frame(slots, false, second);

    slots.openBuySlotDialog(2, 30, 0);
    slots.getHintSlot() = 4;
    EXPECT_EQ(frame(slots, true, second), -1) << "a dialog is open";
    frame(slots, false, second);
    // A press refused while a dialog is open leaves the hint untouched.
    EXPECT_EQ(slots.getHintSlot(), 4) << "kept";
    slots.getBuyByCoinsDialog().close();

    m_state->setMoney(1);
    EXPECT_EQ(frame(slots, true, second), -1) << "the price is above the money";
    frame(slots, false, second);
    // A press refused for money clears the hint to -1.
    EXPECT_EQ(slots.getHintSlot(), -1);
}

TEST_F(HeroSlotsTest, SavingThenLoadingRestoresTheDeckAndABadStreamLeavesIt)
{
    fill({1, 2, 4});
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    cMemorySink sink;
    // Slots 3 and 5 are empty when saved, so after loading they come back as id -1.
    slots.save(&sink);
    for (int i = 1; i <= 5; ++i)
        m_state->replaceHeroTower(i, cHeroTowerProperties());
    cMemoryStream stream(sink.bytes());
    slots.load(&stream);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(m_state->getHeroTower(i)->m_id, i == 3 || i == 5 ? -1 : i % 4) << i;

    for (const std::int32_t count : {-1, 6, 1 << 30}) {
        // The count is written little-endian into four bytes; -1, a count above the five slots,
        // and 1 << 30 must each be refused by throwing.
        const auto u = static_cast<std::uint32_t>(count);
        cMemoryStream bad({static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
                           static_cast<std::uint8_t>(u >> 24)});
        EXPECT_ANY_THROW(slots.load(&bad)) << count;
        EXPECT_EQ(m_state->getHeroTower(1)->m_id, 1) << "the deck stays";
    }
    // A whole count whose second record claims a size past the cap.
    std::vector<std::uint8_t> truncated(sink.bytes().begin(), sink.bytes().begin() + 4);
    truncated[0] = 2;
    const std::vector<std::uint8_t> first = [&] {
        cMemorySink one;
        cHeroTowerProperties(3).save(&one);
        return one.bytes();
    }();
    truncated.insert(truncated.end(), first.begin(), first.end());
    truncated.insert(truncated.end(), {0xFF, 0xFF, 0xFF, 0x7F});
    cMemoryStream damaged(truncated);
    EXPECT_ANY_THROW(slots.load(&damaged));
    // The first record was well formed, yet the deck still holds its old hero, so nothing is
    // applied until the whole stream has been read.
    EXPECT_EQ(m_state->getHeroTower(1)->m_id, 1) << "nothing of it reached the deck";
}

// The snapshot is what the deck goes back to: before a mission took one it
// must not empty the deck, and a slot bought since the last rebuild is in it.
TEST_F(HeroSlotsTest, TheSnapshotCoversEverySlotInUseAndNothingGoesBackWithoutOne)
{
    fill({1, 2});
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    // A fresh set of slots has no snapshot, and writing back without one leaves the deck as it is.
    EXPECT_FALSE(slots.hasSnapshot());
    slots.saveSlotsToGameState(false);
    EXPECT_EQ(m_state->getHeroTower(1)->m_id, 1) << "no snapshot: the deck stays";

    setAdditional("1 0 0 ");
    fill({3});
    // The snapshot is taken over the slots in use as the profile now reads, three after the
    // purchase, not the two of the last rebuild.
    EXPECT_EQ(slots.loadSlotsFromGameState(), 3) << "the slot bought on the shop's hero page counts";
    for (int i = 1; i <= 3; ++i)
        m_state->replaceHeroTower(i, cHeroTowerProperties());
    slots.saveSlotsToGameState(false);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(m_state->getHeroTower(i)->m_id, i % 4) << i;
}

// Only the first match of the placeholder is replaced by the number: "x%dp y%dp" with 30 becomes
// "x30 y%dp".
TEST_F(HeroSlotsTest, ACaptionKeepsEveryCharacterButItsFirstPlaceholder)
{
    struct Case {
        const char* text;
        const wchar_t* placeholder;
        int value;
        const wchar_t* result;
    } const cases[] = {
        {"a", L"%dp", 30, L"a"}, {"x%dp y%dp", L"%dp", 30, L"x30 y%dp"}, {"%cur stars", L"%cur", 12, L"12 stars"}, {"%da", L"%da", 0, L"0"},
    };
    for (const Case& c : cases) {
        std::wstring text(c.text, c.text + std::char_traits<char>::length(c.text));
        cBuyHeroSlotsDlgBase::replaceFirst(text, c.placeholder, c.value);
        EXPECT_EQ(text, c.result);
    }
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    m_state->setCoins(100);
    m_state->setStars(12);
    slots.openBuySlotDialog(2, 30, 0);
    // The coins caption takes the price for "%dp" and the balance for "%da": 30 of 100.
    EXPECT_EQ(dynamic_cast<guiText*>(slots.getBuyByCoinsDialog().getChild("caption"))->getText(), L"Pay 30 of your 100 coins?");
    slots.openBuySlotDialog(1, 9, 0);
    EXPECT_EQ(dynamic_cast<guiText*>(slots.getBuyByStarsDialog().getChild("caption"))->getText(), L"Pay 9 of your 12 stars? %dp");
    slots.openNotEnoughDialog(1, 40, 0);
    EXPECT_EQ(dynamic_cast<guiText*>(slots.getNotEnoughDialog().getChild("caption"))->getText(), L"You have 12 stars.");
    EXPECT_FALSE(slots.areDialogsHidden());
}

// A balance exactly at the price buys and falls to 0; one short buys nothing and keeps the
// balance.
TEST_F(HeroSlotsTest, AConfirmationPaysAndOpensTheNextSlot)
{
    struct Case {
        const char* name;
        std::int32_t currency;
        std::int32_t balance;
        bool bought;
    } const cases[] = {
        {"stars, exactly the price", 1, 10, true},
        {"stars, one short", 1, 9, false},
        {"coins, exactly the price", 2, 10, true},
        {"coins, one short", 2, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAdditional("");
        m_state->getTutorialManager()->setEnabledMask(0);
        cHeroSlots& slots = make(heroLayout(kFiveSlots));
        c.currency == 1 ? m_state->setStars(c.balance) : m_state->setCoins(c.balance);
        slots.openBuySlotDialog(c.currency, 10, 0);
        cBuyHeroSlotsDlgBase& dialog = c.currency == 1 ? static_cast<cBuyHeroSlotsDlgBase&>(slots.getBuyByStarsDialog())
                                                       : static_cast<cBuyHeroSlotsDlgBase&>(slots.getBuyByCoinsDialog());
        dialog.onConfirm();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(c.currency == 1 ? m_state->getStars() : m_state->getCoins(), c.bought ? 0 : c.balance);
        // A purchase marks the first extra slot's entry as bought and raises the slots in use from
        // 2 to 3.
        EXPECT_EQ(additional(), c.bought ? "1 0 0 " : "0 0 0 ");
        EXPECT_EQ(slots.m_slotsInUse, c.bought ? 3 : 2);
        // Tutorial step 4 is completed only by paying with stars.
        EXPECT_EQ(m_state->getTutorialManager()->isCompleted(4), c.bought && c.currency == 1);
        // Reloading the tutorial state keeps one case's completion from carrying into the next.
        m_state->getTutorialManager()->load();
    }
    // A dialog without its slots could record nothing: it takes nothing.
    cBuyHeroSlotsByCoins orphan(nullptr);
    m_state->setCoins(50);
    orphan.setPrice(10, 2);
    orphan.onConfirm();
    EXPECT_EQ(m_state->getCoins(), 50);
}

TEST_F(HeroSlotsTest, TheExtraSlotButtonOpensTheDialogOfItsCurrency)
{
    m_state->m_hudBlocked = true;
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    // With two slots in use, widget 3 is the first extra slot, which costs 10 stars.
    auto* stars = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getWidgets().getObject(3));
    ASSERT_NE(stars, nullptr);
    m_state->setStars(9);
    stars->onRelease(&slots);
    // Nine stars against the price of 10 open the not-enough dialog instead of the buying one.
    EXPECT_TRUE(slots.getNotEnoughDialog().isVisible()) << "10 stars asked";
    slots.getNotEnoughDialog().close();
    m_state->setStars(10);
    stars->onRelease(&slots);
    EXPECT_TRUE(slots.getBuyByStarsDialog().isVisible());
    EXPECT_EQ(slots.getBuyByStarsDialog().m_price, 10);
    slots.getBuyByStarsDialog().close();

    // A click through the slots' own update: the button's release listener.
    slots.m_acceptsInput = true;
    const cVector2 on = stars->getPosition() + cVector2(5, 5);
    frame(slots, true, on);
    // A press and release on an extra slot through the update still returns -1, and the release
    // listener opens the stars dialog.
    EXPECT_EQ(frame(slots, false, on), -1) << "an extra slot is no hero to build";
    EXPECT_TRUE(slots.getBuyByStarsDialog().isVisible());
}

TEST_F(HeroSlotsTest, ADraggedHeroHighlightsOneSlotAndADropSwapsItIn)
{
    fill({1, 2});
    m_state->m_hudBlocked = true;
    cHeroSlots& slots = make(heroLayout(kFiveSlots));
    cTowerBase tower(nullptr, 3, nullptr);
    // A type 3 hero at sub-level 2, which the drop must carry into the deck.
    tower.getHeroProperties() = cHeroTowerProperties(3, 0.0f, 1, 2);
    // Without a tower nothing is highlighted.
    EXPECT_FALSE(slots.showDragOverSlot(nullptr, cVector2(0, 0)));

    const cVector2 second = slots.getSlotWidget(2)->getPosition() + cVector2(5, 5);
    EXPECT_TRUE(slots.showDragOverSlot(&tower, second));
    EXPECT_EQ(slots.getSlotWidget(1)->getHighlightButton(), nullptr);
    cTowerHeroSlotPublic* highlight = slots.getSlotWidget(2)->getHighlightButton();
    ASSERT_EQ(highlight, slots.getSlotWidget(2)->getPriceButtonOfType(3));
    // The highlight is the slot's own button for the dragged hero's type, shown without its price.
    EXPECT_FALSE(highlight->m_showPrice);
    EXPECT_FALSE(slots.showDragOverSlot(&tower, cVector2(5, 5)));
    // Each pass clears the previous highlight, so a pass over no slot leaves none.
    EXPECT_EQ(slots.getSlotWidget(2)->getHighlightButton(), nullptr) << "cleared by the next pass";

    // Slots are 40 wide and 60 apart, so 50 to the right of slot 1 falls in the gap, and the drop
    // changes nothing.
    const cVector2 gap = slots.getSlotWidget(1)->getPosition() + cVector2(50, 5);
    EXPECT_FALSE(slots.dropTowerOnSlot(&tower, gap));
    EXPECT_FALSE(slots.wasTowerDropped());
    EXPECT_EQ(m_state->getHeroTower(2)->m_id, 2);

    EXPECT_TRUE(slots.dropTowerOnSlot(&tower, second));
    EXPECT_EQ(m_state->getHeroTower(2)->m_id, 3);
    EXPECT_EQ(m_state->getHeroTower(2)->m_subLevel, 2);
    EXPECT_TRUE(slots.wasTowerDropped());
    slots.rebuildSlots();
    // The dropped flag survives a rebuild.
    EXPECT_TRUE(slots.wasTowerDropped()) << "sticky";

    m_state->m_hudBlocked = false;
    EXPECT_FALSE(slots.dropTowerOnSlot(&tower, second)) << "only in collection mode";
}

} // namespace

namespace {

using namespace towersbar_test;

class BuyStars : public dialogs_test::DialogTest {};

// The listener's data is the address of the test's counter, passed as an integer when the listener
// is added, and each release adds one to it.
void countClick(guiObject* widget) { ++*reinterpret_cast<int*>(widget->getData("release", &countClick)); }

TEST_F(BuyStars, ClicksNeverToggleTheButton)
{
    const std::string xml = R"(<b><button state="0"><group group_id="0"><out texture="ui.raw" rect="0,0,40,40" position="0,0"/></group>)"
                            R"(<group group_id="1"><out texture="ui.raw" rect="64,0,40,40" position="0,0"/></group></button></b>)";
    const Engine::cXML node(xml.c_str(), xml.size());
    guiManager manager;
    auto* button = new cBuyStarsButton(1, node);
    int clicks = 0;
    button->addActionListener("release", &countClick, reinterpret_cast<std::intptr_t>(&clicks));
    manager.addObject(button);
    // Two whole press and release cycles at (5, 5), each with a fresh pointer snapshot.
    for (int i = 0; i < 2; ++i) {
        input->down = true;
        input->position = {5, 5};
        updatePointerSnapshot();
        manager.update(0.016f);
        input->down = false;
        updatePointerSnapshot();
        manager.update(0.016f);
    }
    EXPECT_EQ(clicks, 2);
    // Two clicks fire two releases, yet the button stays unchecked.
    EXPECT_FALSE(button->isChecked());
}

} // namespace
