#include "config/clogmanager.h"

#include <regex>

#include "trace.h"

#include "config_fixture.h"

using namespace Engine;
using namespace configtest;

namespace {

std::tm g_now{};

std::tm fixedClock() { return g_now; }

void setClock(int hour, int minute, int second)
{
    g_now = std::tm{};
    g_now.tm_mday = 7;
    g_now.tm_mon = 2;
    g_now.tm_year = 124;
    g_now.tm_hour = hour;
    g_now.tm_min = minute;
    g_now.tm_sec = second;
}

const std::string kHeader = "07/03/2024 - 09:05:01 --------------------------------------------------------\n";

class LogTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        setClock(9, 5, 1);
        m_logs = std::make_unique<cLogManager>(toWString((m_root / "logs").string()), &fixedClock);
        fs::create_directories(m_root / "logs");
    }
    void TearDown() override
    {
        m_logs.reset();
        ConfigTest::TearDown();
    }
    std::string file(const std::string& name) { return readBytes(m_root / "logs" / (name + ".log")); }

    // The line number is shared by every log of the process: read the first one written.
    static unsigned numberOf(const std::string& line)
    {
        return static_cast<unsigned>(std::stoul(line.substr(line.find(" - ") + 3, 5)));
    }

    std::unique_ptr<cLogManager> m_logs;
};

TEST_F(LogTest, LinesCarryTheTimeAndOneCounterAcrossLogs)
{
    iLog* a = m_logs->getLog(L"alpha", true);
    iLog* b = m_logs->getLog(L"beta", true);
    setClock(13, 4, 59);
    a->printf("value %d and %.2f", 7, 1.5);
    b->writeLine(L"wide %ls", L"text");
    a->printf("%s", "third");
    const std::string alpha = file("alpha");
    const std::string beta = file("beta");
    ASSERT_EQ(alpha.rfind(kHeader, 0), 0u) << alpha;
    ASSERT_EQ(beta.rfind(kHeader, 0), 0u) << beta;
    const std::regex line(R"(\[13:04:59 - \d{5}\]\t)");
    const std::string first = alpha.substr(kHeader.size());
    const unsigned n = numberOf(first);
    char expectedAlpha[128];
    std::snprintf(expectedAlpha, sizeof expectedAlpha, "[13:04:59 - %05u]\tvalue 7 and 1.50\n[13:04:59 - %05u]\tthird\n",
                  n, n + 2);
    EXPECT_EQ(first, expectedAlpha);
    char expectedBeta[64];
    std::snprintf(expectedBeta, sizeof expectedBeta, "[13:04:59 - %05u]\twide text\n", n + 1);
    EXPECT_EQ(beta.substr(kHeader.size()), expectedBeta);
}

TEST_F(LogTest, SameNameGivesSameLogAndTruncateMattersOnlyAtOpening)
{
    writeBytes(m_root / "logs" / "keep.log", "old line\n");
    writeBytes(m_root / "logs" / "fresh.log", "old line\n");
    iLog* keep = m_logs->getLog(L"keep", false);
    EXPECT_EQ(m_logs->getLog(L"keep", true), keep);
    EXPECT_NE(m_logs->getLog(L"Keep", false), keep); // names are case-sensitive
    m_logs->getLog(L"fresh", true);
    EXPECT_EQ(file("keep"), "old line\n" + kHeader);
    EXPECT_EQ(file("fresh"), kHeader);
}

TEST_F(LogTest, UnopenableLogThrowsAndIsTriedAgain)
{
    m_logs.reset();
    cLogManager missing(toWString((m_root / "no" / "such").string()), &fixedClock);
    try {
        missing.getLog(L"x", true);
        FAIL() << "no exception";
    } catch (const cString<std::wstring>& text) {
        EXPECT_EQ(text.rfind(L"Unable to open [", 0), 0u);
        EXPECT_NE(text.find(L"x.log] log file."), std::wstring::npos);
    }
    fs::create_directories(m_root / "no" / "such");
    EXPECT_NE(missing.getLog(L"x", true), nullptr);
}

TEST_F(LogTest, DefaultFolderIsThePerUserFolder)
{
    m_logs.reset();
    start();
    cLogManager logs({}, &fixedClock);
    EXPECT_EQ(getLogManager(), &logs);
    logs.getLog(L"engine", true)->printf("hello");
    const std::string text = readBytes(userPath("engine.log"));
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    EXPECT_NE(text.find("]\thello\n"), std::string::npos);
}

} // namespace
