// A small battle played by the game's own play step and compared with a
// committed trace: a road, a twin-gun tower beside it, five soldiers and a
// tank spawned at fixed steps, no particle effects, the generator seeded.
// The trace holds every spawn, shot, hit, kill, reward and the money,
// experience and unit positions each second. It is written anew only on
// purpose (BRAX_WRITE_GOLDEN=1), and the difference reviewed: any change in
// the order of random draws, the flight or the damage rules shows there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/combat_fixture.h"

namespace {

using namespace combattest;

// Soldiers (class 0) enter one every 60 steps, from step 0 to step 240, and the tank (class 2)
// follows at step 300.
constexpr int kSoldierSteps[] = {0, 60, 120, 180, 240};
constexpr int kTankStep = 300;
// A cap of 7200 steps, two minutes at the trace's 60 steps a second; the loop normally breaks
// earlier, once the field is empty after the tank.
constexpr int kMaxSteps = 60 * 120;

// Every value is passed as a double, so one pattern with %.0f or %.3f serves both counts and
// positions; unused arguments are ignored, and text past 159 characters is cut off.
std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

// The committed trace under BRAX_SOURCE_DIR, or relative to the working directory when that
// variable is unset.
std::filesystem::path goldenFile()
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    return std::filesystem::path(root != nullptr ? root : ".") / "tests/game/golden/combat_battle.txt";
}

// Reads the whole file as bytes; a missing file gives an empty string, so the comparison fails
// instead of throwing.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Battle : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        m_effects->addList(""); // no effects: nothing but the battle draws numbers
    }

    /** One whole battle from a fresh start; its trace. */
    std::string play()
    {
        startCombat();
        state().m_lives = 5;
        state().setMoney(0);
        state().m_enemiesKilled = 0;
        // Seeding before the tower is added and before any unit spawns makes both plays in one
        // test draw the same sequence.
        Engine::crtSrand(20240);
        cTowerBase* tower = add(2, cVector2(450.0f, 200.0f));
        m_units.clear();
        m_seen.clear();
        m_log.clear();
        int step = 0;
        for (; step < kMaxSteps; ++step) {
            // Health and money are taken before the step, so record sees only the hits, kills and
            // rewards of this one step.
            spawnAt(step);
            std::map<const cEnemyBase*, float> health;
            for (const cEnemyBase* unit : m_enemies->getEnemies())
                health[unit] = unit->getHealth();
            const int money = state().getMoney();
            m_game.playStep(cGame::kPlayStep);
            record(step, health, money);
            if (step % 60 == 59)
                second(step, *tower);
            // Stops only after the tank has spawned; before that the field can be empty between
            // soldiers.
            if (step > kTankStep && m_enemies->getEnemyCount() == 0)
                break;
        }
        // After a break, step is the index of the last step played; it is kMaxSteps only when the
        // cap was reached.
        m_log += format("end %.0f steps, %.0f killed, %.0f lives", step, state().m_enemiesKilled, state().m_lives) + "\n";
        // Lives are kept in a member because the test checks them after play returns and the state
        // is stopped.
        m_lives = state().m_lives;
        stopCombat();
        stopTowers();
        stop();
        return m_log;
    }

    void spawnAt(int step)
    {
        // Class 0 on a soldier step, class 2 on the tank step, otherwise -1 and nothing spawns.
        int unitId = -1;
        for (int s : kSoldierSteps)
            unitId = s == step ? 0 : unitId;
        if (step == kTankStep)
            unitId = 2;
        if (unitId < 0)
            return;
        cEnemyBase* unit = spawn(unitId);
        const int index = static_cast<int>(m_units.size());
        // Each unit's address maps to the number it is logged under.
        m_units[unit] = index;
        m_log += format("%.0f spawn #%.0f class %.0f", step, index, unitId) + "\n";
    }

    // A linear search from a bullet's target back to its spawn number; a target that is not a
    // tracked unit prints as "-".
    std::string name(const iTarget* target) const
    {
        for (const auto& [unit, index] : m_units)
            if (static_cast<const iTarget*>(unit) == target)
                return "#" + std::to_string(index);
        return "-";
    }

    void record(int step, const std::map<const cEnemyBase*, float>& health, int money)
    {
        std::set<const cBulletBase*> live;
        for (const auto& bullet : m_bullets->getBullets()) {
            live.insert(bullet.get());
            // A bullet is logged only on the step it first appears; pruning m_seen below lets a
            // new bullet at a reused address be logged again.
            if (m_seen.insert(bullet.get()).second) {
                const cVector2 a = bullet->getStartPoint(), b = bullet->getTargetPoint();
                m_log += format("%.0f shot from %.3f,", step, a.x) + format("%.3f to %.3f,%.3f at ", a.y, b.x, b.y) +
                         name(bullet->getTarget()) + "\n";
            }
        }
        std::erase_if(m_seen, [&live](const cBulletBase* b) { return live.count(b) == 0; });
        const std::vector<cEnemyBase*> now = m_enemies->getEnemies();
        for (const auto& [unit, before] : health) {
            const bool present = std::find(now.begin(), now.end(), unit) != now.end();
            if (!present) {
                // A unit that vanished with health at or below zero before the step is logged as
                // killed, otherwise as left; it is then forgotten so a reused address is not named
                // after it.
                m_log += format("%.0f ", step) + (before <= 0.0f ? "killed " : "left ") + name(unit) + "\n";
                m_units.erase(unit);
                continue;
            }
            if (unit->getHealth() != before)
                m_log += format("%.0f hit ", step) + name(unit) + format(" %.3f -> %.3f", before, unit->getHealth()) + "\n";
        }
        if (state().getMoney() != money)
            m_log += format("%.0f money %.0f -> %.0f", step, money, state().getMoney()) + "\n";
    }

    void second(int step, const cTowerBase& tower)
    {
        m_log += format("second %.0f money %.0f lives %.0f experience %.3f", (step + 1) / 60, state().getMoney(),
                        state().m_lives, tower.getExperience());
        for (const cEnemyBase* unit : m_enemies->getEnemies()) {
            const cVector2 at = unit->getPosition();
            m_log += " " + name(unit) + format(" %.3f,%.3f", at.x, at.y);
        }
        m_log += "\n";
    }

    std::map<const cEnemyBase*, int> m_units;
    std::set<const cBulletBase*> m_seen;
    std::string m_log;
    int m_lives = 0;
};

TEST_F(Battle, TheTowerKillsEveryUnitAsTheCommittedTraceSays)
{
    const std::string first = play();
    EXPECT_EQ(m_lives, 5) << "no unit reached the base";
    EXPECT_NE(first.find("end "), std::string::npos);
    EXPECT_NE(first.find(" 6 killed"), std::string::npos) << first.substr(first.rfind("end "));
    const std::string second = play();
    EXPECT_EQ(first, second) << "the same seed plays the same battle";

    const std::filesystem::path golden = goldenFile();
    // The file is written only when the variable is exactly "1"; the text goes to a temporary file
    // first and is then renamed over the golden file.
    if (const char* write = std::getenv("BRAX_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        const std::filesystem::path temporary = golden.string() + ".tmp";
        std::ofstream(temporary, std::ios::binary) << first;
        std::filesystem::rename(temporary, golden);
    }
    EXPECT_EQ(first, readFile(golden)) << "rerun with BRAX_WRITE_GOLDEN=1 to write " << golden << " anew, then review the change";
}

} // namespace
