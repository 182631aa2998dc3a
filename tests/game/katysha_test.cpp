// The rocket launcher: the target area on the target's path and its clamps,
// the salvo's waves with their spacing, landing points and shared flight
// time, the reload, even and zero shell counts, a shell that cannot fly,
// one landing mark per shell while it aims, and a target change during a
// salvo.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/kinds_fixture.h"
#include "game/units/path.h"
#include "game/weapons/katysha.h"
#include "gfx/drawables_fixture.h"
#include "gfx/renderer.h"

namespace {

using namespace kindstest;

constexpr float kLauncherDt = cGame::kPlayStep;
constexpr float kSamples = cKatysha::kSamplesPerUnit;

class Launcher : public Kinds {
protected:
    /** A launcher of the shells at the point, on a tower of type 2, reloading in 2 s. */
    std::unique_ptr<cKatysha> launcher(const std::string& keys, cVector2 at = cVector2(450.0f, 300.0f),
                                       const char* bullet = "rocket")
    {
        const std::string text = std::string(R"(<gun rect="0,0,30,10" hotspot="15,5" rotation_speed="360" bullet_name=")") +
                                 bullet + R"(" type="katysha" aiming_time="1" delta_time="0.3" )" + keys + "/>";
        m_gunXml = std::make_unique<Engine::cXML>(text.data(), text.size());
        cTowerBase* tower = add(2, at);
        auto gun = std::make_unique<cKatysha>(*m_gunXml, tower);
        gun->setPosition(at);
        gun->setAttackSpeed(0.5f);
        return gun;
    }

    /** Steps the launcher n times; per step, the bullets that left. */
    std::vector<size_t> run(cKatysha& gun, int n)
    {
        std::vector<size_t> left;
        for (int i = 0; i < n; ++i) {
            const size_t before = m_bullets->getBulletCount();
            gun.update(kLauncherDt);
            left.push_back(m_bullets->getBulletCount() - before);
        }
        return left;
    }

    /** The steps on which shells left, each as often as shells left then. */
    static std::vector<int> waves(const std::vector<size_t>& left)
    {
        std::vector<int> steps;
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] > 0)
                steps.push_back(static_cast<int>(i * 10 + left[i]));
        return steps;
    }

    /** The quads of one frame in which only the drawing runs. */
    size_t drawnQuads(const std::function<void()>& draw)
    {
        m_device->clearCalls();
        gfxRenderer::getInstance()->beginFrame();
        draw();
        gfxRenderer::getInstance()->flush();
        g_explodingManager->flushQuads();
        gfxRenderer::getInstance()->endFrame();
        return recordedQuads(m_device->calls()).size();
    }

    std::unique_ptr<Engine::cXML> m_gunXml;
};

TEST_F(Launcher, ASalvoOfThreeLeavesInTwoWavesLandingTogetherAcrossTheArea)
{
    cEnemyBase* target = walker(900.0f);
    auto gun = launcher(R"(shells="3")");
    gun->setTarget(target);
    const std::vector<size_t> left = run(*gun, 120);
    EXPECT_TRUE(gun->getTargetPath() == target->getPath());
    // The area is chosen on the first step, the first wave leaves after the aiming second, the second 0.3 s later.
    const std::vector<int> got = waves(left);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0] / 10, 60, 1);
    EXPECT_EQ(got[0] % 10, 1);
    EXPECT_NEAR(got[1] / 10 - got[0] / 10, 18, 1);
    EXPECT_EQ(got[1] % 10, 2);
    EXPECT_FALSE(gun->isSalvoRunning());
    EXPECT_NEAR(gun->getReloadRemaining(), 2.0f - (119 - got[1] / 10) * kLauncherDt, 0.02f);

    const float H = kSamples * 10.0f * 3.0f;
    const float T0 = (target->getPosition() - gun->getPlacement()).length() / 100.0f;
    EXPECT_NEAR(gun->getCentre(), 900.0f - H + (T0 + 1.0f) * target->getCurrentSpeed(), 0.01f);

    const cPath& path = *target->getPath();
    cVector2 centre;
    ASSERT_TRUE(path.getPointAt(gun->getCentre(), centre));
    const float T = (centre - gun->getPlacement()).length() / 100.0f;
    const float spacing = 2.0f * 10.0f * kSamples;
    std::vector<float> landings;
    for (const auto& shell : m_bullets->getBullets()) {
        landings.push_back(shell->getTargetPoint().x);
        // The centre shell flies at its own speed from the rail's front, the others are timed to the centre's time.
        const float tolerance = landings.size() == 1 ? 0.2f : 1e-3f;
        EXPECT_NEAR(shell->getTotalDistance() / shell->getSpeed(), T, tolerance) << "all land after the same time";
        EXPECT_TRUE(shell->getOwner() != nullptr);
    }
    ASSERT_EQ(landings.size(), 3u);
    for (const auto& [shell, offset] : {std::pair{0, 0.0f}, std::pair{1, -spacing}, std::pair{2, spacing}}) {
        cVector2 expected;
        ASSERT_TRUE(path.getPointAt(gun->getCentre() + offset, expected));
        EXPECT_NEAR(landings[static_cast<size_t>(shell)], expected.x, 0.01f);
    }
}

