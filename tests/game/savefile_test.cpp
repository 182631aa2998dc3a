// The mid-mission save on the data set: its bytes, a round trip through a
// second game object, a write killed half-way, and files that must not be
// restored.
#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/app.h"
#include "app/herotowerproperties.h"
#include "app/profilekeys.h"
#include "profile.h"
#include "common/kill_writer.h"
#include "common/refusing_disk.h"
#include "common/whole_players.h"
#include "game/missionmanager.h"
#include "game/box.h"
#include "game/units/enemybase.h"
#include "game/savefile_fixture.h"
#include "trace.h"
#include "ui/heroslots.h"
#include "ui/noticedialog.h"

using namespace savetest;

namespace {

constexpr size_t kTowersBlock = 24;

/** Length of a tower entry: type, hero text, depth, the record, and a control tower's count. */
size_t entryLength(const std::vector<std::uint8_t>& bytes, size_t at)
{
    const auto text = static_cast<size_t>(intAt(bytes, at + 4));
    const std::int32_t type = intAt(bytes, at);
    return 4 + 4 + text + 4 + cTowerBase::kRecordSize + (type == 1 ? 4 : 0);
}

void writeSeed(const std::string& folder, const char* name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The round trip's save, its head alone, a cut inside its towers and one whose tower count is absurd.
void writeSaveSeeds(const std::string& folder, const std::vector<std::uint8_t>& save)
{
    writeSeed(folder, "round_trip.save", save);
    writeSeed(folder, "head_only.save", std::vector<std::uint8_t>(save.begin(), save.begin() + kTowersBlock));
    writeSeed(folder, "cut_in_towers.save", std::vector<std::uint8_t>(save.begin(), save.begin() + 60));
    std::vector<std::uint8_t> huge = save;
    for (size_t i = 0; i < 4; ++i)
        huge.at(kTowersBlock + i) = i == 3 ? 0x7F : 0xFF;
    writeSeed(folder, "huge_count.save", huge);
    writeSeed(folder, "empty.save", {});
}

TEST_F(SaveData, TheHeadTheEmptyTowersBlockAndTheDeckLieAsLaidOut)
{
    sMission mission;
    ASSERT_TRUE(mission.load(1, 2));
    ASSERT_EQ(mission.world.getWorldNumberSelected(), 1);
    startWaveWritingSave(mission, 3);
    const std::vector<std::uint8_t> bytes = saveBytes();
    const std::uint8_t head[16] = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    EXPECT_EQ(intAt(bytes, kTowersBlock), 0) << "N1";
    EXPECT_EQ(intAt(bytes, kTowersBlock + 4), 0) << "N2";
    float timers[4] = {};
    std::memcpy(timers, bytes.data() + 32, sizeof timers);
    EXPECT_EQ(timers[0], -1.0f) << "the supply timers follow at 32";
    EXPECT_EQ(timers[1], 1.0f);
    // Statistic at 48, then K and one text per slot; an empty deck slot is a default record.
    const auto slots = mission.bar->getHeroSlots().getSlotRecords().size();
    ASSERT_GT(slots, 0u);
    EXPECT_EQ(intAt(bytes, 64), static_cast<std::int32_t>(slots));
    const std::string empty = cHeroTowerProperties().toString();
    EXPECT_EQ(intAt(bytes, 68), static_cast<std::int32_t>(empty.size()));
    EXPECT_EQ(std::string(bytes.begin() + 72, bytes.begin() + 72 + static_cast<long>(empty.size())), empty);
    EXPECT_EQ(empty.rfind("-1 ", 0), 0u) << empty;
}

TEST_F(SaveData, ATowerEntryHoldsItsTextDepthAndThirtyOneByteRecord)
{
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    ASSERT_NE(mission.addTower(2, {1}, {300, 300}), nullptr);
    startWaveWritingSave(mission, 1);
    const std::vector<std::uint8_t> bytes = saveBytes();
    EXPECT_EQ(intAt(bytes, kTowersBlock), 1);
    const size_t entry = kTowersBlock + 4;
    const size_t length = entryLength(bytes, entry);
    EXPECT_EQ(intAt(bytes, entry), 2) << "the base type";
    EXPECT_EQ(intAt(bytes, entry + 8 + static_cast<size_t>(intAt(bytes, entry + 4))), 1) << "the depth";
    EXPECT_EQ(intAt(bytes, entry + length), 0) << "N2 right after the 31-byte record";
}

TEST_F(SaveData, AMissionRestoresWhereItsWaveStartedAndWritesTheSameBytesAgain)
{
    std::vector<std::uint8_t> written;
    float ruinedHealth = 1.0f;
    {
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        cTowerBase* plain = mission.addTower(0, {}, {300, 300});
        cTowerBase* upgraded = mission.addTower(2, {1}, {420, 300});
        cTowerBase* control = mission.addTower(1, {}, {540, 300});
        cTowerBase* ruined = mission.addTower(3, {}, {660, 300});
        ASSERT_TRUE(plain && upgraded && control && ruined);
        plain->setLevel(1);
        plain->onHit(100.0f, plain->getPosition(), 0);
        cHeroTowerProperties experienced = upgraded->getHeroProperties();
        experienced.m_experience = 12.0f;
        upgraded->applyProperties(experienced);
        ruined->onHit(1.0e9f, ruined->getPosition(), 0);
        mission.towers->handleInput(0.0f);
        ASSERT_EQ(mission.towers->getDestroyedTowers().size(), 1u);
        ruinedHealth = ruined->getHealth();
        mission.world.getMissionManager()->setBoxHealth(0.5f);
        m_state->setMoney(345);
        m_state->m_moneySpent = 55;
        m_state->m_lives = 9;
        m_state->m_enemiesKilled = 21;
        cHeroTowerProperties hero(3, 40.0f, 0, 1);
        m_state->replaceHeroTower(1, hero);
        mission.game.m_supplyTimers[cGame::kGodHandTimer] = {4.0f, 10.0f};
        // The repair supply used during the first wave covers it and the next.
        mission.towers->setAutorepair(true);
        mission.world.resetSupplyCountdown();
        startWaveWritingSave(mission, 1);
        EXPECT_EQ(mission.world.getSupplyCountdown(), 1);
        written = saveBytes();
        ASSERT_FALSE(written.empty());
    }
    m_state->setMoney(0);
    m_state->m_lives = 1;
    m_state->replaceHeroTower(1, cHeroTowerProperties());

    sMission resumed;
    ASSERT_TRUE(resumed.load(0, 0));
    EXPECT_EQ(m_state->m_currentWave, 1);
    EXPECT_EQ(resumed.world.getCurrentWave(), 1u);
    EXPECT_EQ(resumed.world.getSupplyCountdown(), 1) << "the restarted wave counts 2 down to 1";
    const auto& towers = resumed.towers->getTowers();
    ASSERT_EQ(towers.size(), 3u);
    ASSERT_EQ(resumed.towers->getDestroyedTowers().size(), 1u);
    auto it = towers.begin();
    const cTowerBase& plain = **it++;
    const cTowerBase& upgraded = **it++;
    EXPECT_EQ(plain.getLevel(), 1);
    EXPECT_EQ(plain.getPosition(), Engine::cVector2(300, 300));
    EXPECT_EQ(plain.getHealth(), plain.getFullHealth()) << "the repair switched on heals it";
    EXPECT_EQ(resumed.towers->getDestroyedTowers().front()->getHealth(), ruinedHealth);
    EXPECT_EQ(upgraded.getNode()->m_depth, 1);
    EXPECT_EQ(upgraded.getNode(), getTowersHierarchy(0)->getTower(2)->getChild(1)) << "its branch";
    EXPECT_EQ(upgraded.getExperience(), 12.0f);
    for (const auto& tower : towers)
        EXPECT_TRUE(tower->isAutorepair()) << "a saved countdown turns the repair on";
    EXPECT_FLOAT_EQ(resumed.world.getMissionManager()->getBox().getDamageLevel(), 0.5f);
    EXPECT_EQ(m_state->getMoney(), 345);
    EXPECT_EQ(m_state->m_moneySpent, 55);
    EXPECT_EQ(m_state->m_lives, 9);
    EXPECT_EQ(m_state->m_enemiesKilled, 21);
    EXPECT_EQ(m_state->getHeroTower(1)->m_id, 3);
    EXPECT_TRUE(resumed.enemies->isGodHandsMode());

    // The fuzz target's seeds are this round trip's save and cuts of it.
    if (const char* seeds = std::getenv("BRAX_WRITE_SAVE_SEEDS"))
        writeSaveSeeds(seeds, written);
    // Written again, the state is the same but for the countdown its restarted wave counted.
    resumed.game.writeSave();
    std::vector<std::uint8_t> expected = written;
    expected.at(16) = 1;
    EXPECT_EQ(saveBytes(), expected) << "a second write gives the same bytes";

    resumed.game.setPaused(false);
    for (int i = 0; i < 600 && resumed.enemies->getEnemies().empty(); ++i)
        resumed.game.playStep(cGame::kPlayStep);
    EXPECT_FALSE(resumed.enemies->getEnemies().empty()) << "the saved wave's first entries spawn anew";
}

// A save the disk refuses leaves the old one (or none) in its place, is never
// offered instead, and is written at the next save point.
TEST_F(SaveData, ASaveTheDiskRefusedWaitsForTheNextSavePoint)
{
    using testing_io::cRefusingDisk;
    constexpr size_t kWaveAt = 12;
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    cGame::removeSaveFile();
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Rename);
        g_gameState->m_restoring = false;
        EXPECT_FALSE(mission.game.writeSave());
        std::int32_t world = -1;
        std::int32_t index = -1;
        EXPECT_EQ(cGame::inspectSave(world, index), cGame::eSaveState::None) << "a first save the disk refused";
        EXPECT_FALSE(cGame::writePendingSave());
    }
    EXPECT_TRUE(cGame::writePendingSave()) << "leaving the mission, space is back";
    const std::vector<std::uint8_t> first = saveBytes();
    ASSERT_GT(first.size(), kWaveAt + 4);
    mission.addTower(0, {}, {300, 300});
    for (const auto stage : testing_io::kRefusedStages) {
        SCOPED_TRACE(testing_io::stageName(stage));
        cRefusingDisk disk(stage);
        startWaveWritingSave(mission, 1);
        EXPECT_EQ(saveBytes(), first) << "the old save stays whole";
    }
    startWaveWritingSave(mission, 2);
    EXPECT_TRUE(cGame::writePendingSave()) << "the next wave's save replaced the one refused";
    EXPECT_EQ(intAt(saveBytes(), kWaveAt), 2);
    // A refused save goes with the save it would have replaced.
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Write);
        startWaveWritingSave(mission, 1);
    }
    cGame::removeSaveFile();
    EXPECT_TRUE(cGame::writePendingSave());
    EXPECT_FALSE(cGame::hasSaveFile());
}

