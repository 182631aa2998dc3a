// Files of players that the player list does not name: what a creation
// killed after the new player's files and before the list leaves, what
// another copy of the game saved while this one held an older list, what a
// list taken by one copy of the two leaves. Only the deletion of a player
// removes files, and only that player's: the players such files name are
// taken back into the list with their progress, whatever list is read.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "profile/profileio.h"
#include "profile_fixture.h"

using Engine::cProfile;
using namespace profiletest;

namespace {

/** While set, removing a file whose path ends with it fails as a busy disk makes it fail. */
std::string g_stuckFile;
/** How often a profiles folder was opened to be listed. */
int g_profilesFolderLooks = 0;

bool endsWith(const char* text, const std::string& end)
{
    const size_t length = std::strlen(text);
    return length >= end.size() && end.compare(0, end.size(), text + length - end.size()) == 0;
}

} // namespace

// The one call through which files are removed.
extern "C" int remove(const char* path)
{
    static const auto next = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_NEXT, "remove"));
    const size_t length = std::strlen(path);
    if (!g_stuckFile.empty() && length >= g_stuckFile.size() &&
        g_stuckFile.compare(path + length - g_stuckFile.size()) == 0) {
        errno = EBUSY;
        return -1;
    }
    return next(path);
}

// The one call through which folders are listed.
extern "C" DIR* opendir(const char* path)
{
    static const auto next = reinterpret_cast<DIR* (*)(const char*)>(::dlsym(RTLD_NEXT, "opendir"));
    if (endsWith(path, "/profiles") || endsWith(path, "/profiles/"))
        ++g_profilesFolderLooks;
    return next(path);
}

namespace {

class UnlistedFiles : public ProfileFiles {
protected:
    void TearDown() override
    {
        g_stuckFile.clear();
        ProfileFiles::TearDown();
    }

