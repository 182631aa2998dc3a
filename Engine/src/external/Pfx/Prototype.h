/*
 * Declares the prototype side of a particle effect, the recipe read from a file that running
 * emitters are built from. An emitter prototype owns its layer prototypes, and each layer
 * prototype can own further emitter prototypes, so an effect is a tree with back-pointers to the
 * parent layer, parent emitter and file. IPfxParticleEmitterPrototype answers the runtime-only
 * part of the emitter interface with defaults, while CPfxParticleEmitterPrototype overrides the
 * getters and setters a recipe can hold. Each Deserialize reads one record of a given file version
 * into the key lists and flags.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base.h"
#include "KeyList.h"
#include "pfxparticles/PfxInterfaces.h"

namespace Engine {
class CArchive;
}

namespace PfxParticles {

class CPfxFile;
class CPfxParticleLibrary;
class CPfxParticleLayerPrototype;
class CPfxParticleShape;
class IPfxParticleShapeVisitor;
namespace AseDetail {
struct CInstance;
}
class CPfxAse;

/** Orientation types of a layer. */
enum EPfxOrientationType : uint32_t {
    // The drawing code treats a 3D layer as flat only when it has this orientation type and no
    // local rotation of its own.
    PFX_ORIENTATION_TYPE_LOCAL = 0,
};

/**
 * The prototype side of the emitter interface: every operation that only a
 * running emitter performs reports a programming error and returns its default.
 */
class IPfxParticleEmitterPrototype : public IPfxParticleEmitter {
public:
    void Reset() override;
    int32_t Render(int32_t budget, int32_t randomSelection) override;
    int32_t RenderAll() override;
    void Move(float time, float dt, float x, float y, float z, int32_t emit) override;
    void MoveInPlace(float time, float dt) override;
    void Prepare(float time, float dt) override;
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
    void SetScale(float scale) override;
    float GetScale() override;
    void SetAngle(float angle) override;
    void SetBirthCallback(PfxParticleBirthCallback callback, uint32_t user) override;
    int32_t SetUserData(int32_t value) override;
    int32_t GetUserData() override;
    float GetEmitterValue() override;
    bool HasImmortalLayers() override;
    void SetSizeFactor(float factor) override;
    float GetSizeFactor() override;
};

/** A named effect recipe read from a file: twenty emitter curves and its layers. */
class CPfxParticleEmitterPrototype final : public IPfxParticleEmitterPrototype {
public:
    // Fixed count of emitter curves; m_Keys holds exactly this many.
    static constexpr int kKeyLists = 20;

    // Keeps the file and parent pointers it is given as plain pointers.
    CPfxParticleEmitterPrototype(CPfxFile* file, CPfxParticleLayerPrototype* parentLayer,
                                 CPfxParticleEmitterPrototype* parentEmitter);
    ~CPfxParticleEmitterPrototype() override;

    bool Is3D() override;
    const char* GetName() override;
    void SetWind(float x, float y, float z) override;
    void GetWind(float* x, float* y, float* z) override;
    void SetColor(float r, float g, float b, float a) override;
    void GetColor(float* r, float* g, float* b, float* a) override;
    int32_t SetUserData(int32_t value) override;
    int32_t GetUserData() override;
    float GetEmitterValue() override;
    bool HasImmortalLayers() override;

    /** Emission positions used when uniform emission is on. */
    uint32_t GetUniformCount() const;
    /** The top-level prototype of this tree. */
    CPfxParticleEmitterPrototype* GetRootEmitter();
    /** Reads one emitter record of the given file version. */
    void Deserialize(Engine::CArchive& archive, uint32_t version);
    /** Offers the shape pointer of every layer, nested prototypes included. */
    void VisitShapes(IPfxParticleShapeVisitor& visitor);

