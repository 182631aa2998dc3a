// The flight toolkit on a bare flyer: its sense of circling, its aim, its
// turns and the tweened flight.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "game/interceptors/serializabletween.h"
#include "game/units/airmaneuvers.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Flyer is the smallest concrete cAirManeuvers: position, heading and speed sit in public fields
// that the tests set and read directly, and getSpeed adds each dt it is asked for to m_elapsed, so
// a test can tell that a step of time was taken even when nothing moved.
class Flyer final : public cAirManeuvers {
public:
    Engine::cVector2 getPosition() const override { return m_position; }
    void setPosition(const Engine::cVector2& p) override { m_position = p; }
    // Returns a reference to the member, so the value stays readable for as long as the flyer
    // lives.
    const float& getAngle() const override { return m_heading; }
    void setAngle(float a) override { m_heading = a; }
    float getSpeed(const float& dt) override
    {
        m_elapsed += dt;
        return m_speed;
    }

    Engine::cVector2 m_position;
    float m_heading = 0.0f;
    float m_speed = 1.0f;
    float m_elapsed = 0.0f;
};

// The offset's angle turned by orbit, for a flyer at centre + offset heading h.
struct OrbitCase {
    const char* name;
    // The flyer's heading before the call; the starting offset always lies along +x, so the angle
    // of the returned offset is the turn itself.
    float heading;
    float expectedTurn;
};

// In every case the new offset must keep the radius of 70 and put the flyer at centre + offset; a
// flyer that turns ends heading roughly along the circle, so the sine of its heading is near +1 or
// -1.
TEST(AirManeuvers, OrbitCirclesInTheSenseOfTheHeading)
{
    // Offset (70, 0): the flyer sits east of the centre; w dt = 0.1.
    const OrbitCase cases[] = {
        {"heading north (left of the offset): counter-clockwise", kPi / 2, 0.1f},
        {"heading south (right of the offset): clockwise", -kPi / 2, -0.1f},
        {"heading along the offset, away from the centre: no turn", 0.0f, 0.0f},
        {"heading north-east: counter-clockwise", 0.3f, 0.1f},
        {"heading south-west: clockwise", -2.5f, -0.1f},
    };
    for (const OrbitCase& c : cases) {
        Flyer f;
        f.m_heading = c.heading;
        f.m_position = {170.0f, 50.0f};
        const Engine::cVector2 v = f.orbit(0.1f, Engine::cVector2(100.0f, 50.0f), 1.0f, Engine::cVector2(70.0f, 0.0f));
        EXPECT_NEAR(std::atan2(v.y, v.x), c.expectedTurn, 1e-5f) << c.name;
        EXPECT_NEAR(v.length(), 70.0f, 1e-3f) << c.name;
        EXPECT_NEAR(f.m_position.x, 100.0f + v.x, 1e-4f) << c.name;
        // An exact compare is enough here because the no-turn case holds the literal 0.0f.
        if (c.expectedTurn == 0.0f)
            EXPECT_EQ(f.m_heading, c.heading) << "a flyer that does not move keeps its heading";
        else
            EXPECT_NEAR(std::sin(f.m_heading), c.expectedTurn > 0.0f ? 1.0f : -1.0f, 0.1f) << c.name;
    }
}

// The default heading of 0 points east, straight at the centre; the offset's angle of pi plus a
// positive turn wraps past pi, so the new y comes out negative.
TEST(AirManeuvers, OrbitHeadingAtTheCentreCirclesCounterClockwise)
{
    Flyer f; // west of the centre, heading east at it
    f.m_position = {30.0f, 50.0f};
    const Engine::cVector2 v = f.orbit(0.1f, Engine::cVector2(100.0f, 50.0f), 1.0f, Engine::cVector2(-70.0f, 0.0f));
    EXPECT_LT(v.y, 0.0f) << "from west, counter-clockwise goes south first";
    EXPECT_NEAR(v.length(), 70.0f, 1e-3f);
}

