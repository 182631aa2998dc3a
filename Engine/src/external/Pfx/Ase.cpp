/*
 * Reads the mesh section of a .pfx effect file and turns its triangle meshes into device vertex
 * buffers. CPfxAse::Deserialize reads four tables in a fixed order: bitmaps, materials, objects,
 * instances. Each later table resolves file ids against an earlier one through findById and throws
 * CPfxException when an id, an index or a count is out of range. Before each loop, the count is
 * passed to CheckAvailable with a per-entry byte size, and reservations are capped.
 * BuildVertexBuffer later expands every face into three 24-byte vertices.
 */
#include "Ase.h"

#include <algorithm>
#include <cstring>

#include "BitmapFile.h"
#include "FileManager.h"

namespace PfxParticles {

using namespace AseDetail;

namespace {

// A linear search that returns the first entry with the id, or null. With duplicate ids, the
// earliest entry wins.
template <class T>
T* findById(const std::vector<std::unique_ptr<T>>& table, uint32_t id)
{
    for (const auto& entry : table)
        if (entry->m_nId == id)
            return entry.get();
    return nullptr;
}

// Caps what reserve asks for at 4096 elements; past that, push_back grows the vector only as
// elements are actually read.
uint32_t reserveFor(uint32_t count)
{
    return std::min<uint32_t>(count, 4096);
}

void readFaces(Engine::CArchive& archive, std::vector<CFace>& faces, uint32_t vertexCount, const char* what)
{
    const uint32_t count = archive.ReadU32();
    // Each face takes 12 bytes, three 32-bit indices.
    archive.CheckAvailable(count, 12);
    faces.reserve(reserveFor(count));
    for (uint32_t i = 0; i < count; ++i) {
        CFace face;
        for (uint32_t& v : face.v) {
            v = archive.ReadU32();
            // Each index is checked against the count of the vertices it refers to, so
            // BuildVertexBuffer can index without checks.
            if (v >= vertexCount)
                throw CPfxException("Invalid .pfx file: %s index %u out of range (%u)", what, v, vertexCount);
        }
        faces.push_back(face);
    }
}

} // namespace

// ---------------------------------------------------------------- objects

void CObject::Deserialize(Engine::CArchive& archive, uint32_t /*version*/)
{
    // The record is the id, the name, then the transform row by row as 32-bit floats.
    m_nId = archive.ReadU32();
    archive.ReadString(m_Name);
    for (auto& row : m_Transform.m)
        for (float& v : row)
            v = archive.ReadF32();
}

CGeomObject::~CGeomObject()
{
    // Both buffers are owned raw pointers; deleting a null one does nothing.
    delete m_pVertexBuffer;
    delete m_pIndexBuffer;
}

void CGeomObject::Deserialize(Engine::CArchive& archive, uint32_t version)
{
    CObject::Deserialize(archive, version);
    const uint32_t vertices = archive.ReadU32();
    // Each vertex takes 12 bytes: x, y and z as floats.
    archive.CheckAvailable(vertices, 12);
    m_Vertices.reserve(reserveFor(vertices));
    for (uint32_t i = 0; i < vertices; ++i) {
        CVector3 v;
        v.x = archive.ReadF32();
        v.y = archive.ReadF32();
        v.z = archive.ReadF32();
        m_Vertices.push_back(v);
    }
    readFaces(archive, m_Faces, vertices, "mesh face vertex");

    const uint32_t channels = archive.ReadU32();
    // The count comes from the file, so it is bounded before it sizes m_Channels.
    if (channels > kMaxChannels)
        throw CPfxException("Invalid .pfx file: %u mapping channels (at most %u)", channels, kMaxChannels);
    m_Channels.resize(channels);
    for (CMappingChannel& channel : m_Channels) {
        const uint32_t texVerts = archive.ReadU32();
        // Each texture vertex takes 8 bytes: u and v.
        archive.CheckAvailable(texVerts, 8);
        channel.m_TexVerts.reserve(reserveFor(texVerts));
        for (uint32_t i = 0; i < texVerts; ++i) {
            CVector2 uv;
            uv.x = archive.ReadF32();
            uv.y = archive.ReadF32();
            channel.m_TexVerts.push_back(uv);
        }
        // Texture faces index the channel's own texture vertices, not the mesh vertices.
        readFaces(archive, channel.m_TexFaces, texVerts, "texture face vertex");
    }

    // Id 0 means no material. Any other id must match a material already read, which is why
    // readMaterials runs before readObjects.
    const uint32_t materialId = archive.ReadU32();
    if (materialId != 0) {
        m_pMaterial = findById(m_pOwner->m_Materials, materialId);
        if (!m_pMaterial)
            throw CPfxException("Invalid .pfx file: object '%s' refers to missing material %u", m_Name.c_str(),
                                materialId);
    }
}

void CGeomObject::BuildVertexBuffer(PfxGraphics::IDevice& device)
{
    // Every face needs its texture face in channel 0; a file that lacks them cannot be drawn.
    if (!m_Faces.empty() && (m_Channels.empty() || m_Channels[0].m_TexFaces.size() < m_Faces.size()))
        throw CPfxException("Invalid .pfx file: object '%s' has %zu faces but %zu texture faces", m_Name.c_str(),
                            m_Faces.size(), m_Channels.empty() ? size_t{0} : m_Channels[0].m_TexFaces.size());
    // Keeps both products in 32 bits: vertexCount is faces times 3, and the byte size passed to
    // CopyData is vertexCount times 24.
    if (m_Faces.size() > UINT32_MAX / 3 / 24)
        throw CPfxException("Invalid .pfx file: object '%s' has too many faces", m_Name.c_str());
    const uint32_t vertexCount = static_cast<uint32_t>(m_Faces.size()) * 3u;

    PfxGraphics::IVertexBuffer2* buffer = nullptr;
    // The stride of 24 matches the layout written below: position (12 bytes), a colour word (4)
    // and uv (8).
    int32_t result = device.CreateVertexBuffer2(&buffer, vertexCount, 24, 0x10009, 0);
    if (result < 0)
        throw PfxGraphics::CPfxGraphicsException(result, "Unable to create mesh vertex buffer");
    // An object named by several instances keeps the buffer built last.
    delete m_pVertexBuffer;
    // The old buffer is replaced only after the new one was created, so a failed creation keeps
    // the old one.
    m_pVertexBuffer = buffer;

    std::vector<uint8_t> bytes(static_cast<size_t>(vertexCount) * 24);
    uint8_t* out = bytes.data();
    // Writes each word in little-endian order, whatever the host byte order.
    auto put = [&out](uint32_t word) {
        out[0] = static_cast<uint8_t>(word);
        out[1] = static_cast<uint8_t>(word >> 8);
        out[2] = static_cast<uint8_t>(word >> 16);
        out[3] = static_cast<uint8_t>(word >> 24);
        out += 4;
    };
    auto putFloat = [&put](float f) {
        uint32_t bits;
        // memcpy takes the float's bit pattern without breaking aliasing rules.
        std::memcpy(&bits, &f, 4);
        put(bits);
    };
    // No index buffer is used: every face corner gets its own vertex, so corner j of face i lands
    // at byte (i*3+j)*24. The earlier check makes m_TexFaces[i] valid for every i.
    for (size_t i = 0; i < m_Faces.size(); ++i) {
        for (int j = 0; j < 3; ++j) {
            const CVector3& v = m_Vertices[m_Faces[i].v[j]];
            const CVector2& uv = m_Channels[0].m_TexVerts[m_Channels[0].m_TexFaces[i].v[j]];
            putFloat(v.x);
            putFloat(v.y);
            putFloat(v.z);
            // Every vertex gets the all-ones colour word.
            put(0xFFFFFFFFu);
            putFloat(uv.x);
            putFloat(uv.y);
        }
    }
    result = m_pVertexBuffer->CopyData(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), true);
    if (result < 0)
        throw PfxGraphics::CPfxGraphicsException(result, "Can't copy buffer data to mesh vertex buffer");
}

