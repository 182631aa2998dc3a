/*
 * Reads emitter and layer prototypes from a .pfx archive, and gives prototypes the parts of the
 * emitter interface they can answer. Interface calls that only a running emitter can serve assert
 * and return neutral values. An emitter prototype reads key lists in the file's order, then its
 * layers. Each layer reads its settings, colour keys and key lists, then its nested emitter
 * prototypes recursively under the file's depth limit, and finally mesh references resolved
 * against the file's mesh section. Version checks fill in data that older files lack.
 */
#include "Prototype.h"

#include <algorithm>
#include <cstring>

#include "FileManager.h"
#include "PfxAssert.h"
#include "PfxFile.h"
#include "Shape.h"

namespace PfxParticles {

// ---------------------------------------------------------------- prototype defaults

// Operations only a running emitter performs: calling them on a prototype is a programming error.
#define PFX_INSTANCE_ONLY() PFX_ASSERT(false)

// These are defaults on IPfxParticleEmitterPrototype. CPfxParticleEmitterPrototype overrides the
// ones a prototype can answer, including Is3D, GetName, wind, colour and user data.
void IPfxParticleEmitterPrototype::Reset() { PFX_INSTANCE_ONLY(); }
int32_t IPfxParticleEmitterPrototype::Render(int32_t, int32_t) { PFX_INSTANCE_ONLY(); return 0; }
int32_t IPfxParticleEmitterPrototype::RenderAll() { PFX_INSTANCE_ONLY(); return 0; }
void IPfxParticleEmitterPrototype::Move(float, float, float, float, float, int32_t) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::MoveInPlace(float, float) { PFX_INSTANCE_ONLY(); }
// Prepare alone is a silent no-op here and does not assert.
void IPfxParticleEmitterPrototype::Prepare(float, float) {}
bool IPfxParticleEmitterPrototype::Is3D() { PFX_INSTANCE_ONLY(); return false; }
const char* IPfxParticleEmitterPrototype::GetName() { PFX_INSTANCE_ONLY(); return nullptr; }
void IPfxParticleEmitterPrototype::SetTransform(const float*) { PFX_INSTANCE_ONLY(); }
bool IPfxParticleEmitterPrototype::SetWorldMatrix(const float*) { PFX_INSTANCE_ONLY(); return false; }
void IPfxParticleEmitterPrototype::SetWind(float, float, float) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::GetWind(float*, float*, float*) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::SetColor(float, float, float, float) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::GetColor(float*, float*, float*, float*) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::SetTint(float, float, float, float) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::GetTint(float*, float*, float*, float*) { PFX_INSTANCE_ONLY(); }
bool IPfxParticleEmitterPrototype::HasParticles() { PFX_INSTANCE_ONLY(); return false; }
int32_t IPfxParticleEmitterPrototype::GetNumParticles() { PFX_INSTANCE_ONLY(); return 0; }
IPfxParticleDeflector* IPfxParticleEmitterPrototype::AddDeflector(IPfxParticleDeflector*) { PFX_INSTANCE_ONLY(); return nullptr; }
void IPfxParticleEmitterPrototype::SetPosition(float, float, float) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::GetPosition(float*, float*, float*) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::SetScale(float) { PFX_INSTANCE_ONLY(); }
// Scale and size factor return 1, the neutral multiplier.
float IPfxParticleEmitterPrototype::GetScale() { PFX_INSTANCE_ONLY(); return 1.0f; }
void IPfxParticleEmitterPrototype::SetAngle(float) { PFX_INSTANCE_ONLY(); }
void IPfxParticleEmitterPrototype::SetBirthCallback(PfxParticleBirthCallback, uint32_t) { PFX_INSTANCE_ONLY(); }
int32_t IPfxParticleEmitterPrototype::SetUserData(int32_t) { PFX_INSTANCE_ONLY(); return 0; }
int32_t IPfxParticleEmitterPrototype::GetUserData() { PFX_INSTANCE_ONLY(); return 0; }
float IPfxParticleEmitterPrototype::GetEmitterValue() { PFX_INSTANCE_ONLY(); return 0.0f; }
bool IPfxParticleEmitterPrototype::HasImmortalLayers() { PFX_INSTANCE_ONLY(); return false; }
void IPfxParticleEmitterPrototype::SetSizeFactor(float) { PFX_INSTANCE_ONLY(); }
float IPfxParticleEmitterPrototype::GetSizeFactor() { PFX_INSTANCE_ONLY(); return 1.0f; }

#undef PFX_INSTANCE_ONLY

// ---------------------------------------------------------------- emitter prototype

CPfxParticleEmitterPrototype::CPfxParticleEmitterPrototype(CPfxFile* file, CPfxParticleLayerPrototype* parentLayer,
                                                           CPfxParticleEmitterPrototype* parentEmitter)
    : m_pParentLayer(parentLayer), m_pParentEmitter(parentEmitter), m_pPfxFile(file),
      m_pLibrary(file ? file->GetLibrary() : nullptr)
{
}

CPfxParticleEmitterPrototype::~CPfxParticleEmitterPrototype() = default;

// Follows m_pParentEmitter to the top. Nested prototypes get their layer's emitter as parent when
// they are read.
CPfxParticleEmitterPrototype* CPfxParticleEmitterPrototype::GetRootEmitter()
{
    CPfxParticleEmitterPrototype* root = this;
    while (root->m_pParentEmitter)
        root = root->m_pParentEmitter;
    return root;
}

bool CPfxParticleEmitterPrototype::Is3D()
{
    // Only the root's flag counts, so nested emitters share the top-level 3-D setting.
    return GetRootEmitter()->m_b3D;
}

const char* CPfxParticleEmitterPrototype::GetName()
{
    // An empty name is reported as null.
    return m_Name.IsEmpty() ? nullptr : m_Name.c_str();
}

void CPfxParticleEmitterPrototype::SetWind(float x, float y, float z)
{
    m_Wind[0] = x;
    m_Wind[1] = y;
    m_Wind[2] = z;
}

void CPfxParticleEmitterPrototype::GetWind(float* x, float* y, float* z)
{
    *x = m_Wind[0];
    *y = m_Wind[1];
    *z = m_Wind[2];
}

void CPfxParticleEmitterPrototype::SetColor(float r, float g, float b, float a)
{
    m_Color[0] = r;
    m_Color[1] = g;
    m_Color[2] = b;
    m_Color[3] = a;
}

void CPfxParticleEmitterPrototype::GetColor(float* r, float* g, float* b, float* a)
{
    *r = m_Color[0];
    *g = m_Color[1];
    *b = m_Color[2];
    *a = m_Color[3];
}

int32_t CPfxParticleEmitterPrototype::SetUserData(int32_t value)
{
    return m_UserData = value;
}

int32_t CPfxParticleEmitterPrototype::GetUserData()
{
    return m_UserData;
}

float CPfxParticleEmitterPrototype::GetEmitterValue()
{
    return m_fEmitterValue;
}

bool CPfxParticleEmitterPrototype::HasImmortalLayers()
{
    return std::any_of(m_Layers.begin(), m_Layers.end(), [](const auto& layer) { return layer->m_bImmortal; });
}

// Counts from the uniform grid settings. Example: shape 3 with x = 4, y = 3, opposite and both
// sides gives 4 * 3 * 2 = 24. Shape 4 ignores both sides and gives 12. Shape 0, a non-uniform
// emitter or an unknown shape gives 1.
uint32_t CPfxParticleEmitterPrototype::GetUniformCount() const
{
    if (m_EmitShape == 0 || !m_bUniform)
        return 1;
    const uint32_t bothWays = (m_bOpposite && m_bBothSides) ? 2u : 1u;
    const uint32_t x = static_cast<uint32_t>(m_nUniformX), y = static_cast<uint32_t>(m_nUniformY);
    switch (m_EmitShape) {
    case 1:
    case 2:
        return x * bothWays;
    case 3:
        return x * y * bothWays;
    case 4:
        return x * y;
    default:
        return 1;
    }
}

void CPfxParticleEmitterPrototype::VisitShapes(IPfxParticleShapeVisitor& visitor)
{
    // m_pShape is passed as is. It is null when the layer names no shape or its id was not found.
    for (auto& layer : m_Layers) {
        visitor.Visit(layer->m_pShape);
        for (auto& nested : layer->m_Emitters)
            nested->VisitShapes(visitor);
    }
}

namespace {

// Key lists in the order the file stores them.
constexpr int kEmitterListsFirst[] = {0, 10, 1, 3, 5, 2, 11, 12, 13, 6, 8, 14, 15};
constexpr int kEmitterListsSecond[] = {9, 17};
constexpr int kEmitterListsLast[] = {18, 19, 4};

// Each list is read into lists[order[i]], so file order differs from index order. For example, the
// second list stored goes to m_Keys[10].
void readLists(Engine::CArchive& archive, uint32_t version, CPfxKeyList* lists, const int* order, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        lists[order[i]].Deserialize(archive, version);
}

// This overload takes N from the array, so callers pass only the table.
template <size_t N>
void readLists(Engine::CArchive& archive, uint32_t version, CPfxKeyList* lists, const int (&order)[N])
{
    readLists(archive, version, lists, order, N);
}

} // namespace

void CPfxParticleEmitterPrototype::Deserialize(Engine::CArchive& archive, uint32_t version)
{
    readLists(archive, version, m_Keys, kEmitterListsFirst);
    if (version >= 0x25000) {
        m_Keys[16].Deserialize(archive, version);
    } else {
        // Older editors stored half the value and no separate list.
        m_Keys[15].Scale(2.0f);
        // The copy is made after scaling, so both lists hold the doubled values.
        m_Keys[16].CopyFrom(m_Keys[15]);
    }
    readLists(archive, version, m_Keys, kEmitterListsSecond);
    m_Wind[0] = archive.ReadF32();
    m_Wind[1] = archive.ReadF32();
    // The file stores only x and y wind, so z is always zero on load.
    m_Wind[2] = 0.0f;
    m_Keys[7].Deserialize(archive, version);

    const uint32_t layers = archive.ReadU32();
    // Each layer is counted at a minimum of 4 bytes.
    archive.CheckAvailable(layers, 4);
    for (uint32_t i = 0; i < layers; ++i) {
        m_Layers.push_back(std::make_unique<CPfxParticleLayerPrototype>(this));
        m_Layers.back()->Deserialize(archive, version);
    }

    archive.ReadString(m_Name);
    for (float& c : m_Color)
        c = archive.ReadF32();
    m_bUniform = archive.ReadFlag();
    m_nUniformX = archive.ReadI32();
    // Files older than 0x25000 reuse the x count for y.
    m_nUniformY = version >= 0x25000 ? archive.ReadI32() : m_nUniformX;
    m_bOpposite = archive.ReadFlag();
    m_bBothSides = archive.ReadFlag();
    m_EmitShape = archive.ReadU32();
    const uint32_t flags = archive.ReadU32();
    m_b3D = (flags & 1u) != 0;
    // This bit is inverted: the flag is true when bit 1 is clear.
    m_bSecondEmitterFlag = (flags & 2u) == 0;
    readLists(archive, version, m_Keys, kEmitterListsLast);
    m_SpawnMode = archive.ReadU32();
    m_fEmitterValue = archive.ReadF32();
}

// ---------------------------------------------------------------- layer prototype

CPfxParticleLayerPrototype::CPfxParticleLayerPrototype(CPfxParticleEmitterPrototype* emitter)
    : m_pLibrary(emitter->m_pLibrary), m_pPfxFile(emitter->m_pPfxFile), m_pEmitter(emitter)
{
    // Without a file there is no mesh section, and readMeshRefs then throws on any reference.
    m_MeshRefs.m_pAse = m_pPfxFile ? &m_pPfxFile->GetAse() : nullptr;
}

CPfxParticleLayerPrototype::~CPfxParticleLayerPrototype() = default;

namespace {
// Each table lists the m_Keys indexes of one run of key lists, in file order. The runs are
// separated by other fields and version checks in Deserialize.
constexpr int kLayerLists9[] = {0, 7, 4, 6, 1, 2, 10, 16, 17, 19, 24, 20, 30, 35, 32, 33};
constexpr int kLayerLists10[] = {8, 18, 31};
constexpr int kLayerLists11[] = {9, 37, 27, 11, 22, 36, 39};
constexpr int kLayerLists15[] = {3, 21, 38};
constexpr int kLayerLists19[] = {12, 13, 14, 15, 25, 26, 40, 41, 28};
constexpr int kLayerLists23[] = {5, 29, 34};
// Five 4-byte floats make up each colour key read below.
constexpr uint32_t kColorKeyBytes = 20;
constexpr uint32_t kMeshRefBytes = 16;
// The smallest emitter record: 20 empty key lists and the fixed fields around them.
constexpr uint32_t kMinEmitterBytes = 20 * 8;
} // namespace

void CPfxParticleLayerPrototype::Deserialize(Engine::CArchive& archive, uint32_t version)
{
    // An id with no matching shape leaves m_pShape null without an error.
    if (archive.ReadFlag()) {
        const uint32_t shapeId = archive.ReadU32();
        m_pShape = m_pPfxFile ? m_pPfxFile->FindShape(shapeId) : nullptr;
    }
    archive.ReadString(m_Name);
    m_bAdditive = archive.ReadFlag();
    m_RotationMode = archive.ReadU32();
    m_nRotationAngle = archive.ReadI32();
    m_bFlipU = archive.ReadFlag();
    m_bFlipV = archive.ReadFlag();
    const uint32_t flags = archive.ReadU32();
    m_bBurst = (flags & 1u) != 0;
    m_bImmortal = (flags & 2u) != 0;
    m_bRandomSpinSign = (flags & 4u) != 0;
    m_bRandomOrbitSign = (flags & 16u) != 0;
    // This bit is inverted: the layer is proportional unless bit 5 is set.
    m_bProportional = (flags & 32u) == 0;

    const uint32_t colors = archive.ReadU32();
    archive.CheckAvailable(colors, kColorKeyBytes);
    m_ColorKeys.m_Keys.clear();
    // The reservation is capped at 1024, so a large count allocates nothing up front. push_back
    // grows past the cap as keys arrive.
    m_ColorKeys.m_Keys.reserve(std::min<uint32_t>(colors, 1024));
    for (uint32_t i = 0; i < colors; ++i) {
        CPfxColorKey key;
        key.m_fTime = archive.ReadF32();
        key.m_fRed = archive.ReadF32();
        key.m_fGreen = archive.ReadF32();
        key.m_fBlue = archive.ReadF32();
        key.m_fAlpha = archive.ReadF32();
        m_ColorKeys.m_Keys.push_back(key);
    }
    m_ColorKeys.m_nRepeat = archive.ReadI32();
    m_bRandomColor = archive.ReadFlag();

    readLists(archive, version, m_Keys, kLayerLists9);
    if (version >= 0x26000) {
        readLists(archive, version, m_Keys, kLayerLists10);
    } else {
        // Before 0x26000, lists 8, 18 and 31 copy 7, 17 and 30. For example, a layer's y-size
        // curve repeats its x-size curve.
        m_Keys[8].CopyFrom(m_Keys[7]);
        m_Keys[18].CopyFrom(m_Keys[17]);
        m_Keys[31].CopyFrom(m_Keys[30]);
    }
    readLists(archive, version, m_Keys, kLayerLists11);
    if (version >= 0x27000)
        m_Keys[23].Deserialize(archive, version);
    else
        m_Keys[23].SetSingleKey(0.0f);
    m_fAttach = archive.ReadF32();
    m_bNewestFirst = archive.ReadFlag();
    readLists(archive, version, m_Keys, kLayerLists15);

    const uint32_t nested = archive.ReadU32();
    // Each nested emitter is counted at a minimum of kMinEmitterBytes.
    archive.CheckAvailable(nested, kMinEmitterBytes);
    if (nested > 0 && m_pPfxFile) {
        // The depth is raised around the loop and lowered after it, so it counts the current chain
        // of nesting. A chain past 32 levels throws.
        if (m_pPfxFile->m_nReadDepth >= CPfxFile::kMaxNesting)
            throw CPfxException("Invalid .pfx file: emitters nested deeper than %d levels", CPfxFile::kMaxNesting);
        ++m_pPfxFile->m_nReadDepth;
        for (uint32_t i = 0; i < nested; ++i) {
            // The parent emitter is this layer's emitter, so GetRootEmitter climbs to the
            // top-level prototype.
            m_Emitters.push_back(std::make_unique<CPfxParticleEmitterPrototype>(m_pPfxFile, this, m_pEmitter));
            m_Emitters.back()->Deserialize(archive, version);
        }
        --m_pPfxFile->m_nReadDepth;
    }

    m_OrientationType = archive.ReadU32();
    // These three angles feed ComputeLocalRotation.
    for (float& angle : m_LocalAngles)
        angle = archive.ReadF32();
    readLists(archive, version, m_Keys, kLayerLists19);
    readMeshRefs(archive);
    m_bUseAlpha = archive.ReadFlag();
    m_nBurstCount = archive.ReadU32();
    readLists(archive, version, m_Keys, kLayerLists23);
    m_fPivotX = archive.ReadF32();
    m_fPivotY = archive.ReadF32();
}

void CPfxParticleLayerPrototype::readMeshRefs(Engine::CArchive& archive)
{
    const uint32_t count = archive.ReadU32();
    archive.CheckAvailable(count, kMeshRefBytes);
    m_MeshRefs.m_Refs.reserve(std::min<uint32_t>(count, 1024));
    for (uint32_t i = 0; i < count; ++i) {
        CPfxMeshRef ref;
        const uint32_t instanceId = archive.ReadU32();
        ref.m_nWeight = archive.ReadU32();
        ref.m_fScale = archive.ReadF32();
        ref.m_bRandomAxisAngle = archive.ReadFlag();
        // A reference to a mesh instance the file does not contain throws. The layer's name and
        // the id go into the message.
        ref.m_pInstance = m_MeshRefs.m_pAse ? m_MeshRefs.m_pAse->FindInstance(instanceId) : nullptr;
        if (!ref.m_pInstance)
            throw CPfxException("Invalid .pfx file: layer '%s' refers to missing mesh instance %u", m_Name.c_str(),
                                instanceId);
        // The total weight is the sum over all references read.
        m_MeshRefs.m_nTotalWeight += ref.m_nWeight;
        m_MeshRefs.m_Refs.push_back(ref);
    }
}

} // namespace PfxParticles
