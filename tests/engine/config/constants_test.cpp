#include "config/cconstants.h"

#include <cstdlib>

#include "logic/frametimer.h"

#include "config_fixture.h"

using namespace Engine;
using namespace configtest;

namespace {

class ConstantsTest : public ConfigTest {
protected:
    cConstants& load(const std::string& body)
    {
        writeData("sys/constants.xml", std::string("<c><game app_directory=\"") + kApp + "\"/>" + body + "</c>");
        start();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        return *m_constants;
    }
    void TearDown() override
    {
        m_constants.reset();
        ConfigTest::TearDown();
    }
    std::unique_ptr<cConstants> m_constants;
};

TEST_F(ConstantsTest, TypedValuesAreParsed)
{
    cConstants& c = load(R"(<Time MinFps="30" MaxFps=" 60.5xyz"/>)"
                         R"(<g i="-12" u="4000000000" b1="1" b0="0" b2="2" bt="true" w="Wide text" v="1.5,2,0.25" vb="1 2 3"/>)");
    float f = 0;
    EXPECT_TRUE(c.getFloat("Time", "MinFps", f, 15.0f));
    EXPECT_EQ(f, 30.0f);
    EXPECT_TRUE(c.getFloat("Time", "MaxFps", f, 200.0f));
    EXPECT_EQ(f, 60.5f); // leading blanks skipped, reading stops at the first non-digit

    int32_t i = 0;
    EXPECT_TRUE(c.getInt("g", "i", i, 0));
    EXPECT_EQ(i, -12);
    uint32_t u = 0;
    EXPECT_TRUE(c.getULong("g", "u", u, 0));
    EXPECT_EQ(u, 4000000000u);

    bool b = false;
    EXPECT_TRUE(c.getBool("g", "b1", b, false));
    EXPECT_TRUE(b);
    EXPECT_TRUE(c.getBool("g", "b0", b, true));
    EXPECT_FALSE(b);
    EXPECT_TRUE(c.getBool("g", "b2", b, false)); // any number but 0 is true
    EXPECT_TRUE(b);
    b = true;
    EXPECT_TRUE(c.getBool("g", "bt", b, false)); // "true" is no number: the value stays
    EXPECT_TRUE(b);

    std::wstring w;
    std::string s;
    EXPECT_TRUE(c.getWString("g", "w", w));
    EXPECT_EQ(w, L"Wide text");
    EXPECT_TRUE(c.getString("g", "w", s));
    EXPECT_EQ(s, "Wide text");

    for (const char* key : {"v", "vb"}) {
        cVector3 v;
        EXPECT_TRUE(c.getVector3("g", key, v)) << key;
        EXPECT_EQ(v.x, key[1] ? 1.0f : 1.5f);
    }
    cVector3 v;
    c.getVector3("g", "v", v);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 0.25f);
}

TEST_F(ConstantsTest, MissingKeysWithDefaultsStoreTheDefault)
{
    cConstants& c = load("");
    int32_t i = 0;
    EXPECT_FALSE(c.getInt("game", "lives", i, 5));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(c.getInt("game", "lives", i, 7)); // the first default now stands
    EXPECT_EQ(i, 5);

    float f = 0;
    EXPECT_FALSE(c.getFloat("Time", "MaxFps", f, 200.0f));
    EXPECT_EQ(f, 200.0f);
    bool b = false;
    EXPECT_FALSE(c.getBool("graphics", "only_windowed", b, true));
    EXPECT_TRUE(b);
}

