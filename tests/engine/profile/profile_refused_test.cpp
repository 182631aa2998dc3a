// Profiles on a disk that refuses writes: the old files stay whole, the save
// answers "failed", and the next save point writes what was refused.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/refusing_disk.h"
#include "profile_fixture.h"

using Engine::cProfile;
using namespace profiletest;
using testing_io::cRefusingDisk;
using Engine::sWriteFailure;
using Engine::takeUntoldWriteFailure;

namespace {

using RefusedProfile = ProfileFiles;

} // namespace

TEST_F(RefusedProfile, ARefusedSaveKeepsTheOldFilesAndTheNextSaveWritesThem)
{
    struct sCase {
        cRefusingDisk::eStage stage;
        const char* pathEnd;  ///< the files refused; "" every file
    };
    const sCase cases[] = {
        {cRefusingDisk::eStage::Open, ""},
        {cRefusingDisk::eStage::Write, ""},
        {cRefusingDisk::eStage::Sync, ""},
        {cRefusingDisk::eStage::Rename, ""},
        // A backup that cannot be written keeps the values from replacing their file.
        {cRefusingDisk::eStage::Write, "00000001.xml.backup"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(testing_io::stageName(c.stage)) + " " + c.pathEnd);
        fs::remove_all(userPath("profiles"));
        restartFiles();
        {
            cProfile profile("al");
            cProfile::setInt("coins", 5);
            ASSERT_TRUE(profile.save());
            cProfile::setInt("coins", 6);
            ASSERT_TRUE(profile.save());
            const auto before = filesOnDisk();
            {
                cRefusingDisk disk(c.stage, ENOSPC, c.pathEnd);
                cProfile::setInt("coins", 7);
                EXPECT_FALSE(profile.save());
                EXPECT_GT(cRefusingDisk::refused(), 0);
            }
            EXPECT_EQ(filesOnDisk(), before);
            EXPECT_TRUE(profile.save()) << "space is back";
        }
        EXPECT_EQ(coinsAfterRestart("al"), 7);
        EXPECT_NE(readUser("profiles/00000001.xml.backup").find("v=\"7\""), std::string::npos);
        EXPECT_NE(readUser("profiles/profiles.xml.backup").find("Name=\"al\""), std::string::npos);
    }
}

TEST_F(RefusedProfile, AFirstStartOnAFullDiskWritesThePlayerOnceSpaceIsBack)
{
    cProfile* profile = nullptr;
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Write);
        profile = new cProfile("al");
        cProfile::setInt("coins", 3);
        EXPECT_FALSE(profile->save());
        EXPECT_FALSE(cProfile::profilesFileExists()) << "a list the disk refused is not listed";
        EXPECT_EQ(readUser("profiles/00000001.xml"), "<missing>");
    }
    delete profile;
    EXPECT_TRUE(cProfile::profilesFileExists());
    EXPECT_EQ(coinsAfterRestart("al"), 3);
}

// A deletion whose list the disk refused is undone: the player stays where
// the list on disk has it, with its files. A list taken without its backup
// deletes the player, whose files go once both copies let them go.
TEST_F(RefusedProfile, ADeletionTheDiskRefusedLeavesThePlayerAsTheListOnDiskHasIt)
{
    const struct {
        const char* refused;
        bool deleted;
    } cases[] = {{"profiles.xml", false}, {"profiles.xml.backup", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        fs::remove_all(userPath("profiles"));
        restartFiles();
        delete new cProfile("al");
        delete new cProfile("bob");
        restartFiles();
        auto* profile = new cProfile("al");
        {
            cRefusingDisk disk(cRefusingDisk::eStage::Rename, EROFS, c.refused);
            EXPECT_EQ(profile->deleteProfile("bob"), c.deleted);
            std::vector<std::string> names;
            profile->getProfileNames(names);
            EXPECT_EQ(names.size(), c.deleted ? 1u : 2u) << "the players in memory are those on disk";
            EXPECT_EQ(readUser("Profiles/profiles.xml").find("bob") == std::string::npos, c.deleted);
            EXPECT_EQ(filesOnDisk().count("00000002.xml"), 1u) << "a copy of the list still names bob";
            sWriteFailure failure;
            EXPECT_TRUE(takeUntoldWriteFailure(failure)) << "the player is told";
        }
        delete profile;
        restartFiles();
        cProfile al("al");
        std::vector<std::string> names;
        al.getProfileNames(names);
        const std::vector<std::string> expected =
            c.deleted ? std::vector<std::string>{"al"} : std::vector<std::string>{"al", "bob"};
        EXPECT_EQ(names, expected);
        EXPECT_EQ(filesOnDisk().count("00000002.xml"), c.deleted ? 0u : 1u);
    }
}

// A player's progress started anew: deleted and created again under a new
// id, both reaching the list in one write, which the disk refuses. The old
// files stay as long as the list on disk names them; the open profile writes
// the new list once the disk takes it.
TEST_F(RefusedProfile, AProgressResetTheDiskRefusedKeepsTheOldFilesUntilAListNamesTheNewOnes)
{
    for (const bool spaceComesBack : {true, false}) {
        SCOPED_TRACE(spaceComesBack ? "space comes back" : "the program ends on the full disk");
        fs::remove_all(userPath("profiles"));
        restartFiles();
        {
            cProfile profile("al");
            cProfile::setInt("coins", 5);
        }
        const std::string oldValues = filesOnDisk().at("00000001.xml");
        restartFiles();
        auto* profile = new cProfile("al");
        {
            cRefusingDisk disk(cRefusingDisk::eStage::Rename, EROFS, "profiles.xml");
            {
                cProfile::cListHold hold;
                profile->deleteProfile("al");
                delete profile;
                profile = new cProfile("al");
                cProfile::setInt("coins", 9);
                profile->save();
                EXPECT_FALSE(hold.end());
            }
            EXPECT_NE(readUser("Profiles/profiles.xml").find("ID=\"1\""), std::string::npos);
            EXPECT_EQ(filesOnDisk().at("00000001.xml"), oldValues);
            EXPECT_EQ(filesOnDisk().count("00000002.xml"), 1u);
            if (!spaceComesBack)
                delete profile;
        }
        if (spaceComesBack) {
            EXPECT_TRUE(profile->save());
            EXPECT_NE(readUser("Profiles/profiles.xml").find("ID=\"2\""), std::string::npos);
            EXPECT_EQ(filesOnDisk().count("00000001.xml"), 0u) << "the old files go with the list that names the new ones";
            delete profile;
            EXPECT_EQ(coinsAfterRestart("al"), 9);
        } else {
            EXPECT_EQ(coinsAfterRestart("al"), 5) << "the list on disk still names the old files";
            EXPECT_EQ(filesOnDisk().at("00000001.xml"), oldValues);
            EXPECT_EQ(filesOnDisk().count("00000002.xml"), 1u) << "the files of the reset that never reached a list stay";
        }
    }
}
