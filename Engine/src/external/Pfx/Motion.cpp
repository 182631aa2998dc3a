// The particle step: ageing and death, over-life curves, colour, frame and motion;
// and the orientation of 3-D layers.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Emitter.h"
#include "Geometry.h"
#include "PfxAssert.h"
#include "Prototype.h"
#include "Random.h"
#include "Shape.h"

namespace PfxParticles {

namespace {

// Over-life curves.
enum : int {
    // These are the indexes of the over-life curves the step reads from a layer prototype's
    // m_Keys.
    L_SIZE_X_LIFE = 30, L_SIZE_Y_LIFE = 31, L_SPEED_LIFE = 32, L_SPIN_LIFE = 33, L_SPIN3D_LIFE = 34,
    L_NOISE_LIFE = 35, L_WIND_LIFE = 36, L_GRAVITY_LIFE = 37, L_OPACITY_LIFE = 39, L_ORBIT_LIFE = 40,
    L_DAMPING_LIFE = 41,
};

// A nested emitter this young keeps its dead particle even before it has particles of its own.
constexpr float kNestedGrace = 0.1f;

// AdvanceParticles reads every curve through this, calling Sample for each particle. MoveParticles
// uses CCurve instead.
float sample(const CPfxKeyList& list, float t)
{
    return list.Sample(t);
}

/** One over-life curve of a layer, its constant taken out once per step: most curves are. */
struct CCurve {
    // A list of zero or one key counts as constant. One key gives its value, and zero keys give 0,
    // so an empty curve zeroes the base value it multiplies.
    explicit CCurve(const CPfxKeyList& keys)
        : list(&keys), constant(keys.GetCount() <= 1), value(keys.GetCount() == 1 ? keys.GetKey(0).m_fValue : 0.0f)
    {
    }
    // f is the particle's life fraction, where 0 means just born and 1 means its life is spent.
    float At(float f) const { return constant ? value : list->GetValue(f); }