    // Back-pointers up the tree, not owned.
    CPfxParticleLayerPrototype* m_pParentLayer;
    CPfxParticleEmitterPrototype* m_pParentEmitter;
    CPfxFile* m_pPfxFile;
    // Mid-grey, fully opaque, until a record sets it.
    float m_Color[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    CPfxKeyList m_Keys[kKeyLists]; // E0..E19
    CPfxString m_Name;
    bool m_bOpposite = false;
    bool m_bBothSides = true;
    // Uniform emission on a grid of m_nUniformX by m_nUniformY positions; both start at 1.
    bool m_bUniform = false;
    int32_t m_nUniformX = 1;
    int32_t m_nUniformY = 1;
    float m_Wind[3] = {0, 0, 0};
    CPfxParticleLibrary* m_pLibrary;
    // Owns its layers; destroying the prototype destroys them and, through them, every nested
    // emitter prototype.
    std::vector<std::unique_ptr<CPfxParticleLayerPrototype>> m_Layers;
    uint32_t m_EmitShape = 0;
    uint32_t m_SpawnMode = 0;
    float m_fEmitterValue = 100.0f;
    bool m_b3D = false;
    bool m_bSecondEmitterFlag = true;
    int32_t m_UserData = 0;

    // Copying is deleted and no move is declared, so a prototype never changes address, which the
    // m_pEmitter back-pointers of its layers depend on.
    CPfxParticleEmitterPrototype(const CPfxParticleEmitterPrototype&) = delete;
    CPfxParticleEmitterPrototype& operator=(const CPfxParticleEmitterPrototype&) = delete;
};

/** A layer's reference to a mesh object instance particles are emitted from. */
struct CPfxMeshRef {
    AseDetail::CInstance* m_pInstance = nullptr;
    // Weight of this reference; m_nTotalWeight in CPfxMeshRefs holds a total for these.
    uint32_t m_nWeight = 0;
    float m_fScale = 1.0f;
    bool m_bRandomAxisAngle = false;
};

struct CPfxMeshRefs {
    uint32_t m_nTotalWeight = 0;
    std::vector<CPfxMeshRef> m_Refs;
    CPfxAse* m_pAse = nullptr;
};

/** The recipe of one kind of particle. */
class CPfxParticleLayerPrototype {
public:
    // Fixed count of layer curves; m_Keys holds exactly this many.
    static constexpr int kKeyLists = 42;

    explicit CPfxParticleLayerPrototype(CPfxParticleEmitterPrototype* emitter);
    ~CPfxParticleLayerPrototype();

    /** Reads one layer record of the given file version. */
    void Deserialize(Engine::CArchive& archive, uint32_t version);

    CPfxParticleLibrary* m_pLibrary;
    CPfxFile* m_pPfxFile;
    CPfxParticleEmitterPrototype* m_pEmitter;
    CPfxKeyList m_Keys[kKeyLists]; // L0..L41
    // Picks the destination blend: ONE when set, INVSRCALPHA otherwise. Only non-additive layers
    // may be drawn newest-first.
    bool m_bAdditive = true;
    bool m_bFlipU = false;
    // When drawing, V is swapped when this flag differs from the emitter's Is3D, so a 3D emitter
    // without the flag also gets V swapped.
    bool m_bFlipV = false;
    bool m_bBurst = false;
    bool m_bImmortal = false;
    bool m_bRandomSpinSign = false;
    bool m_bRandomOrbitSign = false;
    bool m_bProportional = true;
    bool m_bNewestFirst = false;
    // Blends the drawn position from the particle's own position (0) to the emitter position plus
    // the particle's offset (1); 0.25 with position 0 and target 8 draws at 2.
    float m_fAttach = 0.0f;
    // When non-empty, particles carry nested running emitters, and these are drawn before this
    // layer's own quads.
    std::vector<std::unique_ptr<CPfxParticleEmitterPrototype>> m_Emitters;
    CPfxString m_Name;
    // Starts at 1, not PFX_ORIENTATION_TYPE_LOCAL, so a 3D layer left at the default is drawn with
    // its orientation axes.
    uint32_t m_OrientationType = 1;
    float m_LocalAngles[3] = {0, 0, 0};
    // Picks the source blend: SRCALPHA when set, ONE otherwise.
    bool m_bUseAlpha = true;
    uint32_t m_nBurstCount = 1;
    CPfxMeshRefs m_MeshRefs;
    // Shifts the quad centre by minus pivot times each half-axis; a pivot of (1, 1) puts the (+,
    // +) corner on the particle position.
    float m_fPivotX = 0.0f;
    float m_fPivotY = 0.0f;
    uint32_t m_RotationMode = 0;
    int32_t m_nRotationAngle = 0;
    CPfxColorKeyList m_ColorKeys;
    bool m_bRandomColor = false;
    // Texture frames; when null, or a frame index is out of range, the layer draws the whole
    // texture on a 64 by 64 frame.
    CPfxParticleShape* m_pShape = nullptr;

    CPfxParticleLayerPrototype(const CPfxParticleLayerPrototype&) = delete;
    CPfxParticleLayerPrototype& operator=(const CPfxParticleLayerPrototype&) = delete;

private:
    void readMeshRefs(Engine::CArchive& archive);
};

} // namespace PfxParticles
