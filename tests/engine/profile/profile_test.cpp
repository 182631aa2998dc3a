// Profiles over a real file manager in a temporary per-user folder.
#include <fstream>
#include <vector>

#include "filemanager.h"
#include "profile/profileio.h"
#include "profile_fixture.h"
#include "textutil.h"

using Engine::cProfile;
using namespace profiletest;

namespace {

const char* const kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

void newProfileDefaults()
{
    cProfile::setInt("coins", 100);
    cProfile::setBool("music", true);
}

class Profiles : public ProfileFiles {
protected:
    void TearDown() override
    {
        Engine::setProfileWriter(nullptr);
        ProfileFiles::TearDown();
    }
};

} // namespace

TEST_F(Profiles, FirstStartWritesTheListAndThePropertyFile)
{
    EXPECT_FALSE(cProfile::profilesFileExists());
    auto* profile = new cProfile("Player");
    EXPECT_EQ(readUser("Profiles/profiles.xml"),
              std::string(kDecl) + "<Profiles NextID=\"2\" CurrentUser=\"Player\" NowPlaying=\"1\" >\n"
                                   "<Profile Name=\"Player\" ID=\"1\" />\n</Profiles>");
    EXPECT_EQ(profile->getCurrentProfileId(), "00000001");
    cProfile::setInt("coins", 5);
    cProfile::setString("name", "P&Q");
    delete profile;

    EXPECT_EQ(readUser("profiles/00000001.xml"),
              std::string(kDecl) + "<props name=\"Player\">\n<p n=\"coins\" v=\"5\" t=\"Int\" />\n"
                                   "<p n=\"name\" v=\"P&amp;Q\" t=\"String\" />\n</props>");
    EXPECT_EQ(readUser("Profiles/profiles.xml"),
              std::string(kDecl) + "<Profiles NextID=\"2\" CurrentUser=\"Player\" NowPlaying=\"0\" >\n"
                                   "<Profile Name=\"Player\" ID=\"1\" />\n</Profiles>");
    EXPECT_TRUE(cProfile::s_intValues.empty()) << "closing empties the stores";
    // Written anew, so scrambled on disk: the plain text is not there.
    std::ifstream raw(userPath("profiles/00000001.xml"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("<props>"), std::string::npos);
}

TEST_F(Profiles, ReopeningLoadsSavedValuesOverDefaultsAndNewNamesGetTheNextId)
{
    cProfile::setNewProfileHandler(&newProfileDefaults);
    saveCoins("Player", 7);
    restartFiles();
    {
        cProfile profile("Player");
        EXPECT_EQ(cProfile::getInt("coins", -1), 7);
        EXPECT_TRUE(cProfile::s_boolValues.at("music")) << "defaults stay under the loaded values";
    }
    {
        cProfile profile(L"Second");
        EXPECT_EQ(profile.getCurrentProfileId(), "00000002");
        EXPECT_EQ(cProfile::getInt("coins", -1), 100);
        std::vector<std::string> names;
        profile.getProfileNames(names);
        EXPECT_EQ(names, (std::vector<std::string>{"Player", "Second"}));
    }
    bool found = false;
    EXPECT_EQ(cProfile::readCurrentUser(&found), "Second");
    EXPECT_TRUE(found);
}

TEST_F(Profiles, ReadCurrentUserWithoutAListIsEmpty)
{
    bool found = true;
    EXPECT_EQ(cProfile::readCurrentUser(&found), "");
    EXPECT_FALSE(found);
}

TEST_F(Profiles, ASecondSaveKeepsThePreviousFileAsBackup)
{
    saveCoins("Player", 1);
    EXPECT_EQ(readUser("profiles/00000001.xml.backup"), "<missing>");
    saveCoins("Player", 2);
    EXPECT_NE(readUser("profiles/00000001.xml.backup").find("v=\"1\""), std::string::npos);
    EXPECT_NE(readUser("profiles/00000001.xml").find("v=\"2\""), std::string::npos);
}

TEST_F(Profiles, ABrokenOrMissingPropertyFileFallsBackToTheBackup)
{
    const std::pair<const char*, std::string> damages[] = {
        {"cut off", "<?xml version=\"1.0\"?>\n<props>\n<p n=\"coins\" v="},
        {"empty", ""},
        {"missing", "<remove>"},
    };
    for (const auto& [what, content] : damages) {
        SCOPED_TRACE(what);
        saveCoins("Player", 3);
        saveCoins("Player", 4);  // the backup holds the previous save: 3
        const fs::path file = userPath("profiles/00000001.xml");
        if (content == "<remove>")
            fs::remove(file);
        else
            writeBytes(file, content);
        EXPECT_EQ(coinsAfterRestart("Player"), 3);
        // Closing wrote a good property file again, and the broken one was
        // not copied over the good backup.
        EXPECT_NE(readUser("profiles/00000001.xml.backup").find("v=\"3\""), std::string::npos);
        fs::remove(userPath("profiles/00000001.xml.backup"));
        EXPECT_EQ(coinsAfterRestart("Player"), 3);
    }
}

TEST_F(Profiles, WithoutAnyReadableFileTheProfileStartsFromDefaults)
{
    cProfile::setNewProfileHandler(&newProfileDefaults);
    saveCoins("Player", 9);
    writeBytes(userPath("profiles/00000001.xml"), "<props><p");
    writeBytes(userPath("profiles/00000001.xml.backup"), "junk");
    EXPECT_EQ(coinsAfterRestart("Player"), 100);
}

namespace {

// Stands for a program that dies while writing: the temporary file is left
// half written and never renamed over the real one.
// After the crash nothing at all is written any more.
uint32_t g_crashAfter = 0;
bool g_dead = false;
uint32_t crashingWriter(Engine::iFileManager& files, const std::string& name, const std::string& text)
{
    if (g_dead)
        return 0;
    if (g_crashAfter == 0) {
        const fs::path target = fs::path(toString(files.getUserDir())) / name;
        std::ofstream temp(target.parent_path() / ("." + target.filename().string() + ".tmp1"), std::ios::binary);
        temp << text.substr(0, text.size() / 2);
        g_dead = true;
        return 0;
    }
    --g_crashAfter;
    return Engine::writeTextFile(files, name, text);
}

} // namespace

TEST_F(Profiles, ASaveInterruptedBeforeTheRenameLeavesThePreviousProfileReadable)
{
    // The property save writes the backup first, then the file itself: die at each step.
    for (uint32_t writesBeforeCrash : {0u, 1u}) {
        SCOPED_TRACE(writesBeforeCrash);
        saveCoins("Player", 5);
        saveCoins("Player", 5);
        {
            cProfile profile("Player");
            cProfile::setInt("coins", 6);
            g_crashAfter = writesBeforeCrash + 1;  // profiles.xml goes first
            g_dead = false;
            Engine::setProfileWriter(&crashingWriter);
            profile.save();
            EXPECT_TRUE(g_dead);
            Engine::setProfileWriter(nullptr);
            profile.setSaveSuppressed(true);  // the process is gone: nothing more is written
        }
        EXPECT_EQ(coinsAfterRestart("Player"), 5);
    }
}

TEST_F(Profiles, DeletingAProfileRemovesOnlyItsOwnFiles)
{
    writeBytes(userPath("profiles/profiles.xml"),
               "<Profiles NextID=\"123456790\" CurrentUser=\"Mid\">"
               "<Profile Name=\"Mid\" ID=\"12345678\"/><Profile Name=\"alpha\" ID=\"10\"/>"
               "<Profile Name=\"Zeta\" ID=\"123456789\"/><Profile Name=\"one\" ID=\"1\"/></Profiles>");
    const char* const own[] = {"12345678.xml", "12345678.xml.backup", "12345678.save",
                               "12345678_event_storage.xml"};
    const char* const others[] = {"123456789.xml", "123456789.save", "00000010.xml", "00000001.xml",
                                  "x12345678.xml"};
    for (const char* name : own)
        writeBytes(userPath(std::string("profiles/") + name), "<props/>");
    for (const char* name : others)
        writeBytes(userPath(std::string("profiles/") + name), "<props/>");
    restartFiles();

    auto* profile = new cProfile("Mid");
    EXPECT_EQ(profile->getCurrentProfileId(), "12345678");
    profile->deleteProfile("Mid");
    EXPECT_EQ(profile->getCurrentUser(), "Zeta") << "upper case sorts first";
    delete profile;

    for (const char* name : own)
        EXPECT_FALSE(fs::exists(userPath(std::string("profiles/") + name))) << name;
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(userPath(std::string("profiles/") + name))) << name;
    EXPECT_EQ(readUser("profiles/123456789.xml"), "<props/>") << "destroying after a delete writes nothing";
    bool found = false;
    EXPECT_EQ(cProfile::readCurrentUser(&found), "Zeta");
    EXPECT_TRUE(found);
}

