/*
 * Tests meshes made by createMeshFromMemory from bytes produced by meshfile::encodeMesh, with a
 * recording GPU device installed as the resource device. They check the vertex size and layout for
 * each format and that the device buffers hold the file's bytes. They also cover refusal messages,
 * dropping and rebuilding buffers on unload and reload, and loading through cResourceManager. The
 * fixture sets the device in SetUp and clears it in TearDown, so no test leaves a global pointer
 * to a device that is about to be destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "meshfile/meshfile.h"
#include "platform/gpu_recording.h"
#include "resource/mesh.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"

using Engine::iMesh;
namespace gpu = Platform::gpu;

namespace {

// Values are derived from a seed so each vertex is distinct; bone bytes 0 and 3 are set to 1 and 3
// so the layout test can find them.
meshfile::Vertex vertex(float seed)
{
    meshfile::Vertex v;
    for (int i = 0; i < 3; ++i) {
        v.position[i] = seed + static_cast<float>(i);
        v.normal[i] = seed * 10 + static_cast<float>(i);
        v.weights[i] = 0.25f * static_cast<float>(i);
    }
    v.uv[0] = seed / 8;
    v.uv[1] = 1 - seed / 8;
    v.bones[0] = 1;
    v.bones[3] = 3;
    return v;
}

meshfile::Mesh triangleMesh(uint32_t format)
{
    meshfile::Mesh m;
    m.format = format;
    m.vertices = {vertex(1), vertex(2), vertex(3)};
    m.indices = {0, 1, 2};
    // Only the skinned format gets bone matrices; the second has 5 at element 12, which the layout
    // test reads back as m[3][0].
    if (format == Engine::kMeshSkinned) {
        meshfile::Matrix bone = meshfile::kIdentity;
        bone[12] = 5;
        m.bones = {meshfile::kIdentity, bone};
    }
    return m;
}

// Locks the whole buffer (offset and size 0) and copies getDesc().size bytes; unlock must follow
// every successful lock.
std::vector<uint8_t> lockedBytes(gpu::iVertexBuffer* vb)
{
    void* p = nullptr;
    EXPECT_EQ(vb->lock(0, 0, &p, 0), gpu::Result::Ok);
    const auto* b = static_cast<const uint8_t*>(p);
    std::vector<uint8_t> bytes(b, b + vb->getDesc().size);
    vb->unlock();
    return bytes;
}

std::vector<uint8_t> lockedBytes(gpu::iIndexBuffer* ib)
{
    void* p = nullptr;
    EXPECT_EQ(ib->lock(0, 0, &p, 0), gpu::Result::Ok);
    const auto* b = static_cast<const uint8_t*>(p);
    std::vector<uint8_t> bytes(b, b + ib->getDesc().size);
    ib->unlock();
    return bytes;
}

class Meshes : public ::testing::Test {
protected:
    // Created before SetUp runs and destroyed after TearDown has already cleared the global
    // device.
    std::unique_ptr<gpu::iRecordingDevice> m_device = gpu::createRecordingDevice(64, 64);
    void SetUp() override { Engine::setResourceDevice(m_device.get()); }
    void TearDown() override { Engine::setResourceDevice(nullptr); }

    static std::unique_ptr<iMesh> load(const std::vector<uint8_t>& bytes)
    {
        return std::unique_ptr<iMesh>(Engine::createMeshFromMemory("m.mesh", bytes.data(), bytes.size()));
    }
    /** The message a broken file is refused with. */
    static std::string refusal(const std::vector<uint8_t>& bytes)
    {
        // Different failure paths throw const char* or std::string, so both are caught.
        try {
            load(bytes);
        } catch (const char* message) {
            return message;
        } catch (const std::string& message) {
            return message;
        }
        return "accepted";
    }
};

} // namespace

