// The game state in real profile files: the key table, new-profile defaults,
// load and save across program restarts, replacing a profile, the backup summary.
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/backup.h"
#include "app/gamestate_fixture.h"
#include "common/refusing_disk.h"
#include "engine.h"
#include "menus/profileswitch.h"
#include "menus/tutorialmanager.h"
#include "sound/soundmanager.h"
#include "trace.h"
#include "ui/notification.h"
#include "ui/tooltip.h"

using Engine::cProfile;
using namespace gamestatetest;

namespace {

// Each test starts from a started program over an empty user folder: with no profile list,
// startProgram loads nothing.
class Persistence : public GameStateFiles {
protected:
    void SetUp() override
    {
        GameStateFiles::SetUp();
        startProgram();
    }
};

TEST(ProfileKeys, TableEndsAtIndex57AndFormatsIntoTextsOfTheirOwn)
{
    // The table runs from index 0 to 57, and any index outside that range gives null.
    EXPECT_STREQ(getProfileKey(0), "not_first_time_game_started");
    EXPECT_STREQ(getProfileKey(57), "v_1_01_compensation_recieved");
    EXPECT_EQ(getProfileKey(58), nullptr);
    EXPECT_EQ(getProfileKey(-1), nullptr);
    // Item keys start at index 28, so item type 9 sits at 28 + 9 = 37.
    EXPECT_STREQ(getProfileKey(28 + 9), "elite_chest") << "item type 9";

    // The formatted keys are returned as texts of their own, so a second call does not overwrite
    // the first result.
    const std::string first = formatProfileKey2(kKeyWorldMissionScore, 1, 2);
    const std::string second = formatProfileKey2(kKeyWorldMissionScore, 30, -4);
    EXPECT_EQ(first, "world_1_mission_2_score") << "a second format leaves the first text alone";
    EXPECT_EQ(second, "world_30_mission_-4_score");
    EXPECT_EQ(formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, 1, 2, 3), "world_1_tower_2_level_3_max_sublevel");
    // With one argument, only the first %d is filled, and the rest of the pattern stays as
    // written.
    EXPECT_EQ(formatProfileKey1(kKeyWorldTowerLevelMaxSublevel, 1), "world_1_tower_%d_level_%d_max_sublevel");
    // Index 58 is outside the table, so it formats to an empty text.
    EXPECT_EQ(formatProfileKey1(58, 1), "");
}

TEST_F(Persistence, NewProfileHoldsTheDefaultsAndNothingElse)
{
    EXPECT_TRUE(isProfilesFileMissing());
    // These values are set before the profile exists. This shows that creating a profile resets
    // them instead of saving them.
    state().setCoins(40);
    state().m_speedUp = true;
    state().setWorldScore(2, 9);
    state().replaceHeroTower(1, cHeroTowerProperties(1));
    // Creating the profile writes the profile list, so the list is no longer missing.
    cProfile profile("Player"); // runs the new-profile handler
    EXPECT_FALSE(isProfilesFileMissing());

    // Only these ints may be written. The two mission counts come from game_configs.xml: world 0
    // has 3 missions and world 1 has 2.
    const std::map<std::string, int32_t> ints = {
        {"stars", 0}, {"last_world", 0}, {"last_mission", 0}, {"unlocked_worlds", 1}, {"hero_towers_count", 0},
        {"hero_towers_in_collection", 0}, {"enemy_soldiers_died_from_fire", 0}, {"security_strike_used_count", 0},
        {"page_upgrades_locked_state", 0}, {"page_supplies_locked_state", 0}, {"page_base_upgrades_locked_state", 0},
        {"page_collections_locked_state", 0}, {"tutorial_available", 0}, {"ads_disabled", 1},
        // One missions count per configured world, under its number.
        {"world_0_missions_count", 3}, {"world_1_missions_count", 2},
    };
    EXPECT_EQ(cProfile::s_intValues, ints);
    EXPECT_EQ(cProfile::s_stringValues, (std::map<std::string, std::string>{{"shop_last_opened_page", "towers"}}));
    EXPECT_TRUE(cProfile::s_floatValues.empty());
    for (const char* absent : {"coins", "complexity", "tutorial_already_shown"})
        EXPECT_FALSE(cProfile::hasInt(absent)) << absent;

    // The handler also reset the game state in memory: coins, the speed-up, scores and deck go
    // back to their defaults.
    EXPECT_EQ(state().getCoins(), 0);
    EXPECT_EQ(state().m_speedUpFactor, 6);
    EXPECT_FALSE(state().m_speedUp);
    EXPECT_TRUE(state().getWorldScores().empty());
    EXPECT_TRUE(state().getHeroDeck().empty());
    // A load right after creation reads back the same defaults.
    state().load();
    EXPECT_EQ(state().getCoins(), 0);
    EXPECT_TRUE(getTutorialManager()->isEnabled(0)) << "a new profile starts with the default tutorial kinds";
}

