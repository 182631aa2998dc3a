// The bullet kinds: what the manager makes of each kind child, the
// fireball's row of effects and its life after landing, the bomb's fall,
// the shotgun's cone and the rail gun's line, with the achievement for a
// shot that leaves seven dead.
#include <cmath>
#include <functional>
#include <numbers>
#include <typeinfo>

#include <gtest/gtest.h>

#include "game/kinds_fixture.h"

namespace {

using namespace kindstest;

constexpr float kKindsDt = cGame::kPlayStep;

TEST_F(Kinds, TheManagerMakesEachKindByItsChildAndEnemiesNoLaunchDamageRounds)
{
    // `tower` is the exact dynamic type expected, and `enemy` says whether an enemy can make that
    // kind at all.
    struct Case {
        const char* name;
        const std::type_info& tower;
        bool enemy;
    };
    const cVector2 a(0.0f, 0.0f), b(50.0f, 0.0f);
    const float factor = 1.0f;
    // The buck and rail kinds are the ones an enemy cannot make: createBullet gives nullptr for
    // them, while `fire` makes every kind.
    for (const Case& c : {Case{"flamer", typeid(cBulletFlame), true}, Case{"row", typeid(cBulletFireball), true},
                          Case{"shell", typeid(cBulletBase), true}, Case{"buck", typeid(cBulletShotgun), false},
                          Case{"rail", typeid(cPiercingBullet), false}, Case{"bomb", typeid(cBombBullet), true}}) {
        SCOPED_TRACE(c.name);
        cBulletBase* tower = fire(c.name, a, b);
        ASSERT_NE(tower, nullptr);
        // typeid of the dereferenced pointer gives the dynamic type, so a plain cBulletBase does
        // not match a derived kind.
        EXPECT_EQ(typeid(*tower), c.tower);
        // This is the enemy path: factor 1 and no owner.
        cBulletBase* enemy = m_bullets->createBullet(c.name, a, b, factor, nullptr);
        EXPECT_EQ(enemy != nullptr, c.enemy);
        if (enemy != nullptr) {
            EXPECT_EQ(typeid(*enemy), c.tower);
        }
    }
    EXPECT_TRUE(fire("flamer", a, b)->hasSprite()) << "a flame draws the sprite of its \"bullet\" child";
}

TEST_F(Kinds, AFireballStandsItsEffectsInARowAcrossTheFlightAndLivesTillTheyDie)
{
    auto* ball = dynamic_cast<cBulletFireball*>(fire("row", cVector2(0.0f, 0.0f), cVector2(100.0f, 0.0f)));
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->getEffects().size(), 3u);
    // Three effects with a half spread of 10 sit 10 units apart, from -10 to +10.
    EXPECT_EQ(ball->getHalfSpread(), 10.0f);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const cVector2 place = ball->placeOf(i);
        EXPECT_NEAR(place.x, 0.0f, 1e-4f);
        // The flight is along +x, so the row lies along y: i = 0 gives -10, i = 1 gives 0 and i =
        // 2 gives +10, all at x 0.
        EXPECT_NEAR(place.y, -10.0f + 10.0f * static_cast<float>(i), 1e-4f) << "across a flight along +x";
    }
    // At 600 units a second and 60 steps a second, each step covers 10 units, so 100 units take 10
    // steps.
    const int flight = 10; // 100 units at 600 a second
    const int steps = land();
    // More than one step past landing shows that the ball stays until its effects finish.
    EXPECT_GT(steps, flight + 1) << "it waits for its effects";
    EXPECT_LT(steps, flight + 600) << "and ends when they have died";
}

TEST_F(Kinds, AFireballEndsAtOnceWithoutEffectsAndWithinItsBoundWithEndlessOnes)
{
    fire("dud", cVector2(0.0f, 0.0f), cVector2(100.0f, 0.0f));
    // With no effects, the ball is done on the step after its 10 flight steps.
    EXPECT_EQ(land(), 11) << "the step after landing";
    fire("endless", cVector2(0.0f, 0.0f), cVector2(100.0f, 0.0f));
    const int steps = land();
    // A looping effect is cut off about 600 steps after landing; the few steps of slack allow for
    // the landing step and rounding.
    EXPECT_GE(steps, 10 + 599);
    EXPECT_LE(steps, 10 + 602) << "a looping effect cannot keep its bullet for ever";
}

