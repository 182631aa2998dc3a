// What the trace lets through to stderr. The problems seen are remembered for
// the whole process, so every test traces texts of its own.
#include "config/tracepolicy.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trace.h"

using namespace Engine;

namespace {

class Trace : public ::testing::Test {
protected:
    void SetUp() override
    {
        summarizeTrace(); // nothing counted by earlier tests comes out here
        // Chatter off is the starting state every test assumes.
        setTraceChatter(false);
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        // Chatter off and no listener are restored, then a summary sends this test's repeat counts
        // to the capture that is about to be discarded, not to the next test.
        setTraceChatter(false);
        setTraceListener(nullptr, nullptr);
        summarizeTrace();
        ::testing::internal::GetCapturedStderr();
    }
    /** Everything written to stderr since the last call. */
    static std::string written()
    {
        // GetCapturedStderr ends the capture, so a new one starts at once; each call thus returns
        // only what was written since the previous call.
        std::string text = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return text;
    }
};

TEST_F(Trace, ProblemsAndChatterAreToldApart)
{
    // The table mixes tagged problems ((EE), (WW:...), [EE]), untagged ones worded with can't, not
    // found or failed, and chatter that includes an (II) tag and the empty text.
    const struct {
        const char* text;
        eTraceKind kind;
    } cases[] = {
        {"(EE) XML error: %s.", eTraceKind::Problem},
        {"(WW:guiButton::setState) it == m_groups.end()", eTraceKind::Problem},
        {"[EE] Call %s with error %d", eTraceKind::Problem},
        {"** Particle '%s' can't be loaded: %s.", eTraceKind::Problem},
        {"Can't load '%s' animation", eTraceKind::Problem},
        {"File '%s' not found.", eTraceKind::Problem},
        {"[HttpClient] request failed: code %d", eTraceKind::Problem},
        {"[decodeJpeg] %s", eTraceKind::Problem},
        {"Assertion failed: %s, file %s, line %d", eTraceKind::Problem},
        {"bullet damage enemy with %f hit coefficient", eTraceKind::Chatter},
        {"add %f exp to tower", eTraceKind::Chatter},
        {"enemy HIT by fire. fire dmg is %f", eTraceKind::Chatter},
        {" --- Wave %d of %d started", eTraceKind::Chatter},
        {"(II) Stars added: %d", eTraceKind::Chatter},
        {"Screen size %d x %d", eTraceKind::Chatter},
        {"", eTraceKind::Chatter},
    };
    for (const auto& c : cases) {
        // Each text must get the same kind whether classified as a finished line or as a format;
        // streaming the text names the failing case.
        EXPECT_EQ(classifyTraceText(c.text), c.kind) << c.text;
        EXPECT_EQ(classifyTraceFormat(c.text), c.kind) << c.text;
    }
}

TEST_F(Trace, ChatterIsSilentUntilSwitchedOnAndThenWaitsForTheFrame)
{
    // With chatter off, chatter and traceDump lines are dropped rather than held: the flush here
    // writes nothing, and none of them appear after chatter is switched on.
    trace("add %f exp to tower", 20.0);
    trace(" --- Mission load: world %d, mission %d", 0, 1);
    traceDump("%s", "Profile: ----------");
    flushTrace();
    EXPECT_EQ(written(), "");

    setTraceChatter(true);
    trace("add %f exp to tower", 20.0);
    traceDump("Emitters=%d ExtEmitters=%d\n", 3, 4);
    trace("%s", "");
    EXPECT_EQ(written(), "") << "held for the frame's end";
    flushTrace();
    // traceDump's own trailing newline is not doubled: the Emitters line ends in one newline, and
    // the empty trace adds the last one.
    EXPECT_EQ(written(), "add 20.000000 exp to tower\nEmitters=3 ExtEmitters=4\n\n");
}

TEST_F(Trace, AProblemComesOnceAndItsRepeatsAsACountAtTheEnd)
{
    // Repeats are judged on the finished text: tower_a five times gives one line now and 4 in the
    // summary, while tower_b differs in its argument and is a line of its own.
    for (int i = 0; i < 5; ++i)
        trace("(WW) Texture '%s' is missing", "tower_a.png");
    trace("(WW) Texture '%s' is missing", "tower_b.png");
    trace("(EE) Settings not saved: %s", "disk full");
    traceDump("%s", "(WW) Perk 'speed' already loaded");
    traceDump("%s", "(WW) Perk 'speed' already loaded");
    EXPECT_EQ(written(), "(WW) Texture 'tower_a.png' is missing\n(WW) Texture 'tower_b.png' is missing\n"
                         "(EE) Settings not saved: disk full\n(WW) Perk 'speed' already loaded\n");
    // The summary names only lines that repeated, with the count beyond the first occurrence, and
    // time stays singular for 1.
    summarizeTrace();
    EXPECT_EQ(written(), "(WW) Texture 'tower_a.png' is missing (repeated 4 more times)\n"
                         "(WW) Perk 'speed' already loaded (repeated 1 more time)\n");
    // After a summary the line is still known, so it is not written again, only counted anew.
    trace("(WW) Texture '%s' is missing", "tower_a.png");
    summarizeTrace();
    EXPECT_EQ(written(), "(WW) Texture 'tower_a.png' is missing (repeated 1 more time)\n")
        << "a line already written is counted anew after a summary";
}

TEST_F(Trace, OnePlaceWritesABoundedNumberOfDistinctLines)
{
    // All texts come from one format: unit 0 to kTraceLinesPerPlace-1 are written, the 5 beyond
    // are only counted and summarized under the unexpanded format.
    for (unsigned i = 0; i < kTraceLinesPerPlace + 5; ++i)
        trace("(WW) unit %u stands off its path", i);
    const std::string text = written();
    EXPECT_NE(text.find("unit 0 stands"), std::string::npos);
    EXPECT_NE(text.find("unit " + std::to_string(kTraceLinesPerPlace - 1) + " stands"), std::string::npos);
    EXPECT_EQ(text.find("unit " + std::to_string(kTraceLinesPerPlace) + " stands"), std::string::npos);
    summarizeTrace();
    EXPECT_EQ(written(), "(and 5 more lines like: (WW) unit %u stands off its path)\n");
}

TEST_F(Trace, ChatterHeldBeforeAProblemIsWrittenBeforeIt)
{
    setTraceChatter(true);
    // A problem writes the held chatter first, so stderr keeps the order of calls without waiting
    // for flushTrace.
    trace(" --- Precaching resources for mode: %d", 3);
    trace("(EE) Unknown resource %s", "ghost.png");
    EXPECT_EQ(written(), " --- Precaching resources for mode: 3\n(EE) Unknown resource ghost.png\n");
}

TEST_F(Trace, TheListenerHearsEveryLineWhateverReachesStderr)
{
    std::vector<std::string> heard;
    setTraceListener([](const std::string& line, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(line); },
                     &heard);
    // The listener hears chatter while chatter is off, and each repeat of a problem, without
    // trailing newlines.
    trace("crit! damage is %f", 4.0);
    trace("(WW) Tower %d has no gun", 7);
    trace("(WW) Tower %d has no gun", 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"crit! damage is 4.000000", "(WW) Tower 7 has no gun",
                                               "(WW) Tower 7 has no gun"}));
    flushTrace();
    // stderr got the Tower line once: the chatter was off and the repeat was only counted.
    EXPECT_EQ(written(), "(WW) Tower 7 has no gun\n");
}

} // namespace