// A save the disk refused belongs to the game it was taken of. Once another
// game is played (the older save resumed, the mission restarted, another
// mission started, the player opened again) it is never written: the save
// on disk is the one of the game played since, never the refused wave 2.
TEST_F(SaveData, ARefusedSaveIsNeverWrittenOverTheGamePlayedSince)
{
    using testing_io::cRefusingDisk;
    constexpr size_t kMissionAt = 4;
    constexpr size_t kWaveAt = 12;
    struct sFlow {
        const char* what;
        std::function<void()> then;
        std::int32_t mission;  ///< of the save on disk at the end
    };
    const sFlow flows[] = {
        {"resume",
         [this] {
             sMission resumed;
             ASSERT_TRUE(resumed.load(0, 0));
             EXPECT_EQ(m_state->m_currentWave, 0) << "wave 1 is resumed";
         },
         0},
        {"restart",
         [] {
             sMission resumed;
             ASSERT_TRUE(resumed.load(0, 0));
             cGame::restartMission(&resumed.game, true);
             EXPECT_EQ(g_gameState->m_currentWave, 0);
         },
         0},
        {"another mission",
         [] {
             sMission other;
             ASSERT_TRUE(other.load(0, 1));
         },
         1},
        {"the player opened again",
         [this] {
             m_profile.reset();
             m_profile = std::make_unique<Engine::cProfile>("Player");
             m_profile->setSaveSuppressed(true);
             m_state->load();
         },
         0},
    };
    for (const sFlow& flow : flows) {
        SCOPED_TRACE(flow.what);
        cGame::removeSaveFile();
        {
            sMission mission;
            ASSERT_TRUE(mission.load(0, 0));
            startWaveWritingSave(mission, 0);
            ASSERT_EQ(intAt(saveBytes(), kWaveAt), 0);
            cRefusingDisk disk(cRefusingDisk::eStage::Rename, ENOSPC, ".save");
            mission.addTower(0, {}, {300, 300});
            startWaveWritingSave(mission, 1);
            EXPECT_FALSE(cGame::writePendingSave()) << "leaving the mission, the disk still refuses";
        }
        flow.then();
        // Leaving the mission and the exit: the save points.
        EXPECT_TRUE(cGame::writePendingSave());
        EXPECT_TRUE(cGame::writePendingSave());
        const std::vector<std::uint8_t> bytes = saveBytes();
        ASSERT_GT(bytes.size(), kWaveAt + 4);
        EXPECT_EQ(intAt(bytes, kMissionAt), flow.mission);
        EXPECT_EQ(intAt(bytes, kWaveAt), 0) << "the refused wave 2 was written";
    }
}