TEST_F(Launcher, TheAreaIsClampedToThePathAtBothEnds)
{
    // Nine shells cover more road than the walker's lead of two seconds.
    const float H = kSamples * 10.0f * 9.0f;
    cEnemyBase* early = walker(5.0f);
    auto gun = launcher(R"(shells="9")", early->getPosition() + cVector2(0.0f, 100.0f));
    gun->setTarget(early);
    run(*gun, 1);
    EXPECT_FLOAT_EQ(gun->getCentre(), H);
    cEnemyBase* late = walker(static_cast<float>(early->getPath()->getPointCount()) - 3.0f);
    auto second = launcher(R"(shells="9")", late->getPosition() + cVector2(0.0f, 100.0f));
    second->setTarget(late);
    run(*second, 1);
    EXPECT_FLOAT_EQ(second->getCentre(), static_cast<float>(late->getPath()->getPointCount()) - H);
}

TEST_F(Launcher, EvenAndZeroShellCountsEndTheirSalvo)
{
    struct Case {
        const char* shells;
        size_t waves, total;
    };
    for (const Case c : {Case{"2", 2, 3}, Case{"4", 3, 5}, Case{"0", 1, 1}, Case{"5", 3, 5}}) {
        SCOPED_TRACE(c.shells);
        m_bullets->clear();
        cEnemyBase* target = walker(900.0f);
        auto gun = launcher(std::string("shells=\"") + c.shells + "\"");
        gun->setTarget(target);
        // Before the next salvo's aiming starts, a second after the two-second reload began.
        const std::vector<size_t> left = run(*gun, 110);
        EXPECT_EQ(waves(left).size(), c.waves);
        EXPECT_EQ(m_bullets->getBulletCount(), c.total);
        EXPECT_FALSE(gun->isSalvoRunning()) << "the salvo ended and the reload runs";
        EXPECT_GT(gun->getReloadRemaining(), 0.0f);
    }
}

TEST_F(Launcher, AShellThatCannotFlyOrIsNotDescribedMakesNoSalvo)
{
    for (const char* bullet : {"still", "nope"}) {
        SCOPED_TRACE(bullet);
        cEnemyBase* target = walker(900.0f);
        auto gun = launcher(R"(shells="3")", cVector2(450.0f, 300.0f), bullet);
        gun->setTarget(target);
        run(*gun, 150);
        EXPECT_FALSE(gun->isSalvoRunning());
        EXPECT_TRUE(std::isfinite(gun->getCentre()));
        EXPECT_EQ(m_bullets->getBulletCount(), 0u);
        EXPECT_GT(traced("(WW) rocket launcher: no salvo"), 0);
    }
}

// While it aims, the launcher shows the mark once at each landing point, one
// per shell; from the first wave on, and through the reload, none.
TEST_F(Launcher, TheLandingMarksShowWhileAimingOnly)
{
    for (const int shells : {3, 5}) {
        SCOPED_TRACE(shells);
        cEnemyBase* target = walker(900.0f);
        auto gun = launcher("shells=\"" + std::to_string(shells) + R"(" target_area_pfx_name="mark")");
        ASSERT_NE(gun->getTargetAreaEffect(), nullptr);
        const auto launcherQuads = [&](std::int32_t layer = 0) { return drawnQuads([&] { gun->draw(layer, 1.0f); }); };
        const size_t gunAlone = launcherQuads();
        gun->setTarget(target);
        for (int i = 0; i < 30; ++i) {
            gun->update(kLauncherDt);
            g_explodingManager->update(kLauncherDt);
        }
        ASSERT_TRUE(gun->isSalvoRunning());
        ASSERT_EQ(gun->getWaveIndex(), 0u);
        const size_t mark = drawnQuads([&] { gun->getTargetAreaEffect()->render(-1); });
        ASSERT_GT(mark, 0u) << "the mark glows";
        EXPECT_EQ(launcherQuads(), gunAlone + static_cast<size_t>(shells) * mark);
        EXPECT_GE(launcherQuads(1), static_cast<size_t>(shells) * mark) << "every layer shows them";

        while (gun->getWaveIndex() == 0 && gun->isSalvoRunning())
            gun->update(kLauncherDt);
        EXPECT_EQ(launcherQuads(), gunAlone) << "after the first wave";
        while (gun->isSalvoRunning())
            gun->update(kLauncherDt);
        EXPECT_EQ(launcherQuads(), gunAlone) << "reloading";
    }
}

TEST_F(Launcher, ATargetGivenDuringASalvoIsIgnored)
{
    cEnemyBase* first = walker(900.0f);
    cEnemyBase* second = walker(1200.0f);
    auto gun = launcher(R"(shells="3")");
    gun->setTarget(first);
    run(*gun, 2);
    ASSERT_TRUE(gun->isSalvoRunning());
    gun->setTarget(second);
    EXPECT_EQ(gun->getTarget(), first);
    gun->setTarget(nullptr);
    EXPECT_EQ(gun->getTarget(), first);
    run(*gun, 120);
    ASSERT_FALSE(gun->isSalvoRunning());
    EXPECT_EQ(gun->getTarget(), nullptr) << "the salvo's unit is let go: it may be gone by now";
}

} // namespace