TEST_F(Persistence, EveryKeptValueSurvivesARestart)
{
    createPlayer();
    state().setStars(12);
    state().setCoins(340);
    state().m_currentWorld = 1;
    state().m_currentMission = 2;
    state().m_complexity = 1;
    state().setWorldScore(0, 17);
    state().setWorldScore(2, 5);
    cHeroTowerProperties hero(2, 250.5f, 2, 1);
    hero.m_levels = "10";
    hero.m_world = 1;
    state().replaceHeroTower(1, hero);
    // A hero with id 0 is stored like any other.
    state().replaceHeroTower(3, cHeroTowerProperties(0, 1.0f));
    state().insertCollectionHeroTower(0, cHeroTowerProperties(3, 2.0f));
    getTutorialManager()->markCompleted(2);
    restartProgram();

    EXPECT_EQ(state().getStars(), 12);
    EXPECT_EQ(state().getCoins(), 340);
    EXPECT_EQ(state().m_currentWorld, 1);
    EXPECT_EQ(state().m_currentMission, 2);
    EXPECT_EQ(state().m_complexity, 1);
    // Scores set for worlds 0 and 2 leave world 1 at 0, so three scores come back.
    EXPECT_EQ(state().getWorldScores(), (std::vector<int32_t>{17, 0, 5}));
    ASSERT_EQ(state().getHeroDeck().size(), 2u);
    EXPECT_EQ(*state().getHeroTower(1), hero);
    EXPECT_EQ(state().getHeroTower(3)->m_id, 0);
    ASSERT_EQ(state().getCollectionSize(), 1u);
    EXPECT_EQ(state().getCollectionHeroTower(0)->m_experience, 2.0f);
    EXPECT_TRUE(getTutorialManager()->isCompleted(2));
    // Record 0 holds, in text form, the hero of the lowest slot, slot 1. Record 1 stores its slot
    // number, 3, under its own key.
    EXPECT_EQ(cProfile::getString("hero_tower_0_slot", ""), "2 250.5 2 1 0 1 10");
    EXPECT_EQ(cProfile::getInt("hero_tower_1_slot_id", 0), 3);
}

// The records are written straight into the profile: record i holds the hero with id i and the
// slot number given by ids. From the first zero slot number on, each number is read one higher. So
// {1, 0, 2} gives slot 1, then 0 + 1 = 1 (which replaces record 0), then 2 + 1 = 3.
TEST_F(Persistence, StoredDeckIdsShiftWhenOneIsZero)
{
    struct Case {
        std::vector<int> ids;
        std::map<int, int> slotToTower; // slot id -> record id
    };
    const std::vector<Case> cases = {
        {{0, 1, 2}, {{1, 0}, {2, 1}, {3, 2}}},
        {{1, 0, 2}, {{1, 1}, {3, 2}}}, // the second entry replaces slot 1
        {{2, 5}, {{2, 0}, {5, 1}}},
    };
    createPlayer();
    for (const Case& c : cases) {
        // The count is set for each case, so records left over from a longer earlier case are not
        // read.
        cProfile::setInt("hero_towers_count", static_cast<int>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i) {
            cProfile::setInt(formatProfileKey1(kKeyHeroTowerSlotId, static_cast<int>(i)), c.ids[i]);
            cProfile::setString(formatProfileKey1(kKeyHeroTowerSlot, static_cast<int>(i)),
                                cHeroTowerProperties(static_cast<int>(i)).toString());
        }
        state().load();
        std::map<int, int> loaded;
        for (const auto& [slot, record] : state().getHeroDeck())
            loaded[slot] = record.m_id;
        EXPECT_EQ(loaded, c.slotToTower);
    }
}