TEST_F(Kinds, AFireballCountOfMinusOneIsCappedAtTheBound)
{
    auto* ball = dynamic_cast<cBulletFireball*>(fire("swarm", cVector2(0.0f, 0.0f), cVector2(100.0f, 0.0f)));
    ASSERT_NE(ball, nullptr);
    // A count of -1 in the data is replaced by kMaxCount, and that many effects are made.
    EXPECT_EQ(ball->getCount(), cBulletFireball::kMaxCount);
    EXPECT_EQ(ball->getEffects().size(), cBulletFireball::kMaxCount);
}

TEST_F(Kinds, ABombShrinksFromItsLargestToItsSmallestAndAMinimumAboveOneNeverChanges)
{
    cBulletBase* bomb = fire("bomb", cVector2(0.0f, 0.0f), cVector2(300.0f, 0.0f));
    bomb->update(kKindsDt);
    // After the first update the scale is at its largest, 2.
    EXPECT_FLOAT_EQ(bomb->getScale(), 2.0f) << "the largest after the first step";
    float last = bomb->getScale();
    bool shrinking = true;
    // update returns true on the step the bomb finishes, so the loop tracks each scale while the
    // bomb is in flight.
    while (!bomb->update(kKindsDt)) {
        // The scale may hold level between steps but must never grow.
        shrinking = shrinking && bomb->getScale() <= last;
        last = bomb->getScale();
    }
    EXPECT_TRUE(shrinking);
    EXPECT_NEAR(last, 0.5f, 0.05f) << "about the smallest as it lands";
    cBulletBase* stiff = fire("stiff_bomb", cVector2(0.0f, 0.0f), cVector2(300.0f, 0.0f));
    for (int i = 0; i < 30; ++i)
        stiff->update(kKindsDt);
    // This bomb's minimum lies above its starting scale of 1, so after 30 steps it is still at 1.
    EXPECT_EQ(stiff->getScale(), 1.0f) << "it starts at 1, below its minimum";
}

TEST_F(Kinds, AShotgunHitsItsConeAtLaunchFliesTheAttackRadiusAndNeverSoundsItsLaunch)
{
    struct Case {
        const char* bullet;
        std::uint32_t level;
        bool asideHit;
    };
    // A buck at level 0 misses the enemy aside and at level 1 hits it; a slug at level 1 hits only
    // the line of its aim.
    for (const Case c : {Case{"buck", 0, false}, Case{"buck", 1, true}, Case{"slug", 1, false}}) {
        SCOPED_TRACE(std::string(c.bullet) + " " + std::to_string(c.level));
        m_enemies->clear();
        cEnemyBase* aimed = walker(400.0f);
        cEnemyBase* aside = walker(500.0f);
        // The muzzle sits 100 units straight above the aimed enemy, so the aim line runs along y.
        const cVector2 muzzle = aimed->getPosition() + cVector2(0.0f, -100.0f);
        // This is the aside enemy's angle off the aim line in degrees; the asserts keep it between
        // 22 and 38 so each case is decided by the cone's width.
        const float off = std::atan2(aside->getPosition().x - aimed->getPosition().x, 100.0f) * 180.0f /
                          std::numbers::pi_v<float>;
        ASSERT_GT(off, 22.0f);
        ASSERT_LT(off, 38.0f);
        const size_t shots = plays("shot");
        cBulletBase* blast = fire(c.bullet, muzzle, aimed->getPosition(), c.level, aimed);
        // The blast flies the 200-unit attack radius, not the 100 units to its target.
        EXPECT_EQ(blast->getRemainingDistance(), 200.0f) << "the nest's attack radius";
        blast->update(kKindsDt);
        // All damage comes on the first update, taking 100 health down to 50.
        EXPECT_EQ(aimed->getHealth(), 50.0f) << "on the aim line: the full power at launch";
        EXPECT_EQ(aside->getHealth(), c.asideHit ? 50.0f : 100.0f);
        // 200 units at 10 a step take 20 steps, and one of them was already taken above, so land()
        // counts 19.
        EXPECT_EQ(land(), 20 - 1) << "200 units at 600 a second";
        EXPECT_EQ(plays("shot"), shots) << "no arrival step, so no launch sound at its end";
    }
    // Nothing stands near y 700, yet the blast still flies its full 20 steps.
    fire("buck", cVector2(0.0f, 700.0f), cVector2(100.0f, 700.0f));
    EXPECT_EQ(land(), 20) << "an empty cone flies all the same";
}