    /**
     * Another copy of the game, started now, saves these players with 77
     * coins each: its own program, its own view of the folder. The open
     * profile of this copy stays as it is.
     */
    void otherCopySaves(cProfile* open, std::initializer_list<const char*> names)
    {
        std::fflush(nullptr);
        const pid_t other = fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            open->setSaveSuppressed(true);
            delete open;
            restartFiles();
            for (const char* name : names) {
                cProfile player(name);
                cProfile::setInt("coins", 77);
                player.save();
            }
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    /** The values of a player that no list names, with 33 coins, and its other files. */
    void unlistedPlayer(const char* name, const char* idText)
    {
        cProfile::clearValues();
        cProfile::setInt("coins", 33);
        const std::string values = Engine::composeProfileProperties(name);
        cProfile::clearValues();
        const std::string stem = std::string("profiles/") + idText;
        ASSERT_TRUE(Engine::writeProfileFile(*m_files, stem + ".xml", values));
        ASSERT_TRUE(Engine::writeProfileFile(*m_files, stem + ".xml.backup", values));
        writeBytes(userPath(stem + "_event_storage.xml"), "<events/>");
        writeBytes(userPath(stem + ".save"), std::string(name) + "'s mission");
    }
    /** What a creation of Cid (id 3) killed before the list named Cid leaves. */
    void halfMadeCid() { unlistedPlayer("Cid", "00000003"); }

    /** The players' own files: every file but the list and its backup. */
    std::map<std::string, std::string> playersFiles() const
    {
        std::map<std::string, std::string> out = filesOnDisk();
        out.erase("profiles.xml");
        out.erase("profiles.xml.backup");
        return out;
    }

    /** A new start that opens a profile, as the game's start or a switch of player does. */
    std::vector<std::string> openAfterRestart(const char* name)
    {
        restartFiles();
        cProfile profile(name);
        std::vector<std::string> names;
        profile.getProfileNames(names);
        return names;
    }

    std::string listOnDisk() { return readUser("Profiles/profiles.xml"); }

    /** The list of twoPlayers(), Bob current. */
    static Engine::sProfileList twoPlayersList()
    {
        Engine::sProfileList list;
        list.nextId = 3;
        list.currentUser = "Bob";
        list.headers = {{"Anna", 1}, {"Bob", 2}};
        return list;
    }
};

} // namespace

TEST_F(UnlistedFiles, APlayerTheListDoesNotNameIsTakenBackWithItsProgress)
{
    twoPlayers();
    halfMadeCid();
    writeBytes(userPath("profiles/.00000003.xml.Ab12Cd"), "half a write");
    writeBytes(userPath("profiles/00000007.xml.damaged"), "kept aside");
    writeBytes(userPath("profiles/notes.txt"), "not a player's");
    const std::map<std::string, std::string> before = playersFiles();

    restartFiles();
    EXPECT_EQ(cProfile::readCurrentUser(), "Bob") << "the list's current player stays current";
    EXPECT_EQ(openAfterRestart("Bob"), (std::vector<std::string>{"Anna", "Bob", "Cid"}));
    EXPECT_NE(listOnDisk().find("Name=\"Cid\" ID=\"3\""), std::string::npos) << "the list written names Cid";
    EXPECT_EQ(playersFiles(), before) << "no file went, none was renamed";
    EXPECT_EQ(coinsAfterRestart("Cid"), 33);
    EXPECT_EQ(openAfterRestart("Dan"), (std::vector<std::string>{"Anna", "Bob", "Cid", "Dan"}));
    EXPECT_NE(listOnDisk().find("Name=\"Dan\" ID=\"4\""), std::string::npos) << "Dan takes no id on disk: " << listOnDisk();
}

// Whatever list is read (whole, only its backup, neither, none at all) no
// file goes: the players named by their files are listed, and the files
// that name nobody stay as they are.
TEST_F(UnlistedFiles, NothingIsRemovedWhateverListIsRead)
{
    enum class eCopy { Whole, Unreadable, Missing };
    const struct {
        const char* what;
        eCopy list;
        eCopy backup;
    } cases[] = {
        {"list whole", eCopy::Whole, eCopy::Whole},
        {"list unreadable, backup whole", eCopy::Unreadable, eCopy::Whole},
        {"list and backup unreadable", eCopy::Unreadable, eCopy::Unreadable},
        {"list and backup missing", eCopy::Missing, eCopy::Missing},
    };
    const std::string nameless = "<props><p n=\"coins\" v=\"5\" t=\"Int\"/></props>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        twoPlayers();
        halfMadeCid();
        writeBytes(userPath("profiles/00000005.xml"), nameless);
        const std::map<std::string, std::string> before = playersFiles();
        for (const auto& [file, copy] : {std::pair{"profiles.xml", c.list}, std::pair{"profiles.xml.backup", c.backup}}) {
            if (copy == eCopy::Missing)
                fs::remove(userPath(std::string("profiles/") + file));
            else if (copy == eCopy::Unreadable)
                writeBytes(userPath(std::string("profiles/") + file), "junk");
        }
        const std::vector<std::string> all{"Anna", "Bob", "Cid", "Dan"};
        EXPECT_EQ(openAfterRestart("Dan"), all);
        EXPECT_EQ(openAfterRestart("Cid"), all) << "once more, on the list the last start wrote";
        std::map<std::string, std::string> after = playersFiles();
        for (const auto& [name, bytes] : before) {
            // Cid's values were written again when Cid's profile closed.
            if (name != "00000003.xml" && name != "00000003.xml.backup") {
                EXPECT_EQ(after[name], bytes) << name << " stays as it was";
            }
        }
        EXPECT_EQ(coinsAfterRestart("Cid"), 33);
        fs::remove_all(userPath("profiles"));
        restartFiles();
    }
}

