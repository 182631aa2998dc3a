// Two small air battles played by the game's own play step, each twice, and
// compared with a committed trace: a control tower beside a road and an
// aircraft flying it. In the first a weak fighter meets the interceptor: it
// takes off, patrols, chases, dogfights, shoots the fighter down and returns
// to its patrol. In the second a bomber with a heavy gun downs the
// interceptor, which falls and crashes, and a replacement takes off after
// its reload. The trace holds every state change, hit and kill, and the
// positions each second. It is written anew only on purpose
// (BRAX_WRITE_GOLDEN=1), and the difference reviewed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "crtrand.h"
#include "game/interceptor_fixture.h"

namespace {

using namespace interceptortest;

constexpr int kMaxSteps = 60 * 90;

std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

std::filesystem::path goldenFile()
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    return std::filesystem::path(root != nullptr ? root : ".") / "tests/game/golden/interceptors_battle.txt";
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The aircraft of each battle, in place of the units file's plane.
const char* const kFighter = R"(<plane internal_id="6" kind="2" speed="60" health="60" battle_speed_deg="60"
  acceleration_to_battle_speed_deg="30" falling_speed="60" acceleration_falling_speed="40" scale_min="0.5" scale_max="1"><base rect="0,0,30,30"/></plane>)";
const char* const kBomber = R"(<plane internal_id="6" kind="2" speed="40" health="5000" battle_speed_deg="40"
  acceleration_to_battle_speed_deg="30" falling_speed="60" acceleration_falling_speed="40" scale_min="0.5" scale_max="1"><base rect="0,0,30,30"/>
  <cannons><cannon type="0" bullet_name="point" aiming_type="radius" rotation_speed="360" attack_radius="150,150,150"
   attack_speed="1,1,1" rect="0,0,8,2"/></cannons></plane>)";

class AirBattle : public Squadron {
protected:
    void SetUp() override
    {
        Squadron::SetUp();
        m_effects->addList(""); // no effects: nothing but the battle draws numbers
        m_units = m_effects->files.files.at(test::cMemFileManager::key("game/units.xml"));
    }

    std::string play(const char* aircraftUnit, bool untilReplaced)
    {
        std::string units = m_units;
        const std::string plane = R"(<plane internal_id="6" kind="2" speed="100"><base rect="0,0,30,30"/></plane>)";
        units.replace(units.find(plane), plane.size(), aircraftUnit);
        m_effects->files.add("game/units.xml", units);
        startCombat();
        state().m_lives = 5;
        Engine::crtSrand(4321);
        cTowerBase* tower = add(1, cVector2(450.0f, 230.0f));
        const bool reload = false;
        m_interceptors->addInterceptor(tower, reload);
        m_game.setPaused(false);
        m_log.clear();
        m_names.clear();
        m_states.clear();
        m_next = 0;
        cEnemyBase* aircraft = spawn(6, 0, 0.0f);
        const float aircraftHealth = aircraft->getHealth();
        std::int32_t aircraftState = -1;
        bool crashed = false;
        int step = 0;
        for (; step < kMaxSteps; ++step) {
            m_game.playStep(cGame::kPlayStep);
            const bool present = m_enemies->getEnemyCount() > 0;
            if (!present && aircraft != nullptr) {
                m_log += format("%.0f aircraft gone", step) + "\n";
                aircraft = nullptr;
            }
            if (auto* flyer = dynamic_cast<cAircraftBase*>(aircraft); flyer != nullptr && flyer->getState() != aircraftState) {
                aircraftState = flyer->getState();
                m_log += format("%.0f aircraft state %.0f health %.3f", step, aircraftState, flyer->getHealth()) + "\n";
            }
            crashed = observe(step) || crashed;
            if (step % 60 == 59)
                second(step, aircraft);
            // The replacement is done with its reload once it leaves the corner.
            const bool done = untilReplaced ? crashed && m_interceptors->getCount() == 1 &&
                                                  m_interceptors->getAll()[0]->getPosition() != cVector2()
                                            : aircraft == nullptr && !m_states.empty() && m_states.begin()->second.first == 2;
            if (done)
                break;
        }
        m_log += format("end %.0f steps, aircraft health at start %.0f", step, aircraftHealth) + "\n";
        stopCombat();
        stopTowers();
        stop();
        return m_log;
    }

