// Files of players that the player list does not name, as a creation killed
// after the new player's files and before the list leaves them. A list that
// reads whole names every player, so opening a profile on it removes them;
// a list that cannot be read removes nothing, as the players' own files then
// stand in for it.
#include <map>
#include <string>
#include <vector>

#include "profile/profileio.h"
#include "profile_fixture.h"

using Engine::cProfile;
using namespace profiletest;

namespace {

class UnlistedFiles : public ProfileFiles {
protected:
    /** What a creation of Cid (id 3) killed before the list named Cid leaves. */
    void halfMadeCid()
    {
        cProfile::clearValues();
        cProfile::setInt("coins", 33);
        const std::string values = Engine::composeProfileProperties("Cid");
        cProfile::clearValues();
        ASSERT_TRUE(Engine::writeProfileFile(*m_files, "profiles/00000003.xml", values));
        ASSERT_TRUE(Engine::writeProfileFile(*m_files, "profiles/00000003.xml.backup", values));
        writeBytes(userPath("profiles/00000003_event_storage.xml"), "<events/>");
        writeBytes(userPath("profiles/00000003.save"), "cid's mission");
    }

    /** The players' own files: every file but the list and its backup. */
    std::map<std::string, std::string> playersFiles() const
    {
        std::map<std::string, std::string> out = filesOnDisk();
        out.erase("profiles.xml");
        out.erase("profiles.xml.backup");
        return out;
    }

    /** A new start that opens a profile, as the game's start or its first player's creation does. */
    std::vector<std::string> openAfterRestart(const char* name)
    {
        restartFiles();
        cProfile profile(name);
        std::vector<std::string> names;
        profile.getProfileNames(names);
        return names;
    }
};

} // namespace

TEST_F(UnlistedFiles, AProfileOpenedOnAWholeListRemovesTheFilesOfPlayersItDoesNotName)
{
    twoPlayers();
    halfMadeCid();
    writeBytes(userPath("profiles/.00000003.xml.Ab12Cd"), "half a write");
    // A file kept aside as unreadable is for the person to rescue; a file not
    // named after an id is nobody's.
    writeBytes(userPath("profiles/00000007.xml.damaged"), "kept aside");
    writeBytes(userPath("profiles/notes.txt"), "not a player's");
    std::map<std::string, std::string> kept = playersFiles();
    for (const char* cid : {"00000003.xml", "00000003.xml.backup", "00000003_event_storage.xml", "00000003.save",
                            ".00000003.xml.Ab12Cd"})
        ASSERT_EQ(kept.erase(cid), 1u) << cid;

    restartFiles();
    EXPECT_EQ(cProfile::readCurrentUser(), "Bob");
    EXPECT_EQ(playersFiles().count("00000003.xml"), 1u) << "reading the list removes nothing";
    EXPECT_EQ(openAfterRestart("Bob"), (std::vector<std::string>{"Anna", "Bob"}));
    EXPECT_EQ(playersFiles(), kept) << "Cid's files went, every other file stayed as it was";

    // The rebuild of a list that could not be read no longer finds Cid.
    writeBytes(userPath("profiles/profiles.xml"), "junk");
    writeBytes(userPath("profiles/profiles.xml.backup"), "junk");
    EXPECT_EQ(openAfterRestart("Bob"), (std::vector<std::string>{"Anna", "Bob"}));
}

// Without a list that reads whole, the players' own files are all there is:
// every one stays, the players they name are listed again, and the files
// that name nobody are kept aside.
TEST_F(UnlistedFiles, NothingIsRemovedWhileTheListCannotBeRead)
{
    enum class eCopy { Whole, Unreadable, Missing };
    const struct {
        const char* what;
        eCopy list;
        eCopy backup;
    } cases[] = {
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
        // Once more on the list that now reads whole, as the next start opens it.
        EXPECT_EQ(openAfterRestart("Cid"), all);
        std::map<std::string, std::string> after = playersFiles();
        EXPECT_EQ(after["00000005.xml.damaged"], nameless) << "a file that names nobody is kept aside";
        // Cid's values were written again when Cid's profile closed.
        for (const auto& [name, bytes] : before) {
            if (name != "00000005.xml" && name != "00000003.xml" && name != "00000003.xml.backup") {
                EXPECT_EQ(after[name], bytes) << name << " stays as it was";
            }
        }
        restartFiles();
        {
            cProfile cid("Cid");
            EXPECT_EQ(cProfile::getInt("coins", -1), 33) << "Cid's values";
            cid.setSaveSuppressed(true);
        }
        fs::remove_all(userPath("profiles"));
        restartFiles();
    }
}