TEST_F(Persistence, CollectionKeepsItsOrderOverTwoSaves)
{
    createPlayer();
    // Each hero is added at the current end of the collection, which gives the order 5, 3, 4.
    for (int id : {5, 3, 4})
        state().insertCollectionHeroTower(static_cast<unsigned>(state().getCollectionSize()), cHeroTowerProperties(id));
    // Two restarts also check that a collection which was loaded and then saved again keeps its
    // order.
    for (int round = 0; round < 2; ++round) {
        restartProgram();
        ASSERT_EQ(state().getCollectionSize(), 3u);
        EXPECT_EQ(state().getCollectionHeroTower(0)->m_id, 5);
        EXPECT_EQ(state().getCollectionHeroTower(1)->m_id, 3);
        EXPECT_EQ(state().getCollectionHeroTower(2)->m_id, 4);
    }
}

TEST_F(Persistence, StoredValuesOutsideTheirRangesAreBroughtIn)
{
    createPlayer();
    // A sound manager exists so that the stored Sound volume has somewhere to go when the state
    // loads.
    Engine::cSoundManager sounds;
    struct Case {
        int count;
        size_t loaded;
    };
    // Stored counts are clamped to 0 to 1000: -5 reads as 0, and 1000000 reads as 1000.
    for (const Case& c : {Case{-5, 0}, Case{3, 3}, Case{1000000, 1000}}) {
        cProfile::setInt("hero_towers_count", c.count);
        cProfile::setInt("hero_towers_in_collection", c.count);
        cProfile::setInt("worlds_score_count", c.count);
        state().load();
        EXPECT_EQ(state().getCollectionSize(), c.loaded) << c.count;
        EXPECT_EQ(state().getWorldScores().size(), c.loaded) << c.count;
        // No slot numbers are stored, so every record reads 0, moves to slot 1 and replaces the
        // one before. Any non-empty deck therefore ends with one hero.
        EXPECT_EQ(state().getHeroDeck().size(), c.loaded == 0 ? 0u : 1u) << "absent ids all read 0 and share slot 1";
    }
    cProfile::setInt("hero_towers_count", 1);
    cProfile::setString("hero_tower_0_slot", "broken");
    cProfile::setInt("hero_tower_0_slot_id", 2);
    // The stored complexity is clamped to 0 to 1: 5 reads as 1 and -3 reads as 0.
    for (const auto& [stored, complexity] : std::vector<std::pair<int, int>>{{5, 1}, {-3, 0}, {1, 1}}) {
        cProfile::setInt("complexity", stored);
        state().load();
        EXPECT_EQ(state().m_complexity, complexity);
    }
    // The record for slot 2 has text that cannot be parsed, so slot 2 holds an empty record with
    // id -1.
    EXPECT_EQ(state().getHeroTower(2)->m_id, -1) << "a broken text form leaves the empty record";

    // The stored volume is clamped to 0 to 1: 3.5 gives 1 and -1 gives 0.
    for (const auto& [stored, volume] : std::vector<std::pair<float, float>>{{3.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}}) {
        cProfile::setFloat("Sound", stored);
        state().load();
        EXPECT_EQ(sounds.getVolume(), volume) << stored;
    }
    // When no volume is stored, loading sets 0.7.
    cProfile::s_floatValues.erase("Sound");
    state().load();
    EXPECT_FLOAT_EQ(sounds.getVolume(), 0.7f);
}

TEST_F(Persistence, BarHeroSlotsReplaceTheWholeStoredDeck)
{
    createPlayer();
    // Five heroes go into slots 2, 4, 6, 8 and 10, and saving stores a count of 5.
    for (int slot = 1; slot <= 5; ++slot)
        state().replaceHeroTower(slot * 2, cHeroTowerProperties(slot));
    state().saveGame();
    EXPECT_EQ(cProfile::getInt("hero_towers_count", 0), 5);

    // Writing three records also writes a count of 3, so records 3 and 4 of the larger deck are
    // never read back.
    cGameState::saveHeroSlotRecords({cHeroTowerProperties(7), cHeroTowerProperties(), cHeroTowerProperties(8)});
    EXPECT_EQ(cProfile::getInt("hero_towers_count", 0), 3) << "no stale entry of the larger deck is read back";
    state().load();
    std::map<int, int> loaded;
    for (const auto& [slot, record] : state().getHeroDeck())
        loaded[slot] = record.m_id;
    // The records fill slots 1 to 3 in order, and the empty middle record keeps id -1.
    EXPECT_EQ(loaded, (std::map<int, int>{{1, 7}, {2, -1}, {3, 8}}));
}

