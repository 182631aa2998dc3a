// The mission start view: its record and the one-time grant of the start
// supplies, the captions, the prompts and the two buttons, the two panels'
// placement, the awards texts and the request for the collections page.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/profilekeys.h"
#include "gui/button.h"
#include "gui/text.h"
#include "menus/missiongoals.h"
#include "menus/missiongoals_fixture.h"
#include "menus/missiongoalspanels.h"
#include "textconv.h"
#include "ui/extradeckslots.h"
#include "ui/towerslist.h"
#include "ui/shopextendedview.h"
#include "ui/suppliescontrol.h"

namespace missiongoalstest {
namespace {

// Reads the stored count of supply types 0 to 5, the same six slots as m_suppliesStart, so one
// expectation checks all of them against a record.
std::vector<std::int32_t> supplyCounts()
{
    std::vector<std::int32_t> counts;
    for (std::int32_t type = 0; type < 6; ++type)
        counts.push_back(getSupplyCount(type));
    return counts;
}

// N is deduced from the array, so this one helper turns the four-entry money and enemy records and
// the six-entry supply record into vectors that EXPECT_EQ can compare and print.
template <unsigned N>
std::vector<unsigned> values(const cArray<unsigned int, N>& array)
{
    std::vector<unsigned> out;
    for (unsigned i = 0; i < N; ++i)
        out.push_back(array[i]);
    return out;
}

using Counts = std::vector<std::int32_t>;
using Values = std::vector<unsigned>;

TEST_F(MissionGoals, TheFirstOpeningGrantsTheStartSuppliesOnceAndSaves)
{
    // World 0, mission 0 is a first visit here, so opening it grants the start supplies, sets the
    // replay flag to 1 and saves once.
    const cMissionGoals& first = *open(0, 0).getGoals();
    EXPECT_EQ(first.m_world, 0);
    EXPECT_EQ(first.m_mission, 0);
    EXPECT_EQ(first.m_title, L"world_desert");
    EXPECT_EQ(values(first.m_moneyFinish), (Values{500, 0, 0, 0}));
    EXPECT_EQ(values(first.m_suppliesStart), (Values{1, 0, 2, 0, 0, 3}));
    EXPECT_EQ(values(first.m_enemiesCountByType), (Values{12, 0, 3, 0}));
    EXPECT_NE(first.m_startViewImages, nullptr);
    // Every count was zero before, so after the grant each equals its start value: 1, 0, 2, 0, 0,
    // 3.
    EXPECT_EQ(supplyCounts(), (Counts{1, 0, 2, 0, 0, 3}));
    EXPECT_EQ(Engine::cProfile::getInt("world_0_mission_0_replay", 0), 1);
    EXPECT_EQ(Engine::cProfile::getInt("new_packs_already_shown", 0), 1);
    EXPECT_EQ(saves, 1);
    // One icon per nonzero start supply, types 0, 2 and 5; the zero entries make none.
    EXPECT_EQ(view->getSupplies().getIcons().size(), 3u);
    EXPECT_TRUE(visible("label_supplies"));

    // The second opening grants nothing, saves nothing and shows no supplies.
    Engine::cProfile::setInt("new_packs_already_shown", 0);
    const cMissionGoals& second = *open(0, 0).getGoals();
    // With the replay flag already 1, the start supplies read as all zero, while the enemy counts
    // come back unchanged.
    EXPECT_EQ(values(second.m_suppliesStart), (Values{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values(second.m_enemiesCountByType), (Values{12, 0, 3, 0}));
    EXPECT_EQ(supplyCounts(), (Counts{1, 0, 2, 0, 0, 3}));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(view->getSupplies().getIcons().empty());
    EXPECT_FALSE(visible("label_supplies")) << "no heading over no supplies";
    EXPECT_EQ(Engine::cProfile::getInt("new_packs_already_shown", 0), 1);
    // A first visit that hands out nothing shows no heading either.
    open(0, 1);
    EXPECT_FALSE(visible("label_supplies"));
}

TEST_F(MissionGoals, AGrantBeyondThirtyTwoBitsSaturatesTheCount)
{
    // Type 0 holds 5 and is granted 4294967295, the largest 32-bit unsigned value, so its sum
    // stops at 2147483647. Type 1 holds 2147483640 and gains 5, giving 2147483645, which still
    // fits.
    Engine::cProfile::setInt("autorepairs", 5);
    Engine::cProfile::setInt("ressurections", 2147483640);
    const cMissionGoals& goals = *open(0, 2).getGoals();
    EXPECT_EQ(values(goals.m_suppliesStart), (Values{4294967295u, 5, 0, 0, 0, 0}));
    EXPECT_EQ(getSupplyCount(0), 2147483647);
    EXPECT_EQ(getSupplyCount(1), 2147483645);
}

// One lookup that finds no record: what is asked for, whether a game state exists, and the title
// and mission the record should keep.
struct sMissing {
    const char* name;
    int world;
    int mission;
    bool gameState;
    const wchar_t* title;
    int recordMission;
};

TEST_F(MissionGoals, AMissingEntryLevelNodeOrGameStateGrantsNothing)
{
    // Only the cases that reach world 0's entry keep the mission asked for and the title. Every
    // case records world 0 and zeroes all the rest.
    const sMissing cases[] = {
        {"world without entry", 1, 0, true, L"", 0},
        {"entry without level file", 2, 0, true, L"", 0},
        {"negative world", -1, 0, true, L"", 0},
        {"no game state", 0, 0, false, L"", 0},
        {"mission past the level", 0, 3, true, L"world_desert", 3},
        {"negative mission", 0, -1, true, L"world_desert", -1},
    };
    for (const sMissing& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarted on each pass so that the case which drops the game state leaves none missing
        // for the cases after it.
        stopGameState();
        startGameState();
        if (!c.gameState)
            state.reset();
        // Built directly, with no view, so only the record's own lookup and grant are under test.
        const cMissionGoals goals(c.world, c.mission);
        EXPECT_EQ(goals.m_world, 0);
        EXPECT_EQ(goals.m_mission, c.recordMission);
        EXPECT_EQ(goals.m_title, c.title);
        EXPECT_EQ(values(goals.m_suppliesStart), (Values{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(values(goals.m_enemiesCountByType), (Values{0, 0, 0, 0}));
        EXPECT_EQ(values(goals.m_moneyFinish), (Values{0, 0, 0, 0}));
        EXPECT_EQ(goals.m_startViewImages, nullptr);
        EXPECT_EQ(Engine::cProfile::getInt("new_packs_already_shown", 0), 0);
        EXPECT_EQ(supplyCounts(), (Counts{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(saves, 0);
    }
}

TEST_F(MissionGoals, WithoutTheWorldsFileTheViewStaysEmptyButUsable)
{
    dropWorldsFile();
    open(0, 0);
    EXPECT_EQ(view->getGoals()->m_title, L"");
    // The empty title leaves just the text before the placeholder, and the mission shows
    // one-based, 0 as 1.
    EXPECT_EQ(textOf("caption1"), L"world ");
    EXPECT_EQ(textOf("caption2"), L"mission 1");
    EXPECT_TRUE(view->getEnemiesTypes().getIcons().empty());
    EXPECT_EQ(saves, 0);
}

// Only the first placeholder of each caption is filled: "%s and %s" keeps its second %s, and
// mission 1 turns "%d of %d" into "2 of %d".
TEST_F(MissionGoals, CaptionsReplaceTheirFirstPlaceholderAsText)
{
    struct sCase {
        const char* caption1;
        const wchar_t* title;
        const char* caption2;
        int mission;
        const wchar_t* expected1;
        const wchar_t* expected2;
    };
    const sCase cases[] = {
        {"world %s", L"desert", "mission %d", 0, L"world desert", L"mission 1"},
        {"%s and %s", L"desert", "%d of %d", 1, L"desert and %s", L"2 of %d"},
        {"no title", L"desert", "no number", 2, L"no title", L"no number"},
        // A translation that looks like a format is shown as it stands.
        {"world %s", L"%n%s %d", "mission %d", 0, L"world %n%s %d", L"mission 1"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.caption1);
        // The two replaces find the default captions by their exact text, 8 and 10 characters
        // long, so viewLayout must still contain both.
        std::string layout = viewLayout();
        layout.replace(layout.find("world %s"), 8, c.caption1);
        layout.replace(layout.find("mission %d"), 10, c.caption2);
        // The resource is forgotten after its file is replaced, so the next open reads the edited
        // layout.
        resources->addFile(cMissionGoalsView::kFileName, layout);
        resources->manager().forgetResource(cMissionGoalsView::kFileName);
        // The translation of the title key, which caption1's first placeholder takes as plain
        // text.
        strings->table[L"world_desert"] = c.title;
        open(0, c.mission);
        EXPECT_EQ(textOf("caption1"), c.expected1);
        EXPECT_EQ(textOf("caption2"), c.expected2);
    }
}

TEST_F(MissionGoals, TheHeroPromptShowsOnceWhenHeroesWaitInTheCollection)
{
    open(0, 0);
    auto* accept = dynamic_cast<guiButton*>(view->getChild("accept"));
    ASSERT_NE(accept, nullptr);
    // The accept button has two captions: the first is shown at the start, and the second replaces
    // it once prompt_3 appears.
    ASSERT_EQ(accept->getCaptionCount(), 2u);
    EXPECT_TRUE(accept->getCaption(0)->isVisible());
    EXPECT_FALSE(accept->getCaption(1)->isVisible());
    EXPECT_TRUE(visible("prompt_1"));
    EXPECT_FALSE(visible("prompt_2"));
    EXPECT_FALSE(visible("prompt_3"));

    // Heroes wait in the collection, so the first accept does not start. It shows prompt_3 and
    // switches the button to its second caption.
    Engine::cProfile::setInt("hero_towers_in_collection_additional", 1);
    view->onAccept();
    EXPECT_EQ(view->getResult(), 0);
    EXPECT_TRUE(view->isPromptShown());
    EXPECT_FALSE(visible("prompt_1"));
    EXPECT_FALSE(visible("prompt_2"));
    EXPECT_TRUE(visible("prompt_3"));
    EXPECT_FALSE(accept->getCaption(0)->isVisible());
    EXPECT_TRUE(accept->getCaption(1)->isVisible());

    // Once the prompt has been shown, accept starts the mission.
    view->onAccept();
    EXPECT_EQ(view->getResult(), 1);
}

TEST_F(MissionGoals, AcceptStartsAtOnceWithNothingCollectedAndNeverWithoutAGameState)
{
    open(0, 0);
    view->onAccept();
    // With nothing in the collection, a single accept gives result 1 and shows no prompt.
    EXPECT_EQ(view->getResult(), 1);
    EXPECT_FALSE(view->isPromptShown());

    open(0, 0);
    // The game state is dropped after opening, and accept then leaves the result at 0.
    state.reset();
    view->onAccept();
    EXPECT_EQ(view->getResult(), 0);
}

TEST_F(MissionGoals, ThePointerPressesAcceptAndClose)
{
    open(0, 0);
    // One update with the pointer held and one after its release make up a full press.
    const auto press = [&](float x, float y) {
        input->position = {x, y};
        input->down = true;
        view->update(0.1f);
        input->down = false;
        view->update(0.1f);
    };
    // Result 2 comes from the close button, which also hides the view; the accept button at 605,
    // 505 gives 1.
    press(705, 25);
    EXPECT_EQ(view->getResult(), 2);
    EXPECT_FALSE(view->isVisible());

    open(0, 0);
    press(605, 505);
    EXPECT_EQ(view->getResult(), 1);
}

// ---- The hero strip.

/** The ids of the strip's items and whether each is a deck slot (true) or an extra-slot button. */
std::vector<std::pair<std::int32_t, bool>> stripItems(const cMissionHeroes& heroes)
{
    // A missing list gives no items, and dynamic_cast tells deck slots apart from extra-slot
    // buttons.
    std::vector<std::pair<std::int32_t, bool>> items;
    const guiList* list = heroes.getList();
    for (std::int32_t i = 0; list != nullptr && i < list->getItemCount(); ++i)
        items.emplace_back(list->getItem(i)->getId(), dynamic_cast<const cHeroDeckTowerSlot*>(list->getItem(i)) != nullptr);
    return items;
}

using Items = std::vector<std::pair<std::int32_t, bool>>;

/** Each extra slot button of the strip: its state and caption, as "state:caption". */
std::vector<std::string> extraSlotOffers(const cMissionHeroes& heroes)
{
    // Only extra-slot buttons are listed; a button without a first caption shows "?".
    std::vector<std::string> offers;
    const guiList* list = heroes.getList();
    for (std::int32_t i = 0; list != nullptr && i < list->getItemCount(); ++i)
        if (const auto* button = dynamic_cast<const cAdditionalSlotInMissionGoalView*>(list->getItem(i))) {
            const guiText* caption = button->getCaption(0);
            offers.push_back(std::to_string(button->getState()) + ":" + (caption != nullptr ? toString(caption->getText()) : "?"));
        }
    return offers;
}

TEST_F(MissionGoals, TheStripShowsTheDeckThenNumberedExtraSlotButtons)
{
    open(0, 0);
    // Opening writes the default purchase string, one 0 per extra slot: two slots here, neither
    // bought.
    EXPECT_EQ(Engine::cProfile::getString("hero_towers_additional", ""), "0 0 ");
    EXPECT_EQ(stripItems(view->getHeroes()), (Items{{1, true}, {2, false}, {3, false}}));
    EXPECT_FALSE(view->getHeroes().m_hasDeckHero);
    EXPECT_TRUE(visible("prompt_1"));

    // The second extra slot bought: two deck slots and one button.
    Engine::cProfile::setString("hero_towers_additional", "0 1 ");
    open(0, 0);
    EXPECT_EQ(view->getHeroes().getSlotsInUse(), 2);
    EXPECT_EQ(view->getHeroes().getAdditionalSlotsCount(), 1);
    EXPECT_EQ(stripItems(view->getHeroes()), (Items{{1, true}, {2, true}, {3, false}}));
}

// The shop and the towers bar sell the next extra slot at its price and lock
// the later ones: the strip shows each slot as they do, though it sells nothing.
TEST_F(MissionGoals, TheStripShowsEachExtraSlotAsTheShopSellsIt)
{
    useDeck(4, 1);
    const struct {
        const char* bought;
        std::vector<std::string> offers;
    } cases[] = {
        {"", {"0:40", "2:", "2:"}},
        {"1 0 0 ", {"1:7", "2:"}},
        {"1 1 0 ", {"0:80"}},
        {"0 1 0 ", {"2:", "2:"}}, // bought out of order: nothing is for sale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bought);
        Engine::cProfile::setString("hero_towers_additional", c.bought);
        open(0, 0);
        EXPECT_EQ(extraSlotOffers(view->getHeroes()), c.offers);
    }
}

TEST_F(MissionGoals, ADeckHeroShowsTheReadyPromptAndAcceptStartsAtOnce)
{
    cHeroTowerProperties hero(2);
    hero.m_world = 1;
    state->replaceHeroTower(1, hero);
    Engine::cProfile::setInt("hero_towers_in_collection_additional", 3);
    open(0, 0);
    // A hero in the deck outweighs the three waiting in the collection: prompt_2 shows and a
    // single accept starts the mission.
    EXPECT_TRUE(view->getHeroes().m_hasDeckHero);
    EXPECT_FALSE(visible("prompt_1"));
    EXPECT_TRUE(visible("prompt_2"));
    EXPECT_FALSE(visible("prompt_3"));
    view->onAccept();
    EXPECT_EQ(view->getResult(), 1);
}

TEST_F(MissionGoals, AHeroOfAWorldWithoutSlotsEndsTheFilling)
{
    useDeck(4, 3);
    // Slot 3's hero of world 0 is never reached, because the strip stops at slot 2.
    for (const auto& [slot, world] : {std::pair{1, 1u}, std::pair{2, 3u}, std::pair{3, 0u}}) {
        cHeroTowerProperties hero(slot);
        hero.m_world = world;
        state->replaceHeroTower(slot, hero);
    }
    open(0, 0);
    // World 3 has an entry without "slots", and world 7 none at all: either ends the strip there.
    EXPECT_EQ(stripItems(view->getHeroes()), (Items{{1, true}}));
    EXPECT_TRUE(view->getHeroes().m_hasDeckHero);

    // Slot 2 now holds a hero of world 7, while slot 1 keeps its own hero.
    cHeroTowerProperties stray(1);
    stray.m_world = 7;
    state->replaceHeroTower(2, stray);
    open(0, 0);
    EXPECT_EQ(stripItems(view->getHeroes()), (Items{{1, true}}));
}

TEST_F(MissionGoals, TheStripIsNeverGivenInput)
{
    open(0, 0);
    // Item 1 is the first extra-slot button, since the default strip is one deck slot followed by
    // two buttons.
    const guiObject* extra = view->getHeroes().getList()->getItem(1);
    ASSERT_NE(extra, nullptr);
    // Aimed 5, 5 inside the top left corner of that button.
    input->position = extra->getOffset() + extra->getPosition() + Engine::cVector2(5, 5);
    input->down = true;
    view->update(0.1f);
    input->down = false;
    view->update(0.1f);
    // The press neither ends the view, selects an item nor buys a slot.
    EXPECT_EQ(view->getResult(), 0);
    EXPECT_EQ(view->getHeroes().getSelectedIndex(), -1);
    EXPECT_EQ(Engine::cProfile::getString("hero_towers_additional", ""), "0 0 ");
}

// ---- Panels.

class MissionPanels : public MissionGoals {
protected:
    template <class Panel>
    std::unique_ptr<Panel> panel(const std::string& text)
    {
        // The text is wrapped in root so the panel loads from the root's first child.
        auto made = std::make_unique<Panel>();
        const Engine::cXML document = parseXml("<root>" + text + "</root>");
        Engine::iXML* node = nullptr;
        EXPECT_TRUE(document.getChildAt(0, node));
        made->load(node);
        // setMission runs after load, so the panel builds its icons from the record using the
        // description it has already loaded.
        made->setMission(&goals);
        return made;
    }
    /** Where each made icon stands against its description, and whether it shows. */
    template <class Panel>
    static std::vector<std::string> placed(const Panel& p)
    {
        // Icons and texts are read by the same index, so the two lists are expected to have the
        // same length.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < p.getIcons().size(); ++i) {
            const Engine::cVector2 at = p.getIcons()[i]->getPosition();
            const guiText* text = p.getTexts()[i];
            out.push_back(std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) + (p.getIcons()[i]->isVisible() ? "" : " hidden") +
                          " " + std::string(text->getText().begin(), text->getText().end()) + (text->isVisible() ? "" : " hidden"));
        }
        return out;
    }

    // World -1 finds no entry, so the record starts all zero and each test fills only the fields
    // it needs.
    cMissionGoals goals{-1, 0};
};

using Placed = std::vector<std::string>;

TEST_F(MissionPanels, ShownKindsTakeTheOffsetsOfTheLayoutInDisplayOrder)
{
    // Only nonzero counts are shown: kinds 0 and 2, with 12 and 3.
    goals.m_enemiesCountByType.fromString(L"12 0 3 0");
    const auto enemies = panel<cMissionEnemiesTypes>(enemiesPanel());
    EXPECT_EQ(enemies->getLayouts().size(), 2u);
    // Two kinds shown: layout (2 - 1) mod 2 = 1; kind 0 comes first in the orders, kind 2 second.
    EXPECT_EQ(placed(*enemies), (Placed{"11,30 12", "212,30 3"}));
}

TEST_F(MissionPanels, EnemiesChooseTheLayoutModuloAndSuppliesClampIt)
{
    // Three kinds shown: (3 - 1) mod 2 = 0.
    goals.m_enemiesCountByType.fromString(L"1 1 1 0");
    // Orders 1, 0, 3, 2 with layout 0: kind 1 first, kind 0 second, kind 2 third.
    EXPECT_EQ(placed(*panel<cMissionEnemiesTypes>(enemiesPanel())), (Placed{"12,20 1", "111,20 1", "213,20 1"}));

    goals.m_suppliesStart.fromString(L"7 8 9 0 0 0");
    // Orders 5 .. 0 with layout min(2, 1) = 1: type 2 first, then 1, then 0.
    EXPECT_EQ(placed(*panel<cMissionSupplies>(suppliesPanel())), (Placed{"13,30 7", "112,30 8", "211,30 9"}));
}

TEST_F(MissionPanels, TheFifthAndLaterSuppliesArePlacedButHidden)
{
    goals.m_suppliesStart.fromString(L"1 2 3 4 5 6");
    // With orders 5 .. 0, types 0 and 1 are the fifth and sixth shown, so they and their texts are
    // the hidden ones, though their places are still set.
    EXPECT_EQ(placed(*panel<cMissionSupplies>(suppliesPanel())),
              (Placed{"16,30 hidden 1 hidden", "115,30 hidden 2 hidden", "214,30 3", "313,30 4", "412,30 5", "511,30 6"}));
}

TEST_F(MissionPanels, AnAllZeroRecordOrNoRecordLeavesThePanelEmpty)
{
    // The record is all zero here, so no kind gets an icon.
    EXPECT_TRUE(panel<cMissionEnemiesTypes>(enemiesPanel())->getIcons().empty());
    auto supplies = panel<cMissionSupplies>(suppliesPanel());
    // Binding no record after a load clears both the icons and the texts.
    supplies->setMission(nullptr);
    EXPECT_TRUE(supplies->getIcons().empty());
    EXPECT_TRUE(supplies->getTexts().empty());
}

TEST_F(MissionPanels, IncompleteDescriptionsShowOrMoveNothingTheyCannot)
{
    goals.m_enemiesCountByType.fromString(L"12 0 3 0");
    // No icon for kind 2: that kind is skipped, kind 0 alone uses layout 0.
    std::string noIcon = enemiesPanel();
    const std::size_t at = noIcon.find("<enemy_type2");
    // The 14 is the length of "</enemy_type2>", so the whole element, closing tag included, is
    // erased.
    noIcon.erase(at, noIcon.find("</enemy_type2>") + 14 - at);
    EXPECT_EQ(placed(*panel<cMissionEnemiesTypes>(noIcon)), (Placed{"11,20 12"}));

    // An order type outside the kinds never matches; kind 2 then stands nowhere in the orders and keeps its place.
    const std::string strayType = enemiesPanel(orders("enemies_types_orders", {9, 0, 7, 1}));
    EXPECT_EQ(placed(*panel<cMissionEnemiesTypes>(strayType)), (Placed{"11,30 12", "210,10 3"}));

    // "positions" without entries moves nothing.
    EXPECT_EQ(placed(*panel<cMissionEnemiesTypes>(enemiesPanel(orders("enemies_types_orders", {1, 0, 3, 2}), "<positions/>"))),
              (Placed{"10,10 12", "210,10 3"}));

    // Without the orders nothing else is read, so nothing can be shown.
    const auto bare = panel<cMissionEnemiesTypes>(enemiesPanel("", positions(2, 4)));
    EXPECT_TRUE(bare->getOrders().empty());
    EXPECT_TRUE(bare->getLayouts().empty());
    EXPECT_TRUE(bare->getIcons().empty());
}

TEST_F(MissionPanels, AwardsShowTheFourFinishValues)
{
    // fromString fills only the first entry; the others stay 0.
    goals.m_moneyFinish.fromString(L"500");
    const std::string texts = textTag("gold", "", 0, 0) + textTag("silver", "", 0, 20) + textTag("bronze", "", 0, 40) + textTag("woody", "", 0, 60);
    cMissionAwards awards;
    const Engine::cXML document = parseXml("<root><awards size=\"800,600\">" + texts + "</awards></root>");
    Engine::iXML* node = nullptr;
    ASSERT_TRUE(document.getChildAt(0, node));
    awards.load(node);
    // Changed after load but before setMission, these values still show, so the texts take their
    // values when the record is bound.
    goals.m_moneyFinish[1] = 40;
    goals.m_moneyFinish[3] = 7;
    awards.setMission(&goals);
    std::vector<std::wstring> shown;
    for (const char* name : {"gold", "silver", "bronze", "woody"})
        shown.push_back(dynamic_cast<guiText*>(awards.getChild(name))->getText());
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"500", L"40", L"0", L"7"}));
}

// ---- The collections page.

TEST_F(MissionGoals, TheCollectionsPageIsRequestedOverTheSelection)
{
    cShopExtendedView shop;
    g_shopExtendedView = &shop;
    shop.setContinueAllowed(true);
    // The app mode before the request, which the shop keeps as the place it was opened from.
    g_appMode = 2;
    open(0, 0).openCollectionsPage();
    EXPECT_EQ(Engine::cProfile::getString("shop_last_opened_page", ""), "collections");
    EXPECT_EQ(Engine::cProfile::getInt("page_base_upgrades_locked_state", 0), 1);
    EXPECT_EQ(Engine::cProfile::getInt("page_upgrades_locked_state", 0), 3);
    EXPECT_EQ(Engine::cProfile::getInt("page_supplies_locked_state", 0), 3);
    // The request moves the app to mode 4 and disallows continue in the shop.
    EXPECT_EQ(g_appMode, 4);
    EXPECT_EQ(shop.getOpenedFrom(), 2);
    EXPECT_FALSE(shop.isContinueAllowed());
    // The refresh flag stays raised until the view's next update, which clears it.
    EXPECT_TRUE(view->m_refreshRequested);
    view->update(0.1f);
    EXPECT_FALSE(view->m_refreshRequested);
    // The globals are put back so later tests do not see the shop or the changed modes.
    g_shopExtendedView = nullptr;
    g_appMode = -1;
    g_loadState = 0;
}

} // namespace
} // namespace missiongoalstest
