/*
 * Tests cLog's file format, stamped through a fixed clock: a header line with the opening date and
 * time, then each line with its time and a counter shared by all logs of the process. Also tests
 * the program-wide log manager: a single instance exists from program start, it returns one log
 * per case-sensitive name, truncation applies only when a log is first opened, and a log that
 * cannot be opened throws and is retried on the next request. LogTest sets the clock to the
 * header's time and creates the logs folder before each test.
 */
#include "config/clogmanager.h"

#include <regex>

#include "trace.h"

#include "config_fixture.h"

using namespace Engine;
using namespace configtest;

namespace {

// fixedClock returns this value, and each cLog is given fixedClock, so every stamp follows
// setClock.
std::tm g_now{};

std::tm fixedClock() { return g_now; }

void setClock(int hour, int minute, int second)
{
    // The struct is cleared so unset fields are zero; tm_mon counts from zero and tm_year from
    // 1900, and kHeader has to match these values.
    g_now = std::tm{};
    g_now.tm_mday = 7;
    g_now.tm_mon = 2;
    g_now.tm_year = 124;
    g_now.tm_hour = hour;
    g_now.tm_min = minute;
    g_now.tm_sec = second;
}

// Written when the log opens at 09:05:01, set by SetUp, followed by a row of dashes.
const std::string kHeader = "07/03/2024 - 09:05:01 --------------------------------------------------------\n";
// The program's manager stamps with the local time.
const std::regex kAnyHeader(R"(\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d -{56}\n)");

class LogTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        setClock(9, 5, 1);
        fs::create_directories(m_root / "logs");
    }
    std::wstring path(const std::string& name) const { return toWString((m_root / "logs" / (name + ".log")).string()); }
    std::string file(const std::string& name) { return readBytes(m_root / "logs" / (name + ".log")); }

    // The program's one manager keeps its logs for the whole run: each test uses names of its own.
    static iLogManager& manager() { return *getLogManager(); }

    // The line number is shared by every log of the process: read the first one written.
    static unsigned numberOf(const std::string& line)
    {
        // Stamps look like "[13:04:59 - 00012]", and the five digits after " - " give 12.
        return static_cast<unsigned>(std::stoul(line.substr(line.find(" - ") + 3, 5)));
    }
};

TEST_F(LogTest, ManagerExistsFromProgramStart)
{
    ASSERT_NE(iLogManager::s_instance, nullptr);
    EXPECT_EQ(getLogManager(), iLogManager::s_instance);
    // Creating a second manager throws a const char*, and the existing one stays in place.
    EXPECT_THROW(cLogManager second, const char*);
    EXPECT_NE(getLogManager(), nullptr);
}

TEST_F(LogTest, LinesCarryTheTimeAndOneCounterAcrossLogs)
{
    // Both logs open before the clock moves on, so both headers carry the opening time and the
    // lines carry 13:04:59.
    cLog a(path("alpha"), true, &fixedClock);
    cLog b(path("beta"), true, &fixedClock);
    setClock(13, 4, 59);
    a.printf("value %d and %.2f", 7, 1.5);
    b.writeLine(L"wide %ls", L"text");
    a.printf("%s", "third");
    const std::string alpha = file("alpha");
    const std::string beta = file("beta");
    ASSERT_EQ(alpha.rfind(kHeader, 0), 0u) << alpha;
    ASSERT_EQ(beta.rfind(kHeader, 0), 0u) << beta;
    const std::string first = alpha.substr(kHeader.size());
    const unsigned n = numberOf(first);
    char expectedAlpha[128];
    // alpha gets n and n+2 because beta's line took n+1 from the shared counter in between.
    std::snprintf(expectedAlpha, sizeof expectedAlpha, "[13:04:59 - %05u]\tvalue 7 and 1.50\n[13:04:59 - %05u]\tthird\n",
                  n, n + 2);
    EXPECT_EQ(first, expectedAlpha);
    char expectedBeta[64];
    std::snprintf(expectedBeta, sizeof expectedBeta, "[13:04:59 - %05u]\twide text\n", n + 1);
    EXPECT_EQ(beta.substr(kHeader.size()), expectedBeta);
}

TEST_F(LogTest, SameNameGivesSameLogAndTruncateMattersOnlyAtOpening)
{
    start();
    // The old lines are written before start() opens the logs, so the truncate flag decides
    // whether they survive.
    writeUser("keep.log", "old line\n");
    writeUser("fresh.log", "old line\n");
    iLog* keep = manager().getLog(L"keep", false);
    // The log is already open, so true here returns the same log and does not truncate it.
    EXPECT_EQ(manager().getLog(L"keep", true), keep);
    EXPECT_NE(manager().getLog(L"Keep", false), keep); // names are case-sensitive
    manager().getLog(L"fresh", true);
    keep->printf("hello");
    const std::string kept = readBytes(userPath("keep.log"));
    ASSERT_EQ(kept.rfind("old line\n", 0), 0u) << kept;
    std::smatch header;
    // 9 is the length of "old line\n"; the kept log has a new header appended right after it.
    const std::string rest = kept.substr(9);
    ASSERT_TRUE(std::regex_search(rest, header, kAnyHeader, std::regex_constants::match_continuous)) << kept;
    EXPECT_NE(rest.find("]\thello\n"), std::string::npos);
    // The truncated log holds nothing but its header.
    EXPECT_TRUE(std::regex_match(readBytes(userPath("fresh.log")), kAnyHeader));
}

TEST_F(LogTest, UnopenableLogThrowsAndIsTriedAgain)
{
    // Without a per-user folder there is nowhere to write.
    try {
        manager().getLog(L"retry", true);
        FAIL() << "no exception";
    } catch (const cString<std::wstring>& text) {
        EXPECT_EQ(text.rfind(L"Unable to open [", 0), 0u);
        EXPECT_NE(text.find(L"retry.log] log file."), std::wstring::npos);
    }
    start();
    // The failed open was not remembered, so after start() the same name opens and creates the
    // file.
    EXPECT_NE(manager().getLog(L"retry", true), nullptr);
    EXPECT_TRUE(fs::exists(userPath("retry.log")));
}

TEST_F(LogTest, UnopenableFileThrows)
{
    // The folder "no/such" does not exist, so the constructor throws.
    EXPECT_THROW(cLog(path("no/such/x"), true, &fixedClock), cString<std::wstring>);
}

} // namespace