    const CPfxKeyList* list;
    bool constant;
    float value;
};

/** The values the over-life curves give a particle in this step. */
struct CCurrent {
    // Each field is the particle's base value times its curve at the current life fraction.
    float speed, spin, spin3D, noise, wind, orbit, damping;
};

// A dead particle stays in the list while any of its nested emitters is younger than kNestedGrace
// or still has live particles. MoveParticles keeps moving those emitters with the dead particle's
// position.
bool keepsDeadParticle(const CPfxParticle& p, float time)
{
    for (int32_t n = 0; n < p.m_nNested; ++n) {
        const CPfxNestedEmitter& nested = p.m_pNested[n];
        if (time - nested.m_fStartTime < kNestedGrace || (nested.m_pEmitter && nested.m_pEmitter->HasParticles()))
            return true;
    }
    return false;
}

// Computes the row-major 3x3 product out = a * b. out must not alias a or b, because elements are
// written while a and b are still being read.
void multiply3x3(const float a[9], const float b[9], float out[9])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
}

/** Step 11 with deflectors: each step of flight ends at the first deflector hit, if any. */
__attribute__((noinline)) void deflectParticle(CPfxParticleEmitter& emitter, CPfxParticle& p, const float v[3],
                                               float time, float dt, int32_t index)
{
    // w is the velocity scaled by the particle's scale. remaining and clock track the part of dt
    // not yet flown.
    const int32_t deflectors = emitter.GetDeflectorCount();
    float w[3] = {p.m_fScale * v[0], p.m_fScale * v[1], p.m_fScale * v[2]};
    float remaining = dt, clock = time;
    IPfxParticleDeflector* last = nullptr;
    while (remaining > 0.0f) {
        IPfxParticleDeflector* best = nullptr;
        float bestTime = 0, bestPos[3] = {}, bestVel[3] = {}, bestDir[3] = {};
        for (int32_t d = 0; d < deflectors; ++d) {
            IPfxParticleDeflector* deflector = emitter.GetDeflector(d);
            // The deflector just hit is skipped on the next pass, so a particle touching its
            // surface does not hit it again at zero time.
            if (deflector == last)
                continue;
            // Each candidate works on copies of the particle's state. impact defaults to the whole
            // remaining time.
            float pos[3], vel[3], dir[3], impact = remaining;
            std::memcpy(pos, p.m_Position, sizeof pos);
            std::memcpy(vel, w, sizeof vel);
            std::memcpy(dir, p.m_Direction, sizeof dir);
            if (deflector->Deflect(clock, pos, vel, dir, remaining, p.m_fSizeX, p.m_fDeflectorWord, index, &impact,
                                   0) &&
                (!best || impact < bestTime)) {
                best = deflector;
                bestTime = impact;
                std::memcpy(bestPos, pos, sizeof pos);
                std::memcpy(bestVel, vel, sizeof vel);
                std::memcpy(bestDir, dir, sizeof dir);
            }
        }
        if (!best)
            break;
        // The particle has flown bestTime of the step. The loop ends when nothing is hit or no
        // time remains.
        remaining -= bestTime;
        clock += bestTime;
        std::memcpy(p.m_Position, bestPos, sizeof bestPos);
        std::memcpy(w, bestVel, sizeof bestVel);
        std::memcpy(p.m_Direction, bestDir, sizeof bestDir);
        last = best;
    }
    // Flight after the last hit, or over the whole step when nothing was hit, is a straight line
    // at the final velocity.
    if (remaining > 0.0f)
        for (int i = 0; i < 3; ++i)
            p.m_Position[i] += w[i] * remaining;
}

/**
 * Steps 10 to 14: noise, velocity, deflectors, orbit and damping, turning.
 * tables starts null and is fetched by the first particle with noise: the
 * first fetch reseeds the shared generator, so it happens where it always did.
 */
__attribute__((always_inline)) inline void moveParticle(CPfxParticleEmitter& emitter, uint32_t orientation,
                                                        CPfxParticle& p, const CCurrent& c, float time, float dt,
                                                        int32_t index, bool is3D, const CNoiseTables*& tables)
{
    // Time is scaled by 50, the unit in which birth times are stored and in which MoveParticles
    // measures age.
    const float T = 50.0f * time, DT = 50.0f * dt;
    // Scalars, not arrays: an array built here and read back whole stalls.
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    if (c.noise != 0.0f) {
        // Noise is a percentage: a noise value of 20 gives an amplitude of 0.2.
        const float amplitude = c.noise * 0.01f;
        // The noise is the table's integral over a window from phase to phase + s, where s = 2.5 *
        // dt. The offsets 450 and 940 read other stretches of the same table, so y and z differ
        // from x.
        const float phase = T * 0.05f + p.m_fNoisePhase, s = DT * 0.05f;
        if (!tables)
            tables = &GetNoiseTables();
        tables->IntegralPair(phase, phase + s, phase + 450.0f, phase + 450.0f + s, nx, ny);
        nx *= amplitude;
        ny *= amplitude;
        if (is3D)
            nz = tables->Integral(phase + 940.0f, phase + 940.0f + s) * amplitude;
    }
    // The velocity is the direction times the speed curve, plus the emitter's wind times the wind
    // curve.
    const float v[3] = {p.m_Direction[0] * c.speed + emitter.m_Wind[0] * c.wind,
                        p.m_Direction[1] * c.speed + emitter.m_Wind[1] * c.wind,
                        p.m_Direction[2] * c.speed + emitter.m_Wind[2] * c.wind};

    if (emitter.GetDeflectorCount() == 0) {
        // Noise adds to dt as an extra time factor, giving a displacement of (n + dt) * scale * v.
        // It therefore stretches or shrinks motion along v rather than pushing the particle
        // sideways.
        p.m_Position[0] += (nx + dt) * p.m_fScale * v[0];
        p.m_Position[1] += (ny + dt) * p.m_fScale * v[1];
        p.m_Position[2] += (nz + dt) * p.m_fScale * v[2];
    } else {
        deflectParticle(emitter, p, v, time, dt, index);
    }

    // Orbit and damping act only in x and y, around the emitter position stored on the particle. z
    // is left untouched.
    if (c.orbit != 0.0f || c.damping != 0.0f) {
        const float bx = p.m_EmitterPosition[0], by = p.m_EmitterPosition[1];
        float dx = p.m_Position[0] - bx, dy = p.m_Position[1] - by;
        if (c.orbit != 0.0f) {
            // Rotates the offset by beta = orbit * dt radians. Example: an orbit of 3.14 over dt =
            // 0.5 gives about 1.57, which takes the offset (1, 0) to (0, 1).
            const float beta = c.orbit * dt;
            const float cb = std::cos(beta), sb = std::sin(beta);
            const float nx = cb * dx - sb * dy, ny = cb * dy + sb * dx;
            dx = nx;
            dy = ny;
            // Except for orientation type 1, the sprite also turns by the orbit angle.
            if (orientation != 1)
                p.m_fRotation += beta;
        }
        if (c.damping != 0.0f) {
            // The factor k = 1 - damping * dt pulls the offset toward the centre. For example,
            // damping 2 over dt = 0.1 scales the offset by 0.8.
            const float k = 1.0f - c.damping * dt;
            dx *= k;
            dy *= k;
        }
        p.m_Position[0] = bx + dx;
        p.m_Position[1] = by + dy;
    }
    p.m_fRotation += c.spin * dt;
    p.m_fMeshAngle += c.spin3D * dt;
}

// Inline: every particle of a layer without random colours takes it every step.
__attribute__((always_inline)) inline void gradientColor(const CPfxColorKeyList& list, float t, float out[4])
{
    const std::vector<CPfxColorKey>& k = list.m_Keys;
    const size_t m = k.size();
    auto copy = [out](const CPfxColorKey& key) {
        out[0] = key.m_fRed;
        out[1] = key.m_fGreen;
        out[2] = key.m_fBlue;
        out[3] = key.m_fAlpha;
    };
    // A list with no keys gives opaque white.
    if (m == 0) {
        out[0] = out[1] = out[2] = out[3] = 1.0f;
        return;
    }
    // A single key, or a time at or before the first key, gives the first key's colour.
    if (m == 1 || t <= k[0].m_fTime) {
        copy(k[0]);
        return;
    }
    const float span = k[m - 1].m_fTime - k[0].m_fTime;
    // With repeats, t is multiplied by the repeat count and wrapped into the key span. Example:
    // repeat 2 with keys at 0 and 1 maps t = 0.75 to 1.5 mod 1 = 0.5. Without repeats, times past
    // the last key take its colour.
    if (list.m_nRepeat > 1 && span > 0.0f) {
        t = std::fmod(static_cast<float>(list.m_nRepeat) * t, span) + k[0].m_fTime;
    } else if (t >= k[m - 1].m_fTime) {
        copy(k[m - 1]);
        return;
    }
    size_t i = 0;
    // A linear search stops at the segment where t <= k[i+1].m_fTime, or at the last segment.
    while (i + 2 < m && t > k[i + 1].m_fTime)
        ++i;
    const float gap = k[i + 1].m_fTime - k[i].m_fTime;
    // Keys at the same time (gap 0) give the later key's colour.
    float f = gap > 0.0f ? (t - k[i].m_fTime) / gap : 1.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    // The four channels side by side, each rounding as alone.
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(offsetof(CPfxColorKey, m_fAlpha) == offsetof(CPfxColorKey, m_fRed) + 3 * sizeof(float),
                  "the channels lie side by side");
    Lanes from, to;
    // Copies four floats starting at m_fRed as one 16-byte vector. The static_assert above
    // guarantees that layout.
    std::memcpy(&from, reinterpret_cast<const char*>(&k[i]) + offsetof(CPfxColorKey, m_fRed), sizeof from);
    std::memcpy(&to, reinterpret_cast<const char*>(&k[i + 1]) + offsetof(CPfxColorKey, m_fRed), sizeof to);
    const Lanes channels = from + (to - from) * f;
    std::memcpy(out, &channels, sizeof channels);
}

} // namespace