// A flyer heading straight at the centre circles counter-clockwise from
// wherever it comes, also when the heading it got from atan2 lies a hair
// either side of the exact direction; a heading clearly off the centre
// circles the way it points, the centre on the side it turns to.
TEST(AirManeuvers, OrbitHeadingAtTheCentreFromEverySideCirclesCounterClockwise)
{
    const Engine::cVector2 centre(100.0f, 50.0f);
    const float radius = 70.0f;
    const struct {
        const char* name;
        float nudge; // added to the exact heading; NAN: one unit in the last place either way
        float turn;
    } cases[] = {
        {"exactly at the centre", 0.0f, 0.1f},
        {"a hair either side", NAN, 0.1f},
        {"heading turned clockwise off the centre", -1e-3f, 0.1f},
        {"heading turned counter-clockwise off the centre", 1e-3f, -0.1f},
    };
    // Sixteen bearings pi/8 apart, from -pi up to 7pi/8, put the flyer once on every side of the
    // centre.
    for (int side = 0; side < 16; ++side) {
        const float bearing = -kPi + kPi * static_cast<float>(side) / 8.0f;
        const Engine::cVector2 offset(radius * std::cos(bearing), radius * std::sin(bearing));
        for (const auto& c : cases) {
            // The exact heading at the centre is the angle of the negated offset.
            const float exact = std::atan2(-offset.y, -offset.x);
            // For the NAN case, nextafter towards 10 and towards -10 gives the floats one step
            // above and one step below the exact heading, which lies within [-pi, pi].
            const float headings[] = {std::isnan(c.nudge) ? std::nextafter(exact, 10.0f) : exact + c.nudge,
                                      std::isnan(c.nudge) ? std::nextafter(exact, -10.0f) : exact + c.nudge};
            for (const float heading : headings) {
                Flyer f;
                f.m_position = centre + offset;
                f.m_heading = heading;
                const Engine::cVector2 v = f.orbit(0.1f, centre, 1.0f, offset);
                float turned = std::atan2(v.y, v.x) - std::atan2(offset.y, offset.x);
                // An offset near bearing pi that turns by 0.1 comes out near -pi + 0.1, so the raw
                // difference is near -2pi + 0.1; remainder folds it back to 0.1.
                turned = std::remainder(turned, 2.0f * kPi);
                EXPECT_NEAR(turned, c.turn, 1e-4f) << c.name << ", from bearing " << bearing << ", heading " << heading;
            }
        }
    }
}

// Worked case three: the heading is pi - 0.1 and the point's angle is atan2(-1, -10) = -pi +
// atan(0.1), so the raw difference is -2pi + 0.1 + atan(0.1); adding 2pi once gives the short way
// round.
TEST(AirManeuvers, AimAtCorrectsOnceAroundPlusMinusPi)
{
    struct Case {
        float heading;
        Engine::cVector2 point;
        float turn;
    };
    const Case cases[] = {
        {0.0f, {0.0f, 10.0f}, kPi / 2},
        {0.0f, {0.0f, -10.0f}, -kPi / 2},
        {kPi - 0.1f, {-10.0f, -1.0f}, 0.1f + std::atan2(1.0f, 10.0f)},  // across +pi: short way round
        {-kPi + 0.1f, {-10.0f, 1.0f}, -0.1f - std::atan2(1.0f, 10.0f)}, // across -pi
        {0.0f, {-10.0f, 0.0f}, kPi},                                    // straight behind: +pi, not -pi
    };
    for (const Case& c : cases) {
        Flyer f;
        f.m_heading = c.heading;
        f.aimAt(c.point);
        EXPECT_NEAR(f.getRemainingTurn(), c.turn, 1e-5f) << c.heading;
    }
}

