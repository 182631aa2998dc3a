// The lessons a player finished during a mission and the mid-mission save:
// a program killed after a wave start resumes without showing again a lesson
// finished before it, and the player's values are written for the lessons
// only when one was finished since they last reached the disk.
#include <cerrno>
#include <cstdint>
#include <string>

#include "app/profilekeys.h"
#include "common/refusing_disk.h"
#include "common/whole_players.h"
#include "game/savefile_fixture.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialtowers.h"
#include "profile.h"
#include "profile/profileio.h"

using namespace savetest;

namespace {

constexpr size_t kWaveAt = 12;
constexpr std::uint32_t kUpgradeLesson = cTutorialTowerUpgrade::kKind;

class SavedLessons : public SaveData {
protected:
    /** The int the player's values file on disk holds under the name; -1 without the file or the value. */
    long long storedInt(const std::string& name) const
    {
        const std::string path = testing_io::lowerAscii(Engine::cProfile::getProfilesFolder() +
                                                        m_profile->getCurrentProfileId() + ".xml");
        std::string text;
        if (!Engine::readProfileFileBytes(*m_files, path, text))
            return -1;
        const std::string key = "<p n=\"" + name + "\" v=\"";
        const size_t at = text.find(key);
        return at == std::string::npos ? -1 : std::stoll(text.substr(at + key.size()));
    }
    long long storedLessons() const { return storedInt(getProfileKey(kKeyTutorialAlreadyShown)); }

    /** The program killed: nothing is written on the way out, and the next start reads the player from disk. */
    void killAndStartAgain()
    {
        stopServices();
        Engine::cProfile::clearValues();
        startFiles();
        startServices();
        m_state->load();
    }
};

TEST_F(SavedLessons, ALessonFinishedBeforeTheSaveDoesNotShowAgainAfterAKill)
{
    // The shop opened the first tower's sub-levels; the values are written
    // as the mission begins, before any lesson.
    Engine::cProfile::setInt(formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, cWorld::getWorldNumber(0), 0, 0), 9);
    loadTowersHierarchies();
    m_state->saveGame();
    {
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        cTowerBase* tower = mission.addTower(0, {}, {300, 300});
        ASSERT_NE(tower, nullptr);
        // Experienced enough for every upgrade, before the save and after the resume.
        cHeroTowerProperties experienced = tower->getHeroProperties();
        experienced.m_experience = 1.0e6f;
        tower->applyProperties(experienced);
        m_state->setMoney(100000);
        mission.towers->handleInput(0.0f);
        ASSERT_NE(getTutorialManager()->findStep(kUpgradeLesson), nullptr) << "the money covers an upgrade";
        mission.towers->performUpgrade(tower, true);
        ASSERT_TRUE(getTutorialManager()->isCompleted(kUpgradeLesson));
        startWaveWritingSave(mission, 2);
    }
    killAndStartAgain();

    EXPECT_TRUE(getTutorialManager()->isCompleted(kUpgradeLesson)) << "the player's values hold the lesson";
    sMission resumed;
    ASSERT_TRUE(resumed.load(0, 0));
    ASSERT_EQ(m_state->m_currentWave, 2) << "resumed from the save";
    ASSERT_EQ(resumed.towers->getTowers().size(), 1u);
    ASSERT_TRUE(resumed.towers->getTowers().front()->canUpgrade());
    m_state->setMoney(100000);
    resumed.towers->handleInput(0.0f);
    EXPECT_EQ(getTutorialManager()->findStep(kUpgradeLesson), nullptr) << "the finished lesson shows again";
}

// A wave start writes the values only for a lesson finished since they last
// reached the disk; one the disk refused is written at the next wave start.
TEST_F(SavedLessons, AWaveStartWritesTheValuesOnlyForLessonsNotOnDiskYet)
{
    using testing_io::cRefusingDisk;
    const std::uint32_t lesson = 1u << kUpgradeLesson;
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    m_state->saveGame();
    ASSERT_EQ(storedLessons() & lesson, 0);
    // A value that only a write of the values puts on disk.
    Engine::cProfile::setInt("probe", 1);
    startWaveWritingSave(mission, 0);
    EXPECT_EQ(storedInt("probe"), -1) << "no lesson finished: the values stay as they were";

    getTutorialManager()->markCompleted(kUpgradeLesson);
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Rename, ENOSPC, m_profile->getCurrentProfileId() + ".xml");
        startWaveWritingSave(mission, 1);
        EXPECT_GT(cRefusingDisk::refused(), 0) << "the values' write was tried";
        EXPECT_EQ(intAt(saveBytes(), kWaveAt), 1) << "the save is written all the same";
        EXPECT_EQ(storedLessons() & lesson, 0);
    }
    startWaveWritingSave(mission, 2);
    EXPECT_EQ(storedLessons() & lesson, lesson) << "the refused values are written at the next wave start";

    Engine::cProfile::setInt("probe", 2);
    startWaveWritingSave(mission, 0);
    EXPECT_EQ(storedInt("probe"), 1) << "once on disk, the lesson is not written again";
}

} // namespace
