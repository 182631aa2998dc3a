// Statistics reports handed to every delegate with all their parameters.
#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports.h"

using Engine::cReportSystem;

namespace {

// Delegate that appends one line per call to a log shared by all delegates, prefixed by its tag,
// so a single vector shows the order in which delegates were called.
class cRecordingReports final : public Engine::iReportDelegate {
public:
    explicit cRecordingReports(std::vector<std::string>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}

    void logEvent(const char* name) override { record("event", name); }
    void logEventFlag(const char* name, va_list params) override { record("flag", name, params); }
    void logEventWithParams(const char* name, va_list params) override { record("params", name, params); }
    void beginTimedEvent(const char* name) override { record("begin", name); }
    void beginTimedEventWithParams(const char* name, va_list params) override { record("begin", name, params); }
    void endTimedEvent(const char* name) override { record("end", name); }
    void endTimedEventWithParams(const char* name, va_list params) override { record("end", name, params); }

private:
    void record(const char* kind, const char* name) { m_log.push_back(m_tag + " " + kind + " " + name); }
    // Reads the pairs raw, so the test sees exactly what the list holds.
    void record(const char* kind, const char* name, va_list params)
    {
        std::string line = m_tag + " " + kind + " " + name;
        // Pairs are read as key, then value, until a null key; a null value also ends the list and
        // drops its key. For example "wave", "3", "world", "1", nullptr gives " wave=3 world=1".
        while (const char* key = va_arg(params, const char*)) {
            const char* value = va_arg(params, const char*);
            if (value == nullptr)
                break;
            line += std::string(" ") + key + "=" + value;
        }
        m_log.push_back(line);
    }

    // Held by reference, so the caller's vector must outlive every delegate writing to it.
    std::vector<std::string>& m_log;
    std::string m_tag;
};

// Packs the variadic pairs into a va_list so composeReportText can be called directly; va_end has
// to run before the text is returned.
std::string compose(const char* name, ...)
{
    va_list params;
    va_start(params, name);
    std::string text = Engine::composeReportText(name, params);
    va_end(params);
    return text;
}

} // namespace

TEST(Reports, EveryDelegateInNameOrderReceivesTheEventWithAllItsPairs)
{
    std::vector<std::string> log;
    cRecordingReports second(log, "b");
    cRecordingReports first(log, "a");
    cRecordingReports intruder(log, "x");
    cReportSystem reports;
    // Added as "zz" then "aa", yet the expected log has "a" before "b": delivery follows the
    // delegate names, not the order of adding. The delegate under kLogDelegateName never shows up,
    // so the system's own delegate is not replaced.
    reports.addDelegate("zz", &second);
    reports.addDelegate("aa", &first);
    reports.addDelegate(cReportSystem::kLogDelegateName, &intruder);  // the system's own stays

    reports.logEventWithParams("use_supply", "wave", "3", "world", "1", nullptr);
    reports.beginTimedEvent("play_mission");
    reports.endTimedEventWithParams("play_mission", "reason", "win", nullptr);
    // An event with no pairs still reaches each delegate, with the name alone.
    reports.logEventWithParams("bare", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "a params use_supply wave=3 world=1", "b params use_supply wave=3 world=1",
                       "a begin play_mission", "b begin play_mission",
                       "a end play_mission reason=win", "b end play_mission reason=win",
                       "a params bare", "b params bare"}));
}

TEST(Reports, TheLogTextListsPairsByKeyAndKeepsTheFirstOfARepeatedKey)
{
    // Pairs are sorted by key, so "b", "2", "a", "1" becomes "a = 1 b = 2". A null value ends the
    // list, so in the last case nothing after "k" is read and only the name remains.
    EXPECT_EQ(compose("play_mission", "b", "2", "a", "1", nullptr), "play_mission a = 1 b = 2");
    EXPECT_EQ(compose("e", nullptr), "e");
    EXPECT_EQ(compose("e", "k", "first", "k", "second", nullptr), "e k = first");
    EXPECT_EQ(compose("e", "k", nullptr, "ignored", "x", nullptr), "e");
}

TEST(Reports, TheGlobalSetterReplacesAndDeletesTheOldSystem)
{
    Engine::setReportSystem(new cReportSystem());
    ASSERT_NE(Engine::getReportSystem(), nullptr);
    Engine::getReportSystem()->logEventWithParams("e", "k", "v", nullptr);
    Engine::setReportSystem(new cReportSystem());  // the first is deleted (the sanitizer build checks)
    // Clearing with nullptr leaves no global system behind for later tests.
    Engine::setReportSystem(nullptr);
    EXPECT_EQ(Engine::getReportSystem(), nullptr);
}