TEST_F(Persistence, ExtraSlotFlags)
{
    struct Case {
        const char* stored;
        unsigned index, count;
        const char* expected;
    };
    // Each entry of the stored flags is "0 " or "1 ". With nothing stored, count zeros are laid
    // out first, and the list grows until it reaches index. A stored list keeps its own length, so
    // count 5 adds nothing to "1 0 ".
    for (const Case& c : {Case{"", 1, 3, "0 1 0 "}, Case{"", 3, 3, "0 0 0 1 "}, Case{"1 0 ", 1, 5, "1 1 "},
                          Case{"0 0 0 ", 0, 0, "1 0 0 "}}) {
        if (*c.stored != '\0')
            cProfile::setString("hero_towers_additional", c.stored);
        else
            cProfile::s_stringValues.erase("hero_towers_additional");
        cGameState::setAdditionalSlotBought(c.index, c.count);
        EXPECT_EQ(cProfile::getString("hero_towers_additional", "?"), c.expected) << c.stored << " " << c.index;
    }
    // The increment starts from 0 for a missing key and adds to the stored value: 2 + 3 = 5.
    cGameState::incrementProfileInt("upgrades_count", 2);
    cGameState::incrementProfileInt("upgrades_count", 3);
    EXPECT_EQ(cProfile::getInt("upgrades_count", 0), 5);
}

TEST_F(Persistence, OpenProfileNeedsACurrentUserAndWritesItsValuesFile)
{
    // On a first start there is no current user, so openProfile returns null.
    EXPECT_EQ(state().openProfile(), nullptr) << "a first start has no current user";
    createPlayer();
    const std::string values = "profiles/" + cProfile::s_instance->getCurrentProfileId() + ".xml";
    delete cProfile::s_instance;
    std::filesystem::remove(userPath(values));
    // The folders are indexed again, so the deleted values file counts as missing.
    restartFiles();
    EXPECT_EQ(readUser(values), "<missing>");
    // openProfile opens the current user's profile and writes its values file again. A second call
    // returns the same instance.
    cProfile* profile = state().openProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getCurrentUser(), "Player");
    EXPECT_EQ(state().openProfile(), profile);
    EXPECT_NE(readUser(values).find("unlocked_worlds"), std::string::npos);
}

TEST_F(Persistence, ResetReplacesTheProfileUnderTheSameName)
{
    createPlayer();
    state().setStars(50);
    state().saveGame();
    const std::string oldId = cProfile::s_instance->getCurrentProfileId();
    // A save file under the old profile id, which the reset must delete.
    writeBytes(userPath("profiles/" + oldId + ".save"), "mission");
    restartFiles();

    // The profile is replaced under the same name: the stars go back to 0, the old save file goes,
    // and the defaults are what a restart reads.
    state().resetUserProfile();
    EXPECT_EQ(state().getStars(), 0);
    EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "Player");
    EXPECT_FALSE(std::filesystem::exists(userPath("profiles/" + oldId + ".save")));
    restartProgram();
    EXPECT_EQ(state().getStars(), 0);
    EXPECT_EQ(cProfile::getInt("unlocked_worlds", 0), 1);
}

TEST_F(Persistence, TheFirstPlayerIsCreatedWithoutAWarningAboutPlayers)
{
    std::vector<std::string> problems;
    // Keeps only warning and error lines that mention a player. A new player must produce none.
    Engine::setTraceListener(
        [](const std::string& line, void* context) {
            const bool problem = line.find("(WW)") != std::string::npos || line.find("(EE)") != std::string::npos;
            if (problem && line.find("player") != std::string::npos)
                static_cast<std::vector<std::string>*>(context)->push_back(line);
        },
        &problems);
    // The 1 passed here comes back after the restart as the complexity.
    ASSERT_EQ(::createPlayer("first", 1), ePlayerCreation::Created);
    Engine::setTraceListener(nullptr, nullptr);
    // Before the list names the new player, its own files are no player the list misses.
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(cProfile::readCurrentUser(), "first");
    restartProgram();
    EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "first");
    EXPECT_EQ(state().m_complexity, 1);
}

