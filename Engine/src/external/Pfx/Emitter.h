#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Base.h"
#include "KeyList.h"
#include "pfxparticles/PfxInterfaces.h"
#include "prefetch.h"

namespace PfxParticles {

class CPfxFile;
class CPfxParticleEmitter;
class CPfxParticleEmitterPrototype;
class CPfxParticleLayer;
class CPfxParticleLayerPrototype;
class CPfxParticleLibrary;
namespace AseDetail {
struct CInstance;
}
struct CPfxLayerStepValues;
struct CPfxQuadContext;

/** An emitter attached to a particle, with the caller's time it started at. */
struct CPfxNestedEmitter {
    float m_fStartTime;
    CPfxParticleEmitter* m_pEmitter; // owned
};

/**
 * One particle: a node of the kit's shared pool. Values that the particle step
 * derives afresh every step (speed, spin, noise, wind, orbit, damping) live in
 * that step only; the ones drawing reads (sizes, opacity) are kept.
 */
struct CPfxParticle {
    CPfxParticleLayer* pLayer;
    float m_Position[3];
    float m_Offset[3];          // birth position minus the emission position at birth
    float m_EmitterPosition[3]; // orbit centre
    float m_Direction[3];
    float m_fNoisePhase;
    float m_fDeflectorWord;
    float m_fRotation;
    float m_fSizeX, m_fSizeY;
    float m_fScale;
    float m_fOpacity;
    float m_fBaseOpacity;
    float m_fBirthTime; // key-list time
    float m_fBaseSpeed, m_fBaseSpin, m_fBaseSpin3D, m_fBaseNoise, m_fBaseSizeX, m_fBaseSizeY, m_fBaseGravity,
        m_fBaseWind, m_fBaseOrbit, m_fBaseDamping;
    float m_fLife; // key-list time
    float m_Color[4];
    float m_EmitterColor[4];
    float m_fEmitterColorWeight;
    AseDetail::CInstance* m_pMeshInstance;
    float m_MeshAxis[3];
    float m_fMeshAngle;
    float m_fMeshScale;
    uint8_t m_bAlive;
    uint8_t m_bColorChosen;
    int32_t m_nFrame;
    int32_t m_nStartFrame;
    int32_t m_nNested;
    int32_t m_nNestedCapacity;
    CPfxNestedEmitter* m_pNested; // new[]; null when none
    CPfxParticle* pPrev;          // toward the head (newer)
    CPfxParticle* pNext;          // toward the tail (older)
};
static_assert(sizeof(CPfxParticle) <= kParticleNodeBytes, "a particle must fit a pool node");
static_assert(std::is_trivially_destructible_v<CPfxParticle>, "particles are released as raw nodes");

/**
 * Asks for a particle's memory ahead of its turn: the pool hands nodes out
 * in no order, so a walk of the list jumps about memory where the cache
 * cannot guess the next step.
 */
inline void PrefetchParticle(const CPfxParticle* p)
{
    if (p)
        Engine::prefetchBytes(p, 0, sizeof(CPfxParticle));
}

/** Emitter values in the order the emitter keeps them. */
enum EPfxEmitterValue : int {
    EV_LIFE,         // E0
    EV_RATE,         // E1
    EV_OPACITY,      // E2
    EV_SPIN,         // E3
    EV_SPIN3D,       // E4
    EV_SPEED,        // E5
    EV_SIZE,         // E10
    EV_NOISE,        // E11
    EV_ANGLE,        // E12 + the instance's angle
    EV_SPREAD,       // E13
    EV_COLOR_WEIGHT, // E9
    EV_UNUSED7,      // E7
    EV_SCALE,        // E8
    EV_GRAVITY,      // E6
    EV_SHAPE_ANGLE,  // E14
    EV_WIDTH,        // E15
    EV_HEIGHT,       // E16
    EV_WIND,         // E17
    EV_ORBIT,        // E18
    EV_DAMPING,      // E19
    EV_COUNT
};

/** The live particles of one layer of a running emitter. */
class CPfxParticleLayer {
public:
    CPfxParticleLayer() = default;
    ~CPfxParticleLayer();

    void Init(CPfxParticleLayerPrototype* prototype, CPfxParticleEmitter* emitter);
    /** Frees every particle; with clear also the counters (a reset, not a destruction). */
    void FreeAll(bool clear);
    /** Unlinks and frees one particle with its nested emitters. */
    void FreeParticle(CPfxParticle* particle);