// A refused disk is told once: the player's values, written before and
// refused now for the disk still full, neither cover the end of the mission
// nor come up again while it runs, until a write that had failed works again.
TEST_F(SaveData, ADiskThePlayerWasToldOfIsNotToldAgainUntilAFailedWriteWorks)
{
    using testing_io::cRefusingDisk;
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    m_state->saveGame();
    const auto notice = [&mission] { return dynamic_cast<cNoticeDialog*>(mission.game.getModalDialog()); };
    const auto closeNotice = [&mission] {
        g_backRequested = true;
        mission.game.update(cGame::kPlayStep);
        g_backRequested = false;
    };
    {
        cRefusingDisk disk(cRefusingDisk::eStage::Rename);
        startWaveWritingSave(mission, 1);
        mission.game.update(cGame::kPlayStep);
        ASSERT_NE(notice(), nullptr) << "the refused save is told";
        closeNotice();
        ASSERT_EQ(notice(), nullptr);
        m_state->saveGame();
        // The result panel of a victory or a defeat.
        mission.game.m_state = cGame::kMissionOver;
        mission.game.update(cGame::kPlayStep);
        EXPECT_EQ(mission.game.getModalDialog(), nullptr) << "the result is covered";
        mission.game.m_state = cGame::kPlaying;
        mission.game.update(cGame::kPlayStep);
        EXPECT_EQ(notice(), nullptr) << "a file written before and refused now is told again";
    }
    m_state->saveGame();
    mission.game.update(cGame::kPlayStep);
    EXPECT_EQ(notice(), nullptr) << "the values written again tell nothing";
    cRefusingDisk disk(cRefusingDisk::eStage::Rename);
    m_state->saveGame();
    mission.game.update(cGame::kPlayStep);
    EXPECT_NE(notice(), nullptr) << "refused again after a write that worked, the disk is told again";
}

