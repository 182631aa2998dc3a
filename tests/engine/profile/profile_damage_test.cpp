// Damaged, missing and half-written player files: no player ever loses
// progress to another one, a file that does not read whole is never used
// and never overwritten, and a new player never takes a used id.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "filemanager.h"
#include "profile_fixture.h"
#include "trace.h"

using Engine::cProfile;
using namespace profiletest;

namespace {

// Collects every trace line so tests can check what the profile code reported.
class ProfileDamage : public ProfileFiles {
protected:
    void SetUp() override
    {
        ProfileFiles::SetUp();
        // This object is passed as the context the static collect casts back.
        Engine::setTraceListener(&ProfileDamage::collect, this);
    }
    void TearDown() override
    {
        Engine::setTraceListener(nullptr, nullptr);
        // The damaged-player report is static, so it is cleared or it would carry into the next
        // test.
        cProfile::clearDamagedPlayer();
        ProfileFiles::TearDown();
    }

    static void collect(const std::string& line, void* self) { static_cast<ProfileDamage*>(self)->traces.push_back(line); }
    // True when any collected line contains the text.
    bool traced(const std::string& part) const
    {
        return std::any_of(traces.begin(), traces.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    int32_t coinsOf(const char* name)
    {
        // Each call rescans the folders as a new program start would; -1 means the profile holds
        // no coins, as for a new player.
        restartFiles();
        cProfile profile(name);
        return cProfile::getInt("coins", -1);
    }
    std::string idOf(const char* name)
    {
        restartFiles();
        cProfile profile(name);
        // Save suppression keeps the closing profile from saving its values.
        profile.setSaveSuppressed(true);
        return profile.getCurrentProfileId();
    }

    std::vector<std::string> traces;
};

// Lists that must never be used: unreadable bytes, an empty file, a document cut off mid-entry, a
// duplicated ID, and an entry without a Name.
const std::pair<const char*, const char*> kBrokenLists[] = {
    {"random bytes", "\x8f\x03\xe2 not xml \x01\x7f"},
    {"empty", ""},
    {"cut off", "<?xml version=\"1.0\"?>\n<Profiles NextID=\"3\" CurrentUser=\"Bob\">\n<Profile Name=\"Bob\" ID=\"1\""},
    {"an id twice", "<Profiles NextID=\"3\" CurrentUser=\"Bob\"><Profile Name=\"Anna\" ID=\"2\"/><Profile Name=\"Bob\" ID=\"2\"/></Profiles>"},
    {"an entry without a name", "<Profiles NextID=\"1\"><Profile ID=\"1\"/></Profiles>"},
};

} // namespace

TEST_F(ProfileDamage, ADamagedListIsReadFromItsBackupAndKeptAside)
{
    for (const auto& [what, bytes] : kBrokenLists) {
        SCOPED_TRACE(what);
        // Only the list is broken here; its backup from the second save is good.
        twoPlayers();
        writeBytes(userPath("profiles/profiles.xml"), bytes);
        restartFiles();
        EXPECT_EQ(cProfile::readCurrentUser(), "Bob");
        EXPECT_EQ(coinsOf("Anna"), 11);
        EXPECT_EQ(coinsOf("Bob"), 22);
        EXPECT_EQ(idOf("Anna"), "00000001");
        // The backup's NextID of 3 is honoured, so Cid gets 3 rather than reusing 1 or 2.
        EXPECT_EQ(idOf("Cid"), "00000003") << "a new player takes a new id";
        EXPECT_EQ(raw("profiles/profiles.xml.damaged"), bytes) << "the damaged list is kept, not overwritten";
        // Clearing the folder and rescanning makes each case start from nothing.
        fs::remove_all(userPath("profiles"));
        restartFiles();
    }
}

// Neither the list nor its backup reads: the players are found by their own
// files, which stay byte for byte as they were, and the one written last is
// current.
TEST_F(ProfileDamage, WithoutAReadableListThePlayersAreFoundByTheirFiles)
{
    for (const auto& [what, bytes] : kBrokenLists) {
        SCOPED_TRACE(what);
        twoPlayers();
        writeBytes(userPath("profiles/profiles.xml"), bytes);
        writeBytes(userPath("profiles/profiles.xml.backup"), bytes);
        restartFiles();
        // Snapshot taken after the rescan but before any profile opens, to prove nothing below
        // rewrites a player's own files.
        const std::map<std::string, std::string> before = filesOnDisk();
        bool found = false;
        // Anna's mission save and event store were written after Bob's values.
        EXPECT_EQ(cProfile::readCurrentUser(&found), "Anna") << "the player whose files were written last";
        EXPECT_TRUE(found);
        restartFiles();
        {
            cProfile profile("Cid");
            // Ids 1 and 2 are on disk, so the newcomer gets 3.
            EXPECT_EQ(profile.getCurrentProfileId(), "00000003");
            std::vector<std::string> names;
            profile.getProfileNames(names);
            EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Bob", "Cid"}));
        }
        // The list files are left out because they are rewritten.
        for (const char* own : {"00000001.xml", "00000001.xml.backup", "00000001.save", "00000001_event_storage.xml",
                                "00000002.xml", "00000002.xml.backup"})
            EXPECT_EQ(raw(std::string("profiles/") + own), before.at(own)) << own;
        EXPECT_EQ(coinsOf("Anna"), 11);
        EXPECT_EQ(coinsOf("Bob"), 22);
        EXPECT_TRUE(cProfile::getDamagedPlayer().empty());
        fs::remove_all(userPath("profiles"));
        restartFiles();
    }
}

// Files that name nobody (written before files carried their owner, or
// damaged) cannot be listed: they stay as they are, whatever list is read,
// and their id is never handed out.
TEST_F(ProfileDamage, FilesThatNameNobodyStayAndTheirIdsStayTaken)
{
    const std::string nameless = "<props><p n=\"coins\" v=\"5\" t=\"Int\"/></props>";
    // A property file with no owner's name, which cannot be put into any list.
    writeBytes(userPath("profiles/00000001.xml"), nameless);
    writeBytes(userPath("profiles/00000004.save"), "mission");
    // A hidden name with a random suffix, as an interrupted write leaves behind.
    writeBytes(userPath("profiles/.00000005.xml.Ab12Cd"), "half a write");
    const std::map<std::string, std::string> before = filesOnDisk();
    restartFiles();
    EXPECT_EQ(cProfile::readCurrentUser(), "");
    // No list exists, and id 1 is held by the nameless file, so Anna gets 2.
    EXPECT_EQ(idOf("Anna"), "00000002") << "the ids on disk are never handed out";

    // A whole list that simply lacks them.
    const char* const empty = "<Profiles NextID=\"1\" CurrentUser=\"\"></Profiles>";
    writeBytes(userPath("profiles/profiles.xml"), empty);
    writeBytes(userPath("profiles/profiles.xml.backup"), empty);
    restartFiles();
    EXPECT_EQ(idOf("Bob"), "00000002");
    EXPECT_EQ(idOf("Cid"), "00000003");
    // Bob takes 2 and Cid 3; 4 and 5 are held by the save and the half write, so Dan gets 6.
    EXPECT_EQ(idOf("Dan"), "00000006") << "the save of 4 and the write of 5 count as used";
    std::map<std::string, std::string> after = filesOnDisk();
    // The list and its backup are rewritten, so only they are excluded from the comparison.
    after.erase("profiles.xml");
    after.erase("profiles.xml.backup");
    EXPECT_EQ(after, before) << "every file that names nobody stays as it was";
}

TEST_F(ProfileDamage, AnUnreadableProfileIsKeptAsideAndThePlayerStartsAnew)
{
    twoPlayers();
    // Both the property file and its backup are unreadable, so the progress is lost.
    writeBytes(userPath("profiles/00000001.xml"), "<props><p");
    writeBytes(userPath("profiles/00000001.xml.backup"), "junk");
    restartFiles();
    EXPECT_EQ(coinsOf("Anna"), -1) << "a new player's values";
    // Reported so the player can be told, unlike the case with a good backup.
    EXPECT_EQ(cProfile::getDamagedPlayer(), "Anna");
    EXPECT_TRUE(traced("could not be read"));
    EXPECT_EQ(raw("profiles/00000001.xml.damaged"), "<props><p");
    EXPECT_EQ(raw("profiles/00000001.xml.backup.damaged"), "junk");
    EXPECT_EQ(raw("profiles/00000001.save.damaged"), "anna's mission") << "the save of the lost progress goes aside too";
    EXPECT_EQ(raw("profiles/00000001_event_storage.xml.damaged"), "<events/>");
    // The save is moved aside, not copied, so the lost progress cannot be resumed.
    EXPECT_FALSE(fs::exists(userPath("profiles/00000001.save")));
    EXPECT_EQ(coinsOf("Bob"), 22) << "the other player is untouched";

    // The same damage again: the first copies are never overwritten.
    cProfile::clearDamagedPlayer();
    writeBytes(userPath("profiles/00000001.xml"), "again");
    // Without the backup only the main file is damaged this time; the first round's copies are
    // still present.
    fs::remove(userPath("profiles/00000001.xml.backup"));
    restartFiles();
    EXPECT_EQ(coinsOf("Anna"), -1);
    EXPECT_EQ(cProfile::getDamagedPlayer(), "Anna");
    EXPECT_EQ(raw("profiles/00000001.xml.damaged"), "<props><p");
    // The name already taken by a .damaged copy gets the next suffix, -2.
    EXPECT_EQ(raw("profiles/00000001.xml.damaged-2"), "again");
}

TEST_F(ProfileDamage, ADamagedFileWithAGoodBackupIsKeptAsideSilently)
{
    twoPlayers();
    writeBytes(userPath("profiles/00000001.xml"), "<props");
    restartFiles();
    // Read from the backup; the damaged file is set aside but not reported.
    EXPECT_EQ(coinsOf("Anna"), 11);
    EXPECT_EQ(raw("profiles/00000001.xml.damaged"), "<props");
    EXPECT_TRUE(cProfile::getDamagedPlayer().empty()) << "nothing was lost: the player is not told";
}

TEST_F(ProfileDamage, ANewPlayerIsNotReportedAsCorrupted)
{
    // The first save of a new player, when none of its files exist yet, must not count as damage.
    saveCoins("Anna", 1);
    restartFiles();
    saveCoins("Bob", 2);
    // Printing the trace count helps when the check fails.
    EXPECT_FALSE(traced("corrupted")) << traces.size();
    EXPECT_FALSE(traced("(EE)"));
    EXPECT_TRUE(cProfile::getDamagedPlayer().empty());
}

TEST_F(ProfileDamage, DeletingAPlayerRemovesItsTemporariesToo)
{
    twoPlayers();
    writeBytes(userPath("profiles/.00000001.xml.Ab12Cd"), "half");
    writeBytes(userPath("profiles/.00000001.save.XyZ123"), "half");
    writeBytes(userPath("profiles/.00000002.xml.abcdef"), "half");
    writeBytes(userPath("profiles/.00000001.notes"), "not a temporary");
    restartFiles();
    {
        cProfile profile("Anna");
        // Deleting Anna must take her hidden temporaries of id 1 as well, but not Bob's temporary
        // or a hidden file that is not a temporary.
        profile.deleteProfile("Anna");
    }
    std::set<std::string> left;
    for (const auto& [name, bytes] : filesOnDisk())
        left.insert(name);
    EXPECT_EQ(left, (std::set<std::string>{".00000001.notes", ".00000002.xml.abcdef", "00000002.xml", "00000002.xml.backup",
                                           "profiles.xml", "profiles.xml.backup"}));
}

TEST_F(ProfileDamage, DeletingEveryPlayerRemovesTheListsBackupToo)
{
    // With a single player, deleting it leaves no entries at all.
    saveCoins("Anna", 1);
    restartFiles();
    {
        cProfile profile("Anna");
        profile.deleteProfile("Anna");
    }
    // The list's backup must go too, or a later start would restore Anna from it.
    EXPECT_FALSE(fs::exists(userPath("profiles/profiles.xml.backup"))) << "or Anna would come back from it";
    restartFiles();
    EXPECT_EQ(cProfile::readCurrentUser(), "");
}
