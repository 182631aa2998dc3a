// The data checker's rule for hero tower list nodes, on nodes of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "herolistcheck.h"
#include "xmldocument.h"

namespace {

// Builds one world entry whose defaults pass every rule: four kind buttons, two extra-slot prices
// and a slider inside the list. Each argument replaces one piece, so a case can break a single
// rule; for example kinds=3 writes three <k/> children and prices=1 writes one price.
std::string entry(int world, const std::string& settings = R"(slots_total="4" slots_in_use="2")",
                  const std::string& list = R"(distance_to_drop="30")", const std::string& size = R"(slot_size="64,64")",
                  int kinds = 4, int prices = 2, bool slider = true)
{
    std::string slots;
    for (int i = 0; i < kinds; ++i)
        slots += "<k/>";
    std::string priceList;
    for (int i = 0; i < prices; ++i)
        priceList += R"(<s price_stars="5"/>)";
    return R"(<world world_number=")" + std::to_string(world) + R"("><slots_settings )" + settings + "/><list " + list + ">" +
           (slider ? "<slider/>" : "") + "</list><tower_icon_proto " + size + "/><slots>" + slots + R"(</slots><additional_slot><slot/><slots_settings><additional_slots>)" +
           priceList + "</additional_slots></slots_settings></additional_slot></world>";
}

// Wraps the entries in <n><worlds>…</worlds></n> and runs the node rule, passing deck and the
// required world numbers straight through; by default worlds 0 and 1 are required.
std::vector<std::string> check(const std::string& entries, bool deck = true, const std::vector<int>& worlds = {0, 1})
{
    const std::string text = "<n><worlds>" + entries + "</worlds></n>";
    const Engine::cXML node(text.c_str(), text.size());
    return DataCheck::checkHeroListNode(node, worlds, deck);
}

TEST(HeroListCheck, ASoundNodePasses)
{
    EXPECT_EQ(check(entry(0) + entry(1)), std::vector<std::string>());
    // Checked with deck false and only world 1 required, a world 0 entry with no prices at all
    // still yields no problems.
    EXPECT_EQ(check(entry(0, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="30")", R"(slot_size="64,64")", 4, 0) + entry(1),
                    false, {1}),
              std::vector<std::string>())
        << "a collection needs no prices";
}

TEST(HeroListCheck, EachFaultIsReportedWithItsEntry)
{
    // Every case starts from passing entries, breaks one rule and expects exactly that one
    // message, prefixed with the path of the offending node such as "worlds/0/list".
    struct Case {
        const char* name;
        std::string entries;
        std::string problem;
    } const cases[] = {
        {"no world 0", entry(1), "worlds/0: no entry"},
        {"no hero world", entry(0), "worlds/1: no entry"},
        {"three kind buttons", entry(0) + entry(1, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="30")", R"(slot_size="64,64")", 3),
         "worlds/1/slots: fewer than four kind buttons"},
        {"in use above the total", entry(0, R"(slots_total="2" slots_in_use="3")") + entry(1),
         "worlds/0/slots_settings: \"slots_in_use\" outside 0 .. \"slots_total\""},
        {"no settings", entry(0, R"(x="1")") + entry(1), "worlds/0/slots_settings: no \"slots_total\" and \"slots_in_use\""},
        {"no drop distance", entry(0, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="0")") + entry(1),
         "worlds/0/list: no positive \"distance_to_drop\""},
        {"a flat slot", entry(0, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="30")", R"(slot_size="64,0")") + entry(1),
         "worlds/0/tower_icon_proto: no positive \"slot_size\""},
        {"a price short", entry(0, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="30")", R"(slot_size="64,64")", 4, 1) + entry(1),
         "worlds/0/additional_slot: fewer prices than extra slots"},
        {"a list without its slider",
         entry(0, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="30")", R"(slot_size="64,64")", 4, 2, false) + entry(1),
         "worlds/0/list: no \"slider\""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure inside this loop with the case's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.entries), std::vector<std::string>{c.problem});
    }
}

// Builds a shop column holding the given move element, a hero_collection and, only when deck is
// true, a hero_deck; both lists are the same world 0 with backgrounds <b> elements, each naming
// texture.
std::string heroColumn(const std::string& move, int backgrounds, const std::string& texture = "a.png", bool deck = true)
{
    std::string slots;
    for (int i = 0; i < backgrounds; ++i)
        slots += R"(<b texture=")" + texture + R"("/>)";
    const std::string list = R"(<worlds><world world_number="0"><floated_slot><slots>)" + slots + "</slots></floated_slot></world></worlds>";
    return "<shop_column>" + move + "<hero_collection>" + list + "</hero_collection>" +
           (deck ? "<hero_deck>" + list + "</hero_deck>" : std::string()) + "</shop_column>";
}

std::vector<std::string> checkColumn(const std::string& text)
{
    const Engine::cXML node(text.c_str(), text.size());
    // The texture test given to the check accepts only "a.png", so any other name counts as a
    // texture that does not load.
    return DataCheck::checkHeroColumn(node, [](const std::string& name) { return name == "a.png"; });
}

TEST(HeroListCheck, TheHeroColumnNeedsMoveBothListsAndFourFloatedBackgrounds)
{
    // A move button with group states 0 and 1, the form that passes.
    const std::string move = R"(<button_ex tag="move"><button><group group_id="0"/><group group_id="1"/></button></button_ex>)";
    EXPECT_EQ(checkColumn(heroColumn(move, 4)), std::vector<std::string>());
    // Problems are a list here because the collection and the deck share one list text, so a fault
    // in it shows up twice, once under each path.
    struct Case {
        const char* name;
        std::string column;
        std::vector<std::string> problems;
    } const cases[] = {
        {"no move", heroColumn(R"(<button_ex tag="tab_button"/>)", 4), {"move: no \"button_ex\" tagged \"move\""}},
        {"one state", heroColumn(R"(<button_ex tag="move"><button><group group_id="0"/></button></button_ex>)", 4),
         {"move: no button state 1"}},
        {"no deck", heroColumn(move, 4, "a.png", false), {"hero_deck: missing"}},
        {"three backgrounds", heroColumn(move, 3),
         {"hero_collection/worlds/0/floated_slot: fewer than four kind backgrounds under \"slots\"",
          "hero_deck/worlds/0/floated_slot: fewer than four kind backgrounds under \"slots\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkColumn(c.column), c.problems);
    }
    // Every background names missing.png and the deck is left out; the test pins the count at five
    // and checks only the first message, background 0 of the collection.
    const std::vector<std::string> broken = checkColumn(heroColumn(move, 4, "missing.png", false));
    ASSERT_EQ(broken.size(), 5u);
    EXPECT_EQ(broken[0], "hero_collection/worlds/0/floated_slot/slots: background 0 has no texture that loads");
}

} // namespace