TEST_F(SaveData, AWriteKilledHalfWayKeepsThePreviousSave)
{
    {
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        mission.addTower(0, {}, {300, 300});
        startWaveWritingSave(mission, 1);
        const size_t size = saveBytes().size();
        ASSERT_GT(size, 60u);
        mission.addTower(2, {}, {420, 300});
        mission.addTower(3, {}, {540, 300});
        const auto writeBeyondTheLimit = [&mission] {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 40;
            setrlimit(RLIMIT_FSIZE, &limit);
            g_gameState->m_restoring = false;
            mission.game.startWave(2);
            std::_Exit(0);
        };
        EXPECT_EXIT(writeBeyondTheLimit(), ::testing::KilledBySignal(SIGXFSZ), "");
    }
    EXPECT_TRUE(cGame::saveMatches(0, 0));
    // A fresh index of the per-user folder skips the half-written file.
    m_files.reset();
    m_files = std::make_unique<Engine::cFileManager>(toWString(m_data->base().string()), "pack");
    const std::filesystem::path save = std::filesystem::path(toString(m_files->getUserDir())) / cGame::getSavePath();
    ASSERT_TRUE(std::filesystem::exists(save)) << save;
    const std::filesystem::path folder = save.parent_path();
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind('.', 0) != 0)
            continue;
        ++temporaries;
        EXPECT_FALSE(m_files->isIndexed(folder.filename().string() + "/" + name)) << name;
    }
    EXPECT_EQ(temporaries, 1) << "the killed write left its temporary file";
    sMission resumed;
    ASSERT_TRUE(resumed.load(0, 0));
    EXPECT_EQ(m_state->m_currentWave, 1);
    EXPECT_EQ(resumed.towers->getTowers().size(), 1u);
    startFiles();
    EXPECT_EQ(testing_io::hiddenFiles(folder), 0) << "the next start removes the temporary file";
}

