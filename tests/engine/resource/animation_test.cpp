/*
 * Tests cAnimation against bytes produced by meshfile::encodeAnimation, so every case passes
 * through the binary format before it is parsed. They cover wrapping of time over the length,
 * blending between keys, parent chains with optional bind poses, the messages broken files are
 * refused with, and loading through cResourceManager. evaluate stores the time and computes one
 * frame per track, which getCurrentFrame then reads. A null bind-pose pointer or a time equal to
 * the stored one leaves everything unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "meshfile/meshfile.h"
#include "resource/animation.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"

using Engine::cAnimation;
using Engine::cMatrix4;
using Engine::cVector3;

namespace {

// Copies row by row: element i comes from row i/4 and column i%4, so i = 13 reads m[3][1].
meshfile::Matrix toFile(const cMatrix4& m)
{
    meshfile::Matrix out;
    for (int i = 0; i < 16; ++i)
        out[static_cast<size_t>(i)] = m.m[i / 4][i % 4];
    return out;
}

// The default parent 0xFFFFFFFF is what these tests use for a root track.
meshfile::Track track(std::vector<std::pair<cMatrix4, float>> keys, uint32_t parent = 0xFFFFFFFFu)
{
    meshfile::Track t;
    t.parent = parent;
    for (const auto& [m, time] : keys)
        t.keys.push_back({toFile(m), time});
    return t;
}

cAnimation make(const meshfile::Animation& a)
{
    const std::vector<uint8_t> bytes = meshfile::encodeAnimation(a);
    return cAnimation("a.anim", bytes.data(), bytes.size());
}

cMatrix4 moved(float x, float y, float z) { return cMatrix4::translation(cVector3(x, y, z)); }

void expectNear(const cMatrix4& actual, const cMatrix4& expected, float tolerance = 1e-4f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "element " << r << "," << c;
}

// Returns the message thrown as const char*, or "accepted"; any other exception type escapes and
// fails the test.
std::string refusal(const std::vector<uint8_t>& bytes)
{
    try {
        cAnimation a("bad.anim", bytes.data(), bytes.size());
    } catch (const char* message) {
        return message;
    }
    return "accepted";
}

// An empty bind-pose list still lets evaluate run, with no bind poses taken out.
const std::vector<cMatrix4> kNoPoses;

} // namespace

TEST(Animation, TimeWrapsOverTheLength)
{
    meshfile::Animation file;
    file.length = 2.0f;
    file.tracks = {track({{moved(0, 0, 0), 0.0f}, {moved(2, 0, 0), 2.0f}})};
    cAnimation a = make(file);
    // A new animation holds time -1, so evaluating at -1 matches the stored time and does nothing.
    EXPECT_EQ(a.getTime(), -1.0f);
    a.evaluate(-1.0f, &kNoPoses); // the stored time: nothing happens
    EXPECT_EQ(a.getTime(), -1.0f);
    a.evaluate(5.5f, nullptr); // no bind poses: nothing happens
    EXPECT_EQ(a.getTime(), -1.0f);
    // 5.5 wraps over length 2 to 1.5 (5.5 - 2 * 2); the translation runs from 0 to 2 over 0 to 2
    // seconds, so x is 1.5.
    a.evaluate(5.5f, &kNoPoses);
    EXPECT_FLOAT_EQ(a.getTime(), 1.5f);
    expectNear(a.getCurrentFrame(0), moved(1.5f, 0, 0));
    // A negative time wraps upward: -0.5 + 2 gives 1.5.
    a.evaluate(-0.5f, &kNoPoses);
    EXPECT_FLOAT_EQ(a.getTime(), 1.5f);
    // 4.0 is exactly two lengths and wraps to 0.
    a.evaluate(4.0f, &kNoPoses);
    EXPECT_FLOAT_EQ(a.getTime(), 0.0f);
}

TEST(Animation, KeysBlendByTheirWeights)
{
    meshfile::Animation file;
    file.length = 10.0f;
    file.tracks = {
        track({{moved(0, 0, 0), 0.0f}, {moved(4, 8, 0), 1.0f}, {moved(4, 8, 4), 3.0f}}),
        // Scales blend as lengths: 2 and 4 at a quarter give 2.5.
        track({{cMatrix4::scaling(2.0f), 0.0f}, {cMatrix4::scaling(4.0f), 1.0f}}),
        // Before the first key, the first key holds (no division by a zero interval).
        track({{moved(7, 0, 0), 0.5f}, {moved(9, 0, 0), 1.0f}}),
        // Keys at the same time: the later one holds.
        track({{moved(1, 0, 0), 0.0f}, {moved(3, 0, 0), 0.0f}, {moved(5, 0, 0), 1.0f}}),
        track({}),
    };
    cAnimation a = make(file);
    a.evaluate(0.25f, &kNoPoses);
    expectNear(a.getCurrentFrame(0), moved(1, 2, 0)); // wa 0.75, wb 0.25
    const cVector3 scale = a.getCurrentFrame(1).getScale();
    EXPECT_NEAR(scale.x, 2.5f, 0.01f);
    EXPECT_NEAR(scale.z, 2.5f, 0.01f);
    expectNear(a.getCurrentFrame(2), moved(7, 0, 0), 0.0f);
    // Track 3 takes the later of its two keys at 0 (x = 3) and blends it with x = 5 at time 1: 3 +
    // 0.25 * 2 = 3.5.
    expectNear(a.getCurrentFrame(3), moved(3.5f, 0, 0));
    // A track without keys gives the identity matrix.
    EXPECT_EQ(a.getCurrentFrame(4), cMatrix4());

    // Time 2 lies halfway between the keys at 1 (4,8,0) and 3 (4,8,4), so z is 2.
    a.evaluate(2.0f, &kNoPoses);
    expectNear(a.getCurrentFrame(0), moved(4, 8, 2));
    a.evaluate(5.0f, &kNoPoses); // beyond the last key: the last key unchanged
    expectNear(a.getCurrentFrame(0), moved(4, 8, 4), 0.0f);
    expectNear(a.getCurrentFrame(2), moved(9, 0, 0), 0.0f);
    // No frame may hold NaN or infinity, including tracks whose keys share a time.
    for (uint32_t i = 0; i < a.getTrackCount(); ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(std::isfinite(a.getCurrentFrame(i).m[r][c]));
}

TEST(Animation, ParentChainAndBindPoses)
{
    meshfile::Animation file;
    file.tracks = {
        track({{cMatrix4::scaling(2.0f), 0.0f}}),
        track({{moved(1, 0, 0), 0.0f}}, 0),
        track({{moved(0, 1, 0), 0.0f}}, 1),
        track({}, 0), // no keys: identity under its parent, and no bind pose
    };
    cAnimation a = make(file);
    // Each frame is the track's own matrix times its parent's frame, so track 2 is moved(0,1,0)
    // times track 1's frame.
    a.evaluate(0.5f, &kNoPoses);
    // The child's matrix applies first: the origin goes to (0,1,0), (1,1,0), then (2,2,0).
    expectNear(a.getCurrentFrame(2), moved(0, 1, 0) * moved(1, 0, 0) * cMatrix4::scaling(2.0f));
    EXPECT_FLOAT_EQ(a.getCurrentFrame(2).m[3][0], 2.0f);
    EXPECT_FLOAT_EQ(a.getCurrentFrame(2).m[3][1], 2.0f);
    expectNear(a.getCurrentFrame(3), cMatrix4::scaling(2.0f));

    // Fewer bind poses than tracks: the first ones are taken out, the others keep the hierarchy.
    const std::vector<cMatrix4> poses = {moved(5, 0, 0), moved(0, 3, 0)};
    // The expected matrices put the inverse bind pose on the left of each resolved hierarchy
    // matrix (moved(-5,0,0) undoes moved(5,0,0)). Track 1's parent part is still plain scaling(2),
    // so a parent's bind pose does not carry into its children.
    a.evaluate(0.25f, &poses);
    expectNear(a.getCurrentFrame(0), moved(-5, 0, 0) * cMatrix4::scaling(2.0f));
    expectNear(a.getCurrentFrame(1), moved(0, -3, 0) * moved(1, 0, 0) * cMatrix4::scaling(2.0f));
    expectNear(a.getCurrentFrame(2), moved(0, 1, 0) * moved(1, 0, 0) * cMatrix4::scaling(2.0f));
    // More bind poses than tracks: the extra ones are ignored; a track without keys keeps its result.
    const std::vector<cMatrix4> many(6, moved(1, 1, 1));
    a.evaluate(0.75f, &many);
    expectNear(a.getCurrentFrame(3), cMatrix4::scaling(2.0f));
}

TEST(Animation, LongParentChainsResolve)
{
    meshfile::Animation file;
    // A chain 20000 tracks deep, each moving by 1 along x; the last frame must add up to x =
    // 20000.
    for (uint32_t i = 0; i < 20000; ++i)
        file.tracks.push_back(track({{moved(1, 0, 0), 0.0f}}, i == 0 ? 0xFFFFFFFFu : i - 1));
    cAnimation a = make(file);
    a.evaluate(0.5f, &kNoPoses);
    EXPECT_FLOAT_EQ(a.getCurrentFrame(19999).m[3][0], 20000.0f);
}

TEST(Animation, BrokenFilesAreRefused)
{
    meshfile::Animation file;
    file.tracks = {track({{moved(1, 0, 0), 0.0f}}), track({{moved(1, 0, 0), 0.0f}}, 0)};
    const std::vector<uint8_t> good = meshfile::encodeAnimation(file);
    EXPECT_EQ(refusal(good), "accepted");
    // Dropping the final byte is reported as truncation.
    EXPECT_EQ(refusal(std::vector<uint8_t>(good.begin(), good.end() - 1)), "Unexpected end of source");
    EXPECT_EQ(refusal({}), "Unexpected end of source");
    std::vector<uint8_t> bytes = good;
    bytes[0] = 'D';
    EXPECT_EQ(refusal(bytes), "Invalid resource format");
    bytes = good;
    // The offset is the 12 bytes before the first track, its 8 bytes of count and parent, and one
    // 68-byte key (16 floats plus a time).
    bytes[12 + 8 + 68] ^= 1; // the first track's separator
    EXPECT_EQ(refusal(bytes), "Invalid resource format");
    bytes = good;
    // A track count far beyond the bytes present is refused as truncation.
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xFF; // four billion tracks
    EXPECT_EQ(refusal(bytes), "Unexpected end of source");
    bytes = good;
    bytes[12] = bytes[13] = bytes[14] = 0xFF; // sixteen million keys
    EXPECT_EQ(refusal(bytes), "Unexpected end of source");

    struct Case {
        const char* what;
        std::vector<uint32_t> parents;
        const char* message;
    };
    // Each list gives one parent per track, with 0xFFFFFFFF as root. In the fourth case tracks 2,
    // 3 and 4 point round in a loop while tracks 0 and 1 form a valid chain.
    const Case cases[] = {
        {"parent past the tracks", {0xFFFFFFFFu, 2}, "Animation parent index out of range"},
        {"own parent", {0}, "Animation parents form a cycle"},
        {"two-track cycle", {1, 0}, "Animation parents form a cycle"},
        {"cycle above a sound chain", {0xFFFFFFFFu, 0, 3, 4, 2}, "Animation parents form a cycle"},
        {"a tree", {0xFFFFFFFFu, 0, 0, 1, 1, 2}, "accepted"},
    };
    for (const Case& c : cases) {
        meshfile::Animation broken;
        for (uint32_t parent : c.parents)
            broken.tracks.push_back(track({}, parent));
        EXPECT_EQ(refusal(meshfile::encodeAnimation(broken)), c.message) << c.what;
    }
}

// With length 0, time stays at 0 and the first key holds rather than blending toward the second.
TEST(Animation, ZeroLengthNeverDivides)
{
    meshfile::Animation file;
    file.length = 0.0f;
    file.tracks = {track({{moved(1, 0, 0), 0.0f}, {moved(3, 0, 0), 1.0f}})};
    cAnimation a = make(file);
    a.evaluate(0.5f, &kNoPoses);
    EXPECT_EQ(a.getTime(), 0.0f);
    expectNear(a.getCurrentFrame(0), moved(1, 0, 0));
}

TEST(Animation, LoadedThroughTheManager)
{
    // The file manager is deleted only after the resource manager's scope ends, so it still exists
    // while the resource manager is destroyed.
    test::cMemFileManager* files = new test::cMemFileManager();
    {
        Engine::cResourceManager manager;
        Engine::registerModelKinds(manager);
        meshfile::Animation file;
        file.tracks = {track({{moved(1, 0, 0), 0.0f}})};
        const std::vector<uint8_t> bytes = meshfile::encodeAnimation(file);
        files->add("anims/walk.anim", std::string(bytes.begin(), bytes.end()));
        // The lookup ignores case: "Anims/Walk.anim" finds the file added as "anims/walk.anim".
        Engine::cAnimation* a = manager.getAnimation("Anims/Walk.anim");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getTrackCount(), 1u);
        // An animation is not counted as a device resource.
        EXPECT_EQ(manager.getDeviceResourceCount(), 0u);
        // Through the manager a missing file throws std::string, not the const char* thrown by
        // direct construction.
        EXPECT_THROW(manager.getAnimation("anims/none.anim"), std::string);
    }
    delete files;
}
