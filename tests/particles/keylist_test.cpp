/*
 * Tests key-list sampling and two values the emitter prototype derives. Lists are filled from
 * time–value pairs as linear or smooth, then sampled at, between and beyond their keys, and
 * compared across inline and allocated storage. Prototypes are checked for point counts per shape
 * and for finding their root and 3-D flag through their parents.
 */
#include <gtest/gtest.h>

#include "KeyList.h"
#include "Prototype.h"

using namespace PfxParticles;

namespace {
void fill(CPfxKeyList& list, std::initializer_list<std::pair<float, float>> pairs, bool smooth)
{
    std::vector<CPfxKey> keys;
    for (auto [t, v] : pairs) {
        CPfxKey k;
        k.m_fTime = t;
        k.m_fValue = v;
        keys.push_back(k);
    }
    list.SetKeys(keys.data(), static_cast<int32_t>(keys.size()), smooth);
}
} // namespace

// Keys (0, 1) and (1, 3): linear at 0.25 gives 1.5; smooth gives 1.3125, which matches 1 + 2 ×
// (3t² − 2t³) = 1 + 2 × 0.15625; times outside the keys clamp to the end values.
TEST(KeyList, SamplesAtAndBetweenKeys)
{
    struct Case {
        bool smooth;
        float t;
        float expected;
    } cases[] = {
        {false, 0.5f, 2.0f},  {true, 0.5f, 2.0f},  {false, 0.25f, 1.5f}, {true, 0.25f, 1.3125f},
        {false, 0.0f, 1.0f},  {true, 1.0f, 3.0f},  {false, -5.0f, 1.0f}, {true, 9.0f, 3.0f},
    };
    for (const Case& c : cases) {
        CPfxKeyList list;
        fill(list, {{0, 1}, {1, 3}}, c.smooth);
        EXPECT_FLOAT_EQ(list.GetValue(c.t), c.expected) << c.smooth << " " << c.t;
    }
}

TEST(KeyList, EdgeListsSampleSafely)
{
    CPfxKeyList empty;
    EXPECT_EQ(empty.GetValue(3.0f), 0.0f);

    CPfxKeyList single;
    single.SetSingleKey(4.5f);
    for (float t : {-1.0f, 0.0f, 100.0f})
        EXPECT_EQ(single.GetValue(t), 4.5f);

    // Two keys at one time: a later time moves on without dividing by zero.
    CPfxKeyList step;
    // At 1.5 the pair (1, 20)–(2, 40) gives 30; at 0.5 the pair (0, 0)–(1, 10) gives 5.
    fill(step, {{0, 0}, {1, 10}, {1, 20}, {2, 40}}, false);
    EXPECT_FLOAT_EQ(step.GetValue(1.5f), 30.0f);
    EXPECT_FLOAT_EQ(step.GetValue(0.5f), 5.0f);
}

TEST(KeyList, InlineAndAllocatedStorageSampleAlike)
{
    CPfxKeyList three, four;
    fill(three, {{0, 0}, {1, 2}, {2, 8}}, true);
    fill(four, {{0, 0}, {1, 2}, {2, 8}, {3, 8}}, true);
    // Three keys fit inline and four need allocated storage; CopyFrom moves between the two and
    // keeps the count and the smooth flag.
    EXPECT_TRUE(three.IsInline());
    EXPECT_FALSE(four.IsInline());
    for (float t : {0.3f, 1.0f, 1.7f})
        EXPECT_EQ(three.GetValue(t), four.GetValue(t));

    CPfxKeyList copy;
    copy.CopyFrom(four);
    EXPECT_FALSE(copy.IsInline());
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_TRUE(copy.IsSmooth());
    copy.CopyFrom(three);
    EXPECT_TRUE(copy.IsInline());
    EXPECT_FLOAT_EQ(copy.GetValue(1.5f), three.GetValue(1.5f));
}

TEST(EmitterPrototype, UniformCountNameAndRoot)
{
    CPfxParticleEmitterPrototype root(nullptr, nullptr, nullptr);
    root.m_bUniform = true;
    root.m_nUniformX = 4;
    root.m_nUniformY = 5;
    root.m_bOpposite = true;
    root.m_bBothSides = true;
    // With a 4 × 5 grid, opposite and both sides: shape 0 gives 1, shapes 1 and 2 give 4 × 2,
    // shape 3 gives 4 × 5 × 2, shape 4 gives 4 × 5.
    const uint32_t expected[] = {1, 8, 8, 40, 20};
    for (uint32_t shape = 0; shape < 5; ++shape) {
        root.m_EmitShape = shape;
        EXPECT_EQ(root.GetUniformCount(), expected[shape]) << shape;
    }
    root.m_bUniform = false;
    EXPECT_EQ(root.GetUniformCount(), 1u);

    EXPECT_EQ(root.GetName(), nullptr);
    root.m_b3D = true;
    CPfxParticleEmitterPrototype child(nullptr, nullptr, &root);
    CPfxParticleEmitterPrototype grandchild(nullptr, nullptr, &child);
    // The grandchild's own flag is false, yet Is3D reports the root's true, found through two
    // parents.
    grandchild.m_b3D = false;
    EXPECT_TRUE(grandchild.Is3D());
    EXPECT_EQ(grandchild.GetRootEmitter(), &root);
}
