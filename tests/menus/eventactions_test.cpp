// The event actions behind widget groups, over the real event manager: which
// command completes which event, what each tap reports, which address opens
// (through a recording opener first on PATH), what the group shows, and the
// creators' choice of action.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <typeinfo>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "events_fixture.h"
#include "gui/configurableunion.h"
#include "gui/text.h"
#include "app/purchases.h"
#include "menus/eventactions.h"
#include "menus/eventkinds.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"

using namespace eventstest;

namespace {

/** A text widget without a font that keeps its text, so that labels can be read back. */
class cFakeText final : public guiText {
public:
    // The font argument is null, so nothing is drawn; the label lives only in m_text and reads
    // back exactly as set.
    cFakeText(std::int32_t id, std::wstring text) : guiText(id, nullptr, "none"), m_text(std::move(text)) {}
    void setText(const std::wstring& text) override { m_text = text; }
    const std::wstring& getText() const override { return m_text; }

private:
    std::wstring m_text;
};

/** A plain child standing for a button or a check box. */
class cPlainChild final : public guiObject {
public:
    // The position is always zero and setPosition ignores its arguments, so layout never moves it.
    explicit cPlainChild(std::int32_t id) : guiObject(id) {}
    void render() override {}
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float, float) override {}
    void reload() override {}

private:
    Engine::cVector2 m_position;
};

/** A group with "check_box", "get", "amount" and "description". */
std::unique_ptr<cConfigurableGuiUnion> makeGroup(const std::wstring& amount = L"amount", const std::wstring& description = L"")
{
    // Group id 1 with null parents; each child takes the group's next child id as it is added,
    // under the tag the actions look up.
    auto group = std::make_unique<cConfigurableGuiUnion>(1, nullptr, nullptr);
    group->addChild(new cPlainChild(group->getNextChildId()), "check_box");
    group->addChild(new cPlainChild(group->getNextChildId()), "get");
    group->addChild(new cFakeText(group->getNextChildId(), amount), "amount");
    group->addChild(new cFakeText(group->getNextChildId(), description), "description");
    return group;
}

std::wstring textOf(const cConfigurableGuiUnion& group, const std::string& tag)
{
    // The cast assumes the tag names one of the text children.
    return dynamic_cast<const guiText*>(group.getChild(tag))->getText();
}

class Actions : public EventFiles {
protected:
    void SetUp() override
    {
        EventFiles::SetUp();
        // The opener records its arguments instead of starting a browser.
        m_bin = m_root / "bin";
        std::filesystem::create_directories(m_bin);
        m_opened = m_bin / "opened.txt";
        const std::filesystem::path opener = m_bin / "xdg-open";
        // The script appends its first argument, one per line, to opened.txt.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_opened.string() << "'\n";
        // owner_all includes the execute bit, so the script can run as a program.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        // An unset PATH is saved as empty so that TearDown still has a value to restore.
        m_oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        // Putting this directory first makes the recording opener the one found before any other.
        setenv("PATH", (m_bin.string() + ":" + m_oldPath).c_str(), 1);

        // Offers, messages and the beginners pack the actions read.
    writeData("bank/free_page.xml", R"(<f><free_actions>
      <weekly_gift amount="3" coldown="0" reward_type="stars"/>
      <starry amount="15" coldown="0" reward_type="stars"/>
      <golden amount="40" coldown="0" reward_type="coins"/>
      <empty amount="0" coldown="0" reward_type="stars"/>
      <plain amount="9" coldown="0" reward_type="none"/>
    </free_actions></f>)");
    // Three messages name actions; recieve_stars has no action attribute.
    writeData("message_center/message_center.xml", R"(<m><messages>
      <sale action="bonus_action"/><pack action="show_begginerspack"/><defence action="start_effective_defense_action"/>
      <recieve_stars/>
    </messages></m>)");
    // The beginners pack pays 300 coins, 5 stars and 2 extras for purchase key pack1.
    writeData("game/beginers_pack_dialog.xml", R"(<d purchase_key="pack1" packstars="5" packcoins="300" packaddcount="2"/>)");
    // The price carries a literal %d, which the beginners text test uses to show the price is not
    // expanded a second time.
    writeData("common/purchases.xml", R"(<p><payments><a purchase_key="pack1" default_price="$0.99 %d" amount="3"/></payments></p>)");
        startProgram();
        createPlayer();
        events().flushEventChanges();
        m_reports.log.clear();
    }
    void TearDown() override
    {
        // PATH is restored before the base TearDown undoes the rest of the fixture.
        setenv("PATH", m_oldPath.c_str(), 1);
        EventFiles::TearDown();
    }

