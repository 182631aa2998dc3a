/*
 * Declares the in-memory form of a .pfx mesh section. CPfxAse owns four tables through unique_ptr:
 * bitmaps, materials, objects and instances. Entries link to one another through raw, non-owning
 * pointers that Deserialize resolves from file ids. Those pointers stay valid only while the
 * owning CPfxAse keeps its tables, which is why copying is deleted for the container and for
 * objects.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base.h"
#include "Geometry.h"
#include "pfxparticles/PfxGraphics.h"

namespace Engine {
// A forward declaration is enough, since archives are only taken by reference here.
class CArchive;
}

namespace PfxParticles {

class CPfxAse;

namespace AseDetail {

/** An image file of the mesh section. */
struct CBitmapEntry {
    CPfxAse* m_pOwner = nullptr;
    uint32_t m_nId = 0;
    CPfxString m_Name;
    std::vector<uint8_t> m_Bytes;
    PfxGraphics::ITexture* m_pTexture = nullptr; // stays empty
    PfxGraphics::CBitmap* m_pBitmap = nullptr;   // decoded on CreateTextures
};

/** A material's texture map. */
struct CMap {
    CPfxAse* m_pOwner = nullptr;
    uint32_t m_Words[6] = {}; // map word, four map words, bitmap id
    // Not owned; it points into the owner's m_Bitmaps.
    CBitmapEntry* m_pBitmap = nullptr;
};

struct CMaterial {
    CPfxAse* m_pOwner = nullptr;
    uint32_t m_nId = 0;
    // Thirteen words, kept just as they were read.
    uint32_t m_Words[13] = {};
    std::unique_ptr<CMap> m_pMap1;
    std::unique_ptr<CMap> m_pMap2;
};

/** Base of the mesh section's objects. */
class CObject {
public:
    // The owner must stay alive: CGeomObject::Deserialize looks up materials through it.
    explicit CObject(CPfxAse* owner) : m_pOwner(owner) {}
    virtual ~CObject() = default;
    // readObjects compares the type read from the file with CGeomObject::kType.
    virtual uint32_t GetType() const = 0;
    virtual void Update() {}
    virtual void Deserialize(Engine::CArchive& archive, uint32_t version);

    CPfxAse* m_pOwner;
    uint32_t m_nId = 0;
    CPfxString m_Name;
    // Filled row by row from the file.
    CMatrix3x4 m_Transform;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

struct CFace {
    // Indices into the mesh vertices, or into a channel's texture vertices; Deserialize checks
    // their range.
    uint32_t v[3];
};

struct CMappingChannel {
    std::vector<CVector2> m_TexVerts;
    // Face i here gives the texture vertices for face i of the mesh.
    std::vector<CFace> m_TexFaces;
};

/** A triangle mesh. */
class CGeomObject final : public CObject {
public:
    static constexpr uint32_t kType = 1;
    // The bound on the channel count read from the file.
    static constexpr uint32_t kMaxChannels = 128;

    explicit CGeomObject(CPfxAse* owner) : CObject(owner) {}
    ~CGeomObject() override;
    uint32_t GetType() const override { return kType; }
    void Deserialize(Engine::CArchive& archive, uint32_t version) override;
    /** Builds the triangle-list vertex buffer on the device (replacing an earlier one). */
    void BuildVertexBuffer(PfxGraphics::IDevice& device);

    std::vector<CVector3> m_Vertices;
    std::vector<CFace> m_Faces;
    // Owned: BuildVertexBuffer replaces it and the destructor deletes it.
    PfxGraphics::IVertexBuffer2* m_pVertexBuffer = nullptr;
    PfxGraphics::IIndexBuffer* m_pIndexBuffer = nullptr; // stays empty
    std::vector<CMappingChannel> m_Channels;             // at most kMaxChannels
    // Null when the file gives material id 0; otherwise it points into the owner's m_Materials.
    CMaterial* m_pMaterial = nullptr;
};

struct CInstance {
    uint32_t m_nId = 0;
    // Three words, kept just as they were read.
    uint32_t m_Words[3] = {};
    // Not owned; it points into the owner's m_Objects.
    CObject* m_pObject = nullptr;
};

} // namespace AseDetail

/** The mesh section of an effect file. */
class CPfxAse {
public:
    using CObject = AseDetail::CObject;
    using CGeomObject = AseDetail::CGeomObject;

    CPfxAse() = default;
    ~CPfxAse();
    void Deserialize(Engine::CArchive& archive, uint32_t version);
    /** Drops everything. */
    void Clear();
    // Null when no instance has the id.
    AseDetail::CInstance* FindInstance(uint32_t id);

    std::vector<std::unique_ptr<AseDetail::CBitmapEntry>> m_Bitmaps;
    std::vector<std::unique_ptr<AseDetail::CMaterial>> m_Materials;
    std::vector<std::unique_ptr<CObject>> m_Objects;
    std::vector<std::unique_ptr<AseDetail::CInstance>> m_Instances;

    // Entries hold raw pointers to this container and to one another, so a copy would leave them
    // pointing at the original.
    CPfxAse(const CPfxAse&) = delete;
    CPfxAse& operator=(const CPfxAse&) = delete;

private:
    void readBitmaps(Engine::CArchive& archive);
    void readMaterials(Engine::CArchive& archive);
    void readObjects(Engine::CArchive& archive, uint32_t version);
    void readInstances(Engine::CArchive& archive);
};

} // namespace PfxParticles