TEST_F(Profiles, DeletingTheOnlyProfileRemovesTheList)
{
    saveCoins("Player", 1);
    saveCoins("Player", 2);
    restartFiles();
    {
        cProfile profile("Player");
        profile.deleteProfile("Player");
        EXPECT_EQ(profile.getCurrentUser(), "");
    }
    EXPECT_FALSE(cProfile::profilesFileExists());
    EXPECT_FALSE(fs::exists(userPath("profiles/profiles.xml")));
    EXPECT_FALSE(fs::exists(userPath("profiles/00000001.xml")));
    EXPECT_FALSE(fs::exists(userPath("profiles/00000001.xml.backup")));
}

TEST_F(Profiles, AnUnnamedProfileReadsAndWritesNothing)
{
    saveCoins("Player", 1);
    const std::string list = readUser("Profiles/profiles.xml");
    {
        cProfile profile("");
        cProfile::setInt("coins", 9);
        EXPECT_THROW(profile.getCurrentProfileId(), const char*);
        profile.save();
    }
    EXPECT_EQ(readUser("Profiles/profiles.xml"), list);
}

TEST_F(Profiles, ALongListIsWrittenWhole)
{
    const std::string longName(200, 'n');
    for (int i = 0; i < 40; ++i)
        saveCoins((longName + std::to_string(i)).c_str(), i);
    restartFiles();
    cProfile profile("last");
    std::vector<std::string> names;
    profile.getProfileNames(names);
    EXPECT_EQ(names.size(), 41u);
    EXPECT_EQ(profile.getCurrentProfileId(), "00000041");
}

TEST_F(Profiles, AListWithoutNextIdNeverHandsOutATakenId)
{
    writeBytes(userPath("profiles/profiles.xml"),
               "<Profiles CurrentUser=\"a\"><Profile Name=\"a\" ID=\"1\"/><Profile Name=\"b\" ID=\"2\"/></Profiles>");
    restartFiles();
    cProfile profile("c");
    EXPECT_EQ(profile.getCurrentProfileId(), "00000003");
}