TEST_F(Meshes, EachVertexFormatReadBack)
{
    for (uint32_t format : {18u, 258u, 274u, 4380u}) {
        SCOPED_TRACE(format);
        const std::vector<uint8_t> bytes = meshfile::encodeMesh(triangleMesh(format));
        const uint32_t size = Engine::meshVertexSize(format);
        // Expected size: a 20-byte header, the vertices, a 4-byte separator, 6 bytes for three
        // 16-bit indices and 4 more. The skinned format adds a 4-byte bone count, two 64-byte
        // matrices and 4 further bytes.
        ASSERT_EQ(bytes.size(), 20 + 3 * size + 4 + 6 + 4 + (format == 4380 ? 4 + 2 * 64 + 4 : 0));
        const auto mesh = load(bytes);
        EXPECT_EQ(mesh->getType(), Engine::kResourceMesh);
        EXPECT_EQ(mesh->getVertexFormat(), format);
        EXPECT_EQ(mesh->getVertexSize(), size);
        EXPECT_EQ(mesh->getVertexCount(), 3u);
        EXPECT_EQ(mesh->getTriangleCount(), 1u);
        // The device buffers hold the file's vertices and indices byte for byte.
        ASSERT_NE(mesh->getVertexBuffer(), nullptr);
        ASSERT_NE(mesh->getIndexBuffer(), nullptr);
        EXPECT_EQ(mesh->getVertexBuffer()->getDesc().fvf, format);
        // The vertices start right after the 20-byte header.
        const std::vector<uint8_t> vertices(bytes.begin() + 20, bytes.begin() + 20 + 3 * size);
        EXPECT_EQ(lockedBytes(mesh->getVertexBuffer()), vertices);
        // Indices 0, 1, 2 as little-endian 16-bit values.
        EXPECT_EQ(lockedBytes(mesh->getIndexBuffer()), (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
        if (format == 4380) {
            // The layout: position, three weights, four index bytes, normal, uv.
            float weight1;
            // The position takes bytes 0 to 11 and the weights start at 12, so offset 16 is the
            // second weight, 0.25 * 1. The index bytes follow at 24 to 27.
            std::memcpy(&weight1, vertices.data() + 16, 4);
            EXPECT_EQ(weight1, 0.25f);
            EXPECT_EQ(vertices[24], 1);
            EXPECT_EQ(vertices[27], 3);
            const auto* bones = mesh->getBoneMatrices();
            ASSERT_NE(bones, nullptr);
            ASSERT_EQ(bones->size(), 2u);
            EXPECT_EQ((*bones)[1].m[3][0], 5.0f);
            // The first bone matrix from the file is the identity.
            EXPECT_EQ((*bones)[0], Engine::cMatrix4());
            ASSERT_NE(mesh->getVertexRecord(2), nullptr);
            EXPECT_EQ(mesh->getVertexRecord(2)->bytes[31], 0);
            // Records exist only for vertex numbers below the vertex count of 3.
            EXPECT_EQ(mesh->getVertexRecord(3), nullptr);
        } else {
            // Formats without skinning keep no bone matrices and no vertex records.
            EXPECT_EQ(mesh->getBoneMatrices(), nullptr);
            EXPECT_EQ(mesh->getVertexRecord(0), nullptr);
        }
    }
}

TEST_F(Meshes, PartialTrianglesAndEmptyBones)
{
    meshfile::Mesh m = triangleMesh(258);
    // Seven indices give two whole triangles; the buffer holds six 16-bit indices, 12 bytes.
    m.indices = {0, 1, 2, 2, 1, 0, 1}; // index count 7: two triangles, the separator right after them
    auto mesh = load(meshfile::encodeMesh(m));
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    EXPECT_EQ(mesh->getIndexBuffer()->getDesc().size, 12u);

    meshfile::Mesh skinned = triangleMesh(4380);
    // A skinned mesh without bones still returns a list, just an empty one, while non-skinned
    // meshes return null.
    skinned.bones.clear();
    mesh = load(meshfile::encodeMesh(skinned));
    ASSERT_NE(mesh->getBoneMatrices(), nullptr);
    EXPECT_TRUE(mesh->getBoneMatrices()->empty());
}

TEST_F(Meshes, BrokenFilesAreRefused)
{
    const std::vector<uint8_t> good = meshfile::encodeMesh(triangleMesh(258));
    std::vector<uint8_t> bytes = good;
    bytes[0] = 'x';
    EXPECT_EQ(refusal(bytes), "Invalid mesh format. File:m.mesh");
    EXPECT_EQ(refusal({}), "Invalid mesh format. File:m.mesh");
    bytes = good;
    // 0x0142 is 322, which is not a known vertex format.
    bytes[4] = 0x42; // 322
    bytes[5] = 0x01;
    EXPECT_EQ(refusal(bytes), "Undefined vertex format. Resource:m.mesh");
    EXPECT_EQ(refusal(std::vector<uint8_t>(good.begin(), good.end() - 1)), "Unexpected end of source");
    // Six bytes end inside the header.
    EXPECT_EQ(refusal(std::vector<uint8_t>(good.begin(), good.begin() + 6)), "Unexpected end of source");
    bytes = good;
    // Format 258 is 20 bytes per vertex, so 3 vertices end at offset 20 + 60.
    bytes[20 + 60] ^= 1; // the separator after the vertices
    EXPECT_EQ(refusal(bytes), "Invalid resource format");
    bytes = good;
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0xFF; // four billion vertices
    EXPECT_EQ(refusal(bytes), "Unexpected end of source");
    bytes = good;
    bytes[12] = bytes[13] = bytes[14] = 0xFF; // sixteen million indices
    EXPECT_EQ(refusal(bytes), "Unexpected end of source");

    meshfile::Mesh m = triangleMesh(274);
    // Index 3 with only three vertices is out of range.
    m.indices = {0, 1, 3};
    EXPECT_EQ(refusal(meshfile::encodeMesh(m)), "Mesh index beyond its vertices");
    meshfile::Mesh skinned = triangleMesh(4380);
    bytes = meshfile::encodeMesh(skinned);
    EXPECT_EQ(refusal(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), "Unexpected end of source");
    // Just before the bone matrices and their trailing 4 bytes lies the last byte of the bone
    // count; 0x7F there makes the count huge.
    bytes[bytes.size() - 4 - 2 * 64 - 1] = 0x7F; // a bone count far past the file
    EXPECT_EQ(refusal(bytes), "Unexpected end of source");
}

TEST_F(Meshes, DeviceBuffersFollowUnloadAndReload)
{
    const auto mesh = load(meshfile::encodeMesh(triangleMesh(274)));
    // Unload drops both buffers; a second unload is accepted.
    mesh->unload();
    EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
    EXPECT_EQ(mesh->getIndexBuffer(), nullptr);
    mesh->unload();
    mesh->reload();
    ASSERT_NE(mesh->getVertexBuffer(), nullptr);
    // 96 bytes is three 32-byte vertices of format 274.
    EXPECT_EQ(mesh->getVertexBuffer()->getDesc().size, 96u);

    // Without a device the mesh keeps its bytes and makes buffers once one exists.
    Engine::setResourceDevice(nullptr);
    const auto later = load(meshfile::encodeMesh(triangleMesh(18)));
    EXPECT_EQ(later->getVertexBuffer(), nullptr);
    Engine::setResourceDevice(m_device.get());
    later->reload();
    EXPECT_NE(later->getVertexBuffer(), nullptr);
}

TEST_F(Meshes, LoadedThroughTheManager)
{
    test::cMemFileManager* files = new test::cMemFileManager();
    {
        Engine::cResourceManager manager;
        Engine::registerModelKinds(manager);
        const std::vector<uint8_t> bytes = meshfile::encodeMesh(triangleMesh(4380));
        files->add("models/unit.mesh", std::string(bytes.begin(), bytes.end()));
        // The magic followed by the undefined format 322.
        files->add("models/bad.mesh", std::string("dovr\x42\x01\0\0", 8));
        iMesh* mesh = manager.getMesh("Models/Unit.mesh");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getName(), "models/unit.mesh");
        EXPECT_EQ(mesh->getVertexFormat(), 4380u);
        // The loaded mesh is the manager's one device resource, which its unload and reload calls
        // reach.
        EXPECT_EQ(manager.getDeviceResourceCount(), 1u);
        manager.unloadDeviceResources();
        EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
        manager.reloadDeviceResources();
        EXPECT_NE(mesh->getVertexBuffer(), nullptr);
        EXPECT_THROW(manager.getMesh("models/bad.mesh"), std::string);
        EXPECT_THROW(manager.getMesh("models/none.mesh"), std::string);
        // The mesh that failed to parse is not kept.
        EXPECT_EQ(manager.findResource("models/bad.mesh"), nullptr);
    }
    delete files;
}