// The turn step is speed × dt = 3 × 0.1 = 0.3. The remaining 0.1 is smaller, yet the heading still
// moves the whole 0.3, and the move of 3 × 0.1 × 10 = 3 is along the heading of 0 that the flyer
// had before the turn.
TEST(AirManeuvers, TurnTakesItsLastStepWholeAndFliesTheOldHeading)
{
    Flyer f;
    f.m_speed = 3.0f;
    f.setRemainingTurn(0.1f);
    f.turn(0.1f, 10.0f); // step 0.3 > 0.1
    EXPECT_EQ(f.getRemainingTurn(), 0.0f);
    EXPECT_NEAR(f.m_heading, 0.3f, 1e-6f);
    EXPECT_NEAR(f.m_position.x, 3.0f, 1e-5f) << "moved along the heading it had";
    EXPECT_NEAR(f.m_position.y, 0.0f, 1e-6f);

    // Step two: a remaining turn of -1 takes a step of -0.3, which leaves -0.7 and brings the
    // heading from 0.3 back to 0.
    f.setRemainingTurn(-1.0f);
    f.turn(0.1f, 10.0f);
    EXPECT_NEAR(f.getRemainingTurn(), -0.7f, 1e-6f);
    EXPECT_NEAR(f.m_heading, 0.0f, 1e-6f);

    const Engine::cVector2 before = f.m_position;
    f.setRemainingTurn(0.0f);
    f.turn(0.1f, 10.0f);
    EXPECT_EQ(f.m_position, before) << "nothing to turn, nothing happens";
}

// The heading is set straight at the target (pi/2 from the origin), and the move is 0.5 × 10 = 5
// along y.
TEST(AirManeuvers, FlyTowardsKeepsTheHeadingAtItsTarget)
{
    Flyer f;
    f.m_heading = 1.0f;
    f.flyTowards(0.5f, Engine::cVector2(0.0f, 100.0f), Engine::cVector2(0.0f, 10.0f));
    EXPECT_NEAR(f.m_heading, kPi / 2, 1e-6f);
    EXPECT_NEAR(f.m_position.y, 5.0f, 1e-5f);

    // Here the target is the flyer's own position, so there is no direction to take; the heading
    // is kept and no NaN appears, yet getSpeed is still called with the full 0.5.
    Flyer still;
    still.m_heading = 1.0f;
    still.flyTowards(0.5f, still.m_position, Engine::cVector2(0.0f, 10.0f));
    EXPECT_EQ(still.m_heading, 1.0f);
    EXPECT_FALSE(std::isnan(still.m_position.x));
    EXPECT_EQ(still.m_elapsed, 0.5f) << "the step of time is taken all the same";
}

TEST(AirManeuvers, FollowTweensDropsBothWhenXEnds)
{
    Flyer f;
    // x runs linearly from 0 to 100 over 1, and y eases from 0 to 50 over 3; after 0.5, x is at 50
    // and the heading is the angle of the position seen from the origin.
    f.setFollowTweens(std::make_shared<cLinearTween>(0.0f, 100.0f, 1.0f), std::make_shared<cExpoTween>(0.0f, 50.0f, 3.0f));
    f.followTweens(0.5f);
    EXPECT_NEAR(f.m_position.x, 50.0f, 1e-4f);
    EXPECT_TRUE(f.getXTween() && f.getYTween());
    const float heading = std::atan2(f.m_position.y, f.m_position.x);
    EXPECT_NEAR(f.m_heading, heading, 1e-5f);
    f.followTweens(0.5f);
    EXPECT_NEAR(f.m_position.x, 100.0f, 1e-4f);
    EXPECT_FALSE(f.getXTween()) << "x ended: both go, though y had time left";
    EXPECT_FALSE(f.getYTween());
    EXPECT_NEAR(f.m_heading, heading, 1e-5f) << "the heading stays on the last step";
    const Engine::cVector2 at = f.m_position;
    f.followTweens(0.5f);
    EXPECT_EQ(f.m_position, at);
}

TEST(AirManeuvers, BattleCirclesTheTweenedCentre)
{
    Flyer f;
    f.m_position = {100.0f, 170.0f};
    f.m_heading = kPi; // west, left of the offset (0, 70): counter-clockwise
    // The centre's x runs from 100 to 200 while y stays at 100, so at 0.5 the centre is at (150,
    // 100) and the flyer's offset starts at (0, 70).
    f.setBattleCentre(std::make_shared<cLinearTween>(100.0f, 200.0f, 1.0f), std::make_shared<cLinearTween>(100.0f, 100.0f, 1.0f));
    f.updateBattle(0.5f);
    EXPECT_NEAR(f.getBattleVector().length(), 70.0f, 1e-3f);
    EXPECT_NEAR(f.m_position.x, 150.0f + f.getBattleVector().x, 1e-3f);
    EXPECT_LT(f.getBattleVector().x, 0.0f) << "turned counter-clockwise from north";
}

} // namespace