TEST_F(SaveData, AFileThatCannotBeRestoredStartsTheFirstWaveAndGoes)
{
    std::vector<std::uint8_t> good;
    {
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        mission.addTower(0, {}, {300, 300});
        mission.addTower(2, {1}, {420, 300});
        startWaveWritingSave(mission, 2);
        good = saveBytes();
    }
    const size_t firstEntry = kTowersBlock + 4;
    const size_t secondEntry = firstEntry + entryLength(good, firstEntry);
    const size_t timersAt = secondEntry + entryLength(good, secondEntry) + 4;
    const size_t heroSlots = timersAt + 16 + 16;
    ASSERT_GT(intAt(good, heroSlots), 0);
    const auto with = [&](size_t at, std::int32_t value) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes.at(at + static_cast<size_t>(i)) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        return bytes;
    };
    const auto cut = [&](size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)); };
    const size_t depthAt = secondEntry + 8 + static_cast<size_t>(intAt(good, secondEntry + 4));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut in the head", cut(14)},
        {"cut in a tower", cut(secondEntry + 20)},
        {"cut in the timers", cut(timersAt + 6)},
        {"cut in the statistic", cut(timersAt + 16 + 6)},
        {"cut in the hero slots", cut(good.size() - 2)},
        {"huge N1", with(kTowersBlock, 0x7FFFFFFF)},
        {"huge L", with(firstEntry + 4, 0x7FFFFFF0)},
        {"huge K", with(heroSlots, 100000)},
        {"type 4", with(firstEntry, 4)},
        {"depth past the tree", with(depthAt, 9)},
        {"other mission", with(4, 1)},
        {"bytes after the end", [&] { auto b = good; b.push_back(0); return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSaveBytes(c.bytes);
        ASSERT_TRUE(cGame::hasSaveFile());
        // As at a program's start: the first wave start writes nothing.
        m_state->m_restoring = true;
        sMission mission;
        ASSERT_TRUE(mission.load(0, 0));
        EXPECT_EQ(m_state->m_currentWave, 0);
        EXPECT_TRUE(mission.towers->getTowers().empty());
        EXPECT_FALSE(cGame::hasSaveFile());
        // Another mission's save goes without a word: choosing a mission ends the other one.
        const bool refused = std::string(c.what) != "other mission";
        EXPECT_EQ(dynamic_cast<cNoticeDialog*>(mission.game.getModalDialog()) != nullptr, refused) << "the player is told why";
    }
}

