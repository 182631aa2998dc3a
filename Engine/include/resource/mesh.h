#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "matrix.h"
#include "resource/resource.h"

namespace Platform::gpu {
class iVertexBuffer;
class iIndexBuffer;
} // namespace Platform::gpu

namespace Engine {

/** Vertex format codes of mesh files (flexible-vertex-format values). */
constexpr uint32_t kMeshPositionNormal = 18;        ///< position, normal: 24 bytes
constexpr uint32_t kMeshPositionTexture = 258;      ///< position, texture coordinate: 20 bytes
constexpr uint32_t kMeshPositionNormalTexture = 274; ///< position, normal, texture coordinate: 32 bytes
constexpr uint32_t kMeshSkinned = 4380;             ///< position, 3 weights, 4 bone indices, normal, texture coordinate: 48 bytes

/** Bytes per vertex of a mesh format; 0 for any other code. */
constexpr uint32_t meshVertexSize(uint32_t format)
{
    switch (format) {
    case kMeshPositionNormal: return 24;
    case kMeshPositionTexture: return 20;
    case kMeshPositionNormalTexture: return 32;
    case kMeshSkinned: return 48;
    default: return 0;
    }
}

/** A per-vertex record of a skinned mesh; zero-filled, nothing reads or writes it. */
struct VertexRecord {
    uint8_t bytes[32] = {};
};

/**
 * An indexed triangle list in one device vertex buffer and one 16-bit index
 * buffer (kind 5, ".mesh" files). The bytes are kept so that the device
 * buffers can be made again after a device loss.
 */
class iMesh : public cResource {
public:
    using cResource::cResource;

    int32_t getType() const override { return kResourceMesh; }
    /** The vertex format code. */
    virtual const uint32_t& getVertexFormat() const = 0;
    /** The device vertex buffer, or null while unloaded or without a device. */
    virtual Platform::gpu::iVertexBuffer* getVertexBuffer() const = 0;
    virtual Platform::gpu::iIndexBuffer* getIndexBuffer() const = 0;
    virtual uint32_t getTriangleCount() const = 0;
    virtual uint32_t getVertexCount() const = 0;
    virtual uint32_t getVertexSize() const = 0;
    /** The bind-pose bone matrices of a skinned mesh; null for the others. */
    virtual const std::vector<cMatrix4>* getBoneMatrices() const = 0;
    /** The record of a vertex of a skinned mesh; null for the others or an index out of range. */
    virtual VertexRecord* getVertexRecord(uint32_t index) = 0;
};

/** A mesh of vertex format N. */
template <uint32_t N>
class cMesh : public iMesh {
public:
    /** Reads the whole file's bytes (see createMeshFromFile) and creates the device buffers. Throws a C string on a broken file. */
    cMesh(const std::string& name, const uint8_t* data, size_t size);
    ~cMesh() override;

    void unload() override;
    void reload() override;
    const uint32_t& getVertexFormat() const override { return m_format; }
    Platform::gpu::iVertexBuffer* getVertexBuffer() const override { return m_vertexBuffer.get(); }
    Platform::gpu::iIndexBuffer* getIndexBuffer() const override { return m_indexBuffer.get(); }
    uint32_t getTriangleCount() const override { return m_triangleCount; }
    uint32_t getVertexCount() const override { return m_vertexCount; }
    uint32_t getVertexSize() const override { return meshVertexSize(N); }
    const std::vector<cMatrix4>* getBoneMatrices() const override { return nullptr; }
    VertexRecord* getVertexRecord(uint32_t) override { return nullptr; }

protected:
    /** Position after the closing separator of the indices. */
    size_t m_end = 0;

private:
    std::unique_ptr<Platform::gpu::iVertexBuffer> m_vertexBuffer;
    std::unique_ptr<Platform::gpu::iIndexBuffer> m_indexBuffer;
    uint32_t m_triangleCount = 0;
    uint32_t m_vertexCount = 0;
    std::vector<uint8_t> m_indexBytes;
    std::vector<uint8_t> m_vertexBytes;
    uint32_t m_format = N;
};

/** A skinned mesh: the mesh of format N plus its bind-pose bone matrices. */
template <uint32_t N>
class cAniMesh final : public cMesh<N> {
public:
    cAniMesh(const std::string& name, const uint8_t* data, size_t size);

    const std::vector<cMatrix4>* getBoneMatrices() const override { return &m_bones; }
    VertexRecord* getVertexRecord(uint32_t index) override { return index < m_records.size() ? &m_records[index] : nullptr; }

private:
    std::vector<cMatrix4> m_bones;
    std::vector<VertexRecord> m_records;
};

extern template class cMesh<kMeshPositionNormal>;
extern template class cMesh<kMeshPositionTexture>;
extern template class cMesh<kMeshPositionNormalTexture>;
extern template class cMesh<kMeshSkinned>;
extern template class cAniMesh<kMeshSkinned>;

/**
 * Reads a mesh file and makes the class of its vertex format (format 4380
 * always gives the skinned class). Throws a narrow string for a missing file,
 * a wrong identifier ("Invalid mesh format. File:" and the name) or an unknown
 * format ("Undefined vertex format. Resource:" and the name); a truncated or
 * broken file throws a C string.
 */
iMesh* createMeshFromFile(const std::string& name);
/** The same from bytes in memory. */
iMesh* createMeshFromMemory(const std::string& name, const uint8_t* data, size_t size);

} // namespace Engine
