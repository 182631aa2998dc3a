// The data checker's rule for hero tower list nodes, on nodes of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "herolistcheck.h"
#include "xmldocument.h"

namespace {

std::string entry(int world, const std::string& settings = R"(slots_total="4" slots_in_use="2")",
                  const std::string& list = R"(distance_to_drop="30")", const std::string& size = R"(slot_size="64,64")",
                  int kinds = 4, int prices = 2)
{
    std::string slots;
    for (int i = 0; i < kinds; ++i)
        slots += "<k/>";
    std::string priceList;
    for (int i = 0; i < prices; ++i)
        priceList += R"(<s price_stars="5"/>)";
    return R"(<world world_number=")" + std::to_string(world) + R"("><slots_settings )" + settings + "/><list " + list +
           "/><tower_icon_proto " + size + "/><slots>" + slots + R"(</slots><additional_slot><slot/><slots_settings><additional_slots>)" +
           priceList + "</additional_slots></slots_settings></additional_slot></world>";
}

std::vector<std::string> check(const std::string& entries, bool deck = true, const std::vector<int>& worlds = {0, 1})
{
    const std::string text = "<n><worlds>" + entries + "</worlds></n>";
    const Engine::cXML node(text.c_str(), text.size());
    return DataCheck::checkHeroListNode(node, worlds, deck);
}

TEST(HeroListCheck, ASoundNodePasses)
{
    EXPECT_EQ(check(entry(0) + entry(1)), std::vector<std::string>());
    EXPECT_EQ(check(entry(0, R"(slots_total="4" slots_in_use="2")", R"(distance_to_drop="30")", R"(slot_size="64,64")", 4, 0) + entry(1),
                    false, {1}),
              std::vector<std::string>())
        << "a collection needs no prices";
}

TEST(HeroListCheck, EachFaultIsReportedWithItsEntry)
{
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.entries), std::vector<std::string>{c.problem});
    }
}

} // namespace