// Two copies of the game at once: the first holds the list as it was when
// it opened its player; the second creates a player and saves. The first
// then writes its older list, which does not name the second's player: the
// next open finds that player with his progress.
TEST_F(UnlistedFiles, APlayerSavedByAnotherCopyIsFoundAfterTheFirstCopyWritesItsOlderList)
{
    auto* al = new cProfile("al");
    cProfile::setInt("coins", 1);
    al->save();
    ASSERT_NO_FATAL_FAILURE(otherCopySaves(al, {"bo"}));
    ASSERT_NE(listOnDisk().find("bo"), std::string::npos);
    cProfile::setInt("coins", 2);
    EXPECT_TRUE(al->save());
    EXPECT_EQ(listOnDisk().find("bo"), std::string::npos) << "the first copy's list does not know bo";
    delete al;

    EXPECT_EQ(openAfterRestart("al"), (std::vector<std::string>{"al", "bo"}));
    EXPECT_EQ(coinsAfterRestart("bo"), 77);
    EXPECT_EQ(coinsAfterRestart("al"), 2);
}

// Two copies of the game at once, each with its own view of the folder taken
// at its start: a player the other copy made since is opened with the
// progress the other copy gave it, and a creation that looks for the name,
// then opens it, tells that player apart from a new one even when the other
// copy made it in between, so that the creation leaves that player as it is.
TEST_F(UnlistedFiles, APlayerAnotherCopyMadeSinceTheStartIsOpenedWithItsProgress)
{
    auto* al = new cProfile("al");
    EXPECT_TRUE(al->isNewPlayer());
    cProfile::setInt("coins", 1);
    al->save();
    ASSERT_NO_FATAL_FAILURE(otherCopySaves(al, {"bo", "cy"}));
    {
        // As a creation opens its player: under a hold, the previous one closed.
        const cProfile::cListHold hold;
        delete al;
        cProfile bo("bo");
        EXPECT_FALSE(bo.isNewPlayer()) << "the other copy's player is opened, not added";
        EXPECT_EQ(cProfile::getInt("coins", -1), 77);
    }
    {
        // As a switch opens a player.
        cProfile cy("cy");
        EXPECT_FALSE(cy.isNewPlayer());
        EXPECT_EQ(cProfile::getInt("coins", -1), 77);
    }
    {
        cProfile dee("dee");
        EXPECT_TRUE(dee.isNewPlayer());
    }
    EXPECT_EQ(coinsAfterRestart("bo"), 77);
    EXPECT_EQ(coinsAfterRestart("cy"), 77);
    EXPECT_EQ(coinsAfterRestart("al"), 1);
}

// The list is written first, then its backup; a copy that took only one of
// them, or lists that disagree, lose no player: a player that either copy
// names is kept, unless the list removes it.
TEST_F(UnlistedFiles, APlayerOnlyTheBackupNamesIsKeptUnlessTheListRemovesIt)
{
    twoPlayers();
    Engine::sProfileList list = twoPlayersList();
    Engine::sProfileList newer = list;
    newer.nextId = 4;
    newer.headers.emplace("Cid", 3);
    // The values of Cid's files name another player: only the list makes Cid a player.
    unlistedPlayer("Someone", "00000003");
    ASSERT_TRUE(Engine::writeProfileFile(*m_files, "Profiles/profiles.xml", Engine::composeProfileList(list)));
    ASSERT_TRUE(Engine::writeProfileFile(*m_files, "Profiles/profiles.xml.backup", Engine::composeProfileList(newer)));
    EXPECT_EQ(openAfterRestart("Bob"), (std::vector<std::string>{"Anna", "Bob", "Cid"}));
    EXPECT_EQ(coinsAfterRestart("Cid"), 33);

    // A list that removes Cid while its backup still names him: Cid is gone,
    // and his files go with the next list written.
    list.removing = {3};
    ASSERT_TRUE(Engine::writeProfileFile(*m_files, "Profiles/profiles.xml", Engine::composeProfileList(list)));
    ASSERT_TRUE(Engine::writeProfileFile(*m_files, "Profiles/profiles.xml.backup", Engine::composeProfileList(newer)));
    EXPECT_EQ(openAfterRestart("Bob"), (std::vector<std::string>{"Anna", "Bob"}));
    for (const auto& [name, bytes] : playersFiles())
        EXPECT_NE(name.compare(0, 8, "00000003"), 0) << name;
    EXPECT_EQ(listOnDisk().find("Removing"), std::string::npos) << listOnDisk();
}

