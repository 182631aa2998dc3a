// Profiles on a disk that refuses writes: the old files stay whole, the save
// answers "failed", and the next save point writes what was refused.
#include <map>
#include <memory>
#include <set>

#include "common/refusing_disk.h"
#include "profile_fixture.h"

using Engine::cProfile;
using namespace profiletest;
using testing_io::cRefusingDisk;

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

// While the list on disk still names a deleted player, so do its files stay.
TEST_F(RefusedProfile, ADeletionTheDiskRefusedIsWrittenWhenTheProfileCloses)
{
    delete new cProfile("al");
    delete new cProfile("bob");
    restartFiles();
    auto* profile = new cProfile("al");
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Rename, EROFS, "profiles.xml.backup");
        profile->deleteProfile("bob");
        EXPECT_NE(readUser("Profiles/profiles.xml").find("bob"), std::string::npos);
        EXPECT_EQ(filesOnDisk().count("00000002.xml"), 1u) << "the list still names bob";
    }
    delete profile;
    EXPECT_EQ(readUser("Profiles/profiles.xml").find("bob"), std::string::npos) << "bob is gone from the list";
    EXPECT_NE(readUser("Profiles/profiles.xml").find("Name=\"al\""), std::string::npos);
    EXPECT_EQ(filesOnDisk().count("00000002.xml"), 0u) << "and his files with it";
}

// A player's progress started anew as the game does it: deleted and created
// again under a new id, both reaching the list in one write, which the disk
// refuses. The old files stay as long as the list on disk names them; the
// new id's files are a half-made player's until a list names it.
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
            cRefusingDisk disk(cRefusingDisk::eStage::Rename, EROFS, "profiles.xml.backup");
            {
                const cProfile::cListHold hold;
                profile->deleteProfile("al");
                delete profile;
                profile = new cProfile("al");
                cProfile::setInt("coins", 9);
                profile->save();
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
            EXPECT_EQ(filesOnDisk().count("00000002.xml"), 0u) << "the next start removes the half-made player's files";
        }
        std::set<std::string> ids;
        for (const auto& [name, bytes] : filesOnDisk())
            if (name.compare(0, 7, "0000000") == 0)
                ids.insert(name.substr(0, 8));
        EXPECT_EQ(ids.size(), 1u) << "the files of one id only";
    }
}
