// The self-deleting tween records of the wave entry markers: a record hears
// only its own parameter, reaches its end one step after its duration and
// frees itself; discarding a tweener or a target frees the records there.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/markertweens.h"
#include "game/typemarker.h"
#include "game/wave.h"
#include "gfx/drawables_fixture.h"
#include "gfx/sprite.h"

namespace {

// A power of two, so step sums are exact in float: eight steps add up to exactly 8 * kStep, and
// the duration tests compare against that with no rounding slack.
constexpr float kStep = 1.0f / 64.0f;

// Allocates a record with new and starts it on the tweener; the caller keeps only a raw pointer
// and never deletes it, because each test expects the record to free itself on completion or when
// discarded.
TweenPosition* startMove(tween::Tweener& tweener, gfxSprite& sprite, Engine::cVector2 from, Engine::cVector2 to, float duration,
                         std::int32_t transition = 5, std::int32_t equation = tween::kEaseOut)
{
    auto* record = new TweenPosition(&sprite, from, to, duration, transition, equation, 0.0f, false);
    record->startOn(tweener);
    return record;
}

} // namespace

TEST(MarkerTweens, ARecordAnswersOnlyItsOwnParameter)
{
    tween::Tweener tweener;
    gfxSprite first, second;
    first.setPosition({7.0f, 7.0f});
    TweenPosition* own = startMove(tweener, first, {1.0f, 2.0f}, {9.0f, 9.0f}, 1.0f);
    TweenPosition* other = startMove(tweener, second, {3.0f, 4.0f}, {9.0f, 9.0f}, 1.0f);
    EXPECT_TRUE(own->isAutoDelete()) << "picture records always delete themselves";

    // Own is handed the other record as the parameter, so all three callbacks must ignore it:
    // first keeps (7, 7), and onComplete neither unregisters nor deletes own.
    own->onStart(*other);
    own->onStep(*other);
    own->onComplete(*other);
    EXPECT_EQ(first.getPosition(), Engine::cVector2(7.0f, 7.0f));
    EXPECT_EQ(tweener.getListeners().size(), 2u) << "another's completion leaves it registered and alive";

    // With its own parameter, onStart writes the from value (1, 2) into the sprite, replacing (7,
    // 7).
    own->onStart(*own);
    EXPECT_EQ(first.getPosition(), Engine::cVector2(1.0f, 2.0f));
    // Both records are still registered here, and discardTweens frees them.
    discardTweens(tweener);
    EXPECT_TRUE(tweener.getTweens().empty());
    EXPECT_TRUE(tweener.getListeners().empty());
}

TEST(MarkerTweens, TheEndValueComesOneStepAfterTheDurationAndTheRecordFreesItself)
{
    struct Case {
        const char* what;
        std::int32_t transition;
        std::int32_t equation;
    };
    const Case cases[] = {{"linear", 0, tween::kEaseIn}, {"exponential out", 5, tween::kEaseOut}, {"exponential in and out", 5, tween::kEaseInOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tween::Tweener tweener;
        gfxSprite sprite;
        // Duration 8 * kStep = 0.125 s, from (0, 10) to (64, -10), run for each transition and
        // equation pair.
        startMove(tweener, sprite, {0.0f, 10.0f}, {64.0f, -10.0f}, 8 * kStep, c.transition, c.equation);
        tweener.step(kStep);
        EXPECT_EQ(sprite.getPosition(), Engine::cVector2(0.0f, 10.0f)) << "the first step writes the start";
        // Steps two to eight make eight steps so far, a full duration, yet the end value is not
        // yet written and the record still runs.
        for (int i = 0; i < 7; ++i)
            tweener.step(kStep);
        EXPECT_NE(sprite.getPosition(), Engine::cVector2(64.0f, -10.0f)) << "a duration's worth of steps falls one short";
        EXPECT_EQ(tweener.getTweens().size(), 1u);
        // The ninth step writes (64, -10) for every easing and completes the record, which
        // unregisters and deletes itself.
        tweener.step(kStep);
        EXPECT_FLOAT_EQ(sprite.getPosition().x, 64.0f);
        EXPECT_FLOAT_EQ(sprite.getPosition().y, -10.0f);
        EXPECT_TRUE(tweener.getTweens().empty());
        EXPECT_TRUE(tweener.getListeners().empty()) << "the completed record has left (and freed) itself";
    }
}

TEST(MarkerTweens, DiscardingATweenerOrATargetFreesItsRecords)
{
    gfxSprite kept, dropped;
    {
        // Held by pointer so the tweener can be destroyed inside the scope, while both sprites,
        // declared outside, outlive it.
        auto tweener = std::make_unique<tween::Tweener>();
        startMove(*tweener, kept, {0.0f, 0.0f}, {10.0f, 0.0f}, 1.0f);
        startMove(*tweener, dropped, {0.0f, 0.0f}, {0.0f, 10.0f}, 1.0f);
        startMove(*tweener, dropped, {5.0f, 5.0f}, {0.0f, 10.0f}, 1.0f);
        tweener->step(kStep);
        tweener->step(kStep);

        // Both records aimed at dropped go at once, which leaves only kept's record.
        discardTweensOf(*tweener, &dropped);
        EXPECT_EQ(tweener->getTweens().size(), 1u);
        const Engine::cVector2 before = dropped.getPosition();
        tweener->step(kStep);
        EXPECT_EQ(dropped.getPosition(), before) << "nothing writes into a discarded target";
        EXPECT_GT(kept.getPosition().x, 0.0f);

        // Mid-run: the tweener goes with a record still running (ASan checks the leak).
        discardTweens(*tweener);
        tweener.reset();
    }
    // Three steps of 1/64 s against a 1 s duration cut kept off well short of its end x of 10.
    EXPECT_LT(kept.getPosition().x, 10.0f);
}

TEST(MarkerTweens, ASizeTweenScalesItsIcon)
{
    const Engine::cXML node = parseXml(R"(<icon big_size="40,30" small_size="20,15"/>)");
    auto icon = std::make_unique<cTypeMarker>(node);
    tween::Tweener tweener;
    (new TweenSize(icon.get(), {1.0f, 1.0f}, {0.5f, 0.25f}, 2 * kStep, 0, tween::kEaseIn, 0.0f, true))->startOn(tweener);
    // Three steps for a duration of two: the extra step writes the end scale and completes the
    // record.
    for (int i = 0; i < 3; ++i)
        tweener.step(kStep);
    EXPECT_EQ(icon->getIconScale(), Engine::cVector2(0.5f, 0.25f));
    EXPECT_TRUE(tweener.getTweens().empty());

    // An icon that goes while its own size tweens run frees them.
    const cWaveGroupItem item{5.0f, 1.0f, 0};
    const Engine::cXML sized = parseXml(R"(<icon big_size="40,30" small_size="20,15" warning_delta="1"/>)");
    auto countdown = std::make_unique<cTypeMarker>(sized, item);
    EXPECT_TRUE(countdown->update(kStep)) << "far off: it starts shrinking";
    countdown.reset();
}