// A creation whose list the disk refuses is undone, the files it wrote
// with it: the player who was playing stays current, and the players on
// disk are those before, however the disk refused the list.
TEST_F(Persistence, ACreationWhoseListTheDiskRefusesLeavesNoFileAndThePlayerBefore)
{
    // The disk refuses the list at each of the listed stages in turn. The checks must hold for
    // every stage.
    for (const auto stage : testing_io::kRefusedStages) {
        SCOPED_TRACE(testing_io::stageName(stage));
        ASSERT_EQ(::createPlayer("anna", 0), ePlayerCreation::Created);
        state().setCoins(12);
        state().saveGame();
        const auto fileNames = [this] {
            std::set<std::string> names;
            for (const auto& entry : filesOnDisk())
                names.insert(entry.first);
            return names;
        };
        // The file names before the refused creation, to compare with those after it.
        const std::set<std::string> before = fileNames();
        {
            // While this object lives, writes of profiles.xml fail with ENOSPC at the chosen
            // stage.
            testing_io::cRefusingDisk disk(stage, ENOSPC, "profiles.xml");
            EXPECT_EQ(::createPlayer("bob", 1), ePlayerCreation::NotWritten);
            EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "anna");
            EXPECT_EQ(state().getCoins(), 12) << "anna's game state is back";
            std::vector<std::string> names;
            cProfile::s_instance->getProfileNames(names);
            EXPECT_EQ(names, std::vector<std::string>{"anna"});
        }
        // The refusal has ended, and the files on disk are exactly those from before bob's
        // creation.
        EXPECT_EQ(fileNames(), before) << "nothing of bob's is left";
        restartProgram();
        std::vector<std::string> names;
        cProfile::s_instance->getProfileNames(names);
        EXPECT_EQ(names, std::vector<std::string>{"anna"});
        EXPECT_EQ(state().getCoins(), 12);
        // The profiles are cleared and the program started again, so each stage begins with no
        // player.
        stopProgram();
        std::filesystem::remove_all(userPath("profiles"));
        startProgram();
    }
}

// Players on disk whom no list names as the last to play (both copies of the
// list damaged, or no list beside two players' files) are never hidden
// behind a first start: the start opens the player written last. A creation
// of a name that is on disk, in any letter case, changes nothing, whether
// or not a profile is open.
TEST_F(Persistence, PlayersNoListNamesAreOpenedAndNoCreationStartsThemAnew)
{
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "both copies of the list damaged" : "no list");
        ASSERT_EQ(::createPlayer("bo", 1), ePlayerCreation::Created);
        state().setStars(7);
        state().saveGame();
        ASSERT_EQ(::createPlayer("al", 0), ePlayerCreation::Created);
        state().setStars(22);
        state().saveGame();
        // The program is stopped before the files are touched, so nothing is written over them
        // afterwards.
        stopProgram();
        // bo played an hour before al.
        const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        // Files whose names begin with this prefix are backdated by an hour, which makes al's
        // files the last written.
        for (const auto& entry : std::filesystem::directory_iterator(userPath("profiles"))) {
            if (entry.path().filename().string().compare(0, 8, "00000001") == 0)
                std::filesystem::last_write_time(entry.path(), anHourAgo);
        }
        // Both copies of the list are either overwritten with bytes that cannot be parsed or
        // removed, depending on the case.
        for (const char* file : {"profiles/profiles.xml", "profiles/profiles.xml.backup"}) {
            if (damaged)
                writeBytes(userPath(file), "\x8f random bytes");
            else
                std::filesystem::remove(userPath(file));
        }
        const auto playersFiles = [this] {
            std::map<std::string, std::string> files = filesOnDisk();
            // The list files are left out, so the comparison covers only the players' own files.
            std::erase_if(files, [](const auto& entry) { return entry.first.compare(0, 8, "profiles") == 0; });
            return files;
        };
        const std::map<std::string, std::string> before = playersFiles();

        startProgram();
        ASSERT_NE(cProfile::s_instance, nullptr) << "the start opens a player";
        EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "al");
        EXPECT_EQ(state().getStars(), 22);
        // A name already on disk is found whatever its letter case, and the open player and state
        // stay as they were.
        for (const char* name : {"AL", "al", "Bo"})
            EXPECT_EQ(::createPlayer(name, 1), ePlayerCreation::Exists) << name;
        EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "al");
        EXPECT_EQ(state().getStars(), 22);
        // No profile open, as when the game asks for a first player.
        delete cProfile::s_instance;
        // Even with no profile open, an existing name gives Exists and opens nothing.
        EXPECT_EQ(::createPlayer("BO", 0), ePlayerCreation::Exists);
        EXPECT_EQ(cProfile::s_instance, nullptr);
        EXPECT_EQ(playersFiles(), before) << "no player's file changed";

        restartProgram();
        EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "al");
        EXPECT_EQ(state().getStars(), 22);
        // Switching to bo and loading reads bo's stars and complexity back from bo's files.
        ASSERT_TRUE(replaceCurrentProfile("bo"));
        state().load();
        EXPECT_EQ(state().getStars(), 7);
        EXPECT_EQ(state().m_complexity, 1);
        stopProgram();
        std::filesystem::remove_all(userPath("profiles"));
        startProgram();
    }
}

