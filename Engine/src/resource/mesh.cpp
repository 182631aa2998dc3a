/*
 * Builds meshes from a sectioned byte format and uploads their vertex and index data to the GPU
 * device. createMeshFromMemory reads the leading mark and the vertex format, then picks the
 * matching cMesh instantiation, or cAniMesh for skinned vertices. The constructor keeps CPU copies
 * of the vertex and index bytes and checks every 16-bit index against the vertex count. It also
 * records where its sections end, so cAniMesh can go on to read bones from there. reload creates
 * device buffers from the CPU copies and unload drops them, so the data outlasts the device
 * objects.
 */
#include "resource/mesh.h"

#include <cstring>

#include "bytereader.h"
#include "platform/gpu_device.h"
#include "resource/resourcedevice.h"
#include "trace.h"

namespace Engine {

namespace gpu = Platform::gpu;

template <uint32_t N>
cMesh<N>::cMesh(const std::string& name, const uint8_t* data, size_t size) : iMesh(name)
{
    constexpr uint32_t vertexSize = meshVertexSize(N);
    static_assert(vertexSize != 0, "not a mesh vertex format");
    cByteReader in(data, size);
    in.mark();
    in.u32(); // the format, already chosen by the caller
    m_vertexCount = in.u32();
    // The file stores an index count; dividing by three turns it into triangles and drops any
    // remainder.
    m_triangleCount = in.u32() / 3;
    in.mark();
    // Both counts come from the file. Checking each against the bytes left means no buffer is
    // sized before the data is known to be there.
    in.require(m_vertexCount, vertexSize);
    m_vertexBytes.resize(size_t{m_vertexCount} * vertexSize);
    in.bytes(m_vertexBytes.data(), m_vertexBytes.size());
    in.mark();
    in.require(m_triangleCount, 6);
    // Six bytes per triangle: three 16-bit indices.
    m_indexBytes.resize(size_t{m_triangleCount} * 6);
    in.bytes(m_indexBytes.data(), m_indexBytes.size());
    in.mark();
    // The device would read vertices past the buffer for such an index.
    for (size_t i = 0; i < m_indexBytes.size(); i += 2)
        if ((m_indexBytes[i] | m_indexBytes[i + 1] << 8) >= static_cast<int64_t>(m_vertexCount))
            throw "Mesh index beyond its vertices";
    // The position after the last mark is where cAniMesh starts reading its bone section.
    m_end = in.position();
    reload();
}

template <uint32_t N>
cMesh<N>::~cMesh() = default;

template <uint32_t N>
void cMesh<N>::unload()
{
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
}

template <uint32_t N>
void cMesh<N>::reload()
{
    gpu::iDevice* device = getResourceDevice();
    // Without a device nothing is created; the CPU copies stay for a later reload.
    if (device == nullptr)
        return;
    void* p = nullptr;
    // Each step runs only when the one before it succeeded, so a failed create or lock leaves that
    // buffer unfilled.
    if (!m_indexBytes.empty() &&
        !gpu::failed(device->createIndexBuffer(static_cast<uint32_t>(m_indexBytes.size()), gpu::UsageWriteOnly, gpu::IndexFormat::Index16,
                                               gpu::Pool::Managed, m_indexBuffer)) &&
        !gpu::failed(m_indexBuffer->lock(0, 0, &p, gpu::LockNoSysLock))) {
        std::memcpy(p, m_indexBytes.data(), m_indexBytes.size());
        m_indexBuffer->unlock();
    }
    if (!m_vertexBytes.empty() &&
        !gpu::failed(device->createVertexBuffer(static_cast<uint32_t>(m_vertexBytes.size()), gpu::UsageWriteOnly, N, gpu::Pool::Managed,
                                                m_vertexBuffer)) &&
        !gpu::failed(m_vertexBuffer->lock(0, 0, &p, gpu::LockNoSysLock))) {
        std::memcpy(p, m_vertexBytes.data(), m_vertexBytes.size());
        m_vertexBuffer->unlock();
    }
}

template <uint32_t N>
cAniMesh<N>::cAniMesh(const std::string& name, const uint8_t* data, size_t size) : cMesh<N>(name, data, size)
{
    // m_records gets one entry per vertex.
    m_records.resize(this->getVertexCount());
    cByteReader in(data, size);
    // A second reader over the same bytes resumes where the base constructor stopped.
    in.seek(this->m_end);
    const uint32_t boneCount = in.u32();
    // Each bone is a 4x4 float matrix, 64 bytes.
    in.require(boneCount, 64);
    m_bones.resize(boneCount);
    for (cMatrix4& bone : m_bones)
        for (auto& row : bone.m)
            for (float& v : row)
                v = in.f32();
    in.mark();
}

// These instantiations cover the formats that the switch below can construct.
template class cMesh<kMeshPositionNormal>;
template class cMesh<kMeshPositionTexture>;
template class cMesh<kMeshPositionNormalTexture>;
template class cMesh<kMeshSkinned>;
template class cAniMesh<kMeshSkinned>;

iMesh* createMeshFromMemory(const std::string& name, const uint8_t* data, size_t size)
{
    cByteReader in(data, size);
    // Only the mark and the format are read here; the chosen constructor rereads the data from its
    // start.
    if (size < 4 || in.u32() != kSectionMark)
        throw cString<std::string>("Invalid mesh format. File:" + name);
    switch (in.u32()) {
    case kMeshPositionNormalTexture: return new cMesh<kMeshPositionNormalTexture>(name, data, size);
    case kMeshPositionNormal: return new cMesh<kMeshPositionNormal>(name, data, size);
    case kMeshPositionTexture: return new cMesh<kMeshPositionTexture>(name, data, size);
    case kMeshSkinned: return new cAniMesh<kMeshSkinned>(name, data, size);
    default: throw cString<std::string>("Undefined vertex format. Resource:" + name);
    }
}

iMesh* createMeshFromFile(const std::string& name)
{
    std::vector<uint8_t> file;
    if (!readWholeFile(name, file))
        throw cString<std::string>("Mesh file not found: " + name);
    return createMeshFromMemory(name, file.data(), file.size());
}

} // namespace Engine