// This is the out-of-line entry point for callers outside this file.
void GetGradientColor(const CPfxColorKeyList& list, float t, float out[4])
{
    gradientColor(list, t, out);
}

void CPfxParticleLayer::MoveParticles(float time, float dt)
{
    const CPfxParticleLayerPrototype& proto = *m_pPrototype;
    CPfxParticleEmitter& emitter = *m_pEmitter;
    const bool is3D = emitter.Is3D();
    const float T = 50.0f * time, DT = 50.0f * dt;
    const CPfxKeyList* L = proto.m_Keys;
    const CPfxParticleShape* shape = proto.m_pShape;
    const bool animated = shape && shape->GetNumFrames() > 1;
    // A proportional layer's height uses the width curve.
    const int sizeYCurve = proto.m_bProportional ? L_SIZE_X_LIFE : L_SIZE_Y_LIFE;
    const CCurve speed(L[L_SPEED_LIFE]), spin(L[L_SPIN_LIFE]), spin3D(L[L_SPIN3D_LIFE]), noise(L[L_NOISE_LIFE]),
        wind(L[L_WIND_LIFE]), orbit(L[L_ORBIT_LIFE]), damping(L[L_DAMPING_LIFE]), sizeX(L[L_SIZE_X_LIFE]),
        sizeY(L[sizeYCurve]), opacity(L[L_OPACITY_LIFE]), gravity(L[L_GRAVITY_LIFE]);
    ParticleRandom& random = GetParticleRandom();
    // These tables are fetched lazily by moveParticle.
    const CNoiseTables* noiseTables = nullptr;
    int32_t index = 0;

    for (CPfxParticle* p = m_pHead; p;) {
        // next is read before p may be freed below.
        CPfxParticle* next = p->pNext;
        PrefetchParticle(next);
        const float age = T - p->m_fBirthTime;
        // A life of zero or below ends at once instead of giving a fraction that never reaches 1.
        const float f = proto.m_bImmortal ? 0.0f : (p->m_fLife > 0.0f ? age / p->m_fLife : 1.0f);
        // Dying takes two phases. On the first step with f >= 1, the prototype's nested emitters
        // whose m_SpawnMode is 1 are attached, and the particle is marked dead. On later steps it
        // is freed once keepsDeadParticle allows it. Until then, it is still updated and moved.
        if (f >= 1.0f) {
            if (p->m_bAlive) {
                for (const auto& nested : proto.m_Emitters)
                    if (nested->m_SpawnMode == 1)
                        AttachNestedEmitter(*p, time, NewNestedEmitter(*nested, emitter));
                p->m_bAlive = 0;
            } else if (!keepsDeadParticle(*p, time)) {
                // A freed particle does not advance index.
                FreeParticle(p);
                --m_nLive;
                p = next;
                continue;
            }
        }

        CCurrent c;
        c.speed = p->m_fBaseSpeed * speed.At(f);
        c.spin = p->m_fBaseSpin * spin.At(f);
        c.spin3D = p->m_fBaseSpin3D * spin3D.At(f);
        c.noise = p->m_fBaseNoise * noise.At(f);
        c.wind = p->m_fBaseWind * wind.At(f);
        c.orbit = p->m_fBaseOrbit * orbit.At(f);
        c.damping = p->m_fBaseDamping * damping.At(f);
        // A proportional layer's height follows the width's curve: sampled once.
        const float widthCurve = sizeX.At(f);
        // The sizes stay in registers until their last change: a value
        // stored and read back at once waits for the store.
        const float width = p->m_fBaseSizeX * widthCurve;
        const float height = p->m_fBaseSizeY * (proto.m_bProportional ? widthCurve : sizeY.At(f));
        p->m_fOpacity = p->m_fBaseOpacity * opacity.At(f);

        // With random colour, a random t is drawn once and then kept. Otherwise the colour follows
        // the life fraction every step, and gradientColor clamps t past the last key.
        if (!(proto.m_bRandomColor && p->m_bColorChosen)) {
            p->m_bColorChosen = 1;
            const float t = proto.m_bRandomColor ? random.NextFloat() : (p->m_fLife > 0.0f ? age / p->m_fLife : 1.0f);
            gradientColor(proto.m_ColorKeys, t, p->m_Color);
        }
        // Dividing age by 50 converts it back to the units of time.
        p->m_nFrame = animated ? shape->GetFrameIndex(age / 50.0f, p->m_nStartFrame) : 0;
        p->m_fSizeX = width * p->m_fScale;
        p->m_fSizeY = height * p->m_fScale;

        // Gravity, scaled by 25, changes the direction vector over DT. In 3-D it lowers z; in 2-D
        // it raises y.
        const float g = p->m_fBaseGravity * gravity.At(f) * 25.0f;
        if (is3D)
            p->m_Direction[2] -= g * DT;
        else
            p->m_Direction[1] += g * DT;

        // Nested emitters move to the particle's position before the particle moves, so they
        // follow its position from the previous step.
        for (int32_t n = 0; n < p->m_nNested; ++n) {
            CPfxNestedEmitter& nested = p->m_pNested[n];
            if (nested.m_pEmitter)
                nested.m_pEmitter->Move(time - nested.m_fStartTime, dt, p->m_Position[0], p->m_Position[1],
                                        p->m_Position[2], 1);
        }
        // index counts the particles that reach this move and is passed on to the deflectors.
        moveParticle(emitter, proto.m_OrientationType, *p, c, time, dt, index, is3D, noiseTables);
        ++index;
        p = next;
    }
}