// A deletion removes its player's files, and nobody else's: not those of
// players whom the list did not name, nor those that name nobody.
TEST_F(UnlistedFiles, ADeletionRemovesTheDeletedPlayersFilesOnly)
{
    twoPlayers();
    halfMadeCid();
    unlistedPlayer("Zed", "00000010");
    writeBytes(userPath("profiles/00000005.xml"), "<props/>");
    writeBytes(userPath("profiles/00000002.xml.damaged"), "Bob's, kept aside");
    std::map<std::string, std::string> kept = playersFiles();
    std::erase_if(kept, [](const auto& entry) { return entry.first.compare(0, 8, "00000002") == 0; });

    restartFiles();
    {
        cProfile anna("Anna");
        EXPECT_TRUE(anna.deleteProfile("Bob"));
    }
    std::map<std::string, std::string> after = playersFiles();
    // Anna's values were written when her profile closed.
    for (const char* name : {"00000001.xml", "00000001.xml.backup"}) {
        after.erase(name);
        kept.erase(name);
    }
    EXPECT_EQ(after, kept);
    EXPECT_EQ(openAfterRestart("Anna"), (std::vector<std::string>{"Anna", "Cid", "Zed"}));
}

// A deleted player whose files the disk would not all let go stays deleted:
// the list names it among its removals, so that nobody takes the files left
// back for a player, and they go with the first list written once the disk
// lets them.
TEST_F(UnlistedFiles, ADeletedPlayerWhoseFilesCouldNotAllGoDoesNotComeBack)
{
    twoPlayers();
    restartFiles();
    g_stuckFile = "profiles/00000002.xml";
    {
        cProfile anna("Anna");
        EXPECT_TRUE(anna.deleteProfile("Bob"));
    }
    ASSERT_EQ(playersFiles().count("00000002.xml"), 1u) << "the file the disk would not let go";
    EXPECT_EQ(playersFiles().count("00000002.xml.backup"), 0u);
    EXPECT_NE(listOnDisk().find("Removing=\"2\""), std::string::npos) << listOnDisk();
    EXPECT_EQ(openAfterRestart("Anna"), std::vector<std::string>{"Anna"});
    EXPECT_EQ(cProfile::readCurrentUser(), "Anna");

    g_stuckFile.clear();
    EXPECT_EQ(openAfterRestart("Anna"), std::vector<std::string>{"Anna"});
    EXPECT_EQ(playersFiles().count("00000002.xml"), 0u);
    EXPECT_EQ(openAfterRestart("Anna"), std::vector<std::string>{"Anna"});
    EXPECT_EQ(listOnDisk().find("Removing"), std::string::npos) << "nothing left to remove: " << listOnDisk();

    // The last player deleted while a file stays: the list stays to say so.
    g_stuckFile = "profiles/00000001.save";
    {
        cProfile anna("Anna");
        EXPECT_TRUE(anna.deleteProfile("Anna"));
    }
    EXPECT_NE(listOnDisk().find("Removing=\"1\""), std::string::npos) << listOnDisk();
    EXPECT_EQ(cProfile::readCurrentUser(), "");
    g_stuckFile.clear();
    EXPECT_EQ(openAfterRestart("Eve"), std::vector<std::string>{"Eve"});
    EXPECT_EQ(playersFiles().count("00000001.save"), 0u);
}