    /** The particle step: ageing, death, over-life curves, colour, frame, motion. */
    void MoveParticles(float time, float dt);
    /** Motion only (steps 10 to 14 of the particle step); nothing in the game calls it. */
    void AdvanceParticles(float time, float dt);
    void ComputeLocalRotation();
    void ComputeOrientation();

    /** Draws the layer as 24-byte untransformed quads; returns the particles drawn. */
    int32_t RenderQuadsXYZ(int32_t budget, int32_t randomSelection);
    /** Draws the layer as 28-byte pre-transformed quads. */
    int32_t RenderQuadsRHW(int32_t budget, int32_t randomSelection);
    /** Takes the texture rectangle, frame size and pivot of a frame of the shape. */
    void SelectFrame(int32_t index);
    void BuildQuadXYZ(const CPfxParticle& particle, uint8_t* vertices);
    void BuildQuadRHW(const CPfxParticle& particle, uint8_t* vertices);
    /** The emitter-wide values quads of this layer are built with. */
    CPfxQuadContext QuadContext();

    CPfxParticleLayerPrototype* m_pPrototype = nullptr;
    uint8_t m_bBurstDone = 0;
    uint8_t m_bHasLocalRotation = 0;
    float m_fCarry = 0.0f;
    float m_LocalRotation[9] = {};
    float m_Orientation[9] = {};
    int32_t m_nLive = 0;
    CPfxParticle* m_pHead = nullptr;
    CPfxParticle* m_pTail = nullptr;
    CPfxParticleEmitter* m_pEmitter = nullptr;
    CPfxParticleLibrary* m_pLibrary = nullptr;
    CPfxFile* m_pPfxFile = nullptr;
    float m_fU0 = 0, m_fV0 = 0, m_fU1 = 1, m_fV1 = 1, m_fFrameWidth = 64, m_fFrameHeight = 64, m_fPivotX = 0,
          m_fPivotY = 0;

    CPfxParticleLayer(const CPfxParticleLayer&) = delete;
    CPfxParticleLayer& operator=(const CPfxParticleLayer&) = delete;

private:
    template <bool Xyz>
    int32_t renderQuads(int32_t budget, int32_t randomSelection);
    template <bool Xyz>
    void buildQuad(const CPfxParticle& particle, uint8_t* vertices, const CPfxQuadContext& context);
    /** buildQuad for a layer whose quads lie in the screen plane, the layer's constants taken from the context. */
    template <bool Xyz>
    void buildFlatQuad(const CPfxParticle& particle, uint8_t* vertices, const CPfxQuadContext& context);
};

/** What every quad of one layer's emitter shares while drawing. */
struct CPfxQuadContext {
    CPfxParticleEmitter* root = nullptr;
    bool is3D = false;
    float scale = 1.0f;
    float size = 1.0f; // the root's size factor, on the half sizes only
    float offset[3] = {0, 0, 0};
    uint32_t colorOrder = 0;
    // The layer's own, fixed while it draws: the quads lie in the screen
    // plane, go through the root's world matrix, follow the emitter by this much.
    bool flat = true;
    bool world = false;
    float attach = 0.0f;
};

/** One running copy of an effect. */
class CPfxParticleEmitter final : public IPfxParticleEmitter {
public:
    explicit CPfxParticleEmitter(CPfxParticleEmitterPrototype* prototype);
    ~CPfxParticleEmitter() override;

    void Reset() override;
    int32_t Render(int32_t budget, int32_t randomSelection) override;
    int32_t RenderAll() override;
    void Move(float time, float dt, float x, float y, float z, int32_t emit) override;
    void MoveInPlace(float time, float dt) override;
    void Prepare(float, float) override {}
    bool Is3D() override;
    const char* GetName() override;
    void SetTransform(const float matrix[12]) override;
    bool SetWorldMatrix(const float matrix[12]) override;
    void SetWind(float x, float y, float z) override;
    void GetWind(float* x, float* y, float* z) override;
    void SetColor(float r, float g, float b, float a) override;
    void GetColor(float* r, float* g, float* b, float* a) override;
    void SetTint(float r, float g, float b, float a) override;
    void GetTint(float* r, float* g, float* b, float* a) override;
    bool HasParticles() override;
    int32_t GetNumParticles() override;
    IPfxParticleDeflector* AddDeflector(IPfxParticleDeflector* deflector) override;
    void SetPosition(float x, float y, float z) override;
    void GetPosition(float* x, float* y, float* z) override;
    void SetScale(float scale) override { m_fScale = scale; }
    float GetScale() override { return m_fScale; }
    void SetAngle(float angle) override { m_fAngle = angle; }
    void SetBirthCallback(PfxParticleBirthCallback callback, uint32_t user) override;
    int32_t SetUserData(int32_t value) override { return m_UserData = value; }
    int32_t GetUserData() override { return m_UserData; }
    float GetEmitterValue() override;
    bool HasImmortalLayers() override;
    void SetSizeFactor(float factor) override { m_fSizeFactor = factor; }
    float GetSizeFactor() override { return m_fSizeFactor; }
    /** The draw offset as one vector. */
    virtual void GetPositionVector(float out[3]);
    /** Key lists are sampled at this many ticks per second of the caller's time. */
    virtual float GetTicksPerSecond() { return 50.0f; }