// Applies motion only: there is no death, colour, size, frame or gravity update, and nested
// emitters get Prepare instead of Move.
void CPfxParticleLayer::AdvanceParticles(float time, float dt)
{
    const CPfxParticleLayerPrototype& proto = *m_pPrototype;
    const bool is3D = m_pEmitter->Is3D();
    const float T = 50.0f * time;
    const CPfxKeyList* L = proto.m_Keys;
    const CNoiseTables* noiseTables = nullptr;
    int32_t index = 0;
    for (CPfxParticle* p = m_pHead; p; p = p->pNext) {
        const float f = proto.m_bImmortal ? 0.0f : (p->m_fLife > 0.0f ? (T - p->m_fBirthTime) / p->m_fLife : 1.0f);
        CCurrent c;
        c.speed = p->m_fBaseSpeed * sample(L[L_SPEED_LIFE], f);
        c.spin = p->m_fBaseSpin * sample(L[L_SPIN_LIFE], f);
        c.spin3D = p->m_fBaseSpin3D * sample(L[L_SPIN3D_LIFE], f);
        c.noise = p->m_fBaseNoise * sample(L[L_NOISE_LIFE], f);
        c.wind = p->m_fBaseWind * sample(L[L_WIND_LIFE], f);
        c.orbit = p->m_fBaseOrbit * sample(L[L_ORBIT_LIFE], f);
        c.damping = p->m_fBaseDamping * sample(L[L_DAMPING_LIFE], f);
        moveParticle(*m_pEmitter, proto.m_OrientationType, *p, c, time, dt, index++, is3D, noiseTables);
        for (int32_t n = 0; n < p->m_nNested; ++n)
            if (p->m_pNested[n].m_pEmitter)
                p->m_pNested[n].m_pEmitter->Prepare(time - p->m_pNested[n].m_fStartTime, dt);
    }
}