TEST_F(ConstantsTest, MissingKeysWithoutDefaultsStoreAnEmptyValue)
{
    cConstants& c = load("");
    std::string s = "kept";
    EXPECT_FALSE(c.getString("game", "nothing", s));
    EXPECT_EQ(s, "kept");
    int32_t i = 42;
    EXPECT_TRUE(c.getInt("game", "nothing", i, 5)); // found now, empty text: the output stays
    EXPECT_EQ(i, 42);
    cColor colour(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(c.getColor("graphics", "back_color", colour));
    EXPECT_TRUE(c.getColor("graphics", "back_color", colour));
    EXPECT_EQ(colour, cColor(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(ConstantsTest, ColoursWithAndWithoutAlpha)
{
    cConstants& c = load(R"(<graphics rgb="FF0000" argb="80FF0000" bad="zz"/>)");
    cColor colour(0.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_TRUE(c.getColor("graphics", "rgb", colour));
    EXPECT_EQ(colour, cColor(1.0f, 0.0f, 0.0f, 0.5f)); // alpha kept
    EXPECT_TRUE(c.getColor("graphics", "argb", colour));
    EXPECT_FLOAT_EQ(colour.a, 128.0f / 255.0f);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.0f);
    const cColor before = colour;
    EXPECT_TRUE(c.getColor("graphics", "bad", colour));
    EXPECT_EQ(colour, before);
}

TEST_F(ConstantsTest, GroupsAndKeysAreCaseSensitiveAndLaterGroupsOverwrite)
{
    cConstants& c = load(R"(<Time MaxFps="60"/><Time MaxFps="90" MinFps="20"/><empty/>)");
    float f = 0;
    EXPECT_TRUE(c.getFloat("Time", "MaxFps", f, 1.0f));
    EXPECT_EQ(f, 90.0f);
    EXPECT_TRUE(c.getFloat("Time", "MinFps", f, 1.0f));
    EXPECT_EQ(f, 20.0f);
    EXPECT_FALSE(c.getFloat("time", "MaxFps", f, 1.0f));
    EXPECT_FALSE(c.getFloat("Time", "maxfps", f, 1.0f));
    std::wstring w;
    EXPECT_FALSE(c.getWString("empty", "anything", w));
}

TEST_F(ConstantsTest, ABrokenFileKeepsWhatWasReadAndASecondInstanceIsRefused)
{
    cConstants& c = load(R"(<Time MaxFps="75"/><oops)");
    float f = 0;
    EXPECT_TRUE(c.getFloat("Time", "MaxFps", f, 1.0f));
    EXPECT_EQ(f, 75.0f);
    EXPECT_EQ(iConstants::s_instance, &c);
    try {
        cConstants second("sys/constants.xml");
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    EXPECT_EQ(iConstants::s_instance, &c);
}

// The shipped constants cap the frames at what a display shows: a frame whose
// work takes 1 ms is spaced 1/60 s from the next (within the timer's 1 ms
// resolution) instead of spinning at hundreds a second; a resting screen's
// at 1/24 s.
TEST_F(ConstantsTest, TheDataSetCapsFramesAtTheDisplaysRate)
{
    class cClock final : public iTimeSource {
    public:
        uint32_t now = 0;
        uint32_t tickCountMs() override { return now; }
        void sleepMs(uint32_t ms) override { now += ms; }
        void yield() override {}
    } clock;
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    writeData("sys/constants.xml", readBytes(fs::path(root) / "data/sys/constants.xml"));
    start();
    m_constants = std::make_unique<cConstants>("sys/constants.xml");
    cTimer timer(&clock);
    for (int frame = 0; frame < 10; ++frame) {
        clock.now += 1;
        timer.update();
        EXPECT_GE(timer.getRealDeltaTime(), 0.016f) << "frame " << frame;
        EXPECT_LE(timer.getRealDeltaTime(), 0.017f) << "frame " << frame;
    }
    // A screen at rest (only its ambient effects move) is paced at 24 a
    // second, from the next frame on, until it stops resting.
    timer.setResting(true);
    for (int frame = 0; frame < 3; ++frame) {
        clock.now += 1;
        timer.update();
        EXPECT_GE(timer.getRealDeltaTime(), 0.041f) << "resting frame " << frame;
        EXPECT_LE(timer.getRealDeltaTime(), 0.042f) << "resting frame " << frame;
    }
    timer.setResting(false);
    clock.now += 1;
    timer.update();
    EXPECT_LE(timer.getRealDeltaTime(), 0.017f);
}

// A damaged constants file cannot stop the game: a frame rate of zero or
// less (which would sleep for ever or leave the step unbounded) falls back
// to its default.
TEST_F(ConstantsTest, FrameRatesThatAreNotPositiveFallBackToTheirDefaults)
{
    class cClock final : public iTimeSource {
    public:
        uint32_t now = 0;
        uint32_t sleptMs = 0;
        uint32_t tickCountMs() override { return now; }
        void sleepMs(uint32_t ms) override { now += ms; sleptMs += ms; }
        void yield() override {}
    } clock;
    load(R"(<Time MinFps="-3" MaxFps="0" RestFps="0"/>)");
    cTimer timer(&clock);
    EXPECT_FLOAT_EQ(timer.getMinFps(), cTimer::kDefaultMinFps);
    timer.setResting(true);
    clock.now += 1;
    timer.update();
    EXPECT_EQ(clock.sleptMs, 4u); // 1/200 s less the frame's own millisecond
    clock.now += 3000;
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 1.0f / cTimer::kDefaultMinFps);
}

} // namespace
