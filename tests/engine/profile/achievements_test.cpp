// Achievement progress routed into the open profile's unsigned-integer store.
#include <string>
#include <utility>
#include <vector>

#include "achievements.h"
#include "profile_fixture.h"
#include "xmldocument.h"

using Engine::cAchievementsSystem;
using Engine::cProfile;
using namespace profiletest;

namespace {

// Records every setValue call in order; getValue always answers -1 and the other operations do
// nothing.
class cRecordingDelegate final : public Engine::cAchievementsDelegate {
public:
    void setValue(const std::string& name, int32_t value) override { m_set.emplace_back(name, value); }
    void reservedNameOperation1(const std::string&) override {}
    void reservedNameOperation2(const std::string&) override {}
    int32_t getValue(const std::string&) override { return -1; }
    void flush() override {}
    std::vector<std::pair<std::string, int32_t>> m_set;
};

void loadNames(cAchievementsSystem& system, const std::string& xml)
{
    // The parsed document lives only for the duration of this call.
    const Engine::cXML doc(xml.data(), xml.size());
    system.load(&doc);
}

class Achievements : public ProfileFiles {
protected:
    // The global system is cleared before the base teardown clears profile values and removes the
    // folders.
    void TearDown() override
    {
        Engine::setAchievementsSystem(nullptr);
        ProfileFiles::TearDown();
    }
};

} // namespace

TEST_F(Achievements, ValuesAreMinusOneWithoutAProfileAndZeroAfterSynchronising)
{
    auto* system = new cAchievementsSystem();
    Engine::setAchievementsSystem(system);
    // The two listed names are what synchronising with a profile later fills in.
    loadNames(*system, R"(<n><items><item name="Hero"/><item name="Sniper"/></items></n>)");
    EXPECT_EQ(system->getValue("Hero"), -1);
    system->setProgress("Hero", 50);
    // With no profile open, progress is dropped rather than kept for later.
    EXPECT_TRUE(cProfile::s_uintValues.empty()) << "without a profile nothing is stored";

    {
        // Opening the profile creates a 0 entry for each listed name; unlisted names stay -1.
        cProfile profile("Player");  // its construction synchronises
        EXPECT_EQ(system->getValue("Hero"), 0);
        EXPECT_EQ(system->getValue("Sniper"), 0);
        EXPECT_EQ(system->getValue("Unlisted"), -1);
        EXPECT_TRUE(hasAchievementValue("Hero"));

        system->setProgress("Hero", 80);
        // The last write wins: 80 then 30 leaves 30.
        system->setProgress("Hero", 30);  // keeping the highest is the caller's business
        EXPECT_EQ(system->getValue("Hero"), 30);
    }
    EXPECT_EQ(system->getValue("Hero"), -1) << "no profile open";
    // Rescanning the folders and reopening the profile proves the 30 was saved when the scope
    // closed.
    restartFiles();
    cProfile profile("Player");
    EXPECT_EQ(system->getValue("Hero"), 30) << "the value went into the profile's file";
}

TEST_F(Achievements, LoadReplacesTheListAndSyncFeedsOtherDelegates)
{
    cAchievementsSystem system;
    loadNames(system, R"(<n><items><item name="A"/></items></n>)");
    loadNames(system, R"(<n><items><item name="B"/><item name="C"/></items></n>)");
    EXPECT_EQ(system.getNames(), (std::vector<std::string>{"B", "C"}));
    // A document without items empties the list, and load accepts a null document.
    loadNames(system, R"(<n/>)");
    EXPECT_TRUE(system.getNames().empty());
    system.load(nullptr);

    loadNames(system, R"(<n><items><item name="B"/></items></n>)");
    cProfile profile("Player");
    // Written straight into the store so that adding a delegate is what pushes the value out.
    cProfile::s_uintValues["B"] = 70;
    cRecordingDelegate other;
    system.addDelegate("other", &other);
    // addDelegate replays current values to the new delegate: exactly one call, B with 70.
    EXPECT_EQ(other.m_set, (std::vector<std::pair<std::string, int32_t>>{{"B", 70}}));
    system.setProgress("B", 90);
    EXPECT_EQ(other.m_set.back(), (std::pair<std::string, int32_t>{"B", 90}));
    // removeDelegate hands back the removed delegate once, then nullptr.
    EXPECT_EQ(system.removeDelegate("other"), &other);
    EXPECT_EQ(system.removeDelegate("other"), nullptr);
}