TEST_F(Persistence, ResetWithoutAProfileMakesOneForUser)
{
    // With no profile open, a reset creates one named "user" and writes the profile list.
    state().resetUserProfile();
    ASSERT_NE(cProfile::s_instance, nullptr);
    EXPECT_EQ(cProfile::s_instance->getCurrentUser(), "user");
    EXPECT_FALSE(isProfilesFileMissing());
}

// Each player sees the hints that player has not dismissed, whichever
// profile was open when the program started.
TEST_F(Persistence, HintsDismissedBelongToThePlayerWhoDismissedThem)
{
    // The hint file must exist before the restart so that the tooltip reads two tips.
    writeData(cToolTip::kFileName, R"(<tooltip><background/><tips><tip text="a"/><tip text="b"/></tips></tooltip>)");
    restartProgram();
    // Points the global tooltip at this one for the length of the test and clears it at scope end,
    // so no later code reaches a destroyed object.
    struct Installed {
        Installed() { g_toolTip = &hints; }
        ~Installed() { g_toolTip = nullptr; }
        cToolTip hints;
    } installed;
    cToolTip* tip = &installed.hints;
    // Shows the tip, hides it and updates after each step. isTipShown then reports the hint as
    // dismissed.
    const auto dismiss = [&tip](std::int32_t id) {
        tip->showAtTipPosition(&id, false, false);
        tip->update(0.0f);
        ASSERT_TRUE(tip->isVisible());
        tip->hideTip(&id);
        tip->update(0.0f);
    };
    // Switching the profile and loading the state is the step that brings in the other player's
    // dismissed hints.
    const auto switchTo = [this](const char* name) {
        ASSERT_TRUE(replaceCurrentProfile(name));
        state().load();
    };

    createPlayer("Ann");
    dismiss(0);
    ASSERT_TRUE(tip->isTipShown(0));
    delete cProfile::s_instance;
    createPlayer("Bob");
    EXPECT_FALSE(tip->isTipShown(0)) << "a new player has dismissed nothing";
    dismiss(1);

    switchTo("Ann");
    EXPECT_TRUE(tip->isTipShown(0));
    EXPECT_FALSE(tip->isTipShown(1)) << "Bob's hint is still new to Ann";
    switchTo("Bob");
    EXPECT_FALSE(tip->isTipShown(0));
    EXPECT_TRUE(tip->isTipShown(1));
}