// ---------------------------------------------------------------- container

CPfxAse::~CPfxAse()
{
    // Clear runs first so each bitmap goes through FreeBitmap before the vectors are destroyed.
    Clear();
}

void CPfxAse::Clear()
{
    // Tables are dropped in the reverse of reading order, so no entry outlives an entry it points
    // at.
    m_Instances.clear();
    m_Objects.clear();
    // A decoded bitmap's pixels go with it; an undecoded one points at the image bytes.
    for (auto& bitmap : m_Bitmaps)
        FreeBitmap(bitmap->m_pBitmap, bitmap->m_Bytes.data());
    m_Materials.clear();
    m_Bitmaps.clear();
}

AseDetail::CInstance* CPfxAse::FindInstance(uint32_t id)
{
    return findById(m_Instances, id);
}

void CPfxAse::Deserialize(Engine::CArchive& archive, uint32_t version)
{
    // The order follows the file and the id lookups: maps look up bitmaps, objects look up
    // materials, instances look up objects.
    readBitmaps(archive);
    readMaterials(archive);
    readObjects(archive, version);
    readInstances(archive);
}

void CPfxAse::readBitmaps(Engine::CArchive& archive)
{
    const uint32_t count = archive.ReadU32();
    // 9 bytes is the lower bound given per bitmap entry.
    archive.CheckAvailable(count, 9);
    for (uint32_t i = 0; i < count; ++i) {
        auto bitmap = std::make_unique<CBitmapEntry>();
        bitmap->m_pOwner = this;
        bitmap->m_nId = archive.ReadU32();
        archive.ReadString(bitmap->m_Name);
        const uint32_t bytes = archive.ReadU32();
        archive.CheckAvailable(bytes, 1);
        // Refusing sizes above INT32_MAX, and reading pieces of at most 65536, keeps the int32_t
        // length given to Read from overflowing.
        if (bytes > INT32_MAX)
            throw CPfxException("Invalid .pfx file: mesh bitmap of %u bytes", bytes);
        // Grown piece by piece so a source of unknown size cannot make us allocate what it lacks.
        for (uint32_t done = 0; done < bytes;) {
            const uint32_t piece = std::min<uint32_t>(bytes - done, 65536);
            // The vector grows only as far as the next piece. For example, 100000 bytes are read
            // as 65536 and then 34464.
            bitmap->m_Bytes.resize(done + piece);
            archive.Read(bitmap->m_Bytes.data() + done, static_cast<int32_t>(piece));
            done += piece;
        }
        m_Bitmaps.push_back(std::move(bitmap));
    }
}

