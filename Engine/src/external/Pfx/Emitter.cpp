/*
 * Runs one instance of a particle effect built from a CPfxParticleEmitterPrototype. The emitter
 * owns one CPfxParticleLayer per layer prototype, and each layer keeps its live particles in a
 * doubly linked list of pool nodes. A particle may own nested emitters that point back at their
 * parent, so GetRoot, Is3D, GetNumParticles and SetTransform walk that tree. Each Move stores the
 * emission position, rebuilds the direction matrix and samples the key lists into m_Values, and
 * only then steps every layer, so the layer step reads values for the current time. Render draws
 * each layer in the quad format its library's flags select.
 */
#include "Emitter.h"

#include <cmath>
#include <cstring>

#include "Library.h"
#include "PfxAssert.h"
#include "PfxFile.h"
#include "Prototype.h"

namespace PfxParticles {

namespace {

// Key list E<n> behind each emitter value.
constexpr int kValueLists[EV_COUNT] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 9, 7, 8, 6, 14, 15, 16, 17, 18, 19};

// Row-major 3x4 identity: rows of four, with the translation in the last column. SetWorldMatrix
// compares against it byte for byte.
constexpr float kIdentity3x4[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

} // namespace

// The caller owns the returned emitter. The prototype must outlive it, since only its address is
// kept.
IPfxParticleEmitter* NewParticleEmitter(CPfxParticleEmitterPrototype& prototype)
{
    return new CPfxParticleEmitter(&prototype);
}

// The nested emitter starts with the parent's angle, which sampleValues adds to EV_ANGLE. The
// parent link lets GetRoot and Is3D reach the top-level emitter.
CPfxParticleEmitter* NewNestedEmitter(CPfxParticleEmitterPrototype& prototype, CPfxParticleEmitter& parent)
{
    auto* nested = new CPfxParticleEmitter(&prototype);
    nested->SetAngle(parent.m_fAngle);
    nested->m_pParent = &parent;
    return nested;
}

// Appends to a growable array owned by the particle, with capacity going 0, 2, 4, 8 and so on;
// memcpy suffices because each entry is a float and a pointer. The particle takes ownership of
// emitter, which FreeParticle deletes.
void AttachNestedEmitter(CPfxParticle& particle, float startTime, CPfxParticleEmitter* emitter)
{
    if (particle.m_nNested == particle.m_nNestedCapacity) {
        const int32_t capacity = particle.m_nNestedCapacity == 0 ? 2 : particle.m_nNestedCapacity * 2;
        auto* grown = new CPfxNestedEmitter[static_cast<size_t>(capacity)];
        if (particle.m_nNested > 0)
            std::memcpy(grown, particle.m_pNested, sizeof(CPfxNestedEmitter) * static_cast<size_t>(particle.m_nNested));
        delete[] particle.m_pNested;
        particle.m_pNested = grown;
        particle.m_nNestedCapacity = capacity;
    }
    particle.m_pNested[particle.m_nNested++] = {startTime, emitter};
}

// ---------------------------------------------------------------- layer lifetime

CPfxParticleLayer::~CPfxParticleLayer()
{
    // Passes false because the counters vanish with the layer; only the particles must go back to
    // the pool.
    FreeAll(false);
}

// Caches the prototype's library and file so drawing need not go through the prototype; emitter is
// the owner these particles belong to.
void CPfxParticleLayer::Init(CPfxParticleLayerPrototype* prototype, CPfxParticleEmitter* emitter)
{
    m_pPrototype = prototype;
    m_pEmitter = emitter;
    m_pLibrary = prototype->m_pLibrary;
    m_pPfxFile = prototype->m_pPfxFile;
}

// Precondition: particle is in this layer's list. Relinks its neighbours, moving the head or tail
// when it sat at an end, then deletes every nested emitter and their array and returns the node to
// the pool. m_nLive is left for the caller to adjust.
void CPfxParticleLayer::FreeParticle(CPfxParticle* particle)
{
    if (particle->pPrev)
        particle->pPrev->pNext = particle->pNext;
    else
        m_pHead = particle->pNext;
    if (particle->pNext)
        particle->pNext->pPrev = particle->pPrev;
    else
        m_pTail = particle->pPrev;
    for (int32_t i = 0; i < particle->m_nNested; ++i)
        delete particle->m_pNested[i].m_pEmitter;
    delete[] particle->m_pNested;
    GetParticlePool().Free(particle);
}

void CPfxParticleLayer::FreeAll(bool clear)
{
    // Freeing the head each time empties the list without holding an iterator across an unlink.
    while (m_pHead)
        FreeParticle(m_pHead);
    m_pTail = nullptr;
    // Only a reset clears the counters (live count, fractional birth carry and burst flag), so the
    // next step starts as if the layer were new.
    if (clear) {
        m_nLive = 0;
        m_fCarry = 0.0f;
        m_bBurstDone = 0;
    }
}

// ---------------------------------------------------------------- emitter

CPfxParticleEmitter::CPfxParticleEmitter(CPfxParticleEmitterPrototype* prototype) : m_pPrototype(prototype)
{
    // Colour and wind are copied so that per-instance Set calls leave the prototype untouched.
    std::memcpy(m_Color, prototype->m_Color, sizeof m_Color);
    std::memcpy(m_Wind, prototype->m_Wind, sizeof m_Wind);
    m_nLayers = static_cast<int32_t>(prototype->m_Layers.size());
    m_pLayers = std::make_unique<CPfxParticleLayer[]>(static_cast<size_t>(m_nLayers));
    // Each layer gets its layer prototype, in the prototype's order, and a back-pointer to this
    // emitter.
    for (int32_t i = 0; i < m_nLayers; ++i)
        m_pLayers[i].Init(prototype->m_Layers[static_cast<size_t>(i)].get(), this);
}

CPfxParticleEmitter::~CPfxParticleEmitter()
{
    // The layers, and through them all particles and nested emitters, are freed in the body,
    // before the other members.
    m_pLayers.reset();
}

void CPfxParticleEmitter::Reset()
{
    // Keeps the emitter's settings and frees only particles and their counters.
    for (int32_t i = 0; i < m_nLayers; ++i)
        m_pLayers[i].FreeAll(true);
}

CPfxParticleEmitter* CPfxParticleEmitter::GetRoot()
{
    CPfxParticleEmitter* root = this;
    // Follows parent links to the top; an emitter made by NewParticleEmitter is its own root.
    while (root->m_pParent)
        root = root->m_pParent;
    return root;
}

bool CPfxParticleEmitter::Is3D()
{
    // The root's prototype decides 3D-ness for the whole tree, so nested emitters always agree
    // with their top.
    return GetRoot()->m_pPrototype->GetRootEmitter()->m_b3D;
}

const char* CPfxParticleEmitter::GetName()
{
    return m_pPrototype->GetName();
}

void CPfxParticleEmitter::SetTransform(const float m[12])
{
    // Keeps only the 3x3 rotation, taken from the first three entries of each row of four; the
    // translation entries m[3], m[7] and m[11] are dropped.
    const float rotation[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    std::memcpy(m_Rotation, rotation, sizeof m_Rotation);
    // Hands the full matrix to every nested emitter of every live particle, which recurses through
    // deeper levels.
    for (int32_t i = 0; i < m_nLayers; ++i)
        for (CPfxParticle* p = m_pLayers[i].m_pHead; p; p = p->pNext)
            for (int32_t n = 0; n < p->m_nNested; ++n)
                if (p->m_pNested[n].m_pEmitter)
                    p->m_pNested[n].m_pEmitter->SetTransform(m);
}

bool CPfxParticleEmitter::SetWorldMatrix(const float m[12])
{
    std::memcpy(m_World, m, sizeof m_World);
    // The comparison is bytewise, so any difference, even -0.0 against 0.0, counts as not
    // identity. The return value says whether the matrix is the identity.
    m_bWorldIdentity = std::memcmp(m_World, kIdentity3x4, sizeof m_World) == 0 ? 1 : 0;
    return m_bWorldIdentity != 0;
}

void CPfxParticleEmitter::SetWind(float x, float y, float z)
{
    m_Wind[0] = x;
    m_Wind[1] = y;
    m_Wind[2] = z;
}

void CPfxParticleEmitter::GetWind(float* x, float* y, float* z)
{
    *x = m_Wind[0];
    *y = m_Wind[1];
    *z = m_Wind[2];
}

void CPfxParticleEmitter::SetColor(float r, float g, float b, float a)
{
    m_Color[0] = r;
    m_Color[1] = g;
    m_Color[2] = b;
    m_Color[3] = a;
}

void CPfxParticleEmitter::GetColor(float* r, float* g, float* b, float* a)
{
    *r = m_Color[0];
    *g = m_Color[1];
    *b = m_Color[2];
    *a = m_Color[3];
}

void CPfxParticleEmitter::SetTint(float r, float g, float b, float a)
{
    m_Tint[0] = r;
    m_Tint[1] = g;
    m_Tint[2] = b;
    m_Tint[3] = a;
}

void CPfxParticleEmitter::GetTint(float* r, float* g, float* b, float* a)
{
    *r = m_Tint[0];
    *g = m_Tint[1];
    *b = m_Tint[2];
    *a = m_Tint[3];
}

bool CPfxParticleEmitter::HasParticles()
{
    // Checks this emitter's own layers only; particles of nested emitters are not seen.
    for (int32_t i = 0; i < m_nLayers; ++i)
        if (m_pLayers[i].m_pHead)
            return true;
    return false;
}

int32_t CPfxParticleEmitter::GetNumParticles()
{
    int32_t total = 0;
    for (int32_t i = 0; i < m_nLayers; ++i) {
        const CPfxParticleLayer& layer = m_pLayers[i];
        total += layer.m_nLive;
        // Layers whose prototype has no nested emitters are counted from m_nLive alone, which
        // skips the list walk.
        if (layer.m_pPrototype->m_Emitters.empty())
            continue;
        // Adds nested counts recursively, so the total covers every live particle in the tree.
        for (CPfxParticle* p = layer.m_pHead; p; p = p->pNext)
            for (int32_t n = 0; n < p->m_nNested; ++n)
                if (p->m_pNested[n].m_pEmitter)
                    total += p->m_pNested[n].m_pEmitter->GetNumParticles();
    }
    return total;
}

IPfxParticleDeflector* CPfxParticleEmitter::AddDeflector(IPfxParticleDeflector* deflector)
{
    if (m_nDeflectors == m_nDeflectorCapacity) {
        // Capacity grows 4, 8, 16 and so on. Only the pointer is stored, and it is returned
        // unchanged.
        const int32_t capacity = m_nDeflectorCapacity == 0 ? 4 : m_nDeflectorCapacity * 2;
        auto grown = std::make_unique<IPfxParticleDeflector*[]>(static_cast<size_t>(capacity));
        for (int32_t i = 0; i < m_nDeflectors; ++i)
            grown[i] = m_pDeflectors[i];
        m_pDeflectors = std::move(grown);
        m_nDeflectorCapacity = capacity;
    }
    m_pDeflectors[m_nDeflectors++] = deflector;
    return deflector;
}

void CPfxParticleEmitter::SetPosition(float x, float y, float z)
{
    // Sets only the draw offset; the emission position comes from Move.
    m_DrawOffset[0] = x;
    m_DrawOffset[1] = y;
    m_DrawOffset[2] = z;
}

void CPfxParticleEmitter::GetPosition(float* x, float* y, float* z)
{
    *x = m_DrawOffset[0];
    *y = m_DrawOffset[1];
    *z = m_DrawOffset[2];
}

void CPfxParticleEmitter::GetPositionVector(float out[3])
{
    out[0] = m_DrawOffset[0];
    out[1] = m_DrawOffset[1];
    out[2] = m_DrawOffset[2];
}

void CPfxParticleEmitter::SetBirthCallback(PfxParticleBirthCallback callback, uint32_t user)
{
    m_pBirthCallback = callback;
    m_nBirthUser = user;
}

float CPfxParticleEmitter::GetEmitterValue()
{
    return m_pPrototype->m_fEmitterValue;
}

bool CPfxParticleEmitter::HasImmortalLayers()
{
    return m_pPrototype->HasImmortalLayers();
}

void CPfxParticleEmitter::SetDirection(float x, float y, float z)
{
    m_Direction[0] = x;
    m_Direction[1] = y;
    m_Direction[2] = z;
}

// ---------------------------------------------------------------- stepping

void CPfxParticleEmitter::computeDirectionMatrix()
{
    float* v = m_Direction;
    // Normalizes m_Direction in place. A near-zero vector becomes +X so the angles below stay
    // defined.
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length < 0.0001f) {
        v[0] = 1.0f;
        v[1] = v[2] = 0.0f;
    } else {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
    // a is the heading in the XY plane and b the elevation. The clamp keeps asin defined when
    // rounding pushes a component just past 1.
    const float a = -std::atan2(v[0], v[1]);
    const float b = std::asin(std::fmax(-1.0f, std::fmin(1.0f, v[2])));
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // Example: direction (0,1,0) gives a = 0, b = 0 and rows (1,0,0), (0,0,1), (0,-1,0).
    const float m[9] = {ca, sa, 0.0f, sb * sa, -sb * ca, cb, cb * sa, -cb * ca, -sb};
    std::memcpy(m_DirectionMatrix, m, sizeof m);
}

void CPfxParticleEmitter::sampleValues(float t)
{
    for (int i = 0; i < EV_COUNT; ++i) {
        // Each emitter value reads the key list that kValueLists names for it; for example,
        // EV_SIZE at slot 6 reads list 10.
        m_Values[i] = m_pPrototype->m_Keys[kValueLists[i]].Sample(t);
    }
    // The instance angle is added after sampling, so SetAngle offsets the curve rather than
    // replacing it.
    m_Values[EV_ANGLE] += m_fAngle;
}

void CPfxParticleEmitter::Move(float time, float dt, float x, float y, float z, int32_t emit)
{
    m_EmitPosition[0] = x;
    m_EmitPosition[1] = y;
    m_EmitPosition[2] = z;
    // The direction matrix and values must be ready before the layers step, because births and
    // motion read them.
    computeDirectionMatrix();
    // Key lists run in ticks. At the default 50 ticks per second, a time of 2 seconds samples tick
    // 100.
    sampleValues(GetTicksPerSecond() * time);
    for (int32_t i = 0; i < m_nLayers; ++i)
        EmitterLayerStep(m_pLayers[i], time, dt, emit);
}

void CPfxParticleEmitter::MoveInPlace(float time, float dt)
{
    // Repeats the last emission position with the stored m_bEmit flag.
    Move(time, dt, m_EmitPosition[0], m_EmitPosition[1], m_EmitPosition[2], m_bEmit);
}

// ---------------------------------------------------------------- drawing

int32_t CPfxParticleEmitter::Render(int32_t budget, int32_t randomSelection)
{
    int32_t drawn = 0;
    for (int32_t i = 0; i < m_nLayers; ++i) {
        CPfxParticleLayer& layer = m_pLayers[i];
        // A layer without a library draws pre-transformed quads; the library flag selects
        // untransformed ones.
        const bool xyz = layer.m_pLibrary && (layer.m_pLibrary->GetFlags() & PFX_FLAG_UNTRANSFORMED);
        drawn += xyz ? layer.RenderQuadsXYZ(budget, randomSelection) : layer.RenderQuadsRHW(budget, randomSelection);
    }
    return drawn;
}

int32_t CPfxParticleEmitter::RenderAll()
{
    // A fully transparent tint draws nothing and reports zero particles.
    if (m_Tint[3] == 0.0f)
        return 0;
    // Draws with a budget of -1 and no random selection.
    return Render(-1, 0);
}

} // namespace PfxParticles