    void SetDirection(float x, float y, float z);
    void SetEmitting(int32_t emitting) { m_bEmitting = emitting != 0; }
    bool IsEmitting() const { return m_bEmitting != 0; }

    CPfxParticleEmitter* GetRoot();
    CPfxParticleEmitterPrototype* GetPrototype() const { return m_pPrototype; }
    int32_t GetNumLayers() const { return m_nLayers; }
    CPfxParticleLayer& GetLayer(int32_t i) { return m_pLayers[i]; }
    int32_t GetDeflectorCount() const { return m_nDeflectors; }
    int32_t GetDeflectorCapacity() const { return m_nDeflectorCapacity; }
    IPfxParticleDeflector* GetDeflector(int32_t i) const { return m_pDeflectors[i]; }

    /** One layer's births for this step, then its particle step. */
    void EmitterLayerStep(CPfxParticleLayer& layer, float time, float dt, int32_t emit);
    /** Where, which way and how turned a new particle starts. */
    void ParticleBirth(int32_t pointIndex, float elevationA, float elevationB, uint32_t rotationMode,
                       float rotationAngle, CPfxParticleBirthInfo& birth);

    CPfxParticleEmitterPrototype* m_pPrototype;
    float m_Color[4];
    float m_Tint[4] = {1, 1, 1, 1};
    float m_fScale = 1.0f;
    float m_fSizeFactor = 1.0f; // read from the root: it sizes every quad of the effect
    float m_fAngle = 0.0f;
    float m_DrawOffset[3] = {0, 0, 0};
    float m_Values[EV_COUNT] = {};
    float m_DirectionMatrix[9] = {};
    float m_Direction[3] = {0, 0, 0};
    float m_EmitPosition[3] = {0, 0, 0};
    uint8_t m_bEmit = 1;
    float m_Wind[3];
    uint8_t m_bEmitting = 1;
    float m_Rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    CPfxParticleEmitter* m_pParent = nullptr;
    PfxParticleBirthCallback m_pBirthCallback = nullptr;
    uint32_t m_nBirthUser = 0;
    int32_t m_UserData = 0;
    float m_World[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    uint8_t m_bWorldIdentity = 1;

    CPfxParticleEmitter(const CPfxParticleEmitter&) = delete;
    CPfxParticleEmitter& operator=(const CPfxParticleEmitter&) = delete;

private:
    void computeDirectionMatrix();
    void sampleValues(float t);
    void createParticle(CPfxParticleLayer& layer, const CPfxLayerStepValues& v, int32_t pointIndex,
                        float time);

    std::unique_ptr<IPfxParticleDeflector*[]> m_pDeflectors;
    int32_t m_nDeflectors = 0;
    int32_t m_nDeflectorCapacity = 0;
    std::unique_ptr<CPfxParticleLayer[]> m_pLayers;
    int32_t m_nLayers = 0;
};

/** Sum of base and a variation drawn around it (see the emission rules). */
float ApplyVariation(float base, float amount);

/** A new running nested emitter of a prototype, attached under parent. */
CPfxParticleEmitter* NewNestedEmitter(CPfxParticleEmitterPrototype& prototype, CPfxParticleEmitter& parent);
/** Appends a nested emitter to a particle. */
void AttachNestedEmitter(CPfxParticle& particle, float startTime, CPfxParticleEmitter* emitter);

/** Colour gradient at t (repeat count applied). */
void GetGradientColor(const CPfxColorKeyList& keys, float t, float out[4]);

} // namespace PfxParticles