// A program killed at any moment of writing the save: the save is the old or
// the new file, whole, and can be restored. The writes differ all through
// (the wave in the head, every tower's place), so a save that mixed two of
// them would show.
TEST_F(SaveData, AKillAtAnyMomentOfAWriteLeavesTheSaveWhole)
{
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    std::vector<cTowerBase*> towers;
    for (int i = 0; i < 60; ++i) {
        towers.push_back(mission.addTower(i % 2 == 0 ? 0 : 2, {}, {100.0f + 12.0f * static_cast<float>(i), 300.0f}));
        ASSERT_NE(towers.back(), nullptr);
    }
    const auto writeWave = [&mission, &towers](std::int32_t wave) {
        for (size_t i = 0; i < towers.size(); ++i)
            towers[i]->setPosition({100.0f + 12.0f * static_cast<float>(i), 300.0f + static_cast<float>(wave)});
        g_gameState->m_currentWave = wave;
        mission.game.writeSave();
    };
    std::vector<std::vector<std::uint8_t>> writes;
    for (std::int32_t wave = 0; wave < 3; ++wave) {
        writeWave(wave);
        writes.push_back(saveBytes());
    }
    const std::filesystem::path folder =
        (std::filesystem::path(toString(m_files->getUserDir())) / cGame::getSavePath()).parent_path();
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(60), folder,
        [&writeWave](std::uint32_t round) { writeWave(static_cast<std::int32_t>(round % 3)); },
        [&] {
            startFiles();
            std::int32_t world = -1;
            std::int32_t missionIndex = -1;
            EXPECT_EQ(cGame::inspectSave(world, missionIndex), cGame::eSaveState::Whole);
            EXPECT_EQ(world, 0);
            EXPECT_EQ(missionIndex, 0);
            const std::vector<std::uint8_t> bytes = saveBytes();
            ASSERT_GE(bytes.size(), 16u);
            const std::int32_t wave = intAt(bytes, 12);
            ASSERT_TRUE(wave >= 0 && wave < 3) << wave;
            EXPECT_TRUE(bytes == writes[static_cast<size_t>(wave)]) << "the save of wave " << wave << " is one write, whole";
        });
}

// A program killed while a mission is played and left: every wave start
// writes the save, leaving writes the player's values and the list. After
// every kill the next start reads every player whole, and the save is never
// older than the values written after it.
TEST_F(SaveData, AKillWhileAMissionIsLeftLosesNoPlayer)
{
    m_profile.reset();
    for (const char* name : {"Anna", "Bob", "Cid"}) {
        Engine::cProfile other(name);
        Engine::cProfile::setInt(kProfileCoins, 77);
    }
    m_profile = std::make_unique<Engine::cProfile>("Player");
    m_profile->setSaveSuppressed(true);
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    ASSERT_NE(mission.addTower(0, {}, {300.0f, 300.0f}), nullptr);
    // Wave n % 3 starts, then the player leaves with n coins.
    const auto playAndLeave = [&mission](std::uint32_t n) {
        g_gameState->m_restoring = false;
        mission.game.startWave(static_cast<std::int32_t>(n % 3));
        cGame::onLeaveToMissionSelection(&mission.game);
        g_gameState->setCoins(static_cast<int>(n));
        g_gameState->saveGame();
    };
    playAndLeave(0);
    testing_io::killWhileWriting(
        16, std::chrono::milliseconds(100),
        std::filesystem::path(toString(m_files->getUserDir())) / testing_io::lowerAscii(Engine::cProfile::getProfilesFolder()),
        playAndLeave, [&] {
            startFiles();
            const auto players = testing_io::expectEveryPlayerWhole(*m_files, Engine::cProfile::getProfilesFolder());
            EXPECT_EQ(players.size(), 4u);
            m_profile.reset();
            Engine::cProfile::clearValues();
            m_profile = std::make_unique<Engine::cProfile>("Player");
            m_profile->setSaveSuppressed(true);
            EXPECT_TRUE(Engine::cProfile::getDamagedPlayer().empty());
            const std::int32_t coins = Engine::cProfile::getInt(kProfileCoins, -1);
            ASSERT_GE(coins, 0);
            std::int32_t world = -1;
            std::int32_t missionIndex = -1;
            ASSERT_EQ(cGame::inspectSave(world, missionIndex), cGame::eSaveState::Whole);
            const std::int32_t wave = intAt(saveBytes(), 12);
            EXPECT_TRUE(wave == coins % 3 || wave == (coins + 1) % 3) << "wave " << wave << ", coins " << coins;
        });
}