// What the game state holds of a player (balances, deck, collection,
// lessons, the pop-ups still to come) is that player's alone: a new player
// starts without any of it, and the first player finds it all again.
TEST_F(Persistence, APlayerMadeOrChosenMeetsNothingOfThePreviousOne)
{
    const cHeroTowerProperties kept(2, 400.0f, 0, 2);
    createPlayer("Ann");
    state().setStars(7);
    state().replaceHeroTower(1, kept);
    state().insertCollectionHeroTower(0, cHeroTowerProperties(1));
    state().getTutorialManager()->markCompleted(3);
    state().saveGame();
    // Queues one achievement pop-up for Ann, which must not follow the switch to Bob.
    state().getNotifications()->completeAchievement({32, nullptr, 0, nullptr, 7});
    ASSERT_EQ(state().getNotifications()->getQueue().size(), 1u);

    delete cProfile::s_instance;
    createPlayer("Bob");
    state().saveGame();
    EXPECT_EQ(state().getStars(), 0);
    EXPECT_EQ(state().countAssignedHeroTowers(), 0);
    EXPECT_EQ(state().getCollectionSize(), 0u);
    EXPECT_FALSE(state().getTutorialManager()->isCompleted(3));
    EXPECT_TRUE(state().getNotifications()->getQueue().empty()) << "Ann's pop-up is not Bob's";
    // Bob's save writes counts of 0, so Ann's deck and collection records are not read as Bob's.
    EXPECT_EQ(cProfile::getInt(getProfileKey(kKeyHeroTowersCount), -1), 0);
    EXPECT_EQ(cProfile::getInt(getProfileKey(kKeyHeroTowersInCollection), -1), 0);

    ASSERT_TRUE(replaceCurrentProfile("Ann"));
    state().load();
    EXPECT_EQ(state().getStars(), 7);
    // The text form is compared, so every field of the kept hero must come back.
    EXPECT_EQ(state().getHeroTower(1)->toString(), kept.toString());
    EXPECT_EQ(state().getCollectionSize(), 1u);
    EXPECT_TRUE(state().getTutorialManager()->isCompleted(3));
}

TEST_F(Persistence, PausingAndResumingBothSave)
{
    createPlayer();
    const std::string values = "profiles/" + cProfile::s_instance->getCurrentProfileId() + ".xml";
    // Both a pause and a resume must write the current coins into the values file.
    for (const bool paused : {true, false}) {
        const std::string coins = paused ? "11" : "22";
        state().setCoins(std::stoi(coins));
        onPause(paused);
        EXPECT_NE(readUser(values).find("<p n=\"coins\" v=\"" + coins + "\" t=\"Int\" />"), std::string::npos)
            << readUser(values);
    }
}

// Records every name passed to backup, so the test can see which runs reached the engine.
class FakeEngine final : public Engine::iEngine {
public:
    Platform::WindowHandle getWindowHandle() const override { return {}; }
    void* getInstanceHandle() const override { return nullptr; }
    bool isInternetConnected() override { return false; }
    void backup(const std::string& name) override { backups.push_back(name); }
    std::vector<std::string> backups;
};

TEST_F(Persistence, BackupSummarySumsTheScoresOfPlayableMissions)
{
    // With no profile, both counts are 0.
    EXPECT_EQ(buildBackupSummary(), "Missions: 0, Score: 0") << "a fresh game state";
    createPlayer();
    EXPECT_EQ(buildBackupSummary(), "Missions: 0, Score: 0");
    // World 0 has three playable missions of four, world 1 two.
    for (int mission = 0; mission < 4; ++mission) {
        cProfile::setInt(formatProfileKey2(kKeyWorldMissionScore, 0, mission), 10);
        cProfile::setInt(formatProfileKey2(kKeyWorldMissionScore, 1, mission), 100);
    }
    cProfile::setInt("finish_missions_count", 4);
    EXPECT_EQ(buildBackupSummary(), "Missions: 4, Score: 230");

    FakeEngine engine;
    // With the last summary cleared, the first run backs up. The second run, with the same
    // summary, does not. A run with true backs up again anyway.
    g_lastBackupSummary.clear();
    runBackup(false);
    runBackup(false);
    EXPECT_EQ(engine.backups, (std::vector<std::string>{"Missions: 4, Score: 230"}));
    runBackup(true);
    EXPECT_EQ(engine.backups.size(), 2u);

    // Without a game state, the summary is empty.
    m_gameState.reset();
    EXPECT_EQ(buildBackupSummary(), "");
}

} // namespace
