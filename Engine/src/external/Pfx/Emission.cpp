// Births: how many particles a layer emits in a step, where and how each starts.
#include <cmath>
#include <cstring>

#include "Ase.h"
#include "Emitter.h"
#include "Prototype.h"
#include "Random.h"
#include "Shape.h"

namespace PfxParticles {

/** What one layer step samples once and every birth of the step shares. */
struct CPfxLayerStepValues {
    float life, lifeVar;
    float opacity, opacityVar;
    float spin, spinVar;
    float spin3D, spin3DVar;
    float speed, speedVar;
    float sizeX, sizeXVar;
    float sizeY, sizeYVar;
    float gravity, gravityVar;
    float noise, noiseVar;
    float wind, windVar;
    float orbit, orbitVar;
    float damping, dampingVar;
    float elevationA, elevationB;
};

namespace {

// Layer lists by meaning.
enum : int {
    L_LIFE = 0, L_RATE = 1, L_OPACITY = 2, L_SPIN = 4, L_SPIN3D = 5, L_SPEED = 6, L_SIZE_X = 7, L_SIZE_Y = 8,
    L_GRAVITY = 9, L_NOISE = 10, L_WIND = 11, L_ELEVATION_A = 12, L_ELEVATION_B = 13, L_ORBIT = 14,
    L_DAMPING = 15, L_LIFE_VAR = 16, L_SIZE_X_VAR = 17, L_SIZE_Y_VAR = 18, L_RATE_VAR = 19, L_SPEED_VAR = 20,
    L_WIND_VAR = 22, L_OPACITY_VAR = 23, L_NOISE_VAR = 24, L_GRAVITY_VAR = 27, L_SPIN_VAR = 28, L_SPIN3D_VAR = 29,
};

[[maybe_unused]] constexpr uint32_t kShapePoint = 0, kShapeLine = 1, kShapeEllipse = 2, kShapeFilledEllipse = 3,
                   kShapeRectangle = 4;

// Thin wrapper over the key list's own sampling, used for every layer list below.
float sample(const CPfxKeyList& list, float t)
{
    return list.Sample(t);
}

// Carries the mesh picked for one particle: a null instance when the layer has no mesh references,
// and a z axis with zero angle unless a random rotation is requested.
struct CMeshChoice {
    AseDetail::CInstance* instance = nullptr;
    float axis[3] = {0, 0, 1};
    float angle = 0;
    float scale = 1.0f;
};

CMeshChoice ChooseMesh(const CPfxMeshRefs& refs)
{
    CMeshChoice choice;
    const size_t count = refs.m_Refs.size();
    if (count == 0)
        return choice;
    ParticleRandom& random = GetParticleRandom();
    size_t chosen = 0;
    if (count > 1) {
        if (refs.m_nTotalWeight != 0) {
            // Weighted pick. With weights 3, 5 and 2 (total 10) and r = 6, the first entry fails
            // (3 > 6 is false, r becomes 3) and the second wins (5 > 3). The last entry is the
            // fallback without a test.
            uint32_t r = random.NextUInt() % refs.m_nTotalWeight;
            chosen = count - 1;
            for (size_t i = 0; i + 1 < count; ++i) {
                if (refs.m_Refs[i].m_nWeight > r) {
                    chosen = i;
                    break;
                }
                r -= refs.m_Refs[i].m_nWeight;
            }
        } else {
            // With every weight zero, each reference is equally likely.
            chosen = random.NextUInt() % count;
        }
    }
    const CPfxMeshRef& ref = refs.m_Refs[chosen];
    choice.instance = ref.m_pInstance;
    choice.scale = ref.m_fScale;
    if (ref.m_bRandomAxisAngle) {
        float x, y, z, lengthSquared;
        do {
            x = random.NextSigned();
            y = random.NextSigned();
            z = random.NextSigned();
            lengthSquared = x * x + y * y + z * z;
        } while (lengthSquared < 0.1f);
        const float length = std::sqrt(lengthSquared);
        choice.axis[0] = x / length;
        choice.axis[1] = y / length;
        choice.axis[2] = z / length;
        choice.angle = random.NextAngle();
    }
    return choice;
}

} // namespace

// Zero variation consumes no random draw. Worked with s = 0.5 and base 10: amount 0.5 gives 10 +
// 0.5 * 10 * 0.5 = 12.5; amount 2 gives 10 + (0.5 * 2 + 1) * 10 = 30. Amounts above 1 add a bias
// of (amount - 1) times the base on top of the scaled draw.
float ApplyVariation(float base, float amount)
{
    if (amount == 0.0f)
        return base;
    const float s = GetParticleRandom().NextSigned();
    if (amount <= 1.0f)
        return base + s * base * amount;
    return base + (s * amount + (amount - 1.0f)) * base;
}

void CPfxParticleEmitter::EmitterLayerStep(CPfxParticleLayer& layer, float time, float dt, int32_t emit)
{
    const CPfxParticleLayerPrototype& proto = *layer.m_pPrototype;
    // Layer rotation and orientation are refreshed each step in 3D, before births, so new
    // particles and the moving ones see the same frame.
    if (Is3D()) {
        layer.ComputeLocalRotation();
        layer.ComputeOrientation();
    }
    // Emission is skipped when the emitter is off or a burst layer has already fired, but the
    // existing particles still move at the end.
    if (m_bEmitting && !(proto.m_bBurst && layer.m_bBurstDone)) {
        // Key lists are sampled at the time scaled by ticks per second; each particle's birth time
        // is stored in the same units.
        const float t = GetTicksPerSecond() * time;
        const CPfxKeyList* L = proto.m_Keys;
        // Proportional layers take their Y size from the X lists; each particle then copies its X
        // size into Y.
        const int sizeYList = proto.m_bProportional ? L_SIZE_X : L_SIZE_Y;
        const int sizeYVarList = proto.m_bProportional ? L_SIZE_X_VAR : L_SIZE_Y_VAR;
        float spin = sample(L[L_SPIN], t);
        const float orbitVar = sample(L[L_ORBIT], t);
        float orbit = orbitVar;
        ParticleRandom& random = GetParticleRandom();
        // The sign flips are drawn once per step, so every birth of the step shares the same spin
        // and orbit direction.
        if (proto.m_bRandomSpinSign && spin != 0.0f && (random.NextUInt() & 1u))
            spin = -spin;
        if (proto.m_bRandomOrbitSign && orbit != 0.0f && (random.NextUInt() & 1u))
            orbit = -orbit;

        // Each value is the emitter's multiplier times the layer's keyed value, while variations
        // come from the layer alone.
        const float* E = m_Values;
        CPfxLayerStepValues v;
        v.life = E[EV_LIFE] * sample(L[L_LIFE], t);
        v.lifeVar = sample(L[L_LIFE_VAR], t);
        v.opacity = E[EV_OPACITY] * sample(L[L_OPACITY], t);
        v.opacityVar = sample(L[L_OPACITY_VAR], t);
        v.spin = E[EV_SPIN] * spin;
        v.spinVar = sample(L[L_SPIN_VAR], t);
        v.spin3D = E[EV_SPIN3D] * sample(L[L_SPIN3D], t);
        v.spin3DVar = sample(L[L_SPIN3D_VAR], t);
        v.speed = E[EV_SPEED] * sample(L[L_SPEED], t);
        v.speedVar = sample(L[L_SPEED_VAR], t);
        v.sizeX = E[EV_SIZE] * sample(L[L_SIZE_X], t);
        v.sizeXVar = sample(L[L_SIZE_X_VAR], t);
        v.sizeY = E[EV_SIZE] * sample(L[sizeYList], t);
        v.sizeYVar = sample(L[sizeYVarList], t);
        v.gravity = E[EV_GRAVITY] * sample(L[L_GRAVITY], t);
        v.gravityVar = sample(L[L_GRAVITY_VAR], t);
        v.noise = E[EV_NOISE] * sample(L[L_NOISE], t);
        v.noiseVar = sample(L[L_NOISE_VAR], t);
        v.wind = E[EV_WIND] * sample(L[L_WIND], t);
        v.windVar = sample(L[L_WIND_VAR], t);
        v.orbit = E[EV_ORBIT] * orbit;
        v.orbitVar = orbitVar;
        v.damping = E[EV_DAMPING] * sample(L[L_DAMPING], t);
        v.dampingVar = sample(L[L_DAMPING], t);
        v.elevationA = sample(L[L_ELEVATION_A], t);
        v.elevationB = sample(L[L_ELEVATION_B], t);

        uint32_t count;
        if (proto.m_bBurst) {
            // A burst fires its fixed count once; the flag then blocks the emission branch in
            // later steps.
            layer.m_bBurstDone = 1;
            count = proto.m_nBurstCount;
        } else {
            const float rate = ApplyVariation(E[EV_RATE] * sample(L[L_RATE], t), sample(L[L_RATE_VAR], t));
            // The fractional remainder carries over between steps. With rate 30, dt 0.05 and carry
            // 0.7, f = 2.2, so 2 particles are emitted and 0.2 is kept.
            const float f = rate * dt + layer.m_fCarry;
            const float whole = f > 0.0f ? std::trunc(f) : 0.0f;
            // Values from 4294967040 upward, the largest float below 2^32, are clamped to
            // 0xFFFFFF00 so the cast stays in range.
            count = whole < 4294967040.0f ? static_cast<uint32_t>(whole) : 0xFFFFFF00u;
            // A negative f emits nothing but leaves its own negative fraction as the carry: f =
            // -1.5 keeps -0.5.
            layer.m_fCarry = f - std::trunc(f);
        }
        // With emit zero, or zero life and life variation, nothing is born, yet the carry and
        // burst flag above have already advanced.
        if (emit != 0 && !(v.life == 0.0f && v.lifeVar == 0.0f)) {
            // Each counted birth is repeated once for every uniform point of the emitter shape.
            const int32_t points = static_cast<int32_t>(m_pPrototype->GetUniformCount());
            for (uint32_t c = 0; c < count; ++c)
                for (int32_t j = 0; j < points; ++j)
                    createParticle(layer, v, j, time);
        }
    }
    layer.MoveParticles(time, dt);
}

void CPfxParticleEmitter::createParticle(CPfxParticleLayer& layer, const CPfxLayerStepValues& v, int32_t pointIndex,
                                         float time)
{
    const CPfxParticleLayerPrototype& proto = *layer.m_pPrototype;
    auto* p = static_cast<CPfxParticle*>(GetParticlePool().Alloc());
    // The node is zeroed up to the particle's size, so every field not set below starts at zero.
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    p->pLayer = &layer;
    // New particles are pushed at the head of the layer's doubly linked list; the tail is set only
    // when the list was empty.
    p->pNext = layer.m_pHead;
    if (layer.m_pHead)
        layer.m_pHead->pPrev = p;
    else
        layer.m_pTail = p;
    layer.m_pHead = p;

    CPfxParticleBirthInfo birth;
    ParticleBirth(pointIndex, v.elevationA, v.elevationB, proto.m_RotationMode,
                  static_cast<float>(proto.m_nRotationAngle), birth);
    if (m_pBirthCallback)
        m_pBirthCallback(&birth, m_nBirthUser);

    ++layer.m_nLive;
    p->m_bAlive = 1;
    for (int i = 0; i < 3; ++i) {
        p->m_Position[i] = birth.m_Position[i];
        // The offset from the emit position is kept alongside the absolute position.
        p->m_Offset[i] = birth.m_Position[i] - m_EmitPosition[i];
        p->m_EmitterPosition[i] = birth.m_EmitterPosition[i];
        p->m_Direction[i] = birth.m_Direction[i];
    }
    p->m_fRotation = birth.m_fRotation;

    ParticleRandom& random = GetParticleRandom();
    const float* E = m_Values;
    p->m_fScale = E[EV_SCALE];
    // Takes the low 15 bits of a random word, scaled by 0.1432, as a per-particle noise phase.
    p->m_fNoisePhase = static_cast<float>(random.NextUInt() & 0x7FFFu) * 0.1432f;
    std::memcpy(p->m_EmitterColor, m_Color, sizeof m_Color);
    p->m_Color[0] = p->m_Color[1] = p->m_Color[2] = p->m_Color[3] = 1.0f;
    p->m_fEmitterColorWeight = E[EV_COLOR_WEIGHT];
    p->m_fBirthTime = GetTicksPerSecond() * time;
    p->m_fLife = ApplyVariation(v.life, v.lifeVar);
    p->m_fBaseSpin = ApplyVariation(v.spin, v.spinVar);
    // Opacity is the only value not passed through ApplyVariation; it is scaled by 1 minus a
    // random draw times its variation.
    p->m_fBaseOpacity = v.opacityVar == 0.0f ? v.opacity : (1.0f - random.NextFloat() * v.opacityVar) * v.opacity;
    p->m_fBaseSpin3D = ApplyVariation(v.spin3D, v.spin3DVar);
    p->m_fBaseSizeX = ApplyVariation(v.sizeX, v.sizeXVar);
    p->m_fBaseSizeY = proto.m_bProportional ? p->m_fBaseSizeX : ApplyVariation(v.sizeY, v.sizeYVar);
    p->m_fBaseSpeed = ApplyVariation(v.speed, v.speedVar);
    p->m_fBaseNoise = ApplyVariation(v.noise, v.noiseVar);
    p->m_fBaseGravity = ApplyVariation(v.gravity, v.gravityVar);
    p->m_fBaseWind = ApplyVariation(v.wind, v.windVar);
    p->m_fBaseOrbit = ApplyVariation(v.orbit, v.orbitVar);
    p->m_fBaseDamping = ApplyVariation(v.damping, v.dampingVar);

    const CMeshChoice mesh = ChooseMesh(proto.m_MeshRefs);
    p->m_pMeshInstance = mesh.instance;
    std::memcpy(p->m_MeshAxis, mesh.axis, sizeof mesh.axis);
    p->m_fMeshAngle = mesh.angle;
    p->m_fMeshScale = mesh.scale;

    const CPfxParticleShape* shape = proto.m_pShape;
    // Start frames are drawn only for shapes that ask for them and have at least one frame.
    if (shape && shape->m_bRandomStartFrame && shape->GetNumFrames() > 0)
        p->m_nStartFrame = static_cast<int32_t>(random.NextUInt() % static_cast<uint32_t>(shape->GetNumFrames()));

    // Nested emitters with spawn mode 0 are created and attached at birth; the other modes are not
    // handled here.
    for (const auto& nested : proto.m_Emitters)
        if (nested->m_SpawnMode == 0)
            AttachNestedEmitter(*p, time, NewNestedEmitter(*nested, *this));
}

void CPfxParticleEmitter::ParticleBirth(int32_t j, float a, float b, uint32_t mode, float angle,
                                        CPfxParticleBirthInfo& birth)
{
    const CPfxParticleEmitterPrototype& proto = *m_pPrototype;
    ParticleRandom& random = GetParticleRandom();
    const float px = m_EmitPosition[0], py = m_EmitPosition[1];
    const float theta = m_Values[EV_SHAPE_ANGLE], W = m_Values[EV_WIDTH], H = m_Values[EV_HEIGHT];
    float alpha = m_Values[EV_ANGLE] + random.NextSigned() * m_Values[EV_SPREAD] * 0.5f;

    const uint32_t shape = proto.m_EmitShape;
    bool mirror = false;
    // Mirroring applies only to line and ellipse shapes with m_bOpposite. With both sides and a
    // uniform layout, odd points mirror and j is halved, so points 2k and 2k+1 share a place and
    // face opposite ways. Without a uniform layout a coin toss decides; with one side only, every
    // birth mirrors.
    if ((shape == kShapeLine || shape == kShapeEllipse || shape == kShapeFilledEllipse) && proto.m_bOpposite) {
        if (proto.m_bBothSides) {
            if (proto.m_bUniform) {
                mirror = (j & 1) != 0;
                j /= 2;
            } else {
                mirror = (random.NextUInt() & 1u) != 0;
            }
        } else {
            mirror = true;
        }
    }

    float x = px, y = py;
    const float ct = std::cos(theta), st = std::sin(theta);
    if (shape == kShapeLine) {
        float u;
        if (proto.m_bUniform)
            u = proto.m_nUniformX > 1 ? static_cast<float>(j) / static_cast<float>(proto.m_nUniformX - 1) : 0.0f;
        else
            u = random.NextFloat();
        x = px + ct * W * (u - 0.5f);
        y = py + st * W * (u - 0.5f);
        alpha += theta + 1.57075f;
    } else if (shape == kShapeRectangle) {
        float u, v;
        if (proto.m_bUniform) {
            const int32_t nx = proto.m_nUniformX, ny = proto.m_nUniformY;
            u = nx >= 2 ? static_cast<float>(j % nx) / static_cast<float>(nx - 1) : 0.0f;
            // Points fill the grid row by row: nx = 3, ny = 2, j = 4 gives u = 1/2 and v = 1.
            v = ny > 1 && nx != 0 ? static_cast<float>(j / nx) / static_cast<float>(ny - 1) : 0.0f;
        } else {
            u = random.NextFloat();
            v = random.NextFloat();
        }
        const float su = (u - 0.5f) * W, sv = (v - 0.5f) * H;
        // The offset inside the shape is rotated by the shape angle theta around the emit
        // position.
        x = px + ct * su - st * sv;
        y = py + st * su + ct * sv;
        alpha += theta + 1.57075f;
    } else if (shape == kShapeEllipse || shape == kShapeFilledEllipse) {
        const int32_t nx = proto.m_nUniformX;
        // Uniform points divide the turn by nx, so with nx = 8, j = 10 gives u = 1.25, the same
        // direction as j = 2.
        const float u = proto.m_bUniform ? (nx != 0 ? static_cast<float>(j) / static_cast<float>(nx) : 0.0f)
                                         : random.NextFloat();
        const float phi = u * 6.283f;
        float rx = W * 0.5f, ry = H * 0.5f;
        if (shape == kShapeFilledEllipse) {
            float k;
            if (proto.m_bUniform)
                k = nx != 0 && proto.m_nUniformY != 0
                        ? static_cast<float>(j / nx + 1) / static_cast<float>(proto.m_nUniformY)
                        : 1.0f;
            else
                k = std::sqrt(random.NextFloat());
            rx *= k;
            ry *= k;
        }
        const float cp = std::cos(phi), sp = std::sin(phi);
        x = px + ct * cp * rx - st * sp * ry;
        y = py + st * cp * rx + ct * sp * ry;
        // On ellipses the emission direction follows the point's angle around the shape as well as
        // theta.
        alpha += phi + theta;
    }

    float rotation;
    // Mode 2 uses the fixed angle alone, mode 0 adds the emission direction, and any other mode
    // draws a random rotation.
    if (mode == 2)
        rotation = angle * 0.0174533f;
    else if (mode == 0)
        rotation = angle * 0.0174533f + alpha;
    else
        rotation = random.NextAngle();

    float direction[3];
    if (!Is3D()) {
        direction[0] = std::cos(alpha);
        direction[1] = std::sin(alpha);
        direction[2] = 0.0f;
    } else {
        // The two elevation values are ordered first, so either may be the larger one.
        const float lo = a < b ? a : b, hi = a < b ? b : a;
        const float e = 3.1415f - (random.NextFloat() * (hi - lo) + lo);
        direction[0] = std::cos(alpha) * std::sin(e);
        direction[1] = std::sin(alpha) * std::sin(e);
        direction[2] = -std::cos(e);
    }
    if (mirror)
        for (float& d : direction)
            d = -d;

    birth.m_Position[0] = x;
    birth.m_Position[1] = y;
    // Births keep the emitter's z; only x and y move within the shape.
    birth.m_Position[2] = m_EmitPosition[2];
    std::memcpy(birth.m_Direction, direction, sizeof direction);
    birth.m_fRotation = rotation;
    std::memcpy(birth.m_EmitterPosition, m_EmitPosition, sizeof birth.m_EmitterPosition);
}

} // namespace PfxParticles
