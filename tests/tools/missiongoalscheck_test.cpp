// The data checker's rules for the mission start view's layout and the
// missions' start-view lists, on documents of their own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "missiongoalscheck.h"
#include "xmldocument.h"

namespace {

using Problems = std::vector<std::string>;

// Builds a panel element: an orders child named by orders, then positions, icons and a trailing
// text fragment, all inside name.
std::string panel(const std::string& name, const std::string& orders, const std::string& ordersBody, const std::string& positions,
                  const std::string& icons, const std::string& text)
{
    return "<" + name + "><" + orders + ">" + ordersBody + "</" + orders + "><positions>" + positions + "</positions><icons>" + icons +
           "</icons>" + text + "</" + name + ">";
}

// The defaults make a passing enemies panel: kinds 1 and 0 in the orders, one positions entry
// whose pos_0 is space-separated and pos_1 comma-separated, and an icon for each kind.
std::string enemies(const std::string& orders = R"(<o type="1"/><o type="0"/>)", const std::string& positions = R"(<p pos_0="1 2" pos_1="3,4"/>)",
                    const std::string& icons = "<enemy_type0/><enemy_type1/>", const std::string& text = "<text/>")
{
    return panel("enemies_types", "enemies_types_orders", orders, positions, icons, text);
}

std::string supplies(const std::string& text = "<text_proto/>")
{
    // One supply kind 5 and two position entries that carry only pos_0; passing an empty text
    // removes text_proto, which the "no count text" case relies on.
    return panel("supplies", "supply_types_orders", R"(<o type="5"/>)", R"(<p pos_0="0,0"/><p pos_0="9,9"/>)", "<supply_type5/>", text);
}

// The named children the layout needs; the argument replaces the accept button, whose default
// caption holds exactly one entry.
std::string named(const std::string& accept = R"(<button tag="accept"><caption><c/></caption></button>)")
{
    return accept + R"(<button tag="close"/><union tag="prompt_1"/><union tag="prompt_2"/><union tag="prompt_3"/>)"
                    R"(<text tag="caption1 title"/><text tag="caption2"/>)";
}

Problems checkLayout(const std::string& body)
{
    const std::string text = "<view>" + body + "</view>";
    // The body is wrapped in <view>, and the layout rule runs on that root.
    const Engine::cXML view(text.c_str(), text.size());
    return DataCheck::checkMissionGoalsLayout(view);
}

TEST(MissionGoalsCheck, ASoundLayoutPasses) { EXPECT_EQ(checkLayout(named() + enemies() + supplies()), Problems()); }

TEST(MissionGoalsCheck, EachLayoutFaultIsReported)
{
    // The "no close" case erases the 21 characters of <button tag="close"/> from the named
    // children, leaving the rest in place.
    struct Case {
        const char* name;
        std::string body;
        std::string problem;
    } const cases[] = {
        {"no close", named().replace(named().find(R"(<button tag="close"/>)"), 21, "") + enemies() + supplies(), "no child \"close\""},
        {"accept with two entries", named(R"(<button tag="accept"><caption><c/><c/></caption></button>)") + enemies() + supplies(),
         "accept: its caption needs exactly one entry, the label after the hero prompt"},
        {"a layout short of an offset", named() + enemies(R"(<o type="1"/><o type="0"/>)", R"(<p pos_0="1 2"/>)") + supplies(),
         "enemies_types/positions: entry 0 has no \"pos_1\""},
        {"no positions", named() + enemies(R"(<o type="1"/>)", "") + supplies(), "enemies_types/positions: missing or empty"},
        {"a kind without icon", named() + enemies(R"(<o type="1"/><o type="3"/>)") + supplies(), "enemies_types/icons: no \"enemy_type3\""},
        {"a kind outside the panel", named() + enemies(R"(<o type="4"/><o type="0"/>)") + supplies(),
         "enemies_types/enemies_types_orders: entry 0 names no kind 0 .. 3"},
        {"no count text", named() + enemies() + supplies(""), "supplies/text_proto: missing"},
        {"no panel", named() + supplies(), "enemies_types: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkLayout(c.body), Problems{c.problem});
    }
}

TEST(MissionGoalsCheck, EveryMissionHoldsItsThreeLists)
{
    // Missions count from 0. The first passes with five money numbers and space-separated
    // supplies; the second has three money numbers and an "x" among four enemy counts, and both
    // are reported as fewer than 4 numbers, while its comma-separated supplies pass.
    const std::string text = R"(<level>
      <mission money_finish="3,2,1,1,0" supplies_start="1 0 0 0 0 0" enemies_count_by_type="4,0,0,1"/>
      <mission money_finish="3,2,1" supplies_start="1,0,0,0,0,0" enemies_count_by_type="4,0,x,1"/>
    </level>)";
    const Engine::cXML level(text.c_str(), text.size());
    EXPECT_EQ(DataCheck::checkMissionGoalsLists(level),
              (Problems{"mission 1: \"money_finish\" holds fewer than 4 numbers", "mission 1: \"enemies_count_by_type\" holds fewer than 4 numbers"}));
}

} // namespace