// The index still lists a save that vanished, was made unreadable, or whose
// first write failed (a full disk): there is no save to resume, and nothing
// throws on the way. A folder in the save's place cannot be read by anyone,
// root included, as a file without read permission can.
TEST_F(SaveData, AListedSaveThatCannotBeOpenedIsNoSave)
{
    const auto writeFirstSave = [this](bool fail) {
        m_state->m_restoring = true;  // the load's own wave start writes nothing
        sMission mission;
        EXPECT_TRUE(mission.load(0, 0));
        if (!fail) {
            startWaveWritingSave(mission, 1);
            return;
        }
        // The write comes up short as on a full disk; the temporary file is dropped.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
        startWaveWritingSave(mission, 1);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    };
    const std::filesystem::path save = std::filesystem::path(toString(m_files->getUserDir())) / cGame::getSavePath();
    enum class eDamage { Vanished, Unreadable, FirstWriteFailed };
    const struct {
        const char* what;
        eDamage damage;
    } cases[] = {
        {"vanished", eDamage::Vanished},
        {"unreadable", eDamage::Unreadable},
        {"first write failed", eDamage::FirstWriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFirstSave(c.damage == eDamage::FirstWriteFailed);
        if (c.damage == eDamage::Vanished) {
            std::filesystem::remove(save);
        } else if (c.damage == eDamage::Unreadable) {
            std::filesystem::remove(save);
            std::filesystem::create_directory(save);
        }
        if (c.damage == eDamage::FirstWriteFailed)
            EXPECT_FALSE(cGame::hasSaveFile()) << "a file whose first write failed is never listed";
        else
            ASSERT_TRUE(cGame::hasSaveFile()) << "the index still lists it";
        std::int32_t world = -1;
        std::int32_t missionIndex = -1;
        EXPECT_NO_THROW(EXPECT_EQ(cGame::inspectSave(world, missionIndex), cGame::eSaveState::None));
        EXPECT_NO_THROW(EXPECT_FALSE(cGame::readSaveHeader(world, missionIndex)));
        EXPECT_NO_THROW(EXPECT_FALSE(cGame::saveMatches(0, 0)));
        m_state->m_restoring = true;
        sMission resumed;
        EXPECT_NO_THROW(EXPECT_TRUE(resumed.load(0, 0)));
        EXPECT_EQ(m_state->m_currentWave, 0) << "the mission starts afresh";
        std::error_code ignored;
        std::filesystem::remove_all(save, ignored);
        cGame::removeSaveFile();
    }
}

// The fuzz target only reaches the restores behind the save check through a
// seed that the current game accepts: at least one of its seeds restores.
TEST_F(SaveData, AFuzzSeedRestoresTheMission)
{
    const char* source = std::getenv("BRAX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::vector<std::string> restored;
    Engine::setTraceListener([](const std::string& line, void* context) {
        if (line.find("Mission restored") != std::string::npos)
            static_cast<std::vector<std::string>*>(context)->push_back(line);
    }, &restored);
    size_t seeds = 0, restoring = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source) / "tests/fuzz/corpus/mission_save")) {
        std::ifstream in(entry.path(), std::ios::binary);
        writeSaveBytes(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        m_state->m_restoring = true;
        restored.clear();
        {
            sMission mission;
            ASSERT_TRUE(mission.load(0, 0));
            if (!restored.empty() && !mission.towers->getTowers().empty())
                ++restoring;
        }
        cGame::removeSaveFile();
        ++seeds;
    }
    Engine::setTraceListener(nullptr, nullptr);
    EXPECT_GT(seeds, 1u);
    EXPECT_GE(restoring, 1u) << "no seed gets past the save check";
}

} // namespace