    template <class E>
    E* add(E* event)
    {
        // The manager takes only the events it may offer; the test keeps the rest.
        if (!events().isEventAvailable(event))
            m_refused.emplace_back(event);
        // Queued and flushed whether accepted or refused; the pointer comes back either way, and
        // refused events are freed with the fixture through m_refused.
        events().queueEventChange(event, cEventManager::kChangeAdded);
        events().flushEventChanges();
        return event;
    }

    /**
     * The addresses opened so far, waiting for the expected count; a minute at
     * most, which only a hang reaches (the opener is a process of its own).
     */
    std::vector<std::string> opened(size_t expected)
    {
        std::vector<std::string> lines;
        // A one-minute deadline, polled every 10 ms.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < limit) {
            // Each pass rereads the file from the start, since the opener appends to it from
            // another process.
            lines.clear();
            std::ifstream in(m_opened);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // With an expected count of 0 the loop breaks after its first read, so opened(0)
            // reports what is there without waiting.
            if (lines.size() >= expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    std::vector<std::unique_ptr<cEventInfo>> m_refused;
    std::filesystem::path m_bin;
    std::filesystem::path m_opened;
    std::string m_oldPath;
};

// One row of the table: a factory for a fresh action, the command to send, whether the message
// event should end done, and the exact reports expected.
struct cActionCase {
    const char* name;
    std::function<std::unique_ptr<cActionForEvent>()> make;
    std::string command;
    bool completes;
    std::vector<std::string> reports;
};

TEST_F(Actions, EachActionCompletesAndReportsOnlyOnItsCommand)
{
    // Builds the report line a tap produces for an action name.
    const auto tap = [](const std::string& action) { return "tap_action_in_message_center action = " + action; };
    const std::vector<cActionCase> cases = {
        {"plain", [] { return std::make_unique<cActionForEvent>(); }, "anything", true, {}},
        {"free money", [] { return std::make_unique<cFreeMoneyAction>(); }, "get", false, {}},
        {"more games", [] { return std::make_unique<cMoreOurGamesAction>(); }, "get", true, {tap("MoreOurGames")}},
        {"more games, other", [] { return std::make_unique<cMoreOurGamesAction>(); }, "watch", false, {}},
        {"rate me", [] { return std::make_unique<cRateMeAction>(); }, "get", true, {tap("RateMe")}},
        {"subscribe", [] { return std::make_unique<cSubscribeAction>(); }, "get", true, {tap("Subscribe")}},
        {"tapjoy", [] { return std::make_unique<cTapjoyAction>(); }, "get", false, {}},
        {"tell a friend", [] { return std::make_unique<cTellAFriendAction>(); }, "get", true, {tap("TellAFriend")}},
        {"watch promo", [] { return std::make_unique<cWatchPromoAction>(); }, "get", true, {tap("WatchPromo")}},
        {"watch promo, other", [] { return std::make_unique<cWatchPromoAction>(); }, "getstars", false, {}},
        {"internet, get", [] { return std::make_unique<cWatchSomethingInInternetAction>("https://example.org/a"); }, "get", false, {}},
        {"bank page", [] { return std::make_unique<cOpenBankMessageAction>("free_page"); }, "get", false, {tap("free_page")}},
        {"bonus action", [] { return std::make_unique<cActionForStartBonusActionEvent>(); }, "x", false, {tap("BonusAction")}},
        {"beginners pack", [] { return std::make_unique<cActionShowBegginersPackActionEvent>(); }, "x", false, {tap("ShowBegginersPack")}},
        {"effective defence", [] { return std::make_unique<cActionEffectiveDefenceActionEvent>(); }, "x", true, {}},
        {"stars, get", [] { return std::make_unique<cRecieveStarsAction>(5, 0); }, "get", false, {}},
    };
    for (const cActionCase& row : cases) {
        // Each row gets its own message event, so one row's completion cannot carry over into the
        // next.
        auto* event = add(new cSimpleMessageEventInfo(std::string("msg_") + row.name));
        // The log is cleared after the add, so only the execute's reports are compared.
        m_reports.log.clear();
        std::unique_ptr<cActionForEvent> action = row.make();
        action->setEventId(event->getId());
        // Worked rows: a plain action completes on any command; the bank page reports a tap on
        // "get" but leaves the event open; the bonus, beginners and defence actions react to an
        // arbitrary "x".
        action->execute(row.command);
        // Completing the message itself reports nothing of its own.
        EXPECT_EQ(event->isDone(), row.completes) << row.name;
        EXPECT_EQ(m_reports.log, row.reports) << row.name;
    }
    EXPECT_TRUE(opened(0).empty()) << "the games page is empty by default, so nothing opens";
}

TEST_F(Actions, AnAddressOpensOnlyOnWatchAndIsReportedAsTheAction)
{
    auto* event = add(new cSimpleMessageEventInfo("news"));
    cWatchSomethingInInternetAction action("https://example.org/news?a=1;b=$(x)");
    action.setEventId(event->getId());
    // "get" on an address action neither completes the event nor opens anything.
    action.execute("get");
    EXPECT_FALSE(event->isDone());
    action.execute("watch");
    EXPECT_TRUE(event->isDone());
    EXPECT_EQ(m_reports.log, (std::vector<std::string>{"tap_action_in_message_center action = https://example.org/news?a=1;b=$(x)"}));
    // The characters ; and $( ) arrive unchanged in the script's first argument.
    EXPECT_EQ(opened(1), (std::vector<std::string>{"https://example.org/news?a=1;b=$(x)"})) << "handed over as one argument, never through a shell";

    // A link of another scheme is refused, but the tap still counts.
    auto* other = add(new cSimpleMessageEventInfo("local"));
    cWatchSomethingInInternetAction local("file:///etc/passwd");
    local.setEventId(other->getId());
    // A link of another scheme still completes the event.
    local.execute("watch");
    EXPECT_TRUE(other->isDone());
    // A link opened after it shows that the refused one never went out.
    auto* later = add(new cSimpleMessageEventInfo("later"));
    cWatchSomethingInInternetAction next("https://example.org/later");
    next.setEventId(later->getId());
    next.execute("watch");
    // Exactly two lines, in order: the refused link never reached the opener, and waiting for a
    // second line lets the later link arrive.
    EXPECT_EQ(opened(2), (std::vector<std::string>{"https://example.org/news?a=1;b=$(x)", "https://example.org/later"}));
}

TEST_F(Actions, RecievingStarsGrantsThemOnceWithThePopup)
{
    auto* gift = add(new cRecieveStarsEventInfo(7));
    const int before = g_gameState->getStars();
    // The creator builds the stars action from the gift and binds it to the gift's event.
    std::unique_ptr<cActionForEvent> action = createRecieveStarsAction(*gift);
    // Only "getstars" grants; "get" leaves the balance as it was.
    action->execute("get");
    EXPECT_EQ(g_gameState->getStars(), before);
    action->execute("getstars");
    EXPECT_EQ(g_gameState->getStars(), before + 7);
    EXPECT_TRUE(gift->isDone());
    // Exactly one popup, of kind 32, follows the grant.
    EXPECT_EQ(popups(), (std::vector<std::int32_t>{32}));
    EXPECT_EQ(m_reports.log.back(), "tap_action_in_message_center action = RecieveStars");
}

TEST_F(Actions, TheViewShowsTheDoneStateAndAnUnknownEventCountsAsDone)
{
    auto* offer = add(new cFreeMoneyEventInfo("weekly_gift"));
    auto group = makeGroup();
    auto* action = new cWatchPromoAction();
    action->setEventId(offer->getId());
    // The group takes ownership of the action; the raw pointer is kept only to drive it.
    group->setCommandHandler(std::unique_ptr<cCommandHandler>(action));
    // Before "get" the offer is open, so "get" and "amount" show and the check box is hidden.
    action->refreshView(0.0f);
    EXPECT_FALSE(group->getChild("check_box")->isVisible());
    EXPECT_TRUE(group->getChild("get")->isVisible());
    EXPECT_TRUE(group->getChild("amount")->isVisible());

    // A promo's "get" completes the offer, and the next refresh swaps the two states.
    action->execute("get");
    action->refreshView(0.0f);
    EXPECT_TRUE(group->getChild("check_box")->isVisible());
    EXPECT_FALSE(group->getChild("get")->isVisible());
    EXPECT_FALSE(group->getChild("amount")->isVisible());

    // A plain action shows only the check box; an id nobody knows is inert and done.
    auto plainGroup = makeGroup();
    // 9999 names no event, so "get" changes nothing and isDone reports true.
    auto* plain = new cActionForEvent(9999);
    plainGroup->setCommandHandler(std::unique_ptr<cCommandHandler>(plain));
    plain->execute("get");
    plain->refreshView(0.0f);
    EXPECT_TRUE(plain->isDone());
    EXPECT_TRUE(plainGroup->getChild("check_box")->isVisible());
    // The refresh turns the check box on but leaves "get" visible as well.
    EXPECT_TRUE(plainGroup->getChild("get")->isVisible());
}

TEST_F(Actions, TheFreeMoneyStepAdvancesTheLessonOfKindTen)
{
    auto* offer = add(new cFreeMoneyEventInfo("weekly_gift"));
    cTutorialManager* tutorials = getTutorialManager();
    ASSERT_NE(tutorials, nullptr);
    cFreeMoneyAction action;
    action.setEventId(offer->getId());
    // On "get" the base free-money action marks tutorial 10 completed.
    action.execute("get");
    EXPECT_TRUE(tutorials->isCompleted(10));
    EXPECT_FALSE(offer->isDone()) << "the base free-money action leaves the offer to its subclasses";
}

TEST_F(Actions, TheAmountLabelCarriesTheRewardSignAndAmount)
{
    // Labels per offer from the free page: starry pays 15 stars, golden 40 coins; empty has amount
    // 0 and plain reward none, and those two leave the label untouched.
    struct {
        const char* name;
        std::wstring label;
    } const cases[] = {
        {"starry", L"\u00A9 15"},
        {"golden", L"\u00AE 40"},
        {"empty", L"keep"},
        {"plain", L"keep"},
    };
    for (const auto& row : cases) {
        auto* offer = add(new cFreeMoneyEventInfo(row.name));
        // The label starts as "keep" so an untouched one can be told apart.
        auto group = makeGroup(L"keep");
        auto* action = new cFreeMoneyAction();
        action->setEventId(offer->getId());
        // setButton installs the action as the group's command handler and writes the label.
        action->setButton(group.get(), false);
        EXPECT_EQ(group->getCommandHandler(), action);
        EXPECT_EQ(textOf(*group, "amount"), row.label) << row.name;
    }
}

TEST_F(Actions, CreatorsPickTheActionByName)
{
    auto* promo = add(new cFreeMoneyEventInfo("watchpromo"));
    auto* games = add(new cFreeMoneyEventInfo("moreourgames"));
    auto* rate = add(new cFreeMoneyEventInfo("rateme"));
    // Free-money actions are chosen by the offer's name: watchpromo and moreourgames get their
    // actions, rateme gets none.
    const auto promoAction = createFreeMoneyAction(*promo);
    EXPECT_NE(dynamic_cast<cWatchPromoAction*>(promoAction.get()), nullptr);
    EXPECT_EQ(promoAction->getEventId(), promo->getId());
    EXPECT_NE(dynamic_cast<cMoreOurGamesAction*>(createFreeMoneyAction(*games).get()), nullptr);
    EXPECT_EQ(createFreeMoneyAction(*rate), nullptr);

    // Message names map through the message file's action attribute: sale, pack and defence to
    // their actions, the name bonus_action, itself an action value there, to the bonus action, and
    // an unknown name to the plain action.
    struct {
        const char* name;
        const char* type;
    } const cases[] = {
        {"sale", typeid(cActionForStartBonusActionEvent).name()},
        {"pack", typeid(cActionShowBegginersPackActionEvent).name()},
        {"defence", typeid(cActionEffectiveDefenceActionEvent).name()},
        {"bonus_action", typeid(cActionForStartBonusActionEvent).name()},
        {"hello", typeid(cActionForEvent).name()},
    };
    for (const auto& row : cases) {
        auto* message = add(new cSimpleMessageEventInfo(row.name));
        const auto action = createMessageAction(*message);
        // Compares the typeid names of the dynamic types as strings.
        EXPECT_STREQ(typeid(*action).name(), row.type) << row.name;
        EXPECT_EQ(action->getEventId(), message->getId());
    }
    // The recieve_stars entry of the message file supplies this node.
    EXPECT_NE(getRecieveStarsNode().get(), nullptr);
}

TEST_F(Actions, TheBeginnersTextTakesItsPlaceholdersLiterally)
{
    cPurchases purchases;
    // The global points at a local object only while setButton reads it and is cleared before the
    // local goes away.
    g_purchases = &purchases;
    auto group = makeGroup(L"", L"For %s: %d coins, %d stars, %d extras, %d %s %n");
    auto* action = new cActionShowBegginersPackActionEvent();
    action->setButton(group.get(), false);
    g_purchases = nullptr;
    // Worked result: the first %s takes the price "$0.99 %d" as it is, the next three %d take 300
    // coins, 5 stars and 2 extras, and the trailing %d %s %n stay as written.
    EXPECT_EQ(textOf(*group, "description"), L"For $0.99 %d: 300 coins, 5 stars, 2 extras, %d %s %n");
}

} // namespace
