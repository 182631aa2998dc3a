/*
 * Tests cSettings, which reads a settings file from the per-user folder, or from the data folder
 * when there is none, in plain or scrambled UTF-16, and saves it scrambled to the per-user folder.
 * Getters fill the output only from text they can parse, and asking for a missing key adds it with
 * an empty value, which is saved too. Further tests check that a broken file is copied aside as
 * ".broken" before it is replaced, that a save the disk refuses returns false and leaves the old
 * file, and that killing the program during saves, through killWhileWriting, still leaves a whole
 * file.
 */
#include "config/csettings.h"

#include "common/kill_writer.h"
#include "common/refusing_disk.h"
#include "config_fixture.h"

using namespace Engine;
using namespace configtest;

namespace {

const std::string kName = "sys/settings.xml";
const std::string kHead = R"(<?xml version="1.0" encoding="UTF-16"?><main>)";

class SettingsTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
    }
    // Returns the raw saved bytes (signature, then scrambled UTF-16) so tests can compare them
    // with scramble(utf16(...)).
    std::string userFile() { return readBytes(userPath(kName)); }
};

TEST_F(SettingsTest, SavedFileHasTheExactTextForm)
{
    start();
    {
        // The file is checked only after this block closes, so the save has happened by the time
        // settings is destroyed.
        cSettings settings(kName);
        settings.setInt("graphics", "width", 1024);
        settings.setBool("graphics", "fullscreen", true);
        settings.setFloat("Sound", "Sound", 0.5f);
        settings.setFloat("Sound", "Music", 1234567.0f);
        settings.setFloat("device", "tiny", 1e-7f);
        settings.setFloat("device", "tenth", 0.1f);
        settings.setColor("device", "tint", cColor(1.0f, 1.0f, 1.0f, 1.0f));
        settings.setColor("device", "orange", cColor(1.0f, 0.5f, 0.0f, 0.0f));
        settings.setVector3("v", "p", cVector3(1.0f, 2.5f, -3.0f));
        settings.setString("payments", "group", "B");
        settings.setUInt("v", "u", 4000000000u);
        settings.setLong("v", "l", -7);
        int32_t untouched = 3;
        // The missing key returns false and leaves the output alone, but it is added with an empty
        // value, which is why b="" appears in the saved text.
        EXPECT_FALSE(settings.getInt("a", "b", untouched)); // listed with an empty value
        EXPECT_EQ(untouched, 3);
    }
    // Groups and keys come out in byte order, capitals first, so "Sound" precedes "a". Floats are
    // written with six significant digits and three-digit exponents, so 1234567 becomes
    // 1.23457e+006. Colours are written as 0x hex, and a zero alpha leaves no leading digits,
    // giving 0xff8000.
    const std::string text = kHead + R"(<Sound Music="1.23457e+006" Sound="0.5" /><a b="" />)"
                             R"(<device orange="0xff8000" tenth="0.1" tint="0xffffffff" tiny="1e-007" />)"
                             R"(<graphics fullscreen="1" width="1024" /><payments group="B" />)"
                             R"(<v l="-7" p="1 2.5 -3" u="4000000000" /></main>)";
    EXPECT_EQ(userFile(), scramble(utf16(text, true)));
}