// No list says who played last when both copies are unreadable, or when
// there is none at all beside several players' files: the player whose
// files were written last is current, so that the game opens a player that
// was on disk instead of asking for a new one. Files kept aside as
// unreadable do not count.
TEST_F(UnlistedFiles, WithoutAListNamingWhoPlayedLastThePlayerWrittenLastIsCurrent)
{
    const auto age = [this](const char* id, std::chrono::hours hours) {
        for (const auto& entry : fs::directory_iterator(userPath("profiles"))) {
            if (entry.path().filename().string().compare(0, 8, id) == 0)
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - hours);
        }
    };
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "both copies unreadable" : "no list at all");
        twoPlayers();
        for (const char* file : {"profiles.xml", "profiles.xml.backup"}) {
            if (damaged)
                writeBytes(userPath(std::string("profiles/") + file), "\x93junk");
            else
                fs::remove(userPath(std::string("profiles/") + file));
        }
        writeBytes(userPath("profiles/00000002.xml.damaged"), "Bob's, kept aside");
        age("00000001", std::chrono::hours(1));
        age("00000002", std::chrono::hours(2));
        writeBytes(userPath("profiles/00000002.xml.damaged"), "Bob's, kept aside, newer than all");
        const std::map<std::string, std::string> before = playersFiles();
        restartFiles();
        EXPECT_EQ(cProfile::readCurrentUser(), "Anna");
        age("00000001", std::chrono::hours(3));
        restartFiles();
        EXPECT_EQ(cProfile::readCurrentUser(), "Bob");
        EXPECT_EQ(playersFiles(), before) << "reading touches no file";
        EXPECT_EQ(coinsAfterRestart("Bob"), 22);
        EXPECT_EQ(coinsAfterRestart("Anna"), 11);
        fs::remove_all(userPath("profiles"));
        restartFiles();
    }
}

// A list whose removals name a great many players (a damaged or hand-made
// file, the listed players among them) is read, and the one file left of a
// deleted player removed, with as many looks at the folder as a list that
// removes that one alone; the players it names keep their files.
TEST_F(UnlistedFiles, ALongListOfRemovalsCostsNoMoreLooksAtTheFolderThanOne)
{
    twoPlayers();
    Engine::sProfileList list = twoPlayersList();
    const auto looksToOpen = [&](const Engine::sProfileList& written) {
        // Left of a deleted player: the removals' one file to remove.
        writeBytes(userPath("profiles/00000005.xml"), "<props/>");
        for (const char* file : {"Profiles/profiles.xml", "Profiles/profiles.xml.backup"})
            EXPECT_TRUE(Engine::writeProfileFile(*m_files, file, Engine::composeProfileList(written)));
        restartFiles();
        g_profilesFolderLooks = 0;
        EXPECT_EQ(cProfile::readCurrentUser(), "Bob");
        cProfile profile("Bob");
        EXPECT_EQ(cProfile::getInt("coins", -1), 22);
        return g_profilesFolderLooks;
    };
    Engine::sProfileList removing = list;
    removing.removing = {5};
    const int looks = looksToOpen(removing);
    EXPECT_EQ(playersFiles().count("00000005.xml"), 0u);
    const std::map<std::string, std::string> before = playersFiles();
    for (uint32_t id = 1; id <= 300000; ++id)
        removing.removing.insert(id);
    EXPECT_EQ(looksToOpen(removing), looks);
    EXPECT_EQ(playersFiles().count("00000005.xml"), 0u);
    std::map<std::string, std::string> after = playersFiles();
    std::map<std::string, std::string> kept = before;
    // Bob's values are written again whenever his profile closes.
    for (auto* files : {&after, &kept}) {
        files->erase("00000002.xml");
        files->erase("00000002.xml.backup");
    }
    EXPECT_EQ(after, kept);
    EXPECT_EQ(coinsAfterRestart("Bob"), 22);
    EXPECT_EQ(listOnDisk().find("Removing"), std::string::npos) << "nothing left to remove";
}
