// The running emitter's own operations, each answered by what it leaves behind.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Random.h"
#include "emitter_fixtures.h"

using namespace PfxParticles;
using namespace PfxTest;

namespace {

/** A deflector no particle ever meets. */
class cWall final : public IPfxParticleDeflector {
public:
    int32_t Deflect(float, float*, float*, float*, float, float, float, int32_t, float*, int32_t) override { return 0; }
};

/** "flag" after SetWorldMatrix of the matrix with `value` in place of its element `at`. */
std::string worldMatrixWith(int at, float value)
{
    PfxWriter::Emitter e = plainEmitter("fx");
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    float m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    if (at >= 0)
        m[at] = value;
    const bool returned = emitter->SetWorldMatrix(m);
    return std::string(returned ? "identity" : "not identity") + (returned == (emitter->m_bWorldIdentity != 0) ? "" : ", flag differs");
}

/** Count and capacity after that many deflectors, and whether they kept their order. */
std::string deflectors(int count)
{
    PfxWriter::Emitter e = plainEmitter("fx");
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    cWall walls[9];
    bool kept = true;
    for (int i = 0; i < count; ++i)
        kept = kept && emitter->AddDeflector(&walls[i]) == &walls[i];
    for (int i = 0; i < count; ++i)
        kept = kept && emitter->GetDeflector(i) == &walls[i];
    return std::to_string(emitter->GetDeflectorCount()) + " of " + std::to_string(emitter->GetDeflectorCapacity()) +
           (kept ? "" : ", order lost");
}

/** Is3D of the emitter that a particle of a root marked `root3D` carries, itself marked the other way. */
std::string nestedIs3D(bool root3D)
{
    SeedParticleRandom(41);
    PfxWriter::Emitter trail = plainEmitter("trail");
    trail.flags = root3D ? 0u : 1u;
    trail.layers.push_back(plainLayer("smoke", 0.0f, 1.0f));
    PfxWriter::Layer carrier = plainLayer("one", 0.0f, 1.0f);
    carrier.flags = 1; // a burst of one
    carrier.nested = {trail};
    PfxWriter::Emitter e = plainEmitter("fx");
    e.flags = root3D ? 1u : 0u;
    e.layers.push_back(carrier);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    const CPfxParticle* p = emitter->GetLayer(0).m_pHead;
    if (p == nullptr || p->m_nNested != 1 || p->m_pNested[0].m_pEmitter == nullptr)
        return "no nested emitter";
    CPfxParticleEmitter& nested = *p->m_pNested[0].m_pEmitter;
    return std::string(nested.Is3D() ? "3-D" : "flat") + (nested.GetRoot() == emitter.get() ? "" : ", another root");
}

/** Particles and the newest one's place after MoveInPlace, first after a Move to `moved` when given. */
std::string moveInPlace(const float* moved)
{
    SeedParticleRandom(42);
    PfxWriter::Layer dots = plainLayer("dots", 0.0f, 10.0f);
    dots.flags = 1; // a burst of one per Reset
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(dots);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    if (moved != nullptr) {
        emitter->Move(0.0f, 0.02f, moved[0], moved[1], moved[2], 0);
        emitter->Reset();
    }
    emitter->MoveInPlace(0.02f, 0.02f);
    const CPfxParticle* p = emitter->GetLayer(0).m_pHead;
    if (p == nullptr)
        return "no particle";
    char text[96];
    std::snprintf(text, sizeof text, "%d at (%g, %g, %g)", emitter->GetNumParticles(), p->m_Position[0], p->m_Position[1],
                  p->m_Position[2]);
    return text;
}

} // namespace

TEST(PfxEmitterOperations, EachLeavesWhatItShould)
{
    const float there[3] = {5, 6, 7};
    const struct {
        const char* what;
        std::function<std::string()> observe;
        std::string expected;
    } cases[] = {
        {"SetWorldMatrix with the identity", [] { return worldMatrixWith(-1, 0); }, "identity"},
        {"SetWorldMatrix with -0.0 for one 0.0", [] { return worldMatrixWith(1, -0.0f); }, "not identity"},
        {"SetWorldMatrix with a translation", [] { return worldMatrixWith(3, 2.0f); }, "not identity"},
        {"AddDeflector once", [] { return deflectors(1); }, "1 of 4"},
        {"AddDeflector three times", [] { return deflectors(3); }, "3 of 4"},
        {"AddDeflector four times", [] { return deflectors(4); }, "4 of 4"},
        {"AddDeflector five times", [] { return deflectors(5); }, "5 of 8"},
        {"AddDeflector nine times", [] { return deflectors(9); }, "9 of 16"},
        {"Is3D of a flat emitter nested in a 3-D one", [] { return nestedIs3D(true); }, "3-D"},
        {"Is3D of a 3-D emitter nested in a flat one", [] { return nestedIs3D(false); }, "flat"},
        {"MoveInPlace before any Move", [] { return moveInPlace(nullptr); }, "1 at (0, 0, 0)"},
        {"MoveInPlace after a Move that did not emit", [&] { return moveInPlace(there); }, "1 at (5, 6, 7)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.observe(), c.expected) << c.what;
}