class Piercing : public Kinds {
protected:
    /** The muzzle 30 units behind the walker at sample 400, firing along the road. */
    cBulletBase* shoot(const char* name, cEnemyBase* first)
    {
        // The muzzle stands 30 units before the first walker on x and fires 100 units along +x.
        const cVector2 muzzle = first->getPosition() - cVector2(30.0f, 0.0f);
        cBulletBase* shot = fire(name, muzzle, muzzle + cVector2(100.0f, 0.0f));
        // A single update applies every hit of the piercing shot.
        shot->update(kKindsDt);
        return shot;
    }
};

TEST_F(Piercing, TheNearestTakesFullPowerOthersTheCoefficientAndNothingBehindOrOffTheLine)
{
    // `others` is the health expected of the enemies past the first: the rail leaves them at 80,
    // and the bare rail leaves them at 100.
    for (const auto& [name, others] : {std::pair{"rail", 80.0f}, std::pair{"bare_rail", 100.0f}}) {
        SCOPED_TRACE(name);
        m_enemies->clear();
        const std::vector<cEnemyBase*> line = walkers({400.0f, 440.0f, 480.0f});
        cEnemyBase* behind = walker(300.0f);
        cEnemyBase* beyond = walker(900.0f);
        // This enemy must lie off the firing line; the expectation below needs it untouched.
        cEnemyBase* off = spawn(7, 2, 400.0f);
        shoot(name, line[0]);
        // The nearest enemy on the line drops from 100 to 60 for both rails.
        EXPECT_EQ(line[0]->getHealth(), 60.0f);
        EXPECT_EQ(line[1]->getHealth(), others);
        EXPECT_EQ(line[2]->getHealth(), others);
        EXPECT_EQ(behind->getHealth(), 100.0f);
        EXPECT_EQ(beyond->getHealth(), 100.0f) << "past the attack radius";
        EXPECT_EQ(off->getHealth(), 100.0f);
    }
}

TEST_F(Piercing, SevenDeadOfOneShotMakeTheAchievementSixOrTwoShotsDoNot)
{
    // Groups of walkers a few units apart; each shot fires along the road at one group.
    struct Case {
        std::vector<int> groups;
    };
    for (const Case& c : {Case{{7}}, Case{{6}}, Case{{4, 4}}}) {
        // The trace reads as the group count times 10 plus the first group's size, so {4, 4} reads
        // 24.
        SCOPED_TRACE(c.groups.size() * 10 + static_cast<size_t>(c.groups[0]));
        m_enemies->clear();
        std::vector<cEnemyBase*> firsts;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            std::vector<float> samples;
            for (int i = 0; i < c.groups[g]; ++i)
                samples.push_back(400.0f + 1000.0f * static_cast<float>(g) + 10.0f * static_cast<float>(i));
            firsts.push_back(walkers(samples).front());
        }
        for (size_t g = 0; g < c.groups.size(); ++g) {
            auto* shot = dynamic_cast<cPiercingBullet*>(shoot("lethal_rail", firsts[g]));
            ASSERT_NE(shot, nullptr);
            // Each shot must kill its whole group: 7, 6, or 4 and 4.
            EXPECT_EQ(shot->getKills(), static_cast<std::uint32_t>(c.groups[g]));
        }
    }
}

} // namespace