    // Logs the interceptors' state and health changes; true when one crashed.
    bool observe(int step)
    {
        bool crashed = false;
        const std::vector<cInterceptor*> all = m_interceptors->getAll();
        // Gone first, whether or not a replacement took the crashed one's address (it starts again from no state).
        for (auto was = m_states.begin(); was != m_states.end();) {
            const cInterceptor* plane = was->first;
            const bool listed = std::find(all.begin(), all.end(), plane) != all.end();
            if (listed && !(was->second.first != 0 && plane->getState() == 0)) {
                ++was;
                continue;
            }
            m_log += format("%.0f interceptor #%.0f crashed", step, m_names[plane]) + "\n";
            m_names.erase(plane);
            was = m_states.erase(was);
            crashed = true;
        }
        std::map<const cInterceptor*, std::pair<std::int32_t, float>> now;
        for (const cInterceptor* plane : all) {
            if (m_states.count(plane) == 0) {
                m_names[plane] = m_next++;
                m_log += format("%.0f interceptor #%.0f filed, reload %.0f", step, m_names[plane], plane->isReload()) + "\n";
            }
            now[plane] = {plane->getState(), plane->getHealth()};
            const auto before = m_states.find(plane);
            if (before == m_states.end() || before->second.first != plane->getState())
                m_log += format("%.0f interceptor #%.0f state %.0f", step, m_names[plane], plane->getState()) + "\n";
            if (before != m_states.end() && before->second.second != plane->getHealth())
                m_log += format("%.0f interceptor #%.0f hit %.3f -> %.3f", step, m_names[plane], before->second.second,
                                plane->getHealth()) + "\n";
        }
        m_states = now;
        return crashed;
    }

    void second(int step, const cEnemyBase* aircraft)
    {
        m_log += format("second %.0f", (step + 1) / 60);
        if (aircraft != nullptr)
            m_log += format(" aircraft %.3f,%.3f", aircraft->getPosition().x, aircraft->getPosition().y);
        for (const cInterceptor* plane : m_interceptors->getAll())
            m_log += format(" #%.0f %.3f,%.3f", m_names[plane], plane->getPosition().x, plane->getPosition().y);
        m_log += "\n";
    }

    std::string m_units;
    std::string m_log;
    std::map<const cInterceptor*, int> m_names;
    std::map<const cInterceptor*, std::pair<std::int32_t, float>> m_states;
    int m_next = 0;
};

TEST_F(AirBattle, TheInterceptorDownsAFighterAndABomberDownsTheInterceptorAsTheTraceSays)
{
    const std::string fighter = play(kFighter, false);
    for (const char* stage : {"state 1", "state 2", "state 3", "state 4", "aircraft state 4", "aircraft gone", "state 5"})
        EXPECT_NE(fighter.find(stage), std::string::npos) << stage << "\n" << fighter;
    EXPECT_EQ(fighter, play(kFighter, false)) << "the same seed flies the same battle";
    const std::string bomber = play(kBomber, true);
    for (const char* stage : {"state 7", "crashed", "#1 filed, reload 1"})
        EXPECT_NE(bomber.find(stage), std::string::npos) << stage << "\n" << bomber;
    EXPECT_EQ(bomber, play(kBomber, true));

    const std::string trace = "# fighter\n" + fighter + "# bomber\n" + bomber;
    const std::filesystem::path golden = goldenFile();
    if (const char* write = std::getenv("BRAX_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        const std::filesystem::path temporary = golden.string() + ".tmp";
        std::ofstream(temporary, std::ios::binary) << trace;
        std::filesystem::rename(temporary, golden);
    }
    EXPECT_EQ(trace, readFile(golden)) << "rerun with BRAX_WRITE_GOLDEN=1 to write " << golden
                                       << " anew, then review the change";
}

} // namespace