TEST_F(SettingsTest, GettersParseTheTextForms)
{
    writeUser(kName, utf16(kHead + R"(<g b2="2" bt="true" b1=" 1" c6="ff0000" c8="80ff0000" cx="0x80ff0000" )"
                                   R"(f="1e-007" i="-5x" n="" s="text" v1="1,2,3" v2="1 2 3" bad="abc"/></main>)",
                           true));
    start();
    cSettings settings(kName);
    bool b = false;
    // Here only 1 reads as true: "2" and "true" give false, while " 1" with a leading blank gives
    // true.
    EXPECT_TRUE(settings.getBool("g", "b2", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(settings.getBool("g", "bt", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(settings.getBool("g", "b1", b));
    EXPECT_TRUE(b);

    cColor c(0.0f, 0.0f, 1.0f, 0.25f);
    // Six hex digits leave alpha as it was; eight digits, with or without 0x, take alpha from the
    // first pair, so 80 hex gives 128/255.
    EXPECT_TRUE(settings.getColor("g", "c6", c));
    EXPECT_EQ(c, cColor(1.0f, 0.0f, 0.0f, 0.25f));
    for (const char* key : {"c8", "cx"}) {
        cColor full;
        EXPECT_TRUE(settings.getColor("g", key, full));
        EXPECT_FLOAT_EQ(full.a, 128.0f / 255.0f) << key;
        EXPECT_EQ(full.r, 1.0f) << key;
    }
    cColor kept(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(settings.getColor("g", "n", kept));
    EXPECT_EQ(kept, cColor(0.5f, 0.5f, 0.5f, 0.5f));

    float f = 0;
    EXPECT_TRUE(settings.getFloat("g", "f", f));
    EXPECT_FLOAT_EQ(f, 1e-7f);
    int32_t i = 0;
    // "-5x" reads as -5, while "abc" succeeds but leaves the 9 in place.
    EXPECT_TRUE(settings.getInt("g", "i", i));
    EXPECT_EQ(i, -5);
    i = 9;
    EXPECT_TRUE(settings.getInt("g", "bad", i));
    EXPECT_EQ(i, 9);
    // Vector components may be separated by commas or by blanks.
    for (const char* key : {"v1", "v2"}) {
        cVector3 v;
        EXPECT_TRUE(settings.getVector3("g", key, v));
        EXPECT_EQ(v.x, 1.0f);
        EXPECT_EQ(v.y, 2.0f);
        EXPECT_EQ(v.z, 3.0f);
    }
    std::string s = "default";
    EXPECT_TRUE(settings.getString("g", "n", s)); // an empty value turns a string empty
    EXPECT_EQ(s, "");
    EXPECT_TRUE(settings.getString("g", "s", s));
    EXPECT_EQ(s, "text");
    EXPECT_FALSE(settings.getString("G", "s", s)); // case-sensitive
}

TEST_F(SettingsTest, PlainAndScrambledFilesAreReadAndSavedScrambled)
{
    const std::string plain = utf16(kHead + R"(<graphics width="640" /></main>)", true);
    struct Case {
        const char* where;
        bool user;
        std::string bytes;
    };
    // Each source must load width 640, and the save always writes the scrambled form to the
    // per-user folder.
    const Case cases[] = {{"plain per-user file", true, plain},
                          {"scrambled per-user file", true, scramble(plain)},
                          {"plain data file", false, plain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::error_code ec;
        // Both copies are removed before each case so one case's file cannot be read in the next;
        // ec swallows the error for a missing file.
        fs::remove(userPath(kName), ec);
        fs::remove(m_root / "data" / kName, ec);
        c.user ? writeUser(kName, c.bytes) : writeData(kName, c.bytes);
        start();
        {
            cSettings settings(kName);
            int32_t width = 0;
            EXPECT_TRUE(settings.getInt("graphics", "width", width));
            EXPECT_EQ(width, 640);
        }
        EXPECT_EQ(userFile(), scramble(plain));
        // stop() releases the managers so the next case's start() begins fresh.
        stop();
    }
}

TEST_F(SettingsTest, OddValuesSurviveASaveAndALoad)
{
    // Quotes, angle brackets, ampersand, apostrophe, newline, tab and carriage return must all
    // come back unchanged after the save's escaping.
    const std::wstring odd = L"say \"hi\" <b> & 'x'\n\tend\r";
    start();
    {
        cSettings settings(kName);
        settings.setWString("payments", "group", odd);
        settings.setInt("graphics", "width", 800);
    }
    // Restarting makes the second cSettings read the value back from disk.
    stop();
    start();
    cSettings settings(kName);
    std::wstring back;
    EXPECT_TRUE(settings.getWString("payments", "group", back));
    EXPECT_EQ(back, odd);
    int32_t width = 0;
    EXPECT_TRUE(settings.getInt("graphics", "width", width));
    EXPECT_EQ(width, 800);
}

TEST_F(SettingsTest, ABrokenFileIsKeptAsideAndReplacedByAGoodOne)
{
    const std::string broken = utf16(kHead + R"(<graphics width="640" /><Sound Sound="0.5" <oops</main>)", true);
    writeUser(kName, broken);
    start();
    {
        cSettings settings(kName);
        int32_t width = 0;
        // Values read before the parse error are kept; on destruction the broken bytes are copied
        // to ".broken" and a good file is written, which the second load reads.
        EXPECT_TRUE(settings.getInt("graphics", "width", width)); // what the reader delivered stays
        EXPECT_EQ(width, 640);
    }
    EXPECT_EQ(readBytes(userPath(kName + ".broken")), broken);
    stop();
    start();
    cSettings settings(kName);
    int32_t width = 0;
    EXPECT_TRUE(settings.getInt("graphics", "width", width));
    EXPECT_EQ(width, 640);
}

// A save the disk refuses answers false and keeps the old file; every save
// writes every value, so the next one (the exit's) makes up for it. A broken
// file is replaced only once it is kept aside.
TEST_F(SettingsTest, ARefusedSaveKeepsTheOldFileAndTheNextSaveWritesIt)
{
    using testing_io::cRefusingDisk;
    const std::string broken = utf16(kHead + R"(<graphics width="640" <oops</main>)", true);
    writeUser(kName, broken);
    start();
    {
        cSettings settings(kName);
        settings.setInt("graphics", "height", 480);
        // The first pass refuses the rename to the ".broken" path and the second the rename to the
        // final path; each save returns false and leaves the broken file untouched.
        for (const char* pathEnd : {".broken", ""}) {
            SCOPED_TRACE(pathEnd);
            cRefusingDisk disk(cRefusingDisk::eStage::Rename, ENOSPC, pathEnd);
            EXPECT_FALSE(settings.saveSettings());
            EXPECT_EQ(userFile(), broken);
        }
        // With nothing refused, the broken file is kept aside first and then replaced.
        EXPECT_TRUE(settings.saveSettings());
        EXPECT_EQ(readBytes(userPath(kName + ".broken")), broken);
        settings.setInt("graphics", "height", 600);
        const std::string kept = userFile();
        {
            // This refusal is at the write stage, so the file saved just before stays byte for
            // byte.
            cRefusingDisk disk(cRefusingDisk::eStage::Write);
            EXPECT_FALSE(settings.saveSettings());
        }
        EXPECT_EQ(userFile(), kept);
    }
    stop();
    start();
    cSettings settings(kName);
    int32_t height = 0;
    EXPECT_TRUE(settings.getInt("graphics", "height", height));
    // The destructor's save at the end of the earlier block writes every value, including height
    // 600.
    EXPECT_EQ(height, 600) << "written at the end";
}

TEST_F(SettingsTest, MissingFileStartsEmptyAndWithoutFileManagerNothingIsWritten)
{
    start();
    {
        cSettings settings(kName);
        float volume = 1.0f;
        EXPECT_FALSE(settings.getFloat("Sound", "Sound", volume));
        EXPECT_EQ(volume, 1.0f);
    }
    // The getFloat call on the missing key added an empty Sound entry, so the file is saved even
    // though nothing was set.
    EXPECT_EQ(userFile(), scramble(utf16(kHead + R"(<Sound Sound="" /></main>)", true)));
    stop();
    // After stop() there is no file manager, so saveSettings returns false.
    cSettings settings(kName);
    settings.setInt("graphics", "width", 1);
    EXPECT_FALSE(settings.saveSettings());
}

} // namespace

// A program killed at any moment of a settings save: the file is the old or
// the new one, whole, and reads without being taken for broken.
TEST_F(SettingsTest, AKillAtAnyMomentOfASaveLeavesTheFileWhole)
{
    // A 100000-character value makes each save large enough to be interrupted partway.
    constexpr size_t kLength = 100000;
    const auto value = [](std::uint32_t round) { return std::string(kLength, static_cast<char>('a' + round % 26)); };
    start();
    {
        cSettings settings(kName);
        settings.setString("big", "value", value(0));
    }
    // Each round stores one letter repeated, chosen by round % 26; the check restarts the managers
    // and clears leftover temporaries, then requires a whole file holding a single round's value
    // and no ".broken" copy.
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(160), userPath("sys"),
        [&value](std::uint32_t round) {
            // static means one cSettings is created on the first round and reused by every later
            // round.
            static cSettings* settings = new cSettings(kName);
            settings->setString("big", "value", value(round));
            settings->saveSettings();
        },
        [&] {
            stop();
            start();
            // As the program's start: what interrupted writes left goes.
            m_files->removeStaleTemporaries();
            EXPECT_TRUE(userFile().size() > kLength) << "the file is there, whole";
            cSettings settings(kName);
            std::string text;
            EXPECT_TRUE(settings.getString("big", "value", text));
            EXPECT_EQ(text.size(), kLength);
            // No character differs from the first, so the value comes from a single round and is
            // not a mix of two.
            EXPECT_EQ(text.find_first_not_of(text.front()), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(userPath(kName + ".broken")));
        });
}