void CPfxAse::readMaterials(Engine::CArchive& archive)
{
    const uint32_t count = archive.ReadU32();
    archive.CheckAvailable(count, 64);
    // A map is six words, the last one being a bitmap id, so bitmaps must already be read.
    auto readMap = [&](std::unique_ptr<CMap>& map) {
        map = std::make_unique<CMap>();
        map->m_pOwner = this;
        for (uint32_t& word : map->m_Words)
            word = archive.ReadU32();
        map->m_pBitmap = findById(m_Bitmaps, map->m_Words[5]);
        if (!map->m_pBitmap)
            throw CPfxException("Invalid .pfx file: material map refers to missing bitmap %u", map->m_Words[5]);
    };
    for (uint32_t i = 0; i < count; ++i) {
        auto material = std::make_unique<CMaterial>();
        material->m_pOwner = this;
        material->m_nId = archive.ReadU32();
        for (uint32_t& word : material->m_Words)
            word = archive.ReadU32();
        // A flag before each map says whether that optional map follows.
        if (archive.ReadFlag())
            readMap(material->m_pMap1);
        if (archive.ReadFlag())
            readMap(material->m_pMap2);
        m_Materials.push_back(std::move(material));
    }
}

void CPfxAse::readObjects(Engine::CArchive& archive, uint32_t version)
{
    const uint32_t count = archive.ReadU32();
    // A lower bound per object record; the 48 matches the twelve transform floats that
    // CObject::Deserialize reads.
    archive.CheckAvailable(count, 4 + 4 + 1 + 48 + 16);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = archive.ReadU32();
        // Only geometry objects are known; any other type stops the load.
        if (type != CGeomObject::kType)
            throw CPfxException("Invalid .pfx file: unknown mesh object type %u", type);
        m_Objects.push_back(std::make_unique<CGeomObject>(this));
        // The object is in the table before it is read, so if it throws, the partly read object
        // stays there until Clear or the destructor.
        m_Objects.back()->Deserialize(archive, version);
    }
}

void CPfxAse::readInstances(Engine::CArchive& archive)
{
    const uint32_t count = archive.ReadU32();
    // Each instance takes 20 bytes: id, object id and three words.
    archive.CheckAvailable(count, 20);
    for (uint32_t i = 0; i < count; ++i) {
        auto instance = std::make_unique<CInstance>();
        instance->m_nId = archive.ReadU32();
        const uint32_t objectId = archive.ReadU32();
        for (uint32_t& word : instance->m_Words)
            word = archive.ReadU32();
        // The lookup runs after the words are read; objects must already be loaded.
        instance->m_pObject = findById(m_Objects, objectId);
        if (!instance->m_pObject)
            throw CPfxException("Invalid .pfx file: mesh instance %u refers to missing object %u", instance->m_nId,
                                objectId);
        m_Instances.push_back(std::move(instance));
    }
}

} // namespace PfxParticles