// Builds the row-major rotation Rz(ga) * Ry(be) * Rx(al). When all angles are zero, the flag is
// cleared so ComputeOrientation can skip the multiply.
void CPfxParticleLayer::ComputeLocalRotation()
{
    const float* angles = m_pPrototype->m_LocalAngles;
    const float al = angles[0], be = angles[1], ga = angles[2];
    if (al == 0.0f && be == 0.0f && ga == 0.0f) {
        m_bHasLocalRotation = 0;
        return;
    }
    m_bHasLocalRotation = 1;
    const float ca = std::cos(al), sa = std::sin(al), cb = std::cos(be), sb = std::sin(be), cg = std::cos(ga),
                sg = std::sin(ga);
    const float r[9] = {cg * cb, sb * sa * cg - sg * ca, sb * ca * cg + sg * sa,
                        sg * cb, sb * sa * sg + cg * ca, sb * ca * sg - cg * sa,
                        -sb,     cb * sa,                cb * ca};
    std::memcpy(m_LocalRotation, r, sizeof r);
}

void CPfxParticleLayer::ComputeOrientation()
{
    const uint32_t type = m_pPrototype->m_OrientationType;
    PFX_ASSERT(type <= 2);
    // Local orientation, or an out-of-range type, uses only the layer's own rotation. Without one,
    // m_Orientation is left unchanged.
    if (type == PFX_ORIENTATION_TYPE_LOCAL || type > 2) {
        if (m_bHasLocalRotation)
            std::memcpy(m_Orientation, m_LocalRotation, sizeof m_Orientation);
        return;
    }
    CPfxParticleEmitter* root = m_pEmitter->GetRoot();
    // Type 1 uses the root emitter's rotation, and type 2 its direction matrix. With a local
    // rotation, the result is local * base.
    const float* base = type == 1 ? root->m_Rotation : root->m_DirectionMatrix;
    if (m_bHasLocalRotation)
        multiply3x3(m_LocalRotation, base, m_Orientation);
    else
        std::memcpy(m_Orientation, base, sizeof m_Orientation);
}

} // namespace PfxParticles
